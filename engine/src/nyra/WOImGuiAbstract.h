#pragma once
// WOImGuiAbstract, the immediate-mode panel host as the widget root sees it.
#include "WOGUI.h"

namespace Nyra
{

// The one panel host of a process. Pushing one into the world list hands it
// to the widget root, which owns it, draws it after every widget and passes
// it window resizes; it is not one of the root's children. The panel library
// part (frames, draw callbacks, input) is a subclass's; this host draws
// nothing itself.
class WOImGuiAbstract : public WOGUI
{
public:
   ~WOImGuiAbstract() override = default;

   /// The panels' frame, drawn over every widget; nothing here.
   void render( const Camera& cam ) override;
   /// The new window size in pixels; nothing here.
   void onResizeWindow( int newWidthInPixels, int newHeightInPixels ) override;

protected:
   /// A full-window host with no parent.
   WOImGuiAbstract();
};

} // namespace Nyra

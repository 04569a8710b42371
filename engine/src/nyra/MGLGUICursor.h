#pragma once
// MGLGUICursor, the bar of a text cursor.
#include "MGLGUI.h"

namespace Nyra
{

class WOGUILabel;

// A widget model whose quad is a bar 2 window pixels wide and as tall as the
// label's text when it is made (neither size changes later), with no skin.
// It draws with fixed-function calls on a unit-square projection, opaque
// white (untextured, unlit) at the model's position, without stencil
// clipping, and leaves the stencil test off; on a core context it draws
// nothing.
class MGLGUICursor : public MGLGUI
{
public:
   static MGLGUICursor* New( WO* parentWO, WOGUILabel* label );
   ~MGLGUICursor() override;

   void render( const Camera& cam ) override;

   /// 2 pixels in window units; 0 (with a warning) for a window without width.
   static float barWidthFor( int windowWidthInPixels );

   WOGUILabel* getParentString() { return parentString; }

protected:
   MGLGUICursor( WO* parentWO, WOGUILabel* label );
   /// The bar replaces the widget quad; no texture and no skin.
   void onCreate() override;
   using MGLGUI::onCreate;

   WOGUILabel* parentString = nullptr; ///< the label whose text height sets the bar's (not owned)
};

} // namespace Nyra

#pragma once
#include <string>

#include "MGLGUI.h"

namespace Nyra
{

// The widget root's model: a widget model covering the window whose quad
// marks the stencil (value 1 everywhere) before the widgets draw. It also
// keeps the window's size in pixels, updated on every window resize, for a
// window-sized off-screen target of the GUI.
class MGLGUIRoot : public MGLGUI
{
public:
   static MGLGUIRoot* New( WO* parentWO, const std::string& texture, float width, float height );
   static MGLGUIRoot* New( WO* parentWO, float width, float height );

   /// Draws the quad textured with the off-screen target (fixed-function
   /// pipeline); the root's own drawing does not call it.
   void render( const Camera& cam ) override;

   // ---- virtual operations of MGLGUIRoot --------------------------------------------------
   /// Prints the change, then records the new pixel size.
   virtual void updateFBOSize( int widthInPixels, int heightInPixels );

   int getFBOWidth() const { return fboWidth; }
   int getFBOHeight() const { return fboHeight; }

protected:
   MGLGUIRoot( float width, float height, WO* parentWO );
   /// The widget model's set-up, then the window's pixel size.
   void onCreate( const std::string& texture ) override;
   void onCreate() override;
   using MGLGUI::onCreate;

   int fboWidth = 0;  ///< pixels; 0 until the first update
   int fboHeight = 0;
};

} // namespace Nyra

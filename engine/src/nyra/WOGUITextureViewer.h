#pragma once
// WOGUITextureViewer, a widget that shows a texture (or a depth texture) at a
// fixed width, keeping the texture's aspect ratio on screen.
#include <optional>
#include <tuple>

#include "WOGUI.h"

namespace Nyra
{

class Tex;

// Shows `tex` centred in its parent, `width` normalised units wide; the height
// follows from the texture's and the window's aspect ratios at creation and at
// every window resize, so the texture keeps its pixel aspect ratio. With near
// and far planes it is a depth-texture viewer (model MGLGUIDepthMap) whose
// planes reach the model through setNear_and_Far_Planes_ForDepthTexture.
// After each resize the widget can pin itself to the top, the bottom or the
// middle of the window. It takes no focus and receives no events.
//
//    auto* v = WOGUITextureViewer::New( nullptr, 0.3f, shadowMap, std::make_tuple( 1.0f, 200.0f ) );
//    worldLst->push_back( v );
//    v->setVerticalLayout_onResize( WOGUITextureViewer::vlTOP );
//
// A texture or window with a zero side gives no aspect ratio: the widget keeps
// its height (the width at creation) and prints a warning.
//
// Virtual operations: WOGUI's, then onCreate below.
class WOGUITextureViewer : public WOGUI
{
public:
   /// Where the widget's centre goes at each window resize (h: its height).
   enum Vert_Layout_on_Resize : int
   {
      vlTOP = 0,    ///< (x, 1 - h/2): top edge on the top of the window
      vlBOTTOM = 1, ///< (x, h/2): bottom edge on the bottom of the window
      vlCENTER = 2, ///< (x, 0.5)
      vlKEEP = 3    ///< unchanged
   };

   struct DepthTexParams
   {
      float nearPlane;
      float farPlane;
   };

   /// Allocates, constructs with the parent (a parent pointer only: the caller
   /// inserts the widget) and runs onCreate.
   static WOGUITextureViewer* New( WOGUI* parentWOGUI, float width, const Tex& tex,
                                   std::optional< std::tuple< float, float > > nearAndFarPlanes );
   ~WOGUITextureViewer() override = default;

   /// On a depth-texture viewer: remembers the planes and sets them on the model;
   /// on a plain viewer: a warning, nothing changed.
   void setNear_and_Far_Planes_ForDepthTexture( float nearPlane, float farPlane );
   /// Takes effect at the next onResizeWindow.
   void setVerticalLayout_onResize( const Vert_Layout_on_Resize& layout ) { vertLayoutOnResize = layout; }
   Vert_Layout_on_Resize getVerticalLayout_onResize() const { return vertLayoutOnResize; }
   const std::optional< DepthTexParams >& getDepthTexParams() const { return depthTexParams; }

   /// Forwards to the children, derives the height from the texture's and the
   /// new window's aspect ratios and applies the layout. A layout outside 0..3
   /// prints an error and aborts.
   void onResizeWindow( int widthPx, int heightPx ) override;

protected:
   explicit WOGUITextureViewer( WOGUI* parentWOGUI );
   using WOGUI::onCreate;
   virtual void onCreate( WOGUI* parentWOGUI, float width, const Tex& tex,
                          std::optional< std::tuple< float, float > > nearAndFarPlanes );

   Vert_Layout_on_Resize vertLayoutOnResize = vlKEEP;
   std::optional< DepthTexParams > depthTexParams; ///< present exactly on a depth-texture viewer
};

} // namespace Nyra

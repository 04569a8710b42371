#pragma once
#include <string>

#include "MGLGUI.h"

namespace Nyra
{

class NyraFrameBufferObject;

// The widget root's model: a widget model covering the window whose quad
// marks the stencil (value 1 everywhere) before the widgets draw. It also
// keeps a window-sized off-screen target (colour, depth and stencil),
// reallocated on every window resize; render() shows its colour texture.
// Nothing draws into the target yet.
class MGLGUIRoot : public MGLGUI
{
public:
   /// Deletes the off-screen target.
   ~MGLGUIRoot() override;

   static MGLGUIRoot* New( WO* parentWO, const std::string& texture, float width, float height );
   static MGLGUIRoot* New( WO* parentWO, float width, float height );

   /// Draws the quad textured with the off-screen target (fixed-function
   /// pipeline); the root's own drawing does not call it.
   void render( const Camera& cam ) override;

   // ---- virtual operations of MGLGUIRoot --------------------------------------------------
   /// Prints the change, deletes the target and, with frame buffer objects on
   /// a current context, allocates one of the new size.
   virtual void updateFBOSize( int widthInPixels, int heightInPixels );

   /// The off-screen target, or null.
   NyraFrameBufferObject* getFBO() { return fbo; }

protected:
   MGLGUIRoot( float width, float height, WO* parentWO );
   /// The widget model's set-up, then the window's pixel size.
   void onCreate( const std::string& texture ) override;
   void onCreate() override;
   using MGLGUI::onCreate;

   NyraFrameBufferObject* fbo = nullptr; ///< owned; window-sized
};

} // namespace Nyra

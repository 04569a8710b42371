#pragma once
// MGLOverlayQuad: a textured or plain quad drawn over the scene in the
// screen's unit square ((0, 0) the lower-left, (1, 1) the upper-right corner),
// with the depth test off, so nothing drawn before it hides it. The model's
// position places the quad's centre on the screen (default (0.5, 0.5, 1), the
// middle). Drawn with the fixed-function pipeline: it needs a compatibility
// context and draws nothing on a core one.
//
//    wo->setModel( MGLOverlayQuad::New( wo, 0.2f, 0.1f ) );              // plain (156, 170, 193)
//    wo->setModel( MGLOverlayQuad::New( wo, mediaRoot + "/images/hud.png", 1, 1 ) );
#include <string>
#include "MGL.h"

namespace Nyra
{

class IndexedGeometryQuad;

class MGLOverlayQuad : public MGL
{
public:
   /// A missing image gives the default texture.
   static MGLOverlayQuad* New( WO* parentWO, const std::string& texture, float width, float height );
   static MGLOverlayQuad* New( WO* parentWO, float width, float height );
   ~MGLOverlayQuad() override;
   MGLOverlayQuad( const MGLOverlayQuad& ) = delete;
   MGLOverlayQuad& operator=( const MGLOverlayQuad& ) = delete;

   void render( const Camera& cam ) override;
   /// The same quad in the flat pick colour.
   void renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue ) override;
   // ---- virtual operations added after MGL's -----------------------------------------
   virtual void onCreate( const std::string& texture, float width, float height );
   virtual void onCreate( float width, float height );
   /// The own box becomes width x height x 0 around the origin.
   virtual void updateBBox();
   // ---- end of the virtual operations ------------------------------------------------

   float getWidth() const { return width; }
   float getHeight() const { return height; }
   IndexedGeometryQuad* getQuad() { return quad; }

protected:
   MGLOverlayQuad( WO* parentWO, float width, float height );
   /// The quad, the centred position and the box.
   void finishCreate();
   /// Pushes both matrices and sets the screen frame; false (nothing pushed) without a compatibility context.
   bool beginOverlay();
   void endOverlay();

   float height = 0;
   float width = 0;
   IndexedGeometryQuad* quad = nullptr; ///< owned
};

} // namespace Nyra

#pragma once
// MGLSimpleTerrain: one textured width x height quad in the model's XY plane
// as ground, the texture repeated `repeat` times along each side (a repeat of
// 0 or less, or not a number, spans it once). Drawn with the fixed-function
// pipeline: it needs a compatibility context and draws nothing on a core one.
// A missing image gives the default texture.
//
//    wo->setModel( new MGLSimpleTerrain( wo, mediaRoot + "/images/grass.png", 1000, 1000, 50 ) );
#include <string>
#include "MGL.h"

namespace Nyra
{

class IndexedGeometryQuad;

class MGLSimpleTerrain : public MGL
{
public:
   MGLSimpleTerrain( WO* parentWO, const std::string& texture, float width, float height, float repeat );
   ~MGLSimpleTerrain() override;
   MGLSimpleTerrain( const MGLSimpleTerrain& ) = delete;
   MGLSimpleTerrain& operator=( const MGLSimpleTerrain& ) = delete;

   void render( const Camera& cam ) override;
   // ---- virtual operations added after MGL's -----------------------------------------
   /// The quad in the flat colour; picking itself stays MGL::renderSelection.
   virtual void renderSelection( GLubyte red, GLubyte green, GLubyte blue );
   // ---- end of the virtual operations ------------------------------------------------
   using MGL::renderSelection;

   IndexedGeometryQuad* getQuad() { return quad; }

protected:
   /// Pushes the matrix at the position and display matrix; false without a compatibility context.
   bool beginGround();

   IndexedGeometryQuad* quad = nullptr; ///< owned
};

} // namespace Nyra

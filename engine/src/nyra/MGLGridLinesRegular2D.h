#pragma once
// MGLGridLinesRegular2D: a regular lattice of line segments in the model's XY
// plane (z = 0), from the origin towards (lengthX, lengthY), in one colour and
// a chosen line width: a floor or chart grid. Lines cross X at 0, deltaX,
// 2 deltaX, ... up to lengthX (reached only when deltaX divides it), and
// likewise along Y. The lines never write depth and cannot be picked.
//
// A spacing that is not a positive number, or a length that is negative or
// not a number, is refused with a message and gives an empty line set.
//
//    wo->setModel( MGLGridLinesRegular2D::New( wo, 10, 1, 10, 1, nyraColor4ub( 128, 128, 128, 255 ) ) );
#include "MGLGrid.h"

namespace Nyra
{

class MGLGridLinesRegular2D : public MGLGrid
{
public:
   static MGLGridLinesRegular2D* New( WO* parentWO, float lengthX, float deltaX, float lengthY, float deltaY,
                                      const nyraColor4ub& color );
   explicit MGLGridLinesRegular2D( WO* parentWO );
   ~MGLGridLinesRegular2D() override;

   /// Depth writes off, glLineWidth( the width ), then the mesh; the width is not restored.
   void render( const Camera& cam ) override;
   /// Draws nothing: the grid is never picked.
   void renderSelection( const Camera& cam, GLubyte r, GLubyte g, GLubyte b ) override;
   /// One pair of indices per segment between neighbouring points: first the
   /// segments along X, then along Y; one, two or four bytes by the count.
   void defineIndices() override;
   /// Point (i, j) at (i deltaX, j deltaY, 0).
   void defineVertices() override;
   /// Mesh data of GL_LINES, no shading, from the arrays, which it then frees.
   void makeVBO( int unused ) override;

   // ---- virtual operations added after MGLGrid's ---------------------------------------
   /// From the next frame on.
   virtual void setGlLineWidth( float width );
   virtual float getGlLineWidth();
   /// Counts (int)(length / delta + 1) per axis, then the define steps and makeVBO.
   virtual void onCreate( float lengthX, float deltaX, float lengthY, float deltaY, const nyraColor4ub& color );
   // ---- end of the virtual operations ------------------------------------------------
   using MGLGrid::onCreate;

   float getLengthX() const { return lengthX; }
   float getLengthY() const { return lengthY; }
   float getDeltaX() const { return deltaX; }
   float getDeltaY() const { return deltaY; }

protected:
   float lengthX = 0;
   float lengthY = 0;
   float deltaX = 0;   ///< spacing of the lines crossing X
   float deltaY = 0;   ///< spacing of the lines crossing Y
   float glLineWidth = 1.0f;
};

} // namespace Nyra

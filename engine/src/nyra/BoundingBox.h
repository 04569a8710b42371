#pragma once
// The axis-aligned box, in float, that model data, meshes and models keep
// around their vertices. It grows point by point, answers extents, centre
// and corners, prints itself and draws itself as 12 edges (parallel to X in
// red, to Y in green, to Z in blue); for picking it draws a solid prism of
// its extents. Its GL objects are built lazily at the first draw after a
// change, on the thread that owns the GL context.
#include <GL/glew.h>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include "Mat4.h"
#include "Vector.h"

namespace Nyra
{

class Camera;
class IndexedGeometryRectangularPrism;

class BoundingBox
{
public:
   // Corner indices of getBoundingBoxVerts; an underscore marks the negative side.
   static const int XYZ = 0;
   static const int XY_Z = 1;
   static const int X_YZ = 2;
   static const int X_Y_Z = 3;
   static const int _XYZ = 4;
   static const int _XY_Z = 5;
   static const int _X_YZ = 6;
   static const int _X_Y_Z = 7;

   /// An empty box: min at +FLT_MAX, max at -FLT_MAX, so the first point becomes both corners.
   BoundingBox();
   /// Copies corners and drawing data; the copy builds GL objects of its own at its first draw.
   BoundingBox( const BoundingBox& b );
   BoundingBox& operator=( const BoundingBox& b );
   /// Takes the source's GL objects, lists, corners and prism; the source is left empty.
   BoundingBox( BoundingBox&& b ) noexcept;
   BoundingBox& operator=( BoundingBox&& b ) noexcept;
   ~BoundingBox();

   /// The edges with (projection x view) x modelMatrix.
   void render( const Camera& cam, const Mat4& modelMatrix );
   /// The edges with the given matrix (3.2+), or under the current fixed-function matrices.
   void render( const Mat4& MVPMatrix );
   /// The solid box in a flat colour; the caller sets matrices or binds the selection program.
   void renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue );

   void updateBBox( const Vector* p );
   void updateBBox( const Vector& p );
   void updateBBox( const float* xyzVertArray, const size_t numVerts );
   void updateBBox( const std::vector< Vector >& pts );
   void updateBBox( std::span< const Vector > verts );
   /// Only marks the drawing data for rebuilding.
   void updateBBox();
   /// Makes the box enclose exactly `pts`; an empty list is reported and changes nothing.
   void setBBoxExtrema( const std::vector< Vector >& pts );
   /// Extents v about the centre point (negative extents are kept as given).
   void setlxlylz( const Vector& v, Vector centerPoint );

   Vector getMin() const { return min; }
   Vector getMax() const { return max; }
   /// max - min.
   Vector getlxlylz() const { return max - min; }
   Vector getCenterPoint() const { return ( min + max ) / 2.0f; }
   /// The 8 corners in the order of the corner constants.
   void getBoundingBoxVerts( Vector* verts ) const;

   std::string toString() const;

protected:
   // One GPU vertex: position then colour (byte 15 is padding), 16 bytes.
   struct VLE_3VF_3CUB
   {
      GLfloat x, y, z;
      GLubyte r, g, b;
      GLubyte pad;
   };
   static_assert( sizeof( VLE_3VF_3CUB ) == 16 );
   static const GLubyte vertexListSize = 24;
   static const GLubyte indexListSize = 24;

   void initMemberData();
   void generateVerts();
   void generateVertexArrayData();
   void deleteGLObjects();

   bool OnFirstRender = true;
   GLuint vao = 0;
   GLuint vertBO = 0;
   GLuint idxBO = 0;
   std::vector< VLE_3VF_3CUB > vertexList;
   std::vector< GLubyte > indexList;
   Vector min;
   Vector max;
   std::unique_ptr< IndexedGeometryRectangularPrism > prism;
};

std::ostream& operator<<( std::ostream& out, const BoundingBox& b );

} // namespace Nyra

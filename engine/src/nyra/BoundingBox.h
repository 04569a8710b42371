#pragma once
#include <GL/glew.h>
#include <cstddef>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>
#include "Mat4.h"
#include "Vector.h"

namespace Nyra
{

class Camera;
class IndexedGeometryRectangularPrism;

// Axis-aligned box in float that grows point by point around geometry, answers its
// extents, centre and corners, and prints itself. Its edge drawing data (12 edges:
// red along X, green along Y, blue along Z) is built lazily after each change.
// For picking it draws a solid prism of its extents in a flat colour. The box
// owns the GL objects it draws with and its prism; a copy never shares them.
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

   BoundingBox(); ///< an empty box: the first point added becomes both corners
   /// A copy holds no GL objects of its own yet and builds them at its first draw.
   BoundingBox( const BoundingBox& toCopy );
   BoundingBox& operator=( const BoundingBox& toCopy );
   /// Takes over the source's GL objects, lists and corners; the source is left empty
   /// with corners (0, 0, 0).
   BoundingBox( BoundingBox&& toMove ) noexcept;
   BoundingBox& operator=( BoundingBox&& toMove ) noexcept;
   ~BoundingBox();

   /// Draws the edges with projection * view * modelMatrix of the camera.
   void render( const Camera& cam, const Mat4& modelMatrix );
   /// Draws the edges, building the drawing data first after a change. In a context
   /// older than 3.2 the matrices already set are used and MVPMatrix is ignored.
   void render( const Mat4& MVPMatrix );
   /// Draws the box as a solid prism of its extents, about the origin of the
   /// matrices already set, in one flat colour for picking; cam is not used.
   void renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue );

   /// Grow the box to include the point (strict comparisons, each axis on its own).
   void updateBBox( const Vector* p );
   void updateBBox( const Vector& p );
   /// numVerts points stored as consecutive x, y, z floats.
   void updateBBox( const float* xyzVertArray, const size_t numVerts );
   void updateBBox( const std::vector< Vector >& pts );
   void updateBBox( std::span< const Vector > verts );
   /// Only marks the drawing data for rebuilding.
   void updateBBox();

   /// Makes the box enclose exactly pts; an empty list warns and changes nothing.
   void setBBoxExtrema( const std::vector< Vector >& pts );
   /// Extents v about centerPoint (negative components are kept: min above max).
   void setlxlylz( const Vector& v, Vector centerPoint );

   Vector getMin() const { return min; }
   Vector getMax() const { return max; }
   /// max - min (not made absolute).
   Vector getlxlylz() const { return max - min; }
   Vector getCenterPoint() const { return ( min + max ) / 2.0f; }
   /// Writes the 8 corners into verts[0..7], in the order XYZ .. _X_Y_Z.
   void getBoundingBoxVerts( Vector* verts );

   std::string toString() const;

protected:
   // One GPU vertex: position at byte 0, colour at byte 12, stride 16.
   struct VLE_3VF_3CUB
   {
      GLfloat x, y, z;
      GLubyte r, g, b;
      GLubyte pad;
   };
   static_assert( sizeof( VLE_3VF_3CUB ) == 16 && offsetof( VLE_3VF_3CUB, r ) == 12 );
   static const GLubyte vertexListSize = 24;
   static const GLubyte indexListSize = 24;

   void initMemberData();
   /// Builds the edge lists and, in a 3.2 or newer context, their GL buffers;
   /// then the solid prism of the picking pass.
   void generateVerts();
   void generateVertexArrayData();
   /// Deletes the GL objects this box holds and forgets their names.
   void deleteGLObjects();

   bool OnFirstRender = true;
   GLuint vao = 0;
   GLuint vertBO = 0;
   GLuint idxBO = 0;
   std::vector< VLE_3VF_3CUB > vertexList;
   std::vector< GLubyte > indexList;
   Vector min;
   Vector max;
   std::unique_ptr< IndexedGeometryRectangularPrism > prism; ///< solid box of the picking pass
};

std::ostream& operator<<( std::ostream& out, const BoundingBox& b );

} // namespace Nyra

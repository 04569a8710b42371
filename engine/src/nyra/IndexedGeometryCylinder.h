#pragma once
#include <vector>
#include "IndexedGeometry.h"

namespace Nyra
{

// A capped cylinder or cone along Z, centred at the origin: it spans
// z = -length / 2 .. +length / 2 with `bottomRadius` at the -Z end and
// `topRadius` at the +Z end, so a radius of 0 gives a cone whose tip lies on
// the axis at that end. Each end with a radius above 0 is closed by a disc.
// `slices` quads run around the axis and `stacks` rings along it; the side's
// last column repeats its first. Drawn as separate triangles, counter-
// clockwise seen from outside.
//
//    // a tube of radius 0.1 and a cone pointing along +Z, both 2 long
//    auto* tube = IndexedGeometryCylinder::New( 0.1f, 0.1f, 2, 64, 1, true, false );
//    auto* cone = IndexedGeometryCylinder::New( 0, 0.4f, 2, 64, 1, true, false );
class IndexedGeometryCylinder : public IndexedGeometry
{
public:
   /// Needs at least 3 slices and 1 stack and radii and length of 0 or more;
   /// anything else is refused with a message (null). The caller owns the result.
   static IndexedGeometryCylinder* New( float topRadius, float bottomRadius, float length, GLuint slices,
                                        GLuint stacks, bool useNormals, bool useTextureCoords );

   /// Every vertex (side rows first, then the bottom and top discs' centre and rim).
   const std::vector< Vector >& getCompositeVertexList() const override { return verts; }
   /// Three entries per triangle.
   const std::vector< unsigned int >& getCompositeIndexList() const override { return idx; }

   float getTopRadius() const { return topRadius; }
   float getBottomRadius() const { return bottomRadius; }
   float getLength() const { return length; }
   GLuint getSlices() const { return slices; }
   GLuint getStacks() const { return stacks; }

   void createVertices() override;
   void createIndices() override;
   void createNormals() override;
   void createTextureCoords() override;

protected:
   IndexedGeometryCylinder( float topRadius, float bottomRadius, float length, GLuint slices, GLuint stacks,
                            bool useNormals, bool useTextureCoords );
   /// Fills verts, vertNormals, texCoords and idx once; the create* steps copy from them.
   void build();

   float topRadius;
   float bottomRadius;
   float length;
   GLuint slices;
   GLuint stacks;
   std::vector< Vector > verts;
   std::vector< Vector > vertNormals;
   std::vector< float > texCoords; ///< u, v per vertex
   std::vector< unsigned int > idx;
};

} // namespace Nyra

#pragma once
#include <vector>
#include "IndexedGeometry.h"

namespace Nyra
{

// A latitude-longitude sphere around the Y axis drawn as separate triangles:
// `slices` rings from the south pole (ring 0) to the north pole, `stacks`
// vertices around each ring, the last of a ring repeating its first.
class IndexedGeometrySphere : public IndexedGeometry
{
public:
   /// Needs at least 2 slices and 2 stacks; fewer are refused with a message (null).
   static IndexedGeometrySphere* New( float radius, unsigned int slices, unsigned int stacks, bool useNormals,
                                      bool useTextures );

   /// Empty lists: the sphere keeps no composite geometry.
   const std::vector< Vector >& getCompositeVertexList() const override { return verts; }
   const std::vector< unsigned int >& getCompositeIndexList() const override { return idx; }

   void createVertices() override;
   void createIndices() override;
   void createTextureCoords() override;
   void createNormals() override;

protected:
   IndexedGeometrySphere( float radius, unsigned int slices, unsigned int stacks, bool useNormals, bool useTextures );
   /// The unit-sphere point of vertex (ring r, position s).
   void unitPoint( unsigned int r, unsigned int s, float out[3] ) const;

   float radius;
   unsigned int slices;
   unsigned int stacks;
   std::vector< Vector > verts;
   std::vector< unsigned int > idx;
};

} // namespace Nyra

#pragma once
#include <vector>
#include "IndexedGeometry.h"

namespace Nyra
{

// A latitude-longitude sphere around the Z axis drawn as one triangle strip:
// numRows + 1 rows from the north pole (row 0) to the south pole, numCols + 1
// vertices per row, the last column repeating the first.
class IndexedGeometrySphereTriStrip : public IndexedGeometry
{
public:
   /// Needs at least 1 column and 1 row; fewer are refused with a message (null).
   static IndexedGeometrySphereTriStrip* New( float radius, unsigned int numCols, unsigned int numRows,
                                              bool useNormals, bool useTextures );

   /// Empty lists: the sphere keeps no composite geometry.
   const std::vector< Vector >& getCompositeVertexList() const override { return verts; }
   const std::vector< unsigned int >& getCompositeIndexList() const override { return idx; }

   void createVertices() override;
   void createIndices() override;
   void createTextureCoords() override;
   void createNormals() override;

protected:
   IndexedGeometrySphereTriStrip( float radius, unsigned int numCols, unsigned int numRows, bool useNormals,
                                  bool useTextures );

   float radius;
   unsigned int numCols;
   unsigned int numRows;
   std::vector< Vector > verts;
   std::vector< unsigned int > idx;
};

} // namespace Nyra

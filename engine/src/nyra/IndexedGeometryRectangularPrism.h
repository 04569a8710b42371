#pragma once
#include "IndexedGeometry.h"

namespace Nyra
{

// An axis-aligned box centred at the origin: 6 faces of 4 vertices with flat
// normals, 12 triangles counter-clockwise seen from outside.
class IndexedGeometryRectangularPrism : public IndexedGeometry
{
public:
   /// `size` holds the full extents.
   static IndexedGeometryRectangularPrism* New( const Vector& size, bool useNormals, bool useTextureCoords );

   /// Half the extents.
   const Vector& getSize() const { return size; }

   void createVertices() override;
   void createIndices() override;
   void createTextureCoords() override;
   void createNormals() override;

protected:
   IndexedGeometryRectangularPrism( const Vector& size, bool useNormals, bool useTextureCoords );

   Vector size; ///< half extents
};

} // namespace Nyra

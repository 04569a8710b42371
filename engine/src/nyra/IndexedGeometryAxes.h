#pragma once
#include "IndexedGeometry.h"

namespace Nyra
{

// Three coloured line segments from the origin: +X red, +Y green, +Z blue.
class IndexedGeometryAxes : public IndexedGeometry
{
public:
   static IndexedGeometryAxes* New( float size );
   static IndexedGeometryAxes* New( const Vector& lengths );

   const Vector& getLengths() const { return lengths; }

   void createVertices() override;
   void createIndices() override;
   void createColors() override;

protected:
   explicit IndexedGeometryAxes( const Vector& lengths );

   Vector lengths;
};

} // namespace Nyra

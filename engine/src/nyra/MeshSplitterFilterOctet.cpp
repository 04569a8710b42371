/*
 * Implements the octant split of triangles. calculateCenter stores the middle of the indexed
 * vertices' box in center, and octantOf classifies a point against that centre. filter reads the
 * index list three positions at a time and files each triangle by its centroid. filter recomputes
 * the centre on every call, so a centre set with setCenter beforehand is overwritten.
 */
#include "MeshSplitterFilterOctet.h"
#include <algorithm>
#include <limits>
#include "ModelMeshRenderDataGenerator.h"

namespace Nyra
{

MeshSplitterFilterOctet::MeshSplitterFilterOctet() = default;

MeshSplitterFilterOctet::~MeshSplitterFilterOctet() = default;

int MeshSplitterFilterOctet::octantOf( const Vector& p, const Vector& c )
{
   // On a dividing plane both flags of that axis hold, so the test order settles ties; list 0
   // alone uses strict y and z tests.
   const bool xLo = p.x <= c.x, xHi = p.x >= c.x;
   const bool yLo = p.y <= c.y, yHi = p.y >= c.y;
   const bool zLo = p.z <= c.z, zHi = p.z >= c.z;
   if( xLo && p.y < c.y && p.z < c.z )
      return 0;
   if( xLo && yLo && zHi )
      return 1;
   if( xLo && yHi && zLo )
      return 2;
   if( xLo && yHi && zHi )
      return 3;
   if( xHi && yLo && zLo )
      return 4;
   if( xHi && yLo && zHi )
      return 5;
   if( xHi && yHi && zLo )
      return 6;
   if( xHi && yHi && zHi )
      return 7;
   // Every pair of flags has at least one true for ordinary numbers, so only a NaN comparison gets
   // here.
   return -1;
}

void MeshSplitterFilterOctet::calculateCenter( ModelMesh* mesh )
{
   center = Vector( 0, 0, 0 );
   const ModelMeshRenderDataGenerator* gen = generatorOf( mesh );
   if( gen == nullptr )
      return;
   const std::vector< Vector >& verts = *gen->getVerts();
   constexpr float big = std::numeric_limits< float >::max();
   Vector lo( big, big, big ), hi( -big, -big, -big );
   bool any = false;
   // Only vertices that the index list names are counted, so unused vertices do not move the
   // centre.
   for( uint32_t idx : *gen->getIndicies() )
   {
      if( idx >= verts.size() )
         continue;
      const Vector& p = verts[idx];
      lo = Vector( std::min( lo.x, p.x ), std::min( lo.y, p.y ), std::min( lo.z, p.z ) );
      hi = Vector( std::max( hi.x, p.x ), std::max( hi.y, p.y ), std::max( hi.z, p.z ) );
      any = true;
   }
   if( any )
      center = ( lo + hi ) / 2.0f;
}

std::vector< std::vector< size_t > > MeshSplitterFilterOctet::filter( ModelMesh* mesh )
{
   std::vector< std::vector< size_t > > lists( 8 );
   const ModelMeshRenderDataGenerator* gen = generatorOf( mesh );
   if( gen == nullptr )
      return lists;
   calculateCenter( mesh );
   const std::vector< Vector >& verts = *gen->getVerts();
   const std::vector< uint32_t >& indices = *gen->getIndicies();
   // The i + 2 test stops before a trailing incomplete triangle.
   for( size_t i = 0; i + 2 < indices.size(); i += 3 )
   {
      const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
      if( a >= verts.size() || b >= verts.size() || c >= verts.size() )
         continue;
      const int k = octantOf( ( verts[a] + verts[b] + verts[c] ) / 3.0f, center );
      if( k < 0 )
         continue;
      // All three positions go to the same list, so a triangle is never split between pieces.
      lists[k].insert( lists[k].end(), { i, i + 1, i + 2 } );
   }
   return lists;
}

} // namespace Nyra

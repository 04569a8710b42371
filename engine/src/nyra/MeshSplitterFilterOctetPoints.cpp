/*
 * Files each index position by its own vertex, rather than by triangle, into the eight octant
 * lists of MeshSplitterFilterOctet, after recomputing the centre on each call.
 */
#include "MeshSplitterFilterOctetPoints.h"
#include "ModelMeshRenderDataGenerator.h"

namespace Nyra
{

MeshSplitterFilterOctetPoints::MeshSplitterFilterOctetPoints() = default;

MeshSplitterFilterOctetPoints::~MeshSplitterFilterOctetPoints() = default;

std::vector< std::vector< size_t > > MeshSplitterFilterOctetPoints::filter( ModelMesh* mesh )
{
   std::vector< std::vector< size_t > > lists( 8 );
   const ModelMeshRenderDataGenerator* gen = generatorOf( mesh );
   if( gen == nullptr )
      return lists;
   calculateCenter( mesh );
   const std::vector< Vector >& verts = *gen->getVerts();
   const std::vector< uint32_t >& indices = *gen->getIndicies();
   for( size_t i = 0; i < indices.size(); ++i )
   {
      if( indices[i] >= verts.size() )
         continue;
      const int k = octantOf( verts[indices[i]], center );
      // octantOf returns -1 only for a point with a NaN component, and that position is left out.
      if( k >= 0 )
         lists[k].push_back( i );
   }
   return lists;
}

} // namespace Nyra

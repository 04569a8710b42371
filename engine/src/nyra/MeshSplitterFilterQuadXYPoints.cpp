/*
 * Sorts index positions into four XY quadrants around the centre that calculateCenter recomputes
 * on each call. The centre's z is still computed but plays no part in the list chosen.
 */
#include "MeshSplitterFilterQuadXYPoints.h"
#include <cmath>
#include "ModelMeshRenderDataGenerator.h"

namespace Nyra
{

MeshSplitterFilterQuadXYPoints::MeshSplitterFilterQuadXYPoints() = default;

MeshSplitterFilterQuadXYPoints::~MeshSplitterFilterQuadXYPoints() = default;

std::vector< std::vector< size_t > > MeshSplitterFilterQuadXYPoints::filter( ModelMesh* mesh )
{
   std::vector< std::vector< size_t > > lists( 4 );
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
      const Vector& p = verts[indices[i]];
      if( std::isnan( p.x ) || std::isnan( p.y ) )
         continue;
      // Example: with centre (0, 0), point (1, -1) goes to list 2 and point (0, 5) to list 1.
      lists[( p.x > center.x ? 2 : 0 ) + ( p.y > center.y ? 1 : 0 )].push_back( i );
   }
   return lists;
}

} // namespace Nyra

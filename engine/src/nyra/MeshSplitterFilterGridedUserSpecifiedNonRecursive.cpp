/*
 * Implements the grid filter. calculateExtents stores the box of all vertices in min and max, and
 * the two-argument filter uses that box to put each index position into an XY cell, reporting the
 * grid it used through the topology. The one-argument filter returns no lists.
 */
#include "MeshSplitterFilterGridedUserSpecifiedNonRecursive.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "ModelMeshRenderDataGenerator.h"

namespace Nyra
{

MeshSplitterFilterGridedUserSpecifiedNonRecursive::MeshSplitterFilterGridedUserSpecifiedNonRecursive( int binsx,
                                                                                                      int binsy )
   : binsx( binsx ), binsy( binsy )
{
}

MeshSplitterFilterGridedUserSpecifiedNonRecursive::~MeshSplitterFilterGridedUserSpecifiedNonRecursive() = default;

std::vector< std::vector< size_t > > MeshSplitterFilterGridedUserSpecifiedNonRecursive::filter( ModelMesh* )
{
   return {};
}

void MeshSplitterFilterGridedUserSpecifiedNonRecursive::calculateExtents( ModelMesh* mesh )
{
   // Starting min at the largest float and max at its negative lets the first vertex set both.
   constexpr float big = std::numeric_limits< float >::max();
   max = Vector( -big, -big, -big );
   min = Vector( big, big, big );
   const ModelMeshRenderDataGenerator* gen = generatorOf( mesh );
   if( gen == nullptr )
      return;
   for( const Vector& p : *gen->getVerts() )
      for( int k = 0; k < 3; ++k )
      {
         if( p[k] > max[k] )
            max[k] = p[k];
         if( p[k] < min[k] )
            min[k] = p[k];
      }
}

std::vector< std::vector< size_t > > MeshSplitterFilterGridedUserSpecifiedNonRecursive::filter( ModelMesh* mesh,
                                                                                                GridTopology& topology )
{
   // Must come first: min and max are member state that the topology copies and the cell lambda
   // reads.
   calculateExtents( mesh );
   topology.binsx = std::max( binsx, 1 );
   topology.binsy = std::max( binsy, 1 );
   topology.min = min;
   topology.max = max;
   // The lists are created before the generator check, so even a mesh without a generator gets
   // binsx x binsy empty lists.
   std::vector< std::vector< size_t > > lists( size_t( topology.binsx ) * size_t( topology.binsy ) );
   const ModelMeshRenderDataGenerator* gen = generatorOf( mesh );
   if( gen == nullptr )
      return lists;
   const std::vector< Vector >& verts = *gen->getVerts();
   const std::vector< uint32_t >& indices = *gen->getIndicies();
   // The cell of a coordinate along one axis; a flat extent puts everything in cell 0.
   const auto cell = []( float v, float lo, float hi, int bins ) {
      if( !( hi > lo ) )
         return 0;
      // Example: lo 0, hi 10 and 4 bins put v = 2.5 in cell 1; v = 10 gives 4, which is clamped to
      // the last cell, 3.
      const int c = int( ( v - lo ) / ( hi - lo ) * float( bins ) );
      return std::clamp( c, 0, bins - 1 );
   };
   for( size_t i = 0; i < indices.size(); ++i )
   {
      if( indices[i] >= verts.size() )
         continue;
      const Vector& p = verts[indices[i]];
      if( std::isnan( p.x ) || std::isnan( p.y ) )
         continue;
      const int bx = cell( p.x, min.x, max.x, topology.binsx );
      const int by = cell( p.y, min.y, max.y, topology.binsy );
      // Cells are numbered row by row: with binsx 4, cell (1, 2) is list 9.
      lists[size_t( by ) * size_t( topology.binsx ) + size_t( bx )].push_back( i );
   }
   return lists;
}

} // namespace Nyra

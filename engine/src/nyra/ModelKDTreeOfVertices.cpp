#include "ModelKDTreeOfVertices.h"

#include <algorithm>
#include <cfloat>
#include <iostream>

namespace Nyra
{

namespace
{
float axisOf( const Vector& v, unsigned int axis )
{
   return axis == 0 ? v.x : ( axis == 1 ? v.y : v.z );
}
} // namespace

ModelKDTreeOfVertices::ModelKDTreeOfVertices( const std::vector< Vector >& verts,
                                              const std::vector< unsigned int >& indicies )
   : verts( verts )
{
   std::cout << "Generating KD-Tree...\n";
   std::vector< bool > seen( verts.size(), false );
   size_t count = 0;
   for( unsigned int i : indicies )
      if( i < verts.size() && !seen[i] )
      {
         seen[i] = true;
         ++count;
      }
   uniqueIndicies.reserve( count );
   for( size_t i = 0; i < seen.size(); ++i )
      if( seen[i] )
         uniqueIndicies.push_back( static_cast< unsigned int >( i ) );
   std::vector< Entry > work;
   work.reserve( uniqueIndicies.size() );
   for( unsigned int i : uniqueIndicies )
      work.push_back( { verts[i], i } );
   nodes.reserve( work.size() );
   root = buildKDTree( work.data(), work.data() + work.size(), 0 );
   std::cout << "Done Generating KD-Tree...\n";
}

ModelKDTreeOfVertices::~ModelKDTreeOfVertices()
{
   nodes.clear();
   root = nullptr;
}

ModelKDTreeOfVertices::TreeNode* ModelKDTreeOfVertices::buildKDTree( Entry* begin, Entry* end, unsigned int depth )
{
   if( begin == end )
      return nullptr;
   const unsigned int axis = depth % NUM_DIMENSIONS;
   // The upper median of the list ordered by coordinate, then vertex index; the
   // order is total, so a selection gives the same median and halves as a sort.
   const auto before = [axis]( const Entry& a, const Entry& b ) {
      const float ca = axisOf( a.v, axis ), cb = axisOf( b.v, axis );
      return ca < cb || ( ca == cb && a.index < b.index );
   };
   Entry* median = begin + ( end - begin ) / 2;
   std::nth_element( begin, median, end, before );
   nodes.emplace_back();
   TreeNode* node = &nodes.back();
   node->value = median->index;
   node->pos = median->v;
   node->leftChild = buildKDTree( begin, median, depth + 1 );
   node->rightChild = buildKDTree( median + 1, end, depth + 1 );
   node->lo = node->hi = node->pos;
   for( const TreeNode* child : { node->leftChild, node->rightChild } )
      if( child )
      {
         node->lo = Vector( std::min( node->lo.x, child->lo.x ), std::min( node->lo.y, child->lo.y ),
                            std::min( node->lo.z, child->lo.z ) );
         node->hi = Vector( std::max( node->hi.x, child->hi.x ), std::max( node->hi.y, child->hi.y ),
                            std::max( node->hi.z, child->hi.z ) );
      }
   return node;
}

std::pair< unsigned int, float > ModelKDTreeOfVertices::findNearestPointInThisPointSet( const Vector& p ) const
{
   unsigned int index = 0;
   float best = FLT_MAX;
   recNNSearch( root, p, 0, index, best );
   return { index, best };
}

void ModelKDTreeOfVertices::recNNSearch( const TreeNode* node, const Vector& p, unsigned int depth,
                                         unsigned int& currMinIndex, float& currMinDistSq ) const
{
   // Nodes are visited in the order of the plain search (own vertex, the
   // point's side, then the other side when the splitting plane is nearer
   // than the best). A subtree is skipped only when the squared distance from
   // p to the box around its vertices is not below the best: none of them
   // could then be strictly nearer, so the answer, ties included, stays that
   // of the plain search.
   if( node == nullptr )
      return;
   const auto gap = []( float q, float lo, float hi ) { return q < lo ? lo - q : ( q > hi ? q - hi : 0.0f ); };
   const float gx = gap( p.x, node->lo.x, node->hi.x ), gy = gap( p.y, node->lo.y, node->hi.y ),
               gz = gap( p.z, node->lo.z, node->hi.z );
   if( !( gx * gx + gy * gy + gz * gz < currMinDistSq ) )
      return;
   const float dx = p.x - node->pos.x, dy = p.y - node->pos.y, dz = p.z - node->pos.z;
   const float d2 = dx * dx + dy * dy + dz * dz;
   if( d2 < currMinDistSq )
   {
      currMinIndex = node->value;
      currMinDistSq = d2;
   }
   const unsigned int axis = depth % NUM_DIMENSIONS;
   const float s = axis == 0 ? dx : ( axis == 1 ? dy : dz );
   recNNSearch( s < 0 ? node->leftChild : node->rightChild, p, depth + 1, currMinIndex, currMinDistSq );
   if( s * s < currMinDistSq )
      recNNSearch( s < 0 ? node->rightChild : node->leftChild, p, depth + 1, currMinIndex, currMinDistSq );
}

void ModelKDTreeOfVertices::printKDTree( std::ostream& os ) const
{
   os << "Walking KD Tree depth first, left to right\n";
   recWalkKDTree( root, os, 0 );
}

void ModelKDTreeOfVertices::recWalkKDTree( const TreeNode* node, std::ostream& os, unsigned int depth ) const
{
   if( node == nullptr )
      return;
   os << "Depth " << depth << " Node Value: " << node->value << " "
      << "Children: " << ( node->leftChild ? std::to_string( node->leftChild->value ) : std::string( "-1" ) ) << " "
      << ( node->rightChild ? std::to_string( node->rightChild->value ) : std::string( "-1" ) ) << "\n";
   recWalkKDTree( node->leftChild, os, depth + 1 );
   recWalkKDTree( node->rightChild, os, depth + 1 );
}

} // namespace Nyra

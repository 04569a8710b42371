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
   std::vector< unsigned int > work = uniqueIndicies;
   nodes.reserve( work.size() );
   root = buildKDTree( work.data(), work.data() + work.size(), 0 );
   std::cout << "Done Generating KD-Tree...\n";
}

ModelKDTreeOfVertices::~ModelKDTreeOfVertices()
{
   nodes.clear();
   root = nullptr;
}

ModelKDTreeOfVertices::TreeNode* ModelKDTreeOfVertices::buildKDTree( unsigned int* begin, unsigned int* end,
                                                                     unsigned int depth )
{
   if( begin == end )
      return nullptr;
   const unsigned int axis = depth % NUM_DIMENSIONS;
   // The upper median of the list ordered by coordinate, then vertex index; the
   // order is total, so a selection gives the same median and halves as a sort.
   const auto before = [this, axis]( unsigned int a, unsigned int b ) {
      const float ca = axisOf( verts[a], axis ), cb = axisOf( verts[b], axis );
      return ca < cb || ( ca == cb && a < b );
   };
   unsigned int* median = begin + ( end - begin ) / 2;
   std::nth_element( begin, median, end, before );
   nodes.emplace_back();
   TreeNode* node = &nodes.back();
   node->value = *median;
   node->pos = verts[*median];
   node->leftChild = buildKDTree( begin, median, depth + 1 );
   node->rightChild = buildKDTree( median + 1, end, depth + 1 );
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
   float gaps[NUM_DIMENSIONS] = { 0, 0, 0 };
   searchCell( node, p, depth, currMinIndex, currMinDistSq, gaps );
}

void ModelKDTreeOfVertices::searchCell( const TreeNode* node, const Vector& p, unsigned int depth,
                                        unsigned int& currMinIndex, float& currMinDistSq, float* gaps ) const
{
   // Nodes are visited in the order of the plain search (own vertex, the
   // point's side, then the other side). A subtree is skipped only when the
   // squared distance from p to its cell (the per-axis gaps, summed) is not
   // below the best: none of its vertices could then be strictly nearer, so
   // the answer, ties included, is that of the plain search, which enters the
   // other side whenever the splitting plane alone is nearer than the best.
   if( node == nullptr )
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
   const TreeNode* nearSide = s < 0 ? node->leftChild : node->rightChild;
   const TreeNode* farSide = s < 0 ? node->rightChild : node->leftChild;
   searchCell( nearSide, p, depth + 1, currMinIndex, currMinDistSq, gaps );
   if( farSide == nullptr || !( s * s < currMinDistSq ) )
      return;
   const float oldGap = gaps[axis];
   gaps[axis] = s < 0 ? -s : s;
   if( gaps[0] * gaps[0] + gaps[1] * gaps[1] + gaps[2] * gaps[2] < currMinDistSq )
      searchCell( farSide, p, depth + 1, currMinIndex, currMinDistSq, gaps );
   gaps[axis] = oldGap;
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

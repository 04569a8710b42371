#include "ModelKDTreeOfVertices.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <type_traits>

#include <sys/mman.h>

#include "NyraUtil_string.h"

namespace Nyra
{

namespace
{
// An unsigned key with the order of the float: -0 and +0 equal.
uint32_t orderable( float f )
{
   uint32_t u;
   std::memcpy( &u, &f, sizeof( u ) );
   if( u == 0x80000000u )
      u = 0;
   return ( u & 0x80000000u ) ? ~u : ( u | 0x80000000u );
}

// Zeroed memory of its own pages, backed by huge pages where the system
// offers them on request. A tree over many vertices is built in fresh memory
// each time, and on some systems first touching small pages costs more than
// the whole build.
void* allocPages( size_t bytes, size_t& mapped )
{
   constexpr size_t HUGE_PAGE = size_t( 2 ) << 20;
   mapped = ( std::max< size_t >( bytes, 1 ) + HUGE_PAGE - 1 ) / HUGE_PAGE * HUGE_PAGE;
   void* p = mmap( nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0 );
   if( p == MAP_FAILED )
   {
      std::cout << "ERROR: " << NYRA_FILE_LINE_STR << ": could not map " << mapped << " bytes for a k-d tree...\n"
                << std::flush;
      std::abort();
   }
   if( mapped >= HUGE_PAGE )
      madvise( p, mapped, MADV_HUGEPAGE );
   return p;
}

void freePages( void* p, size_t mapped )
{
   if( p != nullptr )
      munmap( p, mapped );
}

// The float of an orderable key (-0 comes back as +0, which gives every
// squared distance and every side of a plane as -0 does).
float fromOrderable( uint32_t u )
{
   u = ( u & 0x80000000u ) ? ( u & 0x7fffffffu ) : ~u;
   float f;
   std::memcpy( &f, &u, sizeof( f ) );
   return f;
}

// Strict order of build records on one axis: coordinate (as its orderable
// key: total also for non-finite coordinates), then vertex index.
template< unsigned int AXIS >
struct ByAxis
{
   template< typename K >
   bool operator()( const K& a, const K& b ) const
   {
      return ( uint64_t( a.c[AXIS] ) << 32 | a.vertex ) < ( uint64_t( b.c[AXIS] ) << 32 | b.vertex );
   }
};

// The middle of a subtree's range: the upper median.
inline uint32_t middle( uint32_t begin, uint32_t end )
{
   return begin + ( end - begin ) / 2;
}
} // namespace

// The node and point storage is released without running destructors.
static_assert( std::is_trivially_destructible_v< ModelKDTreeOfVertices::TreeNode > );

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

   // Every node takes the upper median of its vertices on its axis (a
   // selection, not a full sort); the points of a subtree stay together, so
   // the array ends as the tree laid out in order.
   nodeCount = uniqueIndicies.size();
   if( nodeCount > 0 )
   {
      static_assert( std::is_trivially_destructible_v< Point > );
      points = static_cast< Point* >( allocPages( nodeCount * sizeof( Point ), pointBytes ) );
      nodes = static_cast< TreeNode* >( allocPages( nodeCount * sizeof( TreeNode ), nodeBytes ) );
      // While building, a point's coordinates are held as orderable keys
      // (one integer compare orders them); the end turns them back.
      static_assert( sizeof( Key ) == sizeof( Point ) );
      Key* keys = reinterpret_cast< Key* >( points );
      for( size_t i = 0; i < nodeCount; ++i )
      {
         const Vector& v = verts[uniqueIndicies[i]];
         keys[i] = { { orderable( v.x ), orderable( v.y ), orderable( v.z ) }, uniqueIndicies[i] };
      }
      const uint32_t n = static_cast< uint32_t >( nodeCount );
      buildKDTree( 0, n, 0 );
      for( size_t i = 0; i < nodeCount; ++i )
      {
         const Key k = keys[i];
         points[i] = { { fromOrderable( k.c[0] ), fromOrderable( k.c[1] ), fromOrderable( k.c[2] ) }, k.vertex };
      }
      root = nodes + middle( 0, n );
   }
   std::cout << "Done Generating KD-Tree...\n";
}

ModelKDTreeOfVertices::~ModelKDTreeOfVertices()
{
   freePages( points, pointBytes );
   freePages( nodes, nodeBytes );
   points = nullptr;
   nodes = nullptr;
   root = nullptr;
}

void ModelKDTreeOfVertices::buildKDTree( uint32_t begin, uint32_t end, unsigned int depth )
{
   while( begin < end )
   {
      const uint32_t m = middle( begin, end );
      Key* const keys = reinterpret_cast< Key* >( points );
      Key* const b = keys + begin;
      Key* const e = keys + end;
      switch( depth % NUM_DIMENSIONS )
      {
         case 0: std::nth_element( b, keys + m, e, ByAxis< 0 >() ); break;
         case 1: std::nth_element( b, keys + m, e, ByAxis< 1 >() ); break;
         default: std::nth_element( b, keys + m, e, ByAxis< 2 >() ); break;
      }
      TreeNode& node = nodes[m];
      node.value = keys[m].vertex;
      node.leftChild = begin < m ? nodes + middle( begin, m ) : nullptr;
      node.rightChild = m + 1 < end ? nodes + middle( m + 1, end ) : nullptr;
      ++depth;
      buildKDTree( begin, m, depth );
      begin = m + 1;
   }
}

struct ModelKDTreeOfVertices::Search
{
   const Point* points;
   float q[NUM_DIMENSIONS];
   float best = FLT_MAX;
   unsigned int index = 0;
};

namespace
{
// The squared length of the offsets, summed as a squared distance is: for
// every point in the region it is not above that point's squared distance.
template< typename O >
inline float lengthSq( const O& o )
{
   return o.d[0] * o.d[0] + o.d[1] * o.d[1] + o.d[2] * o.d[2];
}
} // namespace

std::pair< unsigned int, float > ModelKDTreeOfVertices::findNearestPointInThisPointSet( const Vector& p ) const
{
   Search s{ points, { p.x, p.y, p.z } };
   if( nodeCount > 0 )
      recNNSearch( s, 0, static_cast< uint32_t >( nodeCount ), 0, Offsets{ { 0, 0, 0 } } );
   return { s.index, s.best };
}

void ModelKDTreeOfVertices::recNNSearch( Search& s, uint32_t begin, uint32_t end, unsigned int axis, Offsets off )
{
   // Nodes are visited in the order of the plain recursive search (own
   // vertex, the point's side, then the other side when the splitting plane
   // is nearer than the best). A subtree is skipped only when the squared
   // distance from p to its region (bounded by the planes of its ancestors)
   // is not below the best: none of its vertices could then be strictly
   // nearer, so the answer, ties included, stays that of the plain search.
   float regionSq = lengthSq( off );
   while( begin < end )
   {
      const uint32_t m = middle( begin, end );
      const Point& pt = s.points[m];
      const float dx = s.q[0] - pt.c[0], dy = s.q[1] - pt.c[1], dz = s.q[2] - pt.c[2];
      const float d2 = dx * dx + dy * dy + dz * dz;
      if( d2 < s.best )
      {
         s.index = pt.vertex;
         s.best = d2;
      }
      const float diff = axis == 0 ? dx : ( axis == 1 ? dy : dz );
      const unsigned int next = axis == 2 ? 0 : axis + 1;
      uint32_t nearBegin = begin, nearEnd = m, farBegin = m + 1, farEnd = end;
      if( !( diff < 0 ) )
      {
         std::swap( nearBegin, farBegin );
         std::swap( nearEnd, farEnd );
      }
      if( nearBegin < nearEnd && regionSq < s.best )
         recNNSearch( s, nearBegin, nearEnd, next, off );
      off.d[axis] = diff;
      regionSq = lengthSq( off );
      if( !( regionSq < s.best ) )
         return;
      begin = farBegin;
      end = farEnd;
      axis = next;
   }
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

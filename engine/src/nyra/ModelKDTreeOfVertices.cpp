#include "ModelKDTreeOfVertices.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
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

// The middle of a subtree's range: the upper median.
inline uint32_t middle( uint32_t begin, uint32_t end )
{
   return begin + ( end - begin ) / 2;
}
} // namespace

/// A point while building: orderable keys of its coordinates (they sort as
/// the floats do, -0 equal to +0) and its vertex index.
struct ModelKDTreeOfVertices::BuildRecord
{
   uint32_t c[NUM_DIMENSIONS];
   uint32_t vertex;
};

namespace
{
using BuildRecord = ModelKDTreeOfVertices::BuildRecord;

// Strict order of build records on one axis as one integer: coordinate (as
// its orderable key: total also for non-finite coordinates), then vertex index.
template< unsigned int AXIS >
inline uint64_t sortKey( const BuildRecord& r )
{
   return uint64_t( r.c[AXIS] ) << 32 | r.vertex;
}

template< unsigned int AXIS >
struct ByAxis
{
   bool operator()( const BuildRecord& a, const BuildRecord& b ) const { return sortKey< AXIS >( a ) < sortKey< AXIS >( b ); }
};

// Ranges up to this size are left to std::nth_element.
constexpr uint32_t SMALL_SELECTION = 12;

// The index of the median of three records on an axis.
template< unsigned int AXIS >
inline uint32_t medianOf3( const BuildRecord* r, uint32_t a, uint32_t b, uint32_t c )
{
   const uint64_t ka = sortKey< AXIS >( r[a] ), kb = sortKey< AXIS >( r[b] ), kc = sortKey< AXIS >( r[c] );
   if( ka < kb )
      return kb < kc ? b : ( ka < kc ? c : a );
   return ka < kc ? a : ( kb < kc ? c : b );
}

// Puts the record of rank k among [begin, end) on the axis at k, the smaller
// ones before it and the larger after it. A quickselect whose partition loop
// has no data-dependent branch (the keys of a median split are about as
// often below the pivot as above it, so a branch would be mispredicted half
// the time); pivots are medians of three or, on large ranges, of nine. After
// more rounds than a fair split needs, std::nth_element takes over.
template< unsigned int AXIS >
void selectRank( BuildRecord* r, uint32_t begin, uint32_t end, uint32_t k )
{
   unsigned int roundsLeft = 2 * static_cast< unsigned int >( std::bit_width( end - begin ) ) + 4;
   while( end - begin > SMALL_SELECTION && roundsLeft-- > 0 )
   {
      const uint32_t n = end - begin, last = end - 1, mid = middle( begin, end );
      uint32_t p;
      if( n > 1024 )
      {
         const uint32_t e = n / 8;
         p = medianOf3< AXIS >( r, medianOf3< AXIS >( r, begin, begin + e, begin + 2 * e ),
                                medianOf3< AXIS >( r, mid - e, mid, mid + e ),
                                medianOf3< AXIS >( r, last - 2 * e, last - e, last ) );
      }
      else
         p = medianOf3< AXIS >( r, begin, mid, last );
      std::swap( r[p], r[last] );
      const uint64_t pivot = sortKey< AXIS >( r[last] );
      // Lomuto partition: [begin, j) below the pivot, [j, i) above it.
      uint32_t j = begin;
      for( uint32_t i = begin; i < last; ++i )
      {
         const BuildRecord x = r[i];
         r[i] = r[j];
         r[j] = x;
         j += sortKey< AXIS >( x ) < pivot;
      }
      std::swap( r[j], r[last] );
      if( j == k )
         return;
      if( k < j )
         end = j;
      else
         begin = j + 1;
   }
   std::nth_element( r + begin, r + k, r + end, ByAxis< AXIS >() );
}

// The squared length of the offsets, summed as a squared distance is: for
// every point in the region it is not above that point's squared distance.
template< typename O >
inline float lengthSq( const O& o )
{
   return o.d[0] * o.d[0] + o.d[1] * o.d[1] + o.d[2] * o.d[2];
}
// Per axis, the distance from q to the box (0 within it). For every finite
// point in the box it is not above the distance computed from that point.
template< typename O, typename B >
inline O boxOffsets( const B& b, const float* q )
{
   O o;
   for( unsigned int a = 0; a < ModelKDTreeOfVertices::NUM_DIMENSIONS; ++a )
      o.d[a] = q[a] < b.lo[a] ? b.lo[a] - q[a] : ( q[a] > b.hi[a] ? q[a] - b.hi[a] : 0.0f );
   return o;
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
   // selection, not a full sort); the records of a subtree stay together, so
   // the array ends as the tree laid out in order.
   nodeCount = uniqueIndicies.size();
   if( nodeCount > 0 )
   {
      static_assert( std::is_trivially_destructible_v< Point > && std::is_trivially_destructible_v< BuildRecord > );
      points = static_cast< Point* >( allocPages( nodeCount * sizeof( Point ), pointBytes ) );
      nodes = static_cast< TreeNode* >( allocPages( nodeCount * sizeof( TreeNode ), nodeBytes ) );
      size_t recordBytes = 0;
      BuildRecord* records = static_cast< BuildRecord* >( allocPages( nodeCount * sizeof( BuildRecord ), recordBytes ) );
      for( size_t i = 0; i < nodeCount; ++i )
      {
         const Vector& v = verts[uniqueIndicies[i]];
         records[i] = { { orderable( v.x ), orderable( v.y ), orderable( v.z ) }, uniqueIndicies[i] };
      }
      const uint32_t n = static_cast< uint32_t >( nodeCount );
      buildKDTree( records, 0, n, 0 );
      for( size_t i = 0; i < nodeCount; ++i )
         points[i] = { { fromOrderable( records[i].c[0] ), fromOrderable( records[i].c[1] ),
                         fromOrderable( records[i].c[2] ) } };
      freePages( records, recordBytes );
      root = nodes + middle( 0, n );

      for( size_t size = nodeCount; size > LEAF_SIZE; size /= 2 )
         ++bucketDepth;
      bucketBoxes.resize( size_t( 1 ) << bucketDepth );
      bounds = boundSubtree( 0, n, 0, 1 );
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

void ModelKDTreeOfVertices::buildKDTree( BuildRecord* records, uint32_t begin, uint32_t end, unsigned int depth )
{
   while( begin < end )
   {
      const uint32_t m = middle( begin, end );
      switch( depth % NUM_DIMENSIONS )
      {
         case 0: selectRank< 0 >( records, begin, end, m ); break;
         case 1: selectRank< 1 >( records, begin, end, m ); break;
         default: selectRank< 2 >( records, begin, end, m ); break;
      }
      TreeNode& node = nodes[m];
      node.value = records[m].vertex;
      node.leftChild = begin < m ? nodes + middle( begin, m ) : nullptr;
      node.rightChild = m + 1 < end ? nodes + middle( m + 1, end ) : nullptr;
      ++depth;
      buildKDTree( records, begin, m, depth );
      begin = m + 1;
   }
}

ModelKDTreeOfVertices::Box ModelKDTreeOfVertices::boundSubtree( uint32_t begin, uint32_t end, unsigned int depth,
                                                                 uint32_t number )
{
   constexpr float INF = std::numeric_limits< float >::infinity();
   Box b{ { INF, INF, INF }, { -INF, -INF, -INF } };
   // Vertices with a non-finite coordinate are never nearer than the largest
   // float, so they need no place in a box.
   const auto include = [&b]( const float* c )
   {
      if( std::isfinite( c[0] ) && std::isfinite( c[1] ) && std::isfinite( c[2] ) )
         for( unsigned int a = 0; a < NUM_DIMENSIONS; ++a )
         {
            b.lo[a] = std::min( b.lo[a], c[a] );
            b.hi[a] = std::max( b.hi[a], c[a] );
         }
   };
   if( depth == bucketDepth )
      for( uint32_t i = begin; i < end; ++i )
         include( points[i].c );
   else if( begin < end )
   {
      const uint32_t m = middle( begin, end );
      include( points[m].c );
      for( const Box& child : { boundSubtree( begin, m, depth + 1, 2 * number ),
                                boundSubtree( m + 1, end, depth + 1, 2 * number + 1 ) } )
         for( unsigned int a = 0; a < NUM_DIMENSIONS; ++a )
         {
            b.lo[a] = std::min( b.lo[a], child.lo[a] );
            b.hi[a] = std::max( b.hi[a], child.hi[a] );
         }
   }
   if( depth == bucketDepth )
      bucketBoxes[number - ( uint32_t( 1 ) << depth )] = b;
   return b;
}

struct ModelKDTreeOfVertices::Search
{
   const Point* points;
   const TreeNode* nodes;
   const Box* bucketBoxes;
   unsigned int bucketDepth;
   float q[NUM_DIMENSIONS];
   float best = FLT_MAX;
   unsigned int index = 0;
};

// Measures every vertex of the bucket r; best and index are the search's so far.
void ModelKDTreeOfVertices::scanBucket( Search& s, const Range& r, float& best, unsigned int& index )
{
   const Offsets off = boxOffsets< Offsets >( s.bucketBoxes[r.number - ( uint32_t( 1 ) << r.depth )], s.q );
   if( !( lengthSq( off ) < best ) )
      return;
   const float q0 = s.q[0], q1 = s.q[1], q2 = s.q[2];
   float least = best;
   uint32_t at = r.end;
   bool tie = false; // another vertex of the bucket at distance least
   for( uint32_t i = r.begin; i < r.end; ++i )
   {
      const Point& pt = s.points[i];
      const float dx = q0 - pt.c[0], dy = q1 - pt.c[1], dz = q2 - pt.c[2];
      const float d2 = dx * dx + dy * dy + dz * dz;
      if( d2 <= least )
      {
         tie = !( d2 < least ) && ( tie || at != r.end );
         if( d2 < least )
         {
            least = d2;
            at = i;
         }
      }
   }
   if( at == r.end )
      return;
   if( !tie )
   {
      best = least;
      index = s.nodes[at].value;
      return;
   }
   s.best = best;
   s.index = index;
   recNNSearch< false >( s, r );
   best = s.best;
   index = s.index;
}

std::pair< unsigned int, float > ModelKDTreeOfVertices::findNearestPointInThisPointSet( const Vector& p ) const
{
   Search s{ points, nodes, bucketBoxes.data(), bucketDepth, { p.x, p.y, p.z } };
   // No vertex is nearer than the largest float to a point with a NaN
   // coordinate (every distance is NaN).
   if( nodeCount == 0 || p.x != p.x || p.y != p.y || p.z != p.z )
      return { s.index, s.best };
   Range all{ 0, static_cast< uint32_t >( nodeCount ), 1, 0, 0, boxOffsets< Offsets >( bounds, s.q ), 0 };
   all.regionSq = lengthSq( all.off );
   if( all.regionSq < s.best )
      recNNSearch< true >( s, all );
   return { s.index, s.best };
}

// The answer is that of the plain recursive search (own vertex, the point's
// side, then the other side when the splitting plane is nearer than the best,
// or when the plane's coordinate is NaN and so tells nothing), ties included.
// Nodes are visited in its order; a subtree is skipped only when the squared
// distance from p to its region (bounded by the planes of its ancestors and
// the box of all vertices) is not below the best: none of its vertices could
// then be strictly nearer.
//
// A bucket is skipped likewise by its box; otherwise all its vertices are
// measured. Of the bucket, the plain search would reach the same smallest
// distance when it is below the best (the vertices it passes over are not
// nearer than its best at that moment), so a single nearest vertex is its
// answer too; when several share that distance, the bucket is searched again
// node by node for the one the plain search meets first.
//
// The caller has checked the region of start.
template< bool BUCKETS >
void ModelKDTreeOfVertices::recNNSearch( Search& s, const Range& start )
{
   const float q0 = s.q[0], q1 = s.q[1], q2 = s.q[2];
   const Point* const points = s.points;
   float best = s.best;
   unsigned int index = s.index;
   constexpr unsigned int MAX_PENDING = 64; // above the depth of any tree over 2^32 vertices
   Range pending[MAX_PENDING];
   unsigned int pendingCount = 0;
   Range r = start;
   for( ;; )
   {
      // Down the point's side, leaving the other sides behind.
      uint32_t begin = r.begin, end = r.end, number = r.number;
      unsigned int depth = r.depth, axis = r.axis;
      float o0 = r.off.d[0], o1 = r.off.d[1], o2 = r.off.d[2];
      float regionSq = r.regionSq;
      while( begin < end )
      {
         if( BUCKETS && depth == s.bucketDepth )
         {
            scanBucket( s, Range{ begin, end, number, depth, axis, { { o0, o1, o2 } }, regionSq }, best, index );
            break;
         }
         const uint32_t m = middle( begin, end );
         const Point& pt = points[m];
         const float dx = q0 - pt.c[0], dy = q1 - pt.c[1], dz = q2 - pt.c[2];
         const float d2 = dx * dx + dy * dy + dz * dz;
         if( d2 < best )
         {
            index = s.nodes[m].value;
            best = d2;
         }
         const float diff = axis == 0 ? dx : ( axis == 1 ? dy : dz );
         // A plane at a NaN coordinate bounds nothing: its far side may hold
         // any finite vertex.
         const float cut = diff == diff ? diff : 0.0f;
         const float f0 = axis == 0 ? cut : o0, f1 = axis == 1 ? cut : o1, f2 = axis == 2 ? cut : o2;
         const float farSq = f0 * f0 + f1 * f1 + f2 * f2;
         ++depth;
         axis = axis == 2 ? 0 : axis + 1;
         number *= 2;
         const bool left = diff < 0;
         if( farSq < best )
            pending[pendingCount++] = left ? Range{ m + 1, end, number + 1, depth, axis, { { f0, f1, f2 } }, farSq }
                                           : Range{ begin, m, number, depth, axis, { { f0, f1, f2 } }, farSq };
         if( left )
            end = m;
         else
         {
            begin = m + 1;
            number += 1;
         }
         if( !( regionSq < best ) )
            break; // nothing nearer on this side
      }
      // Back to the nearest side left behind that may still hold a nearer vertex.
      while( pendingCount > 0 && !( pending[pendingCount - 1].regionSq < best ) )
         --pendingCount;
      if( pendingCount == 0 )
         break;
      r = pending[--pendingCount];
   }
   s.best = best;
   s.index = index;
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

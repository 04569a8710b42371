#include "ModelKDTreeOfVertices.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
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

// An array of n trivially constructible T in pages of its own.
template< typename T >
class PageArray
{
public:
   explicit PageArray( size_t n ) : p( static_cast< T* >( allocPages( n * sizeof( T ), mapped ) ) ) {}
   ~PageArray() { freePages( p, mapped ); }
   PageArray( const PageArray& ) = delete;
   PageArray& operator=( const PageArray& ) = delete;
   T* data() { return p; }

private:
   size_t mapped = 0;
   T* p;
};

// Stable LSD radix sort of n (key << 32 | payload) values by their key; the
// result ends in `a` or `tmp`, whichever the return value names.
uint64_t* radixSortByKey( uint64_t* a, uint64_t* tmp, size_t n )
{
   constexpr unsigned int BITS = 11;
   constexpr uint64_t MASK = ( 1u << BITS ) - 1;
   std::vector< size_t > count( ( 1u << BITS ) + 1 );
   for( unsigned int shift = 32; shift < 64; shift += BITS )
   {
      std::fill( count.begin(), count.end(), 0 );
      for( size_t i = 0; i < n; ++i )
         ++count[( ( a[i] >> shift ) & MASK ) + 1];
      if( count[( ( a[0] >> shift ) & MASK ) + 1] == n )
         continue; // one digit for all: the order stays
      for( size_t i = 1; i < count.size(); ++i )
         count[i] += count[i - 1];
      for( size_t i = 0; i < n; ++i )
         tmp[count[( a[i] >> shift ) & MASK]++] = a[i];
      std::swap( a, tmp );
   }
   return a;
}
} // namespace

// The node storage is released without running destructors.
static_assert( std::is_trivially_destructible_v< ModelKDTreeOfVertices::TreeNode > );

struct ModelKDTreeOfVertices::BuildLists
{
   explicit BuildLists( size_t n ) : buf{ { PageArray< Rec >( n ), PageArray< Rec >( n ) },
                                          { PageArray< Rec >( n ), PageArray< Rec >( n ) },
                                          { PageArray< Rec >( n ), PageArray< Rec >( n ) } }
   {
   }
   PageArray< Rec > buf[NUM_DIMENSIONS][2];
};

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

   // Every node splits its vertices, ordered on its axis by coordinate and
   // then vertex index, at the upper median. The three orders are made once
   // (a stable sort of the vertices, which come in index order, by
   // coordinate); each node then splits the lists of its other two axes in
   // one stable pass each, so every list stays in its order down the tree.
   // The result is the tree of sorting every node's list on its axis.
   const uint32_t n = static_cast< uint32_t >( uniqueIndicies.size() );
   if( n > 0 )
   {
      // The sort's scratch lives in the second buffers, unused until the split.
      BuildLists lists( n );
      Rec* base = lists.buf[1][1].data();
      uint64_t* keys = reinterpret_cast< uint64_t* >( lists.buf[0][1].data() );
      uint64_t* tmp = keys + n; // a Rec holds two keys
      static_assert( sizeof( Rec ) == 2 * sizeof( uint64_t ) );
      for( uint32_t i = 0; i < n; ++i )
      {
         const Vector& v = verts[uniqueIndicies[i]];
         base[i] = { { v.x, v.y, v.z }, uniqueIndicies[i] };
      }
      for( unsigned int axis = 0; axis < NUM_DIMENSIONS; ++axis )
      {
         for( uint32_t i = 0; i < n; ++i )
            keys[i] = ( uint64_t( orderable( base[i].c[axis] ) ) << 32 ) | i;
         const uint64_t* sorted = radixSortByKey( keys, tmp, n );
         Rec* list = lists.buf[axis][0].data();
         for( uint32_t r = 0; r < n; ++r )
            list[r] = base[static_cast< uint32_t >( sorted[r] )];
      }
      nodes = static_cast< TreeNode* >( allocPages( size_t( n ) * sizeof( TreeNode ), nodeBytes ) );
      root = buildKDTree( lists, 0, n, 0, 0 );
   }
   std::cout << "Done Generating KD-Tree...\n";
}

ModelKDTreeOfVertices::~ModelKDTreeOfVertices()
{
   freePages( nodes, nodeBytes );
   nodes = nullptr;
   root = nullptr;
}

ModelKDTreeOfVertices::TreeNode* ModelKDTreeOfVertices::newNode( const Rec& r )
{
   TreeNode* node = new( nodes + nodeCount++ ) TreeNode();
   node->value = r.vertex;
   node->pos = node->lo = node->hi = Vector( r.c[0], r.c[1], r.c[2] );
   return node;
}

ModelKDTreeOfVertices::TreeNode* ModelKDTreeOfVertices::buildKDTree( BuildLists& lists, uint32_t begin, uint32_t end,
                                                                     unsigned int depth, unsigned int parity )
{
   if( begin == end )
      return nullptr;
   const unsigned int axis = depth % NUM_DIMENSIONS;
   const Rec* sorted = lists.buf[axis][( parity >> axis ) & 1u].data();
   const uint32_t median = begin + ( end - begin ) / 2;
   const Rec med = sorted[median];
   TreeNode* node = newNode( med );
   if( end - begin <= 3 )
   {
      // One vertex on each side at most: the children are leaves.
      if( median > begin )
         node->leftChild = newNode( sorted[begin] );
      if( median + 1 < end )
         node->rightChild = newNode( sorted[median + 1] );
   }
   else
   {
      // The other two lists: what orders before the median on this axis to
      // the left part, what orders after it to the right part, keeping their
      // order.
      const float mc = med.c[axis];
      const uint32_t mv = med.vertex;
      for( unsigned int o : { ( axis + 1 ) % NUM_DIMENSIONS, ( axis + 2 ) % NUM_DIMENSIONS } )
      {
         const unsigned int from = ( parity >> o ) & 1u;
         const Rec* src = lists.buf[o][from].data();
         Rec* dst = lists.buf[o][from ^ 1u].data();
         uint32_t l = begin, r = median + 1;
         for( uint32_t i = begin; i < end; ++i )
         {
            const float c = src[i].c[axis];
            const uint32_t v = src[i].vertex;
            const bool left = ( c < mc ) | ( ( c == mc ) & ( v < mv ) );
            const bool right = ( c > mc ) | ( ( c == mc ) & ( v > mv ) );
            dst[left ? l : ( right ? r : median )] = src[i];
            l += left;
            r += right;
         }
         parity ^= 1u << o;
      }
      node->leftChild = buildKDTree( lists, begin, median, depth + 1, parity );
      node->rightChild = buildKDTree( lists, median + 1, end, depth + 1, parity );
   }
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
   // Nodes are visited in the order of the plain recursive search (own
   // vertex, the point's side, then the other side when the splitting plane
   // is nearer than the best), with the far sides waiting on a stack. A
   // subtree is skipped only when the squared distance from p to the box
   // around its vertices is not below the best: none of them could then be
   // strictly nearer, so the answer, ties included, stays that of the plain
   // search.
   unsigned int index = 0;
   float best = FLT_MAX;
   struct FarSide
   {
      const TreeNode* node;
      float planeDistSq; ///< squared distance from p to the splitting plane
      unsigned int axis;
   };
   // A median split halves every level: a 32-bit count of vertices gives at
   // most 32 levels, each leaving at most one far side waiting.
   FarSide pending[40];
   unsigned int top = 0;
   const TreeNode* node = root;
   unsigned int axis = 0;
   const float q[3] = { p.x, p.y, p.z };
   for( ;; )
   {
      if( node != nullptr )
      {
         const float gx = std::max( 0.0f, std::max( node->lo.x - q[0], q[0] - node->hi.x ) );
         const float gy = std::max( 0.0f, std::max( node->lo.y - q[1], q[1] - node->hi.y ) );
         const float gz = std::max( 0.0f, std::max( node->lo.z - q[2], q[2] - node->hi.z ) );
         if( gx * gx + gy * gy + gz * gz < best )
         {
            const float dx = q[0] - node->pos.x, dy = q[1] - node->pos.y, dz = q[2] - node->pos.z;
            const float d2 = dx * dx + dy * dy + dz * dz;
            if( d2 < best )
            {
               index = node->value;
               best = d2;
            }
            const float s = axis == 0 ? dx : ( axis == 1 ? dy : dz );
            const unsigned int next = axis == 2 ? 0 : axis + 1;
            const TreeNode* nearSide = s < 0 ? node->leftChild : node->rightChild;
            const TreeNode* farSide = s < 0 ? node->rightChild : node->leftChild;
            if( farSide != nullptr )
               pending[top++] = { farSide, s * s, next };
            node = nearSide;
            axis = next;
            continue;
         }
      }
      // The far sides, latest first, while their plane is nearer than the best.
      while( top > 0 && !( pending[top - 1].planeDistSq < best ) )
         --top;
      if( top == 0 )
         break;
      --top;
      node = pending[top].node;
      axis = pending[top].axis;
   }
   return { index, best };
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

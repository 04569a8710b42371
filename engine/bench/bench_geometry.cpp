// Per-object culling and picking tests: frustum against axis-aligned and oriented
// boxes, and segment against box, over a large random set. Each is compared with the
// textbook form a user would write with glm in the same run. The "allocs" counter
// (allocations in one pass over the set) must stay 0: these run once per object per frame.
#include <benchmark/benchmark.h>
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>
#include <glm/glm.hpp>
#include "NyraUtilities.h"

namespace
{
// Counts every allocation made through the replaced global operator new, across the whole program,
// the framework's own included. Relaxed order is enough because only totals read on the same
// thread around one pass are compared.
std::atomic< long > allocations{ 0 };
}

// Replaces the global single-object new, so any container growth or temporary inside a tested call
// raises the counter. A zero-byte request is turned into one byte so malloc still returns a
// distinct pointer.
void* operator new( std::size_t n )
{
   allocations.fetch_add( 1, std::memory_order_relaxed );
   if( void* p = std::malloc( n ? n : 1 ) )
      return p;
   // Throwing on failure keeps the standard contract of the throwing form of new.
   throw std::bad_alloc();
}
// Replacements of the global pair: both sides use malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete( void* p ) noexcept { std::free( p ); }
// The sized form is replaced as well, so both delete forms release what malloc gave.
void operator delete( void* p, std::size_t ) noexcept { std::free( p ); }
#pragma GCC diagnostic pop

using namespace Nyra;

namespace
{
// 16384 objects per pass; each timed iteration tests all of them.
constexpr int N = 1 << 14;

struct Scene
{
   // One fixed frustum shared by every test and copied plane by plane into the glm form below.
   NyraGeometryFrustum frustum{ 1.3333f, 65, 0.1f, 1000, Vector( 1, 0, 0 ), Vector( 0, 0, 1 ), Vector( 0, 0, 0 ) };
   std::vector< NyraGeometryAABB > aabbs;
   std::vector< NyraGeometryOBB > obbs;
   std::vector< std::pair< Vector, Vector > > segments;
   // glm forms of the same data
   std::array< glm::vec4, 6 > planes; // (n, coef): outside when dot(n, p) > coef
   std::vector< std::pair< glm::vec3, glm::vec3 > > glmBoxes;      // centre, half extents
   struct GlmOBB
   {
      glm::vec3 c, h, axis[3];
   };
   std::vector< GlmOBB > glmObbs;
   std::vector< std::pair< glm::vec3, glm::vec3 > > glmSegments;

   Scene()
   {
      // A fixed seed gives the same set on every run, so both forms see identical data and their
      // "hit%" counters can be compared.
      std::mt19937 rng( 42 );
      std::uniform_real_distribution< float > pos( -600, 1200 ), ext( 0.5f, 40 ), unit( -1, 1 ), seg( -3, 3 );
      std::normal_distribution< float > g;
      for( int i = 0; i < N; ++i )
      {
         // Centres are squeezed on y and z: x spans -600 to 1200, y -300 to 600, z -180 to 360.
         const Vector c( pos( rng ), pos( rng ) * 0.5f, pos( rng ) * 0.3f );
         const Vector full( ext( rng ), ext( rng ), ext( rng ) );
         aabbs.emplace_back( c, full );
         // Normalised Gaussian components give a random direction; crossing it with a second
         // random vector gives a perpendicular one, and x cross y completes a right-handed
         // orthonormal basis.
         Vector x = Vector( g( rng ), g( rng ), g( rng ) ).normalizeMe();
         Vector y = x.crossProduct( Vector( g( rng ), g( rng ), g( rng ) ) ).normalizeMe();
         obbs.emplace_back( c, full, x, y, x.crossProduct( y ) );
         segments.emplace_back( Vector( seg( rng ), seg( rng ), seg( rng ) ), Vector( seg( rng ), seg( rng ), seg( rng ) ) );

         // The glm side keeps half extents: a full size of 0.5 to 40 becomes 0.25 to 20.
         glmBoxes.emplace_back( glm::vec3( c.x, c.y, c.z ), glm::vec3( full.x, full.y, full.z ) * 0.5f );
         // Axes are read back from the stored box, so the glm copy uses the orientation exactly as
         // the engine keeps it.
         const NyraGeometryOBB& o = obbs.back();
         GlmOBB gb{ glm::vec3( c.x, c.y, c.z ), glm::vec3( full.x, full.y, full.z ) * 0.5f, {} };
         for( int k = 0; k < 3; ++k )
            gb.axis[k] = glm::vec3( o.orient[k].x, o.orient[k].y, o.orient[k].z );
         glmObbs.push_back( gb );
         glmSegments.emplace_back( glm::vec3( segments.back().first.x, segments.back().first.y, segments.back().first.z ),
                                   glm::vec3( segments.back().second.x, segments.back().second.y, segments.back().second.z ) );
      }
      for( unsigned i = 0; i < 6; ++i )
      {
         const Vector n = frustum.getPlaneNormal( i );
         planes[i] = glm::vec4( n.x, n.y, n.z, frustum.getPlaneCoef( i ) );
      }
   }
};

const Scene& scene()
{
   static const Scene s;
   return s;
}

// The textbook test: a box is culled when all 8 corners lie outside one plane.
bool glmCornersOutsideOnePlane( const std::array< glm::vec4, 6 >& planes, const glm::vec3* corners )
{
   // A plane that has all eight corners beyond it separates the box, and it is culled. A box
   // outside the frustum but straddling two planes is still reported visible, as in the usual
   // corner test.
   for( const glm::vec4& p : planes )
   {
      int out = 0;
      for( int k = 0; k < 8; ++k )
         out += glm::dot( glm::vec3( p ), corners[k] ) > p.w;
      if( out == 8 )
         return false;
   }
   return true;
}

bool glmFrustumVsOBB( const std::array< glm::vec4, 6 >& planes, const Scene::GlmOBB& b )
{
   const glm::vec3 x = b.axis[0] * b.h.x, y = b.axis[1] * b.h.y, z = b.axis[2] * b.h.z;
   glm::vec3 corners[8];
   for( int k = 0; k < 8; ++k )
      corners[k] = b.c + ( k & 4 ? -x : x ) + ( k & 2 ? -y : y ) + ( k & 1 ? -z : z );
   return glmCornersOutsideOnePlane( planes, corners );
}

bool glmFrustumVsAABB( const std::array< glm::vec4, 6 >& planes, const glm::vec3& c, const glm::vec3& h )
{
   glm::vec3 corners[8];
   for( int k = 0; k < 8; ++k )
      corners[k] = c + glm::vec3( k & 4 ? -h.x : h.x, k & 2 ? -h.y : h.y, k & 1 ? -h.z : h.z );
   return glmCornersOutsideOnePlane( planes, corners );
}

// Slab test of a segment against the box centred at the origin with half extents h.
bool glmSegmentVsBox( const glm::vec3& a, const glm::vec3& b, const glm::vec3& h, glm::vec3& entry )
{
   // Points are a + d t for t in [0, 1]; each axis narrows [t0, t1] to where the segment lies
   // inside that slab, and an empty interval is a miss.
   const glm::vec3 d = b - a;
   float t0 = 0, t1 = 1;
   for( int k = 0; k < 3; ++k )
   {
      // A segment parallel to this slab either lies inside it for its whole length or misses the
      // box.
      if( d[k] == 0.0f )
      {
         if( a[k] < -h[k] || a[k] > h[k] )
            return false;
         continue;
      }
      // For example, a = (-3,0,0), b = (3,0,0), h = 1: d = 6, ta = 1/3, tb = 2/3, so t0 = 1/3 and
      // entry = (-1,0,0).
      float ta = ( -h[k] - a[k] ) / d[k], tb = ( h[k] - a[k] ) / d[k];
      if( ta > tb )
         std::swap( ta, tb );
      t0 = std::max( t0, ta );
      t1 = std::min( t1, tb );
      if( t0 > t1 )
         return false;
   }
   // A segment starting inside keeps t0 = 0, so entry is a itself.
   entry = a + d * t0;
   return true;
}

template< typename F >
void runOverSet( benchmark::State& state, F&& test )
{
   // Allocations of one pass over the set, counted outside the framework's loop.
   const long before = allocations.load();
   // One untimed pass measures allocations and the share of hits; calling scene() beforehand also
   // keeps the set's construction out of the timing.
   long visible = 0;
   for( int i = 0; i < N; ++i )
      visible += test( i );
   state.counters["allocs"] = double( allocations.load() - before );
   state.counters["hit%"] = 100.0 * double( visible ) / N;

   // Results keep accumulating into visible, so the tested calls cannot be dropped as unused.
   for( auto _ : state )
      for( int i = 0; i < N; ++i )
         visible += test( i );
   benchmark::DoNotOptimize( visible );
   // Items are objects tested: iterations times 16384.
   state.SetItemsProcessed( state.iterations() * N );
}
} // namespace

static void BM_FrustumVsAABB_Nyra( benchmark::State& state )
{
   const Scene& s = scene();
   runOverSet( state, [&]( int i ) { return intersectFrustumAgainstAABB( s.frustum, s.aabbs[i] ); } );
}
BENCHMARK( BM_FrustumVsAABB_Nyra );

static void BM_FrustumVsAABB_glmCorners( benchmark::State& state )
{
   const Scene& s = scene();
   runOverSet( state, [&]( int i ) { return glmFrustumVsAABB( s.planes, s.glmBoxes[i].first, s.glmBoxes[i].second ); } );
}
BENCHMARK( BM_FrustumVsAABB_glmCorners );

static void BM_FrustumVsOBB_Nyra( benchmark::State& state )
{
   const Scene& s = scene();
   runOverSet( state, [&]( int i ) { return intersectFrustumAgainstOBB( s.frustum, s.obbs[i] ); } );
}
BENCHMARK( BM_FrustumVsOBB_Nyra );

static void BM_FrustumVsOBB_glmCorners( benchmark::State& state )
{
   const Scene& s = scene();
   runOverSet( state, [&]( int i ) { return glmFrustumVsOBB( s.planes, s.glmObbs[i] ); } );
}
BENCHMARK( BM_FrustumVsOBB_glmCorners );

static void BM_LineVsAABB_Nyra( benchmark::State& state )
{
   const Scene& s = scene();
   // Segment ends lie in [-3, 3] per axis, so many of them cross a box of side 2 at the origin.
   const Vector box( 2, 2, 2 );
   runOverSet( state, [&]( int i ) {
      Vector entry, exit;
      bool foundEntry = false, foundExit = false;
      const NyraGeometricTerm r = intersectLineAABB( s.segments[i].first, s.segments[i].second, box, entry, exit,
                                                     foundEntry, foundExit, true );
      benchmark::DoNotOptimize( entry );
      // Any result other than geoOUTSIDE counts as a hit.
      return r != geoOUTSIDE;
   } );
}
BENCHMARK( BM_LineVsAABB_Nyra );

static void BM_LineVsAABB_glmSlabs( benchmark::State& state )
{
   const Scene& s = scene();
   // The slab form takes half extents, so 1 describes the box of side 2 around the origin.
   const glm::vec3 half( 1, 1, 1 );
   runOverSet( state, [&]( int i ) {
      glm::vec3 entry;
      const bool hit = glmSegmentVsBox( s.glmSegments[i].first, s.glmSegments[i].second, half, entry );
      benchmark::DoNotOptimize( entry );
      return hit;
   } );
}
BENCHMARK( BM_LineVsAABB_glmSlabs );

BENCHMARK_MAIN();

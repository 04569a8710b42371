// Spatial indices over model vertices at 10^5 and 10^6 vertices: the vertex
// k-d tree beside nanoflann's KDTreeSingleIndexAdaptor (default leaf size) and
// the brute-force Model::findNearestPointInThisModel, on scattered points and
// on a terrain mesh; the vertex octree against the brute-force line query of
// Model::getNearestPointWhereLineIntersectsMe, with rays and segments.
//
// Brute force runs a sample of 100 queries; every figure is per query (see the
// items_per_second counter). Answers are cross-checked once per data set and
// printed: squared distances against nanoflann and brute force, octree hits
// checked to lie on their face, and answers differing from brute force counted.
// The trees print a progress line per build.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include <nanoflann.hpp>

#include "MGL.h"
#include "ModelKDTreeOfVertices.h"
#include "ModelOctreeOfVertices.h"
#include "NyraGeometryRayVsFace.h"
#include "NyraUtilities.h"

using namespace Nyra;

namespace
{

// Every query set and line set has this many entries. Each cross-check walks two sets, so it
// compares 2 * NUM_QUERIES answers.
constexpr int NUM_QUERIES = 10000;
// Brute-force benchmarks and cross-checks use only the first NUM_BRUTE entries of a set. Their
// per-query figure therefore comes from 100 queries, not 10000.
constexpr int NUM_BRUTE = 100;

// A code-built model over given lists.
class ListModel : public MGL
{
public:
   ListModel( std::vector< Vector > verts, std::vector< unsigned int > indices ) : MGL( nullptr )
   {
      compositeVertexList = std::move( verts );
      compositeIndexList = std::move( indices );
      // Seeds the box from a zero vector and the first vertex, or from a default Vector when the
      // list is empty so no element is read. updateBBox then fits it to all vertices.
      // BM_OctreeBuild takes its centre and extent from this box.
      mglBBox.setlxlylz( Vector( 0, 0, 0 ), compositeVertexList.empty() ? Vector() : compositeVertexList[0] );
      mglBBox.updateBBox( compositeVertexList );
   }
   // The model is only queried, never drawn, so rendering does nothing.
   void render( const Camera& ) override {}
};

// The point-cloud adaptor nanoflann reads through. Returning false from kdtree_get_bbox makes
// nanoflann compute the bounding box itself.
struct Cloud
{
   // A reference to the model's vertex list. The Cloud and any index built on it hold only while
   // that model lives and its list is unchanged.
   const std::vector< Vector >& pts;
   size_t kdtree_get_point_count() const { return pts.size(); }
   // dim 0 and 1 give x and y; any other dim gives z.
   float kdtree_get_pt( size_t i, size_t dim ) const { return dim == 0 ? pts[i].x : ( dim == 1 ? pts[i].y : pts[i].z ); }
   template< class BBOX >
   bool kdtree_get_bbox( BBOX& ) const { return false; }
};
using Flann = nanoflann::KDTreeSingleIndexAdaptor< nanoflann::L2_Simple_Adaptor< float, Cloud >, Cloud, 3, unsigned int >;

constexpr float SIDE = 1000.0f;

// Scattered: uniform in a cube. Terrain: a square grid of rolling hills, two
// triangles per cell.
std::unique_ptr< ListModel > makeModel( bool terrain, size_t n )
{
   // Fixed seeds give the same data for each (terrain, n) pair in every run.
   std::mt19937 rng( 42 );
   std::uniform_real_distribution< float > u( 0, SIDE );
   std::vector< Vector > v;
   std::vector< unsigned int > idx;
   if( !terrain )
   {
      v.reserve( n );
      for( size_t i = 0; i < n; ++i )
      {
         v.emplace_back( u( rng ), u( rng ), u( rng ) );
         idx.push_back( static_cast< unsigned int >( i ) );
      }
   }
   else
   {
      // The grid side is the floor of √n. For n = 100000 that gives s = 316: 99856 vertices and
      // 2·315·315 = 198450 triangles. For n = 10^6 it gives s = 1000 and 1996002 triangles. The
      // step below needs n ≥ 4, so that s - 1 is nonzero.
      const unsigned int s = static_cast< unsigned int >( std::sqrt( double( n ) ) );
      // With this step the first row and column sit at 0 and the last at SIDE.
      const float step = SIDE / float( s - 1 );
      for( unsigned int y = 0; y < s; ++y )
         for( unsigned int x = 0; x < s; ++x )
         {
            const float fx = x * step, fy = y * step;
            // Height is two waves of amplitude 40 and 15, so the surface stays within ±55.
            v.emplace_back( fx, fy, 40 * std::sin( fx / 70 ) * std::cos( fy / 90 ) + 15 * std::sin( ( fx + fy ) / 23 ) );
         }
      for( unsigned int y = 0; y + 1 < s; ++y )
         for( unsigned int x = 0; x + 1 < s; ++x )
         {
            // a is the cell's corner, b the next in x, c the next in y and d the opposite corner.
            // The two triangles share the diagonal a–d.
            const unsigned int a = y * s + x, b = a + 1, c = a + s, d = c + 1;
            idx.insert( idx.end(), { a, b, d, a, d, c } );
         }
   }
   return std::make_unique< ListModel >( std::move( v ), std::move( idx ) );
}

// Query points: near the data (a jittered vertex) or away from it (far outside the cube).
std::vector< Vector > makeQueries( const std::vector< Vector >& v, bool near )
{
   std::mt19937 rng( 7 );
   // v must be non-empty, or v.size() - 1 wraps around.
   std::uniform_int_distribution< size_t > pick( 0, v.size() - 1 );
   std::normal_distribution< float > jitter( 0, 2 );
   std::uniform_real_distribution< float > u( -SIDE, 2 * SIDE );
   std::vector< Vector > q;
   for( int i = 0; i < NUM_QUERIES; ++i )
   {
      if( near )
      {
         const Vector& p = v[pick( rng )];
         q.emplace_back( p.x + jitter( rng ), p.y + jitter( rng ), p.z + jitter( rng ) );
      }
      else
         q.emplace_back( u( rng ), u( rng ), 3 * SIDE + u( rng ) );
   }
   return q;
}

struct Line
{
   Vector tail, head;
};

// Rays: from high above to far below (the octree collects boxes along tail to
// head, so the head lies beyond the model). Segments: from above the terrain to a
// point that may or may not reach it.
std::vector< Line > makeLines( bool segments )
{
   std::mt19937 rng( 11 );
   std::uniform_real_distribution< float > u( 0, SIDE ), tilt( -30, 30 ), depth( -80, 80 );
   std::vector< Line > l;
   for( int i = 0; i < NUM_QUERIES; ++i )
   {
      // p lies on z = 0 inside the square, and d tilts the line by up to 30 on each horizontal
      // axis.
      const Vector p( u( rng ), u( rng ), 0 );
      const Vector d( tilt( rng ), tilt( rng ), 0 );
      // Segment tails start at height 100 and heads end in [-80, 80]. The terrain stays within
      // ±55, so some heads stop above the surface.
      if( segments )
         l.push_back( { p + d + Vector( 0, 0, 100 ), p + Vector( 0, 0, depth( rng ) ) } );
      else
         l.push_back( { p + d + Vector( 0, 0, 500 ), p - d + Vector( 0, 0, -500 ) } );
   }
   return l;
}

unsigned int octreeLevels( size_t faces )
{
   // About 32 faces per leaf on a surface that splits four ways per level.
   return static_cast< unsigned int >( std::ceil( std::log( std::max< double >( 4.0, double( faces ) / 32 ) ) /
                                                  std::log( 4.0 ) ) );
}
// Passed with octreeLevels to both octree builds; the printout labels it faces per subnode.
constexpr unsigned int OCTREE_FACES = 16;

// One data set with its indices, built on first use and cross-checked once.
struct DataSet
{
   // Declared before cloud and flann, so it is destroyed after them and the vertex list they
   // reference outlives them.
   std::unique_ptr< ListModel > model;
   std::vector< Vector > nearQ, awayQ;
   std::vector< Line > rays, segs;
   std::unique_ptr< Cloud > cloud;
   std::unique_ptr< Flann > flann;
   // Set once withOctree has built and checked the model's octree for this set.
   bool octree = false;
};

DataSet& dataSet( bool terrain, size_t n )
{
   // Sets are cached by (terrain, n) for the program's lifetime. Building, the k-d tree and the
   // cross-check printout happen once per pair. Each benchmark calls this before its timed loop,
   // so none of that is timed. unique_ptr values keep each set's address stable as the map grows.
   static std::map< std::pair< bool, size_t >, std::unique_ptr< DataSet > > sets;
   // operator[] inserts an empty pointer on first lookup, which marks a set not yet built.
   auto& slot = sets[{ terrain, n }];
   if( slot )
      return *slot;
   slot = std::make_unique< DataSet >();
   DataSet& d = *slot;
   d.model = makeModel( terrain, n );
   const auto& v = d.model->getCompositeVertexList();
   d.nearQ = makeQueries( v, true );
   d.awayQ = makeQueries( v, false );
   d.rays = makeLines( false );
   d.segs = makeLines( true );
   d.cloud = std::make_unique< Cloud >( Cloud{ v } );
   d.flann = std::make_unique< Flann >( 3, *d.cloud );
   // The k-d tree must exist before getKDTreeOfVerticies is dereferenced here and in
   // BM_KDQuery_Nyra.
   d.model->generateKDTreeOfVerticies();
   const ModelKDTreeOfVertices& kd = *d.model->getKDTreeOfVerticies();
   size_t differFlann = 0, differBrute = 0;
   for( const auto* qs : { &d.nearQ, &d.awayQ } )
      for( size_t i = 0; i < qs->size(); ++i )
      {
         const Vector& p = ( *qs )[i];
         const float pt[3] = { p.x, p.y, p.z };
         unsigned int fi = 0;
         float fd = 0;
         // k = 1 fills one index and its squared distance.
         d.flann->knnSearch( pt, 1, &fi, &fd );
         const auto [ki, kdist] = kd.findNearestPointInThisPointSet( p );
         // Exact float comparison: any difference in rounding counts as differing.
         differFlann += kdist != fd;
         if( i < NUM_BRUTE )
            differBrute += d.model->findNearestPointInThisModel( p ).second != kdist;
      }
   std::printf( "%s %zu: k-d squared distances differing from nanoflann %zu of %d, from brute force %zu of %d\n",
                terrain ? "terrain" : "scattered", n, differFlann, 2 * NUM_QUERIES, differBrute, 2 * NUM_BRUTE );
   return d;
}

// Octrees are built only over terrain sets, on first use. The build is timed once for the
// printout, then its answers are checked.
DataSet& withOctree( size_t n )
{
   DataSet& d = dataSet( true, n );
   if( d.octree )
      return d;
   d.octree = true;
   const size_t faces = d.model->getFaceCount();
   const auto t0 = std::chrono::steady_clock::now();
   // The model's octree must exist before getOctreeOfVertices is dereferenced here and before
   // BM_Line runs the octree path.
   d.model->generateOctreeOfVerticies( OCTREE_FACES, octreeLevels( faces ) );
   const double buildMs = std::chrono::duration< double, std::milli >( std::chrono::steady_clock::now() - t0 ).count();
   ModelOctreeOfVertices& o = *d.model->getOctreeOfVertices();
   std::printf( "octree over %zu faces: %u faces per subnode, %u subdivisions, built in %.1f ms\n%s", faces,
                OCTREE_FACES, octreeLevels( faces ), buildMs, o.toString().c_str() );
   size_t notOnFace = 0, differ = 0, octHits = 0;
   for( const auto* lines : { &d.rays, &d.segs } )
   {
      const bool seg = lines == &d.segs;
      for( size_t i = 0; i < lines->size(); ++i )
      {
         const Line& l = ( *lines )[i];
         Vector a, b;
         NyraGeometryRayVsFace f;
         // The fifth argument selects the octree path (true) or brute force (false), as in
         // BM_Line. f receives the hit face's corners.
         const bool hit = d.model->getNearestPointWhereLineIntersectsMe( l.tail, l.head, a, seg, true, nullptr, &f ) ==
                          geoSUCCESS;
         octHits += hit;
         if( hit && !isInsideTriangle( a, f.a, f.b, f.c ) )
            ++notOnFace;
         if( i < NUM_BRUTE )
         {
            const bool bhit = d.model->getNearestPointWhereLineIntersectsMe( l.tail, l.head, b, seg, false, nullptr,
                                                                            nullptr ) == geoSUCCESS;
            // A line counts as differing when only one path hits, or when both hit more than 1e-3
            // apart.
            differ += hit != bhit || ( hit && a.distanceFrom( b ) > 1e-3f );
         }
      }
   }
   std::printf( "octree answers: %zu hits of %d lines, %zu off their face; %zu of %d differ from brute force\n",
                octHits, 2 * NUM_QUERIES, notOnFace, differ, 2 * NUM_BRUTE );
   return d;
}

// ---- k-d tree --------------------------------------------------------------------------------

void BM_KDBuild_Nyra( benchmark::State& state )
{
   // range(0) is the vertex count and range(1) the terrain flag.
   DataSet& d = dataSet( state.range( 1 ), state.range( 0 ) );
   const auto& v = d.model->getCompositeVertexList();
   const auto& idx = d.model->getCompositeIndexList();
   for( auto _ : state )
   {
      // Construction and destruction both fall inside the timed iteration; the same holds for the
      // nanoflann build below.
      ModelKDTreeOfVertices t( v, idx );
      benchmark::DoNotOptimize( t.getRoot() );
   }
}

void BM_KDBuild_Nanoflann( benchmark::State& state )
{
   DataSet& d = dataSet( state.range( 1 ), state.range( 0 ) );
   for( auto _ : state )
   {
      Flann f( 3, *d.cloud );
      benchmark::DoNotOptimize( &f );
   }
}

void BM_KDQuery_Nyra( benchmark::State& state )
{
   DataSet& d = dataSet( state.range( 1 ), state.range( 0 ) );
   // A nonzero range(2) selects the near queries.
   const auto& q = state.range( 2 ) ? d.nearQ : d.awayQ;
   const ModelKDTreeOfVertices& kd = *d.model->getKDTreeOfVerticies();
   for( auto _ : state )
      for( const Vector& p : q )
         benchmark::DoNotOptimize( kd.findNearestPointInThisPointSet( p ) );
   // Items are iterations × 10000 queries, so items_per_second inverts to the time per query.
   state.SetItemsProcessed( state.iterations() * q.size() );
}

void BM_KDQuery_Nanoflann( benchmark::State& state )
{
   DataSet& d = dataSet( state.range( 1 ), state.range( 0 ) );
   const auto& q = state.range( 2 ) ? d.nearQ : d.awayQ;
   for( auto _ : state )
      for( const Vector& p : q )
      {
         const float pt[3] = { p.x, p.y, p.z };
         unsigned int i = 0;
         float dist = 0;
         d.flann->knnSearch( pt, 1, &i, &dist );
         benchmark::DoNotOptimize( dist );
      }
   state.SetItemsProcessed( state.iterations() * q.size() );
}

void BM_KDQuery_BruteForce( benchmark::State& state )
{
   DataSet& d = dataSet( state.range( 1 ), state.range( 0 ) );
   const auto& q = state.range( 2 ) ? d.nearQ : d.awayQ;
   // Only the first NUM_BRUTE queries are run; the benchmark is registered with a single
   // iteration.
   for( auto _ : state )
      for( int i = 0; i < NUM_BRUTE; ++i )
         benchmark::DoNotOptimize( d.model->findNearestPointInThisModel( q[i] ) );
   state.SetItemsProcessed( state.iterations() * NUM_BRUTE );
}

// ---- octree ----------------------------------------------------------------------------------

void BM_OctreeBuild( benchmark::State& state )
{
   DataSet& d = withOctree( state.range( 0 ) );
   const unsigned int levels = octreeLevels( d.model->getFaceCount() );
   for( auto _ : state )
   {
      // Built from the model's bounding box with the same face count and levels as withOctree's
      // build. The unique_ptr frees it at the end of each iteration.
      auto o = std::make_unique< ModelOctreeOfVertices >( d.model->getBoundingBox().getCenterPoint(),
                                                     d.model->getBoundingBox().getlxlylz(),
                                                     d.model->getCompositeVertexList(),
                                                     d.model->getCompositeIndexList(), OCTREE_FACES, levels );
      benchmark::DoNotOptimize( o.get() );
   }
}

void BM_Line( benchmark::State& state )
{
   DataSet& d = withOctree( state.range( 0 ) );
   const bool seg = state.range( 1 );
   const bool tree = state.range( 2 );
   const auto& lines = seg ? d.segs : d.rays;
   // Brute force stops at NUM_BRUTE lines; the octree runs the full set.
   const size_t count = tree ? lines.size() : NUM_BRUTE;
   for( auto _ : state )
      for( size_t i = 0; i < count; ++i )
      {
         Vector out;
         benchmark::DoNotOptimize( d.model->getNearestPointWhereLineIntersectsMe( lines[i].tail, lines[i].head, out,
                                                                                  seg, tree, nullptr, nullptr ) );
      }
   state.SetItemsProcessed( state.iterations() * count );
}

} // namespace

int main( int argc, char** argv )
{
   // Each engine figure runs right before its references on the same data,
   // so that a pair is measured under the same machine load.
   const auto kd = []( const char* name, void ( *fn )( benchmark::State& ), std::vector< int64_t > args )
   {
      auto* b = benchmark::RegisterBenchmark( name, fn );
      // Names must match the argument count: two for builds, three for queries.
      b->ArgNames( args.size() == 3 ? std::vector< std::string >{ "n", "terrain", "near" }
                                    : std::vector< std::string >{ "n", "terrain" } );
      b->Args( args )->Unit( benchmark::kMillisecond );
      return b;
   };
   // Benchmarks run in registration order, so for each size and data set the engine's build runs
   // just before nanoflann's.
   for( int64_t n : { 100000L, 1000000L } )
      for( int64_t terrain : { 0L, 1L } )
      {
         kd( "BM_KDBuild_Nyra", BM_KDBuild_Nyra, { n, terrain } );
         kd( "BM_KDBuild_Nanoflann", BM_KDBuild_Nanoflann, { n, terrain } );
      }
   for( int64_t n : { 100000L, 1000000L } )
      for( int64_t terrain : { 0L, 1L } )
         for( int64_t nearQ : { 1L, 0L } )
         {
            kd( "BM_KDQuery_Nyra", BM_KDQuery_Nyra, { n, terrain, nearQ } );
            kd( "BM_KDQuery_Nanoflann", BM_KDQuery_Nanoflann, { n, terrain, nearQ } );
            // One iteration: a single pass over 100 brute-force queries.
            kd( "BM_KDQuery_BruteForce", BM_KDQuery_BruteForce, { n, terrain, nearQ } )->Iterations( 1 );
         }
   benchmark::RegisterBenchmark( "BM_OctreeBuild", BM_OctreeBuild )
      ->ArgName( "n" )
      ->Arg( 100000 )
      ->Arg( 1000000 )
      ->Unit( benchmark::kMillisecond )
      ->Iterations( 2 );
   benchmark::RegisterBenchmark( "BM_Line", BM_Line )
      ->ArgNames( { "n", "segment", "octree" } )
      ->ArgsProduct( { { 100000, 1000000 }, { 0, 1 }, { 1, 0 } } )
      ->Unit( benchmark::kMillisecond );

   // Flags such as filters are parsed only after all registrations, so they can select any of
   // them.
   benchmark::Initialize( &argc, argv );
   if( benchmark::ReportUnrecognizedArguments( argc, argv ) )
      return 1;
   benchmark::RunSpecifiedBenchmarks();
   benchmark::Shutdown();
   return 0;
}

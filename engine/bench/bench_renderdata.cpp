// Render data generation for grids of 10^4, 10^5 and 10^6 triangles, smooth
// and flat, with the time per triangle as the "per_tri" counter: equal figures
// across the sizes mean the cost grows linearly with the mesh.
//
// Reference: the smooth normals alone computed the straightforward way, with
// per-vertex lists and an ordered map from position to vertex group (what a
// user would otherwise write); the ratio of the two per-triangle figures is
// the speed-up of the full hashed generation over that step alone.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>
#include "ModelMeshRenderDataGenerator.h"

using namespace Nyra;

namespace
{

struct Grid
{
   std::vector< Vector > verts;
   std::vector< uint32_t > idx;
};

// rows x cols quads, two triangles each, over a gently curved surface.
Grid makeGrid( int rows, int cols )
{
   Grid g;
   for( int i = 0; i <= rows; ++i )
      for( int j = 0; j <= cols; ++j )
         g.verts.emplace_back( 0.01f * j, 0.01f * i, 0.001f * static_cast< float >( ( i * 7 + j * 13 ) % 17 ) );
   auto at = [cols]( int i, int j ) { return static_cast< uint32_t >( i * ( cols + 1 ) + j ); };
   for( int i = 0; i < rows; ++i )
      for( int j = 0; j < cols; ++j )
         g.idx.insert( g.idx.end(), { at( i, j ), at( i, j + 1 ), at( i + 1, j + 1 ), at( i, j ), at( i + 1, j + 1 ),
                                      at( i + 1, j ) } );
   return g;
}

// rows, cols for 10^4, 10^5 and 10^6 triangles.
Grid gridFor( int64_t triangles )
{
   switch( triangles )
   {
      case 10000: return makeGrid( 50, 100 );
      case 100000: return makeGrid( 100, 500 );
      default: return makeGrid( 500, 1000 );
   }
}

// Keeps the generator's notices out of the benchmark's report.
class QuietStdout
{
public:
   QuietStdout() : old( std::cout.rdbuf( sink.rdbuf() ) ) {}
   ~QuietStdout() { std::cout.rdbuf( old ); }

private:
   std::ostringstream sink;
   std::streambuf* old;
};

void setPerTriangle( benchmark::State& state, int64_t triangles )
{
   state.counters["per_tri"] = benchmark::Counter( static_cast< double >( triangles ),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert );
}

void generateBench( benchmark::State& state, MESH_SHADING_TYPE shading )
{
   const int64_t triangles = state.range( 0 );
   const Grid grid = gridFor( triangles );
   ModelMeshRenderDataGenerator g;
   *g.getVerts() = grid.verts;
   *g.getIndicies() = grid.idx;
   {
      QuietStdout quiet;
      // One untimed run leaves the allocator holding the memory the timed ones reuse.
      g.generate( shading, GL_TRIANGLES ).destroyAllCPUSideAndGPUSideData();
      for( auto _ : state )
      {
         ModelMeshRenderData rd = g.generate( shading, GL_TRIANGLES );
         benchmark::DoNotOptimize( rd.getVAVtx() );
         rd.destroyAllCPUSideAndGPUSideData();
      }
   }
   setPerTriangle( state, triangles );
}

void BM_GenerateSmooth( benchmark::State& state )
{
   generateBench( state, mstSMOOTH );
}

void BM_GenerateFlat( benchmark::State& state )
{
   generateBench( state, mstFLAT );
}

// Smooth normals the straightforward way: per-vertex lists of face normals
// and an ordered map from position to the vertices there.
std::vector< Vector > orderedMapNormals( const Grid& grid )
{
   std::vector< std::vector< Vector > > faceNormals( grid.verts.size() );
   for( size_t t = 0; t + 2 < grid.idx.size(); t += 3 )
   {
      const Vector &p0 = grid.verts[grid.idx[t]], &p1 = grid.verts[grid.idx[t + 1]], &p2 = grid.verts[grid.idx[t + 2]];
      Vector e1 = p1 - p0, e2 = p2 - p0;
      e1.normalize();
      e2.normalize();
      Vector n = e1.crossProduct( e2 );
      n.normalize();
      for( int c = 0; c < 3; ++c )
         faceNormals[grid.idx[t + c]].push_back( n );
   }
   std::map< Vector, std::vector< uint32_t > > groups;
   for( uint32_t v = 0; v < grid.verts.size(); ++v )
      if( !faceNormals[v].empty() )
         groups[grid.verts[v]].push_back( v );
   std::vector< Vector > normals( grid.verts.size() );
   for( uint32_t v = 0; v < grid.verts.size(); ++v )
   {
      Vector s;
      size_t c = 0;
      for( uint32_t u : groups[grid.verts[v]] )
         for( const Vector& n : faceNormals[u] )
         {
            s += n;
            ++c;
         }
      if( c != 0 )
         s = s / static_cast< float >( c );
      s.normalize();
      normals[v] = s;
   }
   return normals;
}

void BM_SmoothNormalsOrderedMapReference( benchmark::State& state )
{
   const int64_t triangles = state.range( 0 );
   const Grid grid = gridFor( triangles );
   benchmark::DoNotOptimize( orderedMapNormals( grid ).data() ); // untimed, as above
   for( auto _ : state )
      benchmark::DoNotOptimize( orderedMapNormals( grid ).data() );
   setPerTriangle( state, triangles );
}

} // namespace

BENCHMARK( BM_GenerateSmooth )->Arg( 10000 )->Arg( 100000 )->Arg( 1000000 )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_GenerateFlat )->Arg( 10000 )->Arg( 100000 )->Arg( 1000000 )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_SmoothNormalsOrderedMapReference )
   ->Arg( 10000 )
   ->Arg( 100000 )
   ->Arg( 1000000 )
   ->Unit( benchmark::kMillisecond );

// The allocator keeps freed memory for the next iteration (no trimming, no
// per-allocation mappings): each figure is the generation's own work, not the
// page faults of fresh memory, which on a virtual machine can cost more than
// the generation itself.
int main( int argc, char** argv )
{
   mallopt( M_MMAP_THRESHOLD, 1 << 30 );
   mallopt( M_TRIM_THRESHOLD, 1 << 30 );
   benchmark::Initialize( &argc, argv );
   if( benchmark::ReportUnrecognizedArguments( argc, argv ) )
      return 1;
   benchmark::RunSpecifiedBenchmarks();
   benchmark::Shutdown();
   return 0;
}

// The world list's per-frame render order: WorldList::update once per frame
// over N transparent objects with a camera that moves every frame (the short
// sort: squared camera distances and an in-place re-sort of the transparent
// range, ties kept in the list's defined order), beside the plain form a user
// would write: std::sort of (squared distance, pointer) pairs of the same
// objects, distances computed the same way. After the usual output a summary
// prints ns per object per frame and the ratio world list / std::sort.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Camera.h"
#include "WO.h"
#include "WorldList.h"

using namespace Nyra;

namespace
{

const int kCounts[] = { 1000, 10000, 100000 };

class BenchCamera : public Camera
{
public:
   BenchCamera() : Camera( nullptr, nullptr ) {}
   void update() override {}
};

// N transparent objects scattered in a 200-unit cube, inserted into a world list.
struct Scene
{
   explicit Scene( int n ) : list( true )
   {
      std::mt19937 rng( 7 );
      std::uniform_real_distribution< float > pos( -100, 100 );
      for( int i = 0; i < n; ++i )
      {
         objects.emplace_back( WO::New() );
         objects.back()->setPosition( Vector( pos( rng ), pos( rng ), pos( rng ) ) );
         list.push_back( objects.back().get() );
      }
   }
   ~Scene() { list.clear(); }
   std::vector< std::unique_ptr< WO > > objects;
   WorldList list;
};

// The camera circles the scene's centre, a small step per frame.
void moveCamera( Camera& cam, int frame )
{
   const float a = 0.01f * static_cast< float >( frame );
   cam.setPosition( Vector( 150 * std::cos( a ), 150 * std::sin( a ), 20 ) );
}

void worldListUpdate( benchmark::State& state )
{
   Scene scene( static_cast< int >( state.range( 0 ) ) );
   BenchCamera cam;
   scene.list.update( cam ); // the full sort after the insertions
   int frame = 0;
   for( auto _ : state )
   {
      moveCamera( cam, ++frame );
      scene.list.update( cam );
      benchmark::DoNotOptimize( scene.list.getSortedList().data() );
   }
   state.SetItemsProcessed( state.iterations() * state.range( 0 ) );
}

void stdSortPairs( benchmark::State& state )
{
   Scene scene( static_cast< int >( state.range( 0 ) ) );
   BenchCamera cam;
   std::vector< std::pair< float, WO* > > keyed;
   keyed.reserve( scene.objects.size() );
   int frame = 0;
   for( auto _ : state )
   {
      moveCamera( cam, ++frame );
      const Vector loc = cam.getPosition();
      keyed.clear();
      for( const auto& wo : scene.objects )
      {
         const Vector p = wo->getPosition();
         const float dx = p.x - loc.x, dy = p.y - loc.y, dz = p.z - loc.z;
         keyed.emplace_back( dx * dx + dy * dy + dz * dz, wo.get() );
      }
      std::sort( keyed.begin(), keyed.end() );
      benchmark::DoNotOptimize( keyed.data() );
   }
   state.SetItemsProcessed( state.iterations() * state.range( 0 ) );
}

// Console output as usual; also keeps each run's time per object in nanoseconds.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
   std::map< std::string, double > nsPerObject;

   void ReportRuns( const std::vector< Run >& runs ) override
   {
      for( const auto& run : runs )
         if( run.run_type == Run::RT_Iteration && !run.error_occurred )
         {
            const double items = run.counters.count( "items_per_second" )
                                    ? run.counters.at( "items_per_second" ).value
                                    : 0.0;
            if( items > 0 )
               nsPerObject[run.run_name.function_name + "/" + run.run_name.args] = 1e9 / items;
         }
      ConsoleReporter::ReportRuns( runs );
   }
};

} // namespace

int main( int argc, char** argv )
{
   for( const int n : kCounts )
   {
      benchmark::RegisterBenchmark( "WorldList_update", worldListUpdate )->Arg( n )->MinTime( 0.3 );
      benchmark::RegisterBenchmark( "std_sort_pairs", stdSortPairs )->Arg( n )->MinTime( 0.3 );
   }
   benchmark::Initialize( &argc, argv );
   if( benchmark::ReportUnrecognizedArguments( argc, argv ) )
      return 1;
   RatioReporter reporter;
   benchmark::RunSpecifiedBenchmarks( &reporter );
   benchmark::Shutdown();

   std::printf( "\n%-10s %18s %18s %12s\n", "objects", "WorldList ns/obj", "std::sort ns/obj", "ratio" );
   for( const int n : kCounts )
   {
      const auto w = reporter.nsPerObject.find( "WorldList_update/" + std::to_string( n ) );
      const auto s = reporter.nsPerObject.find( "std_sort_pairs/" + std::to_string( n ) );
      if( w == reporter.nsPerObject.end() || s == reporter.nsPerObject.end() )
         continue; // filtered out
      std::printf( "%-10d %18.2f %18.2f %11.2fx\n", n, w->second, s->second, w->second / s->second );
   }
   return 0;
}

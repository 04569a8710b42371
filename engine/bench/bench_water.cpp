// Water and ocean costs, each beside the plainest code that does the same:
//
// - the height update of a 1025 x 1025-point patch (MGLWater) per point,
//   beside a plain loop writing the same heights row by row (target: within
//   2x); the colour update per point is printed too;
// - a frame of a 20 x 20-tile ocean of one 65 x 65-point patch (MGLOcean),
//   seen whole from above in a 640 x 480 window on a 2.1 compatibility
//   context, with the height and colour updates due every frame, per drawn
//   point, beside the floor: the same vertex and colour bytes sent once per
//   frame by glBufferSubData and one glDrawElements per tile from buffer
//   objects (target: within 1.25x). Every frame ends with a swap.
//
//    xvfb-run -a -s "-screen 0 1280x1024x24" build/engine/bench/bench_water
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include "NyraBenchQuietStdout.h"
#include "NyraBenchWindow.h"
#include "Camera.h"
#include "MGLOcean.h"
#include "MGLWater.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerOpenGLState.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "NyraBenchReporter.h"
#include "WOOcean.h"
#include "WOWater.h"

using namespace Nyra;

namespace
{

constexpr int kPatchSide = 1025; ///< points per side of the CPU patch
constexpr int kTileSide = 65;    ///< points per side of the ocean's patch
constexpr int kTiles = 20;       ///< tiles per side of the ocean
constexpr int kPatchLength = 200, kPatchWidth = 100;

using NyraBench::QuietStdout;

/// The grid subdivision that gives `side` points per row.
int subdivisionFor( int side )
{
   int n = 0;
   while( ( 1 << n ) + 1 < side )
      ++n;
   return n;
}

// Opens the patch's update steps.
class BenchWater : public MGLWater
{
public:
   using MGLWater::MGLWater;
   using MGLWater::update;
   using MGLWater::updateColor;
   int N() const { return static_cast< int >( getPointsPerRow() ); }
};

std::unique_ptr< BenchWater > cpuPatch()
{
   return std::make_unique< BenchWater >( nullptr, nullptr, kPatchLength, 0, kPatchWidth, 0.025f,
                                          subdivisionFor( kPatchSide ), 0, 0, 1, 1, Wave( 100, 4, 0 ), 0, 100,
                                          0.001f, 3 );
}

// ---- CPU: heights and colours --------------------------------------------------------------

void BM_WaterHeights( benchmark::State& state )
{
   auto w = cpuPatch();
   for( auto _ : state )
   {
      w->phaseShift( 1 );
      w->update();
      benchmark::DoNotOptimize( w->getVertexList()[2] );
   }
   state.SetItemsProcessed( state.iterations() * w->N() * w->N() );
   state.counters["points"] = w->N() * w->N();
}
BENCHMARK( BM_WaterHeights )->Unit( benchmark::kMillisecond );

// The reference: one wave height per row written to every point of the row.
void BM_PlainHeights( benchmark::State& state )
{
   const int N = kPatchSide;
   std::vector< float > xyz( 3 * static_cast< size_t >( N ) * N );
   const Wave wave( 100, 4, 0 );
   float minPhase = 0, maxPhase = 100;
   for( auto _ : state )
   {
      minPhase += 0.001f;
      maxPhase += 0.001f;
      const float step = ( 1.0f / static_cast< float >( N - 1 ) ) * ( maxPhase - minPhase );
      for( int r = 0; r < N; ++r )
      {
         const float h = wave.getHeight( minPhase + static_cast< float >( r ) * step );
         float* row = &xyz[3 * static_cast< size_t >( r ) * N];
         for( int c = 0; c < N; ++c )
            row[3 * c + 2] = h;
      }
      benchmark::DoNotOptimize( xyz[2] );
   }
   state.SetItemsProcessed( state.iterations() * N * N );
}
BENCHMARK( BM_PlainHeights )->Unit( benchmark::kMillisecond );

void BM_WaterColours( benchmark::State& state )
{
   auto w = cpuPatch();
   std::srand( 1 );
   for( auto _ : state )
      w->updateColor();
   state.SetItemsProcessed( state.iterations() * w->N() * w->N() );
}
BENCHMARK( BM_WaterColours )->Unit( benchmark::kMillisecond );

// ---- GL: an ocean frame ----------------------------------------------------------------------

bool openWindow() { return NyraBench::openWindow( { .version = "2.1", .core = false, .shadersAndModels = false } ); }

/// Looks straight down on the whole field (kTiles x kTiles patches about the origin).
void viewWholeField()
{
   glViewport( 0, 0, 640, 480 );
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
   glDisable( GL_DEPTH_TEST );
   glMatrixMode( GL_PROJECTION );
   glLoadIdentity();
   const float hx = kTiles * kPatchLength / 2.0f * 1.05f, hy = kTiles * kPatchWidth / 2.0f * 1.05f;
   glOrtho( -hx, hx, -hy, hy, -1000, 1000 );
   glMatrixMode( GL_MODELVIEW );
   glLoadIdentity();
}

class NoCamera : public Camera
{
public:
   NoCamera() : Camera( nullptr, nullptr ) {}
   void update() override {}
};

bool gWindow = false;
int gDrawnPointsPerFrame = 0;

void BM_OceanFrame( benchmark::State& state )
{
   if( !gWindow )
   {
      state.SkipWithError( "no window" );
      return;
   }
   const bool updates = state.range( 0 ) != 0;
   std::unique_ptr< WOOcean > ocean;
   {
      QuietStdout quiet;
      WOWater* water = WOWater::New( nullptr, kPatchLength, 0, kPatchWidth, 0.025f, subdivisionFor( kTileSide ), 0, 0,
                                     kTiles, kTiles, Wave( 100, 4, 0 ), 0, 100, 0.001f, 3 );
      ocean.reset( WOOcean::New( nullptr, kTiles * kPatchLength, kTiles * kPatchWidth, water ) );
      for( int i = 0; i < 200; ++i )
         ManagerTex::sendPendingAsyncTexturesToGfxMemory();
   }
   MGLWater& patch = *ocean->getOceanModel()->getBehavior()->getWaterModel();
   patch.initOpenGL();
   patch.updateWorld( 1000 );
   NoCamera cam;
   for( auto _ : state )
   {
      if( updates )
         patch.updateWorld( 200 ); // heights (period 0) and colours (183 ms) due
      viewWholeField();
      ocean->getModel()->render( cam );
      SDL_GL_SwapWindow( ManagerWindowing::getCurrentWindow() );
   }
   glFinish();
   gDrawnPointsPerFrame = kTiles * kTiles * static_cast< int >( patch.getDescriptionSize() );
   state.SetItemsProcessed( state.iterations() * gDrawnPointsPerFrame );
}
BENCHMARK( BM_OceanFrame )->Arg( 1 )->Arg( 0 )->Unit( benchmark::kMillisecond )->Iterations( 60 )->UseRealTime();

// The floor: the same vertex and colour bytes sent once per frame by
// glBufferSubData, then one glDrawElements per tile from buffer objects.
void BM_FloorFrame( benchmark::State& state )
{
   if( !gWindow )
   {
      state.SkipWithError( "no window" );
      return;
   }
   const int N = kTileSide;
   std::vector< float > xyz( 3 * static_cast< size_t >( N ) * N );
   std::vector< GLubyte > rgba( 4 * static_cast< size_t >( N ) * N, 200 );
   std::vector< GLuint > idx;
   for( int r = 0; r < N; ++r )
      for( int c = 0; c < N; ++c )
      {
         float* p = &xyz[3 * static_cast< size_t >( r * N + c )];
         p[0] = kPatchLength * c / float( N - 1 );
         p[1] = kPatchWidth * r / float( N - 1 );
         p[2] = 0;
      }
   for( int r = 0; r + 1 < N; ++r )
      for( int c = 0; c + 1 < N; ++c )
      {
         const GLuint a = r * N + c, b = a + 1, d = a + N, e = d + 1;
         idx.insert( idx.end(), { a, b, e, a, e, d } );
      }
   GLuint buf[3];
   glGenBuffers( 3, buf );
   glBindBuffer( GL_ARRAY_BUFFER, buf[0] );
   glBufferData( GL_ARRAY_BUFFER, xyz.size() * sizeof( float ), nullptr, GL_STREAM_DRAW );
   glBindBuffer( GL_ARRAY_BUFFER, buf[1] );
   glBufferData( GL_ARRAY_BUFFER, rgba.size(), nullptr, GL_STREAM_DRAW );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, buf[2] );
   glBufferData( GL_ELEMENT_ARRAY_BUFFER, idx.size() * sizeof( GLuint ), idx.data(), GL_STATIC_DRAW );
   for( auto _ : state )
   {
      viewWholeField();
      glBindBuffer( GL_ARRAY_BUFFER, buf[0] );
      glBufferSubData( GL_ARRAY_BUFFER, 0, xyz.size() * sizeof( float ), xyz.data() );
      glVertexPointer( 3, GL_FLOAT, 0, nullptr );
      glBindBuffer( GL_ARRAY_BUFFER, buf[1] );
      glBufferSubData( GL_ARRAY_BUFFER, 0, rgba.size(), rgba.data() );
      glColorPointer( 4, GL_UNSIGNED_BYTE, 0, nullptr );
      glEnableClientState( GL_VERTEX_ARRAY );
      glEnableClientState( GL_COLOR_ARRAY );
      glTranslatef( -kTiles * kPatchLength / 2.0f, -kTiles * kPatchWidth / 2.0f, 0 );
      for( int i = 0; i < kTiles; ++i )
         for( int j = 0; j < kTiles; ++j )
         {
            glPushMatrix();
            glTranslatef( static_cast< float >( kPatchLength * i ), static_cast< float >( kPatchWidth * j ), 0 );
            glDrawElements( GL_TRIANGLES, static_cast< GLsizei >( idx.size() ), GL_UNSIGNED_INT, nullptr );
            glPopMatrix();
         }
      glDisableClientState( GL_VERTEX_ARRAY );
      glDisableClientState( GL_COLOR_ARRAY );
      glBindBuffer( GL_ARRAY_BUFFER, 0 );
      SDL_GL_SwapWindow( ManagerWindowing::getCurrentWindow() );
   }
   glFinish();
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, 0 );
   glDeleteBuffers( 3, buf );
   state.SetItemsProcessed( state.iterations() * kTiles * kTiles * N * N );
}
BENCHMARK( BM_FloorFrame )->Unit( benchmark::kMillisecond )->Iterations( 60 )->UseRealTime();

} // namespace

int main( int argc, char** argv )
{
   gWindow = openWindow();
   benchmark::Initialize( &argc, argv );
   NyraBench::MsReporter reporter( NyraBench::MsReporter::Clock::Real, NyraBench::MsReporter::Key::BenchmarkName );
   benchmark::RunSpecifiedBenchmarks( &reporter );
   auto& ms = reporter.ms;
   auto get = [&]( const char* prefix ) {
      for( const auto& [k, v] : ms )
         if( k.rfind( prefix, 0 ) == 0 )
            return v;
      return 0.0;
   };
   const double points = double( kPatchSide ) * kPatchSide;
   const double heights = get( "BM_WaterHeights" ), plain = get( "BM_PlainHeights" ), colours = get( "BM_WaterColours" );
   std::printf( "\n== Water patch of %d x %d points, ns per point\n", kPatchSide, kPatchSide );
   if( heights > 0 && plain > 0 )
      std::printf( "   heights %.3f   plain loop %.3f   ratio %.3f (target <= 2)\n", heights * 1e6 / points,
                   plain * 1e6 / points, heights / plain );
   if( colours > 0 )
      std::printf( "   colours %.3f\n", colours * 1e6 / points );
   const double frame = get( "BM_OceanFrame/1" ), still = get( "BM_OceanFrame/0" ), floor = get( "BM_FloorFrame" );
   if( frame > 0 && floor > 0 && gDrawnPointsPerFrame > 0 )
   {
      const double pts = gDrawnPointsPerFrame;
      std::printf( "\n== Ocean of %d x %d tiles of %d x %d points, 640 x 480, 2.1 compatibility; ns per drawn point\n",
                   kTiles, kTiles, kTileSide, kTileSide );
      std::printf( "   frame with updates %.3f   floor %.3f   ratio %.3f (target <= 1.25)\n", frame * 1e6 / pts,
                   floor * 1e6 / pts, frame / floor );
      if( still > 0 )
         std::printf( "   frame without updates %.3f   ratio %.3f\n", still * 1e6 / pts, still / floor );
   }
   else if( !gWindow )
      std::printf( "\n== No window: the ocean frame was not measured (run under xvfb-run)\n" );
   {
      QuietStdout quiet;
      ManagerTex::shutdown();
      ManagerWindowing::shutdown();
   }
   return 0;
}

// Texture loading: synchronous (decode and upload one file after the other
// on the main thread, what a program without the texture manager would do)
// against the texture manager's asynchronous path (one decode thread per
// file, uploads at the per-frame hand-over), on the same set of generated
// PNG images of 512 to 4096 pixels square.
//
//    xvfb-run -a -s "-screen 0 1280x1024x24" build/engine/bench/bench_texture
//
// BM_Async*/N keep N files in flight at once (N decode threads). The SDL
// path serialises decoding and conversion on the manager's SDL mutex, so its
// threads mostly overlap decoding with the main thread's uploads; the stb
// path decodes without a lock. A summary after the usual output prints each
// benchmark's time for the whole set, its speed-up over the synchronous
// load and the main thread's CPU time (what a frame loop loses to loading). Output goes to standard error (the manager's own lines are dropped).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "ManagerEnvironmentConfiguration.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "NyraUtil_image.h"

using namespace Nyra;

namespace
{

std::vector<std::string>& imageSet()
{
   static std::vector<std::string> files;
   return files;
}

// Two images of each size: a gradient with noise, so PNG decoding does real work.
bool writeImages( const std::filesystem::path& dir )
{
   std::mt19937 rng( 7 );
   for( int size : { 512, 1024, 2048, 4096 } )
      for( int copy = 0; copy < 2; ++copy )
      {
         SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat( 0, size, size, 32, SDL_PIXELFORMAT_RGBA32 );
         if( s == nullptr )
            return false;
         for( int y = 0; y < size; ++y )
         {
            auto* row = static_cast<Uint8*>( s->pixels ) + static_cast<size_t>( y ) * s->pitch;
            for( int x = 0; x < size; ++x )
            {
               const Uint8 noise = static_cast<Uint8>( rng() & 0x1F );
               row[4 * x + 0] = static_cast<Uint8>( x * 255 / size + noise );
               row[4 * x + 1] = static_cast<Uint8>( y * 255 / size + noise );
               row[4 * x + 2] = static_cast<Uint8>( ( x ^ y ) + noise );
               row[4 * x + 3] = 255;
            }
         }
         const std::string file = ( dir / ( std::to_string( size ) + "_" + std::to_string( copy ) + ".png" ) ).string();
         const bool ok = IMG_SavePNG( s, file.c_str() ) == 0;
         SDL_FreeSurface( s );
         if( !ok )
            return false;
         imageSet().push_back( file );
      }
   return true;
}

// Uploads still pending are waited for the way the main loop does it:
// hand-over, then a frame's worth of other work (here: a short sleep).
void handOverAll()
{
   while( ManagerTex::getNumPendingAsyncTextures() > 0 )
   {
      ManagerTex::sendPendingAsyncTexturesToGfxMemory();
      std::this_thread::sleep_for( std::chrono::microseconds( 200 ) );
   }
}

// Each iteration loads the whole set afresh: shutdown() empties the cache and
// dropping the Tex values deletes the textures.
void endIteration( std::vector<Tex>& loaded )
{
   glFinish();
   loaded.clear();
   ManagerTex::shutdown();
}

void BM_Sync( benchmark::State& state )
{
   for( auto _ : state )
   {
      std::vector<Tex> loaded;
      for( const auto& file : imageSet() )
      {
         auto tds = std::make_shared<TexDataShared>( file, 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
         auto decoded = ManagerTex::load_tex_to_cpu_memory_no_gl_calls_sdl_image( tds, 0, 0 );
         if( !decoded || !ManagerTex::instantiateOpenGLTexture_SDLSurf( std::move( *decoded ) ) )
            state.SkipWithError( "load failed" );
         loaded.emplace_back( tds );
      }
      endIteration( loaded );
   }
}

template<bool stb>
void BM_Async( benchmark::State& state )
{
   const size_t inFlight = static_cast<size_t>( state.range( 0 ) );
   for( auto _ : state )
   {
      std::vector<Tex> loaded;
      const auto& files = imageSet();
      for( size_t first = 0; first < files.size(); first += inFlight )
      {
         for( size_t i = first; i < std::min( files.size(), first + inFlight ); ++i )
            loaded.push_back( stb ? *ManagerTex::loadTexAsync_unregistered( files[i] ) : *ManagerTex::loadTexAsync( files[i] ) );
         handOverAll();
      }
      for( const Tex& t : loaded )
         if( !t.isTexFullyInitialized() )
            state.SkipWithError( "load failed" );
      endIteration( loaded );
   }
}

void BM_AsyncSDL( benchmark::State& state ) { BM_Async<false>( state ); }
void BM_AsyncStb( benchmark::State& state ) { BM_Async<true>( state ); }

BENCHMARK( BM_Sync )->Unit( benchmark::kMillisecond )->UseRealTime()->Iterations( 3 );
BENCHMARK( BM_AsyncSDL )->Arg( 1 )->Arg( 2 )->Arg( 4 )->Arg( 8 )->Unit( benchmark::kMillisecond )->UseRealTime()->Iterations( 3 );
BENCHMARK( BM_AsyncStb )->Arg( 1 )->Arg( 2 )->Arg( 4 )->Arg( 8 )->Unit( benchmark::kMillisecond )->UseRealTime()->Iterations( 3 );

// Console output as usual; also keeps each benchmark's wall time and main
// thread CPU time per iteration, in ms.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
   struct Row
   {
      std::string name;
      double wallMs, mainThreadMs;
   };
   std::vector<Row> rows;

   void ReportRuns( const std::vector<Run>& runs ) override
   {
      for( const auto& run : runs )
         if( run.run_type == Run::RT_Iteration && !run.error_occurred )
         {
            const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier( run.time_unit );
            std::string name = run.benchmark_name();
            name = name.substr( 0, name.find( "/iterations" ) );
            rows.push_back( { name, run.GetAdjustedRealTime() * toMs, run.GetAdjustedCPUTime() * toMs } );
         }
      ConsoleReporter::ReportRuns( runs );
   }
};

} // namespace

int main( int argc, char** argv )
{
   benchmark::Initialize( &argc, argv );
   // The texture manager reports every upload on standard output; the
   // benchmark's own output and the summary go to standard error instead.
   std::fflush( stdout );
   const int devnull = ::open( "/dev/null", O_WRONLY );
   ::dup2( devnull, STDOUT_FILENO );

   const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ( "nyra-bench-tex-" + std::to_string( ::getpid() ) );
   std::filesystem::create_directories( dir );
   std::filesystem::current_path( dir ); // its parent holds no nyra.conf
   // The repository's media root, for the default texture.
   const std::string mediaRoot =
      ( std::filesystem::path( __FILE__ ).parent_path() / "../../prog/shared/mm/" ).lexically_normal().string();
   ManagerEnvironmentConfiguration::populateFromCommandLineArguments(
      { "{width=320}", "{height=240}", "{glContextVersion=4.5}", "{glContextProfile=core}",
        "{glDebugMessageCallbackIsEnabled=0}", "{sharedmultimediapath=" + mediaRoot + "}" } );
   ManagerWindowing::init();
   if( !ManagerWindowing::windowExists() )
   {
      std::fprintf( stderr, "No window: run under xvfb-run -a -s \"-screen 0 1280x1024x24\"\n" );
      return 1;
   }
   std::fprintf( stderr, "Generating the image set in %s...\n", dir.c_str() );
   if( !writeImages( dir ) )
   {
      std::fprintf( stderr, "Could not write the images\n" );
      return 1;
   }
   ManagerTex::init();
   handOverAll(); // the default texture

   SummaryReporter reporter;
   reporter.SetOutputStream( &std::cerr );
   reporter.SetErrorStream( &std::cerr );
   benchmark::RunSpecifiedBenchmarks( &reporter );

   double syncMs = 0;
   for( const auto& row : reporter.rows )
      if( row.name == "BM_Sync" )
         syncMs = row.wallMs;
   std::fprintf( stderr,
                 "\nWhole set of %zu PNG images (512 to 4096 px square, mipmapped), per load:\n"
                 "  %-16s %12s %10s %18s\n",
                 imageSet().size(), "benchmark", "wall ms", "speed-up", "main-thread CPU ms" );
   for( const auto& row : reporter.rows )
      std::fprintf( stderr, "  %-16s %12.1f %9.2fx %18.1f\n", row.name.c_str(), row.wallMs,
                    syncMs > 0 ? syncMs / row.wallMs : 0.0, row.mainThreadMs );

   ManagerWindowing::shutdown();
   std::error_code ec;
   std::filesystem::current_path( std::filesystem::temp_directory_path(), ec );
   std::filesystem::remove_all( dir, ec );
   benchmark::Shutdown();
   return 0;
}

// Frame capture: ManagerFrameCapture's capture into the buffer and erase,
// beside a bare glReadPixels of the same rectangle into one reused buffer
// (the floor), at 640x480, 1280x720 and 1920x1080. The window is made at the
// largest size; each case reads its rectangle from the back buffer.
//
//    xvfb-run -a -s "-screen 0 1920x1080x24" build/engine/bench/bench_capture
//
// A summary after the usual output prints milliseconds per capture and the
// ratio capture / floor. Output goes to standard error (the managers' lines
// are dropped).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <filesystem>
#include <string>
#include <vector>

#include <GL/glew.h>

#include "ManagerEnvironmentConfiguration.h"
#include "ManagerFrameCapture.h"
#include "ManagerWindowing.h"
#include "NyraBenchReporter.h"

using namespace Nyra;

namespace
{

struct Size
{
   int w, h;
};
const Size kSizes[] = { { 640, 480 }, { 1280, 720 }, { 1920, 1080 } };

void useSize( const benchmark::State& state )
{
   const Size s = kSizes[state.range( 0 )];
   ManagerWindowing::resizeWindow( s.w, s.h );
}

void BM_Capture( benchmark::State& state )
{
   useSize( state );
   for( auto _ : state )
   {
      const unsigned int i = ManagerFrameCapture::captureFrameToBuffer( ManagerFrameCapture::ReadBuffer::Back );
      benchmark::DoNotOptimize( ManagerFrameCapture::getFrameFromBufferAtIndex( i )->getPixelData() );
      ManagerFrameCapture::clearBufferAtIndex( i );
   }
}

void BM_ReadPixels( benchmark::State& state )
{
   useSize( state );
   const Size s = kSizes[state.range( 0 )];
   std::vector< char > pixels( static_cast< size_t >( s.w ) * s.h * 3 );
   glReadBuffer( GL_BACK );
   glPixelStorei( GL_PACK_ALIGNMENT, 1 );
   for( auto _ : state )
   {
      glReadPixels( 0, 0, s.w, s.h, GL_BGR, GL_UNSIGNED_BYTE, pixels.data() );
      benchmark::DoNotOptimize( pixels.data() );
   }
}

// Interleaved by size, so a load change on the machine touches both alike.
BENCHMARK( BM_Capture )->Arg( 0 )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_ReadPixels )->Arg( 0 )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_Capture )->Arg( 1 )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_ReadPixels )->Arg( 1 )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_Capture )->Arg( 2 )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_ReadPixels )->Arg( 2 )->Unit( benchmark::kMillisecond );

} // namespace

int main( int argc, char** argv )
{
   benchmark::Initialize( &argc, argv );
   std::fflush( stdout );
   const int devnull = ::open( "/dev/null", O_WRONLY );
   ::dup2( devnull, STDOUT_FILENO );

   const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ( "nyra-bench-capture-" + std::to_string( ::getpid() ) );
   std::filesystem::create_directories( dir );
   std::filesystem::current_path( dir ); // its parent holds no nyra.conf
   const std::string mediaRoot =
      ( std::filesystem::path( __FILE__ ).parent_path() / "../../prog/shared/mm/" ).lexically_normal().string();
   ManagerEnvironmentConfiguration::populateFromCommandLineArguments(
      { "{width=1920}", "{height=1080}", "{glContextVersion=4.5}", "{glContextProfile=core}",
        "{glDebugMessageCallbackIsEnabled=0}", "{sharedmultimediapath=" + mediaRoot + "}" } );
   ManagerWindowing::init();
   if( !ManagerWindowing::windowExists() )
   {
      std::fprintf( stderr, "No window: run under xvfb-run -a -s \"-screen 0 1920x1080x24\"\n" );
      return 1;
   }
   ManagerFrameCapture::init();
   glClearColor( 0.2f, 0.4f, 0.6f, 1.0f );
   glClear( GL_COLOR_BUFFER_BIT );
   glFinish();

   NyraBench::MsReporter reporter( NyraBench::MsReporter::Clock::Real, NyraBench::MsReporter::Key::BenchmarkName );
   reporter.SetOutputStream( &std::cerr );
   reporter.SetErrorStream( &std::cerr );
   benchmark::RunSpecifiedBenchmarks( &reporter );

   std::fprintf( stderr, "\n  %-10s %14s %14s %8s\n", "size", "capture ms", "glReadPixels", "ratio" );
   for( int i = 0; i < 3; ++i )
   {
      const std::string arg = "/" + std::to_string( i );
      const double c = reporter.ms["BM_Capture" + arg];
      const double f = reporter.ms["BM_ReadPixels" + arg];
      std::fprintf( stderr, "  %4dx%-5d %14.3f %14.3f %8.2f\n", kSizes[i].w, kSizes[i].h, c, f, f > 0 ? c / f : 0.0 );
   }

   ManagerFrameCapture::shutdown();
   ManagerWindowing::shutdown();
   std::error_code ec;
   std::filesystem::current_path( std::filesystem::temp_directory_path(), ec );
   std::filesystem::remove_all( dir, ec );
   benchmark::Shutdown();
   return 0;
}

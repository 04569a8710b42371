// The program that opens the demo world, run as a user runs it (under
// xvfb-run): a bounded number of frames in a fresh folder, on the default
// context and on a newer compatibility context, exit status 0.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>

#include "NyraGLTestUtil.h"
#include "NyraTestModule.h"
#include "NyraTestUtil.h"
#include "DemoTestUtil.h"

namespace
{

// Standard output and error of the command line, and its exit status (-1 when it did not exit).
std::string runProgram( const std::string& commandLine, int& status )
{
   std::string out;
   status = -1;
   FILE* p = ::popen( ( commandLine + " </dev/null 2>&1" ).c_str(), "r" );
   if( p == nullptr )
      return out;
   char buf[4096];
   size_t n = 0;
   while( ( n = std::fread( buf, 1, sizeof( buf ), p ) ) > 0 )
      out.append( buf, n );
   const int w = ::pclose( p );
   if( w != -1 && WIFEXITED( w ) )
      status = WEXITSTATUS( w );
   return out;
}

#if defined( __has_feature )
#if __has_feature( address_sanitizer )
#define DEMO_TEST_ASAN 1
#endif
#endif
#if defined( __SANITIZE_ADDRESS__ )
#define DEMO_TEST_ASAN 1
#endif

// Under the address sanitizer: Mesa's software driver preloaded, so it stays
// mapped to the end and the leak checker can tell its allocations (suppressed)
// from the program's, as pinLoadedLibraries does for in-process tests.
std::string keepGLDriverLoaded()
{
#ifdef DEMO_TEST_ASAN
   std::error_code ec;
   for( const auto& lib : std::filesystem::directory_iterator( "/usr/lib", ec ) )
      if( const auto driver = lib.path() / "dri" / "swrast_dri.so"; std::filesystem::exists( driver, ec ) )
         return "LD_PRELOAD='" + driver.string() + "' ";
#endif
   return "";
}

// The world program with a port of its own and `settings`.
std::string worldCommand( const std::string& options, const std::string& settings )
{
   return keepGLDriverLoaded() + "'" + QORM_3RDLIB_WORLD + "' " + options + " '{NetServerListenPort=" +
          std::to_string( NyraTest::freeListenPort() ) + "}' " + settings;
}

struct Context
{
   const char* name;
   const char* settings; ///< none: the engine's defaults
};

void PrintTo( const Context& c, std::ostream* os )
{
   *os << c.name;
}

class DemoWorldProgram : public ::testing::TestWithParam< Context >
{
protected:
   DemoTest::DemoRunDir dir; // the default media root works; the panel host writes imgui.ini here
};

} // namespace

INSTANTIATE_TEST_SUITE_P( Contexts, DemoWorldProgram,
                          ::testing::Values( Context{ "Default", "" },
                                             Context{ "Compatibility33",
                                                      "'{glContextVersion=3.3}' '{glContextProfile=compatibility}'" } ),
                          []( const auto& info ) { return std::string( info.param.name ); } );

TEST_P( DemoWorldProgram, RunsItsFramesAndExitsZero )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   int status = -1;
   const std::string out = runProgram( worldCommand( "--frames 120", GetParam().settings ), status );
   EXPECT_EQ( status, 0 ) << out;
   EXPECT_NE( out.find( "Successfully returning from GLView::init()...\n" ), std::string::npos ) << out;
   EXPECT_NE( out.find( "Should have just fully loaded ../../../shared/mm//models/grassFloor400x400_pp.wrl" ),
              std::string::npos )
      << out;
   EXPECT_EQ( NyraTest::firstErrorIn( out ), std::string::npos ) << out;
   EXPECT_TRUE( std::filesystem::exists( "imgui.ini" ) ) << "written by the panel host at its end";
}

TEST( DemoWorldProgramOptions, AMalformedFrameCountIsRefusedBeforeTheEngineStarts )
{
   NyraTest::ScopedTempDir dir;
   for( const char* bad : { "--frames", "--frames 0", "--frames 12x" } )
   {
      int status = -1;
      const std::string out = runProgram( worldCommand( bad, "" ), status );
      EXPECT_EQ( status, 2 ) << bad << "\n" << out;
      EXPECT_NE( out.find( "\nERROR: " ), std::string::npos ) << bad << "\n" << out;
      EXPECT_EQ( out.find( "Nyra Engine" ), std::string::npos ) << bad;
   }
}

// Settings the driver or the screen cannot meet: the program ends at start-up
// with one ERROR line naming what was asked and why, and a non-zero status
// (Mesa's software renderer offers at most OpenGL 4.5).
TEST( DemoWorldProgramStartUp, AWindowOrContextThatCannotBeMadeEndsTheProgramWithAnError )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   DemoTest::DemoRunDir dir;
   const std::pair< const char*, const char* > cases[] = {
      { "'{glContextVersion=4.6}'", "could not create an OpenGL 4.6 compatibility profile context: '" },
      { "'{glContextVersion=9.9}'", "could not create an OpenGL 9.9 compatibility profile context: '" },
      { "'{width=99999999}'", "could not create a 99999999 x 720 window: '" },
   };
   for( const auto& [settings, error] : cases )
   {
      int status = -1;
      const std::string out = runProgram( worldCommand( "--frames 10", settings ), status );
      EXPECT_NE( status, 0 ) << settings << "\n" << out;
      EXPECT_NE( status, -1 ) << "ended by a signal: " << settings << "\n" << out;
      const size_t at = out.find( "\nERROR: " );
      ASSERT_NE( at, std::string::npos ) << settings << "\n" << out;
      EXPECT_NE( out.find( error, at ), std::string::npos ) << settings << "\n" << out;
      EXPECT_EQ( out.find( "\nERROR: ", at + 1 ), std::string::npos ) << "one ERROR line: " << settings << "\n" << out;
      EXPECT_EQ( out.find( "Now invoking module's loadMap()" ), std::string::npos ) << settings;
   }
}

// A frame time of about 25 days is held to a second with a warning, and the
// program still ends promptly on SIGTERM.
TEST( DemoWorldProgramStartUp, AnUnboundedFrameTimeIsClampedAndSigtermEndsTheProgram )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   DemoTest::DemoRunDir dir;
   const std::string log = ( dir.path() / "world.log" ).string();
   const std::string command = "exec env " + worldCommand( "", "'{minmillisecperframe=-2147483648}'" ) + " >'" + log +
                               "' 2>&1 </dev/null";
   const pid_t pid = ::fork();
   ASSERT_NE( pid, -1 );
   if( pid == 0 )
   {
      ::execl( "/bin/sh", "sh", "-c", command.c_str(), static_cast< char* >( nullptr ) );
      ::_exit( 127 );
   }
   auto output = [&log] {
      std::ifstream in( log );
      return std::string( std::istreambuf_iterator< char >( in ), {} );
   };
   // The bound only ends a hung test before ctest's timeout; a loaded run starts slowly.
   const auto startBound = std::chrono::steady_clock::now() + std::chrono::seconds( 200 );
   while( output().find( "Successfully returning from GLView::init()" ) == std::string::npos &&
          std::chrono::steady_clock::now() < startBound )
      std::this_thread::sleep_for( std::chrono::milliseconds( 50 ) );
   std::this_thread::sleep_for( std::chrono::milliseconds( 500 ) ); // into the frames' waits
   const auto sent = std::chrono::steady_clock::now();
   ASSERT_EQ( ::kill( pid, SIGTERM ), 0 );
   int w = 0;
   pid_t done = 0;
   while( ( done = ::waitpid( pid, &w, WNOHANG ) ) == 0 &&
          std::chrono::steady_clock::now() - sent < std::chrono::seconds( 60 ) )
      std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
   const auto took = std::chrono::steady_clock::now() - sent;
   if( done == 0 )
   {
      ::kill( pid, SIGKILL );
      ::waitpid( pid, &w, 0 );
   }
   const std::string out = output();
   ASSERT_EQ( done, pid ) << "still running a minute after SIGTERM\n" << out;
   EXPECT_TRUE( WIFEXITED( w ) && WEXITSTATUS( w ) == 0 ) << out;
   // About a second on an idle machine: one frame's wait at most, then the tear-down.
   EXPECT_LT( took, std::chrono::seconds( 30 ) ) << out;
   EXPECT_NE( out.find( "\"minmillisecperframe\" asks for 2147483648 ms per frame, more than the 1000 ms "
                        "\"maxmillisecperframe\" allows; using 1000 ms...\n" ),
              std::string::npos )
      << out;
   EXPECT_NE( out.find( "SDL_QUIT event received...\n" ), std::string::npos ) << out;
}

// The program that opens the demo world, run as a user runs it (under
// xvfb-run): a bounded number of frames in a fresh folder, on the default
// context and on a newer compatibility context, exit status 0.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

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
   EXPECT_EQ( out.find( "ERROR" ), std::string::npos ) << out;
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

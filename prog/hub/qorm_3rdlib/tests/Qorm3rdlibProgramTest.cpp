// The demo program's standard output, whole, and its exit status: with no
// arguments and with several, with the camera SDK started cleanly, already
// started, and unavailable.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "NyraTestUtil.h"

namespace
{

struct ProgramRun
{
   std::string out; ///< standard output; standard error apart
   int status = -1; ///< exit status, or -1 when the program did not exit normally
};

ProgramRun runProgram( const std::string& commandLine )
{
   ProgramRun r;
   FILE* p = ::popen( ( commandLine + " </dev/null 2>/dev/null" ).c_str(), "r" );
   if( p == nullptr )
      return r;
   char buf[4096];
   size_t n = 0;
   while( ( n = std::fread( buf, 1, sizeof( buf ), p ) ) > 0 )
      r.out.append( buf, n );
   const int w = ::pclose( p );
   if( w != -1 && WIFEXITED( w ) )
      r.status = WEXITSTATUS( w );
   return r;
}

// What the message registry prints before main: the kinds the program links.
const std::string kRegistryLines = "ManagerSerializableNetMsgMap - New Registered 'NetMsgGeneric' '1'\n"
                                   "ManagerSerializableNetMsgMap - New Registered 'NetMsg' '1929798847'\n"
                                   "ManagerSerializableNetMsgMap - Already Registered 'NetMsgGeneric' '1'\n";

const std::string kBefore = "In main\n"
                            "Using 3rd party lib...\n"
                            "V is (2.000, 2.000, 2.000)\n"
                            "Finished using 3rd party lib...\n"
                            "Calling Vimba Startup() from foo()...\n";

const std::string kAfter = "Exited Nyrafold Engine Normally...\n";

struct Case
{
   const char* name;
   std::string program;
   std::string arguments;
   std::string sdkLines; ///< from the result line to the version line's empty line
};

void PrintTo( const Case& c, std::ostream* os )
{
   *os << c.name;
}

class Qorm3rdlib : public ::testing::TestWithParam< Case >
{
protected:
   NyraTest::ScopedTempDir dir; // the program reads no file; a stray one would not matter
};

} // namespace

INSTANTIATE_TEST_SUITE_P(
   Runs, Qorm3rdlib,
   ::testing::Values(
      Case{ "NoArguments", QORM_3RDLIB, "",
            "Startup() result is 0\nRETURNED from calling startup()\nStartup successful\n\n"
            "Vmb Version Major: 1 Minor: 2 Patch: 0\n\n" },
      // The arguments are copied, never printed nor read as settings.
      Case{ "SeveralArguments", QORM_3RDLIB, "a 'two words' {width=1} --frames 3",
            "Startup() result is 0\nRETURNED from calling startup()\nStartup successful\n\n"
            "Vmb Version Major: 1 Minor: 2 Patch: 0\n\n" },
      Case{ "AlreadyStarted", QORM_3RDLIB_STARTUP_ALREADY, "x",
            "Startup() result is -33\nRETURNED from calling startup()\nAlready init...\n"
            "Vmb Version Major: 1 Minor: 2 Patch: 0\n\n" },
      // A failed query prints the zeroed version, not whatever the stack held.
      Case{ "StartupFails", QORM_3RDLIB_STARTUP_FAILS, "",
            "Startup() result is -1\nRETURNED from calling startup()\nvimba init failed...-1\n"
            "Vmb Version Major: 0 Minor: 0 Patch: 0\n\n" } ),
   []( const auto& info ) { return std::string( info.param.name ); } );

TEST_P( Qorm3rdlib, PrintsItsLinesInOrderAndExitsZero )
{
   const Case& c = GetParam();
   const ProgramRun r = runProgram( "'" + c.program + "' " + c.arguments );
   EXPECT_EQ( r.status, 0 );
   EXPECT_EQ( r.out, kRegistryLines + kBefore + c.sdkLines + kAfter );
}

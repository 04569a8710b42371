#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "NyraUtil_console.h"

using namespace Nyra;

namespace
{

// Puts another file descriptor in the place of standard input for one test and
// gives the old one back afterwards.
class ConsolePause : public ::testing::Test
{
protected:
   void SetUp() override
   {
      savedStdin = ::dup( STDIN_FILENO );
      ASSERT_GE( savedStdin, 0 );
   }
   void TearDown() override
   {
      ::dup2( savedStdin, STDIN_FILENO );
      ::close( savedStdin );
      for( int fd : extraFds )
         ::close( fd );
   }
   // fd becomes standard input; fd itself is closed.
   void useAsStdin( int fd )
   {
      ASSERT_EQ( ::dup2( fd, STDIN_FILENO ), STDIN_FILENO );
      ::close( fd );
   }
   // fd stays open until the end of the test, then is closed.
   void keepOpen( int fd ) { extraFds.push_back( fd ); }

   // Calls the pause and gives back what it printed.
   static std::string pauseAndCapture( const std::string& prompt )
   {
      ::testing::internal::CaptureStdout();
      nyraPauseForKeystrokeIfInteractive( prompt );
      return ::testing::internal::GetCapturedStdout();
   }

private:
   int savedStdin = -1;
   std::vector< int > extraFds;
};

// Standard input that is no terminal, already holding "x\n": a pipe whose
// writer stays open (a read for more would wait for ever) or a regular file.
enum class Source
{
   pipeWithOpenWriter,
   regularFile,
};

std::string sourceName( Source s ) { return s == Source::pipeWithOpenWriter ? "PipeWithOpenWriter" : "RegularFile"; }
void PrintTo( Source s, std::ostream* os ) { *os << sourceName( s ); }

class ConsolePauseNotInteractive : public ConsolePause, public ::testing::WithParamInterface< Source >
{
};

TEST_P( ConsolePauseNotInteractive, PrintsThePromptAndLeavesStandardInputUnread )
{
   int fd = -1;
   if( GetParam() == Source::pipeWithOpenWriter )
   {
      int fds[2];
      ASSERT_EQ( ::pipe( fds ), 0 );
      keepOpen( fds[1] );
      ASSERT_EQ( ::write( fds[1], "x\n", 2 ), 2 );
      fd = fds[0];
   }
   else
   {
      std::FILE* f = std::tmpfile();
      ASSERT_NE( f, nullptr );
      fd = ::dup( ::fileno( f ) );
      std::fclose( f );
      ASSERT_GE( fd, 0 );
      ASSERT_EQ( ::write( fd, "x\n", 2 ), 2 );
      ASSERT_EQ( ::lseek( fd, 0, SEEK_SET ), 0 );
   }
   useAsStdin( fd );
   ASSERT_EQ( ::isatty( STDIN_FILENO ), 0 );

   EXPECT_EQ( pauseAndCapture( "Press ENTER to continue.\n" ), "Press ENTER to continue.\n" );

   // The waiting byte is still there: checked without blocking, so a pause that
   // did read cannot hang the test on the pipe's open writer.
   pollfd in{ STDIN_FILENO, POLLIN, 0 };
   ASSERT_EQ( ::poll( &in, 1, 0 ), 1 ) << "standard input was read";
   char c = 0;
   ASSERT_EQ( ::read( STDIN_FILENO, &c, 1 ), 1 ) << "standard input was read";
   EXPECT_EQ( c, 'x' );
}

INSTANTIATE_TEST_SUITE_P( Sources, ConsolePauseNotInteractive,
                          ::testing::Values( Source::pipeWithOpenWriter, Source::regularFile ),
                          []( const auto& info ) { return sourceName( info.param ); } );

// At a terminal the pause takes one character. The line is typed before the call,
// so the test never waits.
TEST_F( ConsolePause, AtATerminalTakesOneCharacter )
{
   const int master = ::posix_openpt( O_RDWR | O_NOCTTY );
   if( master < 0 || ::grantpt( master ) != 0 || ::unlockpt( master ) != 0 )
   {
      if( master >= 0 )
         ::close( master );
      GTEST_SKIP() << "no pseudo-terminal here";
   }
   keepOpen( master );
   const char* slaveName = ::ptsname( master );
   ASSERT_NE( slaveName, nullptr );
   const int slave = ::open( slaveName, O_RDWR | O_NOCTTY );
   ASSERT_GE( slave, 0 );
   useAsStdin( slave );
   ASSERT_EQ( ::isatty( STDIN_FILENO ), 1 );
   ASSERT_EQ( ::write( master, "k\n", 2 ), 2 );

   EXPECT_EQ( pauseAndCapture( "Press ENTER to exit...\n" ), "Press ENTER to exit...\n" );

   // The pause took the 'k'; the end of the line is what comes next.
   EXPECT_EQ( std::cin.get(), '\n' );
}

} // namespace

/*
 * Tests the force file parser. Each test writes small files into a temporary directory and opens
 * them for one force type. It then checks each vector getNext() returns and what isGoodInput()
 * reports, including which text around the section's head and tail lines is read. The death test
 * runs the constructor in a child process for files whose section cannot be found, and matches the
 * full output and the exit status.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AbstractForceParser.h"
#include "NyraTestUtil.h"

using namespace Nyra;
using Values = std::vector< float >;

namespace
{

// Binary mode keeps the text byte for byte, so the carriage return in one case reaches the parser.
void writeForceFile( const std::string& path, const std::string& text ) { std::ofstream( path, std::ios::binary ) << text; }

std::unique_ptr< AbstractForceParser > openForceFile( const std::string& path, ABSTRACT_FORCE_TYPE type )
{
   return NyraTest::quietly( [&] { return std::make_unique< AbstractForceParser >( path, type ); } );
}

Values next( AbstractForceParser& p )
{
   Values v{ -1 }; // getNext must clear what is there
   p.getNext( v );
   return v;
}

// The constructor in a child process that reads standard input from
// /dev/null and writes standard output to the standard error the death test
// matches.
void openForceFileInChild( const std::string& path, ABSTRACT_FORCE_TYPE type )
{
   // Standard input at /dev/null gives end of input at once, so nothing the child reads can wait
   // for a keystroke. Standard output joins standard error because EXPECT_EXIT matches only the
   // latter. Status 3 marks a failed redirection and 0 a constructor that returned; neither is the
   // 255 the test expects. std::_Exit runs no destructors, so the child leaves tmp and the rest of
   // the test's state alone.
   if( std::freopen( "/dev/null", "r", stdin ) == nullptr || ::dup2( STDERR_FILENO, STDOUT_FILENO ) < 0 )
      std::_Exit( 3 );
   AbstractForceParser p( path, type );
   std::_Exit( 0 );
}

} // namespace

TEST( AbstractForceParser, DataLinesGiveTheirNumbers )
{
   struct Case { const char* line; Values expected; };
   const Case cases[] = {
      { "<1,2,3>", { 1, 2, 3 } },
      { "4,5", { 4, 5 } },
      { "<6,7> 8", { 6, 7, 8 } },
      { "<6,7> x", { 6, 7, 0 } },
      { "<1,2>\r", { 1, 2, 0 } },
      { "<0.5,-1.25e2,,3>", { 0.5f, -125, 3 } },
      { "12,<9>", { 9 } },           // text before the first '<' is not read
      { "<1<2,3>", { 1, 3 } },       // only the first '<' starts the numbers
      { "<7", { 7 } },
      { "<abc>", { 0 } },
      { " ", { 0 } },
      { ">,>", {} },                 // separators only: no piece
      { "</Buoyancy>", { 0 } },      // another section's tail is data here
   };
   // Text before the head is not data. Each case line is followed by an empty line, so the loop
   // below also requires empty lines to be passed over rather than returned.
   std::string text = "preamble 1,2\n<Thruster>\n";
   for( const auto& c : cases )
      text += std::string( c.line ) + "\n\n";
   // After the tail, getNext() gives an empty vector and isGoodInput() turns false, so the
   // following <5> line is never returned.
   text += "</Thruster>\n<5>\n";
   NyraTest::ScopedTempDir tmp;
   writeForceFile( "boat.force", text );
   auto p = openForceFile( "boat.force", afTHRUSTER );
   EXPECT_TRUE( p->isGoodInput() );
   for( const auto& c : cases )
   {
      EXPECT_EQ( next( *p ), c.expected ) << '"' << c.line << '"';
      EXPECT_TRUE( p->isGoodInput() ) << '"' << c.line << '"';
   }
   EXPECT_EQ( next( *p ), Values{} ); // the tail
   EXPECT_FALSE( p->isGoodInput() );
}

TEST( AbstractForceParser, EachTypeReadsItsOwnSection )
{
   const std::string text = "<Forces>\n"
                            "<9,9>\n"
                            "<Buoyancy>\n"
                            "<1,2>\n"
                            "\n"
                            "<3>\n"
                            "</Buoyancy>\n"
                            "  <Thruster> more text <8,8>\n"
                            "<4,5,6>\n"
                            "text before </Thruster> and after\n"
                            "<7>\n";
   struct Case { ABSTRACT_FORCE_TYPE type; std::vector< Values > lines; };
   const Case cases[] = {
      { afBUOYANCY, { { 1, 2 }, { 3 } } },
      { afTHRUSTER, { { 4, 5, 6 } } }, // the rest of the head's line is not returned
   };
   NyraTest::ScopedTempDir tmp;
   writeForceFile( "boat.force", text );
   for( const auto& c : cases )
   {
      // Standard output is captured for each construction, so the success line must be the only
      // thing printed.
      testing::internal::CaptureStdout();
      AbstractForceParser p( "boat.force", c.type );
      EXPECT_EQ( testing::internal::GetCapturedStdout(), "Successfully opened Abstract Force File boat.force\n" );
      for( const auto& expected : c.lines )
         EXPECT_EQ( next( p ), expected ) << "type " << c.type;
      // The input is still good after the section's last data line; only reading the tail ends it.
      EXPECT_TRUE( p.isGoodInput() ) << "type " << c.type;
      EXPECT_EQ( next( p ), Values{} ) << "type " << c.type;
      EXPECT_FALSE( p.isGoodInput() ) << "type " << c.type;
   }
}

TEST( AbstractForceParser, EndOfFileWithoutTailKeepsGoodInput )
{
   // The last line has no line feed and is still read.
   NyraTest::ScopedTempDir tmp;
   writeForceFile( "open.force", "<Buoyancy>\n<1,2>\n\n<3>" );
   auto p = openForceFile( "open.force", afBUOYANCY );
   EXPECT_EQ( next( *p ), ( Values{ 1, 2 } ) );
   EXPECT_EQ( next( *p ), ( Values{ 3 } ) );
   // Without a tail, the end of the file yields empty vectors while isGoodInput() stays true;
   // three calls show that this state does not change.
   for( int i = 0; i < 3; ++i )
   {
      EXPECT_EQ( next( *p ), Values{} );
      EXPECT_TRUE( p->isGoodInput() );
   }
}

TEST( AbstractForceParser, LinesOverTheLimitAreCutAndEndTheInput )
{
   // "<" + 2046 x "1," + ">" is 4094 characters, the longest whole line.
   std::string ones;
   for( int i = 0; i < 2046; ++i )
      ones += "1,";
   const std::string longest = "<" + ones + ">";
   ASSERT_EQ( longest.size(), 4094u );
   const Values allOnes( 2046, 1.0f );
   Values cut = allOnes;
   cut.push_back( 9 );

   NyraTest::ScopedTempDir tmp;
   // The second long line is "<", 2046 ones with commas and "99": 4095 characters. It comes back
   // with a single 9, and after it getNext() yields nothing, so <6> is never returned while
   // isGoodInput() stays true.
   writeForceFile( "long.force", "<Thruster>\n" + longest + "\n<5>\n<" + ones + "99\n<6>\n" );
   auto p = openForceFile( "long.force", afTHRUSTER );
   EXPECT_EQ( next( *p ), allOnes );
   EXPECT_EQ( next( *p ), ( Values{ 5 } ) );
   EXPECT_EQ( next( *p ), cut ); // 4095 characters: the last '9' is cut off
   EXPECT_EQ( next( *p ), Values{} );
   EXPECT_EQ( next( *p ), Values{} );
   EXPECT_TRUE( p->isGoodInput() );
}

TEST( AbstractForceParserDeathTest, StopsWhenFileOrHeadIsMissing )
{
   // output: what the process prints; nullptr for the opened file without head.
   struct Case { const char* name; const char* text; ABSTRACT_FORCE_TYPE type; const char* output; };
   // Printed after the success line whenever no head of the requested type is found.
   const char* const noHead = "UNKNOWN ABSTRACT_FORCE_TYPE\nCould not find ABSTRACT_FORCE_TYPE type in XML file!\n";
   const Case cases[] = {
      { "missing", nullptr, afBUOYANCY, "^FAILED TO OPEN FILE: missing\\.force\n$" },
      { "empty", "", afBUOYANCY, nullptr },
      { "other-section", "<Buoyancy>\n<1>\n</Buoyancy>\n", afTHRUSTER, nullptr },
      { "tail-only", "</Thruster>\n<1>\n", afTHRUSTER, nullptr },
      { "no-type", "<Buoyancy>\n<Thruster>\n", afNUM_ABSTRACT_FORCE_TYPE, nullptr },
      { "head-after-long-line", nullptr, afBUOYANCY, nullptr },
   };
   NyraTest::ScopedTempDir tmp;
   // Written before the loop because its text is null in the table. A 5000-character line precedes
   // the head, and the head is then not found.
   writeForceFile( "head-after-long-line.force", std::string( 5000, 'x' ) + "\n<Buoyancy>\n<1>\n" );
   for( const auto& c : cases )
   {
      const std::string path = std::string( c.name ) + ".force";
      if( c.text != nullptr )
         writeForceFile( path, c.text );
      const std::string expected = c.output != nullptr
                                      ? std::string( c.output )
                                      : "^Successfully opened Abstract Force File " + path + "\n" + noHead + "$";
      // Each case must end the child with status 255, and the anchored pattern allows no output
      // beyond the expected lines.
      EXPECT_EXIT( openForceFileInChild( path, c.type ), testing::ExitedWithCode( 255 ), expected ) << c.name;
   }
}

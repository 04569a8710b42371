/*
 * Tests NyraConfigurationParser, which parses key=value lines from a file into a map and writes a
 * map back as key=value lines in key order. It also tests NyraConfigurationWithFileName, which
 * pairs such a map with the file it was read from or will be written to. Each test creates a
 * NyraTest::ScopedTempDir before touching any files. writeFile puts raw bytes into a file and
 * readFile reads the text back. A missing file prints a message and yields an empty optional, not
 * an empty map.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "NyraConfigurationParser.h"
#include "NyraTestUtil.h"
#include "NyraUtilities.h"

using Nyra::NyraConfigurationParser;
using Nyra::NyraConfigurationWithFileName;
using Map = NyraConfigurationParser::map_type;

namespace
{

void writeFile( const std::string& path, const std::string& text )
{
   // Binary mode writes the bytes with no line-end translation, so the carriage-return cases reach
   // the parser exactly as written.
   std::ofstream( path, std::ios::binary ) << text;
}

std::string readFile( const std::string& path )
{
   std::string text;
   // gtest's ASSERT macros only work in functions returning void, so EXPECT is used here, with the
   // path added to the failure message.
   EXPECT_TRUE( Nyra::NyraUtilities::readASCIITxtFile( path, text ) ) << path;
   return text;
}

} // namespace

TEST( NyraConfigurationParser, LineRules )
{
   // Each case pairs file text with the map it must parse into. In "basic", "#key=other" is
   // dropped as a comment, "key3" is dropped because it has no '=', and "key2 = two" keeps its
   // blanks as "key2 " and " two".
   struct Case { const char* name; std::string text; Map expected; };
   // These cases fix the parsing rules. A line splits at its first '=' only. A carriage return is
   // removed from a value, even in the middle, but kept in a key. '#' marks a comment only in the
   // first column. Empty keys and empty lines are skipped. A later duplicate key overwrites the
   // earlier one. Non-ASCII bytes pass through unchanged.
   const Case cases[] = {
      { "basic", "key=value\n#key=other\nkey2 = two\nkey3\n",
        { { "key", "value" }, { "key2 ", " two" } } },
      { "split at the first '='", "a=b=c\n", { { "a", "b=c" } } },
      { "CR LF line ends", "a=1\r\nb=2\r\n", { { "a", "1" }, { "b", "2" } } },
      { "CR inside the value, key kept", "a=x\ry\r\nk\r=v\n", { { "a", "xy" }, { "k\r", "v" } } },
      { "later line wins", "a=1\nb=2\na=3\n", { { "a", "3" }, { "b", "2" } } },
      { "empty key and empty line", "=x\n\n\nc=3\n", { { "c", "3" } } },
      { "empty value", "x=\n", { { "x", "" } } },
      { "only the first character makes a comment", " #k=v\n#=z\n", { { " #k", "v" } } },
      { "last line without a line feed", "a=1\nb=2", { { "a", "1" }, { "b", "2" } } },
      { "empty file", "", {} },
      { "bytes taken as they are", "\xEF\xBB\xBFk=\xC3\xA9\n", { { "\xEF\xBB\xBFk", "\xC3\xA9" } } },
   };
   NyraTest::ScopedTempDir tmp;
   for( const auto& c : cases )
   {
      // Every case reuses c.conf. An ofstream opened for output truncates the file, so no case
      // reads an earlier case's lines.
      writeFile( "c.conf", c.text );
      const auto m = NyraConfigurationParser::parseFile( "c.conf" );
      // parseFile returns an optional, and ASSERT stops this case before it dereferences an empty
      // one.
      ASSERT_TRUE( m.has_value() ) << c.name;
      EXPECT_EQ( *m, c.expected ) << c.name;
   }
}

TEST( NyraConfigurationParser, MissingFileReportsAndGivesNoMap )
{
   NyraTest::ScopedTempDir tmp;
   // The missing-file message goes to stdout and names the file exactly as it was passed.
   testing::internal::CaptureStdout();
   const auto m = NyraConfigurationParser::parseFile( "missing.conf" );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "missing.conf not found! Not populating from file.\n" );
   EXPECT_FALSE( m.has_value() );

   testing::internal::CaptureStdout();
   // fromFile prints the same message and also yields no value when the file is missing.
   EXPECT_FALSE( NyraConfigurationWithFileName::fromFile( "missing.conf" ).has_value() );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "missing.conf not found! Not populating from file.\n" );
}

TEST( NyraConfigurationParser, WritesInByteOrderAndReadsBack )
{
   NyraTest::ScopedTempDir tmp;
   const Map m{ { "b", "2" }, { "A", "x = y" }, { "key with blank", "" } };
   // Lines follow map key order, so "A" comes before "b" by byte value. Blanks and '=' inside
   // values are written as they are, and an empty map gives an empty string.
   EXPECT_EQ( NyraConfigurationParser::toString( m ), "A=x = y\nb=2\nkey with blank=\n" );
   EXPECT_EQ( NyraConfigurationParser::toString( {} ), "" );

   // With true, toFile overwrites the file. The map reads back unchanged because no key starts
   // with '#', contains '=' or is empty, and the empty value survives as "key with blank=".
   ASSERT_TRUE( NyraConfigurationParser::toFile( m, "w.conf", true ) );
   EXPECT_EQ( NyraConfigurationParser::parseFile( "w.conf" ), m );
}

TEST( NyraConfigurationParser, OverwriteOrAppend )
{
   NyraTest::ScopedTempDir tmp;
   const Map first{ { "a", "1" } };
   const Map second{ { "b", "2" } };
   ASSERT_TRUE( NyraConfigurationParser::toFile( first, "f.conf", true ) );
   // With false, toFile appends, so the second map's line follows the first's.
   ASSERT_TRUE( NyraConfigurationParser::toFile( second, "f.conf", false ) );
   EXPECT_EQ( readFile( "f.conf" ), "a=1\nb=2\n" );
   ASSERT_TRUE( NyraConfigurationParser::toFile( second, "f.conf", true ) );
   EXPECT_EQ( readFile( "f.conf" ), "b=2\n" );
   // toFile returns false when the directory in the path does not exist.
   EXPECT_FALSE( NyraConfigurationParser::toFile( first, "no/such/dir/f.conf", true ) );
}

TEST( NyraConfigurationWithFileName, FromFileEditAndWriteBack )
{
   NyraTest::ScopedTempDir tmp;
   writeFile( "app.conf", "width=800\n" );
   auto c = NyraConfigurationWithFileName::fromFile( "app.conf" );
   ASSERT_TRUE( c.has_value() );
   EXPECT_EQ( c->getFilename(), "app.conf" );
   EXPECT_EQ( c->m().at( "width" ), "800" );
   c->m()["height"] = "600";
   // toFile(true) writes to the file name kept from fromFile. The output is in key order, so
   // height comes before width.
   ASSERT_TRUE( c->toFile( true ) );
   EXPECT_EQ( readFile( "app.conf" ), "height=600\nwidth=800\n" );
}

TEST( NyraConfigurationWithFileName, EmptyMapAtFileEmptiesTheFile )
{
   NyraTest::ScopedTempDir tmp;
   writeFile( "old.conf", "a=1\n" );
   // make_empty_map_at_file truncates an existing file to zero bytes, and the new.conf call shows
   // that it also creates a file that was missing.
   const auto c = NyraConfigurationWithFileName::make_empty_map_at_file( "old.conf" );
   EXPECT_TRUE( c.m().empty() );
   EXPECT_EQ( c.getFilename(), "old.conf" );
   ASSERT_TRUE( std::filesystem::exists( "old.conf" ) );
   EXPECT_EQ( readFile( "old.conf" ), "" );

   NyraConfigurationWithFileName::make_empty_map_at_file( "new.conf" );
   EXPECT_TRUE( std::filesystem::exists( "new.conf" ) );
}

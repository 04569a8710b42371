/*
 * Tests the NyraUtilities helpers through their public results: text file writing and byte-exact
 * reading, vector list parsing in two modes, string to number and bool forwarders, ordinal and
 * list printers, character and string splitting, trimming, regular expressions, a colour histogram
 * and bilinear interpolation. Table-driven tests pair each input with its expected output, and
 * file tests run inside a ScopedTempDir and use bare file names.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "NyraTestUtil.h"
#include "NyraUtilities.h"

using namespace Nyra;
using Strings = std::vector< std::string >;

namespace
{

// Reads the whole file in binary through rdbuf, independent of readASCIITxtFile, so write results
// are checked without the reader under test.
std::string readFile( const std::string& path )
{
   std::ifstream in( path, std::ios::binary );
   std::stringstream ss;
   ss << in.rdbuf();
   return ss.str();
}

} // namespace

// ---------------------------------------------------------------- files

TEST( NyraUtilities, WriteOverwritesOrAppends )
{
   NyraTest::ScopedTempDir tmp;
   // Overwrite mode: two identical writes leave a single copy.
   ASSERT_TRUE( NyraUtilities::writeASCIITxtFile( "o.txt", "a=1\n", true ) );
   ASSERT_TRUE( NyraUtilities::writeASCIITxtFile( "o.txt", "a=1\n", true ) );
   EXPECT_EQ( readFile( "o.txt" ), "a=1\n" );

   ASSERT_TRUE( NyraUtilities::writeASCIITxtFile( "p.txt", "a=1\n", false ) ); // created
   // Append mode keeps the first write, giving two copies.
   ASSERT_TRUE( NyraUtilities::writeASCIITxtFile( "p.txt", "a=1\n", false ) );
   EXPECT_EQ( readFile( "p.txt" ), "a=1\na=1\n" );

   // The parent directories do not exist and are not created, so the write fails.
   EXPECT_FALSE( NyraUtilities::writeASCIITxtFile( "no/such/dir/x.txt", "x", true ) );
}

TEST( NyraUtilities, ReadIsByteExact )
{
   NyraTest::ScopedTempDir tmp;
   // An empty file, a bare CR LF, and bytes with an embedded NUL and 0xFF; none of these may be
   // altered by text-mode translation.
   const std::vector< std::string > contents = {
      "",
      "\r\n",
      std::string( "a\0b\r\n\xff", 6 ),
   };
   for( const auto& c : contents )
   {
      ASSERT_TRUE( NyraUtilities::writeASCIITxtFile( "r.bin", c, true ) );
      // "old" must be replaced, which shows that an empty file yields an empty string rather than
      // leaving the output as it was.
      std::string got = "old";
      ASSERT_TRUE( NyraUtilities::readASCIITxtFile( "r.bin", got ) );
      EXPECT_EQ( got, c );
   }
}

TEST( NyraUtilities, ReadsLongFilesWhole )
{
   NyraTest::ScopedTempDir tmp;
   // 196625 bytes, more than three 65536-byte blocks; values cycle through 251 so every offset in
   // a block differs.
   std::string big( 3 * 65536 + 17, '\0' );
   for( size_t i = 0; i < big.size(); ++i )
      big[i] = static_cast< char >( i * 31 % 251 );
   ASSERT_TRUE( NyraUtilities::writeASCIITxtFile( "big.bin", big, true ) );
   std::string got;
   ASSERT_TRUE( NyraUtilities::readASCIITxtFile( "big.bin", got ) );
   EXPECT_EQ( got.size(), big.size() );
   EXPECT_EQ( got, big );
}

TEST( NyraUtilities, ReadFailureLeavesTheOutputUntouched )
{
   NyraTest::ScopedTempDir tmp;
   std::string out = "kept";
   EXPECT_FALSE( NyraUtilities::readASCIITxtFile( "missing.txt", out ) );
   // Opening a directory also counts as a failure.
   EXPECT_FALSE( NyraUtilities::readASCIITxtFile( ".", out ) ); // a directory
   EXPECT_EQ( out, "kept" );
}

TEST( NyraUtilities, ReadsFilesThatCannotSeek )
{
   // A /proc file reports a length of 0; the reader takes what it yields.
   std::string out;
   ASSERT_TRUE( NyraUtilities::readASCIITxtFile( "/proc/self/status", out ) );
   EXPECT_NE( out.find( "Name:" ), std::string::npos );
}

TEST( NyraUtilities, VectorListFile )
{
   // Without regexMode, numbers are read as triples across line ends, a partial last triple is
   // dropped and reading stops at the first non-number, keeping whole triples before it. With
   // regexMode, each line gives one vector from its first three numbers, and lines with fewer are
   // skipped.
   struct Case { const char* name; std::string text; bool regexMode; std::vector< Nyra::Vector > expected; };
   const Case cases[] = {
      { "triples, incomplete last dropped", "1 2 3 4 5 6 7", false, { { 1, 2, 3 }, { 4, 5, 6 } } },
      { "stops at a bad token", "1 2 x 4 5 6", false, {} },
      { "keeps what came before a bad token", "1 2 3\n4 5 6 bad 7 8 9", false, { { 1, 2, 3 }, { 4, 5, 6 } } },
      { "lines across line ends", "1\n2\n3", false, { { 1, 2, 3 } } },
      { "one vector per line", "(1.5, -2, 3e2)\nno numbers\n1 2\nx=1 y=2 z=3 w=4", true,
        { { 1.5f, -2, 300 }, { 1, 2, 3 } } },
      { "last line without a line feed; CR LF", "1 2 3\r\n4 5 6", true, { { 1, 2, 3 }, { 4, 5, 6 } } },
      { "a single line across triples is one vector", "1 2 3 4 5 6", true, { { 1, 2, 3 } } },
      { "empty file", "", true, {} },
   };
   NyraTest::ScopedTempDir tmp;
   for( const auto& c : cases )
   {
      ASSERT_TRUE( NyraUtilities::writeASCIITxtFile( "v.txt", c.text, true ) );
      std::vector< Nyra::Vector > got{ { 9, 9, 9 } }; // appended to, never cleared
      EXPECT_TRUE( NyraUtilities::readASCII3DVecListFromFile( "v.txt", got, c.regexMode ) ) << c.name;
      // Each case keeps the sentinel in slot 0, followed by the expected vectors in order.
      ASSERT_EQ( got.size(), c.expected.size() + 1 ) << c.name;
      EXPECT_EQ( got[0], Nyra::Vector( 9, 9, 9 ) );
      for( size_t i = 0; i < c.expected.size(); ++i )
         EXPECT_EQ( got[i + 1], c.expected[i] ) << c.name << " #" << i;
   }

   std::vector< Nyra::Vector > untouched;
   // A missing file returns false and adds nothing.
   EXPECT_FALSE( NyraUtilities::readASCII3DVecListFromFile( "missing.txt", untouched, false ) );
   EXPECT_TRUE( untouched.empty() );
}

// ---------------------------------------------------------------- forwarders

TEST( NyraUtilities, NumberForwardersGiveZeroForNonNumbers )
{
   // Numbers are parsed from the front of the text and trailing characters are ignored.
   EXPECT_EQ( NyraUtilities::toInt( "42abc" ), 42 );
   EXPECT_EQ( NyraUtilities::toInt( std::string( "-7" ) ), -7 );
   EXPECT_EQ( NyraUtilities::toUnsignedInt( std::string_view( "12683" ) ), 12683u );
   EXPECT_FLOAT_EQ( NyraUtilities::toFloat( ".05" ), 0.05f );
   EXPECT_DOUBLE_EQ( NyraUtilities::toDouble( std::string( "-1" ) ), -1.0 );

   struct Case { const char* text; int i; unsigned u; double d; };
   // A leading space or plus sign gives 0; "1e39x" gives 1 as an integer but 1e39 as a double.
   const Case cases[] = {
      { "", 0, 0u, 0.0 },     { "abc", 0, 0u, 0.0 }, { " 1", 0, 0u, 0.0 },
      { "+1", 0, 0u, 0.0 },   { "1e39x", 1, 1u, 1e39 },
   };
   for( const auto& c : cases )
   {
      EXPECT_EQ( NyraUtilities::toInt( c.text ), c.i ) << c.text;
      EXPECT_EQ( NyraUtilities::toUnsignedInt( std::string( c.text ) ), c.u ) << c.text;
      EXPECT_EQ( NyraUtilities::toDouble( std::string_view( c.text ) ), c.d ) << c.text;
   }
   // 1e39 exceeds float's range, so the result is 0 rather than infinity, and a minus sign gives 0
   // for unsigned.
   EXPECT_EQ( NyraUtilities::toFloat( "1e39" ), 0.0f ); // out of float range
   EXPECT_EQ( NyraUtilities::toUnsignedInt( "-1" ), 0u );

   EXPECT_FALSE( NyraUtilities::toBool( "" ) );
   EXPECT_FALSE( NyraUtilities::toBool( std::string( " False" ) ) );
   EXPECT_TRUE( NyraUtilities::toBool( std::string_view( "yes" ) ) );
}

// ---------------------------------------------------------------- text builders

TEST( NyraUtilities, OrdinalForm )
{
   struct Case { int x; const char* expected; };
   // The last two digits decide: 11, 12 and 13, and 111 to 113, take "th". Negatives use their
   // digits with the sign kept, and INT_MIN is handled without overflow.
   const Case cases[] = {
      { 0, "0th" },     { 1, "1st" },       { 2, "2nd" },       { 3, "3rd" },     { 4, "4th" },
      { 11, "11th" },   { 12, "12th" },     { 13, "13th" },     { 21, "21st" },   { 22, "22nd" },
      { 101, "101st" }, { 111, "111th" },   { 112, "112th" },   { 113, "113th" }, { 1013, "1013th" },
      { -1, "-1st" },   { -2, "-2nd" },     { -11, "-11th" },   { -23, "-23rd" },
      { INT_MIN, "-2147483648th" }, { INT_MAX, "2147483647th" },
   };
   NyraUtilities u;
   for( const auto& c : cases )
      EXPECT_EQ( u.toOrdinalForm( c.x ), c.expected );
}

TEST( NyraUtilities, ListPrinters )
{
   GLuint idx[] = { 10, 11, 12, 13, 14 };
   // The third argument groups entries into rows labelled [row, column]; 5 entries in rows of 2
   // leave a partial last row, 0 gives flat labels, and a count of 0 prints nothing.
   EXPECT_EQ( NyraUtilities::printOpenGLIndexList( idx, 5, 2 ),
              "idx[0, 0]=10\nidx[0, 1]=11\nidx[1, 0]=12\nidx[1, 1]=13\nidx[2, 0]=14\n" );
   EXPECT_EQ( NyraUtilities::printOpenGLIndexList( idx, 2, 0 ), "idx[0]=10\nidx[1]=11\n" );
   EXPECT_EQ( NyraUtilities::printOpenGLIndexList( idx, 0, 3 ), "" );

   GLfloat verts[] = { 1, 2, 3, -0.5f, 0, 1e3f, 7, 8, 9 };
   // The count is in vertices of 3 floats, printed with 3 decimals.
   EXPECT_EQ( NyraUtilities::printOpenGLVertexList( verts, 2, 0 ),
              "v[0]=(1.000, 2.000, 3.000)\nv[1]=(-0.500, 0.000, 1000.000)\n" );
   EXPECT_EQ( NyraUtilities::printOpenGLVertexList( verts, 3, 2 ),
              "v[0, 0]=(1.000, 2.000, 3.000)\nv[0, 1]=(-0.500, 0.000, 1000.000)\nv[1, 0]=(7.000, 8.000, 9.000)\n" );

   GLfloat tex[] = { 0.123456f, 12.3456f, 1.0f, 0.5f };
   // Texture coordinates are counted in pairs and printed to 3 significant digits, so 12.3456
   // becomes 12.3 and 1.0 becomes 1.
   EXPECT_EQ( NyraUtilities::printOpenGLTex2DList( tex, 2, 0 ), "t[0]=0.123, 12.3\nt[1]=1, 0.5\n" );
   EXPECT_EQ( NyraUtilities::printOpenGLTex2DList( tex, 2, 1 ), "t[0, 0]=0.123, 12.3\nt[1, 0]=1, 0.5\n" );
}

TEST( NyraUtilities, PrintBytesAndFileNames )
{
   char bytes[] = { 0, 65, static_cast< char >( 255 ) };
   // Each byte is printed as an unsigned value followed by a space, so char 255 prints as 255, not
   // -1.
   EXPECT_EQ( printBytes( bytes, 3 ), "0 65 255 " );
   EXPECT_EQ( printBytes( bytes, 0 ), "" );

   // Everything up to the last forward slash is removed; backslashes are not separators, and a
   // trailing slash leaves "".
   EXPECT_EQ( nyraRemoveLeadingPathFromFileName( "../mm/models/a.obj" ), "a.obj" );
   EXPECT_EQ( nyraRemoveLeadingPathFromFileName( "a.obj" ), "a.obj" );
   EXPECT_EQ( nyraRemoveLeadingPathFromFileName( "dir/" ), "" );
   EXPECT_EQ( nyraRemoveLeadingPathFromFileName( "c:\\x\\a.obj" ), "c:\\x\\a.obj" );
}

// ---------------------------------------------------------------- splitting and trimming

TEST( NyraUtilities, SplitStringByCharacters )
{
   struct Case { std::string text, delimiters; Strings expected; };
   // Each delimiter character splits, runs of delimiters collapse and empty pieces are dropped, so
   // "{key=}" yields only "key"; an empty delimiter set returns the text whole.
   const Case cases[] = {
      { "{width=800}", "{=}", { "width", "800" } },
      { "{key=}", "{=}", { "key" } },
      { "{a==b}", "{=}", { "a", "b" } },
      { "{=}", "{=}", {} },
      { "a,b;;c", ",;", { "a", "b", "c" } },
      { ",a,", ",", { "a" } },
      { "", ",", {} },
      { "abc", "", { "abc" } },
      { "", "", {} },
      { "a", "a", {} },
   };
   for( const auto& c : cases )
      EXPECT_EQ( splitString( c.text, c.delimiters ), c.expected ) << c.text << " by " << c.delimiters;
}

TEST( NyraUtilities, SplitStringByLongerDelimiters )
{
   EXPECT_EQ( splitString( "a::b::::c", Strings{ "::" } ), ( Strings{ "a", "b", "c" } ) );
   EXPECT_EQ( splitString( "x, y;z", Strings{ ", ", ";" } ), ( Strings{ "x", "y", "z" } ) );
   // An empty delimiter is ignored rather than splitting at every character.
   EXPECT_EQ( splitString( "a--b", Strings{ "", "-" } ), ( Strings{ "a", "b" } ) ); // empty delimiter ignored
   EXPECT_EQ( splitString( "abc", Strings{ "" } ), ( Strings{ "abc" } ) );
}

TEST( NyraUtilities, TrimOnlyAsciiWhiteSpace )
{
   struct Case { std::string in, out; };
   // Besides space, tab and line feed, the control bytes 0x00, 0x1F and 0x7F are stripped, while
   // bytes 0x80 and above are kept, so multi-byte UTF-8 characters at either end survive. The
   // literal "\x1f" "a" is split in two because "\x1fa" would be read as a single hex escape.
   const Case cases[] = {
      { "\t abc \n", "abc" },
      { "x", "x" },
      { "   ", "" },
      { "", "" },
      { "a b", "a b" },
      { std::string( "\0\x1f" "a\x7f", 4 ), "a" },
      { "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9" },            // UTF-8 letters at both ends stay
      { " \xE2\x82\xAC ", "\xE2\x82\xAC" },
   };
   for( auto c : cases )
   {
      std::string s = c.in;
      trimStringWhiteSpace( s );
      EXPECT_EQ( s, c.out );
   }
}

// ---------------------------------------------------------------- regular expressions

TEST( NyraUtilities, RegExSplitAndMatch )
{
   // Empty pieces between and before delimiters are kept, a trailing empty piece is not, and empty
   // input gives no pieces.
   EXPECT_EQ( NyraUtilities::regExSplit( "a,b,,c,", "," ), ( Strings{ "a", "b", "", "c" } ) );
   EXPECT_EQ( NyraUtilities::regExSplit( ",a", "," ), ( Strings{ "", "a" } ) );
   EXPECT_EQ( NyraUtilities::regExSplit( "abc", "," ), ( Strings{ "abc" } ) );
   EXPECT_EQ( NyraUtilities::regExSplit( "", "," ), Strings{} );
   EXPECT_EQ( NyraUtilities::regExSplit( "1  2\t3", "\\s+" ), ( Strings{ "1", "2", "3" } ) );

   EXPECT_EQ( NyraUtilities::regExMatchAllOccurrences( "x1y22z333", "[0-9]+" ), ( Strings{ "1", "22", "333" } ) );
   EXPECT_EQ( NyraUtilities::regExMatchAllOccurrences( "none", "[0-9]+" ), Strings{} );
}

TEST( NyraUtilities, InvalidRegExReportsAndGivesNothing )
{
   // Each pattern is malformed; both calls must print a message that starts with "ERROR: " and
   // names the pattern, and return nothing.
   for( const char* bad : { "(", "[a-", "*x", "a{2,1}" } )
   {
      testing::internal::CaptureStdout();
      EXPECT_EQ( NyraUtilities::regExSplit( "a(b", bad ), Strings{} ) << bad;
      EXPECT_EQ( NyraUtilities::regExMatchAllOccurrences( "a(b", bad ), Strings{} ) << bad;
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ( out.rfind( "ERROR: ", 0 ), 0u ) << out;
      EXPECT_NE( out.find( bad ), std::string::npos ) << out;
   }
}

// ---------------------------------------------------------------- image helpers

TEST( NyraUtilities, ColorHistogramCountsEveryChannelInRange )
{
   // Two RGB pixels give six bytes counted together: 0 twice, 1 once, 2 twice and 255 once.
   unsigned char px[] = { 0, 1, 2, 2, 255, 0 };
   const std::vector< int > h = generateColorHistogram( 2, 1, 3, px, 0, 256 );
   ASSERT_EQ( h.size(), 256u );
   std::vector< int > want( 256, 0 );
   want[0] = 2, want[1] = 1, want[2] = 2, want[255] = 1;
   EXPECT_EQ( h, want );
   // Bytes outside [1, 3) are skipped; an empty range gives no entries.
   EXPECT_EQ( generateColorHistogram( 2, 1, 3, px, 1, 3 ), ( std::vector< int >{ 1, 2 } ) );
   EXPECT_TRUE( generateColorHistogram( 2, 1, 3, px, 5, 5 ).empty() );
   EXPECT_TRUE( generateColorHistogram( 2, 1, 3, px, 9, 2 ).empty() );
}

TEST( NyraUtilities, BilinearInterpolationOfFourValues )
{
   // q11 at (0, 0), q21 at (2, 0), q12 at (0, 4), q22 at (2, 4).
   auto at = []( double x, double y ) { return nyraBilinearInterpolation( 1, 3, 2, 10, x, 0, 2, y, 0, 4 ); };
   EXPECT_DOUBLE_EQ( at( 0, 0 ), 1 );
   EXPECT_DOUBLE_EQ( at( 2, 0 ), 2 );
   EXPECT_DOUBLE_EQ( at( 0, 4 ), 3 );
   EXPECT_DOUBLE_EQ( at( 2, 4 ), 10 );
   EXPECT_DOUBLE_EQ( at( 1, 2 ), 4 );
   // Beyond x2 the line along y = 0 continues: 1 + (2 - 1) * 4 / 2 = 3.
   EXPECT_DOUBLE_EQ( at( 4, 0 ), 3 ); // extrapolated
   // A degenerate box interpolates along its other side only.
   EXPECT_DOUBLE_EQ( nyraBilinearInterpolation( 1, 3, 100, 100, 5, 5, 5, 1, 0, 4 ), 1.5 );
   EXPECT_DOUBLE_EQ( nyraBilinearInterpolation( 1, 100, 3, 100, 1, 0, 4, 7, 7, 7 ), 1.5 );
   // Both sides collapse here, so the result is q11 itself.
   EXPECT_DOUBLE_EQ( nyraBilinearInterpolation( 6, 100, 3, 100, 1, 0, 0, 7, 7, 7 ), 6 );
}

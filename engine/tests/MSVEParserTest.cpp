/*
 * Checks MSVEParser, which reads a tile list and returns a grid of corner nodes. The first line is
 * skipped, and each later record is a name R_C.ext followed by left, right, top and bottom, with R
 * and C placing the tile. Helpers write the file by a relative name while a
 * NyraTest::ScopedTempDir is alive, capture what parse prints, and compare every node against one
 * latitude, longitude, texU and texV list indexed by row and column. A good file prints a corner
 * report, while a bad one prints an ERROR line with the quoted path and a reason and gives an
 * empty grid.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MSVEParser.h"
#include "NyraTestUtil.h"

using Nyra::MSVEParser;
using Nyra::TextureDensityDatumLLA;
using Grid = std::vector< std::vector< TextureDensityDatumLLA > >;

namespace
{

// Binary mode keeps the "\r\n" cases byte for byte. The temporary stream flushes and closes at the
// end of the statement.
void writeTileFile( const std::string& path, const std::string& text ) { std::ofstream( path, std::ios::binary ) << text; }

// The grid of the file and what parse printed.
std::pair< Grid, std::string > parseTileFile( const std::string& path )
{
   // Capture starts before parse because parse prints its report or error while it runs.
   testing::internal::CaptureStdout();
   Grid g = MSVEParser().parse( path );
   return { g, testing::internal::GetCapturedStdout() };
}

// Node [i][j] holds (lat[i], lng[j], texU[j], texV[i]): the tiles of the
// files below share their edges, so a node's values follow its row and column.
void expectGrid( const Grid& g, const std::vector< double >& lat, const std::vector< double >& lng,
                 const std::vector< double >& texU, const std::vector< double >& texV, const std::string& what )
{
   // An ASSERT here returns from this helper only, so the calling test goes on with its remaining
   // cases.
   ASSERT_EQ( g.size(), lat.size() ) << what;
   for( size_t i = 0; i < g.size(); ++i )
   {
      ASSERT_EQ( g[i].size(), lng.size() ) << what << " outer entry " << i;
      for( size_t j = 0; j < g[i].size(); ++j )
      {
         // Labels every failure below with the case name and the node index.
         SCOPED_TRACE( what + " node [" + std::to_string( i ) + "][" + std::to_string( j ) + "]" );
         EXPECT_DOUBLE_EQ( g[i][j].lat, lat[i] );
         EXPECT_DOUBLE_EQ( g[i][j].lng, lng[j] );
         EXPECT_DOUBLE_EQ( g[i][j].texU, texU[j] );
         EXPECT_DOUBLE_EQ( g[i][j].texV, texV[i] );
      }
   }
}

// Two rows R of two columns C: left/right edges 10-20 and 20-30, bottom/top
// edges 30-40 (C 1) and 40-50 (C 2).
const char* const twoByTwo = "tile left right top bottom\n"
                             "1_1.png 10 20 40 30\n"
                             "1_2.png 10 20 50 40\n"
                             "2_1.png 20 30 40 30\n"
                             "2_2.png 20 30 50 40\n";

} // namespace

TEST( MSVEParser, DatumConstructorTakesTexVBeforeTexU )
{
   const TextureDensityDatumLLA d( 1, 2, 3, 4 );
   EXPECT_EQ( d.lat, 1 );
   EXPECT_EQ( d.lng, 2 );
   EXPECT_EQ( d.texV, 3 );
   EXPECT_EQ( d.texU, 4 );
   const TextureDensityDatumLLA z;
   EXPECT_EQ( z.lat + z.lng + z.texU + z.texV, 0 );
}

TEST( MSVEParser, TwoByTwoTilesGiveCornerGridAndReport )
{
   NyraTest::ScopedTempDir tmp;
   writeTileFile( "tiles.txt", twoByTwo );
   const auto [g, out] = parseTileFile( "tiles.txt" );
   // C from its largest value down the outer index, R up the inner one.
   expectGrid( g, { 50, 40, 30 }, { 10, 20, 30 }, { 0, 0.5, 1 }, { 1, 0.5, 0 }, "2x2" );
   // The report lists each corner's texU and texV: upper left (0, 1), lower left (0, 0), upper
   // right (1, 1) and lower right (1, 0). The row count is the number of outer entries, here 3.
   EXPECT_EQ( out, "Upper Left tdf: 0 1\n"
                   "Lower left tdf: 0 0\n"
                   "Upper right tdf: 1 1\n"
                   "Lower right tdf: 1 0\n"
                   "Returning tdf with 3 rows fo data\n" );
}

// Every layout gives the twoByTwo grid. Records may be split by any whitespace, end in CR LF or
// come in any order, and names may carry any extension, even an empty one or one with more dots. A
// later duplicate replaces the earlier record (1e1 reads as 10), and the first line is skipped
// even when it looks like a record.
TEST( MSVEParser, RecordLayoutDoesNotChangeTheGrid )
{
   struct Case { const char* name; std::string text; };
   const Case cases[] = {
      { "records on one line, tabs", "h\n1_1.png 10 20 40 30\t1_2.png 10 20 50 40 2_1.png 20 30 40 30 2_2.png 20 30 50 40" },
      { "CR LF line ends", "h\r\n1_1.png 10 20 40 30\r\n1_2.png 10 20 50 40\r\n2_1.png 20 30 40 30\r\n2_2.png 20 30 50 40\r\n" },
      { "any order, blank lines, other extensions",
        "h\n\n2_2.jpeg 20 30 50 40\n1_2. 10 20 50 40\n\n2_1.png.bak 20 30 40 30\n1_1.x 10 20 40 30\n\n" },
      { "later record replaces the earlier one",
        "h\n1_1.png 0 0 0 0\n1_2.png 10 20 50 40\n2_1.png 20 30 40 30\n2_2.png 20 30 50 40\n1_1.png 1e1 2e1 4e1 3e1\n" },
      { "header with a record's look is skipped", "1_1.png 99 99 99 99\n1_1.png 10 20 40 30\n1_2.png 10 20 50 40\n"
                                                  "2_1.png 20 30 40 30\n2_2.png 20 30 50 40\n" },
   };
   NyraTest::ScopedTempDir tmp;
   for( const auto& c : cases )
   {
      writeTileFile( "tiles.txt", c.text );
      const auto [g, out] = parseTileFile( "tiles.txt" );
      expectGrid( g, { 50, 40, 30 }, { 10, 20, 30 }, { 0, 0.5, 1 }, { 1, 0.5, 0 }, c.name );
      // None of these layouts prints an ERROR.
      EXPECT_EQ( out.find( "ERROR" ), std::string::npos ) << c.name << ": " << out;
   }
}

TEST( MSVEParser, NonSquareGridWithSparseAndNegativeIndices )
{
   // R 3 and 8 (left/right 0-10, 10-20); C -1, 0 and 4 (bottom/top 0-10,
   // 10-20, 20-30): 4 outer entries of 3 nodes.
   NyraTest::ScopedTempDir tmp;
   writeTileFile( "tiles.txt", "name l r t b\n"
                               "3_-1.png 0 10 10 0\n3_0.png 0 10 20 10\n3_4.png 0 10 30 20\n"
                               "8_-1.png 10 20 10 0\n8_0.png 10 20 20 10\n8_4.png 10 20 30 20\n" );
   const auto [g, out] = parseTileFile( "tiles.txt" );
   // Sparse and negative C still give one node row per distinct edge, which makes 4 latitude
   // values. texV then steps down by 1/3 from 1 to 0, and texU by 1/2.
   expectGrid( g, { 30, 20, 10, 0 }, { 0, 10, 20 }, { 0, 0.5, 1 }, { 1, 1 - 1.0 / 3, 1 - 2.0 / 3, 0 }, "2x3" );
   // These are substring checks, so the two middle corner lines are not pinned here.
   EXPECT_NE( out.find( "Upper Left tdf: 0 1\n" ), std::string::npos ) << out;
   EXPECT_NE( out.find( "Lower right tdf: 1 0\n" ), std::string::npos ) << out;
   EXPECT_NE( out.find( "Returning tdf with 4 rows fo data\n" ), std::string::npos ) << out;
}

TEST( MSVEParser, UnreadableFilesReportAndGiveEmptyGrid )
{
   struct Case { const char* name; std::string text; const char* reason; };
   const std::string h = "tile left right top bottom\n";
   // Reasons by group: no record after the first line, or a record without four readable numbers
   // (including 1e999, which overflows, and a trailing stray word). A name may also fail to be
   // R_C.ext with in-range decimal integers and no '+'. Finally, rows R whose sets of C differ
   // count as ragged.
   const Case cases[] = {
      { "empty file", "", "no records" },
      { "header only", "tile left right top bottom", "no records" },
      { "header and blank lines", h + "\n \n\t\n", "no records" },
      { "word in place of a number", h + "1_1.png 10 x 40 30\n", "four numbers" },
      { "record cut short", h + "1_1.png 10 20 40 30\n1_2.png 10 20 50\n", "four numbers" },
      { "number out of range", h + "1_1.png 10 20 1e999 30\n", "four numbers" },
      { "stray word after the records", twoByTwo + std::string( "end\n" ), "four numbers" },
      { "name without '_'", h + "11.png 10 20 40 30\n", "R_C.ext" },
      { "name without '.' after '_'", h + "1_1png 10 20 40 30\n", "R_C.ext" },
      { "'.' only before '_'", h + "a.1_1 10 20 40 30\n", "R_C.ext" },
      { "R not a number", h + "a_1.png 10 20 40 30\n", "R_C.ext" },
      { "R empty", h + "_1.png 10 20 40 30\n", "R_C.ext" },
      { "C with trailing letters", h + "1_1x.png 10 20 40 30\n", "R_C.ext" },
      { "C with a sign only", h + "1_-.png 10 20 40 30\n", "R_C.ext" },
      { "R with a '+'", h + "+1_1.png 10 20 40 30\n", "R_C.ext" },
      { "R out of range", h + "99999999999_1.png 10 20 40 30\n", "R_C.ext" },
      { "larger R lacks a C", h + "1_1.png 10 20 40 30\n1_2.png 10 20 50 40\n2_1.png 20 30 40 30\n", "ragged" },
      { "larger R has one more C",
        h + "1_1.png 10 20 40 30\n2_1.png 20 30 40 30\n2_2.png 20 30 50 40\n", "ragged" },
      { "same count, other C",
        h + "1_1.png 10 20 40 30\n1_2.png 10 20 50 40\n2_1.png 20 30 40 30\n2_3.png 20 30 50 40\n", "ragged" },
      { "middle R lacks a C",
        h + "1_1.png 0 1 1 0\n1_2.png 0 1 2 1\n2_2.png 1 2 2 1\n3_1.png 2 3 1 0\n3_2.png 2 3 2 1\n", "ragged" },
   };
   NyraTest::ScopedTempDir tmp;
   for( const auto& c : cases )
   {
      writeTileFile( "bad-tiles.txt", c.text );
      const auto [g, out] = parseTileFile( "bad-tiles.txt" );
      EXPECT_TRUE( g.empty() ) << c.name;
      // rfind from position 0 returns 0 only when the output begins with "ERROR: ".
      EXPECT_EQ( out.rfind( "ERROR: ", 0 ), 0u ) << c.name << ": " << out;
      EXPECT_NE( out.find( "\"bad-tiles.txt\"" ), std::string::npos ) << c.name << ": " << out;
      EXPECT_NE( out.find( c.reason ), std::string::npos ) << c.name << ": " << out;
      // A failed parse prints no corner report at all.
      EXPECT_EQ( out.find( "tdf" ), std::string::npos ) << c.name << ": " << out;
   }
}

TEST( MSVEParser, MissingFileOrFolderReportsAndGivesEmptyGrid )
{
   NyraTest::ScopedTempDir tmp;
   std::filesystem::create_directory( "folder" );
   for( const char* path : { "missing.txt", "folder" } )
   {
      const auto [g, out] = parseTileFile( path );
      EXPECT_TRUE( g.empty() ) << path;
      EXPECT_EQ( out.rfind( "ERROR: ", 0 ), 0u ) << path << ": " << out;
      EXPECT_NE( out.find( std::string( "\"" ) + path + "\"" ), std::string::npos ) << out;
   }
}

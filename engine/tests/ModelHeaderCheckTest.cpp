// The header check before assimp: OFF and PLY counts that cannot fit in the
// file are refused, every file that could hold its counts passes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

#include "ModelHeaderCheck.h"
#include "NyraTestUtil.h"

using namespace Nyra;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace
{

const char* const PLY_HEAD = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                             "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n";

// The ASCII header above followed by body (built out of line: GCC 12 reports a false
// array-bounds overrun for std::string concatenations inlined into the case table).
[[gnu::noinline]] std::string asciiPly( const char* body )
{
   return std::string( PLY_HEAD ) + body;
}

std::string binaryPly( const std::string& vertices, size_t bodyBytes )
{
   return "ply\r\nformat binary_little_endian 1.0\r\ncomment made by hand\r\nelement vertex " + vertices +
          "\r\nproperty float x\r\nproperty float y\r\nproperty float z\r\nelement face 1\r\n"
          "property list uchar int vertex_indices\r\nend_header\r\n" +
          std::string( bodyBytes, '\0' );
}

} // namespace

TEST( ModelHeaderCheck, RefusesCountsThatCannotFitAndPassesTheRest )
{
   NyraTest::ScopedTempDir tmp;
   const struct
   {
      const char* name;
      std::string text;
      const char* refusal; ///< empty: the file passes
   } cases[] = {
      // OFF: the least a vertex or a face takes is one number and a separator.
      { "tri.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", "" },
      { "tight.off", "OFF 3 1\n0\n0\n0\n0", "" },
      { "one_short.off", "OFF 3 2\n0\n0\n0\n0",
        "OFF header declares 3 vertices and 2 faces; they need at least 9 bytes, the 8 bytes" },
      { "huge.off", "OFF\n35353523538 1 0\n0 0 0\n3 0 0 0\n", "OFF header declares 35353523538 vertices and 1 faces" },
      { "comments.off", "# made by hand\nOFF # keyword\n# counts next\n1000 1 0\n0 0 0\n", "1000 vertices and 1 faces" },
      { "prefixed.OFF", "STCN4OFF\n500 1 0\n0 0 0\n", "500 vertices" },
      { "dimension.off", "nOFF 4\n3 1 0\n0 0 0 0\n1 0 0 0\n0 1 0 0\n3 0 1 2\n", "" },
      { "overflow.off", "OFF\n99999999999999999999999999 1 0\n", "declares 18446744073709551615 vertices" },
      { "not_off.off", "solid x\nendsolid x\n", "" },
      { "no_counts.off", "OFF\nabc def\n", "" },
      // PLY: ASCII values take two bytes, binary ones their size; a list at least its count.
      { "tri.ply", asciiPly( "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n" ), "" },
      { "empty_list.ply", asciiPly( "0 0 0 0 0 0 0 0 0 0" ), "" },
      { "short.ply", asciiPly( "0 0 0 0 0 0 0 0 0" ),
        "PLY header declares 3 vertex, 1 face; they need at least 19 bytes, the 17 bytes" },
      { "binary_fits.ply", binaryPly( "3", 3 * 12 + 1 ), "" },
      { "binary_short.ply", binaryPly( "3", 3 * 12 ), "they need at least 37 bytes, the 36 bytes" },
      { "binary_huge.ply", binaryPly( "100000000", 600 ), "PLY header declares 100000000 vertex, 1 face" },
      { "unknown_type.ply", "ply\nformat ascii 1.0\nelement vertex 1000\nproperty quad x\nend_header\n", "" },
      { "no_end.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n", "PLY header has no end_header line" },
      { "cut_line.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty flo", "PLY header has no end_header line" },
      { "end_in_comment.ply", "ply\ncomment end_header\n0 0 0\n", "PLY header has no end_header line" },
      { "not_ply.ply", "solid x\n", "" },
      // Other kinds are not checked.
      { "huge.obj", "OFF\n35353523538 1 0\n", "" },
   };
   for( const auto& c : cases )
   {
      std::ofstream( tmp.file( c.name ), std::ios::binary ) << c.text;
      const std::string why = findImpossibleModelHeaderCounts( tmp.file( c.name ) );
      if( *c.refusal )
         EXPECT_THAT( why, HasSubstr( c.refusal ) ) << c.name;
      else
         EXPECT_THAT( why, IsEmpty() ) << c.name;
   }
   // Paths that are no regular file pass to the importer unread (a pipe would block here).
   ASSERT_EQ( ::mkfifo( tmp.file( "pipe.off" ).c_str(), 0600 ), 0 );
   EXPECT_THAT( findImpossibleModelHeaderCounts( tmp.file( "pipe.off" ) ), IsEmpty() );
   EXPECT_THAT( findImpossibleModelHeaderCounts( tmp.file( "missing.ply" ) ), IsEmpty() );
   // The repository's own PLY passes.
   const std::string repositoryPly = NyraTest::dataDir().append( "models/colored_triangles.ply" );
   EXPECT_THAT( findImpossibleModelHeaderCounts( repositoryPly ), IsEmpty() );
}

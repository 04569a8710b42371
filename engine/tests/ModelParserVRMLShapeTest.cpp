// Reading one VRML 1.0 shape in both dialects, the texture correction and
// malformed input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ModelParserVRMLShape.h"

using namespace Nyra;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{

// Quoted dialect: the texture filename is in quotes and each closing bracket sits on the line of
// the last entry. Four points and six texture points, one per triangle corner. Corners 0 and 3
// both have (0, 0), and corners 2 and 4 both have (1, 1).
const char* const QUOTED = R"(#VRML V1.0 ascii
Separator {
  Texture2 {
    filename "maps/wall.png"
  }
  Coordinate3 { point [
    0 0 0,
    1 0 0,
    1 1 0,
    0 1 0]
  }
  TextureCoordinate2 { point [
    0 0,
    1 0,
    1 1,
    0 0,
    1 1,
    0 1]
  }
  IndexedFaceSet { coordIndex [
    0, 1, 2, -1,
    0, 2, 3, -1]
    textureCoordIndex [
    0, 1, 2, -1,
    3, 4, 5, -1]
  }
}
)";

// Blender dialect: the texture path is unquoted and absolute, lines are tab-indented, every entry
// ends in a comma, and each closing bracket stands on a line of its own. There is one triangle
// over three points.
const char* const BLENDER = "#VRML V1.0 ascii\n"
                            "Separator {\n"
                            "\tTexture2 {\n"
                            "\t\tfilename /home/someone/textures/brick.png\n"
                            "\t}\n"
                            "\tCoordinate3 {\n"
                            "\t\tpoint [\n"
                            "\t\t\t0 0 0,\n"
                            "\t\t\t2 0 0,\n"
                            "\t\t\t2 2 0,\n"
                            "\t\t]\n"
                            "\t}\n"
                            "\tTextureCoordinate2 {\n"
                            "\t\tpoint [\n"
                            "\t\t\t0 0,\n"
                            "\t\t\t1 0,\n"
                            "\t\t\t1 1,\n"
                            "\t\t]\n"
                            "\t}\n"
                            "\tIndexedFaceSet {\n"
                            "\t\tcoordIndex [\n"
                            "\t\t\t0, 1, 2, -1,\n"
                            "\t\t]\n"
                            "\t\ttextureCoordIndex [\n"
                            "\t\t\t0, 1, 2, -1,\n"
                            "\t\t]\n"
                            "\t}\n"
                            "}\n";

// One read's outcome: the shape as read, readModelVrml's return value, and what it printed, so
// message checks need no capture of their own.
struct Read
{
   ModelParserVRMLShape shape;
   bool ok;
   std::string out;
};

// Builds a line reader and a shape over the same model path and scales points by the given factor.
// The shape's first constructor argument is null. Stdout is captured only around readModelVrml, so
// Read::out holds just the messages of reading. The shape is moved into the result.
Read readShape( const std::string& text, const std::string& modelPath = "models/m.wrl",
                const Vector& scale = Vector( 1, 1, 1 ) )
{
   std::istringstream in( text );
   ModelParserVRMLShape::LineReader lines( in, modelPath );
   ModelParserVRMLShape shape( nullptr, modelPath );
   testing::internal::CaptureStdout();
   const bool ok = shape.readModelVrml( lines, scale );
   return Read{ std::move( shape ), ok, testing::internal::GetCapturedStdout() };
}

} // namespace

TEST( ModelParserVRMLShape, QuotedDialect )
{
   // Each coordinate is multiplied by its own factor, so point (1, 1, 0) becomes (2, 3, 0) and a
   // zero stays zero.
   auto r = readShape( QUOTED, "models/m.wrl", Vector( 2, 3, 4 ) );
   ASSERT_TRUE( r.ok );
   EXPECT_FALSE( r.shape.isBlender() );
   EXPECT_THAT( r.shape.getTextureNames(), ElementsAre( "maps/wall.png" ) ); // as written
   // The closing line holds the last point; every point is scaled, none turned or centred.
   EXPECT_THAT( r.shape.getOriginalVertexList(),
                ElementsAre( Vector( 0, 0, 0 ), Vector( 2, 0, 0 ), Vector( 2, 3, 0 ), Vector( 0, 3, 0 ) ) );
   // All six texture points are kept even though there are only four positions.
   EXPECT_EQ( r.shape.getTextureVerticies().size(), 6u );
   EXPECT_THAT( r.shape.getOriginalIndexList(), ElementsAre( 0, 1, 2, 0, 2, 3 ) );
   EXPECT_THAT( r.shape.getTextureCoordIndicies(), ElementsAre( 0, 1, 2, 3, 4, 5 ) );
   // One face per coordIndex line, each ended by -1.
   EXPECT_EQ( r.shape.getFaces().size(), 2u );
   // Averaged normals: every face faces +Z here.
   EXPECT_EQ( r.shape.getNormals().at( 0 ), Vector( 0, 0, 1 ) );
}

TEST( ModelParserVRMLShape, BlenderDialect )
{
   // The model path defaults to models/m.wrl, so the texture is resolved into models/.
   auto r = readShape( BLENDER );
   ASSERT_TRUE( r.ok ) << r.out;
   EXPECT_TRUE( r.shape.isBlender() );
   // The texture's last path component, in the model file's directory.
   EXPECT_THAT( r.shape.getTextureNames(), ElementsAre( "models/brick.png" ) );
   // A model path without a folder: the working directory.
   EXPECT_THAT( readShape( BLENDER, "m.wrl" ).shape.getTextureNames(), ElementsAre( "./brick.png" ) );
   // A closing line of its own adds nothing.
   EXPECT_EQ( r.shape.getOriginalVertexList().size(), 3u );
   EXPECT_EQ( r.shape.getTextureVerticies().size(), 3u );
   EXPECT_THAT( r.shape.getOriginalIndexList(), ElementsAre( 0, 1, 2 ) );
}

// The last point gets a trailing comma and the bracket moves to a line of its own. In the quoted
// dialect that bare line is read as an extra (0, 0, 0) point, which the Blender dialect drops.
TEST( ModelParserVRMLShape, QuotedClosingLineWithoutNumbersAddsTheOrigin )
{
   std::string text = QUOTED;
   // 10 is the length of "    0 1 0]", so the whole original last line is replaced.
   text.replace( text.find( "    0 1 0]" ), 10, "    0 1 0,\n    ]" );
   auto r = readShape( text );
   ASSERT_TRUE( r.ok );
   ASSERT_EQ( r.shape.getOriginalVertexList().size(), 5u );
   EXPECT_EQ( r.shape.getOriginalVertexList()[4], Vector( 0, 0, 0 ) );
}

// readThreeIndices returns true once three leading integers are found, ignores any after them, and
// needs no blanks between them. A token that is not a number reads as 0, as the "a, 1, 2" case
// shows.
TEST( ModelParserVRMLShape, IndexLinesTakeTheirFirstThreeIndices )
{
   const struct
   {
      const char* line;
      bool three;
      std::array< long long, 3 > idx;
   } cases[] = {
      { "0, 1, 2, -1,", true, { 0, 1, 2 } },
      { "\t\t3, 4, 5, 6, -1,", true, { 3, 4, 5 } },
      { "7,8,9]", true, { 7, 8, 9 } },
      { "1, 2", false, {} },
      { "", false, {} },
      { "a, 1, 2", true, { 0, 1, 2 } },
   };
   for( const auto& c : cases )
   {
      // got is zeroed and compared only when three indices were reported.
      std::array< long long, 3 > got{};
      EXPECT_EQ( ModelParserVRMLFace::readThreeIndices( c.line, got ), c.three ) << c.line;
      if( c.three )
      {
         EXPECT_EQ( got, c.idx ) << c.line;
      }
   }
}

// The returned list has one entry per vertex: the corner whose texture point that vertex takes.
// Vertex 3 first appears at corner 5, which gives 0, 1, 2, 5.
TEST( ModelParserVRMLShape, TextureCorrectionSplitsVerticesWithDifferentTexturePoints )
{
   // Quoted fixture: vertex 0 (corners 0 and 3) and vertex 2 (corners 2 and 4)
   // have equal texture points and stay shared.
   auto same = readShape( QUOTED );
   ASSERT_TRUE( same.ok );
   const auto recorded = same.shape.replicateVerticesForTextureCorrection();
   EXPECT_THAT( recorded, ElementsAre( 0, 1, 2, 5 ) );
   EXPECT_THAT( same.shape.getOriginalIndexList(), ElementsAre( 0, 1, 2, 0, 2, 3 ) );

   // Corner 3 (vertex 0) now has (0.5, 0.5): one extra vertex at vertex 0's place.
   std::string text = QUOTED;
   // Only the first 8 characters, "    0 0,", are replaced, so texture point 3 becomes (0.5, 0.5)
   // and the two lines after it stay.
   text.replace( text.find( "    0 0,\n    1 1,\n    0 1]" ), 8, "    0.5 0.5," );
   auto split = readShape( text );
   ASSERT_TRUE( split.ok );
   const auto rec = split.shape.replicateVerticesForTextureCorrection();
   // Vertex 4 is added for corner 3 and recorded as such. Corner 3's index changes from 0 to 4.
   EXPECT_THAT( rec, ElementsAre( 0, 1, 2, 5, 3 ) );
   EXPECT_THAT( split.shape.getOriginalIndexList(), ElementsAre( 0, 1, 2, 4, 2, 3 ) );
   // The new vertex copies both the position and the normal of the vertex it splits from.
   EXPECT_EQ( split.shape.getOriginalVertexList()[4], split.shape.getOriginalVertexList()[0] );
   EXPECT_EQ( split.shape.getNormals().at( 4 ), split.shape.getNormals().at( 0 ) );
}

TEST( ModelParserVRMLShape, MissingSectionsFailTheShape )
{
   // Each keyword line in turn is renamed to an unknown node, and every one of them is required.
   const char* sections[] = { "textureCoordIndex [", "Texture2 {", "Coordinate3 { point [",
                              "TextureCoordinate2 { point [", "IndexedFaceSet { coordIndex [" };
   for( const char* s : sections )
   {
      std::string text = QUOTED;
      text.replace( text.find( s ), std::string( s ).size(), "Nothing {" );
      EXPECT_FALSE( readShape( text ).ok ) << s;
   }
   // Keywords must match whole trimmed lines, blanks inside included.
   std::string spaced = QUOTED;
   // 21 is the length of "Coordinate3 { point [". One extra blank inside is enough to make the
   // line unrecognised.
   spaced.replace( spaced.find( "Coordinate3 { point [" ), 21, "Coordinate3 {  point [" );
   EXPECT_FALSE( readShape( spaced ).ok );
   EXPECT_FALSE( readShape( "" ).ok );
}

// The text is cut every 7 characters from length 0 upward. Cuts at or after the start of the last
// texture index line are not checked, because they may still parse.
TEST( ModelParserVRMLShape, TruncatedFilesFailWithoutReadingPastTheirEnd )
{
   const std::string text = QUOTED;
   for( size_t cut = 0; cut < text.size(); cut += 7 )
   {
      auto r = readShape( text.substr( 0, cut ) );
      // Everything up to the texture index list's last line is needed.
      if( cut < text.find( "3, 4, 5, -1]" ) )
      {
         EXPECT_FALSE( r.ok ) << cut;
      }
   }
}

TEST( ModelParserVRMLShape, OverlongLineIsReportedAndEndsTheReading )
{
   std::string text = QUOTED;
   text.replace( text.find( "    1 0 0," ), 10, "    1 0 0," + std::string( 300, ' ' ) );
   auto r = readShape( text );
   EXPECT_FALSE( r.ok );
   EXPECT_THAT( r.out, HasSubstr( "line 8 is longer than 254 characters" ) );

   // 254 characters are fine.
   std::string fits = QUOTED;
   // 10 + 244 = 254 characters, so the limit includes 254 itself.
   const std::string longest = "    1 0 0," + std::string( 244, ' ' );
   ASSERT_EQ( longest.size(), 254u );
   fits.replace( fits.find( "    1 0 0," ), 10, longest );
   EXPECT_TRUE( readShape( fits ).ok );
}

TEST( ModelParserVRMLShape, BadIndicesAreReportedAndSkipped )
{
   std::string text = QUOTED;
   // The coordinate list gains a line naming vertex 9 (only 0..3 exist) and a line with two
   // indices. Both are skipped, which makes "skipped 2".
   text.replace( text.find( "    0, 2, 3, -1]" ), 16, "    0, 2, 9, -1,\n    1, 2\n    0, 2, 3, -1]" );
   // "50" is past the six texture points, so its line counts as lacking three valid indices. "1,
   // 1, 1" is a third texture line for only two triangles and is ignored.
   text.replace( text.find( "    3, 4, 5, -1]" ), 16, "    3, 4, 50, -1,\n    1, 1, 1]" );
   auto r = readShape( text );
   ASSERT_TRUE( r.ok );
   EXPECT_THAT( r.shape.getOriginalIndexList(), ElementsAre( 0, 1, 2, 0, 2, 3 ) );
   EXPECT_THAT( r.out, HasSubstr( "skipped 2 index line(s)" ) );
   EXPECT_THAT( r.out, HasSubstr( "1 texture index line(s) without three indices inside the texture point list" ) );
   EXPECT_THAT( r.out, HasSubstr( "ignored 1 texture index line(s) beyond the 2 triangles" ) );
}

// The 17 replaced characters are the last two texture lines, so five texture points remain for six
// corners.
TEST( ModelParserVRMLShape, FewerTexturePointsThanCornersGiveZero )
{
   std::string text = QUOTED;
   text.replace( text.find( "    1 1,\n    0 1]" ), 17, "    1 1]" );
   auto r = readShape( text );
   ASSERT_TRUE( r.ok );
   // The mismatch message comes from the correction step, not from reading, so it is captured
   // separately.
   testing::internal::CaptureStdout();
   const auto rec = r.shape.replicateVerticesForTextureCorrection();
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( "5 texture point(s) for 6 triangle corners" ) );
   // Corner 5 points past the five texture points and gets (0, 0).
   EXPECT_EQ( r.shape.textureVertexOfCorner( 5 ), TextureVertex( 0, 0 ) );
   EXPECT_EQ( rec.size(), r.shape.getOriginalVertexList().size() );
}

// Parses up to two numbers and ignores a trailing comma. A missing v is 0, and an unparsable u
// gives (0, 0). Ordering compares u first, then v, and equality is exact.
TEST( ModelParserVRMLShape, TextureVertexFromText )
{
   EXPECT_EQ( TextureVertex( "0.25 0.75," ), TextureVertex( 0.25f, 0.75f ) );
   EXPECT_EQ( TextureVertex( "0.5" ), TextureVertex( 0.5f, 0 ) );
   EXPECT_EQ( TextureVertex( "x 1" ), TextureVertex( 0, 0 ) );
   EXPECT_TRUE( TextureVertex( 0, 1 ) < TextureVertex( 1, 0 ) );
   EXPECT_TRUE( TextureVertex( 0, 0 ) < TextureVertex( 0, 1 ) );
   EXPECT_NE( TextureVertex( 0, 0 ), TextureVertex( 0, 0.0001f ) );
}

// Edge k runs from corner k to corner (k+1) mod 3, and -1 marks no neighbour. Face 0's edge 2
// (2→0) meets face 1's edge 0 (0→2).
TEST( ModelParserVRMLShape, NeighboursAndFlatShadingHelpers )
{
   auto r = readShape( QUOTED );
   ASSERT_TRUE( r.ok );
   r.shape.mapNeighbourhood();
   // Faces (0,1,2) and (0,2,3) share the edge 0-2: edge 2 of the first, edge 0 of the second.
   auto faces = r.shape.getFaces();
   EXPECT_THAT( faces[0].getNeighbours(), ElementsAre( -1, -1, 1 ) );
   EXPECT_THAT( faces[1].getNeighbours(), ElementsAre( 0, -1, -1 ) );
   EXPECT_THAT( r.shape.makeTextureVerticesUnique(), ElementsAre( 0, 1, 2, 5 ) );
   // The count is 2 and the list grows from four to six vertices. That matches one copy each of
   // the two vertices the faces share, 0 and 2.
   EXPECT_EQ( r.shape.duplicateVerticesForFlatShading(), 2 );
   EXPECT_EQ( r.shape.getOriginalVertexList().size(), 6u );
}

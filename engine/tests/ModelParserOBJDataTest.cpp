// The plain-data stage of the OBJ/MTL reader: statements, numbers, vertex
// splitting, fans, materials, and malformed input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "ModelParserOBJData.h"
#include "NyraTestUtil.h"

using namespace Nyra;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{

// Builds a parser for a model named test.obj in dir, with a loader that serves library text from
// files by full path and returns false for any path the map lacks, then parses obj as one whole
// text. Map keys include the directory, as in dir/lib.mtl, because a library is looked up under
// dir plus its mtllib name.
std::unique_ptr< ModelParserOBJData > parseOBJ( const std::string& obj,
                                                const std::map< std::string, std::string >& files = {},
                                                const Vector& scale = Vector( 1, 1, 1 ),
                                                const std::string& dir = "dir/" )
{
   auto d = std::make_unique< ModelParserOBJData >(
      "test.obj", dir, scale, [files]( const std::string& path, std::string& out ) {
         const auto it = files.find( path );
         if( it == files.end() )
            return false;
         out = it->second;
         return true;
      } );
   d->parse( obj );
   return d;
}

// The (u, v) of every texture coordinate, one after another.
std::vector< float > uv( const std::vector< nyraTexture4f >& t )
{
   std::vector< float > out;
   for( const auto& c : t )
   {
      // Every texture coordinate read from an OBJ file must leave its third and fourth components
      // at zero; each one that does not is reported here.
      EXPECT_EQ( c.c, 0 );
      EXPECT_EQ( c.d, 0 );
      out.push_back( c.u );
      out.push_back( c.v );
   }
   return out;
}

// Compares each axis to within 1e-5 and prints both vectors on failure, since centring and scaling
// leave float rounding.
void expectNear( const Vector& a, const Vector& b )
{
   EXPECT_NEAR( a.x, b.x, 1e-5 ) << a.toString() << " vs " << b.toString();
   EXPECT_NEAR( a.y, b.y, 1e-5 ) << a.toString() << " vs " << b.toString();
   EXPECT_NEAR( a.z, b.z, 1e-5 ) << a.toString() << " vs " << b.toString();
}

} // namespace

TEST( ModelParserOBJData, TurnsYUpToZUpCentresAndScales )
{
   // OBJ (x, y, z) becomes engine (x, -z, y), so 0 0 0, 2 4 6 and 2 0 0 turn to (0,0,0), (2,-6,4)
   // and (2,0,0). Their box centre (1,-3,2) is subtracted, which gives the values checked below.
   auto d = parseOBJ( "v 0 0 0\nv 2 4 6\nv 2 0 0\nf 1 2 3\n" );
   ASSERT_EQ( d->getMeshes().size(), 1u );
   const auto& m = d->getMeshes()[0];
   ASSERT_EQ( m.verts.size(), 3u );
   expectNear( m.verts[0], Vector( -1, 3, -2 ) );
   expectNear( m.verts[1], Vector( 1, -3, 2 ) );
   expectNear( m.verts[2], Vector( 1, 3, -2 ) );
   // A triangle a b c is stored as b c a in zero-based mesh numbers, while fileVertex keeps the
   // one-based OBJ numbers.
   EXPECT_THAT( m.indicies, ElementsAre( 1, 2, 0 ) );
   EXPECT_THAT( m.fileVertex, ElementsAre( 1, 2, 3 ) );

   // Scale applies per engine axis after centring; an unused vertex still widens the box.
   auto s = parseOBJ( "v 0 0 0\nv 2 4 6\nv 2 0 0\nv 10 0 0\nf 1 2 3\n", {}, Vector( 1, 2, 3 ) );
   const auto& ms = s->getMeshes()[0];
   ASSERT_EQ( ms.verts.size(), 3u );
   // With v 10 0 0 the box spans x 0..10, so the centre is (5,-3,2). The first vertex centres to
   // (-5,3,-2) and scales by (1,2,3) to (-5,6,-6).
   expectNear( ms.verts[0], Vector( -5, 6, -6 ) );
   expectNear( ms.verts[1], Vector( -3, -6, 6 ) );
}

TEST( ModelParserOBJData, FansFacesAboutTheirFirstVertexAndSkipsShortOnes )
{
   testing::internal::CaptureStdout();
   auto d = parseOBJ( "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 2 0\n"
                      "f 1 2 3 4\nf 1 2\nf\nf 1 3 5\n" );
   const std::string out = testing::internal::GetCapturedStdout();
   ASSERT_EQ( d->getMeshes().size(), 1u );
   const auto& m = d->getMeshes()[0];
   // Quad (2,3,1), (3,4,1) in local numbers, then the triangle (3,5,1).
   EXPECT_THAT( m.indicies, ElementsAre( 1, 2, 0, 2, 3, 0, 2, 4, 0 ) );
   // Mesh vertices are numbered by first use, so OBJ 1..5 map to 0..4 and the last face becomes 2
   // 4 0.
   EXPECT_EQ( m.verts.size(), 5u );
   // Both f 1 2 and the bare f count as too short and add no indices.
   EXPECT_EQ( d->getFaults().facesTooShort, 2u );
   EXPECT_THAT( out, HasSubstr( "skipped 2 face(s) with fewer than three vertices" ) );
}

TEST( ModelParserOBJData, ReadsNumbersLikeAStreamExtraction )
{
   struct Case
   {
      const char* line;
      Vector expected; // before the Y-up turn
   };
   // Each line is the first vertex of a two-vertex file. Reading stops at the first field that
   // fails, leaving it and every later field at zero, and fields past the third are ignored.
   const Case cases[] = {
      { "v 1 2 3", { 1, 2, 3 } },
      { "v +1.5 -2e1 .25", { 1.5f, -20, 0.25f } },
      { "v\t1  \t2   3 4", { 1, 2, 3 } },
      { "v 1.5abc 2 3", { 1.5f, 0, 0 } },  // a field that is not a number zeroes the rest
      { "v 1.5.2 3", { 1.5f, 0.2f, 3 } },  // the rest of a token is read as the next field
      { "v 1e 2 3", { 0, 0, 0 } },         // an exponent mark without digits is no number
      { "v abc 2 3", { 0, 0, 0 } },
      { "v 1 2", { 1, 2, 0 } },
      { "v inf nan 3", { 0, 0, 0 } },
      { "v 1 2 3\r", { 1, 2, 3 } },
   };
   for( const auto& c : cases )
   {
      // The turned value is the offset from a second vertex at the origin.
      const std::string obj = std::string( c.line ) + "\nv 0 0 0\nf 1 2 2\n";
      auto d = parseOBJ( obj );
      ASSERT_EQ( d->getMeshes().size(), 1u ) << c.line;
      const auto& v = d->getMeshes()[0].verts;
      // Both vertices get the same centring, so subtracting the origin vertex cancels it; the
      // scale is one.
      const Vector turned = v[0] - v[1];
      // The expected values are turned to Z-up the same way as the vertices, (x, y, z) to (x, -z,
      // y).
      expectNear( turned, Vector( c.expected.x, -c.expected.z, c.expected.y ) );
   }
}

TEST( ModelParserOBJData, SkipsIndentedLinesAndUnknownStatementsAndReadsLastLineWithoutLineFeed )
{
   auto d = parseOBJ( "# comment\n v 9 9 9\n\tv 9 9 9\ng group\ns 1\no obj\nv 0 0 0\nv 1 0 0\n"
                      "v 0 1 0\nvn 0 0 1\nV 5 5 5\nf 1 2 3" );
   // Only unindented lowercase v lines count. The two indented lines and the uppercase V are
   // skipped, like the comment, group, smoothing and object statements.
   EXPECT_EQ( d->getNumFileVertices(), 3u );
   EXPECT_EQ( d->getNumFileNormals(), 1u );
   ASSERT_EQ( d->getMeshes().size(), 1u );
   EXPECT_EQ( d->getMeshes()[0].indicies.size(), 3u );
}

TEST( ModelParserOBJData, ReportsAndSkipsFacesWithBadVertexReferences )
{
   // Each face is rejected whole: zero, negatives, non-digits, a leading slash, an explicit plus
   // sign, a lone minus, and values far past the vertex count, including 4294967299, which would
   // equal 3 if cut to 32 bits.
   const char* bad[] = { "f 1 2 9", "f 0 1 2", "f -1 -2 -3", "f abc 1 2", "f /1 2 3", "f 1 2 +3",
                         "f 1 2 99999999999999999999", "f 1 2 4294967299", "f 1 2 2147483651", "f 1 2 -",
                         "f 1 2 -2147483648" };
   for( const char* face : bad )
   {
      testing::internal::CaptureStdout();
      // The good face after the bad one keeps a mesh alive, so the check can show that the bad
      // face left no indices.
      auto d = parseOBJ( std::string( "v 0 0 0\nv 1 0 0\nv 0 1 0\n" ) + face + "\nf 1 2 3\n" );
      const std::string out = testing::internal::GetCapturedStdout();
      ASSERT_EQ( d->getMeshes().size(), 1u ) << face;
      EXPECT_EQ( d->getMeshes()[0].indicies.size(), 3u ) << face;
      EXPECT_EQ( d->getFaults().facesWithBadVertex, 1u ) << face;
      EXPECT_THAT( out, HasSubstr( "WARNING: " ) );
      EXPECT_THAT( out, HasSubstr( "outside 1..3" ) );
   }
   // A reference reads the number at the start of each field.
   auto prefixed = parseOBJ( "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1x 0002/ 3/junk/4/5\n" );
   ASSERT_EQ( prefixed->getMeshes().size(), 1u );
   EXPECT_EQ( prefixed->getFaults().facesWithBadVertex, 0u );
   // 1x, 0002/ and 3/junk/4/5 read as 1, 2 and 3. Leading zeros are allowed, and anything after
   // the number, more slashes included, is ignored.
   EXPECT_THAT( prefixed->getMeshes()[0].fileVertex, testing::ElementsAre( 1u, 2u, 3u ) );
   // Faces that refer to vertices defined later in the file are fine.
   auto later = parseOBJ( "f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n" );
   // A face may come before the vertices it names, so references are judged against the file's
   // final vertex count.
   ASSERT_EQ( later->getMeshes().size(), 1u );
   EXPECT_EQ( later->getFaults().facesWithBadVertex, 0u );
   // A file whose every face is bad has no mesh.
   testing::internal::CaptureStdout();
   // With only one vertex, 1 2 3 is invalid, so no face survives and no empty mesh is made. The
   // output is captured only to keep the warning out of the test log.
   auto none = parseOBJ( "v 0 0 0\nf 1 2 3\n" );
   testing::internal::GetCapturedStdout();
   EXPECT_TRUE( none->getMeshes().empty() );
}

TEST( ModelParserOBJData, MaterialsMakeOneMeshEachInNameOrder )
{
   const std::map< std::string, std::string > libs = {
      { "dir/lib.mtl", "newmtl a\nKd 1 0 0\nKa 0.1 0.2 0.3\nnewmtl b\nKs 1 1 1\nd 0.5\n"
                       "newmtl a\nKd 0 1 0\n" },
      { "dir/more.mtl", "newmtl b\nKd 0 0 1\nnewmtl c\nTf 0.2 0.3 0.4\nmap_Kd tex.png\n" },
   };
   auto d = parseOBJ( "mtllib lib.mtl\nmtllib more.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 1\n"
                      "usemtl b\nf 1 2 3\nusemtl a\nf 1 2 3\nusemtl c\nf 1/1 2/2 3/1\nusemtl nowhere\nf 3 2 1\n",
                      libs );
   const auto& meshes = d->getMeshes();
   // One mesh is made per used material, ordered by name rather than by the usemtl order b, a, c,
   // nowhere.
   ASSERT_EQ( meshes.size(), 4u );
   EXPECT_EQ( meshes[0].materialName, "a" );
   EXPECT_EQ( meshes[1].materialName, "b" );
   EXPECT_EQ( meshes[2].materialName, "c" );
   EXPECT_EQ( meshes[3].materialName, "nowhere" );

   const auto& a = meshes[0].material; // the first definition of "a" wins
   EXPECT_FLOAT_EQ( a.Kdr, 1 );
   EXPECT_FLOAT_EQ( a.Kdg, 0 );
   EXPECT_FLOAT_EQ( a.Kag, 0.2f );
   const auto& b = meshes[1].material; // starts from a's values, the first library wins
   EXPECT_FLOAT_EQ( b.Kdr, 1 );
   EXPECT_FLOAT_EQ( b.Kdb, 0 );
   EXPECT_FLOAT_EQ( b.Ksg, 1 );
   // d 0.5 sets all three Tf components to 0.5.
   EXPECT_FLOAT_EQ( b.Tfr, 0.5f );
   EXPECT_FLOAT_EQ( b.Tfb, 0.5f );
   const auto& c = meshes[2].material;
   EXPECT_FLOAT_EQ( c.Tfr, 0.2f );
   EXPECT_EQ( c.map_Kd, "tex.png" );
   // Only c has map_Kd, so only its mesh gets one texture coordinate per vertex; the untextured a
   // gets none.
   EXPECT_EQ( meshes[2].texCoords.size(), meshes[2].verts.size() );
   EXPECT_TRUE( meshes[0].texCoords.empty() );
   const auto& n = meshes[3].material; // undefined name: the defaults
   EXPECT_FLOAT_EQ( n.Kdr, 0 );
   EXPECT_FLOAT_EQ( n.Tfr, 1 );
   EXPECT_TRUE( n.map_Kd.empty() );
}

TEST( ModelParserOBJData, MaterialLibrariesWithCRLFLineEndsMatchTheirNames )
{
   const std::map< std::string, std::string > libs = {
      { "dir/crlf.mtl", "newmtl red\r\nKd 1 0 0\r\nmap_Kd red.png\r\nnewmtl blue\r\nKd 0 0 1\r\n" } };
   auto d = parseOBJ( "mtllib crlf.mtl\r\nv 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nvt 0 0\r\nvt 1 1\r\n"
                      "usemtl red\r\nf 1/1 2/2 3/2\r\nusemtl blue\r\nf 1 2 3\r\n",
                      libs );
   // Trailing carriage returns are dropped from statements, so usemtl red finds newmtl red. Meshes
   // still sort by name, blue before red.
   ASSERT_EQ( d->getMeshes().size(), 2u );
   EXPECT_FLOAT_EQ( d->getMeshes()[0].material.Kdb, 1 ); // blue
   EXPECT_FLOAT_EQ( d->getMeshes()[1].material.Kdr, 1 ); // red
   EXPECT_EQ( d->getMeshes()[1].material.map_Kd, "red.png" );
   EXPECT_EQ( d->getMaterials().count( "red" ), 1u );
}

TEST( ModelParserOBJData, MissingLibraryIsReportedAndReadsAsDefaults )
{
   testing::internal::CaptureStdout();
   auto d = parseOBJ( "mtllib gone.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl m\nf 1 2 3\n" );
   const std::string out = testing::internal::GetCapturedStdout();
   // The library path is the model directory plus the mtllib name; a missing library is reported
   // and parsing goes on.
   EXPECT_THAT( out, HasSubstr( "No such material library as dir/gone.mtl\n" ) );
   ASSERT_EQ( d->getMeshes().size(), 1u );
   EXPECT_FLOAT_EQ( d->getMeshes()[0].material.Kdr, 0 );
}

TEST( ModelParserOBJData, NormalisesTextureCoordinatesToTheFileRange )
{
   const std::map< std::string, std::string > libs = { { "dir/t.mtl", "newmtl t\nmap_Kd t.png\n" } };
   auto d = parseOBJ( "mtllib t.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 2\nvt 0.75 2\n"
                      "usemtl t\nf 1/1 2/2 3/1\n",
                      libs );
   // Face 1/1 2/2 3/1 picks vt 1, 2, 1, so u 0.25 and 0.75 map to 0 and 1.
   ASSERT_EQ( d->getMeshes().size(), 1u );
   // u spans 0..1; every v is equal, so its zero range gives 0.
   EXPECT_THAT( uv( d->getMeshes()[0].texCoords ), ElementsAre( 0, 0, 1, 0, 0, 0 ) );
}

TEST( ModelParserOBJData, SplitsVerticesUsedWithDifferentTextureOrNormalIndices )
{
   const std::map< std::string, std::string > libs = { { "dir/t.mtl", "newmtl t\nmap_Kd t.png\n" } };
   auto d = parseOBJ( "mtllib t.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvt 1 1\n"
                      "usemtl t\nf 1/1 2/2 3/3\nf 2/4 4/4 3/3\n",
                      libs );
   const auto& m = d->getMeshes()[0];
   // Vertex 2 is used with vt 2 and vt 4: two mesh vertices at one position.
   ASSERT_EQ( m.verts.size(), 5u );
   // In the second face, 2/4 becomes a new vertex 3 at the position of OBJ vertex 2, then 4/4
   // becomes 4 and 3/3 reuses 2; in b c a order that face gives 4 2 3.
   EXPECT_THAT( m.fileVertex, ElementsAre( 1, 2, 3, 2, 4 ) );
   expectNear( m.verts[1], m.verts[3] );
   EXPECT_THAT( uv( m.texCoords ), ElementsAre( 0, 0, 1, 0, 0, 1, 1, 1, 1, 1 ) );
   EXPECT_THAT( m.indicies, ElementsAre( 1, 2, 0, 4, 2, 3 ) );

   // Normal indices split too; every differing use gets a vertex of its own,
   // even with a pair split off before; equal pairs stay shared.
   auto n = parseOBJ( "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\n"
                      "f 1/1/1 2/1/1 3/1/1\nf 2/1/2 4/1/1 3/1/1\nf 1/1/1 2/1/2 4/1/1\n" );
   const auto& mn = n->getMeshes()[0];
   // The third face's 2/1/2 matches the pair already split off as vertex 3 but still gets a new
   // vertex 5, so only each vertex's first pair is reused.
   EXPECT_THAT( mn.fileVertex, ElementsAre( 1, 2, 3, 2, 4, 2 ) );
   // A vertex first used without a texture index takes the pair of its next use.
   auto t = parseOBJ( "mtllib t.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                      "usemtl t\nf 1 2 3\nf 1/3 2/2 3/1\n",
                      libs );
   const auto& mt = t->getMeshes()[0];
   EXPECT_EQ( mt.verts.size(), 3u );
   // f 1 2 3 first makes vertices 0..2 without texture indices. The second face fills them in as
   // vt 3, 2, 1 rather than splitting them, so vertex 0 reads (0,1).
   EXPECT_THAT( uv( mt.texCoords ), ElementsAre( 0, 1, 1, 0, 0, 0 ) );
}

TEST( ModelParserOBJData, TexturedVerticesWithoutValidTextureIndexGetZeroAndAreReported )
{
   const std::map< std::string, std::string > libs = { { "dir/t.mtl", "newmtl t\nmap_Kd t.png\n" } };
   testing::internal::CaptureStdout();
   auto d = parseOBJ( "mtllib t.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 1\n"
                      "usemtl t\nf 1/2 2/7 3\n",
                      libs );
   const std::string out = testing::internal::GetCapturedStdout();
   const auto& m = d->getMeshes()[0];
   // 1/2 reads vt 2, which normalises to (1,1). 2/7 names a missing vt and 3 gives none, so both
   // read (0,0).
   EXPECT_THAT( uv( m.texCoords ), ElementsAre( 1, 1, 0, 0, 0, 0 ) );
   // Each such vertex is counted once, and the total appears in one warning.
   EXPECT_EQ( d->getFaults().verticesWithoutTexCoord, 2u );
   EXPECT_THAT( out, HasSubstr( "2 vertex(es) of textured materials have no valid texture coordinate" ) );
}

TEST( ModelParserOBJData, DirectoryOfAModelPath )
{
   // Keeps everything through whichever separator comes last, slash or backslash, the separator
   // included; with no separator the result is empty.
   EXPECT_EQ( ModelParserOBJData::directoryOf( "a/b/c.obj" ), "a/b/" );
   EXPECT_EQ( ModelParserOBJData::directoryOf( "a\\b\\c.obj" ), "a\\b\\" );
   EXPECT_EQ( ModelParserOBJData::directoryOf( "a\\b/c.obj" ), "a\\b/" );
   EXPECT_EQ( ModelParserOBJData::directoryOf( "c.obj" ), "" );
}

TEST( ModelParserOBJData, MaterialLibraryStatementsWithMissingFields )
{
   std::map< std::string, ModelParserOBJData::Material > mats;
   // A nameless newmtl starts no material, an indented statement is skipped, an empty d or map_Kd
   // leaves the defaults, and the last newmtl needs no line feed.
   ModelParserOBJData::parseMaterialLib( "newmtl\nKd 1\nnewmtl x\nKd 1\nd\nmap_Kd\n Kd 1 1 1\nnewmtl y", mats );
   ASSERT_EQ( mats.size(), 2u );
   EXPECT_FLOAT_EQ( mats["x"].Kdr, 1 );
   // Kd with one number sets red and leaves green and blue at zero.
   EXPECT_FLOAT_EQ( mats["x"].Kdg, 0 );
   EXPECT_FLOAT_EQ( mats["x"].Tfr, 1 );
   EXPECT_TRUE( mats["x"].map_Kd.empty() );
   EXPECT_FLOAT_EQ( mats["y"].Kdr, 1 ); // starts from x's values
}

TEST( ModelParserOBJData, StreamedFileReadsLikeTheWholeText )
{
   NyraTest::ScopedTempDir tmp;
   // Lines across the read pieces, one longer than a piece, no final line feed.
   std::string obj = "# " + std::string( 3u << 20, 'x' ) + "\n";
   for( int i = 0; i < 40000; ++i )
      obj += "v " + std::to_string( i ) + " " + std::to_string( i % 7 ) + " 1\n";
   // Faces take consecutive triples from 1: i runs 1, 4, ..., 39997, giving 13333 faces.
   for( int i = 1; i + 2 <= 40000; i += 3 )
      obj += "f " + std::to_string( i ) + " " + std::to_string( i + 1 ) + " " + std::to_string( i + 2 ) + "\n";
   // This final face has no line feed but must still be read from the file's last piece; it is
   // face 13334.
   obj += "f 1 2 40000";
   // Binary mode writes the bytes unchanged, so the file text equals obj exactly.
   std::ofstream( tmp.file( "s.obj" ), std::ios::binary ) << obj;

   // Neither parser has a library loader, and the file has no mtllib.
   ModelParserOBJData whole( "s.obj", "", Vector( 1, 1, 1 ) ), streamed( "s.obj", "", Vector( 1, 1, 1 ) );
   whole.parse( obj );
   ASSERT_TRUE( streamed.parseFile( tmp.file( "s.obj" ) ) );
   ASSERT_EQ( streamed.getMeshes().size(), 1u );
   EXPECT_EQ( streamed.getMeshes()[0].indicies, whole.getMeshes()[0].indicies );
   EXPECT_EQ( streamed.getMeshes()[0].fileVertex, whole.getMeshes()[0].fileVertex );
   // 13333 looped faces plus the last one, three indices each.
   EXPECT_EQ( streamed.getMeshes()[0].indicies.size(), 3u * ( 13333 + 1 ) );

   ModelParserOBJData missing( "gone.obj", "", Vector( 1, 1, 1 ) );
   EXPECT_FALSE( missing.parseFile( tmp.file( "gone.obj" ) ) );
   // parseFile returns false both for a missing file and for a path that is a directory.
   EXPECT_FALSE( missing.parseFile( tmp.path().string() ) ); // a directory
}

// The VRML 1.0 reader on its fixtures: the mesh of the first shape, its
// material and maps, the bump-mapping shader made on the main thread, and
// files it rejects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ManagerModelMultiplicity.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshRenderDataGenerator.h"
#include "ModelMeshSkin.h"
#include "ModelParserVRML.h"
#include "ModelReaderTestUtil.h"

using namespace Nyra;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{

// Runs one parse of the given file through the shared helper. The defaults are smooth shading and
// unit scale. The result holds the reader, the model and the captured output.
auto parseVRML( const std::string& path, MESH_SHADING_TYPE shading = mstSMOOTH,
                const Vector& scale = Vector( 1, 1, 1 ) )
{
   return NyraTest::parseModel< ModelParserVRML >( path, shading, scale );
}

// Copies each named file from the data directory's models folder into the temporary directory.
// copy_file with default options fails if the target already exists.
void copyFixtures( const NyraTest::ScopedTempDir& tmp, std::initializer_list< const char* > names )
{
   for( const char* n : names )
      std::filesystem::copy_file( NyraTest::dataDir() + "models/" + n, tmp.file( n ) );
}

} // namespace

TEST( ModelParserVRML, QuotedDialectWithColourNormalAndSpecularMaps )
{
   NYRA_REQUIRE_GL_AND_TEXTURES();
   ManagerShader::init();
   NyraTest::ScopedTempDir tmp; // the quoted texture path is relative to the working directory
   copyFixtures( tmp, { "vrml_quoted.wrl", "brick_COLOR.png", "brick_NRM.png", "brick_SPEC.png" } );
   auto p = parseVRML( "vrml_quoted.wrl", mstAUTO, Vector( 2, 2, 2 ) );
   ASSERT_NE( p->model, nullptr ) << p->out;
   EXPECT_THAT( p->out, HasSubstr( "Normal Map Loaded 'brick_NRM.png'\n" ) );
   EXPECT_THAT( p->out, HasSubstr( "Specularity Map Loaded 'brick_SPEC.png'\n" ) );
   ASSERT_EQ( p->model->getModelMeshes().size(), 1u );
   const ModelMesh* mesh = p->model->getModelMeshes()[0];

   // Scaled, not turned or centred; vertex 0's second corner has another
   // texture point and is split off.
   auto& g = *mesh->getMeshDataShared()->getRenderDataGenerator();
   // The fifth vertex is a copy of vertex 0 made by the texture correction, and it sits at the
   // origin like vertex 0.
   EXPECT_THAT( *g.getVerts(), ElementsAre( Vector( 0, 0, 0 ), Vector( 2, 0, 0 ), Vector( 2, 2, 0 ), Vector( 0, 2, 0 ),
                                            Vector( 0, 0, 0 ) ) );
   // The second triangle's first corner now uses the split-off vertex 4.
   EXPECT_THAT( *g.getIndicies(), ElementsAre( 0, 1, 2, 4, 2, 3 ) );
   const auto& coords = g.getTexCoords()->front().first;
   ASSERT_EQ( coords.size(), 5u );
   // The split-off vertex carries its own texture point rather than vertex 0's.
   EXPECT_FLOAT_EQ( coords[4].u, 0.5f );
   EXPECT_FLOAT_EQ( coords[3].v, 1 );
   EXPECT_TRUE( g.useTangents );

   const ModelMeshSkin& skin = mesh->getSkin();
   EXPECT_EQ( skin.getMeshShadingType(), mstSMOOTH );
   const auto& set = skin.getMultiTextureSet();
   // The maps are stored in the order colour, normal, specular.
   ASSERT_EQ( set.size(), 3u );
   EXPECT_EQ( set[0].getFileName(), "brick_COLOR.png" );
   EXPECT_EQ( set[1].getFileName(), "brick_NRM.png" );
   EXPECT_EQ( set[2].getFileName(), "brick_SPEC.png" );

   // The bump-mapping shader is left for the main thread.
   const GLSLShader* before = skin.getShader();
   // Exactly one task is handed over, and running it with the model installs the new shader.
   auto tasks = p->reader->takeMainThreadTasks();
   ASSERT_EQ( tasks.size(), 1u );
   // The shader build's output is captured and discarded.
   testing::internal::CaptureStdout();
   tasks[0]( *p->model );
   testing::internal::GetCapturedStdout();
   EXPECT_NE( mesh->getSkin().getShader(), nullptr );
   EXPECT_NE( mesh->getSkin().getShader(), before );
   // The parse result, and with it the model, is destroyed before the shader manager shuts down.
   p.reset();
   ManagerShader::shutdown();
}

TEST( ModelParserVRML, BlenderDialectFirstShapeOnly )
{
   NYRA_REQUIRE_GL_AND_TEXTURES();
   ManagerShader::init();
   const std::string path = NyraTest::dataDir() + "models/vrml_blender.wrl";
   const struct
   {
      MESH_SHADING_TYPE in, out;
   } shading[] = { { mstSMOOTH, mstSMOOTH }, { mstAUTO, mstSMOOTH }, { mstFLAT, mstFLAT }, { mstNONE, mstFLAT } };
   for( const auto& s : shading )
   {
      auto p = parseVRML( path, s.in );
      ASSERT_NE( p->model, nullptr ) << p->out;
      ASSERT_EQ( p->model->getModelMeshes().size(), 1u );
      const ModelMesh* mesh = p->model->getModelMeshes()[0];
      EXPECT_EQ( mesh->getSkin().getMeshShadingType(), s.out );
      // The second shape's point (5, 5, 5) is read and dropped.
      EXPECT_EQ( mesh->getMeshDataShared()->getRenderDataGenerator()->getVerts()->size(), 3u );
      // The texture's last path component, beside the model.
      ASSERT_EQ( mesh->getSkin().getMultiTextureSet().size(), 1u );
      // Only the last component of the file's texture path is kept, joined to the model file's
      // folder.
      EXPECT_EQ( mesh->getSkin().getMultiTextureSet()[0].getFileName(), NyraTest::dataDir() + "models/plain.png" );
      // No shader task is queued for this file.
      EXPECT_TRUE( p->reader->takeMainThreadTasks().empty() );
   }
   ManagerShader::shutdown();
}

TEST( ModelParserVRML, MissingTextureFallsBackToTheDefaultTexture )
{
   NYRA_REQUIRE_GL_AND_TEXTURES();
   ManagerShader::init();
   NyraTest::ScopedTempDir tmp;
   // Only the model is copied, so loading its colour map fails.
   copyFixtures( tmp, { "vrml_quoted.wrl" } ); // without its textures
   auto p = parseVRML( "vrml_quoted.wrl" );
   ASSERT_NE( p->model, nullptr ) << p->out;
   // The failed path names the file inside the temporary directory.
   EXPECT_THAT( p->out, HasSubstr( "Failed to load texture:\n   " + tmp.file( "brick_COLOR.png" ) ) );
   EXPECT_THAT( p->out, HasSubstr( "Using DEFAULT TEX instead" ) );
   const auto& set = p->model->getModelMeshes()[0]->getSkin().getMultiTextureSet();
   ASSERT_EQ( set.size(), 1u );
   // The skin holds exactly the default texture instead of the three maps.
   EXPECT_EQ( set[0].getFileName(), ManagerTex::getDefaultTex().getFileName() );
   EXPECT_TRUE( p->reader->takeMainThreadTasks().empty() );
   p.reset();
   ManagerShader::shutdown();
}

// Needs no GL window: both files fail before anything is loaded. The second file has OBJ content
// under a .WRL name and is still rejected.
TEST( ModelParserVRML, RejectedFiles )
{
   NyraTest::ScopedTempDir tmp;
   auto missing = parseVRML( tmp.file( "none.wrl" ) );
   EXPECT_EQ( missing->model, nullptr );
   // A missing file prints two messages: the file error, then the VRML rejection.
   EXPECT_THAT( missing->out, HasSubstr( ": ERROR: Can't Find File: " + tmp.file( "none.wrl" ) + "\n" ) );
   EXPECT_THAT( missing->out, HasSubstr( "Bad VRML file: " + tmp.file( "none.wrl" ) + "\n" ) );

   auto notVRML = parseVRML( NyraTest::dataDir() + "models/cube_obj_content.WRL" );
   EXPECT_EQ( notVRML->model, nullptr );
   EXPECT_THAT( notVRML->out, HasSubstr( "Bad VRML file: " ) );
}

TEST( ModelParserVRML, CompositeListsJoinEqualPointsOfAllShapes )
{
   // Two shapes sharing an edge (within 0.001): four distinct points.
   const std::string shape = "Texture2 {\n filename \"t.png\"\n}\nCoordinate3 { point [\n%s]\n}\n"
                             "TextureCoordinate2 { point [\n0 0,\n1 0,\n0 1]\n}\n"
                             "IndexedFaceSet { coordIndex [\n0, 1, 2, -1]\ntextureCoordIndex [\n0, 1, 2, -1]\n}\n";
   auto withPoints = [&]( const std::string& pts ) {
      std::string s = shape;
      s.replace( s.find( "%s" ), 2, pts );
      return s;
   };
   // The second shape's (1, 0, 0.0004) lies within 0.001 of (1, 0, 0) and its (0, 1, 0) equals the
   // first shape's. That leaves four distinct points, and the second triangle's indices become 1,
   // 2, 3.
   std::istringstream in( withPoints( "0 0 0,\n1 0 0,\n0 1 0" ) + withPoints( "1 0 0.0004,\n0 1 0,\n1 1 0" ) );
   // The stream is read directly through initFromVRML, so no GL context or file is needed.
   ModelParserVRML reader( "m.wrl", Vector( 1, 1, 1 ), mstSMOOTH );
   testing::internal::CaptureStdout();
   ASSERT_TRUE( reader.initFromVRML( in, "m.wrl", Vector( 1, 1, 1 ) ) );
   testing::internal::GetCapturedStdout();
   EXPECT_EQ( reader.getShapes().size(), 2u );
   EXPECT_EQ( reader.getCompositeVertexList().size(), 4u );
   EXPECT_THAT( reader.getCompositeIndexList(), ElementsAre( 0, 1, 2, 1, 2, 3 ) );
   // This is the centre of the box over the read points: x and y span 0..1 and z spans 0..0.0004,
   // giving z 0.0002.
   EXPECT_EQ( reader.getFixedPoint(), Vector( 0.5f, 0.5f, 0.0002f ) );
}

TEST( ModelParserVRML, IndicesPastTheNarrowTypesStayWhole )
{
   // One face over n points to the last of them: the width follows the
   // largest index, whatever the index count.
   NYRA_REQUIRE_GL_AND_TEXTURES();
   NyraTest::ScopedTempDir tmp;
   const struct
   {
      size_t points;
      GLenum type;
   } cases[] = { { 255, GL_UNSIGNED_BYTE },
                 { 256, GL_UNSIGNED_SHORT },
                 { 65535, GL_UNSIGNED_SHORT },
                 { 65536, GL_UNSIGNED_INT } };
   for( const auto& c : cases )
   {
      const std::string path = tmp.file( std::to_string( c.points ) + ".wrl" );
      {
         std::ofstream f( path );
         f << "#VRML V1.0 ascii\n\nSeparator {\nSeparator {\nTexture2 {\nfilename plain.png\n}\nCoordinate3 {\n"
              "point [\n";
         for( size_t i = 0; i < c.points; ++i )
            f << i << ' ' << i % 7 << " 1,\n";
         // The single face uses the first, middle and last point. All three texture indices point
         // at the only texture point.
         f << "]\n}\nTextureCoordinate2 {\npoint [\n0 0,\n]\n}\nIndexedFaceSet {\ncoordIndex [\n0, "
           << ( c.points - 1 ) / 2 << ", " << c.points - 1 << ", -1,\n]\ntextureCoordIndex [\n0, 0, 0, -1,\n]\n}\n}\n}\n";
      }
      auto p = parseVRML( path );
      ASSERT_NE( p->model, nullptr ) << p->out;
      ModelMeshRenderDataGenerator& g = *p->mesh( 0 )->getMeshDataShared()->getRenderDataGenerator();
      ASSERT_EQ( g.getVerts()->size(), c.points );
      const auto last = static_cast< uint32_t >( c.points - 1 );
      ASSERT_THAT( *g.getIndicies(), ElementsAre( 0u, last / 2, last ) );
      // Checks that every generated index survives its element type and that the type matches the
      // case.
      EXPECT_EQ( NyraTest::expectGeneratedIndicesWhole( g ), c.type ) << c.points;
   }
}

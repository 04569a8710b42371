// The OBJ reader on its fixtures: meshes, generators, materials and texture
// requests; and the texture-seam repairs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "ManagerModelMultiplicity.h"
#include "ManagerTex.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshRenderDataGenerator.h"
#include "ModelMeshSkin.h"
#include "ModelParserOBJ.h"
#include "ModelReaderTestUtil.h"

using namespace Nyra;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Pair;

namespace
{

ModelMeshRenderDataGenerator& generatorOf( ModelMesh* m )
{
   return *m->getMeshDataShared()->getRenderDataGenerator();
}

auto parseOBJ( const std::string& path, MESH_SHADING_TYPE shading = mstSMOOTH )
{
   return NyraTest::parseModel< ModelParserOBJ >( path, shading );
}

void expectColour( const nyraColor4f& c, float r, float g, float b, float a )
{
   EXPECT_FLOAT_EQ( c.r, r );
   EXPECT_FLOAT_EQ( c.g, g );
   EXPECT_FLOAT_EQ( c.b, b );
   EXPECT_FLOAT_EQ( c.a, a );
}

} // namespace

TEST( ModelParserOBJ, TexturedQuadWithACRLFMaterialLibrary )
{
   NYRA_REQUIRE_GL_AND_TEXTURES();
   auto p = parseOBJ( NyraTest::dataDir() + "models/textured_quad.obj", mstAUTO );
   ASSERT_NE( p->model, nullptr ) << p->out;
   const auto& meshes = p->model->getModelMeshes();
   ASSERT_EQ( meshes.size(), 2u ); // "checker", then "red"

   // The quad: turned to Z-up and centred on the box of all five vertices.
   auto& quad = generatorOf( meshes[0] );
   EXPECT_THAT( *quad.getVerts(), ElementsAre( Vector( -1, -0.5f, -1 ), Vector( 1, -0.5f, -1 ), Vector( 1, -0.5f, 1 ),
                                               Vector( -1, -0.5f, 1 ) ) );
   EXPECT_THAT( *quad.getIndicies(), ElementsAre( 1, 2, 0, 2, 3, 0 ) );
   ASSERT_EQ( quad.getTexCoords()->size(), 1u );
   const auto& [coords, target] = quad.getTexCoords()->front();
   EXPECT_EQ( target, static_cast< GLuint >( GL_TEXTURE_2D ) );
   ASSERT_EQ( coords.size(), 4u );
   EXPECT_FLOAT_EQ( coords[2].u, 1 ); // 0.25..0.75 spans 0..1
   EXPECT_FLOAT_EQ( coords[2].v, 1 );
   EXPECT_FLOAT_EQ( coords[0].u, 0 );
   EXPECT_THAT( *quad.getVertIdxToOrigVertIdxMap(),
                ElementsAre( Pair( 0, Pair( 0, 1 ) ), Pair( 1, Pair( 0, 2 ) ), Pair( 2, Pair( 0, 3 ) ),
                             Pair( 3, Pair( 0, 4 ) ) ) );

   // Its material: colours with the "d" alpha, white diffuse under the texture.
   const ModelMeshSkin& checker = meshes[0]->getSkin();
   expectColour( checker.getAmbient(), 0.2f, 0.2f, 0.2f, 0.75f );
   expectColour( checker.getDiffuse(), 1, 1, 1, 0.75f );
   expectColour( checker.getSpecular(), 0.5f, 0.5f, 0.5f, 0.75f );
   EXPECT_FALSE( checker.isUsingColorMaterial() );
   EXPECT_EQ( checker.getMeshShadingType(), mstSMOOTH ); // auto reads as smooth
   ASSERT_EQ( checker.getMultiTextureSet().size(), 1u );
   EXPECT_THAT( checker.getMultiTextureSet()[0].getFileName(), EndsWith( "models/checker.png" ) );

   // The red triangle: no texture coordinates, the skin's own white texture.
   auto& tri = generatorOf( meshes[1] );
   EXPECT_TRUE( tri.getTexCoords()->empty() );
   EXPECT_EQ( tri.getVerts()->size(), 3u );
   EXPECT_THAT( *tri.getVertIdxToOrigVertIdxMap(),
                ElementsAre( Pair( 0, Pair( 1, 1 ) ), Pair( 1, Pair( 1, 2 ) ), Pair( 2, Pair( 1, 5 ) ) ) );
   const ModelMeshSkin& red = meshes[1]->getSkin();
   expectColour( red.getDiffuse(), 1, 0, 0, 1 );
   expectColour( red.getAmbient(), 0, 0, 0, 1 );
   ASSERT_EQ( red.getMultiTextureSet().size(), 1u );
   EXPECT_EQ( red.getMultiTextureSet()[0].getFileName(), ManagerTex::getDefaultWhite2x2Tex().getFileName() );
}

TEST( ModelParserOBJ, MissingFilesAndTextures )
{
   NYRA_REQUIRE_GL_AND_TEXTURES();
   NyraTest::ScopedTempDir tmp;
   auto none = parseOBJ( tmp.file( "nothing.obj" ) );
   EXPECT_EQ( none->model, nullptr );
   EXPECT_EQ( none->out, "No such .OBJ as " + tmp.file( "nothing.obj" ) + " returning NULL.\n" );

   // A texture the manager cannot find shows its default texture; the
   // library and texture sit beside a model named without a folder.
   std::ofstream( tmp.file( "m.obj" ) ) << "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 1\n"
                                           "usemtl gone\nf 1/1 2/2 3/1\n";
   std::ofstream( tmp.file( "m.mtl" ) ) << "newmtl gone\nKd 0.5 0.5 0.5\nmap_Kd gone.png\n";
   auto gone = parseOBJ( "m.obj", mstNONE );
   ASSERT_NE( gone->model, nullptr ) << gone->out;
   const ModelMeshSkin& skin = gone->model->getModelMeshes()[0]->getSkin();
   ASSERT_EQ( skin.getMultiTextureSet().size(), 1u );
   EXPECT_EQ( skin.getMultiTextureSet()[0].getFileName(), ManagerTex::getDefaultTex().getFileName() );
   expectColour( skin.getDiffuse(), 1, 1, 1, 1 );
   EXPECT_EQ( skin.getMeshShadingType(), mstNONE );
}

TEST( ModelParserOBJ, TextureSeamRepairs )
{
   // One triangle with u = 0, 0.8, 0 and v = 1, 0.2, 0.9: both u-seam corners
   // get copies with u = 1 (two passes); the v-seam corner a copy with v = 0.
   ModelMeshRenderDataGenerator g;
   *g.getVerts() = { Vector( 0, 0, 0 ), Vector( 1, 0, 0 ), Vector( 0, 1, 0 ) };
   *g.getIndicies() = { 0, 1, 2 };
   g.getTexCoords()->emplace_back(
      std::vector< nyraTexture4f >{ { 0, 1, 0, 0 }, { 0.8f, 0.2f, 0, 0 }, { 0.0005f, 0.9f, 0, 0 } }, GL_TEXTURE_2D );
   ModelParserOBJ::duplicateVerticesWithUTextureCoordinatesNear0InFacesNear1( &g );
   EXPECT_THAT( *g.getIndicies(), ElementsAre( 4, 1, 3 ) );
   ASSERT_EQ( g.getVerts()->size(), 5u );
   EXPECT_EQ( ( *g.getVerts() )[3], Vector( 0, 1, 0 ) );
   EXPECT_EQ( ( *g.getVerts() )[4], Vector( 0, 0, 0 ) );
   const auto& c = g.getTexCoords()->front().first;
   EXPECT_FLOAT_EQ( c[3].u, 1 );
   EXPECT_FLOAT_EQ( c[3].v, 0.9f );
   EXPECT_FLOAT_EQ( c[4].u, 1 );
   EXPECT_FLOAT_EQ( c[4].v, 1 );

   ModelParserOBJ::duplicateVerticesWithVTextureCoordinatesNear0InFacesNear1( &g );
   // Corner 0 (v = 1) with a corner of v < 0.5: a copy with v = 0.
   EXPECT_THAT( *g.getIndicies(), ElementsAre( 5, 1, 3 ) );
   EXPECT_FLOAT_EQ( g.getTexCoords()->front().first[5].u, 1 );
   EXPECT_FLOAT_EQ( g.getTexCoords()->front().first[5].v, 0 );

   // Without a texture-coordinate set nothing changes.
   ModelMeshRenderDataGenerator bare;
   *bare.getVerts() = { Vector(), Vector(), Vector() };
   *bare.getIndicies() = { 0, 1, 2 };
   ModelParserOBJ::duplicateVerticesWithUTextureCoordinatesNear0InFacesNear1( &bare );
   EXPECT_EQ( bare.getVerts()->size(), 3u );
}

TEST( ModelParserOBJ, IndicesPastTheNarrowTypesStayWhole )
{
   // A fan over n vertices: indices up to n - 1 around each type's limit.
   NyraTest::ScopedTempDir tmp;
   const struct
   {
      size_t n;
      GLenum type; ///< by the index count 3 (n - 2), which passes n - 1
   } cases[] = { { 255, GL_UNSIGNED_SHORT },
                 { 256, GL_UNSIGNED_SHORT },
                 { 65535, GL_UNSIGNED_INT },
                 { 65536, GL_UNSIGNED_INT } };
   for( const auto& [n, type] : cases )
   {
      const std::string path = tmp.file( std::to_string( n ) + ".obj" );
      {
         std::ofstream f( path );
         for( size_t i = 0; i < n; ++i )
            f << "v " << i << ' ' << i % 7 << " 1\n";
         for( size_t k = 2; k < n; ++k )
            f << "f 1 " << k << ' ' << k + 1 << '\n';
      }
      auto p = parseOBJ( path );
      ASSERT_NE( p->model, nullptr ) << p->out;
      ModelMeshRenderDataGenerator& g = generatorOf( p->mesh( 0 ) );
      ASSERT_EQ( g.getVerts()->size(), n );
      ASSERT_EQ( g.getIndicies()->size(), 3 * ( n - 2 ) );
      EXPECT_EQ( NyraTest::expectGeneratedIndicesWhole( g ), type ) << n;
   }
}

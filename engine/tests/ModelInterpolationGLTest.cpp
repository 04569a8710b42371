// Texture coordinates and vertex attributes interpolated at a ray's hit on a
// textured OBJ model, read from the mesh's vertex buffer on a 3.3 core
// context; and each way the interpolations refuse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "ManagerModelMultiplicity.h"
#include "Model.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "ModelParserOBJ.h"
#include "ModelReaderTestUtil.h"
#include "NyraGeometryRayVsFace.h"
#include "SceneTestUtil.h"
#include "WO.h"

using namespace Nyra;
using ::testing::HasSubstr;

namespace
{

std::string captured( const std::function< void() >& f )
{
   testing::internal::CaptureStdout();
   f();
   return testing::internal::GetCapturedStdout();
}

std::string fixture()
{
   std::string path = NyraTest::dataDir();
   path += "models/textured_quad.obj";
   return path;
}

// The fixture's quad (mesh 0, texture coordinates u = (x + 1) / 2 and
// v = (z + 1) / 2 over its corners at y = -0.5, x and z in -1..1, with a
// "tangent" attribute) and the red triangle behind it (mesh 1, no texture
// coordinates), their render data made and uploaded for smooth triangles,
// in a model of their own.
struct TexturedModel
{
   explicit TexturedModel( const std::string& path )
   {
      parsed = NyraTest::parseModel< ModelParserOBJ >( path, mstSMOOTH );
      if( parsed->model == nullptr )
         return;
      auto& meshes = parsed->model->getModelMeshes();
      meshes[0]->getMeshDataShared()->getRenderDataGenerator()->useTangents = true;
      captured( [&] {
         for( ModelMesh* mesh : meshes )
            mesh->getMeshDataShared()->generateRenderData( mstSMOOTH, mrtVBO, GL_TRIANGLES );
         // Client arrays only, for the refusal of a buffer that cannot be mapped.
         meshes[0]->getMeshDataShared()->generateRenderData( mstFLAT, mrtVA, GL_TRIANGLES );
      } );
      model.reset( Model::New( nullptr, new ModelDataShared( *parsed->model ) ) );
   }
   // Shoots straight along y at (x, z) from the given side.
   NyraGeometryRayVsFace hit( float x, float z, float fromY )
   {
      NyraGeometryRayVsFace face;
      Vector out;
      EXPECT_EQ( model->getNearestPointWhereLineIntersectsMe( { x, fromY, z }, { x, -fromY, z }, out, true, false,
                                                              nullptr, &face ),
                 geoSUCCESS );
      return face;
   }
   std::unique_ptr< NyraTest::ParsedModel< ModelParserOBJ > > parsed;
   std::unique_ptr< Model > model; // released before the per-mesh data it shares
};

} // namespace

TEST( ModelInterpolationGL, TextureCoordinateAndAttributeAtAHit )
{
   NYRA_REQUIRE_GL_AND_TEXTURES();
   ManagerModelMultiplicity::init();
   TexturedModel t( fixture() );
   ASSERT_NE( t.model, nullptr ) << t.parsed->out;

   const NyraGeometryRayVsFace face = t.hit( 0.5f, 0, -5 );
   EXPECT_LT( face.compIdxA, 4u ) << "the quad";
   Vector uv( 9, 9, 9 );
   ASSERT_TRUE( t.model->getUVCoordInterpolatedAcrossFace( face, uv ) );
   EXPECT_NEAR( uv.x, 0.75f, 1e-5f );
   EXPECT_NEAR( uv.y, 0.5f, 1e-5f );
   EXPECT_EQ( uv.z, 0 );

   // On corner A: exactly A's coordinate.
   NyraGeometryRayVsFace corner = face;
   corner.contactPt = face.a;
   ASSERT_TRUE( t.model->getUVCoordInterpolatedAcrossFace( corner, uv ) );
   EXPECT_FLOAT_EQ( uv.x, ( face.a.x + 1 ) / 2 );
   EXPECT_FLOAT_EQ( uv.y, ( face.a.z + 1 ) / 2 );
   EXPECT_EQ( uv.z, 0 );

   // The tangent is the same at every corner of the flat quad: its
   // interpolation is that unit vector.
   float tangent[3] = { 9, 9, 9 };
   ASSERT_TRUE( t.model->getPerVertexAttributeInterpolatedAcrossFace( face, "tangent", atVEC3, tangent ) );
   EXPECT_NEAR( std::sqrt( tangent[0] * tangent[0] + tangent[1] * tangent[1] + tangent[2] * tangent[2] ), 1, 1e-4 );
   EXPECT_NEAR( std::abs( tangent[0] ), 1, 1e-4 ) << "along the texture's u, which runs along x";
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( ModelInterpolationGL, RefusalsSayWhyAndLeaveTheOutputAlone )
{
   NYRA_REQUIRE_GL_AND_TEXTURES();
   ManagerModelMultiplicity::init();
   TexturedModel t( fixture() );
   ASSERT_NE( t.model, nullptr ) << t.parsed->out;
   const NyraGeometryRayVsFace quad = t.hit( 0.5f, 0, -5 );
   const NyraGeometryRayVsFace red = t.hit( 0, -0.5f, 5 );
   EXPECT_GE( red.compIdxA, 4u ) << "the red triangle, in front of the quad from this side";

   Vector uv( 9, 9, 9 );
   float out[3] = { 9, 9, 9 };
   struct Case
   {
      const char* what;
      std::function< bool() > call;
      const char* says;
   };
   NyraGeometryRayVsFace unmapped = quad;
   unmapped.compIdxB = 99;
   std::unique_ptr< NyraTest::ListMGL > noData( NyraTest::ListMGL::New( nullptr ) );
   const Case cases[] = {
      { "no texture coordinates", [&] { return t.model->getUVCoordInterpolatedAcrossFace( red, uv ); },
        "no texture coordinates" },
      { "a corner not in the map", [&] { return t.model->getUVCoordInterpolatedAcrossFace( unmapped, uv ); },
        "Could not map composite index list to mesh,idx vertexEntry\n" },
      { "no data", [&] { return noData->getUVCoordInterpolatedAcrossFace( quad, uv ); },
        "Model::getUVCoordOnFace(): this.octreeVerts is nullptr or this.modelData is nullptr\n" },
      { "an unknown attribute",
        [&] { return t.model->getPerVertexAttributeInterpolatedAcrossFace( quad, "colour", atVEC3, out ); },
        "   Could not find Vertex Attribute named 'colour'...\n" },
      { "a two-float attribute",
        [&] { return t.model->getPerVertexAttributeInterpolatedAcrossFace( quad, "tangent", atVEC2, out ); },
        "Only currently supports atVEC3...\n" },
      { "attribute without data",
        [&] { return noData->getPerVertexAttributeInterpolatedAcrossFace( quad, "tangent", atVEC3, out ); },
        "modelData is nullptr" },
   };
   for( const Case& c : cases )
   {
      bool ok = true;
      EXPECT_THAT( captured( [&] { ok = c.call(); } ), HasSubstr( c.says ) ) << c.what;
      EXPECT_FALSE( ok ) << c.what;
   }

   // No render data for the skin's shading type, then render data whose buffer cannot be mapped.
   ModelMeshSkin& skin = t.model->getModelDataShared()->getModelMeshes()[0]->getSkin();
   skin.setMeshShadingType( mstNONE );
   bool ok = true;
   EXPECT_THAT( captured( [&] { ok = t.model->getUVCoordInterpolatedAcrossFace( quad, uv ); } ),
                HasSubstr( "no render data" ) );
   EXPECT_FALSE( ok );
   skin.setMeshShadingType( mstFLAT );
   EXPECT_THAT( captured( [&] { ok = t.model->getUVCoordInterpolatedAcrossFace( quad, uv ); } ),
                HasSubstr( "could not map the mesh's vertex buffer" ) );
   EXPECT_FALSE( ok );
   EXPECT_EQ( uv, Vector( 9, 9, 9 ) );
   EXPECT_EQ( out[0], 9 );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( ModelInterpolationGL, TextureCoordinateOfAFileModelOnlyWhereTheFileHasThem )
{
   // Through the path users take: an object made from an OBJ file, read by
   // the assimp bridge, which writes zero coordinates when the file has none.
   NYRA_REQUIRE_GL_AND_TEXTURES();
   ManagerModelMultiplicity::init();
   NyraTest::ScopedTempDir tmp;
   const std::string quad = "v -1 0 1\nv 1 0 1\nv 1 0 -1\nv -1 0 -1\n";
   std::ofstream( tmp.file( "plain.obj" ) ) << quad << "f 1 2 3 4\n";
   std::ofstream( tmp.file( "mapped.obj" ) ) << quad << "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nf 1/1 2/2 3/3 4/4\n";
   const struct
   {
      const char* file;
      bool answers;
   } cases[] = { { "plain.obj", false }, { "mapped.obj", true } };
   for( const auto& c : cases )
   {
      std::unique_ptr< WO > wo( WO::New( tmp.file( c.file ), Vector( 1, 1, 1 ), mstSMOOTH ) );
      bool loaded = false;
      wo->upon_async_model_loaded( [&] { loaded = true; } );
      const std::string loading = captured( [&] {
         const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 240 );
         while( !loaded && std::chrono::steady_clock::now() < end )
         {
            ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances();
            std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
         }
      } );
      ASSERT_TRUE( loaded ) << loading;
      // The file's y = 0 plane is the engine's z = 0 plane.
      NyraGeometryRayVsFace face;
      Vector at;
      ASSERT_EQ( wo->getModel()->getNearestPointWhereLineIntersectsMe( { 0.5f, 0.25f, 5 }, { 0.5f, 0.25f, -5 }, at,
                                                                      true, false, nullptr, &face ),
                 geoSUCCESS )
         << c.file;
      Vector uv( 9, 9, 9 );
      bool ok = !c.answers;
      const std::string out = captured( [&] { ok = wo->getModel()->getUVCoordInterpolatedAcrossFace( face, uv ); } );
      EXPECT_EQ( ok, c.answers ) << c.file;
      if( c.answers )
      {
         EXPECT_NEAR( uv.x, 0.75f, 1e-5f ) << c.file;
         EXPECT_NEAR( uv.y, 0.625f, 1e-5f ) << c.file; // v = (1 - file z) / 2, file z = -engine y
      }
      else
      {
         EXPECT_THAT( out, HasSubstr( "the mesh has no texture coordinates" ) ) << c.file;
         EXPECT_EQ( uv, Vector( 9, 9, 9 ) ) << c.file;
      }
   }
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

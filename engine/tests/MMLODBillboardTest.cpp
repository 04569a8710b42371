// The level-of-detail billboard: its defaults, texture size and texture
// rotation, the LOD policy that drives it, and on a 2.1 compatibility context
// an impostor that covers the mesh's own pixels after a full update.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Camera.h"
#include "IndexedGeometryQuad.h"
#include "MMLODBillboard.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "Mat4.h"
#include "Model.h"
#include "ModelDataShared.h"
#include "ModelLODPolicyMeshLOD.h"
#include "ModelMesh.h"
#include "NyraFBOUserSpecifiedRenderTarget.h"
#include "NyraGLTestUtil.h"
#include "NyraTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "SceneTestUtil.h"

using namespace Nyra;
using NyraTest::GLContextKind;

namespace
{

using NyraTest::quietly;

// Sets the matrices a test needs without rendering a picture.
class BillboardProbe : public MMLODBillboard
{
public:
   using MMLODBillboard::MMLODBillboard;
   // Raises the base class's protected CopyBillboardMatrixOnNextRender flag. The rotation test
   // raises it only before the first render of each case.
   void copyOnNextRender() { CopyBillboardMatrixOnNextRender = true; }
};

// A camera whose update() leaves its pose alone.
class StillCamera : public Camera
{
public:
   StillCamera() : Camera( nullptr, nullptr ) {}
   // Empty override, so update() keeps the pose the test set. The impostor test fills the matrices
   // itself with updateAllMatriciesAndFrustumInfo.
   void update() override {}
};

// A 2 x 2 x 2 cube centred on the origin, drawn flat (no lighting).
std::unique_ptr< ModelMeshDataShared > cubeData()
{
   // Corner i takes x from bit 0, y from bit 1 and z from bit 2: i = 5 (binary 101) gives (1, -1,
   // 1).
   std::vector< Vector > v;
   for( int i = 0; i < 8; ++i )
      v.emplace_back( i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f );
   const std::vector< uint32_t > idx = { 0, 1, 3, 0, 3, 2, 4, 7, 5, 4, 6, 7, 0, 4, 5, 0, 5, 1,
                                         2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3 };
   // Callers keep the returned data alive while any ModelMesh built from data.get() is in use.
   return NyraTest::meshData( v, idx );
}

class BillboardGL : public ::testing::Test
{
protected:
   void SetUp() override
   {
      if( !NyraTest::hasDisplay() )
         GTEST_SKIP() << "no X display: run GL tests under xvfb-run";
      // The compatibility profile is needed because the impostor test draws through glMatrixMode
      // and glLoadMatrixf, which core profiles lack.
      window = std::make_unique< NyraTest::ScopedGLWindow >( GLContextKind::Compatibility21, false,
                                                               std::vector< std::string >{ NyraTest::sharedMediaArg() } );
      ASSERT_TRUE( window->isOpen() );
      shaders = std::make_unique< NyraTest::ShaderCacheScope >();
      quietly( [] {
         ManagerShader::init();
         ManagerTex::init();
         ManagerModelMultiplicity::init();
      } );
      world = std::make_unique< NyraTest::ScopedTestWorld >();
   }
   void TearDown() override
   {
      // Released in the reverse of SetUp's order, so the window and its GL context outlive the
      // world and the shader cache.
      world.reset();
      shaders.reset();
      window.reset();
   }
   std::unique_ptr< NyraTest::ScopedGLWindow > window;
   std::unique_ptr< NyraTest::ShaderCacheScope > shaders;
   std::unique_ptr< NyraTest::ScopedTestWorld > world;
};

// Treats m as a column-major 4 x 4 matrix and maps (s, t, 0, 1): column 0 times s, plus column 1
// times t, plus elements 12 to 14, with w dropped. The identity maps (1, 0.5) to (1, 0.5, 0).
Vector texPoint( const float* m, float s, float t )
{
   const Mat4 M = [&] {
      Mat4 x;
      x.set( m );
      return x;
   }();
   return Vector( M[0] * s + M[4] * t + M[12], M[1] * s + M[5] * t + M[13], M[2] * s + M[6] * t + M[14] );
}

} // namespace

// Each extent is rounded to the nearest whole pixel after its sign is dropped, and z is ignored:
// 99.6 and -99.6 give 100, 10.5 gives 11, and 0.49 gives 0.
TEST( MMLODBillboard, TextureSizeRoundsTheOnScreenSize )
{
   struct Case
   {
      Vector lxlySS;
      unsigned w, h;
   };
   const Case cases[] = {
      { Vector( 99.6f, 10.2f, 0 ), 100, 10 },
      { Vector( -99.6f, 10.5f, 0 ), 100, 11 },
      { Vector( 0.4f, 0.49f, 0 ), 0, 0 },
   };
   for( const Case& c : cases )
   {
      unsigned w = 1, h = 1;
      MMLODBillboard::textureSizeFor( c.lxlySS, w, h );
      EXPECT_EQ( w, c.w ) << c.lxlySS;
      EXPECT_EQ( h, c.h ) << c.lxlySS;
   }
}

TEST_F( BillboardGL, StartsWithItsDefaultsAndScalesItsQuad )
{
   auto data = cubeData();
   ModelMesh mesh( ModelMeshSkin(), data.get() );
   StillCamera cam;
   Camera* camPtr = &cam;
   MMLODBillboard bb( &mesh, &camPtr, nullptr );
   EXPECT_FALSE( bb.useTextureRotation() );
   EXPECT_FALSE( bb.useTextureFace() );
   // A new billboard has a 1 x 1 texture and an identity texture rotation before any update.
   EXPECT_EQ( bb.getBillboardTex().getWidthInPixels(), 1u );
   EXPECT_EQ( bb.getBillboardTex().getHeightInPixels(), 1u );
   EXPECT_EQ( bb.getQuad()->getXYDim(), Vector( 5, 5, 0 ) ) << "10 x 10";
   EXPECT_EQ( bb.getModelMesh(), &mesh );
   for( int i = 0; i < 16; ++i )
      EXPECT_EQ( bb.getTextureRotationMatrix()[i], Mat4()[i] );

   // Adding (1, 1, 0) takes both the size scale and the texture scale from 1 to 2 in x and y,
   // while z stays 1.
   bb.incrementSizeOfTextureAndScale( Vector( 1, 1, 0 ) );
   EXPECT_EQ( bb.getQuad()->getSizeScale(), Vector( 2, 2, 1 ) );
   EXPECT_EQ( bb.getQuad()->getTextureScale(), Vector( 2, 2, 1 ) );

   // The clone is owned here. It shares the mesh but gets its own texture and starts at scale 1,
   // so the increment above is not carried over.
   std::unique_ptr< ModelMeshLOD > dup( bb.cloneMe() );
   auto* clone = dynamic_cast< MMLODBillboard* >( dup.get() );
   ASSERT_NE( clone, nullptr );
   EXPECT_EQ( clone->getModelMesh(), &mesh );
   EXPECT_NE( clone->getBillboardTex().getGLTex(), bb.getBillboardTex().getGLTex() ) << "a fresh texture";
   EXPECT_EQ( clone->getQuad()->getSizeScale(), Vector( 1, 1, 1 ) );

   // Without a render target the picture is not made, with one message.
   testing::internal::CaptureStdout();
   // Capture begins before the call, and the message is matched as a substring among any other
   // output.
   bb.onFullUpdateLOD();
   const std::string skipped = testing::internal::GetCapturedStdout();
   EXPECT_NE( skipped.find( "MMLODBillboard has no render target" ), std::string::npos ) << skipped;
   EXPECT_EQ( bb.getBillboardTex().getWidthInPixels(), 1u ) << "the previous picture stays";
}

TEST_F( BillboardGL, TheTextureTurnsWithTheCameraRollAboutItsCentre )
{
   auto data = cubeData();
   std::unique_ptr< Model > model(
      Model::New( nullptr, new ModelDataShared( std::vector< ModelMesh* >{ new ModelMesh( ModelMeshSkin(), data.get() ) } ) ) );
   ModelMesh& mesh = *model->getModelDataShared()->getModelMeshes()[0];
   struct Case
   {
      const char* what;
      Vector camPos, up, rolledUp;
      Vector edgeAfter; ///< where texture point (1, 0.5) goes
   };
   // After the roll the world direction that was the picture's up lies to the
   // right on screen: the right edge of the quad must show the picture's top.
   const Case cases[] = {
      { "looking down", Vector( 0, 0, 10 ), Vector( 0, 1, 0 ), Vector( -1, 0, 0 ), Vector( 0.5f, 1, 0 ) },
      { "looking along +Y", Vector( 0, -10, 0 ), Vector( 0, 0, 1 ), Vector( -1, 0, 0 ), Vector( 0.5f, 1, 0 ) },
   };
   for( const Case& c : cases )
   {
      StillCamera cam;
      Camera* camPtr = &cam;
      BillboardProbe bb( &mesh, &camPtr, nullptr );
      cam.setPosition( c.camPos );
      cam.setCameraNormalDirection( c.up );
      cam.setCameraLookAtPoint( Vector( 0, 0, 0 ) );
      // Each up direction is perpendicular to its view direction, for example up (0, 1, 0) for
      // view (0, 0, -1), so the camera should keep it exactly.
      ASSERT_TRUE( cam.getNormalDirection().isEqual( c.up, 1e-5f ) ) << c.what;
      // With the camera unchanged since this flagged render, onUpdateLOD must leave the texture
      // rotation at the identity.
      bb.copyOnNextRender();
      bb.render( cam );
      bb.onUpdateLOD();
      for( int i = 0; i < 16; ++i )
         EXPECT_NEAR( bb.getTextureRotationMatrix()[i], Mat4()[i], 1e-5f ) << c.what << ": no motion, no turn";

      cam.setCameraNormalDirection( c.rolledUp ); // a quarter turn about the view direction
      ASSERT_TRUE( cam.getNormalDirection().isEqual( c.rolledUp, 1e-5f ) ) << c.what;
      bb.render( cam );
      bb.onUpdateLOD();
      const float* m = bb.getTextureRotationMatrix();
      // A fixed centre shows that the turn is about the texture's middle, not its (0, 0) corner.
      EXPECT_TRUE( texPoint( m, 0.5f, 0.5f ).isEqual( Vector( 0.5f, 0.5f, 0 ), 1e-5f ) ) << c.what << ": the centre stays";
      const Vector edge = texPoint( m, 1.0f, 0.5f );
      EXPECT_NEAR( edge.z, 0, 1e-5f ) << c.what << ": the turn stays in the texture plane";
      // The same distance of 0.5 from the centre means a rotation without scaling.
      EXPECT_NEAR( ( edge - Vector( 0.5f, 0.5f, 0 ) ).length(), 0.5f, 1e-5f ) << c.what;
      // Traced: (1, 0.5) is offset (0.5, 0) from the centre, and a quarter turn gives offset (0,
      // 0.5), which is the point (0.5, 1, 0).
      EXPECT_TRUE( edge.isEqual( c.edgeAfter, 1e-5f ) ) << c.what << ": " << edge;
   }
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST_F( BillboardGL, AfterAFullUpdateTheImpostorCoversTheMeshsPixels )
{
   auto data = cubeData();
   ModelMeshSkin skin;
   // A flat red channel of 0.9, about 229 of 255, clears draw's threshold of 40, while the black
   // clear gives 0.
   skin.setMeshShadingType( mstNONE );
   skin.setColor4f( nyraColor4f( 0.9f, 0.2f, 0.1f, 1.0f ) );
   std::unique_ptr< Model > model( Model::New(
      nullptr, new ModelDataShared( std::vector< ModelMesh* >{ new ModelMesh( std::move( skin ), data.get() ) } ) ) );
   model->setPosition( Vector( 1, 0.5f, 0 ) );
   ModelMesh* mesh = model->getModelDataShared()->getModelMeshes()[0];

   StillCamera cam;
   cam.setCameraAspectRatioWidthToHeight( 320.0f / 240.0f );
   cam.setPosition( Vector( -9, 3, 4 ) );
   cam.setCameraLookAtPoint( Vector( 0, 0, 0 ) );
   // StillCamera::update does nothing, so this call is what fills the matrices that draw loads.
   cam.updateAllMatriciesAndFrustumInfo();
   Camera* camPtr = &cam;

   // Renders the model once with the camera's matrices in the fixed-function stacks. It then reads
   // the back buffer and marks a pixel covered when its red byte exceeds 40.
   auto draw = [&] {
      glViewport( 0, 0, 320, 240 );
      glClearColor( 0, 0, 0, 0 );
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
      glEnable( GL_DEPTH_TEST );
      glMatrixMode( GL_PROJECTION );
      glLoadMatrixf( cam.getCameraProjectionMatrix().getPtr() );
      glMatrixMode( GL_MODELVIEW );
      glLoadMatrixf( cam.getCameraViewMatrix().getPtr() );
      quietly( [&] { model->render( cam ); } );
      std::vector< uint8_t > px( 320 * 240 * 4 );
      glReadBuffer( GL_BACK );
      glReadPixels( 0, 0, 320, 240, GL_RGBA, GL_UNSIGNED_BYTE, px.data() );
      std::vector< bool > covered( 320 * 240 );
      for( size_t i = 0; i < covered.size(); ++i )
         covered[i] = px[4 * i] > 40;
      return covered;
   };
   const std::vector< bool > meshPixels = draw();
   const size_t meshCount = std::count( meshPixels.begin(), meshPixels.end(), true );
   ASSERT_GT( meshCount, 500u ) << "the mesh is drawn";

   std::unique_ptr< NyraFBOUserSpecifiedRenderTarget > target( quietly( [] {
      return NyraFBOUserSpecifiedRenderTarget::New();
   } ) );
   auto* bb = new MMLODBillboard( mesh, &camPtr, target.get() );
   mesh->setCurrentLODIndex( mesh->addLOD( bb ) );
   ASSERT_TRUE( mesh->isUsingCurrentLOD( true ) );
   model->setModelLODPolicy( new ModelLODPolicyMeshLOD( model.get() ) );
   const std::vector< bool > impostorPixels = draw(); // the first draw makes the picture
   // More than 10 pixels per side shows that the texture grew from its 1 x 1 start.
   EXPECT_GT( bb->getBillboardTex().getWidthInPixels(), 10u );
   EXPECT_GT( bb->getBillboardTex().getHeightInPixels(), 10u );
   EXPECT_FALSE( bb->isFullUpdatePending() );

   // Pixels that differ lie on the mesh's outline (a neighbour differs there too).
   size_t differing = 0, inner = 0;
   // The one-pixel border is skipped, and the clamp below keeps neighbours in range: x = 1 with dx
   // = -2 reads column 0.
   for( int y = 1; y < 239; ++y )
      for( int x = 1; x < 319; ++x )
      {
         const size_t i = static_cast< size_t >( y ) * 320 + x;
         if( meshPixels[i] == impostorPixels[i] )
            continue;
         ++differing;
         bool edge = false;
         for( int dy = -2; dy <= 2 && !edge; ++dy )
            for( int dx = -2; dx <= 2 && !edge; ++dx )
            {
               const int xx = std::clamp( x + dx, 0, 319 ), yy = std::clamp( y + dy, 0, 239 );
               // A differing pixel counts as on the outline when any pixel within two steps in x
               // and y has the other coverage.
               edge = meshPixels[static_cast< size_t >( yy ) * 320 + xx] != meshPixels[i];
            }
         if( !edge )
            ++inner;
      }
   EXPECT_EQ( inner, 0u ) << differing << " pixels differ of " << meshCount;
   // Fewer than a tenth of the mesh's pixels: with meshCount 600, at most 59 may differ.
   EXPECT_LT( differing, meshCount / 10 );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

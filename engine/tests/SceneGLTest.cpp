// World objects and models on real contexts (core and compatibility): file
// models through the model cache, Model::render's blending, depth-write and
// matrix-stack steps read back from GL, the world axes, the pick paths of
// the code-built models, the world list's drawing pass with its GL-error
// drains, the joint gizmo, and the camera's frustum.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/core.h>

#include "Axes.h"
#include "IndexedGeometryAxes.h"
#include "MGLBoundingShell.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "Model.h"
#include "ModelDataShared.h"
#include "ModelLODPolicy.h"
#include "ModelMesh.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestUtil.h"
#include "NyraUtil_matrix.h"
#include "OrthoViewTestUtil.h"
#include "SceneTestUtil.h"
#include "WO.h"
#include "WOGJoint.h"
#include "WorldList.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;
using ::testing::HasSubstr;

namespace
{

using NyraTest::Rgba;

// The strongest value of a channel within 3 pixels of (x, y), with the other two channels' sum there.
std::pair< int, int > channelNear( int x, int y, int channel )
{
   std::pair< int, int > best{ 0, 0 };
   for( int dy = -3; dy <= 3; ++dy )
      for( int dx = -3; dx <= 3; ++dx )
      {
         const Rgba p = pixelAt( x + dx, y + dy );
         if( p[channel] > best.first )
            best = { p[channel], p[( channel + 1 ) % 3] + p[( channel + 2 ) % 3] };
      }
   return best;
}

Mat4 readMatrix( GLenum which )
{
   Mat4 m;
   glGetFloatv( which, m.getPtr() );
   return m;
}

// Records the GL state it finds while the model hands its drawing over.
class ProbePolicy : public ModelLODPolicy
{
public:
   void renderWithLOD( std::set< ModelMesh* >&, const Mat4&, const Mat4&, const Camera& ) override
   {
      ++calls;
      blend = glIsEnabled( GL_BLEND ) == GL_TRUE;
      GLboolean mask = GL_FALSE;
      glGetBooleanv( GL_DEPTH_WRITEMASK, &mask );
      depthWrites = mask == GL_TRUE;
      if( ManagerOpenGLState::isGLContextProfileCompatibility() )
         modelView = readMatrix( GL_MODELVIEW_MATRIX );
   }
   int calls = 0;
   bool blend = false, depthWrites = false;
   Mat4 modelView;
};

class SceneGL : public ::testing::TestWithParam< GLContextKind >
{
protected:
   void SetUp() override
   {
      // Camera 5 units in front of the origin looking down -Z; an orthographic
      // view of 4 x 4 units over the 320 x 240 window.
      NyraTest::setOrthoCamera( cam, proj );
   }

   static void startManagers()
   {
      ManagerShader::init();
      ManagerTex::init();
      ManagerModelMultiplicity::init();
   }

   // Fixed-function matrices on compatibility contexts, the camera block and
   // one white light from the eye on 3.2+.
   void prepareState()
   {
      glViewport( 0, 0, 320, 240 );
      glDisable( GL_DEPTH_TEST );
      glDisable( GL_CULL_FACE );
      glClearColor( 0, 0, 0, 1 );
      glClear( GL_COLOR_BUFFER_BIT );
      if( ManagerOpenGLState::isGLContextProfileCompatibility() )
      {
         NyraTest::loadFixedFunctionMatrices( proj, cam.getCameraViewMatrix() );
         glDisable( GL_LIGHTING );
      }
      if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
         return;
      blocks.bind( cam.getCameraViewMatrix(), proj );
   }

   void TearDown() override
   {
      blocks.release();
   }

   NyraTest::ScopedTestWorld testWorld; // models with data report their moves to the world list
   NyraTest::FixedCamera cam;
   float proj[16] = {};
   NyraTest::CameraLightBlocks blocks;
};

// Logs its drawing passes; raises one GL error per pass when asked to.
class GLLoggingWO : public WO
{
public:
   static GLLoggingWO* New( std::vector< std::string >* log, const std::string& label, RENDER_ORDER_TYPE type,
                            const Vector& position, bool raisesError = false )
   {
      auto* wo = new GLLoggingWO();
      wo->setModel( NyraTest::ListMGL::New( wo ) );
      wo->log = log;
      wo->setLabel( label );
      wo->renderOrderType = type;
      wo->setPosition( position );
      wo->raisesError = raisesError;
      return wo;
   }
   void render( const Camera& ) override { pass( label ); }
   void renderSelection( const Camera& ) override { pass( "pick " + label ); }
   std::vector< std::string >* log = nullptr;
   bool raisesError = false;

private:
   void pass( const std::string& what )
   {
      log->push_back( what );
      if( raisesError )
         glEnable( 0x0BAD ); // GL_INVALID_ENUM
   }
};

size_t countOf( const std::string& text, const std::string& what )
{
   size_t n = 0;
   for( size_t at = text.find( what ); at != std::string::npos; at = text.find( what, at + 1 ) )
      ++n;
   return n;
}

INSTANTIATE_TEST_SUITE_P( Contexts, SceneGL,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility33,
                                             GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

} // namespace

TEST_P( SceneGL, FileModelsArriveThroughTheCacheEachWithItsOwnCopyOnce )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTempDir tmp;
   std::ofstream( tmp.file( "quad.obj" ) ) << "v -1 0 1\nv 1 0 1\nv 1 0 -1\nv -1 0 -1\nvn 0 1 0\nf 1//1 2//1 3//1 4//1\n";
   startManagers();
   prepareState();
   {
      testing::internal::CaptureStdout();
      std::unique_ptr< WO > a( WO::New( "quad.obj", Vector( 1, 1, 1 ), mstFLAT ) );
      std::unique_ptr< WO > b( WO::New( "quad.obj", Vector( 1, 1, 1 ), mstFLAT ) );
      int ranA = 0, ranB = 0;
      a->upon_async_model_loaded( [&] { ++ranA; } );
      b->upon_async_model_loaded( [&] { ++ranB; } );
      EXPECT_EQ( a->getModel()->getModelDataShared(), nullptr ) << "never inside New";
      a->setPosition( Vector( 0.5f, 0, 0 ) ); // in force once the data is there
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 20 );
      while( ( ranA == 0 || ranB == 0 ) && std::chrono::steady_clock::now() < end )
      {
         ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances();
         std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
      }
      for( int frame = 0; frame < 3; ++frame )
         ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances();
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_THAT( out, HasSubstr( "You are async loading a model\n" ) ) << "the second request waits for the first";
      EXPECT_EQ( ranA, 1 );
      EXPECT_EQ( ranB, 1 );
      ModelDataShared* da = a->getModel()->getModelDataShared();
      ModelDataShared* db = b->getModel()->getModelDataShared();
      ASSERT_NE( da, nullptr );
      ASSERT_NE( db, nullptr );
      EXPECT_NE( da, db ) << "each object has its own copy";
      ASSERT_EQ( da->getModelMeshes().size(), 1u );
      EXPECT_EQ( da->getModelMeshes()[0]->getParentModel(), a->getModel() );
      EXPECT_EQ( db->getModelMeshes()[0]->getParentModel(), b->getModel() );
      EXPECT_EQ( da->getModelMeshes()[0]->getMeshDataShared(), db->getModelMeshes()[0]->getMeshDataShared() );
      EXPECT_EQ( ManagerModelMultiplicity::getModels().begin()->first.getInstanceCount(), 2u );
      EXPECT_EQ( a->getModel()->getFileName(), "quad.obj" );
      EXPECT_EQ( a->getFaceCountIncludingChildren(), 2u );
      EXPECT_EQ( a->getPosition(), Vector( 0.5f, 0, 0 ) );

      EXPECT_EQ( da->getBoundingBox().getlxlylz(), Vector( 2, 2, 0 ) ) << "the reader turns the file's Y-up frame to Z-up";
      // Drawn at x = 0.5: covers the window's middle, not its left edge.
      testing::internal::CaptureStdout();
      a->render( cam );
      testing::internal::GetCapturedStdout();
      EXPECT_NE( pixelAt( 200, 120 ), ( Rgba{ 0, 0, 0, 255 } ) );
      EXPECT_EQ( pixelAt( 10, 120 ), ( Rgba{ 0, 0, 0, 255 } ) );
      EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );

      // Picking draws the mesh in the object's id colour.
      GLubyte r = 0, g = 0, bl = 0;
      a->convertIDtoUniqueColor( r, g, bl );
      glClear( GL_COLOR_BUFFER_BIT );
      a->renderSelection( cam );
      EXPECT_EQ( pixelAt( 200, 120 ), ( Rgba{ r, g, bl, 255 } ) );
      EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   }
   ManagerModelMultiplicity::shutdown();
}

TEST_P( SceneGL, RenderSetsAndRestoresBlendingDepthWritesAndTheMatrixStack )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   prepareState();
   const bool compat = ManagerOpenGLState::isGLContextProfileCompatibility();
   struct Case
   {
      bool blending, depthMask, shadowMap;
      bool blendInside, depthInside;
      bool depthBefore, depthAfter;
   };
   const Case cases[] = {
      { true, true, false, true, true, false, true },
      { false, true, false, false, true, true, true },
      { true, false, false, true, false, true, true },
      { false, false, true, false, false, false, false }, // shadow map: the depth mask is left alone
      { true, false, true, true, true, true, true },
   };
   std::unique_ptr< Model > m( Model::New( nullptr ) );
   auto* probe = new ProbePolicy;
   m->setModelLODPolicy( probe );
   m->setPosition( Vector( 1, 2, 3 ) );
   m->rotateAboutGlobalZ( 0.5f );
   m->setScale( Vector( 2, 2, 2 ) );
   for( const Case& c : cases )
   {
      m->isUsingBlending( c.blending );
      m->isUsingDepthMask( c.depthMask );
      cam.isRenderingToShadowMap( c.shadowMap );
      glDisable( GL_BLEND );
      glDepthMask( c.depthBefore ? GL_TRUE : GL_FALSE );
      m->render( cam );
      EXPECT_EQ( probe->blend, c.blendInside ) << c.blending << c.depthMask << c.shadowMap;
      EXPECT_EQ( probe->depthWrites, c.depthInside ) << c.blending << c.depthMask << c.shadowMap;
      EXPECT_TRUE( glIsEnabled( GL_BLEND ) ) << "blending is on afterwards";
      GLboolean mask = GL_FALSE;
      glGetBooleanv( GL_DEPTH_WRITEMASK, &mask );
      EXPECT_EQ( mask == GL_TRUE, c.depthAfter ) << c.blending << c.depthMask << c.shadowMap;
      if( compat )
      {
         EXPECT_TRUE( probe->modelView.isEqual( cam.getCameraViewMatrix() * m->getModelMatrix(), 1e-5f ) );
         EXPECT_EQ( readMatrix( GL_MODELVIEW_MATRIX ), cam.getCameraViewMatrix() ) << "the stack is popped";
         GLint mode = 0;
         glGetIntegerv( GL_MATRIX_MODE, &mode );
         EXPECT_EQ( mode, GL_MODELVIEW );
      }
   }
   EXPECT_EQ( probe->calls, 5 );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST_P( SceneGL, AxesDrawRedGreenAndBlueFromTheOrigin )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   prepareState();
   Axes::axes = IndexedGeometryAxes::New( 1.5f );
   if( ManagerOpenGLState::isGLContextProfileCompatibility() )
   {
      glEnable( GL_TEXTURE_2D );
      glEnable( GL_LIGHTING );
   }
   Axes::showAxes( cam );
   // The window's centre is the origin; 80 pixels per unit.
   const auto red = channelNear( 160 + 60, 120, 0 ), green = channelNear( 160, 120 + 60, 1 );
   EXPECT_GT( red.first, 200 );
   EXPECT_LT( red.second, 60 );
   EXPECT_GT( green.first, 200 );
   EXPECT_LT( green.second, 60 );
   EXPECT_EQ( pixelAt( 100, 60 ), ( Rgba{ 0, 0, 0, 255 } ) );
   if( ManagerOpenGLState::isGLContextProfileCompatibility() &&
       !ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      EXPECT_FALSE( glIsEnabled( GL_TEXTURE_2D ) ) << "left disabled";
      EXPECT_FALSE( glIsEnabled( GL_LIGHTING ) ) << "left disabled";
   }
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   delete Axes::axes;
   Axes::axes = nullptr;
}

TEST_P( SceneGL, CodeBuiltModelsDrawAndPickWithoutGLErrors )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   prepareState();
   // A shell of side 2 about the origin: its edges at x = +-1, 80 pixels from the centre.
   std::unique_ptr< WO > wo( WO::New() );
   wo->setModel( MGLBoundingShell::New( wo.get(), Vector( 2, 2, 2 ) ) );
   wo->render( cam );
   EXPECT_NE( pixelAt( 160 + 80, 120 ), ( Rgba{ 0, 0, 0, 255 } ) ) << "an edge of the shell";
   EXPECT_EQ( pixelAt( 160, 120 ), ( Rgba{ 0, 0, 0, 255 } ) ) << "inside the shell";
   glClear( GL_COLOR_BUFFER_BIT );
   wo->getModel()->setScale( Vector( 1.5f, 1.5f, 1.5f ) );
   wo->render( cam );
   EXPECT_NE( pixelAt( 160 + 120, 120 ), ( Rgba{ 0, 0, 0, 255 } ) ) << "the display scale applies when drawing";

   // Picking passes: the null model, the shell and a camera draw without GL errors.
   std::unique_ptr< WO > plain( WO::New() );
   plain->renderSelection( cam );
   wo->renderSelection( cam );
   cam.getModel()->renderBBox = true;
   cam.render( cam );
   cam.renderSelection( cam );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST_P( SceneGL, WorldListDrawsInRenderOrderCullsAndDrainsGLErrorsPerEntry )
{
   // Without the debug-message callback the drains are the error report.
   // The media root: a world list on a context with frame buffer objects makes a widget root.
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { "{glDebugMessageCallbackIsEnabled=0}", NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache; // the root's widget shader
   std::vector< std::string > log;
   WorldList list( true );
   std::vector< std::unique_ptr< WO > > objects;
   auto add = [&]( const std::string& label, RENDER_ORDER_TYPE type, const Vector& position, bool raises ) {
      objects.emplace_back( GLLoggingWO::New( &log, label, type, position, raises ) );
      list.push_back( objects.back().get() );
      return objects.back().get();
   };
   add( "near", roTRANSPARENT, { 0, 0, 1 }, true );
   WO* hidden = add( "hidden", roOPAQUE, { 0, 0, 0 }, true );
   add( "far", roTRANSPARENT, { 0, 0, 3 }, false );
   add( "light", roLIGHT, { 0, 0, 0 }, true );
   hidden->getModelT< NyraTest::ListMGL >()->inView = false;

   list.update( cam );
   testing::internal::CaptureStdout();
   list.renderWorld( cam );
   std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( log, ( std::vector< std::string >{ "light", "far", "near" } ) ) << "the hidden object is culled";
   // One drain after every entry: each error is reported with the object that raised it.
   EXPECT_EQ( countOf( out, "INVALID ENUM 999 - " ), 2u ) << out;
   EXPECT_EQ( countOf( out, fmt::format( "\nlight {}\n", objects[3]->getID() ) ), 1u ) << out;
   EXPECT_EQ( countOf( out, fmt::format( "\nnear {}\n", objects[0]->getID() ) ), 1u ) << out;
   EXPECT_LT( out.find( "light" ), out.find( "near" ) );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) ) << "drained";

   // The selection pass goes in list order; its drains carry the entry's index.
   log.clear();
   testing::internal::CaptureStdout();
   list.renderWorldSelection( cam );
   out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( log, ( std::vector< std::string >{ "pick near", "pick far", "pick light" } ) );
   EXPECT_EQ( countOf( out, "INVALID ENUM 0 - " ), 1u ) << out;
   EXPECT_EQ( countOf( out, "INVALID ENUM 3 - " ), 1u ) << out;
   EXPECT_EQ( countOf( out, "INVALID ENUM" ), 2u ) << out;
}

TEST_P( SceneGL, JointGizmoIsDrawnAtTheJointOnlyWhileVisible )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   prepareState();
   // The joint sits at the parent's origin, the window's centre; its red X
   // axis (10 units long) runs along the parent's X axis.
   std::unique_ptr< WO > parent( NyraTest::triangleWO( {}, {} ) );
   WO* child = NyraTest::triangleWO( {}, {} );
   parent->getChildren().push_back( child );
   child->setPosition( Vector( 1, 0, 0 ) );
   child->lockWRTparent( nullptr );
   const Rgba black{ 0, 0, 0, 255 };
   auto redAt = [&]( int x, int y ) {
      const auto r = channelNear( x, y, 0 );
      return r.first > 200 && r.second < 60;
   };

   child->render( cam );
   EXPECT_FALSE( redAt( 220, 120 ) ) << "not drawn while invisible";
   child->getJoint()->isVisible = true;
   child->render( cam );
   child->render( cam ); // the gizmo made by the first draw is drawn again
   EXPECT_TRUE( redAt( 220, 120 ) );

   glClear( GL_COLOR_BUFFER_BIT );
   parent->rotateAboutGlobalZ( PI / 2 );
   parent->onUpdateWO();
   child->render( cam );
   EXPECT_TRUE( redAt( 160, 165 ) ) << "the gizmo turns with the parent";
   EXPECT_FALSE( redAt( 220, 120 ) );

   glClear( GL_COLOR_BUFFER_BIT );
   child->getJoint()->isVisible = false;
   child->render( cam );
   EXPECT_EQ( pixelAt( 160, 165 ), black );

   // A camera locked to an object draws its joint too (its own model only with its box flag).
   NyraTest::FixedCamera attached;
   attached.setParentWorldObject( parent.get() );
   attached.render( cam );
   attached.lockWRTparent( nullptr );
   attached.render( cam );
   EXPECT_EQ( pixelAt( 160, 165 ), black ) << "joint not visible";
   attached.getJoint()->isVisible = true;
   attached.render( cam );
   EXPECT_TRUE( redAt( 160, 165 ) );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST_P( SceneGL, CameraFrustumFollowsThePoseWhenRebuilt )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   NyraTest::FixedCamera camera; // made with the window open: aspect 320 / 240
   const NyraGeometryFrustum& f = camera.getNyraGeometryFrustum();
   EXPECT_NEAR( f.getNearPlaneWidth() / f.getNearPlaneHeight(), 320.0f / 240.0f, 1e-4f );
   EXPECT_NEAR( f.getNearPlaneDistance(), 0.1f, 1e-6f );
   EXPECT_NEAR( f.getFarPlaneDistance(), 1000.0f, 1e-3f );
   EXPECT_TRUE( f.isInFrustum( Vector( 10, 0, 0 ) ) ) << "looking along +X";
   EXPECT_FALSE( f.isInFrustum( Vector( -10, 0, 0 ) ) );

   camera.rotateAboutGlobalZ( PI );
   camera.setPosition( Vector( 0, 0, 50 ) );
   EXPECT_TRUE( f.isInFrustum( Vector( 10, 0, 0 ) ) ) << "unchanged until rebuilt";
   camera.updateFrustumNormals();
   EXPECT_FALSE( f.isInFrustum( Vector( 10, 0, 50 ) ) );
   EXPECT_TRUE( f.isInFrustum( Vector( -10, 0, 50 ) ) );
   EXPECT_FALSE( f.isInFrustum( Vector( -10, 0, 0 ) ) ) << "far below the view";
}

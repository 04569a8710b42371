// The camera sink: without a target it skips its renders with a warning; on
// core and compatibility contexts (Xvfb) its target, read back after its
// period, holds what its camera sees, it follows a replaced camera, leaves
// the camera's viewport as it was, and its screen shows the picture in the
// main view.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "Axes.h"
#include "Camera.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerSDLTime.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "MGL.h"
#include "NyraFrameBufferObject.h"
#include "NyraGLRenderer.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"
#include "WOCameraSink.h"
#include "WorldList.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;

namespace
{

struct Clock : ManagerSDLTime
{
   static void physicsStep( uint32_t ms ) { diffSinceLastPhysicsIteration = ms; }
};

template< typename F >
auto printed( F&& f )
{
   testing::internal::CaptureStdout();
   f();
   return testing::internal::GetCapturedStdout();
}

// An MGL that draws its box as a solid in one colour.
class SolidBoxMGL : public MGL
{
public:
   static SolidBoxMGL* New( WO* parent, const Vector& size )
   {
      auto* m = new SolidBoxMGL( parent );
      m->setBoundingBox( size );
      return m;
   }
   void render( const Camera& cam ) override { MGL::renderSelection( cam, 200, 60, 60 ); }

protected:
   using MGL::MGL;
};

using RGB = std::array< int, 3 >;

RGB fboPixel( NyraFrameBufferObject& fbo, int x, int y )
{
   glBindFramebuffer( GL_FRAMEBUFFER, fbo.getGLHandle() );
   const RGB c = pixelAt< 3 >( x, y, GL_COLOR_ATTACHMENT0 );
   glBindFramebuffer( GL_FRAMEBUFFER, 0 );
   return c;
}

void fillFbo( NyraFrameBufferObject& fbo, float r, float g, float b )
{
   fbo.bind();
   glClearColor( r, g, b, 1 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
   fbo.unbind( false );
}

class SinkOnContext : public ::testing::TestWithParam< GLContextKind >
{
};

INSTANTIATE_TEST_SUITE_P( Contexts, SinkOnContext,
                          ::testing::Values( GLContextKind::Core45, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

} // namespace

TEST( WOCameraSink, WithoutATargetItSkipsItsRendersWithAWarning )
{
   // No GL context: the model makes no target.
   NyraTest::FixedCamera cam;
   Camera* holder = &cam;
   std::unique_ptr< WOCameraSink > sink( WOCameraSink::New( &holder, nullptr, 100, 4, 3 ) );
   EXPECT_EQ( sink->getFbo(), nullptr );
   EXPECT_EQ( sink->getSinkModel()->getOwnFbo(), nullptr );
   struct Step
   {
      uint32_t dt;
      bool warns;
      uint32_t timer;
   };
   for( const Step& s : { Step{ 100, false, 100 }, Step{ 1, true, 0 }, Step{ 50, false, 50 }, Step{ 51, true, 0 } } )
   {
      Clock::physicsStep( s.dt );
      const std::string out = printed( [&] { sink->onClientSideUpdateWO(); } );
      EXPECT_EQ( out.rfind( "WARNING: ", 0 ) == 0, s.warns ) << s.dt << ": " << out;
      EXPECT_EQ( sink->getInternalTimer(), s.timer ) << s.dt;
   }
}

TEST_P( SinkOnContext, AfterItsPeriodTheTargetHoldsWhatItsCameraSees )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTestWorld scopedWorld;
   printed( [] {
      ManagerShader::init();
      ManagerTex::init();
      ManagerModelMultiplicity::init();
   } );
   Axes::isVisible = false;
   NyraTest::TestGLView& view = NyraTest::testGLView();
   std::unique_ptr< NyraGLRenderer > renderer;
   printed( [&] { renderer.reset( NyraGLRenderer::New() ); } );
   view.setGLRenderer( renderer.get() );

   // A red box at y = 20 seen by the sink's camera; the sink's screen (4 x 3) at the origin.
   WO* box = WO::New();
   box->setModel( SolidBoxMGL::New( box, Vector( 4, 4, 4 ) ) );
   box->setPosition( Vector( 0, 20, 0 ) );
   view.getWorldContainer()->push_back( box );
   NyraTest::FixedCamera sinkCam, emptyCam, mainCam;
   sinkCam.setPosition( Vector( -10, 20, 0 ) );
   emptyCam.setPosition( Vector( -10, -40, 0 ) );
   mainCam.setPosition( Vector( -6, 0, 0 ) );
   Camera* holder = &sinkCam;
   WOCameraSink* sink = nullptr;
   printed( [&] { sink = WOCameraSink::New( &holder, nullptr, 100, 4, 3 ); } );
   view.getWorldContainer()->push_back( sink );
   ASSERT_NE( sink->getFbo(), nullptr );
   NyraFrameBufferObject& fbo = *sink->getFbo();
   EXPECT_EQ( fbo.getWidthPixels(), MGLCameraSink::defaultPixelsLongSide );
   EXPECT_EQ( fbo.getHeightPixels(), 384u ) << "the screen's aspect";
   const int fw = static_cast< int >( fbo.getWidthPixels() ), fh = static_cast< int >( fbo.getHeightPixels() );
   const CameraViewport before = sinkCam.getCameraViewportCopy();

   const RGB magenta{ 255, 0, 255 }, green{ 0, 255, 0 }, red{ 200, 60, 60 };
   fillFbo( fbo, 1, 0, 1 );
   struct Step
   {
      uint32_t dt;
      bool renders; // the timer passed the period (strictly)
   };
   for( const Step& s : { Step{ 60, false }, Step{ 40, false }, Step{ 1, true } } )
   {
      glClearColor( 0, 1, 0, 1 );
      Clock::physicsStep( s.dt );
      printed( [&] { sink->onPhysicsEngineTick(); } );
      EXPECT_EQ( fboPixel( fbo, fw / 2, fh / 2 ), s.renders ? red : magenta ) << s.dt;
      EXPECT_EQ( fboPixel( fbo, 2, 2 ), s.renders ? green : magenta ) << s.dt;
   }
   EXPECT_EQ( sink->getInternalTimer(), 0u );
   EXPECT_EQ( sinkCam.getCameraViewport().getWidth(), before.getWidth() ) << "the camera's viewport is restored";
   EXPECT_EQ( sinkCam.getCameraViewport().getHeight(), before.getHeight() );
   GLint vp[4] = {};
   glGetIntegerv( GL_VIEWPORT, vp );
   EXPECT_EQ( vp[2], ManagerWindowing::getWindowWidth() ) << "the window's viewport is back";

   // The screen in the main view shows the picture (the centre of the target: the box).
   glClearColor( 0, 0, 1, 1 );
   printed( [&] { renderer->renderSingular( mainCam, *view.getWorldContainer() ); } );
   const RGB shown =
      pixelAt< 3 >( ManagerWindowing::getWindowWidth() / 2, ManagerWindowing::getWindowHeight() / 2, GL_BACK );
   EXPECT_GT( shown[0], 150 ) << shown[0] << " " << shown[1] << " " << shown[2];
   EXPECT_LT( shown[2], 100 );

   // A replaced camera is followed: the next render sees nothing but the clear colour.
   holder = &emptyCam;
   glClearColor( 0, 1, 0, 1 );
   Clock::physicsStep( 101 );
   printed( [&] { sink->onPhysicsEngineTick(); } );
   EXPECT_EQ( fboPixel( fbo, fw / 2, fh / 2 ), green );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   view.setGLRenderer( nullptr );
}

#pragma once
// An orthographic view for model drawing tests: a camera whose projection
// shows 4 x 4 world units (x and y in [-2, 2], 80 x 60 pixels per unit) over
// the 320 x 240 test window, 5 units in front of the z = 0 plane, and the GL
// state a model's draw needs on either path: the fixed-function matrices on
// a compatibility context, the camera and light uniform blocks (one white
// light from the eye) on 3.2 and newer. Pixels are read from the back buffer.
//
//    NYRA_REQUIRE_GL_WINDOW( kind, false, { NyraTest::sharedMediaArg() } );
//    NyraTest::ShaderCacheScope shaderCache;
//    NyraTest::OrthoView view;     // after the window: starts the managers and clears
//    model->render( view.cam );
//    EXPECT_EQ( view.pixel( 160, 120 ), ... );
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "NyraUtil_matrix.h"
#include "SceneTestUtil.h"

namespace NyraTest
{

class OrthoView
{
public:
   using Rgba = std::array< GLubyte, 4 >;

   /// `viewMatrix` (16 column-major floats) replaces the default view along -z.
   explicit OrthoView( const float* viewMatrix = nullptr )
   {
      using namespace Nyra;
      nyraGluOrtho2DNoGLStateModification( -2, 2, -2, 2, 0.1f, 100, proj );
      Mat4 view;
      if( viewMatrix )
         view = Mat4( viewMatrix );
      else
         view.setPosition( Vector( 0, 0, -5 ) );
      cam.setCameraProjectionMatrix( proj );
      cam.setCameraViewMatrix( view.getPtr() );
      testing::internal::CaptureStdout();
      ManagerShader::init();
      ManagerTex::init(); // its first use resets the GL state, so before the state below
      ManagerModelMultiplicity::init();
      testing::internal::GetCapturedStdout();
      glViewport( 0, 0, 320, 240 );
      glDisable( GL_DEPTH_TEST );
      glDisable( GL_CULL_FACE );
      glDisable( GL_MULTISAMPLE );
      glDepthMask( GL_TRUE );
      glClearColor( 0, 0, 0, 1 );
      glClearDepth( 1 );
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
      if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      {
         glMatrixMode( GL_PROJECTION );
         glLoadMatrixf( proj );
         glMatrixMode( GL_MODELVIEW );
         glLoadMatrixf( cam.getCameraViewMatrix().getPtr() );
         glDisable( GL_LIGHTING );
         return;
      }
      float camera[52] = {};
      std::memcpy( camera, cam.getCameraViewMatrix().getPtr(), 64 );
      std::memcpy( camera + 16, proj, 64 );
      float light[72] = {};
      light[2] = 1;                                      // direction towards the light, eye space
      light[32] = light[33] = light[34] = light[35] = 1; // its intensity
      int numLights = 1;
      std::memcpy( light + 68, &numLights, 4 );
      glGenBuffers( 2, blocks );
      glBindBuffer( GL_UNIFORM_BUFFER, blocks[0] );
      glBufferData( GL_UNIFORM_BUFFER, sizeof( camera ), camera, GL_STATIC_DRAW );
      glBindBuffer( GL_UNIFORM_BUFFER, blocks[1] );
      glBufferData( GL_UNIFORM_BUFFER, sizeof( light ), light, GL_STATIC_DRAW );
      glBindBuffer( GL_UNIFORM_BUFFER, 0 );
      glBindBufferBase( GL_UNIFORM_BUFFER, ManagerShader::getUniformBlockBindingCameraTransforms(), blocks[0] );
      glBindBufferBase( GL_UNIFORM_BUFFER, ManagerShader::getUniformBlockBindingLightInfo(), blocks[1] );
   }
   ~OrthoView()
   {
      if( blocks[0] != 0 )
         glDeleteBuffers( 2, blocks );
   }
   OrthoView( const OrthoView& ) = delete;
   OrthoView& operator=( const OrthoView& ) = delete;

   static Rgba pixel( int x, int y )
   {
      Rgba p{};
      glReadBuffer( GL_BACK );
      glReadPixels( x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data() );
      return p;
   }
   static void clear() { glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT ); }
   /// The pixel of world point (x, y) in the default view.
   static int px( float x ) { return int( ( x + 2 ) * 80 ); }
   static int py( float y ) { return int( ( y + 2 ) * 60 ); }

   FixedCamera cam;
   float proj[16] = {};

private:
   GLuint blocks[2] = { 0, 0 };
};

} // namespace NyraTest

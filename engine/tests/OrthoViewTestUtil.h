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
#include "Mat4.h"
#include "NyraGLTestUtil.h"
#include "NyraUtil_matrix.h"
#include "SceneTestUtil.h"

namespace NyraTest
{

// Points `cam` 5 units in front of the z = 0 plane, looking down -z (or along
// `viewMatrix`, 16 column-major floats, where given), with an orthographic
// view of 4 x 4 units, x and y in [-2, 2], over the 320 x 240 test window;
// `proj` receives the projection.
inline void setOrthoCamera( Nyra::Camera& cam, float* proj, const float* viewMatrix = nullptr )
{
   Nyra::nyraGluOrtho2DNoGLStateModification( -2, 2, -2, 2, 0.1f, 100, proj );
   Nyra::Mat4 view;
   if( viewMatrix )
      view = Nyra::Mat4( viewMatrix );
   else
      view.setPosition( Nyra::Vector( 0, 0, -5 ) );
   cam.setCameraProjectionMatrix( proj );
   cam.setCameraViewMatrix( view.getPtr() );
}

// The camera's matrices in the fixed-function stacks (compatibility contexts);
// the model-view stack is left current.
inline void loadFixedFunctionMatrices( const float* proj, const Nyra::Mat4& view )
{
   glMatrixMode( GL_PROJECTION );
   glLoadMatrixf( proj );
   glMatrixMode( GL_MODELVIEW );
   glLoadMatrixf( view.getPtr() );
}

// The camera and light uniform blocks the 3.2+ shaders read, as the engine's
// frame fills them: the camera's view and projection matrices, and one white
// light straight from the eye. Owns the two buffers; bind() after the window
// opens (and the shader manager started), release() or the destructor
// before it closes.
class CameraLightBlocks
{
public:
   CameraLightBlocks() = default;
   ~CameraLightBlocks() { release(); }
   CameraLightBlocks( const CameraLightBlocks& ) = delete;
   CameraLightBlocks& operator=( const CameraLightBlocks& ) = delete;

   /// Fills the blocks (made on the first call) and binds them to the shader manager's binding points.
   void bind( const Nyra::Mat4& view, const float* proj )
   {
      float camera[52] = {};
      std::memcpy( camera, view.getPtr(), 64 );
      std::memcpy( camera + 16, proj, 64 );
      float light[72] = {};
      light[2] = 1;                                      // direction towards the light, eye space
      light[32] = light[33] = light[34] = light[35] = 1; // its intensity
      int numLights = 1;
      std::memcpy( light + 68, &numLights, 4 );
      if( !isMade() )
         glGenBuffers( 2, blocks );
      glBindBuffer( GL_UNIFORM_BUFFER, blocks[0] );
      glBufferData( GL_UNIFORM_BUFFER, sizeof( camera ), camera, GL_STATIC_DRAW );
      glBindBuffer( GL_UNIFORM_BUFFER, blocks[1] );
      glBufferData( GL_UNIFORM_BUFFER, sizeof( light ), light, GL_STATIC_DRAW );
      glBindBuffer( GL_UNIFORM_BUFFER, 0 );
      glBindBufferBase( GL_UNIFORM_BUFFER, Nyra::ManagerShader::getUniformBlockBindingCameraTransforms(), blocks[0] );
      glBindBufferBase( GL_UNIFORM_BUFFER, Nyra::ManagerShader::getUniformBlockBindingLightInfo(), blocks[1] );
   }

   /// Deletes the buffers, if made (and GL was loaded at all: a skipped test never loads it).
   void release()
   {
      if( isMade() && glDeleteBuffers )
         glDeleteBuffers( 2, blocks );
      blocks[0] = blocks[1] = 0;
   }

   bool isMade() const { return blocks[0] != 0; }

private:
   GLuint blocks[2] = { 0, 0 };
};

class OrthoView
{
public:
   using Rgba = NyraTest::Rgba;

   /// `viewMatrix` (16 column-major floats) replaces the default view along -z.
   explicit OrthoView( const float* viewMatrix = nullptr )
   {
      using namespace Nyra;
      setOrthoCamera( cam, proj, viewMatrix );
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
         loadFixedFunctionMatrices( proj, cam.getCameraViewMatrix() );
         glDisable( GL_LIGHTING );
         return;
      }
      blocks.bind( cam.getCameraViewMatrix(), proj );
   }
   OrthoView( const OrthoView& ) = delete;
   OrthoView& operator=( const OrthoView& ) = delete;

   static Rgba pixel( int x, int y ) { return pixelAt( x, y ); }
   static void clear() { glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT ); }
   /// The pixel of world point (x, y) in the default view.
   static int px( float x ) { return int( ( x + 2 ) * 80 ); }
   static int py( float y ) { return int( ( y + 2 ) * 60 ); }

   FixedCamera cam;
   float proj[16] = {};

private:
   CameraLightBlocks blocks;
};

} // namespace NyraTest

// The vertex octree's debug boxes on core and compatibility contexts.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ModelOctreeOfVertices.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestUtil.h"
#include "NyraUtil_matrix.h"
#include "OrthoViewTestUtil.h"
#include "SceneTestUtil.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;

namespace
{

class OctreeGL : public ::testing::TestWithParam< GLContextKind >
{
};

INSTANTIATE_TEST_SUITE_P( Contexts, OctreeGL,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

int brightness( int x, int y )
{
   const auto [r, g, b] = pixelAt< 3 >( x, y );
   return r + g + b;
}

} // namespace

TEST_P( OctreeGL, BoxesOfEveryNodeDrawWithoutGLErrors )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   // Orthographic 4 x 4 units over the 320 x 240 window, camera 5 units back.
   float proj[16] = {};
   NyraTest::FixedCamera cam;
   NyraTest::setOrthoCamera( cam, proj );
   glViewport( 0, 0, 320, 240 );
   glDisable( GL_DEPTH_TEST );
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT );
   if( ManagerOpenGLState::isGLContextProfileCompatibility() )
      NyraTest::loadFixedFunctionMatrices( proj, cam.getCameraViewMatrix() );
   const std::vector< Vector > verts = { { -1, -1, 0 }, { 1, -1, 0 }, { 0, 1, 0.5f } };
   std::unique_ptr< ModelOctreeOfVertices > tree;
   testing::internal::CaptureStdout();
   tree = std::make_unique< ModelOctreeOfVertices >( Vector( 0, 0, 0 ), Vector( 2, 2, 2 ), verts,
                                                     std::vector< unsigned int >{ 0, 1, 2 }, 1, 1 );
   testing::internal::GetCapturedStdout();
   tree->render( cam, Mat4() );
   tree->render( cam, Mat4() ); // the GL objects are made once
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   // The root's edge x = 1 lies 80 pixels right of the centre; the children's
   // shared edge x = 0 runs through the centre column.
   EXPECT_GT( brightness( 160 + 80, 150 ) + brightness( 160 + 79, 150 ), 0 );
   EXPECT_GT( brightness( 160, 150 ) + brightness( 159, 150 ), 0 );
   EXPECT_EQ( brightness( 160 + 40, 150 ), 0 ) << "inside a child box";
   tree.reset();
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

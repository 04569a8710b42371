// Drawing data and drawing of the bounding box in real GL contexts (run under Xvfb).
#include <gtest/gtest.h>
#include <array>
#include <utility>
#include <vector>
#include "BoundingBox.h"
#include "Camera.h"
#include "GLSLShaderDefaultSelectionGL32.h"
#include "Mat4.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"

using namespace Nyra;
using NyraTest::pixelAt;

namespace
{
class InspectableBox : public BoundingBox
{
public:
   using BoundingBox::BoundingBox;
   bool needsBuilding() const { return OnFirstRender; }
   GLuint vaoName() const { return vao; }
   GLuint vertBOName() const { return vertBO; }
   GLuint idxBOName() const { return idxBO; }
   bool ownsLiveGLObjects() const
   {
      return vao != 0 && glIsVertexArray( vao ) && glIsBuffer( vertBO ) && glIsBuffer( idxBO );
   }
};

// The cube from -h to +h on every axis.
InspectableBox cube( float h )
{
   InspectableBox b;
   b.setlxlylz( Vector( 2 * h, 2 * h, 2 * h ), Vector( 0, 0, 0 ) );
   return b;
}

struct Pixel
{
   GLubyte r, g, b, a;
};

// The back buffer's w x h pixels, row by row from the bottom.
std::vector< Pixel > readBack( int w, int h )
{
   std::vector< Pixel > px( static_cast< size_t >( w ) * h );
   glReadBuffer( GL_BACK );
   glPixelStorei( GL_PACK_ALIGNMENT, 1 );
   glReadPixels( 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data() );
   return px;
}

// Draws the cube of half size 0.5 with identity matrices (x right, y up on the
// screen) and reads the back buffer.
std::vector< Pixel > drawCubeAndRead( InspectableBox& box, int w, int h )
{
   glViewport( 0, 0, w, h );
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
   glDisable( GL_DEPTH_TEST );
   box.render( Mat4() );
   glFinish();
   return readBack( w, h );
}

// Whether a pixel of mainly the given channel lies within 3 pixels of (x, y).
bool colourNear( const std::vector< Pixel >& px, int w, int x, int y, int channel )
{
   for( int dy = -3; dy <= 3; ++dy )
      for( int dx = -3; dx <= 3; ++dx )
      {
         const Pixel& p = px[static_cast< size_t >( ( y + dy ) * w + ( x + dx ) )];
         const int c[3] = { p.r, p.g, p.b };
         if( c[channel] > 100 && c[( channel + 1 ) % 3] < 60 && c[( channel + 2 ) % 3] < 60 )
            return true;
      }
   return false;
}

class FixedCamera : public Camera
{
public:
   FixedCamera() : Camera( nullptr, nullptr ) {}
   void update() override {}
};

void expectEdgesDrawn( const std::vector< Pixel >& px, int w, int h )
{
   // Edges along X are red, along Y green; those along Z project to points.
   EXPECT_TRUE( colourNear( px, w, w / 2, h * 3 / 4, 0 ) ) << "top edge";
   EXPECT_TRUE( colourNear( px, w, w / 2, h / 4, 0 ) ) << "bottom edge";
   EXPECT_TRUE( colourNear( px, w, w * 3 / 4, h / 2, 1 ) ) << "right edge";
   EXPECT_TRUE( colourNear( px, w, w / 4, h / 2, 1 ) ) << "left edge";
   const Pixel& centre = px[static_cast< size_t >( ( h / 2 ) * w + w / 2 )];
   EXPECT_EQ( centre.r + centre.g + centre.b, 0 ) << "inside stays clear";
}
} // namespace

TEST( BoundingBoxGL, CoreContextDrawsWithItsOwnGLObjects )
{
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Core33, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   ASSERT_NE( ManagerShader::getDefaultBoundingBoxLinesShader(), nullptr );

   InspectableBox box = cube( 0.5f );
   EXPECT_EQ( box.vaoName(), 0u );
   const auto px = drawCubeAndRead( box, 320, 240 );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   EXPECT_FALSE( box.needsBuilding() );
   EXPECT_NE( box.toString().find( "Has Been Rendered: 1" ), std::string::npos );
   ASSERT_TRUE( box.ownsLiveGLObjects() );
   expectEdgesDrawn( px, 320, 240 );

   // Drawing again builds nothing; a change rebuilds into the same GL objects.
   const GLuint names[3] = { box.vaoName(), box.vertBOName(), box.idxBOName() };
   box.render( Mat4() );
   box.setlxlylz( Vector( 1.2f, 1.2f, 1.2f ), Vector( 0, 0, 0 ) );
   EXPECT_TRUE( box.needsBuilding() );
   box.render( Mat4() );
   EXPECT_FALSE( box.needsBuilding() );
   EXPECT_EQ( box.vaoName(), names[0] );
   EXPECT_EQ( box.vertBOName(), names[1] );
   EXPECT_EQ( box.idxBOName(), names[2] );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( BoundingBoxGL, CopiesOfADrawnBoxNeverShareItsGLObjects )
{
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Core33, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();

   InspectableBox source = cube( 0.5f );
   source.render( Mat4() );
   ASSERT_TRUE( source.ownsLiveGLObjects() );

   GLuint copyVao = 0;
   {
      InspectableBox copy( source );
      EXPECT_EQ( copy.vaoName(), 0u );
      EXPECT_TRUE( copy.needsBuilding() );
      const auto px = drawCubeAndRead( copy, 320, 240 );
      expectEdgesDrawn( px, 320, 240 );
      ASSERT_TRUE( copy.ownsLiveGLObjects() );
      EXPECT_NE( copy.vaoName(), source.vaoName() );
      EXPECT_NE( copy.vertBOName(), source.vertBOName() );
      EXPECT_NE( copy.idxBOName(), source.idxBOName() );
      copyVao = copy.vaoName();
   }
   // The copy deleted its own objects only.
   EXPECT_FALSE( glIsVertexArray( copyVao ) );
   EXPECT_TRUE( source.ownsLiveGLObjects() );
   const auto px = drawCubeAndRead( source, 320, 240 );
   expectEdgesDrawn( px, 320, 240 );

   // Assigning over a drawn box deletes its objects; it builds new ones at its next draw.
   InspectableBox target = cube( 0.25f );
   target.render( Mat4() );
   const GLuint oldVertBO = target.vertBOName();
   target = source;
   EXPECT_FALSE( glIsBuffer( oldVertBO ) );
   EXPECT_EQ( target.vaoName(), 0u );
   target.render( Mat4() );
   EXPECT_TRUE( target.ownsLiveGLObjects() );
   EXPECT_NE( target.vaoName(), source.vaoName() );

   // A move hands the objects over.
   const GLuint sourceVao = source.vaoName();
   testing::internal::CaptureStdout();
   InspectableBox moved( std::move( source ) );
   testing::internal::GetCapturedStdout();
   EXPECT_EQ( moved.vaoName(), sourceVao );
   EXPECT_EQ( source.vaoName(), 0u );
   EXPECT_TRUE( moved.ownsLiveGLObjects() );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( BoundingBoxGL, LegacyContextDrawsFromClientArrays )
{
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Compatibility21 );
   ASSERT_FALSE( ManagerOpenGLState::isGLContextProfileVersion32orGreater() );
   glMatrixMode( GL_PROJECTION );
   glLoadIdentity();
   glMatrixMode( GL_MODELVIEW );
   glLoadIdentity();

   InspectableBox box = cube( 0.5f );
   const auto px = drawCubeAndRead( box, 320, 240 );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   EXPECT_EQ( box.vaoName(), 0u ) << "no GL objects before 3.2";
   expectEdgesDrawn( px, 320, 240 );
   EXPECT_FALSE( glIsEnabled( GL_LIGHTING ) );
}

TEST( BoundingBoxGL, CameraFormComposesProjectionViewAndModel )
{
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Core33, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();

   // Model halves the unit cube, then the view moves it right by 0.25: its vertical
   // (green) edges land at x = -0.25 and 0.75, its red ones at y = -0.5 and 0.5.
   FixedCamera cam;
   cam.setCameraProjectionMatrix( Mat4().getPtr() ); // a new camera has its perspective
   cam.setCameraViewMatrix( Mat4::translateIdentityMat( Vector( 0.25f, 0, 0 ) ).getPtr() );
   InspectableBox box = cube( 1.0f );
   const int w = 320, h = 240;
   glViewport( 0, 0, w, h );
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
   glDisable( GL_DEPTH_TEST );
   box.render( cam, Mat4::scaleIdentityMat( Vector( 0.5f, 0.5f, 0.5f ) ) );
   glFinish();
   const std::vector< Pixel > px = readBack( w, h );
   EXPECT_TRUE( colourNear( px, w, 280, h / 2, 1 ) ) << "right edge";
   EXPECT_TRUE( colourNear( px, w, 120, h / 2, 1 ) ) << "left edge";
   EXPECT_TRUE( colourNear( px, w, 200, 180, 0 ) ) << "top edge";
   EXPECT_FALSE( colourNear( px, w, w / 4, h / 2, 1 ) ) << "nothing where the unmoved cube would be";
}

// The picking pass draws the box as a solid prism of its extents in one flat
// colour: the whole inside, not only the edges; the prism is built once per change.
TEST( BoundingBoxGL, SelectionDrawsASolidPrismInThePickColour )
{
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Core33, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   GLSLShaderDefaultSelectionGL32* shader = ManagerShader::getDefaultSelectionShader();
   ASSERT_NE( shader, nullptr );
   FixedCamera cam;
   InspectableBox box = cube( 0.5f );
   const int w = 320, h = 240;
   glViewport( 0, 0, w, h );
   glDisable( GL_MULTISAMPLE );
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
   shader->bind( Mat4(), 10, 20, 30 );
   box.renderSelection( cam, 10, 20, 30 );
   shader->unbind();
   EXPECT_FALSE( box.needsBuilding() );
   glFinish();
   const std::vector< Pixel > px = readBack( w, h );
   for( const auto& [x, y] : { std::pair{ w / 2, h / 2 }, std::pair{ w / 4 + 4, h / 4 + 4 },
                               std::pair{ 3 * w / 4 - 4, 3 * h / 4 - 4 } } )
   {
      const Pixel& p = px[static_cast< size_t >( y * w + x )];
      EXPECT_EQ( ( std::array< int, 3 >{ p.r, p.g, p.b } ), ( std::array< int, 3 >{ 10, 20, 30 } ) ) << x << "," << y;
   }
   const Pixel& corner = px[static_cast< size_t >( 5 * w + 5 )];
   EXPECT_EQ( corner.r + corner.g + corner.b, 0 );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( BoundingBoxGL, LegacySelectionDrawsTheSolidPrismWithTheMatricesSet )
{
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Compatibility21 );
   glMatrixMode( GL_PROJECTION );
   glLoadIdentity();
   glMatrixMode( GL_MODELVIEW );
   glLoadIdentity();
   FixedCamera cam;
   InspectableBox box = cube( 0.5f );
   glViewport( 0, 0, 320, 240 );
   glDisable( GL_MULTISAMPLE );
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
   box.renderSelection( cam, 40, 50, 60 );
   glFinish();
   EXPECT_EQ( pixelAt< 3 >( 160, 120 ), ( std::array< int, 3 >{ 40, 50, 60 } ) );
   EXPECT_EQ( pixelAt< 3 >( 90, 70 ), ( std::array< int, 3 >{ 40, 50, 60 } ) ) << "solid, not edges";
   const auto [r, g, b] = pixelAt< 3 >( 5, 5 );
   EXPECT_EQ( r + g + b, 0 );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

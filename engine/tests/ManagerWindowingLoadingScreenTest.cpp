// The loading screen on the shader path and the fixed-function path (run under xvfb-run).
#include "ManagerShader.h"
#include "ManagerWindowing.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestUtil.h"
#include <array>

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;

namespace
{

// Makes the two protected picture-drawing functions of ManagerWindowing public. The test calls
// them through this type without creating an object.
struct WindowingPeek : ManagerWindowing
{
   using ManagerWindowing::drawLoadingScreenPictureCompatibility;
   using ManagerWindowing::drawLoadingScreenPictureGL32;
};

const std::string smmArg = NyraTest::sharedMediaArg();

// Near each window corner the quad shows that corner's colour: black lower
// left, red upper left, green upper right, blue lower right.
void expectCornerColours()
{
   // The sample points are taken from the window's current size, so they follow whatever size the
   // window was opened with.
   const int w = ManagerWindowing::getWindowWidth(), h = ManagerWindowing::getWindowHeight();
   // Samples sit 12 pixels in from each edge, inside the quad. The lower-left sample is (in, in),
   // so rows are counted from the bottom.
   const int in = 12;
   struct Corner
   {
      const char* name;
      int x, y;
      std::array< int, 3 > colour;
   };
   // For example, in a 320 x 240 window the upper-right sample would be at (307, 227).
   const Corner corners[] = { { "lower left", in, in, { 0, 0, 0 } },
                              { "upper left", in, h - 1 - in, { 255, 0, 0 } },
                              { "upper right", w - 1 - in, h - 1 - in, { 0, 255, 0 } },
                              { "lower right", w - 1 - in, in, { 0, 0, 255 } } };
   for( const Corner& c : corners )
   {
      const auto got = pixelAt< 3 >( c.x, c.y );
      // A tolerance of 40 per channel allows for the colour blending across the quad at points
      // near, but not exactly on, its corners.
      for( size_t i = 0; i < 3; ++i )
         EXPECT_NEAR( got[i], c.colour[i], 40 ) << c.name << " channel " << i;
   }
   // Outside the 1.95-wide quad the clear colour shows.
   const auto edge = pixelAt< 3 >( 0, h / 2 );
   // This column must match the clear colour exactly, with no tolerance.
   EXPECT_EQ( edge, ( std::array< int, 3 >{ 50, 88, 174 } ) );
}

class LoadingScreen : public ::testing::TestWithParam< GLContextKind >
{
};

// Each instance is named after its context kind.
INSTANTIATE_TEST_SUITE_P( Contexts, LoadingScreen,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility33,
                                             GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

} // namespace

TEST_P( LoadingScreen, DrawsTheFourCornerColours )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   // The shaders are set up first; on a 2.1 context no loading-screen shader comes out of it.
   ManagerShader::init();
   // Multisampling is turned off so that the sampled pixels are not blended with their neighbours.
   glDisable( GL_MULTISAMPLE );
   // The 2.1 context draws with the fixed-function picture, and both 3.3 contexts draw with the
   // shader picture.
   if( GetParam() == GLContextKind::Compatibility21 )
   {
      ASSERT_EQ( ManagerShader::getDefaultLoadingScreenShader(), nullptr );
      WindowingPeek::drawLoadingScreenPictureCompatibility();
   }
   else
   {
      ASSERT_NE( ManagerShader::getDefaultLoadingScreenShader(), nullptr );
      WindowingPeek::drawLoadingScreenPictureGL32();
   }
   expectCornerColours();
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );

   // The whole screen: drawn, swapped and cleared without GL errors.
   ManagerWindowing::drawLoadingScreen();
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

// This runs with no window open, so drawLoadingScreen only prints that the window does not exist.
TEST( LoadingScreen, WithoutWindowPrintsOneLine )
{
   testing::internal::CaptureStdout();
   ManagerWindowing::drawLoadingScreen();
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "ManagerWindowing::windowExists is false\n" );
}

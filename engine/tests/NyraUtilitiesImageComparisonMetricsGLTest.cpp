// Image metrics on real contexts (run under xvfb-run): the mipmap-weighted
// metric on compatibility and core contexts, the pixel-to-screen conversion,
// and a golden-image test of a rendered cube scored by the CIELAB metric.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "IndexedGeometryRectangularPrism.h"
#include "ManagerFrameCapture.h"
#include "NyraGLTestUtil.h"
#include "NyraTestUtil.h"
#include "NyraUtil_image.h"
#include "NyraUtilities.h"
#include "NyraUtilitiesImageComparisonMetrics.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using M = NyraUtilitiesImageComparisonMetrics;
using Bytes = std::vector< unsigned char >;

namespace
{

Bytes uniform( size_t w, size_t h, unsigned char r, unsigned char g, unsigned char b )
{
   Bytes out;
   for( size_t i = 0; i < w * h; ++i )
      out.insert( out.end(), { r, g, b } );
   return out;
}

double lum( unsigned char r, unsigned char g, unsigned char b )
{
   return NyraUtilities::convertRGBtoLuminance( r, g, b );
}

// The cases every context must give.
void checkMipmapMetric( bool fixedFunction )
{
   // One level: half the luminance difference.
   Bytes a = { 200, 100, 50 }, b = { 10, 20, 30 };
   EXPECT_NEAR( M::calculateWeightedMipmapDifferenceBetweenTwoRGBImages( 1, 1, a.data(), b.data(), false, {} ),
                0.5 * ( lum( 200, 100, 50 ) - lum( 10, 20, 30 ) ), 1e-4 );

   // A side of 1024: 11 levels (10 in the older free function), each differing by 255.
   Bytes black = uniform( 1024, 1, 0, 0, 0 ), white = uniform( 1024, 1, 255, 255, 255 );
   EXPECT_NEAR( M::calculateWeightedMipmapDifferenceBetweenTwoRGBImages( 1024, 1, black.data(), white.data(), true, {} ),
                255.0 * ( 1.0 - std::ldexp( 1.0, -11 ) ), 1e-3 );
   EXPECT_NEAR( calculateWeightedMipmapDifferenceBetweenTwoRGBImages( 1024, 1, black.data(), white.data() ),
                255.0 * ( 1.0 - std::ldexp( 1.0, -10 ) ), 1e-3 );

   // Rows of 9 bytes: two levels (3 x 3, 1 x 1) of one colour, read row by row.
   Bytes c = uniform( 3, 3, 200, 100, 50 ), k = uniform( 3, 3, 0, 0, 0 );
   EXPECT_NEAR( M::calculateWeightedMipmapDifferenceBetweenTwoRGBImages( 3, 3, c.data(), k.data(), false, {} ),
                0.75 * lum( 200, 100, 50 ), 0.75 * 0.6 ); // a level may round by one step
   EXPECT_EQ( M::calculateWeightedMipmapDifferenceBetweenTwoRGBImages( 3, 3, c.data(), c.data(), false, {} ), 0.0f );
   EXPECT_EQ( M::calculateWeightedMipmapDifferenceBetweenTwoRGBImages( 0, 3, c.data(), k.data(), false, {} ), 0.0f );

   GLint pack = 0, unpack = 0, bound = -1;
   glGetIntegerv( GL_PACK_ALIGNMENT, &pack );
   glGetIntegerv( GL_UNPACK_ALIGNMENT, &unpack );
   glGetIntegerv( GL_TEXTURE_BINDING_2D, &bound );
   EXPECT_EQ( pack, 4 );
   EXPECT_EQ( unpack, 4 );
   EXPECT_EQ( bound, 0 );
   if( fixedFunction )
   {
      EXPECT_TRUE( glIsEnabled( GL_TEXTURE_2D ) );
   }
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

constexpr int W = 320, H = 240;

// A lit, coloured unit cube seen from above and aside, read from the back buffer
// into a capture of red, green, blue bytes, top row first.
std::unique_ptr< NyraFrameCapture > renderCube( float yawDegrees )
{
   std::unique_ptr< IndexedGeometryRectangularPrism > cube(
      IndexedGeometryRectangularPrism::New( Vector( 1, 1, 1 ), true, false ) );
   glViewport( 0, 0, W, H );
   glClearColor( 0.1f, 0.1f, 0.2f, 1.0f );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
   glEnable( GL_DEPTH_TEST );
   glDisable( GL_CULL_FACE );
   glMatrixMode( GL_PROJECTION );
   glLoadIdentity();
   glFrustum( -0.1333, 0.1333, -0.1, 0.1, 0.1, 10.0 );
   glMatrixMode( GL_MODELVIEW );
   glLoadIdentity();
   glTranslatef( 0, 0, -2 );
   glRotatef( 25, 1, 0, 0 );
   glRotatef( yawDegrees, 0, 1, 0 );
   const GLfloat lightDir[4] = { 1, 2, 3, 0 };
   glLightfv( GL_LIGHT0, GL_POSITION, lightDir );
   glEnable( GL_LIGHTING );
   glEnable( GL_LIGHT0 );
   glEnable( GL_COLOR_MATERIAL );
   glColor3f( 0.8f, 0.5f, 0.2f );
   cube->render();
   glDisable( GL_LIGHTING );

   char* px = new char[W * H * 3];
   glPixelStorei( GL_PACK_ALIGNMENT, 1 );
   glReadBuffer( GL_BACK );
   glReadPixels( 0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, px );
   glPixelStorei( GL_PACK_ALIGNMENT, 4 );
   auto frame = std::make_unique< NyraFrameCapture >();
   frame->setFrameData( W, H, 3, px, "", true, true );
   return frame;
}

} // namespace

TEST( ImageComparisonMetricsGL, MipmapMetricOnCompatibilityContext )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21 );
   checkMipmapMetric( true );
}

TEST( ImageComparisonMetricsGL, MipmapMetricOnCoreContext )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core45 );
   checkMipmapMetric( false );
}

TEST( ImageComparisonMetricsGL, PixelToScreenCoordinates )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false, { "{width=800}", "{height=600}" } );
   EXPECT_EQ( convertPixelCoordToOpenGLScreenCoord( 400, 150 ), std::make_pair( 0.5f, 0.75f ) );
   EXPECT_EQ( convertPixelCoordToOpenGLScreenCoord( 0, 0 ), std::make_pair( 0.0f, 1.0f ) );
   EXPECT_EQ( convertPixelCoordToOpenGLScreenCoord( 800, 600 ), std::make_pair( 1.0f, 0.0f ) );
}

// The golden image was rendered by this test (NYRA_WRITE_GOLDEN=1 writes it anew
// into the working directory). Other renderers may differ along the edges only.
TEST( ImageComparisonMetricsGL, RenderedCubeMatchesTheGoldenImage )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21 );
   auto frame = renderCube( 35.0f );
   if( std::getenv( "NYRA_WRITE_GOLDEN" ) )
      frame->toFile( "cube_golden.png", true );

   std::string goldenPath = NyraTest::dataDir();
   goldenPath += "cube_golden.png"; // operator+ on the temporary draws a false -Warray-bounds from g++ 12
   auto golden = load_image_from_file( goldenPath, false, 3 );
   ASSERT_NE( golden->data, nullptr );
   ASSERT_EQ( golden->w, W );
   ASSERT_EQ( golden->h, H );
   NyraFrameCapture goldenFrame;
   goldenFrame.setFrameData( W, H, 3, reinterpret_cast< char* >( golden->data ), "", false, false );

   // Mean colour difference over the frame: 0 on the renderer that made the golden image.
   const float same = frame->calculateCIELABDeltaEpsilon( &goldenFrame, false, {} );
   EXPECT_LT( same, 0.1f );

   // A cube turned by 10 degrees differs on about a tenth of the frame.
   auto turned = renderCube( 45.0f );
   const float other = turned->calculateCIELABDeltaEpsilon( &goldenFrame, false, {} );
   EXPECT_GT( other, 0.5f );
   EXPECT_GT( other, 10 * same );
}

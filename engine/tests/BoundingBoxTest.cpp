// The bounding box: growing, corners, text, and its edge drawing on real
// contexts (run under xvfb-run).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include "BoundingBox.h"
#include "ManagerShader.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"

using namespace Nyra;
using ::testing::HasSubstr;
using NyraTest::GLContextKind;

TEST( BoundingBox, GrowsPointByPointAndGivesCornersExtentsAndCentre )
{
   BoundingBox b;
   EXPECT_EQ( b.getCenterPoint(), Vector( 0, 0, 0 ) );
   EXPECT_EQ( b.getlxlylz().x, -INFINITY );
   b.updateBBox( Vector( 1, 2, 3 ) );
   EXPECT_EQ( b.getMin(), Vector( 1, 2, 3 ) );
   EXPECT_EQ( b.getMax(), Vector( 1, 2, 3 ) );
   b.updateBBox( Vector( -1, -1, -1 ) );
   EXPECT_EQ( b.getlxlylz(), Vector( 2, 3, 4 ) );
   EXPECT_EQ( b.getCenterPoint(), Vector( 0, 0.5f, 1 ) );
   Vector corners[8];
   b.getBoundingBoxVerts( corners );
   EXPECT_EQ( corners[BoundingBox::XYZ], Vector( 1, 2, 3 ) );
   EXPECT_EQ( corners[BoundingBox::XY_Z], Vector( 1, 2, -1 ) );
   EXPECT_EQ( corners[BoundingBox::_X_Y_Z], Vector( -1, -1, -1 ) );

   BoundingBox fromFloats;
   const float xyz[6] = { 0, 0, 0, 1, 2, 3 };
   fromFloats.updateBBox( xyz, 2 );
   EXPECT_EQ( fromFloats.getMax(), Vector( 1, 2, 3 ) );
   EXPECT_EQ( fromFloats.getMin(), Vector( 0, 0, 0 ) );

   b.setlxlylz( Vector( 2, 4, 6 ), Vector( 1, 1, 1 ) );
   EXPECT_EQ( b.getMin(), Vector( 0, -1, -2 ) );
   EXPECT_EQ( b.getMax(), Vector( 2, 3, 4 ) );
   b.setBBoxExtrema( { Vector( 5, 5, 5 ) } );
   EXPECT_EQ( b.getMin(), Vector( 5, 5, 5 ) );
   testing::internal::CaptureStdout();
   b.setBBoxExtrema( {} );
   EXPECT_THAT( testing::internal::GetCapturedStdout(), HasSubstr( ": WARNING: pts has size of zero" ) );
   EXPECT_EQ( b.getMax(), Vector( 5, 5, 5 ) );
}

TEST( BoundingBox, TextForm )
{
   BoundingBox b;
   b.updateBBox( Vector( 0, 0, 0 ) );
   b.updateBBox( Vector( 1, 1, 1 ) );
   EXPECT_EQ( b.toString(), "BoundingBox Info:\nLxLyLz: (1.000, 1.000, 1.000)\nMin x,y,z: (0.000, 0.000, 0.000)\n"
                            "Max x,y,z: (1.000, 1.000, 1.000)\nCenter Pt: (0.500, 0.500, 0.500)\nHas Been Rendered: 0\n" );
}

namespace
{
using Rgba = std::array< GLubyte, 4 >;

Rgba pixel( int x, int y )
{
   Rgba p{};
   glReadBuffer( GL_BACK );
   glReadPixels( x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data() );
   return p;
}

// A line on a pixel boundary lands on either neighbour.
bool lineAt( int x, int y, bool horizontal, const Rgba& c )
{
   return pixel( x, y ) == c || pixel( horizontal ? x : x - 1, horizontal ? y - 1 : y ) == c;
}
} // namespace

class BoundingBoxGL : public ::testing::TestWithParam< GLContextKind >
{
};

INSTANTIATE_TEST_SUITE_P( Contexts, BoundingBoxGL,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

TEST_P( BoundingBoxGL, EdgesAreColouredByTheirAxis )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   if( !NyraTest::isCore( GetParam() ) )
   {
      glMatrixMode( GL_PROJECTION );
      glLoadIdentity();
      glMatrixMode( GL_MODELVIEW );
      glLoadIdentity();
   }
   glViewport( 0, 0, 320, 240 );
   glDisable( GL_DEPTH_TEST );
   glClearColor( 0, 0, 0, 1 );

   BoundingBox b;
   b.setlxlylz( Vector( 1, 1, 1 ), Vector( 0, 0, 0 ) );
   for( int pass = 0; pass < 2; ++pass ) // the second draw reuses the built data
   {
      glClear( GL_COLOR_BUFFER_BIT );
      b.render( Mat4() );
      // x = +-0.5 are the Y-parallel edges (green), y = +-0.5 the X-parallel ones (red).
      EXPECT_TRUE( lineAt( 240, 150, false, Rgba{ 0, 255, 0, 255 } ) );
      EXPECT_TRUE( lineAt( 200, 180, true, Rgba{ 255, 0, 0, 255 } ) );
      EXPECT_EQ( pixel( 160, 120 ), ( Rgba{ 0, 0, 0, 255 } ) );
   }
   EXPECT_THAT( b.toString(), HasSubstr( "Has Been Rendered: 1\n" ) );

   // Grown boxes draw their new extents.
   b.setlxlylz( Vector( 1.5f, 1, 1 ), Vector( 0, 0, 0 ) );
   glClear( GL_COLOR_BUFFER_BIT );
   b.render( Mat4() );
   EXPECT_TRUE( lineAt( 280, 150, false, Rgba{ 0, 255, 0, 255 } ) );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

// The simple model kinds: the quad-strip sphere's arrays, index widths,
// portions and its drawn half; the overlay quad over the scene; the ground
// quad; the radar sphere's modes and counts; the text model's colour, box and
// zero-height text. The fixed-function kinds draw on the 2.1 compatibility
// request and draw nothing (and raise no error) on a core context; the text
// model draws on both.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "Font.h"
#include "IndexedGeometrySphere.h"
#include "MGLOverlayQuad.h"
#include "MGLQuadStripSphere.h"
#include "MGLRadarSignalPropagation.h"
#include "MGLSimpleTerrain.h"
#include "MGLString.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "OrthoViewTestUtil.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::OrthoView;
using Rgba = OrthoView::Rgba;

namespace
{

// OrthoView clears to black, so any other pixel counts as drawn.
const Rgba black{ 0, 0, 0, 255 };
const std::string missingImage = "/no/such/dir/missing.png";

bool drawn( float x, float y )
{
   // px and py map scene coordinates to window pixels.
   return OrthoView::pixel( OrthoView::px( x ), OrthoView::py( y ) ) != black;
}

// Makes a model with its loading messages captured.
template< typename Make >
auto quietly( Make make )
{
   // Runs the factory with stdout captured and discards the text, returning only the model.
   testing::internal::CaptureStdout();
   auto m = make();
   testing::internal::GetCapturedStdout();
   return m;
}

} // namespace

// ---- Quad-strip sphere -------------------------------------------------------------------

TEST( MGLQuadStripSphere, ArraysIndexWidthsAndPortions )
{
   // A 2.1 compatibility context, which the fixed-function kinds need to draw.
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false, { NyraTest::sharedMediaArg() } );
   OrthoView view;
   struct Case
   {
      int row, col;
      float portion;
      size_t indices, drawn;
      GLenum type;
   };
   // There are row / 2 bands of col quads, with 6 indices per quad. 20 × 20 gives 10 × 20 × 6 =
   // 1200, and portion 0.5 draws 600. Portion 7 counts as 1; -1 and NaN draw nothing. Rows of 1 or
   // less, or 0 columns, give no band at all.
   const Case cases[] = {
      { 20, 20, 0.5f, 1200, 600, GL_UNSIGNED_SHORT },     // the first 5 of 10 bands
      { 20, 20, 1.0f, 1200, 1200, GL_UNSIGNED_SHORT },
      { 20, 20, 7.0f, 1200, 1200, GL_UNSIGNED_SHORT },    // kept at 1
      { 20, 20, -1.0f, 1200, 0, GL_UNSIGNED_SHORT },
      { 20, 20, NAN, 1200, 0, GL_UNSIGNED_SHORT },
      { 2, 32768, 1.0f, 196608, 196608, GL_UNSIGNED_SHORT }, // 2 x 32768 points: the largest 16-bit sphere
      { 2, 32769, 1.0f, 196614, 196614, GL_UNSIGNED_INT },
      { 1, 20, 1.0f, 0, 0, GL_UNSIGNED_SHORT },           // no band
      { 20, 0, 1.0f, 0, 0, GL_UNSIGNED_SHORT },
      { -4, 20, 1.0f, 0, 0, GL_UNSIGNED_SHORT },
   };
   for( const Case& c : cases )
   {
      MGLQuadStripSphere s( nullptr, 2, c.row, c.col, missingImage, c.portion );
      EXPECT_EQ( s.getIndexCount(), c.indices ) << c.row << " " << c.col << " " << c.portion;
      EXPECT_EQ( s.getDrawCount(), c.drawn ) << c.row << " " << c.col << " " << c.portion;
      // The type widens to 32 bits once an index passes 65535. 2 × 32768 uses indices up to 65535,
      // while 32769 columns reach 2 × 32769 - 1 = 65537.
      EXPECT_EQ( s.getIndexType(), c.type ) << c.row << " " << c.col;
      if( c.indices > 0 )
      {
         uint32_t largest = 0;
         for( size_t k = 0; k < s.getIndexCount(); ++k )
            largest = std::max( largest, s.getIndex( k ) );
         // There are row / 2 + 1 circles of col points, so the top index is (row / 2 + 1) × col -
         // 1. That is 11 × 20 - 1 = 219 for 20 × 20.
         EXPECT_EQ( largest, uint32_t( ( c.row / 2 + 1 ) * c.col - 1 ) ) << "no index wraps";
      }
   }

   // Point (i, j) = entry i * col + j: (r sin t cos p, r sin p, r cos t cos p), t = i 2pi / row, p = j 2pi / col.
   MGLQuadStripSphere s( nullptr, 2, 8, 4, missingImage, 1 );
   const auto& v = s.getVertices();
   const auto point = [&]( size_t e ) { return Vector( v[3 * e], v[3 * e + 1], v[3 * e + 2] ); };
   // With row 8 and col 4: entry 0 has t = p = 0, giving (0,0,2). Entry 1 has p = pi/2, giving
   // (0,2,0). Entry 8 is i = 2, so t = pi/2, giving (2,0,0).
   EXPECT_TRUE( point( 0 ).isEqual( Vector( 0, 0, 2 ), 1e-5f ) );
   EXPECT_TRUE( point( 1 ).isEqual( Vector( 0, 2, 0 ), 1e-5f ) ) << point( 1 );
   EXPECT_TRUE( point( 2 * 4 ).isEqual( Vector( 2, 0, 0 ), 1e-5f ) ) << "circle 2 of 4 is a quarter turn on";
   // Point 0 has normal (0,0,1). Its coordinates are 0.5 + asin(0)/pi = 0.5 and 0.5 + asin(1)/pi =
   // 1.
   EXPECT_NEAR( s.getTextureCoordinates()[1], 1.0f, 1e-6f ) << "(0.5 + asin( n.x ) / pi, 0.5 + asin( n.z ) / pi)";
   EXPECT_NEAR( s.getTextureCoordinates()[0], 0.5f, 1e-6f );
   // The first quad pairs circle 0 with circle 1, offset by col = 4, as triangles (0,5,4) and
   // (0,5,1). Index 19 lies in the band's fourth quad, which wraps back to column 0 of circle 1,
   // index 4.
   EXPECT_EQ( ( std::array< uint32_t, 6 >{ s.getIndex( 0 ), s.getIndex( 1 ), s.getIndex( 2 ), s.getIndex( 3 ),
                                           s.getIndex( 4 ), s.getIndex( 5 ) } ),
              ( std::array< uint32_t, 6 >{ 0, 5, 4, 0, 5, 1 } ) );
   EXPECT_EQ( s.getIndex( 6 * 3 + 1 ), 4u ) << "the last quad of a band closes the circle";
   EXPECT_FALSE( s.getSkins().empty() ) << "a missing image still gives a skin";
}

TEST( MGLQuadStripSphere, HalfThePortionDrawsHalfTheBandsAndIsPickedWhereDrawn )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false, { NyraTest::sharedMediaArg() } );
   OrthoView view;
   auto* s = quietly( [] { return new MGLQuadStripSphere( nullptr, 1.5f, 20, 20, missingImage, 0.5f ); } );
   s->render( view.cam );
   // Poles on ±Z (towards the viewer): circles at 0 to 90 degrees cover the lower-right and upper-left quarters.
   EXPECT_TRUE( drawn( 0.7f, -0.7f ) );
   EXPECT_TRUE( drawn( -0.7f, 0.7f ) );
   EXPECT_FALSE( drawn( 0.7f, 0.7f ) );
   EXPECT_FALSE( drawn( -0.7f, -0.7f ) );
   // The radius is 1.5, so x = 1.8 lies outside.
   EXPECT_FALSE( drawn( 1.8f, 0 ) ) << "outside the sphere";

   view.clear();
   // Selection draws in the given flat colour over the half that render covers.
   s->renderSelection( view.cam, 10, 200, 30 );
   EXPECT_EQ( view.pixel( view.px( 0.7f ), view.py( -0.7f ) ), ( Rgba{ 10, 200, 30, 255 } ) );
   EXPECT_EQ( view.pixel( view.px( 0.7f ), view.py( 0.7f ) ), black );

   view.clear();
   s->setPortion( 1 );
   s->render( view.cam );
   EXPECT_TRUE( drawn( 0.7f, 0.7f ) && drawn( -0.7f, -0.7f ) );
   // Initialised to true, so a query that writes nothing would also fail the check.
   GLboolean normals = GL_TRUE;
   glGetBooleanv( GL_NORMAL_ARRAY, &normals );
   EXPECT_EQ( normals, GL_FALSE ) << "no client array of the model is left on";
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   delete s;
}

// ---- Overlay quad, ground, radar ---------------------------------------------------------

TEST( MGLOverlayQuad, APlainQuadCentredOverTheSceneWithTheDepthTestOff )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false, { NyraTest::sharedMediaArg() } );
   OrthoView view;
   auto* q = MGLOverlayQuad::New( nullptr, 0.2f, 0.1f );
   // The default position is the screen centre (0.5, 0.5) in unit screen coordinates.
   EXPECT_EQ( q->getPosition(), Vector( 0.5f, 0.5f, 1 ) );
   EXPECT_EQ( q->getBoundingBox().getlxlylz(), Vector( 0.2f, 0.1f, 0 ) );
   // Whatever the depth buffer holds, the quad is drawn.
   glClearDepth( 0 );
   glClear( GL_DEPTH_BUFFER_BIT );
   glEnable( GL_DEPTH_TEST );
   q->render( view.cam );
   // 0.2 x 0.1 of the 320 x 240 window about its centre: x 128..192, y 108..132.
   EXPECT_EQ( view.pixel( 160, 120 ), ( Rgba{ 156, 170, 193, 255 } ) );
   EXPECT_EQ( view.pixel( 190, 130 ), ( Rgba{ 156, 170, 193, 255 } ) );
   // Pixels 196 and 136 lie just past the quad's right and top edges.
   EXPECT_EQ( view.pixel( 196, 120 ), black );
   EXPECT_EQ( view.pixel( 160, 136 ), black );
   EXPECT_TRUE( glIsEnabled( GL_DEPTH_TEST ) );
   GLint depth = 0;
   glGetIntegerv( GL_MODELVIEW_STACK_DEPTH, &depth );
   // Stack depth 1 means every matrix push during render was matched by a pop.
   EXPECT_EQ( depth, 1 ) << "both matrices popped";

   view.clear();
   q->setPosition( Vector( 0.1f, 0.1f, 1 ) );
   q->renderSelection( view.cam, 1, 2, 3 );
   // Position 0.1 maps to pixel 0.1 × 320 = 32 and 0.1 × 240 = 24.
   EXPECT_EQ( view.pixel( 32, 24 ), ( Rgba{ 1, 2, 3, 255 } ) ) << "placed in screen units";
   EXPECT_EQ( view.pixel( 160, 120 ), black );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   delete q;

   // The textured overload with an image that does not exist still yields one skin.
   auto* textured = quietly( [] { return MGLOverlayQuad::New( nullptr, missingImage, 1, 1 ); } );
   ASSERT_EQ( textured->getSkins().size(), 1u );
   view.clear();
   textured->render( view.cam );
   EXPECT_NE( view.pixel( 160, 120 ), black ) << "the default texture";
   delete textured;
}

TEST( MGLSimpleTerrain, AGroundQuadWithTheDefaultTextureForAMissingImage )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false, { NyraTest::sharedMediaArg() } );
   OrthoView view;
   auto* t = quietly( [] { return new MGLSimpleTerrain( nullptr, missingImage, 2, 2, 4 ); } );
   t->render( view.cam );
   // The quad reaches at least 0.9 from the centre in x and y, and stops before 1.2.
   EXPECT_TRUE( drawn( 0, 0 ) && drawn( 0.9f, -0.9f ) );
   EXPECT_FALSE( drawn( 1.2f, 0 ) );
   view.clear();
   // This kind's selection render takes no camera.
   t->renderSelection( 40, 50, 60 );
   EXPECT_EQ( view.pixel( 160, 120 ), ( Rgba{ 40, 50, 60, 255 } ) );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   delete t;
}

TEST( MGLRadarSignalPropagation, RenderModesCountsAndAMissingSphere )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false, { NyraTest::sharedMediaArg() } );
   OrthoView view;
   MGLRadarSignalPropagation r( nullptr );
   // Modes cycle 0, 1, 2, 0, mapping to triangles, line loop and points. The fourth entry checks
   // the wrap-around.
   const GLenum modes[] = { GL_TRIANGLES, GL_LINE_LOOP, GL_POINTS, GL_TRIANGLES };
   for( int k = 0; k < 4; ++k )
   {
      EXPECT_EQ( r.getRenderMode(), uint32_t( k % 3 ) );
      EXPECT_EQ( r.getPrimitive(), modes[k] );
      r.toggleRenderMode();
   }
   // Four toggles leave mode 4 % 3 = 1, so two more return it to 0.
   r.toggleRenderMode();
   r.toggleRenderMode(); // back to triangles

   // Radius 5 around the view: triangles fill it in translucent blue (blending is the caller's).
   ASSERT_NE( r.getSphere(), nullptr );
   // With blending off, the translucent blue is written at full strength, giving exactly (0, 0,
   // 255).
   glDisable( GL_BLEND );
   r.render( view.cam );
   const Rgba centre = view.pixel( 160, 120 );
   EXPECT_EQ( ( std::array< int, 3 >{ centre[0], centre[1], centre[2] } ), ( std::array< int, 3 >{ 0, 0, 255 } ) );

   r.incNumSlices();
   r.decNumStacks();
   // One increment and one decrement give 17 and 15, so both counts start at 16.
   EXPECT_EQ( r.getNumSlices(), 17u );
   EXPECT_EQ( r.getNumStacks(), 15u );
   testing::internal::CaptureStdout();
   // Twenty decrements from 17 go past zero silently. The count stays at 0 and the sphere is
   // released.
   for( int k = 0; k < 20; ++k )
      r.decNumSlices();
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
   EXPECT_EQ( r.getNumSlices(), 0u ) << "a decrement stops at 0";
   EXPECT_EQ( r.getSphere(), nullptr );
   view.clear();
   r.render( view.cam );
   EXPECT_EQ( view.pixel( 160, 120 ), black ) << "no sphere, nothing drawn";
   // The increments rebuild the sphere.
   r.incNumSlices();
   r.incNumSlices();
   EXPECT_NE( r.getSphere(), nullptr );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( MGLSimpleModels, TheFixedFunctionKindsDrawNothingOnACoreContext )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   OrthoView view;
   auto* sphere = quietly( [] { return new MGLQuadStripSphere( nullptr, 1.5f, 20, 20, missingImage, 1 ); } );
   auto* quad = MGLOverlayQuad::New( nullptr, 0.5f, 0.5f );
   auto* ground = quietly( [] { return new MGLSimpleTerrain( nullptr, missingImage, 2, 2, 1 ); } );
   MGLRadarSignalPropagation radar( nullptr );
   // Drains errors left by setup, so the final check sees only errors from the render calls.
   while( glGetError() != GL_NO_ERROR )
   {
   }
   sphere->render( view.cam );
   sphere->renderSelection( view.cam, 1, 2, 3 );
   quad->render( view.cam );
   quad->renderSelection( view.cam, 1, 2, 3 );
   ground->render( view.cam );
   ground->renderSelection( 1, 2, 3 );
   radar.render( view.cam );
   EXPECT_EQ( view.pixel( 160, 120 ), black );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   delete sphere;
   delete quad;
   delete ground;
}

// ---- Text --------------------------------------------------------------------------------

class MGLStringDrawing : public ::testing::TestWithParam< GLContextKind >
{
};

INSTANTIATE_TEST_SUITE_P( Contexts, MGLStringDrawing,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

TEST_P( MGLStringDrawing, ColourBoxAndZeroHeightText )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   OrthoView view;
   // On a core context the text gets a skin that holds its colour. On 2.1 it sets the current
   // fixed-function colour instead.
   const bool core = NyraTest::isCore( GetParam() );
   testing::internal::CaptureStdout();
   MGLString* s = MGLString::New( nullptr, "Runway", "", 18, 2.0f );
   const std::string made = testing::internal::GetCapturedStdout();
   ASSERT_NE( s->getFont(), nullptr );
   EXPECT_EQ( made.find( "Adding a new skin.\n" ) != std::string::npos, core ) << made;
   EXPECT_EQ( s->getSkins().size(), core ? 1u : 0u );

   // The box, 2 units tall and as wide as the text, drawn through the text's matrix.
   s->renderBBox = true;
   s->setPosition( Vector( 0.5f / 80, 0, 0 ) ); // its vertical edges on a pixel column
   testing::internal::CaptureStdout();
   s->render( view.cam );
   testing::internal::GetCapturedStdout();
   const float h = s->getFont()->getHeightOfString( "Runway" );
   // getOldSize holds the size measured at the last render: the text width, the font height and
   // depth 0.
   EXPECT_EQ( s->getOldSize(), Vector( s->getFont()->getWidthOfString( "Runway" ), h, 0 ) );
   EXPECT_TRUE( drawn( 0, 0.5f ) ) << "the box's edge";
   EXPECT_FALSE( drawn( 0, 1.3f ) ) << "above the 2-unit height";
   if( !core )
   {
      GLfloat c[4] = {};
      glGetFloatv( GL_CURRENT_COLOR, c );
      EXPECT_EQ( ( std::array< float, 4 >{ c[0], c[1], c[2], c[3] } ), ( std::array< float, 4 >{ 1, 1, 1, 1 } ) )
         << "white text: 255 / 255 per component";
   }
   else
      EXPECT_EQ( nyraColor4ub( s->getSkin( 0 ).getColor() ), nyraColor4ub( 255, 255, 255, 255 ) );

   // Two lines: the measured size changes and the box follows.
   s->setText( "Runway\n27" );
   testing::internal::CaptureStdout();
   s->render( view.cam );
   testing::internal::GetCapturedStdout();
   // Two lines double the measured height.
   EXPECT_EQ( s->getOldSize().y, 2 * h );

   // A font of size 0 measures 0 high: nothing drawn, no colour set.
   MGLString* flat = quietly( [] { return MGLString::New( nullptr, "x", "", 0, 2.0f ); } );
   flat->renderBBox = true;
   view.clear();
   if( !core )
      glColor4f( 0, 1, 0, 1 );
   flat->render( view.cam );
   EXPECT_EQ( flat->getOldSize(), Vector( 0, 0, 0 ) );
   EXPECT_EQ( view.pixel( 160, 120 ), black );
   if( !core )
   {
      GLfloat c[4] = {};
      glGetFloatv( GL_CURRENT_COLOR, c );
      EXPECT_EQ( c[1], 1.0f ) << "the colour is left as it was";
   }
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   // Both strings come from New and are deleted here, after the last GL checks.
   delete flat;
   delete s;
}

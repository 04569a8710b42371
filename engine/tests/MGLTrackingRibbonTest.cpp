// The tracking ribbon: its arrays for known trails (sides, normals, growth,
// colours, indices), its rebuild messages, and its drawing on a 2.1
// compatibility context (a core context draws nothing and raises no error).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "MGLTrackingRibbon.h"
#include "ManagerShader.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "SceneTestUtil.h"
#include "WOTrackingRibbonBase.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;

namespace
{

// A WOTrackingRibbonBase built with a null first argument and the given gravity vector. The ribbon
// under test takes it as its owner, and the first test reads the gravity back through
// getGravityDirection.
class RibbonOwner : public WOTrackingRibbonBase
{
public:
   explicit RibbonOwner( const Vector& g ) : WOTrackingRibbonBase( nullptr, g ) {}
};

// Reads the ribbon's arrays.
class RibbonProbe : public MGLTrackingRibbon
{
public:
   using MGLTrackingRibbon::MGLTrackingRibbon;
   // Vertex v occupies floats 3v to 3v + 2 of ribbonVerts. The tests find track point i at
   // vertices 2i and 2i + 1, one on each side of the trail.
   Vector vert( size_t v ) const { return Vector( ribbonVerts[3 * v], ribbonVerts[3 * v + 1], ribbonVerts[3 * v + 2] ); }
   // Normals use the same three-floats-per-vertex layout, so normal(v) belongs to vert(v).
   Vector normal( size_t v ) const
   {
      return Vector( ribbonNormals[3 * v], ribbonNormals[3 * v + 1], ribbonNormals[3 * v + 2] );
   }
   // Plumb vertices come in pairs: entry 2i is track point i and entry 2i + 1 is the second vector
   // of its TrackInfo. For the third point of the worked example these are (2, 0, 0) and (2, 0,
   // -5).
   Vector plumbVert( size_t v ) const { return Vector( plumbVerts[3 * v], plumbVerts[3 * v + 1], plumbVerts[3 * v + 2] ); }
   // Segment i is six indices forming two triangles that join the vertex pairs of points i and i +
   // 1. For i = 1 the tests expect 2, 3, 4, 4, 5, 3.
   std::array< uint32_t, 6 > segment( size_t i ) const
   {
      std::array< uint32_t, 6 > s{};
      std::copy( ribbonIndices + 6 * i, ribbonIndices + 6 * i + 6, s.begin() );
      return s;
   }
   std::array< uint32_t, 2 > plumbLine( size_t i ) const { return { plumbIndices[2 * i], plumbIndices[2 * i + 1] }; }
   // Eight values per point: the RGBA of its two side vertices, copied into ints for comparison.
   std::array< int, 8 > colourBytes( size_t i ) const
   {
      std::array< int, 8 > c{};
      std::copy( ribbonColorBytes + 8 * i, ribbonColorBytes + 8 * i + 8, c.begin() );
      return c;
   }
   // Same eight-per-point layout, read from the plumb lines' colour array.
   std::array< int, 8 > plumbColourBytes( size_t i ) const
   {
      std::array< int, 8 > c{};
      std::copy( plumbColorBytes + 8 * i, plumbColorBytes + 8 * i + 8, c.begin() );
      return c;
   }
};

// Calls addTrackPoint with stdout captured and returns what it printed. Tests can then check for
// the "Recalc!\n" a rebuild prints, and the console stays quiet otherwise.
std::string addQuietly( MGLTrackingRibbon& r, const TrackInfo& p )
{
   testing::internal::CaptureStdout();
   r.addTrackPoint( p );
   return testing::internal::GetCapturedStdout();
}

// Compares two Vectors within 1e-5 and prints both on failure. Each argument expression is
// evaluated more than once, so pass nothing with side effects.
#define EXPECT_VEC( a, b ) EXPECT_TRUE( ( a ).isEqual( ( b ), 1e-5f ) ) << ( a ) << " vs " << ( b )

} // namespace

// Gravity (0, 0, -1) and travel along +x give the side s = g x d = (0, 0, -1) x (1, 0, 0) = (0,
// -1, 0). With the default half width 1, the point at the origin yields vertices (0, -1, 0) and
// (0, 1, 0), both with the normal (0, 0, -1).
TEST( MGLTrackingRibbon, TheWorkedExampleGivesItsSidesAndNormals )
{
   RibbonOwner owner( Vector( 0, 0, -1 ) );
   RibbonProbe r( &owner );
   EXPECT_EQ( owner.getGravityDirection(), Vector( 0, 0, -1 ) );
   for( float x : { 0.0f, 1.0f, 2.0f } )
      addQuietly( r, TrackInfo( Vector( x, 0, 0 ), Vector( x, 0, -5 ), 0 ) );
   EXPECT_VEC( r.vert( 0 ), Vector( 0, -1, 0 ) );
   EXPECT_VEC( r.vert( 1 ), Vector( 0, 1, 0 ) );
   EXPECT_VEC( r.normal( 0 ), Vector( 0, 0, -1 ) );
   EXPECT_VEC( r.normal( 1 ), Vector( 0, 0, -1 ) );
   EXPECT_VEC( r.vert( 2 ), Vector( 1, -1, 0 ) );
   EXPECT_VEC( r.vert( 4 ), Vector( 2, 1, 0 ) ) << "the last point keeps the default side (0, 1, 0)";
   EXPECT_VEC( r.vert( 5 ), Vector( 2, -1, 0 ) );
   EXPECT_VEC( r.normal( 4 ), Vector( 0, 0, 1 ) );
   EXPECT_VEC( r.plumbVert( 4 ), Vector( 2, 0, 0 ) );
   EXPECT_VEC( r.plumbVert( 5 ), Vector( 2, 0, -5 ) );
   // Indices follow the pattern 2i, 2i + 1, 2i + 2, 2i + 2, 2i + 3, 2i + 1, so segment 0 uses the
   // four vertices of the first two points.
   EXPECT_EQ( r.segment( 0 ), ( std::array< uint32_t, 6 >{ 0, 1, 2, 2, 3, 1 } ) );
   EXPECT_EQ( r.segment( 1 ), ( std::array< uint32_t, 6 >{ 2, 3, 4, 4, 5, 3 } ) );
}

TEST( MGLTrackingRibbon, RollBanksTheRibbonAboutTheDirectionOfTravel )
{
   RibbonOwner owner( Vector( 0, 0, -1 ) );
   RibbonProbe r( &owner );
   // With half width 2, the banked side vertices sit 2 units out, at z = +2 and -2. Unbanked they
   // would sit at y = -1 and +1.
   r.setRibbonHalfWidth( 2 );
   addQuietly( r, TrackInfo( Vector( 0, 0, 0 ), Vector( 0, 0, 0 ), 90 ) );
   addQuietly( r, TrackInfo( Vector( 3, 0, 0 ), Vector( 3, 0, 0 ), 0 ) );
   // s = (0, -1, 0), u = (0, 0, -1): side = -u = (0, 0, 1), normal = s.
   EXPECT_VEC( r.vert( 0 ), Vector( 0, 0, 2 ) );
   EXPECT_VEC( r.vert( 1 ), Vector( 0, 0, -2 ) );
   EXPECT_VEC( r.normal( 0 ), Vector( 0, -1, 0 ) );
}

// Capacity starts at one point and doubles when full, reading 1, 2, 4, 4, 8, 8 after the six
// steps. Only the first three additions print "Recalc!". Later ones print nothing and fill only
// the newest point's entries.
TEST( MGLTrackingRibbon, RebuildsUpToThreePointsThenUpdatesTheNewestOnly )
{
   RibbonOwner owner( Vector( 0, 0, -1 ) );
   RibbonProbe r( &owner );
   EXPECT_EQ( r.getCapacityInPoints(), 1u );
   struct Step
   {
      Vector p;
      const char* printed;
      size_t capacity;
   };
   const Step steps[] = {
      { Vector( 0, 0, 0 ), "Recalc!\n", 1 }, { Vector( 1, 0, 0 ), "Recalc!\n", 2 }, { Vector( 2, 0, 0 ), "Recalc!\n", 4 },
      { Vector( 2, 1, 0 ), "", 4 },          { Vector( 2, 2, 0 ), "", 8 },          { Vector( 2, 3, 0 ), "", 8 },
   };
   for( size_t i = 0; i < std::size( steps ); ++i )
   {
      EXPECT_EQ( addQuietly( r, TrackInfo( steps[i].p, steps[i].p - Vector( 0, 0, 1 ), 0 ) ), steps[i].printed ) << i;
      EXPECT_EQ( r.getCapacityInPoints(), steps[i].capacity ) << i;
      // Earlier entries survive every growth.
      if( i == 0 )
         continue;
      // Vertex 0 and plumb vertex 1 come from the first point. Checking them after every add shows
      // that growing the arrays keeps earlier data.
      EXPECT_VEC( r.vert( 0 ), Vector( 0, -1, 0 ) );
      EXPECT_VEC( r.plumbVert( 1 ), Vector( 0, 0, -1 ) );
   }
   // The fourth point (2, 1, 0) came along +Y: backward difference d = (0, 1, 0),
   // s = g x d = (1, 0, 0).
   EXPECT_VEC( r.vert( 6 ), Vector( 3, 1, 0 ) );
   // With half width 1, the fourth point's vertices are (2, 1, 0) plus and minus s: (3, 1, 0) and
   // (1, 1, 0).
   EXPECT_VEC( r.vert( 7 ), Vector( 1, 1, 0 ) );
   EXPECT_VEC( r.normal( 6 ), Vector( 0, 0, -1 ) );
   EXPECT_VEC( r.vert( 4 ), Vector( 2, 1, 0 ) ) << "the third point keeps the side of the last rebuild";
   // Segment 2 links points 2 and 3. Segment 4 links points 4 and 5, whose vertices start at 2 * 4
   // = 8.
   EXPECT_EQ( r.segment( 2 ), ( std::array< uint32_t, 6 >{ 4, 5, 6, 6, 7, 5 } ) );
   EXPECT_EQ( r.segment( 4 ), ( std::array< uint32_t, 6 >{ 8, 9, 10, 10, 11, 9 } ) );
   EXPECT_EQ( r.getTrackPoints().size(), 6u );

   // clear() empties the track but keeps the capacity of 8. The next point prints "Recalc!" again,
   // as a fresh trail would.
   r.clear();
   EXPECT_TRUE( r.getTrackPoints().empty() );
   EXPECT_EQ( r.getCapacityInPoints(), 8u );
   EXPECT_EQ( addQuietly( r, TrackInfo( Vector( 5, 5, 5 ), Vector( 5, 5, 0 ), 0 ) ), "Recalc!\n" );
}

// setColor takes floats in 0..1 and stores bytes: 0.5 becomes 127 and 1 becomes 255, with alpha
// 255. A colour passed to addTrackPoint goes to both side vertices, both plumb vertices and
// getTrackColors.
TEST( MGLTrackingRibbon, ColoursAndPlumbIndices )
{
   RibbonOwner owner( Vector( 0, 0, -1 ) );
   RibbonProbe r( &owner );
   r.setColor( Vector( 0.5f, 0.5f, 1 ) );
   addQuietly( r, TrackInfo( Vector( 0, 0, 0 ), Vector( 0, 0, -1 ), 0 ) );
   // addTrackPoint is called directly because addQuietly takes no colour. Its output is still
   // captured and dropped.
   testing::internal::CaptureStdout();
   r.addTrackPoint( TrackInfo( Vector( 1, 0, 0 ), Vector( 1, 0, -1 ), 0 ), nyraColor4ub( 1, 2, 3, 4 ) );
   testing::internal::GetCapturedStdout();
   EXPECT_EQ( r.colourBytes( 0 ), ( std::array< int, 8 >{ 127, 127, 255, 255, 127, 127, 255, 255 } ) );
   EXPECT_EQ( r.colourBytes( 1 ), ( std::array< int, 8 >{ 1, 2, 3, 4, 1, 2, 3, 4 } ) );
   EXPECT_EQ( r.plumbColourBytes( 1 ), ( std::array< int, 8 >{ 1, 2, 3, 4, 1, 2, 3, 4 } ) );
   const nyraColor4ub stored = r.getTrackColors()[1];
   EXPECT_EQ( ( std::array< int, 4 >{ stored.r, stored.g, stored.b, stored.a } ), ( std::array< int, 4 >{ 1, 2, 3, 4 } ) );

   // Every k-th point's line: entry i joins vertices 2ki and 2ki + 1; k below 1 counts as 1.
   for( int k : { 2, 0, -3 } )
   {
      r.clear();
      r.setPlumbLineInterval( k );
      for( int i = 0; i < 5; ++i )
         addQuietly( r, TrackInfo( Vector( float( i ), 0, 0 ), Vector( float( i ), 0, -1 ), 0 ) );
      // The expected stride uses the same clamp. For k = 2, entry 3 is expected at vertices 12 and
      // 13; for 0 or -3 it is at 6 and 7.
      const uint32_t kk = k < 1 ? 1 : static_cast< uint32_t >( k );
      for( uint32_t i = 0; i < 5; ++i )
         EXPECT_EQ( r.plumbLine( i ), ( std::array< uint32_t, 2 >{ 2 * kk * i, 2 * kk * i + 1 } ) ) << k << " " << i;
   }
}

// ---- Drawing --------------------------------------------------------------------------------

namespace
{

using RGB = std::array< int, 3 >;

// Whether any pixel of row y in columns x0..x1 has the colour.
bool rowHas( int x0, int x1, int y, const RGB& c )
{
   // Scans x0 to x1 inclusive on one row, comparing three channels per pixel.
   for( int x = x0; x <= x1; ++x )
      if( pixelAt< 3 >( x, y ) == c )
         return true;
   return false;
}

// A trail along x at y = 0 from x = -4 to 0, plumb lines down to y = -4,
// seen from above through an orthographic [-5, 5]^2 view.
void drawTrail( MGLTrackingRibbon& r, const NyraTest::FixedCamera& cam )
{
   // Adds points x = -4 to 0, each with ground (x, -4, 0) and colour (250, 30, 40, 255). Every add
   // is captured so rebuild messages stay out of the log.
   for( int i = 0; i < 5; ++i )
   {
      const float x = static_cast< float >( i - 4 );
      testing::internal::CaptureStdout();
      r.addTrackPoint( TrackInfo( Vector( x, 0, 0 ), Vector( x, -4, 0 ), 0 ), nyraColor4ub( 250, 30, 40, 255 ) );
      testing::internal::GetCapturedStdout();
   }
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
   // With depth testing off, every drawn fragment reaches the colour buffer whatever its z.
   glDisable( GL_DEPTH_TEST );
   // The fixed-function matrix stack exists only on compatibility profiles, so a core context
   // skips these calls.
   if( !Nyra::ManagerOpenGLState::isGLContextProfileCore() )
   {
      glMatrixMode( GL_PROJECTION );
      glLoadIdentity();
      glOrtho( -5, 5, -5, 5, -5, 5 );
      glMatrixMode( GL_MODELVIEW );
      glLoadIdentity();
   }
   // On the compatibility path, the projection above maps world [-5, 5] in x and y onto the whole
   // viewport.
   r.render( cam );
}

} // namespace

TEST( MGLTrackingRibbonGL, DrawsTheRibbonAndAllButTheNewestPlumbLineOnACompatibilityContext )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21 );
   RibbonOwner owner( Vector( 0, 0, -1 ) );
   RibbonProbe r( &owner );
   NyraTest::FixedCamera cam;
   drawTrail( r, cam );
   const int W = 320, H = 240;
   // Maps world coordinates to pixels of the 320 x 240 window: x = -4 gives column 32 and y = -3
   // gives row 48.
   auto px = [&]( float x ) { return static_cast< int >( ( x + 5 ) / 10 * W ); };
   auto py = [&]( float y ) { return static_cast< int >( ( y + 5 ) / 10 * H ); };
   const RGB red{ 250, 30, 40 }, clear{ 0, 0, 0 };
   // The four older points' plumb lines run from y = 0 down to y = -4, so each crosses row py(-3)
   // near its own column. The search allows two pixels either side.
   for( int i = 0; i < 4; ++i )
      EXPECT_TRUE( rowHas( px( float( i - 4 ) ) - 2, px( float( i - 4 ) ) + 2, py( -3 ), red ) ) << "plumb line " << i;
   EXPECT_FALSE( rowHas( px( 0 ) - 2, px( 0 ) + 2, py( -3 ), red ) ) << "the newest point has no line";
   // (-2.5, 0.5) lies within the default half width 1 of the trail. The check asks only for a
   // non-black pixel, not the exact red.
   EXPECT_NE( pixelAt< 3 >( px( -2.5f ), py( 0.5f ) ), clear ) << "the ribbon covers the trail";
   EXPECT_EQ( pixelAt< 3 >( px( -2.5f ), py( 2.0f ) ), clear ) << "beyond the half width";
   EXPECT_EQ( pixelAt< 3 >( px( 2.5f ), py( 0 ) ), clear ) << "beyond the last point";
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

// ManagerShader::init runs with stdout captured inside a shader cache scope. On this 4.5 core
// context the ribbon gets one skin, but drawing must leave the framebuffer black.
TEST( MGLTrackingRibbonGL, OnACoreContextItDrawsNothingAndRaisesNoError )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core45, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   testing::internal::CaptureStdout();
   ManagerShader::init();
   testing::internal::GetCapturedStdout();
   RibbonOwner owner( Vector( 0, 0, -1 ) );
   RibbonProbe r( &owner );
   EXPECT_EQ( r.getSkins().size(), 1u ) << "a skin with the default shader on a 3.2+ context";
   NyraTest::FixedCamera cam;
   // Drains errors left by window and shader setup, so the check after drawTrail sees only the
   // ribbon's own.
   while( glGetError() != GL_NO_ERROR )
   {
   }
   drawTrail( r, cam );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   // Pixel (96, 120) is world (-2, 0), on the trail, and must stay at the clear colour.
   EXPECT_EQ( pixelAt< 3 >( 160 - 64, 120 ), ( RGB{ 0, 0, 0 } ) );
}

// The fade and countdown overlays: the fade's colour and alpha through its
// cases, queue and warnings (no GL needed), and on a 2.1 compatibility
// context the pixels both draw over a known background: the fade blended by
// its alpha over the whole viewport, the countdown's slide at its scale.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MGLCountdown.h"
#include "MGLFade.h"
#include "ManagerOpenGLState.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestImages.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;

namespace
{

// Fade indices 0 to 2 choose red, green or blue; -1 means no colour.
const std::vector< Vector > kColours = { Vector( 1, 0, 0 ), Vector( 0, 1, 0 ), Vector( 0, 0, 1 ) };

// What the fade draws now: (r, g, b, alpha), or nothing.
struct Look
{
   bool drawn;
   Vector colour;
   float alpha;
};

Look look( const MGLFade& f )
{
   Look l{ false, Vector( 0, 0, 0 ), 0 };
   // getCurrentColor returns whether anything is drawn and fills colour and alpha.
   l.drawn = f.getCurrentColor( l.colour, l.alpha );
   return l;
}

void expectLook( const MGLFade& f, bool drawn, const Vector& colour, float alpha, const std::string& what )
{
   const Look l = look( f );
   EXPECT_EQ( l.drawn, drawn ) << what;
   // Colour and alpha are compared only when both sides say drawn; a mismatch in drawn is already
   // reported above.
   if( drawn && l.drawn )
   {
      EXPECT_TRUE( l.colour.isEqual( colour, 1e-5f ) ) << what << ": " << l.colour.toString();
      EXPECT_NEAR( l.alpha, alpha, 1e-5f ) << what;
   }
}

template< typename F >
std::string printed( F&& f )
{
   testing::internal::CaptureStdout();
   f();
   return testing::internal::GetCapturedStdout();
}

} // namespace

// ---- The fade's colour, alpha and queue --------------------------------------------------------

TEST( MGLFade, EachKindOfFadeThroughItsDuration )
{
   struct Step
   {
      // The scheduler times add up: the fade-in checks happen at 0, 250, 1000 and 6000 ms.
      unsigned int dt; // scheduler step before the check
      bool drawn;
      Vector colour;
      float alpha;
   };
   struct Case
   {
      const char* name;
      int start, end;
      unsigned int duration;
      std::vector< Step > steps;
   };
   const Vector mid( 0.5f, 0.5f, 0 );
   // Alpha is elapsed/duration for a fade in (250 of 1000 gives 0.25) and 1 minus that for a fade
   // out (499 of 500 gives 0.002; at 500 nothing is drawn). A change between colours stays opaque
   // and mixes them: half way from red to green gives (0.5, 0.5, 0). Duration 0 jumps to the end
   // state at once.
   const Case cases[] = {
      { "fade in", -1, 2, 1000,
        { { 0, true, kColours[2], 0 }, { 250, true, kColours[2], 0.25f }, { 750, true, kColours[2], 1 },
          { 5000, true, kColours[2], 1 } } },
      { "fade out", 0, -1, 500,
        { { 0, true, kColours[0], 1 }, { 250, true, kColours[0], 0.5f }, { 249, true, kColours[0], 0.002f },
          { 1, false, {}, 0 }, { 1000, false, {}, 0 } } },
      { "change of colour", 0, 1, 1000,
        { { 500, true, mid, 1 }, { 500, true, kColours[1], 1 }, { 100, true, kColours[1], 1 } } },
      { "duration 0 fades in at once", -1, 1, 0, { { 0, true, kColours[1], 1 }, { 10, true, kColours[1], 1 } } },
      { "duration 0 fades out at once", 1, -1, 0, { { 0, false, {}, 0 } } },
      { "duration 0 changes at once", 2, 0, 0, { { 0, true, kColours[0], 1 } } },
      { "no colour at either end", -1, -1, 100, { { 0, false, {}, 0 }, { 50, false, {}, 0 } } },
   };
   for( const Case& c : cases )
   {
      // A fresh fade draws nothing before fade() is called.
      MGLFade f( nullptr, kColours );
      expectLook( f, false, {}, 0, std::string( c.name ) + ": idle before the first fade" );
      EXPECT_EQ( printed( [&] { f.fade( c.start, c.end, c.duration ); } ), "" ) << c.name;
      for( size_t i = 0; i < c.steps.size(); ++i )
      {
         f.scheduler( c.steps[i].dt );
         expectLook( f, c.steps[i].drawn, c.steps[i].colour, c.steps[i].alpha,
                     std::string( c.name ) + " step " + std::to_string( i ) );
      }
      // With nothing queued, the finished fade stays current with its indices.
      EXPECT_EQ( f.getStartIndex(), c.start ) << "the queue is empty: the fade stays current";
      EXPECT_EQ( f.getEndIndex(), c.end );
   }
}

TEST( MGLFade, AnIndexOutsideTheTableCountsAsNoColourWithOneWarning )
{
   struct Case
   {
      int start, end;
      int wantStart, wantEnd;
      bool drawn;
   };
   // Only -1 and 0 to 2 are valid. Any other index, -2 included, becomes -1. Two bad indices in
   // one call still give one warning.
   const Case cases[] = {
      { 3, -1, -1, -1, false }, { -1, -2, -1, -1, false }, { 7, 1, -1, 1, true },
      { 0, 99, 0, -1, true },   { -5, 300, -1, -1, false }, { 2, 0, 2, 0, true },
   };
   for( const Case& c : cases )
   {
      MGLFade f( nullptr, kColours );
      const std::string out = printed( [&] { f.fade( c.start, c.end, 100 ); } );
      // A call is bad if either index was replaced.
      const bool bad = c.start != c.wantStart || c.end != c.wantEnd;
      EXPECT_EQ( out.rfind( "WARNING: ", 0 ) == 0, bad ) << c.start << " " << c.end << ": " << out;
      EXPECT_EQ( out.find( "WARNING: ", 1 ), std::string::npos ) << "one warning per call: " << out;
      EXPECT_EQ( f.getStartIndex(), c.wantStart );
      EXPECT_EQ( f.getEndIndex(), c.wantEnd );
      // The fade is drawn whenever either end has a colour, at elapsed 0.
      EXPECT_EQ( look( f ).drawn, c.drawn ) << c.start << " " << c.end;
   }

   // A queued list is checked too, with one warning for the whole list.
   MGLFade f( nullptr, kColours );
   // The list's first fade (5, 0) becomes (-1, 0) and starts at once, and (0, 9) becomes (0, -1),
   // queued. After its 10 ms the queued one takes over.
   const std::string out = printed( [&] { f.fade( { 5, 0 }, { 0, 9 }, { 10, 10 } ); } );
   EXPECT_NE( out.find( "WARNING: " ), std::string::npos );
   EXPECT_EQ( out.find( "WARNING: ", 1 ), std::string::npos ) << out;
   EXPECT_EQ( f.getStartIndex(), -1 );
   f.scheduler( 10 );
   EXPECT_EQ( f.getStartIndex(), 0 );
   EXPECT_EQ( f.getEndIndex(), -1 );
}

TEST( MGLFade, QueuedFadesStartOneAfterTheOtherDroppingTheOvershoot )
{
   MGLFade f( nullptr, kColours );
   // The first fade starts at once and the other two wait in the queue.
   EXPECT_EQ( printed( [&] { f.fade( { -1, 0, 1 }, { 0, -1, 2 }, { 1000, 500, 200 } ); } ), "" );
   EXPECT_EQ( f.getStartIndex(), -1 );
   EXPECT_EQ( f.getEndIndex(), 0 );
   EXPECT_EQ( f.getQueueSize(), 2u );

   struct Step
   {
      unsigned int dt;
      int start, end;
      uint32_t elapsed;
   };
   const Step steps[] = {
      { 600, -1, 0, 600 },  // fade in running
      { 600, 0, -1, 0 },    // 1200 >= 1000: the fade-out starts at 0, the 200 ms beyond are dropped
      { 499, 0, -1, 499 },
      { 5000, 1, 2, 0 },    // at most one queued fade per call
      { 150, 1, 2, 150 },
      { 100, 1, 2, 250 },   // queue empty: only the time grows
      { 100, 1, 2, 350 },
   };
   for( const Step& s : steps )
   {
      f.scheduler( s.dt );
      EXPECT_EQ( f.getStartIndex(), s.start ) << s.dt;
      EXPECT_EQ( f.getEndIndex(), s.end ) << s.dt;
      EXPECT_EQ( f.getElapsed(), s.elapsed ) << s.dt;
   }
   EXPECT_EQ( f.getQueueSize(), 0u );
   expectLook( f, true, kColours[2], 1, "the last change keeps its end colour" );

   // A single fade starts at once and the queue continues after it.
   f.fade( { 0, 1 }, { 1, 2 }, { 100, 100 } );
   f.fade( 2, -1, 50 );
   EXPECT_EQ( f.getQueueSize(), 1u );
   f.scheduler( 50 );
   EXPECT_EQ( f.getStartIndex(), 1 );
   EXPECT_EQ( f.getEndIndex(), 2 );
}

TEST( MGLFade, ListsOfUnequalOrZeroLengthChangeNothing )
{
   const std::string unequal = "Fade vectors of unequal length, will not assign schedule.\n";
   const std::string empty = "Fade vectors of length 0, will not assign schedule.\n";
   struct Case
   {
      std::vector< int > starts, ends;
      std::vector< unsigned int > durations;
      bool warnsUnequal, warnsEmpty;
   };
   const Case cases[] = {
      { { 0, 1, 2 }, { 1, 2, 0 }, { 1, 2, 3 }, false, false },
      { { 0, 1 }, { 1, 2 }, { 1 }, true, false },
      { { 0 }, { 1, 2 }, { 1, 2 }, true, false },
      { {}, {}, {}, false, true },
      { {}, { 1 }, {}, true, true },
   };
   for( const Case& c : cases )
   {
      MGLFade f( nullptr, kColours );
      // Setup: 1→2 is running with 2→1 queued, and after 100 ms the elapsed time is 100.
      printed( [&] { f.fade( { 1, 2 }, { 2, 1 }, { 300, 300 } ); } );
      f.scheduler( 100 );
      // A valid list replaces both the running fade and the queue; a rejected one changes neither.
      const std::string out = printed( [&] { f.fade( c.starts, c.ends, c.durations ); } );
      EXPECT_EQ( out.find( unequal ) != std::string::npos, c.warnsUnequal ) << out;
      EXPECT_EQ( out.find( empty ) != std::string::npos, c.warnsEmpty ) << out;
      if( c.warnsUnequal || c.warnsEmpty )
      {
         EXPECT_EQ( out.rfind( "WARNING: ", 0 ), 0u ) << out;
         EXPECT_EQ( f.getStartIndex(), 1 ) << "the running fade stays";
         EXPECT_EQ( f.getElapsed(), 100u );
         EXPECT_EQ( f.getQueueSize(), 1u ) << "and its queue";
      }
      else
      {
         EXPECT_EQ( out, "" );
         EXPECT_EQ( f.getStartIndex(), 0 );
         EXPECT_EQ( f.getElapsed(), 0u );
         EXPECT_EQ( f.getQueueSize(), 2u );
      }
   }
}

// ---- Drawing on a compatibility context ---------------------------------------------------------

namespace
{

using RGB = std::array< int, 3 >;

void expectNear( const RGB& got, const RGB& want, const std::string& what )
{
   for( int i = 0; i < 3; ++i )
      EXPECT_NEAR( got[i], want[i], 2 ) << what << " channel " << i;
}

// A grey background, depth test on, blending as the drawing pass has it.
void clearGrey()
{
   // 0.4 of 255 is the grey 102 that the expected colours blend over.
   glClearColor( 0.4f, 0.4f, 0.4f, 1 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
   glEnable( GL_DEPTH_TEST );
   glEnable( GL_BLEND );
   glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
}

void writeSolid( const std::string& path, const std::array< int, 3 >& c )
{
   ASSERT_TRUE( NyraTest::writeSolidBMP( path, static_cast< std::uint8_t >( c[0] ), static_cast< std::uint8_t >( c[1] ),
                                         static_cast< std::uint8_t >( c[2] ) ) );
}

void handOverTextures()
{
   // Uploads pending textures for up to 30 s, swallowing their output. One last send follows the
   // loop before nothing may remain pending.
   const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 30 );
   while( ManagerTex::getNumPendingAsyncTextures() > 0 && std::chrono::steady_clock::now() < end )
   {
      printed( [] { ManagerTex::sendPendingAsyncTexturesToGfxMemory(); } );
      std::this_thread::yield();
   }
   printed( [] { ManagerTex::sendPendingAsyncTexturesToGfxMemory(); } );
   EXPECT_EQ( ManagerTex::getNumPendingAsyncTextures(), 0u );
}

} // namespace

TEST( MGLFadeGL, TheFadeBlendsItsColourOverTheWholeViewport )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21 );
   const int W = ManagerWindowing::getWindowWidth(), H = ManagerWindowing::getWindowHeight();
   NyraTest::FixedCamera cam;
   // Scene matrices the overlay must ignore, and a near square that must not hide it.
   glMatrixMode( GL_PROJECTION );
   glLoadIdentity();
   glOrtho( -10, 10, -10, 10, -1, 1 );
   glMatrixMode( GL_MODELVIEW );
   glLoadIdentity();
   glTranslatef( 3, 3, 0 );

   // One fade object is reused, and each fade() call replaces the previous one.
   MGLFade f( nullptr, kColours );
   struct Case
   {
      int start, end;
      unsigned int duration, elapsed;
      RGB want; // over grey 102
   };
   // Blending over 102: blue at alpha 0.25 gives 0.75·102 ≈ 77 and 0.25·255 + 76.5 ≈ 140. Red at
   // 0.5 gives 127.5 + 51 ≈ 179 and 51.
   const Case cases[] = {
      { -1, 2, 1000, 250, { 77, 77, 140 } },  // blue at alpha 0.25
      { -1, 2, 1000, 1000, { 0, 0, 255 } },
      { 0, -1, 500, 250, { 179, 51, 51 } },   // red at alpha 0.5
      { 0, -1, 500, 500, { 102, 102, 102 } }, // a finished fade-out draws nothing
      { 0, 1, 1000, 500, { 128, 128, 0 } },   // half way from red to green, opaque
      { -1, 1, 0, 0, { 0, 255, 0 } },         // duration 0: finished at once
      { -1, -1, 100, 0, { 102, 102, 102 } },
   };
   for( const Case& c : cases )
   {
      clearGrey();
      f.fade( c.start, c.end, c.duration );
      f.scheduler( c.elapsed );
      f.render( cam );
      const std::string what = std::to_string( c.start ) + " " + std::to_string( c.end ) + " at " +
                               std::to_string( c.elapsed );
      // The points are two corners, the centre and a third corner, so the whole viewport is
      // covered.
      for( const auto& [x, y] : { std::pair{ 1, 1 }, { W / 2, H / 2 }, { W - 2, H - 2 }, { W - 2, 1 } } )
         expectNear( pixelAt< 3 >( x, y ), c.want, what );
   }
   GLint depth = 0;
   glGetIntegerv( GL_MATRIX_MODE, &depth );
   EXPECT_EQ( depth, GL_MODELVIEW );
   glGetIntegerv( GL_PROJECTION_STACK_DEPTH, &depth );
   // A projection stack depth of 1 means whatever projection the fade pushed was popped.
   EXPECT_EQ( depth, 1 ) << "the projection is popped";
   GLfloat mv[16];
   glGetFloatv( GL_MODELVIEW_MATRIX, mv );
   // Element 12 holds the x translation of 3 from glTranslatef.
   EXPECT_FLOAT_EQ( mv[12], 3 ) << "the scene's model-view is restored";
   EXPECT_TRUE( glIsEnabled( GL_DEPTH_TEST ) );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( MGLFadeGL, OnACoreContextNeitherOverlayDrawsOrRaisesAnError )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core45, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTempDir tmp;
   writeSolid( tmp.file( "a.bmp" ), { 200, 0, 0 } );
   NyraTest::FixedCamera cam;
   MGLFade f( nullptr, kColours );
   f.fade( -1, 0, 0 );
   std::unique_ptr< MGLCountdown > c;
   printed( [&] { c.reset( new MGLCountdown( nullptr, { tmp.file( "a.bmp" ) } ) ); } );
   handOverTextures();
   // Errors left over from setup are drained, so the check below sees only errors raised while
   // rendering.
   while( glGetError() != GL_NO_ERROR )
   {
   }
   glClearColor( 0.4f, 0.4f, 0.4f, 1 );
   glClear( GL_COLOR_BUFFER_BIT );
   f.render( cam );
   c->render( cam );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   // The pixel at (160, 120) stays the clear grey.
   expectNear( pixelAt< 3 >( 160, 120 ), { 102, 102, 102 }, "centre" );
}

TEST( MGLCountdownGL, TheActiveSlideCoversTheCentredSquareOfItsScale )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ScopedTempDir tmp;
   writeSolid( tmp.file( "red.bmp" ), { 220, 20, 20 } );
   writeSolid( tmp.file( "blue.bmp" ), { 20, 20, 220 } );
   const int W = ManagerWindowing::getWindowWidth(), H = ManagerWindowing::getWindowHeight();
   NyraTest::FixedCamera cam;
   std::unique_ptr< MGLCountdown > c;
   const std::string out = printed( [&] {
      c.reset( new MGLCountdown( nullptr,
                                 { tmp.file( "red.bmp" ), tmp.file( "missing.bmp" ), tmp.file( "blue.bmp" ) } ) );
   } );
   EXPECT_NE( out.find( "missing.bmp" ), std::string::npos ) << "the missing image is reported: " << out;
   // The missing image keeps its slot, so slide indices still match the file list.
   ASSERT_EQ( c->getSkins().size(), 3u ) << "the missing image keeps its slide, on the default texture";
   handOverTextures();
   const RGB grey{ 102, 102, 102 }, red{ 220, 20, 20 }, blue{ 20, 20, 220 };

   struct Case
   {
      size_t slide;
      float scale;
      RGB inside;
   };
   const Case cases[] = { { 0, 1.0f, red }, { 0, 0.5f, red }, { 2, 0.5f, blue }, { 2, 0.2f, blue } };
   for( const Case& k : cases )
   {
      clearGrey();
      // useSkinAtIndex picks the slide to show.
      c->useSkinAtIndex( k.slide, 0 );
      c->setCurrentScaleOfSlide( k.scale );
      c->render( cam );
      const std::string what = std::to_string( k.slide ) + " at " + std::to_string( k.scale );
      // Just inside and just outside the centred square of side scale.
      const int halfW = static_cast< int >( k.scale * W / 2 ), halfH = static_cast< int >( k.scale * H / 2 );
      expectNear( pixelAt< 3 >( W / 2, H / 2 ), k.inside, what + " centre" );
      expectNear( pixelAt< 3 >( W / 2 - halfW + 2, H / 2 - halfH + 2 ), k.inside, what + " lower left inside" );
      expectNear( pixelAt< 3 >( W / 2 + halfW - 3, H / 2 + halfH - 3 ), k.inside, what + " upper right inside" );
      // At scale 1 the slide fills the viewport, so no pixel lies outside it.
      if( k.scale < 1 )
      {
         expectNear( pixelAt< 3 >( W / 2 - halfW - 3, H / 2 ), grey, what + " left outside" );
         expectNear( pixelAt< 3 >( W / 2, H / 2 + halfH + 3 ), grey, what + " above" );
      }
   }
   // The unloadable slide shows the default texture, not the background or a neighbour.
   clearGrey();
   c->useSkinAtIndex( 1, 0 );
   c->setCurrentScaleOfSlide( 1 );
   c->render( cam );
   // The default texture differs from the grey background and from both loaded colours.
   const RGB mid = pixelAt< 3 >( W / 2, H / 2 );
   EXPECT_NE( mid, grey );
   EXPECT_NE( mid, red );
   EXPECT_NE( mid, blue );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );

   // No slides: nothing drawn.
   MGLCountdown none( nullptr, {} );
   clearGrey();
   // A countdown with no slides leaves the background untouched.
   none.render( cam );
   expectNear( pixelAt< 3 >( W / 2, H / 2 ), grey, "no slides" );
}

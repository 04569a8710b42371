// The animated world objects driven by controlled time steps: the fade
// advanced by physics steps, the countdown's slides and scale per frame, the
// rotating sign's states and the model's turn, and the speed ribbon's
// completion and tracked object. The countdown and the sign load images, so
// they run on a 2.1 compatibility context; the sign is also drawn there.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ManagerOpenGLState.h"
#include "ManagerSDLTime.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestImages.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"
#include "WOCountdown.h"
#include "WOFade.h"
#include "WORotatingSign.h"
#include "WOTrackingRibbonSpeed.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;

namespace
{

// Sets the time steps the objects read.
struct Clock : ManagerSDLTime
{
   // These write the static step fields that ManagerSDLTime exposes to subclasses. Objects read
   // them on their next onPhysicsEngineTick or onUpdateWO, and a value stays in force for every
   // later tick until it is set again.
   static void physicsStep( uint32_t ms ) { diffSinceLastPhysicsIteration = ms; }
   static void frameStep( uint32_t ms ) { diffSinceLastMainLoopIteration = ms; }
};

// Returns what f printed. Here it mostly keeps loader and manager messages out of the test output,
// and in a few places it lets a test assert a warning.
template< typename F >
std::string printed( F&& f )
{
   testing::internal::CaptureStdout();
   f();
   return testing::internal::GetCapturedStdout();
}

// The int components are narrowed to bytes, so callers keep them within 0..255; 80 * i reaches at
// most 160.
void writeSolid( const std::string& path, const std::array< int, 3 >& c )
{
   ASSERT_TRUE( NyraTest::writeSolidBMP( path, static_cast< std::uint8_t >( c[0] ), static_cast< std::uint8_t >( c[1] ),
                                         static_cast< std::uint8_t >( c[2] ) ) );
}

// Keeps sending pending background textures to GL memory, yielding between tries, until none
// remain or 30 seconds pass. It then sends once more, so a texture that finished after the last
// check still goes over, and expects none to be left.
void handOverTextures()
{
   const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 30 );
   while( ManagerTex::getNumPendingAsyncTextures() > 0 && std::chrono::steady_clock::now() < end )
   {
      // Each send's messages are captured and dropped.
      printed( [] { ManagerTex::sendPendingAsyncTexturesToGfxMemory(); } );
      std::this_thread::yield();
   }
   printed( [] { ManagerTex::sendPendingAsyncTexturesToGfxMemory(); } );
   EXPECT_EQ( ManagerTex::getNumPendingAsyncTextures(), 0u );
}

// A countdown that counts its end() calls.
class CountingCountdown : public WOCountdown
{
public:
   // Constructs with the slide duration, then calls onCreate with the slides, so the overriding
   // end() is in place before any slide logic runs. The caller owns the returned pointer.
   static CountingCountdown* New( const std::vector< std::string >& slides, unsigned int slideDuration )
   {
      auto* wo = new CountingCountdown( slideDuration );
      wo->onCreate( slides );
      return wo;
   }
   // Counts finishes in place of the base end() behaviour, so the tests see how often the
   // countdown ends.
   void end() override { ++ends; }
   int ends = 0;

protected:
   using WOCountdown::WOCountdown;
};

} // namespace

// ---- Fade ----------------------------------------------------------------------------------

TEST( WOFade, PhysicsStepsAdvanceTheQueuedFades )
{
   std::unique_ptr< WOFade > f( WOFade::New( { Vector( 0, 0, 0 ), Vector( 1, 1, 1 ) } ) );
   EXPECT_EQ( f->renderOrderType, roOVERLAY );
   EXPECT_FALSE( f->useFrustumCulling );
   EXPECT_TRUE( f->isVisible );
   MGLFade& m = *f->getFadeModel();
   EXPECT_EQ( m.getColors().size(), 2u );

   // Queues two fades as parallel lists of start indices, end indices and durations: -1 to 0 over
   // 100 ms, then 0 to 1 over 50 ms.
   f->fade( { -1, 0 }, { 0, 1 }, { 100, 50 } );
   struct Step
   {
      uint32_t dt;
      int start;
      uint32_t elapsed;
   };
   // Traced: 60 ms into the 100 ms first fade leaves start -1 with 60 elapsed. Another 60 ms makes
   // 120, past 100, so the second fade starts with elapsed reset to 0 and the 20 ms surplus is not
   // carried. A further 30 ms gives 30, and a zero step changes nothing.
   for( const Step& s : { Step{ 60, -1, 60 }, Step{ 60, 0, 0 }, Step{ 30, 0, 30 }, Step{ 0, 0, 30 } } )
   {
      Clock::physicsStep( s.dt );
      f->onPhysicsEngineTick();
      EXPECT_EQ( m.getStartIndex(), s.start ) << s.dt;
      EXPECT_EQ( m.getElapsed(), s.elapsed ) << s.dt;
   }
   // The single-fade overload takes effect on the model at once, without a physics tick.
   f->fade( 1, -1, 10 );
   EXPECT_EQ( m.getStartIndex(), 1 );
   EXPECT_EQ( m.getEndIndex(), -1 );
   EXPECT_EQ( m.getDuration(), 10u );
}

// ---- Countdown ----------------------------------------------------------------------------

class ImagesOnContext : public ::testing::Test
{
protected:
   // Skips when there is no X display. Otherwise it opens a 2.1 compatibility context with the
   // shared media argument and initialises the texture manager. It then writes 0.bmp to 2.bmp with
   // red 0, 80 and 160, so each slide has its own colour.
   void SetUp() override
   {
      if( !NyraTest::hasDisplay() )
         GTEST_SKIP() << "no X display: run GL tests under xvfb-run";
      window = std::make_unique< NyraTest::ScopedGLWindow >( GLContextKind::Compatibility21, false,
                                                         std::vector< std::string >{ NyraTest::sharedMediaArg() } );
      ASSERT_TRUE( window->isOpen() );
      tmp = std::make_unique< NyraTest::ScopedTempDir >();
      printed( [] { ManagerTex::init(); } );
      for( int i = 0; i < 3; ++i )
         writeSolid( tmp->file( std::to_string( i ) + ".bmp" ), { 80 * i, 40, 40 } );
   }
   // Removes the temporary files before closing the window, the reverse of the order SetUp made
   // them in.
   void TearDown() override
   {
      tmp.reset();
      window.reset();
   }
   // Paths of the first n slide images; SetUp writes only three, so n must stay at most 3.
   std::vector< std::string > slides( int n ) const
   {
      std::vector< std::string > s;
      for( int i = 0; i < n; ++i )
         s.push_back( tmp->file( std::to_string( i ) + ".bmp" ) );
      return s;
   }
   std::unique_ptr< NyraTest::ScopedGLWindow > window;
   std::unique_ptr< NyraTest::ScopedTempDir > tmp;
};

TEST_F( ImagesOnContext, SlidesAdvanceAfterTheirDurationAndShrink )
{
   std::unique_ptr< CountingCountdown > c;
   // A valid duration must print nothing that mentions the countdown.
   EXPECT_EQ( printed( [&] { c.reset( CountingCountdown::New( slides( 3 ), 1000 ) ); } ).find( "countdown" ),
              std::string::npos );
   // The slide textures go to GL before the model is inspected.
   handOverTextures();
   MGLCountdown& m = *c->getCountdownModel();
   EXPECT_EQ( c->renderOrderType, roOVERLAY );
   EXPECT_FALSE( c->useFrustumCulling );
   EXPECT_FALSE( c->isVisible ) << "hidden until begin()";

   // Nothing happens before begin().
   Clock::frameStep( 5000 );
   c->onUpdateWO();
   EXPECT_EQ( c->getSlideTimer(), 0u );
   EXPECT_EQ( m.getSkinIndex( 0 ), 0u );

   // Skin 2 is set by hand so the next check shows that begin() returns to slide 0 rather than
   // keeping it.
   m.useSkinAtIndex( 2, 0 );
   c->begin();
   EXPECT_TRUE( c->isVisible );
   EXPECT_EQ( m.getSkinIndex( 0 ), 0u ) << "begin() shows the first slide";

   struct Frame
   {
      uint32_t dt;
      size_t slide;
      uint32_t timer;
      float scale;
      bool visible;
      int ends;
   };
   // Scale is 1 minus timer over duration: 400 of 1000 gives 0.6 and 800 gives 0.2. A slide
   // advances only when the timer goes strictly past the duration, and the surplus carries over,
   // so 800 + 400 = 1200 gives slide 1 with 200 left. At exactly 1000 nothing moves; 1 ms more
   // makes 1001, which is slide 2 with timer 1. Past the last slide end() runs, the countdown
   // hides and the scale is left as it was.
   const Frame frames[] = {
      { 400, 0, 400, 0.6f, true, 0 },   { 400, 0, 800, 0.2f, true, 0 },
      { 400, 1, 200, 0.8f, true, 0 },   // 1200 > 1000: the second slide
      { 800, 1, 1000, 0.0f, true, 0 },  // exactly the duration: not yet past it
      { 1, 2, 1, 0.999f, true, 0 },
      { 1000, 2, 1001 - 1000, 0.999f, false, 1 }, // past the last slide: end() and hidden
      { 400, 2, 1, 0.999f, false, 1 },  // hidden: no more steps
   };
   for( size_t i = 0; i < std::size( frames ); ++i )
   {
      const Frame& f = frames[i];
      Clock::frameStep( f.dt );
      c->onUpdateWO();
      EXPECT_EQ( m.getSkinIndex( 0 ), f.slide ) << "frame " << i;
      EXPECT_EQ( c->getSlideTimer(), f.timer ) << "frame " << i;
      EXPECT_NEAR( m.getCurrentScaleOfSlide(), f.scale, 1e-5f ) << "frame " << i;
      EXPECT_EQ( c->isVisible, f.visible ) << "frame " << i;
      EXPECT_EQ( c->ends, f.ends ) << "frame " << i;
   }

   // Several slides in one frame, and end() once for each period past the last slide.
   c->begin();
   // Traced for 5500 ms: 1000 ms each reach slide 1, slide 2 and a first end. Two more full
   // periods give two more ends, and 500 ms is left.
   Clock::frameStep( 5500 );
   c->onUpdateWO();
   EXPECT_EQ( m.getSkinIndex( 0 ), 2u );
   EXPECT_EQ( c->ends, 1 + 3 );
   EXPECT_EQ( c->getSlideTimer(), 500u );
   EXPECT_FALSE( c->isVisible );
}

TEST_F( ImagesOnContext, ASlideDurationOf0UsesOneMillisecondAndNoSlidesOnlyWarn )
{
   std::unique_ptr< CountingCountdown > c;
   // A duration of 0 is stored as 1 ms, with a warning that names the 0 ms duration.
   const std::string out = printed( [&] { c.reset( CountingCountdown::New( slides( 2 ), 0 ) ); } );
   EXPECT_NE( out.find( "WARNING: " ), std::string::npos ) << out;
   EXPECT_NE( out.find( "slide duration of 0 ms" ), std::string::npos ) << out;
   EXPECT_EQ( c->getSlideDuration(), 1u );
   c->begin();
   Clock::frameStep( 1 );
   c->onUpdateWO();
   EXPECT_EQ( c->getCountdownModel()->getSkinIndex( 0 ), 0u ) << "1 ms is not past 1 ms";
   Clock::frameStep( 3 );
   c->onUpdateWO(); // 4 ms: second slide, then two periods past it
   EXPECT_EQ( c->getCountdownModel()->getSkinIndex( 0 ), 1u );
   // After the two ends 1 ms remains, which is not past 1 ms, so there is no third end.
   EXPECT_EQ( c->ends, 2 );
   EXPECT_FALSE( c->isVisible );

   std::unique_ptr< CountingCountdown > none( CountingCountdown::New( {}, 100 ) );
   const std::string warned = printed( [&] { none->begin(); } );
   // rfind at position 0 checks that the output starts with the warning.
   EXPECT_EQ( warned.rfind( "WARNING: ", 0 ), 0u ) << warned;
   EXPECT_FALSE( none->isVisible );
   none->isVisible = true; // made visible by hand: the frame step still does nothing
   Clock::frameStep( 500 );
   EXPECT_EQ( printed( [&] { none->onUpdateWO(); } ), "" );
   EXPECT_EQ( none->getSlideTimer(), 0u );
   EXPECT_EQ( none->ends, 0 );
}

// ---- Rotating sign ------------------------------------------------------------------------

TEST_F( ImagesOnContext, TheSignChangesStateWhenItsTimerReachesTheLimit )
{
   struct Case
   {
      unsigned int face1, rotating, face2;
      uint32_t wantFace2;
   };
   // A face-2 time of 0 is expected to take the face-1 time of 300, while 700 is kept.
   for( const Case& k : { Case{ 300, 100, 0, 300 }, Case{ 300, 100, 700, 700 } } )
   {
      std::unique_ptr< WORotatingSign > s;
      printed( [&] {
         s.reset( WORotatingSign::New( tmp->file( "0.bmp" ), tmp->file( "1.bmp" ), k.face1, k.rotating, k.face2, 4, 2,
                                       Vector( 1, 1, 1 ) ) );
      } );
      MGLRotatingSign& m = *s->getSignModel();
      EXPECT_EQ( s->getTimeOnFace2(), k.wantFace2 );
      // The model holds the rotation time given at construction.
      EXPECT_EQ( m.getRotationTimer(), k.rotating );
      EXPECT_EQ( s->getRotationState(), rsFACE1 );

      // Steps of 100 ms: the state ends on reaching its limit (>=), one change per step.
      std::vector< ROTATION_STATE > seen;
      // One cycle is face 1, a turn, face 2, and a turn back. For example, 300 + 2 x 100 + 300 =
      // 800 ms, which is eight ticks of 100 ms.
      const uint32_t cycle = k.face1 + 2 * k.rotating + k.wantFace2;
      Clock::physicsStep( 100 );
      for( uint32_t t = 100; t <= cycle; t += 100 )
      {
         s->onPhysicsEngineTick();
         seen.push_back( s->getRotationState() );
         // The object and its model must agree on state and timer after every tick.
         EXPECT_EQ( m.getRotationState(), s->getRotationState() );
         EXPECT_EQ( m.getInternalTimer(), s->getInternalTimer() );
      }
      // The ticks before a face's limit stay on that face, and the tick that reaches the limit
      // starts the turn. A 100 ms turn equals one tick, so the next tick already lands on the
      // other face.
      std::vector< ROTATION_STATE > want;
      for( uint32_t t = 100; t < k.face1; t += 100 )
         want.push_back( rsFACE1 );
      want.push_back( rsROTATING1 );
      want.push_back( rsFACE2 );
      for( uint32_t t = 100; t < k.wantFace2; t += 100 )
         want.push_back( rsFACE2 );
      want.push_back( rsROTATING2 );
      want.push_back( rsFACE1 );
      EXPECT_EQ( seen, want ) << k.face2;
   }
}

TEST_F( ImagesOnContext, TheSignTurnsByTheShareOfTheRotationTimeAndShowsTheFaceTurnedToItsSide )
{
   // Strongly different colours let the loose colour tests below tell the two faces apart.
   writeSolid( tmp->file( "red.bmp" ), { 230, 10, 10 } );
   writeSolid( tmp->file( "blue.bmp" ), { 10, 10, 230 } );
   std::unique_ptr< WORotatingSign > s;
   printed( [&] {
      s.reset( WORotatingSign::New( tmp->file( "red.bmp" ), tmp->file( "blue.bmp" ), 1000, 200, 0, 4, 2,
                                    Vector( 1, 1, 1 ) ) );
   } );
   // The face textures must be in GL memory before the sign is drawn.
   handOverTextures();
   MGLRotatingSign& m = *s->getSignModel();

   // Seen from -X looking along +X (Z up) through an orthographic [-5, 5] x [-5, 5] view:
   // the sign spans 4 x 2 about the centre while it faces the viewer.
   const int W = ManagerWindowing::getWindowWidth(), H = ManagerWindowing::getWindowHeight();
   // Maps a screen x in [-5, 5] to a window column: 0 gives W/2 and 5 gives W.
   auto px = [&]( float screenX ) { return static_cast< int >( ( screenX + 5 ) / 10 * W ); };
   auto draw = [&] {
      glClearColor( 0, 0, 0, 1 );
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
      glMatrixMode( GL_PROJECTION );
      glLoadIdentity();
      glOrtho( -5, 5, -5, 5, -20, 20 );
      glMatrixMode( GL_MODELVIEW );
      // Eye at -X, looking along +X, Z up: screen x = -Y, screen y = Z.
      const GLfloat view[16] = { 0, 0, -1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1 };
      // OpenGL reads the array column by column, so world X becomes depth, kept within the ±20
      // clip range.
      glLoadMatrixf( view );
      NyraTest::FixedCamera cam;
      s->render( cam );
   };
   // Samples the window's middle row, through the sign's centre.
   auto colourAt = [&]( float screenX ) { return pixelAt< 3 >( px( screenX ), H / 2 ); };
   // Thresholds rather than exact values leave room for the drawn colour to differ from the
   // written one.
   auto isRed = []( const std::array< int, 3 >& c ) { return c[0] > 150 && c[2] < 60; };
   auto isBlue = []( const std::array< int, 3 >& c ) { return c[2] > 150 && c[0] < 60; };
   auto isClear = []( const std::array< int, 3 >& c ) { return c == std::array< int, 3 >{ 0, 0, 0 }; };

   struct Case
   {
      ROTATION_STATE state;
      unsigned int timer;
      float angle;
      size_t face;
      float halfWidthSeen; // |cos(angle)| x 2
   };
   // The angle is the timer's share of the 200 ms turn: 50 gives 45 degrees, 150 gives 135, and
   // 900 is capped at 180. The second turn adds 180, so 150 there gives 315. The blue face shows
   // at 135 and 180 and the red again at 315. The half-width seen is 2 |cos angle|, which is 1.414
   // at 45 and 135.
   const Case cases[] = {
      { rsFACE1, 500, 0, 0, 2 },          { rsROTATING1, 50, 45, 0, 1.414f }, { rsROTATING1, 150, 135, 1, 1.414f },
      { rsROTATING1, 900, 180, 1, 2 },     { rsFACE2, 10, 180, 1, 2 },         { rsROTATING2, 150, 315, 0, 1.414f },
   };
   for( const Case& c : cases )
   {
      m.setRotationState( c.state );
      m.setInternalTimer( c.timer );
      EXPECT_NEAR( m.getTurnAngleDeg(), c.angle, 1e-3f ) << int( c.state ) << " " << c.timer;
      EXPECT_EQ( m.getShownFace(), c.face );
      draw();
      const std::string what = std::to_string( int( c.state ) ) + " at " + std::to_string( c.timer );
      const auto centre = colourAt( 0 );
      EXPECT_TRUE( c.face == 0 ? isRed( centre ) : isBlue( centre ) )
         << what << ": " << centre[0] << " " << centre[1] << " " << centre[2];
      // Probes 0.2 inside and outside the expected right edge, and just outside the left edge.
      EXPECT_FALSE( isClear( colourAt( c.halfWidthSeen - 0.2f ) ) ) << what << " inside its seen width";
      EXPECT_TRUE( isClear( colourAt( c.halfWidthSeen + 0.2f ) ) ) << what << " outside its seen width";
      EXPECT_TRUE( isClear( colourAt( -c.halfWidthSeen - 0.2f ) ) ) << what;
   }
   // A rotation time of 0 counts as a finished turn.
   m.setRotationTimer( 0 );
   m.setRotationState( rsROTATING2 );
   m.setInternalTimer( 5 );
   // A finished second turn is a full 360 degrees.
   EXPECT_NEAR( m.getTurnAngleDeg(), 360.0f, 1e-3f );
   // Any GL error raised by the draws above would still be pending here.
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

// ---- Speed ribbon -------------------------------------------------------------------------

TEST( WOTrackingRibbonSpeed, TheCompletionAdvancesBySpeedOverTheTimeSpanAndMovesTheTrackee )
{
   // A bare world object serves as the trackee whose position the ribbon sets.
   std::unique_ptr< WO > plane( WO::New() );
   std::unique_ptr< WOTrackingRibbonSpeed > r( WOTrackingRibbonSpeed::New( 2.0f, plane.get(), Vector( 0, 0, -1 ) ) );
   ASSERT_NE( r->getRibbonModel(), nullptr );
   EXPECT_EQ( r->getGravityDirection(), Vector( 0, 0, -1 ) );
   // Begin starts at float max and end at minus float max, so the first time added becomes both,
   // as 10 s does below.
   EXPECT_EQ( r->getTimeBegin(), static_cast< double >( std::numeric_limits< float >::max() ) );
   EXPECT_EQ( r->getTimeEnd(), -static_cast< double >( std::numeric_limits< float >::max() ) );
   EXPECT_EQ( r->getRangeTime(), 0.0f );

   // No points: the span is infinite as a float, nothing moves.
   plane->setPosition( Vector( 7, 7, 7 ) );
   Clock::frameStep( 1000 );
   r->onUpdateWO();
   EXPECT_EQ( r->getCompletionPercentage(), 0.0f );
   EXPECT_EQ( plane->getPosition(), Vector( 7, 7, 7 ) );

   // One point (span 0): no division by zero, nothing moves; the trackee sits on the point.
   printed( [&] { r->addTrackPoint( 10.0, TrackInfo( Vector( 0, 0, 0 ), Vector( 0, 0, -1 ), 0 ) ); } );
   // With one point, begin and end are both 10 s.
   r->onUpdateWO();
   EXPECT_EQ( r->getCompletionPercentage(), 0.0f );
   EXPECT_EQ( r->getRangeTime(), 0.0f );
   EXPECT_EQ( plane->getPosition(), Vector( 0, 0, 0 ) );

   // Points at x = 0, 10, 20, 30, 40 stamped 10 s to 30 s: a span of 20 s.
   for( const auto& [t, x] : { std::pair{ 15.0, 10.0f }, { 20.0, 20.0f }, { 25.0, 30.0f }, { 30.0, 40.0f } } )
      printed( [&] { r->addTrackPoint( t, TrackInfo( Vector( x, 0, 0 ), Vector( x, 0, -1 ), 0 ) ); } );
   EXPECT_EQ( r->getTimeBegin(), 10.0 );
   EXPECT_EQ( r->getTimeEnd(), 30.0 );
   EXPECT_FLOAT_EQ( r->getRangeTime(), 20.0f );

   struct Frame
   {
      uint32_t dt;
      float completion; // what the ribbon gets, clamped
      float x;          // where the trackee goes
   };
   // speed 2 x dt / 20 s per frame.
   const Frame frames[] = { { 1000, 0.1f, 4 }, { 2500, 0.35f, 14 }, { 0, 0.35f, 14 }, { 6000, 0.95f, 38 },
                            { 1000, 1.0f, 40 }, { 1000, 1.0f, 40 } };
   for( const Frame& f : frames )
   {
      Clock::frameStep( f.dt );
      r->onUpdateWO();
      EXPECT_NEAR( r->getCompletionPercentage(), f.completion, 1e-5f ) << f.dt;
      EXPECT_TRUE( plane->getPosition().isEqual( Vector( f.x, 0, 0 ), 1e-3f ) ) << plane->getPosition().toString();
   }
   // Beyond 1 the step computed is unclamped, the ribbon gets 1.
   EXPECT_NEAR( r->nextPercentage( 1000 ), 1.1f, 1e-5f );

   // Not tracking: the frame step does nothing.
   r->getRibbonModel()->setCompletePercentage( 0.5f );
   r->IsTracking = false;
   r->onUpdateWO();
   EXPECT_EQ( r->getCompletionPercentage(), 0.5f );

   // Going backwards reaches the ribbon clamped at 0; reset() starts over.
   r->IsTracking = true;
   // With the last frame step still 1000 ms, speed -40 gives 0.5 - 2 = -1.5, which is clamped to
   // 0, and the trackee goes back to the first point.
   r->setSpeed( -40.0f );
   r->onUpdateWO();
   EXPECT_EQ( r->getCompletionPercentage(), 0.0f );
   EXPECT_TRUE( plane->getPosition().isEqual( Vector( 0, 0, 0 ), 1e-3f ) );
   // reset() clears the points but leaves tracking on.
   r->reset();
   EXPECT_TRUE( r->getRibbonModel()->getTrackPoints().empty() );
   EXPECT_TRUE( r->IsTracking );
}

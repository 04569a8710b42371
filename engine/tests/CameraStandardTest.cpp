/*
 * These tests cover CameraStandardEZNav: holding the right button flies the camera along its look
 * once per update, wheel scrolls move a signed counter that maps to a speed multiplier, and a
 * middle click resets that multiplier. A shared HandlerMouseState is pressed or released before
 * the camera is called, because the camera reads button state from it. Held keys come from
 * ScopedHeldScancodes and last only for their block. Text the camera prints is captured, either to
 * check it or to keep it off the test log.
 */
#include <gtest/gtest.h>
#include <cmath>

#include "CameraStandardEZNav.h"
#include "CameraTestUtil.h"
#include "HandlerMouseState.h"
#include "NyraKeyboardState.h"

using namespace Nyra;
using NyraTest::buttonEvent;
using NyraTest::motionEvent;
using NyraTest::nearVec;
using NyraTest::wheelEvent;

namespace
{

class EZNav : public ::testing::Test
{
protected:
   // Every camera here gets a 1280x720 windowless context and no view; flying and speed need only
   // the handler.
   void SetUp() override { NyraTest::startWindowless( 1280, 720 ); }
   HandlerMouseState mouse;
};

} // namespace

// ---- Flying ------------------------------------------------------------------------------

TEST_F( EZNav, SixtyFramesWithTheRightButtonFly21Units )
{
   CameraStandardEZNav cam( nullptr, &mouse );
   cam.setPosition( Vector( 1, 2, 3 ) );
   // Aiming 10 along +Y from (1,2,3) gives a unit look of +Y, so every flight step below changes
   // only y.
   cam.setCameraLookAtPoint( Vector( 1, 12, 3 ) );
   EXPECT_TRUE( nearVec( cam.getLookDirection(), Vector( 0, 1, 0 ) ) );

   cam.update(); // nothing held: no step
   EXPECT_TRUE( nearVec( cam.getPosition(), Vector( 1, 2, 3 ) ) );

   mouse.onMouseDown( buttonEvent( true, SDL_BUTTON_RIGHT, 10, 10 ) );
   // Sixty updates with the right button held each move 0.35 at multiplier 1: 60 x 0.35 = 21, so y
   // goes from 2 to 23.
   for( int i = 0; i < 60; ++i )
      cam.update();
   EXPECT_TRUE( nearVec( cam.getPosition(), Vector( 1, 23, 3 ), 1e-3f ) ) << cam.getPosition();

   {
      // Holding Shift reverses the flight: 20 updates move back 20 x 0.35 = 7, so y goes from 23
      // to 16.
      ScopedHeldScancodes shift{ SDL_SCANCODE_LSHIFT };
      for( int i = 0; i < 20; ++i )
         cam.update();
   }
   EXPECT_TRUE( nearVec( cam.getPosition(), Vector( 1, 16, 3 ), 1e-3f ) ) << cam.getPosition();

   // Once the button is released, update takes no step.
   mouse.onMouseUp( buttonEvent( false, SDL_BUTTON_RIGHT ) );
   cam.update();
   EXPECT_TRUE( nearVec( cam.getPosition(), Vector( 1, 16, 3 ), 1e-3f ) );
}

TEST_F( EZNav, NullMouseHandlerNeverFlies )
{
   // With no handler neither update nor a mouse move changes the default pose at the origin
   // looking along +X.
   CameraStandardEZNav cam( nullptr, nullptr );
   cam.update();
   cam.onMouseMove( motionEvent( 5, 5 ) );
   EXPECT_TRUE( nearVec( cam.getPosition(), Vector( 0, 0, 0 ) ) );
   EXPECT_TRUE( nearVec( cam.getLookDirection(), Vector( 1, 0, 0 ) ) );
}

// ---- Speed multiplier ---------------------------------------------------------------------

TEST_F( EZNav, WheelStepsDownAndUp )
{
   CameraStandardEZNav cam( nullptr, &mouse );
   testing::internal::CaptureStdout();
   // The counter starts at 1 and each step moves it by one. Positive counters are the multiplier
   // itself, counters 0 and -1 both give 1, and a counter of -n gives 1/n. The printed line for -2
   // shows velocity 0.35 x 0.5 = 0.175.
   const int counters[10] = { 0, -1, -2, -3, -4, -5, -6, -7, -8, -9 };
   const float multipliers[10] = { 1, 1, 0.5f, 1 / 3.0f, 0.25f, 0.2f, 1 / 6.0f, 1 / 7.0f, 0.125f, 1 / 9.0f };
   for( int i = 0; i < 10; ++i )
   {
      cam.onMouseWheelScroll( wheelEvent( -1 ) );
      EXPECT_EQ( cam.getWheelScrollCounter(), counters[i] );
      EXPECT_FLOAT_EQ( cam.getCameraVelocityMultiplier(), multipliers[i] );
   }
   // Multiplier 1 maps back to counter 1, so two steps down pass through 0 to -1. A wheel event
   // with y of 0 leaves the counter alone.
   cam.setCameraVelocityMultiplier( 1 );
   cam.onMouseWheelScroll( wheelEvent( -1 ) );
   cam.onMouseWheelScroll( wheelEvent( -1 ) );
   EXPECT_EQ( cam.getWheelScrollCounter(), -1 );
   cam.onMouseWheelScroll( wheelEvent( 1 ) );
   EXPECT_EQ( cam.getWheelScrollCounter(), 0 );
   EXPECT_FLOAT_EQ( cam.getCameraVelocityMultiplier(), 1 );
   cam.onMouseWheelScroll( wheelEvent( 1 ) );
   EXPECT_EQ( cam.getWheelScrollCounter(), 1 );
   cam.onMouseWheelScroll( wheelEvent( 0 ) );
   EXPECT_EQ( cam.getWheelScrollCounter(), 1 );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_NE( out.find( "Cam velocity multiplier 0.5, wheelScroll count -2, velocity (m/frame) 0.175\n" ),
              std::string::npos )
      << out;
}

TEST_F( EZNav, WheelStepsWithModifiers )
{
   CameraStandardEZNav cam( nullptr, &mouse );
   testing::internal::CaptureStdout();
   {
      ScopedHeldScancodes ctrl{ SDL_SCANCODE_LCTRL };
      // With Ctrl, one step up moves the counter by 10: 1 to 11.
      cam.onMouseWheelScroll( wheelEvent( 1 ) );
   }
   EXPECT_EQ( cam.getWheelScrollCounter(), 11 );
   EXPECT_FLOAT_EQ( cam.getCameraVelocityMultiplier(), 11 );
   cam.setCameraVelocityMultiplier( 1 );
   {
      ScopedHeldScancodes ctrlAlt{ SDL_SCANCODE_LCTRL, SDL_SCANCODE_LALT };
      // With Ctrl and Alt each event moves the counter by 100 whatever its size: 1 to 101, then
      // down twice to 1 and -99, giving a multiplier of 1/99.
      cam.onMouseWheelScroll( wheelEvent( 3 ) );
      EXPECT_EQ( cam.getWheelScrollCounter(), 101 );
      cam.onMouseWheelScroll( wheelEvent( -1 ) );
      cam.onMouseWheelScroll( wheelEvent( -1 ) );
      EXPECT_EQ( cam.getWheelScrollCounter(), -99 );
      EXPECT_FLOAT_EQ( cam.getCameraVelocityMultiplier(), 1 / 99.0f );
   }
   {
      ScopedHeldScancodes altOnly{ SDL_SCANCODE_LALT };
      // Alt alone steps by one: -99 to -98.
      cam.onMouseWheelScroll( wheelEvent( 1 ) );
      EXPECT_EQ( cam.getWheelScrollCounter(), -98 );
   }
   testing::internal::GetCapturedStdout();
}

namespace
{

// The multiplier to set, the value expected to read back, and the counter expected from it.
struct MultiplierCase
{
   float multiplier;
   float expectedScalar;
   int expectedCounter;
};

void PrintTo( const MultiplierCase& c, std::ostream* os )
{
   *os << "multiplier " << c.multiplier;
}

class EZNavMultiplier : public EZNav, public ::testing::WithParamInterface< MultiplierCase >
{
};

} // namespace

// A negative multiplier reads back as its absolute value. A fraction maps to the negative counter
// of its reciprocal (0.25 to -4). A non-integer above 1 truncates (2.7 to 2). Extreme values clamp
// the counter to INT32_MAX or INT32_MIN + 1.
INSTANTIATE_TEST_SUITE_P( Cases, EZNavMultiplier,
                          ::testing::Values( MultiplierCase{ -3, 3, 3 }, MultiplierCase{ 0.25f, 0.25f, -4 },
                                             MultiplierCase{ 2.7f, 2.7f, 2 }, MultiplierCase{ 1, 1, 1 },
                                             MultiplierCase{ 0, 0, 0 }, MultiplierCase{ -0.5f, 0.5f, -2 },
                                             MultiplierCase{ 1e-20f, 1e-20f, INT32_MIN + 1 },
                                             MultiplierCase{ 1e20f, 1e20f, INT32_MAX } ) );

TEST_P( EZNavMultiplier, CounterMapsBackToTheMultiplier )
{
   const MultiplierCase& c = GetParam();
   CameraStandardEZNav cam( nullptr, &mouse );
   testing::internal::CaptureStdout();
   cam.setCameraVelocityMultiplier( c.multiplier );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_FLOAT_EQ( cam.getCameraVelocityMultiplier(), c.expectedScalar );
   EXPECT_EQ( cam.getWheelScrollCounter(), c.expectedCounter );
   // The setter's printout must start with this prefix.
   EXPECT_EQ( out.rfind( "Cam velocity multiplier ", 0 ), 0u );

   // A wheel step from the clamped counters stays defined.
   testing::internal::CaptureStdout();
   // From the clamped extremes the step goes further toward the clamp (up from INT32_MAX, down
   // from INT32_MIN + 1); every other case steps down. Each case, including counter 0, must end
   // with a finite multiplier greater than zero.
   cam.onMouseWheelScroll( wheelEvent( c.expectedCounter == INT32_MAX ? 1 : -1 ) );
   testing::internal::GetCapturedStdout();
   EXPECT_TRUE( std::isfinite( cam.getCameraVelocityMultiplier() ) );
   EXPECT_GT( cam.getCameraVelocityMultiplier(), 0.0f );
}

TEST_F( EZNav, QuarterThenOneStepUpGivesAThird )
{
   CameraStandardEZNav cam( nullptr, &mouse );
   testing::internal::CaptureStdout();
   cam.setCameraVelocityMultiplier( 0.25f );
   // 0.25 sets the counter to -4; one step up gives -3 and a multiplier of 1/3.
   cam.onMouseWheelScroll( wheelEvent( 1 ) );
   testing::internal::GetCapturedStdout();
   EXPECT_EQ( cam.getWheelScrollCounter(), -3 );
   EXPECT_NEAR( cam.getCameraVelocityMultiplier(), 0.333f, 1e-3f );
}

TEST_F( EZNav, MiddleClickResetsTheSpeed )
{
   CameraStandardEZNav cam( nullptr, &mouse );
   testing::internal::CaptureStdout();
   cam.setCameraVelocityMultiplier( 5 );
   mouse.onMouseDown( buttonEvent( true, SDL_BUTTON_MIDDLE ) );
   // The middle click sets the counter back to 1 and the multiplier back to 1, and prints a
   // notice.
   cam.onMouseDown( buttonEvent( true, SDL_BUTTON_MIDDLE ) );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( cam.getWheelScrollCounter(), 1 );
   EXPECT_FLOAT_EQ( cam.getCameraVelocityMultiplier(), 1 );
   EXPECT_NE( out.find( "Reset Cam velocity multiplier due to middle button click...\n" ), std::string::npos );
}

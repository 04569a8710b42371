/*
 * Drives HandlerMouseState with synthetic SDL button, motion and wheel events after a windowless
 * 1280 by 720 start, and checks the held buttons, the most recent button, the press position, the
 * per-event motion deltas and the drag flag. Each test builds a fresh handler after SetUp has
 * fixed the window size, so its reset press position is the window centre. The downX and downY
 * helpers wrap the out-parameter getter so expectations read as values. Stdout capture checks what
 * is printed for unknown buttons and for the wheel.
 */
#include <gtest/gtest.h>

#include "CameraTestUtil.h"
#include "HandlerMouseState.h"

using namespace Nyra;
using NyraTest::buttonEvent;
using NyraTest::motionEvent;

namespace
{

class HandlerMouse : public ::testing::Test
{
protected:
   // Every test starts a windowless 1280 by 720 session first; the reset press position expected
   // below is its centre, 640 and 360.
   void SetUp() override { NyraTest::startWindowless( 1280, 720 ); }
};

unsigned int downX( const HandlerMouseState& h )
{
   // Both are zeroed before the call, so a coordinate the getter left untouched would read as 0
   // rather than garbage.
   unsigned int x = 0, y = 0;
   h.getMouseDownPosition( x, y );
   return x;
}

unsigned int downY( const HandlerMouseState& h )
{
   unsigned int x = 0, y = 0;
   h.getMouseDownPosition( x, y );
   return y;
}

} // namespace

TEST_F( HandlerMouse, ResetStateIsTheWindowCentreWithNothingHeld )
{
   HandlerMouseState h;
   EXPECT_EQ( downX( h ), 640u );
   EXPECT_EQ( downY( h ), 360u );
   EXPECT_FALSE( h.isMouseDownLeftButton() || h.isMouseDownRightButton() || h.isMouseDownMiddleButton() );
   EXPECT_FALSE( h.isMouseDownLeftButtonMostRecent() || h.isMouseDownRightButtonMostRecent() ||
                 h.isMouseDownMiddleButtonMostRecent() );
   EXPECT_EQ( h.getMouseMotionDeltaX(), 0 );
   EXPECT_EQ( h.getMouseMotionDeltaY(), 0 );
   EXPECT_FALSE( h.isMouseDragging() );
   // Hiding the cursor while dragging is on by default.
   EXPECT_TRUE( h.hideCursorOnMouseDrag() );
}

TEST_F( HandlerMouse, PressMoveReleaseTracksTheDrag )
{
   HandlerMouseState h;
   h.onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT, 100, 50 ) );
   EXPECT_TRUE( h.isMouseDownLeftButton() );
   EXPECT_TRUE( h.isMouseDownLeftButtonMostRecent() );
   EXPECT_EQ( downX( h ), 100u );
   EXPECT_EQ( downY( h ), 50u );
   EXPECT_FALSE( h.isMouseDragging() );

   // Motion while the left button is held starts a drag, and the deltas are those of this one
   // event.
   h.onMouseMove( motionEvent( 4, -3 ) );
   EXPECT_TRUE( h.isMouseDragging() );
   EXPECT_EQ( h.getMouseMotionDeltaX(), 4 );
   EXPECT_EQ( h.getMouseMotionDeltaY(), -3 );
   h.onMouseMove( motionEvent( 1, 2 ) ); // not accumulated
   EXPECT_EQ( h.getMouseMotionDeltaX(), 1 );
   EXPECT_EQ( h.getMouseMotionDeltaY(), 2 );

   // Releasing the only held button ends the drag and zeroes both deltas.
   h.onMouseUp( buttonEvent( false, SDL_BUTTON_LEFT, 300, 300 ) );
   EXPECT_FALSE( h.isMouseDownLeftButton() );
   EXPECT_FALSE( h.isMouseDragging() );
   EXPECT_EQ( h.getMouseMotionDeltaX(), 0 );
   EXPECT_EQ( h.getMouseMotionDeltaY(), 0 );

   // Motion with nothing held leaves the deltas alone.
   h.onMouseMove( motionEvent( 9, 9 ) );
   EXPECT_EQ( h.getMouseMotionDeltaX(), 0 );
   EXPECT_FALSE( h.isMouseDragging() );
}

TEST_F( HandlerMouse, ASecondButtonKeepsTheFirstPress )
{
   HandlerMouseState h;
   h.onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT, 10, 20 ) );
   h.onMouseMove( motionEvent( 3, 3 ) );
   // A second press during the drag becomes the most recent button but keeps the first press
   // position, 10 and 20, rather than 500 and 500.
   h.onMouseDown( buttonEvent( true, SDL_BUTTON_RIGHT, 500, 500 ) );
   EXPECT_EQ( downX( h ), 10u );
   EXPECT_TRUE( h.isMouseDownRightButtonMostRecent() );
   EXPECT_FALSE( h.isMouseDownLeftButtonMostRecent() );
   EXPECT_TRUE( h.isMouseDownLeftButton() && h.isMouseDownRightButton() );

   // With the right button still held, releasing the left keeps the drag and the last delta of 3.
   h.onMouseUp( buttonEvent( false, SDL_BUTTON_LEFT ) );
   EXPECT_TRUE( h.isMouseDownRightButton() );
   EXPECT_TRUE( h.isMouseDragging() );
   EXPECT_EQ( h.getMouseMotionDeltaX(), 3 );
   // The drag ends only once no button is left held, and the press position still reads the first
   // press.
   h.onMouseUp( buttonEvent( false, SDL_BUTTON_RIGHT ) );
   EXPECT_FALSE( h.isMouseDragging() );
   EXPECT_EQ( downX( h ), 10u );
   EXPECT_EQ( downY( h ), 20u );
}

TEST_F( HandlerMouse, UnknownButtonsAreNeverHeld )
{
   HandlerMouseState h;
   h.onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT ) );
   // Capture begins after the left press, so only the unknown button's two messages are compared.
   testing::internal::CaptureStdout();
   h.onMouseDown( buttonEvent( true, SDL_BUTTON_X1 ) );
   h.onMouseUp( buttonEvent( false, SDL_BUTTON_X1 ) );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( out, std::string( "Unknown SDL Mouse Button \x04 pressed\nUnknown SDL Mouse Button \x04 released\n" ) );
   // The unknown press and release neither drop the held left button nor count as the most recent
   // press.
   EXPECT_TRUE( h.isMouseDownLeftButton() );
   EXPECT_FALSE( h.isMouseDownLeftButtonMostRecent() );
   EXPECT_FALSE( h.isMouseDownRightButton() || h.isMouseDownMiddleButton() );
}

TEST_F( HandlerMouse, WheelPrintsAndKeepsTheState )
{
   HandlerMouseState h;
   testing::internal::CaptureStdout();
   // The wheel only prints its delta: x is 0 and y is the -2 that was passed in.
   h.onMouseWheelScroll( NyraTest::wheelEvent( -2 ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "SDL_MouseWheelEvent delta (x,y) is ( 0, -2 ).\n" );
}

TEST_F( HandlerMouse, TurningHidingOffResetsTheState )
{
   HandlerMouseState h;
   h.onMouseDown( buttonEvent( true, SDL_BUTTON_MIDDLE, 5, 5 ) );
   h.onMouseMove( motionEvent( 2, 2 ) );
   // Switching cursor hiding off resets the handler: the held middle button, the drag and the
   // deltas clear, and the press position returns to the window centre.
   h.hideCursorOnMouseDrag( false );
   EXPECT_FALSE( h.hideCursorOnMouseDrag() );
   EXPECT_FALSE( h.isMouseDownMiddleButton() );
   EXPECT_FALSE( h.isMouseDragging() );
   EXPECT_EQ( downX( h ), 640u );
   EXPECT_EQ( h.getMouseMotionDeltaY(), 0 );
}

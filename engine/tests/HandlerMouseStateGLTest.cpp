// Relative mouse mode and the warp back to the press position, in a window
// under the X server (Xvfb in the tests).
#include <gtest/gtest.h>
#include <SDL.h>

#include "CameraStandardEZNav.h"
#include "CameraTestUtil.h"
#include "HandlerMouseState.h"
#include "ManagerWindowing.h"
#include "NyraGLTestUtil.h"

using namespace Nyra;
using NyraTest::buttonEvent;
using NyraTest::motionEvent;

namespace
{

/// Puts the pointer into the window and waits (bounded) until SDL reports the
/// window has the mouse focus.
bool focusPointerOn( SDL_Window* w )
{
   // Other GL tests' windows open centred on the same display (320 x 240 by
   // default, larger ones seldom): in the top-left corner nothing covers the
   // pixels these tests warp the pointer to.
   SDL_SetWindowPosition( w, 0, 0 );
   SDL_RaiseWindow( w );
   for( int i = 0; i < 2000 && SDL_GetMouseFocus() != w; ++i )
   {
      SDL_WarpMouseInWindow( w, 5, 5 );
      SDL_PumpEvents();
      SDL_Event e;
      while( SDL_PollEvent( &e ) )
      {
      }
   }
   return SDL_GetMouseFocus() == w;
}

/// The pointer position the X server reports, relative to the window.
void pointerInWindow( SDL_Window* w, int& x, int& y )
{
   SDL_PumpEvents();
   int gx = 0, gy = 0, wx = 0, wy = 0;
   SDL_GetGlobalMouseState( &gx, &gy );
   SDL_GetWindowPosition( w, &wx, &wy );
   x = gx - wx;
   y = gy - wy;
}

} // namespace

TEST( HandlerMouseStateGL, DragHidesTheCursorAndWarpsBackToThePress )
{
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Core33, true, { "{width=320}", "{height=240}" } );
   SDL_Window* w = ManagerWindowing::getCurrentWindow();
   ASSERT_TRUE( focusPointerOn( w ) ) << "no mouse focus on the test window";

   HandlerMouseState h;
   EXPECT_EQ( SDL_GetRelativeMouseMode(), SDL_FALSE );
   h.onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT, 30, 40 ) );
   EXPECT_EQ( SDL_GetRelativeMouseMode(), SDL_FALSE ) << "no motion yet";
   h.onMouseMove( motionEvent( 12, -7 ) );
   EXPECT_EQ( SDL_GetRelativeMouseMode(), SDL_TRUE );
   h.onMouseUp( buttonEvent( false, SDL_BUTTON_LEFT, 200, 150 ) );
   EXPECT_EQ( SDL_GetRelativeMouseMode(), SDL_FALSE );
   int x = 0, y = 0;
   pointerInWindow( w, x, y );
   EXPECT_EQ( x, 30 );
   EXPECT_EQ( y, 40 );

   // A press and release without motion still warps back.
   SDL_WarpMouseInWindow( w, 100, 100 );
   h.onMouseDown( buttonEvent( true, SDL_BUTTON_RIGHT, 60, 70 ) );
   h.onMouseUp( buttonEvent( false, SDL_BUTTON_RIGHT, 100, 100 ) );
   EXPECT_FALSE( h.isMouseDragging() );
   pointerInWindow( w, x, y );
   EXPECT_EQ( x, 60 );
   EXPECT_EQ( y, 70 );

   // A release whose press the handler never saw does not warp.
   h.reset();
   SDL_WarpMouseInWindow( w, 111, 99 );
   h.onMouseUp( buttonEvent( false, SDL_BUTTON_LEFT, 111, 99 ) );
   pointerInWindow( w, x, y );
   EXPECT_EQ( x, 111 );
   EXPECT_EQ( y, 99 );
}

TEST( HandlerMouseStateGL, TwoButtonsWarpOnlyAfterTheLastRelease )
{
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Core33, true, { "{width=320}", "{height=240}" } );
   SDL_Window* w = ManagerWindowing::getCurrentWindow();
   ASSERT_TRUE( focusPointerOn( w ) );

   HandlerMouseState h;
   h.onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT, 20, 25 ) );
   h.onMouseMove( motionEvent( 3, 3 ) );
   h.onMouseDown( buttonEvent( true, SDL_BUTTON_RIGHT, 90, 90 ) );
   h.onMouseUp( buttonEvent( false, SDL_BUTTON_LEFT ) );
   EXPECT_EQ( SDL_GetRelativeMouseMode(), SDL_TRUE ) << "right still held: no warp yet";
   EXPECT_TRUE( h.isMouseDragging() );
   int x = 0, y = 0;
   h.onMouseUp( buttonEvent( false, SDL_BUTTON_RIGHT ) );
   EXPECT_EQ( SDL_GetRelativeMouseMode(), SDL_FALSE );
   pointerInWindow( w, x, y );
   EXPECT_EQ( x, 20 );
   EXPECT_EQ( y, 25 );

   // Turning hiding off mid-drag resets everything and leaves relative mode.
   h.onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT, 20, 25 ) );
   h.onMouseMove( motionEvent( 3, 3 ) );
   ASSERT_EQ( SDL_GetRelativeMouseMode(), SDL_TRUE );
   h.hideCursorOnMouseDrag( false );
   EXPECT_EQ( SDL_GetRelativeMouseMode(), SDL_FALSE );
   h.onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT, 20, 25 ) );
   h.onMouseMove( motionEvent( 3, 3 ) );
   EXPECT_EQ( SDL_GetRelativeMouseMode(), SDL_FALSE ) << "hiding off";
}

TEST( HandlerMouseStateGL, DragFlyingThroughTheDefaultCamera )
{
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Core33, true, { "{width=320}", "{height=240}" } );
   SDL_Window* w = ManagerWindowing::getCurrentWindow();
   ASSERT_TRUE( focusPointerOn( w ) );

   HandlerMouseState h;
   CameraStandardEZNav cam( nullptr, &h );
   EXPECT_FLOAT_EQ( cam.getCameraAspectRatioWidthToHeight(), 320.0f / 240.0f );
   h.onMouseDown( buttonEvent( true, SDL_BUTTON_RIGHT, 50, 60 ) );
   cam.onMouseDown( buttonEvent( true, SDL_BUTTON_RIGHT, 50, 60 ) );
   h.onMouseMove( motionEvent( 57, 0 ) );
   cam.onMouseMove( motionEvent( 57, 0 ) ); // the right button turns the default camera
   EXPECT_EQ( SDL_GetRelativeMouseMode(), SDL_TRUE );
   for( int i = 0; i < 10; ++i )
      cam.update();
   EXPECT_NEAR( cam.getPosition().magnitude(), 3.5f, 1e-4f );
   EXPECT_LT( cam.getPosition().y, 0.0f ) << "turned right before flying";
   h.onMouseUp( buttonEvent( false, SDL_BUTTON_RIGHT ) );
   cam.onMouseUp( buttonEvent( false, SDL_BUTTON_RIGHT ) );
   EXPECT_EQ( SDL_GetRelativeMouseMode(), SDL_FALSE );
   int x = 0, y = 0;
   pointerInWindow( w, x, y );
   EXPECT_EQ( x, 50 );
   EXPECT_EQ( y, 60 );
}

/*
 * Keeps the mouse state, updated from SDL button, motion and wheel events. A press records where
 * it began only when no button was already held; each move while a button is held stores that
 * event's deltas, and the first one turns on SDL relative mode. Releasing the last held button
 * clears the drag, turns relative mode off and warps the cursor back to the press position.
 * reset() runs from the constructor and from hideCursorOnMouseDrag.
 */
#include "HandlerMouseState.h"

#include <SDL.h>
#include <iostream>

#include "ManagerWindowing.h"

namespace Nyra
{

HandlerMouseState::HandlerMouseState()
{
   HideCursorOnMouseDrag = true;
   reset();
}

void HandlerMouseState::reset()
{
   // Integer halves of the window size: a 1281-pixel-wide window gives 640.
   mouseDownAtX = static_cast< uint32_t >( ManagerWindowing::getWindowWidth() / 2 );
   mouseDownAtY = static_cast< uint32_t >( ManagerWindowing::getWindowHeight() / 2 );
   leftMouseButtonDown = rightMouseButtonDown = middleMouseButtonDown = false;
   leftMouseButtonMostRecentDown = rightMouseButtonMostRecentDown = middleMouseButtonMostRecentDown = false;
   leftMouseButtonMostRecentUp = rightMouseButtonMostRecentUp = middleMouseButtonMostRecentUp = false;
   deltaX = deltaY = 0;
   hasBeenDragged = false;
   mouseHandlerProcessedCorrespondingOnMouseDownEvent = false;
   // The release-warp flag is cleared above, so relative mode is switched off here directly; a
   // reset during a drag otherwise leaves the cursor hidden.
   SDL_SetRelativeMouseMode( SDL_FALSE );
}

void HandlerMouseState::hideCursorOnMouseDrag( bool hide )
{
   // The reset ends any drag under way, so relative mode never stays on after the setting changes.
   HideCursorOnMouseDrag = hide;
   reset();
}

void HandlerMouseState::onMouseDown( const SDL_MouseButtonEvent& e )
{
   if( !isAnyButtonDown() )
   {
      // A second button pressed during a drag keeps the first press position.
      mouseDownAtX = static_cast< uint32_t >( e.x < 0 ? 0 : e.x );
      // Negative coordinates are clamped to 0 before the unsigned cast, so an x of -3 stores 0
      // instead of wrapping.
      mouseDownAtY = static_cast< uint32_t >( e.y < 0 ? 0 : e.y );
      deltaX = deltaY = 0;
      hasBeenDragged = false;
   }
   // Only the button of this press keeps a most-recent flag; an unknown button leaves all three
   // cleared.
   leftMouseButtonMostRecentDown = rightMouseButtonMostRecentDown = middleMouseButtonMostRecentDown = false;
   switch( e.button )
   {
   case SDL_BUTTON_LEFT:
      leftMouseButtonDown = leftMouseButtonMostRecentDown = true;
      break;
   case SDL_BUTTON_RIGHT:
      rightMouseButtonDown = rightMouseButtonMostRecentDown = true;
      break;
   case SDL_BUTTON_MIDDLE:
      middleMouseButtonDown = middleMouseButtonMostRecentDown = true;
      break;
   default:
      std::cout << "Unknown SDL Mouse Button " << static_cast< char >( e.button ) << " pressed\n";
      break;
   }
   // Lets the matching release warp the cursor back; a release with no press seen here since the
   // last reset does not warp.
   mouseHandlerProcessedCorrespondingOnMouseDownEvent = true;
}

void HandlerMouseState::onMouseUp( const SDL_MouseButtonEvent& e )
{
   leftMouseButtonMostRecentUp = rightMouseButtonMostRecentUp = middleMouseButtonMostRecentUp = false;
   switch( e.button )
   {
   case SDL_BUTTON_LEFT:
      leftMouseButtonDown = false;
      leftMouseButtonMostRecentUp = true;
      break;
   case SDL_BUTTON_RIGHT:
      rightMouseButtonDown = false;
      rightMouseButtonMostRecentUp = true;
      break;
   case SDL_BUTTON_MIDDLE:
      middleMouseButtonDown = false;
      middleMouseButtonMostRecentUp = true;
      break;
   default:
      std::cout << "Unknown SDL Mouse Button " << static_cast< char >( e.button ) << " released\n";
      break;
   }
   // While another button is still held, the deltas and the drag flag stay, so the drag goes on.
   if( isAnyButtonDown() )
      return;
   deltaX = deltaY = 0;
   hasBeenDragged = false;
   if( HideCursorOnMouseDrag && mouseHandlerProcessedCorrespondingOnMouseDownEvent )
   {
      SDL_SetRelativeMouseMode( SDL_FALSE );
      // With no window holding mouse focus the warp is skipped, but relative mode is still off.
      if( SDL_Window* w = SDL_GetMouseFocus() )
         SDL_WarpMouseInWindow( w, static_cast< int >( mouseDownAtX ), static_cast< int >( mouseDownAtY ) );
      mouseHandlerProcessedCorrespondingOnMouseDownEvent = false;
   }
}

void HandlerMouseState::onMouseWheelScroll( const SDL_MouseWheelEvent& e )
{
   std::cout << "SDL_MouseWheelEvent delta (x,y) is ( " << e.x << ", " << e.y << " ).\n";
}

void HandlerMouseState::onMouseMove( const SDL_MouseMotionEvent& e )
{
   // Moves with no button held leave the deltas as they are, which is zero after the last release.
   if( !isAnyButtonDown() )
      return;
   // Each event replaces the deltas: moves with xrel 3 then 4 leave deltaX at 4.
   deltaX = e.xrel;
   deltaY = e.yrel;
   if( !hasBeenDragged )
   {
      // Relative mode starts only at the first move of a drag, so a click without motion never
      // hides the cursor.
      hasBeenDragged = true;
      if( HideCursorOnMouseDrag )
         SDL_SetRelativeMouseMode( SDL_TRUE );
   }
}

} // namespace Nyra

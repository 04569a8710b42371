#pragma once
#include <cstdint>

struct SDL_MouseButtonEvent;
struct SDL_MouseWheelEvent;
struct SDL_MouseMotionEvent;

namespace Nyra
{

// The mouse state the cameras steer by: held buttons, the button of the latest
// press and release, where the press began, the motion of the latest move while
// a button is held, and whether a drag is under way. The application object
// feeds it every mouse event before the camera sees it; cameras read it.
//
// While a button is held and the mouse moves, SDL's relative mouse mode hides
// the cursor (when hideCursorOnMouseDrag() is on); releasing the last button
// puts the cursor back where the press began. Main thread only.
class HandlerMouseState
{
public:
   /// Hides the cursor on drags; starts from reset().
   HandlerMouseState();
   HandlerMouseState( const HandlerMouseState& ) = delete;
   HandlerMouseState& operator=( const HandlerMouseState& ) = delete;

   // ---- virtual operations, in their fixed order ----------------------------------------
   virtual ~HandlerMouseState() = default;
   /// Button 1 left, 2 middle, 3 right; others only clear the most-recent flags.
   virtual void onMouseDown( const SDL_MouseButtonEvent& e );
   /// Releasing the last held button ends the drag and warps the cursor back.
   virtual void onMouseUp( const SDL_MouseButtonEvent& e );
   /// Prints the wheel delta; the state does not change.
   virtual void onMouseWheelScroll( const SDL_MouseWheelEvent& e );
   /// With a button held: the deltas of this event; the first one starts the drag.
   virtual void onMouseMove( const SDL_MouseMotionEvent& e );
   /// Press position at the window centre, nothing held, no drag, relative mode off.
   virtual void reset();

   void getMouseDownPosition( unsigned int& x, unsigned int& y ) const
   {
      x = mouseDownAtX;
      y = mouseDownAtY;
   }
   int getMouseMotionDeltaX() const { return deltaX; }
   int getMouseMotionDeltaY() const { return deltaY; }
   bool isMouseDownLeftButton() const { return leftMouseButtonDown; }
   bool isMouseDownRightButton() const { return rightMouseButtonDown; }
   bool isMouseDownMiddleButton() const { return middleMouseButtonDown; }
   bool isMouseDownLeftButtonMostRecent() const { return leftMouseButtonMostRecentDown; }
   bool isMouseDownRightButtonMostRecent() const { return rightMouseButtonMostRecentDown; }
   bool isMouseDownMiddleButtonMostRecent() const { return middleMouseButtonMostRecentDown; }
   bool isMouseDragging() const { return hasBeenDragged; }
   /// Sets the flag, then reset().
   void hideCursorOnMouseDrag( bool hide );
   bool hideCursorOnMouseDrag() const { return HideCursorOnMouseDrag; }

protected:
   bool isAnyButtonDown() const { return leftMouseButtonDown || rightMouseButtonDown || middleMouseButtonDown; }

   uint32_t mouseDownAtX = 0; ///< window pixel of the press, origin top-left
   uint32_t mouseDownAtY = 0;
   bool leftMouseButtonDown = false;
   bool rightMouseButtonDown = false;
   bool middleMouseButtonDown = false;
   bool leftMouseButtonMostRecentDown = false;
   bool rightMouseButtonMostRecentDown = false;
   bool middleMouseButtonMostRecentDown = false;
   bool leftMouseButtonMostRecentUp = false;
   bool rightMouseButtonMostRecentUp = false;
   bool middleMouseButtonMostRecentUp = false;
   int32_t deltaX = 0; ///< of the latest move while a button was held, not accumulated
   int32_t deltaY = 0;
   bool hasBeenDragged = false;
   bool HideCursorOnMouseDrag = true;
   /// A press was seen here and its release is still due.
   bool mouseHandlerProcessedCorrespondingOnMouseDownEvent = false;
};

} // namespace Nyra

#pragma once
// UI, the widget event router of the application object.
#include <SDL_events.h>

namespace Nyra
{

class WOGUI;
class WorldContainer;

// Routes SDL keyboard and mouse events to the widgets of the application
// object's world list. The application object makes one (New) and asks it
// first about every event no subscriber consumed while the mouse is not
// dragged; an event the router consumes goes no further.
//
// Mouse events go to the proxy of the deepest widget under the cursor (when
// that proxy receives events): motion sends enter, leave and move, a press
// focuses its target, and a release on the widget that got the last press is
// also a click. Key events go to the focused widget's proxy; Tab and
// Shift+Tab move the focus through the widgets in depth-first pre-order
// (skipping those not focusable or invisible), Escape clears it.
//
// The router remembers widgets by plain pointer; a widget being deleted
// tells every live router to forget it (forgetWidgetInAllRouters), so no
// later event reaches freed memory. Main thread only.
class UI
{
public:
   static UI* New();
   virtual ~UI();
   UI( const UI& ) = delete;
   UI& operator=( const UI& ) = delete;

   /// True when a widget consumed the event; only key and mouse motion and
   /// button events can be consumed.
   bool handleWOGUIEvent( const SDL_Event& e );
   bool handleMouseMotionEvent( const SDL_MouseMotionEvent& e );
   bool handleMouseDownEvent( const SDL_MouseButtonEvent& e );
   bool handleMouseUpEvent( const SDL_MouseButtonEvent& e );
   bool handleKeyDownEvent( const SDL_KeyboardEvent& e );
   bool handleKeyUpEvent( const SDL_KeyboardEvent& e );

   /// The Tab target after the focused widget, cyclic; null when none is
   /// focusable and visible.
   WOGUI* getNextFocusableWidget();
   /// The Shift+Tab target before the focused widget, cyclic.
   WOGUI* getPrevFocusableWidget();

   WOGUI* getFocusedWidget() const { return focusedWidget; }
   WOGUI* getLastWOGUItoHaveMouseDownEvent() const { return lastWOGUItoHaveMouseDownEvent; }
   WOGUI* getLastWOGUIContainingCursor() const { return lastWOGUIContainingCursor; }
   WOGUI* getLastWOGUItoBeClicked() const { return lastWOGUItoBeClicked; }
   void setLastWOGUItoHaveMouseDownEvent( WOGUI* w ) { lastWOGUItoHaveMouseDownEvent = w; }
   void setLastWOGUIContainingCursor( WOGUI* w ) { lastWOGUIContainingCursor = w; }
   void setLastWOGUItoBeClicked( WOGUI* w ) { lastWOGUItoBeClicked = w; }
   /// The focused widget loses the focus (also when it is w), then w (when not null) gains it.
   void setFocusToWOGUI( WOGUI* w );

   /// Clears every remembered pointer to w in every live router (a widget's
   /// destructor calls it).
   static void forgetWidgetInAllRouters( const WOGUI* w );

protected:
   UI();
   virtual void onCreate();

private:
   /// The proxy of the deepest widget under the pixel when it receives events, else null.
   WOGUI* targetAtPixel( int x, int y ) const;
   /// The application object's world list, or null when there is none.
   static WorldContainer* worldContainer();
   void forget( const WOGUI* w );

   WOGUI* lastWOGUIContainingCursor = nullptr;     ///< got the last enter
   WOGUI* lastWOGUItoHaveMouseDownEvent = nullptr; ///< got the last press
   WOGUI* lastWOGUItoBeClicked = nullptr;          ///< got the last click
   WOGUI* focusedWidget = nullptr;                 ///< has the keyboard focus
};

} // namespace Nyra

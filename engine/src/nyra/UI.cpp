/*
 * Routes SDL key and mouse events to WOGUI widgets of the current GLView's world container. It
 * remembers four plain widget pointers: the one under the cursor, the last pressed, the last
 * clicked and the focused one. Mouse events find their target with targetAtPixel, which resolves
 * the proxy and drops widgets that do not receive events. Key events go to the focused widget's
 * proxy, and Tab or Shift+Tab walk the container's GUI list cyclically. Every router registers
 * itself in a static list, so forgetWidgetInAllRouters can null these pointers in all routers
 * before a widget is freed.
 */
#include "UI.h"

#include <algorithm>
#include <vector>

#include "GLView.h"
#include "ManagerGLView.h"
#include "NyraKeyboardState.h"
#include "WOGUI.h"
#include "WorldContainer.h"

namespace Nyra
{

namespace
{
// Every router alive, so a widget being deleted can be forgotten by all of them.
std::vector< UI* >& liveRouters()
{
   // The constructor appends to this list and the destructor removes from it, so it only holds
   // live routers.
   static std::vector< UI* > routers;
   return routers;
}

constexpr int SCANCODE_LSHIFT = 225;
constexpr int SCANCODE_RSHIFT = 229;

bool isTabStop( const WOGUI* w )
{
   return w != nullptr && w->isFocusable() && w->isVisible;
}
} // namespace

// onCreate runs only after construction has finished, not from inside the constructor.
UI* UI::New()
{
   UI* ui = new UI();
   ui->onCreate();
   return ui;
}

UI::UI()
{
   liveRouters().push_back( this );
}

UI::~UI()
{
   auto& routers = liveRouters();
   routers.erase( std::remove( routers.begin(), routers.end(), this ), routers.end() );
}

void UI::onCreate()
{
}

void UI::forgetWidgetInAllRouters( const WOGUI* w )
{
   for( UI* ui : liveRouters() )
      ui->forget( w );
}

void UI::forget( const WOGUI* w )
{
   // Each of the four remembered slots is checked on its own, since one widget can fill several of
   // them at once.
   for( WOGUI** p : { &lastWOGUIContainingCursor, &lastWOGUItoHaveMouseDownEvent, &lastWOGUItoBeClicked, &focusedWidget } )
      if( *p == w )
         *p = nullptr;
}

WorldContainer* UI::worldContainer()
{
   return ManagerGLView::getGLView()->getWorldContainer();
}

WOGUI* UI::targetAtPixel( int x, int y ) const
{
   WorldContainer* wc = worldContainer();
   // Negative coordinates are rejected before the unsigned cast, where -1 would turn into a huge
   // pixel index.
   if( wc == nullptr || x < 0 || y < 0 )
      return nullptr;
   WOGUI* w = wc->getWOGUIAtPixel( static_cast< unsigned int >( x ), static_cast< unsigned int >( y ) );
   if( w == nullptr )
      return nullptr;
   w = w->getProxyWOGUI();
   return w != nullptr && w->receivesEvents() ? w : nullptr;
}

// ---- Dispatch --------------------------------------------------------------------------

bool UI::handleWOGUIEvent( const SDL_Event& e )
{
   switch( e.type )
   {
   case SDL_KEYDOWN:
      return handleKeyDownEvent( e.key );
   case SDL_KEYUP:
      return handleKeyUpEvent( e.key );
   case SDL_MOUSEMOTION:
      return handleMouseMotionEvent( e.motion );
   case SDL_MOUSEBUTTONDOWN:
      return handleMouseDownEvent( e.button );
   case SDL_MOUSEBUTTONUP:
      return handleMouseUpEvent( e.button );
   default:
      return false;
   }
}

// ---- Mouse -----------------------------------------------------------------------------

bool UI::handleMouseMotionEvent( const SDL_MouseMotionEvent& e )
{
   WOGUI* w = targetAtPixel( e.x, e.y );
   if( w == nullptr )
   {
      // The slot is cleared before the leave call, so the router no longer names the widget while
      // its handler runs.
      if( WOGUI* last = lastWOGUIContainingCursor )
      {
         lastWOGUIContainingCursor = nullptr;
         last->onMouseLeave( e );
      }
      return false;
   }
   // Enter and leave fire only when the target changes; move fires on every motion over a widget.
   if( w != lastWOGUIContainingCursor )
   {
      if( WOGUI* last = lastWOGUIContainingCursor )
         last->onMouseLeave( e );
      lastWOGUIContainingCursor = w;
      w->onMouseEnter( e );
   }
   w->onMouseMove( e );
   return true;
}

bool UI::handleMouseDownEvent( const SDL_MouseButtonEvent& e )
{
   WOGUI* w = targetAtPixel( e.x, e.y );
   if( w == nullptr )
      return false;
   w->onMouseDown( e );
   lastWOGUItoHaveMouseDownEvent = w;
   // A press also moves the keyboard focus to the pressed widget's proxy.
   setFocusToWOGUI( w );
   return true;
}

bool UI::handleMouseUpEvent( const SDL_MouseButtonEvent& e )
{
   WOGUI* w = targetAtPixel( e.x, e.y );
   if( w == nullptr )
      return false;
   w->onMouseUp( e );
   // A click needs the press and the release on the same widget: press on A and release on B gives
   // B only onMouseUp.
   if( w == lastWOGUItoHaveMouseDownEvent )
   {
      w->onMouseClicked( e );
      lastWOGUItoBeClicked = w;
   }
   return true;
}

// ---- Keyboard and focus ----------------------------------------------------------------

bool UI::handleKeyDownEvent( const SDL_KeyboardEvent& e )
{
   // Escape is consumed only when something had the focus, so an unfocused Escape reaches the rest
   // of the application.
   if( e.keysym.sym == SDLK_ESCAPE )
   {
      if( focusedWidget == nullptr )
         return false;
      setFocusToWOGUI( nullptr );
      return true;
   }
   if( e.keysym.sym == SDLK_TAB )
   {
      // Shift is read from the held-scancode state rather than the event's modifiers.
      const bool shift = isScancodeHeld( SCANCODE_LSHIFT ) || isScancodeHeld( SCANCODE_RSHIFT );
      WOGUI* target = shift ? getPrevFocusableWidget() : getNextFocusableWidget();
      if( target == nullptr )
         return false;
      setFocusToWOGUI( target );
      return true;
   }
   if( focusedWidget == nullptr )
      return false;
   // Key events go to the proxy of the focused widget; if that proxy is missing or ignores events,
   // the key is not consumed.
   WOGUI* p = focusedWidget->getProxyWOGUI();
   if( p == nullptr || !p->receivesEvents() )
      return false;
   p->onKeyDown( e );
   return true;
}

bool UI::handleKeyUpEvent( const SDL_KeyboardEvent& e )
{
   if( focusedWidget == nullptr )
      return false;
   WOGUI* p = focusedWidget->getProxyWOGUI();
   if( p == nullptr || !p->receivesEvents() )
      return false;
   p->onKeyUp( e );
   return true;
}

void UI::setFocusToWOGUI( WOGUI* w )
{
   // The old widget loses the focus before the new one gains it, even when both are the same
   // widget.
   if( WOGUI* old = focusedWidget )
      old->onLostFocus();
   focusedWidget = w;
   if( w != nullptr )
      w->onHasFocus();
}

WOGUI* UI::getNextFocusableWidget()
{
   WorldContainer* wc = worldContainer();
   const size_t n = wc ? wc->sizeGUIList() : 0;
   if( n == 0 )
      return nullptr;
   size_t start = 0;
   if( focusedWidget != nullptr )
   {
      const int idx = wc->getIndexOfWidgetInGUIList( focusedWidget );
      // A focused widget not found in the list gives -1, and the search starts at index 0.
      // Otherwise it starts one past the focused widget, wrapping: with n 4 and focus at 3, the
      // search starts at 0.
      start = idx < 0 ? 0 : ( static_cast< size_t >( idx ) + 1 ) % n;
   }
   for( size_t k = 0; k < n; ++k )
      if( WOGUI* w = wc->atGUIList( ( start + k ) % n ); isTabStop( w ) )
         return w;
   return nullptr;
}

WOGUI* UI::getPrevFocusableWidget()
{
   WorldContainer* wc = worldContainer();
   const size_t n = wc ? wc->sizeGUIList() : 0;
   if( n == 0 )
      return nullptr;
   size_t start = n - 1;
   if( focusedWidget != nullptr )
   {
      // With focus at index 0, or not found (-1 - 1 = -2), start stays n - 1, the last entry.
      const int idx = wc->getIndexOfWidgetInGUIList( focusedWidget ) - 1;
      if( idx >= 0 )
         start = static_cast< size_t >( idx );
   }
   // Adding n before subtracting k keeps the unsigned index from going below zero: start 2 and n 4
   // visit 2, 1, 0, 3.
   for( size_t k = 0; k < n; ++k )
      if( WOGUI* w = wc->atGUIList( ( start + n - k ) % n ); isTabStop( w ) )
         return w;
   return nullptr;
}

} // namespace Nyra

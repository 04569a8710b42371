#pragma once
// UI, the widget event router of the application object.
#include <SDL_events.h>

namespace Nyra
{

// Routes SDL keyboard and mouse events to the widgets; the application
// object asks it before handling an event itself. With no widgets it
// consumes nothing.
class UI
{
public:
   static UI* New();
   virtual ~UI() = default;
   UI( const UI& ) = delete;
   UI& operator=( const UI& ) = delete;

   /// True when a widget consumed the event.
   bool handleWOGUIEvent( const SDL_Event& e );

protected:
   UI() = default;
   virtual void onCreate() {}
};

} // namespace Nyra

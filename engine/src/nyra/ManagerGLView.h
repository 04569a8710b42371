#pragma once
// The one application object of the process, reachable from anywhere in the
// engine (models, containers, cameras, widgets) through getGLView().
#include <atomic>
#include <source_location>

#include "NyraUtil_string.h"

namespace Nyra
{

class GLView;

// Holds the application object's pointer. The GLView's start-up stores it and
// the managers' shut-down forgets it, so that a reset's next GLView can take
// its place. Stored and forgotten on the main thread; readable from any
// thread (the message transport reaches the server through it).
class ManagerGLView
{
public:
   ManagerGLView() = delete;

   /// Stores the application object; a null one prints an error and aborts.
   static void init( GLView* currentGLView, const std::source_location& loc = std::source_location::current() );
   /// The application object; before init prints an error naming the caller and aborts.
   static GLView* getGLView( const std::source_location& loc = std::source_location::current() );
   /// The application object, or null when none is stored (no abort).
   static GLView* peekGLView() { return glView.load( std::memory_order_acquire ); }
   /// Forgets the application object (managers' shut-down).
   static void shutdown() { glView.store( nullptr, std::memory_order_release ); }

private:
   [[noreturn]] static void print_and_abort( const char* location );

   inline static std::atomic< GLView* > glView = nullptr;
};

} // namespace Nyra

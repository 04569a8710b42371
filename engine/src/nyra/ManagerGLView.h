#pragma once
// The one application object of the process, reachable from anywhere in the
// engine (models, containers, cameras, widgets) through getGLView().
#include <source_location>

#include "NyraUtil_string.h"

namespace Nyra
{

class GLView;

// Holds the application object's pointer. The GLView's start-up stores it
// once; it stays stored for the rest of the process. Main thread only.
class ManagerGLView
{
public:
   ManagerGLView() = delete;

   /// Stores the application object; a null one prints an error and aborts.
   static void init( GLView* currentGLView, const std::source_location& loc = std::source_location::current() );
   /// The application object; before init prints an error naming the caller and aborts.
   static GLView* getGLView( const std::source_location& loc = std::source_location::current() );

private:
   [[noreturn]] static void print_and_abort( const char* location );

   inline static GLView* glView = nullptr;
};

} // namespace Nyra

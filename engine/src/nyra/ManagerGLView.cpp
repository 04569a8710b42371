/*
 * Keeps one GLView pointer, stored by init and read by getGLView. A null pointer at either point
 * prints an error with the caller's source location and aborts the process. The release store
 * pairs with the acquire load, so a view stored on one thread is seen whole by a thread that loads
 * it.
 */
#include "ManagerGLView.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include <fmt/core.h>

namespace Nyra
{

namespace
{
// Gives "file:line" for the error messages, e.g. "main.cpp:42".
std::string locationText( const std::source_location& loc )
{
   return fmt::format( "{:s}:{:d}", loc.file_name(), loc.line() );
}
} // namespace

void ManagerGLView::init( GLView* currentGLView, const std::source_location& loc )
{
   if( currentGLView == nullptr )
   {
      std::cout << fmt::format( "ERROR: {:s}: ManagerGLView::init()...\nUser must pass a valid GLView* into this "
                                "manager\nPress ENTER to exit...\n",
                                locationText( loc ) )
                << std::flush;
      std::abort();
   }
   glView.store( currentGLView, std::memory_order_release );
}

GLView* ManagerGLView::getGLView( const std::source_location& loc )
{
   GLView* const v = glView.load( std::memory_order_acquire );
   if( v == nullptr )
      print_and_abort( locationText( loc ).c_str() );
   return v;
}

void ManagerGLView::print_and_abort( const char* location )
{
   // The explicit flush matters because std::abort does not flush the output buffers.
   std::cout << fmt::format( "ERROR: {:s}: ManagerGLView::glView is nullptr! Not initialized yet!\n", location )
             << std::flush;
   std::abort();
}

} // namespace Nyra

#pragma once
// Opening and closing the engine's window and GL context in tests. The window
// is made by ManagerWindowing itself from {key=value} settings, so a test runs
// on the context the engine would make. Tests run under
//    xvfb-run -a -s "-screen 0 1280x1024x24"
// (Mesa's software renderer); without a display a GL test is skipped:
//    NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Core );
#include <gtest/gtest.h>
#include <SDL.h>
#include <dlfcn.h>
#include <array>
#include <cstddef>
#include <link.h>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerOpenGLState.h"
#include "ManagerWindowing.h"

namespace NyraTest
{

enum class GLContextKind
{
   Compatibility21, ///< the engine's default request: 2.1, legacy fixed-function path
   Compatibility33, ///< 3.3 compatibility profile: shader path, legacy calls still allowed
   Core33,          ///< 3.3 core profile
   Core45,          ///< 4.5 core profile (the 4.3+ paths)
};

inline const char* toString( GLContextKind k )
{
   switch( k )
   {
      case GLContextKind::Compatibility21: return "Compatibility21";
      case GLContextKind::Compatibility33: return "Compatibility33";
      case GLContextKind::Core33: return "Core33";
      case GLContextKind::Core45: return "Core45";
   }
   return "?";
}

inline void PrintTo( GLContextKind k, std::ostream* os )
{
   *os << toString( k );
}

inline bool isCore( GLContextKind k )
{
   return k == GLContextKind::Core33 || k == GLContextKind::Core45;
}

inline bool hasDisplay()
{
   const char* d = std::getenv( "DISPLAY" );
   return d && *d;
}

// Where the first "ERROR" of a start's output is, or npos. A busy X server
// can refuse one connection: SDL_Init then reports "x11 not available", and
// the start brings video up again on its own (the window is made). That
// line is not counted; any other error is.
inline size_t firstErrorIn( const std::string& out )
{
   static const std::string transient = "ManagerWindowing::init(): Initialization SDL_ERROR: 'x11 not available'";
   for( size_t at = out.find( "ERROR" ); at != std::string::npos; at = out.find( "ERROR", at + 1 ) )
   {
      const size_t lineStart = out.rfind( '\n', at ) == std::string::npos ? 0 : out.rfind( '\n', at ) + 1;
      if( out.compare( lineStart, transient.size(), transient ) != 0 )
         return at;
   }
   return std::string::npos;
}

// Keeps every shared library loaded so far in memory for the life of the
// process. SDL_Quit unloads the GL driver; leak reports about driver memory
// would then name no library and could not be told from the engine's own.
// The names are collected first: dlopen inside the dl_iterate_phdr callback
// (which holds the loader's lock) can deadlock under ThreadSanitizer.
inline void pinLoadedLibraries()
{
   std::vector< std::string > names;
   dl_iterate_phdr(
      []( dl_phdr_info* info, size_t, void* out ) -> int {
         if( info->dlpi_name && *info->dlpi_name )
            static_cast< std::vector< std::string >* >( out )->push_back( info->dlpi_name );
         return 0;
      },
      &names );
   for( const auto& name : names )
      ::dlopen( name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE );
}

// The {key=value} settings that request a context of the given kind, a small
// window and at most 4 samples (8 makes window creation fail on Xvfb).
inline std::vector< std::string > glWindowArgs( GLContextKind kind )
{
   std::vector< std::string > args = { "{width=320}", "{height=240}", "{SDL_GL_MULTISAMPLESAMPLES=4}" };
   switch( kind )
   {
      case GLContextKind::Compatibility21:
         args.insert( args.end(), { "{glContextVersion=2.1}", "{glContextProfile=compatibility}" } );
         break;
      case GLContextKind::Compatibility33:
         args.insert( args.end(), { "{glContextVersion=3.3}", "{glContextProfile=compatibility}" } );
         break;
      case GLContextKind::Core33:
         args.insert( args.end(), { "{glContextVersion=3.3}", "{glContextProfile=core}" } );
         break;
      case GLContextKind::Core45:
         args.insert( args.end(), { "{glContextVersion=4.5}", "{glContextProfile=core}" } );
         break;
   }
   return args;
}

// Applies the settings (those of `kind`, then `extraArgs`, which win), opens
// the window and context through ManagerWindowing::init(), runs
// ManagerOpenGLState::init() as the engine's start-up does, and hides the
// window unless `visible`. True when a window with a current context exists.
// ManagerWindowing::init() does nothing while a window is open: one window at a time.
inline bool openGLWindow( GLContextKind kind, bool visible = false,
                          const std::vector< std::string >& extraArgs = {} )
{
   using namespace Nyra;
   auto args = glWindowArgs( kind );
   args.insert( args.end(), extraArgs.begin(), extraArgs.end() );
   ManagerEnvironmentConfiguration::populateFromCommandLineArguments( args );
   ManagerWindowing::init();
   pinLoadedLibraries();
   if( !ManagerWindowing::windowExists() )
      return false;
   ManagerOpenGLState::init();
   if( !visible )
      SDL_HideWindow( ManagerWindowing::getCurrentWindow() );
   return true;
}

// A pixel read back, 0..255 a channel: red, green, blue and alpha, or the first three.
using Rgba = std::array< int, 4 >;
using Rgb = std::array< int, 3 >;

// The pixel at (x, y) of `buffer` of the bound read framebuffer: the back
// buffer by default (a frame is read before its swap: after it the front
// buffer reads black on Xvfb), or a colour attachment of a bound frame buffer
// object. pixelAt<3> leaves out alpha.
template< std::size_t N = 4 >
std::array< int, N > pixelAt( int x, int y, GLenum buffer = GL_BACK )
{
   static_assert( N == 3 || N == 4, "a pixel is read as RGB or RGBA" );
   GLubyte p[4] = {};
   glReadBuffer( buffer );
   glReadPixels( x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p );
   std::array< int, N > c{};
   for( std::size_t i = 0; i < N; ++i )
      c[i] = p[i];
   return c;
}

inline void closeGLWindow()
{
   Nyra::ManagerWindowing::shutdown();
}

// A window for the length of a scope.
class ScopedGLWindow
{
public:
   explicit ScopedGLWindow( GLContextKind kind, bool visible = false, const std::vector< std::string >& extraArgs = {} )
      : open( openGLWindow( kind, visible, extraArgs ) )
   {
   }
   ~ScopedGLWindow() { closeGLWindow(); }
   ScopedGLWindow( const ScopedGLWindow& ) = delete;
   ScopedGLWindow& operator=( const ScopedGLWindow& ) = delete;
   bool isOpen() const { return open; }

private:
   bool open;
};

} // namespace NyraTest

// Opens a window of `kind` for the rest of the test (closed at its end); skips
// the test when there is no display and fails it when the window cannot be made.
#define NYRA_REQUIRE_GL_WINDOW( kind, ... )                                                                  \
   if( !NyraTest::hasDisplay() )                                                                              \
      GTEST_SKIP() << "no X display: run GL tests under xvfb-run";                                            \
   NyraTest::ScopedGLWindow nyraScopedGLWindow_( kind __VA_OPT__(, ) __VA_ARGS__ );                          \
   ASSERT_TRUE( nyraScopedGLWindow_.isOpen() ) << "no window for " << NyraTest::toString( kind )

/*
 * Starts SDL, opens the engine's one window with an OpenGL context built from configuration
 * settings, and draws a loading screen into it. init() reads every setting once into a
 * WindowTraits, then runs startSDL, setGLAttributes, makeWindow, makeContext, startGLEW and
 * makeContextCurrent in that order, stopping at the first failure and recording why in
 * startFailure. All state is static: the window, context, sizes and stereo flags are class
 * statics, and the multisample count, the init flag, the failure text and the context counter live
 * in this file. shutdown() destroys the context and window, quits SDL and lets init() run again,
 * while the context counter keeps counting so each new context gets a new number. The loading
 * screen picks a shader path, a fixed-function path or a stereo placeholder from the context's
 * profile and the stereo settings.
 */
#include "ManagerWindowing.h"
#include <GL/glew.h>
#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <iostream>
#include <optional>
#include <sstream>
#include <tuple>
#include <utility>
#include "GLSLShaderDefaultLoadingScreenGL32.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerFrameCapture.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "NyraFrameBufferObject.h"
#include "Mat4.h"
#include "NyraGLTypes.h"
#include "NyraUtil_matrix.h"
#include "NyraUtil_string.h"
#include "Vector.h"

namespace Nyra
{

// Shared by every static method; resetWindowState puts all of these but the context back to their
// starting values at the start of each init().
bool ManagerWindowing::WindowExists = false;
bool ManagerWindowing::UsingStereoscopicRendering = false;
bool ManagerWindowing::UsingStereoscopicRenderingSplitHorizontally = false;
bool ManagerWindowing::UsingStereoscopicRenderingSplitVertically = false;
std::uint32_t ManagerWindowing::SDLVideoFlags = 0;
std::int32_t ManagerWindowing::windowWd = 0;
std::int32_t ManagerWindowing::windowHt = 0;
// Upper size limits reported by getMaxWindowWidth/Height; in this file only resetWindowState
// writes them, restoring these same values.
std::int32_t ManagerWindowing::maxWindowWd = 1920;
std::int32_t ManagerWindowing::maxWindowHt = 1200;
SDL_Window* ManagerWindowing::sdlWindow = nullptr;
SDL_GLContext ManagerWindowing::sdlGLContext = nullptr;

namespace
{

// Multisample count asked of SDL; 0 when multisampling is off.
int msaaSamples = 0;

// init() has run since the process began or since the last shutdown().
bool initDone = false;

// Why the window or context init() was asked for could not be made; empty otherwise.
std::string startFailure;

// GL contexts made so far.
std::uint64_t contextGeneration = 0;

// Any mask other than core or ES, including unknown ones, is reported as compatibility.
const char* profileName( int sdlProfileMask )
{
   switch( sdlProfileMask )
   {
      case SDL_GL_CONTEXT_PROFILE_CORE: return "core";
      case SDL_GL_CONTEXT_PROFILE_ES: return "ES";
      default: return "compatibility";
   }
}

// "OpenGL 3.3 core profile context", as start failures name it.
std::string contextDescription( unsigned int major, unsigned int minor, int sdlProfileMask )
{
   return fmt::format( "OpenGL {:d}.{:d} {:s} profile context", major, minor, profileName( sdlProfileMask ) );
}

// The SDL error text, cleared once read.
std::string takeSDLError()
{
   // Copied into a std::string before SDL_ClearError, because the pointer SDL_GetError returns
   // refers to SDL's own buffer that clearing empties.
   std::string e = SDL_GetError();
   SDL_ClearError();
   return e;
}

void warnOnSDLError( const char* loc )
{
   // Nothing is printed for an empty error string, so a caller that has just cleared errors gets
   // no warning.
   const char* e = SDL_GetError();
   if( e && *e )
      std::cout << "WARNING: " << loc << ": SDL_Error reports: '" << takeSDLError() << "\n";
}

// Integer value of a setting, or `fallback` when it does not begin with a number.
int intSetting( const std::string& key, int fallback )
{
   return toInt( ManagerEnvironmentConfiguration::getVariableValue( key ) ).value_or( fallback );
}

// "glContextVersion" as (major, minor), parsed once; an empty value reads as
// the configuration's single getters read it.
std::pair< unsigned int, unsigned int > requestedGLContextVersion()
{
   using Config = ManagerEnvironmentConfiguration;
   // Either way the version comes back as two unsigned numbers, so readWindowTraits can compare
   // them without signed/unsigned mixing.
   if( Config::getVariableValue( "glContextVersion" ).empty() )
      return { Config::getGLRequestedMajorVersion(), Config::getGLRequestedMinorVersion() };
   const auto [major, minor] = Config::getGLRequestedVersion();
   return { static_cast< unsigned int >( major ), static_cast< unsigned int >( minor ) };
}

// SDL mask of the profile "glContextProfile" names: core, ES, else compatibility.
int requestedGLProfileMask()
{
   if( ManagerEnvironmentConfiguration::isGLRequestedContextProfileCore() )
      return SDL_GL_CONTEXT_PROFILE_CORE;
   if( ManagerEnvironmentConfiguration::isGLRequestedContextProfileES() )
      return SDL_GL_CONTEXT_PROFILE_ES;
   return SDL_GL_CONTEXT_PROFILE_COMPATIBILITY;
}

// SDL_Init stops every subsystem it started when one of them fails, video
// included, and a window made after that gets none of the GL attributes set
// here. A subsystem that cannot start (no audio device, no input devices, a
// sound server that does not answer in time) must cost only itself: start
// each one alone, video first.
void startSDLSubsystemsOneByOne()
{
   // Video comes first so the window can be made even if a later subsystem fails; each failure
   // only prints a warning and the loop goes on.
   static constexpr std::array< std::pair< Uint32, const char* >, 8 > subsystems = { {
      { SDL_INIT_VIDEO, "video" },
      { SDL_INIT_EVENTS, "events" },
      { SDL_INIT_TIMER, "timer" },
      { SDL_INIT_AUDIO, "audio" },
      { SDL_INIT_JOYSTICK, "joystick" },
      { SDL_INIT_GAMECONTROLLER, "game controller" },
      { SDL_INIT_HAPTIC, "haptic" },
      { SDL_INIT_SENSOR, "sensor" },
   } };
   for( const auto& [flag, name] : subsystems )
      if( SDL_InitSubSystem( flag ) != 0 )
         std::cout << "WARNING: " << NYRA_FILE_LINE_STR << ": SDL " << name << " subsystem did not start: '"
                   << takeSDLError() << "'...\n";
}

} // namespace

// The window and context init() asks for, in the manner of a graphics
// context's traits: every window setting read once, in the order init()
// reports them. Past `createWindow` the fields are read only when it is true,
// so a run without a window never reads the context settings.
struct ManagerWindowing::WindowTraits
{
   int width = 1;  ///< "width", at least 1
   int height = 1; ///< "height", at least 1
   // From "createwindow", default 1; 0 turns off every later field and leaves their defaults in
   // place.
   bool createWindow = false;

   /// "SDL_GL_MULTISAMPLESAMPLES": absent when the key does not exist, -1 when not a number.
   std::optional< int > samples;
   bool stereo = false;    ///< "usestereo" is not exactly "0"
   std::string stereoMode; ///< "stereomode": "full", "splithorizontal", "splitvertical", ...
   unsigned int major = 0; ///< "glContextVersion"
   unsigned int minor = 0;
   int requestedProfileMask = SDL_GL_CONTEXT_PROFILE_COMPATIBILITY; ///< the profile "glContextProfile" names
   int profileMask = SDL_GL_CONTEXT_PROFILE_COMPATIBILITY; ///< asked of SDL: the requested one from 3.2 on
   int vsync = 1;                                          ///< swap interval, "vsync"
};

// Reads every window setting in one pass so that the later start-up steps work from a single
// consistent snapshot instead of querying the configuration repeatedly.
ManagerWindowing::WindowTraits ManagerWindowing::readWindowTraits()
{
   using Config = ManagerEnvironmentConfiguration;
   WindowTraits t;
   // std::max keeps the size at 1 or more, so a missing or negative width never reaches
   // SDL_CreateWindow.
   t.width = std::max( 1, Config::getWindowWidth() );
   t.height = std::max( 1, Config::getWindowHeight() );
   t.createWindow = intSetting( "createwindow", 1 ) != 0;
   if( !t.createWindow )
      return t;

   // The value is read only when the key exists; "abc" becomes -1, which setMultisampleAttributes
   // then rejects with a warning.
   if( const auto value = Config::existsVariableValue( "SDL_GL_MULTISAMPLESAMPLES" ) )
      t.samples = toInt( *value ).value_or( -1 );
   t.stereo = Config::getVariableValue( "usestereo" ) != "0";
   t.stereoMode = Config::getVariableValue( "stereomode" );
   std::tie( t.major, t.minor ) = requestedGLContextVersion();
   t.requestedProfileMask = requestedGLProfileMask();
   // Profiles exist from 3.2 on (unsigned comparisons, as the settings give them).
   if( ( t.major > 2u && t.minor > 1u ) || t.major > 3u )
      t.profileMask = t.requestedProfileMask;
   t.vsync = intSetting( "vsync", 1 );
   return t;
}

// Runs before any SDL call so that a second init() after shutdown() starts from the same state as
// the first, and so getWindowWidth/Height report the configured size even when no window is made.
void ManagerWindowing::resetWindowState( const WindowTraits& traits )
{
   startFailure.clear();
   WindowExists = false;
   UsingStereoscopicRendering = false;
   UsingStereoscopicRenderingSplitHorizontally = false;
   UsingStereoscopicRenderingSplitVertically = false;
   SDLVideoFlags = 0;
   sdlWindow = nullptr;
   maxWindowWd = 1920;
   maxWindowHt = 1200;
   windowWd = traits.width;
   windowHt = traits.height;
}

bool ManagerWindowing::startSDL()
{
   // SDL_Init with everything fails as a whole if one subsystem fails; the one-by-one fallback
   // then tries to rescue video and the rest individually.
   if( SDL_Init( SDL_INIT_EVERYTHING ) != 0 )
   {
      std::cout << "ManagerWindowing::init(): Initialization SDL_ERROR: '" << takeSDLError() << "'\n";
      startSDLSubsystemsOneByOne();
   }
   else
      std::cout << "Initialized SDL...\n";
   // Success is judged only by video, since a window is all the later steps need.
   if( SDL_WasInit( SDL_INIT_VIDEO ) )
      return true;
   // SDL_CreateWindow would start video itself with SDL's default GL
   // attributes (16-bit depth, no stencil, a 2.1 context): no window.
   std::cout << "ERROR: " << NYRA_FILE_LINE_STR << ": SDL video did not start, no window is created...\n";
   startFailure = "SDL video did not start, so no window could be created";
   return false;
}

// Must run between startSDL and makeWindow: SDL applies these attributes when the window and
// context are created, so setting them afterwards has no effect.
void ManagerWindowing::setGLAttributes( const WindowTraits& traits )
{
   if( SDL_GL_SetAttribute( SDL_GL_DEPTH_SIZE, 24 ) != 0 )
      std::cout << "ERROR: " << NYRA_FILE_LINE_STR << ": Error setting depth: '" << takeSDLError() << "'\n";
   SDL_GL_SetAttribute( SDL_GL_RED_SIZE, 8 );
   SDL_GL_SetAttribute( SDL_GL_GREEN_SIZE, 8 );
   SDL_GL_SetAttribute( SDL_GL_BLUE_SIZE, 8 );
   SDL_GL_SetAttribute( SDL_GL_ALPHA_SIZE, 8 );
   SDL_GL_SetAttribute( SDL_GL_STENCIL_SIZE, 8 );
   SDL_GL_SetAttribute( SDL_GL_DOUBLEBUFFER, 1 );

   setMultisampleAttributes( traits );

   SDL_GL_SetAttribute( SDL_GL_ACCELERATED_VISUAL, 1 );

   UsingStereoscopicRendering = traits.stereo;
   // Quad-buffered stereo is asked of the driver only in "full" mode; the two split modes need no
   // special visual and are only flags for the drawing code.
   SDL_GL_SetAttribute( SDL_GL_STEREO, traits.stereo && traits.stereoMode == "full" ? 1 : 0 );
   // The split flags follow "stereomode" alone, independent of "usestereo".
   UsingStereoscopicRenderingSplitHorizontally = traits.stereoMode == "splithorizontal";
   UsingStereoscopicRenderingSplitVertically = traits.stereoMode == "splitvertical";
   std::cout << "Stereoscopic Rendering Enabled: " << ( UsingStereoscopicRendering ? 1 : 0 ) << "\n";

   SDL_GL_SetAttribute( SDL_GL_CONTEXT_MAJOR_VERSION, static_cast< int >( traits.major ) );
   SDL_GL_SetAttribute( SDL_GL_CONTEXT_MINOR_VERSION, static_cast< int >( traits.minor ) );
   SDL_GL_SetAttribute( SDL_GL_CONTEXT_PROFILE_MASK, traits.profileMask );
   // A debug context is always requested, whatever the settings say.
   SDL_GL_SetAttribute( SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG );
}

void ManagerWindowing::setMultisampleAttributes( const WindowTraits& traits )
{
   // Cleared first so a previous init's count does not survive; it stays 0 on every early return,
   // which keeps the window-creation retry loop from running.
   msaaSamples = 0;
   if( !traits.samples )
   {
      std::cout << "Multi-Sampled Anti-Aliasing (MSAA): NOT enabled via SDL. Environment does not contain "
                   "SDL_GL_MULTISAMPLESAMPLES=n: "
                << NYRA_FILE_LINE_STR << "\n";
      return;
   }
   const int n = *traits.samples;
   // Only powers of two from 2 to 32 are accepted; for example 6 or -1 leaves multisampling off.
   if( n != 2 && n != 4 && n != 8 && n != 16 && n != 32 )
   {
      std::cout << "WARNING: " << NYRA_FILE_LINE_STR << ":\n"
                << "   Invalid number of multi-samples specified. Valid values include:\n"
                << "2, 4, 8, 16, 32\n"
                << "NOT SETTING MSAA in SDL...\n";
      return;
   }
   std::cout << "Multi-Sampled Anti-Aliasing (MSAA): ENABLED x " << n << ". " << NYRA_FILE_LINE_STR
             << "\n     via SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES)...\n";
   SDL_GL_SetAttribute( SDL_GL_MULTISAMPLEBUFFERS, 1 );
   SDL_GL_SetAttribute( SDL_GL_MULTISAMPLESAMPLES, n );
   msaaSamples = n;
}

bool ManagerWindowing::makeWindow()
{
   // SDL_WINDOW_OPENGL is what makes the window usable by SDL_GL_CreateContext in makeContext.
   SDLVideoFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
   std::cout << "Creating Window...\n";
   sdlWindow = createWindowWithFewerSamplesOnFailure();
   if( sdlWindow )
      return true;
   // The SDL error is copied here, before toString() runs, because toString takes and clears SDL's
   // error text and would otherwise leave the reason empty.
   const std::string reason = SDL_GetError();
   std::cout << "\n" << toString() << "\n"
             << "ERROR ManagerWindowing::init(): Failed to create SDL 2.0 Window...\n"
             << "Cannot create OpenGL Context, returning from ManagerWindows::init early... SDL Error is: '"
             << reason << "'\n";
   startFailure = fmt::format( "could not create a {:d} x {:d} window: '{:s}'", windowWd, windowHt, reason );
   return false;
}

// Tries the window with the current multisample attributes, then with fewer samples, and returns
// null only when even the attempt without multisampling fails.
SDL_Window* ManagerWindowing::createWindowWithFewerSamplesOnFailure()
{
   auto create = []() {
      return SDL_CreateWindow( "Nyra Base Title", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWd, windowHt,
                               SDLVideoFlags );
   };
   SDL_Window* w = create();
   // A visual with the requested sample count may not exist: halve it, then
   // go without multisampling, rather than run on with no window.
   while( !w && msaaSamples > 0 )
   {
      // Halving walks 16 → 8 → 4 → 2; from 2 the next count is 0, which also switches off the
      // multisample buffer, and the loop ends after that last attempt because msaaSamples is then
      // 0.
      const int next = msaaSamples > 2 ? msaaSamples / 2 : 0;
      std::cout << "WARNING: " << NYRA_FILE_LINE_STR << ": Could not create a window with " << msaaSamples
                << " multi-samples (SDL Error is: '" << takeSDLError() << "'), retrying with " << next << "...\n";
      SDL_GL_SetAttribute( SDL_GL_MULTISAMPLEBUFFERS, next > 0 ? 1 : 0 );
      SDL_GL_SetAttribute( SDL_GL_MULTISAMPLESAMPLES, next );
      msaaSamples = next;
      w = create();
   }
   return w;
}

// Creates the context on the window from makeWindow; on success the generation counter moves on so
// holders of GL objects can tell the context has changed.
bool ManagerWindowing::makeContext( const WindowTraits& traits )
{
   std::cout << "Window successfully created...\n"
             << "Creating OpenGL Context...\n";
   sdlGLContext = SDL_GL_CreateContext( sdlWindow );
   if( !sdlGLContext )
   {
      const std::string reason = takeSDLError();
      startFailure = fmt::format( "could not create an {:s}: '{:s}'",
                                  contextDescription( traits.major, traits.minor, traits.profileMask ), reason );
      // No pause here: nothing in the engine waits on standard input.
      std::cout << "ERROR ManagerWindowing::init(): Failed to create OpenGL Context Window: '" << reason << "'\n"
                << "Pausing... (remove me)\n"
                << "\n"
                << ManagerOpenGLState::toString() << "\n";
      // Marks the GL state manager's context as uninitialised so later code does not assume a
      // usable context.
      ManagerOpenGLState::setGLContextInfo( UNINITIALIZED, -1, -1 );
      return false;
   }
   // Counts every context made in the process; shutdown() does not reset it, so a context made
   // after a restart never reuses an earlier number.
   ++contextGeneration;
   reportContext( traits );

   // The window system may refuse the interval (Xvfb does); drawing goes on either way.
   SDL_GL_SetSwapInterval( traits.vsync );
   // Clears any error the refused swap interval left, so later warnOnSDLError calls do not report
   // it as a new failure.
   SDL_ClearError();
   return true;
}

// Prints what SDL actually created next to what was asked for; the two may differ, for example a
// lower version or another profile.
void ManagerWindowing::reportContext( const WindowTraits& traits )
{
   int depth = 0;
   int gotMajor = 0;
   int gotMinor = 0;
   int gotMask = 0;
   SDL_GL_GetAttribute( SDL_GL_DEPTH_SIZE, &depth );
   SDL_GL_GetAttribute( SDL_GL_CONTEXT_MAJOR_VERSION, &gotMajor );
   SDL_GL_GetAttribute( SDL_GL_CONTEXT_MINOR_VERSION, &gotMinor );
   warnOnSDLError( NYRA_FILE_LINE_STR );
   SDL_GL_GetAttribute( SDL_GL_CONTEXT_PROFILE_MASK, &gotMask );
   std::cout << "Successfully created OpenGL Context. SDL reports instantiated version is " << gotMajor << "."
             << gotMinor << "... " << NYRA_FILE_LINE_STR << "\n"
             << "Depth: " << depth << "\n"
             << "ManagerWindowing::init(): Attempted to create OpenGL Context Version " << traits.major << "."
             << traits.minor << "\n"
             << "   OpenGL Context Profile requested in .conf file is ";
   switch( traits.requestedProfileMask )
   {
      case SDL_GL_CONTEXT_PROFILE_CORE: std::cout << "CORE\n"; break;
      case SDL_GL_CONTEXT_PROFILE_ES: std::cout << "ES\n"; break;
      default: std::cout << "COMPATIBILITY\n"; break;
   }
   std::cout << "   SDL Reports creation of OpenGL Context: ";
   switch( gotMask )
   {
      case SDL_GL_CONTEXT_PROFILE_COMPATIBILITY: std::cout << "SDL_GL_CONTEXT_PROFILE_COMPATIBILITY\n"; break;
      case SDL_GL_CONTEXT_PROFILE_CORE: std::cout << "SDL_GL_CONTEXT_PROFILE_CORE\n"; break;
      case SDL_GL_CONTEXT_PROFILE_ES: std::cout << "SDL_GL_CONTEXT_PROFILE_ES\n"; break;
      default:
         std::cout << "Uninitialized Context Type\n"
                   << "      OpenGL Version set in .conf is probably 3.2 or earlier.\n"
                   << "      Versions before 3.2 do not consider these values...\n";
         break;
   }
}

void ManagerWindowing::startGLEW( const WindowTraits& traits )
{
   // Core profiles lack the extension-string query older GLEW relies on, so experimental mode is
   // turned on to make GLEW load entry points anyway.
   if( traits.requestedProfileMask == SDL_GL_CONTEXT_PROFILE_CORE )
      glewExperimental = GL_TRUE;
   // glewInit needs a current context; SDL_GL_CreateContext in makeContext has already made the
   // new one current.
   const GLenum glewStatus = glewInit();
   bool glewStarted = glewStatus == GLEW_OK;
   if( glewStatus == GLEW_ERROR_NO_GLX_DISPLAY )
   {
      // GLEW built for GLX on a context that is not GLX (EGL): the GL entry
      // points are loaded all the same, only the GLX ones are missing.
      std::cout << "WARNING: " << NYRA_FILE_LINE_STR << ": glewInit reports '"
                << reinterpret_cast< const char* >( glewGetErrorString( glewStatus ) )
                << "'; the GL functions are loaded, GLX extensions are not...\n";
      glewStarted = true;
   }
   else if( !glewStarted )
      std::cout << "\n\nWARNING: GLEW did not successfully initialize: Any OpenGL extensions calls will crash your "
                   "program! Press Enter to continue execution.\n";

   printOpenGLErrors( 0, nullptr, NYRA_FILE_LINE_STR );
   if( glewStarted )
      std::cout << "Init of GLEW was successful...\n";
}

// Makes the context current explicitly, then sizes the viewport and sets the icon; failure records
// the reason and leaves WindowExists false.
bool ManagerWindowing::makeContextCurrent( const WindowTraits& traits )
{
   std::cout << "OpenGL Context successfully created...\n";
   warnOnSDLError( NYRA_FILE_LINE_STR );
   std::cout << "Making OpenGL Context the current Context...\n";
   if( SDL_GL_MakeCurrent( sdlWindow, sdlGLContext ) != 0 )
   {
      const std::string reason = takeSDLError();
      std::cout << "ERROR ManagerWindowing::init(): Failed to make OpenGL Context the current Context: '" << reason
                << "'\n";
      startFailure = fmt::format( "could not make the {:s} current: '{:s}'",
                                  contextDescription( traits.major, traits.minor, traits.profileMask ), reason );
      return false;
   }

   // Set before resizeWindow because resizeWindow makes no GL calls while WindowExists is false.
   WindowExists = true;
   printOpenGLErrors( 0, nullptr, NYRA_FILE_LINE_STR );
   // Applies the configured size to the new context: sets the viewport, re-initialises GL state
   // and notifies frame capture.
   resizeWindow( windowWd, windowHt );
   setWindowIcon();
   std::cout << "ManagerWindowing has been initialized...\n";
   return true;
}

void ManagerWindowing::init()
{
   // initDone is set before any step, so a start that fails part way is not retried until
   // shutdown() clears the flag.
   if( initDone )
      return;
   initDone = true;
   const WindowTraits traits = readWindowTraits();
   resetWindowState( traits );
   if( traits.createWindow )
   {
      if( !startSDL() )
         return;
      setGLAttributes( traits );
      // Short-circuit order matters: makeContext is attempted only after makeWindow succeeds,
      // because it needs sdlWindow.
      if( !makeWindow() || !makeContext( traits ) )
         return;
      startGLEW( traits );
      if( !makeContextCurrent( traits ) )
         return;
   }
   // Reached only when either no window was requested or every step succeeded.
   setCaption( fmt::format( "Nyrafold Engine (Build {:s}/{:s})...", __DATE__, __TIME__ ) );
}

// Tears down in reverse order of creation, context before window, then quits SDL and clears
// initDone so init() can run again; contextGeneration is deliberately kept.
void ManagerWindowing::shutdown()
{
   if( sdlGLContext )
      SDL_GL_DeleteContext( sdlGLContext );
   sdlGLContext = nullptr;
   if( sdlWindow )
      SDL_DestroyWindow( sdlWindow );
   sdlWindow = nullptr;
   warnOnSDLError( NYRA_FILE_LINE_STR );
   SDL_ClearError();
   WindowExists = false;
   SDL_Quit();
   initDone = false;
}

std::uint64_t ManagerWindowing::getGLContextGeneration()
{
   return contextGeneration;
}

const std::string& ManagerWindowing::getStartFailure()
{
   return startFailure;
}

bool ManagerWindowing::windowExists()
{
   return WindowExists;
}

SDL_Window* ManagerWindowing::getCurrentWindow()
{
   return sdlWindow;
}

SDL_GLContext ManagerWindowing::getGLContext()
{
   return sdlGLContext;
}

int ManagerWindowing::getWindowWidth()
{
   return windowWd;
}

int ManagerWindowing::getWindowHeight()
{
   return windowHt;
}

int ManagerWindowing::getMaxWindowWidth()
{
   return maxWindowWd;
}

int ManagerWindowing::getMaxWindowHeight()
{
   return maxWindowHt;
}

// While a framebuffer object is bound, its target's size is reported instead of the window's, so
// callers size their drawing to the current target.
int ManagerWindowing::getScreenWidth()
{
   unsigned int w = 0, h = 0;
   if( NyraFrameBufferObject::hasTargetCurrentlyBound( w, h ) )
      return static_cast< int >( w );
   return windowWd;
}

int ManagerWindowing::getScreenHeight()
{
   unsigned int w = 0, h = 0;
   if( NyraFrameBufferObject::hasTargetCurrentlyBound( w, h ) )
      return static_cast< int >( h );
   return windowHt;
}

// Sizes of zero or below are rejected and change nothing; valid sizes are stored even without a
// window, so they take effect when init() makes one.
bool ManagerWindowing::resizeWindow( int newWidthInPixels, int newHeightInPixels )
{
   if( newWidthInPixels <= 0 || newHeightInPixels <= 0 )
      return false;
   windowWd = newWidthInPixels;
   windowHt = newHeightInPixels;
   if( !WindowExists )
      return false;
   glViewport( 0, 0, newWidthInPixels, newHeightInPixels );
   // Runs after glViewport so the GL state manager re-initialises against the new viewport.
   ManagerOpenGLState::reInitOpenGLState();
   if( sdlWindow == nullptr )
      return false;
   // Reached only with a live window; frame capture is told of the resize, and only this path
   // returns true.
   ManagerFrameCapture::onWindowResize();
   return true;
}

void ManagerWindowing::setCaption( const std::string& caption )
{
   SDL_SetWindowTitle( sdlWindow, caption.c_str() );
}

// Draws the icon into a static buffer; the surface only points at those pixels and is freed right
// after SDL_SetWindowIcon takes the icon.
void ManagerWindowing::setWindowIcon()
{
   // A 32 x 32 icon drawn here: a blue disc with a white ring on a dark ground.
   constexpr int side = 32;
   static std::array< std::uint32_t, side * side > pixels{};
   for( int y = 0; y < side; ++y )
      for( int x = 0; x < side; ++x )
      {
         // Coordinates are doubled and centred, so they measure from the icon's centre in
         // half-pixel steps: x = 15 gives dx = -1, x = 0 gives dx = -31.
         const int dx = 2 * x - side + 1;
         const int dy = 2 * y - side + 1;
         const int r2 = dx * dx + dy * dy;
         std::uint32_t c = 0x202020;
         // r2 < 26 * 26 in half-pixels is a disc of radius 13 pixels; the centre pixel (r2 = 2) is
         // blue, the corner pixel (r2 = 1922) stays dark.
         if( r2 < 26 * 26 )
            c = 0x3258AE;
         // The ring lies between radii 9 and 11 pixels and is drawn over the disc.
         if( r2 >= 18 * 18 && r2 < 22 * 22 )
            c = 0xF0F0F0;
         pixels[static_cast< size_t >( y * side + x )] = c;
      }
   SDL_Surface* icon =
      SDL_CreateRGBSurfaceFrom( pixels.data(), side, side, 32, side * 4, 0xFF0000, 0x00FF00, 0x0000FF, 0 );
   if( !icon )
      return;
   SDL_SetWindowIcon( sdlWindow, icon );
   SDL_FreeSurface( icon );
}

bool ManagerWindowing::usingStereoscopicRendering()
{
   return UsingStereoscopicRendering;
}

bool ManagerWindowing::usingStereoscopicRenderingSplitHorizontally()
{
   return UsingStereoscopicRenderingSplitHorizontally;
}

bool ManagerWindowing::usingStereoscopicRenderingSplitVertically()
{
   return UsingStereoscopicRenderingSplitVertically;
}

// Each section is preceded by the pending SDL error, which takeSDLError also clears, so errors
// raised while a section is being built show up at the next section.
std::string ManagerWindowing::toString()
{
   std::stringstream ss;
   ss << "ManagerWindowing::toString() Immediately before SDL_GL_Attributes... SDL_Error reports: '"
      << takeSDLError() << "'\n"
      << "SDL_GL_Attributes:\n"
      << toStringSDL_GL_Attributes() << "\n\n\n";
   ss << "ManagerWindowing::toString() Immediately before SDL_Display_Attributes... SDL_Error reports: '"
      << takeSDLError() << "'\n"
      << "SDL_Display_Attributes:\n\n"
      << toStringSDL_Display_Attributes() << "\n\n\n";
   return ss.str();
}

std::string ManagerWindowing::toStringSDL_GL_Attributes()
{
   struct Attr
   {
      SDL_GLattr attr;
      const char* label;
   };
   static const Attr attrs[] = {
      { SDL_GL_RED_SIZE, "SDL_GL_RED_SIZE" },
      { SDL_GL_GREEN_SIZE, "SDL_GL_GREEN_SIZE" },
      { SDL_GL_BLUE_SIZE, "SDL_GL_BLUE_SIZE" },
      { SDL_GL_ALPHA_SIZE, "SDL_GL_ALPHA_SIZE" },
      { SDL_GL_BUFFER_SIZE, "SDL_GL_BUFFER_SIZE" },
      { SDL_GL_DOUBLEBUFFER, "SDL_GL_DOUBLEBUFFER" },
      { SDL_GL_DEPTH_SIZE, "SDL_GL_DEPTH_SIZE" },
      { SDL_GL_STENCIL_SIZE, "SDL_GL_STENCIL_SIZE" },
      { SDL_GL_ACCUM_RED_SIZE, "SDL_GL_ACCUM_RED_SIZE" },
      { SDL_GL_ACCUM_GREEN_SIZE, "SDL_GL_ACCUM_GREEN_SIZE" },
      { SDL_GL_ACCUM_BLUE_SIZE, "SDL_GL_ACCUM_BLUE_SIZE" },
      { SDL_GL_ACCUM_ALPHA_SIZE, "SDL_GL_ACCUM_ALPHA_SIZE" },
      { SDL_GL_STEREO, "SDL_GL_STEREO" },
      { SDL_GL_MULTISAMPLEBUFFERS, "SDL_GL_MULTISAMPLEBUFFERS" },
      { SDL_GL_MULTISAMPLESAMPLES, "SDL_GL_MULTISAMPLESAMPLES" },
      { SDL_GL_ACCELERATED_VISUAL, "SDL_GL_ACCELERATED_VISUAL" },
      { SDL_GL_CONTEXT_MAJOR_VERSION, "SDL_GL_CONTEXT_MAJOR_VERSION" },
      { SDL_GL_CONTEXT_MINOR_VERSION, "SDL_GL_CONTEXT_MINOR_VERSION" },
   };
   // Attributes are queried only outside a core profile; in a core profile each line prints the
   // default value 0 and omits the query result.
   const bool query = !ManagerOpenGLState::isGLContextProfileCore();
   std::stringstream ss;
   auto line = [&ss, query]( SDL_GLattr attr, const std::string& label ) {
      int value = 0;
      ss << label;
      if( query )
         ss << SDL_GL_GetAttribute( attr, &value );
      ss << ", " << value << " SDL_GetError: '" << takeSDLError() << "'...\n";
   };
   for( const auto& a : attrs )
      line( a.attr, std::string( a.label ) + "(successful query, &value):" );
   line( SDL_GL_CONTEXT_PROFILE_MASK,
         "SDL_GL_CONTEXT_PROFILE_MASK(successful query, &value, 1=SDL_GL_CONTEXT_PROFILE_CORE, "
         "2=SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, 4=SDL_GL_CONTEXT_PROFILE_ES):" );
   return ss.str();
}

std::string ManagerWindowing::toStringSDL_Display_Attributes()
{
   std::stringstream ss;
   ss << "Window Width: " << windowWd << "\n"
      << "Window Height: " << windowHt << "\n"
      << "Max Window Width: " << maxWindowWd << "\n"
      << "Max Window Height: " << maxWindowHt << "\n";
   const int numDisplays = SDL_GetNumVideoDisplays();
   ss << "\n\n"
      << "SDL_GetNumVideoDisplays: " << numDisplays << "\n";
   if( numDisplays < 1 )
      ss << "SDL_GetNumVideoDisplays was less than 1. No display found. SDL Reports \"" << takeSDLError()
         << "\"...\n";
   // Displays whose current mode cannot be read are skipped with a message, and modes that fail to
   // load are skipped silently, so the report never stops part way.
   for( int i = 0; i < numDisplays; ++i )
   {
      SDL_DisplayMode mode{};
      if( SDL_GetCurrentDisplayMode( i, &mode ) != 0 )
      {
         ss << "ERROR Getting Display " << i << " information. Reported error is\"" << takeSDLError() << "\"...\n";
         continue;
      }
      const int numModes = SDL_GetNumDisplayModes( i );
      ss << "Display " << i << ": Width x Height is " << mode.w << " x " << mode.h << " @ " << mode.refresh_rate
         << " Hz...\n"
         << "   Number of available modes for this display: " << numModes << "...\n";
      if( numModes < 1 )
      {
         ss << "   Failed to get number of display modes. SDL Reported error is \"" << takeSDLError() << "\"...\n";
         continue;
      }
      for( int j = 0; j < numModes; ++j )
      {
         SDL_DisplayMode m{};
         if( SDL_GetDisplayMode( i, j, &m ) != 0 )
            continue;
         ss << "   Display mode " << j << " has format of: " << SDL_BITSPERPIXEL( m.format ) << " bpp, \""
            << SDL_GetPixelFormatName( m.format ) << "\", " << m.w << " x " << m.h << "...\n";
      }
   }
   return ss.str();
}

// ---- Loading screen ---------------------------------------------------------------------

namespace
{
// A quad given by its four corners (drawn as the triangles 2 1 0, 0 3 2) with
// one RGBA colour per corner.
struct LoadingQuad
{
   // Corner positions, in drawing order for loadingQuadIndices.
   float pos[4][3];
   GLubyte rgba[4][4];
};

// The two triangles share the diagonal from corner 0 to corner 2 and together cover the quad.
const GLushort loadingQuadIndices[6] = { 2, 1, 0, 0, 3, 2 };

// 1.95 x 1.95 in the YZ plane; corners black, red, green, blue.
LoadingQuad loadingScreenPicture()
{
   // Half of 1.95, so the quad spans -0.975..0.975 and leaves a 0.025 margin inside the -1..1
   // projection on each side.
   const float h = 1.95f / 2.0f;
   return { { { 0, -h, -h }, { 0, -h, h }, { 0, h, h }, { 0, h, -h } },
            { { 0, 0, 0, 255 }, { 255, 0, 0, 255 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 } } };
}

// 2 x 2 in the XY plane, one colour.
LoadingQuad stereoPlaceholder( float r, float g, float b, float a )
{
   // Colour channels are scaled from 0..1 to bytes by truncation: 0.8 gives 204, 0.195489 gives
   // 49.
   const GLubyte c[4] = { static_cast< GLubyte >( r * 255.0f ), static_cast< GLubyte >( g * 255.0f ),
                          static_cast< GLubyte >( b * 255.0f ), static_cast< GLubyte >( a * 255.0f ) };
   LoadingQuad q{ { { -1, -1, 0 }, { -1, 1, 0 }, { 1, 1, 0 }, { 1, -1, 0 } }, {} };
   for( auto& v : q.rgba )
      std::copy( c, c + 4, v );
   return q;
}

// Seen from (5, 0, 0) towards the origin, Z up, through an orthographic
// projection of -1..1 in x and y, near 0.1, far 10.
void loadingScreenMatrices( Mat4& projection, Mat4& view )
{
   // The picture lies in the plane x = 0, 5 units from the eye, which is inside the 0.1..10 depth
   // range.
   nyraGluOrtho2DNoGLStateModification( -1, 1, -1, 1, 0.1f, 10.0f, projection.getPtr() );
   nyraComputeViewMatrix( Vector( 5, 0, 0 ), Vector( 0, 0, 0 ), Vector( 0, 0, 1 ), view.getPtr() );
}

// Shader path: the quad from temporary buffers through the loading-screen shader.
void drawQuadGL32( const LoadingQuad& q, const Mat4& mvp )
{
   // Without the loading-screen shader nothing is drawn and no GL objects are created.
   GLSLShaderDefaultLoadingScreenGL32* shader = ManagerShader::getDefaultLoadingScreenShader();
   if( shader == nullptr )
      return;
   // The vertex array and the three buffers are created for this one draw and deleted at the end,
   // so no GL objects outlive the call.
   GLuint vao = 0, buffers[3] = {};
   glGenVertexArrays( 1, &vao );
   glBindVertexArray( vao );
   glGenBuffers( 3, buffers );
   const GLuint posLoc = ManagerShader::getDefaultAttributeLocationVertexPosition();
   const GLuint colLoc = ManagerShader::getDefaultAttributeLocationVertexColor();
   glBindBuffer( GL_ARRAY_BUFFER, buffers[0] );
   glBufferData( GL_ARRAY_BUFFER, sizeof( q.pos ), q.pos, GL_STREAM_DRAW );
   glEnableVertexAttribArray( posLoc );
   glVertexAttribPointer( posLoc, 3, GL_FLOAT, GL_FALSE, 0, nullptr );
   glBindBuffer( GL_ARRAY_BUFFER, buffers[1] );
   glBufferData( GL_ARRAY_BUFFER, sizeof( q.rgba ), q.rgba, GL_STREAM_DRAW );
   glEnableVertexAttribArray( colLoc );
   // Colour bytes are normalised (GL_TRUE), so 255 reaches the shader as 1.0.
   glVertexAttribPointer( colLoc, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr );
   // The element buffer is bound while the vertex array is bound, so the vertex array records it
   // and glDrawElements reads indices from it at offset 0.
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, buffers[2] );
   glBufferData( GL_ELEMENT_ARRAY_BUFFER, sizeof( loadingQuadIndices ), loadingQuadIndices, GL_STREAM_DRAW );

   shader->bind( mvp );
   glDrawElements( GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr );
   shader->unbind();

   // The vertex array is unbound before the buffers are deleted, so later attribute or
   // element-buffer calls do not change it.
   glBindVertexArray( 0 );
   glBindBuffer( GL_ARRAY_BUFFER, 0 );
   glDeleteBuffers( 3, buffers );
   glDeleteVertexArrays( 1, &vao );
}

// Fixed-function path: client arrays under the current legacy matrices.
void drawQuadFixedFunction( const LoadingQuad& q )
{
   // Saving client state means the vertex and colour arrays enabled below are switched off again
   // after the draw.
   glPushClientAttrib( GL_CLIENT_VERTEX_ARRAY_BIT );
   glEnableClientState( GL_VERTEX_ARRAY );
   glEnableClientState( GL_COLOR_ARRAY );
   glVertexPointer( 3, GL_FLOAT, 0, q.pos );
   glColorPointer( 4, GL_UNSIGNED_BYTE, 0, q.rgba );
   glDrawElements( GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, loadingQuadIndices );
   glPopClientAttrib();
}

// The split-stereo and quad-buffered placeholder: one colour over the 0..1
// orthographic projection.
void drawStereoPlaceholder( const LoadingQuad& q )
{
   // The placeholder quad spans -1..1, beyond the 0..1 view, so it fills the whole viewport in
   // either path.
   if( ManagerOpenGLState::isGLContextProfileCore() )
   {
      Mat4 ortho;
      nyraGluOrtho2DNoGLStateModification( 0, 1, 0, 1, -1, 1, ortho.getPtr() );
      drawQuadGL32( q, ortho );
      return;
   }
   // The legacy matrices are pushed and popped around the draw, leaving both unchanged and
   // GL_MODELVIEW as the current matrix mode.
   glMatrixMode( GL_PROJECTION );
   glPushMatrix();
   nyraGluOrtho2D( 0, 1, 0, 1 );
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glLoadIdentity();
   glDisable( GL_LIGHTING );
   // Binding shader 0 switches to the fixed-function pipeline, so the colour arrays alone decide
   // the colours.
   ManagerShader::bindShader( 0 );
   drawQuadFixedFunction( q );
   glPopMatrix();
   glMatrixMode( GL_PROJECTION );
   glPopMatrix();
   glMatrixMode( GL_MODELVIEW );
}
} // namespace

void ManagerWindowing::drawLoadingScreenPictureGL32()
{
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
   Mat4 projection, view;
   loadingScreenMatrices( projection, view );
   drawQuadGL32( loadingScreenPicture(), projection * view );
}

void ManagerWindowing::drawLoadingScreenPictureCompatibility()
{
   Mat4 projection, view;
   loadingScreenMatrices( projection, view );
   // The loading-screen matrices are loaded into the legacy stacks and popped afterwards, leaving
   // the caller's matrices as they were.
   glMatrixMode( GL_PROJECTION );
   glPushMatrix();
   glLoadMatrixf( projection.getPtr() );
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glLoadMatrixf( view.getPtr() );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
   glDisable( GL_LIGHTING );
   glDisable( GL_TEXTURE_2D );
   ManagerShader::bindShader( 0 );
   drawQuadFixedFunction( loadingScreenPicture() );
   glMatrixMode( GL_PROJECTION );
   glPopMatrix();
   glMatrixMode( GL_MODELVIEW );
   glPopMatrix();
}

void ManagerWindowing::drawLoadingScreenGL32()
{
   drawLoadingScreenPictureGL32();
   glFlush();
   SDL_GL_SwapWindow( sdlWindow );
   // The back buffer is cleared again after the swap, so the next frame starts from a cleared
   // buffer.
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
}

void ManagerWindowing::drawLoadingScreenCompatibility()
{
   drawLoadingScreenPictureCompatibility();
   glFlush();
   SDL_GL_SwapWindow( sdlWindow );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
}

// Picks a drawing path: the shader path for a 3.2-or-later context without stereo (a 3.2+
// compatibility context takes this path too), fixed-function for an older compatibility context, a
// red placeholder for split stereo, and two placeholders for quad-buffered stereo.
void ManagerWindowing::drawLoadingScreen()
{
   if( !WindowExists )
   {
      std::cout << "ManagerWindowing::windowExists is false\n";
      return;
   }
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() && !UsingStereoscopicRendering )
      drawLoadingScreenGL32();
   else if( ManagerOpenGLState::isGLContextProfileCompatibility() && !UsingStereoscopicRendering )
      drawLoadingScreenCompatibility();
   else if( UsingStereoscopicRenderingSplitHorizontally || UsingStereoscopicRenderingSplitVertically )
   {
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
      drawStereoPlaceholder( stereoPlaceholder( 1, 0, 0, 1 ) );
      glFlush();
      SDL_GL_SwapWindow( sdlWindow );
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
   }
   else if( UsingStereoscopicRendering )
   {
      // Quad-buffered stereo: the right back buffer is drawn first, then the left, and a single
      // swap presents both; the draw buffer is left at GL_BACK_LEFT.
      glDrawBuffer( GL_BACK_RIGHT );
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
      drawStereoPlaceholder( stereoPlaceholder( 0.195489f, 1, 1, 1 ) );
      glFlush();
      glDrawBuffer( GL_BACK_LEFT );
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
      drawStereoPlaceholder( stereoPlaceholder( 0.8f, 0.8f, 0.8f, 1 ) );
      SDL_GL_SwapWindow( sdlWindow );
   }
}

} // namespace Nyra

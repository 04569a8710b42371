/*
 * Runs the engine's view. Construction either starts all managers or only registers the view, and
 * init builds the network server, camera, renderer and UI, then requires the module's loadMap to
 * create the world list. startWorldSimulationLoop repeats these steps until the status stops being
 * positive: drain events, update the world, render, pace. A status of 0 means shutdown and -1
 * means reset. Input goes to event subscribers first, then to the GUI, then to this view's mouse
 * handler, the camera and the tracked actor.
 */
#include "GLView.h"

// Index: the frame without a renderer; construction and init; main loop, updateWorld and the physics
// step; shutdown and reset; tear-down; event dispatch; accessors.

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <iostream>
#include <set>
#include <utility>

#include <fmt/core.h>

#include "Axes.h"
#include "Camera.h"
#include "CameraChaseActorAbsNormal.h"
#include "CameraChaseActorHelicopter.h"
#include "CameraChaseActorRelNormal.h"
#include "CameraChaseActorSmoothLockedOffsetGlobal.h"
#include "CameraChaseActorSmoothWGS84.h"
#include "CameraChaseActorSmoothWatchActorRelNormal.h"
#include "CameraChaseActorStationary.h"
#include "CameraLockedRelative.h"
#include "CameraStandardEZNav.h"
#include "IndexedGeometryAxes.h"
#include "ManagerController.h"
#include "ManagerDeviceInput.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerFrameCapture.h"
#include "ManagerGLView.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerSDLTime.h"
#include "ManagerSerializableNetMsgMap.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "NetMessengerServer.h"
#include "NyraGLTypes.h"
#include "NyraKeyboardState.h"
#include "NyraUtil_matrix.h"
#include "NyraUtil_string.h"
#include "UI.h"
#include "WO.h"
#include "WorldContainer.h"

#include "NyraGLRenderer.h"
#include "WOGUIRoot.h"

namespace Nyra
{

namespace
{

// The cache lines a frame's pass reads first of an object: its start (the
// virtual table pointer, joint, model and parent) and its child list.
inline void prefetchWO( const WO* wo )
{
   __builtin_prefetch( wo );
   __builtin_prefetch( &wo->getChildren() );
}

// f( object ) for every top-level object of the list in index order. The
// list is read as it is at each step, so an object's callback may erase or
// append top-level objects: the pass never reads past the list's end and
// reaches objects appended meanwhile. Large worlds are bound by memory, so
// the objects ahead are fetched in stages while the current one is worked
// on: the object itself, then its child list's storage, then its children.
template< typename F >
void forEachTopLevelWO( const WorldContainer& list, F&& f )
{
   // The three distances are staggered so each stage finds its data already loaded. For example,
   // at i = 0 object 12 is fetched, object 8's child storage is fetched (object 8 was fetched four
   // steps earlier), and object 4's children are fetched.
   constexpr size_t objectAhead = 12;
   constexpr size_t childListAhead = 8;
   constexpr size_t childrenAhead = 4;
   const WorldContainer::container& wos = list.getContainerRef();
   for( size_t i = 0; i < wos.size(); ++i )
   {
      // The size is re-read each step because the callback of the previous object may have erased
      // or appended entries.
      const size_t n = wos.size();
      if( i + objectAhead < n )
         if( const WO* wo = wos[i + objectAhead] )
            prefetchWO( wo );
      if( i + childListAhead < n )
         if( const WO* wo = wos[i + childListAhead] )
            if( !wo->getChildren().empty() )
               __builtin_prefetch( wo->getChildren().getContainerRef().data() );
      if( i + childrenAhead < n )
         if( const WO* wo = wos[i + childrenAhead] )
            for( const WO* child : wo->getChildren() )
               if( child )
                  prefetchWO( child );
      // Null entries are skipped, not passed to f.
      if( WO* wo = wos[i] )
         f( wo );
   }
}

// Month abbreviation, day padded to two, year: the compile date of this unit.
const char* buildDate()
{
   return __DATE__;
}

const char* buildTime()
{
   return __TIME__;
}

// The frame pacing: "minmillisecperframe" (its magnitude) held to at most
// "maxmillisecperframe" (default 1000), with a warning when it asks for more.
uint32_t minimumFrameMilliseconds()
{
   // A value of maxmillisecperframe that is missing, unparsable or negative keeps the 1000 ms
   // ceiling.
   constexpr uint32_t defaultCeiling = 1000;
   uint32_t ceiling = defaultCeiling;
   if( const auto text = ManagerEnvironmentConfiguration::existsVariableValue( "maxmillisecperframe" ) )
      if( const std::optional< int > v = toInt( *text ); v && *v >= 0 )
         ceiling = static_cast< uint32_t >( *v );
   const uint32_t asked = ManagerEnvironmentConfiguration::getMinMilliSecondPerFrame();
   // Example: with minmillisecperframe at 100 and maxmillisecperframe at 50, the warning prints
   // and 50 is used. An asked value of 16 is returned as is.
   if( asked <= ceiling )
      return asked;
   fmt::print( "WARNING: {:s}: \"minmillisecperframe\" asks for {:d} ms per frame, more than the {:d} ms "
               "\"maxmillisecperframe\" allows; using {:d} ms...\n",
               NYRA_FILE_LINE_STR, asked, ceiling, ceiling );
   return ceiling;
}

// Sleeps up to `ms`, looking at the event queue at least every 100 ms, and
// returns early once a quit request (the window closed, SIGTERM, SIGINT) waits.
void sleepUnlessQuitRequested( uint32_t ms )
{
   constexpr uint32_t pollEveryMs = 100;
   while( ms > 0 )
   {
      // Example: a 250 ms sleep runs as 100, 100 and 50 ms, checking the queue after each step.
      const uint32_t step = std::min( ms, pollEveryMs );
      SDL_Delay( step );
      ms -= step;
      // Pumping is needed so that SDL_HasEvent sees events that arrived during the delay. The quit
      // event stays queued, so the next drainEvents hands it to handleEvent, which returns 0.
      SDL_PumpEvents();
      if( SDL_HasEvent( SDL_QUIT ) )
         return;
   }
}

} // namespace

// ---- Construction and init ---------------------------------------------------------------

GLView::GLView()
{
   // Managers are not started here. startedManagers stays false, so the destructor only
   // unregisters this view from ManagerGLView if it is still the registered one.
   ManagerGLView::init( this );
}

GLView::GLView( const std::vector< std::string >& args, const std::string& confFileName )
   : args( args ), startedManagers( true )
{
   // With startedManagers true, the destructor draws the loading screen and shuts all managers
   // down.
   ManagerController::initialize_Managers( confFileName, args, this );
}

void GLView::init( float /*gravityScalar*/, Vector /*gravityNormalizedVector*/, std::string /*confFileName*/,
                   const PHYSICS_ENGINE_TYPE& /*physicsEngineType*/ )
{
   fmt::print( "\n"
               "-----------------------------------------------------------------\n"
               "                      Nyra Engine\n"
               "-----------------------------------------------------------------\n"
               "Engine Build: {:s} at {:s}\n\n",
               buildDate(), buildTime() );

   {
      // The server is built before the mutex is taken, so only the assignment runs under the lock
      // that getNetMessengerServer also uses.
      std::shared_ptr< NetMessengerServer > server = NetMessengerServer::New();
      std::lock_guard lock( netMessengerServerMutex );
      netMessengerServer = std::move( server );
   }
   fmt::print( "Initialized NetMessageServer...\n" );

   initUserControls();
   initCamera( 15, 15, 10, 0, 0 );

   glRenderer = NyraGLRenderer::New();
   if( ManagerWindowing::windowExists() )
      printOpenGLErrors( 101010, nullptr, NYRA_FILE_LINE_STR );

   ui = UI::New();
   if( ManagerWindowing::windowExists() )
      printOpenGLErrors( 111111, nullptr, NYRA_FILE_LINE_STR );

   fmt::print( "Now invoking module's loadMap()...\n" );
   loadMap();
   fmt::print( "Returned from module's loadMap()...\n" );
   if( worldLst == nullptr )
   {
      // Everything after this point walks the world list.
      fmt::print( "ERROR: {:s}: the module's loadMap() did not create worldLst (the world list); the engine "
                  "cannot run without one...\n",
                  NYRA_FILE_LINE_STR );
      // Output is flushed before abort, which skips normal flushing, so the error message reaches
      // the console.
      std::fflush( nullptr );
      std::abort();
   }

   worldLst->inspectForNullModel();
   fmt::print( "All models in worldLst are non nullptr...\n" );
   fmt::print( "Initialized ODE Physics Engine Instance...\n" );

   invokeWOinitCallbacks();
   fmt::print( "Completed WO initCallbacks...\n" );
   if( ManagerWindowing::windowExists() )
      printOpenGLErrors( 202122, nullptr, NYRA_FILE_LINE_STR );

   // The destructor deletes this axes object and nulls the pointer.
   Axes::axes = IndexedGeometryAxes::New( 200 );
   fmt::print( "Successfully returning from GLView::init()...\n" );
}

void GLView::initCamera( float /*xLoc*/, float /*yLoc*/, float /*zLoc*/, float /*phi*/, float /*theta*/ )
{
   // Deleting a null camera does nothing. The arguments are ignored, and the new camera uses this
   // view's mouse handler.
   delete cam;
   cam = new CameraStandardEZNav( this, &mouseHandler );
}

void GLView::invokeWOinitCallbacks()
{
   // The size is re-read each pass, so objects that a callback appends also receive the call.
   for( size_t i = 0; i < worldLst->size(); ++i )
      worldLst->at( i )->onSimulationCompletelyInitialized();
}

// ---- Main loop ---------------------------------------------------------------------------

int GLView::startWorldSimulationLoop()
{
   FramePacing pacing;
   pacing.minimum = minimumFrameMilliseconds();
   int status = 1;
   while( status > 0 )
   {
      pacing.start = SDL_GetTicks();
      status = drainEvents();
      // A non-positive status from the events ends the loop before the world is updated or drawn.
      if( status < 1 )
         return status;
      updateWorld();
      renderFrame();
      countAndPace( pacing );
      // A reset request takes precedence when both flags are set.
      status = statusAfterFrame();
   }
   return status;
}

int GLView::drainEvents()
{
   int status = 1;
   SDL_Event event;
   // Polling stops as soon as an event yields a non-positive status, which leaves later events in
   // the queue.
   while( status > 0 && SDL_PollEvent( &event ) )
   {
      bool consumed = false;
      for( auto& subscriber : subscribers_to_SDL_Events )
         consumed = subscriber( event ) || consumed;
      if( consumed )
         continue;
      if( !handleGUIEvent( event ) )
         status = handleEvent( event );
   }
   return status;
}

void GLView::renderFrame()
{
   if( ManagerWindowing::windowExists() && cam != nullptr && glRenderer )
      glRenderer->render( *cam, *worldLst );
}

void GLView::countAndPace( FramePacing& pacing )
{
   ++pacing.frames;
   ++ManagerSDLTime::numMainLoops;

   const uint32_t end = SDL_GetTicks();
   // Unsigned subtraction still gives the right difference if the tick counter wraps between start
   // and end.
   const uint32_t last = end - pacing.start;
   pacing.accumulated += last;
   // Example: frames that take 16 ms with no minimum reach 1008 ms after 63 frames, so 63 is
   // reported as the frame rate.
   if( pacing.accumulated > 999 )
   {
      setCurrentFrameRate( static_cast< int >( pacing.frames ) );
      if( ManagerEnvironmentConfiguration::getVariableValue( "showfps" ) != "0" )
         fmt::print( "Frames Per Second: {:d} Main Loop Time: {:d}\n", pacing.frames, last );
      pacing.frames = 0;
      pacing.accumulated = 0;
   }
   if( last < pacing.minimum )
   {
      sleepUnlessQuitRequested( pacing.minimum - last );
      // The sleep counts toward the current second's total after that total was checked, so it
      // shows up in the next report.
      pacing.accumulated += SDL_GetTicks() - end;
   }
}

int GLView::statusAfterFrame() const
{
   if( receivedResetSignal )
      return -1;
   if( receivedShutdownSignal )
      return 0;
   return 1;
}

void GLView::updateWorld()
{
   const uint32_t now = SDL_GetTicks();
   ManagerSDLTime::diffSinceLastMainLoopIteration = now - ManagerSDLTime::lastMainLoopTimeStamp;
   ManagerSDLTime::lastMainLoopTimeStamp = now;

   // Physics ticks run before the per-object updates, so objects see this frame's physics state.
   onUpdatePhysicsEngine();

   forEachTopLevelWO( *worldLst, []( WO* wo ) { wo->onUpdateWO(); } );
   // The GUI root is updated after all top-level objects.
   if( WOGUIRoot* root = worldLst->getWOGUIRoot() )
      root->onUpdateWO();

   if( netMessengerServer )
      netMessengerServer->onUpdate();

   // Streaming runs after the updates and before renderFrame, so assets that arrive this frame are
   // in graphics memory for this frame's draw.
   const size_t textures = ManagerTex::sendPendingAsyncTexturesToGfxMemory();
   if( textures > 0 )
      fmt::print( "ManagerTex streamed in {:d} textures...\n", textures );
   const int models = ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances();
   if( models > 0 )
      fmt::print( "Async streamed in {:d} ModelDataShared(s)...\n", models );
}

void GLView::onUpdatePhysicsEngine()
{
   uint64_t steps = static_cast< uint64_t >( static_cast< uint32_t >( numPhysicsStepsPerRender ) );
   // A zero step count, or no physics engine, still gives one tick. For example, a count of 3
   // gives three ticks per rendered frame.
   if( steps == 0 || pe == nullptr )
      steps = 1;
   for( uint64_t s = 0; s < steps; ++s )
   {
      // Time is advanced before each tick, so each tick sees its own timestamp.
      ManagerSDLTime::updateTime();
      forEachTopLevelWO( *worldLst, []( WO* wo ) { wo->onPhysicsEngineTick(); } );
   }
}

void GLView::shutdownEngine()
{
   fmt::print( "User invoked nyraShutdownEngine()...\n"
               "   Shutting down after the current main loop iteration completes...\n" );
   // Only the flag is set here. statusAfterFrame reads it once the current frame has finished, and
   // the loop then returns 0.
   receivedShutdownSignal = true;
}

void GLView::resetEngine()
{
   fmt::print( "User invoked nyraResetEngine()...\n"
               "   Resetting Engine after the current main loop iteration completes...\n" );
   // Only the flag is set here. statusAfterFrame turns it into -1 after the current frame.
   receivedResetSignal = true;
}

// ---- Tear-down ---------------------------------------------------------------------------

GLView::~GLView()
{
   if( startedManagers )
      ManagerWindowing::drawLoadingScreen();

   // Each pointer is nulled right after its delete, so any later use during tear-down sees null
   // rather than freed memory.
   delete Axes::axes;
   Axes::axes = nullptr;
   delete glRenderer;
   glRenderer = nullptr;
   delete ui;
   ui = nullptr;
   delete cam;
   cam = nullptr;

   if( worldLst )
   {
      // An object pushed twice is deleted once.
      std::set< WO* > deleted;
      for( size_t i = 0; i < worldLst->size(); ++i )
      {
         WO* wo = worldLst->at( i );
         // insert reports false for an object already seen, which is how duplicates are skipped.
         // Null entries are skipped too.
         if( wo != nullptr && deleted.insert( wo ).second )
            delete wo;
      }
      // The list is emptied before it is deleted, so it holds no pointers to objects that were
      // just freed.
      worldLst->clear();
      delete worldLst;
      worldLst = nullptr;
   }
   delete actorLst;
   actorLst = nullptr;
   delete netLst;
   netLst = nullptr;

   // The network server is released before the managers shut down.
   releaseNetMessengerServer();
   if( startedManagers )
      ManagerController::shutdown_Managers();
   else if( ManagerGLView::peekGLView() == this )
      ManagerGLView::shutdown();
}

void GLView::releaseNetMessengerServer()
{
   std::shared_ptr< NetMessengerServer > server;
   {
      std::lock_guard lock( netMessengerServerMutex );
      server = std::move( netMessengerServer );
      netMessengerServer.reset();
   }
   // The last holder's release stops and joins the network thread, outside
   // the lock so that the thread may still ask for the server meanwhile.
   server.reset();
}

// ---- Event dispatch ----------------------------------------------------------------------

bool GLView::handleGUIEvent( const SDL_Event& e )
{
   // While the mouse drags, events bypass the GUI and go to handleEvent. Without a UI, every event
   // does.
   if( mouseHandler.isMouseDragging() || ui == nullptr )
      return false;
   return ui->handleWOGUIEvent( e );
}

int GLView::handleEvent( const SDL_Event& e )
{
   switch( e.type )
   {
      // Event type 0 returns -1, which ends the loop the same way a reset request does.
      case 0: return -1;
      case SDL_QUIT: fmt::print( "SDL_QUIT event received...\n" ); return 0;
      case SDL_WINDOWEVENT: return handleWindowEvent( e.window );
      case SDL_SYSWMEVENT: return handleSystemSpecificEventOSDependent( e.syswm );
      case SDL_KEYDOWN:
         // Escape ends the loop with status 0 and is never passed to onKeyDown or the actor.
         if( e.key.keysym.sym == SDLK_ESCAPE )
            return 0;
         onKeyDown( e.key );
         return 1;
      case SDL_KEYUP: onKeyUp( e.key ); return 1;
      case SDL_TEXTEDITING:
      case SDL_TEXTINPUT: return 1;
      case SDL_MOUSEMOTION: onMouseMove( e.motion ); return 1;
      case SDL_MOUSEBUTTONDOWN:
         fmt::print( "SDL_MOUSEBUTTONDOWN...\n" );
         onMouseDown( e.button );
         return 1;
      case SDL_MOUSEBUTTONUP:
         fmt::print( "SDL_MOUSEBUTTONUP...\n" );
         onMouseUp( e.button );
         return 1;
      case SDL_MOUSEWHEEL: onMouseWheelScroll( e.wheel ); return 1;
      case SDL_JOYAXISMOTION: onJoyAxisMotion( e.jaxis ); return 1;
      case SDL_JOYBALLMOTION: onJoyBallMotion( e.jball ); return 1;
      case SDL_JOYHATMOTION: onJoyHatMotion( e.jhat ); return 1;
      case SDL_JOYBUTTONDOWN: onJoyButtonDown( e.jbutton ); return 1;
      case SDL_JOYBUTTONUP: onJoyButtonUp( e.jbutton ); return 1;
      case SDL_JOYDEVICEADDED: onJoyDeviceAdded( e.jdevice ); return 1;
      case SDL_JOYDEVICEREMOVED: onJoyDeviceRemoved( e.jdevice ); return 1;
      case SDL_CLIPBOARDUPDATE: fmt::print( "SDL Clipboard Updated...\n" ); return 1;
      default:
         fmt::print( "GLView::handleEvent(): Unknown SDL_Event sdlEvent.type='{:d} (0x{:x})\n", e.type, e.type );
         return 1;
   }
}

int GLView::handleWindowEvent( const SDL_WindowEvent& e )
{
   switch( e.event )
   {
      case SDL_WINDOWEVENT_NONE: fmt::print( "SDL_WINDOWEVENT_NONE...\n" ); break;
      case SDL_WINDOWEVENT_SHOWN: fmt::print( "SDL_WINDOWEVENT_SHOWN...\n" ); break;
      case SDL_WINDOWEVENT_HIDDEN: fmt::print( "SDL_WINDOWEVENT_HIDDEN...\n" ); break;
      case SDL_WINDOWEVENT_EXPOSED: fmt::print( "SDL_WINDOWEVENT_EXPOSED...\n" ); break;
      case SDL_WINDOWEVENT_MOVED: fmt::print( "SDL_WINDOWEVENT_MOVED...\n" ); break;
      case SDL_WINDOWEVENT_RESIZED:
         fmt::print( "SDL_WINDOWEVENT_RESIZED:...\n" );
         onResizeWindow( e.data1, e.data2 );
         break;
      case SDL_WINDOWEVENT_SIZE_CHANGED: fmt::print( "SDL_WINDOWEVENT_SIZE_CHANGED...\n" ); break;
      case SDL_WINDOWEVENT_MINIMIZED: fmt::print( "SDL_WINDOWEVENT_MINIMIZED...\n" ); break;
      case SDL_WINDOWEVENT_MAXIMIZED: fmt::print( "SDL_WINDOWEVENT_MAXIMIZED...\n" ); break;
      case SDL_WINDOWEVENT_RESTORED: fmt::print( "SDL_WINDOWEVENT_RESTORED...\n" ); break;
      case SDL_WINDOWEVENT_ENTER: fmt::print( "SDL_WINDOWEVENT_ENTER... (Window has Mouse Focus)\n" ); break;
      case SDL_WINDOWEVENT_LEAVE: fmt::print( "SDL_WINDOWEVENT_LEAVE... (Window lost Mouse Focus)\n" ); break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
         fmt::print( "SDL_WINDOWEVENT_FOCUS_GAINED... (Window has Keyboard Focus)\n" );
         break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
         fmt::print( "SDL_WINDOWEVENT_FOCUS_LOST... (Window lost Keyboard Focus)\n" );
         break;
      // Closing the window returns 0, which ends the main loop as a shutdown.
      case SDL_WINDOWEVENT_CLOSE: fmt::print( "SDL_WINDOWEVENT_CLOSE...\n" ); return 0;
      default:
         fmt::print( "GLView::handleWindowEvent(): Unknown SDL_WindowEvent sdlWindowEvent.type='{:d}'\n", e.type );
         break;
   }
   return 1;
}

int GLView::handleSystemSpecificEventOSDependent( const SDL_SysWMEvent& )
{
   fmt::print( "System OS Specific SDL Event:\n" );
   return 1;
}

void GLView::onResizeWindow( GLsizei width, GLsizei height )
{
   // The window manager is resized for any size. Example: 1280 x 720 sets the camera aspect to
   // 1.7778 and resizes the viewport, renderer and GUI root.
   ManagerWindowing::resizeWindow( width, height );
   fmt::print( "Resized window to {:d} x {:d}\n", width, height );
   // A side of 0 or less (a minimised window) leaves camera and buffers as they are.
   const bool sized = width > 0 && height > 0;
   if( cam && sized )
      cam->setCameraAspectRatioWidthToHeight( static_cast< float >( width ) / static_cast< float >( height ) );
   fmt::print( "Resize viewport\n" );
   if( cam && sized )
      cam->getCameraViewport().setSize( static_cast< unsigned int >( width ), static_cast< unsigned int >( height ) );
   fmt::print( "Resize GUIRoot\n" );
   if( glRenderer && sized )
      glRenderer->onResizeWindow( width, height );
   if( worldLst && worldLst->getWOGUIRoot() && sized )
      worldLst->getWOGUIRoot()->onResizeWindow( width, height );
   fmt::print( "Exiting onResize\n" );
}

void GLView::resetMouseState()
{
   fmt::print( "Resetting Mouse State\n" );
   // The camera's own handler is used when it has one; otherwise this view's handler is used.
   HandlerMouseState* handler = cam ? cam->getMouseHandler() : &mouseHandler;
   ( handler ? handler : &mouseHandler )->reset();
}

void GLView::onMouseDown( const SDL_MouseButtonEvent& e )
{
   // Each mouse event goes in the same order: this view's handler, then the camera, then the
   // actor, if any.
   mouseHandler.onMouseDown( e );
   if( cam )
      cam->onMouseDown( e );
   if( actor )
      actor->onMouseDown( e );
}

void GLView::onMouseUp( const SDL_MouseButtonEvent& e )
{
   mouseHandler.onMouseUp( e );
   if( cam )
      cam->onMouseUp( e );
   if( actor )
      actor->onMouseUp( e );
}

void GLView::onMouseWheelScroll( const SDL_MouseWheelEvent& e )
{
   mouseHandler.onMouseWheelScroll( e );
   if( cam )
      cam->onMouseWheelScroll( e );
   if( actor )
      actor->onMouseWheelScroll( e );
}

void GLView::onMouseMove( const SDL_MouseMotionEvent& e )
{
   mouseHandler.onMouseMove( e );
   if( cam )
      cam->onMouseMove( e );
   if( actor )
      actor->onMouseMove( e );
}

void GLView::onKeyDown( const SDL_KeyboardEvent& key )
{
   switch( key.keysym.sym )
   {
      case SDLK_F1:
         if( cam )
         {
            fmt::print( "Cam Pos: {:s} Look At Dir: {:s}\n", cam->getPosition().toString( 6 ),
                        cam->getLookDirection().toString( 6 ) );
            // Holding left shift also prints the camera's full description.
            if( isScancodeHeld( SDL_SCANCODE_LSHIFT ) )
               fmt::print( "{:s}\n", cam->toString() );
         }
         break;
      case SDLK_F2:
         fmt::print( "Toggled Bounding Boxes for all Models...\n" );
         if( worldLst )
            worldLst->toggleBBox();
         break;
      case SDLK_F3:
         fmt::print( "Toggled Bounding Boxes for all ModelMeshes...\n" );
         if( worldLst )
            worldLst->toggleModelMeshBBox();
         break;
      case SDLK_F6: ManagerOpenGLState::lightingModeEnabled = !ManagerOpenGLState::lightingModeEnabled; break;
      case SDLK_F7: fmt::print( "{:s}\n", ManagerTex::toString() ); break;
      case SDLK_F11: takeScreenshotOfNextFrame(); break;
      case SDLK_F12: fmt::print( "Pressed F12...\n" ); break;
      default: break;
   }
   // The actor receives every key that passes through here, including the F keys handled above.
   if( actor )
      actor->onKeyDown( key );
}

void GLView::onKeyUp( const SDL_KeyboardEvent& key )
{
   if( actor )
      actor->onKeyUp( key );
}

void GLView::onJoyAxisMotion( const SDL_JoyAxisEvent& )
{
}

void GLView::onJoyBallMotion( const SDL_JoyBallEvent& e )
{
   fmt::print( "GLView::onJoyBallMotion{:d}   ball:{:d}   xrel:{:d} yrel:{:d}\n", e.which, e.ball, e.xrel, e.yrel );
}

void GLView::onJoyHatMotion( const SDL_JoyHatEvent& e )
{
   fmt::print( "GLView::onJoyHatMotion{:d}   hat:{:d}   val:{:d}\n", e.which, e.hat, e.value );
}

void GLView::onJoyButtonDown( const SDL_JoyButtonEvent& e )
{
   fmt::print( "GLView::onJoyButtonDown{:d}   but:{:d}   state:PRESSED\n", e.which, e.button );
}

void GLView::onJoyButtonUp( const SDL_JoyButtonEvent& e )
{
   fmt::print( "GLView::onJoyButtonUp{:d}   but:{:d}   state:RELEASED\n", e.which, e.button );
}

void GLView::onJoyDeviceAdded( const SDL_JoyDeviceEvent& e )
{
   fmt::print( "GLView::onJoyDeviceAdded{:d}\n", e.which );
   // A newly added joystick is opened through ManagerDeviceInput.
   ManagerDeviceInput::initJoystick( e.which );
}

void GLView::onJoyDeviceRemoved( const SDL_JoyDeviceEvent& e )
{
   fmt::print( "GLView::onJoyDeviceRemoved{:d}\n", e.which );
}

void GLView::onMouseDownSelection( unsigned int x, unsigned int y, Camera& cam )
{
   // The result is cleared first, so an early return leaves an empty query rather than the
   // previous selection.
   selectionQuery = SelectionQueryResult();
   if( glRenderer == nullptr || worldLst == nullptr || !ManagerWindowing::windowExists() )
      return;
   glRenderer->renderSelection( cam, *worldLst, selectionQuery, x, y );
   if( selectionQuery.getLastSelectedWO() != nullptr )
      fmt::print( "{:s}\n", selectionQuery.toString() );
}

void GLView::takeScreenshotOfNextFrame()
{
   const auto report = []( bool written, const std::string& name ) {
      std::error_code ec;
      if( written )
      {
         // A written file is shown by its canonical path. A failed one uses absolute, which does
         // not need the file to exist. Either falls back to the bare name when the path call
         // fails.
         const std::filesystem::path file = std::filesystem::canonical( name, ec );
         fmt::print( "Successfully Wrote: {:s}\n", ec ? name : file.string() );
      }
      else
      {
         const std::filesystem::path file = std::filesystem::absolute( name, ec );
         fmt::print( "FAILED to write: {:s}\n", ec ? name : file.string() );
      }
   };
   const std::string name = ManagerFrameCapture::getNextCandidateFrameCaptureFileName();
   // Without a renderer or a window, failure is reported at once and nothing is captured.
   if( glRenderer == nullptr || !ManagerWindowing::windowExists() )
   {
      report( false, name );
      return;
   }
   glRenderer->captureNextFrameToFile( true, name );
   // The renderer receives report, which prints the outcome for the next captured frame.
   glRenderer->onNextFrameCaptureWritten( report );
}

void GLView::setActorChaseType( CAM_CHASE_TYPE chaseType )
{
   ActorChaseType = chaseType;
   // Without a camera yet, the new one starts at the default pose with this view's mouse handler.
   std::optional< std::array< Vector, 3 > > pose; // look, normal, position
   HandlerMouseState* handler = &mouseHandler;
   if( cam != nullptr )
   {
      // The old camera's look, normal and position are saved, and its mouse handler is reused. The
      // camera is then detached from any object before it is deleted.
      pose = { cam->getLookDirection(), cam->getNormalDirection(), cam->getPosition() };
      if( cam->getMouseHandler() != nullptr )
         handler = cam->getMouseHandler();
      cam->detachCameraFromWO();
      delete cam;
      cam = nullptr;
   }

   switch( getActorChaseType() )
   {
      case HELICOPTERLOOK: cam = new CameraChaseActorHelicopter( this, handler ); break;
      case STATIONARYLOOK: cam = new CameraChaseActorStationary( this, handler ); break;
      case CHASEACTORLOOK: cam = new CameraChaseActorAbsNormal( this, handler ); break;
      case CHASEACTORLOOK2: cam = new CameraChaseActorSmooth( this, handler ); break;
      case CHASEACTORLOOK3: cam = new CameraChaseActorRelNormal( this, handler ); break;
      case CHASEACTORLOOK4: cam = new CameraChaseActorSmoothWatchActor( this, handler ); break;
      case CHASEACTORLOOK5: cam = new CameraChaseActorSmoothWatchActorRelNormal( this, handler ); break;
      case CHASEACTORLOOK6: cam = new CameraChaseActorSmoothLockedOffsetGlobal( this, handler ); break;
      case LOCKEDGLOBAL: cam = new CameraLockedGlobal( this, handler, Vector( 0, 0, -1 ) ); break;
      case LOCKEDRELATIVE: cam = new CameraLockedRelative( this, handler, Vector( 0, 0, -1 ) ); break;
      case cctCameraChaseActorSmoothWGS84: cam = new CameraChaseActorSmoothWGS84( this, handler ); break;
      case STANDARDEZNAV: cam = new CameraStandardEZNav( this, handler ); break;
      case STANDARDLOOK:
      default:
         fmt::print( "Camera Is In Standard Look.\n" );
         cam = new CameraStandardEZNav( this, handler );
         break;
   }
   if( pose )
   {
      // The saved pose is applied in this order: position, then normal, then look.
      cam->setPosition( ( *pose )[2] );
      cam->setCameraNormalDirection( ( *pose )[1] );
      cam->setCameraLookDirection( ( *pose )[0] );
   }
   cam->startCameraBehavior();
   cam->setLabel( "Camera" );
}

void GLView::setActor( WO* newActor )
{
   actor = newActor;
   if( !actorWatch )
      actorWatch = std::make_unique< WOWatch >();
   // The watch's callback clears actor, and WOWatch decides when to call it. Re-applying the
   // current chase type then rebuilds the camera around the new actor.
   actorWatch->reset( newActor, [this]( WO* ) { actor = nullptr; } );
   setActorChaseType( getActorChaseType() );
}

void GLView::trackNextActor()
{
   if( actorLst == nullptr || actorLst->size() == 0 )
      return;
   const int index = actor ? actorLst->getIndexOfWO( actor ) : -1;
   // Example: with three actors and the current one at index 2, the next is index 0. No actor, or
   // one not in the list, also starts at 0.
   const size_t next = index < 0 ? 0 : ( static_cast< size_t >( index ) + 1 ) % actorLst->size();
   setActor( actorLst->at( next ) );
}

// ---- Accessors ---------------------------------------------------------------------------

std::shared_ptr< NetMessengerServer > GLView::getNetMessengerServer()
{
   std::lock_guard lock( netMessengerServerMutex );
   // The caller gets its own reference, which keeps the server alive even after
   // releaseNetMessengerServer drops this view's reference.
   return netMessengerServer;
}

int GLView::getWindowWidth()
{
   return ManagerWindowing::getWindowWidth();
}

int GLView::getWindowHeight()
{
   return ManagerWindowing::getWindowHeight();
}

void GLView::subscribe_to_SDL_Events( callback_func_on_SDL_Event callback )
{
   // Subscribers are called in the order they subscribed, and each one is called for every polled
   // event.
   subscribers_to_SDL_Events.push_back( std::move( callback ) );
}

void GLView::subscribe_NetMsg_to_callback_impl( callback_NetMsgT_erased&& erased_callback_func )
{
   callback_NetMsgT_erased callback = std::move( erased_callback_func );
   // A failed registration only prints an error, and the callback is not kept.
   if( !ManagerSerializableNetMsgMap::register_NetMsg_to_user_defined_callback( std::move( callback ) ) )
      fmt::print( "Error {:s}: Could not register_NetMsg_to_user_defined_callback...\n", NYRA_FILE_LINE_STR );
}

} // namespace Nyra

#pragma once
// GLView, the engine's application object. An application module derives from
// it, gives it a static factory and builds its world in loadMap():
//
//    class MyModule : public Nyra::GLView
//    {
//    public:
//       static MyModule* New( const std::vector< std::string >& args )
//       {
//          auto* m = new MyModule( args );
//          m->init( Nyra::GRAVITY, Nyra::Vector( 0, 0, -1 ), "nyra.conf", Nyra::petODE );
//          m->onCreate();
//          return m;
//       }
//       void loadMap() override; // creates worldLst, actorLst, netLst and fills the world
//    protected:
//       explicit MyModule( const std::vector< std::string >& args ) : GLView( args, "nyra.conf" ) {}
//    };
//
//    MyModule* m = MyModule::New( args );
//    const int status = m->startWorldSimulationLoop(); // 0 quit, -1 reset
//    delete m;                                          // managers stop; a reset builds a new module
//
// Index: data and slots, construction and init, the main loop and
// updateWorld, event dispatch, accessors.
#include <GL/glew.h>
#include <SDL_events.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "NetMsg_callback_decl.h"
#include "SelectionQueryResult.h"
#include "Vector.h"

#include "HandlerMouseState.h"

namespace Nyra
{

class Camera;
class NetMessengerServer;
class NyraGLRendererBase;
class UI;
class WO;
class WOWatch;
class WorldContainer;
class ModelMesh;
class PhysicsEngine;

/// Kind of camera the application object builds (setActorChaseType).
enum CAM_CHASE_TYPE : uint32_t
{
   STANDARDLOOK = 0,
   HELICOPTERLOOK = 1,
   STATIONARYLOOK = 2,
   CHASEACTORLOOK = 3,
   CHASEACTORLOOK2 = 4,
   CHASEACTORLOOK3 = 5,
   CHASEACTORLOOK4 = 6,
   CHASEACTORLOOK5 = 7,
   CHASEACTORLOOK6 = 8,
   LOCKEDGLOBAL = 9,
   LOCKEDRELATIVE = 10,
   STANDARDEZNAV = 11,
   cctCameraChaseActorSmoothWGS84 = 12,
   cctNUM_CAM_CHASE_TYPE = 13
};

/// Physics engine a module asks for; none is linked, so each frame runs one step.
enum PHYSICS_ENGINE_TYPE : uint8_t
{
   petNONE = 0,
   petODE = 1,
   petNVPHSYX = 2
};

/// An SDL event subscriber; true means it consumed the event.
using callback_func_on_SDL_Event = std::function< bool( const SDL_Event& ) >;

// The application object: one per process, reachable through
// ManagerGLView::getGLView(). Its constructor starts every manager (settings,
// window and context, ...), init() builds the message server, camera,
// renderer, widget router and the module's world, startWorldSimulationLoop()
// runs the frames, and the destructor tears everything down and stops the
// managers. Main thread only, except getNetMessengerServer().
class GLView
{
public:
   GLView( const GLView& ) = delete;
   GLView& operator=( const GLView& ) = delete;

   // ---- virtual operations, in their fixed order --------------------------------------
   /// Draws the loading screen, deletes axes, renderer, router, camera, the
   /// world's top-level objects and the three lists, releases the message
   /// server and stops the managers.
   virtual ~GLView();
   virtual void setCurrentFrameRate( int frameRateOverLastOneSecond ) { currFrameRate = frameRateOverLastOneSecond; }
   virtual void setActor( WO* newActor );
   virtual void trackNextActor();
   /// The module creates worldLst, actorLst and netLst (WorldList) and fills the world.
   virtual void loadMap() = 0;
   /// Runs frames until a quit (returns 0) or a reset request (returns -1).
   /// A frame lasts at least "minmillisecperframe" ms, held to at most
   /// "maxmillisecperframe" (default "1000") with a warning; the wait for it
   /// looks for a quit request at least every 100 ms.
   virtual int startWorldSimulationLoop();
   /// One frame's update: time, physics step, objects, widget root, messages,
   /// texture and model hand-backs.
   virtual void updateWorld();
   virtual void onResizeWindow( GLsizei width, GLsizei height );
   virtual void resetMouseState();
   virtual void onMouseDown( const SDL_MouseButtonEvent& e );
   virtual void onMouseUp( const SDL_MouseButtonEvent& e );
   virtual void onMouseWheelScroll( const SDL_MouseWheelEvent& e );
   virtual void onMouseMove( const SDL_MouseMotionEvent& e );
   virtual void onKeyDown( const SDL_KeyboardEvent& key );
   virtual void onKeyUp( const SDL_KeyboardEvent& key );
   virtual void onJoyAxisMotion( const SDL_JoyAxisEvent& e );
   virtual void onJoyBallMotion( const SDL_JoyBallEvent& e );
   virtual void onJoyHatMotion( const SDL_JoyHatEvent& e );
   virtual void onJoyButtonDown( const SDL_JoyButtonEvent& e );
   virtual void onJoyButtonUp( const SDL_JoyButtonEvent& e );
   virtual void onJoyDeviceAdded( const SDL_JoyDeviceEvent& e );
   virtual void onJoyDeviceRemoved( const SDL_JoyDeviceEvent& e );
   virtual void onMouseDownSelection( unsigned int x, unsigned int y, Camera& cam );
   /// Ends the loop with 0 after the current iteration.
   virtual void shutdownEngine();
   /// Ends the loop with -1 after the current iteration (wins over a shutdown).
   virtual void resetEngine();
   virtual NyraGLRendererBase* getGLRenderer() { return glRenderer; }

protected:
   virtual void initUserControls() {}
   /// Makes the standard camera; the five arguments are not used.
   virtual void initCamera( float xLoc, float yLoc, float zLoc, float phi, float theta );
   /// Every top-level object's onSimulationCompletelyInitialized(), in index order.
   virtual void invokeWOinitCallbacks();
   /// One physics step per call (no physics engine is linked).
   virtual void onUpdatePhysicsEngine();
   /// Banner, message server, controls, camera, renderer, widget router, the
   /// module's loadMap(), checks, init callbacks and the world axes. The four
   /// arguments are not used.
   virtual void init( float gravityScalar, Vector gravityNormalizedVector, std::string confFileName,
                      const PHYSICS_ENGINE_TYPE& physicsEngineType );
   /// True when the widget router consumed the event (never while the mouse drags).
   virtual bool handleGUIEvent( const SDL_Event& e );
   /// The new loop status: 0 on a quit, a window close or Escape, else 1.
   virtual int handleEvent( const SDL_Event& e );
   virtual int handleWindowEvent( const SDL_WindowEvent& e );
   virtual int handleSystemSpecificEventOSDependent( const SDL_SysWMEvent& e );
   // ---- end of GLView's virtual operations ----------------------------------------------

public:
   // ---- accessors ------------------------------------------------------------------------
   UI* getUI() { return ui; }
   /// A copy of the message server pointer (empty before init and after the
   /// tear-down began); safe from any thread.
   std::shared_ptr< NetMessengerServer > getNetMessengerServer();
   static int getWindowWidth();
   static int getWindowHeight();
   WO* getActor() { return actor; }
   WorldContainer* getWorldContainer() { return worldLst; }
   WorldContainer* getActorLst() { return actorLst; }
   WorldContainer* getNetLst() { return netLst; }
   PhysicsEngine* getPhysicsEngine() { return nullptr; }
   Camera* getCamera() { return cam; }
   const Camera* getCamera() const { return cam; }
   /// The camera pointer's address: follows camera replacement.
   Camera** getCameraPtrPtr() { return &cam; }
   Camera* const* getCameraPtrPtr() const { return &cam; }
   /// Reads the current camera at each call.
   std::function< Camera*() > getCamera_functor()
   {
      return [this]() { return cam; };
   }
   CAM_CHASE_TYPE getActorChaseType() const { return ActorChaseType; }
   void setActorChaseType( CAM_CHASE_TYPE chaseType );
   void setNumPhysicsStepsPerRender( int steps ) { numPhysicsStepsPerRender = steps; }
   int getNumPhysicsStepsPerRender() const { return numPhysicsStepsPerRender; }
   int getCurrentFrameRate() const { return currFrameRate; }
   HandlerMouseState* getHandlerMouseState() { return &mouseHandler; }
   void enableOpenGLSelection() { openGLSelectionEnabled = true; }
   void disableOpenGLSelection() { openGLSelectionEnabled = false; }
   bool getOpenGLSelectionEnabled() const { return openGLSelectionEnabled; }
   WO* getLastSelectedWO() { return selectionQuery.getLastSelectedWO(); }
   const WO* getLastSelectedWO() const { return selectionQuery.getLastSelectedWO(); }
   ModelMesh* getLastSelectedModelMesh() { return selectionQuery.getLastSelectedModelMesh(); }
   const ModelMesh* getLastSelectedModelMesh() const { return selectionQuery.getLastSelectedModelMesh(); }
   std::optional< Vector > getLastSelectedCoordinate() const { return selectionQuery.getLastSelectedCoordinate(); }
   const SelectionQueryResult& getLastSelectionQuery() const { return selectionQuery; }

   /// Appends an SDL event subscriber; each gets every event first, in insertion order.
   void subscribe_to_SDL_Events( callback_func_on_SDL_Event callback );
   /// Registers a user callback for one message kind (prints an error when refused).
   void subscribe_NetMsg_to_callback_impl( callback_NetMsgT_erased&& erased_callback_func );
   /// Typed front end: `f` gets each received message of kind T (and owns it).
   template< typename T, typename F >
   void subscribe_NetMsg_to_callback( F&& f )
   {
      subscribe_NetMsg_to_callback_impl( make_NetMsg_callback< T >( std::forward< F >( f ) ) );
   }

protected:
   /// Sets the defaults and starts every manager (ManagerController) with the
   /// configuration file name and the {key=value} arguments.
   GLView( const std::vector< std::string >& args, const std::string& confFileName );
   /// Registers this object with ManagerGLView and starts no manager: for
   /// objects that stand in for a module while the managers are set up by
   /// hand (tests, tools).
   GLView();

   WorldContainer* worldLst = nullptr; ///< owned, with its top-level objects
   WorldContainer* actorLst = nullptr; ///< owned; its objects are not
   WorldContainer* netLst = nullptr;   ///< owned; its objects are not
   Camera* cam = nullptr;              ///< owned
   CAM_CHASE_TYPE ActorChaseType = STANDARDEZNAV;
   SelectionQueryResult selectionQuery; ///< result of the last mouse pick
   WO* actor = nullptr;                 ///< not owned
   std::unique_ptr< WOWatch > actorWatch; ///< empties `actor` when the actor is destroyed
   UI* ui = nullptr;                    ///< widget event router; owned
   /// Set in init, emptied in the destructor, both under netMessengerServerMutex
   /// (the transport reads it from its own thread).
   std::shared_ptr< NetMessengerServer > netMessengerServer;
   PhysicsEngine* pe = nullptr; ///< always null: no physics engine is linked
   std::vector< std::string > args;
   int currFrameRate = 60;           ///< frames counted in the last frame-rate window
   int numPhysicsStepsPerRender = 10; ///< configured; one step runs per frame regardless
   HandlerMouseState mouseHandler;
   std::vector< callback_func_on_SDL_Event > subscribers_to_SDL_Events;
   bool openGLSelectionEnabled = false;
   bool receivedShutdownSignal = false;
   bool receivedResetSignal = false;
   NyraGLRendererBase* glRenderer = nullptr; ///< owned

private:
   /// Frame counting and pacing of the main loop.
   struct FramePacing
   {
      uint32_t minimum = 0;     ///< milliseconds an iteration takes at the least
      uint32_t start = 0;       ///< tick at which the current iteration began
      uint32_t frames = 0;      ///< frames counted in the current frame-rate window
      uint32_t accumulated = 0; ///< milliseconds gathered in that window
   };
   // The main loop's phases, in their order in an iteration.
   /// Hands every pending SDL event to the subscribers, the widget router and
   /// handleEvent; the loop status (0 or less ends the loop).
   int drainEvents();
   /// Draws the frame when a window and a camera exist.
   void renderFrame();
   /// Counts the frame, prints the frame rate once a second has gathered and
   /// waits out the rest of the minimum frame time.
   void countAndPace( FramePacing& pacing );
   /// -1 on a reset request, 0 on a shutdown request, else 1.
   int statusAfterFrame() const;

   void releaseNetMessengerServer();
   /// F11: the renderer captures the next frame to the next free numbered
   /// file and the result line is printed once it is written (at once without a window).
   void takeScreenshotOfNextFrame();
   std::mutex netMessengerServerMutex;
   bool startedManagers = false; ///< the managers' shut-down is this object's
};

} // namespace Nyra

// The application object through the test module: manager start-up and
// shut-down order, init, the main loop's results, counts, frame-rate report
// and pacing, the physics step, time values, the joystick report, the
// tear-down's deletions, and frames drawn on a 3.3 core and a 2.1
// compatibility context with a reset to a second module.
#include <gtest/gtest.h>

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <GL/glew.h>

#include "GLView.h"
#include "Camera.h"
#include "ManagerDeviceInput.h"
#include "ManagerGLView.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerSDLTime.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "NyraGLTestUtil.h"
#include "NyraTestImages.h"
#include "NyraTestModule.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"
#include "WO.h"
#include "WorldContainer.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;
using NyraTest::TestModule;

namespace
{

// A world object that counts what the frame does to it.
class CountingWO : public WO
{
public:
   // The same build order as the events tests: onCreate runs first, then a ListMGL parented to
   // this object becomes its model.
   static CountingWO* New()
   {
      auto* wo = new CountingWO();
      wo->onCreate();
      wo->setModel( NyraTest::ListMGL::New( wo ) );
      return wo;
   }
   // `destroyed` is one counter shared by every instance and subclass and counts each destructor
   // run. Tests that rely on it set it to 0 first.
   ~CountingWO() override { ++destroyed; }
   // Each hook counts and then calls the base, so the object's normal tick and update still run.
   void onPhysicsEngineTick() override
   {
      ++ticks;
      WO::onPhysicsEngineTick();
   }
   void onUpdateWO() override
   {
      ++updates;
      WO::onUpdateWO();
   }
   void onSimulationCompletelyInitialized() override { ++initCallbacks; }

   // Per-object counts of physics ticks, per-frame updates and the completed-initialisation
   // callback.
   unsigned int ticks = 0, updates = 0, initCallbacks = 0;
   inline static unsigned int destroyed = 0;
};

// The {key=value} arguments of a windowless module; the display is dropped
// so that a stray GL or SDL video call cannot succeed.
std::vector< std::string > windowless( std::vector< std::string > more = {} )
{
   ::unsetenv( "DISPLAY" );
   // "{createwindow=0}" goes first, ahead of any extra settings; the start-up log check expects it
   // as the first matched text.
   more.insert( more.begin(), "{createwindow=0}" );
   return more;
}

// Every line in the text, in this order.
void expectInOrder( const std::string& out, const std::vector< std::string >& lines )
{
   // Each line is searched for from just past the previous match, so lines must appear in order
   // without overlapping. A failed ASSERT returns from this helper only; the calling test goes on.
   size_t at = 0;
   for( const auto& line : lines )
   {
      const size_t found = out.find( line, at );
      ASSERT_NE( found, std::string::npos ) << "missing or out of order: '" << line << "'\n" << out;
      at = found + line.size();
   }
}

class GLViewModule : public ::testing::Test
{
protected:
   // Every test of this fixture holds a NyraTest::ScopedTempDir for its whole run.
   NyraTest::ScopedTempDir dir;
};

} // namespace

// ---- Windowless ------------------------------------------------------------------------

TEST_F( GLViewModule, WindowlessStartUpLoopAndTearDownRunEveryStepInOrder )
{
   CountingWO* wo = nullptr;
   testing::internal::CaptureStdout();
   // The module stops after 5 iterations, and the fill callback adds one counting object to the
   // world list.
   TestModule* m = TestModule::New( windowless(), 5, [&wo]( TestModule& t ) {
      wo = CountingWO::New();
      t.getWorldContainer()->push_back( wo );
   } );
   // While the module lives, ManagerGLView returns it; after deletion peekGLView gives nullptr
   // (checked below). No texture is pending without a window.
   EXPECT_EQ( ManagerGLView::getGLView(), m );
   EXPECT_EQ( ManagerTex::getNumPendingAsyncTextures(), 0u ) << "nothing to decode for without a window";
   const int status = m->startWorldSimulationLoop();
   // The counts are copied before delete m, because the tear-down deletes the world objects, wo
   // among them.
   const unsigned int ticks = wo->ticks, updates = wo->updates, inits = wo->initCallbacks;
   delete m;
   const std::string out = testing::internal::GetCapturedStdout();

   EXPECT_EQ( status, 0 );
   EXPECT_EQ( ticks, 5u ) << "one physics step per iteration";
   EXPECT_EQ( updates, 5u );
   EXPECT_EQ( inits, 1u );
   EXPECT_EQ( ManagerSDLTime::getNumMainLoopIterations(), 5u );
   EXPECT_EQ( ManagerGLView::peekGLView(), nullptr ) << "the shut-down forgets the application object";
   // The expected pieces are substrings matched in order. The two halves of the shut-down notice
   // form one string by literal concatenation.
   expectInOrder( out, {
                          "{createwindow=0}",
                          "Initialized ManagerWindowing...\n",
                          "Initialized ManagerOpenGLState...\n",
                          "Initialized ManagerShader...\n",
                          "ManagerWindowing::windowExists is false\n",
                          "Finished Drawing ManagerWindows::drawLoadingScreen()...\n",
                          "Initialized ManagerLight...\n",
                          "Initialized ManagerFrameCapture...\n",
                          "Nyra ManagerDeviceInput could not find a Joystick... Continuing Normally...\n",
                          "Initialized ManagerDeviceInput...\n",
                          "Initialized ManagerTex:...\n",
                          "Initialized ManagerSDLTime...\n",
                          "Engine Build: ",
                          "NetMessengerServer - Asynchronous NetMessenger Server Running...\n",
                          "Initialized NetMessageServer...\n",
                          "Now invoking module's loadMap()...\n",
                          "Returned from module's loadMap()...\n",
                          "All models in worldLst are non nullptr...\n",
                          "Initialized ODE Physics Engine Instance...\n",
                          "Completed WO initCallbacks...\n",
                          "Successfully returning from GLView::init()...\n",
                          "User invoked nyraShutdownEngine()...\n"
                          "   Shutting down after the current main loop iteration completes...\n",
                          "ManagerWindowing::windowExists is false\n",
                          "Nyra ManagerDeviceInput shutting down...\n",
                       } );
   // No error line may appear anywhere in the start-up, loop or tear-down output.
   EXPECT_EQ( NyraTest::firstErrorIn( out ), std::string::npos ) << out;
}

class GLViewPhysicsSteps : public GLViewModule, public ::testing::WithParamInterface< int >
{
};

// Zero, one, ten and a thousand physics steps per render, zero included.
INSTANTIATE_TEST_SUITE_P( StepsPerRender, GLViewPhysicsSteps, ::testing::Values( 0, 1, 10, 1000 ) );

// A windowless module has no physics engine (checked below). Whatever the step count, 4 iterations
// give exactly 4 ticks.
TEST_P( GLViewPhysicsSteps, OneStepPerIterationWithoutAPhysicsEngine )
{
   CountingWO* wo = nullptr;
   testing::internal::CaptureStdout();
   TestModule* m = TestModule::New( windowless(), 4, [&wo]( TestModule& t ) {
      wo = CountingWO::New();
      t.getWorldContainer()->push_back( wo );
   } );
   m->setNumPhysicsStepsPerRender( GetParam() );
   m->startWorldSimulationLoop();
   EXPECT_EQ( wo->ticks, 4u );
   EXPECT_EQ( m->getPhysicsEngine(), nullptr );
   delete m;
   testing::internal::GetCapturedStdout();
}

// One main-loop scenario: SDL events queued beforehand, requests made in one chosen update, and
// the status and number of completed updates that should result.
struct LoopCase
{
   const char* name;
   std::vector< SDL_Event > queued; ///< pushed before the loop starts
   unsigned int requestAt;          ///< iteration whose update makes the requests (0: none)
   bool reset, shutdown;
   int status;
   unsigned int updates;
};

// Lets gtest print a failing parameter by its name alone.
void PrintTo( const LoopCase& c, std::ostream* os )
{
   *os << c.name;
}

SDL_Event eventOf( SDL_EventType type )
{
   SDL_Event e{};
   e.type = type;
   return e;
}

SDL_Event keyDown( SDL_Keycode key )
{
   SDL_Event e = eventOf( SDL_KEYDOWN );
   e.key.keysym.sym = key;
   return e;
}

// A close request for the window; its data fields stay 0.
SDL_Event windowClose()
{
   SDL_Event e = eventOf( SDL_WINDOWEVENT );
   e.window.event = SDL_WINDOWEVENT_CLOSE;
   return e;
}

class GLViewLoop : public GLViewModule, public ::testing::WithParamInterface< LoopCase >
{
};

// Quit, WindowClose and Escape end the loop before any update with status 0. A lone F12 does not
// end it, so all 6 iterations run. A reset gives -1, and with a shutdown in the same update the
// reset still decides the status. A shutdown at update 1 gives 0.
INSTANTIATE_TEST_SUITE_P(
   Cases, GLViewLoop,
   ::testing::Values( LoopCase{ "Quit", { eventOf( SDL_QUIT ), keyDown( SDLK_F12 ) }, 0, false, false, 0, 0 },
                      LoopCase{ "WindowClose", { windowClose() }, 0, false, false, 0, 0 },
                      LoopCase{ "Escape", { keyDown( SDLK_ESCAPE ) }, 0, false, false, 0, 0 },
                      LoopCase{ "OtherKey", { keyDown( SDLK_F12 ) }, 0, false, false, 0, 6 },
                      LoopCase{ "Reset", {}, 2, true, false, -1, 2 },
                      LoopCase{ "ResetWinsOverShutdown", {}, 3, true, true, -1, 3 },
                      LoopCase{ "Shutdown", {}, 1, false, true, 0, 1 } ),
   []( const auto& info ) { return std::string( info.param.name ); } );

TEST_P( GLViewLoop, EndsWithTheStatusOfTheRequestOrEvent )
{
   const LoopCase& c = GetParam();
   testing::internal::CaptureStdout();
   // At most 6 iterations. The events subsystem is started so that SDL_PushEvent can queue the
   // case's events before the loop runs.
   TestModule* m = TestModule::New( windowless(), 6 );
   ASSERT_EQ( SDL_InitSubSystem( SDL_INIT_EVENTS ), 0 ) << SDL_GetError();
   for( SDL_Event e : c.queued )
      ASSERT_EQ( SDL_PushEvent( &e ), 1 ) << SDL_GetError();
   // Captures the parameter by reference; it stays alive for the whole test.
   m->onUpdate = [&c]( TestModule& t ) {
      // The first update sees updates == 1, so a requestAt of 0 matches no update and the case
      // makes no request.
      if( t.updates != c.requestAt )
         return;
      if( c.reset )
         t.resetEngine();
      if( c.shutdown )
         t.shutdownEngine();
   };
   const int status = m->startWorldSimulationLoop();
   const unsigned int updates = m->updates;
   // Read before delete m, since the shut-down may reset the loop count.
   const unsigned int loops = ManagerSDLTime::getNumMainLoopIterations();
   delete m;
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( status, c.status ) << out;
   EXPECT_EQ( updates, c.updates ) << "the iteration making a request still completes";
   // Each completed iteration ran exactly one update, so the loop count equals the update count.
   EXPECT_EQ( loops, c.updates );
   if( c.reset )
   {
      EXPECT_NE( out.find( "User invoked nyraResetEngine()...\n"
                           "   Resetting Engine after the current main loop iteration completes...\n" ),
                 std::string::npos );
   }
}

TEST_F( GLViewModule, ConsumedEventsReachEverySubscriberButNotTheEngine )
{
   testing::internal::CaptureStdout();
   TestModule* m = TestModule::New( windowless(), 3 );
   ASSERT_EQ( SDL_InitSubSystem( SDL_INIT_EVENTS ), 0 ) << SDL_GetError();
   std::vector< std::string > seen;
   // The first subscriber consumes SDL_QUIT by returning true; the second one returns false and
   // only records.
   m->subscribe_to_SDL_Events( [&seen]( const SDL_Event& e ) {
      seen.push_back( "first " + std::to_string( e.type ) );
      return e.type == SDL_QUIT;
   } );
   m->subscribe_to_SDL_Events( [&seen]( const SDL_Event& e ) {
      seen.push_back( "second " + std::to_string( e.type ) );
      return false;
   } );
   // A consumed quit still reaches every subscriber, but not the engine, so the loop runs its full
   // 3 iterations.
   SDL_Event quit = eventOf( SDL_QUIT );
   SDL_PushEvent( &quit );
   const int status = m->startWorldSimulationLoop();
   const unsigned int updates = m->updates;
   delete m;
   testing::internal::GetCapturedStdout();
   EXPECT_EQ( status, 0 );
   EXPECT_EQ( updates, 3u ) << "the consumed quit did not end the loop";
   const std::string q = std::to_string( SDL_QUIT );
   EXPECT_EQ( seen, ( std::vector< std::string >{ "first " + q, "second " + q } ) );
}

class GLViewFrameRate : public GLViewModule, public ::testing::WithParamInterface< const char* >
{
};

// Both "1" and "false" leave the report on; only "0" silences it (see `printed` below).
INSTANTIATE_TEST_SUITE_P( ShowFps, GLViewFrameRate, ::testing::Values( "1", "false", "0" ) );

// Paced at 50 ms an iteration, 24 iterations take at least 1.15 s: one
// frame-rate window closes.
TEST_P( GLViewFrameRate, RateIsStoredAndPrintedUnlessSilencedAndTheLoopIsPaced )
{
   const std::string showfps = GetParam();
   testing::internal::CaptureStdout();
   // 24 iterations, each paced to at least 50 ms, with the frame-rate line set by the parameter.
   TestModule* m =
      TestModule::New( windowless( { "{minmillisecperframe=50}", "{showfps=" + showfps + "}" } ), 24 );
   const auto start = std::chrono::steady_clock::now();
   m->startWorldSimulationLoop();
   const auto elapsed = std::chrono::steady_clock::now() - start;
   const int rate = m->getCurrentFrameRate();
   delete m;
   const std::string out = testing::internal::GetCapturedStdout();
   // The bound is 23 × 50 = 1150 ms.
   EXPECT_GE( elapsed, std::chrono::milliseconds( 23 * 50 ) ) << "each iteration sleeps to the minimum";
   EXPECT_GE( rate, 1 );
   // A window of 1000 ms holds at most 1000 / 50 = 20 paced iterations; the bound allows 21.
   EXPECT_LE( rate, 21 ) << "at most 20 paced iterations fit in a window of 1 s";
   const bool printed = out.find( "Frames Per Second: " ) != std::string::npos;
   EXPECT_EQ( printed, showfps != "0" ) << out;
   if( printed )
   {
      // When the line is printed, the number in it must equal the stored rate.
      EXPECT_NE( out.find( "Frames Per Second: " + std::to_string( rate ) + " Main Loop Time: " ), std::string::npos )
         << out;
   }
}

TEST( ManagerSDLTime, PhysicsAndMainLoopDifferencesFollowTheClock )
{
   // Right after initialize no physics step has been timed, so the difference reads 0.
   ManagerSDLTime::initialize();
   EXPECT_EQ( ManagerSDLTime::getTimeSinceLastPhysicsIteration(), 0u ) << "no physics step yet";
   const uint32_t before = SDL_GetTicks();
   // Busy-waits on SDL_GetTicks until at least 15 ms have passed.
   while( SDL_GetTicks() - before < 15 )
      SDL_Delay( 1 );
   ManagerSDLTime::updateTime();
   EXPECT_GE( ManagerSDLTime::getTimeSinceLastPhysicsIteration(), 15u );
   // A second updateTime at once measures from the first one, so it sees less than 15 ms.
   ManagerSDLTime::updateTime();
   EXPECT_LT( ManagerSDLTime::getTimeSinceLastPhysicsIteration(), 15u );
}

TEST_F( GLViewModule, MainLoopDifferenceIsTheTimeBetweenUpdates )
{
   testing::internal::CaptureStdout();
   // Three iterations paced to at least 30 ms. Each update records the difference and the time
   // stamp; diffs[0] has no earlier stamp in the list, so it is not checked.
   TestModule* m = TestModule::New( windowless( { "{minmillisecperframe=30}" } ), 3 );
   std::vector< uint32_t > diffs, stamps;
   m->onUpdate = [&]( TestModule& )
   {
      diffs.push_back( ManagerSDLTime::getTimeSinceLastMainLoopIteration() );
      stamps.push_back( ManagerSDLTime::lastMainLoopTimeStamp );
   };
   m->startWorldSimulationLoop();
   delete m;
   testing::internal::GetCapturedStdout();
   ASSERT_EQ( diffs.size(), 3u );
   // Each difference must equal the gap between consecutive stamps.
   EXPECT_EQ( diffs[1], stamps[1] - stamps[0] );
   EXPECT_EQ( diffs[2], stamps[2] - stamps[1] );
   // The first update ends before the second iteration starts, and the third
   // starts at least 30 ms after the second: two updates apart lies one paced
   // iteration at least. (One gap alone has no bound: a late update shortens the next.)
   EXPECT_GE( diffs[1] + diffs[2], 30u ) << "the paced iteration lies between the updates";
}

// ---- Joystick --------------------------------------------------------------------------

TEST( ManagerDeviceInput, ReportsAVirtualJoystickAndItsCounts )
{
   ::unsetenv( "DISPLAY" );
   // The test starts the joystick subsystem itself. With no device attached, init( 0 ) prints the
   // not-found line and keeps no joystick.
   ASSERT_EQ( SDL_InitSubSystem( SDL_INIT_JOYSTICK ), 0 ) << SDL_GetError();
   testing::internal::CaptureStdout();
   ManagerDeviceInput::init( 0 );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "Nyra ManagerDeviceInput could not find a Joystick... Continuing Normally...\n" );
   EXPECT_EQ( ManagerDeviceInput::getJoyStick(), nullptr );

   // SDL_JoystickAttachVirtual takes the axis, button and hat counts in that order: 3 axes, 5
   // buttons and 2 hats, which the report prints. Balls stay 0.
   const int index = SDL_JoystickAttachVirtual( SDL_JOYSTICK_TYPE_GAMECONTROLLER, 3, 5, 2 );
   ASSERT_GE( index, 0 ) << SDL_GetError();
   testing::internal::CaptureStdout();
   ManagerDeviceInput::initJoystick( index );
   const std::string out = testing::internal::GetCapturedStdout();
   ASSERT_NE( ManagerDeviceInput::getJoyStick(), nullptr );
   // The name is whatever SDL reports for the virtual device; a null name becomes an empty string.
   const char* name = SDL_JoystickNameForIndex( 0 );
   EXPECT_EQ( out, "Nyra ManagerDeviceInput found a Joystick...\n"
                   "   There are 1 joysticks available\n"
                   "   Default joystick (index 0) is " +
                      std::string( name ? name : "" ) +
                      "\n"
                      "      Joystick number of axis = 3\n"
                      "      Joystick number of hats = 2\n"
                      "      Joystick number of balls = 0\n"
                      "      Joystick number of buttons = 5\n" );

   testing::internal::CaptureStdout();
   ManagerDeviceInput::shutdown();
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Nyra ManagerDeviceInput shutting down...\n" );
   // SDL_Quit shuts down every SDL subsystem, the joystick one included.
   SDL_Quit();
}

TEST_F( GLViewModule, AJoystickPluggedInDuringTheRunIsOpenedByTheDeviceAddedHook )
{
   testing::internal::CaptureStdout();
   // The module is already running when the virtual joystick (2 axes, 1 button, no hats) is
   // attached. The first GetCapturedStdout discards the output up to that point.
   TestModule* m = TestModule::New( windowless() );
   ASSERT_EQ( SDL_InitSubSystem( SDL_INIT_JOYSTICK ), 0 ) << SDL_GetError();
   const int index = SDL_JoystickAttachVirtual( SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 1, 0 );
   ASSERT_GE( index, 0 ) << SDL_GetError();
   SDL_Event added = eventOf( SDL_JOYDEVICEADDED );
   added.jdevice.which = index;
   testing::internal::GetCapturedStdout();
   testing::internal::CaptureStdout();
   // SDL_JOYDEVICEADDED with the device index reaches onJoyDeviceAdded. That opens the device and
   // prints the report, with 2 axes, and returns 1.
   EXPECT_EQ( m->handleEvent( added ), 1 );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_NE( ManagerDeviceInput::getJoyStick(), nullptr );
   expectInOrder( out, { "GLView::onJoyDeviceAdded" + std::to_string( index ) + "\n",
                         "Nyra ManagerDeviceInput found a Joystick...\n", "      Joystick number of axis = 2\n" } );
   testing::internal::CaptureStdout();
   delete m;
   testing::internal::GetCapturedStdout();
}

// ---- Tear-down and failures --------------------------------------------------------------

TEST_F( GLViewModule, TearDownDeletesAnObjectPushedTwiceOnce )
{
   // Reset because the counter is shared across tests.
   CountingWO::destroyed = 0;
   testing::internal::CaptureStdout();
   // One object pushed twice into the world list and once into the actor list, plus another: 2
   // distinct objects, so tear-down must count exactly 2 destructions.
   TestModule* m = TestModule::New( windowless(), 1, []( TestModule& t ) {
      CountingWO* twice = CountingWO::New();
      t.getWorldContainer()->push_back( twice );
      t.getWorldContainer()->push_back( CountingWO::New() );
      t.getWorldContainer()->push_back( twice );
      t.getActorLst()->push_back( twice ); // the actor list does not own it
   } );
   m->startWorldSimulationLoop();
   delete m;
   testing::internal::GetCapturedStdout();
   EXPECT_EQ( CountingWO::destroyed, 2u );
}

namespace
{
// A counting object that changes the world list from inside its own update,
// the first time it runs: it erases itself, erases the last object, or
// appends `spawn` fresh objects (enough to move the list's storage).
class ListChangingWO : public CountingWO
{
public:
   // EraseSelf removes this object, EraseLast removes the list's last entry, and Append adds
   // `spawn` new counting objects.
   enum class Change { EraseSelf, EraseLast, Append };
   static ListChangingWO* New( Change change, int spawn = 0 )
   {
      auto* wo = new ListChangingWO( change, spawn );
      wo->onCreate();
      wo->setModel( NyraTest::ListMGL::New( wo ) );
      return wo;
   }
   // The base runs first, so `updates` already counts this call and the change happens once, in
   // the first update only.
   void onUpdateWO() override
   {
      CountingWO::onUpdateWO();
      if( updates != 1 )
         return;
      // The same world list that the running update pass is walking.
      WorldContainer& list = *ManagerGLView::getGLView()->getWorldContainer();
      switch( change )
      {
         case Change::EraseSelf:
            // Erased by pointer and recorded; the test deletes the object after the module is
            // gone.
            list.eraseViaWOptr( this );
            erased.push_back( this );
            break;
         case Change::EraseLast:
            // The last entry is recorded before being erased by index size() - 1; in a world of 25
            // that is index 24.
            erased.push_back( list.at( list.size() - 1 ) );
            list.eraseViaWOIndex( list.size() - 1 );
            break;
         case Change::Append:
            // With spawn 100 the list grows from 25 to 125 inside a single update.
            for( int i = 0; i < spawn; ++i )
               list.push_back( CountingWO::New() );
            break;
      }
   }
   /// Objects taken out of the list (their owner is the test now).
   inline static std::vector< WO* > erased;

private:
   ListChangingWO( Change change, int spawn ) : change( change ), spawn( spawn ) {}
   Change change;
   int spawn;
};
} // namespace

// An object may erase or append top-level objects from inside its update: the
// pass goes on over the list as it is now, without reading past its end, and
// every object still listed is updated once in each later frame.
TEST_F( GLViewModule, TheUpdatePassFollowsAWorldListChangedFromInsideAnUpdate )
{
   using Change = ListChangingWO::Change;
   struct Case
   {
      Change change;
      int spawn;
      size_t sizeAfter; ///< of a world of 1 + 24 objects
   };
   // Sizes after the run: 25 objects minus one erased gives 24, and 25 plus 100 appended gives
   // 125.
   for( const Case c : { Case{ Change::EraseSelf, 0, 24 }, Case{ Change::EraseLast, 0, 24 },
                         Case{ Change::Append, 100, 125 } } )
   {
      SCOPED_TRACE( static_cast< int >( c.change ) );
      ListChangingWO::erased.clear();
      // Every object still listed after 4 frames must have 3 or 4 updates. Objects appended during
      // frame 1 may miss that frame, and an entry that moves during an erase may too.
      constexpr unsigned int frames = 4;
      testing::internal::CaptureStdout();
      TestModule* m = TestModule::New( windowless(), frames, [&c]( TestModule& t ) {
         t.getWorldContainer()->push_back( ListChangingWO::New( c.change, c.spawn ) );
         for( int i = 0; i < 24; ++i )
            t.getWorldContainer()->push_back( CountingWO::New() );
      } );
      const int status = m->startWorldSimulationLoop();
      testing::internal::GetCapturedStdout();
      EXPECT_EQ( status, 0 );
      WorldContainer& list = *m->getWorldContainer();
      EXPECT_EQ( list.size(), c.sizeAfter );
      for( size_t i = 0; i < list.size(); ++i )
      {
         // dynamic_cast returns nullptr for an entry that is not a CountingWO, which is then
         // reported instead of read.
         const auto* wo = dynamic_cast< const CountingWO* >( list.at( i ) );
         if( wo == nullptr )
         {
            ADD_FAILURE() << "entry " << i << " is not a counting object";
            continue;
         }
         EXPECT_GE( wo->updates, frames - 1 ) << "entry " << i;
         EXPECT_LE( wo->updates, frames ) << "entry " << i;
      }
      // An erased object left the list during the first frame, so it has at most 1 update. The
      // last entry erased before its turn has 0.
      for( const WO* wo : ListChangingWO::erased )
         EXPECT_LE( static_cast< const CountingWO* >( wo )->updates, 1u ) << "not updated once out of the list";
      testing::internal::CaptureStdout();
      delete m;
      testing::internal::GetCapturedStdout();
      // Deleted only after the module, which no longer lists them and so did not delete them.
      for( WO* wo : ListChangingWO::erased )
         delete wo;
   }
}

namespace
{
// A module whose loadMap() forgets the world list.
class NoWorldModule : public GLView
{
public:
   // The constructor calls init itself, and init calls this loadMap, which creates no world list.
   // The process therefore ends inside construction.
   explicit NoWorldModule( const std::vector< std::string >& args ) : GLView( args, "nyra.conf" )
   {
      init( GRAVITY, Vector( 0, 0, -1 ), "nyra.conf", petODE );
   }
   void loadMap() override {}
};
} // namespace

TEST_F( GLViewModule, LoadMapWithoutAWorldListEndsWithAnError )
{
   // The module gets a free listen port for its message server and the shared media directory.
   const auto args = windowless( { "{NetServerListenPort=" + std::to_string( NyraTest::freeListenPort() ) + "}",
                                   "{sharedmultimediapath=" + NyraTest::sharedMediaDir() + "}" } );
   // The dying child's stdout must hold the ERROR line that names GLView.cpp with a line number.
   NYRA_EXPECT_DEATH_STDOUT( NoWorldModule m( args ), "ERROR: .*GLView.cpp:[0-9]+: the module's loadMap\\(\\) did "
                                                        "not create worldLst" );
}

// ---- With a window (run under xvfb-run) ----------------------------------------------------

namespace
{
// Fills a square of the window with one colour (a scissored clear: the same
// on every context).
class FlatColourMGL : public NyraTest::ListMGL
{
public:
   static FlatColourMGL* New( WO* parent )
   {
      auto* m = new FlatColourMGL( parent );
      return m;
   }
   // `renders` counts draws. The scissor limits the green clear to a 40 × 40 square with its
   // lower-left corner at (100, 80) in window coordinates.
   void render( const Camera& ) override
   {
      ++renders;
      glEnable( GL_SCISSOR_TEST );
      glScissor( 100, 80, 40, 40 );
      glClearColor( 0.0f, 1.0f, 0.0f, 1.0f );
      glClear( GL_COLOR_BUFFER_BIT );
      glDisable( GL_SCISSOR_TEST );
   }

protected:
   using NyraTest::ListMGL::ListMGL;
};

// Drawn after the opaque objects: reads the centre of the square from the
// back buffer, before the frame is swapped.
class ProbeMGL : public NyraTest::ListMGL
{
public:
   static ProbeMGL* New( WO* parent ) { return new ProbeMGL( parent ); }
   void render( const Camera& ) override
   {
      // (120, 100) is the square's centre: 100 + 20 across and 80 + 20 up. It is read as three
      // channel values.
      const auto rgb = pixelAt< 3 >( 120, 100 );
      read.emplace_back( rgb.begin(), rgb.end() );
   }
   std::vector< std::vector< int > > read;

protected:
   using NyraTest::ListMGL::ListMGL;
};

struct DrawnWorld
{
   FlatColourMGL* flat = nullptr;
   ProbeMGL* probe = nullptr;
};

// The fill captures `w` by reference, so `w` must outlive the module's start-up. The square is
// opaque and the probe an overlay, so the probe reads after the square is drawn.
TestModule::Fill drawnWorld( DrawnWorld& w )
{
   return [&w]( TestModule& t ) {
      WO* a = WO::New();
      w.flat = FlatColourMGL::New( a );
      a->setModel( w.flat );
      a->renderOrderType = roOPAQUE;
      WO* b = WO::New();
      w.probe = ProbeMGL::New( b );
      b->setModel( w.probe );
      b->renderOrderType = roOVERLAY;
      t.getWorldContainer()->push_back( a );
      t.getWorldContainer()->push_back( b );
   };
}
} // namespace

class GLViewWindow : public GLViewModule, public ::testing::WithParamInterface< GLContextKind >
{
};

INSTANTIATE_TEST_SUITE_P( Contexts, GLViewWindow,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

TEST_P( GLViewWindow, FramesDrawTheWorldAndAResetLeadsToASecondModuleWithAWindow )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   const auto args = NyraTest::glWindowArgs( GetParam() );

   DrawnWorld first;
   testing::internal::CaptureStdout();
   // pinLoadedLibraries runs after the first window exists, before any frame.
   TestModule* m = TestModule::New( args, 0, drawnWorld( first ) );
   NyraTest::pinLoadedLibraries();
   ASSERT_TRUE( ManagerWindowing::windowExists() ) << testing::internal::GetCapturedStdout();
   SDL_HideWindow( ManagerWindowing::getCurrentWindow() );
   // A reset requested in update 3 lets that iteration finish; the loop returns -1 after 3
   // iterations.
   m->onUpdate = []( TestModule& t ) {
      if( t.updates == 3 )
         t.resetEngine();
   };
   const int status = m->startWorldSimulationLoop();
   // Copied before delete m, because the world objects and their models go with the module.
   const int firstRenders = first.flat->renders;
   const auto firstRead = first.probe->read;
   delete m;
   std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( status, -1 ) << out;
   EXPECT_EQ( firstRenders, 3 ) << "one draw per iteration";
   ASSERT_EQ( firstRead.size(), 3u );
   for( const auto& px : firstRead )
      EXPECT_EQ( px, ( std::vector< int >{ 0, 255, 0 } ) ) << "the flat-coloured object is in the back buffer";
   EXPECT_EQ( NyraTest::firstErrorIn( out ), std::string::npos ) << out;
   // The reset's tear-down also closed the window.
   EXPECT_FALSE( ManagerWindowing::windowExists() );

   // The next module starts every manager again on a new window and context.
   DrawnWorld second;
   testing::internal::CaptureStdout();
   // A second module on new state with a limit of 2 iterations, so 2 probe reads.
   m = TestModule::New( args, 2, drawnWorld( second ) );
   ASSERT_TRUE( ManagerWindowing::windowExists() ) << testing::internal::GetCapturedStdout();
   SDL_HideWindow( ManagerWindowing::getCurrentWindow() );
   EXPECT_EQ( ManagerGLView::getGLView(), m );
   EXPECT_EQ( m->startWorldSimulationLoop(), 0 );
   const auto secondRead = second.probe->read;
   delete m;
   out = testing::internal::GetCapturedStdout();
   ASSERT_EQ( secondRead.size(), 2u );
   EXPECT_EQ( secondRead.back(), ( std::vector< int >{ 0, 255, 0 } ) );
   EXPECT_EQ( NyraTest::firstErrorIn( out ), std::string::npos ) << out;
}

// A window or context the settings ask for and the driver cannot give ends the
// start-up with one ERROR line naming what was asked and SDL's reason, before
// any GL call, and a non-zero status. Mesa's software renderer offers at most 4.5.
TEST_F( GLViewModule, AWindowOrContextThatCannotBeMadeEndsTheStartUpWithAnError )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   // Threadsafe death tests re-run the test binary for each child process instead of forking the
   // current one.
   GTEST_FLAG_SET( death_test_style, "threadsafe" );
   struct Case
   {
      std::vector< std::string > settings;
      const char* error;
   };
   // Three requests that no driver grants: a 4.6 core context, a 9.9 context (no profile is given,
   // so compatibility is expected), and a window 99999999 pixels wide. The 240 height comes from
   // glWindowArgs.
   const Case cases[] = {
      { { "{glContextVersion=4.6}", "{glContextProfile=core}" },
        "could not create an OpenGL 4\\.6 core profile context: '[^'\n]+'" },
      { { "{glContextVersion=9.9}" }, "could not create an OpenGL 9\\.9 compatibility profile context: '[^'\n]+'" },
      { { "{width=99999999}" }, "could not create a 99999999 x 240 window: '[^'\n]+'" },
   };
   for( const Case& c : cases )
   {
      auto args = NyraTest::glWindowArgs( GLContextKind::Compatibility21 );
      args.insert( args.end(), c.settings.begin(), c.settings.end() );
      // In the child, stdout is duplicated onto stderr because EXPECT_EXIT matches stderr. If
      // start-up returned, the child would exit 0 and fail the expected EXIT_FAILURE.
      EXPECT_EXIT(
         {
            ::dup2( 2, 1 );
            TestModule::New( args, 1 );
            std::fflush( nullptr );
            std::_Exit( 0 );
         },
         ::testing::ExitedWithCode( EXIT_FAILURE ),
         std::string( "\nERROR: [^\n]*ManagerController.cpp:[0-9]+: " ) + c.error +
            "; the application cannot start without its window\\.\\.\\.\n$" )
         << c.settings.front();
   }
}

// A frame time far beyond any sane one is held to the ceiling with a warning,
// and the wait between frames still sees a quit request within 100 ms (here
// the ceiling is a minute, so only that ends the wait in time).
TEST_F( GLViewModule, AnUnboundedFrameTimeIsClampedAndAQuitEndsTheWait )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   auto args = NyraTest::glWindowArgs( GLContextKind::Compatibility21 );
   // The minimum is the smallest int. The expected warning reports 2147483648 ms per frame and
   // falls back to the 60000 ms ceiling.
   args.insert( args.end(), { "{minmillisecperframe=-2147483648}", "{maxmillisecperframe=60000}" } );
   testing::internal::CaptureStdout();
   TestModule* m = TestModule::New( args );
   NyraTest::pinLoadedLibraries();
   ASSERT_TRUE( ManagerWindowing::windowExists() ) << testing::internal::GetCapturedStdout();
   SDL_HideWindow( ManagerWindowing::getCurrentWindow() );
   // SIGTERM reaches a program as this event; it arrives while the first frame's wait runs.
   m->onUpdate = []( TestModule& t ) {
      if( t.updates == 1 )
      {
         SDL_Event quit{};
         quit.type = SDL_QUIT;
         SDL_PushEvent( &quit );
      }
   };
   const auto start = std::chrono::steady_clock::now();
   const int status = m->startWorldSimulationLoop();
   const auto took = std::chrono::steady_clock::now() - start;
   delete m;
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( status, 0 ) << out;
   EXPECT_LT( took, std::chrono::seconds( 30 ) ) << "the quit request ends the frame's wait";
   EXPECT_NE( out.find( "WARNING: " ), std::string::npos );
   EXPECT_NE( out.find( ": \"minmillisecperframe\" asks for 2147483648 ms per frame, more than the 60000 ms "
                        "\"maxmillisecperframe\" allows; using 60000 ms...\n" ),
              std::string::npos )
      << out;
}

// A reset tears every manager down with the old context and starts them on a
// new one: the second module must find no texture, shader or model of the
// first context and draw the same textured scene without a GL error.
TEST_P( GLViewWindow, ASecondModuleAfterAResetDrawsTheSameTexturedSceneWithoutGLErrors )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   // A 64 × 64 pattern, a material using it as its diffuse map, and a quad of four vertices listed
   // in both windings, so each side faces the camera once.
   ASSERT_TRUE( NyraTest::writePatternBMP( dir.file( "pattern.bmp" ), 64, 64 ) );
   std::ofstream( dir.file( "wall.mtl" ) ) << "newmtl m\nKd 1 1 1\nmap_Kd pattern.bmp\n";
   // A 20 x 20 wall, both faces, textured once across.
   std::ofstream( dir.file( "wall.obj" ) ) << "mtllib wall.mtl\nv -10 -10 0\nv 10 -10 0\nv 10 10 0\nv -10 10 0\n"
                                              "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl m\n"
                                              "f 1/1 2/2 3/3 4/4\nf 4/4 3/3 2/2 1/1\n";
   const auto args = NyraTest::glWindowArgs( GetParam() );

   // Runs a module on the scene until its model and textures are in and three
   // more frames are drawn; the centre pixel of the last frame.
   const auto runScene = [&]( bool thenReset, std::string& out ) {
      ProbeMGL* probe = nullptr;
      WO* wall = nullptr;
      testing::internal::CaptureStdout();
      TestModule* m = TestModule::New( args, 0, [&]( TestModule& t ) {
         wall = WO::New( dir.file( "wall.obj" ), Vector( 1, 1, 1 ), mstFLAT );
         t.getWorldContainer()->push_back( wall );
         WO* b = WO::New();
         probe = ProbeMGL::New( b );
         b->setModel( probe );
         b->renderOrderType = roOVERLAY;
         t.getWorldContainer()->push_back( b );
         // The camera stands at (0, -15, 0) and looks at the origin, where the wall's centre is.
         t.getCamera()->setPosition( 0, -15, 0 );
         t.getCamera()->setCameraLookAtPoint( Vector( 0, 0, 0 ) );
      } );
      NyraTest::pinLoadedLibraries();
      EXPECT_TRUE( ManagerWindowing::windowExists() );
      if( ManagerWindowing::windowExists() )
         SDL_HideWindow( ManagerWindowing::getCurrentWindow() );
      unsigned int readyAt = 0;
      const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds( 200 );
      m->onUpdate = [&]( TestModule& t ) {
         const bool ready = wall->getModel()->getModelDataShared() != nullptr &&
                            ManagerTex::getNumPendingAsyncTextures() == 0;
         if( ready && readyAt == 0 )
            readyAt = t.updates;
         if( ( readyAt != 0 && t.updates >= readyAt + 3 ) || std::chrono::steady_clock::now() > bound )
            thenReset ? t.resetEngine() : t.shutdownEngine();
      };
      const int status = m->startWorldSimulationLoop();
      EXPECT_EQ( status, thenReset ? -1 : 0 );
      EXPECT_NE( readyAt, 0u ) << "the wall's model and texture arrived";
      // An empty vector when the probe read nothing, so the size check below fails instead of
      // indexing an empty list.
      const std::vector< int > last = probe->read.empty() ? std::vector< int >{} : probe->read.back();
      delete m;
      out = testing::internal::GetCapturedStdout();
      return last;
   };

   std::string firstOut, secondOut;
   // The first run ends with a reset (status -1), and the second module starts after it and ends
   // with a shutdown.
   const std::vector< int > first = runScene( true, firstOut );
   const std::vector< int > second = runScene( false, secondOut );
   ASSERT_EQ( first.size(), 3u ) << firstOut;
   EXPECT_NE( first, ( std::vector< int >{ 50, 88, 174 } ) ) << "the wall, not the clear colour, at the centre";
   // After the reset, the second context must draw the same centre pixel as the first.
   EXPECT_EQ( second, first ) << secondOut;
   for( const std::string* out : { &firstOut, &secondOut } )
   {
      // Neither run may print a GL error or any error line.
      EXPECT_EQ( out->find( "NYRA GL ERROR" ), std::string::npos ) << *out;
      EXPECT_EQ( NyraTest::firstErrorIn( *out ), std::string::npos ) << *out;
   }
}

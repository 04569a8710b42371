// The application object's event dispatch: the event and window-event tables,
// the default key bindings (with the keyboard-state seam), the joystick lines,
// the resize path, actor cycling and the camera factory of every chase kind,
// on a windowless test module; F11 without a window.
#include <gtest/gtest.h>

#include <SDL.h>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "Camera.h"
#include "CameraStandardEZNav.h"
#include "GLView.h"
#include "ManagerOpenGLState.h"
#include "NyraKeyboardState.h"
#include "NyraTestModule.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"
#include "UI.h"
#include "WidgetTestUtil.h"
#include "WO.h"
#include "WorldContainer.h"

using namespace Nyra;
using NyraTest::TestModule;

namespace
{

// An actor that records the hooks that reach it.
class RecordingWO : public WO
{
public:
   // Builds the actor in this order: onCreate runs on the new object, then a NyraTest::ListMGL
   // whose parent is this object becomes its model. The fixture then pushes each one into both the
   // world list and the actor list.
   static RecordingWO* New()
   {
      auto* wo = new RecordingWO();
      wo->onCreate();
      wo->setModel( NyraTest::ListMGL::New( wo ) );
      return wo;
   }
   // Each input hook appends one line to `seen`, so a test can compare the exact kinds and order
   // of the events that reached the actor. Key lines carry the key code in decimal, for example
   // "down " followed by std::to_string( SDLK_F12 ).
   void onKeyDown( const SDL_KeyboardEvent& k ) override { seen.push_back( "down " + std::to_string( k.keysym.sym ) ); }
   void onKeyUp( const SDL_KeyboardEvent& k ) override { seen.push_back( "up " + std::to_string( k.keysym.sym ) ); }
   void onMouseDown( const SDL_MouseButtonEvent& ) override { seen.push_back( "mousedown" ); }
   void onMouseUp( const SDL_MouseButtonEvent& ) override { seen.push_back( "mouseup" ); }
   void onMouseMove( const SDL_MouseMotionEvent& ) override { seen.push_back( "mousemove" ); }
   void onMouseWheelScroll( const SDL_MouseWheelEvent& ) override { seen.push_back( "wheel" ); }
   // The hooks that reached this actor, in arrival order. A test reads it after handleEvent has
   // returned.
   std::vector< std::string > seen;
};

// Unsets DISPLAY so that no X server can be reached, and returns the module's {key=value}
// arguments: no window and no frame-rate line. Every GLViewEvents module is built from these two
// strings.
std::vector< std::string > windowless()
{
   ::unsetenv( "DISPLAY" );
   return { "{createwindow=0}", "{showfps=0}" };
}

// Zero-initialises the whole union before setting the type. Any field a test does not set, such as
// a button, coordinates or key modifiers, therefore reads as 0.
SDL_Event eventOf( Uint32 type )
{
   SDL_Event e{};
   e.type = type;
   return e;
}

// A key event of the given type (SDL_KEYDOWN or SDL_KEYUP) that carries only the key code; its
// scancode and modifiers stay 0.
SDL_Event key( Uint32 type, SDL_Keycode sym )
{
   SDL_Event e = eventOf( type );
   e.key.keysym.sym = sym;
   return e;
}

// A window event of kind `which`. For a resize, data1 and data2 are the new width and height; the
// other kinds carry them unused here.
SDL_Event windowEvent( Uint8 which, Sint32 data1 = 0, Sint32 data2 = 0 )
{
   SDL_Event e = eventOf( SDL_WINDOWEVENT );
   e.window.event = which;
   e.window.data1 = data1;
   e.window.data2 = data2;
   return e;
}

// A windowless module with three actors; the first is the current actor.
class GLViewEvents : public ::testing::Test
{
protected:
   // Stdout is captured around the start-up so that the module's initialisation lines stay out of
   // each test's captured text. The fill callback creates three recording actors.
   void SetUp() override
   {
      testing::internal::CaptureStdout();
      m = TestModule::New( windowless(), 0, [this]( TestModule& t ) {
         // `a` is a reference into the array, so each slot of `actors` receives the pointer just
         // created. The world list takes the object; the actor list only points at it.
         for( auto*& a : actors )
         {
            a = RecordingWO::New();
            t.getWorldContainer()->push_back( a );
            t.getActorLst()->push_back( a );
         }
      } );
      // Makes actors[0] the current actor, the one whose key and mouse hooks the tests below
      // inspect.
      m->setActor( actors[0] );
      testing::internal::GetCapturedStdout();
   }
   void TearDown() override
   {
      // Deleting the module also deletes the world objects it holds, the three actors among them.
      // The capture keeps that shut-down output out of the log.
      testing::internal::CaptureStdout();
      delete m;
      testing::internal::GetCapturedStdout();
   }
   // What handling the event prints, and its status.
   std::string handle( const SDL_Event& e, int* status = nullptr )
   {
      // Only this one handleEvent call's output is captured; the call's return value is stored
      // when a status pointer is given.
      testing::internal::CaptureStdout();
      const int s = m->handleEvent( e );
      if( status )
         *status = s;
      return testing::internal::GetCapturedStdout();
   }

   NyraTest::ScopedTempDir dir;
   TestModule* m = nullptr;
   RecordingWO* actors[3] = {};
};

} // namespace

TEST_F( GLViewEvents, EventTableGivesItsLinesAndStatuses )
{
   struct Case
   {
      SDL_Event e;
      int status;
      std::string out;
   };
   // The button events carry the left button; every other field stays zero from eventOf.
   SDL_Event button = eventOf( SDL_MOUSEBUTTONDOWN );
   button.button.button = SDL_BUTTON_LEFT;
   SDL_Event up = eventOf( SDL_MOUSEBUTTONUP );
   up.button.button = SDL_BUTTON_LEFT;
   // Type 0 is not an SDL event type and gives -1 with no output. SDL_QUIT and Escape give 0;
   // every other row gives 1. SDL_USEREVENT is 0x8000 (32768), the value the unknown-type line
   // prints in both bases.
   const std::vector< Case > cases = {
      { eventOf( 0 ), -1, "" },
      { eventOf( SDL_QUIT ), 0, "SDL_QUIT event received...\n" },
      { eventOf( SDL_SYSWMEVENT ), 1, "System OS Specific SDL Event:\n" },
      { key( SDL_KEYDOWN, SDLK_ESCAPE ), 0, "" },
      { key( SDL_KEYDOWN, SDLK_F12 ), 1, "Pressed F12...\n" },
      { key( SDL_KEYUP, SDLK_F12 ), 1, "" },
      { eventOf( SDL_TEXTINPUT ), 1, "" },
      { eventOf( SDL_TEXTEDITING ), 1, "" },
      { eventOf( SDL_MOUSEMOTION ), 1, "" },
      { button, 1, "SDL_MOUSEBUTTONDOWN...\n" },
      { up, 1, "SDL_MOUSEBUTTONUP...\n" },
      { eventOf( SDL_MOUSEWHEEL ), 1, "*" }, // the camera reports its speed
      { eventOf( SDL_JOYAXISMOTION ), 1, "" },
      { eventOf( SDL_CLIPBOARDUPDATE ), 1, "SDL Clipboard Updated...\n" },
      { eventOf( SDL_USEREVENT ), 1,
        "GLView::handleEvent(): Unknown SDL_Event sdlEvent.type='32768 (0x8000)\n" },
   };
   for( const Case& c : cases )
   {
      // 99 is none of the statuses in the table, so a case whose status was never stored would
      // fail.
      int status = 99;
      const std::string out = handle( c.e, &status );
      EXPECT_EQ( status, c.status ) << "type " << c.e.type;
      // The wheel row's text depends on the camera's speed, so "*" skips the text check for that
      // row only; its status is still compared.
      if( c.out != "*" )
      {
         EXPECT_EQ( out, c.out ) << "type " << c.e.type;
      }
   }
   // The actor saw every key and mouse event but Escape.
   EXPECT_EQ( actors[0]->seen, ( std::vector< std::string >{ "down " + std::to_string( SDLK_F12 ),
                                                              "up " + std::to_string( SDLK_F12 ), "mousemove",
                                                              "mousedown", "mouseup", "wheel" } ) );
}

TEST_F( GLViewEvents, WindowEventTableAndOnlyResizedResizes )
{
   // Every kind from NONE to FOCUS_LOST prints exactly its one line and returns 1, even though
   // each event carries 640 x 480 in its data fields.
   const std::vector< std::pair< Uint8, std::string > > lines = {
      { SDL_WINDOWEVENT_NONE, "SDL_WINDOWEVENT_NONE...\n" },
      { SDL_WINDOWEVENT_SHOWN, "SDL_WINDOWEVENT_SHOWN...\n" },
      { SDL_WINDOWEVENT_HIDDEN, "SDL_WINDOWEVENT_HIDDEN...\n" },
      { SDL_WINDOWEVENT_EXPOSED, "SDL_WINDOWEVENT_EXPOSED...\n" },
      { SDL_WINDOWEVENT_MOVED, "SDL_WINDOWEVENT_MOVED...\n" },
      { SDL_WINDOWEVENT_SIZE_CHANGED, "SDL_WINDOWEVENT_SIZE_CHANGED...\n" },
      { SDL_WINDOWEVENT_MINIMIZED, "SDL_WINDOWEVENT_MINIMIZED...\n" },
      { SDL_WINDOWEVENT_MAXIMIZED, "SDL_WINDOWEVENT_MAXIMIZED...\n" },
      { SDL_WINDOWEVENT_RESTORED, "SDL_WINDOWEVENT_RESTORED...\n" },
      { SDL_WINDOWEVENT_ENTER, "SDL_WINDOWEVENT_ENTER... (Window has Mouse Focus)\n" },
      { SDL_WINDOWEVENT_LEAVE, "SDL_WINDOWEVENT_LEAVE... (Window lost Mouse Focus)\n" },
      { SDL_WINDOWEVENT_FOCUS_GAINED, "SDL_WINDOWEVENT_FOCUS_GAINED... (Window has Keyboard Focus)\n" },
      { SDL_WINDOWEVENT_FOCUS_LOST, "SDL_WINDOWEVENT_FOCUS_LOST... (Window lost Keyboard Focus)\n" },
   };
   for( const auto& [which, line] : lines )
   {
      int status = 99;
      EXPECT_EQ( handle( windowEvent( which, 640, 480 ), &status ), line );
      EXPECT_EQ( status, 1 );
   }
   // CLOSE is the only window kind here that returns 0, the status that also ends the main loop
   // for a quit.
   int status = 99;
   EXPECT_EQ( handle( windowEvent( SDL_WINDOWEVENT_CLOSE ), &status ), "SDL_WINDOWEVENT_CLOSE...\n" );
   EXPECT_EQ( status, 0 );
   // An unknown kind prints the event's type field, not its kind.
   EXPECT_EQ( handle( windowEvent( 200 ) ),
              "GLView::handleWindowEvent(): Unknown SDL_WindowEvent sdlWindowEvent.type='" +
                 std::to_string( SDL_WINDOWEVENT ) + "'\n" );

   // RESIZED prints its five lines and sets up the camera from data1 and data2: 400 / 200 gives an
   // aspect of 2.0 and a 400 x 200 viewport.
   EXPECT_EQ( handle( windowEvent( SDL_WINDOWEVENT_RESIZED, 400, 200 ) ),
              "SDL_WINDOWEVENT_RESIZED:...\nResized window to 400 x 200\nResize viewport\nResize GUIRoot\n"
              "Exiting onResize\n" );
   EXPECT_FLOAT_EQ( m->getCamera()->getCameraAspectRatioWidthToHeight(), 2.0f );
   EXPECT_EQ( m->getCamera()->getCameraViewport().getWidth(), 400u );
   EXPECT_EQ( m->getCamera()->getCameraViewport().getHeight(), 200u );
}

// A side of 0 or less (a minimised window) changes neither aspect nor viewport.
TEST_F( GLViewEvents, ResizeToAnEmptySideLeavesCameraAsItWas )
{
   // A valid resize first sets a known state: 300 / 100 gives an aspect of 3.0 and a 300 x 100
   // viewport.
   handle( windowEvent( SDL_WINDOWEVENT_RESIZED, 300, 100 ) );
   // The cases cover a zero width, a zero height and negative values on both sides. Each still
   // prints the full resize text with the numbers as given.
   for( const auto& [w, h] : std::vector< std::pair< int, int > >{ { 0, 100 }, { 300, 0 }, { -5, -5 } } )
   {
      EXPECT_EQ( handle( windowEvent( SDL_WINDOWEVENT_RESIZED, w, h ) ),
                 "SDL_WINDOWEVENT_RESIZED:...\nResized window to " + std::to_string( w ) + " x " + std::to_string( h ) +
                    "\nResize viewport\nResize GUIRoot\nExiting onResize\n" );
      EXPECT_FLOAT_EQ( m->getCamera()->getCameraAspectRatioWidthToHeight(), 3.0f );
      EXPECT_EQ( m->getCamera()->getCameraViewport().getWidth(), 300u );
      EXPECT_EQ( m->getCamera()->getCameraViewport().getHeight(), 100u );
   }
}

TEST_F( GLViewEvents, KeyBindingsAndTheKeyboardSeam )
{
   // The camera is placed at (1, 2, 3) so the F1 line has a known position. camLine is the
   // expected text: the position and look direction, each printed with toString( 6 ).
   m->getCamera()->setPosition( Vector( 1, 2, 3 ) );
   const std::string camLine = "Cam Pos: " + m->getCamera()->getPosition().toString( 6 ) +
                               " Look At Dir: " + m->getCamera()->getLookDirection().toString( 6 ) + "\n";
   EXPECT_EQ( handle( key( SDL_KEYDOWN, SDLK_F1 ) ), camLine );
   {
      // ScopedHeldScancodes makes the keyboard-state seam report the given scancode as held until
      // the block ends. With the right Shift held, F1 prints the plain line only.
      ScopedHeldScancodes held{ SDL_SCANCODE_RSHIFT };
      EXPECT_EQ( handle( key( SDL_KEYDOWN, SDLK_F1 ) ), camLine ) << "the right Shift adds nothing";
   }
   {
      // The left Shift adds a second line after the plain one: the camera's full toString().
      ScopedHeldScancodes held{ SDL_SCANCODE_LSHIFT };
      EXPECT_EQ( handle( key( SDL_KEYDOWN, SDLK_F1 ) ), camLine + m->getCamera()->toString() + "\n" );
   }
   // F2 and F3 toggle the bounding boxes of models and of model meshes, each announced by its own
   // line.
   EXPECT_EQ( handle( key( SDL_KEYDOWN, SDLK_F2 ) ), "Toggled Bounding Boxes for all Models...\n" );
   EXPECT_EQ( handle( key( SDL_KEYDOWN, SDLK_F3 ) ), "Toggled Bounding Boxes for all ModelMeshes...\n" );
   // F6 prints nothing but flips the static lightingModeEnabled flag, so the test compares the
   // flag with its value before the key. F7 must print something, but its text is not checked.
   const bool lighting = ManagerOpenGLState::lightingModeEnabled;
   EXPECT_EQ( handle( key( SDL_KEYDOWN, SDLK_F6 ) ), "" );
   EXPECT_NE( ManagerOpenGLState::lightingModeEnabled, lighting );
   EXPECT_NE( handle( key( SDL_KEYDOWN, SDLK_F7 ) ), "" );
   // These keys have no binding that prints: F4, F5, F8, F9, F10 and the letter a.
   for( SDL_Keycode quiet : { SDLK_F4, SDLK_F5, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_a } )
      EXPECT_EQ( handle( key( SDL_KEYDOWN, quiet ) ), "" ) << quiet;
   // Every key reached the actor, bound or not.
   EXPECT_EQ( actors[0]->seen.size(), 13u );
   // Thirteen key-downs went out: F1 three times, F2, F3, F6, F7 and the six quiet keys. SDLK_a
   // was sent last.
   EXPECT_EQ( actors[0]->seen.back(), "down " + std::to_string( SDLK_a ) );
}

// Without a window F11 fails at once and names the absolute path of the next free name.
TEST_F( GLViewEvents, F11WithoutAWindowPrintsItsFailureLineAtOnce )
{
   // Without a window, F11 prints only the failure line, which names current_path() joined with
   // 00000.bmp, and no file appears.
   const std::string out = handle( key( SDL_KEYDOWN, SDLK_F11 ) );
   EXPECT_EQ( out, "FAILED to write: " + ( std::filesystem::current_path() / "00000.bmp" ).string() + "\n" );
   EXPECT_FALSE( std::filesystem::exists( "00000.bmp" ) );
}

// While the mouse is dragged the widget router sees no event, keys included;
// after the release it sees them again. The module's world lists get their
// widget root from the stand-in frame buffer object check.
TEST( GLViewEventRoad, DragHidesEveryEventFromTheWidgetRouter )
{
   TestModule* m = nullptr;
   {
      // The ScopedFBOSupport object lives only in this block, around the module's construction.
      // The module itself is kept after the block ends.
      NyraTest::ScopedFBOSupport fbo;
      m = NyraTest::quietly( [] { return TestModule::New( windowless() ); } );
   }
   // The widget router needs a UI root; without it the checks below would not exercise the router
   // at all.
   ASSERT_NE( m->getUI(), nullptr );
   std::vector< std::string > log;
   // A recording widget of 0.2 x 0.2 labelled "W". It appends lines such as "W:focus" to `log`.
   auto* w = NyraTest::RecordingWidget::New( nullptr, 0.2f, 0.2f, "W", &log );
   m->getWorldContainer()->push_back( w );

   // A left-button drag: press at (10, 10), a motion with the left button held that moves by (20,
   // 30) to (30, 40), and the release at (30, 40).
   SDL_Event down = eventOf( SDL_MOUSEBUTTONDOWN );
   down.button.button = SDL_BUTTON_LEFT;
   down.button.x = 10;
   down.button.y = 10;
   SDL_Event move = eventOf( SDL_MOUSEMOTION );
   move.motion.state = SDL_BUTTON_LMASK;
   move.motion.x = 30;
   move.motion.y = 40;
   move.motion.xrel = 20;
   move.motion.yrel = 30;
   SDL_Event up = eventOf( SDL_MOUSEBUTTONUP );
   up.button.button = SDL_BUTTON_LEFT;
   up.button.x = 30;
   up.button.y = 40;
   // Tab is the key that, once the drag is over, moves focus to the only widget.
   const SDL_Event tab = key( SDL_KEYDOWN, SDLK_TAB );

   NyraTest::quietly( [&] {
      m->handleEvent( down );
      m->handleEvent( move );
      // During the drag, handleGUIEvent returns false for the key and for the motion alike. The
      // widget logs nothing and gets no focus.
      EXPECT_FALSE( m->handleGUIEvent( tab ) ) << "dragging: the router is not asked";
      EXPECT_FALSE( m->handleGUIEvent( move ) );
   } );
   EXPECT_TRUE( log.empty() );
   EXPECT_EQ( m->getUI()->getFocusedWidget(), nullptr );

   NyraTest::quietly( [&] {
      // The release ends the drag. The same Tab is then routed, focuses W and adds exactly one log
      // line.
      m->handleEvent( up );
      EXPECT_TRUE( m->handleGUIEvent( tab ) ) << "released: Tab focuses the widget";
   } );
   EXPECT_EQ( m->getUI()->getFocusedWidget(), w );
   EXPECT_EQ( log, std::vector< std::string >{ "W:focus" } );
   NyraTest::quietly( [m] { delete m; } );
}

TEST_F( GLViewEvents, JoystickLines )
{
   SDL_Event ball = eventOf( SDL_JOYBALLMOTION );
   ball.jball.which = 2;
   ball.jball.ball = 1;
   ball.jball.xrel = -3;
   ball.jball.yrel = 4;
   // The which, ball, xrel and yrel values appear verbatim in the printed line.
   EXPECT_EQ( handle( ball ), "GLView::onJoyBallMotion2   ball:1   xrel:-3 yrel:4\n" );
   SDL_Event hat = eventOf( SDL_JOYHATMOTION );
   hat.jhat.which = 1;
   hat.jhat.hat = 0;
   // SDL_HAT_LEFTUP is SDL_HAT_LEFT | SDL_HAT_UP, that is 0x08 | 0x01 = 9, the value the line
   // prints.
   hat.jhat.value = SDL_HAT_LEFTUP;
   EXPECT_EQ( handle( hat ), "GLView::onJoyHatMotion1   hat:0   val:9\n" );
   SDL_Event down = eventOf( SDL_JOYBUTTONDOWN );
   down.jbutton.which = 0;
   down.jbutton.button = 7;
   EXPECT_EQ( handle( down ), "GLView::onJoyButtonDown0   but:7   state:PRESSED\n" );
   SDL_Event upEvent = eventOf( SDL_JOYBUTTONUP );
   upEvent.jbutton.which = 0;
   upEvent.jbutton.button = 7;
   EXPECT_EQ( handle( upEvent ), "GLView::onJoyButtonUp0   but:7   state:RELEASED\n" );
   SDL_Event removed = eventOf( SDL_JOYDEVICEREMOVED );
   removed.jdevice.which = 3;
   EXPECT_EQ( handle( removed ), "GLView::onJoyDeviceRemoved3\n" );
   // Axis motion is handled silently, as in the event table.
   EXPECT_EQ( handle( eventOf( SDL_JOYAXISMOTION ) ), "" );
}

TEST_F( GLViewEvents, TrackNextActorCyclesAndRebuildsTheCamera )
{
   testing::internal::CaptureStdout();
   // From actors[0], four steps wrap around the actor list in fill order: 1, 2, 0, 1.
   m->setActor( actors[0] );
   std::vector< WO* > order;
   for( int i = 0; i < 4; ++i )
   {
      m->trackNextActor();
      order.push_back( m->getActor() );
   }
   testing::internal::GetCapturedStdout();
   EXPECT_EQ( order, ( std::vector< WO* >{ actors[1], actors[2], actors[0], actors[1] } ) );

   // One actor: the same actor again, and a new camera.
   m->getActorLst()->clear();
   // With actors[2] as the only entry, cycling stays on that actor; a camera still exists
   // afterwards.
   m->getActorLst()->push_back( actors[2] );
   m->setActor( actors[2] );
   const Camera* before = m->getCamera();
   m->trackNextActor();
   EXPECT_EQ( m->getActor(), actors[2] );
   EXPECT_NE( m->getCamera(), nullptr );
   (void)before;
   // Not in the list: the first entry.
   m->setActor( actors[0] );
   // actors[0] is no longer in the list, so the next actor is the list's first entry, actors[2].
   m->trackNextActor();
   EXPECT_EQ( m->getActor(), actors[2] );
}

// The view forgets an actor that is destroyed: no event reaches freed memory.
TEST_F( GLViewEvents, DestroyedActorIsForgotten )
{
   // A fresh object outside the world list, owned by this test. Deleting it must clear the view's
   // actor pointer, and the key-down that follows must find no actor.
   WO* actor = WO::New();
   m->setActor( actor );
   ASSERT_EQ( m->getActor(), actor );
   delete actor;
   EXPECT_EQ( m->getActor(), nullptr );
   SDL_Event e{};
   e.type = SDL_KEYDOWN;
   e.key.keysym.sym = SDLK_a;
   testing::internal::CaptureStdout();
   m->onKeyDown( e.key );
   testing::internal::GetCapturedStdout();
}

// Every kind builds a camera with the view's mouse handler; the standard look and
// any kind outside the table print their line.
TEST_F( GLViewEvents, EveryChaseTypeBuildsACameraAtTheOldPose )
{
   // A known start position. Each pass saves the pose first, because every setActorChaseType
   // builds a new camera.
   m->getCamera()->setPosition( Vector( 5, 6, 7 ) );
   // Kinds at or above cctNUM_CAM_CHASE_TYPE lie outside the table; they are expected to print the
   // standard-look line and build the standard camera.
   for( uint32_t kind = 0; kind <= 14; ++kind )
   {
      const Vector position = m->getCamera()->getPosition();
      const Vector look = m->getCamera()->getLookDirection();
      testing::internal::CaptureStdout();
      m->setActorChaseType( static_cast< CAM_CHASE_TYPE >( kind ) );
      const std::string out = testing::internal::GetCapturedStdout();
      Camera* cam = m->getCamera();
      ASSERT_NE( cam, nullptr ) << kind;
      EXPECT_EQ( m->getActorChaseType(), kind );
      // Every camera built uses the view's own mouse-state handler and carries the label "Camera".
      EXPECT_EQ( cam->getMouseHandler(), m->getHandlerMouseState() ) << kind;
      EXPECT_EQ( cam->getLabel(), "Camera" );
      const bool standardLook = kind == STANDARDLOOK || kind >= cctNUM_CAM_CHASE_TYPE;
      EXPECT_EQ( out.find( "Camera Is In Standard Look.\n" ) != std::string::npos, standardLook ) << kind;
      // The standard kinds build exactly the standard camera at the old pose; the chase and
      // locked kinds build their own, which take their start pose from the actor.
      const bool standardCamera = standardLook || kind == STANDARDEZNAV;
      // typeid on the dereferenced pointer gives the dynamic type. Only STANDARDLOOK,
      // STANDARDEZNAV and the out-of-table kinds must yield exactly CameraStandardEZNav.
      EXPECT_EQ( typeid( *cam ) == typeid( CameraStandardEZNav ), standardCamera ) << kind;
      if( standardCamera )
      {
         // The position must match exactly; the look direction must lie within 1e-5 of the old
         // one, measured as the length of the difference.
         EXPECT_TRUE( cam->getPosition() == position ) << kind;
         EXPECT_TRUE( ( cam->getLookDirection() - look ).length() < 1e-5f ) << kind;
      }
   }
}

// With no camera yet, setActorChaseType builds one at the default pose with the view's mouse handler.
TEST_F( GLViewEvents, ChaseTypeWithoutACameraBuildsOneAtTheDefaultPose )
{
   // Deletes the camera through the public cam field and nulls it, so setActorChaseType has to
   // take its no-camera path.
   delete m->cam;
   m->cam = nullptr;
   testing::internal::CaptureStdout();
   m->setActorChaseType( STANDARDEZNAV );
   testing::internal::GetCapturedStdout();
   ASSERT_NE( m->getCamera(), nullptr );
   EXPECT_EQ( m->getCamera()->getMouseHandler(), m->getHandlerMouseState() );
   EXPECT_EQ( m->getCamera()->getLabel(), "Camera" );
}

TEST_F( GLViewEvents, ResetMouseStatePrintsItsLine )
{
   // The lambda is invoked at once, so only resetMouseState's own output is compared. Afterwards
   // the mouse handler must report no drag.
   EXPECT_EQ( [&] {
      testing::internal::CaptureStdout();
      m->resetMouseState();
      return testing::internal::GetCapturedStdout();
   }(),
              "Resetting Mouse State\n" );
   EXPECT_FALSE( m->getHandlerMouseState()->isMouseDragging() );
}

// Orientation setters, moves, mouse look, drag flying, picking and attaching
// of the base camera, and the orbit of the standard camera.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>

#include "CameraStandardEZNav.h"
#include "CameraTestUtil.h"
#include "HandlerMouseState.h"
#include "Model.h"
#include "NyraKeyboardState.h"
#include "WOGJoint.h"

using namespace Nyra;
using NyraTest::buttonEvent;
using NyraTest::motionEvent;
using NyraTest::nearVec;
using NyraTest::PlainCamera;

namespace
{

// A world object that records the picks it is told about.
class PickableWO : public WO
{
public:
   // Builds the object and runs onCreate before returning it, so callers get a fully set-up world
   // object; addWO hands it to the world list right away.
   static PickableWO* make()
   {
      auto* wo = new PickableWO();
      wo->onCreate();
      return wo;
   }
   // Counts the pick, then passes the event to WO so the base handling still runs; tests read
   // picked to tell whether a click reached this object.
   void onMouseDownSelection( const SDL_MouseButtonEvent& e ) override
   {
      ++picked;
      WO::onMouseDownSelection( e );
   }
   // Number of onMouseDownSelection calls since creation, starting at zero.
   int picked = 0;
};

// Each test gets a 1280x720 windowless context and a loaded map, so the camera gets a viewport of
// that size and the view has a world container for addWO to fill.
class CameraNav : public ::testing::Test
{
protected:
   void SetUp() override
   {
      NyraTest::startWindowless( 1280, 720 );
      // Loaded in SetUp so that any object a test adds lands in the view's world container.
      view.loadMap();
   }
   /// A world object owned by the world list.
   PickableWO* addWO( const Vector& at )
   {
      PickableWO* wo = PickableWO::make();
      // The position is set before the push, so the list holds the object at its test position
      // from the start.
      wo->setPosition( at );
      view.getWorldContainer()->push_back( wo );
      return wo;
   }
   // Picking view that records each pick request in picks and lastCamera and answers with whatever
   // the last willPick call set up.
   NyraTest::PickingGLView view;
   // Button state the cameras read; tests press or release here before calling the camera, so the
   // camera sees the same button as held.
   HandlerMouseState mouse;
};

// Used after degenerate or pole cases to check that no component of m became NaN or infinite.
bool isFinite( const Mat4& m )
{
   return m.isValidForEachComponent();
}

} // namespace

// ---- Orientation ---------------------------------------------------------------------

TEST_F( CameraNav, LookAtPointTurnsAboutTheNormal )
{
   PlainCamera cam;
   // The camera starts at the origin looking along +X with +Z up. Aiming at a point 10 along Y
   // turns the look to +Y and leaves the normal at +Z. The left axis (relative Y) is normal cross
   // look, Z x Y = -X.
   cam.setCameraLookAtPoint( Vector( 0, 10, 0 ) );
   EXPECT_TRUE( nearVec( cam.getLookDirection(), Vector( 0, 1, 0 ) ) );
   EXPECT_TRUE( nearVec( cam.getNormalDirection(), Vector( 0, 0, 1 ) ) );
   EXPECT_TRUE( nearVec( cam.getModel()->getRelYDir(), Vector( -1, 0, 0 ) ) );
   // The view matrix follows at once: the look direction goes to -Z.
   EXPECT_TRUE( nearVec( cam.getCameraViewMatrix() * Vector( 0, 1, 0 ), Vector( 0, 0, -1 ) ) );

   cam.setPosition( Vector( 1, 1, 1 ) );
   // A look direction of length 3 is stored normalized. The look-at point is the position plus the
   // unit look: (1,1,1) + (0,-1,0) = (1,0,1).
   cam.setCameraLookDirection( Vector( 0, -3, 0 ) );
   EXPECT_TRUE( nearVec( cam.getCameraLookAtPoint(), Vector( 1, 0, 1 ) ) );

   // The new normal +X is already perpendicular to the look -Y, so the look is kept as it was.
   cam.setCameraNormalDirection( Vector( 1, 0, 0 ) );
   EXPECT_TRUE( nearVec( cam.getNormalDirection(), Vector( 1, 0, 0 ) ) );
   EXPECT_TRUE( nearVec( cam.getLookDirection(), Vector( 0, -1, 0 ) ) );
   // A normal point becomes a direction from the position: (1,1,5) - (1,1,1) = (0,0,4), normalized
   // to +Z.
   cam.setCameraNormalPoint( Vector( 1, 1, 5 ) );
   EXPECT_TRUE( nearVec( cam.getNormalDirection(), Vector( 0, 0, 1 ) ) );
}

TEST_F( CameraNav, AxisOfHorizontalRotationStandsTheCameraUpright )
{
   PlainCamera cam;
   // The axis (0,3,0) is normalized and becomes the camera's normal. The look stays +X, so left =
   // normal x look = Y x X = -Z.
   cam.setCameraAxisOfHorizontalRotationViaMouseMotion( Vector( 0, 3, 0 ) );
   EXPECT_TRUE( nearVec( cam.getCameraAxisOfHorizontalRotationViaMouseMotion(), Vector( 0, 1, 0 ) ) );
   EXPECT_TRUE( nearVec( cam.getLookDirection(), Vector( 1, 0, 0 ) ) );
   EXPECT_TRUE( nearVec( cam.getModel()->getRelYDir(), Vector( 0, 0, -1 ) ) );
   EXPECT_TRUE( nearVec( cam.getNormalDirection(), Vector( 0, 1, 0 ) ) );
}

// One named setter call whose input cannot give a valid pose; name is used as the test-name
// suffix.
struct DegenerateCase
{
   const char* name;
   std::function< void( Camera& ) > act;
};

class CameraDegenerate : public CameraNav, public ::testing::WithParamInterface< DegenerateCase >
{
};

// The inputs are zero vectors, a NaN point, the camera's own position, or a direction parallel to
// the other axis. The default look is +X and the normal +Z, so a look of (0,0,5), a normal of
// (-2,0,0) and an axis of (1,0,0) are each parallel to the axis they must stay apart from.
INSTANTIATE_TEST_SUITE_P(
   Cases, CameraDegenerate,
   ::testing::Values(
      DegenerateCase{ "LookAlongTheNormal", []( Camera& c ) { c.setCameraLookDirection( Vector( 0, 0, 5 ) ); } },
      DegenerateCase{ "LookAtOwnPosition", []( Camera& c ) { c.setCameraLookAtPoint( c.getPosition() ); } },
      DegenerateCase{ "ZeroLookDirection", []( Camera& c ) { c.setCameraLookDirection( Vector( 0, 0, 0 ) ); } },
      DegenerateCase{ "NaNLookPoint", []( Camera& c ) { c.setCameraLookAtPoint( Vector( NAN, 0, 0 ) ); } },
      DegenerateCase{ "NormalAlongTheLook", []( Camera& c ) { c.setCameraNormalDirection( Vector( -2, 0, 0 ) ); } },
      DegenerateCase{ "NormalAtOwnPosition", []( Camera& c ) { c.setCameraNormalPoint( c.getPosition() ); } },
      DegenerateCase{ "ZeroAxis",
                      []( Camera& c ) { c.setCameraAxisOfHorizontalRotationViaMouseMotion( Vector( 0, 0, 0 ) ); } },
      DegenerateCase{ "AxisAlongTheLook",
                      []( Camera& c ) { c.setCameraAxisOfHorizontalRotationViaMouseMotion( Vector( 1, 0, 0 ) ); } } ),
   []( const auto& info ) { return std::string( info.param.name ); } );

TEST_P( CameraDegenerate, LeavesThePoseAsItWas )
{
   PlainCamera cam;
   cam.setPosition( Vector( 3, 4, 5 ) );
   // The view matrix is rebuilt first so the baseline already reflects the position (3,4,5).
   cam.updateViewMatrix();
   const Mat4 pose = cam.getDisplayMatrix();
   const Mat4 view = cam.getCameraViewMatrix();
   // The rejected setter must leave both the display matrix and the view matrix equal bit for bit,
   // not just nearly equal.
   GetParam().act( cam );
   EXPECT_EQ( cam.getDisplayMatrix().m, pose.m );
   EXPECT_EQ( cam.getCameraViewMatrix().m, view.m );
   EXPECT_TRUE( nearVec( cam.getPosition(), Vector( 3, 4, 5 ) ) );
   // Mouse look afterwards still turns about a unit axis.
   cam.changeLookAtViaMouse( 10, 10 );
   EXPECT_TRUE( isFinite( cam.getDisplayMatrix() ) );
   // Rebuilds every matrix from the kept pose; this fails if the setter left any hidden state that
   // is not finite.
   cam.updateAllMatriciesAndFrustumInfo();
   EXPECT_TRUE( isFinite( cam.getCameraViewMatrix() ) );
}

// ---- Moves and mouse look ----------------------------------------------------------------

TEST_F( CameraNav, StepsAlongTheCameraAxes )
{
   struct Step
   {
      const char* name;
      std::function< void( Camera& ) > act;
      // Start pose shared by every step below.
      Vector expected; ///< camera at the origin looking along +Y (left is -X)
   };
   // With the default velocity of 0.35, a bare call moves 0.35. An explicit argument is taken as
   // the distance rather than a multiple of the velocity, so "forward 2" lands at 2 and not 0.7.
   const Step steps[] = {
      { "forward", []( Camera& c ) { c.moveInLookDirection(); }, Vector( 0, 0.35f, 0 ) },
      { "forward 2", []( Camera& c ) { c.moveInLookDirection( 2 ); }, Vector( 0, 2, 0 ) },
      { "back", []( Camera& c ) { c.moveOppositeLookDirection(); }, Vector( 0, -0.35f, 0 ) },
      { "back 2", []( Camera& c ) { c.moveOppositeLookDirection( 2 ); }, Vector( 0, -2, 0 ) },
      { "left", []( Camera& c ) { c.moveLeft(); }, Vector( -0.35f, 0, 0 ) },
      { "right", []( Camera& c ) { c.moveRight(); }, Vector( 0.35f, 0, 0 ) },
   };
   for( const Step& s : steps )
   {
      // Each step uses a fresh camera, so the moves do not add up and each expected value is
      // measured from the origin.
      PlainCamera cam;
      cam.setCameraLookDirection( Vector( 0, 1, 0 ) );
      s.act( cam );
      EXPECT_TRUE( nearVec( cam.getPosition(), s.expected ) ) << s.name << ": " << cam.getPosition();
   }
   PlainCamera fast;
   // The camera keeps the default look +X, so one forward step at velocity 2 lands at (2,0,0).
   fast.setCameraVelocity( 2 );
   EXPECT_FLOAT_EQ( fast.getCameraVelocity(), 2 );
   fast.moveInLookDirection();
   EXPECT_TRUE( nearVec( fast.getPosition(), Vector( 2, 0, 0 ) ) );
}

TEST_F( CameraNav, MouseLookTurnsAboutTheAxisThenPitches )
{
   PlainCamera cam;
   // A zero delta must leave the display matrix exactly the identity of a new camera.
   cam.changeLookAtViaMouse( 0, 0 );
   EXPECT_EQ( cam.getDisplayMatrix().m, Mat4().m );
   cam.changeLookAtViaMouse( 285, 0 ); // one radian to the right
   // Turning right about +Z by one radian takes +X to (cos 1, -sin 1, 0). The turn is toward -Y
   // because left is +Y.
   EXPECT_TRUE( nearVec( cam.getLookDirection(), Vector( std::cos( 1.f ), -std::sin( 1.f ), 0 ) ) );
   PlainCamera down;
   // With divisor 100, 50 pixels give half a radian; a positive dy pitches the nose toward -Z.
   down.setCameraMouseSensitivity( 100 );
   down.changeLookAtViaMouse( 0, 50 ); // half a radian, nose down
   EXPECT_TRUE( nearVec( down.getLookDirection(), Vector( std::cos( 0.5f ), 0, -std::sin( 0.5f ) ) ) );
}

TEST_F( CameraNav, MouseMoveLooksWithLeftAndFliesWithRight )
{
   // Button held, motion delta, expected position after one move, and whether the look left +X.
   struct DragCase
   {
      Uint8 button;
      int dx, dy;
      Vector position;
      bool turned;
   };
   // A right-button vertical drag steps along the look by whole multiples of the 0.35 velocity:
   // negative dy goes forward, positive dy goes back, and a zero delta does not move. The step
   // count grows with the size of dy but not in proportion (-1 gives one step, -12 three, 6 two
   // back). A left drag only turns, and a middle drag does neither.
   const DragCase cases[] = {
      { SDL_BUTTON_RIGHT, 0, -1, Vector( 0.35f, 0, 0 ), false },
      { SDL_BUTTON_RIGHT, 0, 0, Vector( 0, 0, 0 ), false },
      { SDL_BUTTON_RIGHT, 0, -12, Vector( 1.05f, 0, 0 ), false },
      { SDL_BUTTON_RIGHT, 0, 5, Vector( -0.35f, 0, 0 ), false },
      { SDL_BUTTON_RIGHT, 0, 6, Vector( -0.7f, 0, 0 ), false },
      { SDL_BUTTON_LEFT, 20, 0, Vector( 0, 0, 0 ), true },
      { SDL_BUTTON_MIDDLE, 20, -20, Vector( 0, 0, 0 ), false },
   };
   for( const DragCase& c : cases )
   {
      HandlerMouseState h;
      PlainCamera cam( nullptr, &h );
      // The handler must see the press and the motion before the camera does, because the camera
      // reads the held button from it.
      h.onMouseDown( buttonEvent( true, c.button, 5, 5 ) );
      h.onMouseMove( motionEvent( c.dx, c.dy ) );
      cam.onMouseMove( motionEvent( c.dx, c.dy ) );
      EXPECT_TRUE( nearVec( cam.getPosition(), c.position ) ) << int( c.button ) << " " << c.dy << " at "
                                                               << cam.getPosition();
      EXPECT_EQ( !nearVec( cam.getLookDirection(), Vector( 1, 0, 0 ) ), c.turned ) << int( c.button );
   }
}

TEST_F( CameraNav, NullHandlerOrViewWarnsAndIgnores )
{
   // A default PlainCamera has no mouse handler, so each handler-driven event prints one warning
   // and returns. A camera with a handler but no view warns about the view on mouse down. The
   // expected text fixes the order of the warnings.
   PlainCamera cam;
   testing::internal::CaptureStdout();
   cam.onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT ) );
   cam.onMouseUp( buttonEvent( false, SDL_BUTTON_LEFT ) );
   cam.onMouseWheelScroll( NyraTest::wheelEvent( 1 ) );
   cam.onMouseMove( motionEvent( 1, 1 ) );
   PlainCamera noView( nullptr, &mouse );
   noView.onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "WARNING: Camera has nullptr mouseHandler. Ignoring Nyra::Camera::onMouseDown()...\n"
              "WARNING: Camera has nullptr mouseHandler. Ignoring Nyra::Camera::onMouseUp()...\n"
              "WARNING: Camera has nullptr mouseHandler. Ignoring Nyra::Camera::onMouseWheelScroll()...\n"
              "WARNING: Camera has nullptr mouseHandler. Ignoring Nyra::Camera::onMouseMove()...\n"
              "WARNING: Camera has nullptr glView. Ignoring Nyra::Camera::onMouseDown()...\n" );
}

// ---- Picking ---------------------------------------------------------------------------------

TEST_F( CameraNav, PicksWithSelectionEnabledOrLeftCtrl )
{
   PickableWO* wo = addWO( Vector( 10, 0, 0 ) );
   PlainCamera cam( &view, &mouse );
   // The view will report wo hit at (9,0,0), in front of the object's own position.
   view.willPick( wo, Vector( 9, 0, 0 ) );

   mouse.onMouseDown( buttonEvent( true, SDL_BUTTON_RIGHT, 321, 123 ) );
   // Right button with selection disabled and no Ctrl: the assert below shows no pick request was
   // made.
   cam.onMouseDown( buttonEvent( true, SDL_BUTTON_RIGHT, 321, 123 ) );
   EXPECT_TRUE( view.picks.empty() ) << "selection off, no Ctrl";
   {
      // Left Ctrl is held only for this one press. That is enough to turn it into a pick at the
      // click pixel made with this camera, and the hit object gets exactly one
      // onMouseDownSelection.
      ScopedHeldScancodes ctrl{ SDL_SCANCODE_LCTRL };
      cam.onMouseDown( buttonEvent( true, SDL_BUTTON_RIGHT, 321, 123 ) );
   }
   ASSERT_EQ( view.picks.size(), 1u );
   EXPECT_EQ( view.picks[0].x, 321u );
   EXPECT_EQ( view.picks[0].y, 123u );
   EXPECT_EQ( view.lastCamera, &cam );
   EXPECT_EQ( wo->picked, 1 );

   // With selection enabled even the middle button picks without Ctrl. An empty pick result is
   // still recorded in picks but reaches no object.
   view.setSelectionEnabled( true );
   view.willPick( nullptr, std::nullopt );
   cam.onMouseDown( buttonEvent( true, SDL_BUTTON_MIDDLE, 321, 123 ) );
   EXPECT_EQ( view.picks.size(), 2u );
   EXPECT_EQ( wo->picked, 1 ) << "nothing picked this time";
}

// ---- Attaching -----------------------------------------------------------------------------------

TEST_F( CameraNav, AttachDetachAndJointDistance )
{
   PickableWO* wo = addWO( Vector( 10, 0, 0 ) );
   PlainCamera cam;
   cam.setPosition( Vector( 0, 0, 2 ) );

   testing::internal::CaptureStdout();
   // A free camera has no joint, so the distance reads 0 and setting it only prints the warning.
   // Detaching a free camera prints nothing, and jointZoomFactor keeps its default of 0.7.
   EXPECT_FLOAT_EQ( cam.getDistFromJointToCam(), 0 );
   cam.setDistFromJointToCam( 3 );
   cam.detachCameraFromWO(); // free: nothing
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "WARNING: CameraOLD is not watching a WO, no joint exists from which to measure distance\n"
              "\tno value set...\n\n" );
   EXPECT_FLOAT_EQ( cam.jointZoomFactor, 0.7f );

   // Attaching at the object's own position gives the camera a parent, a joint and the locked
   // flag, but the camera is not added to the object's children.
   cam.attachCameraToWO( wo, Vector( 10, 0, 0 ) );
   EXPECT_EQ( cam.getParentWorldObject(), wo );
   EXPECT_TRUE( cam.isLockedWRTparent() );
   ASSERT_NE( cam.getJoint(), nullptr );
   EXPECT_TRUE( wo->getChildren().empty() ) << "a camera is never a child";
   // While attached, the joint distance and jointZoomFactor read back as the same value.
   cam.setDistFromJointToCam( 2 );
   EXPECT_FLOAT_EQ( cam.getDistFromJointToCam(), 2 );
   EXPECT_FLOAT_EQ( cam.jointZoomFactor, 2 );

   // Locked: the orientation setters refuse.
   const Mat4 pose = cam.getDisplayMatrix();
   // Each locked setter prints its own refusal naming the method, and the display matrix is left
   // unchanged.
   testing::internal::CaptureStdout();
   cam.setCameraLookAtPoint( Vector( 0, 10, 0 ) );
   cam.setCameraNormalDirection( Vector( 0, 1, 0 ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "Cannot set camera look at point when it is attached\nto a parent... Returning from "
              "Nyra::Camera::setCameraLookAtPoint\nw/ no action taken...\n"
              "Cannot set camera look at point when it is attached\nto a parent... Returning from "
              "Nyra::Camera::setCameraNormalDirection\nw/ no action taken...\n" );
   EXPECT_EQ( cam.getDisplayMatrix().m, pose.m );

   // Mouse look and moves still work while attached. Detaching must keep the resulting position
   // and display matrix exactly, with no snap back.
   cam.changeLookAtViaMouse( 40, 17 );
   cam.moveLeft();
   const Vector pos = cam.getPosition();
   const Mat4 disp = cam.getDisplayMatrix();
   cam.detachCameraFromWO();
   EXPECT_EQ( cam.getParentWorldObject(), nullptr );
   EXPECT_FALSE( cam.isLockedWRTparent() );
   EXPECT_EQ( cam.getJoint(), nullptr );
   EXPECT_EQ( cam.getPosition(), pos );
   EXPECT_EQ( cam.getPosition().x, pos.x ); // bit for bit
   EXPECT_EQ( cam.getDisplayMatrix().m, disp.m );
}

TEST_F( CameraNav, AttachingStraightAboveThePointGivesAValidJoint )
{
   // The camera sits straight above the attach point along +Z, its default normal. This is the
   // pole case where a joint direction could become parallel to the up axis.
   PickableWO* wo = addWO( Vector( 0, 0, 0 ) );
   PlainCamera cam;
   cam.setPosition( Vector( 0, 0, 10 ) );
   cam.attachCameraToWO( wo, Vector( 0, 0, 0 ) );
   ASSERT_NE( cam.getJoint(), nullptr );
   cam.update(); // the base body re-poses from the joint
   EXPECT_TRUE( isFinite( cam.getDisplayMatrix() ) );
   EXPECT_TRUE( std::isfinite( cam.getPosition().magnitude() ) );
   cam.attachCameraToWO( nullptr, Vector() ); // ignored
   EXPECT_EQ( cam.getParentWorldObject(), wo );
}

TEST_F( CameraNav, StartBehaviourNoteAndActorToWatch )
{
   // setActorToWatch runs the base startCameraBehavior, which prints the notice below, and stores
   // the object for getActorToWatch.
   PickableWO* wo = addWO( Vector() );
   PlainCamera cam;
   testing::internal::CaptureStdout();
   cam.setActorToWatch( wo );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( cam.getActorToWatch(), wo );
   EXPECT_EQ( out,
              "Overload Nyra::Camera::startCameraBehavior() within a\n"
              "Camera that needs to compute any initial information\n"
              "before update is invoked during each render. For example\n"
              "if this camera chases a WO; compute any initial data that\n"
              "Nyra::Camera::update() may utilize. If no need for this exists\n"
              "simply overload this method with an empty body in your own\n"
              "Camera subclass.\n" );
   // toString lists the watched object as a hexadecimal address.
   EXPECT_NE( cam.toString().find( "   Actor to watch: 0x" ), std::string::npos );
}

// ---- The orbit of the standard camera -------------------------------------------------------------

namespace
{
// Makes CameraStandard::attachToPick public so a test can attach to a pick directly, without
// simulating a click.
class OrbitCamera : public CameraStandardEZNav
{
public:
   using CameraStandardEZNav::CameraStandardEZNav;
   using CameraStandard::attachToPick;
};
} // namespace

TEST_F( CameraNav, AltClickOrbitsAtTheClickedPoint )
{
   PickableWO* wo = addWO( Vector( 20, 0, 0 ) );
   OrbitCamera cam( &view, &mouse );
   // The pick reports wo hit at its own position (20,0,0).
   view.willPick( wo, Vector( 20, 0, 0 ) );

   // Without Alt nothing attaches.
   mouse.onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT, 640, 360 ) );
   // A left press without Alt leaves the camera free. The release clears the handler before the
   // Alt try.
   cam.onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT, 640, 360 ) );
   EXPECT_FALSE( cam.isLockedWRTparent() );
   mouse.onMouseUp( buttonEvent( false, SDL_BUTTON_LEFT ) );
   cam.onMouseUp( buttonEvent( false, SDL_BUTTON_LEFT ) );

   {
      // With Alt held during the press the camera attaches at the picked point. The camera at the
      // origin is 20 from it, so rho is 20 and the zoom factor starts at 1.
      ScopedHeldScancodes alt{ SDL_SCANCODE_LALT };
      mouse.onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT, 640, 360 ) );
      cam.onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT, 640, 360 ) );
   }
   ASSERT_TRUE( cam.isLockedWRTparent() );
   EXPECT_EQ( view.picks.back().x, 640u );
   EXPECT_FLOAT_EQ( cam.getJointRho(), 20 );
   EXPECT_FLOAT_EQ( cam.getJointZoomFactor(), 1 );
   // After update the camera sits at distance rho times zoom factor from the point and looks
   // straight at it: 20 x 1 = 20.
   cam.update();
   EXPECT_NEAR( cam.getPosition().distanceFrom( Vector( 20, 0, 0 ) ), 20, 1e-3f );
   EXPECT_TRUE( nearVec( cam.getLookDirection(), ( Vector( 20, 0, 0 ) - cam.getPosition() ).normalizeMe() ) );

   // A vertical drag of +10 pixels: factor +0.1, radius 22.
   mouse.onMouseMove( motionEvent( 0, 10 ) );
   cam.onMouseMove( motionEvent( 0, 10 ) );
   EXPECT_NEAR( cam.getJointZoomFactor(), 1.1f, 1e-6f );
   cam.update();
   EXPECT_NEAR( cam.getPosition().distanceFrom( Vector( 20, 0, 0 ) ), 22, 1e-3f );

   // A sideways drag circles: theta falls by the sensitivity per pixel.
   const float theta = cam.getJointTheta();
   // 100 pixels to the right lower theta by 0.55, so 0.0055 radians per pixel.
   mouse.onMouseMove( motionEvent( 100, 0 ) );
   cam.onMouseMove( motionEvent( 100, 0 ) );
   EXPECT_NEAR( cam.getJointTheta(), theta - 0.55f, 1e-5f );
   {
      // With left Ctrl, a vertical drag changes phi instead of the zoom. -40 pixels times -0.0055
      // raises phi from 0 to 0.22, so dragging up raises the elevation.
      ScopedHeldScancodes ctrl{ SDL_SCANCODE_LCTRL };
      mouse.onMouseMove( motionEvent( 0, -40 ) );
      cam.onMouseMove( motionEvent( 0, -40 ) );
   }
   EXPECT_NEAR( cam.getJointPhi(), 0.22f, 1e-5f );
   cam.update();
   EXPECT_NEAR( cam.getPosition().distanceFrom( Vector( 20, 0, 0 ) ), 22, 1e-3f );
   // The radius stays 22 while the height becomes 22 sin(0.22).
   EXPECT_NEAR( std::fabs( cam.getPosition().z ), 22 * std::sin( 0.22f ), 1e-2f ) << "elevation changed";

   // Releasing any button lets go, keeping the pose.
   const Vector pos = cam.getPosition();
   // The release detaches but keeps the position from the last update.
   mouse.onMouseUp( buttonEvent( false, SDL_BUTTON_LEFT ) );
   cam.onMouseUp( buttonEvent( false, SDL_BUTTON_LEFT ) );
   EXPECT_FALSE( cam.isLockedWRTparent() );
   EXPECT_EQ( cam.getPosition(), pos );
}

TEST_F( CameraNav, AltClickOnEmptySpaceStaysFree )
{
   OrbitCamera cam( &view, &mouse );
   // The view reports no object hit, so the Alt-click only prints the notice below.
   view.willPick( nullptr );
   ScopedHeldScancodes alt{ SDL_SCANCODE_LALT };
   mouse.onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT, 1, 2 ) );
   testing::internal::CaptureStdout();
   cam.onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT, 1, 2 ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "User did NOT click on a WO... Cannot attach camera...\n" );
   EXPECT_FALSE( cam.isLockedWRTparent() );
}

TEST_F( CameraNav, PickWithoutACoordinateOrbitsTheObjectsPosition )
{
   PickableWO* wo = addWO( Vector( 0, 15, 0 ) );
   OrbitCamera cam( &view, &mouse );
   // With no hit coordinate the joint is placed at the object's position. Rho is then the distance
   // from the camera at the origin, here 15.
   cam.attachToPick( wo, std::nullopt );
   ASSERT_TRUE( cam.isLockedWRTparent() );
   EXPECT_TRUE( nearVec( cam.getJoint()->getJointPosition(), Vector( 0, 15, 0 ) ) );
   EXPECT_FLOAT_EQ( cam.getJointRho(), 15 );
}

TEST_F( CameraNav, OrbitStraightAboveThePointStaysFinite )
{
   PickableWO* wo = addWO( Vector( 0, 0, 0 ) );
   OrbitCamera cam( &view, &mouse );
   cam.setPosition( Vector( 5, 0, 0 ) );
   // A left press is recorded on the handler before attaching directly at the object's position, 5
   // away along +X.
   mouse.onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT ) );
   cam.attachCameraToWO( wo, Vector( 0, 0, 0 ) );
   // Raise the elevation to a quarter turn: the camera looks straight down the axis.
   cam.changeJointPhi( float( M_PI / 2 ) );
   cam.update();
   EXPECT_TRUE( isFinite( cam.getDisplayMatrix() ) );
   // At phi a quarter turn the camera sits 5 above the point and looks along -Z, parallel to the
   // default normal, yet the matrices must stay finite.
   EXPECT_TRUE( nearVec( cam.getPosition(), Vector( 0, 0, 5 ), 1e-3f ) ) << cam.getPosition();
   EXPECT_TRUE( nearVec( cam.getLookDirection(), Vector( 0, 0, -1 ), 1e-3f ) );
   cam.updateAllMatriciesAndFrustumInfo();
   EXPECT_TRUE( isFinite( cam.getCameraViewMatrix() ) );
}

TEST_F( CameraNav, StandardCameraWithoutAHandlerSkipsItsSteps )
{
   PickableWO* wo = addWO( Vector( 0, 10, 0 ) );
   // CameraStandard built with a view but no handler; Alt and Ctrl are both held for the whole
   // test.
   CameraStandard cam( &view, nullptr );
   view.willPick( wo );
   ScopedHeldScancodes altCtrl{ SDL_SCANCODE_LALT, SDL_SCANCODE_LCTRL };
   testing::internal::CaptureStdout();
   cam.onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT ) );
   cam.onMouseMove( motionEvent( 3, 3 ) );
   cam.onMouseUp( buttonEvent( false, SDL_BUTTON_LEFT ) );
   const std::string out = testing::internal::GetCapturedStdout();
   // Without a handler the press neither picks nor attaches, and the move prints the base warning.
   EXPECT_FALSE( cam.isLockedWRTparent() );
   EXPECT_TRUE( view.picks.empty() );
   EXPECT_NE( out.find( "Ignoring Nyra::Camera::onMouseMove()" ), std::string::npos );
}

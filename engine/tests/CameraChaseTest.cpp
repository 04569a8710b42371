// The chase and locked cameras, windowless inside the test module: each kind
// as setActorChaseType builds it and made directly; start poses, frames of
// chasing, the wheel and middle-button rules, the no-actor messages, restarts
// on setActorToWatch, the terrain floor, and what happens when the actor,
// the watched object, the parent or the terrain grid is destroyed, or the
// actor sits where no frame can be built.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <typeinfo>
#include <vector>

#include "CameraChaseActorAbsNormal.h"
#include "CameraChaseActorHelicopter.h"
#include "CameraChaseActorRelNormal.h"
#include "CameraChaseActorSmooth.h"
#include "CameraChaseActorSmoothLockedOffsetGlobal.h"
#include "CameraChaseActorSmoothWGS84.h"
#include "CameraChaseActorSmoothWatchActor.h"
#include "CameraChaseActorSmoothWatchActorRelNormal.h"
#include "CameraChaseActorStationary.h"
#include "CameraLockedGlobal.h"
#include "CameraLockedRelative.h"
#include "CameraStandardEZNav.h"
#include "CameraTestUtil.h"
#include "HandlerMouseState.h"
#include "MGL.h"
#include "Model.h"
#include "NyraKeyboardState.h"
#include "NyraTestModule.h"
#include "NyraTestUtil.h"
#include "WOGridECEF.h"
#include "WorldContainer.h"

using namespace Nyra;
using NyraTest::buttonEvent;
using NyraTest::motionEvent;
using NyraTest::nearVec;
using NyraTest::TestModule;
using NyraTest::wheelEvent;

namespace
{

// The float pi used for turns and the helicopter's phase.
constexpr float kPi = std::numbers::pi_v< float >;
// Chase cameras are expected to sit four box lengths in X behind the actor, so this box puts them
// 8 back. An actor with no box counts as length 1, which gives 4.
const Vector kBox( 2, 1, 0.8f ); // 2 long in X: "behind" is 8 units back

/// A world object with a code-built model of the given box, facing +X.
WO* makeActor( const Vector& position, const Vector& box = kBox )
{
   // The static_cast below assumes the default model of WO::New is an MGL.
   WO* wo = WO::New();
   static_cast< MGL* >( wo->getModel() )->setBoundingBox( box );
   wo->setPosition( position );
   return wo;
}

/// A world object whose model is made from a file that has not arrived yet (no box).
WO* makeUnloadedActor( const Vector& position )
{
   WO* wo = WO::New();
   // Swapping in Model::New leaves the actor with no bounding box.
   wo->setModel( Model::New( wo ) );
   wo->setPosition( position );
   return wo;
}

// Passes only if all 16 display matrix entries and the position are finite; used after setups that
// give the camera no usable frame.
bool finitePose( Camera& cam )
{
   const Mat4& d = cam.getDisplayMatrix();
   for( int i = 0; i < 16; ++i )
      if( !std::isfinite( d[i] ) )
         return false;
   const Vector p = cam.getPosition();
   return std::isfinite( p.x ) && std::isfinite( p.y ) && std::isfinite( p.z );
}

// Compares each of the 16 entries within tol.
bool sameMatrix( const Mat4& a, const Mat4& b, float tol = 1e-5f )
{
   for( int i = 0; i < 16; ++i )
      if( std::fabs( a[i] - b[i] ) > tol )
         return false;
   return true;
}

// The exact text a chase camera prints when it starts with neither a watched actor nor a view
// actor; only the class line varies by kind.
std::string noActorLines( const std::string& classLine )
{
   return "No actor has been specified to watch, so defaulting to\n"
          "glView's current actor; however,\n"
          "glView->getActor() returned NULL. No current Actor set.\n" +
          classLine + "Not starting to chase current actor; returning prematurely.\n";
}

// Counts non-overlapping occurrences, because each search resumes just past the previous match.
size_t count( const std::string& text, const std::string& part )
{
   size_t n = 0;
   for( size_t at = text.find( part ); at != std::string::npos; at = text.find( part, at + part.size() ) )
      ++n;
   return n;
}

// The first line of the note from the base Camera::startCameraBehavior; kinds that lack their own
// start print it.
const std::string kBaseNoteFirstLine = "Overload Nyra::Camera::startCameraBehavior() within a\n";

// Open to the tests: the protected state the Parts' edge cases name.
struct OpenSmooth : CameraChaseActorSmooth
{
   using CameraChaseActorSmooth::CameraChaseActorSmooth;
   using CameraChaseActorSmooth::chaseModeCurCamPos;
};
// Exposes paramTime so a test can set where on its circle the helicopter is.
struct OpenHelicopter : CameraChaseActorHelicopter
{
   using CameraChaseActorHelicopter::CameraChaseActorHelicopter;
   using CameraChaseActorHelicopter::paramTime;
};

// The module with no actor; tests add actors through the world list.
class ChaseCamera : public ::testing::Test
{
protected:
   // A module with no window, so cameras update without any GL context.
   void SetUp() override { m = TestModule::New( { "{createwindow=0}" } ); }
   void TearDown() override { delete m; }

   /// An actor the world list owns.
   WO* addActor( const Vector& position, const Vector& box = kBox )
   {
      // Once the world list holds the actor it owns it, so tests never delete these actors.
      WO* wo = makeActor( position, box );
      m->getWorldContainer()->push_back( wo );
      return wo;
   }
   HandlerMouseState* mouse() { return m->getHandlerMouseState(); }
   Camera& cam() { return *m->getCamera(); }
   /// The camera of `type` for the current actor, output swallowed.
   Camera& build( CAM_CHASE_TYPE type )
   {
      // setActorChaseType replaces the module's camera; its start messages are captured and thrown
      // away.
      testing::internal::CaptureStdout();
      m->setActorChaseType( type );
      testing::internal::GetCapturedStdout();
      return cam();
   }
   void frames( Camera& c, int n )
   {
      for( int i = 0; i < n; ++i )
         c.update();
   }

   NyraTest::ScopedTempDir dir;
   TestModule* m = nullptr;
};

} // namespace

// ---- The factory ------------------------------------------------------------------------------

TEST_F( ChaseCamera, SetActorChaseTypeBuildsTheCameraOfEachKind )
{
   struct Row
   {
      CAM_CHASE_TYPE type;
      std::function< bool( Camera* ) > isKind;
   };
   // A generic lambda builds a dynamic_cast predicate for any camera type. The rows that use
   // typeid instead demand the exact type, not a derived one.
   auto is = []< typename T >( T* ) { return []( Camera* c ) { return dynamic_cast< T* >( c ) != nullptr; }; };
   const Row rows[] = {
      { HELICOPTERLOOK, is( ( CameraChaseActorHelicopter* )nullptr ) },
      { STATIONARYLOOK, is( ( CameraChaseActorStationary* )nullptr ) },
      { CHASEACTORLOOK, is( ( CameraChaseActorAbsNormal* )nullptr ) },
      { CHASEACTORLOOK2, []( Camera* c ) { return typeid( *c ) == typeid( CameraChaseActorSmooth ); } },
      { CHASEACTORLOOK3, is( ( CameraChaseActorRelNormal* )nullptr ) },
      { CHASEACTORLOOK4, []( Camera* c ) { return typeid( *c ) == typeid( CameraChaseActorSmoothWatchActor ); } },
      { CHASEACTORLOOK5, is( ( CameraChaseActorSmoothWatchActorRelNormal* )nullptr ) },
      { CHASEACTORLOOK6, is( ( CameraChaseActorSmoothLockedOffsetGlobal* )nullptr ) },
      { LOCKEDGLOBAL, []( Camera* c ) { return typeid( *c ) == typeid( CameraLockedGlobal ); } },
      { LOCKEDRELATIVE, is( ( CameraLockedRelative* )nullptr ) },
      { cctCameraChaseActorSmoothWGS84, is( ( CameraChaseActorSmoothWGS84* )nullptr ) },
      { STANDARDEZNAV, is( ( CameraStandardEZNav* )nullptr ) },
      { STANDARDLOOK, is( ( CameraStandardEZNav* )nullptr ) },
   };
   // An actor is set first so that every kind starts on it rather than on the no-actor path.
   m->setActor( addActor( Vector( 1, 2, 3 ) ) );
   for( const Row& row : rows )
   {
      Camera& c = build( row.type );
      EXPECT_TRUE( row.isKind( &c ) ) << "type " << row.type;
      // Every kind gets the module's mouse handler and the label "Camera".
      EXPECT_EQ( c.getMouseHandler(), mouse() );
      EXPECT_EQ( c.getLabel(), "Camera" );
   }
   // Both locked kinds start with the offset (0, 0, -1); the relative one is read through the
   // CameraLockedGlobal interface.
   EXPECT_EQ( static_cast< CameraLockedGlobal& >( build( LOCKEDGLOBAL ) ).getOffset(), Vector( 0, 0, -1 ) );
   EXPECT_EQ( static_cast< CameraLockedGlobal& >( build( LOCKEDRELATIVE ) ).getOffset(), Vector( 0, 0, -1 ) );
}

// ---- Start poses -------------------------------------------------------------------------------

TEST_F( ChaseCamera, AbsNormalStartsEightBehindOnAJointAndRidesWithTheActor )
{
   WO* actor = addActor( Vector( 5, 3, 1 ) );
   m->setActor( actor );
   Camera& c = build( CHASEACTORLOOK );
   EXPECT_EQ( c.getParentWorldObject(), actor );
   EXPECT_TRUE( c.isLockedWRTparent() );
   // Actor (5, 3, 1) with a box 2 long: 8 back along -X gives (-3, 3, 1).
   EXPECT_TRUE( nearVec( c.getPosition(), Vector( -3, 3, 1 ) ) ) << c.getPosition();

   c.update();
   EXPECT_TRUE( nearVec( c.getPosition(), Vector( -3, 3, 1 ) ) ) << c.getPosition();
   EXPECT_TRUE( nearVec( c.getLookDirection(), Vector( 1, 0, 0 ) ) ) << "looks at the actor, level";
   EXPECT_TRUE( nearVec( c.getNormalDirection(), Vector( 0, 0, 1 ) ) );

   // The joint carries the camera: the actor moves and turns a quarter left.
   actor->setPosition( Vector( 15, 3, 1 ) );
   // A quarter turn about Z makes the actor face +Y, so behind is -Y. After the move to (15, 3, 1)
   // the joint puts the camera at (15, -5, 1), looking +Y.
   actor->rotateAboutGlobalZ( kPi / 2 );
   frames( c, 3 );
   EXPECT_TRUE( nearVec( c.getPosition(), Vector( 15, -5, 1 ) ) ) << c.getPosition();
   EXPECT_TRUE( nearVec( c.getLookDirection(), Vector( 0, 1, 0 ) ) ) << c.getLookDirection();
   EXPECT_TRUE( nearVec( c.getNormalDirection(), Vector( 0, 0, 1 ) ) );
}

TEST_F( ChaseCamera, SmoothStartsOnAJointEightBehindAndSwungUp )
{
   WO* actor = addActor( Vector( 0, 0, 0 ) );
   // Ratio 1: the camera jumps to the target, the point that rides with the actor.
   OpenSmooth c( m, mouse() );
   // Ratio 1 makes the first step land exactly on the target.
   c.setChaseModeVelocityRatio( 1 );
   c.setActorToWatch( actor );
   EXPECT_EQ( c.getParentWorldObject(), actor );
   EXPECT_TRUE( c.isLockedWRTparent() );
   // The target is 8 back, swung up by pi/8: (-8 cos(pi/8), 0, 8 sin(pi/8)), about (-7.39, 0,
   // 3.06).
   const Vector target( -8 * std::cos( kPi / 8 ), 0, 8 * std::sin( kPi / 8 ) );
   EXPECT_TRUE( nearVec( c.getPosition(), target, 1e-3f ) ) << c.getPosition();
   EXPECT_TRUE( nearVec( c.getLookDirection(), Vector( 1, 0, 0 ) ) ) << "a level look toward the actor";
   EXPECT_TRUE( nearVec( c.getNormalDirection(), Vector( 0, 0, 1 ) ) );

   // Through the factory the start keeps the smoothing: one frame of 3 % from where
   // the previous camera was (the origin, the actor's own position, raised to its height).
   m->setActor( actor );
   // The factory keeps the default ratio 0.03 and starts from the previous camera at the origin,
   // so one step covers 3 % and the camera lands at target * 0.03.
   Camera& viaView = build( CHASEACTORLOOK2 );
   EXPECT_TRUE( nearVec( viaView.getPosition(), target * 0.03f, 1e-3f ) ) << viaView.getPosition();
}

TEST_F( ChaseCamera, SmoothCoversItsRatioOfTheGapEachFrame )
{
   WO* actor = addActor( Vector( 0, 0, 0 ) );
   OpenSmooth c( m, mouse() );
   c.setChaseModeVelocityRatio( 1 );
   c.setActorToWatch( actor );
   // The target is recorded with ratio 1 before the ratio drops to the default 0.03.
   const Vector target = c.getPosition();
   c.setChaseModeVelocityRatio( 0.03f );

   // Placed 10 off in y, one update covers 0.03 * 10 = 0.3 of the gap and leaves 9.7.
   c.chaseModeCurCamPos = target + Vector( 0, 10, 0 );
   c.update();
   EXPECT_TRUE( nearVec( c.getPosition(), target + Vector( 0, 9.7f, 0 ), 1e-4f ) ) << c.getPosition();

   testing::internal::CaptureStdout();
   // One wheel step up adds 0.05, so 0.03 becomes 0.08, and a gap of 10 shrinks to 9.2 in one
   // frame.
   c.onMouseWheelScroll( wheelEvent( 1 ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Camera ratio is 0.08...\n" );
   c.chaseModeCurCamPos = target + Vector( 0, 10, 0 );
   c.update();
   EXPECT_TRUE( nearVec( c.getPosition(), target + Vector( 0, 9.2f, 0 ), 1e-4f ) ) << c.getPosition();

   // Ratio 0 holds the camera; the height floor still applies.
   testing::internal::CaptureStdout();
   // Two steps down go from 0.08 to 0.03 and then clamp at 0, so the camera no longer moves.
   c.onMouseWheelScroll( wheelEvent( -1 ) );
   c.onMouseWheelScroll( wheelEvent( -1 ) );
   testing::internal::GetCapturedStdout();
   ASSERT_EQ( c.getChaseModeVelocityRatio(), 0.0f );
   const Vector held = c.getPosition();
   frames( c, 5 );
   EXPECT_TRUE( nearVec( c.getPosition(), held ) );
}

TEST_F( ChaseCamera, SmoothNeverSinksBelowAClimbingActor )
{
   WO* actor = addActor( Vector( 0, 0, 0 ) );
   m->setActor( actor );
   for( CAM_CHASE_TYPE type : { CHASEACTORLOOK2, CHASEACTORLOOK4, CHASEACTORLOOK5 } )
   {
      actor->setPosition( Vector( 0, 0, 0 ) );
      Camera& c = build( type );
      for( int i = 1; i <= 30; ++i )
      {
         // The actor climbs 5 per frame, and in every frame the camera must be at or above its
         // height, even though smoothing lags behind.
         actor->setPosition( Vector( 0, 0, 5.0f * i ) );
         c.update();
         ASSERT_GE( c.getPosition().z, actor->getPosition().z ) << "type " << type << " frame " << i;
      }
   }
}

TEST_F( ChaseCamera, SmoothSubclassesLookAtTheActorCentre )
{
   WO* actor = addActor( Vector( 0, 0, 0 ) );
   CameraChaseActorSmoothWatchActor watch( m, mouse() );
   watch.setChaseModeVelocityRatio( 1 );
   watch.setActorToWatch( actor );
   // WatchActor must look from its own position to the actor's centre, with zero z in its display
   // Y (left) axis, so it stays upright.
   const Vector toActor = ( actor->getPosition() - watch.getPosition() ).normalizeMe();
   EXPECT_TRUE( nearVec( watch.getLookDirection(), toActor ) ) << watch.getLookDirection();
   EXPECT_NEAR( watch.getDisplayMatrix().getY().z, 0, 1e-5f ) << "upright: the left axis stays level";
   EXPECT_GT( watch.getNormalDirection().z, 0 );

   // The RelNormal kind banks with the actor: its left axis is the actor's normal x look.
   actor->rotateAboutRelX( 0.5f );
   CameraChaseActorSmoothWatchActorRelNormal bank( m, mouse() );
   bank.setChaseModeVelocityRatio( 1 );
   bank.setActorToWatch( actor );
   const Vector l = ( actor->getPosition() - bank.getPosition() ).normalizeMe();
   const Vector n = actor->getNormalDirection().normalizeMe();
   EXPECT_TRUE( nearVec( bank.getLookDirection(), l ) );
   // For the banking kind, left = actor normal x look and up = look x left.
   EXPECT_TRUE( nearVec( bank.getDisplayMatrix().getY(), n.crossProduct( l ) ) );
   EXPECT_TRUE( nearVec( bank.getNormalDirection(), l.crossProduct( n.crossProduct( l ) ) ) );
}

TEST_F( ChaseCamera, RelNormalRidesRigidlyAtItsBodyOffset )
{
   WO* actor = addActor( Vector( 2, 0, 1 ) );
   m->setActor( actor );
   auto& c = static_cast< CameraChaseActorRelNormal& >( build( CHASEACTORLOOK3 ) );
   // -8 is four times the box's X length of 2, measured along the actor's look.
   EXPECT_FLOAT_EQ( c.getCameraOffsetFromParent(), -8 );
   EXPECT_EQ( c.getParentWorldObject(), actor );
   EXPECT_FALSE( c.isLockedWRTparent() ) << "a parent without a joint";
   // (2, 0, 1) plus 8 back along +X gives (-6, 0, 1).
   EXPECT_TRUE( nearVec( c.getPosition(), Vector( -6, 0, 1 ) ) ) << c.getPosition();

   actor->rotateAboutGlobalZ( kPi / 2 );
   actor->rotateAboutRelX( 0.3f );
   c.update();
   // Facing +Y after the quarter turn puts -8 along the look at (2, -8, 1). The roll about the
   // look axis leaves that point where it is.
   EXPECT_TRUE( nearVec( c.getPosition(), Vector( 2, -8, 1 ) ) ) << c.getPosition();
   EXPECT_TRUE( sameMatrix( c.getDisplayMatrix(), actor->getDisplayMatrix() ) ) << "shares the actor's orientation";

   // A new offset moves the camera at once, without an update: (2, -3, 1).
   c.setCameraOffsetFromParent( -3 );
   EXPECT_TRUE( nearVec( c.getPosition(), Vector( 2, -3, 1 ) ) ) << c.getPosition();
}

TEST_F( ChaseCamera, RelNormalMadeWithoutAnActorWorksOnceOneIsSet )
{
   testing::internal::CaptureStdout();
   CameraChaseActorRelNormal c( m, mouse() );
   c.startCameraBehavior();
   c.update();
   // The no-actor lines appear exactly once: at the start, and not again on update.
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              noActorLines( "CameraChaseActorRelNormal cannot track NULL actor.\n" ) );
   // Without an actor the offset keeps its default of 1 and the camera stays at the origin.
   EXPECT_FLOAT_EQ( c.getCameraOffsetFromParent(), 1 );
   EXPECT_TRUE( nearVec( c.getPosition(), Vector( 0, 0, 0 ) ) );

   WO* actor = addActor( Vector( 4, 4, 0 ) );
   c.setActorToWatch( actor );
   EXPECT_EQ( c.getParentWorldObject(), actor );
   // After the actor is set the camera sits 1 ahead of it along X, at (5, 4, 0), and follows when
   // it moves.
   EXPECT_TRUE( nearVec( c.getPosition(), Vector( 5, 4, 0 ) ) ) << c.getPosition();
   actor->setPosition( Vector( 10, 4, 0 ) );
   c.update();
   EXPECT_TRUE( nearVec( c.getPosition(), Vector( 11, 4, 0 ) ) ) << c.getPosition();
}

TEST_F( ChaseCamera, HelicopterCirclesTheActorOnceEvery270Frames )
{
   const Vector a( 3, -2, 7 );
   m->setActor( addActor( a ) );
   auto& viaView = static_cast< CameraChaseActorHelicopter& >( build( HELICOPTERLOOK ) );
   EXPECT_EQ( viaView.getParentWorldObject(), nullptr ) << "never attached";
   // Counts updates until paramTime wraps to 0; the cap of 400 stops the loop if it never wraps.
   int n = 0;
   do
   {
      viaView.update();
      ++n;
   } while( viaView.getParamTime() != 0 && n < 400 );
   // About 270 frames per circle means a step of 2 pi / 270 = pi / 135 radians.
   EXPECT_GE( n, 269 );
   EXPECT_LE( n, 271 );
   // The expected offset (27.716, 0, -11.481) has length sqrt(768.2 + 131.8) = 30, the circle's
   // radius.
   EXPECT_TRUE( nearVec( viaView.getPosition(), a + Vector( 27.716f, 0, -11.481f ), 1e-2f ) ) << viaView.getPosition();
   EXPECT_TRUE( nearVec( viaView.getLookDirection(), ( a - viaView.getPosition() ).normalizeMe() ) );

   OpenHelicopter direct( m, mouse() );
   direct.startCameraBehavior();
   // One step short of pi/2, so the next update lands on pi/2, where the camera is 30 along +Y and
   // looks back along -Y.
   direct.paramTime = kPi / 2 - kPi / 135;
   direct.update();
   EXPECT_TRUE( nearVec( direct.getPosition(), a + Vector( 0, 30, 0 ), 1e-3f ) ) << direct.getPosition();
   EXPECT_TRUE( nearVec( direct.getLookDirection(), Vector( 0, -1, 0 ) ) );

   // The helicopter ignores attachment and keeps no parent.
   direct.attachCameraToWO( m->getActor(), a );
   EXPECT_EQ( direct.getParentWorldObject(), nullptr ) << "attaching does nothing";
}

TEST_F( ChaseCamera, SmoothLockedOffsetGlobalApproachesActorPlusOffsetBySpeed )
{
   WO* actor = addActor( Vector( 10, 0, 0 ) );
   actor->rotateAboutGlobalZ( kPi / 2 ); // facing +Y: the offset turns with it
   m->setActor( actor );
   testing::internal::CaptureStdout();
   m->setActorChaseType( CHASEACTORLOOK6 );
   // This kind has no start of its own, so the base note is printed exactly once.
   EXPECT_EQ( count( testing::internal::GetCapturedStdout(), kBaseNoteFirstLine ), 1u ) << "no start of its own";
   auto& c = static_cast< CameraChaseActorSmoothLockedOffsetGlobal& >( cam() );
   EXPECT_FLOAT_EQ( c.getSpeed(), 0.03f );

   c.setOffset( Vector( -5, 0, 2 ) );
   // The offset (-5, 0, 2) turns with the actor: facing +Y, local -X is global -Y, so the target
   // is (10, 0, 0) + (0, -5, 2).
   const Vector target( 10, -5, 2 );
   c.setPosition( target + Vector( 0, 0, 10 ) );
   c.update();
   // Starting 10 above the target, speed 0.03 covers 0.3 and leaves 9.7.
   EXPECT_TRUE( nearVec( c.getPosition(), target + Vector( 0, 0, 9.7f ) ) ) << c.getPosition();
   EXPECT_TRUE( nearVec( c.getLookDirection(), ( actor->getPosition() - c.getPosition() ).normalizeMe() ) );

   c.setSpeed( 1 );
   c.update();
   EXPECT_TRUE( nearVec( c.getPosition(), target ) ) << "speed 1 keeps the camera at the offset";
   // The look runs from the target to the actor: (10, 0, 0) - (10, -5, 2) = (0, 5, -2).
   EXPECT_TRUE( nearVec( c.getLookDirection(), Vector( 0, 5, -2 ).normalizeMe() ) );

   // The speed is clamped to [0, 1].
   c.setSpeed( 7 );
   EXPECT_EQ( c.getSpeed(), 1.0f );
   c.setSpeed( -1 );
   EXPECT_EQ( c.getSpeed(), 0.0f );
   // At speed 0 the camera ignores the actor's move to (50, 0, 0).
   actor->setPosition( Vector( 50, 0, 0 ) );
   c.update();
   EXPECT_TRUE( nearVec( c.getPosition(), target ) ) << "speed 0 holds the camera";

   // Only the view's current actor counts.
   WO* other = addActor( Vector( -40, 0, 0 ) );
   c.setSpeed( 1 );
   // Watching another actor changes nothing; the camera follows the view's actor at (50, 0, 0)
   // plus the turned offset, giving (50, -5, 2).
   c.setActorToWatch( other );
   c.update();
   EXPECT_TRUE( nearVec( c.getPosition(), Vector( 50, -5, 2 ) ) ) << c.getPosition();
}

TEST_F( ChaseCamera, SmoothWGS84TargetsBehindAndAboveAndOrbitsWithTheKeys )
{
   WO* actor = addActor( Vector( 0, 0, 0 ) );
   CameraChaseActorSmoothWGS84 c( m, mouse() );
   c.setChaseModeVelocityRatio( 1 );
   c.setActorToWatch( actor );
   EXPECT_EQ( c.getParentWorldObject(), actor );
   EXPECT_FALSE( c.isLockedWRTparent() );
   // The offset is 8 back and 2.5 times the box height of 0.8 up, that is (-8, 0, 2); the pivot
   // radius starts at 8.
   EXPECT_EQ( c.getOffsetFromParent(), Vector( -8, 0, 2.5f * kBox.z ) );
   EXPECT_FLOAT_EQ( c.getPivotRadius(), 8 );
   // It has a parent but no joint, and it sits at actor plus offset.
   EXPECT_TRUE( nearVec( c.getPosition(), Vector( -8, 0, 2 ) ) ) << c.getPosition();
   EXPECT_TRUE( nearVec( c.getLookDirection(), Vector( 8, 0, -2 ).normalizeMe() ) );

   // The orbit: left Ctrl pulls the camera 0.75 of the way to radius 8 straight behind.
   c.setPosition( Vector( -8, 0, 4 ) );
   {
      // While left Ctrl is held, an update pulls the camera from (-8, 0, 4) toward (-8, 0, 0):
      // 0.75 of 4 leaves z = 1.
      ScopedHeldScancodes ctrl{ SDL_SCANCODE_LCTRL };
      c.update();
   }
   EXPECT_TRUE( nearVec( c.getPosition(), Vector( -8, 0, 1 ) ) ) << c.getPosition();

   // Drags: left Alt turns theta and scales the radius; left Ctrl alone turns phi.
   mouse()->onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT, 100, 100 ) );
   // The mouse handler must see the press and the drag (dx 10, dy 20) before the camera reads it.
   mouse()->onMouseMove( motionEvent( 10, 20, 110, 120 ) );
   c.onMouseMove( motionEvent( 10, 20, 110, 120 ) );
   EXPECT_FLOAT_EQ( c.getPivotThetaRad(), 0 ) << "no key: nothing";
   {
      ScopedHeldScancodes alt{ SDL_SCANCODE_LALT };
      c.onMouseMove( motionEvent( 10, 20, 110, 120 ) );
   }
   // With left Alt the same drag turns theta to -0.055 and grows the radius from 8 to 9.6, while
   // phi stays 0.
   EXPECT_FLOAT_EQ( c.getPivotThetaRad(), -0.055f );
   EXPECT_FLOAT_EQ( c.getPivotRadius(), 9.6f );
   EXPECT_FLOAT_EQ( c.getPivotPhiRad(), 0 );
   {
      ScopedHeldScancodes ctrl{ SDL_SCANCODE_LCTRL };
      c.onMouseMove( motionEvent( 10, 20, 110, 120 ) );
      EXPECT_FLOAT_EQ( c.getPivotPhiRad(), 0.11f );
      c.setChaseModeVelocityRatio( 0.2f );
      // At ratio 0.2, 60 frames leave 0.8^60, about 1.5e-6, of the gap. The camera is then -9.6
      // times X turned by phi about Y and then by theta about Z.
      frames( c, 60 );
      Vector v = Vector( 1, 0, 0 ).rotate( Vector( 0, 1, 0 ), 0.11f ).rotate( Vector( 0, 0, 1 ), -0.055f );
      EXPECT_TRUE( nearVec( c.getPosition(), v * -9.6f, 1e-3f ) ) << c.getPosition();
   }
   mouse()->onMouseUp( buttonEvent( false, SDL_BUTTON_LEFT ) );

   // A middle click resets the ratio and the orbit.
   testing::internal::CaptureStdout();
   // The handler registers the middle press before the camera's own handler runs.
   mouse()->onMouseDown( buttonEvent( true, SDL_BUTTON_MIDDLE ) );
   c.onMouseDown( buttonEvent( true, SDL_BUTTON_MIDDLE ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Reset Cam velocity multiplier due to middle button click...\n" );
   // The reset sets ratio 0.06, radius 10 and both angles to 0.
   EXPECT_FLOAT_EQ( c.getChaseModeVelocityRatio(), 0.06f );
   EXPECT_FLOAT_EQ( c.getPivotRadius(), 10 );
   EXPECT_FLOAT_EQ( c.getPivotThetaRad(), 0 );
   EXPECT_FLOAT_EQ( c.getPivotPhiRad(), 0 );
}

namespace
{
// The test grid: every point 250 m up, around latitude 0, longitude 0.
WOGridECEF* flatTerrain( double elevation )
{
   // Two rows of (latitude, longitude, elevation) corners spanning latitude -1..1 and longitude
   // -1..1, all at the same elevation.
   return WOGridECEF::New( { { { 1, -1, elevation }, { 1, 1, elevation } },
                             { { -1, -1, elevation }, { -1, 1, elevation } } } );
}
} // namespace

TEST_F( ChaseCamera, SmoothWGS84StaysOneMetreAboveTheTerrain )
{
   // The world's origin is (lat 0, lon 0, alt 0): local X is the altitude there.
   const VectorD origin = VectorD( 0, 0, 0 ).toECEFfromWGS84();
   WO* actor = addActor( Vector( 0, 0, 0 ) );
   WOGridECEF* grid = flatTerrain( 250 );
   m->getWorldContainer()->push_back( grid );

   CameraChaseActorSmoothWGS84 c( m, mouse() );
   c.setChaseModeVelocityRatio( 1 );
   c.setActorToWatch( actor );
   // An offset of 240 along local X puts the computed camera 10 m under the 250 m terrain.
   c.setOffsetFromParent( Vector( 240, 0, 0 ) ); // a camera computed at 240 m
   c.setStayAboveTerrain( grid, origin );
   testing::internal::CaptureStdout();
   // Each of the three frames prints the notice and lifts the camera to 251, one metre above the
   // surface.
   frames( c, 3 );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Camera is below surface, moving it up...\n"
                                                      "Camera is below surface, moving it up...\n"
                                                      "Camera is below surface, moving it up...\n" );
   EXPECT_NEAR( c.getPosition().x, 251, 1e-2 ) << c.getPosition();
   EXPECT_NEAR( c.getPosition().y, 0, 1e-2 );
   EXPECT_NEAR( c.getPosition().z, 0, 1e-2 );

   // Above the terrain, or outside the grid, the position stays as computed.
   c.setOffsetFromParent( Vector( 300, 0, 0 ) );
   testing::internal::CaptureStdout();
   c.update();
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
   EXPECT_NEAR( c.getPosition().x, 300, 1e-2 );
   c.setOffsetFromParent( Vector( 240, 0, 0 ) );
   // Moving the origin to longitude 10 puts the camera outside the grid, so it stays at 240 even
   // below 250.
   c.setStayAboveTerrain( grid, VectorD( 0, 10, 0 ).toECEFfromWGS84() ); // longitude 10: off the grid
   c.update();
   EXPECT_NEAR( c.getPosition().x, 240, 1e-2 );
}

TEST( WOGridECEFTest, CoversTheInsideStrictlyAndInterpolatesTheElevation )
{
   // Rows at latitudes 2 and 1, columns at longitudes 10, 11 and 12, each point with its
   // elevation.
   std::unique_ptr< WOGridECEF > grid( WOGridECEF::New( { { { 2, 10, 100 }, { 2, 11, 200 }, { 2, 12, 200 } },
                                                          { { 1, 10, 300 }, { 1, 11, 400 }, { 1, 12, 400 } } } ) );
   struct Row
   {
      Vector lla;
      bool covered;
      double elevation;
   } rows[] = {
      { { 1.5f, 10.5f, 0 }, true, 250 },  { { 2, 10.5f, 0 }, false, 0 },     { { 1.25f, 11.5f, 0 }, true, 350 },
      { { 1.5f, 12, 0 }, false, 0 },      { { 3, 11, 0 }, false, 0 },        { { 1.75f, 10.25f, 0 }, true, 175 },
   };
   for( const Row& r : rows )
   {
      EXPECT_EQ( grid->overTerrainLLA( r.lla ), r.covered ) << r.lla;
      EXPECT_NEAR( grid->getElevationAtLLA( r.lla ), r.elevation, 1e-3 ) << r.lla;
   }
   std::unique_ptr< WOGridECEF > line( WOGridECEF::New( { { { 1, 10, 5 }, { 1, 11, 5 } } } ) );
   // A single row spans no area, so no point lies over it.
   EXPECT_FALSE( line->overTerrainLLA( Vector( 1, 10.5f, 0 ) ) ) << "one row covers nothing";
}

TEST_F( ChaseCamera, StationaryStaysAndTurnsTowardTheActor )
{
   WO* actor = addActor( Vector( 10, 10, 0 ) );
   m->setActor( actor );
   // The stationary camera stays where the previous camera was (the origin) and only turns toward
   // the actor.
   Camera& c = build( STATIONARYLOOK );
   EXPECT_TRUE( nearVec( c.getPosition(), Vector( 0, 0, 0 ) ) );
   EXPECT_TRUE( nearVec( c.getLookDirection(), Vector( 1, 1, 0 ).normalizeMe() ) );
   actor->setPosition( Vector( 0, -10, 10 ) );
   c.update();
   EXPECT_TRUE( nearVec( c.getPosition(), Vector( 0, 0, 0 ) ) );
   EXPECT_TRUE( nearVec( c.getLookDirection(), Vector( 0, -1, 1 ).normalizeMe() ) );
   // Its up vector keeps a positive z as the look tilts.
   EXPECT_GT( c.getNormalDirection().z, 0 );

   testing::internal::CaptureStdout();
   // Attaching is refused with this message, and no parent or lock is set.
   c.attachCameraToWO( actor, actor->getPosition() );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "CamerChaseActorStationary only watches an actor. It does not follow it via\n"
              "joint attachment. Use another CameraChase type to always watch and follow an actor\n." );
   EXPECT_EQ( c.getParentWorldObject(), nullptr );
   EXPECT_FALSE( c.isLockedWRTparent() );
}

TEST_F( ChaseCamera, LockedCamerasRideAtTheirOffsetWithoutTurning )
{
   WO* actor = addActor( Vector( 10, 0, 5 ) );
   actor->rotateAboutGlobalZ( kPi / 2 ); // facing +Y
   m->setActor( actor );

   // The global offset is added in world axes; the relative one, (-5, 0, 0), is in the actor's
   // axes.
   CameraLockedGlobal global( m, mouse(), Vector( 0, 0, -1 ) );
   CameraLockedRelative relative( m, mouse(), Vector( -5, 0, 0 ) );
   const Mat4 globalTurn = global.getDisplayMatrix();
   global.update();
   relative.update();
   // Global: (10, 0, 5) + (0, 0, -1) = (10, 0, 4). Relative: 5 back along the actor's +Y look
   // gives (10, -5, 5).
   EXPECT_TRUE( nearVec( global.getPosition(), Vector( 10, 0, 4 ) ) ) << global.getPosition();
   EXPECT_TRUE( nearVec( relative.getPosition(), Vector( 10, -5, 5 ) ) ) << relative.getPosition();

   // Facing -X, the relative camera moves to (15, 0, 5). Neither camera changes its orientation.
   actor->rotateAboutGlobalZ( kPi / 2 ); // now facing -X
   global.update();
   relative.update();
   EXPECT_TRUE( nearVec( global.getPosition(), Vector( 10, 0, 4 ) ) );
   EXPECT_TRUE( nearVec( relative.getPosition(), Vector( 15, 0, 5 ) ) ) << relative.getPosition();
   EXPECT_TRUE( sameMatrix( global.getDisplayMatrix(), globalTurn ) );
   EXPECT_TRUE( sameMatrix( relative.getDisplayMatrix(), globalTurn ) );

   global.setOffset( Vector( 1, 2, 3 ) );
   global.update();
   // (10, 0, 5) + (1, 2, 3) = (11, 2, 8).
   EXPECT_TRUE( nearVec( global.getPosition(), Vector( 11, 2, 8 ) ) );

   // A left drag turns the camera; the offset stays.
   mouse()->onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT, 100, 100 ) );
   // A 57 pixel left drag turns the camera but leaves its position at actor plus offset.
   mouse()->onMouseMove( motionEvent( 57, 0, 157, 100 ) );
   global.onMouseMove( motionEvent( 57, 0, 157, 100 ) );
   global.update();
   EXPECT_FALSE( sameMatrix( global.getDisplayMatrix(), globalTurn ) );
   EXPECT_TRUE( nearVec( global.getPosition(), Vector( 11, 2, 8 ) ) );

   // Through the view: (0, 0, -1) from the actor, the old camera's orientation kept.
   Camera& viaView = build( LOCKEDRELATIVE );
   viaView.update();
   EXPECT_TRUE( nearVec( viaView.getPosition(), Vector( 10, 0, 4 ) ) ) << viaView.getPosition();
}

TEST_F( ChaseCamera, LockedCamerasWithoutAnActorStayAndPrintNothing )
{
   CameraLockedGlobal global( m, mouse(), Vector( 0, 0, -1 ) );
   CameraLockedRelative relative( m, mouse(), Vector( -5, 0, 0 ) );
   global.setPosition( Vector( 1, 2, 3 ) );
   testing::internal::CaptureStdout();
   frames( global, 3 );
   frames( relative, 3 );
   // Without an actor the locked kinds print nothing and never move.
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
   EXPECT_TRUE( nearVec( global.getPosition(), Vector( 1, 2, 3 ) ) );
   EXPECT_TRUE( nearVec( relative.getPosition(), Vector( 0, 0, 0 ) ) );
}

// ---- No actor ------------------------------------------------------------------------------------

TEST_F( ChaseCamera, WithoutAnActorEachKindSaysSoAtStartAndStandsStill )
{
   struct Row
   {
      CAM_CHASE_TYPE type;
      std::string startText; ///< what the start prints
      std::string frameText; ///< what each update prints
   };
   const std::string note = kBaseNoteFirstLine;
   const Row rows[] = {
      { CHASEACTORLOOK, noActorLines( "CameraChaseActorAbsNormal cannot track NULL actor.\n" ), "" },
      { HELICOPTERLOOK, noActorLines( "CameraChaseActorHelicopter cannot track NULL actor.\n" ), "" },
      { CHASEACTORLOOK3, noActorLines( "CameraChaseActorRelNormal cannot track NULL actor.\n" ), "" },
      { CHASEACTORLOOK2, noActorLines( "CameraChaseActorSmooth (or decendant) cannot track NULL actor.\n" ), "" },
      { CHASEACTORLOOK4, noActorLines( "CameraChaseActorSmooth (or decendant) cannot track NULL actor.\n" ), "" },
      { CHASEACTORLOOK5, noActorLines( "CameraChaseActorSmooth (or decendant) cannot track NULL actor.\n" ), "" },
      { cctCameraChaseActorSmoothWGS84,
        noActorLines( "CameraChaseActorSmoothWGS84 (or decendant) cannot track NULL actor.\n" ), "" },
      { STATIONARYLOOK, noActorLines( "CameraChaseActorStationary cannot track NULL actor.\n" ),
        noActorLines( "CameraChaseActorStationary cannot track NULL actor.\n" ) },
   };
   for( const Row& row : rows )
   {
      // The current camera is placed at (1, 2, 3) before each switch; the new one must start and
      // stay there.
      m->getCamera()->setPosition( Vector( 1, 2, 3 ) );
      testing::internal::CaptureStdout();
      m->setActorChaseType( row.type );
      const std::string start = testing::internal::GetCapturedStdout();
      EXPECT_EQ( start, row.startText ) << "type " << row.type;

      Camera& c = cam();
      const Mat4 pose = c.getDisplayMatrix();
      testing::internal::CaptureStdout();
      frames( c, 3 );
      // Only the stationary kind repeats its no-actor lines on every frame.
      EXPECT_EQ( testing::internal::GetCapturedStdout(), row.frameText + row.frameText + row.frameText )
         << "type " << row.type;
      EXPECT_TRUE( nearVec( c.getPosition(), Vector( 1, 2, 3 ) ) ) << "type " << row.type;
      EXPECT_TRUE( sameMatrix( c.getDisplayMatrix(), pose ) ) << "type " << row.type;
      EXPECT_EQ( c.getParentWorldObject(), nullptr );
   }
   // The kinds without a start of their own print the base note.
   for( CAM_CHASE_TYPE type : { CHASEACTORLOOK6, LOCKEDGLOBAL, LOCKEDRELATIVE } )
   {
      // These kinds print the base note first and never the no-actor text.
      testing::internal::CaptureStdout();
      m->setActorChaseType( type );
      frames( cam(), 3 );
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ( out.find( note ), 0u ) << "type " << type;
      EXPECT_EQ( out.find( "No actor" ), std::string::npos ) << "type " << type;
   }
}

// ---- Restarts --------------------------------------------------------------------------------------

TEST_F( ChaseCamera, SetActorToWatchRestartsTheChaseOnTheNewActor )
{
   WO* first = addActor( Vector( 0, 0, 0 ) );
   WO* second = addActor( Vector( 100, 50, 0 ) );
   m->setActor( first );
   const CAM_CHASE_TYPE followers[] = { CHASEACTORLOOK, CHASEACTORLOOK3, cctCameraChaseActorSmoothWGS84,
                                        CHASEACTORLOOK2 };
   for( CAM_CHASE_TYPE type : followers )
   {
      // Each following kind must reparent onto the new actor as soon as it is watched.
      Camera& c = build( type );
      EXPECT_EQ( c.getParentWorldObject(), first ) << "type " << type;
      c.setActorToWatch( second );
      EXPECT_EQ( c.getParentWorldObject(), second ) << "type " << type;
      EXPECT_EQ( c.getActorToWatch(), second );
      // The smooth kinds get ratio 1 so two frames reach the new target, within 10 of the new
      // actor.
      if( auto* s = dynamic_cast< CameraChaseActorSmooth* >( &c ) )
         s->setChaseModeVelocityRatio( 1 );
      if( auto* w = dynamic_cast< CameraChaseActorSmoothWGS84* >( &c ) )
         w->setChaseModeVelocityRatio( 1 );
      frames( c, 2 );
      EXPECT_LT( ( c.getPosition() - second->getPosition() ).magnitude(), 10 ) << "type " << type << c.getPosition();
   }
   // The kinds that look the actor up every frame follow the watched one.
   for( CAM_CHASE_TYPE type : { HELICOPTERLOOK, STATIONARYLOOK, LOCKEDGLOBAL } )
   {
      // These kinds read the actor on each frame; 31 allows for the helicopter's radius of 30.
      Camera& c = build( type );
      testing::internal::CaptureStdout();
      c.setActorToWatch( second );
      testing::internal::GetCapturedStdout();
      frames( c, 2 );
      if( type == STATIONARYLOOK )
         EXPECT_TRUE( nearVec( c.getLookDirection(), ( second->getPosition() - c.getPosition() ).normalizeMe() ) );
      else
         EXPECT_LT( ( c.getPosition() - second->getPosition() ).magnitude(), 31 ) << "type " << type;
   }
}

// ---- Faults mended ------------------------------------------------------------------------------

TEST_F( ChaseCamera, AnActorWhoseModelHasNotArrivedCountsAsOneLong )
{
   WO* actor = makeUnloadedActor( Vector( 0, 0, 0 ) );
   m->getWorldContainer()->push_back( actor );
   m->setActor( actor );
   // An actor with no box counts as 1 long, so the offset is -4 instead of -8.
   EXPECT_TRUE( nearVec( build( CHASEACTORLOOK ).getPosition(), Vector( -4, 0, 0 ) ) ) << cam().getPosition();
   EXPECT_FLOAT_EQ( static_cast< CameraChaseActorRelNormal& >( build( CHASEACTORLOOK3 ) ).getCameraOffsetFromParent(),
                    -4 );
   // The height term is 2.5 times a default height of 1.
   EXPECT_EQ( static_cast< CameraChaseActorSmoothWGS84& >( build( cctCameraChaseActorSmoothWGS84 ) )
                 .getOffsetFromParent(),
              Vector( -4, 0, 2.5f ) );
   // The smooth kind must still give a finite pose with no box.
   build( CHASEACTORLOOK2 ).update();
   EXPECT_TRUE( finitePose( cam() ) );
}

TEST_F( ChaseCamera, DestroyedActorWatchedObjectOrParentIsNoLongerFollowed )
{
   const CAM_CHASE_TYPE types[] = { HELICOPTERLOOK, STATIONARYLOOK, CHASEACTORLOOK,  CHASEACTORLOOK2,
                                    CHASEACTORLOOK3, CHASEACTORLOOK4, CHASEACTORLOOK5, LOCKEDGLOBAL,
                                    LOCKEDRELATIVE,  cctCameraChaseActorSmoothWGS84 };
   for( CAM_CHASE_TYPE type : types )
   {
      Camera& c = build( type );
      // This actor is owned by the test, so the test can delete it while the camera watches.
      WO* actor = makeActor( Vector( 20, 5, 3 ) ); // owned here, not by the world
      testing::internal::CaptureStdout();
      c.setActorToWatch( actor );
      frames( c, 3 );
      testing::internal::GetCapturedStdout();
      const Vector where = c.getPosition();

      // After the delete the camera must drop its watched actor, parent, lock and joint, and then
      // stay where it was.
      delete actor;
      EXPECT_EQ( c.getActorToWatch(), nullptr ) << "type " << type;
      EXPECT_EQ( c.getParentWorldObject(), nullptr ) << "type " << type;
      EXPECT_FALSE( c.isLockedWRTparent() ) << "type " << type;
      EXPECT_EQ( c.getJoint(), nullptr ) << "type " << type;
      testing::internal::CaptureStdout();
      frames( c, 3 );
      testing::internal::GetCapturedStdout();
      EXPECT_TRUE( nearVec( c.getPosition(), where ) ) << "type " << type << " stays where it was";
      EXPECT_TRUE( finitePose( c ) );
   }

   // A camera made around the view's actor as parent (not watched) also lets go.
   WO* parent = makeActor( Vector( 0, 0, 0 ) );
   m->setActor( parent );
   Camera& c = build( CHASEACTORLOOK2 );
   ASSERT_EQ( c.getParentWorldObject(), parent );
   delete parent;
   EXPECT_EQ( c.getParentWorldObject(), nullptr );
   EXPECT_EQ( c.getJoint(), nullptr );
   // The camera drops its reference on its own, but the view's actor pointer has to be cleared
   // here before the next update.
   m->setActor( nullptr ); // the view's own pointer is the application's to drop
   cam().update();
}

TEST_F( ChaseCamera, DestroyedTerrainGridIsForgotten )
{
   WO* actor = addActor( Vector( 0, 0, 0 ) );
   WOGridECEF* grid = flatTerrain( 250 );
   CameraChaseActorSmoothWGS84 c( m, mouse() );
   c.setActorToWatch( actor );
   c.setOffsetFromParent( Vector( 240, 0, 0 ) );
   c.setChaseModeVelocityRatio( 1 );
   c.setStayAboveTerrain( grid, VectorD( 0, 0, 0 ).toECEFfromWGS84() );
   // Once the grid is deleted the camera forgets it: no notice, and the camera stays at 240 below
   // the old surface.
   delete grid;
   testing::internal::CaptureStdout();
   c.update();
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
   EXPECT_NEAR( c.getPosition().x, 240, 1e-3 );
}

TEST_F( ChaseCamera, DegenerateFramesKeepAFiniteOrientation )
{
   // The actor facing straight up (the camera starts straight below it), and
   // then moved onto the camera's position.
   for( CAM_CHASE_TYPE type : { HELICOPTERLOOK, STATIONARYLOOK, CHASEACTORLOOK, CHASEACTORLOOK2, CHASEACTORLOOK3,
                                CHASEACTORLOOK4, CHASEACTORLOOK5, CHASEACTORLOOK6, LOCKEDGLOBAL, LOCKEDRELATIVE,
                                cctCameraChaseActorSmoothWGS84 } )
   {
      WO* actor = addActor( Vector( 0, 0, 20 ) );
      // Turning -pi/2 about Y makes the actor's +X look point along +Z.
      actor->rotateAboutGlobalY( -kPi / 2 ); // look +Z
      m->setActor( actor );
      Camera& c = build( type );
      if( auto* s = dynamic_cast< CameraChaseActorSmooth* >( &c ) )
         s->setChaseModeVelocityRatio( 1 );
      frames( c, 3 );
      EXPECT_TRUE( finitePose( c ) ) << "type " << type;

      // Putting the actor on the camera makes the direction to it zero; a moment later it is
      // straight above, parallel to the up axis.
      actor->setPosition( c.getPosition() );
      frames( c, 3 );
      EXPECT_TRUE( finitePose( c ) ) << "type " << type;

      actor->setPosition( c.getPosition() + Vector( 0, 0, 15 ) ); // straight above
      frames( c, 3 );
      EXPECT_TRUE( finitePose( c ) ) << "type " << type;
      // The view's actor is cleared so the next kind starts on its own actor; the old one stays in
      // the world list.
      m->setActor( nullptr );
   }
}

TEST_F( ChaseCamera, StationaryKeepsItsOrientationForAnActorStraightAboveOrOnIt )
{
   WO* actor = addActor( Vector( 0, 0, 10 ) );
   CameraChaseActorStationary c( m, mouse() );
   // The stationary kind must keep its earlier matrix when the actor is straight above it or on
   // it.
   c.setCameraLookDirection( Vector( 1, 1, 0 ) );
   const Mat4 before = c.getDisplayMatrix();
   c.setActorToWatch( actor );
   EXPECT_TRUE( sameMatrix( c.getDisplayMatrix(), before ) ) << "straight above";
   actor->setPosition( Vector( 0, 0, 0 ) );
   c.update();
   EXPECT_TRUE( sameMatrix( c.getDisplayMatrix(), before ) ) << "on the camera";
}

// ---- Wheel and middle button ----------------------------------------------------------------------

TEST_F( ChaseCamera, WheelAndMiddleButtonSetTheRatio )
{
   struct Row
   {
      float from;
      int wheel;
      float to;
   };
   // Each row sets a ratio, turns the wheel one step and expects a new ratio: steps of 0.05 for
   // the smooth kinds, clamped at 0.
   const Row smoothRows[] = { { 0.03f, -1, 0 }, { 0.03f, 1, 0.08f }, { 0, -1, 0 }, { 0, 1, 0.05f },
                              { 0.05f, -1, 0.03f } };
   // The WGS84 kind starts from 0.06 and has rows of its own.
   const Row wgsRows[] = { { 0.06f, -1, 0.01f }, { 0.06f, 1, 0.11f }, { 0, -1, 0 }, { 0.05f, -1, 0.06f } };
   for( CAM_CHASE_TYPE type : { CHASEACTORLOOK2, CHASEACTORLOOK4, CHASEACTORLOOK5 } )
   {
      auto& c = static_cast< CameraChaseActorSmooth& >( build( type ) );
      EXPECT_FLOAT_EQ( c.getChaseModeVelocityRatio(), 0.03f );
      for( const Row& r : smoothRows )
      {
         c.setChaseModeVelocityRatio( r.from );
         testing::internal::CaptureStdout();
         c.onMouseWheelScroll( wheelEvent( r.wheel ) );
         const std::string out = testing::internal::GetCapturedStdout();
         EXPECT_NEAR( c.getChaseModeVelocityRatio(), r.to, 1e-6f ) << r.from << " " << r.wheel;
         EXPECT_EQ( out.rfind( "Camera ratio is ", 0 ), 0u );
      }
      c.setChaseModeVelocityRatio( 0.5f );
      // A left click leaves the ratio alone, and a middle click resets it to 0.03.
      c.onMouseDown( buttonEvent( true, SDL_BUTTON_LEFT ) );
      EXPECT_FLOAT_EQ( c.getChaseModeVelocityRatio(), 0.5f );
      c.onMouseDown( buttonEvent( true, SDL_BUTTON_MIDDLE ) );
      EXPECT_FLOAT_EQ( c.getChaseModeVelocityRatio(), 0.03f );
   }
   auto& w = static_cast< CameraChaseActorSmoothWGS84& >( build( cctCameraChaseActorSmoothWGS84 ) );
   for( const Row& r : wgsRows )
   {
      w.setChaseModeVelocityRatio( r.from );
      testing::internal::CaptureStdout();
      w.onMouseWheelScroll( wheelEvent( r.wheel ) );
      testing::internal::GetCapturedStdout();
      EXPECT_NEAR( w.getChaseModeVelocityRatio(), r.to, 1e-6f ) << r.from << " " << r.wheel;
   }
}

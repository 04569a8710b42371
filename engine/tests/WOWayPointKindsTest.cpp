// The disc, current-actor and prism way points. In a windowless application
// module, with objects placed by hand and frames stepped one by one: disc
// crossings as a table, several activators and activators added later, the
// gates (disarmed, prerequisites), the current-actor disc's tracking and
// re-arming, the spherical current-actor order (camera, actor, activators),
// the prism's strict box and its firing and re-arming, and the reminders the
// kinds print. On GL (Xvfb, core and compatibility): the disc and the prism
// are drawn over the background without a GL error.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Axes.h"
#include "Camera.h"
#include "IndexedGeometryRectangularPrism.h"
#include "MGLWayPointDisc.h"
#include "MGLWayPointRPrism.h"
#include "ManagerLight.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerSDLTime.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "NyraGLRenderer.h"
#include "ModelViewTestUtil.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestModule.h"
#include "WayPointTestUtil.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"
#include "WOWayPointDiscCurrentActor.h"
#include "WOWayPointDiscStatic.h"
#include "WOWayPointRPrism.h"
#include "WOWayPointSphericalCurrentActor.h"
#include "WorldList.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::quietly;
using NyraTest::TestModule;

namespace
{

// Sets the milliseconds between the last two physics steps.
struct KindsPhysicsClock : ManagerSDLTime
{
   // Writes the protected static step difference of ManagerSDLTime through a subclass, so a test
   // sets how many milliseconds the next onPhysicsEngineTick sees instead of waiting for real
   // time.
   static void setDifference( uint32_t ms ) { diffSinceLastPhysicsIteration = ms; }
};

// A way point of kind `Kind` that records its firings instead of printing.
template< typename Kind >
class Recording : public Kind
{
public:
   // The only way to build a Recording, since the inherited constructors are protected; onCreate
   // runs before the pointer is returned, so tests get a finished way point.
   template< typename Arg >
   static Recording* New( const WayPointParametersBase& params, Arg arg )
   {
      auto* wp = new Recording( params, arg );
      wp->onCreate();
      return wp;
   }
   // Replaces the printed reminder with counters and takes a snapshot of the trigger count and
   // armed state while the action runs, so tests can check that the count was raised and the way
   // point disarmed before onTrigger was called.
   void onTrigger() override
   {
      ++actions;
      countDuringAction = this->isTriggered();
      armedDuringAction = this->isEnabled();
   }
   int actions = 0;
   // Stays -1 until the first action, so a test can tell a snapshot from no action at all.
   int countDuringAction = -1;
   // Starts true, so reading false proves the action ran while disarmed.
   bool armedDuringAction = true;

protected:
   using Kind::Kind;
};

using StaticDisc = Recording< WOWayPointDiscStatic >;
using ActorDisc = Recording< WOWayPointDiscCurrentActor >;
using ActorSphere = Recording< WOWayPointSphericalCurrentActor >;
using Prism = Recording< WOWayPointRPrism >;

// Way-point parameters and owned way points on the shared windowless fixture.
class WayPointKinds : public NyraTest::WayPointModuleFixture
{
protected:
   // Builds parameters on the fixture's module; the constructor takes frequency before useCamera,
   // the reverse of this helper's order, and the false in second-to-last place is the
   // run-while-paused flag that the paused tests set to true.
   WayPointParametersBase params( std::vector< WO* > activators, WayPointActivationType type = wpatREGULAR,
                                  bool useCamera = false, float frequency = 0,
                                  std::vector< WOWayPointAbstract* > prereqs = {} )
   {
      return WayPointParametersBase( module, std::move( activators ), type, frequency, useCamera, true, false,
                                     std::move( prereqs ) );
   }
   // Adds the way point to the fixture's owned list and hands back the same pointer, so a call to
   // New can be wrapped in place.
   template< typename T >
   T* own( T* wp )
   {
      owned.push_back( wp );
      return wp;
   }
   // A later test notes that a new actor makes a new camera, so any camera position must be set
   // after this call.
   void setActor( WO* actor )
   {
      quietly( [&] { module->setActor( actor ); } );
   }
   // A frame of the way point with standard output captured; returns it.
   static std::string frame( WOWayPointAbstract* wp )
   {
      testing::internal::CaptureStdout();
      wp->onUpdateWO();
      return testing::internal::GetCapturedStdout();
   }
};

} // namespace

// ---- Disc crossings -------------------------------------------------------------------------

TEST_F( WayPointKinds, AStaticDiscFiresOnEveryStepThatCrossesItsPlaneInsideTheDisc )
{
   // One row is one step of one mover from `from` to `to` against a disc of the given centre,
   // normal and radius; `fires` says whether that step alone should fire it.
   struct Case
   {
      const char* name;
      Vector centre, normal;
      float radius;
      Vector from, to;
      bool fires;
   };
   const Vector up( 0, 0, 1 );
   // Worked rows: from (1,0,-1) to (5,0,1) meets z = 0 at (3,0,0), 3 from the centre, so it misses
   // though it starts within the rim; the tilted disc's plane x + z = 5 is met by the step along x
   // at z = 5 at (0,0,5), its centre. A point exactly on the rim does not count, and a normal of
   // length 5 works like a unit one.
   const Case cases[] = {
      { "through the centre", {}, up, 2, { 0, 0, -1 }, { 0, 0, 1 }, true },
      { "through the centre, downwards", {}, up, 2, { 0, 0, 1 }, { 0, 0, -1 }, true },
      { "outside the rim (9 is not below 4)", {}, up, 2, { 3, 0, -1 }, { 3, 0, 1 }, false },
      { "exactly on the rim", {}, up, 2, { 2, 0, -1 }, { 2, 0, 1 }, false },
      { "just inside the rim", {}, up, 2, { 1.99f, 0, -1 }, { 1.99f, 0, 1 }, true },
      { "slanted: crossing point inside", {}, up, 2, { -3, 0, -1 }, { 3, 0, 1 }, true },
      { "slanted: ends inside the rim, crossing point outside", {}, up, 2, { 1, 0, -1 }, { 5, 0, 1 }, false },
      { "stays above the plane", {}, up, 2, { 0, 0, 1 }, { 0, 0, 3 }, false },
      { "starts in the plane inside the disc", {}, up, 2, { 1, 0, 0 }, { 1, 0, 2 }, true },
      { "starts in the plane outside the disc", {}, up, 2, { 5, 0, 0 }, { 5, 0, 2 }, false },
      { "ends in the plane inside the disc", {}, up, 2, { 0, 1, 2 }, { 0, 1, 0 }, true },
      { "moves within the plane", {}, up, 2, { -1, 0, 0 }, { 1, 0, 0 }, false },
      { "normal never set", {}, { 0, 0, 0 }, 2, { 0, 0, -1 }, { 0, 0, 1 }, false },
      { "a normal that is not unit", {}, { 0, 0, 5 }, 2, { 0, 0, -1 }, { 0, 0, 1 }, true },
      { "away from the origin, along x", { 10, 4, 0 }, { 1, 0, 0 }, 1, { 9, 4.5f, 0.5f }, { 11, 4.5f, 0.5f }, true },
      { "away from the origin, missing it", { 10, 4, 0 }, { 1, 0, 0 }, 1, { 9, 5.5f, 0 }, { 11, 5.5f, 0 }, false },
      { "a tilted disc", { 0, 0, 5 }, { 1, 0, 1 }, 1, { -1, 0, 5 }, { 1, 0, 5 }, true },
   };
   // Each row gets a new mover and disc, so no earlier crossing or stored position leaks into the
   // next.
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      WO* mover = object( c.from );
      StaticDisc* disc = own( StaticDisc::New( params( { mover } ), c.radius ) );
      disc->setPosition( c.centre );
      disc->setNormal( c.normal );
      // The first frame only records where the mover is; the crossing is judged from the second
      // frame's step.
      disc->onUpdateWO();
      EXPECT_EQ( disc->isTriggered(), 0 ) << "the first frame only takes the positions";
      EXPECT_EQ( disc->getPreviousPositions()[0], c.from );
      mover->setPosition( c.to );
      disc->onUpdateWO();
      EXPECT_EQ( disc->isTriggered(), c.fires ? 1 : 0 );
      EXPECT_EQ( disc->actions, disc->isTriggered() );
      EXPECT_TRUE( disc->isEnabled() ) << "never disarms itself";
      // The static disc leaves the first activator null even when it fires, unlike the disc base,
      // which reports the mover.
      EXPECT_EQ( disc->getFirstActivator(), nullptr );
      EXPECT_EQ( disc->getPreviousPositions()[0], c.to );
      disc->onUpdateWO();
      EXPECT_EQ( disc->isTriggered(), c.fires ? 1 : 0 ) << "standing still fires nothing";
   }
}

TEST_F( WayPointKinds, AStaticDiscWatchesEachActivatorAlsoThoseAddedLater )
{
   WO* a = object( { 0, 0, -1 } );
   WO* b = object( { 1, 0, -1 } );
   // The null middle entry still gets its own stored position but is never measured.
   StaticDisc* disc = own( StaticDisc::New( params( { a, nullptr, b } ), 2 ) );
   disc->setNormal( Vector( 0, 0, 1 ) );
   // getRadius reports the square of the radius given to New: 2 gives 4, while getRealRadius keeps
   // 2.
   EXPECT_EQ( disc->getRadius(), 4.0f );
   EXPECT_EQ( disc->getRealRadius(), 2.0f );
   ASSERT_EQ( disc->getPreviousPositions().size(), 3u ) << "one entry per activator";
   // Seeds the stored positions from a at (0,0,-1) and b at (1,0,-1).
   disc->onUpdateWO();

   // Both move from z -1 to +1 at distances 0 and 1 from the centre, inside the rim of 2.
   a->setPosition( Vector( 0, 0, 1 ) );
   b->setPosition( Vector( 1, 0, 1 ) );
   disc->onUpdateWO();
   EXPECT_EQ( disc->isTriggered(), 2 ) << "two activators in one frame; the null entry is skipped";
   EXPECT_EQ( disc->countDuringAction, 2 ) << "counted before the action";
   a->setPosition( Vector( 0, 0, -1 ) );
   disc->onUpdateWO();
   EXPECT_EQ( disc->isTriggered(), 3 ) << "and again on the way back";

   // An activator added on the far side: its entry starts where it is, so the
   // step of another object or from the origin is never taken for its own.
   WO* late = object( { 0.5f, 0, 7 } );
   // getActivators gives the live list; pushing into it grows the stored positions on the next
   // frame, at index 3 after a, the null entry and b.
   disc->getActivators()->push_back( late );
   disc->onUpdateWO();
   EXPECT_EQ( disc->isTriggered(), 3 );
   ASSERT_EQ( disc->getPreviousPositions().size(), 4u );
   EXPECT_EQ( disc->getPreviousPositions()[3], late->getPosition() );
   late->setPosition( Vector( 0.5f, 0, -7 ) );
   disc->onUpdateWO();
   EXPECT_EQ( disc->isTriggered(), 4 ) << "its own step crosses";

   // An entry replaced by another object starts again at that object.
   WO* replacement = object( { 0, 0, 1 } );
   ( *disc->getActivators() )[0] = replacement; // entry 0 held a's (0, 0, -1)
   // a had stood at (0,0,-1) and the replacement stands at (0,0,1), which would look like a
   // crossing; the frame instead reseeds the entry and leaves the count at 4.
   disc->onUpdateWO();
   EXPECT_EQ( disc->isTriggered(), 4 );
   EXPECT_EQ( disc->getPreviousPositions()[0], replacement->getPosition() );

   // With no activators left the stored list shrinks but keeps one entry.
   disc->getActivators()->clear();
   disc->onUpdateWO();
   EXPECT_EQ( disc->getPreviousPositions().size(), 1u ) << "never fewer than one entry";
}

TEST_F( WayPointKinds, AStaticDiscDisarmedOrHeldBackNeitherFiresNorFollows )
{
   struct Case
   {
      const char* name;
      bool disarm;
      bool prereqMet;
   };
   // Each row holds the disc back one way: disarmed with its prerequisite met, or armed with the
   // prerequisite unmet.
   const Case cases[] = {
      { "disarmed", true, true },
      { "prerequisite not met", false, false },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      // A global prism with no activators fires on its first frame, so updating it once is what
      // meets the prerequisite.
      Prism* gate = own( Prism::New( params( {}, wpatGLOBAL ), Vector( 1, 1, 1 ) ) );
      if( c.prereqMet )
         gate->onUpdateWO();
      WO* mover = object( { 0, 0, -1 } );
      StaticDisc* disc = own( StaticDisc::New( params( { mover }, wpatREGULAR, false, 0, { gate } ), 2 ) );
      disc->setNormal( Vector( 0, 0, 1 ) );
      if( c.disarm )
         disc->disable();
      mover->setPosition( Vector( 0, 0, 1 ) );
      disc->onUpdateWO();
      EXPECT_EQ( disc->isTriggered(), 0 );
      // The entry still holds the origin it had before any frame, so the held-back frame neither
      // measured nor stored the mover.
      EXPECT_EQ( disc->getPreviousPositions()[0], Vector( 0, 0, 0 ) ) << "not followed";
      disc->enable();
      // Re-arming the gate before its frame lets it fire in either row; in the disarmed row it had
      // already fired and disarmed itself.
      gate->enable();
      gate->onUpdateWO();
      disc->onUpdateWO();
      EXPECT_EQ( disc->isTriggered(), 0 ) << "its first open frame only takes the position";
      // Back from (0,0,1) to (0,0,-1) through the centre, the first step the disc measures.
      mover->setPosition( Vector( 0, 0, -1 ) );
      disc->onUpdateWO();
      EXPECT_EQ( disc->isTriggered(), 1 );
   }
}

TEST_F( WayPointKinds, TheDiscBaseFiresByTheTriggerRuleWhenAnActivatorCrossesIt )
{
   using PlainDisc = Recording< WOWayPointDisc >;
   WO* still = object( { 0.5f, 0, -1 } );
   WO* mover = object( { 0, 0, -1 } );
   module->getCamera()->setPosition( Vector( 0, 0, -1 ) );
   // The camera is switched on, but only listed activators are measured: the null entry, still at
   // (0.5,0,-1), and mover.
   PlainDisc* disc = own( PlainDisc::New( params( { nullptr, still, mover }, wpatREGULAR, true ), 2 ) );
   EXPECT_EQ( disc->getDiscNormal(), Vector( 0, 0, 1 ) ) << "the way point's normal direction";
   // Only the null entry prints in this first frame, which just records positions.
   EXPECT_EQ( frame( disc ), "NULL activator!\n" ) << "the null entry, tested as the base rule does";
   EXPECT_EQ( disc->isTriggered(), 0 );

   module->getCamera()->setPosition( Vector( 0, 0, 1 ) ); // not an activator: never measured
   mover->setPosition( Vector( 0, 0, 1 ) );
   // mover crosses z = 0 at the centre while still stays put, so the first activator is mover.
   frame( disc );
   EXPECT_EQ( disc->isTriggered(), 1 );
   EXPECT_EQ( disc->getFirstActivator(), mover );
   EXPECT_FALSE( disc->isEnabled() ) << "disarms as the base rule does";

   mover->setPosition( Vector( 0, 0, -1 ) ); // followed while disarmed
   frame( disc );
   disc->enable();
   frame( disc );
   EXPECT_EQ( disc->isTriggered(), 1 ) << "re-arming does not fire on a stale step";
}

// ---- Current-actor disc ---------------------------------------------------------------------

TEST_F( WayPointKinds, TheCurrentActorDiscFiresOnceDisarmsAndKeepsFollowingTheActor )
{
   // bystander is listed as an activator, but this kind measures only the module's actor.
   WO* bystander = object( { 0, 0, -1 } );
   ActorDisc* disc = own( ActorDisc::New( params( { bystander } ), 2 ) );
   // The plane is z = 10 with the default +Z normal; every step below is judged against it.
   disc->setPosition( Vector( 0, 0, 10 ) ); // normal direction +Z
   // Copy of the stored entries, to show that a frame with no actor changes none of them.
   const std::vector< Vector > untouched = disc->getPreviousPositions();

   struct Step
   {
      const char* name;
      Vector actorAt; // where the actor is moved before the frame
      int triggered;
      bool armed;
   };
   // Moves the actor, runs one frame and checks count, armed state and that entry 0 now holds the
   // actor's position, which is expected even while disarmed.
   auto run = [&]( const Step& s, WO* actor ) {
      SCOPED_TRACE( s.name );
      actor->setPosition( s.actorAt );
      disc->onUpdateWO();
      EXPECT_EQ( disc->isTriggered(), s.triggered );
      EXPECT_EQ( disc->isEnabled(), s.armed );
      EXPECT_EQ( disc->getPreviousPositions()[0], s.actorAt ) << "follows the actor";
   };

   bystander->setPosition( Vector( 0, 0, 20 ) );
   disc->onUpdateWO();
   EXPECT_EQ( disc->isTriggered(), 0 ) << "activators are not watched";
   EXPECT_EQ( disc->getPreviousPositions(), untouched ) << "no actor: nothing changes";

   WO* actor = object( { 0, 0, 0 } );
   setActor( actor );
   // From z 9 to 11 the actor meets the plane at (0.25,0,10), inside the rim of 2, so it fires and
   // disarms; later steps are stored but not counted until re-armed.
   const Step steps[] = {
      { "first frame with the actor", { 0, 0, 9 }, 0, true },
      { "up through the disc", { 0.5f, 0, 11 }, 1, false },
      { "back down while disarmed", { 0, 0, 9 }, 1, false },
      { "still disarmed", { 0, 0, 8 }, 1, false },
   };
   for( const Step& s : steps )
      run( s, actor );
   EXPECT_EQ( disc->getFirstActivator(), actor );
   EXPECT_EQ( disc->countDuringAction, 1 ) << "counted before the action";
   EXPECT_FALSE( disc->armedDuringAction ) << "disarmed before the action";

   disc->enable();
   // The entry already holds z 8 from the disarmed frame, so the first armed frame sees no step;
   // from 8 to 12 then crosses.
   run( { "re-armed: no stale step", { 0, 0, 8 }, 1, true }, actor );
   run( { "up through again", { 0, 0, 12 }, 2, false }, actor );

   // The timer re-arms it (frequency 100 ms).
   disc->setFrequency( 100 );
   // 101 ms is more than the 100 ms period; the prism test shows that exactly the period does not
   // re-arm.
   KindsPhysicsClock::setDifference( 101 );
   disc->onPhysicsEngineTick();
   EXPECT_TRUE( disc->isEnabled() );

   // A new actor on the far side is measured from its own position.
   WO* other = object( { 0, 0, 5 } );
   setActor( other );
   // The entry still holds the old actor's z 12; reseeding from the new actor keeps 12 to 5 from
   // counting as a crossing.
   run( { "a new actor below the disc", { 0, 0, 5 }, 2, true }, other );
   run( { "the new actor through the disc", { 0, 0, 15 }, 3, false }, other );
   EXPECT_EQ( disc->getFirstActivator(), other );
}

TEST_F( WayPointKinds, TheCurrentActorDiscUsesItsOwnNormalAndWaitsForItsPrerequisites )
{
   WO* actor = object( { -1, 0, 0 } );
   setActor( actor );
   // The gate has not fired, so the disc is held back until it does.
   Prism* gate = own( Prism::New( params( {}, wpatGLOBAL ), Vector( 1, 1, 1 ) ) );
   ActorDisc* disc = own( ActorDisc::New( params( {}, wpatREGULAR, false, 0, { gate } ), 2 ) );
   // A quarter turn about Y turns the +Z normal onto the x axis, so the plane is x = 0 through the
   // origin.
   disc->rotateAboutGlobalY( std::numbers::pi_v< float > / 2 ); // normal along x
   ASSERT_NEAR( std::fabs( disc->getNormalDirection().x ), 1.0f, 1e-6f );

   disc->onUpdateWO(); // takes the position; the prerequisite holds it back from now on
   actor->setPosition( Vector( 1, 0, 0 ) );
   // The actor crosses x = 0 at the origin, but the held-back frame neither counts nor stores it.
   disc->onUpdateWO();
   EXPECT_EQ( disc->isTriggered(), 0 );
   EXPECT_EQ( disc->getPreviousPositions()[0], Vector( -1, 0, 0 ) ) << "not followed while held back";

   gate->onUpdateWO();
   ASSERT_EQ( gate->isTriggered(), 1 );
   // The stored -1 and the actor's 1 make up the step measured now.
   disc->onUpdateWO();
   EXPECT_EQ( disc->isTriggered(), 1 ) << "the step taken while held back counts once it is free";

   disc->enable();
   // The actor moves from (1,0,0) to (1,0,5) and then to (1,0,-5), staying at x = 1.
   actor->setPosition( Vector( 1, 0, 5 ) );
   disc->onUpdateWO();
   actor->setPosition( Vector( 1, 0, -5 ) );
   disc->onUpdateWO();
   EXPECT_EQ( disc->isTriggered(), 1 ) << "a step along the disc's plane does not cross it";

   // The current-actor disc keeps the disc base's reminder.
   auto* plain = own( WOWayPointDiscCurrentActor::New( params( {} ), 1 ) );
   actor->setPosition( Vector( 0, 0, -1 ) );
   plain->onUpdateWO();
   actor->setPosition( Vector( 0, 0, 1 ) );
   EXPECT_EQ( frame( plain ), "\nThis WOWayPointDisc is a base class. onTrigger()\ndoes NOT do anything. Inherit "
                              "from it\nand overload virtual void onTrigger() to specify an action!\n" );
   EXPECT_EQ( plain->isTriggered(), 1 );
}

// ---- Spherical current actor ----------------------------------------------------------------

TEST_F( WayPointKinds, TheSphericalCurrentActorTestsCameraThenActorThenActivators )
{
   // Sentinels for `first`: the camera, the actor, a null first activator, or no firing at all.
   constexpr int kCamera = -1, kActor = -2, kNull = -3, kNone = -4;
   // `in` is the way point's centre and `out` lies 50 from it, outside the radius of 3.
   const Vector in( 50, 0, 3 ), out( 0, 0, 0 );
   struct Case
   {
      const char* name;
      WayPointActivationType type;
      bool useCamera;
      Vector camera;
      bool hasActor;
      Vector actorAt;
      std::vector< Vector > activators;
      int first; // index into activators, kCamera, kActor, kNull or kNone
      bool printsNull;
   };
   // Rows trace the order camera, actor, activators: with the actor outside, activator 1 is the
   // first inside; with no actor the null actor prints and a regular zone passes over it to
   // activator 0, while an inverse zone counts it as outside and fires with null; all inside
   // leaves an inverse zone unfired; global fires with null; an invalid type never fires.
   const Case cases[] = {
      { "actor inside", wpatREGULAR, false, out, true, in, {}, kActor, false },
      { "camera inside comes first", wpatREGULAR, true, in, true, in, { in }, kCamera, false },
      { "camera not used", wpatREGULAR, false, in, true, out, {}, kNone, false },
      { "actor before the activators", wpatREGULAR, false, out, true, in, { in }, kActor, false },
      { "actor outside: the activator", wpatREGULAR, false, out, true, out, { out, in }, 1, false },
      { "no actor: null, outside", wpatREGULAR, false, out, false, out, { in }, 0, true },
      { "inverse, no actor: fires with a null activator", wpatINVERSE, false, in, false, out, { in }, kNull, true },
      { "inverse, camera outside fires first", wpatINVERSE, true, out, false, out, {}, kCamera, false },
      { "inverse, actor outside", wpatINVERSE, true, in, true, out, {}, kActor, false },
      { "inverse, all inside", wpatINVERSE, true, in, true, in, { in }, kNone, false },
      { "global", wpatGLOBAL, false, out, true, in, {}, kNull, false },
      { "no valid type", wpatNUM_TYPES, true, in, true, in, { in }, kNone, false },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      module->getCamera()->setPosition( c.camera );
      WO* actor = nullptr;
      if( c.hasActor )
         actor = object( c.actorAt );
      // Rows without an actor pass null here.
      setActor( actor );
      module->getCamera()->setPosition( c.camera ); // a new actor makes a new camera
      std::vector< WO* > activators;
      for( const Vector& at : c.activators )
         activators.push_back( object( at ) );
      // The 5000 ms period keeps the timer out of these two frames.
      ActorSphere* wp = own( ActorSphere::New( params( activators, c.type, c.useCamera, 5000 ), 3 ) );
      wp->setPosition( in );
      // Two frames joined: the second must neither fire again nor change the count.
      const std::string printed = frame( wp ) + frame( wp );
      const bool fires = c.first != kNone;
      EXPECT_EQ( wp->isTriggered(), fires ? 1 : 0 ) << "at most once until re-armed";
      EXPECT_EQ( wp->isEnabled(), !fires );
      EXPECT_EQ( printed.find( "NULL activator!\n" ) != std::string::npos, c.printsNull ) << printed;
      if( !fires )
         continue;
      EXPECT_FALSE( wp->armedDuringAction );
      // Turns the row's sentinel into the object expected as first activator.
      WO* expected = c.first == kCamera  ? module->getCamera()
                     : c.first == kActor ? actor
                     : c.first >= 0      ? activators[static_cast< size_t >( c.first )]
                                         : nullptr;
      EXPECT_EQ( wp->getFirstActivator(), expected );
   }
}

TEST_F( WayPointKinds, TheSphericalCurrentActorPausesReArmsAndPrints )
{
   WO* actor = object( { 0, 0, 0 } );
   setActor( actor );
   // Radius 2, so getRadius reports 4; period 100 ms for the re-arm below.
   ActorSphere* wp = own( ActorSphere::New( params( {}, wpatREGULAR, false, 100 ), 2 ) );
   EXPECT_EQ( wp->getRadius(), 4.0f );
   EXPECT_NE( dynamic_cast< MGLWayPointSpherical* >( wp->getModel() ), nullptr );

   // Zero physics steps per render is what these tests treat as paused.
   module->setNumPhysicsStepsPerRender( 0 );
   wp->onUpdateWO();
   EXPECT_EQ( wp->isTriggered(), 0 ) << "paused";
   module->setNumPhysicsStepsPerRender( 1 );
   wp->onUpdateWO();
   EXPECT_EQ( wp->isTriggered(), 1 );
   // 101 ms exceeds the 100 ms period, so the tick re-arms it.
   KindsPhysicsClock::setDifference( 101 );
   wp->onPhysicsEngineTick();
   ASSERT_TRUE( wp->isEnabled() );
   wp->onUpdateWO();
   EXPECT_EQ( wp->isTriggered(), 2 ) << "fires again once re-armed";

   module->setNumPhysicsStepsPerRender( 0 );
   // The true in second-to-last place lets this way point run while paused; the printed reminder
   // proves its frame ran.
   WayPointParametersBase paused( module, {}, wpatREGULAR, 0, false, true, true, {} );
   EXPECT_EQ( frame( own( WOWayPointSphericalCurrentActor::New( paused, 1 ) ) ),
              "\nThis WOWayPointCurrentActor is a base class. onTrigger()\ndoes NOT do anything. Inherit a from "
              "WOWayPoint\nand overload virtual void onTrigger() to specify an action!\n" )
      << "runs while paused when asked to";
}

// ---- Prism ----------------------------------------------------------------------------------

TEST_F( WayPointKinds, ThePrismHoldsPointsStrictlyInsideItsAxisAlignedBox )
{
   // Sizes are full edge lengths: at centre (10,20,30) the box spans x 9..11, y 18..22 and z
   // 27..33, each end excluded.
   Prism* prism = own( Prism::New( params( {} ), Vector( 2, 4, 6 ) ) );
   prism->setPosition( Vector( 10, 20, 30 ) );
   EXPECT_EQ( prism->getSize(), Vector( 2, 4, 6 ) );
   struct Case
   {
      const char* name;
      Vector at;
      bool inside;
   };
   const Case cases[] = {
      { "centre", { 10, 20, 30 }, true },
      { "near a corner", { 10.99f, 21.99f, 32.99f }, true },
      { "on the +x face", { 11, 20, 30 }, false },
      { "on the -x face", { 9, 20, 30 }, false },
      { "on the +y face", { 10, 22, 30 }, false },
      { "on the -y face", { 10, 18, 30 }, false },
      { "on the +z face", { 10, 20, 33 }, false },
      { "on the -z face", { 10, 20, 27 }, false },
      { "beyond y only", { 10, 22.5f, 30 }, false },
      { "inside a unit cube about the origin", { 0, 0, 0 }, false },
   };
   for( bool turned : { false, true } )
      for( const Case& c : cases )
      {
         SCOPED_TRACE( std::string( c.name ) + ( turned ? ", way point turned" : "" ) );
         // activate judges one object directly and returns whether it lies inside.
         EXPECT_EQ( prism->activate( object( c.at ) ), c.inside );
         if( turned )
            continue;
         // The way point turned 0.7 rad about Z gives the same answers, since the box stays
         // axis-aligned; rotateToIdentity undoes the turn for the next row.
         prism->rotateAboutGlobalZ( 0.7f ); // the box does not turn with it
         EXPECT_EQ( prism->activate( object( c.at ) ), c.inside );
         prism->rotateToIdentity();
      }

   testing::internal::CaptureStdout();
   // A null object is reported on standard output and counts as outside.
   EXPECT_FALSE( prism->activate( nullptr ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "NULL activator!\n" );
}

TEST_F( WayPointKinds, ThePrismFiresByTheTriggerRuleAndReArms )
{
   struct Case
   {
      const char* name;
      WayPointActivationType type;
      std::vector< Vector > activators; // (1e9, 0, 0) stands for a null entry
      int first;                        // index into activators; -1 a null first activator, -2 none
      bool printsNull;
   };
   // A vector far from any box marks a row entry that becomes null.
   const Vector nullEntry( 1e9f, 0, 0 );
   // The prism stays at the origin with size 2, so the box is -1..1 on each axis; in the inverse
   // row (0,0,0) is inside and (1,0,0) lies on the face, so it counts as outside.
   const Case cases[] = {
      { "regular, the inside one", wpatREGULAR, { { 5, 0, 0 }, { 0.5f, 0, 0 } }, 1, false },
      { "regular, none inside", wpatREGULAR, { { 5, 0, 0 } }, -2, false },
      { "regular, a null entry is skipped", wpatREGULAR, { nullEntry, { 0, 0, 0 } }, 1, true },
      { "inverse, the outside one", wpatINVERSE, { { 0, 0, 0 }, { 1, 0, 0 } }, 1, false },
      { "inverse, a null entry counts as outside", wpatINVERSE, { nullEntry }, -1, true },
      { "global", wpatGLOBAL, {}, -1, false },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      std::vector< WO* > activators;
      for( const Vector& at : c.activators )
         activators.push_back( at == nullEntry ? nullptr : object( at ) );
      // Period 100 ms, for the re-arm steps below.
      Prism* prism = own( Prism::New( params( activators, c.type, false, 100 ), Vector( 2, 2, 2 ) ) );
      const std::string printed = frame( prism );
      EXPECT_EQ( printed.find( "NULL activator!\n" ) != std::string::npos, c.printsNull ) << printed;
      const bool fires = c.first != -2;
      EXPECT_EQ( prism->isTriggered(), fires ? 1 : 0 );
      EXPECT_EQ( prism->isEnabled(), !fires ) << "disarms when it fires";
      if( !fires )
         continue;
      EXPECT_EQ( prism->getFirstActivator(), c.first >= 0 ? activators[static_cast< size_t >( c.first )] : nullptr );
      // The timer reaches 100 ms, exactly the period, which does not re-arm; 1 ms more makes 101
      // and does.
      KindsPhysicsClock::setDifference( 100 );
      prism->onPhysicsEngineTick();
      frame( prism );
      EXPECT_EQ( prism->isTriggered(), 1 ) << "not yet re-armed after exactly the period";
      KindsPhysicsClock::setDifference( 1 );
      prism->onPhysicsEngineTick();
      frame( prism );
      EXPECT_EQ( prism->isTriggered(), 2 ) << "re-armed after more than the period";
   }

   // The plain prism prints its kind's reminder when its global rule fires.
   EXPECT_EQ( frame( own( WOWayPointRPrism::New( params( {}, wpatGLOBAL ), Vector( 1, 1, 1 ) ) ) ),
              "\nThis WOWayPoint is a base class. onTrigger()\ndoes NOT do anything. Inherit a from "
              "WOWayPoint\nand overload virtual void onTrigger() to specify an action!\n" );
   WO* mover = object( { 0, 0, -1 } );
   // A plain static disc prints its own shorter reminder when the mover crosses from z -1 to 1.
   auto* disc = own( WOWayPointDiscStatic::New( params( { mover } ), 1 ) );
   disc->setNormal( Vector( 0, 0, 1 ) );
   disc->onUpdateWO();
   mover->setPosition( Vector( 0, 0, 1 ) );
   EXPECT_EQ( frame( disc ), " Disc on Trigger, overload, please \n" );
}

TEST_F( WayPointKinds, TheModelsTakeTheZonesSizes )
{
   Prism* prism = own( Prism::New( params( {} ), Vector( 2, 4, 6 ) ) );
   // The prism's model is a box model, drawn translucent without writing depth.
   auto* box = dynamic_cast< MGLWayPointRPrism* >( prism->getModel() );
   ASSERT_NE( box, nullptr );
   EXPECT_EQ( prism->renderOrderType, roTRANSPARENT );
   EXPECT_FALSE( box->isUsingDepthMask() );
   ASSERT_EQ( box->getSkins().size(), 2u ) << "red regular, green inverse";
   const auto* solid = dynamic_cast< const IndexedGeometryRectangularPrism* >( box->getGeometry() );
   ASSERT_NE( solid, nullptr );
   // The geometry holds half the edge lengths (2,4,6) given to the way point.
   EXPECT_EQ( solid->getSize(), Vector( 1, 2, 3 ) ) << "half the edge lengths";
   prism->setPosition( Vector( 1, 2, 3 ) );
   prism->rotateAboutGlobalZ( 1.0f );
   const Mat4 boxAt = box->shapeMatrix().value();
   EXPECT_EQ( boxAt.getPosition(), Vector( 1, 2, 3 ) );
   // Turning the way point by 1 rad about Z moves the box with the position but leaves its x axis
   // along world x.
   EXPECT_EQ( boxAt.getX(), Vector( 1, 0, 0 ) ) << "unturned";

   StaticDisc* disc = own( StaticDisc::New( params( {} ), 3 ) );
   auto* round = dynamic_cast< MGLWayPointDisc* >( disc->getModel() );
   ASSERT_NE( round, nullptr );
   ASSERT_NE( round->getGeometry(), nullptr );
   float farthest = 0;
   // Every vertex of the disc geometry lies in its local z = 0 plane, the farthest at radius 3.
   for( GLsizei v = 0; v < round->getGeometry()->getVertexCount(); ++v )
   {
      const GLfloat* p = round->getGeometry()->getVertices() + 3 * v;
      EXPECT_EQ( p[2], 0.0f ) << "flat";
      farthest = std::max( farthest, std::hypot( p[0], p[1] ) );
   }
   EXPECT_NEAR( farthest, 3.0f, 1e-5f );
   // Without a normal there is no shape matrix, so nothing is drawn.
   EXPECT_FALSE( round->shapeMatrix().has_value() ) << "no normal, nothing drawn";
   disc->setPosition( Vector( 4, 5, 6 ) );
   // A normal of (0,3,0) is scaled to unit: the matrix's Z is (0,1,0), its X is orthogonal to it
   // and the axes are right-handed.
   disc->setNormal( Vector( 0, 3, 0 ) );
   const Mat4 discAt = round->shapeMatrix().value();
   EXPECT_EQ( discAt.getPosition(), Vector( 4, 5, 6 ) );
   EXPECT_TRUE( discAt.getZ().isEqual( Vector( 0, 1, 0 ), 1e-6f ) ) << "lies in the plane";
   EXPECT_NEAR( discAt.getX().dotProduct( discAt.getZ() ), 0.0f, 1e-6f );
   EXPECT_NEAR( discAt.getX().crossProduct( discAt.getY() ).dotProduct( discAt.getZ() ), 1.0f, 1e-6f );
}

// ---- Drawn ----------------------------------------------------------------------------------

namespace
{
// Runs the drawing test once per GL context kind, each instance named by toString.
class WayPointKindsOnContext : public ::testing::TestWithParam< GLContextKind >
{
};

INSTANTIATE_TEST_SUITE_P( Contexts, WayPointKindsOnContext,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );
} // namespace

TEST_P( WayPointKindsOnContext, TheDiscAndThePrismAreDrawnTranslucent )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ModelViewRig rig; // looking along +X at the zones at the origin
   quietly( [] { ManagerLight::init(); } );
   // No module; the run-while-paused flag is set.
   const WayPointParametersBase params( nullptr, {}, wpatREGULAR, 0, false, true, true, {} );
   std::unique_ptr< WOWayPointDiscStatic > disc( WOWayPointDiscStatic::New( params, 3 ) );
   std::unique_ptr< WOWayPointRPrism > prism( WOWayPointRPrism::New( params, Vector( 4, 4, 4 ) ) );

   // Draws only the given way point, checks for no GL error and returns the centre pixel's colour.
   auto frame = [&]( WOWayPointAbstract* wp ) {
      rig.world.clear();
      rig.world.push_back( wp );
      rig.draw();
      EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
      return NyraTest::ModelViewRig::centrePixel();
   };
   const NyraTest::RGB background = rig.clear;
   struct Case
   {
      const char* name;
      WOWayPointAbstract* wp;
      Vector discNormal;
      WayPointActivationType type;
      int channel; // 0 red, 1 green, -1 the background
   };
   // The disc is drawn from both sides: a normal toward or away from the camera shows red, while
   // edge-on or with no normal it leaves the background. The prism shows red when regular and
   // green when inverse.
   const Case cases[] = {
      { "disc facing the camera", disc.get(), { 1, 0, 0 }, wpatREGULAR, 0 },
      { "disc facing away", disc.get(), { -2, 0, 0 }, wpatREGULAR, 0 },
      { "disc edge-on", disc.get(), { 0, 0, 1 }, wpatREGULAR, -1 },
      { "disc without a normal", disc.get(), { 0, 0, 0 }, wpatREGULAR, -1 },
      { "prism, regular", prism.get(), {}, wpatREGULAR, 0 },
      { "prism, inverse", prism.get(), {}, wpatINVERSE, 1 },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      disc->setNormal( c.discNormal );
      c.wp->setActivationType( c.type );
      const auto p = frame( c.wp );
      if( c.channel < 0 )
      {
         EXPECT_EQ( p, background );
         continue;
      }
      // The expected one of red and green must exceed the other by more than 20.
      const int other = 1 - c.channel;
      EXPECT_GT( p[c.channel], p[other] + 20 ) << p[0] << " " << p[1] << " " << p[2];
      // Blue above 20 but below the background's shows the colour blended over it, not painted
      // opaque.
      EXPECT_GT( p[2], 20 ) << "blended over the background";
      EXPECT_LT( p[2], background[2] );
   }
   // A disarmed prism is not drawn.
   prism->disable();
   EXPECT_EQ( frame( prism.get() ), background ) << "hidden while disarmed";
   rig.world.clear();
   ManagerLight::shutdown();
}

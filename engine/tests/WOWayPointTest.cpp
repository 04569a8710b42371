// Way points. In a windowless application module: the trigger rule as a
// table (camera and activators, regular, inverse, global, the strict zone
// edge, the first activator, at most one firing), prerequisites, the pause,
// the re-arm timer (the physics difference set by the test, no sleeping),
// permDisable, the accessors and a module running frames with a light, a sky
// box and a way point. On GL (Xvfb, core and compatibility): the sphere reads
// back red or green over the background and is gone after firing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Axes.h"
#include "Camera.h"
#include "IndexedGeometrySphereTriStrip.h"
#include "ManagerLight.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerSDLTime.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "ModelMeshSkin.h"
#include "NyraGLRenderer.h"
#include "ModelViewTestUtil.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestModule.h"
#include "WayPointTestUtil.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"
#include "WOLight.h"
#include "WOSkyBox.h"
#include "WOWayPoint.h"
#include "WorldList.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::TestModule;

namespace
{

using NyraTest::quietly;

// Sets the milliseconds between the last two physics steps.
struct PhysicsClock : ManagerSDLTime
{
   // Lets a test set the physics step difference that onPhysicsEngineTick adds to a disarmed way
   // point's timer.
   static void setDifference( uint32_t ms ) { diffSinceLastPhysicsIteration = ms; }
};

// A spherical way point that counts its firings instead of printing.
class CountingWayPoint : public WOWayPointSpherical
{
public:
   // Constructors are inherited as protected, so this is the only way in; onCreate runs before the
   // pointer is returned.
   static CountingWayPoint* New( const WayPointParametersBase& params, float radius )
   {
      auto* wp = new CountingWayPoint( params, radius );
      wp->onCreate();
      return wp;
   }
   // Counts firings and records whether the way point was already disarmed when the action ran.
   void onTrigger() override
   {
      ++actions;
      armedDuringAction = isEnabled();
   }
   int actions = 0;
   bool armedDuringAction = true;

protected:
   using WOWayPointSpherical::WOWayPointSpherical;
};

// Counting way points on the shared windowless fixture.
class WayPointModule : public NyraTest::WayPointModuleFixture
{
protected:
   // Every counting way point has radius 3 and centre (50,0,3), so getRadius reports 9 and the
   // distances below are measured from there; the fixture's owned list takes it.
   CountingWayPoint* wayPoint( WayPointActivationType type, std::vector< WO* > activators, bool useCamera,
                               float frequency = 5000, std::vector< WOWayPointAbstract* > prereqs = {} )
   {
      WayPointParametersBase params( module, std::move( activators ), type, frequency, useCamera, true, false,
                                     std::move( prereqs ) );
      CountingWayPoint* wp = CountingWayPoint::New( params, 3 );
      wp->setPosition( Vector( 50, 0, 3 ) );
      owned.push_back( wp );
      return wp;
   }
};

} // namespace

TEST_F( WayPointModule, TheTriggerRuleFiresOnceWithTheFirstActivatorThatMeetsIt )
{
   // Sentinels for `first`: the camera, no firing, or a null first activator.
   constexpr int kCamera = -1, kNone = -2, kNull = -3;
   struct Case
   {
      const char* name;
      WayPointActivationType type;
      bool useCamera;
      Vector camera;
      std::vector< Vector > activators; // (1e9, 0, 0) stands for a null entry
      bool fires;
      int first; // index into activators, kCamera, kNull or kNone
   };
   const Vector nullEntry( 1e9f, 0, 0 );
   // Worked rows: the camera at x 47.5 is 2.5 from the centre, inside; at x 47 it is exactly 3, on
   // the edge, which does not count. With activators 50, 1 and 1 from the centre, index 1 is the
   // first inside. An inverse zone fires on the first one outside, and a null activator counts as
   // outside.
   const Case cases[] = {
      { "camera inside", wpatREGULAR, true, { 47.5f, 0, 3 }, {}, true, kCamera },
      { "camera exactly on the edge", wpatREGULAR, true, { 47, 0, 3 }, {}, false, kNone },
      { "camera ignored when not used", wpatREGULAR, false, { 50, 0, 3 }, {}, false, kNone },
      { "inverse: camera inside, activator outside", wpatINVERSE, true, { 50, 0, 3 }, { { 0, 0, 0 } }, true, 0 },
      { "inverse: everything inside", wpatINVERSE, true, { 50, 0, 3 }, { { 51, 0, 3 } }, false, kNone },
      { "global", wpatGLOBAL, false, { 0, 0, 0 }, {}, true, kNull },
      { "two inside: the earlier one", wpatREGULAR, false, { 0, 0, 0 }, { { 0, 0, 0 }, { 51, 0, 3 }, { 50, 1, 3 } }, true, 1 },
      { "a null activator counts as outside", wpatINVERSE, false, { 50, 0, 3 }, { nullEntry }, true, kNull },
      { "a null activator never fires a regular zone", wpatREGULAR, false, { 50, 0, 3 }, { nullEntry }, false, kNone },
      { "no valid type", wpatNUM_TYPES, true, { 50, 0, 3 }, { { 50, 0, 3 } }, false, kNone },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      module->getCamera()->setPosition( c.camera );
      std::vector< WO* > activators;
      for( const Vector& at : c.activators )
         activators.push_back( at == nullEntry ? nullptr : object( at ) );
      CountingWayPoint* wp = wayPoint( c.type, activators, c.useCamera );
      // Two frames: the second proves a fired way point stays disarmed and adds nothing.
      quietly( [&] {
         wp->onUpdateWO();
         wp->onUpdateWO();
      } );
      EXPECT_EQ( wp->isTriggered(), c.fires ? 1 : 0 ) << "at most once until re-armed";
      EXPECT_EQ( wp->actions, wp->isTriggered() );
      EXPECT_EQ( wp->isEnabled(), !c.fires );
      if( !c.fires )
         continue;
      EXPECT_FALSE( wp->armedDuringAction ) << "disarmed before the action runs";
      // Maps the row's sentinel to the expected first activator.
      WO* expected = c.first == kCamera ? module->getCamera()
                     : c.first >= 0     ? activators[static_cast< size_t >( c.first )]
                                        : nullptr;
      EXPECT_EQ( wp->getFirstActivator(), expected );
   }
}

TEST_F( WayPointModule, PrerequisitesAndThePauseHoldTheRuleBack )
{
   module->getCamera()->setPosition( Vector( 50, 0, 3 ) );
   CountingWayPoint* before = wayPoint( wpatREGULAR, {}, false );
   // The prerequisite list holds a null entry and `before`; after is global, so only the
   // prerequisite keeps it from firing.
   CountingWayPoint* after = wayPoint( wpatGLOBAL, {}, false, 0, { nullptr, before } );
   EXPECT_FALSE( after->prereqPolicy() );
   after->onUpdateWO();
   EXPECT_EQ( after->isTriggered(), 0 ) << "blocked until its prerequisite has fired";
   // The camera sits at the centre, so adding it as an activator makes before fire on its next
   // frame.
   before->getActivators()->push_back( module->getCamera() );
   before->onUpdateWO();
   EXPECT_TRUE( after->prereqPolicy() ) << "null entries are ignored";
   after->onUpdateWO();
   EXPECT_EQ( after->isTriggered(), 1 );
   EXPECT_TRUE( wayPoint( wpatREGULAR, {}, false )->prereqPolicy() ) << "an empty list";

   // With zero physics steps per render, a way point not asked to run while paused skips its
   // frame.
   module->setNumPhysicsStepsPerRender( 0 );
   CountingWayPoint* paused = wayPoint( wpatGLOBAL, {}, false );
   paused->onUpdateWO();
   EXPECT_EQ( paused->isTriggered(), 0 ) << "paused";
   // The true in second-to-last place is the run-while-paused flag.
   WayPointParametersBase params( module, {}, wpatGLOBAL, 0, false, true, true, {} );
   CountingWayPoint* runsPaused = CountingWayPoint::New( params, 1 );
   owned.push_back( runsPaused );
   runsPaused->onUpdateWO();
   EXPECT_EQ( runsPaused->isTriggered(), 1 ) << "runWhenPaused";
}

TEST_F( WayPointModule, TheTimerReArmsAfterMoreThanThePeriodOfPhysicsSteps )
{
   struct Case
   {
      const char* name;
      float frequency;
      std::vector< uint32_t > steps; // physics differences, ms
      bool armed;
      uint32_t timer;
   };
   // Worked rows: 2500 + 2500 = 5000 is not more than 5000, so it stays disarmed; 1 more makes
   // 5001, which re-arms and resets the timer. A period of 0 or below still adds each step but
   // never re-arms.
   const Case cases[] = {
      { "exactly the period: still disarmed", 5000, { 2500, 2500 }, false, 5000 },
      { "beyond the period: armed, timer reset", 5000, { 2500, 2500, 1 }, true, 0 },
      { "period 0: counts, never re-arms", 0, { 4000, 4000 }, false, 8000 },
      { "negative period: never re-arms", -1, { 10 }, false, 10 },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      CountingWayPoint* wp = wayPoint( wpatGLOBAL, {}, false, c.frequency );
      // Ticks while armed leave the timer at 0; counting starts only after firing.
      PhysicsClock::setDifference( 700 );
      wp->onPhysicsEngineTick();
      EXPECT_EQ( wp->getInternalTimer(), 0u ) << "an armed way point does not count";
      wp->onUpdateWO();
      ASSERT_EQ( wp->isTriggered(), 1 );
      for( uint32_t ms : c.steps )
      {
         PhysicsClock::setDifference( ms );
         wp->onPhysicsEngineTick();
      }
      EXPECT_EQ( wp->isEnabled(), c.armed );
      EXPECT_EQ( wp->getInternalTimer(), c.timer );
      wp->onUpdateWO();
      EXPECT_EQ( wp->isTriggered(), c.armed ? 2 : 1 );
   }

   CountingWayPoint* off = wayPoint( wpatGLOBAL, {}, false, 10 );
   // permDisable disarms and sets the period to 0, so even 100000 ms cannot re-arm it; only enable
   // does.
   off->permDisable();
   EXPECT_FALSE( off->isEnabled() );
   EXPECT_EQ( off->getFrequency(), 0.0f );
   PhysicsClock::setDifference( 100000 );
   off->onPhysicsEngineTick();
   off->onUpdateWO();
   EXPECT_FALSE( off->isEnabled() ) << "never re-armed by the timer";
   EXPECT_EQ( off->isTriggered(), 0 );
   off->enable();
   off->onUpdateWO();
   EXPECT_EQ( off->isTriggered(), 1 );
}

TEST_F( WayPointModule, RadiusTypeAndModel )
{
   CountingWayPoint* wp = wayPoint( wpatREGULAR, {}, true );
   EXPECT_EQ( wp->getRadius(), 9.0f );
   EXPECT_EQ( wp->getRealRadius(), 3.0f );
   EXPECT_EQ( wp->renderOrderType, roTRANSPARENT );
   // isInverse(true) switches the type to inverse; isInverse(false) sets regular even after
   // global.
   wp->isInverse( true );
   EXPECT_TRUE( wp->isInverse() );
   wp->setActivationType( wpatGLOBAL );
   wp->isInverse( false );
   EXPECT_EQ( wp->getActivationType(), wpatREGULAR );

   auto* model = dynamic_cast< MGLWayPointSpherical* >( wp->getModel() );
   ASSERT_NE( model, nullptr );
   EXPECT_FALSE( model->isUsingDepthMask() );
   ASSERT_EQ( model->getSkins().size(), 2u );
   // Skin 0 is half-transparent red for regular, skin 1 half-transparent green for inverse.
   const nyraColor4f expected[2] = { { 1.0f, 0.0f, 0.0f, 0.5f }, { 0.0f, 1.0f, 0.0f, 0.5f } };
   for( size_t i = 0; i < 2; ++i )
   {
      const ModelMeshSkin& s = model->getSkins()[i];
      EXPECT_EQ( s.getMeshShadingType(), mstFLAT );
      for( size_t k = 0; k < 4; ++k )
      {
         EXPECT_EQ( s.getColor()[k], expected[i][k] );
         EXPECT_EQ( s.getDiffuse()[k], expected[i][k] );
         EXPECT_EQ( s.getAmbient()[k], expected[i][k] );
      }
   }
   const IndexedGeometrySphereTriStrip* sphere = model->getSphere();
   ASSERT_NE( sphere, nullptr );
   float farthest = 0;
   // The farthest vertex lies at radius 3, the real radius, not the reported square 9.
   for( GLsizei v = 0; v < sphere->getVertexCount(); ++v )
   {
      const GLfloat* p = sphere->getVertices() + 3 * v;
      farthest = std::max( farthest, std::sqrt( p[0] * p[0] + p[1] * p[1] + p[2] * p[2] ) );
   }
   EXPECT_NEAR( farthest, 3.0f, 1e-4f ) << "drawn with the real radius";

   // The abstract kind's New returns null and prints why.
   testing::internal::CaptureStdout();
   EXPECT_EQ( WOWayPointAbstract::New( WayPointParametersBase( module, {}, wpatREGULAR, 0, false, true, false, {} ) ),
              nullptr );
   EXPECT_NE( testing::internal::GetCapturedStdout().find( "WOWayPointAbstract is an abstract class!" ),
              std::string::npos );
}

TEST( WayPointModuleFrames, AWindowlessModuleWithALightASkyBoxAndAWayPointRunsFrames )
{
   NyraTest::ScopedTempDir tmp;
   CountingWayPoint* wp = nullptr;
   WOSkyBox* sky = nullptr;
   WOLight* sun = nullptr;
   auto* m = quietly( [&] {
      // Five updates of a windowless module whose world holds a light, a sky box and a global way
      // point set to run while paused.
      return TestModule::New( { "{createwindow=0}" }, 5, [&]( TestModule& mod ) {
         sun = WOLight::New( nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ), nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ),
                             nyraColor4f( 0.0f, 0.0f, 0.0f, 1.0f ), nyraColor4f( 0.0f, 0.0f, 0.0f, 1.0f ) );
         mod.worldLst->push_back( sun );
         sky = WOSkyBox::New( NyraTest::sharedMediaDir() + "images/skyboxes/sky_mountains+6.jpg", mod.getCameraPtrPtr() );
         mod.worldLst->push_back( sky );
         wp = CountingWayPoint::New( WayPointParametersBase( &mod, {}, wpatGLOBAL, 0, false, true, true, {} ), 2 );
         mod.worldLst->push_back( wp );
      } );
   } );
   m->getCamera()->setPosition( Vector( 3, 4, 5 ) );
   EXPECT_EQ( quietly( [&] { return m->startWorldSimulationLoop(); } ), 0 );
   EXPECT_EQ( m->updates, 5u );
   // Period 0 never re-arms, so five frames fire it once.
   EXPECT_EQ( wp->isTriggered(), 1 );
   EXPECT_EQ( sky->getModel()->getPosition(), m->getCamera()->getPosition() ) << "the sky box follows the camera";
   EXPECT_EQ( ManagerLight::getNumLightsTotal(), 1u );
   // The only light takes index 0.
   EXPECT_EQ( sun->getLight(), 0 );
   quietly( [&] { delete m; } );
}

// ---- Drawn ------------------------------------------------------------------------------------

namespace
{
class WayPointOnContext : public ::testing::TestWithParam< GLContextKind >
{
};

INSTANTIATE_TEST_SUITE_P( Contexts, WayPointOnContext,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );
} // namespace

TEST_P( WayPointOnContext, TheSphereIsRedOrGreenOverTheBackgroundAndGoneAfterFiring )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ModelViewRig rig; // looking along +X at the zone at the origin
   quietly( [] { ManagerLight::init(); } );
   // No module, with the run-while-paused flag set, as in the other drawn test.
   WayPointParametersBase params( nullptr, {}, wpatREGULAR, 0, false, true, true, {} );
   std::unique_ptr< CountingWayPoint > wp( CountingWayPoint::New( params, 3 ) );
   rig.world.push_back( wp.get() );

   auto frame = [&] {
      rig.draw();
      return NyraTest::ModelViewRig::centrePixel();
   };
   // A regular zone draws half-transparent red over the background, so blue stays above 20 but
   // under the clear colour's.
   const auto red = frame();
   EXPECT_GT( red[0], red[1] + 20 ) << red[0] << " " << red[1] << " " << red[2];
   EXPECT_GT( red[2], 20 ) << "blended over the background";
   EXPECT_LT( red[2], rig.clear[2] );

   // Switching to inverse selects the green skin.
   wp->isInverse( true );
   const auto green = frame();
   EXPECT_GT( green[1], green[0] + 20 ) << green[0] << " " << green[1] << " " << green[2];

   // A global zone fires on its frame and disarms, and a disarmed zone is not drawn.
   wp->setActivationType( wpatGLOBAL );
   wp->onUpdateWO();
   ASSERT_EQ( wp->isTriggered(), 1 );
   EXPECT_EQ( frame(), rig.clear ) << "hidden while disarmed";
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   rig.world.clear();
   ManagerLight::shutdown();
}

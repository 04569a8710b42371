// Water: the wave's heights; a patch's row heights, colours (repeatable after
// srand), strict update timers and phase drift as CPU tables; its drawing by
// level of detail and at its clones on a 2.1 compatibility context; the water
// object's frame step, forwarders and model sharing (who deletes what); and
// the patch moving in a module that runs frames.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MGLWater.h"
#include "ManagerOpenGLState.h"
#include "NyraGLTestUtil.h"
#include "NyraTestModule.h"
#include "SceneTestUtil.h"
#include "WOOcean.h"
#include "WOWater.h"
#include "Wave.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;

namespace
{

// Opens the protected steps and counters of a patch.
class WaterProbe : public MGLWater
{
public:
   using MGLWater::MGLWater;
   using MGLWater::update;
   using MGLWater::updateColor;
   // updateTime and colorTime hold the milliseconds gathered since each step last ran. The timer
   // test expects 0 right after a run.
   int updateCounter() const { return updateTime; }
   int colorCounter() const { return colorTime; }
   size_t N() const { return getPointsPerRow(); }
   // The vertex list is row-major with three floats per point. Point (r, c) starts at 3(rN + c),
   // and z is its third float.
   float z( size_t r, size_t c ) { return getVertexList()[3 * ( r * N() + c ) + 2]; }
   float x( size_t r, size_t c ) { return getVertexList()[3 * ( r * N() + c )]; }
   float y( size_t r, size_t c ) { return getVertexList()[3 * ( r * N() + c ) + 1]; }
   std::array< int, 4 > rgba( size_t r, size_t c ) const
   {
      // Four colour bytes per point in the same row-major order. For N = 3, point (1, 2) starts at
      // byte 4 * 5 = 20.
      const GLubyte* p = &colorArray[4 * ( r * N() + c )];
      return { p[0], p[1], p[2], p[3] };
   }
   int blue( size_t r, size_t c ) const { return rgba( r, c )[2]; }
   std::vector< int > strips() const
   {
      // Copies 2N(N - 1) strip indices, the count for N - 1 strips of 2N entries each: 12 for N =
      // 3.
      return std::vector< int >( &stripIndexList[0], &stripIndexList[0] + 2 * N() * ( N() - 1 ) );
   }
};

// A 200 x 100 patch of the given grid subdivision and wave, dynamic, heights every 100 ms.
std::unique_ptr< WaterProbe > patch( WO* owner, int n, Wave wave = Wave( 100, 4, 0 ), float minPhase = 0,
                                     float maxPhase = 100, float velocity = 0.001f, int lod = 3 )
{
   // Length 200, width 100, grid subdivision n, a 0 that keeps the patch dynamic and an update
   // period of 100 ms. Then come the wave, phase range, drift velocity and level of detail; the
   // other values stay fixed.
   return std::make_unique< WaterProbe >( owner, nullptr, 200, 0, 100, 0.025f, n, 0, 100, 2, 1, wave, minPhase,
                                          maxPhase, velocity, lod );
}

// The blues of every point, row by row.
std::vector< int > blues( WaterProbe& w )
{
   std::vector< int > b;
   for( size_t r = 0; r < w.N(); ++r )
      for( size_t c = 0; c < w.N(); ++c )
         b.push_back( w.blue( r, c ) );
   return b;
}

} // namespace

// ---- Wave ----------------------------------------------------------------------------------

TEST( Wave, HeightsOverOneWavelength )
{
   // The cases match height = amplitude x sin(2 pi phase / wavelength). For wavelength 100 and
   // amplitude 4, phase 25 is a quarter turn giving 4 and phase 75 gives -4. The third Wave
   // argument, read back by getVelocity, leaves getHeight unchanged, as the case of 125 with 7
   // shows.
   struct Case
   {
      Wave w;
      float phase, height;
   };
   const Case cases[] = {
      { Wave( 100, 4, 0 ), 0, 0 },         { Wave( 100, 4, 0 ), 25, 4 },      { Wave( 100, 4, 0 ), 50, 0 },
      { Wave( 100, 4, 0 ), 75, -4 },       { Wave( 100, 4, 0 ), -25, -4 },    { Wave( 100, 4, 7 ), 125, 4 },
      { Wave( 40, 2, 0 ), 10, 2 },         { Wave( 100, 4, 0 ), 1000025, 4 }, // long-run phases keep precision
      { Wave( 0, 4, 0 ), 12, 0 },          // no wavelength: flat
   };
   for( const Case& c : cases )
      EXPECT_NEAR( c.w.getHeight( c.phase ), c.height, 1e-4f ) << c.w.getWavelength() << " at " << c.phase;
   // The static getWaveHeight takes wavelength, amplitude, a third value and the phase. For the
   // same wave it matches the member getHeight.
   const Wave w( 100, 4, 0.5f );
   EXPECT_EQ( w.getAmplitude(), 4 );
   EXPECT_EQ( w.getVelocity(), 0.5f );
   EXPECT_EQ( Wave::getWaveHeight( 100, 4, 0, 25 ), w.getHeight( 25 ) );
}

// ---- Patch: heights, colours, timers ----------------------------------------------------------

TEST( MGLWater, ConstructionStoresTheSettingsAndComputesNoHeights )
{
   // Heights stay zero until initOpenGL or a height update computes them. The description size is
   // the number of grid points, N x N.
   auto w = patch( nullptr, 2, Wave( 50, 3, 1 ), 10, 30, 0.5f, 3 );
   EXPECT_EQ( w->getLength(), 200 );
   EXPECT_EQ( w->getWidth(), 100 );
   EXPECT_TRUE( w->getDynamic() );
   EXPECT_EQ( w->getUpdateTimer(), 100 );
   EXPECT_EQ( w->getMinPhase(), 10 );
   EXPECT_EQ( w->getMaxPhase(), 30 );
   EXPECT_EQ( w->getBehavior().getWavelength(), 50 );
   EXPECT_EQ( w->getDescriptionSize(), w->N() * w->N() );
   EXPECT_TRUE( w->getClones().empty() );
   for( size_t r = 0; r < w->N(); ++r )
      for( size_t c = 0; c < w->N(); ++c )
         EXPECT_EQ( w->z( r, c ), 0 ) << r << "," << c;
   // The eighth constructor argument is 1 here instead of 0, and that makes getDynamic false.
   const WaterProbe still( nullptr, nullptr, 200, 0, 100, 0.025f, 2, 1, 100, 1, 1, Wave( 1, 1, 0 ), 0, 1, 0, 3 );
   EXPECT_FALSE( still.getDynamic() ) << "s != 0";
}

// Subdivisions 0, 1 and 4 all give at least two points per row. initOpenGL sets every point of row
// r to the wave height at minPhase + r x (maxPhase - minPhase) / (N - 1), so row 0 uses phase 10
// and the last row phase 110.
TEST( MGLWater, EveryRowTakesTheWaveHeightAtItsPhase )
{
   for( int n : { 0, 1, 4 } )
   {
      SCOPED_TRACE( n );
      auto w = patch( nullptr, n, Wave( 100, 4, 0 ), 10, 110 );
      const size_t N = w->N();
      ASSERT_GE( N, 2u );
      // Positions recorded before the height update, to show that only z changes.
      std::vector< std::array< float, 2 > > xy;
      for( size_t r = 0; r < N; ++r )
         for( size_t c = 0; c < N; ++c )
            xy.push_back( { w->x( r, c ), w->y( r, c ) } );
      w->initOpenGL();
      // Phase step between rows: the range 110 - 10 = 100 spread over N - 1 gaps.
      const float step = ( 1.0f / static_cast< float >( N - 1 ) ) * 100;
      for( size_t r = 0; r < N; ++r )
      {
         const float h = Wave( 100, 4, 0 ).getHeight( 10 + static_cast< float >( r ) * step );
         for( size_t c = 0; c < N; ++c )
         {
            EXPECT_FLOAT_EQ( w->z( r, c ), h ) << r << "," << c;
            EXPECT_EQ( w->x( r, c ), xy[r * N + c][0] );
            EXPECT_EQ( w->y( r, c ), xy[r * N + c][1] );
         }
      }
      // A second update starts again from zero: the heights do not pile up.
      w->initOpenGL();
      EXPECT_FLOAT_EQ( w->z( N - 1, 0 ), Wave( 100, 4, 0 ).getHeight( 110 ) );
   }
}

// updateWorld(ms) adds ms to both counters and drifts both phases by velocity x ms on every call.
// Heights run only when their counter passes 100 strictly: 60 + 40 = 100 does not run, and one
// more ms makes 101 and resets it to 0. The colour counter runs on its own schedule, at 201 and at
// 184 in this table, and its runs leave the height counter alone.
TEST( MGLWater, TimersAreStrictAndEachResetsOnlyItself )
{
   auto w = patch( nullptr, 2, Wave( 100, 4, 0 ), 0, 100, 0.01f );
   w->updateWorld( 100000 ); // whatever the tick count at construction: both run
   ASSERT_EQ( w->updateCounter(), 0 );
   ASSERT_EQ( w->colorCounter(), 0 );
   struct Step
   {
      unsigned int ms;
      int update, color; // counters afterwards; 0 after a run
   };
   const Step steps[] = { { 60, 60, 60 }, { 40, 100, 100 }, { 1, 0, 101 },   { 100, 100, 0 }, { 0, 100, 0 },
                          { 1, 0, 1 },    { 100, 100, 101 }, { 82, 0, 183 }, { 1, 1, 0 } };
   // The expected phase follows velocity 0.01 times elapsed ms, e.g. 0.6 after the first 60 ms,
   // and maxPhase stays 100 above it.
   float phase = w->getMinPhase();
   for( const Step& s : steps )
   {
      w->updateWorld( s.ms );
      phase += 0.01f * static_cast< float >( s.ms );
      EXPECT_EQ( w->updateCounter(), s.update ) << "after " << s.ms;
      EXPECT_EQ( w->colorCounter(), s.color ) << "after " << s.ms;
      EXPECT_NEAR( w->getMinPhase(), phase, 1e-3f );
      EXPECT_NEAR( w->getMaxPhase(), phase + 100, 1e-3f );
   }
   // The last height update ran with the phases of its own step.
   w->updateWorld( 101 );
   // 101 ms takes the height counter from 1 to 102, past 100. z(0, 0) must therefore equal the
   // height at the already drifted minPhase.
   EXPECT_NEAR( w->z( 0, 0 ), Wave( 100, 4, 0 ).getHeight( w->getMinPhase() ), 1e-4f );
}

// Each grid is checked by replaying rand() with the same seed. Every strip entry draws 128 +
// rand() % 128, so blues lie in 128..255, and a point listed twice keeps its later draw.
TEST( MGLWater, ColoursAreRandomBluesThatMatchAtOppositeEdges )
{
   for( int n : { 0, 1, 2, 3 } ) // 2 x 2 (even: the corner keeps its draw) to 9 x 9 points
   {
      SCOPED_TRACE( n );
      auto w = patch( nullptr, n );
      const size_t N = w->N();
      std::vector< std::array< int, 4 > > before;
      for( size_t r = 0; r < N; ++r )
         for( size_t c = 0; c < N; ++c )
            before.push_back( w->rgba( r, c ) );

      // updateColor draws from the C rand(), so seeding with srand makes its values repeatable.
      std::srand( 1234 );
      w->updateColor();
      // One rand() per strip entry, in strip order, the later draw winning...
      std::srand( 1234 );
      std::vector< int > expected( N * N );
      for( int p : w->strips() )
         expected[static_cast< size_t >( p )] = 128 + std::rand() % 128;
      // ...then the last column repeats the first and the last row row 0.
      for( size_t r = 0; r + 1 < N; ++r )
         expected[r * N + N - 1] = expected[r * N];
      for( size_t c = 0; c + 1 < N; ++c )
         expected[( N - 1 ) * N + c] = expected[c];
      // With odd N the corner copies row 0's last column, itself a copy of row 0's first. With
      // even N the corner keeps its own draw.
      if( N % 2 == 1 )
         expected[N * N - 1] = expected[N - 1];
      EXPECT_EQ( blues( *w ), expected );

      // Red, green and alpha must keep their values from before updateColor.
      for( size_t r = 0; r < N; ++r )
         for( size_t c = 0; c < N; ++c )
         {
            const auto now = w->rgba( r, c ), was = before[r * N + c];
            EXPECT_GE( now[2], 128 );
            EXPECT_EQ( ( std::array< int, 3 >{ now[0], now[1], now[3] } ),
                       ( std::array< int, 3 >{ was[0], was[1], was[3] } ) )
               << "only blue changes";
         }
      const size_t matched = N % 2 == 1 ? N : N - 1; // the corner of an even grid is left out
      for( size_t r = 0; r < matched; ++r )
         EXPECT_EQ( w->blue( r, N - 1 ), w->blue( r, 0 ) ) << "row " << r;
      for( size_t c = 0; c < matched; ++c )
         EXPECT_EQ( w->blue( N - 1, c ), w->blue( 0, c ) ) << "column " << c;

      // A different seed must give a different pattern, showing the blues come from rand().
      std::srand( 99 );
      w->updateColor();
      EXPECT_NE( blues( *w ), expected ) << "another seed, other blues";
   }
}

// ---- Patch: drawing --------------------------------------------------------------------------

namespace
{

using RGB = std::array< int, 3 >;

// Clears to black and looks down on the XY plane over [x0, x0 + 800] x [y0, y0 + 600] (320 x 240 pixels).
void viewFromAbove( float x0, float y0 )
{
   // The orthographic box maps 800 x 600 world units onto the 320 x 240 window, 2.5 units per
   // pixel. Lighting and texturing are off, so pixels show the vertex colours.
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
   glDisable( GL_DEPTH_TEST );
   glDisable( GL_LIGHTING );
   glDisable( GL_TEXTURE_2D );
   glMatrixMode( GL_PROJECTION );
   glLoadIdentity();
   glOrtho( x0, x0 + 800, y0, y0 + 600, -100, 100 );
   glMatrixMode( GL_MODELVIEW );
   glLoadIdentity();
}

// The pixel of a world point of that view.
RGB at( float x0, float y0, float x, float y )
{
   // For view origin (-400, -300), world (-200, -150) maps to pixel (80, 60).
   return pixelAt< 3 >( static_cast< int >( ( x - x0 ) / 800 * 320 ), static_cast< int >( ( y - y0 ) / 600 * 240 ) );
}

// Renders with stdout captured and returns it, so tests can count level-of-detail error messages.
std::string drawn( MGLWater& w, const Camera& cam )
{
   testing::internal::CaptureStdout();
   w.render( cam );
   return testing::internal::GetCapturedStdout();
}

} // namespace

// The patch moves to (-300, -200) and gets a clone at (200, 150). Clone positions are absolute: a
// clone offset by the patch's position would sit at (-100, -50) and cover (0, 0), which must stay
// black.
TEST( MGLWaterGL, TheThirdLevelDrawsThePatchAndItsClonesWhereverTheyAre )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21 );
   NyraTest::FixedCamera cam;
   auto w = patch( nullptr, 2 );
   w->initOpenGL();
   std::srand( 5 );
   w->updateColor();
   w->setPosition( Vector( -300, -200, 0 ) );
   w->addClonePosition( VectorD( 200, 150, 0 ) ); // without the patch's own position
   viewFromAbove( -400, -300 );
   EXPECT_EQ( drawn( *w, cam ), "" );
   // (-200, -150) lies inside the moved patch and (300, 200) inside the clone.
   const RGB patchPx = at( -400, -300, -200, -150 ), clonePx = at( -400, -300, 300, 200 );
   for( const RGB& p : { patchPx, clonePx } )
   {
      EXPECT_GE( p[2], 128 ) << "blue of the vertex colours";
      EXPECT_EQ( p[0], 0 );
   }
   EXPECT_EQ( at( -400, -300, 50, 0 ), ( RGB{ 0, 0, 0 } ) ) << "between them";
   EXPECT_EQ( at( -400, -300, 300 - 300, 200 - 200 ), ( RGB{ 0, 0, 0 } ) ) << "the clone ignores the own position";
   // render leaves GL_BLEND enabled afterwards.
   EXPECT_TRUE( glIsEnabled( GL_BLEND ) ) << "blending stays on";
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

// Only level 3 draws. Levels 1, 2 and 4 draw nothing silently, as does a patch whose eighth
// argument is 1. Levels 0 and 5 print the error once for the patch and once for each of the two
// clones, three times in all.
TEST( MGLWaterGL, OtherLevelsAndStillPatchesDrawNothing )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21 );
   NyraTest::FixedCamera cam;
   struct Case
   {
      int lod, s;
      const char* printed;
   };
   const std::string bad = "Error: Level of Detail does not exist.\n";
   const Case cases[] = { { 1, 0, "" }, { 2, 0, "" }, { 4, 0, "" }, { 3, 1, "" }, { 5, 0, "3" }, { 0, 0, "3" } };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( testing::Message() << "lod " << c.lod << " s " << c.s );
      // These patches pass 0 as the tenth argument and 0 as the drift velocity.
      WaterProbe w( nullptr, nullptr, 200, 0, 100, 0.025f, 2, c.s, 100, 0, 1, Wave( 100, 4, 0 ), 0, 100, 0, c.lod );
      w.initOpenGL();
      w.addClonePosition( VectorD( 200, 0, 0 ) );
      w.addClonePosition( VectorD( 0, 100, 0 ) );
      viewFromAbove( -100, -100 );
      const std::string out = drawn( w, cam );
      EXPECT_EQ( out, *c.printed ? bad + bad + bad : "" ) << "once for the patch and once per clone";
      // Both the patch's area and the first clone's area stay black in every case.
      EXPECT_EQ( at( -100, -100, 50, 50 ), ( RGB{ 0, 0, 0 } ) );
      EXPECT_EQ( at( -100, -100, 250, 50 ), ( RGB{ 0, 0, 0 } ) );
   }
   // A divisor of 0 with clones draws them (no division by zero).
   WaterProbe w( nullptr, nullptr, 200, 0, 100, 0.025f, 2, 0, 100, 0, 1, Wave( 100, 4, 0 ), 0, 100, 0, 3 );
   w.initOpenGL();
   w.addClonePosition( VectorD( 300, 0, 0 ) );
   viewFromAbove( -100, -100 );
   EXPECT_EQ( drawn( w, cam ), "" );
   // (350, 50) falls inside the clone at (300, 0), which must be drawn.
   EXPECT_NE( at( -100, -100, 350, 50 ), ( RGB{ 0, 0, 0 } ) );
}

// On a 3.3 core context render prints nothing and raises no GL error. Pending setup errors are
// drained first so the check covers render alone.
TEST( MGLWaterGL, OnACoreContextItDrawsNothingAndRaisesNoError )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33 );
   NyraTest::FixedCamera cam;
   auto w = patch( nullptr, 2 );
   w->initOpenGL();
   while( glGetError() != GL_NO_ERROR )
   {
   }
   EXPECT_EQ( drawn( *w, cam ), "" );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

// ---- The water object ---------------------------------------------------------------------------

namespace
{

// A patch that counts its deletions.
class CountedWater : public MGLWater
{
public:
   using MGLWater::MGLWater;
   // Counts destructor calls in one shared static. Tests reset it to 0 before each phase they
   // measure.
   ~CountedWater() override { ++deleted; }
   static inline int deleted = 0;
};

// A water object whose patch is a CountedWater.
class CountedWaterWO : public WOWater
{
public:
   // Creates the object and calls onCreate with fixed settings. Its patch is therefore a
   // CountedWater whose parent is the new object.
   static CountedWaterWO* New()
   {
      auto* wo = new CountedWaterWO();
      wo->onCreate( nullptr, 200, 0, 100, 0.025f, 2, 0, 100, 1, 1, Wave( 100, 4, 0 ), 0, 100, 0.001f, 3 );
      return wo;
   }
   // Builds the patch from the same arguments as a CountedWater and stores it in model.
   void onCreate( GLView* view, int x, int y, int z, float t, int n, int s, int u, int r, int c, Wave b, float min,
                  float max, float v, int l ) override
   {
      model = new CountedWater( this, view, x, y, z, t, n, s, u, r, c, b, min, max, v, l );
   }

protected:
   using WOWater::onCreate;
};

} // namespace

// New makes the patch the object's model, with the object as its parent and frustum culling off,
// and the period 75 is read back through the object. phaseShift(4) drifts both phases by velocity
// x 4 = 0.5 x 4 = 2, so 5 and 15 become 7 and 17.
TEST( WOWater, MakesItsPatchAndForwardsToIt )
{
   std::unique_ptr< WOWater > wo(
      WOWater::New( nullptr, 200, 0, 100, 0.025f, 2, 0, 75, 1, 1, Wave( 100, 4, 0 ), 5, 15, 0.5f, 3 ) );
   MGLWater* m = wo->getWaterModel();
   ASSERT_NE( m, nullptr );
   EXPECT_EQ( wo->getModel(), m );
   EXPECT_EQ( m->getParentWO(), wo.get() );
   EXPECT_FALSE( wo->useFrustumCulling );
   EXPECT_EQ( wo->getUpdateTimer(), 75 );
   EXPECT_EQ( wo->getDescriptionSize(), m->getDescriptionSize() );
   wo->phaseShift( 4 );
   EXPECT_EQ( m->getMinPhase(), 7 );
   EXPECT_EQ( m->getMaxPhase(), 17 );
   // An object using its own patch reports no model owner.
   EXPECT_EQ( wo->getModelOwner(), nullptr );
}

// shareModel(owner, flag) makes the borrower use the owner's patch. With the flag true the
// borrower's own patch is left to the caller; with false shareModel deletes it. Whichever object
// is deleted first, the shared patch is deleted exactly once.
TEST( WOWater, TheSharedModelIsDeletedOnceByTheObjectItCameFrom )
{
   struct Case
   {
      const char* name;
      bool shared;      // shareModel's flag
      bool ownerFirst;  // the owner is deleted before the borrower
      int deletedByShare; // deletions made by shareModel (the borrower's own patch)
   };
   const Case cases[] = { { "shared, owner last", true, false, 0 },  { "shared, owner first", true, true, 0 },
                          { "not shared, owner last", false, false, 1 }, { "not shared, owner first", false, true, 1 } };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      CountedWater::deleted = 0;
      CountedWaterWO* owner = CountedWaterWO::New();
      CountedWaterWO* borrower = CountedWaterWO::New();
      Model* own = borrower->getModel();
      borrower->shareModel( owner, c.shared );
      EXPECT_EQ( CountedWater::deleted, c.deletedByShare );
      EXPECT_EQ( borrower->getModel(), owner->getModel() );
      EXPECT_EQ( borrower->getModelOwner(), owner );
      if( c.shared )
         delete own; // the caller kept it
      CountedWater::deleted = 0;
      if( c.ownerFirst )
      {
         delete owner;
         // Deleting the owner deletes its patch and clears the borrower's model and model owner.
         EXPECT_EQ( CountedWater::deleted, 1 );
         EXPECT_EQ( borrower->getModel(), nullptr ) << "the borrower drops the gone model";
         EXPECT_EQ( borrower->getModelOwner(), nullptr );
         borrower->onUpdateWO(); // nothing to advance
         // With no model, the borrower's update timer reads 0.
         EXPECT_EQ( borrower->getUpdateTimer(), 0 );
         delete borrower;
      }
      else
      {
         delete borrower;
         EXPECT_EQ( CountedWater::deleted, 0 ) << "the borrower leaves it to its owner";
         // The owner's patch still updates after the borrower is gone.
         owner->getWaterModel()->updateWorld( 1000 ); // still alive
         delete owner;
      }
      EXPECT_EQ( CountedWater::deleted, 1 );
   }
}

// c shares with a, then with b; the second call drops a's patch without deleting it. d sharing
// with c records b as owner, since c only borrows. The count reaches 3: c's own patch, d's own
// patch when d shares, and b's patch when b goes.
TEST( WOWater, SharingAgainDropsTheBorrowedModelAndFollowsTheRealOwner )
{
   CountedWater::deleted = 0;
   std::unique_ptr< CountedWaterWO > a( CountedWaterWO::New() ), b( CountedWaterWO::New() );
   std::unique_ptr< CountedWaterWO > c( CountedWaterWO::New() ), d( CountedWaterWO::New() );
   c->shareModel( a.get(), false ); // c's own patch deleted
   EXPECT_EQ( CountedWater::deleted, 1 );
   c->shareModel( b.get(), false ); // a's patch is a's: not deleted
   EXPECT_EQ( CountedWater::deleted, 1 );
   EXPECT_EQ( c->getModel(), b->getModel() );
   d->shareModel( c.get(), false ); // d borrows b's patch through c
   EXPECT_EQ( d->getModelOwner(), b.get() );
   b.reset();
   EXPECT_EQ( CountedWater::deleted, 3 );
   EXPECT_EQ( c->getModel(), nullptr );
   EXPECT_EQ( d->getModel(), nullptr );

   // Sharing with null or with itself prints a message containing "ERROR: " and leaves the object
   // and the counter unchanged.
   testing::internal::CaptureStdout();
   a->shareModel( nullptr, false );
   a->shareModel( a.get(), false );
   EXPECT_NE( testing::internal::GetCapturedStdout().find( "ERROR: " ), std::string::npos );
   EXPECT_NE( a->getWaterModel(), nullptr ) << "a null object or itself changes nothing";
   EXPECT_EQ( CountedWater::deleted, 3 );
}

// The owner loses its patch in three ways: setModel with a new one, borrowing another object's
// patch, or setModel with false followed by a manual delete. Each time the old patch is deleted
// once. Both the direct borrower and the one borrowing through it drop to null.
TEST( WOWater, TheBorrowerDropsTheModelWhenItsOwnerReplacesOrDeletesIt )
{
   auto freshPatch = []( WO* parent ) {
      return new CountedWater( parent, nullptr, 200, 0, 100, 0.025f, 2, 0, 100, 1, 1, Wave( 100, 4, 0 ), 0, 100,
                               0.001f, 3 );
   };
   struct Case
   {
      const char* name;
      std::function< void( CountedWaterWO& owner, CountedWaterWO& other ) > loseModel;
   };
   const Case cases[] = {
      { "the owner sets a new model",
        [&]( CountedWaterWO& owner, CountedWaterWO& ) { owner.setModel( freshPatch( &owner ) ); } },
      { "the owner borrows another's",
        []( CountedWaterWO& owner, CountedWaterWO& other ) { owner.shareModel( &other, false ); } },
      { "the owner gives the model up, its new holder deletes it",
        [&]( CountedWaterWO& owner, CountedWaterWO& ) {
           Model* old = owner.getModel();
           // With false, setModel leaves the old model alive, and the next line deletes it.
           owner.setModel( freshPatch( &owner ), false );
           delete old;
        } },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      std::unique_ptr< CountedWaterWO > owner( CountedWaterWO::New() ), other( CountedWaterWO::New() );
      std::unique_ptr< CountedWaterWO > borrower( CountedWaterWO::New() ), second( CountedWaterWO::New() );
      borrower->shareModel( owner.get(), false );
      second->shareModel( borrower.get(), false ); // through the first borrower
      // Counting starts after the borrowers are set up, so only the loss itself is counted.
      CountedWater::deleted = 0;
      c.loseModel( *owner, *other );
      EXPECT_EQ( CountedWater::deleted, 1 ) << "the owner's patch, once";
      for( CountedWaterWO* b : { borrower.get(), second.get() } )
      {
         EXPECT_EQ( b->getModel(), nullptr ) << "no dangling model";
         EXPECT_EQ( b->getModelOwner(), nullptr );
         b->onUpdateWO(); // nothing to advance
      }
      // Sharing again works as before.
      borrower->shareModel( owner.get(), false );
      EXPECT_EQ( borrower->getModel(), owner->getModel() );
      EXPECT_NE( borrower->getModel(), nullptr );
   }

   // The borrower taking a model of its own leaves the owner's alone.
   std::unique_ptr< CountedWaterWO > owner( CountedWaterWO::New() ), borrower( CountedWaterWO::New() );
   // Sharing with true leaves the borrower's own patch to the caller, so kept holds and finally
   // deletes it.
   std::unique_ptr< Model > kept( borrower->getModel() ); // shared: the caller keeps it
   borrower->shareModel( owner.get(), true );
   CountedWater::deleted = 0;
   Model* own = freshPatch( borrower.get() );
   // setModel on a borrower takes the new patch, deletes nothing of the owner's and clears its
   // model owner.
   borrower->setModel( own );
   EXPECT_EQ( CountedWater::deleted, 0 ) << "the owner's patch is not the borrower's to delete";
   EXPECT_EQ( borrower->getModel(), own );
   EXPECT_EQ( borrower->getModelOwner(), nullptr );
   owner.reset();
   EXPECT_EQ( CountedWater::deleted, 1 );
   EXPECT_EQ( borrower->getModel(), own ) << "its own model stays";
}

// A module without a window runs frames with two waters: one in the world list and one reachable
// only through a WOOcean. Each frame compares both patches' heights with the first ones recorded.
// The loop ends once both have changed or after 20 seconds.
TEST( WOWater, TheWaterAndTheOceansWaterMoveWhileAModuleRunsFrames )
{
   NyraTest::ScopedTempDir dir;
   // Heights every frame (a period of 0 ms, strict) and a fast drift.
   auto fastWater = []( GLView* view ) {
      // The eighth argument 0 keeps the patch dynamic, and the ninth, 0, is the height period.
      return WOWater::New( view, 200, 0, 100, 0.025f, 2, 0, 0, 1, 1, Wave( 100, 4, 0 ), 0, 100, 0.05f, 3 );
   };
   // Pointers to the two patches, filled by the setup callback and read every frame by onUpdate.
   MGLWater* patches[2] = {};
   std::vector< float > first[2];
   bool moved[2] = { false, false };
   auto heights = [&]( int i ) {
      std::vector< float > z;
      for( size_t p = 0; p < patches[i]->getDescriptionSize(); ++p )
         z.push_back( patches[i]->getVertexList()[3 * p + 2] );
      return z;
   };
   // All stdout of the module run is captured and dropped after the loop.
   testing::internal::CaptureStdout();
   auto* m = NyraTest::TestModule::New( { "{createwindow=0}" }, 0, [&]( NyraTest::TestModule& t ) {
      WOWater* water = fastWater( &t );
      patches[0] = water->getWaterModel();
      t.getWorldContainer()->push_back( water );
      // The ocean's water is in no list: the ocean object advances it.
      WOWater* oceanWater = fastWater( &t );
      patches[1] = oceanWater->getWaterModel();
      t.getWorldContainer()->push_back( WOOcean::New( &t, 400, 200, oceanWater ) );
   } );
   const auto start = std::chrono::steady_clock::now();
   m->onUpdate = [&]( NyraTest::TestModule& t ) {
      for( int i : { 0, 1 } )
         if( first[i].empty() )
            first[i] = heights( i );
         else if( heights( i ) != first[i] )
            moved[i] = true;
      // Past 20 seconds the loop stops anyway, and the checks below report which water never
      // moved.
      if( ( moved[0] && moved[1] ) || std::chrono::steady_clock::now() - start > std::chrono::seconds( 20 ) )
         t.shutdownEngine();
   };
   // startWorldSimulationLoop must return 0 once shutdownEngine ends the loop.
   EXPECT_EQ( m->startWorldSimulationLoop(), 0 );
   delete m;
   testing::internal::GetCapturedStdout();
   EXPECT_TRUE( moved[0] ) << "the water object's heights changed between frames";
   EXPECT_TRUE( moved[1] ) << "the ocean's water heights changed between frames";
}

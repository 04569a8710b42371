// The intersection zone: which cells it marks for a table of object boxes
// (moved, turned, scaled, a turned zone, one object, none, a destroyed one),
// refusing a bad extent, refining by doubling up to the finest resolution,
// following the objects as they move; and on 3.3 core and 2.1 compatibility
// contexts the marked cells drawn in the zone's colour and picked there.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CameraTestUtil.h"
#include "IndexedGeometryPointCloud.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestUtil.h"
#include "OrthoViewTestUtil.h"
#include "SceneTestUtil.h"
#include "WOIntersectionIndicationZone.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::quietly;

namespace
{

// An object whose bounding box is `size`, centred at `at`.
WO* boxWO( const Vector& size, const Vector& at )
{
   WO* wo = WO::New();
   auto* m = NyraTest::ListMGL::New( wo );
   m->setBoundingBox( size );
   wo->setModel( m );
   wo->setPosition( at );
   return wo;
}

// The cells i0..i1 x j0..j1 (inclusive); i0 > i1 for none.
struct CellRect
{
   unsigned i0, i1, j0, j1;
   bool holds( unsigned i, unsigned j ) const { return i >= i0 && i <= i1 && j >= j0 && j <= j1; }
   size_t count() const { return i0 > i1 ? 0 : size_t( i1 - i0 + 1 ) * ( j1 - j0 + 1 ); }
};
constexpr CellRect kNone{ 1, 0, 1, 0 };

void expectMarked( const MGLIntersectionIndicationZone& z, const CellRect& want, const std::string& what )
{
   const unsigned n = z.getCellsPerSide();
   size_t wrong = 0;
   for( unsigned j = 0; j < n; ++j )
      for( unsigned i = 0; i < n; ++i )
         if( z.isMarked( i, j ) != want.holds( i, j ) && wrong++ < 4 )
            ADD_FAILURE() << what << ": cell (" << i << ", " << j << ") " << ( z.isMarked( i, j ) ? "" : "not " )
                          << "marked";
   EXPECT_EQ( z.getMarkedCount(), want.count() ) << what;
}

} // namespace

TEST( WOIntersectionIndicationZone, MarksTheCellsWhoseCentreLiesInEveryObjectsBox )
{
   NyraTest::startWindowless();
   const float q = static_cast< float >( M_PI / 2 );
   // An 8 x 8 zone at the origin: 8 x 8 cells of 1 x 1, centres at -3.5 .. 3.5.
   // A: x in [-3, 1], y in [-2, 2], z in [-1, 1]. B by the case.
   struct Case
   {
      const char* name;
      Vector bSize, bAt;
      float bTurnAboutZ;
      Vector bScale; // (0, 0, 0): none
      Vector zoneAt;
      float zoneTurnAboutX;
      bool withA, withB;
      CellRect want;
   };
   const Vector none( 0, 0, 0 ), O( 0, 0, 0 );
   const Case cases[] = {
      // x in [-1, 1], y in [-2, 2]: cell columns 3, 4, rows 2 .. 5.
      { "overlapping boxes", Vector( 4, 4, 2 ), Vector( 1, 0, 0 ), 0, none, O, 0, true, true, { 3, 4, 2, 5 } },
      { "apart", Vector( 4, 4, 2 ), Vector( 10, 0, 0 ), 0, none, O, 0, true, true, kNone },
      // 8 long along its X, turned onto Y: x in [-1, 1], y in [-4, 4].
      { "B turned", Vector( 8, 2, 2 ), O, q, none, O, 0, true, true, { 3, 4, 2, 5 } },
      { "B not turned", Vector( 8, 2, 2 ), O, 0, none, O, 0, true, true, { 1, 4, 3, 4 } },
      // A 2 x 2 box scaled to 2 x 8.
      { "B scaled", Vector( 2, 2, 2 ), O, 0, Vector( 1, 4, 1 ), O, 0, true, true, { 3, 4, 2, 5 } },
      { "zone above the boxes", Vector( 4, 4, 2 ), Vector( 1, 0, 0 ), 0, none, Vector( 0, 0, 1.5f ), 0, true, true,
        kNone },
      { "zone moved", Vector( 4, 4, 2 ), Vector( 1, 0, 0 ), 0, none, Vector( 2, 1, 0.5f ), 0, true, true,
        { 1, 2, 1, 4 } },
      // Turned into the XZ plane: the zone's y is world z in [-1, 1].
      { "zone turned upright", Vector( 4, 4, 2 ), Vector( 1, 0, 0 ), 0, none, O, q, true, true, { 3, 4, 3, 4 } },
      { "one object", none, O, 0, none, O, 0, true, false, { 1, 4, 2, 5 } },
      { "no object", none, O, 0, none, O, 0, false, false, kNone },
   };
   for( const Case& c : cases )
   {
      WO* a = boxWO( Vector( 4, 4, 2 ), Vector( -1, 0, 0 ) );
      WO* b = boxWO( c.bSize, c.bAt );
      b->rotateAboutGlobalZ( c.bTurnAboutZ );
      if( c.bScale != none )
         b->getModel()->setScale( c.bScale );
      std::vector< WO* > listed;
      if( c.withA )
         listed.push_back( a );
      if( c.withB )
         listed.push_back( b );
      auto* zone = WOIntersectionIndicationZone::New( 8, 8, listed );
      MGLIntersectionIndicationZone* z = zone->getZoneModel();
      zone->rotateAboutGlobalX( c.zoneTurnAboutX );
      zone->setPosition( c.zoneAt );
      z->updateMarks();
      EXPECT_EQ( z->getCellsPerSide(), 8u );
      EXPECT_EQ( z->getExtent(), Vector( 8, 8, 0 ) );
      EXPECT_EQ( z->getObjectCount(), listed.size() ) << c.name;
      expectMarked( *z, c.want, c.name );
      delete zone;
      delete a;
      delete b;
   }
}

TEST( WOIntersectionIndicationZone, ADestroyedObjectDropsOutAndTheMarkingFollowsMoves )
{
   NyraTest::startWindowless();
   WO* a = boxWO( Vector( 4, 4, 2 ), Vector( -1, 0, 0 ) );
   WO* b = boxWO( Vector( 4, 4, 2 ), Vector( 1, 0, 0 ) );
   auto* zone = WOIntersectionIndicationZone::New( 8, 8, { a, b } );
   MGLIntersectionIndicationZone* z = zone->getZoneModel();
   expectMarked( *z, { 3, 4, 2, 5 }, "as made" );
   EXPECT_FALSE( z->updateMarks() ) << "nothing moved";

   b->setPosition( Vector( 2, 1, 0 ) ); // x in [0, 4], y in [-1, 3]
   EXPECT_TRUE( z->updateMarks() );
   expectMarked( *z, { 4, 4, 3, 5 }, "B moved" );
   EXPECT_EQ( z->getCells()->getNumPointsInCloud(), 3u * 6u ) << "a quad (two triangles) per marked row";

   delete b;
   EXPECT_EQ( z->getObjectCount(), 1u );
   EXPECT_TRUE( z->updateMarks() );
   expectMarked( *z, { 1, 4, 2, 5 }, "B destroyed: A alone" );
   EXPECT_EQ( z->getCells()->getNumPointsInCloud(), 4u * 6u ) << "a run of cells per row is one quad";
   delete a;
   EXPECT_EQ( z->getObjectCount(), 0u );
   z->updateMarks();
   expectMarked( *z, kNone, "no object left" );
   EXPECT_EQ( z->getCells()->getNumPointsInCloud(), 0u );
   delete zone;
}

TEST( WOIntersectionIndicationZone, ALengthOrWidthThatIsNotPositiveMarksNothing )
{
   NyraTest::startWindowless();
   const float inf = std::numeric_limits< float >::infinity();
   const std::pair< float, float > cases[] = { { 0, 8 }, { 8, -1 }, { std::nanf( "" ), 8 }, { 8, inf } };
   WO* a = boxWO( Vector( 100, 100, 2 ), Vector( 0, 0, 0 ) );
   for( const auto& [length, width] : cases )
   {
      testing::internal::CaptureStdout();
      auto* zone = WOIntersectionIndicationZone::New( length, width, { a } );
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ( out.rfind( "WARNING: ", 0 ), 0u ) << length << " x " << width << ": " << out;
      zone->getZoneModel()->updateMarks();
      EXPECT_EQ( zone->getZoneModel()->getMarkedCount(), 0u ) << length << " x " << width;
      delete zone;
   }
   testing::internal::CaptureStdout();
   delete WOIntersectionIndicationZone::New( 8, 8, { a } );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" ) << "a good extent warns of nothing";
   delete a;
}

TEST( WOIntersectionIndicationZone, EachStepDoublesTheCellsUpToTheFinestResolution )
{
   NyraTest::startWindowless();
   // The boxes meet in x in [-1.3, 1.3], y in [-0.3, 0.3] (area 1.56).
   WO* a = boxWO( Vector( 2.6f, 10, 2 ), Vector( 0, 0, 0 ) );
   WO* b = boxWO( Vector( 10, 0.6f, 2 ), Vector( 0, 0, 0 ) );
   auto* zone = WOIntersectionIndicationZone::New( 8, 8, { a, b } );
   MGLIntersectionIndicationZone* z = zone->getZoneModel();
   struct Step
   {
      unsigned cellsPerSide;
      size_t marked; // cell centres inside: per side along x, times per side along y, times 4
      float area;
   };
   const Step steps[] = {
      { 8, 0, 0 },         // centres at 0.5: none within 0.3 of y = 0
      { 16, 12, 3.0f },    // 3 x 1 per quadrant
      { 32, 20, 1.25f },   // 5 x 1
      { 64, 80, 1.25f },   // 10 x 2
      { 128, 420, 1.640625f } // 21 x 5
   };
   for( size_t k = 0; k < std::size( steps ); ++k )
   {
      if( k > 0 )
         zone->increaseResolution();
      const Step& s = steps[k];
      EXPECT_EQ( z->getCellsPerSide(), s.cellsPerSide );
      EXPECT_EQ( z->getMarkedCount(), s.marked ) << s.cellsPerSide;
      const float cell = 8.0f / float( s.cellsPerSide );
      EXPECT_NEAR( float( z->getMarkedCount() ) * cell * cell, s.area, 1e-4 ) << s.cellsPerSide;
   }

   // Beyond 256 cells per side the steps are refused with a warning.
   testing::internal::CaptureStdout();
   z->increaseResolution( 3 );
   std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( z->getCellsPerSide(), 256u );
   EXPECT_EQ( out.rfind( "WARNING: ", 0 ), 0u ) << out;
   EXPECT_NE( out.find( "2 of 3" ), std::string::npos ) << out;
   testing::internal::CaptureStdout();
   zone->increaseResolution();
   out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( z->getCellsPerSide(), 256u );
   EXPECT_NE( out.find( "1 of 1" ), std::string::npos ) << out;
   testing::internal::CaptureStdout();
   z->increaseResolution( 0 );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
   delete zone;
   delete a;
   delete b;
}

// ---- Drawing -----------------------------------------------------------------------------

class ZoneDrawing : public ::testing::TestWithParam< GLContextKind >
{
};

INSTANTIATE_TEST_SUITE_P( Contexts, ZoneDrawing, ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

TEST_P( ZoneDrawing, TheMarkedCellsAreDrawnInTheZonesColourAndPickedThere )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::OrthoView view; // x, y in [-2, 2] over the window
   using Rgba = NyraTest::OrthoView::Rgba;
   const Rgba black{ 0, 0, 0, 255 }, green{ 0, 255, 0, 255 }, pick{ 10, 20, 30, 255 };
   // 8 x 8 cells of 0.5 over the view; the boxes meet in x in [-0.9, 0.9],
   // y in [-0.4, 1.4]: marked cells cover x in [-1, 1], y in [-0.5, 1.5].
   WO* a = boxWO( Vector( 2.4f, 1.8f, 2 ), Vector( -0.3f, 0.5f, 0 ) );
   WO* b = boxWO( Vector( 2.4f, 1.8f, 2 ), Vector( 0.3f, 0.5f, 0 ) );
   auto* zone = WOIntersectionIndicationZone::New( 4, 4, { a, b } );
   MGLIntersectionIndicationZone* z = zone->getZoneModel();
   z->setColor( nyraColor4ub( 0, 255, 0, 255 ) );
   while( glGetError() != GL_NO_ERROR )
   {
   }
   struct Probe
   {
      float x, y;
      bool inside;
   };
   const Probe probes[] = {
      { 0, 0.5f, true },     { -0.9f, -0.4f, true }, { 0.9f, 1.4f, true }, { -1.1f, 0.5f, false },
      { 1.1f, 0.5f, false }, { 0, -0.6f, false },    { 0, 1.6f, false },
   };
   const auto px = []( float x ) { return NyraTest::OrthoView::px( x ); };
   const auto py = []( float y ) { return NyraTest::OrthoView::py( y ); };

   zone->render( view.cam );
   EXPECT_EQ( z->getMarkedCount(), 16u );
   for( const Probe& p : probes )
      EXPECT_EQ( view.pixel( px( p.x ), py( p.y ) ), p.inside ? green : black ) << p.x << ", " << p.y;

   view.clear();
   z->renderSelection( view.cam, pick[0], pick[1], pick[2] );
   for( const Probe& p : probes )
      EXPECT_EQ( view.pixel( px( p.x ), py( p.y ) ), p.inside ? pick : black ) << "picked at " << p.x << ", " << p.y;
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );

   // B moves away: the next frame draws nothing.
   b->setPosition( Vector( 5, 0, 0 ) );
   view.clear();
   zone->render( view.cam );
   EXPECT_EQ( z->getMarkedCount(), 0u );
   EXPECT_EQ( view.pixel( px( 0 ), py( 0.5f ) ), black );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   delete zone;
   delete a;
   delete b;
}

// Primitive shapes and rays: the primitive each kind builds from its
// parameters and the parameters refused, the ray's line set, its point and
// colour setters (also on a model without a line set), and shapes and rays
// drawn and picked on a core and a 2.1 context (back buffer read before any
// swap; run under xvfb-run).
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>
#include "IndexedGeometryCylinder.h"
#include "IndexedGeometryLines.h"
#include "IndexedGeometryRectangularPrism.h"
#include "IndexedGeometrySphere.h"
#include "MGLPrimitiveShape.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerTex.h"
#include "ModelViewTestUtil.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "WOPrimitiveShape.h"
#include "WORay.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::quietly;

namespace
{

// Both arguments appear twice, once in the comparison and once in the failure message, so pass
// expressions without side effects; components may differ by up to 1e-4.
#define EXPECT_VEC( a, b ) EXPECT_TRUE( ( a ).isEqual( ( b ), 1e-4f ) ) << ( a ) << " vs " << ( b )

// A window with the shaders and managers the shapes need, for the length of a test.
#define SHAPE_CONTEXT( kind )                                                                                \
   NYRA_REQUIRE_GL_WINDOW( kind, false, { NyraTest::sharedMediaArg() } );                                   \
   NyraTest::ShaderCacheScope shaderCache;                                                                   \
   quietly( [] {                                                                                             \
      ManagerShader::init();                                                                                 \
      ManagerTex::init();                                                                                    \
      ManagerModelMultiplicity::init();                                                                      \
   } )

// Yellow and magenta are a new ray's head and tail colours, and white is the colour of line points
// given without colours.
const nyraColor4ub kYellow( 255, 255, 0, 255 ), kMagenta( 255, 0, 255, 255 ), kWhite( 255, 255, 255, 255 );

} // namespace

// ---- Kinds and parameters --------------------------------------------------------------------

TEST( MGLPrimitiveShape, EachKindBuildsItsPrimitiveFromItsParameters )
{
   SHAPE_CONTEXT( GLContextKind::Core33 );
   // Each case gives a kind, its parameter list, the bounding box extents it should produce, and a
   // test of the built geometry's dynamic type.
   struct Case
   {
      PRIMITIVE_SHAPE_TYPE type;
      std::vector< float > params;
      Vector box;
      bool ( *isKind )( IndexedGeometry* );
   };
   // These lambdas capture nothing, so they convert to plain function pointers and fit the isKind
   // field.
   const auto prism = []( IndexedGeometry* g ) { return dynamic_cast< IndexedGeometryRectangularPrism* >( g ) != nullptr; };
   const auto sphere = []( IndexedGeometry* g ) { return dynamic_cast< IndexedGeometrySphere* >( g ) != nullptr; };
   const auto cylinder = []( IndexedGeometry* g ) { return dynamic_cast< IndexedGeometryCylinder* >( g ) != nullptr; };
   // Missing parameters fall back to defaults: a cube with no side is 1 wide, and a prism given
   // only 4 becomes 4 x 1 x 1. The cylinder {0.5, 1, 3, 8, 2} has a 2 x 2 x 3 box, so its width
   // follows the larger radius, 1. The sphere {1, 4, 6, 99} keeps the box of radius 1.
   const Case cases[] = {
      { psCUBE, { 2 }, Vector( 2, 2, 2 ), prism },
      { psCUBE, {}, Vector( 1, 1, 1 ), prism },
      { psRECTANGULAR_PRISM, { 1, 2, 3 }, Vector( 1, 2, 3 ), prism },
      { psRECTANGULAR_PRISM, { 4 }, Vector( 4, 1, 1 ), prism },
      { psCYLINDER, { 0.5f, 1, 3, 8, 2 }, Vector( 2, 2, 3 ), cylinder },
      { psCYLINDER, {}, Vector( 2, 2, 1 ), cylinder },
      { psSPHERE, { 1.5f }, Vector( 3, 3, 3 ), sphere },
      { psSPHERE, { 1, 4, 6, 99 }, Vector( 2, 2, 2 ), sphere },
   };
   for( const Case& c : cases )
   {
      // Several cases share a kind, so the trace adds the parameter count to tell them apart.
      SCOPED_TRACE( testing::Message() << "kind " << c.type << ", " << c.params.size() << " parameters" );
      std::unique_ptr< WOPrimitiveShape > wo( WOPrimitiveShape::New( c.type, c.params ) );
      // Shapes made this way have frustum culling off, unlike the ray, which keeps the object
      // default.
      EXPECT_FALSE( wo->useFrustumCulling );
      MGLPrimitiveShape* m = wo->getShapeModel();
      ASSERT_NE( m, nullptr );
      EXPECT_EQ( m->getParentWO(), wo.get() );
      EXPECT_EQ( m->getShapeType(), c.type );
      ASSERT_NE( m->getGeometry(), nullptr );
      EXPECT_TRUE( c.isKind( m->getGeometry() ) );
      // Only psLINES gets a line set.
      EXPECT_EQ( m->getLines(), nullptr ) << "solids have no line set";
      EXPECT_VEC( m->getBoundingBox().getlxlylz(), c.box );
   }
   // The counts reach the primitive.
   std::unique_ptr< MGLPrimitiveShape > cyl( MGLPrimitiveShape::New( nullptr, psCYLINDER, { 1, 1, 1, 8, 2 } ) );
   auto* g = dynamic_cast< IndexedGeometryCylinder* >( cyl->getGeometry() );
   ASSERT_NE( g, nullptr );
   EXPECT_EQ( g->getSlices(), 8u );
   EXPECT_EQ( g->getStacks(), 2u );
   std::unique_ptr< MGLPrimitiveShape > defaults( MGLPrimitiveShape::New( nullptr, psCYLINDER, {} ) );
   EXPECT_EQ( dynamic_cast< IndexedGeometryCylinder* >( defaults->getGeometry() )->getSlices(), 32u );
}

TEST( MGLPrimitiveShape, LineSetsTakeTheirPointsAndColours )
{
   SHAPE_CONTEXT( GLContextKind::Core33 );
   const std::vector< Vector > pts = { Vector( 0, 0, 0 ), Vector( 1, 2, 3 ), Vector( -1, 0, 4 ), Vector( 2, -2, 0 ) };
   const std::vector< nyraColor4ub > cols = { nyraColor4ub( 1, 2, 3, 4 ), nyraColor4ub( 5, 6, 7, 8 ),
                                              nyraColor4ub( 9, 10, 11, 12 ), nyraColor4ub( 13, 14, 15, 16 ) };
   // The two shapes use the same four points, given once as vectors with colours and once as a
   // flat list of x, y, z triples in the same order.
   std::unique_ptr< WOPrimitiveShape > coloured( WOPrimitiveShape::New( pts, cols ) );
   std::unique_ptr< WOPrimitiveShape > fromParams(
      WOPrimitiveShape::New( psLINES, { 0, 0, 0, 1, 2, 3, -1, 0, 4, 2, -2, 0 } ) );
   for( WOPrimitiveShape* wo : { coloured.get(), fromParams.get() } )
   {
      MGLPrimitiveShape* m = wo->getShapeModel();
      EXPECT_EQ( m->getShapeType(), psLINES );
      IndexedGeometryLines* lines = m->getLines();
      ASSERT_NE( lines, nullptr );
      EXPECT_EQ( static_cast< IndexedGeometry* >( lines ), m->getGeometry() );
      ASSERT_EQ( lines->getVertexCount(), 4 );
      for( int i = 0; i < 4; ++i )
      {
         EXPECT_VEC( lines->getVertAtIndex( i ), pts[size_t( i )] );
         // Points built from parameters alone carry no colour, so every vertex is white.
         EXPECT_EQ( lines->getColorAtIndex( i ), wo == coloured.get() ? cols[size_t( i )] : kWhite );
      }
      // x runs from -1 to 2, y from -2 to 2 and z from 0 to 4, which gives extents (3, 4, 4) and a
      // centre at (0.5, 0, 2).
      EXPECT_VEC( m->getBoundingBox().getlxlylz(), Vector( 3, 4, 4 ) );
      EXPECT_VEC( m->getBoundingBox().getCenterPoint(), Vector( 0.5f, 0, 2 ) );
   }
   // No points: an empty line set that draws nothing.
   std::unique_ptr< WOPrimitiveShape > empty( WOPrimitiveShape::New( psLINES, {} ) );
   ASSERT_NE( empty->getShapeModel()->getLines(), nullptr );
   EXPECT_EQ( empty->getShapeModel()->getLines()->getVertexCount(), 0 );
   NyraTest::StillCamera cam;
   // Drawing the empty set must not raise a GL error.
   empty->getModel()->render( cam );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( MGLPrimitiveShape, RefusedParametersGiveAShapeWithoutGeometry )
{
   SHAPE_CONTEXT( GLContextKind::Core33 );
   const float nan = std::numeric_limits< float >::quiet_NaN(), inf = std::numeric_limits< float >::infinity();
   struct Case
   {
      PRIMITIVE_SHAPE_TYPE type;
      std::vector< float > params;
   };
   // Refused cases include a negative size, an infinite or NaN dimension, a slice count of 2 (8 is
   // accepted), zero stacks, a fractional or huge count, a negative radius, a sphere count of 1 or
   // 1025, the enum's count sentinel, and an out-of-range kind.
   const Case cases[] = {
      { psCUBE, { -1 } },
      { psCUBE, { inf } },
      { psRECTANGULAR_PRISM, { 1, nan, 1 } },
      { psCYLINDER, { 1, 1, 1, 2 } },        // too few slices
      { psCYLINDER, { 1, 1, 1, 8, 0 } },     // no stacks
      { psCYLINDER, { 1, 1, 1, 8.5f } },     // not a whole count
      { psCYLINDER, { 1, 1, 1, 1e9f } },     // past the limit
      { psCYLINDER, { 1, 1, 1, nan } },
      { psCYLINDER, { 1, -1, 1 } },
      { psSPHERE, { -2 } },
      { psSPHERE, { 1, 1, 8 } },
      { psSPHERE, { 1, 8, 1025 } },
      { psLINES, { 1, 2 } },                 // not x, y, z triples
      { psNUM_PRIMITIVE_SHAPE_TYPE, { 1 } },
      { static_cast< PRIMITIVE_SHAPE_TYPE >( 77 ), {} },
   };
   NyraTest::StillCamera cam;
   for( const Case& c : cases )
   {
      SCOPED_TRACE( testing::Message() << "kind " << c.type << ", first parameter "
                                       << ( c.params.empty() ? 0.0f : c.params[0] ) );
      // The refusal is seen only on stdout, as one line that starts with "ERROR: " and names the
      // missing geometry.
      testing::internal::CaptureStdout();
      std::unique_ptr< MGLPrimitiveShape > m( MGLPrimitiveShape::New( nullptr, c.type, c.params ) );
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ( out.rfind( "ERROR: ", 0 ), 0u ) << out;
      EXPECT_NE( out.find( "the shape has no geometry...\n" ), std::string::npos ) << out;
      EXPECT_EQ( m->getGeometry(), nullptr );
      EXPECT_EQ( m->getLines(), nullptr );
      // Both draw calls must return without touching GL when there is no geometry.
      m->render( cam ); // draws nothing
      m->renderSelection( cam, 1, 2, 3 );
   }
}

// ---- Rays ------------------------------------------------------------------------------------

TEST( WORay, HeadIsYellowVertexZeroTailMagentaVertexOne )
{
   SHAPE_CONTEXT( GLContextKind::Core33 );
   // The head is stored as vertex 0 and the tail as vertex 1, and the colour checks below depend
   // on that order.
   std::unique_ptr< WORay > ray( WORay::New( Vector( 1, 2, 3 ), Vector( -4, 5, -6 ) ) );
   auto* m = ray->getModelT< MGLPrimitiveShape >();
   EXPECT_EQ( m->getParentWO(), ray.get() );
   IndexedGeometryLines* lines = m->getLines();
   ASSERT_NE( lines, nullptr );
   ASSERT_EQ( lines->getVertexCount(), 2 );
   EXPECT_VEC( lines->getVertAtIndex( 0 ), Vector( 1, 2, 3 ) );
   EXPECT_VEC( lines->getVertAtIndex( 1 ), Vector( -4, 5, -6 ) );
   EXPECT_EQ( lines->getColorAtIndex( 0 ), kYellow );
   EXPECT_EQ( lines->getColorAtIndex( 1 ), kMagenta );
   Vector head, tail;
   ray->getRayHeadAndTail( head, tail );
   EXPECT_VEC( head, Vector( 1, 2, 3 ) );
   EXPECT_VEC( tail, Vector( -4, 5, -6 ) );
   // The ray keeps the object's default culling, while WOPrimitiveShape::New turns it off.
   EXPECT_TRUE( ray->useFrustumCulling ) << "the object defaults";
}

TEST( WORay, SettersMoveAndRecolourTheEnds )
{
   SHAPE_CONTEXT( GLContextKind::Core33 );
   // The blue has alpha 128, so the colour checks cover the alpha channel too.
   const Vector h0( 0, 0, 0 ), t0( 0, 0, 1 ), a( 7, 8, 9 ), b( -1, -2, -3 );
   const nyraColor4ub red( 255, 0, 0, 255 ), blue( 0, 0, 255, 128 );
   struct Case
   {
      const char* what;
      // Every op takes both points and both colours and uses only what its setter needs, so one
      // table drives all six setters.
      void ( *op )( WORay&, const Vector&, const Vector&, const nyraColor4ub&, const nyraColor4ub& );
      Vector head, tail;
      nyraColor4ub headColour, tailColour;
   };
   // Point setters must leave the default colours in place, and colour setters must leave the
   // starting points h0 and t0.
   const Case cases[] = {
      { "setRayHead", []( WORay& r, const Vector& p, const Vector&, const nyraColor4ub&, const nyraColor4ub& ) { r.setRayHead( p ); },
        a, t0, kYellow, kMagenta },
      { "setRayTail", []( WORay& r, const Vector& p, const Vector&, const nyraColor4ub&, const nyraColor4ub& ) { r.setRayTail( p ); },
        h0, a, kYellow, kMagenta },
      { "setRayHeadAndTail",
        []( WORay& r, const Vector& p, const Vector& q, const nyraColor4ub&, const nyraColor4ub& ) { r.setRayHeadAndTail( p, q ); },
        a, b, kYellow, kMagenta },
      { "setColor_RayHead",
        []( WORay& r, const Vector&, const Vector&, const nyraColor4ub& c, const nyraColor4ub& ) { r.setColor_RayHead( c ); },
        h0, t0, red, kMagenta },
      { "setColor_RayTail",
        []( WORay& r, const Vector&, const Vector&, const nyraColor4ub& c, const nyraColor4ub& ) { r.setColor_RayTail( c ); },
        h0, t0, kYellow, red },
      { "setColor_Head_and_Tail",
        []( WORay& r, const Vector&, const Vector&, const nyraColor4ub& c, const nyraColor4ub& d ) {
           r.setColor_Head_and_Tail( c, d );
        },
        h0, t0, red, blue },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.what );
      // Each case starts from a new ray, so one setter's effect cannot leak into the next case.
      std::unique_ptr< WORay > ray( WORay::New( h0, t0 ) );
      c.op( *ray, a, b, red, blue );
      EXPECT_VEC( ray->getRayHead(), c.head );
      EXPECT_VEC( ray->getRayTail(), c.tail );
      IndexedGeometryLines* lines = ray->getModelT< MGLPrimitiveShape >()->getLines();
      // The line set's vertices and colours must follow the stored head and tail.
      EXPECT_VEC( lines->getVertAtIndex( 0 ), c.head );
      EXPECT_VEC( lines->getVertAtIndex( 1 ), c.tail );
      EXPECT_EQ( lines->getColorAtIndex( 0 ), c.headColour );
      EXPECT_EQ( lines->getColorAtIndex( 1 ), c.tailColour );
   }
}

TEST( WORay, WithoutALineSetTheSettersOnlyStoreThePoints )
{
   SHAPE_CONTEXT( GLContextKind::Core33 );
   std::unique_ptr< WORay > ray( WORay::New( Vector( 0, 0, 0 ), Vector( 1, 0, 0 ) ) );
   // A sphere model has no line set, so the ray's setters have no geometry to update.
   ray->setModel( MGLPrimitiveShape::New( ray.get(), psSPHERE, { 1 } ) );
   ASSERT_EQ( ray->getModelT< MGLPrimitiveShape >()->getLines(), nullptr );
   testing::internal::CaptureStdout();
   ray->setRayHeadAndTail( Vector( 2, 2, 2 ), Vector( 3, 3, 3 ) );
   ray->setColor_RayHead( kWhite );
   ray->setColor_RayTail( kWhite );
   ray->setColor_Head_and_Tail( kWhite, kWhite );
   // With no line set, the setters must print nothing.
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
   // The points are still stored for getRayHead and getRayTail.
   EXPECT_VEC( ray->getRayHead(), Vector( 2, 2, 2 ) );
   EXPECT_VEC( ray->getRayTail(), Vector( 3, 3, 3 ) );
}

// ---- Drawn and picked -----------------------------------------------------------------------

namespace
{

class ShapeOnContext : public ::testing::TestWithParam< GLContextKind >
{
};

// The same drawing test runs on a 3.3 core context and a 2.1 compatibility context, and each
// instance is named after its context kind.
INSTANTIATE_TEST_SUITE_P( Contexts, ShapeOnContext,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

} // namespace

TEST_P( ShapeOnContext, RayEndsShowTheirColoursAndTheRayAndSolidsPick )
{
   SHAPE_CONTEXT( GetParam() );
   NyraTest::ModelViewRig rig;
   // The camera looks along +X with Z up: Y runs across the screen.
   WORay* ray = WORay::New( Vector( 0, -3, 2 ), Vector( 0, 3, 2 ) );
   WOPrimitiveShape* sphere = WOPrimitiveShape::New( psSPHERE, { 1 } );
   WOPrimitiveShape* box = WOPrimitiveShape::New( psRECTANGULAR_PRISM, { 1, 1, 1 } );
   // The box sits below the unit sphere at the origin, so the two solids cover separate pixels.
   box->setPosition( Vector( 0, 0, -3 ) );
   rig.add( ray );
   rig.add( sphere );
   rig.add( box );
   rig.draw();
   // The samples lie just inside each end, so they land on the line close to that end's vertex.
   const auto head = rig.at( Vector( 0, -2.9f, 2 ) ), tail = rig.at( Vector( 0, 2.9f, 2 ) );
   // The line is about one pixel thick and may land a row off its projected point, so the lambda
   // checks that row and the rows above and below. It returns the first pixel that is not the
   // clear colour, or the clear colour if all three are.
   const auto colourNear = [&]( const std::array< int, 2 >& xy ) {
      for( int dy = -1; dy <= 1; ++dy )
         if( NyraTest::ModelViewRig::pixel( xy[0], xy[1] + dy ) != rig.clear )
            return NyraTest::ModelViewRig::pixel( xy[0], xy[1] + dy );
      return rig.clear;
   };
   const NyraTest::RGB h = colourNear( head ), t = colourNear( tail );
   // Yellow needs high red and green with low blue, and magenta needs high red and blue with low
   // green.
   EXPECT_GT( h[0], 200 );
   EXPECT_GT( h[1], 200 ) << "the head is yellow";
   EXPECT_LT( h[2], 60 );
   EXPECT_GT( t[0], 200 );
   EXPECT_LT( t[1], 60 ) << "the tail is magenta";
   EXPECT_GT( t[2], 200 );
   // (0, 0.3, 0.3) lies inside the sphere of radius 1, and (0, 0.3, -3.3) lies inside the box
   // centred at z = -3. (0, 2, 0) misses both solids and stays clear of the ray at z = 2.
   EXPECT_NE( rig.pixelAt( Vector( 0, 0.3f, 0.3f ) ), rig.clear );
   EXPECT_NE( rig.pixelAt( Vector( 0, 0.3f, -3.3f ) ), rig.clear );
   EXPECT_EQ( rig.pixelAt( Vector( 0, 2, 0 ) ), rig.clear );

   // Picking returns the object drawn at that point, or nullptr over the background.
   EXPECT_EQ( rig.pick( Vector( 0, 0.3f, 0.3f ) ), sphere );
   EXPECT_EQ( rig.pick( Vector( 0, 0.3f, -3.3f ) ), box );
   EXPECT_EQ( rig.pick( Vector( 0, 2, 0 ) ), nullptr );
   const auto mid = rig.at( Vector( 0, 1.5f, 2 ) );
   WO* onRay = nullptr;
   // The thin ray gets the same three-row search, and the loop stops at the first object it hits.
   for( int dy = -1; dy <= 1 && onRay == nullptr; ++dy )
      onRay = rig.pickPixel( mid[0], mid[1] + dy );
   EXPECT_EQ( onRay, ray );

   // Moving the tail moves the drawn line.
   ray->setRayTail( Vector( 0, 0, 2 ) );
   // The tail now ends at y = 0, so the old sample near y = 2.9 must show only the clear colour
   // after the redraw.
   rig.draw();
   EXPECT_EQ( colourNear( tail ), rig.clear );
   // Drawing, picking and redrawing must together leave no GL error.
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

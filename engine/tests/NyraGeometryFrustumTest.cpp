/*
 * Checks the view frustum built from aspect ratio, vertical field of view, near and far distances,
 * view direction, up vector and eye position. Each of its six planes is an outward normal plus a
 * coefficient, indexed top, bottom, left, right, near, far. A point counts as inside when its dot
 * product with every normal is at most that plane's coefficient. A shared helper builds a square
 * 90-degree frustum looking along +X, so the expected planes can be written by hand. Default
 * construction reads the window size, so one test opens a window and another runs without one.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <iostream>
#include "NyraGeometryFrustum.h"
#include "NyraGLTestUtil.h"

using namespace Nyra;

namespace
{
// Aspect 1, 90 degrees, near 1, far 10, looking along +X with +Z up.
NyraGeometryFrustum makeFrustum( const Vector& pos = Vector( 0, 0, 0 ) )
{
   return NyraGeometryFrustum( 1, 90, 1, 10, Vector( 1, 0, 0 ), Vector( 0, 0, 1 ), pos );
}

void expectNear( const Vector& got, const Vector& want, float tol = 1e-4f )
{
   EXPECT_TRUE( got.isEqual( want, tol ) ) << got.toString( 6 ) << " != " << want.toString( 6 );
}

// Components of the 45-degree side normals; each one leans halfway between backward (-X) and its
// outward side.
constexpr float s = 0.70710678f;
const Vector wantNormals[6] = { { -s, 0, s }, { -s, 0, -s }, { -s, s, 0 }, { -s, -s, 0 }, { -1, 0, 0 }, { 1, 0, 0 } };
} // namespace

TEST( NyraGeometryFrustum, PlanesAndSizesOfASymmetricFrustum )
{
   const NyraGeometryFrustum f = makeFrustum();
   // The side planes pass through the eye at the origin, so their coefficients are 0. Near is -1
   // because its normal points back along -X, and far is 10.
   const float wantCoefs[6] = { 0, 0, 0, 0, -1, 10 };
   for( unsigned i = 0; i < 6; ++i )
   {
      expectNear( f.getPlaneNormal( i ), wantNormals[i] );
      EXPECT_NEAR( f.getPlaneCoef( i ), wantCoefs[i], 1e-5f ) << "plane " << i;
   }
   // Widths and heights are 2 * distance * tan(45°): 2 at distance 1 and 20 at distance 10.
   EXPECT_FLOAT_EQ( f.getNearPlaneWidth(), 2 );
   EXPECT_FLOAT_EQ( f.getNearPlaneHeight(), 2 );
   EXPECT_FLOAT_EQ( f.getFarPlaneWidth(), 20 );
   EXPECT_FLOAT_EQ( f.getFarPlaneHeight(), 20 );
   EXPECT_FLOAT_EQ( f.getNearPlaneDistance(), 1 );
   EXPECT_FLOAT_EQ( f.getFarPlaneDistance(), 10 );
}

TEST( NyraGeometryFrustum, MovingTheEyeShiftsEachCoefficientByNormalDotPosition )
{
   const NyraGeometryFrustum f = makeFrustum( Vector( 3, 4, 5 ) );
   // Each coefficient grows by normal·(3,4,5): top gets 0.7071*(5-3) = 1.4142, near gets -1-3 = -4
   // and far gets 10+3 = 13. The normals do not change.
   const float wantCoefs[6] = { 1.4142f, -5.6569f, 0.7071f, -4.9497f, -4, 13 };
   for( unsigned i = 0; i < 6; ++i )
   {
      expectNear( f.getPlaneNormal( i ), wantNormals[i] );
      EXPECT_NEAR( f.getPlaneCoef( i ), wantCoefs[i], 1e-3f ) << "plane " << i;
   }
}

TEST( NyraGeometryFrustum, PointTestsEachPlane )
{
   const NyraGeometryFrustum f = makeFrustum();
   struct Case
   {
      Vector p;
      bool inside;
      const char* why;
   };
   // Points exactly on the near or far plane count as inside. (9, 8.9, -8.9) is inside because the
   // half-width at x = 9 is 9.
   const Case cases[] = {
      { { 5, 0, 0 }, true, "centre" },       { { 5, 6, 0 }, false, "left" },
      { { 5, -6, 0 }, false, "right" },      { { 5, 0, 6 }, false, "top" },
      { { 5, 0, -6 }, false, "bottom" },     { { 0.5f, 0, 0 }, false, "near" },
      { { 11, 0, 0 }, false, "far" },        { { 1, 0, 0 }, true, "on the near plane" },
      { { 10, 0, 0 }, true, "on the far plane" }, { { 9, 8.9f, -8.9f }, true, "near a far corner" },
   };
   for( const Case& c : cases )
      EXPECT_EQ( f.isInFrustum( c.p ), c.inside ) << c.why;
}

TEST( NyraGeometryFrustum, CopiesCarryEveryField )
{
   const NyraGeometryFrustum moved = makeFrustum( Vector( 3, 4, 5 ) );
   NyraGeometryFrustum f = makeFrustum();
   f = moved;
   EXPECT_EQ( f.toString(), moved.toString() );
   const NyraGeometryFrustum copy( moved );
   EXPECT_EQ( copy.toString(), moved.toString() );
   // 13 is the far coefficient of the moved frustum, so the copy kept the shifted coefficients.
   EXPECT_FLOAT_EQ( copy.getPlaneCoef( 5 ), 13 );
}

TEST( NyraGeometryFrustum, LookingAlongUpLeavesOnlyNearAndFar )
{
   // With the view direction parallel to up, the side planes collapse to zero normals and zero
   // coefficients.
   const NyraGeometryFrustum f( 1, 90, 1, 10, Vector( 0, 0, 1 ), Vector( 0, 0, 1 ), Vector( 0, 0, 0 ) );
   for( unsigned i = 0; i < 4; ++i )
   {
      expectNear( f.getPlaneNormal( i ), Vector( 0, 0, 0 ) );
      EXPECT_EQ( f.getPlaneCoef( i ), 0.0f );
   }
   // The side planes no longer separate anything; near and far still do.
   EXPECT_TRUE( f.isInFrustum( Vector( 100, -100, 0 ) ) );
   // Near's normal points down -Z with coefficient -1, so z = -1 gives 1 > -1 and falls outside; z
   // = 11 passes the far plane at 10.
   EXPECT_FALSE( f.isInFrustum( Vector( 0, 0, 11 ) ) );
   EXPECT_FALSE( f.isInFrustum( Vector( 0, 0, -1 ) ) );
}

TEST( NyraGeometryFrustum, TextForm )
{
   // Aspect 2 doubles only the widths, giving near width 4 against height 2, so the field of view
   // is vertical.
   const NyraGeometryFrustum f( 2, 90, 1, 10, Vector( 1, 0, 0 ), Vector( 0, 0, 1 ), Vector( 0, 0, 0 ) );
   const std::string text = f.toString();
   // The near normal is the negated view direction, which is why it prints negative zeros.
   EXPECT_EQ( text.substr( text.find( "Near  :" ) ),
              "Near  : (-1.000, -0.000, -0.000), dist: -1\n"
              "Far   : (1.000, 0.000, 0.000), dist: 10\n"
              "Near Plane Width: 4, Near Plane Height: 2, Near Plane Distance: 1\n"
              " Far Plane Width: 40,  Far Plane Height: 20,  Far Plane Distance: 10\n" );
   // rfind starting at 0 can only match at position 0, so this checks that the text begins with
   // the top plane.
   EXPECT_EQ( text.rfind( "Top   : (-0.707, 0.000, 0.707), dist: ", 0 ), 0u ) << text;
}

TEST( NyraGeometryFrustum, DefaultUsesTheWindowAndRenderStateDefaults )
{
   // 800 by 600 gives aspect 4/3. The defaults are a 65-degree vertical field, near 0.1 and far
   // 1000, so near height is 0.2 * tan(32.5°) ≈ 0.12741 and far height is 2000 * tan(32.5°) ≈
   // 1274.14.
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Compatibility21, false, { "{width=800}", "{height=600}" } );
   ASSERT_EQ( ManagerWindowing::getWindowWidth(), 800 );
   ASSERT_EQ( ManagerWindowing::getWindowHeight(), 600 );
   const NyraGeometryFrustum f;
   EXPECT_FLOAT_EQ( f.getNearPlaneWidth() / f.getNearPlaneHeight(), 1.3333334f );
   EXPECT_NEAR( f.getNearPlaneWidth(), 0.16989f, 1e-5f );
   EXPECT_NEAR( f.getNearPlaneHeight(), 0.12741f, 1e-5f );
   EXPECT_FLOAT_EQ( f.getNearPlaneDistance(), 0.1f );
   EXPECT_NEAR( f.getFarPlaneWidth(), 1698.85f, 0.01f );
   EXPECT_NEAR( f.getFarPlaneHeight(), 1274.14f, 0.01f );
   EXPECT_FLOAT_EQ( f.getFarPlaneDistance(), 1000.0f );
   expectNear( f.getPlaneNormal( 5 ), Vector( 1, 0, 0 ) ); // looking along +X
   EXPECT_TRUE( f.isInFrustum( Vector( 500, 0, 0 ) ) );
   EXPECT_FALSE( f.isInFrustum( Vector( 500, 0, 400 ) ) ); // beyond the top at half the vertical 65 degrees
}

TEST( NyraGeometryFrustum, DefaultWithoutAWindowHasNoAspectRatio )
{
   // Before the window exists its size reads 0 by 0.
   const NyraGeometryFrustum f;
   // The aspect ratio 0/0 is not a number and carries into the widths. The heights depend only on
   // the field of view and the distances.
   EXPECT_TRUE( std::isnan( f.getNearPlaneWidth() ) );
   EXPECT_NEAR( f.getNearPlaneHeight(), 0.12741f, 1e-5f );
}

// Death tests read standard error: send standard output there first.
TEST( NyraGeometryFrustumDeathTest, PlaneIndexAboveFiveEndsTheProcess )
{
   const NyraGeometryFrustum f = makeFrustum();
   // Stdout is sent to stderr inside the statement so the exit check can match the message, and
   // the process must end with code 255.
   EXPECT_EXIT(
      {
         std::cout.rdbuf( std::cerr.rdbuf() );
         f.getPlaneNormal( 6 );
      },
      testing::ExitedWithCode( 255 ),
      "^ERROR: NyraGeometryFrustum::getPlaneNormal\\( unsigned int i \\)\n"
      "User must pass value such that i is \\[0,5\\]. Invalid value was\n"
      "passed in of 6\\.\\.\\.\nPress ENTER to exit\\.\\.\\.\n$" );
   // 4000000000 still fits in an unsigned int and is printed unchanged.
   EXPECT_EXIT(
      {
         std::cout.rdbuf( std::cerr.rdbuf() );
         f.getPlaneCoef( 4000000000u );
      },
      testing::ExitedWithCode( 255 ), "^ERROR: NyraGeometryFrustum::getPlaneCoef\\( unsigned int i \\)\n.*passed in of 4000000000" );
}

/*
 * Exercises AxisAngle and its double and long double forms with GoogleTest. The cases cover how
 * construction normalises the axis and folds the angle, reading a Rodrigues vector, radians and
 * the image of X, the text form, a tolerance-based equality that compares whole rotations, and a
 * round trip through QuatT. Most tests are table driven: each row runs inside a SCOPED_TRACE that
 * prints its input, so a failing row names itself. The helper expectAxisAngle applies one
 * tolerance to both the axis and the degrees.
 */
#include "AxisAngle.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "Quat.h"

using namespace Nyra;

namespace
{

// Passes only if the axis matches within tol by Vector::isEqual and the degrees match within the
// same tol. Either failure prints the rotation to five decimals, so the row can be read back.
void expectAxisAngle( const Vector& axis, float deg, const AxisAngle& aa, float tol = 1e-4f )
{
   EXPECT_TRUE( aa.axis().isEqual( axis, tol ) ) << aa.toString( 5 );
   EXPECT_NEAR( deg, aa.deg(), tol ) << aa.toString( 5 );
}

} // namespace

TEST( AxisAngle, DefaultIsNoRotationAboutZ )
{
   // The default rotation is zero degrees about +Z, and its image of X is exactly X, since the
   // tolerance is 0.
   expectAxisAngle( { 0, 0, 1 }, 0, AxisAngle() );
   EXPECT_TRUE( AxisAngle().toVec().isEqual( { 1, 0, 0 }, 0 ) );
}

TEST( AxisAngle, AxisAndAngleAreNormalisedAndFolded )
{
   struct Case
   {
      Vector axisIn;
      float degIn;
      Vector axis;
      float deg;
   };
   // Each row gives the input axis and degrees, then the axis and degrees expected after
   // construction; the result always ends in [0, 180]. Example: (3, 4, 0) at -405 folds to -45.
   // The sign moves to the axis, and (3, 4, 0) / 5 negated is (-0.6, -0.8, 0), at 45.
   const Case cases[] = {
      { { 0, 0, 2 }, 90, { 0, 0, 1 }, 90 },
      { { 0, 0, 1 }, -90, { 0, 0, -1 }, 90 },
      { { 1, 0, 0 }, 270, { -1, 0, 0 }, 90 },  // 270 folds to -90, the sign moves to the axis
      { { 1, 0, 0 }, -180, { 1, 0, 0 }, 180 }, // -180 folds to +180
      { { 1, 0, 0 }, 360, { 1, 0, 0 }, 0 },
      { { 0, 1, 0 }, 725, { 0, 1, 0 }, 5 },
      { { 3, 4, 0 }, -405, { -0.6f, -0.8f, 0 }, 45 },
      { { 0, 0, 0.000001f }, 45, { 0, 0, 0 }, 45 }, // too short: kept as the zero axis
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.axisIn.toString( 6 ) + " " + std::to_string( c.degIn ) );
      expectAxisAngle( c.axis, c.deg, AxisAngle( c.axisIn, c.degIn ) );
      // The same rows must hold for the double instantiation, with the tighter tolerances 1e-6 on
      // the axis and 1e-9 on the degrees.
      const AxisAngleT< double > d( VectorD( c.axisIn.x, c.axisIn.y, c.axisIn.z ), c.degIn );
      EXPECT_TRUE( d.axis().isEqual( VectorD( c.axis.x, c.axis.y, c.axis.z ), 1e-6 ) );
      EXPECT_NEAR( c.deg, d.deg(), 1e-9 );
   }
   // A negative zero angle must come out as +0, so signbit is false.
   EXPECT_FALSE( std::signbit( AxisAngle( { 1, 0, 0 }, -0.0f ).deg() ) );
}

TEST( AxisAngle, FromRodriguesVector )
{
   struct Case
   {
      Vector rodrigues;
      Vector axis;
      float deg;
   };
   const float pi = std::numbers::pi_v< float >;
   // The vector's direction is the axis and its length in radians is the angle; the zero vector
   // gives the default +Z at 0. Lengths past pi are not folded: 4 rad is 229.18 deg, and 229.18 -
   // 360 gives -130.8169 about the same +X. The last row checks that a 5e-6 rad vector still
   // yields its axis and 0.000286 deg.
   const Case cases[] = {
      { { 0, 0, 0 }, { 0, 0, 1 }, 0 },
      { { 0, pi / 2, 0 }, { 0, 1, 0 }, 90 },
      { { 0, 0, -pi / 4 }, { 0, 0, -1 }, 45 },
      { { 4, 0, 0 }, { 1, 0, 0 }, -130.8169f }, // longer than pi: negative angle, same axis
      { { 0, 0, 5e-6f }, { 0, 0, 1 }, 0.000286f },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.rodrigues.toString( 6 ) );
      expectAxisAngle( c.axis, c.deg, AxisAngle( c.rodrigues ) );
   }
   // toRodrigues gives the vector back for angles up to a half turn.
   const Vector r( 0.3f, -1.2f, 0.9f );
   // The length of r is about 1.53 rad, under a half turn, so toRodrigues must reproduce it within
   // 1e-6.
   EXPECT_TRUE( AxisAngle( r ).toRodrigues().isEqual( r, 1e-6f ) );
}

TEST( AxisAngle, RadiansAndImageOfX )
{
   // 180 degrees must convert to exactly pi in both float and double, not just nearly.
   EXPECT_EQ( std::numbers::pi_v< float >, AxisAngle( { 0, 0, 1 }, 180 ).rad() );
   EXPECT_EQ( std::numbers::pi, AxisAngleT< double >( { 0, 0, 1 }, 180 ).rad() );
   // toVec is where the rotation sends the X axis: a quarter turn about Z gives Y, a quarter turn
   // about Y gives -Z, and a zero axis gives the zero vector.
   EXPECT_TRUE( AxisAngle( { 0, 0, 1 }, 90 ).toVec().isEqual( { 0, 1, 0 }, 1e-6f ) );
   EXPECT_TRUE( AxisAngle( { 0, 1, 0 }, 90 ).toVec().isEqual( { 0, 0, -1 }, 1e-6f ) );
   EXPECT_TRUE( AxisAngle( { 0, 0, 0 }, 90 ).toVec().isEqual( { 0, 0, 0 }, 0 ) );
}

TEST( AxisAngle, TextForm )
{
   // toString(n) prints the degrees and each axis component with n decimals. The axis (0, -3, 0)
   // appears normalised, -180 appears folded to 180, and precision 0 prints whole numbers.
   EXPECT_EQ( "[90.000 deg, Axis (0.000, 0.000, 1.000)]", AxisAngle( { 0, 0, 1 }, 90 ).toString( 3 ) );
   EXPECT_EQ( "[45.00 deg, Axis (0.00, -1.00, 0.00)]", AxisAngleT< double >( { 0, -3, 0 }, 45 ).toString( 2 ) );
   EXPECT_EQ( "[180 deg, Axis (1, 0, 0)]", AxisAngleT< long double >( { 1, 0, 0 }, -180 ).toString( 0 ) );
}

TEST( AxisAngle, EqualityComparesWholeRotations )
{
   struct Case
   {
      AxisAngle a, b;
      bool equal;
   };
   // Each row holds two rotations and whether they must compare equal at tolerance 0.001. A 0.0005
   // deg gap and an axis tilt of 0.0004 are inside it, and 0.01 deg is outside. The Rodrigues (4,
   // 0, 0) row is -130.8 deg about +X, the same rotation as +130.8 about -X.
   const Case cases[] = {
      // Rotations about X by different angles all leave X in place; they still differ.
      { AxisAngle( { 1, 0, 0 }, 10 ), AxisAngle( { 1, 0, 0 }, 80 ), false },
      { AxisAngle( { 0, 0, 1 }, 10 ), AxisAngle( { 0, 0, 1 }, 80 ), false },
      { AxisAngle( { 1, 0, 0 }, 10 ), AxisAngle( { 0, 1, 0 }, 10 ), false },
      { AxisAngle( { 0, 0, 1 }, 10 ), AxisAngle( { 0, 0, 1 }, 10.0005f ), true },
      { AxisAngle( { 0, 0.0004f, 1 }, 30 ), AxisAngle( { 0, 0, 1 }, 30 ), true },
      // The same rotation written with the opposite axis and angle.
      { AxisAngle( Vector( 4, 0, 0 ) ), AxisAngle( { -1, 0, 0 }, 130.81692f ), true },
      { AxisAngle( Vector( 4, 0, 0 ) ), AxisAngle( { 1, 0, 0 }, 130.81692f ), false },
      // A half turn about u is a half turn about -u.
      { AxisAngle( { 1, 0, 0 }, 180 ), AxisAngle( { -1, 0, 0 }, 180 ), true },
      { AxisAngle( { 1, 0, 0 }, 180 ), AxisAngle( { 0, 1, 0 }, 180 ), false },
      // No rotation is no rotation whatever the axis.
      { AxisAngle(), AxisAngle( { 1, 0, 0 }, 360 ), true },
      { AxisAngle( { 1, 0, 0 }, 0.0005f ), AxisAngle( { 0, 1, 0 }, 0 ), true },
      { AxisAngle( { 1, 0, 0 }, 0.01f ), AxisAngle( { 0, 1, 0 }, 0 ), false },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.a.toString( 5 ) + " vs " + c.b.toString( 5 ) );
      // Both the free AxisAngleImpl::isEqual and the member form with the operands swapped must
      // agree, so the comparison has to be symmetric.
      EXPECT_EQ( c.equal, AxisAngleImpl::isEqual( c.a, c.b, 0.001f ) );
      EXPECT_EQ( c.equal, c.b.isEqual( c.a, 0.001f ) );
   }
}

TEST( AxisAngle, QuaternionRoundTrip )
{
   // The rows include a near-identity rotation (0.01 deg) and a half turn, the two places where
   // recovering an axis from a quaternion is delicate.
   const AxisAngleT< double > cases[] = {
      { { 0, 0, 1 }, 90 }, { { 1, 1, 1 }, 120 }, { { -2, 0.5, 3 }, 179 }, { { 0, 1, 0 }, 0.01 }, { { 1, 0, 0 }, 180 },
   };
   for( const AxisAngleT< double >& aa : cases )
   {
      SCOPED_TRACE( aa.toString( 5 ) );
      // Double precision is used so the round trip can be held to 1e-9.
      const AxisAngleT< double > back = QuatT< double >( aa ).toAxisAngle();
      EXPECT_TRUE( back.isEqual( aa, 1e-9 ) ) << back.toString( 12 );
   }
}

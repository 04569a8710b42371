/*
 * Tests the geodetic and attitude helpers of NyraCoordinateTransforms. These cover the local
 * north-west-up frame at a latitude, longitude and altitude, a body's orientation placed in
 * Earth-centred coordinates, conversion between degree roll, pitch and yaw and rotation matrices,
 * folding angles into -180..180, and rotating a matrix about an arbitrary axis. Expected values
 * are built independently, either from WGS84 ECEF points a tiny step apart or from products of
 * single-axis rotations. Most checks repeat in float, double and long double. Matrices are 16
 * values read column by column through the column helper.
 */
#include "NyraCoordinateTransforms.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Mat4.h"
#include "NyraConstants.h"

using namespace Nyra;

namespace
{

using CT = NyraCoordinateTransforms;

void expectVecNear( const VectorD& expected, const VectorD& actual, double tol )
{
   EXPECT_NEAR( expected.x, actual.x, tol );
   EXPECT_NEAR( expected.y, actual.y, tol );
   EXPECT_NEAR( expected.z, actual.z, tol );
}

// Angles in degrees compared modulo whole turns (a yaw of 180 may come back as -180).
void expectAnglesNear( const VectorD& expected, const VectorD& actual, double tol )
{
   // std::remainder folds the difference into -180..180, so 180 and -180 match: remainder(360,
   // 360) is 0.
   EXPECT_NEAR( 0, std::remainder( expected.x - actual.x, 360.0 ), tol ) << actual.toString( 9 );
   EXPECT_NEAR( 0, std::remainder( expected.y - actual.y, 360.0 ), tol ) << actual.toString( 9 );
   EXPECT_NEAR( 0, std::remainder( expected.z - actual.z, 360.0 ), tol ) << actual.toString( 9 );
}

template< typename T >
VectorD column( const T* m, int c )
{
   // Reads x, y and z of column c from a 16-value array in column order, ignoring the fourth row.
   return VectorD( m[4 * c], m[4 * c + 1], m[4 * c + 2] );
}

} // namespace

TEST( CoordinateTransforms, LocalNorthWestUpFrame )
{
   // On the equator at longitude 0, at any altitude, the frame's columns are north = +Z, west = -Y
   // and up = +X, with no translation and a bottom row of 0, 0, 0, 1.
   for( double h : { 0.0, 1000.0, -50.0 } )
   {
      double m[16];
      CT::getLocalBodySpaceToLTPSpace< double >( VectorD( 0, 0, h ), m );
      expectVecNear( { 0, 0, 1 }, column( m, 0 ), 1e-12 );
      expectVecNear( { 0, -1, 0 }, column( m, 1 ), 1e-12 );
      expectVecNear( { 1, 0, 0 }, column( m, 2 ), 1e-12 );
      expectVecNear( { 0, 0, 0 }, column( m, 3 ), 0 );
      EXPECT_EQ( 0, m[3] );
      EXPECT_EQ( 0, m[7] );
      EXPECT_EQ( 0, m[11] );
      EXPECT_EQ( 1, m[15] );
   }

   // Away from the equator: an orthonormal right-handed frame, up geocentric, north
   // within the geodetic-geocentric latitude difference (under 0.2 degrees) of a small
   // step north on the ellipsoid, west against a small step east.
   for( const VectorD lla : { VectorD( 45, 45, 0 ), VectorD( -33.9, 151.2, 3000 ), VectorD( 70, -100, 0 ) } )
   {
      SCOPED_TRACE( lla.toString( 4 ) );
      float m[16];
      CT::getLocalBodySpaceToLTPSpace< float >( lla, m );
      // These checks require a right-handed orthonormal frame: unit north and west, north
      // orthogonal to up, and up × north = west.
      const VectorD north = column( m, 0 ), west = column( m, 1 ), up = column( m, 2 );
      EXPECT_NEAR( 1, north.magnitude(), 1e-6 );
      EXPECT_NEAR( 1, west.magnitude(), 1e-6 );
      EXPECT_NEAR( 0, north.dotProduct( up ), 1e-6 );
      expectVecNear( west, up.crossProduct( north ), 1e-6 );
      // Up is the normalized ECEF position of the surface point, which is the geocentric direction
      // rather than the ellipsoid normal.
      expectVecNear( VectorD( lla.x, lla.y, 0 ).toECEFfromWGS84().normalizeMe(), up, 1e-6 );

      const VectorD stepNorth =
         ( VectorD( lla.x + 1e-4, lla.y, 0 ).toECEFfromWGS84() - VectorD( lla.x, lla.y, 0 ).toECEFfromWGS84() )
            .normalizeMe();
      const VectorD stepEast =
         ( VectorD( lla.x, lla.y + 1e-4, 0 ).toECEFfromWGS84() - VectorD( lla.x, lla.y, 0 ).toECEFfromWGS84() )
            .normalizeMe();
      // cos(0.2 degree) is about 0.999994, so this bound lets north stray from the step north by
      // at most 0.2 degree.
      EXPECT_GT( north.dotProduct( stepNorth ), std::cos( 0.2 * DEGtoRADd ) );
      // East on the ellipsoid is orthogonal to the meridian plane under either latitude
      // convention, so west can be held to 1e-6 here.
      EXPECT_NEAR( -1, west.dotProduct( stepEast ), 1e-6 );
   }
}

TEST( CoordinateTransforms, LocalFrameAtAPoleHasNoNorth )
{
   double m[16];
   // At latitude 90 the north and west columns collapse to nearly zero length, and only up, +Z,
   // stays defined.
   CT::getLocalBodySpaceToLTPSpace< double >( VectorD( 90, 0, 0 ), m );
   EXPECT_LT( column( m, 0 ).magnitude(), 1e-5 );
   EXPECT_LT( column( m, 1 ).magnitude(), 1e-5 );
   expectVecNear( { 0, 0, 1 }, column( m, 2 ), 1e-12 );
}

TEST( CoordinateTransforms, BodyOrientationIntoECEF )
{
   const double identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
   double world[16];
   // An identity body at (0, 0, 0) gives the local frame itself. nullptr skips the roll, pitch and
   // yaw output.
   CT::transformFromLLAToECEFOrient< double >( VectorD( 0, 0, 0 ), identity, world, nullptr );
   expectVecNear( { 0, 0, 1 }, column( world, 0 ), 1e-12 );
   expectVecNear( { 0, -1, 0 }, column( world, 1 ), 1e-12 );
   expectVecNear( { 1, 0, 0 }, column( world, 2 ), 1e-12 );

   // Ellipsoid-normal frame: up is normal to the surface (orthogonal to small steps
   // north and east), north follows the step north, west opposes the step east.
   for( const VectorD lla : { VectorD( 45, 45, 0 ), VectorD( -33.9, 151.2, 0 ), VectorD( 63, -20, 0 ) } )
   {
      SCOPED_TRACE( lla.toString( 4 ) );
      CT::transformFromLLAToECEFOrient< double >( lla, identity, world, nullptr );
      const VectorD north = column( world, 0 ), west = column( world, 1 ), up = column( world, 2 );
      // Steps of ±1e-6 degree give the surface tangents. Up being orthogonal to both means this
      // frame uses the ellipsoid normal, unlike the geocentric up of getLocalBodySpaceToLTPSpace.
      const VectorD dNorth =
         ( VectorD( lla.x + 1e-6, lla.y, 0 ).toECEFfromWGS84() - VectorD( lla.x - 1e-6, lla.y, 0 ).toECEFfromWGS84() )
            .normalizeMe();
      const VectorD dEast =
         ( VectorD( lla.x, lla.y + 1e-6, 0 ).toECEFfromWGS84() - VectorD( lla.x, lla.y - 1e-6, 0 ).toECEFfromWGS84() )
            .normalizeMe();
      EXPECT_NEAR( 0, up.dotProduct( dNorth ), 1e-7 );
      EXPECT_NEAR( 0, up.dotProduct( dEast ), 1e-7 );
      EXPECT_NEAR( 1, north.dotProduct( dNorth ), 1e-7 );
      EXPECT_NEAR( -1, west.dotProduct( dEast ), 1e-7 );
   }

   // A body yawed 90 degrees (nose west) and pitched up: world = frame · body, and the
   // roll, pitch and yaw reported are those of the body in the local frame.
   Mat4D body = CT::transformFromRollPitchYawToDisplayMatrix( VectorD( 0, 20, -90 ) );
   // frame holds the local frame alone, from an identity body. rpy starts at 99 in each component
   // so the test can see that the call overwrites it.
   double frame[16], worldOrient[16];
   CT::transformFromLLAToECEFOrient< double >( VectorD( 30, 60, 0 ), identity, frame, nullptr );
   VectorD rpy( 99, 99, 99 );
   CT::transformFromLLAToECEFOrient< double >( VectorD( 30, 60, 0 ), body.data(), worldOrient, &rpy );
   EXPECT_TRUE( ( Mat4D( frame ) * body ).isEqual( Mat4D( worldOrient ), 1e-12 ) );
   // The angles reported in the local frame are the ones the body was built from.
   expectVecNear( { 0, 20, -90 }, rpy, 1e-9 );

   // The float instance agrees with the double one to float precision.
   const float identityF[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
   float worldF[16];
   // The float instance still takes a double position and writes float matrix values.
   CT::transformFromLLAToECEFOrient< float >( VectorD( 30, 60, 0 ), identityF, worldF, nullptr );
   for( int i = 0; i < 16; ++i )
      EXPECT_NEAR( frame[i], worldF[i], 1e-6 ) << i;
}

TEST( CoordinateTransforms, RollPitchYawToDisplayMatrix )
{
   // Body axes x forward, y left, z up; yaw clockwise seen from above, pitch nose up,
   // roll right-handed about the nose.
   const Mat4D yaw90 = CT::transformFromRollPitchYawToDisplayMatrix( VectorD( 0, 0, 90 ) );
   // A yaw of 90 is clockwise from above, so the nose column turns from +X to -Y and the Y column
   // turns from +Y to +X.
   expectVecNear( { 0, -1, 0 }, yaw90.getX(), 1e-12 );
   expectVecNear( { 1, 0, 0 }, yaw90.getY(), 1e-12 );
   expectVecNear( { 0, 0, 1 }, yaw90.getZ(), 1e-12 );
   // A pitch of 30 lifts the nose column's z to sin 30 = 0.5. A roll of 30 about the nose lifts
   // the Y column's z to 0.5 as well.
   EXPECT_NEAR( 0.5, CT::transformFromRollPitchYawToDisplayMatrix( VectorD( 0, 30, 0 ) ).getX().z, 1e-12 );
   EXPECT_NEAR( 0.5, CT::transformFromRollPitchYawToDisplayMatrix( VectorD( 30, 0, 0 ) ).getY().z, 1e-12 );

   // The result is Rz(-yaw)·Ry(-pitch)·Rx(roll) about the world axes, in every precision.
   for( const VectorD rpy : { VectorD( 30, 20, 10 ), VectorD( -120, 45, 200 ), VectorD( 5, -80, -33 ) } )
   {
      SCOPED_TRACE( rpy.toString( 1 ) );
      const Mat4D expected = Mat4D::rotateIdentityMat( { 0, 0, 1 }, -rpy.z * DEGtoRADd ) *
                             Mat4D::rotateIdentityMat( { 0, 1, 0 }, -rpy.y * DEGtoRADd ) *
                             Mat4D::rotateIdentityMat( { 1, 0, 0 }, rpy.x * DEGtoRADd );
      float rawF[16];
      // This raw overload writes 16 floats. The long double overload returns a matrix, and both
      // must match the double product.
      CT::transformFromRollPitchYawToDisplayMatrix< float >( rpy, rawF );
      const Mat4T< long double > asLong =
         CT::transformFromRollPitchYawToDisplayMatrix( VectorT< long double >( rpy.x, rpy.y, rpy.z ) );
      for( int i = 0; i < 16; ++i )
      {
         EXPECT_NEAR( expected[i], rawF[i], 1e-6 ) << i;
         EXPECT_NEAR( expected[i], static_cast< double >( asLong[i] ), 1e-12 ) << i;
      }
   }
}

TEST( CoordinateTransforms, DisplayMatrixToRollPitchYaw )
{
   // +90 degrees about +Z (counter-clockwise from above) reads as yaw -90.
   expectVecNear( { 0, 0, -90 }, CT::transformFromDisplayMatrixToRollPitchYaw( Mat4D::rotateIdentityMat( { 0, 0, 1 }, PId / 2 ) ),
                  1e-12 );

   struct Case
   {
      VectorD in, out;
   };
   // At a pitch of ±90, roll and yaw turn about the same axis, so only their combination can be
   // recovered and roll comes out 0. At +90, yaw becomes yaw - roll = 20 - 10 = 10; at -90, it
   // becomes yaw + roll = 20 + 10 = 30.
   const Case cases[] = {
      { { 30, 20, 10 }, { 30, 20, 10 } },
      { { 170, -60, -150 }, { 170, -60, -150 } },
      { { -179, 85, 179 }, { -179, 85, 179 } },
      { { 0, 0, 0 }, { 0, 0, 0 } },
      // Nose straight up or down: roll 0, the yaw takes the whole turn about the vertical.
      { { 10, 90, 20 }, { 0, 90, 10 } },
      { { 10, -90, 20 }, { 0, -90, 30 } },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.in.toString( 1 ) );
      expectVecNear( c.out, CT::transformFromDisplayMatrixToRollPitchYaw( CT::transformFromRollPitchYawToDisplayMatrix( c.in ) ),
                     1e-9 );
   }

   // Round trips over a grid away from the poles, in each precision.
   for( double roll = -175; roll <= 180; roll += 35 )
      for( double pitch = -85; pitch <= 85; pitch += 17 )
         for( double yaw = -170; yaw <= 180; yaw += 50 )
         {
            // The grid covers 11 rolls, 11 pitches and 8 yaws, 968 triples in all. The yaw of 180
            // may come back as -180, hence the modulo comparison. The float path is only held to
            // 5e-3 degree.
            const VectorD rpy( roll, pitch, yaw );
            SCOPED_TRACE( rpy.toString( 1 ) );
            expectAnglesNear( rpy, CT::transformFromDisplayMatrixToRollPitchYaw( CT::transformFromRollPitchYawToDisplayMatrix( rpy ) ),
                              1e-9 );
            const Mat4 asFloat = CT::transformFromRollPitchYawToDisplayMatrix( Vector( roll, pitch, yaw ) );
            expectAnglesNear( rpy, CT::transformFromDisplayMatrixToRollPitchYaw( asFloat ), 5e-3 );
         }

   // A scaled matrix has no pitch: roll 0 and the yaw from the Y column.
   const Mat4D scaled = Mat4D().scale( { 2, 2, 2 } ).rotate( { 0, 1, 0 }, -0.9 );
   // The scale of 2 makes the X column's z about 1.57 in magnitude, beyond the ±1 of a unit
   // column. The pitch comes out NaN and the roll 0.
   const VectorD bad = CT::transformFromDisplayMatrixToRollPitchYaw( scaled );
   EXPECT_TRUE( std::isnan( bad.y ) );
   EXPECT_EQ( 0, bad.x );
}

TEST( CoordinateTransforms, AddAndSubtractRollPitchYaw )
{
   struct Case
   {
      Vector a, b, sum, difference;
   };
   // Each case gives two angle triples with the expected sum and difference after folding. The
   // float and double instances are checked against the same expectations.
   const Case cases[] = {
      { { 170, -10, 0 }, { 20, -5, 400 }, { 170, 15, 40 }, { 150, 5, 40 } },
      { { 10, 0, -170 }, { 350, 0, 20 }, { 0, 0, 150 }, { 20, 0, 170 } },
      { { -90, 180, 600 }, { -90, 0, 0 }, { 180, 180, 240 }, { 0, 180, 240 } },
   };
   for( const Case& c : cases )
   {
      const Vector sum = CT::addRPY_deg( c.a, c.b );
      const Vector diff = CT::subtractRPY_deg( c.a, c.b );
      EXPECT_TRUE( sum.isEqual( c.sum, 1e-4f ) ) << sum.toString( 3 );
      EXPECT_TRUE( diff.isEqual( c.difference, 1e-4f ) ) << diff.toString( 3 );
      const VectorD sumD = CT::addRPY_deg( VectorD( c.a.x, c.a.y, c.a.z ), VectorD( c.b.x, c.b.y, c.b.z ) );
      EXPECT_TRUE( sumD.isEqual( VectorD( c.sum.x, c.sum.y, c.sum.z ), 1e-9 ) ) << sumD.toString( 3 );
   }
}

TEST( CoordinateTransforms, FoldRollPitchYaw )
{
   struct Case
   {
      VectorD in, out;
   };
   // Roll and yaw fold into -180..180, with -180 coming back as 180. Pitch folds first and is then
   // reflected into -90..90: 100 becomes 180 - 100 = 80, 190 folds to -170 and then becomes -180 +
   // 170 = -10, and -270 folds to 90. Roll and yaw are not changed by the reflection.
   const Case cases[] = {
      { { 190, 100, -190 }, { -170, 80, 170 } },
      { { -180, 0, -180 }, { 180, 0, 180 } },
      { { 180, 190, 540 }, { 180, -10, 180 } },
      { { 45, -30, 10 }, { 45, -30, 10 } },
      { { 725, -270, -365 }, { 5, 90, -5 } },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.in.toString( 1 ) );
      expectVecNear( c.out, CT::modulus_RPY_deg( c.in ), 1e-9 );
      const Vector f = CT::modulus_RPY_deg( Vector( c.in.x, c.in.y, c.in.z ) );
      expectVecNear( c.out, VectorD( f.x, f.y, f.z ), 1e-3 );
      const VectorT< long double > l = CT::modulus_RPY_deg( VectorT< long double >( c.in.x, c.in.y, c.in.z ) );
      expectVecNear( c.out, VectorD( l.x, l.y, l.z ), 1e-9 );
   }
}

TEST( CoordinateTransforms, FoldOneAngle )
{
   struct Case
   {
      double in, out;
   };
   // The range is (-180, 180]: -180, 540 and -540 give +180, 190 gives -170, and -3610 = -10 -
   // 10·360 gives -10.
   const Case cases[] = { { 540, 180 }, { -180, 180 }, { -540, 180 }, { 180, 180 }, { 190, -170 }, { -190, 170 },
                          { 360, 0 },   { 720, 0 },    { 0, 0 },      { 179.5, 179.5 }, { -179.5, -179.5 }, { -3610, -10 } };
   for( const Case& c : cases )
   {
      EXPECT_NEAR( c.out, CT::modulus_deg_180_to_neg180( c.in, 0.00001 ), 1e-9 ) << c.in;
      EXPECT_NEAR( c.out, CT::modulus_deg_180_to_neg180< float >( float( c.in ), 0.00001f ), 1e-3 ) << c.in;
      EXPECT_NEAR( c.out, static_cast< double >( CT::modulus_deg_180_to_neg180< long double >( c.in, 0.00001L ) ), 1e-9 )
         << c.in;
   }
   // -0.0 and -360 must fold to +0 with the sign bit clear, not to -0.
   const double negZero = CT::modulus_deg_180_to_neg180( -0.0, 0.00001 );
   EXPECT_EQ( 0.0, negZero );
   EXPECT_FALSE( std::signbit( negZero ) );
   EXPECT_FALSE( std::signbit( CT::modulus_deg_180_to_neg180( -360.0, 0.00001 ) ) );
}

TEST( CoordinateTransforms, RotateAboutArbitraryAxis )
{
   // The rotation is about the world axis: the position turns too.
   Mat4 m = Mat4::translateIdentityMat( { 5, 0, 0 } );
   // The whole matrix is pre-multiplied, translation column included, so a quarter turn about Z
   // carries the position from (5, 0, 0) to (0, 5, 0).
   CT::rotateAboutArbitraryAxis( Vector( 0, 0, 1 ), PI / 2, m );
   EXPECT_TRUE( m.getPosition().isEqual( { 0, 5, 0 }, 1e-5f ) ) << m.getPosition().toString( 5 );
   EXPECT_TRUE( m.getX().isEqual( { 0, 1, 0 }, 1e-6f ) );

   // Pre-multiplies, and agrees with the matrix type's own rotation, raw form included.
   const VectorD axis = VectorD( 1, -2, 3 ).normalizeMe();
   const Mat4D start = Mat4D::rotateIdentityMat( VectorD( 0, 1, 0 ), 0.3 ).translate( { 1, 2, 3 } );
   Mat4D viaMat = start;
   CT::rotateAboutArbitraryAxis( axis, 1.1, viaMat );
   EXPECT_TRUE( viaMat.isEqual( Mat4D::rotateIdentityMat( axis, 1.1 ) * start, 1e-12 ) );
   double raw[16];
   std::copy( start.m.begin(), start.m.end(), raw );
   // The raw 16-double overload must give exactly the same values as the matrix overload, with a
   // tolerance of 0.
   CT::rotateAboutArbitraryAxis( axis, 1.1, raw );
   EXPECT_TRUE( viaMat.isEqual( Mat4D( raw ), 0 ) );

   // A non-unit axis is used as given: the result is not a rotation.
   Mat4D scaledAxis;
   // Starting from identity, element 10 is cos θ + z²(1 - cos θ). With z = 2 this is 4 - 3 cos
   // 0.5, about 1.367 rather than 1.
   CT::rotateAboutArbitraryAxis( VectorD( 0, 0, 2 ), 0.5, scaledAxis );
   EXPECT_NEAR( 4 - 3 * std::cos( 0.5 ), scaledAxis[10], 1e-12 );
}

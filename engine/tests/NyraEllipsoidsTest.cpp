/*
 * Checks the engine's WGS84 ellipsoid against reference conversions computed here in long double
 * from the semi-major axis and the flattening. refECEF maps latitude and longitude in degrees plus
 * height in metres to Earth-centred Cartesian metres. refLLA inverts that with a fixed-point
 * iteration. The tests compare VectorD::toECEFfromWGS84 and toWGS84fromECEF with hand-computed
 * known points, with these references over kGeodeticPoints, with round trips, and with points on
 * or next to the polar axis.
 */
#include "NyraEllipsoids.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Vector.h"

using namespace Nyra;

namespace
{

// Reference WGS84 conversions written from the ellipsoid's defining parameters
// (a, 1/f) in long double; the inverse iterates to convergence instead of using a
// closed form.
constexpr long double kA = 6378137.0L;
constexpr long double kF = 1.0L / 298.257223563L;
// First eccentricity squared, f(2 − f) ≈ 0.00669438. The N computed with it below is the
// prime-vertical radius of curvature.
constexpr long double kE2 = kF * ( 2.0L - kF );
constexpr long double kDeg = 3.14159265358979323846264338327950288L / 180.0L;

VectorD refECEF( double latDeg, double lonDeg, double h )
{
   const long double phi = latDeg * kDeg, lam = lonDeg * kDeg;
   // At the equator sin φ = 0, so N = a and (0,0,0) maps to (a,0,0). At a pole N(1 − e²) reduces
   // to a·sqrt(1 − e²) ≈ 6356752.3142 m, the value the known-point test expects.
   const long double N = kA / std::sqrt( 1.0L - kE2 * std::sin( phi ) * std::sin( phi ) );
   return VectorD( static_cast< double >( ( N + h ) * std::cos( phi ) * std::cos( lam ) ),
                   static_cast< double >( ( N + h ) * std::cos( phi ) * std::sin( lam ) ),
                   static_cast< double >( ( N * ( 1.0L - kE2 ) + h ) * std::sin( phi ) ) );
}

VectorD refLLA( const VectorD& ecef )
{
   const long double X = ecef.x, Y = ecef.y, Z = ecef.z;
   const long double p = std::sqrt( X * X + Y * Y );
   // The starting guess is the latitude a point at zero height would have. The loop then refines
   // height and latitude in turn.
   long double phi = std::atan2( Z, p * ( 1.0L - kE2 ) );
   long double h = 0;
   // Runs a fixed 50 passes, not a tolerance test. Each pass recomputes N at the current latitude,
   // takes h from the horizontal distance, then corrects the latitude for that height.
   for( int i = 0; i < 50; ++i )
   {
      const long double N = kA / std::sqrt( 1.0L - kE2 * std::sin( phi ) * std::sin( phi ) );
      h = p / std::cos( phi ) - N;
      phi = std::atan2( Z, p * ( 1.0L - kE2 * N / ( N + h ) ) );
   }
   // Longitude comes straight from atan2(Y, X), so it lies within −180 to 180 degrees. Latitude
   // and height come from the last pass.
   return VectorD( static_cast< double >( phi / kDeg ), static_cast< double >( std::atan2( Y, X ) / kDeg ),
                   static_cast< double >( h ) );
}

// Each axis is checked separately against the one tolerance, so a failure names the component that
// missed.
void expectVecNear( const VectorD& expected, const VectorD& actual, double tol )
{
   EXPECT_NEAR( expected.x, actual.x, tol );
   EXPECT_NEAR( expected.y, actual.y, tol );
   EXPECT_NEAR( expected.z, actual.z, tol );
}

// Geodetic points over the globe: both hemispheres, the date line, sea level, below
// the ellipsoid, airliner and satellite altitudes, and a point close to a pole.
const std::vector< VectorD > kGeodeticPoints = {
   { 0, 0, 0 },         { 45, 45, 1000 },        { -33.9, 151.2, 50 },       { 51.4779, -0.0015, 45 },
   { -89.9, 10, 0 },    { 89.99, -135, 2500 },   { 12.5, 179.999, -420 },    { -60, -179.5, 11000 },
   { 35, 139.7, 20200e3 }, { 5, -100, 35786e3 }, { -1e-9, 1e-9, 0 },         { 80, 80, -6000 },
};

} // namespace

TEST( WGS84, EllipsoidAxes )
{
   // Both values are compared exactly, so the accessors must return these double literals bit for
   // bit.
   EXPECT_EQ( 6378137.0, WGS84::getMajorSemiaxisInMeters() );
   EXPECT_EQ( 6356752.31414, WGS84::getMinorSemiaxisInMeters() );
}

TEST( WGS84, GeodeticToECEFKnownPoints )
{
   struct Case
   {
      VectorD lla, ecef;
      double tol;
   };
   // On the equator the expected values are exact, so the tolerance is 1e-6 m; at 180° longitude
   // the sin(π) residue in Y stays far below that. Values given to four decimals get 1e-4 m.
   const Case cases[] = {
      { { 0, 0, 0 }, { 6378137, 0, 0 }, 1e-6 },
      { { 0, 90, 0 }, { 0, 6378137, 0 }, 1e-6 },
      { { 0, 180, 100 }, { -6378237, 0, 0 }, 1e-6 },
      { { 90, 0, 0 }, { 0, 0, 6356752.3142 }, 1e-4 },
      { { -90, 0, 10 }, { 0, 0, -6356762.3142 }, 1e-4 },
      { { 45, 45, 1000 }, { 3194919.1451, 3194919.1451, 4488055.5156 }, 1e-4 },
   };
   for( const Case& c : cases )
   {
      // On failure, gtest prints the geodetic point with four decimals.
      SCOPED_TRACE( c.lla.toString( 4 ) );
      expectVecNear( c.ecef, c.lla.toECEFfromWGS84(), c.tol );
   }
}

TEST( WGS84, GeodeticToECEFAgreesWithReference )
{
   for( const VectorD& lla : kGeodeticPoints )
   {
      SCOPED_TRACE( lla.toString( 4 ) );
      expectVecNear( refECEF( lla.x, lla.y, lla.z ), lla.toECEFfromWGS84(), 1e-6 );
   }
}

TEST( WGS84, ECEFToGeodeticAgreesWithReferenceAndRoundTrips )
{
   for( const VectorD& lla : kGeodeticPoints )
   {
      SCOPED_TRACE( lla.toString( 4 ) );
      // The ECEF input comes from the reference, not from the engine, so the inverse conversion is
      // tested on its own.
      const VectorD ecef = refECEF( lla.x, lla.y, lla.z );
      const VectorD back = ecef.toWGS84fromECEF();
      // Requires agreement with the iterative reference to 1e-6 in every component, and also
      // recovery of the original point.
      expectVecNear( refLLA( ecef ), back, 1e-6 );
      EXPECT_NEAR( lla.x, back.x, 1e-10 ); // about 10 micrometres on the ground
      EXPECT_NEAR( lla.y, back.y, 1e-10 );
      EXPECT_NEAR( lla.z, back.z, 1e-6 );
      // Geodetic -> ECEF -> geodetic -> ECEF lands on the same point.
      EXPECT_LT( back.toECEFfromWGS84().distanceFrom( lla.toECEFfromWGS84() ), 1e-6 );
   }
   // The equatorial point on the prime meridian, given directly, must come back as (0,0,0).
   expectVecNear( { 0, 0, 0 }, VectorD( 6378137, 0, 0 ).toWGS84fromECEF(), 1e-9 );
}

TEST( WGS84, ECEFToGeodeticAtThePoles )
{
   // Points on the polar axis, exactly or within rounding, are the poles.
   const double b = 6356752.314245; // polar radius of the defining ellipsoid
   struct Case
   {
      VectorD ecef, lla;
   };
   // The first two cases lie exactly on the Z axis, built from b. The exact-pole cases expect
   // their input longitude back. The 89.9999999 case sits just off the axis.
   const Case cases[] = {
      { { 0, 0, b + 1000 }, { 90, 0, 1000 } },
      { { 0, 0, -b }, { -90, 0, 0 } },
      { VectorD( 90, 30, 100 ).toECEFfromWGS84(), { 90, 30, 100 } },
      { VectorD( -90, -45, -20 ).toECEFfromWGS84(), { -90, -45, -20 } },
      { VectorD( 89.9999999, 170, 5 ).toECEFfromWGS84(), { 89.9999999, 170, 5 } },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.lla.toString( 7 ) );
      expectVecNear( c.lla, c.ecef.toWGS84fromECEF(), 1e-6 );
   }
}

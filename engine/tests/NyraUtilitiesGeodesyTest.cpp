// Geodesy and interpolation of the toolbox: Vincenty's two problems (with GeographicLib as
// the reference), the normal-section azimuth, interpolation and the powers of two.
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <random>

#include <GeographicLib/Geodesic.hpp>

#include "NyraUtilities.h"

using namespace Nyra;

namespace
{
// Difference of two angles in degrees, in [0, 180].
double angleGap( double a, double b )
{
   const double d = std::fmod( std::fabs( a - b ), 360.0 );
   return std::min( d, 360.0 - d );
}

double dms( double d, double m, double s ) { return d + m / 60 + s / 3600; }
} // namespace

TEST( NyraUtilitiesGeodesy, InverseProblemCases )
{
   struct Case
   {
      VectorD from, to;
      double distance, a1, a2;
   } cases[] = {
      { { 0, 0, 0 }, { 0, 1, 0 }, 111319.4908, 90, 90 },
      { { 0, 0, 0 }, { 1, 0, 0 }, 110574.3886, 0, 0 },
      { { 45, 0, 0 }, { 45, 1, 0 }, 78846.3347, 89.6464, 90.3536 },
      { { 0, 0, 0 }, { 0, -1, 0 }, 111319.4908, -90, -90 },
      // The published example, Flinders Peak to Buninyong.
      { { -dms( 37, 57, 3.72030 ), dms( 144, 25, 29.52440 ), 0 },
        { -dms( 37, 39, 10.15610 ), dms( 143, 55, 35.38390 ), 0 },
        54972.271,
        -53.1318,
        -52.8264 },
   };
   for( const Case& c : cases )
   {
      double a1 = 0, a2 = 0;
      const double s = NyraUtilities::inverseVincentyFormula( c.from, c.to, a1, a2 );
      EXPECT_NEAR( s, c.distance, 1e-3 ) << c.from.toString() << " -> " << c.to.toString();
      EXPECT_NEAR( a1, c.a1, 1e-4 );
      EXPECT_NEAR( a2, c.a2, 1e-4 );
   }
}

TEST( NyraUtilitiesGeodesy, CoincidentPositionsGiveZero )
{
   for( const VectorD p : { VectorD( 0, 0, 0 ), VectorD( 10, 20, 0 ), VectorD( -33.86, 151.21, 100 ) } )
   {
      double a1 = 7, a2 = 7;
      EXPECT_EQ( NyraUtilities::inverseVincentyFormula( p, p, a1, a2 ), 0.0 ) << p.toString();
      EXPECT_EQ( a1, 0.0 );
      EXPECT_EQ( a2, 0.0 );
   }
}

TEST( NyraUtilitiesGeodesy, DirectProblemCases )
{
   EXPECT_TRUE( NyraUtilities::directVincentyFormula( { 0, 0, 0 }, 90, 111319.4908 ).isEqual( { 0, 1, 0 }, 1e-9 ) );
   EXPECT_TRUE( NyraUtilities::directVincentyFormula( { 0, 0, 50 }, 0, 110574.3886 ).isEqual( { 1, 0, 0 }, 1e-9 ) );
   // Zero distance stays put.
   EXPECT_TRUE( NyraUtilities::directVincentyFormula( { 12, 34, 0 }, 45, 0 ).isEqual( { 12, 34, 0 }, 1e-12 ) );

   // The inverse problem's distance and azimuth lead back to the second position.
   const VectorD from( -dms( 37, 57, 3.72030 ), dms( 144, 25, 29.52440 ), 0 );
   const VectorD to( -dms( 37, 39, 10.15610 ), dms( 143, 55, 35.38390 ), 0 );
   double a1 = 0, a2 = 0;
   const double s = NyraUtilities::inverseVincentyFormula( from, to, a1, a2 );
   const VectorD reached = NyraUtilities::directVincentyFormula( from, a1, s );
   EXPECT_NEAR( reached.x, to.x, 1e-9 );
   EXPECT_NEAR( reached.y, to.y, 1e-9 );
}

// Thousands of random pairs, not nearly antipodal: distances within 1 mm and azimuths
// within 1e-6 degrees of GeographicLib; the direct problem lands within 1 mm of it.
TEST( NyraUtilitiesGeodesy, AgreesWithGeographicLib )
{
   const GeographicLib::Geodesic& g = GeographicLib::Geodesic::WGS84();
   std::mt19937_64 rng( 11 );
   std::uniform_real_distribution< double > lat( -89.5, 89.5 ), lon( -180, 180 ), heading( -180, 180 ),
      dist( 1, 15e6 );
   int compared = 0;
   for( int i = 0; i < 5000; ++i )
   {
      // Drawn one by one: the order of arguments' evaluation is the compiler's.
      const double pLat = lat( rng ), pLon = lon( rng ), qLat = lat( rng ), qLon = lon( rng );
      const VectorD p( pLat, pLon, 0 ), q( qLat, qLon, 0 );
      // Nearly antipodal: within 10 degrees of the antipode of p on the sphere.
      const double cosAngle = std::sin( p.x * DEGtoRADd ) * std::sin( q.x * DEGtoRADd ) +
                              std::cos( p.x * DEGtoRADd ) * std::cos( q.x * DEGtoRADd ) *
                                 std::cos( ( q.y - p.y ) * DEGtoRADd );
      if( cosAngle < -std::cos( 10 * DEGtoRADd ) )
         continue;
      ++compared;
      double s = 0, azi1 = 0, azi2 = 0;
      g.Inverse( p.x, p.y, q.x, q.y, s, azi1, azi2 );
      double a1 = 0, a2 = 0;
      const double ours = NyraUtilities::inverseVincentyFormula( p, q, a1, a2 );
      ASSERT_NEAR( ours, s, 1e-3 ) << p.toString( 9 ) << " -> " << q.toString( 9 );
      ASSERT_LE( angleGap( a1, azi1 ), 1e-6 ) << p.toString( 9 ) << " -> " << q.toString( 9 );
      ASSERT_LE( angleGap( a2, azi2 ), 1e-6 ) << p.toString( 9 ) << " -> " << q.toString( 9 );

      const double h = heading( rng ), d = dist( rng );
      double lat2 = 0, lon2 = 0;
      g.Direct( p.x, p.y, h, d, lat2, lon2 );
      const VectorD reached = NyraUtilities::directVincentyFormula( p, h, d );
      double gap = 0;
      g.Inverse( reached.x, reached.y, lat2, lon2, gap );
      ASSERT_LT( gap, 1e-3 ) << p.toString( 9 ) << " heading " << h << " distance " << d;
   }
   EXPECT_GT( compared, 4500 );
}

TEST( NyraUtilitiesGeodesy, NormalSectionAzimuth )
{
   const double east = NyraUtilities::calculateAzimuthalHeadingBetweenTwoLLAs( { 45, 0, 0 }, { 45, 0.001, 0 } );
   EXPECT_LT( east, PId / 2 );
   EXPECT_NEAR( east, 1.57079, 1e-5 );
   EXPECT_NEAR( NyraUtilities::calculateAzimuthalHeadingBetweenTwoLLAs( { 10, 0, 0 }, { 11, 0, 0 } ), 0, 1e-12 );
}

TEST( NyraUtilitiesGeodesy, Interpolation )
{
   EXPECT_FLOAT_EQ( NyraUtilities::lerp( 2.0f, 4.0f, 0.25f ), 2.5f );
   EXPECT_DOUBLE_EQ( NyraUtilities::lerp( 2.0, 4.0, 1.5 ), 5.0 ); // not clamped
   EXPECT_DOUBLE_EQ( nyraLinearInterpolation( 0, 10, 2, 20, 1 ), 15 );
   EXPECT_DOUBLE_EQ( nyraLinearInterpolation( 0, 10, 2, 20, 4 ), 30 );
   EXPECT_DOUBLE_EQ( nyraLinearInterpolation( 3, 10, 3, 20, 1 ), 10 );
   EXPECT_DOUBLE_EQ( nyraUnlinearInterpolation( 0, 10, 2, 20, 15 ), 1 );
   EXPECT_DOUBLE_EQ( nyraUnlinearInterpolation( 3, 10, 3, 20, 15 ), 3 );
}

TEST( NyraUtilitiesGeodesy, PowersOfTwo )
{
   const std::pair< unsigned, unsigned > next[] = {
      { 0, 0 }, { 1, 2 }, { 2, 4 }, { 8, 16 }, { 9, 16 }, { 1024, 2048 }, { 0x7FFFFFFFu, 0x80000000u },
      { 0x80000000u, 0 }, { UINT_MAX, 0 },
   };
   for( const auto& [x, want] : next )
      EXPECT_EQ( nextPowerOf2( x ), want ) << x;

   // Above 2^30 no int power of two exists: 0, not an endless loop.
   const std::pair< int, int > atLeast[] = {
      { -5, 1 }, { 0, 1 }, { 1, 1 }, { 8, 8 }, { 9, 16 }, { 1024, 1024 }, { 1 << 30, 1 << 30 },
      { ( 1 << 30 ) + 1, 0 }, { INT_MAX, 0 },
   };
   for( const auto& [x, want] : atLeast )
      EXPECT_EQ( nyraNextPowerOf2( x ), want ) << x;
}

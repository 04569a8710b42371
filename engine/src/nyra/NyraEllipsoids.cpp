#include "NyraEllipsoids.h"
#include <algorithm>
#include <cmath>
#include "NyraConstants.h"
#include "Vector.h"

namespace Nyra
{

// Geodetic (latitude deg, longitude deg, altitude m) to earth-centred earth-fixed metres.
template<>
VectorT< double > VectorT< double >::toECEFfromWGS84() const
{
   const double a = WGS84::getMajorSemiaxisInMeters();
   const double e2 = 0.00669437999013;
   const double phi = x * DEGtoRADd;
   const double lambda = y * DEGtoRADd;
   const double h = z;
   const double sinPhi = std::sin( phi );
   const double cosPhi = std::cos( phi );
   const double N = a / std::sqrt( 1.0 - e2 * sinPhi * sinPhi );
   return VectorT< double >( ( N + h ) * cosPhi * std::cos( lambda ),
                             ( N + h ) * cosPhi * std::sin( lambda ),
                             ( N * ( 1.0 - e2 ) + h ) * sinPhi );
}

// Earth-centred earth-fixed metres to geodetic, in closed form (no iteration).
// On the polar axis (X = Y = 0) the latitude is +-90 and the longitude 0.
template<>
VectorT< double > VectorT< double >::toWGS84fromECEF() const
{
   const double a = WGS84::getMajorSemiaxisInMeters();
   const double f = 0.0033528106647474805;
   const double b = a * ( 1.0 - f );
   const double e2 = 2.0 * f - f * f;
   const double ep2 = f * ( 2.0 - f ) / ( ( 1.0 - f ) * ( 1.0 - f ) );
   const double a2 = a * a;
   const double b2 = b * b;
   const double e4 = e2 * e2;
   const double Z = z;
   const double Z2 = Z * Z;

   const double r2 = x * x + y * y;
   const double r = std::sqrt( r2 );
   const double E2 = a2 - b2;
   const double F = 54.0 * b2 * Z2;
   const double G = r2 + ( 1.0 - e2 ) * Z2 - e2 * E2;
   const double c = e4 * F * r2 / ( G * G * G );
   const double s = std::pow( 1.0 + c + std::sqrt( c * c + 2.0 * c ), 0.3333333333333333 );
   const double k = s + 1.0 / s + 1.0;
   const double P = F / ( 3.0 * k * k * G * G );
   const double Q = std::sqrt( 1.0 + 2.0 * e4 * P );
   // On the polar axis the radicand is zero up to rounding; a rounded-negative value
   // must not turn the pole into NaN.
   const double r0 = -( P * e2 * r ) / ( 1.0 + Q ) +
                     std::sqrt( std::max( 0.0, a2 / 2.0 * ( 1.0 + 1.0 / Q ) - P * ( 1.0 - e2 ) * Z2 / ( Q * ( 1.0 + Q ) ) -
                                                  P * r2 / 2.0 ) );
   const double t = ( r - e2 * r0 ) * ( r - e2 * r0 );
   const double U = std::sqrt( t + Z2 );
   const double V = std::sqrt( t + ( 1.0 - e2 ) * Z2 );
   const double z0 = b2 * Z / ( a * V );
   const double altitude = U * ( 1.0 - b2 / ( a * V ) );
   const double latitude = std::atan( ( Z + ep2 * z0 ) / r ) * RADtoDEGd;
   const double longitude = std::atan2( y, x ) * RADtoDEGd;
   return VectorT< double >( latitude, longitude, altitude );
}

} // namespace Nyra

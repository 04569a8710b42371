#include "NyraCoordinateTransforms.h"
#include <algorithm>
#include <cmath>
#include "Mat4.h"
#include "NyraConstants.h"
#include "NyraNumeric.h"

namespace Nyra
{

template< typename T >
void NyraCoordinateTransforms::getLocalBodySpaceToLTPSpace( const VectorD& lla, T* out )
{
   const VectorD ll( lla.x, lla.y, 0.0 );
   const VectorD llECEF = ll.toECEFfromWGS84();
   const VectorD up = llECEF.normalizeMe(); // geocentric, not the ellipsoid normal
   VectorD north = ( VectorD( 90.0, 0.0, 0.0 ).toECEFfromWGS84() - llECEF ).vectorProjectOnToPlane( up );
   north.normalize();
   VectorD west = up.crossProduct( north );
   west.normalize();

   const VectorD cols[3] = { north, west, up };
   for( int c = 0; c < 3; ++c )
   {
      out[4 * c] = static_cast< T >( cols[c].x );
      out[4 * c + 1] = static_cast< T >( cols[c].y );
      out[4 * c + 2] = static_cast< T >( cols[c].z );
      out[4 * c + 3] = T( 0 );
   }
   out[12] = out[13] = out[14] = T( 0 );
   out[15] = T( 1 );
}

template< typename T >
void NyraCoordinateTransforms::transformFromLLAToECEFOrient( const VectorD& lla, const T* localBodySpaceOrient,
                                                             T* outWorldSpaceOrient,
                                                             VectorD* outRollPitchYawInDegInNAVFrame )
{
   const T degToRad = static_cast< T >( DEGtoRADd );
   const T phi = static_cast< T >( lla.x ) * degToRad;
   const T lambda = static_cast< T >( lla.y ) * degToRad;
   const T cPhi = std::cos( phi ), sPhi = std::sin( phi );
   const T cLam = std::cos( lambda ), sLam = std::sin( lambda );

   // Rows: geodetic North, East and Down in ECEF.
   Mat4T< T > m;
   m[0] = -cLam * sPhi;
   m[4] = -sLam * sPhi;
   m[8] = cPhi;
   m[1] = -sLam;
   m[5] = cLam;
   m[9] = T( 0 );
   m[2] = -cLam * cPhi;
   m[6] = -sLam * cPhi;
   m[10] = -sPhi;
   m[3] = m[7] = m[11] = m[12] = m[13] = m[14] = T( 0 );
   m[15] = T( 1 );

   // Columns North, East, Down; then East -> West and Down -> Up.
   m = m.transpose4x4();
   for( int i = 4; i < 11; ++i )
      if( i != 7 )
         m[i] = -m[i];

   const Mat4T< T > world = m * Mat4T< T >( localBodySpaceOrient );
   std::copy( world.m.begin(), world.m.end(), outWorldSpaceOrient );

   if( outRollPitchYawInDegInNAVFrame != nullptr )
      *outRollPitchYawInDegInNAVFrame = transformFromDisplayMatrixToRollPitchYaw( localBodySpaceOrient );
}

template< typename T >
void NyraCoordinateTransforms::transformFromRollPitchYawToDisplayMatrix( const VectorD& rollPitchYaw, T* outDispMat )
{
   const T degToRad = static_cast< T >( DEGtoRADd );
   const T roll = static_cast< T >( rollPitchYaw.x );
   const T pitch = static_cast< T >( rollPitchYaw.y );
   const T yaw = static_cast< T >( rollPitchYaw.z );

   Mat4T< T > M;
   rotateAboutArbitraryAxis( VectorT< T >( 0, 0, 1 ), -yaw * degToRad, M );
   rotateAboutArbitraryAxis( M.getY(), -pitch * degToRad, M );
   rotateAboutArbitraryAxis( M.getX(), roll * degToRad, M );
   std::copy( M.m.begin(), M.m.end(), outDispMat );
}

template< typename T >
Mat4T< T > NyraCoordinateTransforms::transformFromRollPitchYawToDisplayMatrix( const VectorT< T >& rollPitchYawDeg )
{
   Mat4T< T > result;
   const VectorD rpy( static_cast< double >( rollPitchYawDeg.x ), static_cast< double >( rollPitchYawDeg.y ),
                      static_cast< double >( rollPitchYawDeg.z ) );
   transformFromRollPitchYawToDisplayMatrix( rpy, result.data() );
   return result;
}

template< typename T >
VectorD NyraCoordinateTransforms::transformFromDisplayMatrixToRollPitchYaw( const T* mIn )
{
   double m[16];
   for( int i = 0; i < 16; ++i )
      m[i] = static_cast< double >( mIn[i] );

   const double alpha = -std::asin( m[2] );
   const double C = std::cos( alpha );
   double rollP = 0.0;
   double yaw = 0.0;
   if( std::fabs( C ) > 0.005 )
   {
      rollP = std::atan2( -m[6] / C, m[10] / C );
      yaw = std::atan2( -m[1] / C, m[0] / C );
   }
   else // nose (nearly) vertical: the yaw takes the whole turn about the vertical
   {
      rollP = 0.0;
      yaw = std::atan2( m[4], m[5] );
   }
   return VectorD( -rollP * RADtoDEGd, -alpha * RADtoDEGd, yaw * RADtoDEGd );
}

template< typename T >
VectorD NyraCoordinateTransforms::transformFromDisplayMatrixToRollPitchYaw( const Mat4T< T >& dcm )
{
   return transformFromDisplayMatrixToRollPitchYaw( dcm.data() );
}

namespace
{
// Size of an angle folded once into [0, 180].
template< typename T >
T foldOnce( T c )
{
   const T mag = std::fabs( c );
   return mag <= T( 180 ) ? mag : std::fabs( mag - T( 360 ) );
}
} // namespace

template< typename T >
VectorT< T > NyraCoordinateTransforms::addRPY_deg( const VectorT< T >& a, const VectorT< T >& b )
{
   return VectorT< T >( foldOnce( a.x + b.x ), foldOnce( a.y + b.y ), foldOnce( a.z + b.z ) );
}

template< typename T >
VectorT< T > NyraCoordinateTransforms::subtractRPY_deg( const VectorT< T >& a, const VectorT< T >& b )
{
   return VectorT< T >( foldOnce( a.x - b.x ), foldOnce( a.y - b.y ), foldOnce( a.z - b.z ) );
}

template< typename T >
VectorT< T > NyraCoordinateTransforms::modulus_RPY_deg( const VectorT< T >& a )
{
   const T degToRad = static_cast< T >( DEGtoRADd );
   const T tol = T( 0.00001 );
   const VectorT< T > xAxis( 1, 0, 0 );

   T roll = xAxis.rotate( VectorT< T >( 0, 0, 1 ), a.x * degToRad ).getZRotationDeg();
   if( isFloatEqual< T >( roll, T( -180 ), tol ) )
      roll = -roll;
   const T pitch = xAxis.rotate( VectorT< T >( 0, 1, 0 ), -a.y * degToRad ).getPitchDeg();
   T yaw = xAxis.rotate( VectorT< T >( 0, 0, 1 ), -a.z * degToRad ).getYawDeg();
   if( isFloatEqual< T >( yaw, T( -180 ), tol ) )
      yaw = -yaw;
   return VectorT< T >( roll, pitch, yaw );
}

template< typename T >
T NyraCoordinateTransforms::modulus_deg_180_to_neg180( T a, T epsilon )
{
   const T pi = static_cast< T >( PId );
   const T twoPi = static_cast< T >( 2.0 * PId );
   T theta = std::fmod( a * static_cast< T >( DEGtoRADd ), twoPi );
   if( theta > pi )
      theta -= twoPi;
   else if( theta < -pi )
      theta += twoPi;
   if( std::fabs( theta - ( -pi ) ) <= epsilon )
      theta = -theta;
   if( theta == T( 0 ) )
      theta = T( 0 ); // no negative zero
   return theta * static_cast< T >( RADtoDEGd );
}

template< typename T >
void NyraCoordinateTransforms::rotateAboutArbitraryAxis( const VectorT< T >& axis, T angle, Mat4T< T >& inOut )
{
   const T u = axis.x, v = axis.y, w = axis.z;
   const T c = std::cos( angle ), s = std::sin( angle );
   const T t = T( 1 ) - c;
   Mat4T< T > R;
   R[0] = u * u + ( T( 1 ) - u * u ) * c;
   R[4] = u * v * t - w * s;
   R[8] = u * w * t + v * s;
   R[1] = u * v * t + w * s;
   R[5] = v * v + ( T( 1 ) - v * v ) * c;
   R[9] = v * w * t - u * s;
   R[2] = u * w * t - v * s;
   R[6] = v * w * t + u * s;
   R[10] = w * w + ( T( 1 ) - w * w ) * c;
   inOut = R * inOut;
}

template< typename T >
void NyraCoordinateTransforms::rotateAboutArbitraryAxis( const VectorT< T >& axis, T angle, T* inOut )
{
   Mat4T< T > m( inOut );
   rotateAboutArbitraryAxis( axis, angle, m );
   std::copy( m.m.begin(), m.m.end(), inOut );
}

// Instances.
#define NYRA_CT_GEODETIC( T )                                                                            \
   template void NyraCoordinateTransforms::getLocalBodySpaceToLTPSpace< T >( const VectorD&, T* );       \
   template void NyraCoordinateTransforms::transformFromLLAToECEFOrient< T >( const VectorD&, const T*, T*, \
                                                                              VectorD* );                \
   template VectorT< T > NyraCoordinateTransforms::addRPY_deg< T >( const VectorT< T >&, const VectorT< T >& ); \
   template VectorT< T > NyraCoordinateTransforms::subtractRPY_deg< T >( const VectorT< T >&,           \
                                                                         const VectorT< T >& );

#define NYRA_CT_ATTITUDE( T )                                                                                  \
   template void NyraCoordinateTransforms::transformFromRollPitchYawToDisplayMatrix< T >( const VectorD&, T* ); \
   template Mat4T< T > NyraCoordinateTransforms::transformFromRollPitchYawToDisplayMatrix< T >(               \
      const VectorT< T >& );                                                                                   \
   template VectorD NyraCoordinateTransforms::transformFromDisplayMatrixToRollPitchYaw< T >( const T* );      \
   template VectorD NyraCoordinateTransforms::transformFromDisplayMatrixToRollPitchYaw< T >( const Mat4T< T >& ); \
   template VectorT< T > NyraCoordinateTransforms::modulus_RPY_deg< T >( const VectorT< T >& );                \
   template T NyraCoordinateTransforms::modulus_deg_180_to_neg180< T >( T, T );                                 \
   template void NyraCoordinateTransforms::rotateAboutArbitraryAxis< T >( const VectorT< T >&, T, Mat4T< T >& ); \
   template void NyraCoordinateTransforms::rotateAboutArbitraryAxis< T >( const VectorT< T >&, T, T* );

NYRA_CT_GEODETIC( float )
NYRA_CT_GEODETIC( double )
NYRA_CT_ATTITUDE( float )
NYRA_CT_ATTITUDE( double )
NYRA_CT_ATTITUDE( long double )

#undef NYRA_CT_GEODETIC
#undef NYRA_CT_ATTITUDE

} // namespace Nyra

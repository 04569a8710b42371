/*
 * Implements NyraCoordinateTransforms' geodetic, attitude and camera-space conversions as
 * templates over the scalar type, explicitly instantiated at the end. Geodetic frames come from
 * latitude (x) and longitude (y) in degrees as 4x4 matrices with North, West and Up columns.
 * Attitude helpers convert between roll/pitch/yaw in degrees and such matrices through
 * rotateAboutArbitraryAxis. The space conversions apply camera matrices point by point, dividing
 * by w where a projection is involved. All matrices are column-major, so index 4*c + r is row r of
 * column c.
 */
#include "NyraCoordinateTransforms.h"
#include <algorithm>
#include <cmath>
#include <iostream>
#include "Camera.h"
#include "Mat4.h"
#include "NyraConstants.h"
#include "NyraNumeric.h"
#include "NyraUtil_matrix.h"

namespace Nyra
{

template< typename T >
void NyraCoordinateTransforms::getLocalBodySpaceToLTPSpace( const VectorD& lla, T* out )
{
   // Altitude is dropped, so the frame depends only on latitude and longitude.
   const VectorD ll( lla.x, lla.y, 0.0 );
   const VectorD llECEF = ll.toECEFfromWGS84();
   const VectorD up = llECEF.normalizeMe(); // geocentric, not the ellipsoid normal
   // North points towards latitude 90 with its up component removed, so it lies in the tangent
   // plane. west = up × north completes a right-handed frame, because north × west = up.
   VectorD north = ( VectorD( 90.0, 0.0, 0.0 ).toECEFfromWGS84() - llECEF ).vectorProjectOnToPlane( up );
   north.normalize();
   VectorD west = up.crossProduct( north );
   west.normalize();

   const VectorD cols[3] = { north, west, up };
   // north, west and up become columns 0, 1 and 2 with a zero fourth row, so the matrix is a pure
   // rotation with no translation.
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
   // Indices 0, 4 and 8 form row 0, so each group of three fills one row. At latitude 0, longitude
   // 0 the rows are North (0, 0, 1), East (0, 1, 0) and Down (-1, 0, 0).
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
   // Indices 4-6 hold the East column and 8-10 the Down column. Negating them gives West and Up,
   // matching the North-West-Up order of getLocalBodySpaceToLTPSpace, although here Up is the
   // ellipsoid normal. At latitude 0, longitude 0 the columns become (0, 0, 1), (0, -1, 0) and (1,
   // 0, 0).
   for( int i = 4; i < 11; ++i )
      if( i != 7 )
         m[i] = -m[i];

   // The body orientation is read in that North-West-Up frame and left-multiplied into ECEF. The
   // roll/pitch/yaw output comes from the local matrix, not from the world one.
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
   // Yaw and pitch are negated while roll is not. Each later turn uses an axis taken from M after
   // the earlier turns (M.getY(), then M.getX()), and every turn left-multiplies, so the order
   // matters.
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

   // Since m[2] is row 2 of column 0, the returned pitch is asin(m[2]) in degrees: m[2] = 0.5
   // gives 30. alpha lies in [-90°, 90°], so C is never negative and dividing by it never changes
   // an atan2 quadrant.
   const double alpha = -std::asin( m[2] );
   const double C = std::cos( alpha );
   double rollP = 0.0;
   double yaw = 0.0;
   // 0.005 is the cosine of about 89.71°. Beyond that, dividing by C loses the angles, so roll is
   // fixed at 0 and yaw is read from m[4] and m[5]. An identity input gives alpha 0, C 1 and the
   // result (0, 0, 0).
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
   // The result is a magnitude: -30 gives 30, 270 gives 90 and -200 gives 160. 600 gives 240,
   // because only one 360 is taken away.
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
   // Works like addRPY_deg on differences: 10 - 350 = -340 folds to |340 - 360| = 20.
   return VectorT< T >( foldOnce( a.x - b.x ), foldOnce( a.y - b.y ), foldOnce( a.z - b.z ) );
}

template< typename T >
VectorT< T > NyraCoordinateTransforms::modulus_RPY_deg( const VectorT< T >& a )
{
   const T degToRad = static_cast< T >( DEGtoRADd );
   const T tol = T( 0.00001 );
   const VectorT< T > xAxis( 1, 0, 0 );

   // Each angle is normalised by turning the unit X axis by it and reading an angle back from the
   // turned vector, so the output range is that of getZRotationDeg, getPitchDeg and getYawDeg.
   // Results within 0.00001 of -180 for roll and yaw become 180.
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
   // fmod keeps the sign of a, so one step folds theta into [-π, π]. With a = 190, theta ≈ 3.316
   // becomes ≈ -2.967, which returns -170.
   T theta = std::fmod( a * static_cast< T >( DEGtoRADd ), twoPi );
   if( theta > pi )
      theta -= twoPi;
   else if( theta < -pi )
      theta += twoPi;
   // epsilon is in radians. Values this close to -π are flipped positive, so -180 returns 180.
   if( std::fabs( theta - ( -pi ) ) <= epsilon )
      theta = -theta;
   // -0.0 compares equal to 0, so a negative zero from fmod (a = -360, for example) becomes +0.
   if( theta == T( 0 ) )
      theta = T( 0 ); // no negative zero
   return theta * static_cast< T >( RADtoDEGd );
}

template< typename T >
void NyraCoordinateTransforms::rotateAboutArbitraryAxis( const VectorT< T >& axis, T angle, Mat4T< T >& inOut )
{
   // This is the rotation matrix for a unit axis (u, v, w), counter-clockwise seen from the axis
   // tip; the diagonal form u² + (1 - u²)c relies on u² + v² + w² = 1. Only the upper 3x3 is set.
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
   // Left-multiplying applies this turn after whatever inOut already holds.
   inOut = R * inOut;
}

template< typename T >
void NyraCoordinateTransforms::rotateAboutArbitraryAxis( const VectorT< T >& axis, T angle, T* inOut )
{
   Mat4T< T > m( inOut );
   rotateAboutArbitraryAxis( axis, angle, m );
   std::copy( m.m.begin(), m.m.end(), inOut );
}

// ---- Screen, clip and eye space ------------------------------------------------------------
// Results are gathered in a local list and moved out last, so an input list
// may also be an output list.

namespace
{

/// m·(x, y, z, w) as four values.
template< typename T >
void mulPoint( const Mat4T< T >& m, T x, T y, T z, T w, T* out )
{
   const T in[4] = { x, y, z, w };
   multiply4x4MatrixBy4x1Vector( m.getPtr(), in, out );
}

} // namespace

template< typename T >
void NyraCoordinateTransforms::transformFromWorldSpaceToScreenSpace( Camera* cam,
                                                                     const std::vector< VectorT< T > >& pts,
                                                                     std::vector< VectorT< T > >& outPts,
                                                                     std::vector< T >& outW,
                                                                     std::vector< VectorT< T > >* outClip )
{
   Mat4T< T > P, V;
   cam->getCameraProjectionMatrix( P.getPtr() );
   cam->getCameraViewMatrix( V.getPtr() );
   const Mat4T< T > PV = P * V;
   std::vector< VectorT< T > > screen, clip;
   std::vector< T > ws;
   screen.reserve( pts.size() );
   ws.reserve( pts.size() );
   for( const VectorT< T >& p : pts )
   {
      T c[4];
      mulPoint( PV, p.x, p.y, p.z, T( 1 ), c );
      // The undivided w goes to outW, so transformFromClipSpaceToWorldSpace can restore it later.
      const T nx = c[0] / c[3], ny = c[1] / c[3], nz = c[2] / c[3];
      const CameraViewport& vp = cam->getCameraViewport();
      const T f = static_cast< T >( cam->getCameraFarClippingPlaneDistance() );
      const T n = static_cast< T >( cam->getCameraNearClippingPlaneDistance() );
      // Normalised device coordinates map onto the viewport: with x 0 and width 800, nx values -1,
      // 0 and 1 give 0, 400 and 800. Depth maps nz -1 and 1 to the near and far distances, not to
      // 0..1.
      const double sx = vp.getX() + ( static_cast< double >( vp.getWidth() ) / 2.0 ) * ( static_cast< double >( nx ) + 1.0 );
      const double sy = vp.getY() + ( static_cast< double >( vp.getHeight() ) / 2.0 ) * ( static_cast< double >( ny ) + 1.0 );
      const T sz = ( f + n ) / T( 2 ) + ( ( f - n ) / T( 2 ) ) * nz;
      screen.emplace_back( static_cast< T >( sx ), static_cast< T >( sy ), sz );
      if( outClip )
         clip.emplace_back( c[0], c[1], c[2] );
      ws.push_back( c[3] );
   }
   outPts = std::move( screen );
   outW = std::move( ws );
   if( outClip )
      *outClip = std::move( clip );
}

template< typename T >
void NyraCoordinateTransforms::transformFromScreenSpaceToWorldSpace( Camera* cam,
                                                                     const std::vector< VectorT< T > >& pts,
                                                                     std::vector< VectorT< T > >& outPts,
                                                                     const std::vector< T >& )
{
   const Mat4T< T > PVI = cam->getCameraProjectionViewMatrixInverse< T >();
   std::vector< VectorT< T > > world;
   world.reserve( pts.size() );
   for( const VectorT< T >& s : pts )
   {
      const CameraViewport& vp = cam->getCameraViewport();
      const T f = static_cast< T >( cam->getCameraFarClippingPlaneDistance() );
      const T n = static_cast< T >( cam->getCameraNearClippingPlaneDistance() );
      // These invert the viewport and depth mappings of transformFromWorldSpaceToScreenSpace: s.z
      // = n gives -1, s.z = f gives 1, and x = 400 on an 800-wide viewport at 0 gives 0.
      const T x = ( s.x - static_cast< T >( vp.getX() ) ) * ( T( 2 ) / static_cast< T >( vp.getWidth() ) ) - T( 1 );
      const T y = ( s.y - static_cast< T >( vp.getY() ) ) * ( T( 2 ) / static_cast< T >( vp.getHeight() ) ) - T( 1 );
      const T z = T( 2 ) * s.z / ( f - n ) - ( f + n ) / ( f - n );
      T q[4];
      mulPoint( PVI, x, y, z, T( 1 ), q );
      world.emplace_back( q[0] / q[3], q[1] / q[3], q[2] / q[3] );
   }
   outPts = std::move( world );
}

template< typename T >
void NyraCoordinateTransforms::transformFromClipSpaceToWorldSpace( Camera* cam,
                                                                   const std::vector< VectorT< T > >& pts,
                                                                   std::vector< VectorT< T > >& outPts,
                                                                   const std::vector< T >& ws )
{
   const Mat4T< T > PVI = cam->getCameraProjectionViewMatrixInverse< T >();
   std::vector< VectorT< T > > world;
   world.reserve( pts.size() );
   for( size_t i = 0; i < pts.size(); ++i )
   {
      const VectorT< T >& c = pts[i];
      T q[4];
      // Restores the per-point w that outW recorded; points past the end of ws use w = 1. The
      // product is then divided by its own w.
      mulPoint( PVI, c.x, c.y, c.z, i < ws.size() ? ws[i] : T( 1 ), q );
      world.emplace_back( q[0] / q[3], q[1] / q[3], q[2] / q[3] );
   }
   outPts = std::move( world );
}

template< typename T >
void NyraCoordinateTransforms::transformFromEyeSpaceToWorldSpace( T* viewMat, const std::vector< VectorT< T > >& pts,
                                                                  std::vector< VectorT< T > >& outPts )
{
   Mat4T< T > VI;
   // When the view matrix is singular, outPts is emptied rather than left with its old contents.
   if( !nyraGluInvertMatrix( viewMat, VI.getPtr() ) )
   {
      std::cout << "Cannot Computer inverse, V is singular... \n"
                << "   Camera's View Matrix is corrupt\n";
      outPts.clear();
      return;
   }
   std::vector< VectorT< T > > world;
   world.reserve( pts.size() );
   for( const VectorT< T >& e : pts )
   {
      T q[4];
      mulPoint( VI, e.x, e.y, e.z, T( 1 ), q );
      world.emplace_back( q[0], q[1], q[2] );
   }
   outPts = std::move( world );
}

template< typename T >
void NyraCoordinateTransforms::transformFromWorldSpaceToTangentSpace( const VectorT< T >& tangentXdir,
                                                                      const VectorT< T >& tangentZdir,
                                                                      const T* modelMat,
                                                                      const std::vector< VectorT< T > >& pts,
                                                                      std::vector< VectorT< T > >& outPts,
                                                                      T* outTBNMatrix )
{
   VectorT< T > x = tangentXdir;
   VectorT< T > z = tangentZdir;
   // y = z × x makes (x, y, z) right-handed when x and z are orthonormal, because x × (z × x) = z.
   VectorT< T > y = z.crossProduct( x );
   const Mat4T< T > tbn( x, y, z );
   std::copy( tbn.m.begin(), tbn.m.end(), outTBNMatrix );
   // The axes are moved by the model matrix only after outTBNMatrix has been written, so the
   // points are projected onto transformed axes while outTBNMatrix keeps the untransformed ones.
   x = x.transformBy44ColMajorMat( modelMat );
   y = y.transformBy44ColMajorMat( modelMat );
   z = z.transformBy44ColMajorMat( modelMat );
   std::vector< VectorT< T > > local;
   local.reserve( pts.size() );
   for( const VectorT< T >& p : pts )
      local.emplace_back( x.dotProduct( p ), y.dotProduct( p ), z.dotProduct( p ) );
   outPts = std::move( local );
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

#define NYRA_CT_SPACES( T )                                                                                   \
   template void NyraCoordinateTransforms::transformFromWorldSpaceToScreenSpace< T >(                          \
      Camera*, const std::vector< VectorT< T > >&, std::vector< VectorT< T > >&, std::vector< T >&,             \
      std::vector< VectorT< T > >* );                                                                           \
   template void NyraCoordinateTransforms::transformFromScreenSpaceToWorldSpace< T >(                          \
      Camera*, const std::vector< VectorT< T > >&, std::vector< VectorT< T > >&, const std::vector< T >& );     \
   template void NyraCoordinateTransforms::transformFromClipSpaceToWorldSpace< T >(                            \
      Camera*, const std::vector< VectorT< T > >&, std::vector< VectorT< T > >&, const std::vector< T >& );     \
   template void NyraCoordinateTransforms::transformFromEyeSpaceToWorldSpace< T >(                             \
      T*, const std::vector< VectorT< T > >&, std::vector< VectorT< T > >& );                                  \
   template void NyraCoordinateTransforms::transformFromWorldSpaceToTangentSpace< T >(                         \
      const VectorT< T >&, const VectorT< T >&, const T*, const std::vector< VectorT< T > >&,                  \
      std::vector< VectorT< T > >&, T* );

// The definitions live only in this file, so only these instances link: spaces and geodetic
// helpers for float and double, and attitude helpers for long double as well.
NYRA_CT_SPACES( float )
NYRA_CT_SPACES( double )
NYRA_CT_GEODETIC( float )
NYRA_CT_GEODETIC( double )
NYRA_CT_ATTITUDE( float )
NYRA_CT_ATTITUDE( double )
NYRA_CT_ATTITUDE( long double )

#undef NYRA_CT_SPACES
#undef NYRA_CT_GEODETIC
#undef NYRA_CT_ATTITUDE

} // namespace Nyra

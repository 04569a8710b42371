/*
 * Implements the rotation queries of Mat4T on its upper-left 3x3 block, with each member
 * forwarding to a free template in Mat4Impl that does the work. Entry points that need a rotation
 * matrix or a skew-symmetric one first run the skew-symmetric test, and a matrix of the wrong kind
 * ends in one of the fatal printers, which abort. Axis-angle and re-orthogonalisation go through a
 * QuatT built from the matrix. Roll/pitch/yaw goes through NyraCoordinateTransforms.
 */
#pragma once
// Rotation analysis of Mat4T: angle, Rodrigues vector, skew-symmetric form, axis-angle,
// quaternion, roll/pitch/yaw and re-orthogonalisation of the upper-left 3x3 block.
// Included at the end of Mat4.h.
#include <cmath>
#include <string>
#include "AxisAngle.h"
#include "NyraCoordinateTransforms.h"
#include "NyraNumeric.h"
#include "NyraUtil_string.h" // NYRA_FILE_LINE_STR
#include "Quat.h"

namespace Nyra
{

namespace Mat4Impl
{

// Fatal messages for a matrix of the wrong kind: each prints to standard output and
// aborts (Mat4Orientation.cpp).
[[noreturn]] void abortRodriguesOfNonSkewSymmetric( const char* location );
[[noreturn]] void abortQuatOfSkewSymmetric( const char* location );
[[noreturn]] void abortAxisAngleOfSkewSymmetric( const std::string& matrixText );
[[noreturn]] void abortAxisAngleOfNonSkewSymmetric( const std::string& matrixText );

// Looks only at the 3x3 block, with tolerance 1e-5. Every diagonal entry must be near zero, and
// each mirrored pair of flat entries (1 and 4, 2 and 8, 6 and 9, since entry k sits at row and
// column k/4, k%4) must be opposite.
template< typename T >
bool isSkewSymmetric( const Mat4T< T >& m )
{
   const T e = T( 0.00001 );
   for( int i = 0; i < 3; ++i )
      if( !isFloatZero< T >( m.at( i, i ), e ) )
         return false;
   if( !isFloatEqual< T >( m[1], -m[4], e ) || !isFloatEqual< T >( m[2], -m[8], e ) ||
       !isFloatEqual< T >( m[6], -m[9], e ) )
      return false;
   return m.trace3x3() < e;
}

template< typename T >
VectorT< T > toRodriguesVec_fromRotationMat( const Mat4T< T >& m )
{
   // θ comes from the trace, so it lies in [0, π].
   const T theta = m.getAngleOfRotationAboutAxisOfRotationRads();
   const Mat4T< T > A = ( m - m.transpose4x4() ) * T( 0.5 ); // sin θ times the cross-product matrix of the axis
   // For a rotation by θ about a unit axis, the three entries picked from A give that axis scaled
   // by sin θ. Normalising removes the sin θ, and multiplying by θ gives the Rodrigues vector.
   // Example: 90° about one axis has trace 1, θ = acos(0) = π/2, and the result has length π/2.
   return VectorT< T >( A[6], A[8], A[1] ).normalizeMe() * theta;
}

template< typename T >
AxisAngleT< T > toAxisAngle_fromRotationMat( const Mat4T< T >& m )
{
   // A skew-symmetric matrix is refused before any quaternion is built from it. The matrix is
   // printed in the message.
   if( isSkewSymmetric( m ) )
      abortAxisAngleOfSkewSymmetric( m.toString( 5 ) );
   // The angle and axis both come from the quaternion, not from the trace formula of
   // getAngleOfRotationAboutAxisOfRotationRads.
   return QuatT< T >( m ).toAxisAngle();
}

template< typename T >
VectorT< T > getAxisOfRotation_fromRotationMat( const Mat4T< T >& m )
{
   // Computes the whole axis-angle and keeps only the axis, so it shares the skew-symmetric abort.
   return toAxisAngle_fromRotationMat( m ).axis();
}

template< typename T >
AxisAngleT< T > toAxisAngle_fromSkewSymmetricMat( const Mat4T< T >& m )
{
   if( !m.isSkewSymmetric() )
      abortAxisAngleOfNonSkewSymmetric( m.toString( 5 ) );
   // Here the matrix itself is taken as the cross-product matrix, so its three entries are used as
   // the Rodrigues vector without scaling.
   return AxisAngleT< T >( m.toRodriguesVec_fromSkewSymmetricMat() );
}

template< typename T >
Mat4T< T > orthogonalize_3x3( const Mat4T< T >& m )
{
   // The quaternion is normalised before the 3x3 is rebuilt from it, which removes scale and shear
   // drift. The position is copied back afterwards because the quaternion carries none.
   Mat4T< T > r = QuatT< T >( m ).normalize().toRotationMatrix();
   r.setPosition( m.getPosition() );
   return r;
}

template< typename T >
VectorD getRPY_deg_clockwise( const Mat4T< T >& m )
{
   return NyraCoordinateTransforms::transformFromDisplayMatrixToRollPitchYaw( m );
}

template< typename T >
VectorD getRPY_deg_counter_clockwise( const Mat4T< T >& m )
{
   VectorD rpy = getRPY_deg_clockwise( m );
   // Only yaw (z) changes sign between the two conventions; roll and pitch are returned as they
   // are. Example: a clockwise yaw of 30 becomes -30.
   rpy.z = -rpy.z;
   return rpy;
}

template< typename T >
Mat4T< T > fromRPY_deg_clockwise( const VectorT< T >& rpyDeg )
{
   return NyraCoordinateTransforms::transformFromRollPitchYawToDisplayMatrix( rpyDeg );
}

} // namespace Mat4Impl

template< typename T >
bool Mat4T< T >::isSkewSymmetric() const
{
   return Mat4Impl::isSkewSymmetric( *this );
}

template< typename T >
T Mat4T< T >::getAngleOfRotationAboutAxisOfRotationRads() const
{
   // For a rotation by θ, the trace of the 3x3 (m[0] + m[5] + m[10]) is 1 + 2 cos θ. Example: the
   // identity has trace 3, so acos(1) = 0.
   return std::acos( ( m[0] + m[5] + m[10] - T( 1 ) ) / T( 2 ) );
}

template< typename T >
VectorT< T > Mat4T< T >::toRodriguesVec_fromRotationMat() const
{
   return Mat4Impl::toRodriguesVec_fromRotationMat( *this );
}

template< typename T >
VectorT< T > Mat4T< T >::toRodriguesVec_fromSkewSymmetricMat() const
{
   if( !isSkewSymmetric() )
      Mat4Impl::abortRodriguesOfNonSkewSymmetric( NYRA_FILE_LINE_STR );
   // Reads the same three entries as the rotation path does from the antisymmetric half, but with
   // no angle or normalisation applied.
   return VectorT< T >( m[6], m[8], m[1] );
}

template< typename T >
Mat4T< T > Mat4T< T >::toSkewSymmetricMat_fromRotationMat() const
{
   // The result is the cross-product matrix of θ times the axis, so its entries scale with θ
   // rather than with sin θ as in the antisymmetric half of the source.
   return toRodriguesVec_fromRotationMat().toSkewSymmetric3x3();
}

template< typename T >
AxisAngleT< T > Mat4T< T >::toAxisAngle_fromRotationMat() const
{
   return Mat4Impl::toAxisAngle_fromRotationMat( *this );
}

template< typename T >
VectorT< T > Mat4T< T >::getAxisOfRotation_fromRotationMat() const
{
   return Mat4Impl::getAxisOfRotation_fromRotationMat( *this );
}

template< typename T >
AxisAngleT< T > Mat4T< T >::toAxisAngle_fromSkewSymmetricMat() const
{
   return Mat4Impl::toAxisAngle_fromSkewSymmetricMat( *this );
}

template< typename T >
QuatT< T > Mat4T< T >::toQuat_fromRotationMat() const
{
   // Aborts with the call site before a quaternion could be built from a skew-symmetric matrix.
   if( isSkewSymmetric() )
      Mat4Impl::abortQuatOfSkewSymmetric( NYRA_FILE_LINE_STR );
   return QuatT< T >( *this );
}

template< typename T >
Mat4T< T > Mat4T< T >::orthogonalize_3x3() const
{
   return Mat4Impl::orthogonalize_3x3( *this );
}

template< typename T >
VectorD Mat4T< T >::getRPY_deg_clockwise() const
{
   return Mat4Impl::getRPY_deg_clockwise( *this );
}

template< typename T >
VectorD Mat4T< T >::getRPY_deg_counter_clockwise() const
{
   return Mat4Impl::getRPY_deg_counter_clockwise( *this );
}

template< typename T >
Mat4T< T > Mat4T< T >::fromRPY_deg_clockwise( const VectorT< T >& rpyDeg )
{
   return Mat4Impl::fromRPY_deg_clockwise( rpyDeg );
}

} // namespace Nyra

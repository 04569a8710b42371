#pragma once
// Template bodies of QuatT; included at the end of Quat.h. The text form and the
// parser are in Quat.cpp.
#include <cmath>
#include <limits>
#include "Quat.h"
#include "NyraConstants.h"
#include "NyraNumeric.h"
#include "NyraUtil_string.h" // NYRA_FILE_LINE_STR

namespace Nyra
{

namespace QuatImpl
{
   /// Prints the out-of-bounds access message with its source location and aborts.
   [[noreturn]] void abortOutOfBounds( const char* location, unsigned index );
} // namespace QuatImpl

template< typename T >
QuatT< T >::QuatT( T a_, T b_, T c_, T d_ ) : a( a_ ), b( b_ ), c( c_ ), d( d_ )
{
}

template< typename T >
T& QuatT< T >::operator[]( uint8_t i )
{
   switch( i )
   {
      case 0: return a;
      case 1: return b;
      case 2: return c;
      case 3: return d;
      default: QuatImpl::abortOutOfBounds( NYRA_FILE_LINE_STR, i );
   }
}

template< typename T >
T QuatT< T >::operator[]( uint8_t i ) const
{
   return const_cast< QuatT* >( this )->operator[]( i );
}

template< typename T >
T QuatT< T >::length() const
{
   return std::sqrt( a * a + b * b + c * c + d * d );
}

template< typename T >
QuatT< T > QuatT< T >::normalize() const
{
   const T len = magnitude();
   return QuatT( a / len, b / len, c / len, d / len );
}

template< typename T >
QuatT< T > QuatT< T >::grassmanProduct( const QuatT& q ) const
{
   return QuatT( a * q.a - b * q.b - c * q.c - d * q.d,
                 a * q.b + b * q.a + c * q.d - d * q.c,
                 a * q.c - b * q.d + c * q.a + d * q.b,
                 a * q.d + b * q.c - c * q.b + d * q.a );
}

template< typename T >
void QuatT< T >::toRotationMatrix( T* m ) const
{
   const Mat4T< T > r = QuatImpl::toRotationMatrix( *this );
   for( int i = 0; i < 16; ++i )
      m[i] = r.m[i];
}

namespace QuatImpl
{
/// slerp of two unit quaternions along the shorter arc; a linear blend when their cosine
/// exceeds 0.9999; normalised at the end. Computed as normalise( k0·q0 ± k1·q1 ) with
/// k0 = sin((1-t)ω), k1 = sin(tω): the direction of the textbook (k0·q0 ± k1·q1) / sin ω,
/// whose common factor the final normalisation removes.
template< typename T >
inline QuatT< T > slerpUnit( const QuatT< T >& q0, const QuatT< T >& q1, T t )
{
   const T cosine = q0.innerProduct( q1 );
   // Take the shorter arc: turn q1 round when the cosine is negative. Taken from the sign
   // bit without a branch (the sign is random in practice); at a cosine of exactly -0 the
   // two arcs are equally long.
   const T side = std::copysign( T( 1 ), cosine );
   const T cosOmega = cosine * side;
   T k0, k1;
   if( cosOmega > T( 0.9999 ) )
   {
      k0 = T( 1 ) - t;
      k1 = t;
   }
   else
   {
      const T omega = std::acos( cosOmega );
      k0 = std::sin( ( T( 1 ) - t ) * omega );
      k1 = std::sin( t * omega );
   }
   k1 *= side;
   const QuatT< T > r( k0 * q0.a + k1 * q1.a, k0 * q0.b + k1 * q1.b, k0 * q0.c + k1 * q1.c, k0 * q0.d + k1 * q1.d );
   const T invLength = T( 1 ) / r.length();
   return QuatT< T >( r.a * invLength, r.b * invLength, r.c * invLength, r.d * invLength );
}
} // namespace QuatImpl

// Inputs of unit length within rounding (the usual case) skip their normalisation.
template< typename T >
inline QuatT< T > QuatT< T >::slerp( const QuatT& startOrient, const QuatT& endOrient, T t )
{
   const T unitTolerance = T( 8 ) * std::numeric_limits< T >::epsilon();
   const T n0 = startOrient.innerProduct( startOrient );
   const T n1 = endOrient.innerProduct( endOrient );
   if( std::fabs( n0 - T( 1 ) ) + std::fabs( n1 - T( 1 ) ) <= unitTolerance )
      return QuatImpl::slerpUnit( startOrient, endOrient, t );
   return QuatImpl::slerpUnit( startOrient.normalize(), endOrient.normalize(), t );
}

namespace QuatImpl
{

template< typename T >
inline Mat4T< T > toRotationMatrix( const QuatT< T >& q )
{
   const T a = q.a, b = q.b, c = q.c, d = q.d;
   const T aa = a * a, bb = b * b, cc = c * c, dd = d * d;
   const T ab2 = 2 * a * b, ac2 = 2 * a * c, ad2 = 2 * a * d;
   const T bc2 = 2 * b * c, bd2 = 2 * b * d, cd2 = 2 * c * d;
   Mat4T< T > m;
   m[0] = aa + bb - cc - dd;
   m[1] = bc2 + ad2;
   m[2] = bd2 - ac2;
   m[4] = bc2 - ad2;
   m[5] = aa - bb + cc - dd;
   m[6] = cd2 + ab2;
   m[8] = bd2 + ac2;
   m[9] = cd2 - ab2;
   m[10] = aa - bb - cc + dd;
   return m;
}

template< typename T >
inline QuatT< T > fromDCM( const Mat4T< T >& mat )
{
   const auto& m = mat.m;
   const T tr = m[0] + m[5] + m[10];
   if( tr > T( 0 ) )
   {
      const T s = std::sqrt( tr + T( 1 ) );
      const T t = T( 0.5 ) / s;
      return QuatT< T >( T( 0.5 ) * s, t * ( m[6] - m[9] ), t * ( m[8] - m[2] ), t * ( m[1] - m[4] ) );
   }
   // Largest diagonal element first; on a tie the lower index wins.
   int i = 0;
   if( m[5] > m[0] )
      i = 1;
   if( m[10] > m[5 * i] )
      i = 2;
   const int j = ( i + 1 ) % 3;
   const int k = ( j + 1 ) % 3;
   T v[3];
   const T s = std::sqrt( m[5 * i] - m[5 * j] - m[5 * k] + T( 1 ) );
   v[i] = T( 0.5 ) * s;
   const T t = T( 0.5 ) / s;
   const T a = t * ( m[4 * j + k] - m[4 * k + j] );
   v[j] = t * ( m[4 * i + j] + m[4 * j + i] );
   v[k] = t * ( m[4 * i + k] + m[4 * k + i] );
   return QuatT< T >( a, v[0], v[1], v[2] );
}

template< typename T >
AxisAngleT< T > toAxisAngle( const QuatT< T >& q )
{
   const T theta = std::acos( q.a );
   const T angleDeg = T( 2 ) * theta * static_cast< T >( RADtoDEGd );
   if( isFloatZero< T >( angleDeg, T( 1e-5 ) ) )
      return AxisAngleT< T >();
   const VectorT< T > axis = VectorT< T >( q.b, q.c, q.d ) * ( T( 1 ) / std::sin( theta ) );
   return AxisAngleT< T >( axis, angleDeg );
}

template< typename T >
QuatT< T > fromAxisAngle( const AxisAngleT< T >& aa )
{
   const T h = aa.rad() / T( 2 );
   if( isFloatZero< T >( h, T( 1e-6 ) ) )
      return QuatT< T >();
   const T s = std::sin( h );
   const VectorT< T >& u = aa.axis();
   return QuatT< T >( std::cos( h ), u.x * s, u.y * s, u.z * s );
}

template< typename T >
bool isEqual( const QuatT< T >& a, const QuatT< T >& b, T epsilon )
{
   return isFloatEqual< T >( a.a, b.a, epsilon ) && isFloatEqual< T >( a.b, b.b, epsilon ) &&
          isFloatEqual< T >( a.c, b.c, epsilon ) && isFloatEqual< T >( a.d, b.d, epsilon );
}

} // namespace QuatImpl

} // namespace Nyra

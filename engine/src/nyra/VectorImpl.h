/*
 * Template bodies for the members of VectorT that are not defined inline: component access that
 * aborts on a bad index, compound arithmetic, cross product and magnitude, normalisation with a
 * small-length guard, tolerant comparison and the map-key order, axis and angle rotations, and the
 * angle readers. The WideT alias keeps float work in double where precision matters. The pi
 * helpers pick the matching pi constant for each type.
 */
#pragma once
// Template bodies of VectorT; included at the end of Vector.h.
#include <cmath>

#include "Vector.h"

namespace Nyra
{

namespace VectorImpl
{
// Float work is widened to double where the vector type asks for it
// (normalisation threshold, rotation sums); other types keep their own precision.
template< typename T >
using WideT = std::conditional_t< std::is_same_v< T, float >, double, T >;

template< typename T >
constexpr T piOf()
{
   // float takes the float constants and every other T takes the double constants cast to T;
   // twoPiOf follows the same rule.
   return std::is_same_v< T, float > ? static_cast< T >( PI ) : static_cast< T >( PId );
}

template< typename T >
constexpr T twoPiOf()
{
   return std::is_same_v< T, float > ? static_cast< T >( TWOPI ) : static_cast< T >( TWOPId );
}
} // namespace VectorImpl

template< typename T >
template< typename P >
void VectorT< T >::operator=( P* p )
   requires std::is_same_v< P, VectorT< T > >
{
   if( p == nullptr )
   {
      VectorImpl::printAssignFromNullVector();
      return;
   }
   x = p->x;
   y = p->y;
   z = p->z;
}

template< typename T >
T& VectorT< T >::at( size_t i )
{
   switch( i )
   {
      case 0: return x;
      case 1: return y;
      case 2: return z;
      // componentIndexOutOfRange never returns, so no value is needed after the switch.
      default: VectorImpl::componentIndexOutOfRange();
   }
}

template< typename T >
T VectorT< T >::operator[]( size_t i ) const
{
   return const_cast< VectorT& >( *this ).at( i ); // at() only reads
}

template< typename T >
VectorT< T > VectorT< T >::operator+=( const VectorT& v )
{
   x += v.x;
   y += v.y;
   z += v.z;
   return *this;
}

template< typename T >
VectorT< T > VectorT< T >::operator-=( const VectorT& v )
{
   x -= v.x;
   y -= v.y;
   z -= v.z;
   return *this;
}

template< typename T >
VectorT< T > VectorT< T >::operator*=( const T& d )
{
   x *= d;
   y *= d;
   z *= d;
   return *this;
}

template< typename T >
VectorT< T > VectorT< T >::operator/=( const T& d )
{
   x /= d;
   y /= d;
   z /= d;
   return *this;
}

template< typename T >
VectorT< T > VectorT< T >::crossProduct( const VectorT& v ) const
{
   // Example: x_axis() crossed with y_axis() gives (0*0 - 0*1, 0*0 - 1*0, 1*1 - 0*0) = (0, 0, 1).
   return VectorT( y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x );
}

template< typename T >
T VectorT< T >::magnitude() const
{
   return static_cast< T >( std::sqrt( magnitudeSquared() ) );
}

template< typename T >
VectorT< T > VectorT< T >::vectorProjectOnToPlane( const VectorT& planeNormal ) const
{
   // With normal (0, 0, 1), the vector (1, 2, 3) loses its 3 along the normal and becomes (1, 2,
   // 0).
   return *this - planeNormal * dotProduct( planeNormal );
}

template< typename T >
void VectorT< T >::normalize()
{
   using W = VectorImpl::WideT< T >;
   const T m = magnitude();
   // The guard keeps a zero vector from being divided by zero into NaN components; for float the
   // comparison is made in double.
   if( std::abs( static_cast< W >( m ) ) < static_cast< W >( 0.00001 ) )
      return;
   x /= m;
   y /= m;
   z /= m;
}

template< typename T >
VectorT< T > VectorT< T >::normalizeMe() const
{
   const T m = magnitude();
   // magnitude is never negative, so no abs is needed here, unlike normalize.
   if( m < static_cast< T >( 0.00001 ) )
      return VectorT();
   return VectorT( x / m, y / m, z / m );
}

template< typename T >
VectorT< T > VectorT< T >::transformBy44ColMajorMat( const T* m ) const
{
   // Column-major layout puts row r, column c at m[4c + r], so row 0 reads m[0], m[4] and m[8];
   // the translation in m[12] to m[14] is never read.
   return VectorT( m[0] * x + m[4] * y + m[8] * z,
                   m[1] * x + m[5] * y + m[9] * z,
                   m[2] * x + m[6] * y + m[10] * z );
}

template< typename T >
bool VectorT< T >::operator==( const VectorT& v ) const
{
   if constexpr( std::is_integral_v< T > )
      return x == v.x && y == v.y && z == v.z;
   else
   {
      const T t = ZERO_THRESHOLD();
      return std::abs( x - v.x ) < t && std::abs( y - v.y ) < t && std::abs( z - v.z ) < t;
   }
}

template< typename T >
bool VectorT< T >::operator<( const VectorT& v ) const
{
   const T a = magnitudeSquared();
   const T b = v.magnitudeSquared();
   // Squared lengths within 0.0001 of each other count as a tie and fall through to the component
   // order. For example, (1, 0, 0) and (0, 1, 0) tie, and (0, 1, 0) comes first because its x is
   // smaller.
   if( std::abs( a - b ) > static_cast< T >( 0.0001 ) )
      return a < b;
   if( x < v.x ) return true;
   if( x > v.x ) return false;
   if( y < v.y ) return true;
   if( y > v.y ) return false;
   return z < v.z;
}

template< typename T >
bool VectorT< T >::isEqual( const VectorT& v, T tolerance ) const
{
   return std::abs( x - v.x ) <= tolerance && std::abs( y - v.y ) <= tolerance &&
          std::abs( z - v.z ) <= tolerance;
}

template< typename T >
VectorT< float > VectorT< T >::toVecS() const
{
   return VectorT< float >( static_cast< float >( x ), static_cast< float >( y ),
                            static_cast< float >( z ) );
}

template< typename T >
VectorT< T > VectorT< T >::rotate( const VectorT& rotVector, T angleRad ) const
{
   VectorT axis( rotVector );
   // A zero axis stays zero after normalize, every term below then vanishes, and the result is (0,
   // 0, 0).
   axis.normalize();
   const T u = axis.x, v = axis.y, w = axis.z;
   // Brackets in T; sine, cosine and the sums at least in double.
   const double c = std::cos( static_cast< double >( angleRad ) );
   const double s = std::sin( static_cast< double >( angleRad ) );
   const T d = u * x + v * y + w * z;
   const T bx = x * ( v * v + w * w ) - u * ( v * y + w * z );
   const T by = y * ( u * u + w * w ) - v * ( u * x + w * z );
   const T bz = z * ( u * u + v * v ) - w * ( u * x + v * y );
   // The result is the axial part u*d, plus the perpendicular part bx scaled by cos, plus axis x
   // point scaled by sin. Example: (1, 0, 0) about (0, 0, 1) by pi/2 gives d = 0, bx = 1 and by =
   // bz = 0, so (c, s, 0) = (0, 1, 0).
   return VectorT( static_cast< T >( u * d + bx * c + ( v * z - w * y ) * s ),
                   static_cast< T >( v * d + by * c + ( w * x - u * z ) * s ),
                   static_cast< T >( w * d + bz * c + ( u * y - v * x ) * s ) );
}

template< typename T >
VectorT< T > VectorT< T >::rotate( T phi, T theta ) const
{
   const T cp = std::cos( phi ), sp = std::sin( phi );
   const T ct = std::cos( theta ), st = std::sin( theta );
   // These are the rows of Rz(theta) * Ry(phi); with phi = 0 and theta = pi/2, (1, 0, 0) goes to
   // (0, 1, 0).
   return VectorT( ct * cp * x - st * y + ct * sp * z,
                   st * cp * x + ct * y + st * sp * z,
                   -sp * x + cp * z );
}

template< typename T >
T VectorT< T >::getTheta() const
{
   const T t = ZERO_THRESHOLD();
   const T pi = VectorImpl::piOf< T >();
   // Components inside the dead zone count as zero, so (1, 0.0005, 0) reads as lying on the +X
   // axis and gives 0.
   const bool xOut = std::abs( x ) - t > 0;
   const bool yOut = std::abs( y ) - t > 0;
   if( xOut && yOut )
   {
      const T a = std::atan( y / x );
      if( x > 0 && y > 0 )
         return a;
      if( x > 0 )
         return VectorImpl::twoPiOf< T >() - ( 3 * pi / 2 - a ) + 3 * pi / 2;
      // For x < 0 the result is pi + a: (-1, 1) gives 3 pi/4 and (-1, -1) gives 5 pi/4.
      return pi + a;
   }
   if( xOut )
      return x > 0 ? T( 0 ) : pi;
   if( yOut )
      return y > 0 ? pi / 2 : 3 * pi / 2;
   return 0;
}

template< typename T >
T VectorT< T >::getPhi() const
{
   const T r = VectorT( x, y, 0 ).magnitude();
   // A horizontal length inside the dead zone returns 0, so a vector pointing straight up or down
   // also gives 0.
   if( r - ZERO_THRESHOLD() < 0 )
      return 0;
   const T p = std::abs( std::atan( z / r ) );
   return z > 0 ? -p : p;
}

template< typename T >
T VectorT< T >::getYawDeg() const
{
   // Example: (0, 1, 0) gives atan2(-1, 0), which is -90 degrees.
   return std::atan2( -y, x ) * static_cast< T >( RADtoDEGd );
}

template< typename T >
T VectorT< T >::getPitchDeg() const
{
   const T r = VectorT( x, y, 0 ).magnitude();
   // r is never negative, so the result lies between -90 and 90; (1, 0, 1) gives 45.
   return std::atan2( z, r ) * static_cast< T >( RADtoDEGd );
}

template< typename T >
VectorT< T >* VectorT< T >::minus( VectorT* v ) const
{
   if( v == this )
      return new VectorT();
   return new VectorT( *this - *v );
}

} // namespace Nyra

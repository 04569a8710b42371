#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include "AxisAngle.h"
#include "Mat4.h"
#include "Vector.h"

namespace Nyra
{

template< typename T > class QuatT;

// Conversions, text form and parser of QuatT (float, double, long double).
namespace QuatImpl
{
   /// "[a,(b, c, d)]" with len decimals.
   template< typename T > std::string toString( const QuatT< T >& q, size_t len );
   /// The first four numbers in str as (a, b, c, d); fewer give no value. A number
   /// outside the range of T counts as no number.
   template< typename T > std::optional< QuatT< T > > fromString_opt( const std::string& str );
   template< typename T > AxisAngleT< T > toAxisAngle( const QuatT< T >& q );
   template< typename T > QuatT< T > fromAxisAngle( const AxisAngleT< T >& aa );
   /// Quaternion of the rotation in the upper-left 3x3 block; not normalised, sign as it comes.
   template< typename T > QuatT< T > fromDCM( const Mat4T< T >& m );
   /// The rotation q·v·q* as a column-major matrix (a non-unit q scales it by its squared length).
   template< typename T > Mat4T< T > toRotationMatrix( const QuatT< T >& q );
   /// Component-wise within epsilon; q and -q differ.
   template< typename T > bool isEqual( const QuatT< T >& a, const QuatT< T >& b, T epsilon );
} // namespace QuatImpl

// Quaternion a + bi + cj + dk. The unit quaternion (cos(θ/2), u·sin(θ/2)) is the
// right-handed rotation by θ radians about the unit axis u. Components are kept exactly
// as given: nothing normalises them or changes their sign.
template< typename T >
class QuatT
{
public:
   T a = T( 1 ); ///< scalar part
   T b = T( 0 ); ///< i (x)
   T c = T( 0 ); ///< j (y)
   T d = T( 0 ); ///< k (z)

   QuatT() = default;
   QuatT( T a, T b, T c, T d );
   /// The rotation of the upper-left 3x3 block; the position is ignored.
   explicit QuatT( const Mat4T< T >& m ) : QuatT( QuatImpl::fromDCM( m ) ) {}
   /// Sixteen column-major matrix values, converted like a Mat4T.
   explicit QuatT( const T* m ) : QuatT( QuatImpl::fromDCM( Mat4T< T >( m ) ) ) {}
   explicit QuatT( const AxisAngleT< T >& aa ) : QuatT( QuatImpl::fromAxisAngle( aa ) ) {}

   /// 0 = a, 1 = b, 2 = c, 3 = d; any other index prints an error and aborts.
   T& operator[]( uint8_t i );
   T operator[]( uint8_t i ) const;

   QuatT negation() const { return QuatT( -a, -b, -c, -d ); }
   QuatT conjugate() const { return QuatT( a, -b, -c, -d ); }
   T innerProduct( const QuatT& q ) const { return a * q.a + b * q.b + c * q.c + d * q.d; }
   T length() const;
   T magnitude() const { return length(); }
   QuatT normalize() const;
   VectorT< T > getVectorXYZ() const { return VectorT< T >( b, c, d ); }

   QuatT operator+( const QuatT& q ) const { return QuatT( a + q.a, b + q.b, c + q.c, d + q.d ); }
   QuatT operator-( const QuatT& q ) const { return QuatT( a - q.a, b - q.b, c - q.c, d - q.d ); }
   QuatT operator*( T s ) const { return QuatT( a * s, b * s, c * s, d * s ); }
   /// Hamilton product: (*this · q) rotates by q first, then by *this.
   QuatT operator*( const QuatT& q ) const { return grassmanProduct( q ); }
   QuatT grassmanProduct( const QuatT& q ) const;

   Mat4T< T > toRotationMatrix() const { return QuatImpl::toRotationMatrix( *this ); }
   void toRotationMatrix( T* m ) const;
   AxisAngleT< T > toAxisAngle() const { return QuatImpl::toAxisAngle( *this ); }
   VectorT< T > getAxisOfRotation() const { return toAxisAngle().axis(); }
   T getAngleOfRotationRads() const { return toAxisAngle().rad(); }

   std::string toString( size_t length = 3 ) const { return QuatImpl::toString( *this, length ); }
   static std::optional< QuatT > fromString_opt( const std::string& str ) { return QuatImpl::fromString_opt< T >( str ); }
   bool isEqual( const QuatT& q, T epsilon ) const { return QuatImpl::isEqual( *this, q, epsilon ); }

   /// Spherical linear interpolation along the shorter arc between the normalised inputs;
   /// t is not clamped.
   static QuatT slerp( const QuatT& startOrient, const QuatT& endOrient, T t );

   /// Kept for callers of the older interface; changes nothing.
   void enforce_imaginary_comp_is_always_positive() {}
};

using Quat = QuatT< float >;

} // namespace Nyra

#include "QuatImpl.h"

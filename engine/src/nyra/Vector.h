#pragma once
// Three-component vector value type: positions, directions, extents, colours,
// roll/pitch/yaw in degrees and geodetic positions.
//
// The object holds x, y and z and nothing else, so an array of n vectors is an
// array of 3n values of T (vertex lists and raw float arrays rely on it).
// Float is `Vector`, double `VectorD`; the long double and int instances are
// used by the matrix templates and by pixel positions of the user interface.
// Members that need a square root, a division, a tolerance or an angle are not
// meant for the int instance.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "NyraConstants.h"

namespace Nyra
{

template< typename T >
class VectorT;
template< typename T >
class Mat4T;

namespace VectorImpl
{
// Text form and readers (float, double, long double; toString also int).

/// "(x, y, z)" with len decimals; the int form ignores len.
template< typename T >
std::string toString( const VectorT< T >& m, size_t len );
template<>
std::string toString< int >( const VectorT< int >& m, size_t len );
/// The text form followed by "(Mag: m)" with len decimals.
template< typename T >
std::string toStringWithMag( const VectorT< T >& m, size_t len );
/// The first three numbers of str; with fewer, a warning and (0, 0, 0).
template< typename T >
VectorT< T > make_VectorT( const std::string& str );
/// The first three numbers of str; empty with fewer.
template< typename T >
std::optional< VectorT< T > > fromString_opt( const std::string& str );

// Base64 forms of NyraUtil::encodeBinaryToBase64 and NyraUtil::encodeBase64ToBinary.
std::string encodeBinaryToBase64( const std::vector< uint8_t >& data );
std::vector< uint8_t > encodeBase64ToBinary( const std::string& base64Str );

// Prints the out-of-range component message and aborts.
[[noreturn]] void componentIndexOutOfRange();
// Prints the message for an assignment from a null vector pointer.
void printAssignFromNullVector();
} // namespace VectorImpl

template< typename T >
class VectorT
{
public:
   T x;
   T y;
   T z;

   VectorT() : x( 0 ), y( 0 ), z( 0 ) {}
   VectorT( T x, T y, T z ) : x( x ), y( y ), z( z ) {}
   VectorT( T x, T y ) : x( x ), y( y ), z( 0 ) {}
   /// Sets x only: (c, 0, 0).
   explicit VectorT( T c ) : x( c ), y( 0 ), z( 0 ) {}
   VectorT( const VectorT& v ) = default;
   /// The first three numbers of str; with fewer, a warning and (0, 0, 0).
   explicit VectorT( const std::string& str ) : VectorT( VectorImpl::make_VectorT< T >( str ) ) {}
   static std::optional< VectorT > fromString_opt( const std::string& str )
   {
      return VectorImpl::fromString_opt< T >( str );
   }
   /// Copy of *p; a null pointer gives (0, 0, 0). (A template, so that a literal 0
   /// picks the single-value constructor.)
   template< typename P >
      requires std::is_same_v< P, VectorT >
   explicit VectorT( const P* p ) : VectorT( p ? *p : VectorT() ) {}

   VectorT& operator=( const VectorT& v ) = default;
   /// Copies *p; a null pointer prints a message and leaves this vector unchanged.
   template< typename P >
      requires std::is_same_v< P, VectorT< T > >
   void operator=( P* p )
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

   void clear() { x = y = z = 0; }

   static VectorT x_axis() { return VectorT( 1, 0, 0 ); }
   static VectorT y_axis() { return VectorT( 0, 1, 0 ); }
   static VectorT z_axis() { return VectorT( 0, 0, 1 ); }

   /// Tolerance of operator== and dead zone of getTheta and getPhi.
   T ZERO_THRESHOLD() const { return static_cast< T >( 0.001 ); }

   /// Component 0, 1 or 2; any other index prints a message and aborts.
   T& at( size_t i );
   T& operator[]( size_t i ) { return at( i ); }
   T operator[]( size_t i ) const;

   VectorT operator-( const VectorT& v ) const { return VectorT( x - v.x, y - v.y, z - v.z ); }
   VectorT operator*( const T& d ) const { return VectorT( x * d, y * d, z * d ); }
   VectorT operator/( const T& d ) const { return VectorT( x / d, y / d, z / d ); }
   /// Component-wise product.
   VectorT operator*( const VectorT& v ) const { return VectorT( x * v.x, y * v.y, z * v.z ); }

   // The compound forms return a copy of the updated vector, not a reference.
   VectorT operator+=( const VectorT& v );
   VectorT operator-=( const VectorT& v );
   VectorT operator*=( const T& d );
   VectorT operator/=( const T& d );

   T dotProduct( const VectorT& v ) const { return x * v.x + y * v.y + z * v.z; }
   /// this x v (right-handed).
   VectorT crossProduct( const VectorT& v ) const;
   T magnitudeSquared() const { return x * x + y * y + z * z; }
   T magnitude() const;
   T length() const { return magnitude(); }
   T distanceFrom( const VectorT& v ) const { return ( v - *this ).magnitude(); }
   /// (this . v) / |v|.
   T scalarProjectionOnto( const VectorT& v ) const { return dotProduct( v ) / v.magnitude(); }
   /// this - (this . n) n; the normal is used as given (a unit normal is expected).
   VectorT vectorProjectOnToPlane( const VectorT& planeNormal ) const;

   /// Divides by the magnitude; a vector shorter than 0.00001 is left unchanged.
   void normalize();
   /// Normalised copy; (0, 0, 0) for a vector shorter than 0.00001.
   VectorT normalizeMe() const;

   /// The upper 3x3 block of the column-major 4x4 array m applied to this vector (no translation).
   VectorT transformBy44ColMajorMat( const T* m ) const;
   /// The cross-product matrix [v]x (so [v]x * w = v x w) as a Mat4T, element 15 set to 1.
   /// Defined with Mat4T (Mat4Impl.h).
   Mat4T< T > toSkewSymmetric3x3() const;

   /// Every component differs by less than ZERO_THRESHOLD() (strict); exact for integer T.
   bool operator==( const VectorT& v ) const;
   bool operator!=( const VectorT& v ) const { return !( *this == v ); }
   /// Map-key order: the shorter vector first, then x, y, z; equivalent only when all components are equal.
   bool operator<( const VectorT& v ) const;
   /// Every component differs by at most tolerance (inclusive).
   bool isEqual( const VectorT& v, T tolerance ) const;

   VectorT< double > toVecD() const { return VectorT< double >( x, y, z ); }
   VectorT< float > toVecS() const;
   operator VectorT< double >() const
      requires( !std::is_same_v< T, double > )
   {
      return toVecD();
   }

   /// This vector rotated by angleRad about the axis rotVector through the origin (right-handed).
   VectorT rotate( const VectorT& rotVector, T angleRad ) const;
   /// Turned by phi about Y, then by theta about Z.
   VectorT rotate( T phi, T theta ) const;
   /// Azimuth in the XY plane, 0 up to 2 pi.
   T getTheta() const;
   /// Angle below the XY plane (positive for vectors pointing below it).
   T getPhi() const;
   /// atan2(-y, x) in degrees: heading, positive clockwise seen from +Z.
   T getYawDeg() const;
   T getZRotationDeg() const { return -getYawDeg(); }
   /// Elevation above the XY plane in degrees.
   T getPitchDeg() const;

   /// "(x, y, z)" with 3 decimals.
   std::string toString() const { return toString( 3 ); }
   /// "(x, y, z)" with `length` decimals; a negative count is taken as 0.
   std::string toString( int length ) const
   {
      return VectorImpl::toString( *this, static_cast< size_t >( length < 0 ? 0 : length ) );
   }

   // Pointer forms; the caller owns and deletes the returned vector.
   VectorT* crossProduct( VectorT* v ) const { return new VectorT( crossProduct( *v ) ); }
   /// this - v; a new (0, 0, 0) when v is this very vector.
   VectorT* minus( VectorT* v ) const;

   // Geodetic conversions on the WGS84 ellipsoid; VectorD only (bodies in NyraEllipsoids.cpp).
   /// (latitude deg, longitude deg, altitude m) to earth-centred earth-fixed metres.
   VectorT toECEFfromWGS84() const;
   /// Earth-centred earth-fixed metres to (latitude deg, longitude deg, altitude m).
   VectorT toWGS84fromECEF() const;
};

template< typename T >
VectorT< T > operator+( const VectorT< T >& a, const VectorT< T >& b )
{
   return VectorT< T >( a.x + b.x, a.y + b.y, a.z + b.z );
}

template< typename T >
VectorT< T > operator-( const VectorT< T >& v )
{
   return VectorT< T >( -v.x, -v.y, -v.z );
}

/// Writes toString() (3 decimals).
template< typename T >
std::ostream& operator<<( std::ostream& out, const VectorT< T >& v );

using Vector = VectorT< float >;
using VectorD = VectorT< double >;

static_assert( sizeof( Vector ) == 3 * sizeof( float ) && std::is_standard_layout_v< Vector > );
static_assert( std::is_trivially_copyable_v< Vector > );

} // namespace Nyra

#include "VectorImpl.h"

/*
 * Template bodies of Mat4T, the column-major 4x4 matrix declared in Mat4.h. Every operation except
 * setMeToIdentity, set, the setters, operator*=, setScale and multScale builds and returns a new
 * matrix, and most of them start from a copy of *this or from the identity default. The matrix
 * product has two paths: a four-lane vector path for float when Lanes marks it so, and a scalar
 * loop for every other case, both summing the same terms in the same order. Failed bounds and axis
 * checks call the abort helpers defined in Mat4.cpp, which print and never return.
 */
#pragma once
// Template bodies of Mat4T; included at the end of Mat4.h.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "NyraUtil_string.h" // NYRA_FILE_LINE_STR

namespace Nyra
{

namespace Mat4Impl
{
// Four T as one vector value (GCC and Clang vector extensions), where that maps onto the
// machine's vector registers; the float products use it so that they do not depend on the
// auto-vectoriser. Lane-wise arithmetic is the scalar arithmetic, in the same order.
template< typename T >
struct Lanes
{
   // The primary template selects the scalar loop in operator*; double, long double and any
   // non-GCC/Clang build use it.
   static constexpr bool simd = false;
};
#if defined( __GNUC__ )
template<>
struct Lanes< float >
{
   static constexpr bool simd = true;
   // With GCC vector extensions, arithmetic on V4 works lane by lane, and a scalar operand such as
   // b[0] in operator* is broadcast to all four lanes.
   typedef float V4 __attribute__( ( vector_size( 4 * sizeof( float ) ) ) );
   typedef int32_t M4 __attribute__( ( vector_size( 4 * sizeof( int32_t ) ) ) ); ///< lane masks
};
#endif
} // namespace Mat4Impl

// m already holds the identity from its member initializer, so skipping set() on nullptr leaves
// the identity.
template< typename T >
Mat4T< T >::Mat4T( const T* mat4ToBeCopied )
{
   if( mat4ToBeCopied != nullptr )
      set( mat4ToBeCopied );
}

template< typename T >
Mat4T< T >::Mat4T( const std::array< T, 16 >& mat ) : m( mat )
{
}

// Only the first three entries of each column are written, so m[3], m[7], m[11] and the position
// stay 0 and m[15] stays 1, as in the identity.
template< typename T >
Mat4T< T >::Mat4T( const VectorT< T >& x, const VectorT< T >& y, const VectorT< T >& z )
{
   setX( x );
   setY( y );
   setZ( z );
}

template< typename T >
Mat4T< T >::Mat4T( const VectorT< T >& x, const VectorT< T >& y, const VectorT< T >& z,
                   const VectorT< T >& position )
   : Mat4T( x, y, z )
{
   setPosition( position );
}

// A string that does not yield sixteen numbers gives the zero matrix here, not the identity.
template< typename T >
Mat4T< T >::Mat4T( const std::string& str, bool inputStringIsColumnMajor )
   : m( Mat4Impl::make_Mat4T< T >( str, inputStringIsColumnMajor ).m )
{
}

template< typename T >
Mat4T< T > Mat4T< T >::fromString( const std::string& str, bool inputStringIsColumnMajor )
{
   return Mat4Impl::make_Mat4T< T >( str, inputStringIsColumnMajor );
}

template< typename T >
std::optional< Mat4T< T > > Mat4T< T >::fromString_opt( const std::string& str, bool inputStringIsColumnMajor )
{
   return Mat4Impl::make_Mat4T_opt< T >( str, inputStringIsColumnMajor );
}

template< typename T >
void Mat4T< T >::setToIdentity4x4( std::array< T, 16 >& mat )
{
   mat = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
}

template< typename T >
void Mat4T< T >::setMeToIdentity()
{
   setToIdentity4x4( m );
}

// Reads exactly sixteen values, so the pointer must reach at least sixteen elements.
template< typename T >
void Mat4T< T >::set( const T* mat4x4 )
{
   for( size_t i = 0; i < 16; ++i )
      m[i] = mat4x4[i];
}

template< typename T >
void Mat4T< T >::set( const Mat4T& mat )
{
   m = mat.m;
}

template< typename T >
Mat4T< T > Mat4T< T >::translateIdentityMat( const VectorT< T >& t )
{
   Mat4T r;
   r.setPosition( t );
   return r;
}

template< typename T >
Mat4T< T > Mat4T< T >::scaleIdentityMat( const VectorT< T >& s )
{
   Mat4T r;
   r.m[0] = s.x;
   r.m[5] = s.y;
   r.m[10] = s.z;
   return r;
}

template< typename T >
Mat4T< T > Mat4T< T >::rotateIdentityMat( const VectorT< T >& axisNormalized, T angleRads )
{
   // The squared length is compared with a tolerance of 0.0001. For example, (0, 0.6, 0.8) has a
   // squared length of 1 and passes, while (1, 1, 0) has 2 and aborts.
   if( !is_T_Equal( axisNormalized.magnitudeSquared(), T( 1 ), T( 0.0001 ) ) )
      Mat4Impl::abortOnNonUnitAxis( NYRA_FILE_LINE_STR, axisNormalized.toString( 5 ), axisNormalized.magnitude() );
   const T u = axisNormalized.x, v = axisNormalized.y, w = axisNormalized.z;
   const T c = std::cos( angleRads );
   const T s = std::sin( angleRads );
   const T t = T( 1 ) - c;
   Mat4T r;
   // The diagonal is c + u²(1 − c), written another way. Example: axis (0,0,1) and angle π/2 give
   // c = 0, s = 1 and t = 1, so m[0] = 0, m[1] = 1, m[4] = −1 and m[5] = 0. The X axis turns into
   // (0,1,0), a counter-clockwise turn. The position and bottom row keep their identity values.
   r.m[0] = ( T( 1 ) - u * u ) * c + u * u;
   r.m[1] = w * s + u * v * t;
   r.m[2] = u * w * t - v * s;
   r.m[4] = u * v * t - w * s;
   r.m[5] = ( T( 1 ) - v * v ) * c + v * v;
   r.m[6] = u * s + v * w * t;
   r.m[8] = v * s + u * w * t;
   r.m[9] = v * w * t - u * s;
   r.m[10] = ( T( 1 ) - w * w ) * c + w * w;
   return r;
}

template< typename T >
T& Mat4T< T >::at( size_t i )
{
   // i is unsigned, so a negative int passed in wraps to a large value and also fails this test.
   if( i >= 16 )
      Mat4Impl::abortOnIndex( NYRA_FILE_LINE_STR );
   return m[i];
}

template< typename T >
T Mat4T< T >::at( size_t i ) const
{
   // Uses the checked non-const overload; that overload only reads and indexes m.
   return const_cast< Mat4T* >( this )->at( i );
}

template< typename T >
T& Mat4T< T >::at( int row, int col )
{
   if( row < 0 || row > 3 || col < 0 || col > 3 )
      Mat4Impl::abortOnRowColumn( NYRA_FILE_LINE_STR, row, col );
   // Example: at(1, 0) is m[4], the first element of the Y axis.
   return m[static_cast< size_t >( row * 4 + col )];
}

template< typename T >
T Mat4T< T >::at( int row, int col ) const
{
   return const_cast< Mat4T* >( this )->at( row, col );
}

template< typename T >
Mat4T< T > Mat4T< T >::getUpperLeft3x3AsMat4() const
{
   Mat4T r( *this );
   // Clearing the position and the projective terms leaves only the rotation and scale block, with
   // m[15] = 1.
   r.m[3] = r.m[7] = r.m[11] = 0;
   r.m[12] = r.m[13] = r.m[14] = 0;
   r.m[15] = 1;
   return r;
}

template< typename T >
Mat4T< T > Mat4T< T >::operator*( const Mat4T& mat ) const
{
   // Column c of the result is this matrix times column c of mat:
   // result[c*4 + r] = m[r]*b0 + m[4 + r]*b1 + m[8 + r]*b2 + m[12 + r]*b3, summed left to right.
   std::array< T, 16 > r;
   // Each a_k is column k of this matrix. Column c of the result is a0·b[0] + a1·b[1] + a2·b[2] +
   // a3·b[3], the same sum as the scalar loop, done for four rows at once.
   if constexpr( Mat4Impl::Lanes< T >::simd )
   {
      using V = typename Mat4Impl::Lanes< T >::V4;
      V a0, a1, a2, a3;
      // memcpy is used instead of a pointer cast because V4 requires 16-byte alignment, which the
      // array's storage need not have.
      std::memcpy( &a0, &m[0], sizeof( V ) );
      std::memcpy( &a1, &m[4], sizeof( V ) );
      std::memcpy( &a2, &m[8], sizeof( V ) );
      std::memcpy( &a3, &m[12], sizeof( V ) );
#pragma GCC unroll 4
      for( size_t c = 0; c < 4; ++c )
      {
         // b is column c of mat, and its four values weight the four columns of this matrix.
         const T* b = &mat.m[c * 4];
         const V col = a0 * b[0] + a1 * b[1] + a2 * b[2] + a3 * b[3];
         std::memcpy( &r[c * 4], &col, sizeof( V ) );
      }
   }
   else
   {
      for( size_t c = 0; c < 4; ++c )
      {
         const T* b = &mat.m[c * 4];
         for( size_t row = 0; row < 4; ++row )
            r[c * 4 + row] = m[row] * b[0] + m[4 + row] * b[1] + m[8 + row] * b[2] + m[12 + row] * b[3];
      }
   }
   return Mat4T( r );
}

template< typename T >
Mat4T< T >& Mat4T< T >::operator*=( const Mat4T& mat )
{
   *this = mat * *this;
   return *this;
}

template< typename T >
VectorT< T > Mat4T< T >::operator*( const VectorT< T >& v ) const
{
   return VectorT< T >( m[0] * v.x + m[4] * v.y + m[8] * v.z,
                        m[1] * v.x + m[5] * v.y + m[9] * v.z,
                        m[2] * v.x + m[6] * v.y + m[10] * v.z );
}

template< typename T >
std::pair< VectorT< T >, T > Mat4T< T >::operator*( const std::pair< const VectorT< T >&, T >& homogeniusCoord ) const
{
   const VectorT< T >& v = homogeniusCoord.first;
   const T w = homogeniusCoord.second;
   // Use w = 1 for a point and w = 0 for a direction. Example: a translation by (5,0,0) maps
   // ((1,2,3), 1) to ((6,2,3), 1).
   return { VectorT< T >( m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * w,
                          m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * w,
                          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * w ),
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * w };
}

template< typename T >
Mat4T< T > Mat4T< T >::operator*( T scalar ) const
{
   std::array< T, 16 > r;
   for( size_t i = 0; i < 16; ++i )
      r[i] = m[i] * scalar;
   return Mat4T( r );
}

template< typename T >
Mat4T< T > Mat4T< T >::operator/( T scalar ) const
{
   // A scalar of 0 gives infinities or NaN, and isValidForEachComponent reports them.
   std::array< T, 16 > r;
   for( size_t i = 0; i < 16; ++i )
      r[i] = m[i] / scalar;
   return Mat4T( r );
}

template< typename T >
Mat4T< T > Mat4T< T >::operator+( const Mat4T& mat ) const
{
   std::array< T, 16 > r;
   for( size_t i = 0; i < 16; ++i )
      r[i] = m[i] + mat.m[i];
   return Mat4T( r );
}

template< typename T >
Mat4T< T > Mat4T< T >::operator-( const Mat4T& mat ) const
{
   std::array< T, 16 > r;
   for( size_t i = 0; i < 16; ++i )
      r[i] = m[i] - mat.m[i];
   return Mat4T( r );
}

template< typename T >
Mat4T< T > Mat4T< T >::rotate( const VectorT< T >& axisNormalized, T angleRads ) const
{
   // Multiplying on the left also rotates the position about the parent origin. Example: a
   // position (1,0,0) turned π/2 about (0,0,1) becomes (0,1,0).
   return rotateIdentityMat( axisNormalized, angleRads ) * *this;
}

template< typename T >
Mat4T< T > Mat4T< T >::translate( const VectorT< T >& t ) const
{
   Mat4T r( *this );
   // t is passed through the 3x3 block, so it is measured along the matrix's scaled axes. Example:
   // with an X axis of (2,0,0), t = (1,0,0) moves the position by (2,0,0).
   r.setPosition( getPosition() + *this * t );
   return r;
}

template< typename T >
Mat4T< T > Mat4T< T >::scale( const VectorT< T >& s ) const
{
   Mat4T r( *this );
   const T f[3] = { s.x, s.y, s.z };
   // All four rows of the first three columns are scaled, so m[3], m[7] and m[11] are scaled too.
   // The result equals *this * scaleIdentityMat(s), and the position stays unchanged.
   for( size_t c = 0; c < 3; ++c )
      for( size_t row = 0; row < 4; ++row )
         r.m[c * 4 + row] *= f[c];
   return r;
}

template< typename T >
void Mat4T< T >::setScale( const VectorT< T >& scale )
{
   m[0] = scale.x;
   m[5] = scale.y;
   m[10] = scale.z;
}

template< typename T >
void Mat4T< T >::multScale( const VectorT< T >& scale )
{
   m[0] *= scale.x;
   m[5] *= scale.y;
   m[10] *= scale.z;
}

template< typename T >
Mat4T< T > Mat4T< T >::transpose4x4() const
{
   // Element i of the result is m[(i % 4) * 4 + i / 4].
   return Mat4T( std::array< T, 16 >{ m[0], m[4], m[8], m[12], m[1], m[5], m[9], m[13],
                                      m[2], m[6], m[10], m[14], m[3], m[7], m[11], m[15] } );
}

template< typename T >
Mat4T< T > Mat4T< T >::transposeUpperLeft3x3() const
{
   Mat4T r( *this );
   // These three swaps transpose the 3x3 block. For a pure rotation block that is its inverse. The
   // position and bottom row stay where they are.
   std::swap( r.m[1], r.m[4] );
   std::swap( r.m[2], r.m[8] );
   std::swap( r.m[6], r.m[9] );
   return r;
}

template< typename T >
template< typename U >
Mat4T< U > Mat4T< T >::converted() const
{
   // r starts as the identity, but every one of its sixteen elements is overwritten.
   Mat4T< U > r;
   for( size_t i = 0; i < 16; ++i )
      r.m[i] = static_cast< U >( m[i] );
   return r;
}

template< typename T >
bool Mat4T< T >::isEqual( const Mat4T& mat, T tolerance ) const
{
   // A NaN difference compares false and so does not make the matrices unequal.
   for( size_t i = 0; i < 16; ++i )
      if( std::abs( m[i] - mat.m[i] ) > tolerance )
         return false;
   return true;
}

template< typename T >
bool Mat4T< T >::operator==( const Mat4T& mat ) const
{
   // The threshold is absolute: 1.0 and 1.0009 compare equal, while 1.0 and 1.002 do not.
   return isEqual( mat, ZERO_THRESHOLD() );
}

template< typename T >
bool Mat4T< T >::isValidForEachComponent() const
{
   // std::isfinite is false for both infinities and NaN.
   for( const T v : m )
      if( !std::isfinite( v ) )
         return false;
   return true;
}

template< typename T >
bool Mat4T< T >::is_T_Equal( T x, T y, T epsilon )
{
   // The test is inclusive: a difference exactly equal to epsilon counts as equal.
   return std::abs( x - y ) <= epsilon;
}

template< typename T >
Mat4T< T > VectorT< T >::toSkewSymmetric3x3() const
{
   // Read in column-major order, the columns are (0, z, −y), (−z, 0, x) and (y, −x, 0), so this
   // matrix times w gives the cross product of this vector and w.
   return Mat4T< T >( std::array< T, 16 >{ 0, z, -y, 0, -z, 0, x, 0, y, -x, 0, 0, 0, 0, 0, 1 } );
}

template< typename T >
std::ostream& operator<<( std::ostream& out, const Mat4T< T >& m )
{
   // toString() uses 3 decimals.
   return out << m.toString();
}

} // namespace Nyra

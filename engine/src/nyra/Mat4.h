#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include "Vector.h"

namespace Nyra
{

template< typename T > class Mat4T;

// Text form and parser of Mat4T; instantiated for float, double and long double
// (str_to_numeric_val also for int).
namespace Mat4Impl
{
   // Four rows, each ended by "\n"; fixed notation with `length` decimals, columns aligned.
   template< typename T > std::string toString( const Mat4T< T >& m, size_t length );
   // toString followed by the lengths of the X, Y and Z columns.
   template< typename T > std::string toStringWithVecMagnitudes( const Mat4T< T >& m, size_t length );
   // The matrix of exactly sixteen numbers found in str, or no value.
   template< typename T > std::optional< Mat4T< T > > make_Mat4T_opt( const std::string& str, bool inputStringIsColumnMajor );
   // make_Mat4T_opt, or the zero matrix after two warning lines.
   template< typename T > Mat4T< T > make_Mat4T( const std::string& str, bool inputStringIsColumnMajor );
   // s without leading and trailing white space.
   std::string trim_whitespace( const std::string& s );
   // The standard text-to-number conversion of T (stof, stod, stold, stoi); no value for
   // text that is no number or a number too large for T. For the floating types a number
   // too small in magnitude gives the nearest value T holds (0 or subnormal), as the vector
   // readers take it.
   template< typename T > std::optional< T > str_to_numeric_val( const std::string& s );

   // Print their error, with the source-location text of the failed check, and abort.
   [[noreturn]] void abortOnIndex( const char* location );
   [[noreturn]] void abortOnRowColumn( const char* location, int row, int col );
   [[noreturn]] void abortOnNonUnitAxis( const char* location, const std::string& axisText, long double magnitude );
} // namespace Mat4Impl

// 4x4 matrix of sixteen values in OpenGL's column-major order: m[c*4 + r] is row r of
// column c. m[0..2], m[4..6] and m[8..10] are the X, Y and Z axes, m[12..14] the
// position. Vectors are column vectors, so in A*B the matrix B acts first.
template< typename T >
class Mat4T
{
public:
   using iterator = typename std::array< T, 16 >::iterator;
   using const_iterator = typename std::array< T, 16 >::const_iterator;

   std::array< T, 16 > m{ 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

   Mat4T() = default;
   Mat4T( const Mat4T& mat ) = default;
   Mat4T& operator=( const Mat4T& mat ) = default;
   ~Mat4T() = default;
   explicit Mat4T( const T* mat4ToBeCopied ); ///< column-major; nullptr gives the identity
   Mat4T( const std::array< T, 16 >& mat );
   Mat4T( const VectorT< T >& x, const VectorT< T >& y, const VectorT< T >& z );
   Mat4T( const VectorT< T >& x, const VectorT< T >& y, const VectorT< T >& z, const VectorT< T >& position );
   explicit Mat4T( const std::string& str, bool inputStringIsColumnMajor = true );

   static Mat4T fromString( const std::string& str, bool inputStringIsColumnMajor = true );
   static std::optional< Mat4T > fromString_opt( const std::string& str, bool inputStringIsColumnMajor );

   static void setToIdentity4x4( std::array< T, 16 >& mat );
   void setMeToIdentity();
   void set( const T* mat4x4 ); ///< sixteen values in storage order; must not be null
   void set( const Mat4T& mat );
   static Mat4T translateIdentityMat( const VectorT< T >& t );
   static Mat4T scaleIdentityMat( const VectorT< T >& s );
   /// Right-handed rotation about a unit axis; a non-unit axis prints an error and aborts.
   static Mat4T rotateIdentityMat( const VectorT< T >& axisNormalized, T angleRads );

   // Element access. operator[] is unchecked; at() aborts on an index outside the matrix.
   T& operator[]( size_t i ) { return m[i]; }
   T operator[]( size_t i ) const { return m[i]; }
   T& at( size_t i );
   T at( size_t i ) const;
   T& at( int row, int col ); ///< m[row*4 + col]: the first index picks the column (axis)
   T at( int row, int col ) const;
   T* getPtr() { return m.data(); }
   const T* getPtr() const { return m.data(); }
   T* data() { return m.data(); }
   const T* data() const { return m.data(); }
   iterator begin() { return m.begin(); }
   iterator end() { return m.end(); }
   const_iterator begin() const { return m.begin(); }
   const_iterator end() const { return m.end(); }
   const_iterator cbegin() const { return m.cbegin(); }
   const_iterator cend() const { return m.cend(); }

   VectorT< T > getX() const { return VectorT< T >( m[0], m[1], m[2] ); }
   VectorT< T > getY() const { return VectorT< T >( m[4], m[5], m[6] ); }
   VectorT< T > getZ() const { return VectorT< T >( m[8], m[9], m[10] ); }
   VectorT< T > getPosition() const { return VectorT< T >( m[12], m[13], m[14] ); }
   void setX( const VectorT< T >& xVec ) { setColumn3( 0, xVec ); }
   void setY( const VectorT< T >& yVec ) { setColumn3( 4, yVec ); }
   void setZ( const VectorT< T >& zVec ) { setColumn3( 8, zVec ); }
   void setPosition( const VectorT< T >& trans ) { setColumn3( 12, trans ); }
   Mat4T getUpperLeft3x3AsMat4() const;
   T trace3x3() const { return m[0] + m[5] + m[10]; }
   T trace4x4() const { return m[0] + m[5] + m[10] + m[15]; }

   // Arithmetic and transforms; only operator*=, setScale and multScale change *this.
   Mat4T operator*( const Mat4T& mat ) const;           ///< *this · mat
   Mat4T& operator*=( const Mat4T& mat );                ///< *this becomes mat · *this
   VectorT< T > operator*( const VectorT< T >& v ) const; ///< 3x3 block only (a direction)
   /// Full product on the homogeneous point (v, w); no division by the resulting w.
   std::pair< VectorT< T >, T > operator*( const std::pair< const VectorT< T >&, T >& homogeniusCoord ) const;
   Mat4T operator*( T scalar ) const;
   Mat4T operator/( T scalar ) const;
   Mat4T operator+( const Mat4T& mat ) const;
   Mat4T operator-( const Mat4T& mat ) const;
   Mat4T rotate( const VectorT< T >& axisNormalized, T angleRads ) const; ///< about the parent frame
   Mat4T translate( const VectorT< T >& t ) const; ///< along the matrix's own axes
   Mat4T scale( const VectorT< T >& s ) const;     ///< scales the X, Y and Z columns
   void setScale( const VectorT< T >& scale );     ///< writes m[0], m[5], m[10] only
   void multScale( const VectorT< T >& scale );    ///< multiplies m[0], m[5], m[10] only
   Mat4T transpose4x4() const;
   Mat4T transposeUpperLeft3x3() const;

   Mat4T< double > toMatD() const { return converted< double >(); }
   Mat4T< float > toMatS() const { return converted< float >(); } ///< nearest float
   bool operator==( const Mat4T& mat ) const; ///< every |difference| <= ZERO_THRESHOLD()
   bool operator!=( const Mat4T& mat ) const { return !( *this == mat ); }
   bool isEqual( const Mat4T& mat, T tolerance = T( 0.00001 ) ) const;
   bool isValidForEachComponent() const; ///< false when an element is infinite or NaN
   T ZERO_THRESHOLD() const { return T( 0.001 ); }
   static bool is_T_Equal( T x, T y, T epsilon );

   std::string toString() const { return Mat4Impl::toString( *this, 3 ); }
   std::string toString( size_t length ) const { return Mat4Impl::toString( *this, length ); }
   std::string toStringWithVecMagnitudes( size_t length ) const
   {
      return Mat4Impl::toStringWithVecMagnitudes( *this, length );
   }

private:
   template< typename U >
   Mat4T< U > converted() const;
   void setColumn3( size_t first, const VectorT< T >& v )
   {
      m[first] = v.x;
      m[first + 1] = v.y;
      m[first + 2] = v.z;
   }
};

using Mat4 = Mat4T< float >;
using Mat4D = Mat4T< double >;

/// Writes toString() (3 decimals, four lines).
template< typename T >
std::ostream& operator<<( std::ostream& out, const Mat4T< T >& m );

} // namespace Nyra

#include "Mat4Impl.h"

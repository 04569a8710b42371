// The text readers of the value types on arbitrary bytes: the vector, matrix
// and quaternion parsers, find_first_float and the text-to-number conversions,
// each on the same input. Checked on every input:
//  - the quaternion reader (Boost.Regex) finds the same numbers as the engine's
//    own matcher of the number pattern, which the vector and matrix readers use;
//  - a vector, matrix and quaternion made of finite floats and doubles decoded
//    from the input bytes print and read back within the printed decimals.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "Mat4.h"
#include "NyraNumeric.h"
#include "NyraUtil_string.h"
#include "Quat.h"
#include "Vector.h"

using namespace Nyra;

namespace
{

[[noreturn]] void fail( const char* what )
{
   std::fprintf( stderr, "fuzz_value_text: %s\n", what );
   std::abort();
}

void check( bool ok, const char* what )
{
   if( !ok )
      fail( what );
}

// ---------------------------------------------------------------------------
// The readers on the input text
// ---------------------------------------------------------------------------

template< typename T >
void readValueTypes( const std::string& text, std::string_view exact )
{
   // The numbers of the text as the engine's matcher finds them.
   T nums[17];
   const size_t n = read_numbers< T >( exact, nums, 16 );
   check( n <= 17, "read_numbers counted past its capacity" );

   const auto v = VectorT< T >::fromString_opt( text );
   check( v.has_value() == ( n >= 3 ), "vector reader and number count disagree" );
   if( v )
      check( v->x == nums[0] && v->y == nums[1] && v->z == nums[2], "vector reader and number matcher disagree" );
   const VectorT< T > made( text );
   if( !v )
      check( made.x == 0 && made.y == 0 && made.z == 0, "failed vector text did not give (0, 0, 0)" );

   const auto q = QuatT< T >::fromString_opt( text );
   check( q.has_value() == ( n >= 4 ), "quaternion reader (regex) and number matcher count differently" );
   if( q )
      check( q->a == nums[0] && q->b == nums[1] && q->c == nums[2] && q->d == nums[3],
             "quaternion reader (regex) and number matcher disagree" );

   for( const bool columnMajor : { true, false } )
   {
      const auto m = Mat4T< T >::fromString_opt( text, columnMajor );
      check( m.has_value() == ( n == 16 ), "matrix reader and number count disagree" );
      if( m )
      {
         // As read, or transposed: the same sixteen values either way.
         const Mat4T< T > read( nums );
         check( m->m == read.m || m->transpose4x4().m == read.m, "matrix reader lost a number" );
      }
   }
   const Mat4T< T > mz = Mat4T< T >::fromString( text );
   if( n != 16 )
      for( const T x : mz.m )
         check( x == 0, "failed matrix text did not give the zero matrix" );

   const auto f = find_first_float< T >( text );
   check( f.has_value() == ( n >= 1 ), "find_first_float and number matcher disagree on presence" );
   if( f )
      check( *f == nums[0], "find_first_float is not the first number" );
   (void)Mat4Impl::str_to_numeric_val< T >( text );
}

void readNumbers( std::string_view exact )
{
   // The conversions take views: handing them the input's exact bytes lets the
   // address sanitizer see a read past the end.
   (void)toByte( exact );
   (void)toUByte( exact );
   (void)toShort( exact );
   (void)toUShort( exact );
   const auto i = toInt( exact );
   (void)toUnsignedInt( exact );
   (void)toInt64( exact );
   (void)toUInt64( exact );
   (void)toFloat( exact );
   (void)toDouble( exact );
   (void)toLongDouble( exact );
   const auto b = toBool( exact );
   check( b.has_value(), "toBool gave no value" );
   if( i )
      check( *b == ( *i != 0 ), "toBool ignored the integer prefix" );
   if( exact.empty() )
      check( !*b, "empty text is not false" );

   const std::string text( exact );
   (void)Mat4Impl::str_to_numeric_val< int >( text );
   const std::string trimmed = Mat4Impl::trim_whitespace( text );
   check( trimmed.size() <= text.size() && text.find( trimmed ) != std::string::npos, "trim made new text" );
}

// ---------------------------------------------------------------------------
// Round trip of values decoded from the input bytes
// ---------------------------------------------------------------------------

// Printed with `decimals` decimals and read back to the nearest T, a value moves
// by at most half a unit of the last decimal twice over.
template< typename T >
bool withinDecimals( T read, T value, size_t decimals )
{
   const long double tolerance = std::pow( 10.0L, -static_cast< long double >( decimals ) ) * ( 1 + 1e-9L );
   return std::fabs( static_cast< long double >( read ) - static_cast< long double >( value ) ) <= tolerance;
}

template< typename T >
void decode( const uint8_t* data, size_t size, T* out, size_t count )
{
   std::memset( out, 0, sizeof( T ) * count );
   std::memcpy( out, data, std::min( size, sizeof( T ) * count ) );
   for( size_t i = 0; i < count; ++i )
      if( !std::isfinite( out[i] ) )
         out[i] = T( i );
}

template< typename T >
void roundTrip( const T* vals, size_t decimals )
{
   const VectorT< T > v( vals[0], vals[1], vals[2] );
   for( const std::string& s : { v.toString( static_cast< int >( decimals ) ), VectorImpl::toStringWithMag( v, decimals ) } )
   {
      const auto r = VectorT< T >::fromString_opt( s );
      check( r.has_value(), "printed vector does not read back" );
      check( withinDecimals( r->x, v.x, decimals ) && withinDecimals( r->y, v.y, decimals ) &&
                withinDecimals( r->z, v.z, decimals ),
             "printed vector reads back to another value" );
      const VectorT< T > made( s );
      check( made.x == r->x && made.y == r->y && made.z == r->z, "vector string constructor and reader disagree" );
   }

   Mat4T< T > m;
   std::copy( vals, vals + 16, m.m.begin() );
   const auto rm = Mat4T< T >::fromString_opt( m.toString( decimals ), true );
   check( rm.has_value(), "printed matrix does not read back" );
   for( size_t i = 0; i < 16; ++i )
      check( withinDecimals( rm->m[i], m.m[i], decimals ), "printed matrix reads back to another value" );

   const QuatT< T > q( vals[3], vals[4], vals[5], vals[6] );
   const auto rq = QuatT< T >::fromString_opt( q.toString( decimals ) );
   check( rq.has_value(), "printed quaternion does not read back" );
   check( withinDecimals( rq->a, q.a, decimals ) && withinDecimals( rq->b, q.b, decimals ) &&
             withinDecimals( rq->c, q.c, decimals ) && withinDecimals( rq->d, q.d, decimals ),
          "printed quaternion reads back to another value" );
}

} // namespace

extern "C" int LLVMFuzzerInitialize( int*, char*** )
{
   // The failing readers print warnings by design; keep them out of the run's output.
   if( !std::freopen( "/dev/null", "w", stdout ) )
      std::fprintf( stderr, "fuzz_value_text: could not silence standard output\n" );
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput( const uint8_t* data, size_t size )
{
   const std::string_view exact( reinterpret_cast< const char* >( data ), size );
   const std::string text( exact );
   readValueTypes< float >( text, exact );
   readValueTypes< double >( text, exact );
   readValueTypes< long double >( text, exact );
   readNumbers( exact );

   // First byte: the number of decimals; then the values, float and double.
   const size_t decimals = size ? data[0] % 19 : 3;
   const uint8_t* bytes = size ? data + 1 : data;
   const size_t n = size ? size - 1 : 0;
   float f[16];
   double d[16];
   decode( bytes, n, f, 16 );
   decode( bytes, n, d, 16 );
   roundTrip( f, decimals );
   roundTrip( d, decimals );
   return 0;
}

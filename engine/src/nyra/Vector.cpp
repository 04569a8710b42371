/*
 * Out-of-line text and Base64 helpers of VectorT. The formatting functions build "(x, y, z)"
 * strings with fmt, and the readers pull three numbers from a string through read_numbers. The
 * explicit instantiations compile one copy each for float, double and long double, plus the int
 * text form and all four stream operators, and the header's declarations link against them.
 * Members such as toString(int) and the string constructor reach this code through the VectorImpl
 * names.
 */
#include "Vector.h"

#include <climits>
#include <cstdlib>
#include <iostream>

#include <fmt/format.h>

#include "NyraNumeric.h"
#include "NyraUtilitiesBase64.h"

namespace Nyra
{

namespace VectorImpl
{

// Both Base64 functions only forward to NyraUtil, so their behaviour on empty or malformed input
// is NyraUtil's.
std::string encodeBinaryToBase64( const std::vector< uint8_t >& data )
{
   return NyraUtil::encodeBinaryToBase64( data );
}

std::vector< uint8_t > encodeBase64ToBinary( const std::string& base64Str )
{
   return NyraUtil::encodeBase64ToBinary( base64Str );
}

namespace
{
// A negative decimal count arrives here widened to a huge size_t, which the
// formatter rejects by throwing: take it as 0.
size_t decimals( size_t len ) { return len > static_cast< size_t >( INT_MAX ) ? 0 : len; }

template< typename T >
std::optional< VectorT< T > > readThree( const std::string& str )
{
   // read_numbers reports how many values it stored; any count under three, as for an empty
   // string, yields no vector.
   T v[3];
   if( read_numbers< T >( str, v, 3 ) < 3 )
      return std::nullopt;
   return VectorT< T >( v[0], v[1], v[2] );
}
} // namespace

void componentIndexOutOfRange()
{
   std::cout << " User attempted to access a component outside the interval [0,2].  Exiting. \n";
   // std::abort does not flush streams, so the flush is what makes the message appear before the
   // process ends.
   std::cout.flush();
   std::abort();
}

void printAssignFromNullVector()
{
   std::cout << "Assigning a vector to a nullptr vector is bad.\n";
}

template< typename T >
std::string toString( const VectorT< T >& m, size_t len )
{
   len = decimals( len );
   return fmt::format( "({:.{}f}, {:.{}f}, {:.{}f})", m.x, len, m.y, len, m.z, len );
}

// The int form has no precision field because fmt's fixed-point precision applies only to floating
// values, so len is ignored here.
template<>
std::string toString< int >( const VectorT< int >& m, size_t )
{
   return fmt::format( "({:d}, {:d}, {:d})", m.x, m.y, m.z );
}

template< typename T >
std::string toStringWithMag( const VectorT< T >& m, size_t len )
{
   len = decimals( len );
   return fmt::format( "({:.{}f}, {:.{}f}, {:.{}f})(Mag: {:.{}f})", m.x, len, m.y, len, m.z, len,
                       m.length(), len );
}

template< typename T >
VectorT< T > make_VectorT( const std::string& str )
{
   if( auto v = readThree< T >( str ) )
      return *v;
   fmt::print( "WARNING!!! VectorT<T>::VectorT<T>( const std::string& str ), could not match 3 Ting "
               "point values, setting VectorT<T> to zero...\n" );
   return VectorT< T >();
}

template< typename T >
std::optional< VectorT< T > > fromString_opt( const std::string& str )
{
   return readThree< T >( str );
}

#define NYRA_VECTOR_TEXT_INSTANTIATE( T )                                                   \
   template std::string toString< T >( const VectorT< T >&, size_t );                      \
   template std::string toStringWithMag< T >( const VectorT< T >&, size_t );               \
   template VectorT< T > make_VectorT< T >( const std::string& );                          \
   template std::optional< VectorT< T > > fromString_opt< T >( const std::string& );

// Only these three floating types get the text and reader functions; VectorT<int> gets only its
// toString specialisation and operator<<.
NYRA_VECTOR_TEXT_INSTANTIATE( float )
NYRA_VECTOR_TEXT_INSTANTIATE( double )
NYRA_VECTOR_TEXT_INSTANTIATE( long double )

#undef NYRA_VECTOR_TEXT_INSTANTIATE

} // namespace VectorImpl

template< typename T >
std::ostream& operator<<( std::ostream& out, const VectorT< T >& v )
{
   // Always three decimals, through the member toString().
   return out << v.toString();
}

template std::ostream& operator<<( std::ostream&, const VectorT< float >& );
template std::ostream& operator<<( std::ostream&, const VectorT< double >& );
template std::ostream& operator<<( std::ostream&, const VectorT< long double >& );
template std::ostream& operator<<( std::ostream&, const VectorT< int >& );

} // namespace Nyra

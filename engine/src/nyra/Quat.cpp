/*
 * Writes a quaternion as text at a chosen number of decimals and reads one back from the first
 * four numbers found in a string; it also holds the abort path that out-of-bounds component access
 * ends in. The templates are instantiated here for float, double and long double only, so other
 * element types have no text form to link against.
 */
#include "Quat.h"
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <boost/regex.hpp>
#include <fmt/format.h>
#include "NyraNumeric.h"

namespace Nyra
{

namespace QuatImpl
{

void abortOutOfBounds( const char* location, unsigned index )
{
   // std::abort does not flush the C++ streams, so the message is flushed first; otherwise it
   // could be lost.
   std::cout << "ERROR: " << location << " - Out of bounds quat access [0,3], cannot access " << index << "\n"
             << std::flush;
   std::abort();
}

template< typename T >
std::string toString( const QuatT< T >& q, size_t len )
{
   // Each {:.{}f} takes a component and then len as its precision. For example, len 3 and the
   // default (1, 0, 0, 0) give "[1.000,(0.000, 0.000, 0.000)]".
   return fmt::format( "[{:.{}f},({:.{}f}, {:.{}f}, {:.{}f})]", q.a, len, q.b, len, q.c, len, q.d, len );
}

template< typename T >
std::optional< QuatT< T > > fromString_opt( const std::string& str )
{
   // The pattern allows an optional sign, digits, an optional fraction and an optional exponent.
   // For example, "[1,(2, -3e1, .5)]" yields 1, 2, -3e1 and .5, which gives (1, 2, -30, 0.5).
   static const std::string pattern = "[-+]?[0-9]*\\.?[0-9]+([eE][-+]?[0-9]+)?";
   const boost::regex number( pattern, boost::regex::perl );

   QuatT< T > q;
   uint8_t count = 0;
   // The loop stops after the fourth stored value, so any later numbers in the string are ignored.
   for( boost::sregex_iterator it( str.begin(), str.end(), number ), end; it != end && count < 4; ++it )
   {
      // Converted like the vector readers: a number too large for T is no number.
      const std::optional< T > value = number_match_value< T >( it->str() );
      // A match that yields no value is skipped without counting, so the next number in the string
      // takes its slot.
      if( value )
         q[count++] = *value;
   }
   if( count < 4 )
      return std::nullopt;
   return q;
}

template std::string toString< float >( const QuatT< float >&, size_t );
template std::string toString< double >( const QuatT< double >&, size_t );
template std::string toString< long double >( const QuatT< long double >&, size_t );
template std::optional< QuatT< float > > fromString_opt< float >( const std::string& );
template std::optional< QuatT< double > > fromString_opt< double >( const std::string& );
template std::optional< QuatT< long double > > fromString_opt< long double >( const std::string& );

} // namespace QuatImpl

} // namespace Nyra

/*
 * Implements the number search declared in the header. find_number_match slides a start position
 * along the text, takes an optional sign when an unsigned number follows it, and reports the span.
 * number_match_value converts one span with the C conversion for T. read_numbers and
 * find_first_float both walk the matches left to right, each search resuming at the end of the
 * previous match, and skip any match whose value overflows T.
 */
#include "NyraNumeric.h"
#include "NyraUtil_string.h"

#include <cerrno>
#include <cstdlib>
#include <type_traits>

namespace Nyra
{

namespace
{


// Length of "[0-9]*\.?[0-9]+([eE][-+]?[0-9]+)?" matched at p the way a
// backtracking matcher takes it (greedy, first success); 0 when nothing matches.
size_t unsignedNumberLengthAt( std::string_view s, size_t p )
{
   // Example "12.5e+3x" at 0: the digits stop at 2, the point and its digits at 4, the exponent at
   // 7, so the length is 7; ".5" gives 2.
   const size_t n = s.size();
   size_t q = p;
   while( q < n && isAsciiDigit( s[q] ) )
      ++q;
   if( q + 1 < n && s[q] == '.' && isAsciiDigit( s[q + 1] ) )
   {
      q += 2;
      while( q < n && isAsciiDigit( s[q] ) )
         ++q;
   }
   else if( q == p )
      return 0; // neither a digit nor '.' followed by a digit
   // A point without a digit after it is left out: '5.' matches '5'.
   if( q < n && ( s[q] == 'e' || s[q] == 'E' ) )
   {
      size_t e = q + 1;
      if( e < n && ( s[e] == '+' || s[e] == '-' ) )
         ++e;
      if( e < n && isAsciiDigit( s[e] ) )
      {
         while( e < n && isAsciiDigit( s[e] ) )
            ++e;
         q = e;
      }
   }
   return q - p;
}

// Chooses the C conversion for T at compile time; any T other than float or double uses the long
// double one.
template< typename T >
T strtoT( const char* s, char** end )
{
   if constexpr( std::is_same_v< T, float > )
      return std::strtof( s, end );
   else if constexpr( std::is_same_v< T, double > )
      return std::strtod( s, end );
   else
      return std::strtold( s, end );
}

} // namespace

std::optional< NumberMatch > find_number_match( std::string_view text, size_t from )
{
   for( size_t p = from; p < text.size(); ++p )
   {
      // A sign counts only when a number follows it: for "--5", start 0 fails at the second '-',
      // and start 1 gives the match [1, 3), "-5".
      const size_t q = ( text[p] == '+' || text[p] == '-' ) ? p + 1 : p;
      if( const size_t len = unsignedNumberLengthAt( text, q ) )
         return NumberMatch{ p, q + len };
   }
   return std::nullopt;
}

template< typename T >
std::optional< T > number_match_value( std::string_view matchText )
{
   const std::string s( matchText ); // the conversion needs a terminated text
   char* end = nullptr;
   // errno is saved and restored so the caller sees it unchanged; ERANGE with an infinite result
   // is overflow, while underflow gives a finite value and is kept.
   const int savedErrno = errno;
   errno = 0;
   const T v = strtoT< T >( s.c_str(), &end );
   const bool overflow = errno == ERANGE && std::isinf( v );
   errno = savedErrno;
   if( end == s.c_str() || overflow )
      return std::nullopt;
   return v;
}

template< typename T >
size_t read_numbers( std::string_view text, T* out, size_t capacity )
{
   size_t count = 0;
   size_t from = 0;
   // Counting continues to capacity + 1. With capacity 2 and "1 2 3 4", out holds 1 and 2 and the
   // result is 3, which tells the caller there were more numbers than room.
   while( count <= capacity )
   {
      const auto m = find_number_match( text, from );
      if( !m )
         break;
      // from moves on before the conversion, so a skipped overflowing match is not found again.
      from = m->end;
      const auto v = number_match_value< T >( text.substr( m->begin, m->end - m->begin ) );
      if( !v )
         continue;
      if( count < capacity )
         out[count] = *v;
      ++count;
   }
   return count;
}

template< typename T >
std::optional< T > find_first_float( const std::string& str )
{
   for( auto m = find_number_match( str ); m; m = find_number_match( str, m->end ) )
      if( auto v = number_match_value< T >( std::string_view( str ).substr( m->begin, m->end - m->begin ) ) )
         return v;
   return std::nullopt;
}

// Templates defined in this file must be instantiated here for each type callers use.
#define NYRA_NUMERIC_INSTANTIATE( T )                                                  \
   template std::optional< T > number_match_value< T >( std::string_view );            \
   template size_t read_numbers< T >( std::string_view, T*, size_t );                  \
   template std::optional< T > find_first_float< T >( const std::string& );

NYRA_NUMERIC_INSTANTIATE( float )
NYRA_NUMERIC_INSTANTIATE( double )
NYRA_NUMERIC_INSTANTIATE( long double )

#undef NYRA_NUMERIC_INSTANTIATE

} // namespace Nyra

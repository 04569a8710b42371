/*
 * Turns text into numbers through std::from_chars with one template for every numeric type.
 * Special values of long double are copied into a terminated buffer before parsing. The boolean
 * rule is layered on the int parse plus a leading "false" test. Numbers go back to text through
 * std::to_string. Also extracts the class from a source location's function name by splitting at
 * "::", and offers locale-free lower-casing and a suffix test.
 */
#include "NyraUtil_string.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>
#include <type_traits>
#include <vector>

namespace Nyra
{

namespace
{

// libstdc++ 12 reads the special values of long double ("inf", "nan(...)") with
// strlen, past the end of the view, up to a NUL it may never find. Such a text
// is converted from a terminated copy of its first characters; a longer
// not-a-number payload is cut, which leaves the value not-a-number.
bool isLongDoubleSpecial( std::string_view value )
{
   // One leading minus is skipped, so "-inf" tests the 'i'.
   const size_t i = ( !value.empty() && value[0] == '-' ) ? 1 : 0;
   // Empty text, or a lone "-", is not special.
   if( i >= value.size() )
      return false;
   const char c = value[i];
   // Only the first letter is checked, so any text beginning with i or n counts. Such text is
   // merely copied, and from_chars still decides whether it parses.
   return c == 'i' || c == 'I' || c == 'n' || c == 'N';
}

template< typename T >
std::optional< T > toT( std::string_view value )
{
   // Declared at function scope so that the view pointing into it stays valid until from_chars has
   // run.
   std::array< char, 64 > copy; // terminated copy of a long double special value
   if constexpr( std::is_same_v< T, long double > )
   {
      if( isLongDoubleSpecial( value ) )
      {
         // At most 63 characters are kept, leaving room for the terminator.
         const size_t n = std::min( value.size(), copy.size() - 1 );
         std::copy_n( value.data(), n, copy.data() );
         copy[n] = '\0';
         // From here value views the copy, not the caller's text.
         value = std::string_view( copy.data(), n );
      }
   }
   T out{};
   const char* first = value.data();
   const char* last = value.data() + value.size();
   std::from_chars_result r;
   // Integers are read in base 10 only, so "0x10" parses as 0 and stops at 'x'.
   if constexpr( std::is_integral_v< T > )
      r = std::from_chars( first, last, out, 10 );
   else
      r = std::from_chars( first, last, out, std::chars_format::general );
   // Only the error code is checked, so trailing text is allowed: "12abc" gives 12. "abc" gives
   // invalid_argument and an empty result, and "300" for int8_t gives out_of_range.
   if( r.ec != std::errc{} )
      return std::nullopt;
   return out;
}

constexpr bool isAsciiSpace( char c )
{
   return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr char asciiLower( char c )
{
   return ( c >= 'A' && c <= 'Z' ) ? static_cast< char >( c - 'A' + 'a' ) : c;
}

// Anchored at the first character: white space*, then "false" in any case.
constexpr bool beginsWithFalse( std::string_view s )
{
   size_t i = 0;
   // Leading ASCII white space is skipped; any other character ends the skip.
   while( i < s.size() && isAsciiSpace( s[i] ) )
      ++i;
   constexpr std::string_view word = "false";
   // Fewer than five characters left after the white space cannot hold the word.
   if( s.size() - i < word.size() )
      return false;
   // Compared letter by letter after lower-casing, so "FaLsE" matches; what follows the word is
   // not looked at.
   for( size_t k = 0; k < word.size(); ++k )
      if( asciiLower( s[i + k] ) != word[k] )
         return false;
   return true;
}

// Leading white space and trailing text are accepted, a non-space before the word rejects, and a
// truncated word rejects.
static_assert( beginsWithFalse( " \t\n\v\f\rFaLsEhood" ) );
static_assert( !beginsWithFalse( "x false" ) );
static_assert( !beginsWithFalse( "fals" ) );

} // namespace

// Each forwards to toT with its own type. int8_t parses as a number, not a character, so "-5"
// gives -5.
std::optional<int8_t> toByte( std::string_view value ) { return toT< int8_t >( value ); }
std::optional<uint8_t> toUByte( std::string_view value ) { return toT< uint8_t >( value ); }
std::optional<short> toShort( std::string_view value ) { return toT< short >( value ); }
std::optional<unsigned short> toUShort( std::string_view value ) { return toT< unsigned short >( value ); }
std::optional<int> toInt( std::string_view value ) { return toT< int >( value ); }
std::optional<unsigned int> toUnsignedInt( std::string_view value ) { return toT< unsigned int >( value ); }
std::optional<int64_t> toInt64( std::string_view value ) { return toT< int64_t >( value ); }
std::optional<uint64_t> toUInt64( std::string_view value ) { return toT< uint64_t >( value ); }
std::optional<float> toFloat( std::string_view value ) { return toT< float >( value ); }
std::optional<double> toDouble( std::string_view value ) { return toT< double >( value ); }
std::optional<long double> toLongDouble( std::string_view value ) { return toT< long double >( value ); }

std::optional<bool> toBool( std::string_view value )
{
   // Empty text is false before any parse is tried.
   if( value.empty() )
      return false;
   // A leading int decides: "0" and "00" are false, "2abc" is true. An int beyond int's range
   // gives no value and falls through to the word test, so "99999999999" comes out true.
   if( const auto i = toInt( value ) )
      return *i != 0;
   // Only "false" in any case, after optional white space, gives false; the leading-int test above
   // has already run.
   if( beginsWithFalse( value ) )
      return false;
   // Everything else, including "no" and "off", is true; every path returns a value.
   return true;
}

// int16_t and uint16_t are widened to int, since std::to_string has no overloads for short types.
std::string toString( int16_t x ) { return std::to_string( static_cast< int >( x ) ); }
std::string toString( int32_t x ) { return std::to_string( x ); }
std::string toString( int64_t x ) { return std::to_string( x ); }
std::string toString( uint16_t x ) { return std::to_string( static_cast< int >( x ) ); }
std::string toString( uint32_t x ) { return std::to_string( x ); }
std::string toString( uint64_t x ) { return std::to_string( x ); }
// The %f form: 1.5f gives "1.500000", and very small values print as "0.000000".
std::string toString( float x ) { return std::to_string( x ); }
std::string toString( double x ) { return std::to_string( x ); }
std::string toString( long double x ) { return std::to_string( x ); }

std::string toString_ClassType( const std::source_location& loc )
{
   // Splits the function name at each "::". For "void Nyra::WO::onCreate()" the pieces are "void
   // Nyra", "WO" and "onCreate()", and the second to last is returned.
   const std::string_view name = loc.function_name();
   constexpr std::string_view sep = "::";

   std::vector< std::string_view > pieces;
   size_t start = 0;
   for( ;; )
   {
      const size_t pos = name.find( sep, start );
      if( pos == std::string_view::npos )
      {
         pieces.push_back( name.substr( start ) );
         break;
      }
      pieces.push_back( name.substr( start, pos - start ) );
      start = pos + sep.size();
   }

   // The loop always pushes at least one piece before breaking, so front() exists even for an
   // empty name.
   if( pieces.size() <= 1 )
      return std::string( pieces.front() );
   // A free function such as "void Nyra::f()" gives "void Nyra", the piece before the last.
   return std::string( pieces[pieces.size() - 2] );
}

std::string toLowerAscii( std::string s )
{
   // Only ASCII A to Z change; bytes above 127 and every other character stay as they are.
   for( char& c : s )
      if( c >= 'A' && c <= 'Z' )
         c = static_cast< char >( c - 'A' + 'a' );
   return s;
}

bool endsWith( std::string_view s, std::string_view suffix )
{
   // The size check keeps substr from throwing on a short s. An empty suffix always matches.
   return s.size() >= suffix.size() && s.substr( s.size() - suffix.size() ) == suffix;
}

} // namespace Nyra

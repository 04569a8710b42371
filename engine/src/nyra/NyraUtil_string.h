#pragma once
// Text-to-number conversions, the boolean rule and number-to-text helpers.
// Every setting of the engine is text; these functions fix how it reads.
#include <cstdint>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#if defined( __clang__ ) && !defined( __cpp_lib_source_location )
// clang 14 with libstdc++ 12 (the fuzzing builds) lacks std::source_location:
// a minimal stand-in with the same members, filled by clang's builtins.
namespace std
{
struct source_location
{
   static constexpr source_location current( const char* file = __builtin_FILE(),
                                             const char* func = __builtin_FUNCTION(),
                                             unsigned line = __builtin_LINE() ) noexcept
   {
      source_location loc;
      loc.file_ = file;
      loc.func_ = func;
      loc.line_ = line;
      return loc;
   }
   constexpr const char* file_name() const noexcept { return file_; }
   constexpr const char* function_name() const noexcept { return func_; }
   constexpr unsigned line() const noexcept { return line_; }
   constexpr unsigned column() const noexcept { return 0; }

private:
   const char* file_ = "";
   const char* func_ = "";
   unsigned line_ = 0;
};
} // namespace std
#endif

// Source-location text "file:line" as a literal made at compile time; the
// first argument of every "ERROR: {:s}: " / "WARNING: {:s}: " diagnostic.
#ifndef NYRA_FILE_LINE_STR
#define NYRA_STRINGIFY_DETAIL( x ) #x
#define NYRA_STRINGIFY( x ) NYRA_STRINGIFY_DETAIL( x )
#define NYRA_FILE_LINE_STR __FILE__ ":" NYRA_STRINGIFY( __LINE__ )
#endif

namespace Nyra
{

// ASCII character classes and case, independent of the C locale.
constexpr bool isAsciiDigit( char c ) { return c >= '0' && c <= '9'; }
constexpr bool isAsciiSpace( char c )
{
   return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
/// s with 'A' to 'Z' turned into 'a' to 'z'; other bytes unchanged.
std::string toLowerAscii( std::string s );
/// True when s ends with suffix (byte for byte).
bool endsWith( std::string_view s, std::string_view suffix );

// Text to number. The number must start at the first character (no white
// space, no '+'); characters after it are ignored. Integers are decimal;
// floating types take the general form (point, exponent, inf, nan). A text
// without a leading number, or with one outside the type's range, gives an
// empty optional. Nothing throws.
std::optional<int8_t> toByte( std::string_view value );
std::optional<uint8_t> toUByte( std::string_view value );
std::optional<short> toShort( std::string_view value );
std::optional<unsigned short> toUShort( std::string_view value );
std::optional<int> toInt( std::string_view value );
std::optional<unsigned int> toUnsignedInt( std::string_view value );
std::optional<int64_t> toInt64( std::string_view value );
std::optional<uint64_t> toUInt64( std::string_view value );
std::optional<float> toFloat( std::string_view value );
std::optional<double> toDouble( std::string_view value );
std::optional<long double> toLongDouble( std::string_view value );

// The boolean rule, always engaged:
//  - empty text is false;
//  - text that begins with a decimal int is that int's non-zero test;
//  - text that begins, after white space, with "false" in any case is false;
//  - everything else is true.
std::optional<bool> toBool( std::string_view value );

// Number to text, as std::to_string writes it (floating kinds: six decimals).
std::string toString( int16_t x );
std::string toString( int32_t x );
std::string toString( int64_t x );
std::string toString( uint16_t x );
std::string toString( uint32_t x );
std::string toString( uint64_t x );
std::string toString( float x );
std::string toString( double x );
std::string toString( long double x );

// Class name from a source location: the piece before the last "::" piece of
// the function name ("void Nyra::WO::onCreate()" gives "WO"); a function name
// without "::" comes back whole.
std::string toString_ClassType( const std::source_location& loc );

} // namespace Nyra

#pragma once
// Tolerance tests for single numbers and the search for numbers in free text.
//
// Number pattern of every text parser of the math types: the ECMAScript regular
// expression "[-+]?[0-9]*\.?[0-9]+([eE][-+]?[0-9]+)?", matched anywhere in the
// text, left to right, each match starting after the previous one. Whatever lies
// between matches is ignored. So '-.5e-3' is one number, '5.' yields '5',
// '1.2.3' yields '1.2' then '.3', '1e' yields '1', '--5' yields '-5'; hexadecimal
// forms, 'inf' and 'nan' are never matched.
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Nyra
{

/// |a - b| <= epsilon (inclusive); false when an operand is NaN.
template< typename T >
bool isFloatEqual( const T& a, const T& b, const T& epsilon )
{
   return std::abs( a - b ) <= epsilon;
}

/// |a| <= epsilon (inclusive); false for NaN.
template< typename T >
bool isFloatZero( const T& a, const T& epsilon )
{
   return std::abs( a ) <= epsilon;
}

/// The first number in str (float, double or long double); empty when the text
/// holds none. A number too large for T does not count as a number.
template< typename T >
std::optional< T > find_first_float( const std::string& str );

/// One match of the number pattern: text[begin, end).
struct NumberMatch
{
   size_t begin = 0;
   size_t end = 0;
};

/// The next match of the number pattern in text at or after `from`.
std::optional< NumberMatch > find_number_match( std::string_view text, size_t from = 0 );

/// Converts the text of one match as std::stof, std::stod or std::stold would
/// (T float, double or long double); empty when the value is too large for T.
/// A value too small in magnitude gives the nearest value T holds (0 or subnormal).
template< typename T >
std::optional< T > number_match_value( std::string_view matchText );

/// Reads the numbers of text left to right into out[0 .. capacity); matches too
/// large for T are skipped. Scanning stops once capacity + 1 numbers have been
/// seen, so the result is the count found, at most capacity + 1.
template< typename T >
size_t read_numbers( std::string_view text, T* out, size_t capacity );

} // namespace Nyra

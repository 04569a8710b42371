// Text form and parser of Mat4T.
#include "Mat4.h"
#include "NyraNumeric.h"
#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <iomanip>
#include <iostream>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace Nyra::Mat4Impl
{

void abortOnIndex( const char* location )
{
   // std::abort does not flush stream buffers, so the message is flushed first or it could be
   // lost.
   std::cout << "ERROR: " << location << " User attempted to access a component outside the interval [0,15].  Exiting. \n"
             << std::flush;
   std::abort();
}

void abortOnRowColumn( const char* location, int row, int col )
{
   std::cout << "ERROR: " << location << " User attempted to access a component (" << row << "," << col
             << "). This is outside Mat4x4.  Exiting. \n"
             << std::flush;
   std::abort();
}

void abortOnNonUnitAxis( const char* location, const std::string& axisText, long double magnitude )
{
   // The magnitude is exact in long double, so its default formatting is that of the element type.
   std::cout << "ERROR:" << location << ": Expected rotation axis must be unit length, but was passed " << axisText
             << " (magnitude " << magnitude << ")...\n"
             << "Ensure rotation axis is unit length." << std::flush;
   std::abort();
}

std::string trim_whitespace( const std::string& s )
{
   const std::locale loc;
   // A default-constructed std::locale is a copy of the global locale, so what counts as white
   // space follows the global locale.
   const auto isSpace = [&loc]( char c ) { return std::isspace( c, loc ); };
   const auto first = std::find_if_not( s.begin(), s.end(), isSpace );
   // The reverse search stops at first. For an empty or all-space string, first and last are both
   // end(), and the result is empty.
   const auto last = std::find_if_not( s.rbegin(), std::make_reverse_iterator( first ), isSpace ).base();
   return std::string( first, last );
}

template< typename T >
std::optional< T > str_to_numeric_val( const std::string& s )
{
   // std::stoi skips leading white space and stops at the first non-digit, so "12abc" gives 12. It
   // throws invalid_argument or out_of_range, and both derive from std::logic_error.
   if constexpr( std::is_same_v< T, int > )
   {
      try
      {
         return std::stoi( s, nullptr, 10 );
      }
      catch( const std::logic_error& ) // no number, or out of range
      {
         return std::nullopt;
      }
   }
   else
      return number_match_value< T >( s ); // as the vectors read their numbers
}

template< typename T >
std::string toString( const Mat4T< T >& m, size_t length )
{
   std::ostringstream s;
   // showpoint keeps the decimal point when length is 0. Example: with length 3, 1 prints as
   // "1.000".
   s << std::fixed << std::showpoint << std::setprecision( static_cast< int >( length ) );
   size_t width[4] = { 0, 0, 0, 0 };
   // A first pass measures column k (elements m[4k] to m[4k+3]), with each width one more than its
   // longest text so a space separates the columns.
   for( size_t k = 0; k < 4; ++k )
      for( size_t j = 0; j < 4; ++j )
      {
         s << m[4 * k + j];
         width[k] = std::max( width[k], s.str().size() + 1 );
         // str("") empties the buffer and clear() resets the error state. The fixed, showpoint and
         // precision settings stay in effect for the printing pass.
         s.str( "" );
         s.clear();
      }
   // The first column gets no leading space. Example: a column of "1.000" and "-2.500" gets width
   // 7, reduced to 6 here.
   width[0] -= 1;
   for( size_t r = 0; r < 4; ++r )
   {
      for( size_t k = 0; k < 4; ++k )
         s << std::setw( static_cast< int >( width[k] ) ) << m[4 * k + r];
      s << "\n";
   }
   return s.str();
}

template< typename T >
std::string toStringWithVecMagnitudes( const Mat4T< T >& m, size_t length )
{
   std::ostringstream s;
   // The magnitudes are printed with the stream's default format, not with length decimals.
   s << toString( m, length ) << "xDir Mag " << m.getX().magnitude() << "\n"
     << "yDir Mag " << m.getY().magnitude() << "\n"
     << "zDir Mag " << m.getZ().magnitude() << "\n";
   return s.str();
}

template< typename T >
std::optional< Mat4T< T > > make_Mat4T_opt( const std::string& str, bool inputStringIsColumnMajor )
{
   // The numbers in storage order; a number too large for T is no number.
   Mat4T< T > r;
   // read_numbers writes straight into r.m. Reading anything other than sixteen numbers discards
   // r.
   if( read_numbers< T >( str, r.m.data(), 16 ) != 16 )
      return std::nullopt;

   const std::string trimmed = trim_whitespace( str );
   // Separators are counted after trimming, so a trailing newline is not counted.
   const auto separators = std::count_if( trimmed.begin(), trimmed.end(), []( char c ) { return c == '\n' || c == ';'; } );
   // Text with at most one separator, such as all sixteen numbers on one line, is transposed when
   // the caller says it is row-major. Text with three or more separators, such as four lines, is
   // transposed when the caller says it is column-major. Exactly two separators never transposes.
   if( ( separators <= 1 && !inputStringIsColumnMajor ) || ( separators > 2 && inputStringIsColumnMajor ) )
      r = r.transpose4x4();
   return r;
}

template< typename T >
Mat4T< T > make_Mat4T( const std::string& str, bool inputStringIsColumnMajor )
{
   if( auto m = make_Mat4T_opt< T >( str, inputStringIsColumnMajor ) )
      return *m;
   fmt::print( "WARNING!!! Nyra::Mat4T<T>::Mat4T<T>( const std::string& str ), could not match 16 T point values, "
               "setting Mat4T<T> to zero...\n" );
   fmt::print( "Use Mat4::fromString_opt() to return an std::optional<Mat4> if the string may not yield a valid Mat4 "
               "and you need to test for validity...\n" );
   Mat4T< T > zero;
   // A default Mat4T is the identity, so every element has to be filled with zero.
   zero.m.fill( T( 0 ) );
   return zero;
}

#define NYRA_MAT4_TEXT_INSTANCES( T )                                                                         \
   template std::string toString< T >( const Mat4T< T >&, size_t );                                           \
   template std::string toStringWithVecMagnitudes< T >( const Mat4T< T >&, size_t );                          \
   template std::optional< Mat4T< T > > make_Mat4T_opt< T >( const std::string&, bool );                      \
   template Mat4T< T > make_Mat4T< T >( const std::string&, bool );                                           \
   template std::optional< T > str_to_numeric_val< T >( const std::string& );

// The header only declares these templates, so these explicit instantiations are the definitions
// other units link against; int gets only the number conversion.
NYRA_MAT4_TEXT_INSTANCES( float )
NYRA_MAT4_TEXT_INSTANCES( double )
NYRA_MAT4_TEXT_INSTANCES( long double )
template std::optional< int > str_to_numeric_val< int >( const std::string& );

#undef NYRA_MAT4_TEXT_INSTANCES

} // namespace Nyra::Mat4Impl

namespace Nyra
{
// For units that include only Vector.h.
template Mat4T< float > VectorT< float >::toSkewSymmetric3x3() const;
template Mat4T< double > VectorT< double >::toSkewSymmetric3x3() const;
template Mat4T< long double > VectorT< long double >::toSkewSymmetric3x3() const;
} // namespace Nyra

/*
 * Tests the text form of the vector types, then parsing, then round trips. Text is produced by
 * toString with a decimal count, by the magnitude-suffixed form and by stream output. Parsing goes
 * through fromString_opt and the string constructor, and every reader case runs through both so
 * the two must agree. The constructor's failure path is checked by capturing what it writes to
 * stdout. The last test checks that printed text reads back within the printed precision.
 */
#include "Vector.h"

#include <cmath>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

using namespace Nyra;

namespace
{

// The exact text the string constructor prints when it cannot read three values; it is compared
// whole, so any change to that message must be copied here.
const std::string kWarning = "WARNING!!! VectorT<T>::VectorT<T>( const std::string& str ), could not match 3 "
                             "Ting point values, setting VectorT<T> to zero...\n";

// Returns everything f printed to stdout, which lets a test assert a warning as well as its
// absence.
template< typename F >
std::string stdoutOf( F&& f )
{
   testing::internal::CaptureStdout();
   f();
   return testing::internal::GetCapturedStdout();
}

} // namespace

TEST( VectorText, TextForm )
{
   struct Case { Vector v; int decimals; std::string text; };
   const Case cases[] = {
      { { 1, 2.5f, -3 }, 3, "(1.000, 2.500, -3.000)" },
      { { 1, 2, -3 }, 0, "(1, 2, -3)" },
      { { 0.5f, -0.25f, 1 }, 2, "(0.50, -0.25, 1.00)" },
      { { -0.0f, 0, 0 }, 3, "(-0.000, 0.000, 0.000)" },
      { { 0.125f, 0, 0 }, 2, "(0.12, 0.00, 0.00)" }, // rounded from the exact value, ties to even
      { { INFINITY, -INFINITY, NAN }, 1, "(inf, -inf, nan)" },
      { { 1, 2, 3 }, -4, "(1, 2, 3)" }, // a negative count is taken as 0
   };
   // Each case pairs a decimal count with the full expected text. For example, 0.125f at 2
   // decimals gives 0.12 because the exact binary value is a tie, rounded to even.
   for( const auto& c : cases )
      EXPECT_EQ( c.text, c.v.toString( c.decimals ) );

   EXPECT_EQ( "(1.000, 2.000, 3.000)", Vector( 1, 2, 3 ).toString() );
   // At 10 places the double 0.1 prints as 0.1000000000, while at 11 places the float 0.1 shows
   // its stored value 0.10000000149. The digits follow the element type, not a fixed precision.
   EXPECT_EQ( "(0.1000000000, 0.0000000000, 0.0000000000)", VectorD( 0.1, 0, 0 ).toString( 10 ) );
   EXPECT_EQ( "(0.10000000149, 0.00000000000, 0.00000000000)", Vector( 0.1f, 0, 0 ).toString( 11 ) );
   EXPECT_EQ( "(1.50, 0.00, 0.00)", VectorT< long double >( 1.5L, 0, 0 ).toString( 2 ) );
   // Integer vectors ignore the decimal count, whether 7 or negative.
   EXPECT_EQ( "(1, -2, 3)", VectorT< int >( 1, -2, 3 ).toString( 7 ) );
   EXPECT_EQ( "(1, -2, 3)", VectorT< int >( 1, -2, 3 ).toString( -1 ) );

   EXPECT_EQ( "(3.0, 0.0, 4.0)(Mag: 5.0)", VectorImpl::toStringWithMag( Vector( 3, 0, 4 ), 1 ) );
   // A count of size_t(-2) is expected to print with no decimals, like a negative int count.
   EXPECT_EQ( "(1, 0, 0)(Mag: 1)", VectorImpl::toStringWithMag( VectorD( 1, 0, 0 ), size_t( -2 ) ) );

   std::ostringstream out;
   out << Vector( 1, 2, 3 ) << ' ' << VectorD( -1, 0, 0.5 );
   EXPECT_EQ( "(1.000, 2.000, 3.000) (-1.000, 0.000, 0.500)", out.str() );
}

TEST( VectorText, Readers )
{
   struct Case { std::string text; bool ok; Vector v; };
   const Case cases[] = {
      { "(1.5, -2, 3e2)", true, { 1.5f, -2, 300 } },
      { "x=1 y=2 z=3", true, { 1, 2, 3 } },
      { "1 2 3 4", true, { 1, 2, 3 } },
      { "(3.0, 0.0, 4.0)(Mag: 5.0)", true, { 3, 0, 4 } },
      { "1,2,-.5e1", true, { 1, 2, -5 } },
      { "1 1e39 2 3", true, { 1, 2, 3 } }, // too large for float: not a number
      { "1e-50 2 3", true, { 0, 2, 3 } },  // too small: reads as 0
      { "1 2", false, {} },
      { "", false, {} },
      { "1e39 1e39 1e39", false, {} },
      { "inf nan 0x", false, {} },
   };
   for( const auto& c : cases )
   {
      SCOPED_TRACE( c.text );
      const auto opt = Vector::fromString_opt( c.text );
      Vector made;
      // A good read must print nothing; a failed read must print kWarning once and leave the zero
      // vector.
      const std::string printed = stdoutOf( [&] { made = Vector( c.text ); } );
      ASSERT_EQ( c.ok, opt.has_value() );
      EXPECT_EQ( c.ok ? "" : kWarning, printed );
      const Vector expected = c.ok ? c.v : Vector();
      EXPECT_EQ( expected.x, made.x );
      EXPECT_EQ( expected.y, made.y );
      EXPECT_EQ( expected.z, made.z );
      if( opt )
      {
         // A tolerance of 0 asks the optional reader for the same values the constructor is
         // checked against.
         EXPECT_TRUE( opt->isEqual( expected, 0 ) );
      }
   }

   EXPECT_EQ( "", stdoutOf( [] { (void)VectorD::fromString_opt( "1" ); } ) );
   // 1e300 does not fit in a float but fits in a double, so the reader honours the element type.
   EXPECT_EQ( 1e300, VectorD( "1e300 0 0" ).x );
   EXPECT_FALSE( VectorT< long double >::fromString_opt( "1 2" ) );
   const auto ld = VectorImpl::make_VectorT< long double >( "0.1 0.2 0.3" );
   // The long double reader must give the long double nearest 0.1, not a value passed through
   // double.
   EXPECT_EQ( 0.1L, ld.x );
}

TEST( VectorText, PrintedTextReadsBack )
{
   const Vector values[] = { { 1.25f, -3.5f, 1000 }, { -0.001f, 0.002f, 123456.789f }, { 0, -0.0f, 7 } };
   for( const auto& v : values )
   {
      // Both the plain text and the magnitude-suffixed text must parse back, the trailing (Mag:
      // ...) being ignored.
      for( const std::string& text : { v.toString(), VectorImpl::toStringWithMag( v, 3 ) } )
      {
         const auto back = Vector::fromString_opt( text );
         ASSERT_TRUE( back ) << text;
         // 0.0005 is half the last printed place of the default 3 decimals, so only the rounding
         // done while printing may be lost.
         EXPECT_TRUE( back->isEqual( v, 0.0005f ) ) << text;
      }
   }
   const VectorD d( 1.0 / 3, -2.0 / 3, 1e-6 );
   // 12 decimals leave an error of at most 5e-13 per component, the tolerance allowed.
   EXPECT_TRUE( VectorD( d.toString( 12 ) ).isEqual( d, 5e-13 ) );
}

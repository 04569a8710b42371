/*
 * Checks Mat4's text conversion in both directions. toString and operator<< print right-aligned
 * rows at a chosen precision, and fromString_opt, fromString and the string constructor read
 * sixteen numbers back. The reading tests pin down five things: how the separator count and the
 * column-major flag choose element order, which characters form a number, what happens when the
 * count is not sixteen, what happens when an element overflows the type, and how the two helpers
 * beneath parsing behave. The warning text and the printed layouts are compared byte for byte, so
 * any change to Mat4's wording or formatting must be mirrored here.
 */
#include <gtest/gtest.h>
#include <sstream>
#include "Mat4.h"

using namespace Nyra;

namespace
{
// Exact text that the string constructor and fromString print to stdout when the text does not
// give sixteen numbers; it is compared whole against the captured output.
const std::string kWarning =
   "WARNING!!! Nyra::Mat4T<T>::Mat4T<T>( const std::string& str ), could not match 16 T point values, setting "
   "Mat4T<T> to zero...\n"
   "Use Mat4::fromString_opt() to return an std::optional<Mat4> if the string may not yield a valid Mat4 and you "
   "need to test for validity...\n";

// Identity with 5, 6, 7 at storage indices 3, 7 and 11, which is row 3 of the first three columns
// in column-major storage; this is what the flat translation text gives when it is read with
// columnMajor false.
Mat4 withPositionInBottomRow()
{
   Mat4 m;
   m[3] = 5;
   m[7] = 6;
   m[11] = 7;
   return m;
}
} // namespace

TEST( Mat4Text, PrintsFourAlignedRows )
{
   // The default matrix is the identity, and the default precision is three decimals.
   EXPECT_EQ( Mat4().toString(),
              "1.000 0.000 0.000 0.000\n0.000 1.000 0.000 0.000\n0.000 0.000 1.000 0.000\n0.000 0.000 0.000 1.000\n" );

   // Each column is as wide as its widest value plus one blank; the first has no leading blank.
   Mat4 m;
   // Column 0 and column 2 each hold -12.500, which is seven characters wide, so their other
   // entries get two leading blanks; columns 1 and 3 stay five wide.
   m[0] = -12.5f;
   m[1] = 1;
   m[8] = -12.5f;
   m[9] = 1;
   EXPECT_EQ( m.toString(), "-12.500 0.000 -12.500 0.000\n"
                            "  1.000 1.000   1.000 0.000\n"
                            "  0.000 0.000   1.000 0.000\n"
                            "  0.000 0.000   0.000 1.000\n" );

   Mat4D t = Mat4D::translateIdentityMat( VectorD( 1, -2.3, 300 ) );
   // At precision 0 a value still ends in a point, and -2.3 prints as "-2."; the last column is
   // right-aligned to the width of "300.".
   EXPECT_EQ( t.toString( 0 ), "1. 0. 0.   1.\n0. 1. 0.  -2.\n0. 0. 1. 300.\n0. 0. 0.   1.\n" );
   EXPECT_EQ( t.toString( 1 ), "1.0 0.0 0.0   1.0\n0.0 1.0 0.0  -2.3\n0.0 0.0 1.0 300.0\n0.0 0.0 0.0   1.0\n" );

   std::ostringstream out;
   out << t;
   // The stream operator prints at precision 3.
   EXPECT_EQ( out.str(), t.toString( 3 ) );

   const Mat4T< long double > l;
   // long double matrices print in the same layout.
   EXPECT_EQ( l.toString( 2 ), "1.00 0.00 0.00 0.00\n0.00 1.00 0.00 0.00\n0.00 0.00 1.00 0.00\n0.00 0.00 0.00 1.00\n" );
}

TEST( Mat4Text, PrintsAxisLengthsAfterTheMatrix )
{
   const Mat4 m = Mat4::scaleIdentityMat( Vector( 2, 3, 0.5f ) ).rotate( Vector( 0, 1, 0 ), 0.4f );
   // Scaling by (2, 3, 0.5) and then rotating about y leaves the axis columns with lengths 2, 3
   // and 0.5; the lengths are printed without trailing zeros, unlike the matrix.
   EXPECT_EQ( m.toStringWithVecMagnitudes( 1 ), m.toString( 1 ) + "xDir Mag 2\nyDir Mag 3\nzDir Mag 0.5\n" );
   EXPECT_EQ( Mat4D().toStringWithVecMagnitudes( 3 ), Mat4D().toString() + "xDir Mag 1\nyDir Mag 1\nzDir Mag 1\n" );
}

TEST( Mat4Text, SeparatorCountAndFlagDecideTheElementOrder )
{
   const Mat4 position = Mat4::translateIdentityMat( Vector( 5, 6, 7 ) );
   const Mat4 bottomRow = withPositionInBottomRow();
   const std::string flat = "1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1";
   const std::string rows = "1 0 0 5; 0 1 0 6; 0 0 1 7; 0 0 0 1";
   const std::string threeLines = "1 0 0 0 0\n1 0 0 0 0 1\n0 5 6 7 1";
   struct Case { std::string text; bool columnMajor; Mat4 expected; };
   // These cases set the ordering rules. Flat text with no separator gives the values in storage
   // order when columnMajor is true, and in row order when it is false. With three separators
   // (four lines or four ';' groups), true reads the text as printed rows and false reads it as
   // columns. With exactly two separators the flag is ignored and values are taken in storage
   // order. White space at both ends is trimmed before separators are counted, and brackets and
   // commas only divide numbers.
   const Case cases[] = {
      { flat, true, position },
      { flat, false, bottomRow },
      { rows, true, position },
      { rows, false, bottomRow },
      { "1 0 0 5\n0 1 0 6\n0 0 1 7\n0 0 0 1\n", true, position },     // trailing line end is trimmed
      { "1 0 0 5\r\n0 1 0 6\r\n0 0 1 7\r\n0 0 0 1\r\n", true, position }, // \r\n counts once
      { threeLines, true, position },                                 // two separators: as read
      { threeLines, false, position },
      { threeLines + "\n", true, position },                          // trimmed: still two
      { threeLines + ";", true, bottomRow },                          // ';' is no white space: three
      { "  \t" + flat + ";\n", false, bottomRow },                    // one separator
      { "[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [5, 6, 7, 1]", true, position },
   };
   for( const auto& c : cases )
   {
      const auto m = Mat4::fromString_opt( c.text, c.columnMajor );
      ASSERT_TRUE( m.has_value() ) << c.text;
      EXPECT_EQ( m->m, c.expected.m ) << c.text << " / column-major " << c.columnMajor;
   }
   EXPECT_EQ( Mat4( flat ).m, position.m ) << "the constructor defaults to column-major";
   // fromString also defaults to column-major, so the row text reads back as the translation.
   EXPECT_EQ( Mat4::fromString( rows ).m, position.m );
}

TEST( Mat4Text, NumbersFollowTheNumberPattern )
{
   struct Case { std::string text; std::array< float, 16 > expected; };
   // A sign starts a new number and stray characters are skipped: '3-4' gives 3 and -4, 'x2' gives
   // 2, '--8' gives -8, '1.2.3' gives 1.2 and .3, and 'm = {{' contributes nothing.
   const Case cases[] = {
      // A point needs a digit after it: '1.e5' is 1 and 5.
      { "1.e5 2 3 4 5 6 7 8 9 10 11 12 13 14 15", { 1, 5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } },
      { "1e5 1.5E-3 -.5 3-4 x2 +7 --8 1.2.3 9 10 11 12 0 0",
        { 1e5f, 1.5e-3f, -0.5f, 3, -4, 2, 7, -8, 1.2f, 0.3f, 9, 10, 11, 12, 0, 0 } },
      { "m = {{1,2,3,4},{5,6,7,8},{9,10,11,12},{13,14,15,16}}", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 } },
   };
   for( const auto& c : cases )
   {
      const auto m = Mat4::fromString_opt( c.text, true );
      ASSERT_TRUE( m.has_value() ) << c.text;
      EXPECT_EQ( m->m, c.expected ) << c.text;
   }
}

TEST( Mat4Text, WrongNumberCountGivesNoMatrixOrTheZeroMatrixWithWarnings )
{
   const std::string fifteen = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15";
   // Zero, fifteen and seventeen numbers are all refused; "1.e" yields only the 1, because the
   // point needs a digit after it.
   const std::string texts[] = { "", "no digits here", fifteen, fifteen + " 16 17", "1.e" };
   for( const auto& text : texts )
   {
      EXPECT_FALSE( Mat4::fromString_opt( text, true ).has_value() ) << text;
      EXPECT_FALSE( Mat4D::fromString_opt( text, false ).has_value() ) << text;

      // The constructor reports the wrong count on stdout and leaves all sixteen elements zero.
      testing::internal::CaptureStdout();
      const Mat4 m( text );
      EXPECT_EQ( testing::internal::GetCapturedStdout(), kWarning ) << text;
      for( const float v : m )
         EXPECT_EQ( v, 0.0f ) << text;
   }
   testing::internal::CaptureStdout();
   const Mat4D viaStatic = Mat4D::fromString( fifteen );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), kWarning );
   EXPECT_EQ( viaStatic[15], 0.0 );

   testing::internal::CaptureStdout();
   // With exactly sixteen numbers, fromString prints nothing and the 13th to 15th values land in
   // the position.
   EXPECT_EQ( Mat4::fromString( fifteen + " 16" ).getPosition(), Vector( 13, 14, 15 ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" ) << "sixteen numbers print nothing";
}

TEST( Mat4Text, NumbersOutsideTheElementRangeAreNoNumbers )
{
   // Sixteen numbers besides one that float cannot hold; double holds all seventeen.
   const std::string text = "1 0 0 0 0 1 0 0 1e39 0 0 1 0 5 6 7 1";
   // For float, 1e39 is dropped, so the remaining sixteen numbers fill the matrix and 5, 6, 7
   // become the position; double keeps 1e39, which makes seventeen numbers, and that count is
   // refused.
   const auto f = Mat4::fromString_opt( text, true );
   ASSERT_TRUE( f.has_value() );
   EXPECT_EQ( f->getPosition(), Vector( 5, 6, 7 ) );
   EXPECT_FALSE( Mat4D::fromString_opt( text, true ).has_value() );
   // One too small in magnitude reads as 0, as vectors read it.
   const auto tiny = Mat4::fromString_opt( "1e39 1e-50 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", true );
   ASSERT_TRUE( tiny.has_value() );
   // 1e39 is dropped and 1e-50 becomes element 0, so 1 to 15 fill the remaining elements.
   EXPECT_EQ( tiny->m[0], 0.0f );
   EXPECT_EQ( tiny->m[15], 15.0f );

   testing::internal::CaptureStdout();
   // The digits and the exponent form one number that float cannot hold, so no element is read and
   // the constructor warns.
   const Mat4 m( "9999999999999999e99" ); // 16 nines, then an exponent
   EXPECT_EQ( testing::internal::GetCapturedStdout(), kWarning );
   EXPECT_EQ( m[0], 0.0f );
}

TEST( Mat4Text, PrintedMatricesReadBack )
{
   const Mat4 m = Mat4::rotateIdentityMat( Vector( 0, 0.6f, 0.8f ), 0.9f ).translate( Vector( -12.5f, 3, 1000 ) );
   // The printed rows, read back column-major, give m again under Mat4's ==, including the
   // translation in the last column.
   const auto read = Mat4::fromString_opt( m.toString(), true );
   ASSERT_TRUE( read.has_value() );
   EXPECT_EQ( *read, m ) << m.toString() << read->toString();

   std::ostringstream out;
   out << m;
   EXPECT_EQ( Mat4( out.str() ), m );

   const Mat4T< long double > l = Mat4T< long double >::translateIdentityMat( VectorT< long double >( 1, 2, 3 ) );
   // At six decimals, the long double translation reads back element for element.
   EXPECT_EQ( Mat4T< long double >( l.toString( 6 ) ).m, l.m );
   const Mat4D d = m.toMatD();
   // Printed at nine decimals, the double copy reads back within 1e-8 according to isEqual.
   EXPECT_TRUE( Mat4D( d.toString( 9 ) ).isEqual( d, 1e-8 ) );
}

TEST( Mat4Text, TrimAndNumberConversionHelpers )
{
   struct Trim { std::string in, out; };
   // trim_whitespace removes only the six standard white-space characters, and only at the two
   // ends; ';' stays.
   const Trim trims[] = {
      { "", "" }, { " \t\n\v\f\r", "" }, { "\n a b \r\n", "a b" }, { "x;", "x;" }, { ";\n", ";" },
   };
   for( const auto& t : trims )
      EXPECT_EQ( Mat4Impl::trim_whitespace( t.in ), t.out ) << '"' << t.in << '"';

   EXPECT_EQ( Mat4Impl::str_to_numeric_val< float >( "2.5" ), 2.5f );
   EXPECT_EQ( Mat4Impl::str_to_numeric_val< double >( "-1e300" ), -1e300 );
   EXPECT_EQ( Mat4Impl::str_to_numeric_val< long double >( "1e4000" ), 1e4000L );
   EXPECT_EQ( Mat4Impl::str_to_numeric_val< int >( "42" ), 42 );
   // A value that the target type cannot hold gives nullopt, a float too small in magnitude gives
   // 0, and text that is no number gives nullopt.
   EXPECT_EQ( Mat4Impl::str_to_numeric_val< int >( "9999999999" ), std::nullopt );
   EXPECT_EQ( Mat4Impl::str_to_numeric_val< float >( "1e39" ), std::nullopt );
   EXPECT_EQ( Mat4Impl::str_to_numeric_val< float >( "1e-50" ), 0.0f );
   EXPECT_EQ( Mat4Impl::str_to_numeric_val< double >( "abc" ), std::nullopt );
}

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "NyraUtil_string.h"

using namespace Nyra;

namespace
{

// Expected value of one conversion; std::nullopt means "no number".
struct IntCase
{
   std::string text;
   std::optional< long long > expected;
};

template< typename Fn >
void checkIntegerCases( const char* what, Fn fn, std::initializer_list< IntCase > cases )
{
   for( const auto& c : cases )
   {
      const auto got = fn( c.text );
      if( c.expected )
      {
         ASSERT_TRUE( got.has_value() ) << what << "(\"" << c.text << "\")";
         EXPECT_EQ( static_cast< long long >( *got ), *c.expected ) << what << "(\"" << c.text << "\")";
      }
      else
         EXPECT_FALSE( got.has_value() ) << what << "(\"" << c.text << "\") gave " << +*got;
   }
}

} // namespace

TEST( NyraUtilString, IntegerRuleIsDecimalPrefixWithoutSkippingOrPlus )
{
   checkIntegerCases( "toInt", toInt, {
      { "", std::nullopt },
      { " 5", std::nullopt },            // no white space skipped
      { "+5", std::nullopt },            // a plus sign is a failure
      { "-0", 0 },
      { "42abc", 42 },                   // trailing text ignored
      { "12.7", 12 },                    // stops at the point
      { "1e3", 1 },                      // stops at the exponent
      { "0x1F", 0 },                     // no base prefix
      { "2147483647", 2147483647LL },
      { "-2147483648", -2147483648LL },
      { "2147483648", std::nullopt },    // out of range: no number, not clamped
      { "-2147483649", std::nullopt },
      { "abc", std::nullopt },
      { "-", std::nullopt },
   } );
   checkIntegerCases( "toUnsignedInt", toUnsignedInt, {
      { "-1", std::nullopt },
      { "4294967295", 4294967295LL },
      { "4294967296", std::nullopt },
      { "12345 seed", 12345 },
   } );
   checkIntegerCases( "toByte", toByte, {
      { "127", 127 }, { "128", std::nullopt }, { "-128", -128 }, { "-129", std::nullopt }, { "300", std::nullopt },
   } );
   checkIntegerCases( "toUByte", toUByte, {
      { "255", 255 }, { "256", std::nullopt }, { "-1", std::nullopt }, { "0", 0 },
   } );
   checkIntegerCases( "toShort", toShort, {
      { "-32768", -32768 }, { "32767", 32767 }, { "32768", std::nullopt },
   } );
   checkIntegerCases( "toUShort", toUShort, {
      { "65535", 65535 }, { "65536", std::nullopt }, { "-0", std::nullopt },
   } );
   checkIntegerCases( "toInt64", toInt64, {
      { "-9223372036854775808", std::numeric_limits< long long >::min() },
      { "9223372036854775808", std::nullopt },
   } );
}

TEST( NyraUtilString, UInt64ReachesItsWholeRange )
{
   EXPECT_EQ( toUInt64( "18446744073709551615" ), std::numeric_limits< uint64_t >::max() );
   EXPECT_FALSE( toUInt64( "18446744073709551616" ) );
   EXPECT_FALSE( toUInt64( "-1" ) );
}

TEST( NyraUtilString, FloatingRuleGeneralFormAndRange )
{
   struct Case { std::string text; std::optional< double > expected; };
   const Case doubleCases[] = {
      { ".5", 0.5 },
      { "5.", 5.0 },
      { "1e3x", 1000.0 },
      { "-2.5E-1", -0.25 },
      { "1e400", std::nullopt },   // too large for double: no number
      { "+1.0", std::nullopt },
      { " 1.0", std::nullopt },
      { "0x1p3", 0.0 },            // no hexadecimal form: reads the 0
      { "", std::nullopt },
      { "e5", std::nullopt },
   };
   for( const auto& c : doubleCases )
   {
      const auto got = toDouble( c.text );
      ASSERT_EQ( got.has_value(), c.expected.has_value() ) << c.text;
      if( got )
      {
         EXPECT_DOUBLE_EQ( *got, *c.expected ) << c.text;
      }
   }

   // A number too large for float is no number; it must neither throw nor clamp.
   EXPECT_FALSE( toFloat( "1e39" ) );
   EXPECT_FALSE( toFloat( "-1e39" ) );
   EXPECT_FALSE( toFloat( "+1" ) );
   ASSERT_TRUE( toFloat( "3.4e38" ) );
   EXPECT_FLOAT_EQ( *toFloat( "3.4e38" ), 3.4e38f );

   EXPECT_FALSE( toLongDouble( "1e5000" ) );
   ASSERT_TRUE( toLongDouble( "1e400" ) ); // fits the extended type
   EXPECT_EQ( *toLongDouble( "0.25" ), 0.25L );

   ASSERT_TRUE( toDouble( "-inf" ) );
   EXPECT_TRUE( std::isinf( *toDouble( "-inf" ) ) );
   ASSERT_TRUE( toFloat( "nan" ) );
   EXPECT_TRUE( std::isnan( *toFloat( "nan" ) ) );
}

// The special values of long double are read within the view, never up to a NUL
// after it (the text below has none; the address sanitizer sees a read past it).
TEST( NyraUtilString, LongDoubleSpecialValuesStayInsideTheText )
{
   for( const std::string& text : { std::string( "inf" ), std::string( "-Infinity" ), std::string( "nan" ),
                                    std::string( "NaN(12)" ), "nan(" + std::string( 100, '7' ) + ")" } )
   {
      const auto exact = std::make_unique< char[] >( text.size() );
      std::copy( text.begin(), text.end(), exact.get() );
      const auto v = toLongDouble( std::string_view( exact.get(), text.size() ) );
      ASSERT_TRUE( v ) << text;
      EXPECT_TRUE( std::isinf( *v ) || std::isnan( *v ) ) << text;
   }
   EXPECT_FALSE( toLongDouble( std::string_view( "nan", 2 ) ) );
   EXPECT_FALSE( toLongDouble( "-" ) );
}

TEST( NyraUtilString, BooleanRule )
{
   struct Case { std::string text; bool expected; };
   const Case cases[] = {
      { "", false },
      // decided by a leading decimal int
      { "0", false }, { "00", false }, { "-0", false }, { "0.9", false }, { "0abc", false },
      { "1", true }, { "-3", true }, { "2abc", true }, { "1.5", true }, { "1 false", true },
      // "false" in any case, after any of the six white-space characters
      { "false", false }, { "FALSE", false }, { "fAlSe", false }, { "falsehood", false },
      { " false", false }, { "\tfalse", false }, { "\nfalse", false }, { "\vfalse", false },
      { "\ffalse", false }, { "\rFalse", false }, { " \t\r\nFALSE!", false },
      // everything else is true
      { "+0", true },          // a plus sign is not an int prefix
      { " 0", true },          // nor is white space before a digit
      { "no", true }, { "off", true }, { "f", true }, { "fals", true }, { "true", true },
      { "x false", true }, { "_false", true },
      { "2147483648", true },  // too large for int: not an int prefix
   };
   for( const auto& c : cases )
   {
      const auto got = toBool( c.text );
      ASSERT_TRUE( got.has_value() ) << '"' << c.text << '"';
      EXPECT_EQ( *got, c.expected ) << '"' << c.text << '"';
   }
}

TEST( NyraUtilString, NumberToTextIsToStringForm )
{
   EXPECT_EQ( toString( 1.5f ), "1.500000" );
   EXPECT_EQ( toString( -0.25 ), "-0.250000" );
   EXPECT_EQ( toString( 2.0L ), "2.000000" );
   EXPECT_EQ( toString( static_cast< int16_t >( -7 ) ), "-7" );
   EXPECT_EQ( toString( static_cast< uint16_t >( 65535 ) ), "65535" );
   EXPECT_EQ( toString( std::numeric_limits< int32_t >::min() ), "-2147483648" );
   EXPECT_EQ( toString( std::numeric_limits< uint32_t >::max() ), "4294967295" );
   EXPECT_EQ( toString( std::numeric_limits< int64_t >::min() ), "-9223372036854775808" );
   EXPECT_EQ( toString( std::numeric_limits< uint64_t >::max() ), "18446744073709551615" );
}

namespace ClassTypeProbe
{
struct Widget
{
   std::source_location member() const { return std::source_location::current(); }
   static std::source_location withNamespacedParam( const std::string& ) { return std::source_location::current(); }
};
} // namespace ClassTypeProbe

// Returns through a void pointer so that no "::" appears in its signature.
static void freeFunctionWithoutScope( void* out )
{
   *static_cast< std::source_location* >( out ) = std::source_location::current();
}

TEST( NyraUtilString, ClassTypeFromSourceLocation )
{
   EXPECT_EQ( toString_ClassType( ClassTypeProbe::Widget{}.member() ), "Widget" );

   // No "::" in the function name: the name comes back whole.
   std::source_location plain;
   freeFunctionWithoutScope( &plain );
   EXPECT_EQ( toString_ClassType( plain ), std::string( plain.function_name() ) );

   // A "::" inside the parameter list moves the piece before the last into it.
   const auto loc = ClassTypeProbe::Widget::withNamespacedParam( "" );
   const std::string fn = loc.function_name();
   const std::string got = toString_ClassType( loc );
   EXPECT_NE( got, "Widget" );
   EXPECT_NE( fn.find( "withNamespacedParam(" ), std::string::npos );
   EXPECT_EQ( got.rfind( "withNamespacedParam(", 0 ), 0u ) << fn << " -> " << got;
}

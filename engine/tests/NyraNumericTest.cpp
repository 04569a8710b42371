/*
 * Checks the numeric helpers: tolerance comparisons that accept a difference equal to the
 * tolerance and reject NaN, a scanner for decimal numbers in text, parsing of the first number
 * into a given float type, and counting reads into a fixed buffer. The scanner is checked twice,
 * against fixed cases and against std::regex with the same pattern on random strings. matchesOf
 * walks it by starting each search where the previous match ended.
 */
#include "NyraNumeric.h"

#include <cmath>
#include <limits>
#include <random>
// GCC 12 reports a false -Wmaybe-uninitialized inside <regex> in sanitizer builds.
#if defined( __GNUC__ ) && !defined( __clang__ )
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#if defined( __GNUC__ ) && !defined( __clang__ )
#pragma GCC diagnostic pop
#endif
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Nyra;

namespace
{

std::vector< std::string > matchesOf( const std::string& text )
{
   std::vector< std::string > out;
   // Starting at the previous end keeps matches apart: in "1.2.3" the second search begins at the
   // second dot and finds ".3".
   for( auto m = find_number_match( text ); m; m = find_number_match( text, m->end ) )
      out.push_back( text.substr( m->begin, m->end - m->begin ) );
   return out;
}

} // namespace

TEST( NyraNumeric, TolerancesAreInclusive )
{
   // |1 - 1.5| = 0.5 equals the tolerance and still counts as equal.
   EXPECT_TRUE( isFloatEqual< float >( 1, 1.5f, 0.5f ) );
   EXPECT_TRUE( isFloatEqual< float >( 1.5f, 1, 0.5f ) );
   EXPECT_FALSE( isFloatEqual< float >( 1, 1.5f, 0.25f ) );
   EXPECT_TRUE( isFloatEqual< long double >( 2, 2, 0 ) );
   EXPECT_TRUE( isFloatZero< double >( -0.25, 0.25 ) );
   EXPECT_FALSE( isFloatZero< double >( -0.25, 0.125 ) );
   EXPECT_TRUE( isFloatZero< float >( 0, 0 ) );

   const double nan = std::numeric_limits< double >::quiet_NaN();
   const double inf = std::numeric_limits< double >::infinity();
   EXPECT_FALSE( isFloatEqual< double >( nan, nan, 1e9 ) );
   EXPECT_FALSE( isFloatEqual< double >( 1, 1, nan ) );
   EXPECT_FALSE( isFloatZero< double >( nan, 1e9 ) );
   EXPECT_FALSE( isFloatEqual< double >( inf, inf, 1 ) ); // inf - inf is NaN
}

TEST( NyraNumeric, NumberPatternMatches )
{
   struct Case { std::string text; std::vector< std::string > matches; };
   // A dot needs a digit after it and an exponent needs digits, so "5." yields "5" and "1e+"
   // yields "1". "1.e5" breaks into "1" and "5", and of "--5" only one sign joins the number.
   const Case cases[] = {
      { "", {} },
      { "abc", {} },
      { "-.5e-3", { "-.5e-3" } },
      { "5.", { "5" } },
      { "1.2.3", { "1.2", ".3" } },
      { "1e", { "1" } },
      { "1e+", { "1" } },
      { "1E+7x", { "1E+7" } },
      { "--5", { "-5" } },
      { "+-5", { "-5" } },
      { "3-4", { "3", "-4" } },
      { "1.e5", { "1", "5" } },
      { "x2y", { "2" } },
      { "(1.5, -2, 3e2)", { "1.5", "-2", "3e2" } },
      { "0x1F inf nan", { "0", "1" } },
      { ". - + e", {} },
      { "007.50", { "007.50" } },
      { "1e2e3", { "1e2", "3" } },
      { "-", {} },
      { "9", { "9" } },
   };
   for( const auto& c : cases )
      EXPECT_EQ( c.matches, matchesOf( c.text ) ) << "text: '" << c.text << "'";
}

// The hand-written matcher follows the ECMAScript regular expression exactly.
TEST( NyraNumeric, MatcherAgreesWithRegex )
{
   const std::regex re( "[-+]?[0-9]*\\.?[0-9]+([eE][-+]?[0-9]+)?", std::regex::ECMAScript );
   // Repeated characters are drawn more often; sizeof - 2 leaves out the terminating null.
   const char alphabet[] = "0123456789..++--eEEx ,;";
   // A fixed seed repeats the same 20000 strings on every run.
   std::mt19937 rng( 12345 );
   std::uniform_int_distribution< size_t > pick( 0, sizeof( alphabet ) - 2 );
   std::uniform_int_distribution< size_t > lengthOf( 0, 24 );
   for( int i = 0; i < 20000; ++i )
   {
      std::string text;
      for( size_t n = lengthOf( rng ); n > 0; --n )
         text += alphabet[pick( rng )];
      std::vector< std::string > expected;
      for( std::sregex_iterator it( text.begin(), text.end(), re ), end; it != end; ++it )
         expected.push_back( it->str() );
      ASSERT_EQ( expected, matchesOf( text ) ) << "text: '" << text << "'";
   }
}

TEST( NyraNumeric, FindFirstFloat )
{
   EXPECT_FALSE( find_first_float< float >( "" ) );
   EXPECT_FALSE( find_first_float< double >( "abc" ) );
   EXPECT_FALSE( find_first_float< long double >( "inf nan -" ) );
   EXPECT_EQ( 3.5f, find_first_float< float >( "x=3.5" ) );
   EXPECT_EQ( -20.0, find_first_float< double >( "scale by -2e1 please" ) );
   EXPECT_EQ( 0.25L, find_first_float< long double >( ".25" ) );
   EXPECT_EQ( 2.0, find_first_float< double >( "2 3 4" ) ); // the first number
}

// A number too large for the type is no number; one too small reads as the
// nearest value the type holds. Neither throws.
TEST( NyraNumeric, OutOfRangeNumbers )
{
   // 1e39 exceeds the largest float, about 3.4e38, so it is no number, yet the search goes on to
   // the 5 after it.
   EXPECT_FALSE( find_first_float< float >( "1e39" ) );
   EXPECT_FALSE( find_first_float< float >( "-1e39" ) );
   EXPECT_EQ( 5.0f, find_first_float< float >( "1e39 then 5" ) );
   EXPECT_EQ( 1e39, find_first_float< double >( "1e39" ) );
   EXPECT_FALSE( find_first_float< double >( "1e400" ) );
   EXPECT_FALSE( find_first_float< long double >( "1e5000" ) );
   EXPECT_EQ( 0.0f, find_first_float< float >( "1e-50" ) );
   EXPECT_EQ( 0.0, find_first_float< double >( "-1e-400" ) );
   // 1e-40 lies below the smallest normal float, about 1.18e-38, but above the smallest subnormal,
   // so it stays non-zero.
   const auto tiny = find_first_float< float >( "1e-40" ); // subnormal
   ASSERT_TRUE( tiny );
   EXPECT_GT( *tiny, 0.0f );
   EXPECT_LT( *tiny, std::numeric_limits< float >::min() );
}

TEST( NyraNumeric, ReadNumbersCountsUpToOnePastCapacity )
{
   double out[3] = { -1, -1, -1 };
   EXPECT_EQ( 2u, read_numbers< double >( "a 1 b 2", out, 3 ) );
   EXPECT_EQ( 1.0, out[0] );
   EXPECT_EQ( 2.0, out[1] );
   EXPECT_EQ( -1.0, out[2] );
   // The count goes one past the capacity of 3, so a caller can tell the text held more, while
   // only three values are written.
   EXPECT_EQ( 4u, read_numbers< double >( "1 2 3 4 5 6", out, 3 ) ); // stops at the fourth
   EXPECT_EQ( 3.0, out[2] );
   float f[3];
   // 1e39 is no float and is skipped, so the three slots get 1, 2 and 3.
   EXPECT_EQ( 3u, read_numbers< float >( "1 1e39 2 3", f, 3 ) );
   EXPECT_EQ( 2.0f, f[1] );
}

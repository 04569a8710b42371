/*
 * Tests drive ManagerRandomNumber through its static init and draw functions, choosing the seed
 * source by setting the "randomnumberseedsource" configuration variable before init. Init's
 * printed line is captured so a test can check which seed was announced, and a numeric seed must
 * replay the same draws when init runs again with it. The bound tests first reseed with a fixed
 * number, then draw thousands of values. Each result must stay inside the bounds given in either
 * order, and small ranges must produce every value. The generator is process-wide state, so each
 * test calls init itself before drawing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "ManagerEnvironmentConfiguration.h"
#include "ManagerRandomNumber.h"

using Nyra::ManagerEnvironmentConfiguration;
using Nyra::ManagerRandomNumber;

namespace
{

// The source is set before init because init reads it there. Stdout is captured only around init,
// so the returned text is just init's announcement or warning.
std::string initWithSource( const std::string& source )
{
   ManagerEnvironmentConfiguration::setVariable( "randomnumberseedsource", source );
   testing::internal::CaptureStdout();
   ManagerRandomNumber::init();
   return testing::internal::GetCapturedStdout();
}

// Draws n ints in -1000..1000 in call order; two such vectors compare equal only if the whole
// sequence repeated.
std::vector< int > drawInts( int n )
{
   std::vector< int > v;
   for( int i = 0; i < n; ++i )
      v.push_back( ManagerRandomNumber::getRandomInt( -1000, 1000 ) );
   return v;
}

} // namespace

TEST( ManagerRandomNumber, UserSeedIsReproducible )
{
   EXPECT_EQ( initWithSource( "12345" ), "Seeding ManagerRandomNumber with user specified seed (unsigned int) of 12345\n" );
   const auto first = drawInts( 20 );
   const float f = ManagerRandomNumber::getRandomFloat( 0.0f, 1.0f );
   // Reseeding with the same number restarts the generator, so the next 20 ints and one float must
   // match the earlier draws in the same order.
   initWithSource( "12345" );
   EXPECT_EQ( drawInts( 20 ), first );
   EXPECT_EQ( ManagerRandomNumber::getRandomFloat( 0.0f, 1.0f ), f );

   // trailing text after the number is ignored, as for every setting
   EXPECT_EQ( initWithSource( "42 seeds" ), "Seeding ManagerRandomNumber with user specified seed (unsigned int) of 42\n" );
}

TEST( ManagerRandomNumber, ClockSeedIsTheDefault )
{
   // No source is set here; init must announce the clock with a decimal time value.
   testing::internal::CaptureStdout();
   ManagerRandomNumber::init();
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_TRUE( testing::internal::RE::FullMatch( out, "Seeding ManagerRandomNumber with SDL_CLOCK time of [0-9]+\n" ) )
      << out;
}

TEST( ManagerRandomNumber, UnusableSeedSourceFallsBackToTheClock )
{
   // Each source must be refused: empty, negative, a word, a leading space, and 99999999999, which
   // exceeds the unsigned int maximum of 4294967295. Each output must start with "WARNING: ",
   // quote the source in single quotes and then announce the clock seed.
   for( const char* source : { "", "-5", "clock", "sdl_clock", " 7", "99999999999" } )
   {
      const std::string out = initWithSource( source );
      const std::string expectedStart = "WARNING: ";
      EXPECT_EQ( out.rfind( expectedStart, 0 ), 0u ) << out;
      EXPECT_NE( out.find( std::string( "'" ) + source + "'" ), std::string::npos ) << out;
      EXPECT_NE( out.find( "Seeding ManagerRandomNumber with SDL_CLOCK time of " ), std::string::npos ) << out;
   }
}

TEST( ManagerRandomNumber, IntDrawsStayWithinTheBounds )
{
   initWithSource( "7" );
   // coversAll marks ranges small enough for 4000 draws to reach every value. The full int range
   // cannot be covered, so it only needs more than 3900 distinct results.
   struct Case { int lo, hi; bool coversAll; };
   const Case cases[] = {
      { 5, 5, true },       { 0, 1, true },        { -5, 5, true },  { -2, 10, true },
      { -10, -3, true },    { 10, 2, true },       { 6, 5, true },   // either order
      { INT_MIN, INT_MAX, false }, { INT_MIN, INT_MIN + 3, true }, { INT_MAX - 3, INT_MAX, true },
   };
   for( const auto& c : cases )
   {
      // getRandomInt accepts its bounds in either order, so the expected range is normalised here;
      // for example {10, 2} must give values in 2..10.
      const int lo = std::min( c.lo, c.hi ), hi = std::max( c.lo, c.hi );
      std::set< int > seen;
      for( int i = 0; i < 4000; ++i )
      {
         const int v = ManagerRandomNumber::getRandomInt( c.lo, c.hi );
         ASSERT_GE( v, lo ) << c.lo << ".." << c.hi;
         ASSERT_LE( v, hi ) << c.lo << ".." << c.hi;
         seen.insert( v );
      }
      if( c.coversAll )
         EXPECT_EQ( seen.size(), static_cast< size_t >( static_cast< long long >( hi ) - lo + 1 ) ) << c.lo << ".." << c.hi;
      else
         EXPECT_GT( seen.size(), 3900u ); // the whole int range, not a fixed value
   }
}

TEST( ManagerRandomNumber, UnsignedDrawsStayWithinTheBounds )
{
   initWithSource( "7" );
   // 2000 draws in 3..7 must stay in range and hit all five values.
   std::set< unsigned > small;
   for( int i = 0; i < 2000; ++i )
   {
      const unsigned v = ManagerRandomNumber::getRandomUnsignedInt( 3, 7 );
      ASSERT_GE( v, 3u );
      ASSERT_LE( v, 7u );
      small.insert( v );
   }
   EXPECT_EQ( small.size(), 5u );

   // The full range and the upper half are really drawn, not a fixed value.
   std::set< unsigned > full, upper;
   // More than 990 distinct values from 1000 draws in each wide range rules out a constant result;
   // the upper draws must also respect their 3000000000 lower bound.
   for( int i = 0; i < 1000; ++i )
   {
      full.insert( ManagerRandomNumber::getRandomUnsignedInt( 0, UINT_MAX ) );
      const unsigned u = ManagerRandomNumber::getRandomUnsignedInt( 3000000000u, UINT_MAX );
      ASSERT_GE( u, 3000000000u );
      upper.insert( u );
   }
   EXPECT_GT( full.size(), 990u );
   EXPECT_GT( upper.size(), 990u );
   EXPECT_GT( *full.rbegin(), 1u << 31 ); // beyond what one rand() gives
   // Equal bounds must give exactly that value.
   EXPECT_EQ( ManagerRandomNumber::getRandomUnsignedInt( 9, 9 ), 9u );
}

TEST( ManagerRandomNumber, FloatingDrawsLieBetweenTheBoundsInEitherOrder )
{
   initWithSource( "7" );
   for( int i = 0; i < 2000; ++i )
   {
      // Float draws with ordered, swapped or equal bounds stay in the closed interval; with both
      // bounds at -3 the result must be -3.
      for( const auto& [a, b] : { std::pair{ 1.0f, 2.0f }, std::pair{ 2.0f, 1.0f }, std::pair{ -3.0f, -3.0f } } )
      {
         const float f = ManagerRandomNumber::getRandomFloat( a, b );
         ASSERT_GE( f, std::min( a, b ) );
         ASSERT_LE( f, std::max( a, b ) );
      }
      // The double draw, with bounds given high first, is checked as half-open: at least -5 and
      // strictly below 5.
      const double d = ManagerRandomNumber::getRandomDouble( 5.0, -5.0 );
      ASSERT_GE( d, -5.0 );
      ASSERT_LT( d, 5.0 );
   }
}

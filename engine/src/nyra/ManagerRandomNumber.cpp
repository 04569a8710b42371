/*
 * Seeds the C library's generator once and draws every number from std::rand(), so all draws share
 * one global sequence. Integer draws map a bounded range through drawBelow; real draws scale one
 * rand() value between the two bounds.
 */
#include "ManagerRandomNumber.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include <SDL2/SDL_timer.h>
#include <fmt/core.h>

#include "ManagerEnvironmentConfiguration.h"
#include "NyraUtil_string.h"

namespace Nyra
{

unsigned int ManagerRandomNumber::seed = 0;

namespace
{

// This 31-bit width sets both the single-draw limit in drawBelow and the 2^31 divisor of the real
// draws below.
static_assert( RAND_MAX == 2147483647, "draws assume rand() yields 31 bits" );

// A draw in [0, range) for 1 <= range <= 2^32; two numbers of the C
// generator are combined when one does not cover the range.
uint64_t drawBelow( uint64_t range )
{
   uint64_t r = static_cast< uint64_t >( std::rand() );
   // Above 2^31 values one draw is too short, so two 31-bit draws are joined into a 62-bit value
   // before the modulo.
   if( range > ( uint64_t{ 1 } << 31 ) )
      r = ( r << 31 ) | static_cast< uint64_t >( std::rand() );
   return r % range;
}

} // namespace

void ManagerRandomNumber::init()
{
   const std::string source = ManagerEnvironmentConfiguration::getVariableValue( "randomnumberseedsource" );
   if( source != "SDL_CLOCK" )
   {
      // A parsed number wins over the clock; for example "42" seeds with 42, so every run repeats
      // the same draws.
      if( const auto userSeed = toUnsignedInt( source ) )
      {
         seed = *userSeed;
         std::srand( seed );
         fmt::print( "Seeding ManagerRandomNumber with user specified seed (unsigned int) of {}\n", seed );
         return;
      }
      fmt::print( "WARNING: {:s}: randomnumberseedsource '{:s}' is neither SDL_CLOCK nor an unsigned number; "
                  "seeding from SDL_CLOCK instead...\n",
                  NYRA_FILE_LINE_STR, source );
   }
   seed = SDL_GetTicks();
   std::srand( seed );
   fmt::print( "Seeding ManagerRandomNumber with SDL_CLOCK time of {}\n", seed );
}

int ManagerRandomNumber::getRandomInt( int minValInclusive, int maxValInclusive )
{
   if( minValInclusive > maxValInclusive )
      std::swap( minValInclusive, maxValInclusive );
   // Computed in 64 bits so the full int span fits. Bounds INT_MIN and INT_MAX give a range of
   // 2^32, which int arithmetic would overflow. Bounds -5 and 5 give 11, so drawBelow returns
   // 0..10, which is then shifted to -5..5.
   const auto range = static_cast< uint64_t >( static_cast< int64_t >( maxValInclusive ) - minValInclusive + 1 );
   return static_cast< int >( minValInclusive + static_cast< int64_t >( drawBelow( range ) ) );
}

unsigned int ManagerRandomNumber::getRandomUnsignedInt( unsigned int minValInclusive, unsigned int maxValInclusive )
{
   if( minValInclusive > maxValInclusive )
      std::swap( minValInclusive, maxValInclusive );
   const uint64_t range = uint64_t{ maxValInclusive } - minValInclusive + 1;
   return static_cast< unsigned int >( minValInclusive + drawBelow( range ) );
}

float ManagerRandomNumber::getRandomFloat( float min, float max )
{
   // t is rand() divided by RAND_MAX + 1; it is then scaled over the gap between the bounds,
   // starting from the smaller bound.
   const float t = static_cast< float >( std::rand() ) / 2147483648.0f;
   if( min > max )
      return ( min - max ) * t + max;
   return ( max - min ) * t + min;
}

double ManagerRandomNumber::getRandomDouble( double min, double max )
{
   const double t = static_cast< double >( std::rand() ) / 2147483648.0;
   if( min > max )
      return ( min - max ) * t + max;
   return ( max - min ) * t + min;
}

} // namespace Nyra

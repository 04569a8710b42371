#include "Wave.h"
#include <cmath>
#include <numbers>

namespace Nyra
{

float Wave::getWaveHeight( float wavelength, float amplitude, float /*velocity*/, float phase )
{
   if( wavelength == 0 )
      return 0;
   // The phase is reduced to one wavelength first, so phases that have grown
   // large over a long run keep their precision in the sine.
   const double cycles = std::fmod( static_cast< double >( phase ), static_cast< double >( wavelength ) ) / wavelength;
   return amplitude * static_cast< float >( std::sin( 2.0 * std::numbers::pi * cycles ) );
}

} // namespace Nyra

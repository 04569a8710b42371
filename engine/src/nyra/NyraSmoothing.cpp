#include "NyraSmoothing.h"
#include <cmath>

namespace Nyra
{

double NyraSmoothing::applyLowPassFilter( double unfiltered, double filteredOld, double freqHz,
                                          double timeConstInSeconds )
{
   const double filtConst = std::exp( -( 1.0 / freqHz / timeConstInSeconds ) );
   return unfiltered * ( 1.0 - filtConst ) + filteredOld * filtConst;
}

VectorD NyraSmoothing::applyLowPassFilter( const VectorD& unfiltered, const VectorD& filteredOld, double freqHz,
                                           double timeConstInSeconds )
{
   return VectorD( applyLowPassFilter( unfiltered.x, filteredOld.x, freqHz, timeConstInSeconds ),
                   applyLowPassFilter( unfiltered.y, filteredOld.y, freqHz, timeConstInSeconds ),
                   applyLowPassFilter( unfiltered.z, filteredOld.z, freqHz, timeConstInSeconds ) );
}

double NyraSmoothing::applyLowPassFilterToRollPitchYaw( double unfilteredRPY, double filteredRPYOld, double freqHz,
                                                        double timeConstInSeconds )
{
   const double a = unfilteredRPY;
   const double b = filteredRPYOld;
   // Moving right: the new angle is just below +180 and the old one just above -180,
   // so the short way from old to new decreases through -180 (left is the mirror case).
   const bool movingRight = a > 90 && b < -90;
   const bool movingLeft = a < -90 && b > 90;
   if( !movingRight && !movingLeft )
      return applyLowPassFilter( a, b, freqHz, timeConstInSeconds );

   // The distance across the seam; the new angle is taken to lie that far beyond b.
   double step = static_cast< float >( 180 - std::abs( a ) ) + static_cast< float >( 180 - std::abs( b ) );
   if( movingRight )
      step = -step;
   double smoothed = applyLowPassFilter( b + step, b, freqHz, timeConstInSeconds );
   if( movingLeft && smoothed >= 180 )
      smoothed -= 360;
   if( movingRight && smoothed <= -180 )
      smoothed += 360;
   return smoothed;
}

VectorD NyraSmoothing::applyLowPassFilterToRollPitchYaw( const VectorD& unfilteredRPY,
                                                         const VectorD& filteredRPYOld, double freqHz,
                                                         double timeConstInSeconds )
{
   return VectorD(
      applyLowPassFilterToRollPitchYaw( unfilteredRPY.x, filteredRPYOld.x, freqHz, timeConstInSeconds ),
      applyLowPassFilterToRollPitchYaw( unfilteredRPY.y, filteredRPYOld.y, freqHz, timeConstInSeconds ),
      applyLowPassFilterToRollPitchYaw( unfilteredRPY.z, filteredRPYOld.z, freqHz, timeConstInSeconds ) );
}

} // namespace Nyra

#pragma once
#include "Vector.h"

namespace Nyra
{

// First-order low-pass filters for samples arriving at a fixed rate: each call blends
// a new sample into the previous filtered value with the weight e^(-dt/tau) of the old
// value, dt = 1 / freqHz. The roll/pitch/yaw forms take angles in degrees in
// (-180, 180] and follow a change across the +-180 seam the short way round instead
// of sweeping through 0.
//
//    filtered = NyraSmoothing::applyLowPassFilter( sample, filtered, 60.0, 0.25 );
class NyraSmoothing
{
public:
   NyraSmoothing() = delete;

   static double applyLowPassFilter( double unfiltered, double filteredOld, double freqHz, double timeConstInSeconds );
   /// The scalar filter on x, y and z.
   static VectorD applyLowPassFilter( const VectorD& unfiltered, const VectorD& filteredOld, double freqHz,
                                      double timeConstInSeconds );
   /// One angle in degrees.
   static double applyLowPassFilterToRollPitchYaw( double unfilteredRPY, double filteredRPYOld, double freqHz,
                                                   double timeConstInSeconds );
   /// The angle filter on roll, pitch and yaw (x, y, z).
   static VectorD applyLowPassFilterToRollPitchYaw( const VectorD& unfilteredRPY, const VectorD& filteredRPYOld,
                                                    double freqHz, double timeConstInSeconds );
};

} // namespace Nyra

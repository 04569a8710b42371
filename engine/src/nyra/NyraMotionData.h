#pragma once
#include "Vector.h"

namespace Nyra
{

// A parametric path of poses: a caller asks for the position, the orientation or
// both at a parameter p, where p runs from 0 (start of the path) to 1 (its end).
// The path holds no time of its own; the caller maps its clock onto p.
class NyraMotionData
{
public:
   virtual ~NyraMotionData();

   virtual Vector getPositionAtParametricOffset( double p ) = 0;
   /// Writes the orientation at p as a column-major 4x4 rotation (16 floats, no translation).
   virtual void getOrientationAtParametricOffset( double p, float* outM ) = 0;
   /// Both of the above at p.
   virtual void getPoseAtParametricOffset( double p, Vector& outPos, float* outM ) = 0;

protected:
   NyraMotionData() = default;
   NyraMotionData( const NyraMotionData& ) = default;
   NyraMotionData& operator=( const NyraMotionData& ) = default;
};

} // namespace Nyra

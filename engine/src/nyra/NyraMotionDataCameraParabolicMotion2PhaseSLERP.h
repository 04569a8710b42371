#pragma once
#include "NyraMotionData.h"
#include "Quat.h"
#include "Vector.h"

namespace Nyra
{

// A camera path from a start pose to an end point in three phases of p:
// - p < LB: the camera turns on the spot at the start, from the start orientation
//   towards the end point (slerp);
// - LB <= p <= UB: it travels along a half circle from the start to the end point whose
//   apex bulges in the given direction, looking at the end point all the way;
// - p > UB: it turns on the spot at the end point to look back along the way it came.
// The "up" of every phase is the apex direction. The end orientation given to the
// constructor is kept but not used by the queries. Queries print one line per phase
// they evaluate (the travelling phase also while constructing).
//
//    NyraMotionDataCameraParabolicMotion2PhaseSLERP path( start, end, startQ, endQ, Vector( 0, 0, 1 ) );
//    path.getPoseAtParametricOffset( t / duration, pos, m );
class NyraMotionDataCameraParabolicMotion2PhaseSLERP : public NyraMotionData
{
public:
   NyraMotionDataCameraParabolicMotion2PhaseSLERP( const Vector& startPos, const Vector& endPos,
                                                    const Quat& startOrient, const Quat& endOrient,
                                                    const Vector& normalDirectionDefiningParabolicApexDir );
   ~NyraMotionDataCameraParabolicMotion2PhaseSLERP() override = default;

   Vector getPositionAtParametricOffset( double p ) override;
   /// A p that is not a number leaves outM unchanged.
   void getOrientationAtParametricOffset( double p, float* outM ) override;
   void getPoseAtParametricOffset( double p, Vector& outPos, float* outM ) override;

protected:
   Vector ap;         ///< start position
   Vector bp;         ///< end position
   Quat bq;           ///< end orientation as given; the queries do not read it
   Vector midPt;      ///< (ap + bp) / 2, centre of the half circle
   Vector radius;     ///< ap - midPt
   Vector relz;       ///< apex direction, normalised; the camera's up
   Vector relx;       ///< travel direction, normalised
   Vector rely;       ///< relz x relx, the axis of the half circle (not normalised)
   double LB = 0.2;   ///< end of the first turning phase
   double UB = 0.8;   ///< start of the final turning phase
   Quat qStartOrient; ///< start orientation as given
   Quat qAtLB;        ///< looking along relx with up relz
   Quat qAtUB;        ///< the travelling phase's orientation just before UB
   Quat qEndOrient;   ///< looking along -relx with up relz
};

} // namespace Nyra

#include "NyraMotionDataCameraParabolicMotion2PhaseSLERP.h"
#include <fmt/format.h>
#include <iostream>
#include "NyraConstants.h"
#include "NyraUtil_matrix.h"
#include "NyraUtil_string.h"

namespace Nyra
{

NyraMotionDataCameraParabolicMotion2PhaseSLERP::NyraMotionDataCameraParabolicMotion2PhaseSLERP(
   const Vector& startPos, const Vector& endPos, const Quat& startOrient, const Quat& endOrient,
   const Vector& normalDirectionDefiningParabolicApexDir )
   : ap( startPos ), bp( endPos ), bq( endOrient ), relz( normalDirectionDefiningParabolicApexDir ),
     qStartOrient( startOrient )
{
   relz.normalize();
   midPt = ( ap + bp ) / 2.0f;
   radius = ap - midPt;
   relx = ( bp - ap ).normalizeMe();
   rely = relz.crossProduct( relx );
   if( rely.magnitude() < 0.00001f )
      std::cout << fmt::format( "WARNING: {:s}: NyraMotionDataCameraParabolicMotion2PhaseSLERP: the apex direction "
                                "{:s} is zero or parallel to the travel {:s} -> {:s}; the travelling phase has "
                                "no plane and stays at the midpoint...\n",
                                NYRA_FILE_LINE_STR, normalDirectionDefiningParabolicApexDir.toString(),
                                ap.toString(), bp.toString() );

   const Vector xdir = ( bp - ap ).normalizeMe();
   float m[16];
   generateMatrixAbsoluteLookGivenUp( xdir, relz, m );
   qAtLB = Quat( m );

   getOrientationAtParametricOffset( UB - 0.0001, m );
   qAtUB = Quat( m );

   generateMatrixAbsoluteLookGivenUp( xdir * -1.0f, relz, m );
   qEndOrient = Quat( m );
}

Vector NyraMotionDataCameraParabolicMotion2PhaseSLERP::getPositionAtParametricOffset( double p )
{
   if( p < LB )
      return ap;
   if( p > UB )
      return bp;
   const double pMap = ( p - LB ) / ( UB - LB );
   std::cout << "trans p is " << p << " -> pMap is " << pMap << "\n";
   const float angleRad = static_cast< float >( pMap * 180.0 * DEGtoRAD );
   return midPt + radius.rotate( rely, angleRad );
}

void NyraMotionDataCameraParabolicMotion2PhaseSLERP::getOrientationAtParametricOffset( double p, float* outM )
{
   if( p >= LB && p <= UB )
   {
      const Vector pos = getPositionAtParametricOffset( p );
      const Vector toEnd = bp - pos;
      // At the end point itself (p = UB) nothing is left to look at: the look direction
      // is rounding noise or zero (a zero matrix). Keep the orientation the travelling
      // phase ends with, which the last turning phase starts from.
      if( toEnd.magnitude() <= 0.0001f * ( bp - ap ).magnitude() || toEnd.magnitude() < 0.00001f )
      {
         qAtUB.normalize().toRotationMatrix( outM );
         return;
      }
      const Vector look = toEnd.normalizeMe();
      // Towards the end of the half circle the look direction turns (anti)parallel to
      // the up direction, and a frame built from the two loses its side axis. There the
      // side axis is the axis of the half circle, which the frame approaches.
      if( look.crossProduct( relz ).magnitude() < 0.001f )
      {
         const Vector side = rely.normalizeMe();
         make4x4MatrixFrom3Vectors( look, side, look.crossProduct( side ).normalizeMe(), outM );
      }
      else
         generateMatrixAbsoluteLookGivenUp( look, relz, outM );
   }
   else if( p < LB )
   {
      const double pMap = p * 5;
      std::cout << "s1 p is " << p << " -> pMap is " << pMap << "\n";
      Quat::slerp( qStartOrient, qAtLB, static_cast< float >( pMap ) ).toRotationMatrix( outM );
   }
   else if( p > UB )
   {
      const double pMap = ( p - UB ) * 5;
      std::cout << "s2 p is " << p << " -> pMap is " << pMap << "\n";
      Quat::slerp( qAtUB, qEndOrient, static_cast< float >( pMap ) ).toRotationMatrix( outM );
   }
}

void NyraMotionDataCameraParabolicMotion2PhaseSLERP::getPoseAtParametricOffset( double p, Vector& outPos, float* outM )
{
   outPos = getPositionAtParametricOffset( p );
   getOrientationAtParametricOffset( p, outM );
}

} // namespace Nyra

#pragma once
// WOTrackingRibbonSpeed, a tracking ribbon played back at a set speed.
#include "WOTrackingRibbonBase.h"

namespace Nyra
{

// A trail whose completion advances every frame by the main-loop time step
// times `speed`, over the time span of its track points (the earliest and
// latest time stamps given to addTrackPoint): with stamps in seconds and
// speed 1 it plays back in real time. The ribbon gets the completion clamped
// to 0..1, the tracked object is moved to it (adjustTrackee). A span that is
// 0 (one time stamp) or not finite (no points) leaves the ribbon where it is.
//
//    WOTrackingRibbonSpeed* r = WOTrackingRibbonSpeed::New( 1.0f, plane, Vector( 0, 0, -1 ) );
//    r->addTrackPoint( tSeconds, TrackInfo( pos, groundPos, rollDeg ) );
class WOTrackingRibbonSpeed : public WOTrackingRibbonBase
{
public:
   static WOTrackingRibbonSpeed* New( float speed, WO* trackee, const Vector& g );
   ~WOTrackingRibbonSpeed() override = default;

   /// While tracking: the completion advances by the frame's share of the time span.
   void onUpdateWO() override;

   using WOTrackingRibbonBase::addTrackPoint;
   /// The point, with its time stamp widening the time span.
   void addTrackPoint( double time, const TrackInfo& p );
   /// The time span (latest less earliest stamp); 0 before any point.
   float getRangeTime() const;
   /// The completion reached after a main-loop step of dtMs milliseconds.
   float nextPercentage( uint32_t dtMs ) const;
   float getSpeed() const { return speed; }
   void setSpeed( float s ) { speed = s; }
   double getTimeBegin() const { return timeBegin; }
   double getTimeEnd() const { return timeEnd; }

protected:
   WOTrackingRibbonSpeed( float speed, WO* trackee, const Vector& g );

   float speed = 1;
   double timeBegin; ///< earliest time stamp; the largest float before any point
   double timeEnd;   ///< latest time stamp; the lowest float before any point
};

} // namespace Nyra

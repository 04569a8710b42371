/*
 * Plays a ribbon back at a set speed. Each frame the completion advances by speed times the frame
 * time over the span of the track-point time stamps; the ribbon gets that value clamped to 0..1,
 * and the tracked object is moved to it. addTrackPoint widens the span as stamps arrive.
 */
#include "WOTrackingRibbonSpeed.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "ManagerSDLTime.h"

namespace Nyra
{

WOTrackingRibbonSpeed* WOTrackingRibbonSpeed::New( float speed, WO* trackee, const Vector& g )
{
   auto* wo = new WOTrackingRibbonSpeed( speed, trackee, g );
   wo->onCreate();
   return wo;
}

// The span starts inverted, so the first stamp becomes both the beginning and the end, and
// getRangeTime reports 0 until a point arrives.
WOTrackingRibbonSpeed::WOTrackingRibbonSpeed( float speed, WO* trackee, const Vector& g )
   : WOTrackingRibbonBase( trackee, g ), speed( speed ), timeBegin( std::numeric_limits< float >::max() ),
     timeEnd( -static_cast< double >( std::numeric_limits< float >::max() ) )
{
}

void WOTrackingRibbonSpeed::addTrackPoint( double time, const TrackInfo& p )
{
   WOTrackingRibbonBase::addTrackPoint( p );
   timeBegin = std::min( timeBegin, time );
   timeEnd = std::max( timeEnd, time );
}

float WOTrackingRibbonSpeed::getRangeTime() const
{
   return timeEnd < timeBegin ? 0.0f : static_cast< float >( timeEnd - timeBegin );
}

float WOTrackingRibbonSpeed::nextPercentage( uint32_t dtMs ) const
{
   // Before any point timeEnd is below timeBegin, so the span is negative and the span > 0 test
   // below keeps the increment at 0.
   const float span = static_cast< float >( timeEnd - timeBegin );
   float increment = 0;
   // A span of 0 would divide by zero; an infinite one (no points) gives 0 anyway.
   if( span > 0.0f && std::isfinite( span ) )
      increment = speed * ( static_cast< float >( dtMs ) / 1000.0f ) / span;
   return getCompletionPercentage() + increment;
}

void WOTrackingRibbonSpeed::onUpdateWO()
{
   if( IsTracking )
   {
      const float percentage = nextPercentage( ManagerSDLTime::getTimeSinceLastMainLoopIteration() );
      if( MGLTrackingRibbon* r = getRibbonModel() )
         r->setCompletePercentage( std::clamp( percentage, 0.0f, 1.0f ) );
      // The unclamped value goes to the trackee, and getPositionAt clamps it, so the object stops
      // at the last point once the fraction passes 1.
      adjustTrackee( percentage );
   }
   WO::onUpdateWO();
}

} // namespace Nyra

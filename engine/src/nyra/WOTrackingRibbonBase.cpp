/*
 * Forwards track points and the completion fraction to the ribbon model made in onCreate, and
 * turns a fraction into a position by interpolating linearly between neighbouring track points by
 * index. Every method does nothing, or returns zero, when the model is missing or is not an
 * MGLTrackingRibbon.
 */
#include "WOTrackingRibbonBase.h"
#include <cmath>

namespace Nyra
{

void WOTrackingRibbonBase::onCreate()
{
   model = MGLTrackingRibbon::New( this );
}

void WOTrackingRibbonBase::reset()
{
   if( MGLTrackingRibbon* r = getRibbonModel() )
   {
      r->clear();
      r->setCompletePercentage( 0 );
   }
   IsTracking = true;
}

void WOTrackingRibbonBase::addTrackPoint( const TrackInfo& p )
{
   if( MGLTrackingRibbon* r = getRibbonModel() )
      r->addTrackPoint( p );
}

float WOTrackingRibbonBase::getCompletionPercentage() const
{
   const MGLTrackingRibbon* r = getRibbonModel();
   return r ? r->getCompletePercentage() : 0.0f;
}

Vector WOTrackingRibbonBase::getPositionAt( float percentage ) const
{
   const MGLTrackingRibbon* r = getRibbonModel();
   if( r == nullptr || r->getTrackPoints().empty() )
      return Vector( 0, 0, 0 );
   const std::vector< TrackInfo >& pts = r->getTrackPoints();
   // NaN goes to the start.
   const float p = percentage > 0.0f ? ( percentage < 1.0f ? percentage : 1.0f ) : 0.0f;
   // The fraction is spread over index steps rather than distance: with 5 points and 0.6, at = 0.6
   // * 4 = 2.4, so i = 2 and t = 0.4, 40% of the way from pts[2] to pts[3].
   const float at = p * static_cast< float >( pts.size() - 1 );
   const size_t i = static_cast< size_t >( at );
   // Reached at a fraction of 1 (at = size - 1) and with a single point (at = 0), so pts[i + 1] is
   // never read past the end.
   if( i + 1 >= pts.size() )
      return pts.back().trackPoint;
   const float t = at - static_cast< float >( i );
   return pts[i].trackPoint + ( pts[i + 1].trackPoint - pts[i].trackPoint ) * t;
}

void WOTrackingRibbonBase::adjustTrackee( float percentage )
{
   const MGLTrackingRibbon* r = getRibbonModel();
   if( trackee == nullptr || r == nullptr || r->getTrackPoints().empty() )
      return;
   // getPositionAt does its own clamping, so the raw percentage can be passed here.
   trackee->setPosition( getPositionAt( percentage ) );
}

} // namespace Nyra

#pragma once
// The base of world objects that leave a trail (MGLTrackingRibbon) behind a
// tracked object and can play the object back along it.
#include <vector>
#include "MGLTrackingRibbon.h"
#include "Vector.h"
#include "WO.h"

namespace Nyra
{

// Holds the tracked object (not owned), the direction of gravity that banks
// the ribbon, and the ribbon model made by onCreate(). Track points go to
// the model; the completion (0 to 1) is the model's; adjustTrackee() puts the
// tracked object at a fraction of the recorded path. While IsTracking is
// false the subclasses' frame steps do nothing.
//
//    ribbon->addTrackPoint( TrackInfo( pos, groundPos, rollDeg ) );
//    ribbon->adjustTrackee( 0.5f );   // the trackee halfway along the points
class WOTrackingRibbonBase : public WO
{
public:
   ~WOTrackingRibbonBase() override = default;

   // ---- virtual operations added after WO's --------------------------------------------
   /// Empties the trail, sets the completion to 0 and keeps tracking on.
   virtual void reset();
   // ---- end of the virtual operations --------------------------------------------------

   /// The direction of gravity the ribbon is oriented by.
   Vector getGravityDirection() const { return gravityDirection; }
   WO* getTrackee() const { return trackee; }
   void setTrackee( WO* wo ) { trackee = wo; }
   /// Appends a point to the ribbon (nothing before onCreate()).
   void addTrackPoint( const TrackInfo& p );
   /// The ribbon's completion, 0 to 1 (0 before onCreate()).
   float getCompletionPercentage() const;
   /// Places the tracked object at that fraction of the path (clamped to 0..1),
   /// linearly between the neighbouring track points by point index. Nothing
   /// without a tracked object or track points.
   void adjustTrackee( float percentage );
   /// The position at that fraction of the path (clamped); (0, 0, 0) without points.
   Vector getPositionAt( float percentage ) const;
   MGLTrackingRibbon* getRibbonModel() const { return dynamic_cast< MGLTrackingRibbon* >( model ); }

   bool IsTracking = true; ///< false: the frame steps of subclasses do nothing

protected:
   /// `trackee`: the object followed (not owned); `g`: the gravity direction.
   WOTrackingRibbonBase( WO* trackee, const Vector& g ) : trackee( trackee ), gravityDirection( g ) {}
   /// Makes the ribbon model.
   void onCreate() override;
   using WO::onCreate;

   WO* trackee = nullptr;
   Vector gravityDirection;
};

} // namespace Nyra

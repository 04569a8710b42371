#pragma once
// The base of world objects that leave a trail behind a tracked object
// (MGLTrackingRibbon). So far only what the ribbon model needs of its owner:
// the direction of gravity, which banks the ribbon.
#include "Vector.h"
#include "WO.h"

namespace Nyra
{

class WOTrackingRibbonBase : public WO
{
public:
   ~WOTrackingRibbonBase() override = default;

   /// The direction of gravity the ribbon is oriented by.
   Vector getGravityDirection() const { return gravityDirection; }
   WO* getTrackee() const { return trackee; }

protected:
   /// `trackee`: the object followed (not owned); `g`: the gravity direction.
   WOTrackingRibbonBase( WO* trackee, const Vector& g ) : trackee( trackee ), gravityDirection( g ) {}

   WO* trackee = nullptr;
   Vector gravityDirection;
};

} // namespace Nyra

#pragma once
// WOWayPointDiscCurrentActor, a disc way point that the current actor sets off.
#include "WOWayPointDisc.h"

namespace Nyra
{

// A disc that fires when the application's current actor (the view's
// getActor()) passes through it. The plane's normal is the way point's
// normal direction. On firing the actor becomes the first activator, the
// firing is counted, the way point disarms and onTrigger runs (the disc
// base's unless overridden). It follows the actor while disarmed, so re-arming
// never fires on a step from before; without an actor it does nothing, and
// while held back by its prerequisites it does not follow the actor either.
// A new actor is measured from its own position, never from the last one's.
class WOWayPointDiscCurrentActor : public WOWayPointDisc
{
public:
   static WOWayPointDiscCurrentActor* New( const WayPointParametersBase& params, float radius );
   ~WOWayPointDiscCurrentActor() override;

   void onUpdateWO() override;

protected:
   WOWayPointDiscCurrentActor( const WayPointParametersBase& params, float radius );
};

} // namespace Nyra

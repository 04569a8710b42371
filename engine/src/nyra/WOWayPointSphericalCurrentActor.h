#pragma once
// WOWayPointSphericalCurrentActor, a spherical way point that also watches the current actor.
#include "WOWayPoint.h"

namespace Nyra
{

// A spherical zone whose frame step tests the application's current actor
// (the view's getActor()) between the camera and the activators: the camera
// first when useCamera is set, then the actor, then each activator in order;
// the first that meets the type's rule fires it. A missing actor is tested as
// a null object: it prints "NULL activator!\n" and counts as outside, so an
// inverse zone fires with a null first activator. Otherwise as
// WOWayPointSpherical (pause, prerequisites, global type, re-arm timer).
class WOWayPointSphericalCurrentActor : public WOWayPointSpherical
{
public:
   static WOWayPointSphericalCurrentActor* New( const WayPointParametersBase& params, float radius );
   ~WOWayPointSphericalCurrentActor() override;

   void onUpdateWO() override;
   /// Prints a reminder to override it.
   void onTrigger() override;

protected:
   WOWayPointSphericalCurrentActor( const WayPointParametersBase& params, float radius );
};

} // namespace Nyra

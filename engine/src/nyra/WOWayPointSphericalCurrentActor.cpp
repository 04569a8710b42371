/*
 * A spherical zone whose frame step is the shared trigger routine called with true; the spherical
 * base supplies the shape test. It is built through New, which runs onCreate on the fresh object.
 * Its onTrigger only prints a reminder, so a subclass supplies the action.
 */
#include "WOWayPointSphericalCurrentActor.h"

#include <iostream>

namespace Nyra
{

WOWayPointSphericalCurrentActor* WOWayPointSphericalCurrentActor::New( const WayPointParametersBase& params,
                                                                       float radius )
{
   auto* wp = new WOWayPointSphericalCurrentActor( params, radius );
   wp->onCreate();
   return wp;
}

WOWayPointSphericalCurrentActor::WOWayPointSphericalCurrentActor( const WayPointParametersBase& params,
                                                                  float radius )
   : WOWayPointSpherical( params, radius )
{
}

WOWayPointSphericalCurrentActor::~WOWayPointSphericalCurrentActor() = default;

void WOWayPointSphericalCurrentActor::onUpdateWO()
{
   // Replaces the spherical base's frame step wholesale; only the true argument differs from the
   // plain spherical zone.
   updateTrigger( true );
}

void WOWayPointSphericalCurrentActor::onTrigger()
{
   std::cout << "\n"
             << "This WOWayPointCurrentActor is a base class. onTrigger()\n"
             << "does NOT do anything. Inherit a from WOWayPoint\n"
             << "and overload virtual void onTrigger() to specify an action!"
             << "\n";
}

} // namespace Nyra

/*
 * Implements an axis-aligned box trigger zone. activate() tests an activator's position against
 * the box around the way point's position; firing, disarming and the choice of objects are left to
 * the base trigger rule. onCreate attaches the box model and puts it in the transparent render
 * order.
 */
#include "WOWayPointRPrism.h"

#include "MGLWayPointRPrism.h"

#include <iostream>

namespace Nyra
{

WOWayPointRPrism* WOWayPointRPrism::New( const WayPointParametersBase& params, Vector size )
{
   auto* wp = new WOWayPointRPrism( params, size );
   wp->onCreate();
   return wp;
}

WOWayPointRPrism::WOWayPointRPrism( const WayPointParametersBase& params, Vector size )
   : WOWayPointAbstract( params ), size( size )
{
}

WOWayPointRPrism::~WOWayPointRPrism() = default;

void WOWayPointRPrism::onCreate()
{
   model = new MGLWayPointRPrism( this );
   renderOrderType = roTRANSPARENT;
}

Vector WOWayPointRPrism::getSize() const
{
   return size;
}

bool WOWayPointRPrism::activate( WO* activator )
{
   if( activator == nullptr )
   {
      std::cout << "NULL activator!\n";
      return false;
   }
   const Vector p = activator->getPosition();
   const Vector c = getPosition();
   // Half the edge lengths bound each axis. With size (4,2,6) and centre (0,0,0), the bounds are
   // ±2, ±1, ±3: a point at x=1.9 is inside and one at x=2 is outside.
   const Vector h = size * 0.5f;
   // The comparisons are strict, so a size component of 0 makes the box contain no point at all.
   return c.x - h.x < p.x && p.x < c.x + h.x && c.y - h.y < p.y && p.y < c.y + h.y && c.z - h.z < p.z &&
          p.z < c.z + h.z;
}

void WOWayPointRPrism::onTrigger()
{
   std::cout << "\n"
             << "This WOWayPoint is a base class. onTrigger()\n"
             << "does NOT do anything. Inherit a from WOWayPoint\n"
             << "and overload virtual void onTrigger() to specify an action!"
             << "\n";
}

} // namespace Nyra

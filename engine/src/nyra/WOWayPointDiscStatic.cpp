/*
 * Fires for each activator whose step crosses the disc, using the normal set by setNormal. Entries
 * are aligned before the loop and refreshed after it. Unlike the base, it keeps no first activator
 * and never disarms.
 */
#include "WOWayPointDiscStatic.h"

#include <iostream>

namespace Nyra
{

WOWayPointDiscStatic* WOWayPointDiscStatic::New( const WayPointParametersBase& params, float radius )
{
   auto* wp = new WOWayPointDiscStatic( params, radius );
   wp->onCreate();
   return wp;
}

WOWayPointDiscStatic::WOWayPointDiscStatic( const WayPointParametersBase& params, float radius )
   : WOWayPointDisc( params, radius )
{
}

WOWayPointDiscStatic::~WOWayPointDiscStatic() = default;

void WOWayPointDiscStatic::onUpdateWO()
{
   if( !able || !prereqPolicy() )
      return;
   trackActivators();
   const Vector centre = getPosition();
   // onTrigger may change the list: index it afresh on every turn.
   for( size_t i = 0; i < activators.size(); ++i )
      if( WO* a = activators[i];
          a != nullptr && crossesDisc( normal, centre, radius, entryFor( i, a ), a->getPosition() ) )
      {
         ++triggered;
         onTrigger();
      }
   recordActivatorPositions();
}

void WOWayPointDiscStatic::onTrigger()
{
   std::cout << " Disc on Trigger, overload, please \n";
}

} // namespace Nyra

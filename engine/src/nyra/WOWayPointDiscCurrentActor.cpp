/*
 * Fires the disc when the view's current actor steps through it since the previous frame. Entry 0
 * of the remembered positions serves as the actor's previous position; a crossing records the
 * actor, counts, disarms and calls onTrigger.
 */
#include "WOWayPointDiscCurrentActor.h"

#include "GLView.h"

namespace Nyra
{

WOWayPointDiscCurrentActor* WOWayPointDiscCurrentActor::New( const WayPointParametersBase& params, float radius )
{
   auto* wp = new WOWayPointDiscCurrentActor( params, radius );
   wp->onCreate();
   return wp;
}

WOWayPointDiscCurrentActor::WOWayPointDiscCurrentActor( const WayPointParametersBase& params, float radius )
   : WOWayPointDisc( params, radius )
{
}

WOWayPointDiscCurrentActor::~WOWayPointDiscCurrentActor() = default;

void WOWayPointDiscCurrentActor::onUpdateWO()
{
   WO* actor = view != nullptr ? view->getActor() : nullptr;
   if( actor == nullptr )
      return;
   // This is a copy because onTrigger may change the entries. entryFor resets entry 0 for a new
   // actor, so that actor cannot fire on its first frame.
   const Vector previous = entryFor( 0, actor );
   if( able )
   {
      if( !prereqPolicy() )
         return;
      if( crossesDisc( getNormalDirection(), getPosition(), radius, previous, actor->getPosition() ) )
      {
         firstActivator = actor;
         ++triggered;
         disable();
         onTrigger();
      }
   }
   // onTrigger may have changed or deleted the actor: ask the view again.
   actor = view->getActor();
   // The position is stored even when disarmed, so arming later measures only steps taken from
   // then on.
   if( actor != nullptr )
      entryFor( 0, actor ) = actor->getPosition();
}

} // namespace Nyra

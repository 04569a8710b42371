/*
 * The offset is turned through the actor's current display matrix before it is added, so the
 * camera swings round as the actor turns.
 */
#include "CameraLockedRelative.h"

#include "CameraChaseCommon.h"

namespace Nyra
{

CameraLockedRelative::CameraLockedRelative( GLView* glView, HandlerMouseState* mouseHandler, const Vector& offest )
   : CameraLockedGlobal( glView, mouseHandler, offest )
{
}

void CameraLockedRelative::update()
{
   if( WO* actor = getActorToChase() )
      setPosition( actor->getPosition() + CameraChase::toActorFrame( *actor, offset ) );
}

} // namespace Nyra

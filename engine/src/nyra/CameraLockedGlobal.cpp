/*
 * Each update puts the camera at the chased actor's position plus a world-axis offset; orientation
 * is untouched.
 */
#include "CameraLockedGlobal.h"

namespace Nyra
{

CameraLockedGlobal::CameraLockedGlobal( GLView* glView, HandlerMouseState* mouseHandler, const Vector& offest )
   : Camera( glView, mouseHandler ), offset( offest )
{
}

void CameraLockedGlobal::update()
{
   if( WO* actor = getActorToChase() )
      setPosition( actor->getPosition() + offset );
}

} // namespace Nyra

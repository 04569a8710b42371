/*
 * Moves a camera toward a point offset from the view's current actor, covering the fraction
 * chaseSpeed of the gap each update, then turns it to face the actor. setOffset and setSpeed only
 * change state; the next update reads it.
 */
#include "CameraChaseActorSmoothLockedOffsetGlobal.h"

#include <algorithm>

#include "CameraChaseCommon.h"
#include "GLView.h"
#include "Model.h"

namespace Nyra
{

CameraChaseActorSmoothLockedOffsetGlobal::CameraChaseActorSmoothLockedOffsetGlobal( GLView* glView,
                                                                                    HandlerMouseState* mouseHandler )
   : Camera( glView, mouseHandler )
{
}

void CameraChaseActorSmoothLockedOffsetGlobal::setSpeed( float fractionPerFrame )
{
   chaseSpeed = std::clamp( fractionPerFrame, 0.0f, 1.0f );
}

void CameraChaseActorSmoothLockedOffsetGlobal::update()
{
   WO* actor = glView ? glView->getActor() : nullptr;
   if( !actor )
      return;
   const Vector a = actor->getPosition();
   const Vector target = a + CameraChase::toActorFrame( *actor, globalOffsetFromActor );
   const Vector p = getPosition();
   // With chaseSpeed 0.5 and a 10-unit gap, the camera moves 5 units now and 2.5 the next frame if
   // the target stays still.
   setPosition( p + ( target - p ) * chaseSpeed );
   Mat4 frame;
   // Aims from the newly set position; if lookGivenUpFrame fails, the previous frame is kept.
   if( CameraChase::lookGivenUpFrame( a - getPosition(), getNormalDirection(), frame ) )
      model->setDisplayMatrix( frame );
}

} // namespace Nyra

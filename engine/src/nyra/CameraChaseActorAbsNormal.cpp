/*
 * Places a camera behind an actor and ties it by a joint to the actor's centre, so the camera
 * moves with the actor. startCameraBehavior must run first: until the camera has a parent, is
 * locked to it and has a joint, update returns without doing anything. After that, each update
 * refreshes the joint and then aims the display frame from the camera toward the actor.
 */
#include "CameraChaseActorAbsNormal.h"

#include "CameraChaseCommon.h"
#include "Model.h"
#include "WOGJoint.h"

namespace Nyra
{

CameraChaseActorAbsNormal::CameraChaseActorAbsNormal( GLView* glView, HandlerMouseState* mouseHandler )
   : Camera( glView, mouseHandler )
{
}

void CameraChaseActorAbsNormal::startCameraBehavior()
{
   WO* actor = getActorToChase();
   if( !actor )
   {
      CameraChase::printNoActor( "CameraChaseActorAbsNormal cannot track NULL actor.\n" );
      return;
   }
   detachCameraFromWO();
   followParent( actor );
   const Vector l = actor->getLookDirection().normalizeMe();
   const float lx = CameraChase::actorExtents( *actor ).x;
   // The distance back along the look direction is -4 times the box length: an actor 2 units long
   // puts the camera 8 units behind it.
   setPosition( actor->getPosition() + l * ( -4.0f * lx ) );
   // The joint is anchored at the actor's centre only after the camera has been moved to its
   // starting place.
   attachCameraToWO( actor, actor->getPosition() );
   rotateAboutJoint_relY( -l.getPhi() );
   rotateAboutJoint_relZ( l.getTheta() );
}

void CameraChaseActorAbsNormal::update()
{
   if( !parentWorldObject || !isLockedWRTparent() || !joint )
      return;
   joint->updateJoint();
   Mat4 frame;
   // If uprightFrame fails, no frame is set and the last orientation stays.
   if( CameraChase::uprightFrame( parentWorldObject->getPosition() - getPosition(), frame ) )
      model->setDisplayMatrix( frame );
}

void CameraChaseActorAbsNormal::onMouseDown( const SDL_MouseButtonEvent& e )
{
   Camera::onMouseDown( e );
}

void CameraChaseActorAbsNormal::onMouseUp( const SDL_MouseButtonEvent& e )
{
   Camera::onMouseUp( e );
}

void CameraChaseActorAbsNormal::onMouseMove( const SDL_MouseMotionEvent& )
{
}

void CameraChaseActorAbsNormal::attachCameraToWO( WO* WOtoWatch, const Vector& globCoordOfIntersection )
{
   Camera::attachCameraToWO( WOtoWatch, globCoordOfIntersection );
}

} // namespace Nyra

/*
 * Keeps a camera at a fixed offset in an actor's frame and copies the actor's display matrix, so
 * the camera turns with the actor. The constructor sizes the offset from whatever actor it finds
 * then. startCameraBehavior turns offsetFromParent into relOffsetFromParentVec and makes the actor
 * the parent, and update repeats that placement every frame from parentWorldObject.
 * setCameraOffsetFromParent restarts the behaviour so a new distance takes effect.
 */
#include "CameraChaseActorRelNormal.h"

#include "CameraChaseCommon.h"
#include "Model.h"

namespace Nyra
{

CameraChaseActorRelNormal::CameraChaseActorRelNormal( GLView* glView, HandlerMouseState* mouseHandler )
   : Camera( glView, mouseHandler )
{
   // Without an actor there is no box to measure: the offset stays 1.
   if( WO* actor = getActorToChase() )
      offsetFromParent = -4.0f * CameraChase::actorExtents( *actor ).x;
}

void CameraChaseActorRelNormal::startCameraBehavior()
{
   WO* actor = getActorToChase();
   if( !actor )
   {
      CameraChase::printNoActor( "CameraChaseActorRelNormal cannot track NULL actor.\n" );
      return;
   }
   detachCameraFromWO();
   followParent( actor );
   // Only the X component comes from offsetFromParent; Y and Z are always 0.
   relOffsetFromParentVec = Vector( offsetFromParent, 0, 0 );
   setPosition( actor->getPosition() + CameraChase::toActorFrame( *actor, relOffsetFromParentVec ) );
   model->setDisplayMatrix( actor->getDisplayMatrix() );
}

void CameraChaseActorRelNormal::update()
{
   // Without a parent the camera is left exactly where it is.
   if( !parentWorldObject )
      return;
   setPosition( parentWorldObject->getPosition() + CameraChase::toActorFrame( *parentWorldObject, relOffsetFromParentVec ) );
   model->setDisplayMatrix( parentWorldObject->getDisplayMatrix() );
}

void CameraChaseActorRelNormal::setCameraOffsetFromParent( float distance )
{
   offsetFromParent = distance;
   // If the restart finds no actor, it prints and returns before relOffsetFromParentVec is
   // rebuilt, so the new distance is not used until a later successful start.
   startCameraBehavior();
}

void CameraChaseActorRelNormal::onMouseDown( const SDL_MouseButtonEvent& e )
{
   Camera::onMouseDown( e );
}

void CameraChaseActorRelNormal::onMouseUp( const SDL_MouseButtonEvent& e )
{
   Camera::onMouseUp( e );
}

void CameraChaseActorRelNormal::onMouseMove( const SDL_MouseMotionEvent& )
{
}

void CameraChaseActorRelNormal::attachCameraToWO( WO* WOtoWatch, const Vector& globCoordOfIntersection )
{
   Camera::attachCameraToWO( WOtoWatch, globCoordOfIntersection );
}

} // namespace Nyra

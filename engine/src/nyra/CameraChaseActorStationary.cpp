/*
 * Never moves the camera. Each update turns it to face an actor, using the horizontal-rotation
 * axis as the up hint, and startCameraBehavior is just one such update. attachCameraToWO prints a
 * refusal instead of attaching.
 */
#include "CameraChaseActorStationary.h"

#include <iostream>

#include "CameraChaseCommon.h"
#include "Model.h"

namespace Nyra
{

CameraChaseActorStationary::CameraChaseActorStationary( GLView* glView, HandlerMouseState* mouseHandler )
   : Camera( glView, mouseHandler )
{
}

void CameraChaseActorStationary::startCameraBehavior()
{
   update();
}

void CameraChaseActorStationary::update()
{
   // The actor is looked up again every frame, so a change of actor takes effect without a
   // restart.
   WO* actor = getActorToChase();
   if( !actor )
   {
      CameraChase::printNoActor( "CameraChaseActorStationary cannot track NULL actor.\n" );
      return;
   }
   Mat4 frame;
   // Only the display matrix changes here; the position is never set.
   if( CameraChase::lookGivenUpFrame( actor->getPosition() - getPosition(), axisOfHorizontalRotationViaMouseMotion,
                                      frame ) )
      model->setDisplayMatrix( frame );
}

void CameraChaseActorStationary::onMouseDown( const SDL_MouseButtonEvent& e )
{
   Camera::onMouseDown( e );
}

void CameraChaseActorStationary::onMouseUp( const SDL_MouseButtonEvent& e )
{
   Camera::onMouseUp( e );
}

void CameraChaseActorStationary::onMouseMove( const SDL_MouseMotionEvent& )
{
}

void CameraChaseActorStationary::attachCameraToWO( WO*, const Vector& )
{
   // Nothing is attached, so the camera keeps no parent and only turns in update.
   std::cout << "CamerChaseActorStationary only watches an actor. It does not follow it via\n"
             << "joint attachment. Use another CameraChase type to always watch and follow an actor\n.";
}

} // namespace Nyra

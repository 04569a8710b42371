/*
 * Chases an actor with a lag. A joint carries a target point rigidly with the actor; each update
 * lets the joint place the camera on that target, then moves the camera back to its smoothed
 * position, advanced part of the way toward the target. chaseModeCurCamPos carries that smoothed
 * position between frames. smoothChaseStep is the shared step that the watch-actor subclasses run
 * before setting their own orientation. The mouse wheel and middle click change the ratio that
 * step uses.
 */
#include "CameraChaseActorSmooth.h"

#include <SDL.h>
#include <cmath>
#include <iostream>
#include <numbers>

#include "CameraChaseCommon.h"
#include "Model.h"
#include "WOGJoint.h"

namespace Nyra
{

namespace
{
// The ratio restored by a middle click, also passed to the wheel step.
constexpr float kSmoothDefaultRatio = 0.03f;
}

CameraChaseActorSmooth::CameraChaseActorSmooth( GLView* glView, HandlerMouseState* mouseHandler )
   : Camera( glView, mouseHandler ), chaseModeCurCamPos( getPosition() )
{
}

void CameraChaseActorSmooth::startCameraBehavior()
{
   WO* actor = getActorToChase();
   if( !actor )
   {
      CameraChase::printNoActor( "CameraChaseActorSmooth (or decendant) cannot track NULL actor.\n" );
      return;
   }
   detachCameraFromWO();
   followParent( actor );
   // This is recorded before the move below, so the smoothing starts from where the camera was and
   // glides toward the target instead of jumping there.
   chaseModeCurCamPos = getPosition();
   const Vector l = actor->getLookDirection().normalizeMe();
   const float lx = CameraChase::actorExtents( *actor ).x;
   setPosition( actor->getPosition() + l * ( -4.0f * lx ) );
   attachCameraToWO( actor, actor->getPosition() );
   rotateAboutJoint_relZ( -l.getTheta() );
   rotateAboutJoint_relY( std::numbers::pi_v< float > / 8.0f );
   update();
}

bool CameraChaseActorSmooth::smoothChaseStep()
{
   if( !parentWorldObject || !isLockedWRTparent() || !joint )
      return false;
   joint->updateJoint();
   // Read straight after updateJoint, getPosition gives the joint-placed target, not the smoothed
   // position set in the previous frame.
   const Vector target = getPosition(); // the point that rides rigidly with the actor
   // With a ratio of 0.03, a camera 100 units from the target moves 3 units this frame, leaving
   // 97.
   chaseModeCurCamPos = chaseModeCurCamPos + ( target - chaseModeCurCamPos ) * chaseModeVelocityRatio;
   const float actorZ = parentWorldObject->getPosition().z;
   // The raised height is stored in the smoothed position, so this floor also carries into later
   // frames.
   if( actorZ > chaseModeCurCamPos.z )
      chaseModeCurCamPos.z = actorZ;
   setPosition( chaseModeCurCamPos );
   return true;
}

void CameraChaseActorSmooth::update()
{
   if( !smoothChaseStep() )
      return;
   const Vector a = parentWorldObject->getPosition();
   Mat4 frame;
   // The look target takes the actor's x and y but the camera's own height, so the look direction
   // is always horizontal.
   if( CameraChase::uprightFrame( Vector( a.x, a.y, chaseModeCurCamPos.z ) - chaseModeCurCamPos, frame ) )
      model->setDisplayMatrix( frame );
}

void CameraChaseActorSmooth::setChaseModeVelocityRatio( float percentOfDistanceToApproachActor )
{
   chaseModeVelocityRatio = percentOfDistanceToApproachActor;
}

float CameraChaseActorSmooth::getChaseModeVelocityRatio()
{
   return chaseModeVelocityRatio;
}

void CameraChaseActorSmooth::onMouseDown( const SDL_MouseButtonEvent& e )
{
   Camera::onMouseDown( e );
   if( e.button == SDL_BUTTON_MIDDLE )
      chaseModeVelocityRatio = kSmoothDefaultRatio;
}

void CameraChaseActorSmooth::onMouseUp( const SDL_MouseButtonEvent& e )
{
   Camera::onMouseUp( e );
}

void CameraChaseActorSmooth::onMouseWheelScroll( const SDL_MouseWheelEvent& e )
{
   Camera::onMouseWheelScroll( e );
   CameraChase::stepVelocityRatio( chaseModeVelocityRatio, e.y, kSmoothDefaultRatio );
}

void CameraChaseActorSmooth::onMouseMove( const SDL_MouseMotionEvent& )
{
}

void CameraChaseActorSmooth::attachCameraToWO( WO* WOtoWatch, const Vector& globCoordOfIntersection )
{
   Camera::attachCameraToWO( WOtoWatch, globCoordOfIntersection );
}

} // namespace Nyra

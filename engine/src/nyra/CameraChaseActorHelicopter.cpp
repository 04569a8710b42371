/*
 * Moves a camera around an actor on a tilted circle, one step per update, and points it at the
 * actor. paramTime is the only state kept between frames. startCameraBehavior resets it to 0, and
 * update advances it and wraps it at 2 pi.
 */
#include "CameraChaseActorHelicopter.h"

#include <cmath>
#include <numbers>

#include "CameraChaseCommon.h"

namespace Nyra
{

CameraChaseActorHelicopter::CameraChaseActorHelicopter( GLView* glView, HandlerMouseState* mouseHandler )
   : Camera( glView, mouseHandler )
{
}

void CameraChaseActorHelicopter::startCameraBehavior()
{
   if( !getActorToChase() )
   {
      CameraChase::printNoActor( "CameraChaseActorHelicopter cannot track NULL actor.\n" );
      return;
   }
   paramTime = 0;
}

void CameraChaseActorHelicopter::update()
{
   WO* actor = getActorToChase();
   if( !actor )
      return;
   constexpr float pi = std::numbers::pi_v< float >;
   paramTime += pi / 135.0f; // a turn every 270 frames
   // The angle goes back to exactly 0 rather than having 2 pi subtracted, so the overshoot (less
   // than one step) is dropped.
   if( paramTime >= 2.0f * pi )
      paramTime = 0;
   const float deltaX = std::cos( paramAngleAboveHorizon ) * paramRadius;
   const float maxZ = std::sin( paramAngleAboveHorizon ) * paramRadius;
   // At paramTime 0 the offset is (deltaX, 0, -maxZ): with radius 30 and tilt pi/8 that is about
   // (27.7, 0, -11.5), below the actor. At pi/2 it is (0, 30, 0), and at pi it is about (-27.7, 0,
   // 11.5). The distance from the actor stays 30 throughout.
   const Vector onCircle( std::cos( paramTime ) * deltaX, std::sin( paramTime ) * paramRadius,
                          -maxZ * std::cos( paramTime ) );
   const Vector a = actor->getPosition();
   setPosition( a + onCircle );
   setCameraLookAtPoint( a );
}

void CameraChaseActorHelicopter::onMouseDown( const SDL_MouseButtonEvent& e )
{
   Camera::onMouseDown( e );
}

void CameraChaseActorHelicopter::onMouseUp( const SDL_MouseButtonEvent& e )
{
   Camera::onMouseUp( e );
}

void CameraChaseActorHelicopter::onMouseMove( const SDL_MouseMotionEvent& )
{
}

void CameraChaseActorHelicopter::attachCameraToWO( WO*, const Vector& )
{
}

} // namespace Nyra

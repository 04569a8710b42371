/*
 * Chases an actor that becomes the camera's parent, without a joint. Each update picks a target,
 * either at an offset in the parent's frame or on an orbit while left Ctrl or left Alt is held. It
 * moves part of the way toward that target, lifts the result above the terrain when a grid is set,
 * and then faces the parent. startCameraBehavior sizes the offset and orbit radius from the
 * actor's box. onMouseMove only changes the orbit angles and radius, and update turns them into a
 * position.
 */
#include "CameraChaseActorSmoothWGS84.h"

#include <SDL.h>
#include <cmath>
#include <iostream>

#include "CameraChaseCommon.h"
#include "HandlerMouseState.h"
#include "Model.h"
#include "NyraKeyboardState.h"
#include "WOGridECEF.h"

namespace Nyra
{

namespace
{
// The ratio restored by a middle click, also used by the wheel step.
constexpr float kWGS84DefaultRatio = 0.06f;
// The orbit radius after a middle-click reset; a start uses the offset's X distance instead.
constexpr float kDefaultPivotRadius = 10.0f;
constexpr float kOrbitRatio = 0.75f;
} // namespace

CameraChaseActorSmoothWGS84::CameraChaseActorSmoothWGS84( GLView* glView, HandlerMouseState* mouseHandler )
   : Camera( glView, mouseHandler )
{
}

void CameraChaseActorSmoothWGS84::startCameraBehavior()
{
   WO* actor = getActorToChase();
   if( !actor )
   {
      CameraChase::printNoActor( "CameraChaseActorSmoothWGS84 (or decendant) cannot track NULL actor.\n" );
      return;
   }
   detachCameraFromWO();
   followParent( actor );
   const Vector ext = CameraChase::actorExtents( *actor );
   // An actor box of (2, 1, 1) gives an offset of (-8, 0, 2.5).
   offsetFromParent = Vector( -4.0f * ext.x, 0, 2.5f * ext.z );
   pivotPhiRad = 0;
   pivotThetaRad = 0;
   // With both angles at 0, holding an orbit key targets the point this far behind along the
   // actor's X axis. Unlike the start offset, that point has no height added.
   pivotRadius = std::fabs( -4.0f * ext.x );
   update();
}

void CameraChaseActorSmoothWGS84::update()
{
   WO* parent = parentWorldObject;
   if( !parent )
      return;
   const Vector pp = parent->getPosition();
   Vector target = pp + CameraChase::toActorFrame( *parent, offsetFromParent );
   float ratio = chaseModeVelocityRatio;
   if( isScancodeHeld( SDL_SCANCODE_LCTRL ) || isScancodeHeld( SDL_SCANCODE_LALT ) )
   {
      // The unit direction is turned by phi about Y, then by theta about Z. It is then put into
      // the parent's frame and scaled by -pivotRadius, so the target lies opposite that direction.
      Vector v = Vector( 1, 0, 0 ).rotate( Vector( 0, 1, 0 ), pivotPhiRad ).rotate( Vector( 0, 0, 1 ), pivotThetaRad );
      v = CameraChase::toActorFrame( *parent, v );
      target = pp + v * -pivotRadius;
      ratio = kOrbitRatio;
   }
   const Vector cam = getPosition();
   Vector p = cam + ( target - cam ) * ratio;

   if( grid )
   {
      // Positions are relative to centerOfWorldLLA. Adding it gives earth-centred coordinates,
      // which are converted to latitude, longitude and height for the terrain lookup.
      VectorD e = p.toVecD() + centerOfWorldLLA;
      VectorD lla = e.toWGS84fromECEF();
      const Vector llaF = lla.toVecS();
      if( grid->overTerrainLLA( llaF ) )
      {
         const float elevation = static_cast< float >( grid->getElevationAtLLA( llaF ) );
         // The lift happens only when the terrain is at or above the camera: the height becomes
         // elevation + 1, is converted back, and the world centre is subtracted again.
         if( elevation >= static_cast< float >( lla.z ) )
         {
            lla.z = elevation + 1.0;
            e = lla.toECEFfromWGS84() - centerOfWorldLLA;
            p = e.toVecS();
            std::cout << "Camera is below surface, moving it up...\n";
         }
      }
   }

   setPosition( p );
   Mat4 frame;
   // Looks from the final p, so any terrain lift is included; if no frame can be built, the
   // orientation stays as it was.
   if( CameraChase::lookGivenUpFrame( pp - p, axisOfHorizontalRotationViaMouseMotion, frame ) )
      model->setDisplayMatrix( frame );
}

void CameraChaseActorSmoothWGS84::setOffsetFromParent( const Vector& offset )
{
   offsetFromParent = offset;
}

Vector CameraChaseActorSmoothWGS84::getOffsetFromParent()
{
   return offsetFromParent;
}

void CameraChaseActorSmoothWGS84::setStayAboveTerrain( WOGridECEF* terrain, const VectorD& centerOfWorldInLLA )
{
   grid = terrain;
   // The watch's callback sets grid to null, after which update skips the terrain step.
   watchedGrid.reset( terrain, [this]( WO* ) { grid = nullptr; } );
   centerOfWorldLLA = centerOfWorldInLLA;
}

void CameraChaseActorSmoothWGS84::onMouseDown( const SDL_MouseButtonEvent& e )
{
   Camera::onMouseDown( e );
   // This reads the handler's button state after the base handler has run, not e.button.
   if( mouseHandler && mouseHandler->isMouseDownMiddleButton() )
   {
      std::cout << "Reset Cam velocity multiplier due to middle button click...\n";
      chaseModeVelocityRatio = kWGS84DefaultRatio;
      pivotThetaRad = 0;
      pivotPhiRad = 0;
      pivotRadius = kDefaultPivotRadius;
   }
}

void CameraChaseActorSmoothWGS84::onMouseUp( const SDL_MouseButtonEvent& e )
{
   Camera::onMouseUp( e );
}

void CameraChaseActorSmoothWGS84::onMouseWheelScroll( const SDL_MouseWheelEvent& e )
{
   Camera::onMouseWheelScroll( e );
   CameraChase::stepVelocityRatio( chaseModeVelocityRatio, e.y, kWGS84DefaultRatio );
}

void CameraChaseActorSmoothWGS84::onMouseMove( const SDL_MouseMotionEvent& )
{
   if( !parentWorldObject || !mouseHandler )
      return;
   const bool alt = isScancodeHeld( SDL_SCANCODE_LALT );
   if( !alt && !isScancodeHeld( SDL_SCANCODE_LCTRL ) )
      return;
   // The drag amounts come from the handler; the event argument is ignored.
   const float dx = static_cast< float >( mouseHandler->getMouseMotionDeltaX() );
   const float dy = static_cast< float >( mouseHandler->getMouseMotionDeltaY() );
   // With Alt held, Ctrl makes no difference: theta and radius change, phi does not.
   if( alt )
   {
      pivotThetaRad -= jointMouseMotionSensitivity * dx;
      // The radius scales by dy percent: a 10-pixel drag grows a radius of 20 to 22.
      pivotRadius += ( dy / 100.0f ) * pivotRadius;
   }
   else
      pivotPhiRad += jointMouseMotionSensitivity * dy;
}

void CameraChaseActorSmoothWGS84::attachCameraToWO( WO* WOtoWatch, const Vector& globCoordOfIntersection )
{
   Camera::attachCameraToWO( WOtoWatch, globCoordOfIntersection );
}

} // namespace Nyra

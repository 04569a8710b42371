/*
 * Free flying or orbiting for the camera. A left Alt click picks an object and attaches.
 * attachCameraToWO takes the orbit's azimuth and radius from where the camera already is. Mouse
 * motion then changes jointTheta, jointPhi and the distance factor, and update turns these, with
 * the joint's position, into a position and facing each frame. Releasing any button detaches, so
 * an orbit lasts as long as one held drag.
 */
#include "CameraStandard.h"

#include <SDL.h>
#include <iostream>
#include <optional>

#include "GLView.h"
#include "HandlerMouseState.h"
#include "Model.h"
#include "NyraKeyboardState.h"
#include "WOGJoint.h"

namespace Nyra
{

CameraStandard::CameraStandard( GLView* glView, HandlerMouseState* mouseHandler ) : Camera( glView, mouseHandler )
{
}

void CameraStandard::onMouseDown( const SDL_MouseButtonEvent& e )
{
   Camera::onMouseDown( e );
   if( !mouseHandler || !glView )
      return;
   // All three are needed to start an attach; otherwise the base handling above is all that
   // happens.
   if( !mouseHandler->isMouseDownLeftButtonMostRecent() || isLockedWRTparent() ||
       !isScancodeHeld( SDL_SCANCODE_LALT ) )
      return;
   // The picked object and coordinate are read back from glView after the pick.
   pickAtMouseDownPosition();
   WO* picked = glView->getLastSelectedWO();
   if( !picked )
   {
      std::cout << "User did NOT click on a WO... Cannot attach camera...\n";
      return;
   }
   attachToPick( picked, glView->getLastSelectedCoordinate() );
}

void CameraStandard::attachToPick( WO* picked, const std::optional< Vector >& coord )
{
   // A null object is ignored; an empty coordinate falls back to the object's position, so the
   // orbit centres on it.
   if( picked )
      attachCameraToWO( picked, coord ? *coord : picked->getPosition() );
}

void CameraStandard::onMouseUp( const SDL_MouseButtonEvent& e )
{
   Camera::onMouseUp( e );
   // Any button release ends the orbit, the right button included.
   if( isLockedWRTparent() )
      detachCameraFromWO();
}

void CameraStandard::onMouseWheelScroll( const SDL_MouseWheelEvent& e )
{
   Camera::onMouseWheelScroll( e );
}

void CameraStandard::orbitByMouseMotion( int deltaX, int deltaY )
{
   // Sensitivity is radians per pixel: 100 pixels at 0.0055 turn 0.55 radians, subtracted from the
   // angle.
   if( isScancodeHeld( SDL_SCANCODE_LCTRL ) )
      changeJointPhi( jointMouseMotionSensitivity * static_cast< float >( deltaY ) );
   else
   {
      changeJointTheta( jointMouseMotionSensitivity * static_cast< float >( deltaX ) );
      // The distance factor moves 1/100 per pixel; a deltaY of 50 adds 0.5.
      setDistFromJointToCam( getDistFromJointToCam() + static_cast< float >( deltaY ) / 100.0f );
   }
}

void CameraStandard::onMouseMove( const SDL_MouseMotionEvent& e )
{
   if( !mouseHandler )
   {
      Camera::onMouseMove( e ); // warns
      return;
   }
   // Left and right buttons are tested separately; while free, a left drag is base mouse look and
   // a right drag base flying.
   if( mouseHandler->isMouseDownLeftButton() )
   {
      if( !isOrbiting() )
         Camera::onMouseMove( e );
      else
         orbitByMouseMotion( mouseHandler->getMouseMotionDeltaX(), mouseHandler->getMouseMotionDeltaY() );
   }
   if( mouseHandler->isMouseDownRightButton() )
      Camera::onMouseMove( e );
}

void CameraStandard::attachCameraToWO( WO* WOtoWatch, const Vector& globCoordOfIntersection )
{
   Camera::attachCameraToWO( WOtoWatch, globCoordOfIntersection );
   // The base attach may leave no joint, and then no orbit state is set.
   if( !joint )
      return;
   // The camera's offset from the joint gives the radius and azimuth; elevation starts level. An
   // offset of length 5 makes jointRho 5.
   const Vector d = getPosition() - joint->getJointPosition();
   m.setMeToIdentity();
   jointTheta = d.getTheta();
   jointPhi = 0;
   jointRho = d.magnitude();
   // With the handler's zero deltas right after the press this sets the
   // distance factor to its own value: the orbit starts at the camera's distance.
   SDL_MouseMotionEvent still{};
   still.type = SDL_MOUSEMOTION;
   onMouseMove( still );
}

void CameraStandard::update()
{
   // Runs only while attached with a joint; a free camera keeps what the mouse handlers set.
   if( !parentWorldObject || !isLockedWRTparent() || !joint )
      return;
   const Vector j = joint->getJointPosition();
   // Radius is the start distance times the zoom factor: jointRho 5 and zoom 1.2 put the camera 6
   // out.
   const float r = jointZoomFactor * jointRho;
   const Vector v( r, 0, 0 );

   // Orbit frame: Z along the axis, X towards global +X flattened (+Y when the axis is X).
   Vector z = axisOfHorizontalRotationViaMouseMotion;
   // An axis of zero length falls back to world Z.
   if( isDegenerateDirection( z ) )
      z = Vector( 0, 0, 1 );
   z = z.normalizeMe();
   // An axis parallel to world X makes this cross product vanish, so Y is crossed instead.
   Vector y = z.crossProduct( Vector( 1, 0, 0 ) );
   if( isDegenerateDirection( y ) )
      y = z.crossProduct( Vector( 0, 1, 0 ) );
   y = y.normalizeMe();
   // x = y x z completes a right-handed frame with Z along the axis.
   const Vector x = y.crossProduct( z ).normalizeMe();
   m.setMeToIdentity();
   m.setX( x );
   m.setY( y );
   m.setZ( z );
   // The model's matrix serves as scratch. The orbit frame, turned by theta about its Z and then
   // phi about its Y, carries (r, 0, 0) out from the joint.
   model->setDisplayMatrix( m );
   model->rotateAboutRelZ( jointTheta );
   model->rotateAboutRelY( jointPhi );
   setPosition( j + model->transformVecThroughCurrentDisplayMatrix( v ) );

   // Face the point, up in the plane of the axis. Seen along the axis, the
   // orbit frame's Y (perpendicular to the axis) stands in for the cross product.
   Vector l = j - getPosition();
   // A camera sitting on the joint gets a tiny -X look, so normalising has a length.
   if( l.magnitudeSquared() < 0.001f )
      l.x = -0.001f;
   l = l.normalizeMe();
   Vector side = z.crossProduct( l );
   if( isDegenerateDirection( side ) )
      side = model->getRelYDir();
   side = side.normalizeMe();
   const Vector up = l.crossProduct( side ).normalizeMe();
   Mat4 facing;
   facing.setX( l );
   facing.setY( side );
   facing.setZ( up );
   // This replaces the scratch orbit matrix, so after each update the model holds the facing
   // frame.
   model->setDisplayMatrix( facing );
}

} // namespace Nyra

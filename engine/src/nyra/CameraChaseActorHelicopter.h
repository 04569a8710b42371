#pragma once
#include "Camera.h"

namespace Nyra
{

// Circles an actor (actorToWatch, else the view's current actor) once every
// 270 frames, always looking at it: a circle of paramRadius around the actor
// whose plane is tilted by paramAngleAboveHorizon about the Y axis, so the
// camera passes below the actor at the start of a turn and above it halfway.
// Never attached; it looks the actor up every frame and skips frames without one.
class CameraChaseActorHelicopter : public Camera
{
public:
   CameraChaseActorHelicopter( GLView* glView, HandlerMouseState* mouseHandler );

   /// One step along the circle, then looks at the actor.
   void update() override;
   /// Starts the circle again (prints when there is no actor).
   void startCameraBehavior() override;
   void onMouseDown( const SDL_MouseButtonEvent& e ) override;
   void onMouseUp( const SDL_MouseButtonEvent& e ) override;
   void onMouseMove( const SDL_MouseMotionEvent& e ) override;
   /// A circling camera is never attached.
   void attachCameraToWO( WO* WOtoWatch, const Vector& globCoordOfIntersection ) override;

   float getParamTime() const { return paramTime; }

protected:
   float paramTime = 0;                          ///< angle along the circle, radians in [0, 2 pi)
   float paramAngleAboveHorizon = 0.3926991f;    ///< tilt of the circle, radians (pi / 8)
   float paramRadius = 30;                       ///< world units
};

} // namespace Nyra

#pragma once
#include "Camera.h"

namespace Nyra
{

// Chases an actor (actorToWatch, else the view's current actor) on a joint:
// the start puts the camera four bounding-box lengths behind the actor and
// ties it to the actor's centre, so the camera rides with the actor's pose;
// each frame it then turns to look at the actor with an upright frame.
// A camera that found no actor prints so at start and then stands still.
class CameraChaseActorAbsNormal : public Camera
{
public:
   CameraChaseActorAbsNormal( GLView* glView, HandlerMouseState* mouseHandler );

   /// While tied to the actor: the joint places the camera, which then looks at the actor.
   void update() override;
   /// Behind the actor, tied to its centre by a joint.
   void startCameraBehavior() override;
   void onMouseDown( const SDL_MouseButtonEvent& e ) override;
   void onMouseUp( const SDL_MouseButtonEvent& e ) override;
   /// Mouse motion does not steer a chase camera.
   void onMouseMove( const SDL_MouseMotionEvent& e ) override;
   void attachCameraToWO( WO* WOtoWatch, const Vector& globCoordOfIntersection ) override;
};

} // namespace Nyra

#pragma once
#include "Camera.h"

namespace Nyra
{

// Stays where it is and turns every frame to look at an actor (actorToWatch,
// else the view's current actor), up along the horizontal-rotation axis.
// While there is no actor it prints so every frame. It refuses to be attached.
class CameraChaseActorStationary : public Camera
{
public:
   CameraChaseActorStationary( GLView* glView, HandlerMouseState* mouseHandler );

   /// Turns toward the actor (the orientation stays while the actor is
   /// straight above or below, or at the camera's position).
   void update() override;
   /// One update.
   void startCameraBehavior() override;
   void onMouseDown( const SDL_MouseButtonEvent& e ) override;
   void onMouseUp( const SDL_MouseButtonEvent& e ) override;
   void onMouseMove( const SDL_MouseMotionEvent& e ) override;
   /// Refuses with a message; nothing changes.
   void attachCameraToWO( WO* WOtoWatch, const Vector& globCoordOfIntersection ) override;
};

} // namespace Nyra

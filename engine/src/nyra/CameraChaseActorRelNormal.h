#pragma once
#include "Camera.h"

namespace Nyra
{

// Rides rigidly behind an actor (actorToWatch, else the view's current actor)
// and shares its orientation, so the camera's normal is the actor's own: the
// actor becomes the camera's parent (no joint) and every frame the camera
// sits at relOffsetFromParentVec in the actor's frame, (offsetFromParent, 0, 0).
// The offset is four bounding-box lengths behind the actor the camera finds
// when it is made; made without an actor it stays 1 until set.
class CameraChaseActorRelNormal : public Camera
{
public:
   CameraChaseActorRelNormal( GLView* glView, HandlerMouseState* mouseHandler );

   /// At the offset in the parent's frame, with the parent's orientation.
   void update() override;
   /// The actor becomes the parent; the camera takes its place behind it.
   void startCameraBehavior() override;
   void onMouseDown( const SDL_MouseButtonEvent& e ) override;
   void onMouseUp( const SDL_MouseButtonEvent& e ) override;
   void onMouseMove( const SDL_MouseMotionEvent& e ) override;
   void attachCameraToWO( WO* WOtoWatch, const Vector& globCoordOfIntersection ) override;

   // ---- own virtual operations -------------------------------------------------------------
   /// offsetFromParent = distance (along the actor's X; negative is behind), then a new start.
   virtual void setCameraOffsetFromParent( float distance );

   float getCameraOffsetFromParent() const { return offsetFromParent; }
   const Vector& getRelOffsetFromParentVec() const { return relOffsetFromParentVec; }

protected:
   float offsetFromParent = 1;                ///< along the actor's X axis
   Vector relOffsetFromParentVec{ -5, 0, 0 }; ///< in the actor's frame; set by the start
};

} // namespace Nyra

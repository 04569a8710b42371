#pragma once
#include "Camera.h"

namespace Nyra
{

// Follows the view's current actor (never actorToWatch) at an offset given
// in the actor's frame, looking at the actor with the camera's own normal as
// the up hint. Each frame the camera covers chaseSpeed of the remaining
// distance to actor + offset: 1 keeps it exactly at the offset, smaller
// values trail smoothly, 0 holds it. Frames without a current actor leave it
// alone. It has no start of its own; mouse input is the base camera's, and
// update() overrides both every frame.
class CameraChaseActorSmoothLockedOffsetGlobal : public Camera
{
public:
   CameraChaseActorSmoothLockedOffsetGlobal( GLView* glView, HandlerMouseState* mouseHandler );

   /// One step toward actor + offset, then a look at the actor.
   void update() override;

   /// The offset in the actor's frame.
   void setOffset( const Vector& offsetFromActor ) { globalOffsetFromActor = offsetFromActor; }
   const Vector& getOffset() const { return globalOffsetFromActor; }
   /// The fraction of the gap covered per frame, kept within [0, 1] (more
   /// than 1 would overshoot the target every frame).
   void setSpeed( float fractionPerFrame );
   float getSpeed() const { return chaseSpeed; }

protected:
   Vector globalOffsetFromActor{ 0, 0, 0 }; ///< in the actor's frame
   float chaseSpeed = 0.03f;                ///< fraction of the gap covered per frame
};

} // namespace Nyra

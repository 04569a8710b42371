#pragma once
#include "Camera.h"

namespace Nyra
{

// Rides at a fixed offset from an actor (actorToWatch, else the view's
// current actor, looked up every frame), in world axes, and never turns by
// itself: the camera keeps the orientation it was given, and the base mouse
// look turns it. Frames without an actor leave it where it is.
class CameraLockedGlobal : public Camera
{
public:
   CameraLockedGlobal( GLView* glView, HandlerMouseState* mouseHandler, const Vector& offest );

   /// Position = actor position + offset.
   void update() override;

   void setOffset( const Vector& offsetFromActor ) { offset = offsetFromActor; }
   const Vector& getOffset() const { return offset; }

protected:
   Vector offset; ///< the camera's position relative to the actor
};

} // namespace Nyra

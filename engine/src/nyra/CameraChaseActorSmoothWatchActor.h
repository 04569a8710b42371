#pragma once
#include "CameraChaseActorSmooth.h"

namespace Nyra
{

// CameraChaseActorSmooth that looks at the actor's centre, pitching as
// needed, with an upright frame (its up stays in the vertical plane).
class CameraChaseActorSmoothWatchActor : public CameraChaseActorSmooth
{
public:
   CameraChaseActorSmoothWatchActor( GLView* glView, HandlerMouseState* mouseHandler );

   /// The smoothed step, then a look at the actor's centre.
   void update() override;
};

} // namespace Nyra

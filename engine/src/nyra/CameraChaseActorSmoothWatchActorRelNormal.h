#pragma once
#include "CameraChaseActorSmoothWatchActor.h"

namespace Nyra
{

// CameraChaseActorSmoothWatchActor whose up direction follows the actor's own
// normal: the camera looks at the actor's centre and banks with the actor.
class CameraChaseActorSmoothWatchActorRelNormal : public CameraChaseActorSmoothWatchActor
{
public:
   CameraChaseActorSmoothWatchActorRelNormal( GLView* glView, HandlerMouseState* mouseHandler );

   /// The smoothed step, then a look at the actor's centre with the actor's
   /// normal as the up hint (kept as it was while the look runs along that normal).
   void update() override;
};

} // namespace Nyra

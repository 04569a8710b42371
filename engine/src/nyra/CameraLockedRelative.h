#pragma once
#include "CameraLockedGlobal.h"

namespace Nyra
{

// CameraLockedGlobal whose offset is in the actor's own axes: the camera's
// position turns with the actor, its orientation does not.
class CameraLockedRelative : public CameraLockedGlobal
{
public:
   CameraLockedRelative( GLView* glView, HandlerMouseState* mouseHandler, const Vector& offest );

   /// Position = actor position + offset turned by the actor's orientation.
   void update() override;
};

} // namespace Nyra

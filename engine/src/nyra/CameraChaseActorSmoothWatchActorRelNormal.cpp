/*
 * After the shared smoothed step, builds the camera frame directly. X looks at the actor, Y is the
 * actor's normal crossed with X, and Z completes a right-handed frame, so the camera banks with
 * the actor.
 */
#include "CameraChaseActorSmoothWatchActorRelNormal.h"

#include "CameraChaseCommon.h"
#include "Model.h"

namespace Nyra
{

CameraChaseActorSmoothWatchActorRelNormal::CameraChaseActorSmoothWatchActorRelNormal(
   GLView* glView, HandlerMouseState* mouseHandler )
   : CameraChaseActorSmoothWatchActor( glView, mouseHandler )
{
}

void CameraChaseActorSmoothWatchActorRelNormal::update()
{
   if( !smoothChaseStep() )
      return;
   const Vector toActor = parentWorldObject->getPosition() - chaseModeCurCamPos;
   const Vector normal = parentWorldObject->getModel()->getNormalDirection();
   // Zero-length vectors cannot be normalised, so in those frames the last orientation is kept.
   if( isDegenerateDirection( toActor ) || isDegenerateDirection( normal ) )
      return;
   const Vector l = toActor.normalizeMe();
   // For example, normal (0,0,1) and look (1,0,0) give Y = (0,1,0), and then Z = (0,0,1).
   const Vector y = normal.normalizeMe().crossProduct( l );
   if( isDegenerateDirection( y ) )
      return; // looking along the actor's normal: no up to take
   const Vector z = l.crossProduct( y );
   Mat4 frame;
   frame.setX( l );
   frame.setY( y );
   frame.setZ( z );
   model->setDisplayMatrix( frame );
}

} // namespace Nyra

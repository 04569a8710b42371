/*
 * Reuses the smoothed step of CameraChaseActorSmooth, then aims from the smoothed position at the
 * actor's centre, so the camera pitches instead of looking level. If the frame fails, the old
 * orientation stays.
 */
#include "CameraChaseActorSmoothWatchActor.h"

#include "CameraChaseCommon.h"
#include "Model.h"

namespace Nyra
{

CameraChaseActorSmoothWatchActor::CameraChaseActorSmoothWatchActor( GLView* glView,
                                                                    HandlerMouseState* mouseHandler )
   : CameraChaseActorSmooth( glView, mouseHandler )
{
}

void CameraChaseActorSmoothWatchActor::update()
{
   if( !smoothChaseStep() )
      return;
   Mat4 frame;
   if( CameraChase::uprightFrame( parentWorldObject->getPosition() - chaseModeCurCamPos, frame ) )
      model->setDisplayMatrix( frame );
}

} // namespace Nyra

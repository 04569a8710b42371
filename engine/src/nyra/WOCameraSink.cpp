/*
 * Renders the world from a camera, reached through a pointer to a camera pointer, into a frame
 * buffer object each time the summed physics time passes a period. New() constructs the object,
 * then calls onCreate(). onCreate() makes the MGLCameraSink model and takes that model's own
 * target as fbo, so a target exists before the first tick. Each physics tick adds the physics time
 * step and renders once the sum is past the period. A client-side update does the same, because it
 * forwards to the physics tick.
 */
#include "WOCameraSink.h"
#include <fmt/core.h>
#include "Camera.h"
#include "GLView.h"
#include "ManagerGLView.h"
#include "ManagerSDLTime.h"
#include "ManagerWindowing.h"
#include "NyraFrameBufferObject.h"
#include "NyraGLRenderer.h"
#include "NyraUtil_string.h"

namespace Nyra
{

WOCameraSink* WOCameraSink::New( Camera** source, WorldList* lst, unsigned int timer, float width, float height )
{
   WOCameraSink* wo = new WOCameraSink( source, lst, timer );
   wo->onCreate( width, height );
   return wo;
}

WOCameraSink::WOCameraSink( Camera** source, WorldList* lst, unsigned int timer )
   : timer( timer ), source( source ), lst( lst )
{
}

void WOCameraSink::onCreate( float width, float height )
{
   MGLCameraSink* sink = MGLCameraSink::New( this, width, height );
   model = sink;
   fbo = sink->getOwnFbo();
}

void WOCameraSink::onClientSideUpdateWO()
{
   onPhysicsEngineTick();
}

void WOCameraSink::onPhysicsEngineTick()
{
   // With a timer of 100 and steps of 30, the sum runs 30, 60, 90, 120, so the fourth step
   // renders; 100 alone would not, because the test is strict.
   internalTimer += ManagerSDLTime::getTimeSinceLastPhysicsIteration();
   if( internalTimer > timer )
   {
      renderToFbo();
      // The sum is set to zero rather than reduced by timer, so the excess (20 in that example) is
      // dropped from the next period.
      internalTimer = 0;
   }
   WO::onPhysicsEngineTick();
}

void WOCameraSink::renderToFbo()
{
   if( fbo == nullptr )
   {
      fmt::print( "WARNING: {:s}: Camera sink {:d} has no frame buffer object, skipping its render...\n",
                  NYRA_FILE_LINE_STR, getID() );
      return;
   }
   // The camera pointer is read anew at every render, so a replaced camera is followed; a null
   // source is treated as having no camera.
   Camera* cam = source ? *source : nullptr;
   GLView* view = ManagerGLView::peekGLView();
   NyraGLRendererBase* renderer = view ? view->getGLRenderer() : nullptr;
   WorldContainer* world = view ? view->getWorldContainer() : nullptr;
   if( cam == nullptr || renderer == nullptr || world == nullptr )
   {
      fmt::print( "WARNING: {:s}: Camera sink {:d} has no camera, renderer or world, skipping its render...\n",
                  NYRA_FILE_LINE_STR, getID() );
      return;
   }

   // The camera draws the whole target, at the target's aspect, for this render only.
   const CameraViewport viewport = cam->getCameraViewportCopy();
   const float aspect = cam->getCameraAspectRatioWidthToHeight();
   CameraViewport full = viewport;
   full.setLowerLeftCorner( 0, 0 );
   full.setSize( fbo->getWidthPixels(), fbo->getHeightPixels() );
   // The viewport and aspect must match the target while drawing, or the picture takes the
   // camera's window layout; both saved copies are put back after the unbind.
   cam->setCameraViewport( full );
   cam->setCameraAspectRatioWidthToHeight( static_cast< float >( fbo->getWidthPixels() ) /
                                           static_cast< float >( fbo->getHeightPixels() ) );

   // The flag is set only around bind, render and unbind, so isRenderingToFbo() is true exactly
   // while the draw calls run.
   renderingToFbo = true;
   fbo->bind();
   if( ManagerWindowing::usingStereoscopicRendering() )
      renderer->renderStereo( *cam, *world );
   else
      renderer->renderSingular( *cam, *world );
   fbo->unbind( true );
   renderingToFbo = false;

   cam->setCameraViewport( viewport );
   cam->setCameraAspectRatioWidthToHeight( aspect );
}

} // namespace Nyra

#pragma once
// WOCameraSink, an object that renders the world from another camera into a
// frame buffer object at a fixed period and shows the picture on a screen.
#include <cstdint>
#include "MGLCameraSink.h"
#include "WO.h"

namespace Nyra
{

class Camera;
class NyraFrameBufferObject;
class WorldList;

// Once its period has passed (strictly), a physics step renders the
// application's world container through the application's renderer, as seen
// by the camera *source, into the sink's frame buffer object, then
// regenerates the target's mipmaps. `source` is the address of a camera
// pointer, read at every render, so the sink follows a camera that is
// replaced (GLView::getCameraPtrPtr() follows the main camera). For that
// render the camera's viewport and aspect are set to the target's size, and
// restored afterwards. The model (MGLCameraSink) makes the target and shows
// it; setFbo() points the sink at another one (not owned). Without a target
// or camera the render is skipped with a warning.
//
//    WOCameraSink* s = WOCameraSink::New( &rearCam, worldLst, 100, 4, 3 );   // every 100 ms
class WOCameraSink : public WO
{
public:
   static WOCameraSink* New( Camera** source, WorldList* lst, unsigned int timer, float width, float height );
   ~WOCameraSink() override = default;

   void onPhysicsEngineTick() override;
   // ---- virtual operations added after WO's --------------------------------------------
   /// Runs onPhysicsEngineTick().
   virtual void onClientSideUpdateWO();

protected:
   virtual void onCreate( float width, float height );
   // ---- end of the virtual operations --------------------------------------------------
   using WO::onCreate;
   WOCameraSink( Camera** source, WorldList* lst, unsigned int timer );

public:
   /// The target rendered into: the model's own unless setFbo() gave another.
   NyraFrameBufferObject* getFbo() const { return fbo; }
   /// Renders into `target` from now on (not owned; null stops the renders, with a warning).
   void setFbo( NyraFrameBufferObject* target ) { fbo = target; }
   MGLCameraSink* getSinkModel() const { return static_cast< MGLCameraSink* >( model ); }
   uint32_t getInternalTimer() const { return internalTimer; }
   uint32_t getTimer() const { return timer; }
   WorldList* getWorldList() const { return lst; }
   /// True while the sink renders into its target.
   bool isRenderingToFbo() const { return renderingToFbo; }

protected:
   /// The render of one period into the target.
   void renderToFbo();

   uint32_t internalTimer = 0;
   uint32_t timer = 0;                  ///< render period, ms
   NyraFrameBufferObject* fbo = nullptr; ///< not owned
   Camera** source = nullptr;
   WorldList* lst = nullptr;            ///< stored only
   bool renderingToFbo = false;
};

} // namespace Nyra

#pragma once
// The registry of the world's lights and their publication to the GPU.
#include "GLSLUniformBlockT.h"
#include "NyraGLTypes.h"
#include <cstddef>
#include <memory>
#include <vector>

namespace Nyra
{

class Camera;
class WOLight;

// Every WOLight registers itself here when it is made and leaves when it is
// destroyed. Once per scene pass the renderer publishes the visible lights:
// on a 3.2+ context into the uniform block "LightInfo" (binding 1, at most
// eight lights, positions in eye space), on an older context through the
// fixed-function lights GL_LIGHT0 + i. All members are static; main thread
// only (the renderer reads the registry in the same frame).
class ManagerLight
{
public:
   ManagerLight() = delete;

   /// Makes the "LightInfo" block on a 3.2+ context; sets the global ambient
   /// colour to (0.3, 0.3, 0.3, 1). The registry is left as it is.
   static void init();
   /// Empties the registry and deletes the block; init() may run again after.
   static void shutdown();

   /// Appends the light and gives it the next light number (the first gets 0).
   static void registerLight( WOLight* light );
   /// Takes a light out of the registry and of the last publication (its
   /// destructor calls this). An emptied registry numbers from 0 again.
   static void deregisterLight( WOLight* light );
   /// Forgets every light (they are not deleted); the numbering starts again.
   static void clearAllLights();

   /// Stored; reaches the GPU at the next synchronizeLights.
   static void setGlobalAmbientLight( const nyraColor4f& color ) { globalAmbientColor = color; }
   static const nyraColor4f& getGlobalAmbientLight() { return globalAmbientColor; }

   /// The registered lights in registration order, visible or not.
   static const std::vector< WOLight* >& getLights() { return lights; }
   static size_t getNumLightsTotal() { return lights.size(); }
   /// The lights published by the last synchronizeLights (on a 3.2+ context at most eight).
   static int getNumLightsOn();
   /// The light number given last; -1 when none.
   static int getLastLightNumber() { return numLights; }

   /// Publishes the visible lights, seen by `camera`, for the coming pass.
   static void synchronizeLights( const Camera& camera );
   /// Older contexts: re-issues position, colours and attenuations of every
   /// visible light, so the fixed-function path takes the positions into the
   /// eye space of the model-view matrix loaded now.
   static void syncLightPositionsFromWOToOpenGL();

   /// The "LightInfo" block (3.2+ contexts after init), else null.
   static GLSLUniformBlockT< GLSLUniformBlockLightInfo >* getUniformBlockLightInfo()
   {
      return uniformBlockLightInfoGL32.get();
   }
   /// How many fixed-function lights the current context drives (GL_MAX_LIGHTS);
   /// 0 without a compatibility context.
   static int getMaxFixedFunctionLights();

private:
   static void synchronizeLightsGL32( const Camera& camera );
   static void synchronizeLightsCompatibility();

   inline static std::vector< WOLight* > lights;
   inline static int numLights = -1;
   inline static nyraColor4f globalAmbientColor{ 1.0f, 1.0f, 1.0f, 1.0f };
   inline static std::unique_ptr< GLSLUniformBlockT< GLSLUniformBlockLightInfo > > uniformBlockLightInfoGL32;
};

} // namespace Nyra

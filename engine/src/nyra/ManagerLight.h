#pragma once
// The registered lights of the world. So far only the list and its size,
// which the materials consult; the lights themselves come with the scene graph.
#include <vector>

namespace Nyra
{

class Camera;
class WOLight;

class ManagerLight
{
public:
   ManagerLight() = delete;

   /// Start-up: nothing is registered yet; a reset starts again here.
   static void init() {}
   /// Tear-down: forgets every registered light.
   static void shutdown() { lights.clear(); }

   /// The registered lights in registration order.
   static std::vector< WOLight* >& getLights() { return lights; }
   /// Their number (0 when none).
   static unsigned int getNumLightsTotal() { return static_cast< unsigned int >( lights.size() ); }
   /// Fills the light block for the camera; nothing to fill until lights exist.
   static void synchronizeLights( const Camera& ) {}
   /// Re-issues the light positions to the fixed-function path; nothing to issue until lights exist.
   static void syncLightPositionsFromWOToOpenGL() {}

private:
   inline static std::vector< WOLight* > lights;
};

} // namespace Nyra

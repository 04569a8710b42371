#pragma once

namespace Nyra
{

class Camera;
class IndexedGeometryAxes;

// The world axes gizmo at the origin (red X, green Y, blue Z). Static only:
// the application object makes `axes` at start-up and deletes it at
// shut-down; the renderer calls showAxes once per frame while isVisible is set.
class Axes
{
public:
   Axes() = delete;
   /// Draws `axes` (when made) with the camera's projection and view.
   static void showAxes( const Camera& cam );

   inline static bool isVisible = true;
   inline static IndexedGeometryAxes* axes = nullptr;

protected:
   /// Through the default indexed-geometry lines shader.
   static void showAxesGL32( const Camera& cam );
   /// With the current fixed-function matrices; leaves texturing and lighting off.
   static void showAxesCompatibility( const Camera& cam );
};

} // namespace Nyra

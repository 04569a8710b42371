#pragma once
// MGLRadarSignalPropagation: a translucent blue sphere of radius 5 (a radar's
// reach) drawn as triangles, a line loop or points; the slice and stack counts
// can be changed at run time, rebuilding the sphere. A sphere that cannot be
// made (fewer than 2 slices or stacks) draws nothing. Blending is left to the
// caller. Drawn with the fixed-function pipeline: it needs a compatibility
// context and draws nothing on a core one. Picked as its box (10 x 10 x 10).
//
//    auto* radar = new MGLRadarSignalPropagation( wo );
//    radar->toggleRenderMode();   // line loop
#include <cstdint>
#include "MGL.h"

namespace Nyra
{

class IndexedGeometrySphere;

class MGLRadarSignalPropagation : public MGL
{
public:
   explicit MGLRadarSignalPropagation( WO* parentWO );
   ~MGLRadarSignalPropagation() override;
   MGLRadarSignalPropagation( const MGLRadarSignalPropagation& ) = delete;
   MGLRadarSignalPropagation& operator=( const MGLRadarSignalPropagation& ) = delete;

   void render( const Camera& cam ) override;

   /// Triangles, line loop, points, triangles, ...
   void toggleRenderMode();
   // Each changes a count by one (a decrement stops at 0) and rebuilds the sphere.
   void incNumSlices();
   void incNumStacks();
   void decNumSlices();
   void decNumStacks();

   uint32_t getRenderMode() const { return renderMode; }
   /// GL_TRIANGLES, GL_LINE_LOOP or GL_POINTS for the render mode.
   GLenum getPrimitive() const;
   uint32_t getNumSlices() const { return numSlices; }
   uint32_t getNumStacks() const { return numStacks; }
   /// Null when the counts make no sphere.
   IndexedGeometrySphere* getSphere() { return sphere; }

protected:
   void rebuildSphere();

   uint32_t renderMode = 0; ///< 0 triangles, 1 line loop, 2 points
   uint32_t numSlices = 16;
   uint32_t numStacks = 16;
   IndexedGeometrySphere* sphere = nullptr; ///< owned
};

} // namespace Nyra

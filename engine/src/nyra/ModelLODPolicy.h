#pragma once
// Level-of-detail hook of a Model. While a model holds an enabled policy,
// Model::render hands the drawing of its meshes to renderWithLOD (the box and
// octree overlays and the blending and depth-write state stay with the
// model); picking never consults it. The engine ships no policy: derive one,
// and hand it to Model::setModelLODPolicy, which takes ownership.
#include <set>
#include "Mat4.h"

namespace Nyra
{

class Camera;
class ModelMesh;

class ModelLODPolicy
{
public:
   explicit ModelLODPolicy( bool enabled = true ) : enabled( enabled ) {}
   virtual ~ModelLODPolicy() = default;
   /// Draws what the policy chooses of the model with its matrices; may use or
   /// fill the model's visible-mesh set.
   virtual void renderWithLOD( std::set< ModelMesh* >& visibleMeshes, const Mat4& modelMatrix,
                               const Mat4& normalMatrix, const Camera& cam ) = 0;

   bool isEnabled() const { return enabled; }
   void isEnabled( bool b ) { enabled = b; }

protected:
   bool enabled = true;
};

} // namespace Nyra

#pragma once
// The level-of-detail policy that lets each mesh of a model be drawn by its
// current LOD (ModelMeshLOD) while the mesh asks for it
// (ModelMesh::isUsingCurrentLOD( true )); the other meshes draw as usual.
// Before a LOD is drawn it gets onFullUpdateLOD() when it asked for one
// (ModelMeshLOD::requestFullUpdate, pending at its creation), else
// onUpdateLOD(). The GL matrices, viewport and frame buffer are the same
// after a full update as before it. Hand it to Model::setModelLODPolicy.
#include "ModelLODPolicy.h"

namespace Nyra
{

class Model;

class ModelLODPolicyMeshLOD : public ModelLODPolicy
{
public:
   /// `model`: the model the policy is handed to (not owned).
   explicit ModelLODPolicyMeshLOD( Model* model, bool enabled = true ) : ModelLODPolicy( enabled ), model( model ) {}

   /// Draws the meshes of the visible-mesh set when it holds any (and empties
   /// it), else every mesh of the model's data.
   void renderWithLOD( std::set< ModelMesh* >& visibleMeshes, const Mat4& modelMatrix, const Mat4& normalMatrix,
                       const Camera& cam ) override;

private:
   void renderMesh( ModelMesh* mesh, const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam );

   Model* model = nullptr;
};

} // namespace Nyra

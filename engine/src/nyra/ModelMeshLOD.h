#pragma once
// A level of detail of a mesh: something drawn in the mesh's place (an
// impostor, a coarser mesh). The mesh owns its LODs: it deletes them with
// itself, and a copy of the mesh owns the duplicates cloneMe() made for it,
// which it points at itself. A ModelLODPolicyMeshLOD on the mesh's model
// draws the current LOD of each mesh that asks for it
// (ModelMesh::isUsingCurrentLOD( true )) and drives its updates.

namespace Nyra
{

class Camera;
class ModelMesh;

class ModelMeshLOD
{
public:
   explicit ModelMeshLOD( ModelMesh* mesh = nullptr ) : mesh( mesh ) {}
   ModelMeshLOD( const ModelMeshLOD& ) = default;
   ModelMeshLOD& operator=( const ModelMeshLOD& ) = default;
   virtual ~ModelMeshLOD() = default;

   // ---- virtual operations, in their fixed order -----------------------------------
   /// The view changed: cheap per-frame adjustment.
   virtual void onUpdateLOD() {}
   /// Draws the level in the mesh's place. The model-view matrix holds the
   /// camera's view and the model's position (no orientation); the level
   /// places itself by the mesh's current offset. The base draws nothing.
   virtual void render( const Camera& ) {}
   /// The level must be remade (for example its picture re-rendered).
   virtual void onFullUpdateLOD() {}
   /// A new duplicate on the same mesh, owned by the caller.
   virtual ModelMeshLOD* cloneMe() const { return new ModelMeshLOD( *this ); }
   // ---- end of the virtual operations ------------------------------------------------

   ModelMesh* getModelMesh() const { return mesh; }
   /// The mesh a duplicate belongs to (a mesh copy points its duplicates at itself).
   void setModelMesh( ModelMesh* m ) { mesh = m; }
   /// Asks the policy for onFullUpdateLOD() before the next draw.
   void requestFullUpdate( bool b = true ) { fullUpdatePending = b; }
   bool isFullUpdatePending() const { return fullUpdatePending; }

protected:
   ModelMesh* mesh = nullptr; ///< not owned
   bool fullUpdatePending = true;
};

} // namespace Nyra

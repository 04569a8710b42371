#pragma once
// The data of one loaded model file: its meshes, the composite vertex and
// index lists of all meshes together with the way back from a composite
// index to (mesh, local index), a composite tangent list and the box of the
// whole model. The model cache keeps one as the master; every Model gets a
// copy whose meshes (and materials) are copies and whose per-mesh data is
// the master's.
#include <GL/glew.h>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "BoundingBox.h"
#include "Mat4.h"
#include "ModelDataSharedID.h"
#include "NyraBimap.h"
#include "Vector.h"

namespace Nyra
{

class Camera;
class ModelMesh;

class ModelDataShared
{
public:
   using SizePair = std::pair< size_t, size_t >;
   using IndexAlias = NyraBimap< std::pair< SizePair, SizePair >, std::pair< SizePair, SizePair > >;

   ModelDataShared();
   /// Stores a copy of each mesh (the caller keeps its own), then builds the
   /// composite lists and the box. Every mesh needs per-mesh data with a generator.
   explicit ModelDataShared( const std::vector< ModelMesh* >& meshes );
   /// Owns the given meshes, then builds the composite lists and the box.
   explicit ModelDataShared( std::vector< ModelMesh* >&& meshes );
   ModelDataShared( const ModelDataShared& toCopy );
   ModelDataShared& operator=( const ModelDataShared& m );

   /// Called by the model cache once per master after the GPU upload of all
   /// its meshes: builds the composite attribute lists.
   virtual void onAllContainedMeshesHaveBeenSentServerSide();
   /// Counts this copy out of the model cache, then deletes the meshes (never
   /// their per-mesh data, which the cache deletes with the master).
   virtual ~ModelDataShared();
   /// Every mesh in order.
   virtual void render( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam );
   virtual void renderSelection( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam, GLubyte red,
                                 GLubyte green, GLubyte blue );
   virtual void generateCompositeGenericAttributeLists();
   /// Appends each mesh's "tangent" attribute (three floats per vertex) to the
   /// composite tangent list, which is not cleared first.
   virtual void generateCompositeTangentList();
   /// A hook for derived model kinds.
   virtual void generateCompositeQuadricList() {}

   void setModelDataSharedID( const ModelDataSharedID& id ) { this->id = id; }
   const ModelDataSharedID& getModelDataSharedID() const { return id; }
   std::vector< ModelMesh* >& getModelMeshes() { return meshes; }
   const std::vector< ModelMesh* >& getModelMeshes() const { return meshes; }
   BoundingBox& getBoundingBox() { return bBox; }
   const BoundingBox& getBoundingBox() const { return bBox; }
   const std::vector< Vector >& getCompositeVertexList() const { return compositeVertexList; }
   const std::vector< uint32_t >& getCompositeIndexList() const { return compositeIndexList; }
   const std::vector< Vector >& getCompositeTangentList() const { return compositeTangentList; }
   const std::map< uint32_t, std::pair< uint32_t, uint32_t > >& getMapCompositeIndexToSubMeshIndex() const
   {
      return mapCompositeIndexToSubMeshIDandIndex;
   }
   IndexAlias& getIndexAlias() { return indexAlias; }
   const std::string& getFileName() const { return id.getFileName(); }
   Vector getInitialScaleFactor() const { return id.getScaleFactor(); }
   void destroyCompositeLists() {}

protected:
   ModelDataSharedID id;
   BoundingBox bBox;
   std::vector< ModelMesh* > meshes;
   std::vector< Vector > compositeVertexList;
   std::vector< uint32_t > compositeIndexList;
   std::map< uint32_t, std::pair< uint32_t, uint32_t > > mapCompositeIndexToSubMeshIDandIndex;
   std::vector< Vector > compositeTangentList;
   IndexAlias indexAlias;

private:
   void generate_composite_vertex_and_index_lists_and_bbox_dims();
   void deleteMeshes();
};

} // namespace Nyra

#pragma once
// One mesh of a model: its materials (skins), one of them active; a pointer
// to the per-mesh data that holds its geometry and GPU buffers (shared by
// every copy of the model, owned by the model cache); the box of its
// vertices; level-of-detail objects (owned); its offset from its model's
// centre. Copying a mesh clones its skins and LODs and shares its per-mesh data.
#include <GL/glew.h>
#include <string>
#include <vector>
#include "BoundingBox.h"
#include "Mat4.h"
#include "ModelMeshSkin.h"
#include "NyraGeometryOBB.h"
#include "Vector.h"

namespace Nyra
{

class Camera;
class Model;
class ModelMeshDataShared;
class ModelMeshLOD;
class WorldOctreeNode;

class ModelMesh
{
public:
   /// One default skin, no per-mesh data.
   ModelMesh();
   /// The skin becomes the only one; the box encloses the generator's vertices.
   /// Per-mesh data without a generator prints an error and ends the process.
   ModelMesh( ModelMeshSkin&& skin, ModelMeshDataShared* meshData );
   /// Skins cloned, per-mesh data shared, no parent model, offset zero.
   ModelMesh( const ModelMesh& toCopy );
   ModelMesh& operator=( const ModelMesh& m );
   /// Releases the skins and deletes the LOD objects; the per-mesh data stays.
   virtual ~ModelMesh();

   /// Binds the active skin, draws the per-mesh data with it and unbinds it
   /// (an invisible skin draws nothing); then the box when renderBBox is set.
   virtual void render( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam );
   /// The mesh in one flat colour for picking, whatever the skin's visibility.
   virtual void renderSelection( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam,
                                 GLubyte red, GLubyte green, GLubyte blue );

   ModelMeshDataShared* getMeshDataShared() { return meshData; }
   const ModelMeshDataShared* getMeshDataShared() const { return meshData; }
   ModelMeshSkin& getSkin();
   const ModelMeshSkin& getSkin() const;
   std::vector< ModelMeshSkin >& getSkins() { return skins; }
   /// Appends; the active skin stays the same.
   void addSkin( ModelMeshSkin&& skin );
   void useNextSkin();
   void usePreviousSkin();
   /// The given index, or the last one when it is out of range.
   void useSkinAtIndex( size_t skinIndex );
   size_t getSkinIndex() const { return skinIndex; }
   BoundingBox& getBoundingBox() { return bBox; }
   const BoundingBox& getBoundingBox() const { return bBox; }
   bool isRenderingBBox() const { return renderBBox; }
   void isRenderingBBox( bool b ) { renderBBox = b; }

   /// Stores the model (not null) and recomputes the offset from its centre.
   void setParentModel( Model* parentModel );
   Model* getParentModel() const { return parentModel; }
   /// Offset = centre of the mesh box - the parent model's position.
   void recomputeOffsetFromCenterOfParentModel();
   /// The stored offset; without a parent model it also prints a reminder.
   Vector getOriginalOffsetFromParentModel() const;
   void setOriginalOffsetFromParentModel( const Vector& offset ) { offsetFromCenterOfParentModel = offset; }
   /// The offset turned by the parent's current orientation.
   Vector getCurrentOffsetFromParentModel() const;
   /// The current offset plus the parent's position.
   Vector getCurrentPositionGlobal() const;
   /// The mesh box placed at the global position, along the parent's axes.
   NyraGeometryOBB getCurrentOBB() const;

   // Screen-space views of the mesh through a camera (screen x, y in pixels of
   // the camera's viewport from its lower-left corner, z the depth in [near, far]).
   /// The global position on screen and its perspective-divide scalar (clip w).
   void getScreenSpaceCoordinateOfCurrentPosition( Camera* cam, Vector& outWindowSpace,
                                                   float& outPerspectiveDivideScalar ) const;
   /// Width, height and depth range (always including 0) of the screen box of
   /// the current oriented box's corners. Optional outputs (null: skipped): the
   /// box centre on screen and its scalar, and the screen box's centre (z of the box centre).
   Vector getBillboardLxLyInScreenSpace( Camera* cam, Vector* outMeshCenterPtInScreenSpace,
                                         float* outMeshCenterPtPerspectiveDivideScalar,
                                         Vector* outCenterOfSSBBox ) const;
   /// The world vector from the screen box's corner of largest x and y to its
   /// corner of smallest x and y, at the box centre's depth; the optional
   /// output receives the screen box's centre in the world.
   Vector getBillboardLxLyInWorldSpace( Camera* cam, Vector* outBillboardCenterPosInWorldSpace ) const;

   /// Appends; the mesh owns the LOD from now on. The new LOD's index.
   size_t addLOD( ModelMeshLOD* lod );
   /// False (no change) when the index is not below the number of LODs.
   bool setCurrentLODIndex( size_t index );
   size_t getCurrentLODIndex() const { return currentLODIndex; }
   ModelMeshLOD* getCurrentLOD();
   const ModelMeshLOD* getCurrentLOD() const;
   std::vector< ModelMeshLOD* >& getLODs() { return lods; }
   /// true: start using the current LOD (false, no change, when it does not
   /// exist); false: stop. Returns whether the setting was made.
   bool isUsingCurrentLOD( bool startUsingLODAtMeshRender );
   bool isUsingCurrentLOD() const { return useLODAtRender; }

   WorldOctreeNode* getWorldOctreeNodeContainingThisMesh() const { return octreeNodeContainingThisMesh; }
   void setWorldOctreeNodeContainingThisMesh( WorldOctreeNode* node ) { octreeNodeContainingThisMesh = node; }
   const std::string& getDescription() const { return description; }
   void setDescription( const std::string& d ) { description = d; }

   /// Forwards to the per-mesh data with the active skin.
   void underSampleMeshWithFactor( int factor );

protected:
   void deleteLODs();

   bool renderBBox = false;
   std::vector< ModelMeshSkin > skins;
   size_t skinIndex = 0;
   BoundingBox bBox;
   std::vector< ModelMeshLOD* > lods;
   size_t currentLODIndex = 0;
   bool useLODAtRender = false;
   Vector offsetFromCenterOfParentModel;
   WorldOctreeNode* octreeNodeContainingThisMesh = nullptr;
   Model* parentModel = nullptr;
   ModelMeshDataShared* meshData = nullptr;
   std::string description;
};

/// Width, height and depth range of the screen box of an oriented box's
/// corners, as ModelMesh::getBillboardLxLyInScreenSpace describes.
Vector getBillboardLxLyInScreenSpaceOfOBB( const NyraGeometryOBB& obb, Camera* cam,
                                           Vector* outCenterPtInScreenSpace, float* outCenterPtPerspectiveDivideScalar,
                                           Vector* outCenterOfSSBBox );
/// The world vector across that screen box, as ModelMesh::getBillboardLxLyInWorldSpace describes.
Vector getBillboardLxLyInWorldSpaceOfOBB( const NyraGeometryOBB& obb, Camera* cam,
                                          Vector* outBillboardCenterPosInWorldSpace );

} // namespace Nyra

#pragma once
// Model, a world object's geometry instance and pose.
//
// Index
//   Model          pose (display matrix, position, scale, fixed point),
//                  the asynchronous data path from the model cache,
//                  drawing and picking, skins, bounding volumes, the ray and
//                  nearest-vertex queries, the vertex octree and k-d tree
#include <GL/glew.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BoundingBox.h"
#include "Mat4.h"
#include "NyraDestroyedNotices.h"
#include "NyraGLTypes.h"
#include "NyraGeometricTerm.h"
#include "NyraGeometryOBB.h"
#include "Vector.h"

namespace Nyra
{

enum GLSLAttributeType : uint32_t;
class Camera;
class ModelDataShared;
class ModelLODPolicy;
class ModelMesh;
class ModelMeshSkin;
class ModelKDTreeOfVertices;
class ModelOctreeOfVertices;
class NyraGeometryFrustum;
class NyraGeometryPlane;
class NyraGeometryRayVsFace;
class Tex;
class WO;

// The geometry instance and the pose of one world object. The pose works from
// construction on: a display matrix that holds the orientation only (columns
// X = look direction, Y, Z = normal direction), a position kept apart from
// it, an optional display scale and a fixed point (model space) that
// rotations keep in place.
//
// A model made from a file holds no geometry at first: the model cache hands
// it its own copy of the loaded data on the main thread some frames later
// (the data's meshes then point back at it, the fixed point becomes the
// box centre and the tasks queued with upon_async_model_loaded run once).
// Deleting a model whose data is still loading withdraws its request.
// Code-built models (MGL) derive from it and supply box, lists and skins.
//
// Model matrix = display matrix x scale, translated to the position; normal
// matrix = the camera's view matrix x the display matrix; pose = display
// matrix with the position as translation.
class Model
{
public:
   using task_to_run_upon_Async_Model_loading_completed = std::function< void() >;

   /// A model that never gets data.
   static Model* New( WO* parentWO );
   /// A model whose data the model cache loads from the file.
   static Model* New( WO* parentWO, const std::string& modelFileName, const Vector& scale,
                      MESH_SHADING_TYPE shadingType );
   /// A model that adopts the given data (not null) at once.
   static Model* New( WO* parentWO, ModelDataShared* modelDataShared );

   Model( const Model& ) = delete;
   Model& operator=( const Model& ) = delete;

   // ---- virtual operations, in their fixed order -------------------------------------
   /// Withdraws a pending data request; deletes the data copy and the LOD policy.
   virtual ~Model();
   /// Draws the meshes (or the LOD policy's choice) with the blending and depth-write settings.
   virtual void render( const Camera& cam );
   /// Draws the meshes in one flat pick colour.
   virtual void renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue );
   /// This model's data copy, or null while loading and for code-built models.
   virtual ModelDataShared* getModelDataShared();
   virtual const ModelDataShared* getModelDataShared() const;
   virtual const std::string& getFileName() const;
   virtual Vector getInitialScaleFactor() const;
   /// Identity orientation, fixed point and position at the origin, no scale.
   virtual void resetModel();
   /// The data's lists (empty without data).
   virtual const std::vector< Vector >& getCompositeVertexList() const;
   virtual const std::vector< unsigned int >& getCompositeIndexList() const;
   virtual const std::vector< Vector >& getCompositeTangentList() const;
   /// The data's box (model space); without data prints an error and aborts.
   virtual BoundingBox& getBoundingBox();
   virtual const BoundingBox& getBoundingBox() const;
   /// The box's eight corners in world space (corner order of BoundingBox).
   virtual void getCurrentBoundingBoxVerts( Vector* verts );
   /// The six face planes of the current box: +X, -Y, -X, +Y, -Z, +Z.
   virtual void getCurrentBoundingBoxFaces( NyraGeometryPlane* faces );
   /// Fixed point = centre of the box.
   virtual void calculateFixedPointFromBBox();
   /// Centred at the position, along the look, Y and normal axes, the box's extents.
   virtual NyraGeometryOBB getCurrentOBB();
   /// Width and height (x, y) of the screen box of the current oriented box's
   /// corners through the camera, as ModelMesh gives them for a mesh.
   Vector getBillboardLxLyInScreenSpace( Camera* cam, Vector* outCenterPtInScreenSpace,
                                         float* outCenterPtPerspectiveDivideScalar, Vector* outCenterOfSSBBox );
   /// The world vector between opposite corners of that screen box; the
   /// optional output receives the box's centre in the world.
   Vector getBillboardLxLyInWorldSpace( Camera* cam, Vector* outBillboardCenterPosInWorldSpace );
   /// The same answers as the two above; they keep no cache.
   Vector getBillboardLxLyInScreenSpaceCachingIntermediateResults( Camera* cam, Vector* outCenterPtInScreenSpace,
                                                                   float* outCenterPtPerspectiveDivideScalar,
                                                                   Vector* outCenterOfSSBBox );
   Vector getBillboardLxLyInWorldSpaceCachingIntermediateResults( Camera* cam,
                                                                  Vector* outBillboardCenterPosInWorldSpace );
   virtual Vector getLookDirection() const;
   /// Keeps the new look direction exactly and bends the normal into its plane;
   /// a zero direction or one along the normal is refused with a warning.
   virtual void setLookDirection( const Vector& newLookDir );
   virtual Vector getNormalDirection() const;
   /// Keeps the new normal exactly and bends the look direction into its plane;
   /// a zero direction or one along the look direction is refused with a warning.
   virtual void setNormalDirection( const Vector& newNormalDir );
   virtual Vector getRelXDir() const;
   virtual Vector getRelYDir() const;
   // With D the orientation and p the position:
   virtual Vector transformVecThroughCurrentDisplayMatrix( const Vector& v ) const;                       ///< D v
   virtual Vector transformVecThroughCurrentDisplayMatrixAndThenAddCurrentPosition( const Vector& v ) const; ///< D v + p
   virtual Vector transformVecThroughCurrentDisplayMatrixAfterSubtractingCurrentPosition( const Vector& v ) const; ///< D v - p
   virtual Vector transformVecThroughInverseOfCurrentDisplayMatrix( const Vector& v ) const; ///< D^T v
   virtual Vector transformVecThroughInverseOfCurrentDisplayMatrixAndThenAddCurrentPosition( const Vector& v ) const; ///< D^T v + p
   virtual Vector transformVecThroughInverseOfCurrentDisplayMatrixAfterSubtractingCurrentPosition( const Vector& v ) const; ///< D^T (v - p)
   /// False without data, else the oriented box against the frustum.
   virtual bool isInViewingFrustum( const NyraGeometryFrustum& frustum );
   virtual Vector getScale() const;
   /// Sets the display scale and turns it on.
   virtual void setScale( const Vector& newScaleFactor );
   /// Composite indices / 3.
   virtual size_t getFaceCount();
   // Skins of mesh modelMeshIdx (data's mesh order). Without data, or with a
   // mesh index beyond the meshes, the forms that return something print an
   // error and abort; the others print a warning and change nothing.
   virtual ModelMeshSkin& getSkin( size_t modelMeshIdx = 0 );
   virtual const ModelMeshSkin& getSkin( size_t modelMeshIdx = 0 ) const;
   virtual std::vector< ModelMeshSkin >& getSkins( size_t modelMeshIdx = 0 );
   /// Appends; the active skin stays.
   virtual void addSkin( ModelMeshSkin&& skinToOwn, size_t modelMeshIdx = 0 );
   /// A skin of the image file (the default texture when the file is missing).
   virtual void addSkin( const std::string& pathToTexture, size_t modelMeshIdx = 0 );
   virtual void addSkin( Tex tex, size_t modelMeshIdx = 0 );
   virtual void useNextSkin( size_t modelMeshIdx = 0 );
   virtual void usePreviousSkin( size_t modelMeshIdx = 0 );
   /// skinIndex, or the last skin when it is not below the count.
   virtual void useSkinAtIndex( size_t skinIndex, size_t modelMeshIdx = 0 );
   virtual size_t getSkinIndex( size_t modelMeshIdx = 0 );

protected:
   virtual void notifyWorldContainerOfAChangeInPosition();
   virtual void notifyWorldContainerOfAChangeInOrientation();
   // ---- end of Model's virtual operations -----------------------------------------------

public:
   /// Queues a task for when the data arrives; tasks queued later never run.
   void upon_async_model_loaded( task_to_run_upon_Async_Model_loading_completed&& task );
   /// Runs `notice` with this model when it is destroyed, first thing in the
   /// destructor (use only the pointer), for holders that borrow the model.
   /// Returns the key that removes it again.
   unsigned int addDestroyedNotice( std::function< void( Model* ) > notice )
   {
      return destroyedNotices.add( std::move( notice ) );
   }
   /// Removes a notice that has not run; an unknown key is ignored.
   void removeDestroyedNotice( unsigned int key ) { destroyedNotices.remove( key ); }
   WO* getParentWO() { return parentWO; }
   const WO* getParentWO() const { return parentWO; }

   // Pose.
   Vector& getPosition() { return translateAmt; }
   const Vector& getPosition() const { return translateAmt; }
   void setPosition( const Vector& newLocation );
   void setPosition( float x, float y, float z );
   void moveRelative( const Vector& dxdydz );
   Mat4& getDisplayMatrix() { return dispMatrix; }
   const Mat4& getDisplayMatrix() const { return dispMatrix; }
   /// The 16 values in storage order.
   void getDisplayMatrix( float* outParam4x4DispMat ) const;
   /// The 16 values with elements 12..14 replaced by the position.
   void getDisplayMatrixWithPos( float* outParam4x4DispMatWithPos ) const;
   /// Elements 0, 1, 2, 4, 5, 6, 8, 9, 10.
   void getDisplayMatrix33( float* outParam3x3DispMat ) const;
   void setDisplayMatrix( const float* dispMatrix4x4 );
   void setDisplayMatrix( const Mat4& dispMatrix );
   Mat4 getModelMatrix() const;
   Mat4 getNormalMatrix( const Camera& cam ) const;
   Mat4 getPose() const;
   /// The 3x3 becomes the orientation, the translation the position.
   void setPose( const Mat4& orient_with_position );
   const Vector& getFixedPoint() const { return fixedPoint; }
   void setFixedPoint( const Vector& p ) { fixedPoint = p; }
   Vector getRelZDir() const { return dispMatrix.getZ(); }
   void rotateToIdentity();
   /// About a unit world axis through the fixed point (radians).
   void rotateAboutGlobalAribitraryAxis( const Vector& axisOfRot, float radianDistance );
   void rotateAboutGlobalX( float deltaRadianAngle );
   void rotateAboutGlobalY( float deltaRadianAngle );
   void rotateAboutGlobalZ( float deltaRadianAngle );
   void rotateAboutRelX( float deltaRadianAngle );
   void rotateAboutRelY( float deltaRadianAngle );
   void rotateAboutRelZ( float deltaRadianAngle );
   /// The axis in model frame is carried into the world first.
   void rotateAboutRelAribitraryAxis( const Vector& axisOfRot, float radianDistance );
   /// Inverse of the display matrix with the position, for a pure rotation.
   void calculateInverseOfMyDisplayMatrix( float* resultantInverseMatrix ) const;

   // Drawing flags.
   bool isUsingBlending() const { return useBlending; }
   void isUsingBlending( bool b ) { useBlending = b; }
   bool isUsingDepthMask() const { return useDepthMask; }
   void isUsingDepthMask( bool b ) { useDepthMask = b; }
   bool isUsingDepthTest() const { return useDepthTest; }
   void isUsingDepthTest( bool b ) { useDepthTest = b; }
   /// Meshes to draw on the next frame when useVisibilityMeshesForThisFrame is set.
   std::set< ModelMesh* >& getVisibleMeshesForThisFrame() { return visibleMeshesForThisFrame; }
   /// Takes ownership (null allowed), deleting the policy held so far.
   void setModelLODPolicy( ModelLODPolicy* lodPolicy );
   ModelLODPolicy* getModelLODPolicy() { return lodPolicy; }

   /// The nearest hit of the line (model space, no scale) with the triangles
   /// of the composite lists: geoSUCCESS with output and *hitFace set, or
   /// geoERROR with both untouched.
   /// With an octree and useOctreeSearchIfAvailable the octree answers (and
   /// fills statistics). Only complete triples with indices below the vertex
   /// count are triangles; a model over callback-filled geometry
   /// (MGLIndexedGeometry_TE) answers from that geometry's own lists. A file
   /// model still loading answers geoERROR.
   NyraGeometricTerm getNearestPointWhereLineIntersectsMe( const Vector& rayTail, const Vector& rayHead,
                                                           Vector& output, bool lineSegment,
                                                           bool useOctreeSearchIfAvailable, Vector* statistics,
                                                           NyraGeometryRayVsFace* hitFace );
   /// (index, squared distance) of the composite vertex nearest to p among those
   /// the index list uses; ties keep the lower index; (-1, FLT_MAX) with none
   /// or while a file model is still loading.
   std::pair< int, float > findNearestPointInThisModel( const Vector& p ) const;
   /// The texture coordinate (u, v, 0) at a hit face's contact point, from the
   /// mesh's vertex buffer (GL thread); false with a message when there is no
   /// data, a corner is not in the data's map, the mesh has no render data for
   /// its shading type or no texture coordinate, or the buffer cannot be mapped.
   bool getUVCoordInterpolatedAcrossFace( const NyraGeometryRayVsFace& face, Vector& outUVCoord ) const;
   /// The named three-float (atVEC3) vertex attribute at a hit face's contact
   /// point, written as three floats to outBuf; false with a message as above,
   /// for an unknown name and for any other type.
   bool getPerVertexAttributeInterpolatedAcrossFace( const NyraGeometryRayVsFace& face,
                                                     const std::string& attributeName, GLSLAttributeType atType,
                                                     void* outBuf );
   /// Replaces the octree over the box and the composite lists (nothing, with a
   /// warning, while a file model is still loading).
   void generateOctreeOfVerticies( unsigned int maxNumFacesPerSubnode, unsigned int maxNumSubdivisions );
   ModelOctreeOfVertices* getOctreeOfVertices() { return octreeVerts; }
   /// Replaces the k-d tree over the composite lists (nothing, with a warning,
   /// while a file model is still loading).
   void generateKDTreeOfVerticies();
   ModelKDTreeOfVertices* getKDTreeOfVerticies() { return kdTreeVerts; }
   /// A file model whose data has not arrived yet.
   bool isAwaitingModelData() const { return requestPending && getModelDataShared() == nullptr; }

   // Text.
   /// Four lines, each one column of the display matrix.
   void printMyDisplayMatrix( std::ostream& os, unsigned int decimalPrecision ) const;
   void printMyCompositeVertexList( std::ostream& os, unsigned int decimalPrecision ) const;
   void printMyCompositeIndexList( std::ostream& os ) const;

   bool renderBBox = false;      ///< also draw the data's box
   bool renderWireframe = false; ///< not read by the drawing here
   bool renderOctree = false;    ///< also draw the vertex octree, once built
   /// One frame only: draw just the meshes of getVisibleMeshesForThisFrame().
   bool useVisibilityMeshesForThisFrame = false;

protected:
   explicit Model( WO* parentWO );
   void onCreate();
   void onCreate( const std::string& modelFileName, const Vector& scale, MESH_SHADING_TYPE shadingType );
   void onCreate( ModelDataShared* modelDataShared );
   /// The data has arrived: meshes point back here, fixed point, queued tasks.
   void onDataArrived();
   void run_tasks_to_resume_upon_Async_Model_loading_completed( std::vector< std::function< void() > >& callables );
   /// The mesh modelMeshIdx of the data, or null (with no data or the index beyond the meshes).
   ModelMesh* meshAt( size_t modelMeshIdx ) const;
   /// The texture of an image file, or the default texture after an error line.
   static Tex loadSkinTexture( const std::string& pathToTexture );

   ModelDataShared* modelData = nullptr; ///< owned
   WO* parentWO = nullptr;
   Mat4 dispMatrix;
   Vector fixedPoint{ 0, 0, 0 };
   Vector translateAmt{ 0, 0, 0 };
   Vector scaleFactor{ 1, 1, 1 };
   bool useScaleFactor = false;
   bool useBlending = true;
   bool useDepthMask = true;
   bool useDepthTest = true;
   ModelOctreeOfVertices* octreeVerts = nullptr; ///< owned
   ModelKDTreeOfVertices* kdTreeVerts = nullptr;   ///< owned
   std::set< ModelMesh* > visibleMeshesForThisFrame;
   ModelLODPolicy* lodPolicy = nullptr; ///< owned
   std::vector< std::function< void() > > submitted_tasks_to_resume_onCreate_after_MDS_completed_main_thread;
   bool requestPending = false; ///< the model cache still holds this model's request

private:
   DestroyedNotices< Model > destroyedNotices;
};

} // namespace Nyra

/*
 * Places a world object's model in the scene and queries it, drawing on shared mesh data that may
 * arrive asynchronously. Pose is kept in three parts: dispMatrix holds orientation only,
 * translateAmt the position and scaleFactor an optional scale, and getModelMatrix combines them
 * for drawing. Orientation and position setters notify the WorldContainer once data exists. Data
 * comes either from a file load through ManagerModelMultiplicity, whose callback fills modelData
 * and runs onDataArrived, or from a ModelDataShared handed to New, and tasks queued with
 * upon_async_model_loaded run at that point. Bounding volumes, line intersection, nearest-vertex
 * search and attribute interpolation read the shared composite lists, warning or failing while
 * data is missing, and skin calls are routed to a mesh by index.
 */
#include "Model.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <ostream>
#include <span>
#include <variant>

#include <fmt/core.h>

#include "Camera.h"
#include "GLBindTracker.h"
#include "GLView.h"
#include "MGLIndexedGeometry_TE.h"
#include "ManagerGLView.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerTex.h"
#include "ModelDataShared.h"
#include "ModelKDTreeOfVertices.h"
#include "ModelLODPolicy.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshRenderData.h"
#include "ModelMeshSkin.h"
#include "ModelOctreeOfVertices.h"
#include "NyraCoordinateTransforms.h"
#include "NyraGeometryPlane.h"
#include "NyraGeometryRayVsFace.h"
#include "NyraNumeric.h"
#include "NyraUtil_string.h"
#include "NyraUtilities.h"
#include "Tex.h"
#include "WO.h"
#include "WorldContainer.h"

// Index
//   Creation, data hand-back and destruction
//   Data accessors
//   Pose
//   Vector transforms
//   Bounding volumes and the ray query
//   Drawing and picking
//   Skins
//   Text

namespace Nyra
{

namespace
{
// Gives an empty label for a null owner, so the messages below can still be built for a model with
// no WO.
std::string ownerLabel( const WO* wo )
{
   return wo ? wo->getLabel() : std::string();
}
// Reports 0 for a null owner, matching ownerLabel's empty label.
unsigned int ownerID( const WO* wo )
{
   return wo ? wo->getID() : 0u;
}

// Empty lists returned by reference while modelData is null; at namespace scope they outlive every
// call, and callers see a size of 0.
const std::vector< Vector > noVectors;
const std::vector< unsigned int > noIndices;

// A skin operation that must return something cannot go on.
[[noreturn]] void abortSkinCall( const char* location, const char* method, const WO* owner, const std::string& why )
{
   // Flushed before std::abort because abort skips normal stream cleanup, and the message would
   // otherwise be lost.
   std::cout << "ERROR: " << location << ": Model::" << method << "() called on Base Model with " << why
             << "... This is occuring with\n"
             << "   WO: " << ownerLabel( owner ) << ", " << ownerID( owner ) << ". Halting Execution now...\n"
             << std::flush;
   std::abort();
}

void warnSkinCall( const char* location, const char* method, const WO* owner, const std::string& why )
{
   // Same message shape as abortSkinCall, but execution continues and the stream is not flushed.
   std::cout << "WARNING: " << location << ": Model::" << method << "() called on Base Model with " << why
             << "... This is occuring with\n"
             << "   WO: " << ownerLabel( owner ) << ", " << ownerID( owner ) << ". Ignoring call...\n";
}

std::string meshIndexOutOfRange( size_t idx, size_t count )
{
   // For example, idx 3 with 2 meshes gives "modelMeshIdx 3 beyond its 2 meshes".
   return fmt::format( "modelMeshIdx {:d} beyond its {:d} meshes", idx, count );
}
} // namespace

// ---- Creation, data hand-back and destruction -------------------------------------------

Model::Model( WO* parentWO ) : parentWO( parentWO )
{
}

// Each New constructs the model and then runs the matching onCreate overload; the constructor
// itself only records the parent WO.
Model* Model::New( WO* parentWO )
{
   Model* m = new Model( parentWO );
   m->onCreate();
   return m;
}

Model* Model::New( WO* parentWO, const std::string& modelFileName, const Vector& scale,
                   MESH_SHADING_TYPE shadingType )
{
   Model* m = new Model( parentWO );
   m->onCreate( modelFileName, scale, shadingType );
   return m;
}

// The model takes modelDataShared over: the destructor deletes modelData, so the caller must
// neither delete it nor hand it to a second model.
Model* Model::New( WO* parentWO, ModelDataShared* modelDataShared )
{
   Model* m = new Model( parentWO );
   m->onCreate( modelDataShared );
   return m;
}

void Model::onCreate()
{
   std::cout << "Model::onCreate() NOT YET IMPLEMENTED\n";
}

void Model::onCreate( const std::string& modelFileName, const Vector& scale, MESH_SHADING_TYPE shadingType )
{
   // Set before the request is made so that a destructor running before the callback withdraws the
   // request; the callback clears it before onDataArrived.
   requestPending = true;
   // The loader is given the address of modelData to fill, and the callback captures this, which
   // is why the destructor must withdraw a request that is still pending.
   ManagerModelMultiplicity::loadModelDataSharedAsync( &modelData, modelFileName, scale, shadingType, [this] {
      requestPending = false;
      onDataArrived();
   } );
}

void Model::onCreate( ModelDataShared* modelDataShared )
{
   // The data is present at once, so onDataArrived runs synchronously here; a null pointer would
   // reach getBoundingBox through calculateFixedPointFromBBox and halt.
   modelData = modelDataShared;
   onDataArrived();
}

void Model::onDataArrived()
{
   if( ModelDataShared* data = getModelDataShared() )
      for( ModelMesh* mesh : data->getModelMeshes() )
         mesh->setParentModel( this );
   // Runs after the meshes are linked and before the queued tasks, so those tasks see fixedPoint
   // at the box centre; getBoundingBox halts if modelData is still null here.
   calculateFixedPointFromBBox();
   run_tasks_to_resume_upon_Async_Model_loading_completed(
      submitted_tasks_to_resume_onCreate_after_MDS_completed_main_thread );
}

void Model::run_tasks_to_resume_upon_Async_Model_loading_completed( std::vector< std::function< void() > >& callables )
{
   // Taken out first: a task may queue more (they stay queued) or delete this model.
   std::vector< std::function< void() > > tasks;
   tasks.swap( callables );
   for( auto& task : tasks )
      task();
}

void Model::upon_async_model_loaded( task_to_run_upon_Async_Model_loading_completed&& task )
{
   // Only queues the task. Within this file the queue is drained by onDataArrived, so a task added
   // after data arrived waits for another run of
   // run_tasks_to_resume_upon_Async_Model_loading_completed.
   submitted_tasks_to_resume_onCreate_after_MDS_completed_main_thread.push_back( std::move( task ) );
}

Model::~Model()
{
   // Listeners are told first, while the data, policy and trees are all still alive.
   destroyedNotices.runAll( this );
   // The cache must neither write into this model nor call back into it later.
   if( requestPending )
      ManagerModelMultiplicity::withdrawAsyncRequest( &modelData );
   // The model owns modelData, whether it was loaded from file or passed to New, as well as the
   // LOD policy and both vertex trees; each pointer is nulled after deletion.
   delete modelData;
   modelData = nullptr;
   delete lodPolicy;
   lodPolicy = nullptr;
   delete octreeVerts;
   octreeVerts = nullptr;
   delete kdTreeVerts;
   kdTreeVerts = nullptr;
   parentWO = nullptr;
}

void Model::setModelLODPolicy( ModelLODPolicy* policy )
{
   // Installing the current policy again must not delete it. Any other value deletes the old
   // policy and takes ownership of the new one, and passing null simply removes the policy.
   if( policy == lodPolicy )
      return;
   delete lodPolicy;
   lodPolicy = policy;
}

// ---- Data accessors ----------------------------------------------------------------------

ModelDataShared* Model::getModelDataShared()
{
   return modelData;
}

const ModelDataShared* Model::getModelDataShared() const
{
   return modelData;
}

const std::string& Model::getFileName() const
{
   // A function-local static gives the empty-name case an object that outlives the returned
   // reference.
   static const std::string none;
   return modelData ? modelData->getFileName() : none;
}

Vector Model::getInitialScaleFactor() const
{
   // Without data the scale is reported as (1,1,1), the identity.
   return modelData ? modelData->getInitialScaleFactor() : Vector( 1, 1, 1 );
}

const std::vector< Vector >& Model::getCompositeVertexList() const
{
   return modelData ? modelData->getCompositeVertexList() : noVectors;
}

const std::vector< unsigned int >& Model::getCompositeIndexList() const
{
   return modelData ? modelData->getCompositeIndexList() : noIndices;
}

const std::vector< Vector >& Model::getCompositeTangentList() const
{
   return modelData ? modelData->getCompositeTangentList() : noVectors;
}

BoundingBox& Model::getBoundingBox()
{
   // Reuses the const overload, including its halt on missing data; the cast only removes a const
   // that this non-const call never had.
   return const_cast< BoundingBox& >( static_cast< const Model* >( this )->getBoundingBox() );
}

const BoundingBox& Model::getBoundingBox() const
{
   // Unlike the list accessors, there is no empty default box to return, so a missing modelData
   // halts with a hint to check getModelDataShared() first.
   if( modelData == nullptr )
   {
      std::cout << "ERROR: " << NYRA_FILE_LINE_STR
                << ": getBoundingBox() needs to access ModelDataShared. Is this WO still asynchronously loading? "
                   "Check if this model's wo->getModel()->getModelDataShared() == nullptr before calling this "
                   "method...\n"
                << std::flush;
      std::abort();
   }
   return modelData->getBoundingBox();
}

size_t Model::getFaceCount()
{
   // Counts whole triangles only: 10 indices give 3 faces, and integer division drops the tenth
   // index.
   return getCompositeIndexList().size() / 3;
}

// ---- Pose --------------------------------------------------------------------------------

void Model::setPosition( const Vector& newLocation )
{
   // Position is kept apart from dispMatrix, which holds orientation only.
   translateAmt = newLocation;
   notifyWorldContainerOfAChangeInPosition();
}

void Model::setPosition( float x, float y, float z )
{
   setPosition( Vector( x, y, z ) );
}

void Model::moveRelative( const Vector& dxdydz )
{
   // Adds to the current position, so (1,2,3) moved by (0,0,-1) becomes (1,2,2); it then notifies
   // as setPosition does.
   translateAmt += dxdydz;
   notifyWorldContainerOfAChangeInPosition();
}

void Model::getDisplayMatrix( float* out ) const
{
   // Copies all 16 floats, so out must hold at least 16.
   for( size_t i = 0; i < 16; ++i )
      out[i] = dispMatrix[i];
}

void Model::getDisplayMatrixWithPos( float* out ) const
{
   getDisplayMatrix( out );
   // Elements 12 to 14 receive the position, overwriting whatever dispMatrix holds there;
   // writeFrame keeps those elements at zero.
   out[12] = translateAmt.x;
   out[13] = translateAmt.y;
   out[14] = translateAmt.z;
}

void Model::getDisplayMatrix33( float* out ) const
{
   // Keeps elements 0,1,2,4,5,6,8,9,10 of the 16, skipping every fourth, and writes them to
   // out[0..8] as the upper-left 3x3.
   const size_t idx[9] = { 0, 1, 2, 4, 5, 6, 8, 9, 10 };
   for( size_t i = 0; i < 9; ++i )
      out[i] = dispMatrix[idx[i]];
}

void Model::setDisplayMatrix( const float* dispMatrix4x4 )
{
   // The 16 floats are taken as given, including any translation part, while the position still
   // lives in translateAmt.
   dispMatrix.set( dispMatrix4x4 );
   notifyWorldContainerOfAChangeInOrientation();
}

void Model::setDisplayMatrix( const Mat4& m )
{
   dispMatrix = m;
   notifyWorldContainerOfAChangeInOrientation();
}

Mat4 Model::getModelMatrix() const
{
   // Scale multiplies on the right, so vertices are scaled in model space before they are turned:
   // with scale (2,1,1) the local point (1,0,0) becomes (2,0,0) and is then rotated. setPosition
   // then writes translateAmt as the translation.
   Mat4 m = useScaleFactor ? dispMatrix * Mat4::scaleIdentityMat( scaleFactor ) : dispMatrix;
   m.setPosition( translateAmt );
   return m;
}

Mat4 Model::getNormalMatrix( const Camera& cam ) const
{
   // Combines the camera view matrix with orientation only; neither scale nor position enters it.
   return cam.getCameraViewMatrix() * dispMatrix;
}

Mat4 Model::getPose() const
{
   // Orientation and position only; unlike getModelMatrix, no scale is applied.
   Mat4 m = dispMatrix;
   m.setPosition( translateAmt );
   return m;
}

void Model::setPose( const Mat4& orient_with_position )
{
   // Orientation is set first and position second, so the world container is notified twice, once
   // for each.
   setDisplayMatrix( orient_with_position.getUpperLeft3x3AsMat4() );
   setPosition( orient_with_position.getPosition() );
}

Vector Model::getScale() const
{
   return scaleFactor;
}

void Model::setScale( const Vector& newScaleFactor )
{
   // Sets the flag read by getModelMatrix and getCurrentOBB; a scale change sends no world
   // container notice.
   scaleFactor = newScaleFactor;
   useScaleFactor = true;
}

void Model::resetModel()
{
   // Returns to identity orientation, origin position, a fixed point at the origin and scale off,
   // so rotations stop compensating for a fixed point until calculateFixedPointFromBBox runs
   // again.
   dispMatrix.setMeToIdentity();
   fixedPoint = Vector( 0, 0, 0 );
   translateAmt = Vector( 0, 0, 0 );
   scaleFactor = Vector( 1, 1, 1 );
   useScaleFactor = false;
   notifyWorldContainerOfAChangeInPosition();
   notifyWorldContainerOfAChangeInOrientation();
}

Vector Model::getLookDirection() const
{
   // The look direction is the first axis of dispMatrix, the same one getRelXDir returns; the
   // normal direction is the third.
   return dispMatrix.getX();
}

Vector Model::getNormalDirection() const
{
   return dispMatrix.getZ();
}

Vector Model::getRelXDir() const
{
   return dispMatrix.getX();
}

Vector Model::getRelYDir() const
{
   return dispMatrix.getY();
}

namespace
{
// A direction of at least this length after normalising, and a cross product
// of the two unit axes at least this long, give a well-formed frame.
constexpr float MIN_AXIS_LENGTH = 1e-5f;

// Writes the three axes with setX, setY and setZ, then zeroes elements 3, 7, 11 and 12 to 14 and
// sets 15 to 1, so dispMatrix carries no translation or projection part.
void writeFrame( Mat4& m, const Vector& x, const Vector& y, const Vector& z )
{
   m.setX( x );
   m.setY( y );
   m.setZ( z );
   m[3] = m[7] = m[11] = 0;
   m[12] = m[13] = m[14] = 0;
   m[15] = 1;
}
} // namespace

void Model::setLookDirection( const Vector& newLookDir )
{
   // Builds a frame with L as X: Y = N x L, then N is rebuilt as L x Y so the three axes are
   // orthogonal even when the old normal was not perpendicular to L. With L=(1,0,0) and N=(0,0,1),
   // Y=(0,1,0) and N stays (0,0,1).
   Vector L = newLookDir;
   L.normalize();
   Vector N = getNormalDirection();
   N.normalize();
   Vector Y = N.crossProduct( L );
   // A zero look vector, or one parallel to the current normal (cross product near zero), cannot
   // define Y, so dispMatrix is left untouched.
   if( L.magnitude() < MIN_AXIS_LENGTH || Y.magnitude() < MIN_AXIS_LENGTH )
   {
      fmt::print( "WARNING: {:s}: look direction {:s} is zero or along the normal direction {:s}; orientation "
                  "unchanged...\n",
                  NYRA_FILE_LINE_STR, newLookDir.toString(), getNormalDirection().toString() );
      return;
   }
   Y.normalize();
   N = L.crossProduct( Y );
   N.normalize();
   writeFrame( dispMatrix, L, Y, N );
   notifyWorldContainerOfAChangeInOrientation();
}

void Model::setNormalDirection( const Vector& newNormalDir )
{
   // Mirrors setLookDirection with N held: Y = N x L, then L = Y x N. With N=(0,0,1) and
   // L=(1,0,0), Y=(0,1,0) and L stays (1,0,0).
   Vector N = newNormalDir;
   N.normalize();
   Vector L = getLookDirection();
   L.normalize();
   Vector Y = N.crossProduct( L );
   // Same rejection as in setLookDirection: a zero normal, or one parallel to the look direction,
   // leaves orientation unchanged.
   if( N.magnitude() < MIN_AXIS_LENGTH || Y.magnitude() < MIN_AXIS_LENGTH )
   {
      fmt::print( "WARNING: {:s}: normal direction {:s} is zero or along the look direction {:s}; orientation "
                  "unchanged...\n",
                  NYRA_FILE_LINE_STR, newNormalDir.toString(), getLookDirection().toString() );
      return;
   }
   Y.normalize();
   L = Y.crossProduct( N );
   L.normalize();
   writeFrame( dispMatrix, L, Y, N );
   notifyWorldContainerOfAChangeInOrientation();
}

void Model::rotateToIdentity()
{
   dispMatrix.setMeToIdentity();
   notifyWorldContainerOfAChangeInOrientation();
}

void Model::rotateAboutGlobalAribitraryAxis( const Vector& axisOfRot, float radianDistance )
{
   // A fixed point whose squared length is within 1e-5 of zero is treated as the origin, and the
   // model simply turns about its own origin.
   const bool aboutFixedPoint = !isFloatZero< float >( fixedPoint.magnitudeSquared(), 1e-5f );
   // Offset of the fixed point before turning, taken through orientation only.
   const Vector before = aboutFixedPoint ? transformVecThroughCurrentDisplayMatrix( fixedPoint ) : Vector();
   NyraCoordinateTransforms::rotateAboutArbitraryAxis< float >( axisOfRot, radianDistance, dispMatrix );
   if( aboutFixedPoint )
      translateAmt += before - transformVecThroughCurrentDisplayMatrix( fixedPoint );
   notifyWorldContainerOfAChangeInOrientation();
}

void Model::rotateAboutGlobalX( float a )
{
   rotateAboutGlobalAribitraryAxis( Vector( 1, 0, 0 ), a );
}

void Model::rotateAboutGlobalY( float a )
{
   rotateAboutGlobalAribitraryAxis( Vector( 0, 1, 0 ), a );
}

void Model::rotateAboutGlobalZ( float a )
{
   rotateAboutGlobalAribitraryAxis( Vector( 0, 0, 1 ), a );
}

void Model::rotateAboutRelX( float a )
{
   // Relative rotations take the current axis of dispMatrix, already expressed in world terms, and
   // reuse the global rotation, so fixed-point compensation applies to them too.
   rotateAboutGlobalAribitraryAxis( dispMatrix.getX(), a );
}

void Model::rotateAboutRelY( float a )
{
   rotateAboutGlobalAribitraryAxis( dispMatrix.getY(), a );
}

void Model::rotateAboutRelZ( float a )
{
   rotateAboutGlobalAribitraryAxis( dispMatrix.getZ(), a );
}

void Model::rotateAboutRelAribitraryAxis( const Vector& axisOfRot, float radianDistance )
{
   // The model-space axis is first turned into world terms through dispMatrix; with identity
   // orientation it is unchanged.
   rotateAboutGlobalAribitraryAxis( transformVecThroughCurrentDisplayMatrix( axisOfRot ), radianDistance );
}

void Model::calculateInverseOfMyDisplayMatrix( float* r ) const
{
   const Mat4& m = dispMatrix;
   const Vector& p = translateAmt;
   for( size_t i = 0; i < 3; ++i )
   {
      // k is one over the squared length of row i of the upper 3x3 (elements i, i+4, i+8): a
      // unit-length row gives k=1, and a row of length 2 gives k=0.25.
      const float k = 1.0f / ( m[i] * m[i] + m[i + 4] * m[i + 4] + m[i + 8] * m[i + 8] );
      r[4 * i] = m[i] * k;
      r[4 * i + 1] = m[i + 4] * k;
      r[4 * i + 2] = m[i + 8] * k;
      // The fourth slot of each group of four gets minus the dot product of the scaled row with
      // the position.
      r[4 * i + 3] = -( r[4 * i] * p.x + r[4 * i + 1] * p.y + r[4 * i + 2] * p.z );
   }
   r[12] = r[13] = r[14] = 0;
   r[15] = 1;
}

// Models without data (code-built ones among them) never notify. Before the
// application object has made its world list there is nobody to tell.
void Model::notifyWorldContainerOfAChangeInPosition()
{
   if( getModelDataShared() == nullptr )
      return;
   if( WorldContainer* wc = ManagerGLView::getGLView()->getWorldContainer() )
      wc->onModelChangeInPosition( this );
}

void Model::notifyWorldContainerOfAChangeInOrientation()
{
   if( getModelDataShared() == nullptr )
      return;
   if( WorldContainer* wc = ManagerGLView::getGLView()->getWorldContainer() )
      wc->onModelChangeInOrientation( this );
}

// ---- Vector transforms -------------------------------------------------------------------

Vector Model::transformVecThroughCurrentDisplayMatrix( const Vector& v ) const
{
   // Orientation only: neither scale nor position is applied.
   return dispMatrix * v;
}

Vector Model::transformVecThroughCurrentDisplayMatrixAndThenAddCurrentPosition( const Vector& v ) const
{
   return dispMatrix * v + translateAmt;
}

Vector Model::transformVecThroughCurrentDisplayMatrixAfterSubtractingCurrentPosition( const Vector& v ) const
{
   return dispMatrix * v - translateAmt;
}

Vector Model::transformVecThroughInverseOfCurrentDisplayMatrix( const Vector& v ) const
{
   // The transposed 3x3 serves as the inverse; the two agree only while the 3x3 is orthonormal, as
   // writeFrame produces it.
   return dispMatrix.transposeUpperLeft3x3() * v;
}

Vector Model::transformVecThroughInverseOfCurrentDisplayMatrixAndThenAddCurrentPosition( const Vector& v ) const
{
   return dispMatrix.transposeUpperLeft3x3() * v + translateAmt;
}

Vector Model::transformVecThroughInverseOfCurrentDisplayMatrixAfterSubtractingCurrentPosition( const Vector& v ) const
{
   // The position is removed before turning back, so a world point at translateAmt maps to the
   // model origin.
   return dispMatrix.transposeUpperLeft3x3() * ( v - translateAmt );
}

// ---- Bounding volumes and the ray query --------------------------------------------------

void Model::getCurrentBoundingBoxVerts( Vector* verts )
{
   // Corners of the local box are turned by dispMatrix and moved by translateAmt, without scale;
   // verts must hold 8 entries.
   getBoundingBox().getBoundingBoxVerts( verts );
   for( int i = 0; i < 8; ++i )
      verts[i] = transformVecThroughCurrentDisplayMatrix( verts[i] ) + translateAmt;
}

void Model::getCurrentBoundingBoxFaces( NyraGeometryPlane* faces )
{
   Vector c[8];
   getCurrentBoundingBoxVerts( c );
   // (normal from corners, corner on the face) per face: +X, -Y, -X, +Y, -Z, +Z.
   const int table[6][5] = { { 0, 1, 3, 1, 0 }, { 3, 7, 6, 7, 6 }, { 7, 5, 4, 5, 4 },
                             { 5, 1, 0, 1, 0 }, { 1, 5, 7, 5, 1 }, { 6, 4, 0, 4, 0 } };
   for( int f = 0; f < 6; ++f )
   {
      const int* t = table[f];
      // The first four table entries pick two corner differences whose cross product is the face
      // normal; the fifth is a corner on the face, and its dot with the normal gives the plane
      // displacement. faces must hold 6 entries.
      Vector n = ( c[t[0]] - c[t[1]] ).crossProduct( c[t[2]] - c[t[3]] );
      n.normalize();
      faces[f].setNormal( n );
      faces[f].setDisplacement( n.dotProduct( c[t[4]] ) );
   }
}

void Model::calculateFixedPointFromBBox()
{
   const BoundingBox& box = getBoundingBox();
   // The box midpoint: min (-1,0,0) and max (3,2,0) give (1,1,0), and later rotations pivot about
   // this point.
   fixedPoint = ( box.getMin() + box.getMax() ) / 2.0f;
}

NyraGeometryOBB Model::getCurrentOBB()
{
   // Box axes: X is the look direction, Z the normal direction, and Y = Z x X.
   const Vector X = getLookDirection();
   const Vector Z = getNormalDirection();
   const BoundingBox& box = getBoundingBox();
   // The box as drawn: scaled first (when a scale is set), then turned and moved, so a box
   // that is not centred on the model's origin keeps its offset.
   const Vector scale = useScaleFactor ? scaleFactor : Vector( 1, 1, 1 );
   const Vector extents = box.getlxlylz();
   // fabs keeps extents positive under a negative scale: extents (2,4,6) with scale (1,-2,1) give
   // (2,8,6).
   const Vector scaledExtents( std::fabs( extents.x * scale.x ), std::fabs( extents.y * scale.y ),
                               std::fabs( extents.z * scale.z ) );
   const Vector c = box.getCenterPoint();
   // The centre is scaled the same way, so a local centre (1,0,0) with scale (2,1,1) sits at
   // (2,0,0) before it is turned and moved.
   const Vector scaledCentre( c.x * scale.x, c.y * scale.y, c.z * scale.z );
   const Vector centre = transformVecThroughCurrentDisplayMatrix( scaledCentre ) + translateAmt;
   return NyraGeometryOBB( centre, scaledExtents, X, Z.crossProduct( X ), Z );
}

Vector Model::getBillboardLxLyInScreenSpace( Camera* cam, Vector* outCenterPtInScreenSpace,
                                            float* outCenterPtPerspectiveDivideScalar, Vector* outCenterOfSSBBox )
{
   // Passes the current OBB, so scale and pose both shape the billboard size.
   return getBillboardLxLyInScreenSpaceOfOBB( getCurrentOBB(), cam, outCenterPtInScreenSpace,
                                              outCenterPtPerspectiveDivideScalar, outCenterOfSSBBox );
}

Vector Model::getBillboardLxLyInWorldSpace( Camera* cam, Vector* outBillboardCenterPosInWorldSpace )
{
   return getBillboardLxLyInWorldSpaceOfOBB( getCurrentOBB(), cam, outBillboardCenterPosInWorldSpace );
}

Vector Model::getBillboardLxLyInScreenSpaceCachingIntermediateResults( Camera* cam, Vector* outCenterPtInScreenSpace,
                                                                      float* outCenterPtPerspectiveDivideScalar,
                                                                      Vector* outCenterOfSSBBox )
{
   // Forwards with the same arguments; this model stores nothing between calls.
   return getBillboardLxLyInScreenSpace( cam, outCenterPtInScreenSpace, outCenterPtPerspectiveDivideScalar,
                                         outCenterOfSSBBox );
}

Vector Model::getBillboardLxLyInWorldSpaceCachingIntermediateResults( Camera* cam,
                                                                     Vector* outBillboardCenterPosInWorldSpace )
{
   return getBillboardLxLyInWorldSpace( cam, outBillboardCenterPosInWorldSpace );
}

bool Model::isInViewingFrustum( const NyraGeometryFrustum& frustum )
{
   // Without data there is no bounding box, and getCurrentOBB would halt in getBoundingBox, so a
   // loading model counts as outside the frustum.
   if( getModelDataShared() == nullptr )
      return false;
   return intersectFrustumAgainstOBB( frustum, getCurrentOBB() );
}

namespace
{
void warnStillLoading( const char* location, const char* method, const WO* owner )
{
   fmt::print( "WARNING: {:s}: Model::{:s}() called while the model data is still loading... This is occuring "
               "with\n   WO: {:s}, {:d}. Ignoring call...\n",
               location, method, ownerLabel( owner ), ownerID( owner ) );
}
} // namespace

namespace
{
// The nearest hit of the line with the triangles of an index list over a
// vertex list, read in place: complete triples only, triples with an index
// beyond the vertices skipped, ties kept by the earlier triangle.
template< typename IndexList >
bool nearestLineHit( const Vector& rayTail, const Vector& rayHead, bool lineSegment, const IndexList& indices,
                     std::span< const Vector > verts, std::span< const Vector > tangents, Vector& nearest,
                     NyraGeometryRayVsFace* hitFace )
{
   // Starting at FLT_MAX makes any real hit nearer than the initial value.
   float best = FLT_MAX;
   bool found = false;
   for( size_t i = 0; i + 2 < indices.size(); i += 3 )
   {
      const unsigned int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
      if( ia >= verts.size() || ib >= verts.size() || ic >= verts.size() )
         continue; // an index beyond the vertices names no triangle
      const Vector &a = verts[ia], &b = verts[ib], &c = verts[ic];
      // The normal comes from (a-b) x (a-c), and the plane passes through a with displacement n.a.
      Vector n = ( a - b ).crossProduct( a - c );
      n.normalize();
      const NyraGeometryPlane plane( n.x, n.y, n.z, n.dotProduct( a ) );
      Vector pt;
      // The plane hit is found first; lineSegment limits it to the span between tail and head.
      if( intersectLinePlane( rayTail, rayHead, plane, pt, lineSegment, nullptr ) != geoSUCCESS )
         continue;
      // Distance is measured from rayTail, so the nearest hit is the one nearest the tail.
      const float dist = ( pt - rayTail ).magnitude();
      // The cheaper distance test runs before the inside-triangle test; a hit that is off the
      // triangle or not strictly nearer is dropped.
      if( !( dist < best ) || !isInsideTriangle( pt, a, b, c ) )
         continue;
      best = dist;
      nearest = pt;
      found = true;
      // hitFace is overwritten at each new nearest hit, so it ends up describing the triangle of
      // the final point.
      if( hitFace )
      {
         // Tangents are passed only when all three corners have one, so an empty tangent span
         // always takes the plain constructor.
         const bool withTangents = ia < tangents.size() && ib < tangents.size() && ic < tangents.size();
         *hitFace = withTangents ? NyraGeometryRayVsFace( a, b, c, n, tangents[ia], tangents[ib], tangents[ic], ia,
                                                          ib, ic )
                                 : NyraGeometryRayVsFace( a, b, c, n, ia, ib, ic );
         hitFace->contactPt = pt;
         hitFace->hasValidContactPt = true;
      }
   }
   return found;
}
} // namespace

NyraGeometricTerm Model::getNearestPointWhereLineIntersectsMe( const Vector& rayTail, const Vector& rayHead,
                                                               Vector& output, bool lineSegment,
                                                               bool useOctreeSearchIfAvailable, Vector* statistics,
                                                               NyraGeometryRayVsFace* hitFace )
{
   // A built octree answers the query instead and fills statistics. It is only built once data is
   // present, which is why this branch can come before the loading check.
   if( octreeVerts && useOctreeSearchIfAvailable )
      return octreeVerts->getNearestPointWhereLineIntersectsNearestFaceInOctee( rayTail, rayHead, output,
                                                                                lineSegment, hitFace, statistics );
   if( isAwaitingModelData() )
   {
      warnStillLoading( NYRA_FILE_LINE_STR, "getNearestPointWhereLineIntersectsMe", parentWO );
      return geoERROR;
   }
   Vector nearest;
   bool found = false;
   // Geometry supplied through MGLIndexedGeometry_TE is read from its own lists rather than the
   // composite lists of modelData.
   if( const auto* te = dynamic_cast< const MGLIndexedGeometry_TE* >( this ) )
   {
      // Callback-filled geometry keeps its own lists (and no tangents).
      const IndexedGeometry_TE* g = te->getIndexedGeometry().get_if< IndexedGeometry_TE >();
      // The held geometry must be the IndexedGeometry_TE alternative; anything else is reported as
      // no hit.
      if( g == nullptr )
         return geoERROR;
      // std::visit instantiates nearestLineHit once for each index list type the variant can hold,
      // so the indices are read without conversion.
      found = std::visit(
         [&]( const auto& indices ) {
            return nearestLineHit( rayTail, rayHead, lineSegment, indices, g->getVertices(), {}, nearest, hitFace );
         },
         g->getIndexListVariant() );
   }
   else
      found = nearestLineHit( rayTail, rayHead, lineSegment, getCompositeIndexList(), getCompositeVertexList(),
                              getCompositeTangentList(), nearest, hitFace );
   // output is written only on a hit; on geoERROR it keeps the caller's value.
   if( !found )
      return geoERROR;
   output = nearest;
   return geoSUCCESS;
}

std::pair< int, float > Model::findNearestPointInThisModel( const Vector& p ) const
{
   // While loading, the method returns index -1 with distance FLT_MAX, the same pair an empty
   // index list produces.
   if( isAwaitingModelData() )
   {
      warnStillLoading( NYRA_FILE_LINE_STR, "findNearestPointInThisModel", parentWO );
      return { -1, FLT_MAX };
   }
   // In place: the strictly nearest wins, and of equal distances the lower
   // index, as when walking the distinct indices in ascending order.
   const std::vector< unsigned int >& indices = getCompositeIndexList();
   const std::vector< Vector >& verts = getCompositeVertexList();
   int bestIdx = -1;
   float best = FLT_MAX;
   // Walking the index list rather than the vertex list visits only vertices used by a triangle; a
   // repeated index costs time but cannot change the winner.
   for( unsigned int k : indices )
   {
      if( k >= verts.size() )
         continue;
      // The squared distance is both compared and returned, so a vertex 3 units away reports 9.
      const float d2 = computeDistanceSquaredBetween2Points( p, verts[k] );
      if( d2 < best || ( d2 == best && bestIdx >= 0 && static_cast< int >( k ) < bestIdx ) )
      {
         best = d2;
         bestIdx = static_cast< int >( k );
      }
   }
   return { bestIdx, best };
}

namespace
{
// The render data and in-mesh vertex indices of a hit face's three corners
// (all read from the mesh of the first corner), or null after a message.
ModelMeshRenderData* faceRecords( const ModelDataShared& data, const NyraGeometryRayVsFace& face, const char* method,
                                  uint32_t ( &vertexInMesh )[3], const ModelMeshDataShared** meshDataOut = nullptr )
{
   // Each composite index maps to a pair: the mesh index first, then the vertex index within that
   // mesh.
   const auto& map = data.getMapCompositeIndexToSubMeshIndex();
   const unsigned int corners[3] = { face.compIdxA, face.compIdxB, face.compIdxC };
   uint32_t meshIdx = 0;
   for( int k = 0; k < 3; ++k )
   {
      const auto it = map.find( corners[k] );
      if( it == map.end() )
      {
         std::cout << "Nyra::Model::" << method
                   << "(...): Could not map composite index list to mesh,idx vertexEntry\n";
         return nullptr;
      }
      // Only the first corner chooses the mesh; the other corners supply only their in-mesh vertex
      // indices.
      if( k == 0 )
         meshIdx = it->second.first;
      vertexInMesh[k] = it->second.second;
   }
   // An out-of-range mesh index, a mesh without shared data, or no render data for the skin's
   // shading type with GL_TRIANGLES each lead to a null result.
   const ModelMesh* mesh = meshIdx < data.getModelMeshes().size() ? data.getModelMeshes()[meshIdx] : nullptr;
   const ModelMeshDataShared* meshData = mesh ? mesh->getMeshDataShared() : nullptr;
   ModelMeshRenderData* rd =
      meshData ? meshData->getModelMeshRenderData( mesh->getSkin().getMeshShadingType(), GL_TRIANGLES ) : nullptr;
   if( rd == nullptr )
      std::cout << "Model::" << method << "(...): the mesh has no render data for its shading type and triangles...\n";
   // meshDataOut is written once all corners have mapped, even when rd is null; whenever rd is
   // non-null, meshData is non-null too.
   if( meshDataOut != nullptr )
      *meshDataOut = meshData;
   return rd;
}

// Maps the vertex buffer and reads the three corner records; false (buffer
// unmapped again) after a message when the buffer cannot be mapped or a
// record does not exist.
bool mapCornerRecords( ModelMeshRenderData& rd, GLenum access, const uint32_t ( &vertexInMesh )[3],
                       nyraVertexData ( &records )[3], const char* method )
{
   // On success the buffer stays mapped and the caller must unmap it after reading the records; on
   // failure nothing is left mapped.
   if( !rd.mapVBODataToClientMemory( access ) )
   {
      std::cout << "Model::" << method << "(...): could not map the mesh's vertex buffer...\n";
      return false;
   }
   for( int k = 0; k < 3; ++k )
      if( !rd.getVertexDataAtIndexInVertexList( vertexInMesh[k], &records[k] ) )
      {
         rd.unMapVBODataFromClientMemory();
         std::cout << "Model::" << method << "(...): no vertex record " << vertexInMesh[k] << " in the mesh...\n";
         return false;
      }
   return true;
}
} // namespace

bool Model::getUVCoordInterpolatedAcrossFace( const NyraGeometryRayVsFace& face, Vector& outUVCoord ) const
{
   const ModelDataShared* data = getModelDataShared();
   // Data is needed for the composite-to-mesh map that faceRecords reads.
   if( data == nullptr )
   {
      std::cout << "Model::getUVCoordOnFace(): this.octreeVerts is nullptr or this.modelData is nullptr\n"
                << "   this method currently needs the octree generated and a valid ModelDataShared\n"
                << "   to compute the UV coord...\n";
      return false;
   }
   uint32_t v[3];
   const ModelMeshDataShared* meshData = nullptr;
   ModelMeshRenderData* rd = faceRecords( *data, face, "getUVCoordOnFace", v, &meshData );
   if( rd == nullptr )
      return false;
   // Render data may hold zero coordinates for a source that had none.
   if( rd->getTexCoordsOffset().empty() || !meshData->hasSourceTextureCoordinates() )
   {
      std::cout << "Model::getUVCoordOnFace(...): the mesh has no texture coordinates...\n";
      return false;
   }
   // Barycentric weights of the contact point within face a, b, c, so face must carry a contact
   // point, as nearestLineHit sets one.
   const Vector w = NyraUtilities::computeBarycentricCoefficientsForPointP( face.a, face.b, face.c, face.contactPt );
   nyraVertexData r[3];
   if( !mapCornerRecords( *rd, GL_READ_WRITE, v, r, "getUVCoordOnFace" ) )
      return false;
   Vector uv( 0, 0, 0 );
   // UV is the weighted sum of the corners' first two texture values: weights (0.5,0.25,0.25) with
   // UVs (0,0), (1,0) and (0,1) give (0.25,0.25). The z of outUVCoord is 0.
   for( int k = 0; k < 3; ++k )
      uv += Vector( r[k].tex[0], r[k].tex[1], 0 ) * ( k == 0 ? w.x : ( k == 1 ? w.y : w.z ) );
   rd->unMapVBODataFromClientMemory();
   outUVCoord = uv;
   return true;
}

bool Model::getPerVertexAttributeInterpolatedAcrossFace( const NyraGeometryRayVsFace& face,
                                                         const std::string& attributeName, GLSLAttributeType atType,
                                                         void* outBuf )
{
   const char* method = "getPerVertexAttributeInterpolatedAcrossFace";
   const ModelDataShared* data = getModelDataShared();
   if( data == nullptr )
   {
      std::cout << "Model::" << method << "(...): this.modelData is nullptr...\n";
      return false;
   }
   uint32_t v[3];
   ModelMeshRenderData* rd = faceRecords( *data, face, method, v );
   if( rd == nullptr )
      return false;
   const auto& names = rd->getAttributesNameToIndex();
   const auto found = names.find( attributeName );
   // The index must also lie within the offset list, because the next step reads that list with
   // it.
   if( found == names.end() || found->second >= rd->getAttributesOffset().size() )
   {
      std::cout << "Model::getPerVertexAttributeInterpolatedAcrossFace(...): \n"
                << "   Could not find Vertex Attribute named '" << attributeName << "'...\n";
      return false;
   }
   // Floats from the record's first attribute to this one.
   const uint32_t place = ( rd->getAttributesOffset()[found->second] - rd->getAttributesOffset()[0] ) / 4;
   const Vector w = NyraUtilities::computeBarycentricCoefficientsForPointP( face.a, face.b, face.c, face.contactPt );
   nyraVertexData r[3];
   if( !mapCornerRecords( *rd, GL_READ_ONLY, v, r, method ) )
      return false;
   // Three floats are read: the stored attribute must hold them too.
   const bool stored3 = found->second < rd->getAttributesType().size() &&
                        rd->getAttributesType()[found->second] == atVEC3;
   // Both the requested type and the stored type must be atVEC3. This check comes after mapping,
   // so the buffer is unmapped before returning false.
   if( atType != atVEC3 || !stored3 )
   {
      rd->unMapVBODataFromClientMemory();
      std::cout << "Model::getPerVertexAttributeInterpolatedAcrossFace(...): Only currently supports atVEC3...\n";
      return false;
   }
   float out[3] = { 0, 0, 0 };
   for( int k = 0; k < 3; ++k )
   {
      // Each corner's attribute pointer is advanced by place floats to reach this attribute, and
      // three floats are read from there.
      const float* value = static_cast< const float* >( r[k].attribute ) + place;
      const float weight = k == 0 ? w.x : ( k == 1 ? w.y : w.z );
      for( int j = 0; j < 3; ++j )
         out[j] += weight * value[j];
   }
   // Writes 12 bytes, so outBuf must have room for three floats.
   std::memcpy( outBuf, out, sizeof( out ) );
   rd->unMapVBODataFromClientMemory();
   return true;
}

void Model::generateOctreeOfVerticies( unsigned int maxNumFacesPerSubnode, unsigned int maxNumSubdivisions )
{
   if( isAwaitingModelData() )
      return warnStillLoading( NYRA_FILE_LINE_STR, "generateOctreeOfVerticies", parentWO );
   // A rebuild replaces any earlier octree; the pointer is nulled before new, so a throwing
   // constructor leaves no deleted pointer behind.
   delete octreeVerts;
   octreeVerts = nullptr;
   const BoundingBox& box = getBoundingBox();
   // Built over the centre and extents of the local box, without scale or pose.
   octreeVerts = new ModelOctreeOfVertices( box.getCenterPoint(), box.getlxlylz(), getCompositeVertexList(),
                                            getCompositeIndexList(), maxNumFacesPerSubnode, maxNumSubdivisions );
}

void Model::generateKDTreeOfVerticies()
{
   if( isAwaitingModelData() )
      return warnStillLoading( NYRA_FILE_LINE_STR, "generateKDTreeOfVerticies", parentWO );
   delete kdTreeVerts;
   kdTreeVerts = nullptr;
   kdTreeVerts = new ModelKDTreeOfVertices( getCompositeVertexList(), getCompositeIndexList() );
}

// ---- Drawing and picking -----------------------------------------------------------------

void Model::render( const Camera& cam )
{
   const Mat4 modelMatrix = getModelMatrix();
   const Mat4 normalMatrix = getNormalMatrix( cam );
   // The fixed-function matrix stack is used only in a compatibility profile; the model matrix is
   // also passed to the draw calls below.
   const bool matrixStack = ManagerOpenGLState::isGLContextProfileCompatibility();
   const bool shadowMap = cam.isRenderingToShadowMap();
   if( matrixStack )
   {
      glMatrixMode( GL_MODELVIEW );
      glPushMatrix();
      glMultMatrixf( modelMatrix.getPtr() );
   }
   if( useBlending )
      glEnable( GL_BLEND );
   else
      glDisable( GL_BLEND );
   // With useDepthMask off, depth writes are disabled except when rendering to a shadow map, where
   // depth is the output.
   if( useDepthMask )
      glDepthMask( GL_TRUE );
   else if( !shadowMap )
      glDepthMask( GL_FALSE );

   ModelDataShared* data = getModelDataShared();
   // Draw path priority: an enabled LOD policy first, then a visibility list set for this frame,
   // then all of the shared data.
   if( lodPolicy && lodPolicy->isEnabled() )
   {
      const GLBindTracker::Suspend foreign;
      lodPolicy->renderWithLOD( visibleMeshesForThisFrame, modelMatrix, normalMatrix, cam );
   }
   else if( useVisibilityMeshesForThisFrame )
   {
      for( ModelMesh* mesh : visibleMeshesForThisFrame )
      {
         const GLBindTracker::Suspend foreign = GLBindTracker::suspendUnlessExactly< ModelMesh >( *mesh );
         mesh->render( modelMatrix, normalMatrix, cam );
      }
      // The visibility list serves one draw only: the flag and the list are cleared here, so they
      // must be set again every frame.
      useVisibilityMeshesForThisFrame = false;
      visibleMeshesForThisFrame.clear();
   }
   else if( data )
   {
      const GLBindTracker::Suspend foreign = GLBindTracker::suspendUnlessExactly< ModelDataShared >( *data );
      data->render( modelMatrix, normalMatrix, cam );
   }

   // Debug drawing of the local box and the octree, using the same model matrix, after the model
   // itself.
   if( renderBBox && data )
   {
      const GLBindTracker::Suspend foreign;
      data->getBoundingBox().render( cam, modelMatrix );
   }
   if( renderOctree && octreeVerts )
   {
      const GLBindTracker::Suspend foreign;
      octreeVerts->render( cam, modelMatrix );
   }

   // Afterwards blending is left enabled and depth writing on, whatever the flags were; the one
   // exception is a shadow pass with useDepthMask off, where the mask was never changed.
   if( !useBlending )
      glEnable( GL_BLEND );
   if( !useDepthMask && !shadowMap )
      glDepthMask( GL_TRUE );
   // Pops exactly when render pushed, because matrixStack is computed once.
   if( matrixStack )
   {
      glMatrixMode( GL_MODELVIEW );
      glPopMatrix();
   }
}

void Model::renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue )
{
   const Mat4 modelMatrix = getModelMatrix();
   const Mat4 normalMatrix = getNormalMatrix( cam );
   // Before GL 3.2 the fixed-function state is used, and lighting, texturing, fog and blending are
   // switched off so the selection colour is drawn as given.
   const bool legacy = !ManagerOpenGLState::isGLContextProfileVersion32orGreater();
   if( legacy )
   {
      glMatrixMode( GL_MODELVIEW );
      glPushMatrix();
      glMultMatrixf( modelMatrix.getPtr() );
      glDisable( GL_LIGHTING );
      glDisable( GL_TEXTURE_2D );
      glDisable( GL_FOG );
      glDisable( GL_BLEND );
   }
   // Selection also consumes the visibility list. If renderSelection runs before render in a
   // frame, render no longer sees the list, and render's visibility-list path does the same to
   // renderSelection.
   if( useVisibilityMeshesForThisFrame )
   {
      for( ModelMesh* mesh : visibleMeshesForThisFrame )
      {
         const GLBindTracker::Suspend foreign = GLBindTracker::suspendUnlessExactly< ModelMesh >( *mesh );
         mesh->renderSelection( modelMatrix, normalMatrix, cam, red, green, blue );
      }
      useVisibilityMeshesForThisFrame = false;
      visibleMeshesForThisFrame.clear();
   }
   else if( ModelDataShared* data = getModelDataShared() )
   {
      const GLBindTracker::Suspend foreign = GLBindTracker::suspendUnlessExactly< ModelDataShared >( *data );
      data->renderSelection( modelMatrix, normalMatrix, cam, red, green, blue );
   }
   if( legacy )
   {
      glMatrixMode( GL_MODELVIEW );
      glPopMatrix();
   }
}

// ---- Skins -------------------------------------------------------------------------------

ModelMesh* Model::meshAt( size_t modelMeshIdx ) const
{
   // Returns null both while data is missing and for an index at or past the mesh count;
   // noMeshReason tells the two cases apart.
   const ModelDataShared* data = getModelDataShared();
   if( data == nullptr || modelMeshIdx >= data->getModelMeshes().size() )
      return nullptr;
   return data->getModelMeshes()[modelMeshIdx];
}

namespace
{
// Why a mesh of the model cannot be reached.
std::string noMeshReason( const ModelDataShared* data, size_t idx )
{
   return data ? meshIndexOutOfRange( idx, data->getModelMeshes().size() ) : std::string( "nullptr modelData" );
}
} // namespace

// Must return a reference, so an unreachable mesh halts through abortSkinCall instead of
// returning.
ModelMeshSkin& Model::getSkin( size_t modelMeshIdx )
{
   ModelMesh* mesh = meshAt( modelMeshIdx );
   if( mesh == nullptr )
      abortSkinCall( NYRA_FILE_LINE_STR, "getSkin", parentWO, noMeshReason( getModelDataShared(), modelMeshIdx ) );
   return mesh->getSkin();
}

const ModelMeshSkin& Model::getSkin( size_t modelMeshIdx ) const
{
   ModelMesh* mesh = meshAt( modelMeshIdx );
   if( mesh == nullptr )
      abortSkinCall( NYRA_FILE_LINE_STR, "getSkin", parentWO, noMeshReason( getModelDataShared(), modelMeshIdx ) );
   return mesh->getSkin();
}

// Halts like getSkin when the mesh cannot be reached.
std::vector< ModelMeshSkin >& Model::getSkins( size_t modelMeshIdx )
{
   ModelMesh* mesh = meshAt( modelMeshIdx );
   if( mesh == nullptr )
      abortSkinCall( NYRA_FILE_LINE_STR, "getSkins", parentWO, noMeshReason( getModelDataShared(), modelMeshIdx ) );
   return mesh->getSkins();
}

void Model::addSkin( ModelMeshSkin&& skinToOwn, size_t modelMeshIdx )
{
   const ModelDataShared* data = getModelDataShared();
   // Missing data halts, while a bad mesh index only warns and drops the skin.
   if( data == nullptr )
      abortSkinCall( NYRA_FILE_LINE_STR, "addSkin", parentWO, "nullptr modelData" );
   ModelMesh* mesh = meshAt( modelMeshIdx );
   if( mesh == nullptr )
   {
      warnSkinCall( NYRA_FILE_LINE_STR, "addSkin", parentWO, meshIndexOutOfRange( modelMeshIdx, data->getModelMeshes().size() ) );
      return;
   }
   mesh->addSkin( std::move( skinToOwn ) );
}

Tex Model::loadSkinTexture( const std::string& pathToTexture )
{
   // A failed load yields an empty optional.
   std::optional< Tex > tex = ManagerTex::loadTexAsync( pathToTexture, 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
   if( tex )
      return *tex;
   std::error_code ec;
   // The error_code overload does not throw; if the absolute path cannot be formed, the message
   // shows the path as given.
   const std::filesystem::path abs = std::filesystem::absolute( pathToTexture, ec );
   fmt::print( "ERROR: {:s}: Failed to load Tex from file: {:s}, not found...\n", NYRA_FILE_LINE_STR,
               ec ? pathToTexture : abs.string() );
   // Falls back to the manager's default texture, so addSkin still adds a skin after a failed
   // load.
   return ManagerTex::getDefaultTex();
}

void Model::addSkin( const std::string& pathToTexture, size_t modelMeshIdx )
{
   // The path goes through loadSkinTexture, so a missing file adds the default texture as a skin.
   addSkin( ModelMeshSkin( loadSkinTexture( pathToTexture ) ), modelMeshIdx );
}

void Model::addSkin( Tex tex, size_t modelMeshIdx )
{
   addSkin( ModelMeshSkin( tex ), modelMeshIdx );
}

void Model::useNextSkin( size_t modelMeshIdx )
{
   // Switching skins on an unreachable mesh only warns, unlike getSkin, because nothing has to be
   // returned.
   if( ModelMesh* mesh = meshAt( modelMeshIdx ) )
      mesh->useNextSkin();
   else
      warnSkinCall( NYRA_FILE_LINE_STR, "useNextSkin", parentWO, noMeshReason( getModelDataShared(), modelMeshIdx ) );
}

void Model::usePreviousSkin( size_t modelMeshIdx )
{
   if( ModelMesh* mesh = meshAt( modelMeshIdx ) )
      mesh->usePreviousSkin();
   else
      warnSkinCall( NYRA_FILE_LINE_STR, "usePreviousSkin", parentWO,
                    noMeshReason( getModelDataShared(), modelMeshIdx ) );
}

void Model::useSkinAtIndex( size_t skinIndex, size_t modelMeshIdx )
{
   if( ModelMesh* mesh = meshAt( modelMeshIdx ) )
      mesh->useSkinAtIndex( skinIndex );
   else
      warnSkinCall( NYRA_FILE_LINE_STR, "useSkinAtIndex", parentWO,
                    noMeshReason( getModelDataShared(), modelMeshIdx ) );
}

size_t Model::getSkinIndex( size_t modelMeshIdx )
{
   ModelMesh* mesh = meshAt( modelMeshIdx );
   if( mesh == nullptr )
      abortSkinCall( NYRA_FILE_LINE_STR, "getSkinIndex", parentWO,
                     noMeshReason( getModelDataShared(), modelMeshIdx ) );
   // Must return a value, so an unreachable mesh halts.
   return mesh->getSkinIndex();
}

// ---- Text --------------------------------------------------------------------------------

void Model::printMyDisplayMatrix( std::ostream& os, unsigned int decimalPrecision ) const
{
   // The previous precision is saved here and restored after printing, leaving the stream as it
   // was.
   const std::streamsize old = os.precision( decimalPrecision );
   for( size_t j = 0; j < 4; ++j )
   {
      for( size_t k = 0; k < 4; ++k )
         os << dispMatrix[4 * j + k] << " ";
      os << "\n";
   }
   os.precision( old );
}

void Model::printMyCompositeVertexList( std::ostream& os, unsigned int decimalPrecision ) const
{
   // Prints one vertex per line at the given precision; while data is missing the empty list is
   // read and nothing is printed.
   for( const Vector& v : getCompositeVertexList() )
      os << v.toString( static_cast< int >( decimalPrecision ) ) << "\n";
}

void Model::printMyCompositeIndexList( std::ostream& os ) const
{
   for( unsigned int i : getCompositeIndexList() )
      os << i << "\n";
}

} // namespace Nyra

/*
 * Keeps the per-mesh state of a model (its skins, its box, its LODs and its offset from the
 * model's centre) and draws it through the shared per-mesh data. render binds the active skin and
 * lets ModelMeshDataShared draw with it; renderSelection does the same in one flat colour for
 * picking. The position and oriented-box methods read the parent's position and axes, so they need
 * setParentModel first. The billboard helpers project the current oriented box to the screen and
 * back. Copies clone skins and LODs, share the per-mesh data and start with no parent.
 */
#include "ModelMesh.h"
#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <iostream>
#include <tuple>
#include "Camera.h"
#include "GLBindTracker.h"
#include "GLSLShaderDefaultSelectionGL32.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "Model.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshLOD.h"
#include "NyraCoordinateTransforms.h"
#include "NyraUtil_string.h"

namespace Nyra
{

ModelMesh::ModelMesh()
{
   // A skin exists from construction, so skinIndex 0 is valid for getSkin.
   skins.emplace_back();
}

ModelMesh::ModelMesh( ModelMeshSkin&& skin, ModelMeshDataShared* meshData ) : meshData( meshData )
{
   skins.push_back( std::move( skin ) );
   const ModelMeshRenderDataGenerator* g = meshData ? meshData->getRenderDataGenerator() : nullptr;
   if( g == nullptr )
   {
      std::cout << "ERROR: " << NYRA_FILE_LINE_STR << " Composite vertex list for Model Mesh:\n"
                << ( meshData ? meshData->toString() : std::string( "nullptr" ) ) << "\n...is nullptrptr...\n"
                << std::flush;
      // The box below needs the generator's vertices, so a mesh without them ends the process
      // here.
      std::exit( 1 );
   }
   bBox.updateBBox( *g->getVerts() );
}

ModelMesh::ModelMesh( const ModelMesh& toCopy )
{
   *this = toCopy;
}

ModelMesh& ModelMesh::operator=( const ModelMesh& m )
{
   if( this == &m )
      return *this;
   skins.clear();
   for( const ModelMeshSkin& s : m.skins )
      skins.push_back( s.clone() );
   skinIndex = m.skinIndex;
   meshData = m.meshData;
   bBox = m.bBox;
   renderBBox = m.renderBBox;
   // The copy belongs to no model or octree node yet. setParentModel must be called on it before
   // the position methods are used.
   parentModel = nullptr;
   octreeNodeContainingThisMesh = nullptr;
   offsetFromCenterOfParentModel = Vector( 0, 0, 0 );
   description = m.description;
   // The LODs held before the assignment are deleted first. Each source LOD is then cloned and
   // pointed at this mesh, and a null entry stays null, so positions in the list still match
   // currentLODIndex.
   deleteLODs();
   for( const ModelMeshLOD* lod : m.lods )
   {
      ModelMeshLOD* dup = lod ? lod->cloneMe() : nullptr;
      if( dup )
         dup->setModelMesh( this );
      lods.push_back( dup );
   }
   currentLODIndex = m.currentLODIndex;
   useLODAtRender = m.useLODAtRender;
   return *this;
}

ModelMesh::~ModelMesh()
{
   deleteLODs();
}

void ModelMesh::deleteLODs()
{
   for( ModelMeshLOD* lod : lods )
      delete lod;
   lods.clear();
}

ModelMeshSkin& ModelMesh::getSkin()
{
   return skins.at( skinIndex );
}

const ModelMeshSkin& ModelMesh::getSkin() const
{
   return skins.at( skinIndex );
}

void ModelMesh::addSkin( ModelMeshSkin&& skin )
{
   skins.push_back( std::move( skin ) );
}

void ModelMesh::useNextSkin()
{
   // Wraps around: with 3 skins, index 2 goes to 0.
   skinIndex = ( skinIndex + 1 ) % skins.size();
}

void ModelMesh::usePreviousSkin()
{
   // Index 0 goes to the last skin, for example 2 when there are 3 skins.
   skinIndex = skinIndex == 0 ? skins.size() - 1 : skinIndex - 1;
}

void ModelMesh::useSkinAtIndex( size_t index )
{
   // For example, index 7 with 3 skins selects skin 2.
   skinIndex = index < skins.size() ? index : skins.size() - 1;
}

void ModelMesh::render( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam )
{
   ModelMeshSkin& skin = skins.at( skinIndex );
   if( skin.isVisible() && meshData != nullptr )
   {
      const ModelMeshSkin::ShaderParams params( modelMatrix, normalMatrix, cam );
      // The GLBindTracker suspension lasts to the end of this block, so it covers the bind, the
      // draw and the unbind.
      const GLBindTracker::Suspend foreign = GLBindTracker::suspendUnlessExactly< ModelMeshDataShared >( *meshData );
      skin.bind( &params );
      meshData->render( skin );
      skin.unbind();
   }
   if( renderBBox )
   {
      // Scoped the same way around the box draw. The box is drawn even when the skin is invisible
      // or there is no per-mesh data.
      const GLBindTracker::Suspend foreign;
      bBox.render( cam, modelMatrix );
   }
}

void ModelMesh::renderSelection( const Mat4& modelMatrix, const Mat4&, const Camera& cam, GLubyte red, GLubyte green,
                                 GLubyte blue )
{
   if( meshData == nullptr )
      return;
   const ModelMeshSkin& skin = skins.at( skinIndex );
   const GLBindTracker::Suspend foreign = GLBindTracker::suspendUnlessExactly< ModelMeshDataShared >( *meshData );
   // In a 3.2+ context the flat colour comes from the default selection shader, bound with the
   // full projection·view·model matrix. Older contexts let the per-mesh data set the colour
   // itself. The normal matrix is unused on both paths.
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      const Mat4 mvp = cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix() * modelMatrix;
      GLSLShaderDefaultSelectionGL32* s = ManagerShader::getDefaultSelectionShader();
      if( s != nullptr )
         s->bind( mvp, red, green, blue );
      meshData->renderSelection( skin, red, green, blue );
      if( s != nullptr )
         s->unbind();
   }
   else
      meshData->renderSelection( skin, red, green, blue );
}

void ModelMesh::setParentModel( Model* model )
{
   parentModel = model;
   recomputeOffsetFromCenterOfParentModel();
}

void ModelMesh::recomputeOffsetFromCenterOfParentModel()
{
   // Example: a box centre of (5, 2, 0) and a model at (3, 0, 0) give an offset of (2, 2, 0).
   // Without a parent the old offset is kept.
   if( parentModel != nullptr )
      offsetFromCenterOfParentModel = bBox.getCenterPoint() - parentModel->getPosition();
}

Vector ModelMesh::getOriginalOffsetFromParentModel() const
{
   if( parentModel == nullptr )
      std::cout << "ERROR: ModelMesh::setParentModel( Model* parentModel ) has NOT been\n"
                << "   invoked. This should be invoked on each ModelMesh after the corresponding\n"
                << "   ModelDataShared has been constructed based on the input ModelMesh set.\n";
   return offsetFromCenterOfParentModel;
}

Vector ModelMesh::getCurrentOffsetFromParentModel() const
{
   // Needs a parent model. The stored offset is turned by the parent's current display matrix.
   return parentModel->transformVecThroughCurrentDisplayMatrix( offsetFromCenterOfParentModel );
}

Vector ModelMesh::getCurrentPositionGlobal() const
{
   return getCurrentOffsetFromParentModel() + parentModel->getPosition();
}

NyraGeometryOBB ModelMesh::getCurrentOBB() const
{
   const Vector x = parentModel->getLookDirection();
   const Vector z = parentModel->getNormalDirection();
   // y is taken from normal × look, so it is perpendicular to both of the parent's axes.
   const Vector y = z.crossProduct( x );
   return NyraGeometryOBB( getCurrentPositionGlobal(), bBox.getlxlylz(), x, y, z );
}

void ModelMesh::getScreenSpaceCoordinateOfCurrentPosition( Camera* cam, Vector& outWindowSpace,
                                                           float& outPerspectiveDivideScalar ) const
{
   const std::vector< Vector > pts{ getCurrentPositionGlobal() };
   std::vector< Vector > screen;
   std::vector< float > w;
   // Projects a single point, so the results are the first entry of each output list.
   NyraCoordinateTransforms::transformFromWorldSpaceToScreenSpace< float >( cam, pts, screen, w, nullptr );
   outWindowSpace = screen[0];
   outPerspectiveDivideScalar = w[0];
}

Vector getBillboardLxLyInScreenSpaceOfOBB( const NyraGeometryOBB& obb, Camera* cam,
                                           Vector* outCenterPtInScreenSpace, float* outCenterPtPerspectiveDivideScalar,
                                           Vector* outCenterOfSSBBox )
{
   // The eight corners of the oriented box, then its centre.
   std::vector< Vector > pts( 9 );
   obb.getCurrentTransformedVerts( pts.data() );
   // The centre sits at index 8 so it is projected in the same call as the corners but stays out
   // of the min/max loop.
   pts[8] = obb.centerPos;
   std::vector< Vector > screen;
   std::vector< float > w;
   NyraCoordinateTransforms::transformFromWorldSpaceToScreenSpace< float >( cam, pts, screen, w, nullptr );

   // The z of both bounds starts at 0, which is why the depth range always includes 0.
   Vector mn( FLT_MAX, FLT_MAX, 0 );
   Vector mx( -FLT_MAX, -FLT_MAX, 0 );
   for( size_t i = 0; i < 8; ++i )
   {
      mn.x = std::min( mn.x, screen[i].x );
      mn.y = std::min( mn.y, screen[i].y );
      mn.z = std::min( mn.z, screen[i].z );
      mx.x = std::max( mx.x, screen[i].x );
      mx.y = std::max( mx.y, screen[i].y );
      mx.z = std::max( mx.z, screen[i].z );
   }
   if( outCenterOfSSBBox )
      *outCenterOfSSBBox = Vector( ( mn.x + mx.x ) / 2.0f, ( mn.y + mx.y ) / 2.0f, screen[8].z );
   if( outCenterPtInScreenSpace )
      *outCenterPtInScreenSpace = screen[8];
   if( outCenterPtPerspectiveDivideScalar )
      *outCenterPtPerspectiveDivideScalar = w[8];
   return mx - mn;
}

Vector getBillboardLxLyInWorldSpaceOfOBB( const NyraGeometryOBB& obb, Camera* cam,
                                          Vector* outBillboardCenterPosInWorldSpace )
{
   Vector centerOnScreen;
   Vector boxCenter;
   float w = 0;
   const Vector extent = getBillboardLxLyInScreenSpaceOfOBB( obb, cam, &centerOnScreen, &w, &boxCenter );
   const Vector half( extent.x / 2.0f, extent.y / 2.0f, 0 );
   // Three screen points: the corner at +half, the corner at -half, and the midpoint. All are
   // unprojected with the box centre's clip w, so they land at that centre's depth.
   const std::vector< Vector > screen{ boxCenter + half, boxCenter - half, boxCenter };
   std::vector< Vector > world;
   NyraCoordinateTransforms::transformFromScreenSpaceToWorldSpace< float >( cam, screen, world, { w, w, w } );
   if( outBillboardCenterPosInWorldSpace )
      *outBillboardCenterPosInWorldSpace = world[2];
   std::cout << "LRWS: " << world[1].toString( 5 ) << " ULWS: " << world[0] << "\n";
   return world[1] - world[0];
}

Vector ModelMesh::getBillboardLxLyInScreenSpace( Camera* cam, Vector* outMeshCenterPtInScreenSpace,
                                                 float* outMeshCenterPtPerspectiveDivideScalar,
                                                 Vector* outCenterOfSSBBox ) const
{
   return getBillboardLxLyInScreenSpaceOfOBB( getCurrentOBB(), cam, outMeshCenterPtInScreenSpace,
                                              outMeshCenterPtPerspectiveDivideScalar, outCenterOfSSBBox );
}

Vector ModelMesh::getBillboardLxLyInWorldSpace( Camera* cam, Vector* outBillboardCenterPosInWorldSpace ) const
{
   return getBillboardLxLyInWorldSpaceOfOBB( getCurrentOBB(), cam, outBillboardCenterPosInWorldSpace );
}

size_t ModelMesh::addLOD( ModelMeshLOD* lod )
{
   lods.push_back( lod );
   // The returned index is the value setCurrentLODIndex takes.
   return lods.size() - 1;
}

bool ModelMesh::setCurrentLODIndex( size_t index )
{
   if( index >= lods.size() )
      return false;
   currentLODIndex = index;
   return true;
}

ModelMeshLOD* ModelMesh::getCurrentLOD()
{
   // With no LODs the result is null whatever currentLODIndex holds; otherwise at() checks the
   // index.
   return lods.empty() ? nullptr : lods.at( currentLODIndex );
}

const ModelMeshLOD* ModelMesh::getCurrentLOD() const
{
   return lods.empty() ? nullptr : lods.at( currentLODIndex );
}

bool ModelMesh::isUsingCurrentLOD( bool startUsingLODAtMeshRender )
{
   // Stopping always succeeds and returns true.
   if( !startUsingLODAtMeshRender )
   {
      useLODAtRender = false;
      return true;
   }
   // Starting needs an LOD at currentLODIndex. With no LODs, index 0 fails and the flag is left as
   // it was.
   if( currentLODIndex >= lods.size() )
      return false;
   useLODAtRender = true;
   return true;
}

void ModelMesh::underSampleMeshWithFactor( int factor )
{
   // Without per-mesh data nothing happens. The shared data picks its render data by the active
   // skin's shading and primitive types.
   if( meshData != nullptr )
      meshData->underSampleMeshWithFactor( factor, skins.at( skinIndex ) );
}

} // namespace Nyra

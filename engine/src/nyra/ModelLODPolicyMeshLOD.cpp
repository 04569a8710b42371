/*
 * Draws a model's meshes for the LOD policy, sending each mesh either to its own render or to its
 * current level of detail. renderWithLOD picks the list of meshes, and renderMesh handles one
 * mesh: it runs the level's full or light update, then draws the level under the view matrix moved
 * to the model's position. Outside a core profile, fixed-function matrix state is saved around the
 * full update and around the level's draw.
 */
#include "ModelLODPolicyMeshLOD.h"
#include <GL/glew.h>
#include "Camera.h"
#include "ManagerOpenGLState.h"
#include "Model.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshLOD.h"

namespace Nyra
{

void ModelLODPolicyMeshLOD::renderWithLOD( std::set< ModelMesh* >& visibleMeshes, const Mat4& modelMatrix,
                                           const Mat4& normalMatrix, const Camera& cam )
{
   if( !visibleMeshes.empty() )
   {
      for( ModelMesh* mesh : visibleMeshes )
         renderMesh( mesh, modelMatrix, normalMatrix, cam );
      // Emptied so that, unless something refills it, the next call draws every mesh of the
      // model's data.
      visibleMeshes.clear();
      return;
   }
   // Without a model or its shared data nothing is drawn.
   ModelDataShared* data = model ? model->getModelDataShared() : nullptr;
   if( data == nullptr )
      return;
   for( ModelMesh* mesh : data->getModelMeshes() )
      renderMesh( mesh, modelMatrix, normalMatrix, cam );
}

void ModelLODPolicyMeshLOD::renderMesh( ModelMesh* mesh, const Mat4& modelMatrix, const Mat4& normalMatrix,
                                        const Camera& cam )
{
   // A mesh with no LODs, or one that has not switched to them, takes the ordinary path with the
   // full model matrix.
   ModelMeshLOD* lod = mesh->isUsingCurrentLOD() ? mesh->getCurrentLOD() : nullptr;
   if( lod == nullptr )
   {
      mesh->render( modelMatrix, normalMatrix, cam );
      return;
   }
   // Matrix stacks exist only outside the core profile. In a core profile nothing is pushed and no
   // matrix is loaded for the level.
   const bool matrixStacks = !ManagerOpenGLState::isGLContextProfileCore();
   if( lod->isFullUpdatePending() )
   {
      lod->requestFullUpdate( false );
      GLint viewport[4] = {};
      // The full update may redirect drawing, so the viewport and frame-buffer binding read here
      // are put back after it.
      glGetIntegerv( GL_VIEWPORT, viewport );
      GLint framebuffer = 0;
      glGetIntegerv( GL_FRAMEBUFFER_BINDING, &framebuffer );
      if( matrixStacks )
      {
         glMatrixMode( GL_PROJECTION );
         glPushMatrix();
         glMatrixMode( GL_MODELVIEW );
         glPushMatrix();
      }
      lod->onFullUpdateLOD();
      if( matrixStacks )
      {
         glMatrixMode( GL_PROJECTION );
         glPopMatrix();
         glMatrixMode( GL_MODELVIEW );
         glPopMatrix();
      }
      glBindFramebuffer( GL_FRAMEBUFFER, static_cast< GLuint >( framebuffer ) );
      glViewport( viewport[0], viewport[1], viewport[2], viewport[3] );
   }
   else
      lod->onUpdateLOD();

   // The level places itself in the world: the view and the model's position only.
   if( matrixStacks )
   {
      // Only the view times a translation is used, so the rotation and scale carried by
      // modelMatrix are not applied to the level.
      Mat4 at = cam.getCameraViewMatrix();
      at = at * Mat4::translateIdentityMat( model ? model->getPosition() : Vector( 0, 0, 0 ) );
      glMatrixMode( GL_MODELVIEW );
      glPushMatrix();
      glLoadMatrixf( at.getPtr() );
   }
   lod->render( cam );
   if( matrixStacks )
   {
      glMatrixMode( GL_MODELVIEW );
      glPopMatrix();
   }
}

} // namespace Nyra

/*
 * Draws a fixed-size box model as its edges through BoundingBox::render with the full model
 * matrix. It picks the box as a solid placed by the pose alone. New constructs the model, which
 * sizes the box, and then calls the empty onCreate. On a legacy context, texturing and lighting
 * are turned off and the matrix is pushed onto model-view around the draw. Selection chooses its
 * path by whether the context is compatibility, not by version.
 */
#include "MGLBoundingShell.h"

#include "Camera.h"
#include "GLSLShaderDefaultSelectionGL32.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"

namespace Nyra
{

MGLBoundingShell* MGLBoundingShell::New( WO* parentWO, const Vector& lxlylz )
{
   MGLBoundingShell* m = new MGLBoundingShell( parentWO, lxlylz );
   m->onCreate();
   return m;
}

MGLBoundingShell::MGLBoundingShell( WO* parentWO, const Vector& lxlylz ) : MGL( parentWO )
{
   // Sizes the box about the origin before onCreate runs.
   setBoundingBox( lxlylz );
}

void MGLBoundingShell::onCreate()
{
}

void MGLBoundingShell::render( const Camera& cam )
{
   const Mat4 modelMatrix = getModelMatrix();
   const bool legacy = !ManagerOpenGLState::isGLContextProfileVersion32orGreater();
   if( legacy )
   {
      glDisable( GL_TEXTURE_2D );
      glDisable( GL_LIGHTING );
      glMatrixMode( GL_MODELVIEW );
      glPushMatrix();
      glMultMatrixf( modelMatrix.getPtr() );
   }
   // On 3.2+ nothing is pushed, so placement there rests on the modelMatrix argument.
   getBoundingBox().render( cam, modelMatrix );
   if( legacy )
      glPopMatrix();
}

void MGLBoundingShell::renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue )
{
   // Placed by the pose only: position, then orientation, no display scale.
   const Mat4 pose = getPose();
   // A compatibility-profile context takes the fixed-function path even at version 3.2 or later.
   if( !ManagerOpenGLState::isGLContextProfileCompatibility() )
   {
      // A core context has no fixed-function state: the selection shader places the box.
      GLSLShaderDefaultSelectionGL32* shader = ManagerShader::getDefaultSelectionShader();
      if( shader )
         shader->bind( cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix() * pose, red, green, blue );
      renderBoxSelectionSolid( getBoundingBox(), cam, red, green, blue );
      if( shader )
         shader->unbind();
      return;
   }
   // Fog is disabled too, because fog would alter the pick colour written to the buffer.
   glDisable( GL_TEXTURE_2D );
   glDisable( GL_FOG );
   glDisable( GL_LIGHTING );
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glMultMatrixf( pose.getPtr() );
   renderBoxSelectionSolid( getBoundingBox(), cam, red, green, blue );
   glPopMatrix();
}

} // namespace Nyra

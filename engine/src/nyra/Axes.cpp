/*
 * Draws the static world axes gizmo, through the default lines shader in a 3.2 or newer GL context
 * and through the fixed-function path otherwise.
 */
#include "Axes.h"

#include "Camera.h"
#include "GLSLShaderDefaultIndexedGeometryLinesGL32.h"
#include "IndexedGeometryAxes.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"

namespace Nyra
{

void Axes::showAxes( const Camera& cam )
{
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      showAxesGL32( cam );
   else
      showAxesCompatibility( cam );
}

void Axes::showAxesGL32( const Camera& cam )
{
   // The default Mat4 is the model matrix, so projection times view alone places the axes.
   const Mat4 mvp = ( cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix() ) * Mat4();
   GLSLShaderDefaultIndexedGeometryLinesGL32* shader = ManagerShader::getDefaultIndexedGeometryLinesShader();
   if( shader == nullptr || axes == nullptr )
      return;
   shader->bind( mvp );
   axes->render();
   shader->unbind();
}

void Axes::showAxesCompatibility( const Camera& )
{
   glDisable( GL_TEXTURE_2D );
   glDisable( GL_LIGHTING );
   if( axes )
      axes->render();
}

} // namespace Nyra

/*
 * Draws an axes model through an owned IndexedGeometryAxes that is built from the lengths at
 * construction. render and renderSelection choose, by the context version at call time, either a
 * GL 3.2+ path through a default shader or a fixed-function path. The shader paths return silently
 * when the manager has no shader. The fixed-function path is the static drawLinesCompatibility,
 * which MGLAxesTubes also uses. It saves and restores the line width and the model-view matrix
 * around the draw.
 */
#include "MGLAxes.h"
#include "Camera.h"
#include "GLSLShaderDefaultIndexedGeometryLinesGL32.h"
#include "GLSLShaderDefaultSelectionGL32.h"
#include "IndexedGeometryAxes.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"

namespace Nyra
{

// axes is built from the lengths parameter, not the member, so it does not depend on the order in
// which the members are initialised.
MGLAxes::MGLAxes( WO* parentWO, Vector lengths, float lineWidthInPixels )
   : MGL( parentWO ), lengths( lengths ), axes( IndexedGeometryAxes::New( lengths ) ),
     lineWidthInPixels( lineWidthInPixels )
{
}

MGLAxes::~MGLAxes()
{
   // axes is owned; copying is deleted so it is freed only once.
   delete axes;
}

void MGLAxes::render( const Camera& cam )
{
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      renderGL32( cam );
   else
      renderCompatibility( cam );
}

void MGLAxes::renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue )
{
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      renderSelectionGL32( cam, red, green, blue );
   else
      renderSelectionCompatibility( cam, red, green, blue );
}

void MGLAxes::renderGL32( const Camera& cam )
{
   GLSLShaderDefaultIndexedGeometryLinesGL32* shader = ManagerShader::getDefaultIndexedGeometryLinesShader();
   if( shader == nullptr )
      return;
   // Wide lines are not part of the core profile: there they stay at the current width.
   if( !ManagerOpenGLState::isGLContextProfileCore() || lineWidthInPixels <= 1.0f )
      glLineWidth( lineWidthInPixels );
   // The MVP is composed on the CPU in projection x view x model order.
   shader->bind( cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix() * getModelMatrix() );
   axes->render();
   shader->unbind();
   // Resets the width to 1 so that later drawing does not inherit this model's width.
   glLineWidth( 1.0f );
}

void MGLAxes::drawLinesCompatibility( const Model& model, IndexedGeometryAxes& lines, float width,
                                      const GLubyte* pick )
{
   glPushMatrix();
   const Vector& p = model.getPosition();
   // The translation is applied after the display matrix in vertex order, so the lines are
   // transformed about the model origin and then moved to the position.
   glTranslatef( p.x, p.y, p.z );
   glMultMatrixf( model.getDisplayMatrix().getPtr() );
   glDisable( GL_TEXTURE_2D );
   glDisable( GL_LIGHTING );
   // GL_LINE_BIT saves the line width, so glPopAttrib restores it with no explicit reset.
   glPushAttrib( GL_LINE_BIT );
   glLineWidth( width );
   if( pick != nullptr )
      lines.renderSelection( pick[0], pick[1], pick[2] );
   else
      lines.render();
   glPopAttrib();
   glPopMatrix();
}

void MGLAxes::renderCompatibility( const Camera& )
{
   drawLinesCompatibility( *this, *axes, lineWidthInPixels, nullptr );
}

void MGLAxes::renderSelectionCompatibility( const Camera&, GLubyte red, GLubyte green, GLubyte blue )
{
   // Packs the colour so that one helper serves both paths; a non-null pick selects
   // renderSelection.
   const GLubyte pick[3] = { red, green, blue };
   drawLinesCompatibility( *this, *axes, lineWidthInPixels, pick );
}

void MGLAxes::renderSelectionGL32( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue )
{
   GLSLShaderDefaultSelectionGL32* shader = ManagerShader::getDefaultSelectionShader();
   if( shader == nullptr )
      return;
   // Unlike renderGL32, no line width is set here, so picking uses whatever width is current.
   shader->bind( cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix() * getModelMatrix(), red, green, blue );
   axes->renderSelection( red, green, blue );
   shader->unbind();
}

} // namespace Nyra

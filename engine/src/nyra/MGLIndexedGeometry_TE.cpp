/*
 * A model that draws a held IndexedGeometry_TEIFace through skin 0: onCreate, which New calls,
 * adds that skin and a starting bounding box, and setIndexedGeometry replaces the geometry and
 * rebuilds the box from its vertices. render binds the skin, manages the depth mask and, on
 * contexts older than 3.2, the fixed-function matrix stack; renderSelection draws the geometry in
 * the pick colour. The composite list getters end the program.
 */
#include "MGLIndexedGeometry_TE.h"

#include <cstdlib>
#include <iostream>

#include "Camera.h"
#include "GLSLShaderDefaultSelectionGL32.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "NyraUtil_string.h"

namespace Nyra
{

MGLIndexedGeometry_TE* MGLIndexedGeometry_TE::New( WO* parentWO )
{
   auto* m = new MGLIndexedGeometry_TE( parentWO );
   m->onCreate();
   return m;
}

void MGLIndexedGeometry_TE::onCreate()
{
   // render reads skin 0, so this must run before the first frame.
   addSkin( ModelMeshSkin(), 0 );
   getBoundingBox().setlxlylz( Vector( 1, 1, 1 ), Vector( 0, 0, 0 ) );
}

void MGLIndexedGeometry_TE::setIndexedGeometry( IndexedGeometry_TEIFace&& g )
{
   geom = std::move( g );
   // An empty geometry keeps the previous bounding box.
   if( geom.empty() )
      return;
   BoundingBox& box = getBoundingBox();
   // The box is reset and then grown only when the held type is IndexedGeometry_TE, so other types
   // leave it at zero size.
   box.setlxlylz( Vector( 0, 0, 0 ), Vector( 0, 0, 0 ) );
   if( const IndexedGeometry_TE* te = geom.get_if< IndexedGeometry_TE >() )
      box.updateBBox( te->getVertices() );
   calculateFixedPointFromBBox();
}

const IndexedGeometry_TEIFace& MGLIndexedGeometry_TE::getIndexedGeometry() const
{
   return geom;
}

void MGLIndexedGeometry_TE::render( const Camera& cam )
{
   const Mat4 model = getModelMatrix();
   const Mat4 normal = getNormalMatrix( cam );
   const ModelMeshSkin::ShaderParams params( model, normal, cam );
   const bool legacy = !ManagerOpenGLState::isGLContextProfileVersion32orGreater();
   const bool shadowMap = cam.isRenderingToShadowMap();
   getSkin( 0 ).bind( &params );
   // Depth writes on when asked for; otherwise off, except in a shadow-map pass, where the current
   // mask is left as it is.
   if( useDepthMask )
      glDepthMask( GL_TRUE );
   else if( !shadowMap )
      glDepthMask( GL_FALSE );
   // Before 3.2 the model matrix is applied through the fixed-function modelview stack and popped
   // at the end.
   if( legacy )
   {
      glMatrixMode( GL_MODELVIEW );
      glPushMatrix();
      glMultMatrixf( model.getPtr() );
   }
   geom.render();
   if( renderBBox )
      getBoundingBox().render( cam, model );
   getSkin( 0 ).unbind();
   // Restores depth writes turned off above, so later draws write depth again.
   if( !useDepthMask && !shadowMap )
      glDepthMask( GL_TRUE );
   if( legacy )
      glPopMatrix();
}

void MGLIndexedGeometry_TE::renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue )
{
   if( geom.empty() )
      return;
   const Mat4 model = getModelMatrix();
   GLSLShaderDefaultSelectionGL32* shader = nullptr;
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      shader = ManagerShader::getDefaultSelectionShader();
      // Without the program the model is left out of this selection pass rather than drawn without
      // its pick colour.
      if( shader == nullptr )
         return; // no selection program: nothing could give the pick colour
      // The shader receives the full projection x view x model matrix and the pick colour.
      shader->bind( cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix() * model, red, green, blue );
      geom.renderSelection( red, green, blue );
      shader->unbind();
      return;
   }
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glMultMatrixf( model.getPtr() );
   geom.renderSelection( red, green, blue );
   glPopMatrix();
}

const std::vector< Vector >& MGLIndexedGeometry_TE::getCompositeVertexList() const
{
   std::cout << "ERROR: " << NYRA_FILE_LINE_STR
             << ": getCompositeVertexList(...) is being called on MGLIndexedGeometry_TE class...\n"
             << "Instead, call  this->geom.get_erased_type<IndexedGeometry_TE>().getVertices()...\n"
             << "TQV is moving away from a templated vector as a public interface. Using the new approach\n"
             << "allows more flexibility in the return type and underlying storage.\n"
             << std::flush;
   // Never returns; callers must read vertices from the held geometry instead.
   std::abort();
}

const std::vector< unsigned int >& MGLIndexedGeometry_TE::getCompositeIndexList() const
{
   std::cout << "ERROR: " << NYRA_FILE_LINE_STR
             << ": getCompositeIndexList(...) is being called on MGLIndexedGeometry_TE class...\n"
             << "Instead, call  this->geom.get_erased_type<IndexedGeometry_TE>().getIndices()...\n"
             << "TQV is moving away from a templated vector as a public interface.Using the new approach\n"
             << "allows more flexibility in the return type and underlying storage. Consider the indices,\n"
             << "for example, it could be a vector of bytes, shorts, or ints depending on the number of indices\n,"
             << "this new method can account for that as long as the index is an integral type...\n"
             << std::flush;
   // Likewise never returns; indices are to be read from the held geometry.
   std::abort();
}

} // namespace Nyra

/*
 * Draws a coordinate frame made of lines plus a tube and a cone for each axis. All of them are
 * made in onCreate, which New calls after constructing. isCreated gates every draw on axes
 * existing. Each path picks GL 3.2+ or fixed-function from the context at call time. On 3.2+, the
 * lines go through the lines shader with the model matrix. Then each axis's tube and cone share
 * getAxisPrimitiveMatrix and the current skin, which is recoloured for each axis. Fixed-function
 * draws only the 1-pixel lines through MGLAxes::drawLinesCompatibility.
 */
#include "MGLAxesTubes.h"
#include "Camera.h"
#include "GLSLShaderDefaultIndexedGeometryLinesGL32.h"
#include "GLSLShaderDefaultSelectionGL32.h"
#include "IndexedGeometryAxes.h"
#include "IndexedGeometryCylinder.h"
#include "MGLAxes.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"

namespace Nyra
{

MGLAxesTubes* MGLAxesTubes::New( WO* parentWO, const Vector& lengths, float radius )
{
   auto* m = new MGLAxesTubes( parentWO );
   m->onCreate( lengths, radius );
   return m;
}

MGLAxesTubes::MGLAxesTubes( WO* parentWO ) : MGL( parentWO )
{
}

MGLAxesTubes::~MGLAxesTubes()
{
   delete axes;
}

void MGLAxesTubes::onCreate( const Vector& newLengths, float newRadius )
{
   // Frees any previous lines so that onCreate can rerun with new sizes; the resets below release
   // the old tubes and cones.
   delete axes;
   axes = IndexedGeometryAxes::New( newLengths );
   lengths = newLengths;
   radius = newRadius;
   for( size_t i = 0; i < 3; ++i )
   {
      const float len = lengths[i];
      // The tube has equal radii at both ends and runs the axis length.
      tubes[i].reset( IndexedGeometryCylinder::New( radius, radius, len, 64, 1, true, false ) );
      // The cone has radius 0 at one end and 4 * radius at the other and is length / 8 long. With
      // length 1 and radius 0.02, it is 0.125 long with a base radius of 0.08.
      cones[i].reset( IndexedGeometryCylinder::New( 0, 4 * radius, len / 8, 64, 1, true, false ) );
   }
   // A default skin is added only when none exists, so reruns of onCreate do not grow the list and
   // renderGL32's getSkin never hits the abort.
   if( skins.empty() )
      addSkin( ModelMeshSkin(), 0 );
}

Mat4 MGLAxesTubes::getAxisPrimitiveMatrix( size_t axis ) const
{
   // at() throws for an axis above 2 before the arrays below are indexed unchecked.
   Mat4 local = axisRotations.at( axis );
   // Example: axis 0 with length 2 puts the primitives' origin at (1, 0, 0), the middle of the X
   // axis. The model matrix then places it in the world.
   local.setPosition( axisDirections[axis] * ( lengths[axis] * 0.5f ) );
   return getModelMatrix() * local;
}

void MGLAxesTubes::render( const Camera& cam )
{
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      renderGL32( cam );
   else
      renderCompatibility( cam );
}

void MGLAxesTubes::renderSelection( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue )
{
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      renderSelectionGL32( cam, red, green, blue );
   else
      renderSelectionCompatibility( cam, red, green, blue );
}

void MGLAxesTubes::renderGL32( const Camera& cam )
{
   GLSLShaderDefaultIndexedGeometryLinesGL32* lines = ManagerShader::getDefaultIndexedGeometryLinesShader();
   if( !isCreated() || lines == nullptr )
      return;
   const Mat4 viewProjection = cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix();
   // Lines are drawn 1 pixel wide, and the width is left at 1 afterwards.
   glLineWidth( 1.0f );
   lines->bind( viewProjection * getModelMatrix() );
   axes->render();
   lines->unbind();
   glLineWidth( 1.0f );

   // Without shared data the mesh index is ignored, and this returns the current skin from
   // skinIndex.
   ModelMeshSkin& skin = getSkin( 0 );
   for( size_t i = 0; i < 3; ++i )
   {
      if( !tubes[i] || !cones[i] )
         continue;
      const Mat4 m = getAxisPrimitiveMatrix( i );
      // The normal matrix is view x primitive matrix, with no projection.
      const Mat4 normalMatrix = cam.getCameraViewMatrix() * m;
      // The same skin is recoloured before each bind, with ambient set to 30% of the axis colour.
      // After a draw it keeps the blue axis's colours.
      skin.setAmbient( axisColors[i] * 0.3f );
      skin.setDiffuse( axisColors[i] );
      const ModelMeshSkin::ShaderParams params( m, normalMatrix, cam );
      skin.bind( &params );
      tubes[i]->renderGL32();
      cones[i]->renderGL32();
      skin.unbind();
   }
}

void MGLAxesTubes::renderSelectionGL32( const Camera& cam, GLubyte red, GLubyte green, GLubyte blue )
{
   GLSLShaderDefaultSelectionGL32* shader = ManagerShader::getDefaultSelectionShader();
   if( !isCreated() || shader == nullptr )
      return;
   const Mat4 viewProjection = cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix();
   shader->bind( viewProjection * getModelMatrix(), red, green, blue );
   axes->renderSelection( red, green, blue );
   shader->unbind();
   for( size_t i = 0; i < 3; ++i )
   {
      if( !tubes[i] || !cones[i] )
         continue;
      // Each axis is rebound with its own MVP, because the tubes and cones are built along +Z and
      // need their placement.
      shader->bind( viewProjection * getAxisPrimitiveMatrix( i ), red, green, blue );
      tubes[i]->renderSelection( red, green, blue );
      cones[i]->renderSelection( red, green, blue );
      shader->unbind();
   }
}

void MGLAxesTubes::renderCompatibility( const Camera& )
{
   // Only the lines are drawn here; tubes and cones need a 3.2+ context.
   if( isCreated() )
      MGLAxes::drawLinesCompatibility( *this, *axes, 1.0f, nullptr );
}

void MGLAxesTubes::renderSelectionCompatibility( const Camera&, GLubyte red, GLubyte green, GLubyte blue )
{
   const GLubyte pick[3] = { red, green, blue };
   if( isCreated() )
      MGLAxes::drawLinesCompatibility( *this, *axes, 1.0f, pick );
}

} // namespace Nyra

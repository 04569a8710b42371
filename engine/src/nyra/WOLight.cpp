/*
 * Keeps a world light and its fixed-function GL light in step. The constructor registers the light
 * with ManagerLight and the destructor deregisters it. Each setter stores its value, then pushes
 * it to GL through applyLightfv, but only when the light number is in the fixed-function range.
 * setPosition sends GL_POSITION only on contexts older than 3.2, and isOccluded counts the samples
 * of a single point drawn inside a query. MGLLight draws a sphere at the light in the lighting
 * debug mode, through the selection program on 3.2+ contexts and fixed-function otherwise.
 */
#include "WOLight.h"

#include "Camera.h"
#include "GLSLShaderDefaultSelectionGL32.h"
#include "IndexedGeometrySphere.h"
#include "ManagerLight.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "Model.h"

namespace Nyra
{

// ---- WOLight --------------------------------------------------------------------------------

WOLight* WOLight::New( const nyraColor4f& color, const nyraColor4f& diffuse, const nyraColor4f& ambient,
                       const nyraColor4f& specular )
{
   WOLight* l = new WOLight( color, diffuse, ambient, specular );
   // onCreate runs after the constructor has returned, so the model is attached to a fully built
   // object.
   l->onCreate();
   return l;
}

WOLight::WOLight( const nyraColor4f& color, const nyraColor4f& diffuse, const nyraColor4f& ambient,
                  const nyraColor4f& specular )
{
   // Culling is turned off, and the light joins the ManagerLight registry during construction,
   // before onCreate gives it a model.
   useFrustumCulling = false;
   ManagerLight::registerLight( this );
   renderOrderType = roLIGHT;
   lightColor = color;
   this->diffuse = diffuse;
   this->ambient = ambient;
   this->specular = specular;
}

WOLight::~WOLight()
{
   ManagerLight::deregisterLight( this );
}

void WOLight::onCreate()
{
   setModel( new MGLLight( this ) );
}

bool WOLight::drivesFixedFunctionLight() const
{
   // Light number -1, the default until setLight is called, never drives a GL light. For example,
   // with a maximum of 8, only the numbers 0 to 7 do.
   return light >= 0 && light < ManagerLight::getMaxFixedFunctionLights();
}

void WOLight::applyLightfv( GLenum pname, const GLfloat* value ) const
{
   if( drivesFixedFunctionLight() )
      glLightfv( getLightEnum(), pname, value );
}

void WOLight::setPosition( const Vector& newPosWorldSpace )
{
   // The base move runs first, so getPosition below already returns the new position.
   WO::setPosition( newPosWorldSpace );
   // Core 3.2+ contexts have no fixed-function lights, so on them only the world position changes.
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() || !drivesFixedFunctionLight() )
      return;
   GLfloat pos[4];
   // A point light sends its world position with w = 1. A directional light sends its model's
   // relative X direction with w = 0, which GL reads as a direction.
   const Vector v = IsPointLight ? getPosition() : model->getRelXDir();
   pos[0] = v.x;
   pos[1] = v.y;
   pos[2] = v.z;
   pos[3] = IsPointLight ? 1.0f : 0.0f;
   glLightfv( getLightEnum(), GL_POSITION, pos );
}

void WOLight::setPose( const Mat4& orientation_w_position )
{
   // The position goes through setPosition first, which may issue GL_POSITION, and only then does
   // the model take the whole pose, including its orientation.
   setPosition( orientation_w_position.getPosition() );
   model->setPose( orientation_w_position );
}

void WOLight::onUpdateWO()
{
   WO::onUpdateWO();
}

void WOLight::setAmbient( const nyraColor4f& color )
{
   ambient = color;
   // GL_AMBIENT reads four floats starting at the stored member's r, so the value just stored is
   // the one GL gets.
   applyLightfv( GL_AMBIENT, &ambient.r );
}

void WOLight::setDiffuse( const nyraColor4f& color )
{
   diffuse = color;
   applyLightfv( GL_DIFFUSE, &diffuse.r );
}

void WOLight::setSpecular( const nyraColor4f& color )
{
   specular = color;
   applyLightfv( GL_SPECULAR, &specular.r );
}

void WOLight::setConstantAttenuation( float a )
{
   constantAttenuation = a;
   // The pointer is to the stored member, so GL reads the single float that was just written.
   applyLightfv( GL_CONSTANT_ATTENUATION, &constantAttenuation );
}

void WOLight::setLinearAttenuation( float a )
{
   linearAttenuation = a;
   applyLightfv( GL_LINEAR_ATTENUATION, &linearAttenuation );
}

void WOLight::setQuadricAttenuation( float a )
{
   quadricAttenuation = a;
   applyLightfv( GL_QUADRATIC_ATTENUATION, &quadricAttenuation );
}

bool WOLight::isOccluded()
{
   // Client-side arrays and GL_POINTS of a fixed-function draw exist only on compatibility contexts.
   if( !ManagerOpenGLState::isGLContextProfileCompatibility() || !nyraHasCurrentGLContext() )
      return false;
   GLuint query = 0;
   glGenQueries( 1, &query );
   glPointSize( 1.0f );
   glBeginQuery( GL_SAMPLES_PASSED, query );
   // Colour writes are masked so the test point changes no pixels; the current depth state decides
   // whether its sample passes.
   glColorMask( GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE );
   const Vector p = getPosition();
   const GLfloat position[3] = { p.x, p.y, p.z };
   const GLubyte index = 0;
   glEnableClientState( GL_VERTEX_ARRAY );
   glVertexPointer( 3, GL_FLOAT, 0, position );
   // One byte index into a one-vertex array draws a single point at the light's position.
   glDrawElements( GL_POINTS, 1, GL_UNSIGNED_BYTE, &index );
   glDisableClientState( GL_VERTEX_ARRAY );
   glEndQuery( GL_SAMPLES_PASSED );
   GLuint count = 0;
   // Asking for GL_QUERY_RESULT waits until the count is ready, so this call can stall until the
   // GPU finishes.
   glGetQueryObjectuiv( query, GL_QUERY_RESULT, &count );
   glColorMask( GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE );
   glDeleteQueries( 1, &query );
   // Zero samples passing means every fragment of the point was rejected.
   return count == 0;
}

// ---- MGLLight -------------------------------------------------------------------------------

MGLLight::MGLLight( WO* parentWO ) : MGL( parentWO ), sphere( IndexedGeometrySphere::New( 1, 10, 10, true, false ) ) {}

MGLLight::~MGLLight() = default;

void MGLLight::render( const Camera& cam )
{
   // Outside the lighting debug mode nothing is drawn, in normal passes and selection passes
   // alike.
   if( ManagerOpenGLState::lightingModeEnabled )
      renderSphere( cam, false, 255, 0, 0 );
}

void MGLLight::renderSelection( const Camera& cam, GLubyte r, GLubyte g, GLubyte b )
{
   if( ManagerOpenGLState::lightingModeEnabled )
      renderSphere( cam, true, r, g, b );
}

void MGLLight::renderSphere( const Camera& cam, bool selection, GLubyte r, GLubyte g, GLubyte b )
{
   if( !sphere )
      return;
   const Vector p = getPosition();
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      // The sphere's buffers are drawn by a program: the selection program places and colours it.
      GLSLShaderDefaultSelectionGL32* shader = ManagerShader::getDefaultSelectionShader();
      // If no default selection program exists, nothing is drawn.
      if( shader == nullptr )
         return;
      Mat4 place;
      place.setPosition( p );
      // The matrix is projection x view x a translation to the light; render passes 255, 0, 0, so
      // the sphere comes out red.
      shader->bind( cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix() * place, r, g, b );
      sphere->renderGL32();
      shader->unbind();
      return;
   }
   glPushMatrix();
   glTranslatef( p.x, p.y, p.z );
   // Translucent red applies to the fixed-function draw, while the selection branch hands r, g, b
   // to the sphere.
   glColor4f( 1.0f, 0.0f, 0.0f, 0.75f );
   if( selection )
      sphere->renderSelection( r, g, b );
   else
      sphere->render();
   glPopMatrix();
}

} // namespace Nyra

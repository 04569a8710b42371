/*
 * Keeps the registry of lights and, once per pass, publishes the visible ones either into the
 * "LightInfo" uniform block or through fixed-function lights. registerLight and deregisterLight
 * maintain the list. synchronizeLights rebuilds the file-local visible list from it and picks the
 * path by context version, so getNumLightsOn reflects only the last synchronizeLights. Light
 * numbers come from numLights: registration hands out the next one, and the compatibility path
 * renumbers the visible lights from 0.
 */
#include "ManagerLight.h"

#include "Camera.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "WOLight.h"

#include <algorithm>

namespace Nyra
{

namespace
{
// The lights visible at the last synchronizeLights, in registration order.
std::vector< WOLight* > ons;

// Keeps registration order, so when publication is cut to the shader's limit the earliest
// registered visible lights are the ones kept.
void rebuildOns( const std::vector< WOLight* >& lights )
{
   ons.clear();
   for( WOLight* l : lights )
      if( l->isVisible )
         ons.push_back( l );
}
} // namespace

void ManagerLight::init()
{
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() && nyraHasCurrentGLContext() )
      uniformBlockLightInfoGL32 = std::make_unique< GLSLUniformBlockT< GLSLUniformBlockLightInfo > >(
         "LightInfo", ManagerShader::getUniformBlockBindingLightInfo() );
   globalAmbientColor = nyraColor4f( 0.3f, 0.3f, 0.3f, 1.0f );
}

void ManagerLight::shutdown()
{
   clearAllLights();
   uniformBlockLightInfoGL32.reset();
}

void ManagerLight::registerLight( WOLight* light )
{
   lights.push_back( light );
   // numLights starts at -1, so the first light gets 0 and the second 1; numbers are not reused
   // after a deregistration unless the registry empties.
   ++numLights;
   light->setLight( numLights );
}

void ManagerLight::deregisterLight( WOLight* light )
{
   std::erase( lights, light );
   // Also removed from the last publication, so getNumLightsOn does not count a light that has
   // left the registry.
   std::erase( ons, light );
   if( lights.empty() )
      numLights = -1;
}

void ManagerLight::clearAllLights()
{
   lights.clear();
   ons.clear();
   numLights = -1;
}

int ManagerLight::getNumLightsOn()
{
   return static_cast< int >( ons.size() );
}

int ManagerLight::getMaxFixedFunctionLights()
{
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() || !nyraHasCurrentGLContext() )
      return 0;
   GLint maxLights = 0;
   glGetIntegerv( GL_MAX_LIGHTS, &maxLights );
   return maxLights;
}

void ManagerLight::synchronizeLights( const Camera& camera )
{
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      synchronizeLightsGL32( camera );
   else
      synchronizeLightsCompatibility();
}

void ManagerLight::synchronizeLightsGL32( const Camera& camera )
{
   rebuildOns( lights );
   if( !uniformBlockLightInfoGL32 )
   {
      // The block exists after init on a 3.2+ context; publication counts alone.
      if( ons.size() > MAX_NUM_LIGHTS_IN_SHADER )
         ons.resize( MAX_NUM_LIGHTS_IN_SHADER );
      return;
   }
   // With ten visible lights and a limit of eight, the last two in registration order are dropped
   // from ons as well, so getNumLightsOn then reports 8.
   const size_t n = std::min< size_t >( ons.size(), MAX_NUM_LIGHTS_IN_SHADER );
   ons.resize( n );
   GLSLUniformBlockLightInfo& block = uniformBlockLightInfoGL32->getBuffer();
   block.NumActiveLights = static_cast< GLint >( n );
   for( size_t c = 0; c < 4; ++c )
      block.GlobalAmbient[c] = globalAmbientColor[c];
   const Mat4& view = camera.getCameraViewMatrix();
   for( size_t i = 0; i < n; ++i )
   {
      const WOLight& l = *ons[i];
      const Vector d = l.getLookDirection().normalizeMe();
      const bool point = l.isPointLight();
      // Point lights send their position with w = 1, so the view matrix translates it; other
      // lights send the normalized look direction with w = 0, which the view matrix only rotates.
      const Vector v = point ? l.getPosition() : d;
      const float w = point ? 1.0f : 0.0f;
      const auto [eye, eyeW] = view * std::pair< const Vector&, float >( v, w );
      block.PosEyeSpace[i][0] = eye.x;
      block.PosEyeSpace[i][1] = eye.y;
      block.PosEyeSpace[i][2] = eye.z;
      block.PosEyeSpace[i][3] = eyeW;
      for( size_t c = 0; c < 4; ++c )
         block.Irgb[i][c] = l.getColor()[c];
   }
   uniformBlockLightInfoGL32->sendUniformBlockToGL();
}

void ManagerLight::synchronizeLightsCompatibility()
{
   // Lights at or beyond GL_MAX_LIGHTS have no fixed-function light to drive.
   const int maxLights = getMaxFixedFunctionLights();
   if( nyraHasCurrentGLContext() )
      glEnable( GL_LIGHTING );
   rebuildOns( lights );
   for( size_t i = 0; i < ons.size(); ++i )
   {
      // Each visible light is renumbered to its index; without a context maxLights is 0, so no
      // glEnable is reached.
      ons[i]->setLight( static_cast< int >( i ) );
      if( static_cast< int >( i ) < maxLights )
         glEnable( static_cast< GLenum >( GL_LIGHT0 + i ) );
   }
   // The last number given becomes the visible count minus one, so the next registered light is
   // numbered after them.
   numLights = static_cast< int >( ons.size() ) - 1;
   // Slots from the visible count up to the registry size, capped by GL_MAX_LIGHTS, are switched
   // off; with five registered, three visible and a limit of eight, GL_LIGHT3 and GL_LIGHT4 are
   // disabled.
   for( size_t j = ons.size(); j < lights.size() && static_cast< int >( j ) < maxLights; ++j )
      glDisable( static_cast< GLenum >( GL_LIGHT0 + j ) );
}

void ManagerLight::syncLightPositionsFromWOToOpenGL()
{
   for( WOLight* l : lights )
   {
      if( !l->isVisible )
         continue;
      // Setting each value to itself re-issues it to GL under the model-view matrix current at
      // this call.
      l->setPosition( l->getPosition() );
      l->setAmbient( l->getAmbient() );
      l->setDiffuse( l->getDiffuse() );
      l->setSpecular( l->getSpecular() );
      l->setConstantAttenuation( l->getConstantAttenuation() );
      l->setQuadricAttenuation( l->getQuadricAttenuation() );
      l->setLinearAttenuation( l->getLinearAttenuation() );
   }
}

} // namespace Nyra

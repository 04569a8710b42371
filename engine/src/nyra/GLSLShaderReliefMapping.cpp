/*
 * Builds a relief-mapping program. The constructor fixes three samplers to units 0 to 2, registers
 * a tangent attribute and ten more uniforms, all in index-enum order. bind() needs model, camera
 * and light all set. It then refreshes the camera's view and projection matrices, reads the
 * light's position through a reader shared by every instance, and sends positions, matrices and
 * the three relief values. The setters only store their values, so each change takes effect at the
 * next bind.
 */
#include "GLSLShaderReliefMapping.h"
#include "Camera.h"
#include "GLSLShaderLitMaterial.h"
#include "Model.h"
#include "WOLight.h"

namespace Nyra
{

namespace
{
// Indexes match the order of the addUniform calls: the samplers are 0 to 2, the positions 3 to 6,
// the matrices 7 to 9 and the floats 10 to 12.
enum : size_t
{
   uDiffuseTexture = 0,
   uNormalTexture,
   uSpecularTexture,
   uLightPosWS,
   uCamPosWS,
   uCamNormWS,
   uModelPosWS,
   uModel,
   uView,
   uProj,
   uDepth,
   uDiscardDepthBelow,
   uScaleFactorOfModel
};

// A function-local static, created on first use and shared by all instances. Its default returns
// the light's getPosition().
GLSLShaderReliefMapping::LightPositionReader& lightPositionReader()
{
   static GLSLShaderReliefMapping::LightPositionReader reader = []( const WOLight& l ) { return l.getPosition(); };
   return reader;
}
} // namespace

void GLSLShaderReliefMapping::setLightPositionReader( LightPositionReader reader )
{
   // Replaces the reader for every instance, including ones that already exist. An empty reader is
   // accepted.
   lightPositionReader() = std::move( reader );
}

GLSLShaderReliefMapping* GLSLShaderReliefMapping::New( Model* m, Camera* cam, WOLight* light, float scaleFactorOfModel )
{
   GLSLShaderDataShared* data =
      loadProgram( "/shaders/crazybump_RELIEF_MAPPING.vert", "/shaders/crazybump_RELIEF_MAPPING.frag" );
   return data != nullptr ? new GLSLShaderReliefMapping( data, m, cam, light, scaleFactorOfModel ) : nullptr;
}

GLSLShaderReliefMapping::GLSLShaderReliefMapping( GLSLShaderDataShared* dataShared, Model* m, Camera* cam,
                                                  WOLight* light, float scaleFactorOfModel )
   : GLSLShader( dataShared ), cam( cam ), model( m ), light( light ), scaleFactorOfModel( scaleFactorOfModel )
{
   const GLuint h = getHandle();
   const char* const samplers[] = { "diffuseTexture", "normalTexture", "specularTexture" };
   // Each sampler's index equals its unit because these three are added first. For example,
   // "normalTexture" is uniform 1 and reads unit 1.
   for( GLuint unit = 0; unit < 3; ++unit )
   {
      addUniform( new GLSLUniform( samplers[unit], utSAMPLER2D, h ) );
      uniforms[unit]->setValues( unit );
   }
   // The attribute list is separate from the uniform list, so adding it here does not shift the
   // uniform indexes.
   addAttribute( new GLSLAttribute( "tangent", atVEC3, this ) );
   for( const char* name : { "lightPosWS", "camPosWS", "camNormWS", "modelPosWS" } )
      addUniform( new GLSLUniform( name, utVEC3, h ) );
   for( const char* name : { "model", "view", "proj" } )
      addUniform( new GLSLUniform( name, utMAT4, h ) );
   for( const char* name : { "depth", "discardDepthBelow", "scaleFactorOfModel" } )
      addUniform( new GLSLUniform( name, utFLOAT, h ) );
}

GLSLShaderReliefMapping::GLSLShaderReliefMapping( const GLSLShaderReliefMapping& toCopy )
   : GLSLShader( toCopy.dataShared )
{
   *this = toCopy;
}

GLSLShaderReliefMapping& GLSLShaderReliefMapping::operator=( const GLSLShaderReliefMapping& toCopy )
{
   if( this == &toCopy )
      return *this;
   GLSLShader::operator=( toCopy );
   // Only the pointers are copied, so a copy sends values from the same camera, model and light.
   cam = toCopy.cam;
   model = toCopy.model;
   light = toCopy.light;
   depth = toCopy.depth;
   discardDepthBelow = toCopy.discardDepthBelow;
   scaleFactorOfModel = toCopy.scaleFactorOfModel;
   return *this;
}

GLSLShader* GLSLShaderReliefMapping::getCopyOfThisInstance()
{
   return new GLSLShaderReliefMapping( *this );
}

void GLSLShaderReliefMapping::bind() const
{
   GLSLShader::bind();
   // If any of the three is missing, only the program is bound and no uniform is sent.
   if( model == nullptr || cam == nullptr || light == nullptr )
      return;
   // Brings the camera's view and projection matrices up to date before they are sent below.
   cam->updateViewMatrix();
   cam->updateProjectionMatrix();

   Mat4 modelMat;
   model->getDisplayMatrix( modelMat.getPtr() );
   // An empty reader skips the call, and "lightPosWS" keeps its previous value.
   if( lightPositionReader() )
      nyraSendUniformVec3( *this, uLightPosWS, lightPositionReader()( *light ) );
   nyraSendUniformVec3( *this, uCamPosWS, cam->getPosition() );
   nyraSendUniformVec3( *this, uCamNormWS, cam->getNormalDirection() );
   nyraSendUniformVec3( *this, uModelPosWS, model->getPosition() );
   nyraSendUniform( *this, uModel, modelMat );
   nyraSendUniform( *this, uView, cam->getCameraViewMatrix() );
   nyraSendUniform( *this, uProj, cam->getCameraProjectionMatrix() );
   // The relief values default to depth 0.1, discard below 0.9 and scale 1.0 unless set otherwise.
   nyraSendUniform( *this, uDepth, depth );
   nyraSendUniform( *this, uDiscardDepthBelow, discardDepthBelow );
   nyraSendUniform( *this, uScaleFactorOfModel, scaleFactorOfModel );
}

void GLSLShaderReliefMapping::unbind() const
{
   GLSLShader::unbind();
}

} // namespace Nyra

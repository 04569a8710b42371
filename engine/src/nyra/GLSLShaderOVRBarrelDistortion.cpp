/*
 * Implements the barrel-distortion shader. The constructor registers the sampler and five warp
 * uniforms at fixed indexes and sets the sampler to unit 0. The setters only store values, and
 * bind() binds the program and uploads all five stored settings. Copies take the stored settings
 * through operator=, so a copy draws with the same warp until its own setters change it.
 */
#include "GLSLShaderOVRBarrelDistortion.h"
#include "GLSLShaderLitMaterial.h"
#include <algorithm>
#include <sstream>

namespace Nyra
{

namespace
{
enum : size_t
{
   // These indexes follow the addUniform order in the constructor: tex 0, scaleIn 1, scale 2,
   // hmdWarpParam 3, screenCenter 4 and lensCenter 5.
   uTex = 0,
   uScaleIn,
   uScale,
   uHmdWarpParam,
   uScreenCenter,
   uLensCenter
};
} // namespace

GLSLShaderOVRBarrelDistortion* GLSLShaderOVRBarrelDistortion::New()
{
   GLSLShaderDataShared* data = loadProgram( "/shaders/OVRBarrelDistortion.vert", "/shaders/OVRBarrelDistortion.frag" );
   return data != nullptr ? new GLSLShaderOVRBarrelDistortion( data ) : nullptr;
}

GLSLShaderOVRBarrelDistortion::GLSLShaderOVRBarrelDistortion( GLSLShaderDataShared* dataShared )
   : GLSLShader( dataShared )
{
   const GLuint h = getHandle();
   addUniform( new GLSLUniform( "tex", utSAMPLER2D, h ) );
   // The sampler unit is set once here and is not among the values bind() sends.
   uniforms[uTex]->setValues( GLuint( 0 ) );
   addUniform( new GLSLUniform( "scaleIn", utVEC2, h ) );
   addUniform( new GLSLUniform( "scale", utVEC2, h ) );
   addUniform( new GLSLUniform( "hmdWarpParam", utVEC4, h ) );
   addUniform( new GLSLUniform( "screenCenter", utVEC2, h ) );
   addUniform( new GLSLUniform( "lensCenter", utVEC2, h ) );
}

GLSLShaderOVRBarrelDistortion::GLSLShaderOVRBarrelDistortion( const GLSLShaderOVRBarrelDistortion& toCopy )
   : GLSLShader( toCopy.dataShared )
{
   *this = toCopy;
}

GLSLShaderOVRBarrelDistortion& GLSLShaderOVRBarrelDistortion::operator=( const GLSLShaderOVRBarrelDistortion& toCopy )
{
   if( this == &toCopy )
      return *this;
   GLSLShader::operator=( toCopy );
   scaleIn = toCopy.scaleIn;
   scale = toCopy.scale;
   // The warp array is copied element by element, because a built-in array cannot be assigned.
   std::copy( std::begin( toCopy.hmdWarpParam ), std::end( toCopy.hmdWarpParam ), std::begin( hmdWarpParam ) );
   screenCenter = toCopy.screenCenter;
   lensCenter = toCopy.lensCenter;
   return *this;
}

GLSLShader* GLSLShaderOVRBarrelDistortion::getCopyOfThisInstance()
{
   return new GLSLShaderOVRBarrelDistortion( *this );
}

void GLSLShaderOVRBarrelDistortion::bind() const
{
   GLSLShader::bind();
   // The Vector settings are cut to (x, y) by nyraSendUniformVec2, so their z values are never
   // sent.
   nyraSendUniformVec2( *this, uScaleIn, scaleIn );
   nyraSendUniformVec2( *this, uScale, scale );
   // The four floats go to the vec4 uniform straight from the member array.
   uniforms[uHmdWarpParam]->setValues( hmdWarpParam );
   nyraSendUniformVec2( *this, uScreenCenter, screenCenter );
   nyraSendUniformVec2( *this, uLensCenter, lensCenter );
}

void GLSLShaderOVRBarrelDistortion::unbind() const
{
   GLSLShader::unbind();
}

void GLSLShaderOVRBarrelDistortion::setHmdWarpParam( const float* values )
{
   // Exactly four floats are read, so values must point at four or more.
   std::copy( values, values + 4, hmdWarpParam );
}

void GLSLShaderOVRBarrelDistortion::setHmdWarpParam( float k0, float k1, float k2, float k3 )
{
   // The four arguments are packed into an array so both overloads share one copy path.
   const float values[4] = { k0, k1, k2, k3 };
   setHmdWarpParam( values );
}

std::string GLSLShaderOVRBarrelDistortion::toString() const
{
   std::stringstream ss;
   // The Vector settings are written with Vector's stream operator.
   ss << "ScaleIn " << scaleIn << "...\n";
   ss << "Scale " << scale << "...\n";
   ss << "HmdWarpParam " << hmdWarpParam[0] << ", " << hmdWarpParam[1] << ", " << hmdWarpParam[2] << ", "
      << hmdWarpParam[3] << "...\n";
   ss << "ScreenCenter " << screenCenter << "...\n";
   ss << "LensCenter" << lensCenter << "...\n";
   return ss.str();
}

} // namespace Nyra

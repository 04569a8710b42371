#include "GLSLShaderPerVertexColorGL32.h"
#include "GLSLShaderLitMaterial.h"
#include "NyraGLTypes.h"

namespace Nyra
{

GLSLShaderPerVertexColorGL32* GLSLShaderPerVertexColorGL32::New()
{
   GLSLShaderDataShared* data = loadProgram( "shaders/perVertexColorGL32.vert", "shaders/perVertexColorGL32.frag" );
   return data != nullptr ? new GLSLShaderPerVertexColorGL32( data ) : nullptr;
}

GLSLShaderPerVertexColorGL32::GLSLShaderPerVertexColorGL32( GLSLShaderDataShared* dataShared ) : GLSLShader( dataShared )
{
   nyraRegisterStandardAttributes( *this );
   nyraRegisterLitMaterialUniforms( *this );
}

GLSLShaderPerVertexColorGL32::GLSLShaderPerVertexColorGL32( const GLSLShaderPerVertexColorGL32& toCopy ) : GLSLShader( toCopy.dataShared )
{
   *this = toCopy;
}

GLSLShaderPerVertexColorGL32& GLSLShaderPerVertexColorGL32::operator=( const GLSLShaderPerVertexColorGL32& toCopy )
{
   if( this != &toCopy )
      GLSLShader::operator=( toCopy );
   return *this;
}

GLSLShader* GLSLShaderPerVertexColorGL32::getCopyOfThisInstance()
{
   return new GLSLShaderPerVertexColorGL32( *this );
}

void GLSLShaderPerVertexColorGL32::bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam, const ModelMeshSkin& skin )
{
   nyraBindLitMaterial( *this, modelMatrix, normalMatrix, cam, skin );
}

void GLSLShaderPerVertexColorGL32::setModelMatrix( const Mat4& m ) { setUniform( lmuModelMat, m ); }
void GLSLShaderPerVertexColorGL32::setNormalMatrix( const Mat4& m ) { setUniform( lmuNormalMat, m ); }
void GLSLShaderPerVertexColorGL32::setTex0Matrix( const Mat4& m ) { setUniform( lmuTexMat0, m ); }
void GLSLShaderPerVertexColorGL32::setMVPMatrix( const Mat4& m ) { setUniform( lmuMVPMat, m ); }
void GLSLShaderPerVertexColorGL32::setMaterialAmbient( const nyraColor4f& c ) { setUniform( lmuKa, c ); }
void GLSLShaderPerVertexColorGL32::setMaterialDiffuse( const nyraColor4f& c ) { setUniform( lmuKd, c ); }
void GLSLShaderPerVertexColorGL32::setMaterialSpecular( const nyraColor4f& c ) { setUniform( lmuKs, c ); }
void GLSLShaderPerVertexColorGL32::setSpecularCoefficient( float s ) { setUniform( lmuSpecularCoeff, s ); }

} // namespace Nyra

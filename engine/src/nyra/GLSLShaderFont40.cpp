/*
 * Sets up the text shader. New() loads the font program pair, and the constructor registers two
 * vec2 attributes and four uniforms at indexes 0 to 3. The setters write to those indexes. bind()
 * binds the base program before writing the matrices, while setModelMatrix and setColor write
 * without binding.
 */
#include "GLSLShaderFont40.h"
#include "NyraGLTypes.h"

namespace Nyra
{

GLSLShaderFont40* GLSLShaderFont40::New()
{
   GLSLShaderDataShared* data = loadProgram( "shaders/font40.vert", "shaders/font40.frag" );
   return data != nullptr ? new GLSLShaderFont40( data ) : nullptr;
}

GLSLShaderFont40::GLSLShaderFont40( GLSLShaderDataShared* dataShared ) : GLSLShader( dataShared )
{
   addAttribute( new GLSLAttribute( "VertexPosition", atVEC2, this ) );
   addAttribute( new GLSLAttribute( "VertexTexCoord", atVEC2, this ) );
   const GLuint h = getHandle();
   addUniform( new GLSLUniform( "ModelMat", utMAT4, h ) );
   addUniform( new GLSLUniform( "MVPMat", utMAT4, h ) );
   addUniform( new GLSLUniform( "TexUnit0", utSAMPLER2D, h ) );
   addUniform( new GLSLUniform( "Color", utVEC4, h ) );
}

GLSLShader* GLSLShaderFont40::getCopyOfThisInstance()
{
   return new GLSLShaderFont40( *this );
}

void GLSLShaderFont40::bind( const Mat4& modelMatrix, const Camera& cam )
{
   GLSLShader::bind();
   setModelMatrix( modelMatrix, &cam );
}

void GLSLShaderFont40::setModelMatrix( const Mat4& modelMatrix, const Camera& cam )
{
   setModelMatrix( modelMatrix, &cam );
}

void GLSLShaderFont40::setModelMatrix( const Mat4& modelMatrix, const Camera* cam )
{
   // Index 0 is "ModelMat" and 1 is "MVPMat", by their registration order. With a null camera,
   // "MVPMat" keeps whatever it held before.
   setUniform( 0, modelMatrix );
   if( cam != nullptr )
      setUniform( 1, nyraComputeMVP( *cam, modelMatrix ) );
}

void GLSLShaderFont40::setColor( const nyraColor4f& color )
{
   // Index 3 is "Color", the fourth uniform registered in the constructor.
   setUniform( 3, color );
}

} // namespace Nyra

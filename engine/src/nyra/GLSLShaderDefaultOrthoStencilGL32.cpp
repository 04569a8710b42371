/*
 * Stencil-quad shader. The constructor registers position, colour and "MVPMat". The plain bind
 * only makes the program current. The matrix overload and setMVPMatrix write uniform 0.
 */
#include "GLSLShaderDefaultOrthoStencilGL32.h"

namespace Nyra
{

GLSLShaderDefaultOrthoStencilGL32* GLSLShaderDefaultOrthoStencilGL32::New()
{
   GLSLShaderDataShared* data = loadProgram( "shaders/defaultOrthoStencilGL32.vert", "shaders/defaultOrthoStencilGL32.frag" );
   return data != nullptr ? new GLSLShaderDefaultOrthoStencilGL32( data ) : nullptr;
}

GLSLShaderDefaultOrthoStencilGL32::GLSLShaderDefaultOrthoStencilGL32( GLSLShaderDataShared* dataShared ) : GLSLShader( dataShared )
{
   registerPositionColorMVP( "MVPMat" );
}

GLSLShader* GLSLShaderDefaultOrthoStencilGL32::getCopyOfThisInstance()
{
   return new GLSLShaderDefaultOrthoStencilGL32( *this );
}

void GLSLShaderDefaultOrthoStencilGL32::bind() const
{
   // No uniform is written, so the matrix stays at whatever value was last sent.
   GLSLShader::bind();
}

void GLSLShaderDefaultOrthoStencilGL32::bind( const Mat4& MVPMatrix )
{
   // Use this overload when the matrix changes between quads.
   bindWithMVP( MVPMatrix );
}

void GLSLShaderDefaultOrthoStencilGL32::setMVPMatrix( const Mat4& mvpMatrix )
{
   setUniform( 0, mvpMatrix );
}
} // namespace Nyra

/*
 * Loading-screen shader. New loads the loadingScreenGL4 program pair. The constructor registers
 * position, colour and "MVPMatrix". Both bind and setMVPMatrix write that matrix.
 */
#include "GLSLShaderDefaultLoadingScreenGL32.h"

namespace Nyra
{

GLSLShaderDefaultLoadingScreenGL32* GLSLShaderDefaultLoadingScreenGL32::New()
{
   GLSLShaderDataShared* data = loadProgram( "shaders/loadingScreenGL4.vert", "shaders/loadingScreenGL4.frag" );
   return data != nullptr ? new GLSLShaderDefaultLoadingScreenGL32( data ) : nullptr;
}

GLSLShaderDefaultLoadingScreenGL32::GLSLShaderDefaultLoadingScreenGL32( GLSLShaderDataShared* dataShared ) : GLSLShader( dataShared )
{
   registerPositionColorMVP( "MVPMatrix" );
}

GLSLShader* GLSLShaderDefaultLoadingScreenGL32::getCopyOfThisInstance()
{
   return new GLSLShaderDefaultLoadingScreenGL32( *this );
}

void GLSLShaderDefaultLoadingScreenGL32::bind( const Mat4& MVPMatrix )
{
   // Binds the program, then writes the whole matrix.
   bindWithMVP( MVPMatrix );
}

void GLSLShaderDefaultLoadingScreenGL32::setMVPMatrix( const Mat4& mvpMatrix )
{
   // Only writes uniform 0, with no bind first.
   setUniform( 0, mvpMatrix );
}
} // namespace Nyra

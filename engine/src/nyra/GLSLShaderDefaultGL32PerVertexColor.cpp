/*
 * Creates the engine's default per-vertex-colour material. New pairs the default vertex stage with
 * the per-vertex-colour fragment stage and passes the data to the second New. All registration and
 * binding are inherited from GLSLShaderDefaultGL32.
 */
#include "GLSLShaderDefaultGL32PerVertexColor.h"

namespace Nyra
{

GLSLShaderDefaultGL32PerVertexColor* GLSLShaderDefaultGL32PerVertexColor::New()
{
   GLSLShaderDataShared* data = loadProgram( "shaders/defaultGL32.vert", "shaders/defaultGL32PerVertexColor.frag" );
   // A program that cannot be built gives null, and no instance is made.
   return data != nullptr ? New( data ) : nullptr;
}

GLSLShaderDefaultGL32PerVertexColor* GLSLShaderDefaultGL32PerVertexColor::New( GLSLShaderDataShared* shdrData )
{
   return new GLSLShaderDefaultGL32PerVertexColor( shdrData );
}

GLSLShaderDefaultGL32PerVertexColor::GLSLShaderDefaultGL32PerVertexColor( GLSLShaderDataShared* dataShared )
   : GLSLShaderDefaultGL32( dataShared )
{
}

GLSLShader* GLSLShaderDefaultGL32PerVertexColor::getCopyOfThisInstance()
{
   return new GLSLShaderDefaultGL32PerVertexColor( *this );
}

} // namespace Nyra

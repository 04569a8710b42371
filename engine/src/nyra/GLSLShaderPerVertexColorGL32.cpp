/*
 * Builds the per-vertex-colour program from its two files. Each new instance registers the
 * standard attributes and the lit-material uniforms. The per-mesh bind hands the draw's matrices,
 * camera and skin to nyraBindLitMaterial, and the macro-generated setters write those same
 * uniforms directly.
 */
#include "GLSLShaderPerVertexColorGL32.h"
#include "GLSLShaderLitMaterial.h"
#include "NyraGLTypes.h"

namespace Nyra
{

GLSLShaderPerVertexColorGL32* GLSLShaderPerVertexColorGL32::New()
{
   GLSLShaderDataShared* data = loadProgram( "shaders/perVertexColorGL32.vert", "shaders/perVertexColorGL32.frag" );
   // Null from loadProgram means the program failed to build, so no object is made.
   return data != nullptr ? new GLSLShaderPerVertexColorGL32( data ) : nullptr;
}

GLSLShaderPerVertexColorGL32::GLSLShaderPerVertexColorGL32( GLSLShaderDataShared* dataShared ) : GLSLShader( dataShared )
{
   nyraRegisterStandardAttributes( *this );
   // nyraBindLitMaterial and the setters address uniforms by the lit-material indexes, so these
   // must be registered before any bind.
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

// The colour setters take nyraColor4f and write starting at lmuKa.
NYRA_DEFINE_LIT_MATERIAL_MATRIX_SETTERS( GLSLShaderPerVertexColorGL32 )
NYRA_DEFINE_LIT_MATERIAL_COLOR_SETTERS( GLSLShaderPerVertexColorGL32, nyraColor4f, lmuKa )

} // namespace Nyra

/*
 * Builds the default lit material shader from its two stage files. At construction it registers
 * the standard attributes and lit-material uniforms, and it hands per-mesh binding to
 * nyraBindLitMaterial.
 */
#include "GLSLShaderDefaultGL32.h"
#include "NyraGLTypes.h"

namespace Nyra
{

GLSLShaderDefaultGL32* GLSLShaderDefaultGL32::New()
{
   GLSLShaderDataShared* data = loadProgram( "shaders/defaultGL32.vert", "shaders/defaultGL32.frag" );
   // Null when the program cannot be built. Otherwise it takes the same path as wrapping an
   // existing program record.
   return data != nullptr ? New( data ) : nullptr;
}

GLSLShaderDefaultGL32* GLSLShaderDefaultGL32::New( GLSLShaderDataShared* shdrData )
{
   return new GLSLShaderDefaultGL32( shdrData );
}

GLSLShaderDefaultGL32::GLSLShaderDefaultGL32( GLSLShaderDataShared* dataShared ) : GLSLShader( dataShared )
{
   nyraRegisterStandardAttributes( *this );
   nyraRegisterLitMaterialUniforms( *this );
}

GLSLShader* GLSLShaderDefaultGL32::getCopyOfThisInstance()
{
   return new GLSLShaderDefaultGL32( *this );
}

void GLSLShaderDefaultGL32::bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam,
                                  const ModelMeshSkin& skin )
{
   // Forwards to the pointer overload with the camera's address, so on this path cam is never
   // null.
   bind( modelMatrix, normalMatrix, &cam, skin );
}

void GLSLShaderDefaultGL32::bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera* cam,
                                  const ModelMeshSkin& skin )
{
   nyraBindLitMaterial( *this, modelMatrix, normalMatrix, cam, skin );
}

NYRA_DEFINE_LIT_MATERIAL_MATRIX_SETTERS( GLSLShaderDefaultGL32 )
NYRA_DEFINE_LIT_MATERIAL_COLOR_SETTERS( GLSLShaderDefaultGL32, nyraColor4f, lmuKa )

} // namespace Nyra

/*
 * Builds the lit material with normal and specular maps. New loads the normal-mapping program pair
 * and wraps it, and gives null when the program cannot be built. The constructor registers the
 * standard attributes, the tangent, the lit-material uniforms and then the two extra samplers.
 * bind and the setters hand the work to the shared lit-material helpers. A copy starts on the
 * source's shared program data and takes everything else from GLSLShader's assignment.
 */
#include "GLSLShaderDefaultGL32NormalMapping.h"
#include "GLSLShaderLitMaterial.h"
#include "NyraGLTypes.h"

namespace Nyra
{

GLSLShaderDefaultGL32NormalMapping* GLSLShaderDefaultGL32NormalMapping::New()
{
   GLSLShaderDataShared* data = loadProgram( "shaders/defaultGL32NormalMapping.vert", "shaders/defaultGL32NormalMapping.frag" );
   return data != nullptr ? new GLSLShaderDefaultGL32NormalMapping( data ) : nullptr;
}

GLSLShaderDefaultGL32NormalMapping::GLSLShaderDefaultGL32NormalMapping( GLSLShaderDataShared* dataShared ) : GLSLShader( dataShared )
{
   nyraRegisterStandardAttributes( *this );
   addAttribute( new GLSLAttribute( "VertexTangent", atVEC3, this ) );
   nyraRegisterLitMaterialUniforms( *this );
   // Both samplers are registered after the lit-material uniforms, so the indexes that the
   // lit-material setters use are not shifted.
   addUniform( new GLSLUniform( "NormalMap", utSAMPLER2D, getHandle() ) );
   addUniform( new GLSLUniform( "SpecularMap", utSAMPLER2D, getHandle() ) );
}

// Base construction on the source's shared data comes first, then the assignment copies the
// remaining state.
GLSLShaderDefaultGL32NormalMapping::GLSLShaderDefaultGL32NormalMapping( const GLSLShaderDefaultGL32NormalMapping& toCopy ) : GLSLShader( toCopy.dataShared )
{
   *this = toCopy;
}

GLSLShaderDefaultGL32NormalMapping& GLSLShaderDefaultGL32NormalMapping::operator=( const GLSLShaderDefaultGL32NormalMapping& toCopy )
{
   // The self-check keeps GLSLShader's assignment from copying an object onto itself.
   if( this != &toCopy )
      GLSLShader::operator=( toCopy );
   return *this;
}

GLSLShader* GLSLShaderDefaultGL32NormalMapping::getCopyOfThisInstance()
{
   return new GLSLShaderDefaultGL32NormalMapping( *this );
}

void GLSLShaderDefaultGL32NormalMapping::bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam, const ModelMeshSkin& skin )
{
   nyraBindLitMaterial( *this, modelMatrix, normalMatrix, cam, skin );
}

// The colour setters are defined from lmuKa onward, which matches the lit-material registration
// order.
NYRA_DEFINE_LIT_MATERIAL_MATRIX_SETTERS( GLSLShaderDefaultGL32NormalMapping )
NYRA_DEFINE_LIT_MATERIAL_COLOR_SETTERS( GLSLShaderDefaultGL32NormalMapping, nyraColor4f, lmuKa )

} // namespace Nyra

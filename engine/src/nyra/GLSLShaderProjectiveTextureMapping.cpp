/*
 * Builds a projective-texture lit program from the given vertex and fragment files, or from
 * default files for any path left empty. The constructor registers uniforms in the order the index
 * enum assumes: four matrices at the lit-material indexes, the projector matrix, two samplers, the
 * material and a shadow sampler. The per-mesh bind is the lit-material bind with the material
 * starting at uKa. "ProjectorMat" is sent only by setProjectorMatrix.
 */
#include "GLSLShaderProjectiveTextureMapping.h"
#include "GLSLShaderLitMaterial.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerShader.h"

namespace Nyra
{

namespace
{
// The matrices sit at the lit-material indexes; the material follows the two samplers.
enum : size_t
{
   // With MVPMat at 3, this gives ProjectorMat 4, TexUnit0 5, TexUnit1 6, Ka through SpecularCoeff
   // 7 to 10, and ShadowMap 11.
   uProjectorMat = lmuMVPMat + 1,
   uTexUnit0,
   uTexUnit1,
   uKa,
   uKd,
   uKs,
   uSpecularCoeff,
   uShadowMap
};
} // namespace

GLSLShaderProjectiveTextureMapping* GLSLShaderProjectiveTextureMapping::New( const std::string& vertexShaderPath,
                                                                             const std::string& fragmentShaderPath )
{
   const std::string& smm = ManagerEnvironmentConfiguration::getSMM();
   // An empty argument selects the default file; any other value is used exactly as given.
   const std::string vert = vertexShaderPath.empty() ? smm + "shaders/projectiveTextureMappingGL32.vert" : vertexShaderPath;
   const std::string frag =
      fragmentShaderPath.empty() ? smm + "shaders/projectiveTextureMappingGL32.frag" : fragmentShaderPath;
   GLSLShaderDataShared* data = ManagerShader::loadShaderDataShared( vert, frag, "", GL_TRIANGLES, GL_TRIANGLE_STRIP, 3 );
   // Null from the loader means no object is made.
   return data != nullptr ? new GLSLShaderProjectiveTextureMapping( data ) : nullptr;
}

GLSLShaderProjectiveTextureMapping::GLSLShaderProjectiveTextureMapping( GLSLShaderDataShared* dataShared )
   : GLSLShader( dataShared )
{
   nyraRegisterStandardAttributes( *this );
   const GLuint h = getHandle();
   // These four must take the lit-material matrix indexes, ending at lmuMVPMat, because the shared
   // bind and setters address them there.
   addUniform( new GLSLUniform( "ModelMat", utMAT4, h ) );
   addUniform( new GLSLUniform( "NormalMat", utMAT4, h ) );
   addUniform( new GLSLUniform( "TexMat0", utMAT4, h ) );
   addUniform( new GLSLUniform( "MVPMat", utMAT4, h ) );
   addUniform( new GLSLUniform( "ProjectorMat", utMAT4, h ) );
   addUniform( new GLSLUniform( "TexUnit0", utSAMPLER2D, h ) );
   addUniform( new GLSLUniform( "TexUnit1", utSAMPLER2D, h ) );
   // This call must add exactly the four material uniforms so that they land at uKa through
   // uSpecularCoeff, with ShadowMap last.
   nyraRegisterMaterialUniforms( *this );
   addUniform( new GLSLUniform( "ShadowMap", utSAMPLER2DSHADOW, h ) );
}

GLSLShaderProjectiveTextureMapping::GLSLShaderProjectiveTextureMapping( const GLSLShaderProjectiveTextureMapping& toCopy )
   : GLSLShader( toCopy.dataShared )
{
   *this = toCopy;
}

GLSLShaderProjectiveTextureMapping& GLSLShaderProjectiveTextureMapping::operator=(
   const GLSLShaderProjectiveTextureMapping& toCopy )
{
   if( this != &toCopy )
      GLSLShader::operator=( toCopy );
   return *this;
}

GLSLShader* GLSLShaderProjectiveTextureMapping::getCopyOfThisInstance()
{
   return new GLSLShaderProjectiveTextureMapping( *this );
}

void GLSLShaderProjectiveTextureMapping::bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam,
                                               const ModelMeshSkin& skin )
{
   // Passing uKa makes the helper write the material after the two samplers instead of at its
   // usual index.
   nyraBindLitMaterial( *this, modelMatrix, normalMatrix, cam, skin, uKa );
}

NYRA_DEFINE_LIT_MATERIAL_MATRIX_SETTERS( GLSLShaderProjectiveTextureMapping )
void GLSLShaderProjectiveTextureMapping::setProjectorMatrix( const Mat4& m ) { nyraSendUniform( *this, uProjectorMat, m ); }
NYRA_DEFINE_LIT_MATERIAL_COLOR_SETTERS( GLSLShaderProjectiveTextureMapping, Vector, uKa )

} // namespace Nyra

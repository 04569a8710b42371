/*
 * Provides the shared registration and per-mesh upload of the lit-material shaders. Registration
 * appends attributes and uniforms in a fixed order, whose positions the NyraLitMaterialUniform
 * indexes name. The bind and send helpers then reach each uniform only by its position in the
 * shader's uniform list. A class must therefore register the attributes and the lit list in its
 * constructor before its own uniforms. Its per-mesh bind must call nyraBindLitMaterial before
 * sending its own values.
 */
#include "GLSLShaderLitMaterial.h"
#include "ModelMeshSkin.h"
#include "NyraGLTypes.h"

namespace Nyra
{

void nyraRegisterStandardAttributes( GLSLShader& shader )
{
   shader.addAttribute( new GLSLAttribute( "VertexPosition", atVEC3, &shader ) );
   shader.addAttribute( new GLSLAttribute( "VertexNormal", atVEC3, &shader ) );
   shader.addAttribute( new GLSLAttribute( "VertexTexCoord", atVEC2, &shader ) );
   shader.addAttribute( new GLSLAttribute( "VertexColor", atVEC4, &shader ) );
}

void nyraRegisterLitMaterialUniforms( GLSLShader& shader )
{
   const GLuint h = shader.getHandle();
   shader.addUniform( new GLSLUniform( "ModelMat", utMAT4, h ) );
   shader.addUniform( new GLSLUniform( "NormalMat", utMAT4, h ) );
   shader.addUniform( new GLSLUniform( "TexMat0", utMAT4, h ) );
   shader.addUniform( new GLSLUniform( "MVPMat", utMAT4, h ) );
   shader.addUniform( new GLSLUniform( "TexUnit0", utSAMPLER2D, h ) );
   // The material block sits between TexUnit0 and ShadowMap. This puts it at lmuKa to
   // lmuSpecularCoeff (5 to 8) and ShadowMap at 9.
   nyraRegisterMaterialUniforms( shader );
   shader.addUniform( new GLSLUniform( "ShadowMap", utSAMPLER2DSHADOW, h ) );
}

void nyraRegisterMaterialUniforms( GLSLShader& shader )
{
   const GLuint h = shader.getHandle();
   shader.addUniform( new GLSLUniform( "Material.Ka", utVEC4, h ) );
   shader.addUniform( new GLSLUniform( "Material.Kd", utVEC4, h ) );
   shader.addUniform( new GLSLUniform( "Material.Ks", utVEC4, h ) );
   shader.addUniform( new GLSLUniform( "Material.SpecularCoeff", utFLOAT, h ) );
}

void nyraBindLitMaterial( GLSLShader& shader, const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam,
                          const ModelMeshSkin& skin, size_t materialIndex )
{
   // The reference overload passes a non-null camera, so on this path "MVPMat" is always sent.
   nyraBindLitMaterial( shader, modelMatrix, normalMatrix, &cam, skin, materialIndex );
}

void nyraBindLitMaterial( GLSLShader& shader, const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera* cam,
                          const ModelMeshSkin& skin, size_t materialIndex )
{
   // The qualified call runs GLSLShader's own bind rather than any override in the shader's class.
   shader.GLSLShader::bind();
   nyraSendUniform( shader, lmuModelMat, modelMatrix );
   nyraSendUniform( shader, lmuNormalMat, normalMatrix );
   nyraSendUniform( shader, lmuTexMat0, nyraFirstTexMatrixOrIdentity( skin ) );
   if( cam != nullptr )
      nyraSendUniform( shader, lmuMVPMat, nyraComputeMVP( *cam, modelMatrix ) );
   // Material values go to materialIndex and the next three indexes; with the default lmuKa these
   // are 5, 6, 7 and 8. A class whose material block sits elsewhere can pass its own start index.
   nyraSendUniform( shader, materialIndex, skin.getAmbient() );
   nyraSendUniform( shader, materialIndex + 1, skin.getDiffuse() );
   nyraSendUniform( shader, materialIndex + 2, skin.getSpecular() );
   // The coefficient is cast because "Material.SpecularCoeff" is registered as a float uniform.
   nyraSendUniform( shader, materialIndex + 3, static_cast< float >( skin.getSpecularCoefficient() ) );
}

// Each send indexes the uniform list directly, so index must name a uniform already registered
// with a matching type.
void nyraSendUniform( const GLSLShader& shader, size_t index, const Mat4& m )
{
   ( *shader.getUniforms() )[index]->setValues( m.getPtr() );
}

void nyraSendUniform( const GLSLShader& shader, size_t index, const nyraColor4f& c )
{
   // The colour is copied into a contiguous array so that setValues reads r, g, b, a in order.
   const float v[4] = { c.r, c.g, c.b, c.a };
   ( *shader.getUniforms() )[index]->setValues( v );
}

void nyraSendUniform( const GLSLShader& shader, size_t index, float f )
{
   ( *shader.getUniforms() )[index]->setValues( &f );
}

void nyraSendUniform( const GLSLShader& shader, size_t index, int i )
{
   ( *shader.getUniforms() )[index]->setValues( &i );
}

void nyraSendUniformVec3( const GLSLShader& shader, size_t index, const Vector& v )
{
   // Only x, y and z are copied, so the vec3 upload reads exactly three floats.
   const float f[3] = { v.x, v.y, v.z };
   ( *shader.getUniforms() )[index]->setValues( f );
}

void nyraSendUniformVec2( const GLSLShader& shader, size_t index, const Vector& v )
{
   const float f[2] = { v.x, v.y };
   ( *shader.getUniforms() )[index]->setValues( f );
}

void nyraSendUniformVec4( const GLSLShader& shader, size_t index, const Vector& v )
{
   // The fourth component is fixed at 1, so a Vector (0.2, 0.4, 0.6) is sent as (0.2, 0.4, 0.6,
   // 1).
   const float f[4] = { v.x, v.y, v.z, 1.0f };
   ( *shader.getUniforms() )[index]->setValues( f );
}

void nyraSendMaterialColor( const GLSLShader& shader, size_t index, const nyraColor4f& c )
{
   nyraSendUniform( shader, index, c );
}

// A Vector colour gets alpha 1 through nyraSendUniformVec4.
void nyraSendMaterialColor( const GLSLShader& shader, size_t index, const Vector& v )
{
   nyraSendUniformVec4( shader, index, v );
}

} // namespace Nyra

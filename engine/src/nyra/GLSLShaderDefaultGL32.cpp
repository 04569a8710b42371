#include "GLSLShaderDefaultGL32.h"
#include "ModelMeshSkin.h"
#include "NyraGLTypes.h"

namespace Nyra
{

namespace
{
enum : size_t
{
   uModelMat = 0,
   uNormalMat,
   uTexMat0,
   uMVPMat,
   uTexUnit0,
   uKa,
   uKd,
   uKs,
   uSpecularCoeff,
   uShadowMap
};
} // namespace

GLSLShaderDefaultGL32* GLSLShaderDefaultGL32::New()
{
   GLSLShaderDataShared* data = loadProgram( "shaders/defaultGL32.vert", "shaders/defaultGL32.frag" );
   return data != nullptr ? New( data ) : nullptr;
}

GLSLShaderDefaultGL32* GLSLShaderDefaultGL32::New( GLSLShaderDataShared* shdrData )
{
   return new GLSLShaderDefaultGL32( shdrData );
}

GLSLShaderDefaultGL32::GLSLShaderDefaultGL32( GLSLShaderDataShared* dataShared ) : GLSLShader( dataShared )
{
   addAttribute( new GLSLAttribute( "VertexPosition", atVEC3, this ) );
   addAttribute( new GLSLAttribute( "VertexNormal", atVEC3, this ) );
   addAttribute( new GLSLAttribute( "VertexTexCoord", atVEC2, this ) );
   addAttribute( new GLSLAttribute( "VertexColor", atVEC4, this ) );

   const GLuint h = getHandle();
   addUniform( new GLSLUniform( "ModelMat", utMAT4, h ) );
   addUniform( new GLSLUniform( "NormalMat", utMAT4, h ) );
   addUniform( new GLSLUniform( "TexMat0", utMAT4, h ) );
   addUniform( new GLSLUniform( "MVPMat", utMAT4, h ) );
   addUniform( new GLSLUniform( "TexUnit0", utSAMPLER2D, h ) );
   addUniform( new GLSLUniform( "Material.Ka", utVEC4, h ) );
   addUniform( new GLSLUniform( "Material.Kd", utVEC4, h ) );
   addUniform( new GLSLUniform( "Material.Ks", utVEC4, h ) );
   addUniform( new GLSLUniform( "Material.SpecularCoeff", utFLOAT, h ) );
   addUniform( new GLSLUniform( "ShadowMap", utSAMPLER2DSHADOW, h ) );
}

GLSLShader* GLSLShaderDefaultGL32::getCopyOfThisInstance()
{
   return new GLSLShaderDefaultGL32( *this );
}

void GLSLShaderDefaultGL32::bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam,
                                  const ModelMeshSkin& skin )
{
   bind( modelMatrix, normalMatrix, &cam, skin );
}

void GLSLShaderDefaultGL32::bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera* cam,
                                  const ModelMeshSkin& skin )
{
   GLSLShader::bind();
   setUniform( uModelMat, modelMatrix );
   setUniform( uNormalMat, normalMatrix );
   setUniform( uTexMat0, nyraFirstTexMatrixOrIdentity( skin ) );
   if( cam != nullptr )
      setUniform( uMVPMat, nyraComputeMVP( *cam, modelMatrix ) );
   setUniform( uKa, skin.getAmbient() );
   setUniform( uKd, skin.getDiffuse() );
   setUniform( uKs, skin.getSpecular() );
   setUniform( uSpecularCoeff, skin.getSpecularCoefficient() );
}

void GLSLShaderDefaultGL32::setModelMatrix( const Mat4& m ) { setUniform( uModelMat, m ); }
void GLSLShaderDefaultGL32::setNormalMatrix( const Mat4& m ) { setUniform( uNormalMat, m ); }
void GLSLShaderDefaultGL32::setTex0Matrix( const Mat4& m ) { setUniform( uTexMat0, m ); }
void GLSLShaderDefaultGL32::setMVPMatrix( const Mat4& m ) { setUniform( uMVPMat, m ); }
void GLSLShaderDefaultGL32::setMaterialAmbient( const nyraColor4f& c ) { setUniform( uKa, c ); }
void GLSLShaderDefaultGL32::setMaterialDiffuse( const nyraColor4f& c ) { setUniform( uKd, c ); }
void GLSLShaderDefaultGL32::setMaterialSpecular( const nyraColor4f& c ) { setUniform( uKs, c ); }
void GLSLShaderDefaultGL32::setSpecularCoefficient( float s ) { setUniform( uSpecularCoeff, s ); }

} // namespace Nyra

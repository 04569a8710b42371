#include "GLSLShaderDefaultOrthoWOGUI_GL32.h"
#include "ModelMeshSkin.h"
#include "NyraGLTypes.h"
#include "NyraUtil_matrix.h"

namespace Nyra
{

namespace
{
enum : size_t
{
   uTexMat0 = 0,
   uMVPMat,
   uTexUnit0,
   uKa,
   uKd,
   uKs,
   uSpecularCoeff
};
} // namespace

GLSLShaderDefaultOrthoWOGUI_GL32* GLSLShaderDefaultOrthoWOGUI_GL32::New()
{
   GLSLShaderDataShared* data =
      loadProgram( "shaders/defaultOrthoMGLGUI_GL32.vert", "shaders/defaultOrthoMGLGUI_GL32.frag" );
   return data != nullptr ? new GLSLShaderDefaultOrthoWOGUI_GL32( data ) : nullptr;
}

GLSLShaderDefaultOrthoWOGUI_GL32::GLSLShaderDefaultOrthoWOGUI_GL32( GLSLShaderDataShared* dataShared )
   : GLSLShader( dataShared )
{
   addAttribute( new GLSLAttribute( "VertexPosition", atVEC3, this ) );
   addAttribute( new GLSLAttribute( "VertexTexCoord", atVEC2, this ) );

   const GLuint h = getHandle();
   addUniform( new GLSLUniform( "TexMat0", utMAT4, h ) );
   addUniform( new GLSLUniform( "MVPMat", utMAT4, h ) );
   addUniform( new GLSLUniform( "TexUnit0", utSAMPLER2D, h ) );
   addUniform( new GLSLUniform( "Material.Ka", utVEC4, h ) );
   addUniform( new GLSLUniform( "Material.Kd", utVEC4, h ) );
   addUniform( new GLSLUniform( "Material.Ks", utVEC4, h ) );
   addUniform( new GLSLUniform( "Material.SpecularCoeff", utFLOAT, h ) );

   const nyraColor4f white( 1.0f, 1.0f, 1.0f, 1.0f );
   setMaterialAmbient( white );
   setMaterialDiffuse( white );
   setMaterialSpecular( white );
   setSpecularCoefficient( 1.0f );
   const Mat4 identity;
   Mat4 ortho;
   nyraGluOrtho2DNoGLStateModification( 0, 1, 0, 1, -1, 1, ortho.getPtr() );
   setTex0Matrix( identity );
   setMVPMatrix( ortho * identity );
}

GLSLShader* GLSLShaderDefaultOrthoWOGUI_GL32::getCopyOfThisInstance()
{
   return new GLSLShaderDefaultOrthoWOGUI_GL32( *this );
}

void GLSLShaderDefaultOrthoWOGUI_GL32::bind() const
{
   GLSLShader::bind();
}

void GLSLShaderDefaultOrthoWOGUI_GL32::bind( const Mat4& MVPMatrix, const ModelMeshSkin& skin )
{
   GLSLShader::bind();
   setUniform( uTexMat0, nyraFirstTexMatrixOrIdentity( skin ) );
   setUniform( uMVPMat, MVPMatrix );
   setUniform( uKa, skin.getAmbient() );
   setUniform( uKd, skin.getDiffuse() );
   setUniform( uKs, skin.getSpecular() );
   setUniform( uSpecularCoeff, skin.getSpecularCoefficient() );
}

void GLSLShaderDefaultOrthoWOGUI_GL32::setTex0Matrix( const Mat4& m ) { setUniform( uTexMat0, m ); }
void GLSLShaderDefaultOrthoWOGUI_GL32::setMVPMatrix( const Mat4& m ) { setUniform( uMVPMat, m ); }
void GLSLShaderDefaultOrthoWOGUI_GL32::setMaterialAmbient( const nyraColor4f& c ) { setUniform( uKa, c ); }
void GLSLShaderDefaultOrthoWOGUI_GL32::setMaterialDiffuse( const nyraColor4f& c ) { setUniform( uKd, c ); }
void GLSLShaderDefaultOrthoWOGUI_GL32::setMaterialSpecular( const nyraColor4f& c ) { setUniform( uKs, c ); }
void GLSLShaderDefaultOrthoWOGUI_GL32::setSpecularCoefficient( float s ) { setUniform( uSpecularCoeff, s ); }

} // namespace Nyra

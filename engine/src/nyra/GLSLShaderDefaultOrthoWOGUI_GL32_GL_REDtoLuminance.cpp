#include "GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance.h"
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

GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance* GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::New()
{
   GLSLShaderDataShared* data = loadProgram( "shaders/defaultOrthoMGLGUI_GL32.vert",
                                             "shaders/defaultOrthoMGLGUI_GL32_REDtoLuminance.frag" );
   return data != nullptr ? new GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance( data ) : nullptr;
}

GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance(
   GLSLShaderDataShared* dataShared )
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
   Mat4 ortho;
   nyraGluOrtho2DNoGLStateModification( 0, 1, 0, 1, -1, 1, ortho.getPtr() );
   setTex0Matrix( Mat4() );
   setMVPMatrix( ortho );
}

GLSLShader* GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::getCopyOfThisInstance()
{
   return new GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance( *this );
}

void GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::setTex0Matrix( const Mat4& m ) const
{
   uniforms[uTexMat0]->setValues( m.getPtr() );
}

void GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::setMVPMatrix( const Mat4& m ) const
{
   uniforms[uMVPMat]->setValues( m.getPtr() );
}

void GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::setMaterialAmbient( const nyraColor4f& c ) const
{
   uniforms[uKa]->setValues( &c.r );
}

void GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::setMaterialDiffuse( const nyraColor4f& c ) const
{
   uniforms[uKd]->setValues( &c.r );
}

void GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::setMaterialSpecular( const nyraColor4f& c ) const
{
   uniforms[uKs]->setValues( &c.r );
}

void GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::setSpecularCoefficient( float s ) const
{
   uniforms[uSpecularCoeff]->setValues( &s );
}

} // namespace Nyra

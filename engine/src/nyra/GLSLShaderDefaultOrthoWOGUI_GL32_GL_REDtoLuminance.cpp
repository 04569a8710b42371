/*
 * Luminance widget shader. It derives from GLSLShader directly, not from the widget shader.
 * Because it calls the same nyraRegisterOrthoWidgetInputs, its uniforms sit at the
 * NyraOrthoWidgetUniform indexes with the same defaults. It has no bind of its own: callers use
 * GLSLShader::bind, then the const setters, which send through nyraSendUniform.
 */
#include "GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance.h"
#include "GLSLShaderDefaultOrthoWOGUI_GL32.h"
#include "GLSLShaderLitMaterial.h"

namespace Nyra
{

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
   // Registration and defaults are identical to GLSLShaderDefaultOrthoWOGUI_GL32's. This keeps the
   // widget indexes valid for the setters below.
   nyraRegisterOrthoWidgetInputs( *this );
}

GLSLShader* GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::getCopyOfThisInstance()
{
   return new GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance( *this );
}

// nyraSendUniform accepts a const shader, so each setter can be const. Each one writes a single
// uniform by its widget index, without binding.
void GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::setTex0Matrix( const Mat4& m ) const { nyraSendUniform( *this, owuTexMat0, m ); }
void GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::setMVPMatrix( const Mat4& m ) const { nyraSendUniform( *this, owuMVPMat, m ); }
void GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::setMaterialAmbient( const nyraColor4f& c ) const { nyraSendUniform( *this, owuKa, c ); }
void GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::setMaterialDiffuse( const nyraColor4f& c ) const { nyraSendUniform( *this, owuKd, c ); }
void GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::setMaterialSpecular( const nyraColor4f& c ) const { nyraSendUniform( *this, owuKs, c ); }
void GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::setSpecularCoefficient( float s ) const { nyraSendUniform( *this, owuSpecularCoeff, s ); }

} // namespace Nyra

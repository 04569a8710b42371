/*
 * Widget shader. The constructor relies on nyraRegisterOrthoWidgetInputs, which the luminance and
 * depth-map shaders also use. That function registers the inputs in NyraOrthoWidgetUniform order
 * and sends defaults. bind with a skin binds the program, then writes the texture matrix, the MVP
 * and the skin's colours and coefficient. Each single setter writes one uniform without binding.
 */
#include "GLSLShaderDefaultOrthoWOGUI_GL32.h"
#include "GLSLShaderLitMaterial.h"
#include "ModelMeshSkin.h"
#include "NyraGLTypes.h"
#include "NyraUtil_matrix.h"

namespace Nyra
{

GLSLShaderDefaultOrthoWOGUI_GL32* GLSLShaderDefaultOrthoWOGUI_GL32::New()
{
   GLSLShaderDataShared* data =
      loadProgram( "shaders/defaultOrthoMGLGUI_GL32.vert", "shaders/defaultOrthoMGLGUI_GL32.frag" );
   return data != nullptr ? new GLSLShaderDefaultOrthoWOGUI_GL32( data ) : nullptr;
}

GLSLShaderDefaultOrthoWOGUI_GL32::GLSLShaderDefaultOrthoWOGUI_GL32( GLSLShaderDataShared* dataShared )
   : GLSLShader( dataShared )
{
   nyraRegisterOrthoWidgetInputs( *this );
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
   // The program is bound before the writes so that they land on this program.
   GLSLShader::bind();
   // TexUnit0, at index 2, is not written here and keeps its earlier value.
   setUniform( owuTexMat0, nyraFirstTexMatrixOrIdentity( skin ) );
   setUniform( owuMVPMat, MVPMatrix );
   setUniform( owuKa, skin.getAmbient() );
   setUniform( owuKd, skin.getDiffuse() );
   setUniform( owuKs, skin.getSpecular() );
   setUniform( owuSpecularCoeff, skin.getSpecularCoefficient() );
}

void GLSLShaderDefaultOrthoWOGUI_GL32::setTex0Matrix( const Mat4& m ) { setUniform( owuTexMat0, m ); }
void GLSLShaderDefaultOrthoWOGUI_GL32::setMVPMatrix( const Mat4& m ) { setUniform( owuMVPMat, m ); }
void GLSLShaderDefaultOrthoWOGUI_GL32::setMaterialAmbient( const nyraColor4f& c ) { setUniform( owuKa, c ); }
void GLSLShaderDefaultOrthoWOGUI_GL32::setMaterialDiffuse( const nyraColor4f& c ) { setUniform( owuKd, c ); }
void GLSLShaderDefaultOrthoWOGUI_GL32::setMaterialSpecular( const nyraColor4f& c ) { setUniform( owuKs, c ); }
void GLSLShaderDefaultOrthoWOGUI_GL32::setSpecularCoefficient( float s ) { setUniform( owuSpecularCoeff, s ); }

void nyraRegisterOrthoWidgetInputs( GLSLShader& shader )
{
   // Both attributes are registered on the shader object itself, before any uniform.
   shader.addAttribute( new GLSLAttribute( "VertexPosition", atVEC3, &shader ) );
   shader.addAttribute( new GLSLAttribute( "VertexTexCoord", atVEC2, &shader ) );

   const GLuint h = shader.getHandle();
   // The order of these calls, together with nyraRegisterMaterialUniforms, defines indexes 0 to 6
   // of NyraOrthoWidgetUniform. Inserting a uniform here shifts every later index.
   shader.addUniform( new GLSLUniform( "TexMat0", utMAT4, h ) );
   shader.addUniform( new GLSLUniform( "MVPMat", utMAT4, h ) );
   shader.addUniform( new GLSLUniform( "TexUnit0", utSAMPLER2D, h ) );
   nyraRegisterMaterialUniforms( shader );

   const nyraColor4f white( 1.0f, 1.0f, 1.0f, 1.0f );
   // The same white is sent to ambient, diffuse and specular.
   for( size_t colour : { owuKa, owuKd, owuKs } )
      nyraSendUniform( shader, colour, white );
   nyraSendUniform( shader, owuSpecularCoeff, 1.0f );
   Mat4 ortho;
   // This maps 0..1 on both axes to clip space -1..1. For example, x' = 2x - 1, so (0, 0) goes to
   // (-1, -1) and (1, 1) goes to (1, 1).
   nyraGluOrtho2DNoGLStateModification( 0, 1, 0, 1, -1, 1, ortho.getPtr() );
   // A default-constructed Mat4 serves as the identity texture matrix.
   nyraSendUniform( shader, owuTexMat0, Mat4() );
   nyraSendUniform( shader, owuMVPMat, ortho );
}

} // namespace Nyra

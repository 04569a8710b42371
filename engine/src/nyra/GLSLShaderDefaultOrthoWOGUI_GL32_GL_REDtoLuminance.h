#pragma once
#include "GLSLShader.h"

namespace Nyra
{

struct nyraColor4f;

// Shows a single-channel (GL_RED) texture as grey: red is copied to green and
// blue, and the result is tinted by the material's ambient colour, as the
// widget shader does. Inputs as GLSLShaderDefaultOrthoWOGUI_GL32's, in the same
// uniform order (texture matrix, MVP, texture unit, ambient, diffuse,
// specular, specular coefficient). The setters only write uniforms (GL state),
// so they are const:
//
//    std::unique_ptr< GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance > s(
//       GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance::New() ); // null when it cannot be built
//    s->bind();
//    s->setMVPMatrix( mvp );
class GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance : public GLSLShader
{
public:
   /// The program of "shaders/defaultOrthoMGLGUI_GL32.vert" and
   /// "shaders/defaultOrthoMGLGUI_GL32_REDtoLuminance.frag"; null when it cannot be built.
   static GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance* New();

   /// Registers the inputs and writes the defaults: white colours, coefficient 1,
   /// identity texture matrix and the orthographic 0..1 projection.
   explicit GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance( GLSLShaderDataShared* dataShared );
   GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance( const GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance& ) = default;
   GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance&
   operator=( const GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance& ) = default;
   ~GLSLShaderDefaultOrthoWOGUI_GL32_GL_REDtoLuminance() override = default;

   GLSLShader* getCopyOfThisInstance() override;

   void setTex0Matrix( const Mat4& tex0Matrix ) const;
   void setMVPMatrix( const Mat4& mvpMatrix ) const;
   void setMaterialAmbient( const nyraColor4f& materialAmbient ) const;
   void setMaterialDiffuse( const nyraColor4f& materialDiffuse ) const;
   void setMaterialSpecular( const nyraColor4f& materialSpecular ) const;
   void setSpecularCoefficient( float specularCoefficient ) const;
};

} // namespace Nyra

#pragma once
#include "GLSLShader.h"
#include <cstddef>

namespace Nyra
{

struct nyraColor4f;

// Textured, material-coloured shader of widgets drawn in normalised window units.
class GLSLShaderDefaultOrthoWOGUI_GL32 : public GLSLShader
{
public:
   static GLSLShaderDefaultOrthoWOGUI_GL32* New();

   /// Registers the inputs and writes the defaults: white colours, coefficient 1,
   /// identity texture matrix and the orthographic 0..1 projection.
   explicit GLSLShaderDefaultOrthoWOGUI_GL32( GLSLShaderDataShared* dataShared );
   GLSLShaderDefaultOrthoWOGUI_GL32( const GLSLShaderDefaultOrthoWOGUI_GL32& ) = default;
   GLSLShaderDefaultOrthoWOGUI_GL32& operator=( const GLSLShaderDefaultOrthoWOGUI_GL32& ) = default;
   ~GLSLShaderDefaultOrthoWOGUI_GL32() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   using GLSLShader::bind;
   void bind() const override;
   /// Binds the program and writes the matrix and the material's texture matrix and colours.
   virtual void bind( const Mat4& MVPMatrix, const ModelMeshSkin& skin );
   virtual void setTex0Matrix( const Mat4& tex0Matrix );
   virtual void setMVPMatrix( const Mat4& mvpMatrix );
   virtual void setMaterialAmbient( const nyraColor4f& materialAmbient );
   virtual void setMaterialDiffuse( const nyraColor4f& materialDiffuse );
   virtual void setMaterialSpecular( const nyraColor4f& materialSpecular );
   virtual void setSpecularCoefficient( float specularCoefficient );
};

/// Indexes of the widget shaders' uniform list, in registration order.
enum NyraOrthoWidgetUniform : size_t
{
   owuTexMat0 = 0,
   owuMVPMat,
   owuTexUnit0,
   owuKa,
   owuKd,
   owuKs,
   owuSpecularCoeff
};

/// The set-up of a widget shader, shared by every class on "defaultOrthoMGLGUI_GL32.vert": registers
/// "VertexPosition" vec3 and "VertexTexCoord" vec2, then "TexMat0", "MVPMat", "TexUnit0", "Material.Ka",
/// "Material.Kd", "Material.Ks" and "Material.SpecularCoeff" at the indexes above, and sends the
/// defaults: white colours, coefficient 1, identity texture matrix and the orthographic 0..1 projection.
void nyraRegisterOrthoWidgetInputs( GLSLShader& shader );

} // namespace Nyra

#pragma once
#include "GLSLShader.h"

namespace Nyra
{

struct nyraColor4f;

// Lit material for meshes that carry a colour per vertex ("VertexColor",
// location 3), which modulates the texture. Made by a module with New() and
// handed to a ModelMeshSkin, which then owns it and binds it per mesh.
class GLSLShaderPerVertexColorGL32 : public GLSLShader
{
public:
   /// The instance on its program under the shared media root, or null when the program cannot be built.
   static GLSLShaderPerVertexColorGL32* New();

   GLSLShaderPerVertexColorGL32& operator=( const GLSLShaderPerVertexColorGL32& toCopy );
   ~GLSLShaderPerVertexColorGL32() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   using GLSLShader::bind;
   /// The lit-material bind: matrices, "MVPMat" of `cam` and the skin's material.
   void bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam, const ModelMeshSkin& skin ) override;

   virtual void setModelMatrix( const Mat4& modelMatrix );
   virtual void setNormalMatrix( const Mat4& normalMatrix );
   virtual void setTex0Matrix( const Mat4& tex0Matrix );
   virtual void setMVPMatrix( const Mat4& mvpMatrix );
   virtual void setMaterialAmbient( const nyraColor4f& materialAmbient );
   virtual void setMaterialDiffuse( const nyraColor4f& materialDiffuse );
   virtual void setMaterialSpecular( const nyraColor4f& materialSpecular );
   virtual void setSpecularCoefficient( float specularCoefficient );

protected:
   explicit GLSLShaderPerVertexColorGL32( GLSLShaderDataShared* dataShared );
   GLSLShaderPerVertexColorGL32( const GLSLShaderPerVertexColorGL32& toCopy );
};

} // namespace Nyra

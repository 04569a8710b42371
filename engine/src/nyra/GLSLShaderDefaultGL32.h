#pragma once
#include "GLSLShader.h"

namespace Nyra
{

struct nyraColor4f;

// The default material shader of 3.2+ contexts: one texture with its texture
// matrix, ambient, diffuse and specular colours, a specular coefficient, a
// shadow-map sampler and the two engine uniform blocks.
class GLSLShaderDefaultGL32 : public GLSLShader
{
public:
   static GLSLShaderDefaultGL32* New();
   static GLSLShaderDefaultGL32* New( GLSLShaderDataShared* shdrData );

   explicit GLSLShaderDefaultGL32( GLSLShaderDataShared* dataShared );
   GLSLShaderDefaultGL32( const GLSLShaderDefaultGL32& ) = default;
   GLSLShaderDefaultGL32& operator=( const GLSLShaderDefaultGL32& ) = default;
   ~GLSLShaderDefaultGL32() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   using GLSLShader::bind;
   void bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam, const ModelMeshSkin& skin ) override;
   /// As the per-mesh bind; without a camera (null) "MVPMat" is left as it is.
   void bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera* cam, const ModelMeshSkin& skin );

   virtual void setModelMatrix( const Mat4& modelMatrix );
   virtual void setNormalMatrix( const Mat4& normalMatrix );
   virtual void setTex0Matrix( const Mat4& tex0Matrix );
   virtual void setMVPMatrix( const Mat4& mvpMatrix );
   virtual void setMaterialAmbient( const nyraColor4f& materialAmbient );
   virtual void setMaterialDiffuse( const nyraColor4f& materialDiffuse );
   virtual void setMaterialSpecular( const nyraColor4f& materialSpecular );
   virtual void setSpecularCoefficient( float specularCoefficient );
};

} // namespace Nyra

#pragma once
#include "GLSLShaderLitMaterial.h"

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

   NYRA_LIT_MATERIAL_MATRIX_SETTERS;
   NYRA_LIT_MATERIAL_COLOR_SETTERS( nyraColor4f );
};

} // namespace Nyra

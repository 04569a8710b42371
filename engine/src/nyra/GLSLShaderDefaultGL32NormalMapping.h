#pragma once
#include "GLSLShaderLitMaterial.h"

namespace Nyra
{

struct nyraColor4f;

// Lit material with a tangent-space normal map ("NormalMap", unit 1) and a
// specular map ("SpecularMap", unit 2) beside the diffuse texture; tangents
// come in "VertexTangent" (location 4). Made by a module with New() and
// handed to a ModelMeshSkin, which then owns it and binds it per mesh.
class GLSLShaderDefaultGL32NormalMapping : public GLSLShader
{
public:
   /// The instance on its program under the shared media root, or null when the program cannot be built.
   static GLSLShaderDefaultGL32NormalMapping* New();

   GLSLShaderDefaultGL32NormalMapping& operator=( const GLSLShaderDefaultGL32NormalMapping& toCopy );
   ~GLSLShaderDefaultGL32NormalMapping() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   using GLSLShader::bind;
   /// The lit-material bind: matrices, "MVPMat" of `cam` and the skin's material.
   void bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam, const ModelMeshSkin& skin ) override;

   NYRA_LIT_MATERIAL_MATRIX_SETTERS;
   NYRA_LIT_MATERIAL_COLOR_SETTERS( nyraColor4f );

protected:
   explicit GLSLShaderDefaultGL32NormalMapping( GLSLShaderDataShared* dataShared );
   GLSLShaderDefaultGL32NormalMapping( const GLSLShaderDefaultGL32NormalMapping& toCopy );
};

} // namespace Nyra

#pragma once
#include "GLSLShaderLitMaterial.h"

namespace Nyra
{

struct nyraColor4f;

// Lit material for meshes that carry a colour per vertex ("VertexColor",
// location 3), which modulates the texture. Made by a module with New() and
// handed to a ModelMeshSkin, which then owns it and binds it per mesh.
// This is the optional lit-material kind, which nothing in the engine makes.
// Not to be confused with GLSLShaderDefaultGL32PerVertexColor, the default
// material for per-vertex colours that the engine makes itself.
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

   NYRA_LIT_MATERIAL_MATRIX_SETTERS;
   NYRA_LIT_MATERIAL_COLOR_SETTERS( nyraColor4f );

protected:
   explicit GLSLShaderPerVertexColorGL32( GLSLShaderDataShared* dataShared );
   GLSLShaderPerVertexColorGL32( const GLSLShaderPerVertexColorGL32& toCopy );
};

} // namespace Nyra

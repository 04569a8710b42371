#pragma once
#include "GLSLShaderLitMaterial.h"
#include <string>

namespace Nyra
{

// Lit material that also projects a second texture ("TexUnit1", unit 1) from
// a projector whose matrix a module sends with setProjectorMatrix(). Made by
// a module with New() and handed to a ModelMeshSkin or bound around the
// module's own drawing.
class GLSLShaderProjectiveTextureMapping : public GLSLShader
{
public:
   /// The vertex and fragment file paths, used as given; an empty one selects the default file under the
   /// shared media root. Null when the program cannot be built.
   static GLSLShaderProjectiveTextureMapping* New( const std::string& vertexShaderPath,
                                                   const std::string& fragmentShaderPath );

   GLSLShaderProjectiveTextureMapping& operator=( const GLSLShaderProjectiveTextureMapping& toCopy );
   ~GLSLShaderProjectiveTextureMapping() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   using GLSLShader::bind;
   /// The lit-material bind with the material at indexes 7 to 10; "ProjectorMat" is left as it is.
   void bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam, const ModelMeshSkin& skin ) override;

   NYRA_LIT_MATERIAL_MATRIX_SETTERS;
   virtual void setProjectorMatrix( const Mat4& projectorMatrix );
   /// The colour setters send (x, y, z, 1).
   NYRA_LIT_MATERIAL_COLOR_SETTERS( Vector );

protected:
   explicit GLSLShaderProjectiveTextureMapping( GLSLShaderDataShared* dataShared );
   GLSLShaderProjectiveTextureMapping( const GLSLShaderProjectiveTextureMapping& toCopy );
};

} // namespace Nyra

#pragma once
#include "GLSLShaderLitMaterial.h"

namespace Nyra
{

// Resolve pass of order-independent transparency: drawn on a quad over the
// view, it sorts each pixel's list built by
// GLSLShaderOrderIndependentTransparencyGL32 and blends it over the opaque
// scene. Its plain bind() sends every value a mesh material would, so a module
// binds it without a material.
class GLSLShaderOrderIndependentTransparencyQuadOverlayGL32 : public GLSLShader
{
public:
   /// The instance on its program under the shared media root, or null when the program cannot be built.
   static GLSLShaderOrderIndependentTransparencyQuadOverlayGL32* New();

   GLSLShaderOrderIndependentTransparencyQuadOverlayGL32& operator=( const GLSLShaderOrderIndependentTransparencyQuadOverlayGL32& toCopy );
   ~GLSLShaderOrderIndependentTransparencyQuadOverlayGL32() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   using GLSLShader::bind;
   /// Without a mesh: identity "ModelMat", "NormalMat" and "TexMat0", a white material with
   /// specular coefficient 100 and "MaxNodes" 7,200,000; "MVPMat" is left as it is.
   void bind() const override;
   /// The lit-material bind, then "MaxNodes" 36,000,000.
   void bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam, const ModelMeshSkin& skin ) override;

   NYRA_LIT_MATERIAL_MATRIX_SETTERS;
   /// The colour setters send (x, y, z, 1).
   NYRA_LIT_MATERIAL_COLOR_SETTERS( Vector );
   /// Sends at once; the next bind sends its own constant again.
   virtual void setMaxNodes( int maxNodes );

protected:
   explicit GLSLShaderOrderIndependentTransparencyQuadOverlayGL32( GLSLShaderDataShared* dataShared );
   GLSLShaderOrderIndependentTransparencyQuadOverlayGL32( const GLSLShaderOrderIndependentTransparencyQuadOverlayGL32& toCopy );
};

} // namespace Nyra

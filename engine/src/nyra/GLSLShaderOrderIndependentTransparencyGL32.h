#pragma once
#include "GLSLShader.h"
#include "Vector.h"

namespace Nyra
{

// Lit material of the list-building pass of order-independent transparency:
// each fragment of a transparent mesh is appended to a per-pixel list of at
// most "MaxNodes" nodes in all. The module provides and clears the storage
// (see oitGL32.frag for its bindings; GLSLBufferObject binds buffers) and draws
// the lists afterwards with GLSLShaderOrderIndependentTransparencyQuadOverlayGL32.
class GLSLShaderOrderIndependentTransparencyGL32 : public GLSLShader
{
public:
   /// The instance on its program under the shared media root, or null when the program cannot be built.
   static GLSLShaderOrderIndependentTransparencyGL32* New();

   GLSLShaderOrderIndependentTransparencyGL32& operator=( const GLSLShaderOrderIndependentTransparencyGL32& toCopy );
   ~GLSLShaderOrderIndependentTransparencyGL32() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   using GLSLShader::bind;
   /// The lit-material bind, then "MaxNodes" 7,200,000.
   void bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam, const ModelMeshSkin& skin ) override;

   virtual void setModelMatrix( const Mat4& modelMatrix );
   virtual void setNormalMatrix( const Mat4& normalMatrix );
   virtual void setTex0Matrix( const Mat4& tex0Matrix );
   virtual void setMVPMatrix( const Mat4& mvpMatrix );
   /// The colour setters send (x, y, z, 1).
   virtual void setMaterialAmbient( const Vector& materialAmbient );
   virtual void setMaterialDiffuse( const Vector& materialDiffuse );
   virtual void setMaterialSpecular( const Vector& materialSpecular );
   virtual void setSpecularCoefficient( float specularCoefficient );
   /// Sends at once; the next bind sends its own constant again.
   virtual void setMaxNodes( int maxNodes );

protected:
   explicit GLSLShaderOrderIndependentTransparencyGL32( GLSLShaderDataShared* dataShared );
   GLSLShaderOrderIndependentTransparencyGL32( const GLSLShaderOrderIndependentTransparencyGL32& toCopy );
};

} // namespace Nyra

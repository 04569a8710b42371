#pragma once
#include "GLSLShaderLitMaterial.h"
#include <string>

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

   NYRA_LIT_MATERIAL_MATRIX_SETTERS;
   /// The colour setters send (x, y, z, 1).
   NYRA_LIT_MATERIAL_COLOR_SETTERS( Vector );
   /// Sends at once; the next bind sends its own constant again.
   virtual void setMaxNodes( int maxNodes );

protected:
   explicit GLSLShaderOrderIndependentTransparencyGL32( GLSLShaderDataShared* dataShared );
   GLSLShaderOrderIndependentTransparencyGL32( const GLSLShaderOrderIndependentTransparencyGL32& toCopy );
};

/// Indexes both transparency shaders register after the lit-material list.
enum NyraOITUniform : size_t
{
   oituMaxNodes = lmuCount,
   oituDepthMap
};

/// The set-up both transparency shaders share: the standard attributes, the lit-material list,
/// then "MaxNodes" (int) and "DepthMap" (sampler2D).
void nyraRegisterOITInputs( GLSLShader& shader );
/// The lit-material per-mesh bind, then nyraSendOITMaxNodes.
void nyraBindOITMesh( GLSLShader& shader, const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam,
                      const ModelMeshSkin& skin, int maxNodes, const std::string& where );
/// "MaxNodes" = `maxNodes`, draining pending GL errors under tag 4302, reported at the caller's
/// "file:line" `where`, before and after.
void nyraSendOITMaxNodes( const GLSLShader& shader, int maxNodes, const std::string& where );

} // namespace Nyra

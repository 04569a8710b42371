#pragma once
#include "GLSLShader.h"

namespace Nyra
{

// Samples "texture" (unit 0) and discards the texels whose alpha lies within
// "epsilon" of "alpha". The vertex stage places positions with the camera's
// "CameraTransforms" block. A module binds it around its drawing (or hands it
// to a material); binds send nothing, the setters send at once.
class GLSLShaderDiscardAlphaRange : public GLSLShader
{
public:
   /// The instance with "alpha" and "epsilon" sent, or null when the program cannot be built.
   static GLSLShaderDiscardAlphaRange* New( float alpha, float epsilon );

   GLSLShaderDiscardAlphaRange& operator=( const GLSLShaderDiscardAlphaRange& toCopy );
   ~GLSLShaderDiscardAlphaRange() override;

   GLSLShader* getCopyOfThisInstance() override;

   void setAlphaDiscardRange( float alphaDiscardRange );
   void setEpsilon( float epsilon );

protected:
   GLSLShaderDiscardAlphaRange( GLSLShaderDataShared* dataShared, float alpha, float epsilon );
   GLSLShaderDiscardAlphaRange( const GLSLShaderDiscardAlphaRange& toCopy );

   GLSLUniform* ualpha = nullptr;   ///< this instance's "alpha" (list position 1), owned through the list
   GLSLUniform* uepsilon = nullptr; ///< this instance's "epsilon" (list position 2), owned through the list
};

} // namespace Nyra

#pragma once
#include "GLSLShader.h"
#include "Vector.h"

namespace Nyra
{

// Samples "texture" (unit 0) and discards the texels whose colour lies within
// "epsilon" of "color" in every channel. The vertex stage places positions with
// the camera's "CameraTransforms" block. Binds send nothing; a caller changes
// "color" and "epsilon" through the uniform list (indexes 1 and 2).
class GLSLShaderDiscardColorRange : public GLSLShader
{
public:
   /// The instance with "color" and "epsilon" sent, or null when the program cannot be built.
   static GLSLShaderDiscardColorRange* New( const Vector& color, float epsilon );

   GLSLShaderDiscardColorRange& operator=( const GLSLShaderDiscardColorRange& toCopy );
   ~GLSLShaderDiscardColorRange() override = default;

   GLSLShader* getCopyOfThisInstance() override;

protected:
   GLSLShaderDiscardColorRange( GLSLShaderDataShared* dataShared, const Vector& color, float epsilon );
   GLSLShaderDiscardColorRange( const GLSLShaderDiscardColorRange& toCopy );
};

} // namespace Nyra

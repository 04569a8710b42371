#pragma once
#include "GLSLShader.h"
#include "Vector.h"

namespace Nyra
{

// Lit material that discards the texels within "epsilon" of "colorToMatch"
// in every channel and writes "fragDepth" as the depth of the fragments it
// keeps. Its three values are fixed at New() and sent by every per-mesh bind.
class GLSLShaderDiscardColorRangeSetFragDepth : public GLSLShader
{
public:
   /// The instance whose colour to match, tolerance and written depth are the three arguments,
   /// or null when the program cannot be built.
   static GLSLShaderDiscardColorRangeSetFragDepth* New( const Vector& colorToMatch, float epsilon, float fragDepth );

   GLSLShaderDiscardColorRangeSetFragDepth& operator=( const GLSLShaderDiscardColorRangeSetFragDepth& toCopy );
   ~GLSLShaderDiscardColorRangeSetFragDepth() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   using GLSLShader::bind;
   /// The lit-material bind, then "colorToMatch", "epsilon" and "fragDepth".
   void bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam, const ModelMeshSkin& skin ) override;

protected:
   GLSLShaderDiscardColorRangeSetFragDepth( GLSLShaderDataShared* dataShared, const Vector& colorToMatch, float epsilon,
                                            float fragDepth );
   GLSLShaderDiscardColorRangeSetFragDepth( const GLSLShaderDiscardColorRangeSetFragDepth& toCopy );

   Vector colorToMatch{ 1, 1, 1 };
   float epsilon = 0.99f;
   float fragDepth = 0.01f;
};

} // namespace Nyra

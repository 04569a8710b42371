#pragma once
#include "GLSLShader.h"

namespace Nyra
{

struct nyraColor4f;

// Text shader of the 3.2+ font. The font appends its own uniforms
// "useFradeDepth" (index 4) and "fragDepth" (index 5) after these four.
class GLSLShaderFont40 : public GLSLShader
{
public:
   static GLSLShaderFont40* New();

   explicit GLSLShaderFont40( GLSLShaderDataShared* dataShared );
   GLSLShaderFont40( const GLSLShaderFont40& ) = default;
   GLSLShaderFont40& operator=( const GLSLShaderFont40& ) = default;
   ~GLSLShaderFont40() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   using GLSLShader::bind;
   /// Binds the program, then writes the model matrix and projection x view x model.
   virtual void bind( const Mat4& modelMatrix, const Camera& cam );
   /// Writes "ModelMat" and "MVPMat" without binding first.
   virtual void setModelMatrix( const Mat4& modelMatrix, const Camera& cam );
   /// As setModelMatrix; without a camera (null) only "ModelMat" is written.
   void setModelMatrix( const Mat4& modelMatrix, const Camera* cam );
   virtual void setColor( const nyraColor4f& color );
};

} // namespace Nyra

#pragma once
#include "GLSLShader.h"

namespace Nyra
{

// Draws the coloured edges of bounding boxes.
class GLSLShaderDefaultBoundingBoxLinesGL32 : public GLSLShader
{
public:
   static GLSLShaderDefaultBoundingBoxLinesGL32* New();

   explicit GLSLShaderDefaultBoundingBoxLinesGL32( GLSLShaderDataShared* dataShared );
   GLSLShaderDefaultBoundingBoxLinesGL32( const GLSLShaderDefaultBoundingBoxLinesGL32& ) = default;
   GLSLShaderDefaultBoundingBoxLinesGL32& operator=( const GLSLShaderDefaultBoundingBoxLinesGL32& ) = default;
   ~GLSLShaderDefaultBoundingBoxLinesGL32() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   using GLSLShader::bind;
   /// Binds the program and writes the model-view-projection matrix.
   virtual void bind( const Mat4& MVPMatrix );
};

} // namespace Nyra

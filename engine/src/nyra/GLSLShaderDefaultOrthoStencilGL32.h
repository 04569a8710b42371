#pragma once
#include "GLSLShader.h"

namespace Nyra
{

// Draws the screen-space quads with which widgets write their clipping rectangles into the stencil buffer.
class GLSLShaderDefaultOrthoStencilGL32 : public GLSLShader
{
public:
   static GLSLShaderDefaultOrthoStencilGL32* New();

   explicit GLSLShaderDefaultOrthoStencilGL32( GLSLShaderDataShared* dataShared );
   GLSLShaderDefaultOrthoStencilGL32( const GLSLShaderDefaultOrthoStencilGL32& ) = default;
   GLSLShaderDefaultOrthoStencilGL32& operator=( const GLSLShaderDefaultOrthoStencilGL32& ) = default;
   ~GLSLShaderDefaultOrthoStencilGL32() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   using GLSLShader::bind;
   /// Binds the program and writes nothing.
   void bind() const override;
   /// Binds the program and writes the model-view-projection matrix.
   virtual void bind( const Mat4& MVPMatrix );
   /// Writes the matrix without binding first.
   virtual void setMVPMatrix( const Mat4& mvpMatrix );
};

} // namespace Nyra

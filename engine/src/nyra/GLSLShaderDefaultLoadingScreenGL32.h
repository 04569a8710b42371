#pragma once
#include "GLSLShader.h"

namespace Nyra
{

// Draws the loading screen: geometry with per-vertex colours under a given matrix.
class GLSLShaderDefaultLoadingScreenGL32 : public GLSLShader
{
public:
   static GLSLShaderDefaultLoadingScreenGL32* New();

   explicit GLSLShaderDefaultLoadingScreenGL32( GLSLShaderDataShared* dataShared );
   GLSLShaderDefaultLoadingScreenGL32( const GLSLShaderDefaultLoadingScreenGL32& ) = default;
   GLSLShaderDefaultLoadingScreenGL32& operator=( const GLSLShaderDefaultLoadingScreenGL32& ) = default;
   ~GLSLShaderDefaultLoadingScreenGL32() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   using GLSLShader::bind;
   /// Binds the program and writes the model-view-projection matrix.
   virtual void bind( const Mat4& MVPMatrix );
   /// Writes the matrix without binding first.
   virtual void setMVPMatrix( const Mat4& mvpMatrix );
};

} // namespace Nyra

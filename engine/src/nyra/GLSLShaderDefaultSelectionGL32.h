#pragma once
#include "GLSLShader.h"

namespace Nyra
{

// Draws geometry in one flat identification colour for colour-ID picking.
class GLSLShaderDefaultSelectionGL32 : public GLSLShader
{
public:
   static GLSLShaderDefaultSelectionGL32* New();

   explicit GLSLShaderDefaultSelectionGL32( GLSLShaderDataShared* dataShared );
   GLSLShaderDefaultSelectionGL32( const GLSLShaderDefaultSelectionGL32& ) = default;
   GLSLShaderDefaultSelectionGL32& operator=( const GLSLShaderDefaultSelectionGL32& ) = default;
   ~GLSLShaderDefaultSelectionGL32() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   using GLSLShader::bind;
   /// Binds the program, writes the matrix and the colour (bytes / 255, alpha 1).
   virtual void bind( const Mat4& MVPMatrix, GLubyte red, GLubyte green, GLubyte blue );
   /// Writes the colour only, without binding first.
   void setSelectionColor( GLubyte red, GLubyte green, GLubyte blue );
};

} // namespace Nyra

#pragma once
#include "GLSLShaderDefaultGL32.h"

namespace Nyra
{

// The default material shader with a fragment stage that colours meshes by
// their per-vertex colours; everything on the engine side is inherited.
class GLSLShaderDefaultGL32PerVertexColor : public GLSLShaderDefaultGL32
{
public:
   static GLSLShaderDefaultGL32PerVertexColor* New();
   static GLSLShaderDefaultGL32PerVertexColor* New( GLSLShaderDataShared* shdrData );

   explicit GLSLShaderDefaultGL32PerVertexColor( GLSLShaderDataShared* dataShared );
   GLSLShaderDefaultGL32PerVertexColor( const GLSLShaderDefaultGL32PerVertexColor& ) = default;
   GLSLShaderDefaultGL32PerVertexColor& operator=( const GLSLShaderDefaultGL32PerVertexColor& ) = default;
   ~GLSLShaderDefaultGL32PerVertexColor() override = default;

   GLSLShader* getCopyOfThisInstance() override;
};

} // namespace Nyra

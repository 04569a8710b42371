#pragma once
#include "GLSLShaderDefaultGL32.h"

namespace Nyra
{

// The default material shader with a fragment stage that colours meshes by
// their per-vertex colours; everything on the engine side is inherited.
// This is the default material for per-vertex colours, which the engine makes
// itself (ManagerShader::DEFAULT_SHADER_PER_VERTEX_COLOR). Not to be confused
// with GLSLShaderPerVertexColorGL32, the optional lit-material kind that a
// module makes and hands to a mesh material.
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

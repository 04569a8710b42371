#pragma once
#include "GLSLShader.h"

namespace Nyra
{

// Draws coloured line geometry: coordinate axes, joints, octree cells.
class GLSLShaderDefaultIndexedGeometryLinesGL32 : public GLSLShader
{
public:
   static GLSLShaderDefaultIndexedGeometryLinesGL32* New();

   explicit GLSLShaderDefaultIndexedGeometryLinesGL32( GLSLShaderDataShared* dataShared );
   GLSLShaderDefaultIndexedGeometryLinesGL32( const GLSLShaderDefaultIndexedGeometryLinesGL32& ) = default;
   GLSLShaderDefaultIndexedGeometryLinesGL32& operator=( const GLSLShaderDefaultIndexedGeometryLinesGL32& ) = default;
   ~GLSLShaderDefaultIndexedGeometryLinesGL32() override = default;

   GLSLShader* getCopyOfThisInstance() override;
   using GLSLShader::bind;
   /// Binds the program and writes projection x view of the camera x the model matrix.
   void bind( const Mat4& modelMatrix, const Mat4& normalMatrix, const Camera& cam, const ModelMeshSkin& skin ) override;
   /// As the per-mesh bind; without a camera (null) the matrix is left as it is.
   void bind( const Mat4& modelMatrix, const Camera* cam );
   /// Binds the program and writes the model-view-projection matrix.
   virtual void bind( const Mat4& MVPMatrix );
   /// Writes the matrix without binding first.
   virtual void setMVPMatrix( const Mat4& mvpMatrix );
};

} // namespace Nyra

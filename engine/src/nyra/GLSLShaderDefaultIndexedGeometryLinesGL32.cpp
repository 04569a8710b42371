/*
 * Line-geometry shader. The constructor registers position, colour and the "MVPMatrix" uniform.
 * Every bind path binds the program and writes uniform 0, the model-view-projection matrix.
 */
#include "GLSLShaderDefaultIndexedGeometryLinesGL32.h"

namespace Nyra
{

GLSLShaderDefaultIndexedGeometryLinesGL32* GLSLShaderDefaultIndexedGeometryLinesGL32::New()
{
   GLSLShaderDataShared* data = loadProgram( "shaders/IndexedGeometryGL_LINES.vert", "shaders/IndexedGeometryGL_LINES.frag" );
   return data != nullptr ? new GLSLShaderDefaultIndexedGeometryLinesGL32( data ) : nullptr;
}

GLSLShaderDefaultIndexedGeometryLinesGL32::GLSLShaderDefaultIndexedGeometryLinesGL32( GLSLShaderDataShared* dataShared ) : GLSLShader( dataShared )
{
   registerPositionColorMVP( "MVPMatrix" );
}

GLSLShader* GLSLShaderDefaultIndexedGeometryLinesGL32::getCopyOfThisInstance()
{
   return new GLSLShaderDefaultIndexedGeometryLinesGL32( *this );
}

// The normal matrix and the skin are unused. The camera's address goes to the pointer overload,
// which does the work.
void GLSLShaderDefaultIndexedGeometryLinesGL32::bind( const Mat4& modelMatrix, const Mat4&, const Camera& cam, const ModelMeshSkin& )
{
   bind( modelMatrix, &cam );
}

void GLSLShaderDefaultIndexedGeometryLinesGL32::bind( const Mat4& modelMatrix, const Camera* cam )
{
   GLSLShader::bind();
   // With a null camera the program is still bound, but the matrix keeps its last written value.
   if( cam != nullptr )
      setUniform( 0, nyraComputeMVP( *cam, modelMatrix ) );
}

void GLSLShaderDefaultIndexedGeometryLinesGL32::bind( const Mat4& MVPMatrix )
{
   // bindWithMVP binds the program and writes the given matrix unchanged.
   bindWithMVP( MVPMatrix );
}

void GLSLShaderDefaultIndexedGeometryLinesGL32::setMVPMatrix( const Mat4& mvpMatrix )
{
   // Uniform 0 is the matrix registered by the constructor. The program is not bound here.
   setUniform( 0, mvpMatrix );
}
} // namespace Nyra

/*
 * Builds the bounding-box line shader from its two stage files and binds it with a single
 * model-view-projection matrix.
 */
#include "GLSLShaderDefaultBoundingBoxLinesGL32.h"

namespace Nyra
{

GLSLShaderDefaultBoundingBoxLinesGL32* GLSLShaderDefaultBoundingBoxLinesGL32::New()
{
   GLSLShaderDataShared* data = loadProgram( "shaders/defaultBoundingBoxLinesGL32.vert", "shaders/defaultBoundingBoxLinesGL32.frag" );
   return data != nullptr ? new GLSLShaderDefaultBoundingBoxLinesGL32( data ) : nullptr;
}

GLSLShaderDefaultBoundingBoxLinesGL32::GLSLShaderDefaultBoundingBoxLinesGL32( GLSLShaderDataShared* dataShared ) : GLSLShader( dataShared )
{
   // Registers the position and colour attributes and "MVPMat" as uniform 0, which bind writes.
   registerPositionColorMVP( "MVPMat" );
}

GLSLShader* GLSLShaderDefaultBoundingBoxLinesGL32::getCopyOfThisInstance()
{
   return new GLSLShaderDefaultBoundingBoxLinesGL32( *this );
}

void GLSLShaderDefaultBoundingBoxLinesGL32::bind( const Mat4& MVPMatrix )
{
   bindWithMVP( MVPMatrix );
}
} // namespace Nyra

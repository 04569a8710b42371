/*
 * Builds the mipmap viewer shader from its fixed program pair and keeps the level and texture size
 * as members. The constructor registers the sampler, level and size uniforms at 0, 1 and 2, and
 * points the sampler at unit 0 once. Each bind() binds the program and sends the current level and
 * size, so setLODLevel takes effect only at the next bind.
 */
#include "GLSLShaderMipmapLevelViewer.h"
#include "GLSLShaderLitMaterial.h"

namespace Nyra
{

namespace
{
enum : size_t
{
   uTexture = 0,
   uLodLevel,
   uTexSize
};
} // namespace

// The first parameter is unnamed and unused; the program always comes from the viewer's own shader
// files.
GLSLShaderMipmapLevelViewer* GLSLShaderMipmapLevelViewer::New( GLSLShaderDataShared*, float lodLevel,
                                                               float texSizeXInPixels, float texSizeYInPixels )
{
   GLSLShaderDataShared* data = loadProgram( "/shaders/fixedFunctionality.vert", "/shaders/viewMipmapLevel.frag" );
   return data != nullptr ? new GLSLShaderMipmapLevelViewer( data, lodLevel, texSizeXInPixels, texSizeYInPixels )
                          : nullptr;
}

GLSLShaderMipmapLevelViewer::GLSLShaderMipmapLevelViewer( GLSLShaderDataShared* dataShared, float lodLevel,
                                                          float texSizeXInPixels, float texSizeYInPixels )
   : GLSLShader( dataShared ), lodLevel( lodLevel ), texSize( texSizeXInPixels, texSizeYInPixels, 0 )
{
   const GLuint h = getHandle();
   addUniform( new GLSLUniform( "texture", utSAMPLER2D, h ) );
   // The sampler unit is set here once; bind() never sends it again.
   uniforms[uTexture]->setValues( GLuint( 0 ) );
   addUniform( new GLSLUniform( "lodLevel", utFLOAT, h ) );
   addUniform( new GLSLUniform( "texSize", utVEC2, h ) );
}

// The copy shares the source's program data, then takes its uniform state, level and size through
// operator=.
GLSLShaderMipmapLevelViewer::GLSLShaderMipmapLevelViewer( const GLSLShaderMipmapLevelViewer& toCopy )
   : GLSLShader( toCopy.dataShared )
{
   *this = toCopy;
}

GLSLShaderMipmapLevelViewer& GLSLShaderMipmapLevelViewer::operator=( const GLSLShaderMipmapLevelViewer& toCopy )
{
   if( this == &toCopy )
      return *this;
   GLSLShader::operator=( toCopy );
   lodLevel = toCopy.lodLevel;
   texSize = toCopy.texSize;
   return *this;
}

GLSLShader* GLSLShaderMipmapLevelViewer::getCopyOfThisInstance()
{
   return new GLSLShaderMipmapLevelViewer( *this );
}

void GLSLShaderMipmapLevelViewer::bind() const
{
   GLSLShader::bind();
   nyraSendUniform( *this, uLodLevel, lodLevel );
   // nyraSendUniformVec2 drops the z of texSize.
   nyraSendUniformVec2( *this, uTexSize, texSize );
}

void GLSLShaderMipmapLevelViewer::unbind() const
{
   GLSLShader::unbind();
}

} // namespace Nyra

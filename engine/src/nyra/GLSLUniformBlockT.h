#pragma once
#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <cstddef>
#include <string>

namespace Nyra
{

// std140 record of the uniform block "CameraTransforms" (binding 0).
struct GLSLUniformBlockCameraTransforms
{
   float View[16];
   float Projection[16];
   float Shadow[16];
   GLint ShadowMapShadingState; ///< 0 ordinary, 1 into the shadow map, 2 with the shadow map
};
static_assert( sizeof( GLSLUniformBlockCameraTransforms ) == 196 );
static_assert( offsetof( GLSLUniformBlockCameraTransforms, ShadowMapShadingState ) == 192 );

constexpr unsigned int MAX_NUM_LIGHTS_IN_SHADER = 8;

// std140 record of the uniform block "LightInfo" (binding 1).
struct GLSLUniformBlockLightInfo
{
   static constexpr unsigned int MAX_NUM_LIGHTS_IN_SHADER = ::Nyra::MAX_NUM_LIGHTS_IN_SHADER;
   float PosEyeSpace[MAX_NUM_LIGHTS_IN_SHADER][4]; ///< light positions in eye space
   float Irgb[MAX_NUM_LIGHTS_IN_SHADER][4];        ///< light colour intensities
   float GlobalAmbient[4];
   GLint NumActiveLights; ///< at most MAX_NUM_LIGHTS_IN_SHADER
};
static_assert( sizeof( GLSLUniformBlockLightInfo ) == 276 );
static_assert( offsetof( GLSLUniformBlockLightInfo, Irgb ) == 128 );
static_assert( offsetof( GLSLUniformBlockLightInfo, GlobalAmbient ) == 256 );
static_assert( offsetof( GLSLUniformBlockLightInfo, NumActiveLights ) == 272 );

// The GPU buffer of one uniform block and its CPU copy, which callers fill
// field by field and send whole.
template< typename T >
class GLSLUniformBlockT
{
public:
   GLSLUniformBlockT( const std::string& uniformBlockName, GLuint uniformBlockBinding )
      : uniformBlockName( uniformBlockName ), uniformBlockBinding( uniformBlockBinding )
   {
      glGenBuffers( 1, &uboHandle );
      glBindBuffer( GL_UNIFORM_BUFFER, uboHandle );
      // Drivers round a std140 block up to 16 bytes: the GPU buffer covers the
      // padded block, the record itself is sent as it is.
      glBufferData( GL_UNIFORM_BUFFER, paddedSize, nullptr, GL_DYNAMIC_DRAW );
      glBufferSubData( GL_UNIFORM_BUFFER, 0, sizeof( T ), &buffer );
      glBindBufferBase( GL_UNIFORM_BUFFER, uniformBlockBinding, uboHandle );
      glBindBuffer( GL_UNIFORM_BUFFER, 0 );
   }
   GLSLUniformBlockT( const GLSLUniformBlockT& ) = delete;
   GLSLUniformBlockT& operator=( const GLSLUniformBlockT& ) = delete;
   ~GLSLUniformBlockT()
   {
      if( SDL_GL_GetCurrentContext() != nullptr )
         glDeleteBuffers( 1, &uboHandle );
      uboHandle = 0;
   }

   T& getBuffer() { return buffer; }
   const T& getBuffer() const { return buffer; }
   const std::string& getName() const { return uniformBlockName; }
   GLuint getUniformBlockBinding() const { return uniformBlockBinding; }
   GLuint getUBOHandle() const { return uboHandle; }

   void sendUniformBlockToGL()
   {
      glBindBuffer( GL_UNIFORM_BUFFER, uboHandle );
      glBindBufferBase( GL_UNIFORM_BUFFER, uniformBlockBinding, uboHandle );
      glBufferSubData( GL_UNIFORM_BUFFER, 0, sizeof( T ), &buffer );
      glBindBuffer( GL_UNIFORM_BUFFER, 0 );
   }

private:
   static constexpr GLsizeiptr paddedSize = ( sizeof( T ) + 15 ) / 16 * 16;
   std::string uniformBlockName;
   GLuint uniformBlockBinding;
   GLuint uboHandle = 0;
   T buffer{};
};

} // namespace Nyra

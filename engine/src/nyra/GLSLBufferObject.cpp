#include "GLSLBufferObject.h"
#include "NyraGLTypes.h"
#include "NyraUtil_string.h"
#include <SDL2/SDL.h>

namespace Nyra
{

namespace
{
/// The query of the target's ordinary binding; 0 for a target this class does not know.
GLenum bindingQueryOf( GLenum target )
{
   switch( target )
   {
   case GL_SHADER_STORAGE_BUFFER: return GL_SHADER_STORAGE_BUFFER_BINDING;
   case GL_ATOMIC_COUNTER_BUFFER: return GL_ATOMIC_COUNTER_BUFFER_BINDING;
   case GL_UNIFORM_BUFFER: return GL_UNIFORM_BUFFER_BINDING;
   case GL_TRANSFORM_FEEDBACK_BUFFER: return GL_TRANSFORM_FEEDBACK_BUFFER_BINDING;
   default: return 0;
   }
}
} // namespace

GLSLBufferObject::GLSLBufferObject( GLenum target, GLuint bufferObjectBindingLoc )
   : target( target ), bufferBindingLoc( bufferObjectBindingLoc )
{
   glGenBuffers( 1, &bufferObjectHandle );
   printOpenGLErrors( 0, nullptr, NYRA_FILE_LINE_STR );
}

GLSLBufferObject::~GLSLBufferObject()
{
   // Without a context the name died with it.
   if( bufferObjectHandle == 0 || SDL_GL_GetCurrentContext() == nullptr )
      return;
   // Only this buffer is unmapped, and only when mapped: another buffer bound
   // to the target may be mapped and in use elsewhere.
   const GLenum query = bindingQueryOf( target );
   GLint previous = 0;
   if( query != 0 )
      glGetIntegerv( query, &previous );
   if( glIsBuffer( bufferObjectHandle ) == GL_TRUE )
   {
      glBindBuffer( target, bufferObjectHandle );
      GLint mapped = GL_FALSE;
      glGetBufferParameteriv( target, GL_BUFFER_MAPPED, &mapped );
      if( mapped == GL_TRUE )
         glUnmapBuffer( target );
   }
   glDeleteBuffers( 1, &bufferObjectHandle );
   // Some drivers empty the target's binding when a buffer still on an indexed
   // point is deleted: the previous buffer goes back on afterwards.
   if( static_cast< GLuint >( previous ) != bufferObjectHandle )
      glBindBuffer( target, static_cast< GLuint >( previous ) );
   bufferObjectHandle = 0;
   printOpenGLErrors( 0, nullptr, NYRA_FILE_LINE_STR );
}

void GLSLBufferObject::bind() const
{
   glBindBufferBase( target, bufferBindingLoc, bufferObjectHandle );
}

void GLSLBufferObject::unbind() const
{
   glBindBufferBase( target, bufferBindingLoc, 0 );
}

} // namespace Nyra

#pragma once
#include <GL/glew.h>

namespace Nyra
{

// Owns one GL buffer name and binds it to, or empties, one indexed binding
// point of one buffer target (GL_SHADER_STORAGE_BUFFER, GL_ATOMIC_COUNTER_BUFFER,
// GL_UNIFORM_BUFFER, GL_TRANSFORM_FEEDBACK_BUFFER). Make it with the context
// current, give the buffer its data store through the target's ordinary binding
// with getBuffer(), bind() before drawing with a shader that uses it, unbind()
// after, and destroy it while the context is still current. Not copied.
class GLSLBufferObject
{
public:
   /// Generates the buffer name; allocates no data store and binds nothing.
   GLSLBufferObject( GLenum target, GLuint bufferObjectBindingLoc );
   GLSLBufferObject( const GLSLBufferObject& ) = delete;
   GLSLBufferObject& operator=( const GLSLBufferObject& ) = delete;
   /// Unmaps the buffer when it is mapped, leaves the target's binding as it was and deletes the name.
   ~GLSLBufferObject();

   /// The buffer on its binding point (and on the target's ordinary binding, as GL does).
   void bind() const;
   /// Empties the binding point.
   void unbind() const;

   GLuint getBuffer() const { return bufferObjectHandle; }
   GLenum getTarget() const { return target; }
   GLuint getBindingLocation() const { return bufferBindingLoc; }

private:
   GLenum target = 0;
   GLuint bufferObjectHandle = 0;
   GLuint bufferBindingLoc = 0; ///< index of the binding point within the target
};

} // namespace Nyra

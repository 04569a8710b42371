#pragma once
#include <GL/glew.h>

namespace Nyra
{

// The engine's single record of the current OpenGL context and of the
// scene-wide projection defaults. Static members only.
class ManagerOpenGLState
{
public:
   ManagerOpenGLState() = delete;

   // True when the recorded context version is 3.2 or newer.
   static bool isGLContextProfileVersion32orGreater();

   static GLint majorGLVersion; ///< -1 until a context has been read
   static GLint minorGLVersion; ///< -1 until a context has been read

   static float vertFOV;           ///< default vertical field of view, degrees
   static float GL_NEAR_PLANE;     ///< default near clipping distance
   static float GL_CLIPPING_PLANE; ///< default far clipping distance
};

} // namespace Nyra

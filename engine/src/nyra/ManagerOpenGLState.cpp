#include "ManagerOpenGLState.h"

namespace Nyra
{

GLint ManagerOpenGLState::majorGLVersion = -1;
GLint ManagerOpenGLState::minorGLVersion = -1;
float ManagerOpenGLState::vertFOV = 65.0f;
float ManagerOpenGLState::GL_NEAR_PLANE = 0.1f;
float ManagerOpenGLState::GL_CLIPPING_PLANE = 1000.0f;

bool ManagerOpenGLState::isGLContextProfileVersion32orGreater()
{
   return ( majorGLVersion > 2 && minorGLVersion > 1 ) || majorGLVersion > 3;
}

} // namespace Nyra

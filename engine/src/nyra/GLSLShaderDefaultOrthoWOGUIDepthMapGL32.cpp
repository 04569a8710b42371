/*
 * Depth-map widget shader. It inherits the widget shader's seven inputs and appends "NearPlane"
 * and "FarPlane" after them. The constructor sends the default planes, so both have values before
 * any setter call.
 */
#include "GLSLShaderDefaultOrthoWOGUIDepthMapGL32.h"

namespace Nyra
{

namespace
{
// After the seven inputs of the widget shader.
enum : size_t
{
   // These must equal the registration order: indexes 0 to 6 come from
   // nyraRegisterOrthoWidgetInputs, then the two planes are added in the constructor. Reordering
   // those addUniform calls would make the setters write the wrong uniform.
   uNearPlane = 7,
   uFarPlane = 8
};
} // namespace

GLSLShaderDefaultOrthoWOGUIDepthMapGL32* GLSLShaderDefaultOrthoWOGUIDepthMapGL32::New()
{
   GLSLShaderDataShared* data =
      loadProgram( "shaders/defaultOrthoMGLGUI_GL32.vert", "shaders/defaultOrthoMGLGUIDepthMap_GL32.frag" );
   return data != nullptr ? new GLSLShaderDefaultOrthoWOGUIDepthMapGL32( data ) : nullptr;
}

GLSLShaderDefaultOrthoWOGUIDepthMapGL32::GLSLShaderDefaultOrthoWOGUIDepthMapGL32( GLSLShaderDataShared* dataShared )
   : GLSLShaderDefaultOrthoWOGUI_GL32( dataShared )
{
   const GLuint h = getHandle();
   addUniform( new GLSLUniform( "NearPlane", utFLOAT, h ) );
   addUniform( new GLSLUniform( "FarPlane", utFLOAT, h ) );
   // Sends 0.1 and 1000 to the new program right after registration.
   setNearPlane( defaultNearPlane );
   setFarPlane( defaultFarPlane );
}

GLSLShader* GLSLShaderDefaultOrthoWOGUIDepthMapGL32::getCopyOfThisInstance()
{
   return new GLSLShaderDefaultOrthoWOGUIDepthMapGL32( *this );
}

void GLSLShaderDefaultOrthoWOGUIDepthMapGL32::setNearPlane( float nearPlane )
{
   setUniform( uNearPlane, nearPlane );
}

void GLSLShaderDefaultOrthoWOGUIDepthMapGL32::setFarPlane( float farPlane )
{
   setUniform( uFarPlane, farPlane );
}

} // namespace Nyra

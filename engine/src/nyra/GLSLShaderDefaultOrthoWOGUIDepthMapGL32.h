#pragma once
#include "GLSLShaderDefaultOrthoWOGUI_GL32.h"

namespace Nyra
{

// The widget shader for depth textures: the texture's first channel, read as
// the window depth of a perspective projection, is turned back into eye
// distance and shown as grey from the near plane (black) to the far plane
// (white), tinted by the ambient colour. With far <= near or near <= 0 the
// stored depth itself is shown. Uniforms, by index: 0 texture matrix, 1 MVP,
// 2 texture unit, 3 ambient, 4 diffuse, 5 specular, 6 specular coefficient,
// 7 near plane, 8 far plane. Initial planes: 0.1 and 1000.
class GLSLShaderDefaultOrthoWOGUIDepthMapGL32 : public GLSLShaderDefaultOrthoWOGUI_GL32
{
public:
   /// The program of "shaders/defaultOrthoMGLGUI_GL32.vert" and
   /// "shaders/defaultOrthoMGLGUIDepthMap_GL32.frag"; null when it cannot be built.
   static GLSLShaderDefaultOrthoWOGUIDepthMapGL32* New();

   explicit GLSLShaderDefaultOrthoWOGUIDepthMapGL32( GLSLShaderDataShared* dataShared );
   GLSLShaderDefaultOrthoWOGUIDepthMapGL32( const GLSLShaderDefaultOrthoWOGUIDepthMapGL32& ) = default;
   GLSLShaderDefaultOrthoWOGUIDepthMapGL32& operator=( const GLSLShaderDefaultOrthoWOGUIDepthMapGL32& ) = default;
   ~GLSLShaderDefaultOrthoWOGUIDepthMapGL32() override = default;

   GLSLShader* getCopyOfThisInstance() override;

   virtual void setNearPlane( float nearPlane );
   virtual void setFarPlane( float farPlane );

   static constexpr float defaultNearPlane = 0.1f;
   static constexpr float defaultFarPlane = 1000.0f;
};

} // namespace Nyra

/*
 * Shows a depth texture through the depth-map widget shader. New builds the model and then runs
 * onCreate, which adds a white ambient colour to skin 0. setupSkinShader puts the depth shader on
 * skin 0 when the context is GL 3.2 or newer. On each draw, render hands the stored near and far
 * planes to that shader before the plain widget drawing runs.
 */
#include "MGLGUIDepthMap.h"

#include <fmt/core.h>

#include "GLSLShaderDefaultOrthoWOGUIDepthMapGL32.h"
#include "ManagerOpenGLState.h"
#include "NyraGLTypes.h"
#include "NyraUtil_string.h"

namespace Nyra
{

MGLGUIDepthMap* MGLGUIDepthMap::New( WO* owner, const Tex& depthTex, float width, float height,
                                     std::string focusBorderTex )
{
   // Construction and onCreate are separate steps because a virtual call made inside a constructor
   // would not reach this class's overrides.
   auto* m = new MGLGUIDepthMap( width, height, owner, std::move( focusBorderTex ) );
   m->onCreate( depthTex );
   return m;
}

MGLGUIDepthMap::MGLGUIDepthMap( float width, float height, WO* owner, std::string focusBorderTex )
   : MGLGUI( width, height, owner, std::move( focusBorderTex ) ),
     nearPlane( GLSLShaderDefaultOrthoWOGUIDepthMapGL32::defaultNearPlane ),
     farPlane( GLSLShaderDefaultOrthoWOGUIDepthMapGL32::defaultFarPlane )
{
}

void MGLGUIDepthMap::onCreate( const Tex& depthTex )
{
   MGLGUI::onCreate( depthTex );
   // Runs after the base set-up so the colour lands on the skin that set-up leaves at index 0.
   getSkin( 0 ).setAmbient( nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ) );
}

void MGLGUIDepthMap::setupSkinShader()
{
   if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      return;
   GLSLShaderDefaultOrthoWOGUIDepthMapGL32* depthShader = GLSLShaderDefaultOrthoWOGUIDepthMapGL32::New();
   if( depthShader == nullptr )
   {
      fmt::print( "WARNING: {:s}: the depth-map shader could not be built; the depth map shows the stored depth...\n",
                  NYRA_FILE_LINE_STR );
      MGLGUI::setupSkinShader();
      return;
   }
   // The base set-up runs first so skin 0 can exist. If no skin exists, the shader is deleted
   // because nothing would hold it.
   MGLGUI::setupSkinShader(); // the focus border and any further skin
   if( !getSkins().empty() )
      getSkin( 0 ).setShader( depthShader );
   else
      delete depthShader;
}

void MGLGUIDepthMap::render( const Camera& cam )
{
   if( !getSkins().empty() )
      if( auto* s = dynamic_cast< GLSLShaderDefaultOrthoWOGUIDepthMapGL32* >( getSkin( 0 ).getShader() ) )
      {
         s->setNearPlane( nearPlane );
         s->setFarPlane( farPlane );
      }
   MGLGUI::render( cam );
}

} // namespace Nyra

/*
 * Shows a depth texture in a widget that takes no focus. New constructs it, and onCreate builds an
 * MGLGUIDepthMap model at the given size and centres it in the parent. The near and far plane
 * setters forward straight to that model.
 */
#include "WOGUIDepthMap.h"

#include "MGLGUIDepthMap.h"

namespace Nyra
{

WOGUIDepthMap* WOGUIDepthMap::New( WOGUI* parentWOGUI, float width, float height, const Tex& depthTex )
{
   auto* w = new WOGUIDepthMap( parentWOGUI );
   w->onCreate( parentWOGUI, width, height, depthTex );
   return w;
}

WOGUIDepthMap::WOGUIDepthMap( WOGUI* parentWOGUI ) : WOGUI( parentWOGUI )
{
   IsFocusable = false;
}

void WOGUIDepthMap::onCreate( WOGUI*, float width, float height, const Tex& depthTex )
{
   model = MGLGUIDepthMap::New( this, depthTex, width, height, "" );
   setPosition( Vector( 0.5f, 0.5f, 1.0f ) );
}

void WOGUIDepthMap::setNearPlaneForDepthTexture( float nearPlane )
{
   // onCreate always makes the model an MGLGUIDepthMap, so this cast target matches.
   getModelT< MGLGUIDepthMap >()->setNearPlaneForDepthTexture( nearPlane );
}

void WOGUIDepthMap::setFarPlaneForDepthTexture( float farPlane )
{
   getModelT< MGLGUIDepthMap >()->setFarPlaneForDepthTexture( farPlane );
}

} // namespace Nyra

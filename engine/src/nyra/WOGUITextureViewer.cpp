/*
 * Shows a texture, or a depth texture between near and far planes, in a widget that takes no focus
 * or events. Its height follows from its width so that the picture keeps the texture's aspect
 * ratio. onCreate picks the plain or the depth model, sizes it, sets its skin and runs
 * onResizeWindow. That call re-derives the height from the skin's first texture and places the
 * widget vertically according to vertLayoutOnResize.
 */
#include "WOGUITextureViewer.h"

#include <cstdio>
#include <cstdlib>

#include <fmt/core.h>

#include "MGLGUI.h"
#include "MGLGUIDepthMap.h"
#include "ManagerWindowing.h"
#include "NyraGLTypes.h"
#include "NyraUtil_string.h"
#include "Tex.h"

namespace Nyra
{

namespace
{

// The height (normalised units) that shows a texW x texH texture `width` units
// wide in a winW x winH window at the texture's own pixel aspect ratio; no
// value when a side is zero.
std::optional< float > heightKeepingAspect( float width, float texW, float texH, float winW, float winH )
{
   if( !( texW > 0 && texH > 0 && winW > 0 && winH > 0 ) )
      return std::nullopt;
   const float texAspect = texW / texH;
   const float windowAspect = winW / winH;
   // Take width 0.5, a 512x256 texture (aspect 2) and a 1600x900 window (aspect 1.778). Then 0.5 /
   // 2 * 1.778 = 0.444, which is 800x400 pixels, the texture's 2:1.
   return width / texAspect * windowAspect;
}

void warnNoAspect( const char* location, float texW, float texH, float winW, float winH )
{
   fmt::print( "WARNING: {:s}: WOGUITextureViewer: texture {:g}x{:g} or window {:g}x{:g} has a zero side; "
               "keeping the widget's height...\n",
               location, texW, texH, winW, winH );
}

} // namespace

WOGUITextureViewer* WOGUITextureViewer::New( WOGUI* parentWOGUI, float width, const Tex& tex,
                                             std::optional< std::tuple< float, float > > nearAndFarPlanes )
{
   auto* w = new WOGUITextureViewer( parentWOGUI );
   w->onCreate( parentWOGUI, width, tex, nearAndFarPlanes );
   return w;
}

WOGUITextureViewer::WOGUITextureViewer( WOGUI* parentWOGUI ) : WOGUI( parentWOGUI )
{
   vertLayoutOnResize = vlKEEP;
   depthTexParams.reset();
   IsFocusable = false;
   ReceivesEvents = false;
}

void WOGUITextureViewer::onCreate( WOGUI*, float width, const Tex& tex,
                                   std::optional< std::tuple< float, float > > nearAndFarPlanes )
{
   if( nearAndFarPlanes )
      depthTexParams = DepthTexParams{ std::get< 0 >( *nearAndFarPlanes ), std::get< 1 >( *nearAndFarPlanes ) };

   const float texW = static_cast< float >( tex.getWidthInPixels() );
   const float texH = static_cast< float >( tex.getHeightInPixels() );
   const float winW = static_cast< float >( ManagerWindowing::getWindowWidth() );
   const float winH = static_cast< float >( ManagerWindowing::getWindowHeight() );
   std::optional< float > height = heightKeepingAspect( width, texW, texH, winW, winH );
   if( !height )
   {
      warnNoAspect( NYRA_FILE_LINE_STR, texW, texH, winW, winH );
      // The fallback makes the height equal to the width in normalised units, which looks square
      // only in a square window.
      height = width;
   }

   // The model type is fixed here by whether planes were passed.
   // setNear_and_Far_Planes_ForDepthTexture later checks the same depthTexParams before it casts.
   if( depthTexParams )
      model = MGLGUIDepthMap::New( this, tex, width, *height, "" );
   else
      model = MGLGUI::New( this, tex, width, *height, "" );
   setPosition( Vector( 0.5f, 0.5f, 1.0f ) );
   isFocusable( false );
   receivesEvents( false );

   ModelMeshSkin& skin = getModelGUI()->getSkin( 0 );
   skin.setAmbient( nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ) );
   skin.setDiffuse( nyraColor4f( 0.0f, 0.0f, 0.0f, 1.0f ) );
   skin.setSpecular( nyraColor4f( 0.0f, 0.0f, 0.0f, 1.0f ) );
   skin.setSpecularCoefficient( 0 );

   // Called once here, so the first height and placement go through the same path as later window
   // resizes.
   onResizeWindow( ManagerWindowing::getWindowWidth(), ManagerWindowing::getWindowHeight() );
}

void WOGUITextureViewer::setNear_and_Far_Planes_ForDepthTexture( float nearPlane, float farPlane )
{
   if( !depthTexParams )
   {
      fmt::print( "WARNING: {:s}: WOGUITextureViewer is *NOT* OpenGL DEPTH TEXTURE VIEWER,\n"
                  "but the user tried to manipulate the shader's near and far planes... Ignoring call and doing "
                  "nothing...\n",
                  NYRA_FILE_LINE_STR );
      return;
   }
   depthTexParams = DepthTexParams{ nearPlane, farPlane };
   auto* m = getModelT< MGLGUIDepthMap >();
   m->setNearPlaneForDepthTexture( nearPlane );
   m->setFarPlaneForDepthTexture( farPlane );
}

void WOGUITextureViewer::onResizeWindow( int widthPx, int heightPx )
{
   WOGUI::onResizeWindow( widthPx, heightPx );

   MGLGUI* m = getModelGUI();
   const std::vector< Tex >& texs = m->getSkin( 0 ).getMultiTextureSet();
   // An empty texture set gives zero sides, so the helper yields no value and the quad keeps its
   // size, with a warning.
   const float texW = texs.empty() ? 0.0f : static_cast< float >( static_cast< int >( texs[0].getWidthInPixels() ) );
   const float texH = texs.empty() ? 0.0f : static_cast< float >( static_cast< int >( texs[0].getHeightInPixels() ) );
   const float winW = static_cast< float >( widthPx );
   const float winH = static_cast< float >( heightPx );
   // The width is kept and only the height is recomputed. At 2000x900 the 2:1 texture's height
   // goes from 0.444 to 0.556, which is 1000x500 pixels.
   const float w = getWidthGUI();
   if( const std::optional< float > h = heightKeepingAspect( w, texW, texH, winW, winH ) )
      m->resizeQuad( w, *h );
   else
      warnNoAspect( NYRA_FILE_LINE_STR, texW, texH, winW, winH );

   const Vector at = getPositionAbs();
   const float h = getHeightGUI();
   switch( vertLayoutOnResize )
   {
      // A centre at 1 - h/2 puts the top edge at 1. For example, h 0.444 gives y = 0.778.
      case vlTOP: setPositionAbs( Vector( at.x, 1.0f - h / 2.0f, 0.0f ) ); break;
      case vlBOTTOM: setPositionAbs( Vector( at.x, h / 2.0f, 0.0f ) ); break;
      case vlCENTER: setPositionAbs( Vector( at.x, 0.5f, 0.0f ) ); break;
      // vlKEEP, set by the constructor, writes back the absolute position read above, unchanged.
      case vlKEEP: setPositionAbs( at ); break;
      default:
         fmt::print( "ERROR: {:s}: Invalid Vert_Layout_onResize passed in... Terminating...\n", NYRA_FILE_LINE_STR );
         std::fflush( stdout );
         std::abort();
   }
}

} // namespace Nyra

/*
 * The constructor builds the quad, bounding box, focus-border skin and stencil projection; the New
 * factories then call onCreate to add the panel skin and attach the widget shader. Each frame the
 * root calls setStencilBufferToAllOnes. Every widget calls updateStencilBoundingQuad( true, ... )
 * before its render and its children, and updateStencilBoundingQuad( false, ... ) after them.
 * render draws only where the stencil equals depth + 1. On 3.2 and newer, drawing goes through
 * shaders given explicit matrices; otherwise it uses the fixed-function modelview stack with the
 * position and display matrix.
 */
#include "MGLGUI.h"

#include <cmath>
#include <iostream>
#include <optional>

#include <fmt/core.h>

#include "Camera.h"
#include "GLSLShaderDefaultOrthoStencilGL32.h"
#include "GLSLShaderDefaultOrthoWOGUI_GL32.h"
#include "IndexedGeometryQuad.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "NyraUtil_matrix.h"
#include "NyraUtil_string.h"
#include "Tex.h"
#include "WOGUI.h"

// Index
//   Creation
//   Size, flags and shear
//   Stencil passes
//   Drawing

namespace Nyra
{

// ---- Creation --------------------------------------------------------------------------

MGLGUI* MGLGUI::New( WO* parentWO, const std::string& texture, float width, float height,
                     std::string onPanelHasFocusTex )
{
   // onCreate runs only once construction is complete, so virtual dispatch reaches a subclass
   // override.
   auto* m = new MGLGUI( width, height, parentWO, std::move( onPanelHasFocusTex ) );
   m->onCreate( texture );
   return m;
}

MGLGUI* MGLGUI::New( WO* parentWO, const Tex& texture, float width, float height, std::string onPanelHasFocusTex )
{
   auto* m = new MGLGUI( width, height, parentWO, std::move( onPanelHasFocusTex ) );
   m->onCreate( texture );
   return m;
}

MGLGUI* MGLGUI::New( WO* parentWO, float width, float height )
{
   auto* m = new MGLGUI( width, height, parentWO, "" );
   m->onCreate();
   return m;
}

MGLGUI::MGLGUI( float width, float height, WO* parentWO, std::string onPanelHasFocusTex ) : MGL( parentWO )
{
   this->width = width;
   this->height = height;
   // The quad is sized in window units and built with its textured flag on.
   quad = IndexedGeometryQuad::New( qoXY, width, height, Vector( 1, 1, 1 ), true, false, false );
   updateBBox();
   if( onPanelHasFocusTex.empty() )
      onPanelHasFocusTex = ManagerEnvironmentConfiguration::getSMM() + "/images/gui/hasFocusBorder.png";
   hasFocusSkin = ModelMeshSkin( loadGUITexture( onPanelHasFocusTex ) );
   IsUsingStencilBuffer = true;
   shearMat.setMeToIdentity();
   IsUsingShearMatrix = false;
   // Starts as the orthographic 0..1 window with depth range -1 to 1, computed into the matrix
   // without changing GL state.
   nyraGluOrtho2DNoGLStateModification( 0, 1, 0, 1, -1, 1, stencilProjection.getPtr() );
}

MGLGUI::~MGLGUI()
{
   delete quad;
   quad = nullptr;
}

Tex MGLGUI::loadGUITexture( const std::string& path )
{
   std::optional< Tex > tex = ManagerTex::loadTexAsync( path, 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
   if( tex )
      return *tex;
   fmt::print( "WARNING: {:s}: widget image '{:s}' could not be loaded; using the default texture...\n",
               NYRA_FILE_LINE_STR, path );
   return ManagerTex::getDefaultTex();
}

void MGLGUI::onCreate( const std::string& texture )
{
   onCreate( loadGUITexture( texture ) );
}

void MGLGUI::onCreate( const Tex& texture )
{
   setPosition( Vector( 0.5f, 0.5f, 1.0f ) );
   addSkin( texture, 0 );
   // Every skin is set to white, so the texture is not tinted.
   for( ModelMeshSkin& skin : getSkins() )
      skin.setColorf( 1, 1, 1, 1 );
   setupSkinShader();
}

void MGLGUI::onCreate()
{
   setPosition( Vector( 0.5f, 0.5f, 1.0f ) );
   ModelMeshSkin skin;
   // The untextured widget gets a flat colour instead.
   skin.setColor( nyraColor4ub( 156, 170, 193, 255 ) );
   addSkin( std::move( skin ), 0 );
   setupSkinShader();
}

void MGLGUI::setupSkinShader()
{
   // Older contexts keep their skins' default shading.
   if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      return;
   GLSLShaderDefaultOrthoWOGUI_GL32* shader = GLSLShaderDefaultOrthoWOGUI_GL32::New();
   if( shader == nullptr )
   {
      fmt::print( "WARNING: {:s}: the widget shader could not be built; widgets draw with the default shader...\n",
                  NYRA_FILE_LINE_STR );
      return;
   }
   for( ModelMeshSkin& skin : getSkins() )
      skin.setShader( shader->getCopyOfThisInstance() );
   hasFocusSkin.setShader( shader );
}

// ---- Size, flags and shear -------------------------------------------------------------

void MGLGUI::updateBBox()
{
   setBoundingBox( Vector( width, height, 0 ) );
}

void MGLGUI::resizeQuad( float newWidthAbs, float newHeightAbs )
{
   width = newWidthAbs;
   height = newHeightAbs;
   // The quad geometry and the bounding box are resized together, so they stay the same size.
   quad->resize( width, height );
   updateBBox();
}

void MGLGUI::isUsingStencilBuffer( bool useStencil )
{
   IsUsingStencilBuffer = useStencil;
}

bool MGLGUI::isUsingStencilBuffer()
{
   return IsUsingStencilBuffer;
}

void MGLGUI::updateShearMatrix( float roll, float aspectRatioWidthToHeight )
{
   // The factor ( 1 / aspect - 1 ) is 0 when the aspect is 1, so s is 0 at any roll; roll / 45
   // goes to std::sin, which takes radians.
   const float s = std::sin( roll / 45.0f ) * ( 1.0f / aspectRatioWidthToHeight - 1.0f );
   std::cout << "Shear is " << s << "...\n";
   shearMat.setMeToIdentity();
   // Only this one off-diagonal term is set; the rest of the matrix stays identity.
   shearMat[4] = s;
}

// ---- Stencil passes --------------------------------------------------------------------

GLint MGLGUI::stencilDepth() const
{
   // Without an owning object the depth counts as the root's, 0.
   return parentWO ? static_cast< GLint >( parentWO->getDepthFromRootWO() ) : 0;
}

void MGLGUI::drawStencilQuad( const Mat4& mvp, GLubyte red, GLubyte green, GLubyte blue )
{
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      GLSLShaderDefaultOrthoStencilGL32* shader = ManagerShader::getDefaultOrthoStencilShader();
      // Returning here writes nothing, so the stencil values stay as they were.
      if( shader == nullptr )
         return; // no stencil program on this context: nothing can be written
      shader->bind( mvp );
      // On this path the colour arguments are not used; only the stencil writes matter.
      quad->render();
      shader->unbind();
      return;
   }
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   const Vector& p = getPosition();
   // The same position and display-matrix transform that render applies on the fixed-function
   // path.
   glTranslatef( p.x, p.y, p.z );
   glMultMatrixf( getDisplayMatrix().getPtr() );
   glColor4ub( red, green, blue, 255 );
   quad->render();
   glPopMatrix();
}

void MGLGUI::setStencilBufferToAllOnes( const Mat4& projMat )
{
   // Colour writes are off, so only the stencil buffer changes.
   glColorMask( GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE );
   // Depth testing is off so no fragment of the quad is rejected and every covered pixel is
   // written.
   ManagerOpenGLState::pushDepthTestStack( false );
   glEnable( GL_STENCIL_TEST );
   glStencilMask( 0xFF );
   glClearStencil( 0 );
   // Everything outside the quad stays 0, a value no widget draws at, because the root draws where
   // the stencil is 1.
   glClear( GL_STENCIL_BUFFER_BIT );
   glStencilFunc( GL_ALWAYS, 1, 0xFF );
   // With reference 1 and REPLACE on every outcome, each pixel the quad covers becomes 1.
   glStencilOp( GL_REPLACE, GL_REPLACE, GL_REPLACE );
   // Goes through the projection passed in, whereas the narrowing and restoring passes use
   // stencilProjection.
   drawStencilQuad( projMat * getModelMatrix(), 255, 255, 255 );
   glDisable( GL_STENCIL_TEST );
   ManagerOpenGLState::popDepthTestStack();
   glColorMask( GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE );
}

void MGLGUI::updateStencilBoundingQuad( bool stencilOpINCorDEC, GLubyte red, GLubyte green, GLubyte blue )
{
   const GLint d = stencilDepth();
   glColorMask( GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE );
   glEnable( GL_STENCIL_TEST );
   glStencilMask( 0xFF );
   if( stencilOpINCorDEC )
   {
      // For a widget at depth 2, only pixels holding 2 (inside every ancestor) become 3 inside its
      // quad; pixels outside the parent's region fail the EQUAL test and are left alone.
      glStencilFunc( GL_EQUAL, d, 0xFF );
      glStencilOp( GL_KEEP, GL_INCR, GL_INCR );
   }
   else
   {
      // Only pixels at d + 1 drop back to d, which undoes the increment pass exactly as long as
      // the children have already restored theirs.
      glStencilFunc( GL_EQUAL, d + 1, 0xFF );
      glStencilOp( GL_KEEP, GL_DECR, GL_DECR );
   }
   drawStencilQuad( stencilProjection * getModelMatrix(), red, green, blue );
   glColorMask( GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE );
}

// ---- Drawing ---------------------------------------------------------------------------

void MGLGUI::setWidgetShaderParams( const ModelMeshSkin& skin, const Mat4& mvp )
{
   // Only the widget shader takes these uniforms; any other shader is left as it is.
   auto* shader = dynamic_cast< GLSLShaderDefaultOrthoWOGUI_GL32* >( skin.getShader() );
   if( shader == nullptr )
      return;
   shader->setMVPMatrix( mvp );
   const std::vector< Tex >& texs = skin.getMultiTextureSet();
   // With no textures a default-constructed Mat4 is passed as the texture matrix.
   shader->setTex0Matrix( texs.empty() ? Mat4() : texs.front().getTexMatrixWithRotScaleAndTrans() );
   shader->setMaterialAmbient( skin.getAmbient() );
}

void MGLGUI::render( const Camera& cam )
{
   const bool gl32 = ManagerOpenGLState::isGLContextProfileVersion32orGreater();
   const GLint d = stencilDepth();
   // Widgets draw without depth test; the matching pop comes after the focus border and box.
   ManagerOpenGLState::pushDepthTestStack( false );
   glEnable( GL_STENCIL_TEST );
   // EQUAL to d + 1 keeps the quad inside the region this widget's increment pass narrowed.
   glStencilFunc( GL_EQUAL, d + 1, 0xFF );
   // KEEP on every outcome, so drawing the widget does not change the clip values.
   glStencilOp( GL_KEEP, GL_KEEP, GL_KEEP );
   if( !gl32 )
   {
      glDisable( GL_LIGHTING );
      glMatrixMode( GL_MODELVIEW );
      glPushMatrix();
      const Vector& p = getPosition();
      glTranslatef( p.x, p.y, p.z );
      glMultMatrixf( getDisplayMatrix().getPtr() );
   }
   // Blending follows the model's flag on every draw.
   isUsingBlending() ? glEnable( GL_BLEND ) : glDisable( GL_BLEND );

   const Mat4 modelMatrix = getModelMatrix();
   const Mat4 mvp = cam.getCameraProjectionMatrix() * modelMatrix;
   const Mat4 normalMatrix = getNormalMatrix( cam );
   const ModelMeshSkin::ShaderParams params( modelMatrix, normalMatrix, cam );
   // The widget shader takes its transform below; any other shader (the
   // default one, when the widget shader could not be built) takes the draw's.
   auto drawWith = [&]( const ModelMeshSkin& skin ) {
      const bool widgetShader = dynamic_cast< GLSLShaderDefaultOrthoWOGUI_GL32* >( skin.getShader() ) != nullptr;
      // Only a non-widget shader on 3.2 and newer gets the generic parameters; the widget shader
      // is given its matrices by setWidgetShaderParams, and the fixed-function path uses the stack
      // pushed above.
      skin.bind( gl32 && !widgetShader ? &params : nullptr );
      if( gl32 )
         setWidgetShaderParams( skin, mvp );
      quad->render();
      skin.unbind();
   };

   if( !getSkins().empty() )
      drawWith( getSkin( 0 ) );
   // The stencil test is turned off before the focus border, so the border is not clipped to the
   // ancestors.
   glDisable( GL_STENCIL_TEST );
   const auto* owner = dynamic_cast< const WOGUI* >( parentWO );
   // Focus is read from the owning WOGUI; an owner of any other type never shows the border.
   if( owner && owner->hasFocus() )
      drawWith( hasFocusSkin );
   if( renderBBox )
   {
      // The box is placed at the position only, without the display matrix.
      Mat4 at;
      at.setPosition( getPosition() );
      getBoundingBox().render( cam, at );
   }
   ManagerOpenGLState::popDepthTestStack();
   // gl32 is the same value tested at the push, so this pop matches it.
   if( !gl32 )
   {
      glMatrixMode( GL_MODELVIEW );
      glPopMatrix();
   }
}

void MGLGUI::renderSelection( const Camera&, GLubyte red, GLubyte green, GLubyte blue )
{
   // Core contexts have no fixed-function pipeline, so nothing is drawn.
   if( ManagerOpenGLState::isGLContextProfileCore() )
      return; // a fixed-function drawing: a core context has none
   glDisable( GL_LIGHTING );
   ManagerOpenGLState::pushDepthTestStack( false );
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   const Vector& p = getPosition();
   glTranslatef( p.x, p.y, p.z );
   glMultMatrixf( getDisplayMatrix().getPtr() );
   glColor4ub( red, green, blue, 255 );
   quad->render();
   // Depth testing is restored here; lighting is left off.
   ManagerOpenGLState::popDepthTestStack();
   glPopMatrix();
}

} // namespace Nyra

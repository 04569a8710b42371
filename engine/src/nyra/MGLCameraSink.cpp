/*
 * Shows a framebuffer image on a flat quad of the given world width and height. The first New
 * derives a pixel size from the world aspect and calls the second, which clamps each side to at
 * least 1 pixel. render takes the FBO from a WOCameraSink parent if there is one, else the model's
 * own FBO. It rebuilds skin 0 whenever that FBO changes, then draws the rotated quad with that
 * skin.
 */
#include "MGLCameraSink.h"
#include <algorithm>
#include <cmath>
#include "Camera.h"
#include "GLSLShaderDefaultOrthoWOGUI_GL32.h"
#include "IndexedGeometryQuad.h"
#include "ManagerOpenGLState.h"
#include "NyraFrameBufferObject.h"
#include "NyraGLTypes.h"
#include "WOCameraSink.h"

namespace Nyra
{

MGLCameraSink* MGLCameraSink::New( WO* parentWO, float width, float height )
{
   const float w = std::fabs( width ), h = std::fabs( height );
   const float longSide = std::max( w, h );
   auto pixels = [&]( float side ) {
      // A zero or non-finite long side gives defaultPixelsLongSide on both sides.
      if( !( longSide > 0.0f ) || !std::isfinite( longSide ) )
         return defaultPixelsLongSide;
      // Rounds to nearest and never goes below 1. With defaultPixelsLongSide 1000, width 4 and
      // height 3 give 1000 x 750.
      return std::max( 1u, static_cast< unsigned int >( std::lround( defaultPixelsLongSide * side / longSide ) ) );
   };
   return New( parentWO, width, height, pixels( w ), pixels( h ) );
}

MGLCameraSink* MGLCameraSink::New( WO* parentWO, float width, float height, unsigned int pixelWidth,
                                   unsigned int pixelHeight )
{
   return new MGLCameraSink( parentWO, width, height, std::max( 1u, pixelWidth ), std::max( 1u, pixelHeight ) );
}

MGLCameraSink::MGLCameraSink( WO* parentWO, float width, float height, unsigned int pixelWidth,
                              unsigned int pixelHeight )
   : MGL( parentWO ), width( width ), height( height )
{
   quad = IndexedGeometryQuad::New( qoXY, width, height, Vector( 1, 1, 1 ), true, true, false );
   // The box is 0.01 thin in X and spans |width| in Y and |height| in Z, matching the quad after
   // the rotation in render.
   setBoundingBox( Vector( 0.01f, std::fabs( width ), std::fabs( height ) ) );
   // The own FBO exists only when a current context supports FBOs. Otherwise render draws nothing
   // unless the parent supplies an FBO.
   if( nyraHasCurrentGLContext() && ManagerOpenGLState::supportsFBO() )
      ownFbo.reset( NyraFrameBufferObject::New( pixelWidth, pixelHeight, 1, true, false, false, false, 16 ) );
}

MGLCameraSink::~MGLCameraSink()
{
   delete quad;
}

NyraFrameBufferObject* MGLCameraSink::getShownFbo() const
{
   // A WOCameraSink parent's FBO is used even when it is null; ownFbo is then not consulted.
   if( const auto* sink = dynamic_cast< const WOCameraSink* >( parentWO ) )
      return sink->getFbo();
   return ownFbo.get();
}

void MGLCameraSink::render( const Camera& cam )
{
   NyraFrameBufferObject* shown = getShownFbo();
   const auto* sink = dynamic_cast< const WOCameraSink* >( parentWO );
   // Nothing is drawn while the sink renders into its FBO, so the texture is not sampled while it
   // is being written.
   if( quad == nullptr || shown == nullptr || shown->getNumTextures() == 0 || shown->getTextureHandles()[0] == 0 ||
       ( sink && sink->isRenderingToFbo() ) )
      return;
   // skinFbo records which FBO the skin was built from. The list is rebuilt only when the shown
   // FBO changes, and skinIndex is reset to match the single skin.
   if( skinFbo != shown )
   {
      skins.clear();
      ModelMeshSkin skin( shown->generateTexFromFBO() );
      skin.setMeshShadingType( mstNONE );
      skin.setAmbient( nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ) );
      // Unlit on 3.2+: the textured program of widgets, the ambient colour times the texture.
      if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
         skin.setShader( GLSLShaderDefaultOrthoWOGUI_GL32::New() );
      addSkin( std::move( skin ), 0 );
      skinIndex = 0;
      skinFbo = shown;
   }
   // The quad's x goes to -Y, its y to +Z and its normal to -X.
   const Mat4 model = getModelMatrix() * Mat4( Vector( 0, -1, 0 ), Vector( 0, 0, 1 ), Vector( -1, 0, 0 ) );
   const bool legacy = !ManagerOpenGLState::isGLContextProfileVersion32orGreater();
   const ModelMeshSkin& skin = skins[0];
   // No shader params are passed. If the skin has an unlit program, it is bound next with the MVP.
   skin.bind( nullptr );
   if( auto* unlit = dynamic_cast< GLSLShaderDefaultOrthoWOGUI_GL32* >( skin.getShader() ) )
      unlit->bind( nyraComputeMVP( cam, model ), skin );
   if( legacy )
   {
      glDisable( GL_LIGHTING );
      glEnable( GL_TEXTURE_2D );
      glColor4f( 1, 1, 1, 1 );
      glMatrixMode( GL_MODELVIEW );
      glPushMatrix();
      glMultMatrixf( model.getPtr() );
   }
   quad->render();
   if( legacy )
      glPopMatrix();
   skin.unbind();
}

} // namespace Nyra

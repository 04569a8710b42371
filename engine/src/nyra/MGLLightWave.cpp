/*
 * Draws a camera-facing strip between two points. The two constructors differ only in how the end
 * points are found, and both load the stripe skin and a unit quad. Every draw or pick calls
 * place(), which refreshes the ends, resizes the quad, builds the facing frame and pushes it on
 * the model-view stack. render21 and renderSelection21 then draw and pop that push. The 3.2 paths
 * are empty.
 */
#include "MGLLightWave.h"
#include "Camera.h"
#include "IndexedGeometryQuad.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerOpenGLState.h"
#include "NyraNumeric.h"
#include "WO.h"

namespace Nyra
{

MGLLightWave::MGLLightWave( WO* parentWO, WO* fromWO, WO* toWO, Camera** camera, float lightWaveWidth )
   : MGL( parentWO ), fromWO( fromWO ), toWO( toWO ), lightWaveWidth( lightWaveWidth ), camera( camera )
{
   makeSkinAndQuad();
}

MGLLightWave::MGLLightWave( WO* parentWO, const Vector& startPoint, const Vector& endPoint, Camera** camera,
                            float lightWaveWidth )
   : MGL( parentWO ), startPoint( startPoint ), endPoint( endPoint ), lightWaveWidth( lightWaveWidth ),
     camera( camera )
{
   makeSkinAndQuad();
}

MGLLightWave::~MGLLightWave()
{
   delete quad;
}

void MGLLightWave::makeSkinAndQuad()
{
   // The media root ends in a separator; the default texture stands in for a missing file.
   addSkin( loadSkinTexture( ManagerEnvironmentConfiguration::getSMM() + "images/whiteStripOnTransparent.png" ), 0 );
   // The quad starts at 1 x 1, and place() resizes it to the strip's length and width on the first
   // frame.
   quad = IndexedGeometryQuad::New( qoXY, 1, 1, Vector( 1, 1, 1 ), true, false, false );
}

void MGLLightWave::render( const Camera& cam )
{
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      render32( cam );
   else
      render21( cam );
}

void MGLLightWave::renderSelection( const Camera& cam, GLubyte r, GLubyte g, GLubyte b )
{
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      renderSelection32( cam, r, g, b );
   else
      renderSelection21( cam, r, g, b );
}

void MGLLightWave::render32( const Camera& )
{
}

void MGLLightWave::renderSelection32( const Camera&, GLubyte, GLubyte, GLubyte )
{
}

bool MGLLightWave::place()
{
   // The camera is read through a pointer to a pointer, so the view can swap cameras without the
   // strip being told.
   if( camera == nullptr || *camera == nullptr )
      return false;
   if( fromWO != nullptr )
      startPoint = fromWO->getPosition();
   if( toWO != nullptr )
      endPoint = toWO->getPosition();
   const Vector c = ( *camera )->getPosition();
   const Vector d = endPoint - startPoint;
   const float L = d.length();

   // getXYDim is doubled before the compare, so it is half the size; the 1 x 1 quad reads (0.5,
   // 0.5).
   const Vector size = quad->getXYDim() * 2.0f;
   if( !isFloatEqual( size.x, L, 0.001f ) || !isFloatEqual( size.y, lightWaveWidth, 0.001f ) )
   {
      quad->resize( L, lightWaveWidth );
      // The box matches the quad and is centred on the strip's middle, which picking relies on.
      getBoundingBox().setlxlylz( Vector( L, lightWaveWidth, 0.1f ), Vector( 0, 0, 0 ) );
   }

   const Vector m = startPoint + d / 2.0f;
   Vector u = d;
   u.normalize(); // a zero-length strip keeps u = 0
   // p is the foot of the camera on the strip's line. With start (0,0,0), end (10,0,0) and camera
   // (3,4,0), u = (1,0,0), p = (3,0,0), n = (0,1,0) and b = n x u = (0,0,-1), so the strip spans X
   // and -Z and faces the camera.
   const Vector p = startPoint + u * ( c - startPoint ).dotProduct( u );
   const Vector n = ( c - p ).normalizeMe(); // 0 with the camera on the strip's line
   const Vector b = n.crossProduct( u );
   const Mat4 M( u, b, n );

   // The push is left open on purpose: every caller that gets true must pop it after drawing.
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glTranslatef( m.x, m.y, m.z );
   glMultMatrixf( M.getPtr() );
   setPosition( m );
   setDisplayMatrix( M );
   return true;
}

void MGLLightWave::render21( const Camera& cam )
{
   if( !place() )
      return;
   // Without a skin the quad is drawn untextured in whatever GL state is current.
   const bool hasSkins = !skins.empty();
   if( hasSkins )
   {
      glDisable( GL_LIGHTING );
      glEnable( GL_TEXTURE_2D );
      if( useBlending )
         glEnable( GL_BLEND );
      else
         glDisable( GL_BLEND );
      glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
      getSkin( 0 ).bind( nullptr );
      glDepthMask( useDepthMask ? GL_TRUE : GL_FALSE );
   }
   quad->render();
   if( hasSkins )
   {
      getSkin( 0 ).unbind();
      glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
   }
   // Texturing and lighting are left off after the draw, whether or not a skin was bound.
   glDisable( GL_TEXTURE_2D );
   glDisable( GL_LIGHTING );
   if( renderBBox )
      getBoundingBox().render( cam, Mat4() );
   glPopMatrix();
}

void MGLLightWave::renderSelection21( const Camera& cam, GLubyte r, GLubyte g, GLubyte b )
{
   if( !place() )
      return;
   // Picking draws the box, which is 0.1 thick, instead of the textured quad.
   getBoundingBox().renderSelection( cam, r, g, b );
   glPopMatrix();
}

} // namespace Nyra

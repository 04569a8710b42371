/*
 * Gives every way-point solid two translucent flat skins and draws a subclass's solid with them.
 * renderMe gets the placement from shapeMatrix, picks the skin from the activation type, and draws
 * through the GL 3.2 path or the fixed-function matrix stack.
 */
#include "MGLWayPointShape.h"

#include "Camera.h"
#include "IndexedGeometry.h"
#include "ManagerOpenGLState.h"
#include "ModelMeshSkin.h"

namespace Nyra
{

MGLWayPointShape::MGLWayPointShape( WOWayPointAbstract* parent ) : MGLWayPointAbstract( parent )
{
   // Both colours are at half alpha; index 0 is red for a regular zone and index 1 green for an
   // inverse one, matching skinIndex below.
   const nyraColor4f colours[2] = { { 1.0f, 0.0f, 0.0f, 0.5f }, { 0.0f, 1.0f, 0.0f, 0.5f } };
   for( const nyraColor4f& c : colours )
   {
      ModelMeshSkin skin;
      skin.setMeshShadingType( mstFLAT );
      skin.setAmbient( c );
      skin.setDiffuse( c );
      skin.setSpecular( c );
      skin.setColor4f( c );
      addSkin( std::move( skin ) );
   }
   isUsingDepthMask( false );
}

MGLWayPointShape::~MGLWayPointShape()
{
   delete geometry;
}

void MGLWayPointShape::renderMe( const Camera& cam )
{
   const std::optional< Mat4 > placed = shapeMatrix();
   if( geometry == nullptr || !placed )
      return;
   const Mat4& m = *placed;
   Mat4 turn = m;
   // n combines the camera view with the turn alone, with its translation cleared.
   turn.setPosition( Vector( 0, 0, 0 ) );
   const Mat4 n = cam.getCameraViewMatrix() * turn;
   glEnable( GL_BLEND );
   glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
   if( isUsingDepthMask() )
      glDepthMask( GL_TRUE );
   else if( !cam.isRenderingToShadowMap() )
      glDepthMask( GL_FALSE );
   skinIndex = parent->getActivationType() == wpatINVERSE ? 1 : 0;
   const ModelMeshSkin& skin = skins[skinIndex];
   const ModelMeshSkin::ShaderParams params( m, n, cam );
   skin.bind( &params );
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      geometry->renderGL32();
   else
   {
      glDisable( GL_TEXTURE_2D );
      glMatrixMode( GL_MODELVIEW );
      glPushMatrix();
      glMultMatrixf( m.getPtr() );
      geometry->render();
      glPopMatrix();
   }
   skin.unbind();
   // Depth writes come back on only when this call turned them off; shadow-map passes keep their
   // mask untouched.
   if( !isUsingDepthMask() && !cam.isRenderingToShadowMap() )
      glDepthMask( GL_TRUE );
}

} // namespace Nyra

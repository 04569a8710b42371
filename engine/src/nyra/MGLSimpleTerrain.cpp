/*
 * Draws one ground quad with its single skin through the fixed-function pipeline. beginGround
 * pushes the modelview matrix, and each draw pops it after the quad, so a push and its pop always
 * come in pairs.
 */
#include "MGLSimpleTerrain.h"
#include <cmath>
#include "IndexedGeometryQuad.h"
#include "ManagerOpenGLState.h"

namespace Nyra
{

MGLSimpleTerrain::MGLSimpleTerrain( WO* parentWO, const std::string& texture, float width, float height,
                                    float repeat )
   : MGL( parentWO )
{
   addSkin( loadSkinTexture( texture ), 0 );
   quad = IndexedGeometryQuad::New( qoXY, width, height, Vector( 1, 1, 1 ), true, false, false );
   // The texture scale is set only for a positive, finite repeat other than 1; for example, a
   // repeat of 50 tiles the image 50 times along each side.
   if( quad && repeat > 0 && std::isfinite( repeat ) && repeat != 1 )
      quad->setScaleOfTexture( Vector( repeat, repeat, 1 ) );
   // The box is flat in Z because the quad lies in the XY plane.
   setBoundingBox( Vector( width, height, 0 ) );
}

MGLSimpleTerrain::~MGLSimpleTerrain()
{
   delete quad;
}

bool MGLSimpleTerrain::beginGround()
{
   if( !ManagerOpenGLState::isGLContextProfileCompatibility() || quad == nullptr )
      return false;
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   // The translation comes before the display matrix, so rotation and scale act about the model's
   // own origin.
   glTranslatef( translateAmt.x, translateAmt.y, translateAmt.z );
   glMultMatrixf( getDisplayMatrix().getPtr() );
   return true;
}

void MGLSimpleTerrain::render( const Camera& )
{
   if( !ManagerOpenGLState::isGLContextProfileCompatibility() || quad == nullptr )
      return;
   // If skinIndex is past the end of skins, the quad is drawn with no skin bound.
   const bool skinned = skinIndex < skins.size();
   if( skinned )
      skins[skinIndex].bind( nullptr );
   glEnable( GL_TEXTURE_2D );
   glDisable( GL_BLEND );
   glDisable( GL_LIGHTING );
   // The same checks passed above, so the push happens here and the glPopMatrix below matches it.
   beginGround();
   glColor4f( 1, 1, 1, 1 );
   quad->render();
   glPopMatrix();
   if( skinned )
      skins[skinIndex].unbind();
}

void MGLSimpleTerrain::renderSelection( GLubyte red, GLubyte green, GLubyte blue )
{
   if( !ManagerOpenGLState::isGLContextProfileCompatibility() || quad == nullptr )
      return;
   // Texturing and lighting are off so the quad shows only the flat selection colour.
   glDisable( GL_TEXTURE_2D );
   glDisable( GL_LIGHTING );
   beginGround();
   quad->renderSelection( red, green, blue );
   glPopMatrix();
}

} // namespace Nyra

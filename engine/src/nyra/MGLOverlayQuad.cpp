/*
 * Builds and draws a screen-space quad. New constructs the object and then calls the virtual
 * onCreate, which records the size and adds one skin (a loaded texture or a flat colour). onCreate
 * then goes through finishCreate to rebuild the quad, centre the position and set the box. render
 * and renderSelection both draw the quad between beginOverlay and endOverlay, which push and pop
 * the projection and modelview matrices around a unit-square orthographic frame. When beginOverlay
 * fails nothing is pushed, and endOverlay is not called.
 */
#include "MGLOverlayQuad.h"
#include "BoundingBox.h"
#include "IndexedGeometryQuad.h"
#include "ManagerOpenGLState.h"
#include "NyraUtil_matrix.h"

namespace Nyra
{

MGLOverlayQuad* MGLOverlayQuad::New( WO* parentWO, const std::string& texture, float width, float height )
{
   auto* q = new MGLOverlayQuad( parentWO, width, height );
   // onCreate is called after construction rather than from the constructor, so an override in a
   // subclass is the one that runs.
   q->onCreate( texture, width, height );
   return q;
}

MGLOverlayQuad* MGLOverlayQuad::New( WO* parentWO, float width, float height )
{
   auto* q = new MGLOverlayQuad( parentWO, width, height );
   q->onCreate( width, height );
   return q;
}

MGLOverlayQuad::MGLOverlayQuad( WO* parentWO, float width, float height )
   : MGL( parentWO ), height( height ), width( width )
{
}

MGLOverlayQuad::~MGLOverlayQuad()
{
   delete quad;
}

void MGLOverlayQuad::onCreate( const std::string& texture, float width, float height )
{
   this->width = width;
   this->height = height;
   addSkin( loadSkinTexture( texture ), 0 );
   finishCreate();
}

void MGLOverlayQuad::onCreate( float width, float height )
{
   this->width = width;
   this->height = height;
   ModelMeshSkin skin;
   skin.setColor4ub( nyraColor4ub( 156, 170, 193, 255 ) );
   addSkin( std::move( skin ), 0 );
   finishCreate();
}

void MGLOverlayQuad::finishCreate()
{
   // Any earlier quad is deleted first, so calling onCreate a second time replaces the quad
   // instead of keeping two.
   delete quad;
   quad = IndexedGeometryQuad::New( qoXY, width, height, Vector( 1, 1, 1 ), true, false, false );
   // (0.5, 0.5) is the middle of the unit square that beginOverlay sets up, so a new quad starts
   // centred on the screen.
   translateAmt = Vector( 0.5f, 0.5f, 1 );
   updateBBox();
}

void MGLOverlayQuad::updateBBox()
{
   mglBBox.setlxlylz( Vector( width, height, 0 ), Vector( 0, 0, 0 ) );
}

bool MGLOverlayQuad::beginOverlay()
{
   // This check comes before any state change, so a false return leaves lighting, depth and
   // matrices untouched, and callers then skip endOverlay.
   if( !ManagerOpenGLState::isGLContextProfileCompatibility() || quad == nullptr )
      return false;
   glDisable( GL_LIGHTING );
   glDisable( GL_DEPTH_TEST );
   glMatrixMode( GL_PROJECTION );
   glPushMatrix();
   glLoadIdentity();
   // An orthographic range of 0 to 1 on both axes maps the unit square onto the whole viewport.
   nyraGluOrtho2D( 0, 1, 0, 1 );
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glLoadIdentity();
   glTranslatef( translateAmt.x, translateAmt.y, translateAmt.z );
   return true;
}

void MGLOverlayQuad::endOverlay()
{
   // The matrices are popped in the reverse of beginOverlay's pushes, which leaves modelview as
   // the current mode.
   glEnable( GL_DEPTH_TEST );
   glMatrixMode( GL_PROJECTION );
   glPopMatrix();
   glMatrixMode( GL_MODELVIEW );
   glPopMatrix();
}

void MGLOverlayQuad::render( const Camera& cam )
{
   if( !beginOverlay() )
      return;
   // A model with no skins, or with an index past them, draws the quad without binding a skin.
   const bool skinned = skinIndex < skins.size();
   if( skinned )
      skins[skinIndex].bind( nullptr );
   quad->render();
   if( skinned )
      skins[skinIndex].unbind();
   // The box is drawn with the overlay's translation alone, inside the same screen frame.
   if( renderBBox )
      getBoundingBox().render( cam, Mat4::translateIdentityMat( translateAmt ) );
   endOverlay();
}

void MGLOverlayQuad::renderSelection( const Camera&, GLubyte red, GLubyte green, GLubyte blue )
{
   if( !beginOverlay() )
      return;
   // The pick colour is set directly and no skin is bound, so the quad shows only that flat
   // colour.
   glColor4ub( red, green, blue, 255 );
   quad->render();
   endOverlay();
}

} // namespace Nyra

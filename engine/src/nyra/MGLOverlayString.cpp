/*
 * Holds a text with its font, colour and anchor, and draws it in the unit screen frame. The
 * constructor loads the font through ManagerFont and the object owns it; setFont swaps in a new
 * font and deletes the old one. render switches the depth test off through the state stack and
 * builds the anchor matrix. Below GL 3.2 it sets up the unit-square matrices and the
 * fixed-function colour itself, while on 3.2 and later the colour goes through the first skin.
 */
#include "MGLOverlayString.h"

#include <fmt/core.h>
#include <optional>

#include "IndexedGeometryQuad.h"
#include "ManagerFont.h"
#include "ManagerOpenGLState.h"
#include "NyraUtil_string.h"

namespace Nyra
{

MGLOverlayString* MGLOverlayString::New( WO* parentWO, std::string text, std::string fontPath, size_t fontSize )
{
   return new MGLOverlayString( parentWO, std::move( text ), std::move( fontPath ), fontSize );
}

MGLOverlayString::MGLOverlayString( WO* parentWO, std::string text, std::string fontPath, size_t fontSize )
   : MGL( parentWO ), text( std::move( text ) ), fontPath( std::move( fontPath ) ), fontSize( fontSize )
{
   // This uses this->fontPath because the parameter of the same name was moved from in the
   // initialiser list.
   font = ManagerFont::loadFont( this->fontPath, fontSize );
   translateAmt = Vector( 0.5f, 0.5f, 0 );
}

MGLOverlayString::~MGLOverlayString()
{
   delete font;
}

void MGLOverlayString::setFont( const std::string& path, size_t size )
{
   fontPath = path;
   fontSize = size;
   setFont( ManagerFont::loadFont( path, size ) );
}

void MGLOverlayString::setFont( Font* f )
{
   if( f == nullptr )
   {
      fmt::print( "WARNING: {:s}: a null font is refused; the overlay keeps its font...\n", NYRA_FILE_LINE_STR );
      return;
   }
   // Passing in the font already held keeps it, instead of deleting it and then storing the
   // deleted pointer.
   if( f != font )
      delete font;
   font = f;
}

float MGLOverlayString::getWidth() const
{
   return font->getWidthOfString( text );
}

float MGLOverlayString::getHeight() const
{
   return font->getHeightOfString( text );
}

void MGLOverlayString::render( const Camera& cam )
{
   if( text.empty() )
      return;
   const bool gl32 = ManagerOpenGLState::isGLContextProfileVersion32orGreater();
   // The 3.2+ font takes the colour from the skin. A first skin may reset the
   // GL state (the texture manager's start), so it comes before the state below.
   if( gl32 )
   {
      if( skins.empty() )
         addSkin( ModelMeshSkin(), 0 );
      skins[0].setColor( color );
   }
   // The push and the pop at the end bracket the whole draw, so the caller's depth-test state
   // comes back unchanged.
   ManagerOpenGLState::pushDepthTestStack( false );
   // The text's anchor in the unit square; the 3.2+ font draws in that frame itself.
   Mat4 M = Mat4::translateIdentityMat( translateAmt ) * getDisplayMatrix();
   {
      // The optional is filled only below 3.2 and is destroyed at the closing brace, before the
      // depth test is popped.
      std::optional< ScopedOrthoMatrices > unitSquare;
      if( !gl32 )
      {
         glDisable( GL_LIGHTING );
         glColor4ub( color.r, color.g, color.b, color.a );
         unitSquare.emplace();
         // Here the anchor matrix is multiplied onto the unit-square frame; on 3.2 and later M is
         // instead handed to the font as it is.
         glMultMatrixf( M.getPtr() );
      }
      // The font may adjust M for the text's width and orientation before print uses it.
      font->adjustForWidthOrientation( text, fontOrientation, M );
      font->print( text, M, cam, fontOrientation, false, qoXY, fontJustification );
   }
   ManagerOpenGLState::popDepthTestStack();
}

void MGLOverlayString::renderSelection( const Camera&, GLubyte, GLubyte, GLubyte )
{
}

} // namespace Nyra

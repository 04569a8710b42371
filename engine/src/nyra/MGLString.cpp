/*
 * New builds the text model and runs onCreate after construction, so that virtual call reaches any
 * override. render scales the font's output so that its measured height equals the world height,
 * using the shader path or the fixed-function stack depending on the GL version. renderBox keeps
 * the bounding box in step with the measured text.
 */
#include "MGLString.h"
#include <cmath>
#include <iostream>
#include "Font.h"
#include "IndexedGeometryQuad.h"
#include "ManagerFont.h"
#include "ManagerOpenGLState.h"

namespace Nyra
{

MGLString* MGLString::New( WO* parent, std::string str, std::string fontPath, size_t fontSize, float worldSpaceHeight )
{
   auto* s = new MGLString( parent, std::move( str ), std::move( fontPath ), fontSize, worldSpaceHeight );
   s->onCreate();
   return s;
}

MGLString::MGLString( WO* parent, std::string str, std::string fontPath, size_t fontSize, float worldSpaceHeight )
   : MGL( parent ), str( std::move( str ) ), myFont( ManagerFont::loadFont( fontPath, fontSize ) ),
     height( worldSpaceHeight )
{
}

MGLString::~MGLString()
{
   // The font from ManagerFont is owned and freed here; copying is deleted, so it is freed once.
   delete myFont;
}

void MGLString::onCreate()
{
   ensureSkin();
}

void MGLString::ensureSkin()
{
   // A skin is added only when list 0 is empty, so repeated calls from render add at most one
   // skin.
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() && getSkins( 0 ).empty() )
   {
      std::cout << "Adding a new skin.\n";
      addSkin( ModelMeshSkin(), 0 );
   }
}

void MGLString::renderBox( const Camera& cam, const Mat4& modelMatrix, float textHeight )
{
   if( !renderBBox )
      return;
   const Vector size( myFont->getWidthOfString( str ), textHeight, 0 );
   // The box is reset only when the size moves by more than 0.001; a width going from 120 to
   // 120.0005 keeps the old box.
   if( size.distanceFrom( oldSize ) > 0.001f )
   {
      oldSize = size;
      setBoundingBox( size );
   }
   getBoundingBox().render( cam, modelMatrix );
}

void MGLString::render( const Camera& cam )
{
   if( myFont == nullptr )
      return;
   const float h = myFont->getHeightOfString( str );
   // Example: text measuring 24 font units with height 2 gives s = 1/12. A height of zero or NaN,
   // or an infinite s, returns before anything is drawn.
   const float s = height / h;
   if( !( h > 0 ) || !std::isfinite( s ) )
      return;

   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      ensureSkin();
      getSkin( 0 ).setColor( color );
      Mat4 m = getModelMatrix();
      m.multScale( Vector( s, s, s ) );
      myFont->print( str, m, cam, foCENTER, false, qoXY, fjCENTER );
      // The box gets the scaled matrix and the unscaled text height, so it is scaled the same way
      // as the text.
      renderBox( cam, m, h );
      return;
   }

   glDisable( GL_LIGHTING );
   // The colour's bytes are divided by 255 to fit the 0 to 1 range of glColor4f.
   glColor4f( color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f );
   const Mat4 m = getModelMatrix();
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glTranslatef( translateAmt.x, translateAmt.y, translateAmt.z );
   glMultMatrixf( getDisplayMatrix().getPtr() );
   // On this path the scale is applied with glScalef on the GL stack, while m passed below stays
   // unscaled.
   glScalef( s, s, s );
   myFont->print( str, m, cam, foCENTER, false, qoXY, fjCENTER );
   renderBox( cam, m, h );
   glPopMatrix();
}

} // namespace Nyra

/*
 * Text model of a label. New counts the model and creates it, and onCreate loads the default font
 * and measures the text. Every change of text, font or size re-measures through
 * updateHeightAndWidthOfLabel, which resizes the bounding box and replaces the quad.
 * updateStencilBoundingQuad raises or lowers the stencil over the text rectangle, and render draws
 * the text only where the stencil equals the owner's depth + 1. On GL 3.2+ both passes build
 * matrices for shaders; below that they push, load and pop fixed-function matrices.
 */
#include "MGLGUIString.h"

#include <iostream>

#include "Camera.h"
#include "Font21.h"
#include "GLSLShaderDefaultOrthoStencilGL32.h"
#include "IndexedGeometryQuad.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerFont.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "NyraUtil_matrix.h"

// Index
//   Creation and destruction
//   Text, font and measures
//   Stencil pass and drawing

namespace Nyra
{

namespace
{
// Shared by every instance. It rises in New before construction and falls in the destructor.
int stringCount = 0; // live text models

// Loads the unit square with depth -1..1 into the current matrix. Callers select the matrix mode
// and push before calling this.
void loadOrtho01()
{
   glLoadIdentity();
   glOrtho( 0, 1, 0, 1, -1, 1 );
}
} // namespace

// ---- Creation and destruction ----------------------------------------------------------

MGLGUIString* MGLGUIString::New( WO* parent, const std::string& label )
{
   ++stringCount;
   std::cout << "Creating string" << stringCount << "\n";
   auto* m = new MGLGUIString( parent, label );
   m->onCreate();
   return m;
}

MGLGUIString::MGLGUIString( WO* parent, const std::string& label ) : MGLGUI( 1, 1, parent, "" ), label( label )
{
}

MGLGUIString::~MGLGUIString()
{
   --stringCount;
   std::cout << "MGLGUIString destructor" << stringCount << "\n";
   delete font;
   font = nullptr;
}

int MGLGUIString::getStringCount()
{
   return stringCount;
}

void MGLGUIString::onCreate()
{
   // onCreate may run more than once, so any font already held is replaced rather than leaked.
   delete font;
   font = ManagerFont::loadFont( ManagerEnvironmentConfiguration::getSMM() + "fonts/arial.ttf", 18 );
   updateHeightAndWidthOfLabel();
}

// ---- Text, font and measures -----------------------------------------------------------

void MGLGUIString::updateHeightAndWidthOfLabel()
{
   // width and height are the text's own measures; the quad and the bounding box follow them.
   height = font->getHeightOfString( label );
   width = font->getWidthOfString( label );
   setBoundingBox( Vector( width, height, 0 ) );
   delete quad;
   quad = IndexedGeometryQuad::New( qoXY, width, height, Vector( 1, 1, 1 ), true, false, false );
}

void MGLGUIString::setLabel( const std::string& newLabel )
{
   label = newLabel;
   updateHeightAndWidthOfLabel();
}

void MGLGUIString::setFont( const std::string& path )
{
   // The new font is loaded before the old one is deleted because its size is read from the old
   // font.
   Font* f = ManagerFont::loadFont( path, font->getDataShared()->getFontSize() );
   delete font;
   font = f;
   updateHeightAndWidthOfLabel();
}

void MGLGUIString::setSize( size_t size )
{
   Font* f = ManagerFont::loadFont( font->getDataShared()->getFontPath(), size );
   delete font;
   font = f;
   updateHeightAndWidthOfLabel();
}

void MGLGUIString::setFontEmboldeningCoefficient( float c )
{
   // Fonts of any other type ignore the coefficient.
   if( auto* f21 = dynamic_cast< Font21* >( font ) )
      f21->setEmboldeningCoefficient( c );
}

void MGLGUIString::isUsingStencilBuffer( bool useStencil )
{
   MGLGUI::isUsingStencilBuffer( useStencil );
   // The font gets the flag too, so its own drawing uses the stencil in the same way.
   font->isUsingStencilBuffer( useStencil );
}

float MGLGUIString::textScale() const
{
   const float measured = font->getHeightOfString( label );
   // This is the stored height over the current measure, so it stays 1 while the measure is
   // unchanged since the last update. A zero measure gives 1 instead of dividing by zero.
   return measured != 0 ? height / measured : 1.0f;
}

// ---- Stencil pass and drawing ----------------------------------------------------------

void MGLGUIString::updateStencilBoundingQuad( bool stencilOpINCorDEC, GLubyte red, GLubyte green, GLubyte blue )
{
   const bool gl32 = ManagerOpenGLState::isGLContextProfileVersion32orGreater();
   const GLint d = stencilDepth();
   // Colour writes are off so only the stencil changes. They are restored at the end.
   glColorMask( GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE );
   const Mat4& O = stencilProjection;
   if( !gl32 )
   {
      glMatrixMode( GL_PROJECTION );
      glPushMatrix();
      loadOrtho01();
   }
   glEnable( GL_STENCIL_TEST );
   if( stencilOpINCorDEC )
   {
      // The stencil op is KEEP on stencil fail and INCR on both depth fail and depth pass, so the
      // depth result does not matter. For example, with d = 1 the increment raises 1 to 2, render
      // then tests for 2, and the decrement pass turns 2 back to 1. The stencil test stays enabled
      // afterwards.
      glStencilFunc( GL_EQUAL, d, 0xFF );
      glStencilOp( GL_KEEP, GL_INCR, GL_INCR );
   }
   else
   {
      glStencilFunc( GL_EQUAL, d + 1, 0xFF );
      glStencilOp( GL_KEEP, GL_DECR, GL_DECR );
   }
   glStencilMask( 0xFF );
   if( !gl32 )
   {
      glMatrixMode( GL_MODELVIEW );
      glPushMatrix();
      glLoadIdentity();
      const Vector& p = getPosition();
      glTranslatef( p.x, p.y, p.z );
      glColor4ub( red, green, blue, 255 );
   }
   Mat4 A;
   font->adjustForWidthOrientation( label, fontOrientation, A );
   font->adjustForHeightOrientation( label, fontOrientation, A );
   // On 3.2+ without a shader, the stencil state is still set but the quad is not drawn.
   GLSLShaderDefaultOrthoStencilGL32* shader = gl32 ? ManagerShader::getDefaultOrthoStencilShader() : nullptr;
   if( shader != nullptr )
      shader->bind( O * getModelMatrix() * A );
   if( !gl32 || shader != nullptr )
      quad->render();
   if( !gl32 )
   {
      glMatrixMode( GL_PROJECTION );
      glPopMatrix();
      glMatrixMode( GL_MODELVIEW );
      glPopMatrix();
   }
   if( shader != nullptr )
      shader->unbind();
   glColorMask( GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE );
}

void MGLGUIString::render( const Camera& cam )
{
   const bool gl32 = ManagerOpenGLState::isGLContextProfileVersion32orGreater();
   const GLint d = stencilDepth();
   // The depth test is pushed off here and popped at the end of render.
   ManagerOpenGLState::pushDepthTestStack( false );
   if( gl32 )
   {
      // On 3.2+ the colour travels on skin 0, so an empty skin is added the first time.
      if( getSkins().empty() )
         addSkin( ModelMeshSkin() );
      getSkin( 0 ).setColor( color );
   }
   else
   {
      glDisable( GL_LIGHTING );
      glColor4ub( color.r, color.g, color.b, color.a );
      glMatrixMode( GL_PROJECTION );
      glPushMatrix();
      loadOrtho01();
   }
   glEnable( GL_STENCIL_TEST );
   glStencilFunc( GL_EQUAL, d + 1, 0xFF );
   // KEEP on every outcome means drawing tests against the stencil without changing it.
   glStencilOp( GL_KEEP, GL_KEEP, GL_KEEP );

   Mat4 M;
   const Vector& p = getPosition();
   if( gl32 )
   {
      Mat4 scale;
      const float s = textScale();
      // A uniform scale on x, y and z.
      scale[0] = scale[5] = scale[10] = s;
      M = Mat4::translateIdentityMat( p ) * getDisplayMatrix() * scale;
   }
   else
   {
      glMatrixMode( GL_MODELVIEW );
      glPushMatrix();
      glLoadIdentity();
      glTranslatef( p.x, p.y, p.z );
      glMultMatrixf( getDisplayMatrix().getPtr() );
   }
   // Only the width anchor adjustment is applied to M here, unlike the stencil pass, which applies
   // both.
   font->adjustForWidthOrientation( label, fontOrientation, M );
   font->print( label, M, cam, fontOrientation, false, qoXY, fontJustification );
   if( !gl32 )
   {
      glMatrixMode( GL_PROJECTION );
      // This reloads the unit square and a modelview holding only the position, so the bounding
      // box draws unrotated at the position; the 3.2+ matrix for it also holds only the position.
      loadOrtho01();
      glMatrixMode( GL_MODELVIEW );
      glLoadIdentity();
      glTranslatef( p.x, p.y, p.z );
   }
   if( renderBBox )
   {
      Mat4 at;
      at.setPosition( p );
      getBoundingBox().render( cam, at );
   }
   if( !gl32 )
   {
      glMatrixMode( GL_PROJECTION );
      glPopMatrix();
      glMatrixMode( GL_MODELVIEW );
      glPopMatrix();
   }
   ManagerOpenGLState::popDepthTestStack();
}

} // namespace Nyra

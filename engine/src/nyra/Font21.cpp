/*
 * Draws text on the fixed-function pipeline by moving the current GL model-view matrix; the Mat4
 * arguments are passed along but never read. print centres the block of lines, anchors it
 * vertically, then either renders each line into the fbo string cache and draws that as a textured
 * quad, or hands the line to printUncachedString. The constructor builds the optional emboldening
 * shader and its "modifier" uniform, and setEmboldeningCoefficient keeps the stored coefficient
 * and the uniform in step. cacheString must run before printCachedString for a line, because the
 * quad samples the texture cacheString has just filled.
 */
#include "Font21.h"

#include <cmath>

#include <GL/glew.h>

#include "GLSLShader.h"
#include "GLSLUniform.h"
#include "IndexedGeometryQuad.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerWindowing.h"
#include "NyraFrameBufferObject.h"

namespace Nyra
{

Font21::Font21( FontDataShared* dataShared ) : Font( dataShared )
{
   const std::string& smm = ManagerEnvironmentConfiguration::getSMM();
   shader = ManagerShader::loadShader( smm + "shaders/emboldenFont.vert", smm + "shaders/emboldenFont.frag", "",
                                       GL_TRIANGLES, GL_TRIANGLE_STRIP, 3 );
   // loadShader may give null; then no uniform is made, modifier stays null and
   // setEmboldeningCoefficient only stores the value.
   if( shader != nullptr )
   {
      modifier = new GLSLUniform( "modifier", utFLOAT, shader->getHandle() );
      // The uniform starts from whatever the coefficient holds now, 1.0 unless changed.
      modifier->set( emboldeningCoefficient );
      shader->addUniform( modifier );
   }
   // Runs whether or not the shader was built.
   addFragDepthUniforms();
}

void Font21::setEmboldeningCoefficient( float c )
{
   emboldeningCoefficient = c;
   if( modifier != nullptr )
      modifier->set( c );
}

void Font21::adjustForWidthOrientation( const std::string& label, FONT_ORIENTATION orientation, Mat4& )
{
   const float w = getWidthOfString( label );
   // Shifts by half the width, e.g. a width of 0.4 moves the matrix +0.2 for a left anchor and
   // -0.2 for a right one.
   if( anchorsAtLeft( orientation ) )
      glTranslatef( w / 2.0f, 0, 0 );
   else if( anchorsAtRight( orientation ) )
      glTranslatef( -w / 2.0f, 0, 0 );
}

void Font21::adjustForHeightOrientation( const std::string& label, FONT_ORIENTATION orientation, Mat4& )
{
   const float h = getHeightOfString( label );
   if( anchorsAtTop( orientation ) )
      glTranslatef( 0, -h / 2.0f, 0 );
   else if( anchorsAtBottom( orientation ) )
      glTranslatef( 0, h / 2.0f, 0 );
}

void Font21::print( const std::string& str, const Mat4&, const Camera& cam, FONT_ORIENTATION orientation,
                    bool useCache, QuadOrientation qo, FONT_JUSTIFICATION justification,
                    const std::vector< std::string >& lines, float maxWidth )
{
   glMatrixMode( GL_MODELVIEW );
   glDisable( GL_LIGHTING );
   glEnable( GL_TEXTURE_2D );
   glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
   // Every translate below is undone by the glPopMatrix at the end, so the caller's model-view
   // matrix comes back unchanged.
   glPushMatrix();

   Mat4 unused;
   const float blockHeight = getHeightOfString( str );
   const float lineHeight = getHeightOfString( "j" );
   glTranslatef( 0, blockHeight / 2.0f - lineHeight / 2.0f, 0 );
   adjustForHeightOrientation( str, orientation, unused );

   // The cached path needs the string cache target, which only a glyph back end makes.
   const bool cached = useCache && fbo != nullptr && ManagerOpenGLState::supportsFBO();
   for( const std::string& line : lines )
   {
      if( !line.empty() )
      {
         if( cached )
         {
            // Depth testing is off only while the line goes into the cache and is restored before
            // the quad is drawn into the scene.
            ManagerOpenGLState::pushDepthTestStack( false );
            cacheString( line, cam, orientation );
            ManagerOpenGLState::popDepthTestStack();
            printCachedString( line, cam, orientation, qo );
         }
         else
            printUncachedString( line, cam, orientation, justification, maxWidth );
      }
      // Every line, empty or not, moves the matrix down by its own height.
      glTranslatef( 0, -getHeightOfString( line ), 0 );
   }

   // Lighting is switched back on here whatever its state was before the call.
   glEnable( GL_LIGHTING );
   glMatrixMode( GL_MODELVIEW );
   glPopMatrix();
}

void Font21::renderCharacter( unsigned char, Mat4&, const Camera& )
{
}

void Font21::printUncachedString( const std::string&, const Camera&, FONT_ORIENTATION, FONT_JUSTIFICATION, float )
{
}

void Font21::cacheString( const std::string& line, const Camera& cam, FONT_ORIENTATION )
{
   glDisable( GL_STENCIL_TEST );
   glDisable( GL_LIGHTING );
   // Target size in pixels is the screen size times the string's size, e.g. 1920 × 0.25 gives 480;
   // ceil rounds a partial pixel up.
   const auto w = static_cast< unsigned int >(
      std::ceil( static_cast< float >( ManagerWindowing::getScreenWidth() ) * getWidthOfString( line ) ) );
   const auto h = static_cast< unsigned int >(
      std::ceil( static_cast< float >( ManagerWindowing::getScreenHeight() ) * getHeightOfString( line ) ) );
   if( shader != nullptr )
      shader->bind();
   // The target is resized while bound, and it is bound again before it is cleared and drawn into.
   fbo->bind();
   fbo->adjustFBOSize( w, h );
   fbo->unbind( false );
   fbo->bind();
   // Cleared to transparent black, so only glyph pixels carry alpha when the quad is blended over
   // the scene.
   glClearColor( 0, 0, 0, 0 );
   glClear( GL_COLOR_BUFFER_BIT );
   glEnable( GL_BLEND );
   glEnable( GL_TEXTURE_2D );
   // The pen length and the largest glyph top are the glyph back end's measures.
   const float length = 0, maxTop = 0;
   // Both projection and model-view are pushed and reset here, then popped in the same pairs
   // below, so the caller's matrices survive the caching.
   glMatrixMode( GL_PROJECTION );
   glPushMatrix();
   glLoadIdentity();
   glOrtho( 0, length, maxTop, maxTop + 1, -1, 1 );
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   glLoadIdentity();
   Mat4 m;
   // Every character is drawn with the one matrix m.
   for( const char c : line )
      renderCharacter( static_cast< unsigned char >( c ), m, cam );
   glMatrixMode( GL_PROJECTION );
   glPopMatrix();
   glMatrixMode( GL_MODELVIEW );
   glPopMatrix();
   // The target is released before the shader is unbound, so the glyph draws above went into it.
   fbo->unbind( false );
   if( shader != nullptr )
      shader->unbind();
}

void Font21::printCachedString( const std::string& line, const Camera&, FONT_ORIENTATION orientation,
                                QuadOrientation qo )
{
   glEnable( GL_BLEND );
   // cacheString turned stencil testing off; here it follows IsUsingStencilBuffer again.
   IsUsingStencilBuffer ? glEnable( GL_STENCIL_TEST ) : glDisable( GL_STENCIL_TEST );
   glDisable( GL_LIGHTING );
   glMatrixMode( GL_MODELVIEW );
   glPushMatrix();
   Mat4 unused;
   adjustForWidthOrientation( line, orientation, unused );
   // The quad takes the string's own width and height, so the cached image is stretched over the
   // same extent the anchoring used.
   IndexedGeometryQuad* quad = IndexedGeometryQuad::New( qo, getWidthOfString( line ), getHeightOfString( line ),
                                                         Vector( 1, 1, 1 ), true, false, false );
   // When no quad can be made nothing is drawn, but the pushed matrix is still popped below.
   if( quad != nullptr )
   {
      fbo->bindMyTexture();
      // Clamping keeps the edge texels from wrapping onto the opposite side of the line.
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE );
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE );
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR );
      quad->render();
      fbo->unbindMyTexture();
      // A quad is built and deleted on every call.
      delete quad;
   }
   glPopMatrix();
}

} // namespace Nyra

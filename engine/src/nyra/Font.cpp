/*
 * Measuring and printing for Font, plus the ordering of the shared font record. Heights count 31
 * pixels per line of a size-18 font over the window height. Widths go through glyphExtent, which
 * returns 0 here, so every width is 0. The public print splits the text and finds its widest line
 * before handing off to the protected virtual print. The frag-depth setters store their value and
 * forward it to a uniform once addFragDepthUniforms has made one.
 */
#include "Font.h"

#include <algorithm>

#include "GLSLShader.h"
#include "GLSLUniform.h"
#include "ManagerWindowing.h"
#include "NyraFrameBufferObject.h"

namespace Nyra
{

// ---- FontDataShared ----------------------------------------------------------------------

FontDataShared::FontDataShared( std::string& fontPath, size_t fontSize ) : fontPath( fontPath ), fontSize( fontSize )
{
}

void FontDataShared::init()
{
}

bool FontDataShared::operator<( const FontDataShared& other ) const
{
   // Size decides first, so (12, "b") sorts before (18, "a"); equal size and path means neither is
   // less.
   if( fontSize != other.fontSize )
      return fontSize < other.fontSize;
   return fontPath < other.fontPath;
}

// ---- Font --------------------------------------------------------------------------------

Font::Font( FontDataShared* dataShared ) : dataShared( dataShared )
{
}

Font::~Font()
{
   delete fbo;
   fbo = nullptr;
   delete shader; // its uniforms go with it
   shader = nullptr;
}

std::vector< std::string > Font::splitLines( const std::string& str )
{
   std::vector< std::string > lines;
   size_t start = 0;
   // Each '\n' closes a line and the rest after the last is always pushed: "a\nb" gives "a" and
   // "b", "\n\n" three empty lines.
   for( size_t nl = str.find( '\n' ); nl != std::string::npos; nl = str.find( '\n', start ) )
   {
      lines.push_back( str.substr( start, nl - start ) );
      start = nl + 1;
   }
   lines.push_back( str.substr( start ) );
   return lines;
}

float Font::glyphExtent( const std::string& ) const
{
   return 0; // no glyph back end
}

float Font::getWidthOfString( const std::string& str ) const
{
   const int windowWidth = ManagerWindowing::getWindowWidth();
   float widest = 0;
   for( const std::string& line : splitLines( str ) )
   {
      // A window width of 0 or less gives 0 instead of a division. Otherwise an extent of 2 in a
      // 620-pixel window gives 2 x 31 / 620 = 0.1.
      const float w = windowWidth > 0 ? glyphExtent( line ) * 31.0f / static_cast< float >( windowWidth ) : 0.0f;
      widest = std::max( widest, w );
   }
   return widest;
}

float Font::getHeightOfString( const std::string& str ) const
{
   const int windowHeight = ManagerWindowing::getWindowHeight();
   // A window height of 0 or less gives 0 instead of a division.
   if( windowHeight <= 0 )
      return 0;
   // Newlines plus one, so a trailing newline adds an empty line to the height.
   const auto lines = static_cast< float >( std::count( str.begin(), str.end(), '\n' ) + 1 );
   const float size = static_cast< float >( dataShared->getFontSize() );
   // Two lines of size 36 in a 620-pixel-high window: 2 x 2 x 31 / 620 = 0.2.
   return lines * ( size / 18.0f ) * 31.0f / static_cast< float >( windowHeight );
}

void Font::print( const std::string& str, const Mat4& modelMatrix, const Camera& cam, FONT_ORIENTATION orientation,
                  bool useCache, QuadOrientation qo, FONT_JUSTIFICATION justification )
{
   // Empty text returns before splitting, so the protected print always gets at least one line.
   if( str.empty() )
      return;
   const std::vector< std::string > lines = splitLines( str );
   float maxWidth = 0;
   for( const std::string& line : lines )
   {
      // Each line holds no '\n', so getWidthOfString measures it alone.
      const float w = getWidthOfString( line );
      if( w > maxWidth )
         maxWidth = w;
   }
   print( str, modelMatrix, cam, orientation, useCache, qo, justification, lines, maxWidth );
}

void Font::isUsingFragDepth( bool b )
{
   UseFragDepth = b;
   // Before addFragDepthUniforms has run, only the stored value changes.
   if( useFragDepth != nullptr )
      useFragDepth->set( b );
}

void Font::setFragDepth( float f )
{
   FragDepth = f;
   if( fragDepth != nullptr )
      fragDepth->set( f );
}

void Font::addFragDepthUniforms()
{
   // Without a shader no uniforms are made, but the defaults below are still stored.
   if( shader != nullptr )
   {
      useFragDepth = new GLSLUniform( "useFradeDepth", utBOOL, shader->getHandle() );
      shader->addUniform( useFragDepth );
      fragDepth = new GLSLUniform( "fragDepth", utFLOAT, shader->getHandle() );
      shader->addUniform( fragDepth );
   }
   // Set after creation so that new uniforms start at false and 0.01.
   isUsingFragDepth( false );
   setFragDepth( 0.01f );
}

} // namespace Nyra

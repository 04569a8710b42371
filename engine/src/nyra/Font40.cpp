/*
 * Draws text for newer contexts by carrying a model matrix value through anchoring and printing,
 * rather than changing GL matrix state. The constructor builds the GLSLShaderFont40 text shader;
 * when that fails it turns off frag depth and returns before init and the uniforms. init, only on
 * a 4.0-or-newer context, makes a vertex array whose element buffer holds two triangles and whose
 * two attribute buffers get layouts but no data. The destructor deletes only names still different
 * from NoName, so a font that never ran init deletes nothing.
 */
#include "Font40.h"

#include <iostream>

#include "GLSLShaderFont40.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "NyraUtil_string.h"

namespace Nyra
{

Font40::Font40( FontDataShared* dataShared ) : Font( dataShared )
{
   myShader = GLSLShaderFont40::New();
   // shader and myShader point at the same object; shader is the one the Font base uses.
   shader = myShader;
   if( myShader == nullptr )
   {
      std::cout << "WARNING: " << NYRA_FILE_LINE_STR
                << ": the text shader could not be built; this font has no program and no GL objects...\n";
      // Without a program, frag depth is turned off and a fixed value of 0.01 is stored.
      isUsingFragDepth( false );
      setFragDepth( 0.01f );
      return;
   }
   init();
   addFragDepthUniforms();
}

Font40::~Font40()
{
   if( vao != NoName )
      glDeleteVertexArrays( 1, &vao );
   for( GLuint* b : { &vertexBuffer, &textureBuffer, &indexBuffer } )
      if( *b != NoName )
         glDeleteBuffers( 1, b );
}

void Font40::init()
{
   // Also covers direct calls made after the shader failed to build.
   if( !ManagerOpenGLState::isGLContextProfileVersion40orGreater() || myShader == nullptr )
      return;
   glGenVertexArrays( 1, &vao );
   // The shader is bound so that getCurrentlyBoundShader yields its program handle for the
   // attribute queries.
   myShader->bind();
   const auto program = ManagerShader::getCurrentlyBoundShader();
   // A missing input gives -1, which the cast turns into 4294967295, the same value as NoName.
   vertexLocation = static_cast< GLuint >( glGetAttribLocation( program, "VertexPosition" ) );
   textureLocation = static_cast< GLuint >( glGetAttribLocation( program, "VertexTexCoord" ) );
   myShader->unbind();
   glGenBuffers( 1, &vertexBuffer );
   glGenBuffers( 1, &textureBuffer );
   glGenBuffers( 1, &indexBuffer );
   // The element buffer binding is recorded in the vertex array only while it is bound, so the
   // array is bound first.
   glBindVertexArray( vao );
   // Corners 0 to 3 of a glyph quad as two triangles sharing the 0–2 diagonal.
   static const GLubyte indices[6] = { 0, 1, 2, 2, 3, 0 };
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, indexBuffer );
   glBufferData( GL_ELEMENT_ARRAY_BUFFER, sizeof( indices ), indices, GL_STATIC_DRAW );
   glEnableVertexAttribArray( vertexLocation );
   glEnableVertexAttribArray( textureLocation );
   glBindBuffer( GL_ARRAY_BUFFER, vertexBuffer );
   // Two tightly packed floats per vertex from offset 0; the buffers hold no data yet.
   glVertexAttribPointer( vertexLocation, 2, GL_FLOAT, GL_FALSE, 0, nullptr );
   glBindBuffer( GL_ARRAY_BUFFER, textureBuffer );
   glVertexAttribPointer( textureLocation, 2, GL_FLOAT, GL_FALSE, 0, nullptr );
   // Unbinding keeps later buffer binds elsewhere from changing this vertex array.
   glBindVertexArray( 0 );
}

void Font40::adjustForWidthOrientation( const std::string& label, FONT_ORIENTATION orientation, Mat4& m )
{
   const float w = getWidthOfString( label );
   // The shift is along m's own x axis, e.g. a width of 0.4 gives +0.2 for a left anchor.
   if( anchorsAtLeft( orientation ) )
      m = m.translate( Vector( w / 2.0f, 0, 0 ) );
   else if( anchorsAtRight( orientation ) )
      m = m.translate( Vector( -w / 2.0f, 0, 0 ) );
}

void Font40::adjustForHeightOrientation( const std::string& label, FONT_ORIENTATION orientation, Mat4& m )
{
   const float h = getHeightOfString( label );
   if( anchorsAtTop( orientation ) )
      m = m.translate( Vector( 0, -h / 2.0f, 0 ) );
   else if( anchorsAtBottom( orientation ) )
      m = m.translate( Vector( 0, h / 2.0f, 0 ) );
}

void Font40::print( const std::string& str, const Mat4& modelMatrix, const Camera& cam, FONT_ORIENTATION orientation,
                    bool, QuadOrientation, FONT_JUSTIFICATION justification, const std::vector< std::string >& lines,
                    float maxWidth )
{
   // Works on a copy, so the caller's matrix is never changed.
   Mat4 m = modelMatrix;
   glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
   const float blockHeight = getHeightOfString( str );
   const float lineHeight = getHeightOfString( "j" );
   m = m.translate( Vector( 0, blockHeight / 2.0f - lineHeight / 2.0f, 0 ) );
   adjustForHeightOrientation( str, orientation, m );
   for( const std::string& line : lines )
   {
      if( !line.empty() )
      {
         // printUncachedString may move m along the line; restoring it makes every line step down
         // from the same x.
         const Mat4 lineStart = m;
         printUncachedString( line, m, cam, orientation, justification, maxWidth );
         m = lineStart; // whatever the line did, the next one starts a line below this one
      }
      // Every line, empty or not, moves the matrix down by its own height.
      m = m.translate( Vector( 0, -getHeightOfString( line ), 0 ) );
   }
}

void Font40::renderCharacter( unsigned char, Mat4&, const Camera& )
{
}

void Font40::printUncachedString( const std::string&, Mat4&, const Camera&, FONT_ORIENTATION, FONT_JUSTIFICATION,
                                  float )
{
}

} // namespace Nyra

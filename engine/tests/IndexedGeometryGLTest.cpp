// Procedural primitives on real contexts (run under xvfb-run): GL objects on
// 3.2+ contexts only, index buffer sizes, in-place updates, and draws read
// back from the back buffer.
#include <gtest/gtest.h>
#include <array>
#include <memory>
#include <vector>
#include "IndexedGeometryAxes.h"
#include "IndexedGeometryQuad.h"
#include "IndexedGeometryRectangularPrism.h"
#include "IndexedGeometrySphere.h"
#include "ManagerShader.h"
#include "NyraGLTestUtil.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;

namespace
{

// Position at location 0, colour at location 3, or one uniform colour.
GLuint makeProgram( bool perVertexColor )
{
   // Positions go straight to clip space, so every geometry in these tests is laid out in
   // normalised device coordinates. The red expected from per-vertex colours relies on the
   // geometry feeding its colour array at location 3.
   const char* vs = "#version 330 core\n"
                    "layout(location = 0) in vec3 VertexPosition;\n"
                    "layout(location = 3) in vec4 VertexColor;\n"
                    "out vec4 c;\n"
                    "void main() { c = VertexColor; gl_Position = vec4(VertexPosition, 1.0); }\n";
   // Only the expression assigned to FragColor changes with the flag. Both variants declare `in
   // vec4 c`, so either one links against the same vertex shader.
   const std::string fs = std::string( "#version 330 core\n"
                                       "in vec4 c;\n"
                                       "uniform vec4 flat_color;\n"
                                       "out vec4 FragColor;\n"
                                       "void main() { FragColor = " ) +
                          ( perVertexColor ? "c" : "flat_color" ) + "; }\n";
   // Compile status is not queried here; a shader that fails to compile shows up as a failed link
   // in the check below.
   auto compile = []( GLenum type, const char* src ) {
      GLuint s = glCreateShader( type );
      glShaderSource( s, 1, &src, nullptr );
      glCompileShader( s );
      return s;
   };
   GLuint p = glCreateProgram();
   GLuint v = compile( GL_VERTEX_SHADER, vs ), f = compile( GL_FRAGMENT_SHADER, fs.c_str() );
   glAttachShader( p, v );
   glAttachShader( p, f );
   glLinkProgram( p );
   // Deleting attached shaders only flags them for deletion; the linked program keeps working and
   // frees them when it is deleted.
   glDeleteShader( v );
   glDeleteShader( f );
   GLint ok = 0;
   glGetProgramiv( p, GL_LINK_STATUS, &ok );
   // EXPECT rather than ASSERT: the program is still returned on a failed link, so the calling
   // test goes on and fails at its pixel checks.
   EXPECT_TRUE( ok );
   return p;
}

void clearToBlack()
{
   // The 320 x 240 viewport fixes the mapping pixelAt reads against, so (160, 120) is the centre
   // of normalised device space. Depth test and face culling are off so that neither depth nor
   // winding can hide a quad.
   glViewport( 0, 0, 320, 240 );
   glDisable( GL_DEPTH_TEST );
   glDisable( GL_CULL_FACE );
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
}

// Fixed-function state for drawing in normalised device coordinates.
void identityMatrices()
{
   // Identity projection and modelview make vertex positions land in normalised device coordinates
   // on compatibility contexts. With lighting and texturing off, the colour array reaches the
   // framebuffer unchanged.
   glMatrixMode( GL_PROJECTION );
   glLoadIdentity();
   glMatrixMode( GL_MODELVIEW );
   glLoadIdentity();
   glDisable( GL_LIGHTING );
   glDisable( GL_TEXTURE_2D );
}

GLint elementBufferSize( const IndexedGeometry& g )
{
   GLint size = 0;
   // The element-array binding is part of VAO state, so binding the VAO makes its index buffer the
   // one queried, without knowing its name. The VAO is unbound afterwards so later calls don't
   // edit it.
   glBindVertexArray( g.getVAO() );
   glGetBufferParameteriv( GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &size );
   glBindVertexArray( 0 );
   return size;
}

using NyraTest::Rgba;

} // namespace

TEST( IndexedGeometryGL, CoreContextBuffersHoldTheArrays )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33 );
   std::unique_ptr< IndexedGeometryRectangularPrism > prism(
      IndexedGeometryRectangularPrism::New( Vector( 1, 1, 1 ), true, true ) );
   std::unique_ptr< IndexedGeometryQuad > quad( IndexedGeometryQuad::New( qoXY, 2, 2, Vector( 1, 0, 0 ), false, false, true ) );
   std::unique_ptr< IndexedGeometrySphere > sphere( IndexedGeometrySphere::New( 1, 3, 3, false, false ) );
   EXPECT_NE( prism->getVAO(), 0u );
   EXPECT_NE( prism->getNormalBuffer(), 0u );
   EXPECT_NE( prism->getTextureBuffer(), 0u );
   EXPECT_EQ( prism->getColorBuffer(), 0u ) << "no colours asked for";
   // GL_BUFFER_SIZE is in bytes, so dividing by the element width gives the index count; for the
   // quad, 12 bytes / 2 = 6 indices, two triangles.
   EXPECT_EQ( elementBufferSize( *prism ), 36 );       // 36 bytes
   EXPECT_EQ( elementBufferSize( *quad ), 12 );        // 6 shorts
   EXPECT_EQ( elementBufferSize( *sphere ), 30 * 4 );  // 30 ints

   // Positions edited in place reach the existing buffer.
   quad->resize( 4, 6 );
   // The expected first vertex (-2, -3, 0) is half of the new 4 x 6 size, so the quad stays
   // centred on the origin. Reading through the unchanged buffer name shows resize wrote into the
   // existing buffer rather than a new one.
   GLfloat first[3] = {};
   glBindBuffer( GL_ARRAY_BUFFER, quad->getVertexBuffer() );
   glGetBufferSubData( GL_ARRAY_BUFFER, 0, sizeof( first ), first );
   EXPECT_EQ( Vector( first[0], first[1], first[2] ), Vector( -2, -3, 0 ) );
   // Only the first byte of the client colour array is changed. Reading one byte back shows the
   // upload sends the whole array, with one unsigned byte per channel.
   quad->getColors()[0] = 7;
   quad->updateColorBuffer();
   GLubyte c0 = 0;
   glBindBuffer( GL_ARRAY_BUFFER, quad->getColorBuffer() );
   glGetBufferSubData( GL_ARRAY_BUFFER, 0, 1, &c0 );
   EXPECT_EQ( c0, 7 );
   glBindBuffer( GL_ARRAY_BUFFER, 0 );
   // A single error check at the end covers every call above, including the readbacks.
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( IndexedGeometryGL, CoreQuadDrawsThroughTheCallersProgram )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33 );
   const GLuint program = makeProgram( true );
   // The whole viewport, red from its per-vertex colours.
   std::unique_ptr< IndexedGeometryQuad > quad(
      IndexedGeometryQuad::New( qoXY, 2, 2, Vector( 1, 0, 0 ), false, false, true ) );
   clearToBlack();
   // render() is expected to use whatever program is current; the geometry supplies no program of
   // its own on this context.
   glUseProgram( program );
   quad->render();
   // The 2 x 2 quad spans -1..1 in both axes, so it covers the whole viewport and its red shows at
   // the centre.
   EXPECT_EQ( pixelAt( 160, 120 ), ( Rgba{ 255, 0, 0, 255 } ) );

   // The same buffers as points: the centre stays clear.
   clearToBlack();
   // The same index buffer drawn as points lights only the four corners at the viewport edges,
   // which leaves the centre black.
   quad->setGLPrimType( GL_POINTS );
   quad->render();
   EXPECT_EQ( pixelAt( 160, 120 ), ( Rgba{ 0, 0, 0, 255 } ) );

   // Picking draws the same triangles; the colour is the program's.
   const GLuint flat = makeProgram( false );
   glUseProgram( flat );
   // Uniforms act on the current program, so the program is made current first. The values n/255
   // convert back to the exact bytes 1, 2, 3, which renderSelection is also given. The matching
   // pixel therefore shows the colour comes from the program.
   glUniform4f( glGetUniformLocation( flat, "flat_color" ), 1.0f / 255, 2.0f / 255, 3.0f / 255, 1 );
   // Triangles are restored first; still in points mode, the picking draw would leave the centre
   // black.
   quad->setGLPrimType( GL_TRIANGLES );
   clearToBlack();
   quad->renderSelection( 1, 2, 3 );
   EXPECT_EQ( pixelAt( 160, 120 ), ( Rgba{ 1, 2, 3, 255 } ) );
   // The program is unbound before it is deleted so that no deleted program stays current.
   glUseProgram( 0 );
   glDeleteProgram( program );
   glDeleteProgram( flat );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( IndexedGeometryGL, CompatibilityContextDrawsFromClientArrays )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21 );
   std::unique_ptr< IndexedGeometryQuad > quad(
      IndexedGeometryQuad::New( qoXY, 1, 1, Vector( 0, 1, 0 ), true, true, true ) );
   // On a 2.1 context the geometry creates no VAO and no buffers; the sum below expects every
   // buffer name to be zero.
   EXPECT_EQ( quad->getVAO(), 0u );
   EXPECT_EQ( quad->getVertexBuffer() + quad->getIndexBuffer() + quad->getColorBuffer() + quad->getNormalBuffer() +
                 quad->getTextureBuffer(),
              0u );
   // With no vertex buffer the update has nothing to write to; the final glGetError check shows it
   // raises no GL error.
   quad->updateVertexBuffer(); // no buffer: nothing happens
   identityMatrices();
   clearToBlack();
   // The 1 x 1 quad spans -0.5..0.5 in NDC, which is columns 80..240 and rows 60..180. So the
   // centre is green and (10, 10) stays black.
   quad->render();
   // Half the viewport in each direction, green from the colour array.
   EXPECT_EQ( pixelAt( 160, 120 ), ( Rgba{ 0, 255, 0, 255 } ) );
   EXPECT_EQ( pixelAt( 10, 10 ), ( Rgba{ 0, 0, 0, 255 } ) );
   // After render, none of the four client arrays may be left enabled, so later fixed-function
   // draws can't read stale pointers.
   for( GLenum array : { GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY } )
      EXPECT_FALSE( glIsEnabled( array ) ) << array;

   // Lighting and fog are turned on first. The exact colour expected from picking shows
   // renderSelection turns both off, and the checks after it show they stay off.
   glEnable( GL_LIGHTING );
   glEnable( GL_FOG );
   clearToBlack();
   quad->renderSelection( 1, 2, 3 );
   EXPECT_EQ( pixelAt( 160, 120 ), ( Rgba{ 1, 2, 3, 255 } ) );
   EXPECT_FALSE( glIsEnabled( GL_LIGHTING ) );
   EXPECT_FALSE( glIsEnabled( GL_FOG ) );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( IndexedGeometryGL, AxesDrawColouredLines )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21 );
   // With length 0.9, the +X arm runs from column 160 to about 304 and the +Y arm from row 120 to
   // about 228. The probes at NDC 0.5 (column 240, row 180) fall inside the arms, and column 80
   // lies on -X.
   std::unique_ptr< IndexedGeometryAxes > axes( IndexedGeometryAxes::New( 0.9f ) );
   identityMatrices();
   clearToBlack();
   axes->render();
   // +X runs right from the centre in red, +Y up in green (a line on a
   // pixel boundary lands on either neighbour).
   auto lineAt = []( int x, int y, bool horizontal, const Rgba& c ) {
      // A line at NDC 0 sits on the boundary between two pixel rows or columns, so the pixel below
      // a horizontal line or left of a vertical one is also accepted.
      return pixelAt( x, y ) == c || pixelAt( horizontal ? x : x - 1, horizontal ? y - 1 : y ) == c;
   };
   EXPECT_TRUE( lineAt( 240, 120, true, Rgba{ 255, 0, 0, 255 } ) );
   EXPECT_TRUE( lineAt( 160, 180, false, Rgba{ 0, 255, 0, 255 } ) );
   EXPECT_FALSE( lineAt( 80, 120, true, Rgba{ 255, 0, 0, 255 } ) ) << "nothing along -X";
}

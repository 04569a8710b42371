// The refillable point cloud: its arrays and messages (no context needed), its
// GL buffers on a core context (sizes grow only with the data, indices kept),
// and what its draws light, read back from the back buffer (run under xvfb-run).
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "IndexedGeometryPointCloud.h"
#include "NyraGLTestUtil.h"

using namespace Nyra;
using NyraTest::GLContextKind;

namespace
{

// Viewport size, shared by pixelCentres, clearToBlack and litPixels.
constexpr int W = 320, H = 240;

std::vector< Vector > line( size_t n )
{
   // Gives distinct points (i, 2i, 3i); line(3) is 9 floats, 36 bytes.
   std::vector< Vector > p;
   for( size_t i = 0; i < n; ++i )
      p.emplace_back( float( i ), float( 2 * i ), float( 3 * i ) );
   return p;
}

// The centres of n pixels of row 100, in normalised device coordinates.
std::vector< Vector > pixelCentres( size_t n )
{
   std::vector< Vector > p;
   for( size_t i = 0; i < n; ++i )
      p.emplace_back( ( 10.5f + 3.0f * float( i ) ) / W * 2 - 1, 100.5f / H * 2 - 1, 0 );
   return p;
}

GLint bufferSize( GLenum target, GLuint buffer )
{
   // Starts at -1 so that a query which writes nothing can't pass as an empty buffer. The target
   // is unbound afterwards.
   GLint size = -1;
   glBindBuffer( target, buffer );
   glGetBufferParameteriv( target, GL_BUFFER_SIZE, &size );
   glBindBuffer( target, 0 );
   return size;
}

// Position at location 0 and, when on, colour at location 3 (lifted so that a
// point whose colour reads as zero still shows); else white.
GLuint pointProgram( bool perVertexColor )
{
   const std::string vs = std::string( "#version 330 core\n"
                                       "layout(location = 0) in vec3 VertexPosition;\n"
                                       "layout(location = 3) in vec4 VertexColor;\n"
                                       "out vec4 c;\n"
                                       "void main() { c = " ) +
                          ( perVertexColor ? "vec4(VertexColor.rgb * 0.8 + 0.2, 1.0)" : "vec4(1.0)" ) +
                          "; gl_Position = vec4(VertexPosition, 1.0); }\n";
   const char* fs = "#version 330 core\nin vec4 c;\nout vec4 FragColor;\nvoid main() { FragColor = c; }\n";
   auto compile = []( GLenum type, const char* src ) {
      GLuint s = glCreateShader( type );
      glShaderSource( s, 1, &src, nullptr );
      glCompileShader( s );
      return s;
   };
   GLuint p = glCreateProgram();
   GLuint v = compile( GL_VERTEX_SHADER, vs.c_str() ), f = compile( GL_FRAGMENT_SHADER, fs );
   glAttachShader( p, v );
   glAttachShader( p, f );
   glLinkProgram( p );
   glDeleteShader( v );
   glDeleteShader( f );
   GLint ok = 0;
   glGetProgramiv( p, GL_LINK_STATUS, &ok );
   EXPECT_TRUE( ok );
   return p;
}

void clearToBlack()
{
   glViewport( 0, 0, W, H );
   glDisable( GL_DEPTH_TEST );
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
}

// Pixels of the back buffer that are not black.
size_t litPixels()
{
   std::vector< GLubyte > px( size_t( W ) * H * 4 );
   // Reads the back buffer, since the test never swaps. A pixel counts as lit when any of R, G or
   // B is nonzero; alpha is ignored because the clear sets it to 1.
   glReadBuffer( GL_BACK );
   glPixelStorei( GL_PACK_ALIGNMENT, 1 );
   glReadPixels( 0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data() );
   size_t lit = 0;
   for( size_t i = 0; i < px.size(); i += 4 )
      lit += ( px[i] | px[i + 1] | px[i + 2] ) != 0;
   return lit;
}

// Exposes the arrays so a test can put them out of step.
struct TamperedCloud : IndexedGeometryPointCloud
{
   using IndexedGeometryPointCloud::IndexedGeometryPointCloud;
   using IndexedGeometryPointCloud::indicesVec;
};

} // namespace

// ---- Arrays and messages (no GL context: nothing is uploaded) ---------------------------

TEST( IndexedGeometryPointCloud, NewFillsIdentityIndicesAndWhiteColours )
{
   // The second argument turns colours on, so three points get 3 x 4 = 12 bytes, all 255. The
   // point cloud is dynamic-draw with 32-bit indices.
   std::unique_ptr< IndexedGeometryPointCloud > c( IndexedGeometryPointCloud::New( line( 3 ), true, false, false ) );
   EXPECT_EQ( c->getNumPointsInCloud(), 3u );
   EXPECT_EQ( c->getIndicesVec(), ( std::vector< uint32_t >{ 0, 1, 2 } ) );
   EXPECT_EQ( c->getColorsVec(), std::vector< uint8_t >( 12, 255 ) );
   EXPECT_EQ( c->getGLPrimType(), GLenum( GL_POINTS ) );
   EXPECT_EQ( c->getIndexMemoryType(), GLenum( GL_UNSIGNED_INT ) );
   EXPECT_EQ( c->getBufferUsage(), GLenum( GL_DYNAMIC_DRAW ) );
   EXPECT_EQ( c->getCompositeVertexList(), line( 3 ) );
   EXPECT_EQ( c->getVAO(), 0u ) << "no GL object without a 3.2+ context";
}

TEST( IndexedGeometryPointCloud, ColourBytes )
{
   struct Case
   {
      const char* what;
      size_t points;
      std::vector< nyraColor4ub > colours; // empty: setColor( 10, 20, 30, 40 )
      std::vector< uint8_t > bytes;
   };
   // setColor repeats one RGBA for every point, so no points gives no bytes, and per-point colours
   // are laid out in order.
   const std::vector< Case > cases = {
      { "one colour, two points", 2, {}, { 10, 20, 30, 40, 10, 20, 30, 40 } },
      { "one colour, no points", 0, {}, {} },
      { "per point", 2, { nyraColor4ub( 1, 2, 3, 4 ), nyraColor4ub( 5, 6, 7, 8 ) }, { 1, 2, 3, 4, 5, 6, 7, 8 } },
   };
   for( const auto& k : cases )
   {
      SCOPED_TRACE( k.what );
      IndexedGeometryPointCloud c( false, true, false );
      c.setPoints( line( k.points ) );
      if( k.colours.empty() )
         c.setColor( nyraColor4ub( 10, 20, 30, 40 ) );
      else
         c.setColors( k.colours );
      EXPECT_EQ( c.getColorsVec(), k.bytes );
   }
}

TEST( IndexedGeometryPointCloud, GetColorAtPtInRangeAndOut )
{
   IndexedGeometryPointCloud c( false, true, false );
   c.setPoints( line( 2 ), nyraColor4ub( 1, 2, 3, 4 ) );
   // In range, the pointer addresses the point's four bytes inside colorsVec: point 1 starts at
   // byte 4.
   uint8_t* p = c.getColorAtPt( 1 );
   ASSERT_NE( p, nullptr );
   EXPECT_EQ( p, c.getColorsVec().data() + 4 );
   testing::internal::CaptureStdout();
   // Out of range gives nullptr and prints an error. The prefix check uses rfind from 0, which
   // matches only at the start of the text.
   EXPECT_EQ( c.getColorAtPt( 2 ), nullptr );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_NE( out.find( ": passed idx of 2 is >= colorsVec.size() of ( 8)...\n" ), std::string::npos ) << out;
   EXPECT_EQ( out.rfind( "ERROR: ", 0 ), 0u ) << out;
}

TEST( IndexedGeometryPointCloud, CheckForErrorsWarnings )
{
   const std::string colourWarning =
      ": IGPointCloud is using COLORS and number of x,y,z triplets differs from number of r,g,b,a\n"
      "tuples -- potentially accessing bad memory in the color vec. Ensure you properly invoke setColors(...) or "
      "some variant...\n";
   const std::string indexWarning = ": IGPointCloud contains more indices that x,y,z triplets\n"
                                    "Vertex buffer will potentially access memory beyond the end of the vertex "
                                    "array... Don't be shocked if you experience a crash...\n";
   struct Case
   {
      const char* what;
      bool colours;
      size_t points, colourCount, indices;
      std::string warning; // empty: no warning, true
   };
   // Too few or too many colours both warn when colours are on; with colours off the count is
   // ignored. More indices than points warns too. The last case checks that the colour warning
   // appears when both conditions hold.
   const std::vector< Case > cases = {
      { "consistent with colours", true, 4, 4, 4, "" },
      { "consistent without colours", false, 4, 0, 4, "" },
      { "3 colours for 4 points", true, 4, 3, 4, colourWarning },
      { "5 colours for 4 points", true, 4, 5, 4, colourWarning },
      { "colours off ignore the colour count", false, 4, 3, 4, "" },
      { "more indices than points", false, 2, 0, 3, indexWarning },
      { "colour test comes first", true, 2, 1, 3, colourWarning },
   };
   for( const auto& k : cases )
   {
      SCOPED_TRACE( k.what );
      TamperedCloud c( false, k.colours, false );
      c.setPoints( line( k.points ) );
      // setPoints keeps the indices in step with the points, so indicesVec is resized directly
      // afterwards to put the arrays out of step.
      c.setColors( std::vector< nyraColor4ub >( k.colourCount ) );
      c.indicesVec.resize( k.indices );
      testing::internal::CaptureStdout();
      const bool ok = c.checkForErrors();
      const std::string out = testing::internal::GetCapturedStdout();
      // checkForErrors returns true exactly when it prints nothing.
      EXPECT_EQ( ok, k.warning.empty() );
      if( k.warning.empty() )
         EXPECT_EQ( out, "" );
      else
      {
         EXPECT_EQ( out.rfind( "WARNING: ", 0 ), 0u ) << out;
         EXPECT_NE( out.find( k.warning ), std::string::npos ) << out;
      }
   }
}

TEST( IndexedGeometryPointCloud, SetPointsWithShortColourListWarnsAndDrawsOnlyColouredPoints )
{
   IndexedGeometryPointCloud c( false, true, false );
   testing::internal::CaptureStdout();
   c.setPoints( line( 4 ), std::vector< nyraColor4ub >( 3 ) );
   EXPECT_NE( testing::internal::GetCapturedStdout().find( "differs from number of r,g,b,a" ), std::string::npos );
   // With 3 colours for 4 points the draw count is 3; without colours all 4 points count.
   EXPECT_EQ( c.getDrawCount(), 3u );
   IndexedGeometryPointCloud plain( false, false, false );
   plain.setPoints( line( 4 ) );
   EXPECT_EQ( plain.getDrawCount(), 4u );
}

TEST( IndexedGeometryPointCloud, ToString )
{
   IndexedGeometryPointCloud one( false, false, false );
   one.setPoints( { Vector( 1, 2, 3 ) } );
   // Vertex size counts floats, three per point, and colour size counts bytes, four per point.
   // Each colour is printed on its own line per point.
   EXPECT_EQ( one.toString(), "verticesVec, sz: 3, cap: 3\n(1,2,3)\nindicesVec, sz: 1, cap: 1\n[0,]\n"
                              "colorsVec, sz: 0, cap: 0\n" );
   IndexedGeometryPointCloud coloured( false, true, false );
   coloured.setPoints( { Vector( 0.5f, -1, 0 ), Vector( 4, 5, 6 ) }, nyraColor4ub( 0, 128, 255, 7 ) );
   EXPECT_EQ( coloured.toString(), "verticesVec, sz: 6, cap: 6\n(0.5,-1,0)\n(4,5,6)\nindicesVec, sz: 2, cap: 2\n"
                                   "[0,1,]\ncolorsVec, sz: 8, cap: 8\n[0,128,255,7]\n[0,128,255,7]\n" );
}

// ---- GL buffers and draws ----------------------------------------------------------------

TEST( IndexedGeometryPointCloudGL, NewOnCoreContextPrintsSizesAndFillsBuffers )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33 );
   testing::internal::CaptureStdout();
   std::unique_ptr< IndexedGeometryPointCloud > c( IndexedGeometryPointCloud::New( line( 3 ), true, false, false ) );
   const std::string out = testing::internal::GetCapturedStdout();
   // 36 bytes is 9 floats x 4 bytes, for 3 points of 3 floats each.
   EXPECT_NE( out.find( "sizeof vertices in bytes is 36, using 9 floats and 3 3DVectors...\n" ), std::string::npos )
      << out;
   ASSERT_NE( c->getVAO(), 0u );
   EXPECT_EQ( bufferSize( GL_ARRAY_BUFFER, c->getVertexBuffer() ), 36 );
   // Three 32-bit indices and three 4-byte colours give 12 bytes each.
   EXPECT_EQ( bufferSize( GL_ELEMENT_ARRAY_BUFFER, c->getIndexBuffer() ), 12 );
   EXPECT_EQ( bufferSize( GL_ARRAY_BUFFER, c->getColorBuffer() ), 12 );
   GLint usage = 0;
   glBindBuffer( GL_ARRAY_BUFFER, c->getVertexBuffer() );
   glGetBufferParameteriv( GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &usage );
   EXPECT_EQ( usage, GL_DYNAMIC_DRAW );
   EXPECT_EQ( glGetError(), GLenum( GL_NO_ERROR ) );
}

TEST( IndexedGeometryPointCloudGL, BuffersGrowOnlyWithTheData )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33 );
   std::unique_ptr< IndexedGeometryPointCloud > c( IndexedGeometryPointCloud::New( line( 3 ), true, false, false ) );
   struct Step
   {
      size_t points;
      GLint vertexBytes, indexBytes, colourBytes;
   };
   // 3 -> 5 grows every buffer; 2 overwrites in place; 4 fits what 5 left; 6 grows again.
   const std::vector< Step > steps = {
      { 5, 60, 20, 20 }, { 2, 60, 20, 20 }, { 4, 60, 20, 20 }, { 6, 72, 24, 24 }, { 0, 72, 24, 24 } };
   for( const auto& s : steps )
   {
      SCOPED_TRACE( s.points );
      const std::vector< Vector > pts = line( s.points );
      c->setPoints( pts, nyraColor4ub( 9, 8, 7, 6 ) );
      EXPECT_EQ( bufferSize( GL_ARRAY_BUFFER, c->getVertexBuffer() ), s.vertexBytes );
      EXPECT_EQ( bufferSize( GL_ELEMENT_ARRAY_BUFFER, c->getIndexBuffer() ), s.indexBytes );
      EXPECT_EQ( bufferSize( GL_ARRAY_BUFFER, c->getColorBuffer() ), s.colourBytes );
      EXPECT_EQ( c->getDrawCount(), s.points );
      // The buffer starts with this step's points, and the indices stay 0, 1, ... on the GPU.
      std::vector< float > gpuVerts( 3 * s.points );
      glBindBuffer( GL_ARRAY_BUFFER, c->getVertexBuffer() );
      // Only this step's 3 x points floats are read; bytes past them, left from a larger step, are
      // not compared.
      glGetBufferSubData( GL_ARRAY_BUFFER, 0, GLsizeiptr( gpuVerts.size() * 4 ), gpuVerts.data() );
      EXPECT_EQ( gpuVerts, c->getVerticesVec() );
      std::vector< uint32_t > gpuIdx( size_t( s.indexBytes / 4 ) );
      glBindVertexArray( c->getVAO() );
      // The whole index buffer is read through the VAO's binding. Entries past the current count
      // must still be 0, 1, ... — after the step with 2 points the 20-byte buffer reads 0..4.
      glGetBufferSubData( GL_ELEMENT_ARRAY_BUFFER, 0, s.indexBytes, gpuIdx.data() );
      glBindVertexArray( 0 );
      for( size_t i = 0; i < gpuIdx.size(); ++i )
         EXPECT_EQ( gpuIdx[i], i );
   }
   EXPECT_EQ( glGetError(), GLenum( GL_NO_ERROR ) );
}

TEST( IndexedGeometryPointCloudGL, NPointsLightNPixels )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33 );
   for( bool colours : { false, true } )
   {
      SCOPED_TRACE( colours );
      const GLuint program = pointProgram( colours );
      std::unique_ptr< IndexedGeometryPointCloud > c(
         IndexedGeometryPointCloud::New( pixelCentres( 7 ), colours, false, false ) );
      glUseProgram( program );
      // 20 is more than the 7 points the cloud was made with, which forces buffer growth; 4
      // shrinks the count; 0 draws nothing.
      for( size_t n : { 7u, 20u, 4u, 0u } )
      {
         SCOPED_TRACE( n );
         clearToBlack();
         c->setPoints( pixelCentres( n ), nyraColor4ub( 255, 0, 0, 255 ) );
         c->render();
         // Each point sits on its own pixel centre, 3 columns from the next, so n points light
         // exactly n pixels.
         EXPECT_EQ( litPixels(), n );
      }
      // Three colours for five points: only the coloured ones are drawn.
      testing::internal::CaptureStdout();
      // The warning printed for 3 colours against 5 points is captured and dropped.
      c->setPoints( pixelCentres( 5 ), std::vector< nyraColor4ub >( 3, nyraColor4ub( 0, 255, 0, 255 ) ) );
      testing::internal::GetCapturedStdout();
      clearToBlack();
      c->render();
      // With colours on only the 3 coloured points are drawn; with colours off all 5 are.
      EXPECT_EQ( litPixels(), colours ? 3u : 5u );
      glUseProgram( 0 );
      glDeleteProgram( program );
   }
   EXPECT_EQ( glGetError(), GLenum( GL_NO_ERROR ) );
}

TEST( IndexedGeometryPointCloudGL, LegacyContextDrawsClientArraysWithoutBuffers )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21 );
   std::unique_ptr< IndexedGeometryPointCloud > c(
      IndexedGeometryPointCloud::New( pixelCentres( 3 ), true, false, false ) );
   // A 2.1 context gets no VAO and no vertex buffer; drawing uses the client arrays.
   EXPECT_EQ( c->getVAO(), 0u );
   EXPECT_EQ( c->getVertexBuffer(), 0u );
   glMatrixMode( GL_PROJECTION );
   glLoadIdentity();
   glMatrixMode( GL_MODELVIEW );
   glLoadIdentity();
   glDisable( GL_LIGHTING );
   glDisable( GL_TEXTURE_2D );
   // Point size 1 makes each point one pixel, so the lit count equals n.
   glPointSize( 1 );
   for( size_t n : { 3u, 9u, 2u } )
   {
      SCOPED_TRACE( n );
      clearToBlack();
      c->setPoints( pixelCentres( n ), nyraColor4ub( 0, 0, 255, 255 ) );
      c->render();
      EXPECT_EQ( litPixels(), n );
   }
   // Growing to 9 points and back still creates no buffer on this context.
   EXPECT_EQ( c->getVertexBuffer(), 0u );
   EXPECT_EQ( glGetError(), GLenum( GL_NO_ERROR ) );
}

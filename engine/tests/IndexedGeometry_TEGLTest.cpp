// Callback-filled geometry and its model on 3.3 core and 2.1 compatibility
// contexts (run under xvfb-run): buffer sizes and attribute formats, a
// coloured triangle read back, the model's drawing and its pick draw in
// exactly the pick colour, and the GL objects of copies and moves.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "IndexedGeometry_TE.h"
#include "MGLIndexedGeometry_TE.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraUtil_matrix.h"
#include "OrthoViewTestUtil.h"
#include "SceneTestUtil.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;

namespace
{

using IndexList = IndexedGeometry_TE::INDEX_LIST_VARIANT;
using NyraTest::Rgba;

// A triangle over the middle of a 4 x 4 unit view (corners (-1, -1), (1, -1),
// (0, 1), so pixel (160, 110) of the 320 x 240 window lies inside), red per
// vertex, with normals and texture coordinates when asked for.
IndexedGeometry_TE redTriangle( IndexList ilist = std::vector< GLubyte >{ 0, 1, 2 }, bool withNormalsAndCoords = true )
{
   return IndexedGeometry_TE( [&]( std::vector< Vector >& v, IndexList& i, std::vector< Vector >& n,
                                   std::vector< std::array< float, 2 > >& t, std::vector< nyraColor4ub >& c ) {
      v = { { -1, -1, 0 }, { 1, -1, 0 }, { 0, 1, 0 } };
      i = ilist;
      c.assign( 3, nyraColor4ub( 255, 0, 0, 255 ) );
      if( withNormalsAndCoords )
      {
         n.assign( 3, Vector( 0, 0, 1 ) );
         t = { { 0, 0 }, { 1, 0 }, { 0.5f, 1 } };
      }
   } );
}

// Position at location 0 and colour at location 3 under a fixed 0.5 scale
// (the triangle's units to clip space of the 4 x 4 view).
GLuint perVertexColorProgram()
{
   const char* vs = "#version 330 core\n"
                    "layout(location = 0) in vec3 VertexPosition;\n"
                    "layout(location = 3) in vec4 VertexColor;\n"
                    "out vec4 c;\n"
                    "void main() { c = VertexColor; gl_Position = vec4(0.5 * VertexPosition, 1.0); }\n";
   const char* fs = "#version 330 core\nin vec4 c;\nout vec4 FragColor;\nvoid main() { FragColor = c; }\n";
   auto compile = []( GLenum type, const char* src ) {
      GLuint s = glCreateShader( type );
      glShaderSource( s, 1, &src, nullptr );
      glCompileShader( s );
      return s;
   };
   GLuint p = glCreateProgram();
   GLuint v = compile( GL_VERTEX_SHADER, vs ), f = compile( GL_FRAGMENT_SHADER, fs );
   glAttachShader( p, v );
   glAttachShader( p, f );
   glLinkProgram( p );
   glDeleteShader( v );
   glDeleteShader( f );
   return p;
}

GLint boundBufferSize( GLenum target, GLuint name )
{
   GLint size = 0;
   glBindBuffer( target, name );
   glGetBufferParameteriv( target, GL_BUFFER_SIZE, &size );
   glBindBuffer( target, 0 );
   return size;
}

struct AttribFormat
{
   GLint enabled, size, type, normalized;
   bool operator==( const AttribFormat& ) const = default;
};

AttribFormat attribFormat( GLuint vao, GLuint location )
{
   AttribFormat f{};
   glBindVertexArray( vao );
   glGetVertexAttribiv( location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &f.enabled );
   glGetVertexAttribiv( location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &f.size );
   glGetVertexAttribiv( location, GL_VERTEX_ATTRIB_ARRAY_TYPE, &f.type );
   glGetVertexAttribiv( location, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &f.normalized );
   glBindVertexArray( 0 );
   return f;
}

class IndexedGeometryTEGL : public ::testing::TestWithParam< GLContextKind >
{
protected:
   void SetUp() override
   {
      // Camera 5 units in front of the origin looking down -Z; an orthographic
      // view of 4 x 4 units over the 320 x 240 window.
      NyraTest::setOrthoCamera( cam, proj );
   }
   void TearDown() override
   {
      blocks.release();
   }

   // A black window; the camera in the fixed-function matrices on
   // compatibility contexts, the camera block and one white light on 3.2+.
   void clearAndSetCamera()
   {
      glViewport( 0, 0, 320, 240 );
      glDisable( GL_DEPTH_TEST );
      glDisable( GL_CULL_FACE );
      glClearColor( 0, 0, 0, 1 );
      glClear( GL_COLOR_BUFFER_BIT );
      if( ManagerOpenGLState::isGLContextProfileCompatibility() )
      {
         NyraTest::loadFixedFunctionMatrices( proj, cam.getCameraViewMatrix() );
         glDisable( GL_LIGHTING );
         glDisable( GL_TEXTURE_2D );
      }
      if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() || blocks.isMade() )
         return;
      blocks.bind( cam.getCameraViewMatrix(), proj );
   }

   // Draws the geometry itself: through a per-vertex colour program on 3.2+
   // contexts, under the camera's fixed-function matrices otherwise.
   void drawDirectly( const IndexedGeometry_TE& g )
   {
      clearAndSetCamera();
      if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      {
         if( program == 0 )
            program = perVertexColorProgram();
         glUseProgram( program );
      }
      g.render();
      if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
         glUseProgram( 0 );
   }

   NyraTest::FixedCamera cam;
   float proj[16] = {};
   NyraTest::CameraLightBlocks blocks;
   GLuint program = 0;
};

INSTANTIATE_TEST_SUITE_P( Contexts, IndexedGeometryTEGL,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

const Rgba BLACK{ 0, 0, 0, 255 };
const Rgba RED{ 255, 0, 0, 255 };

} // namespace

TEST_P( IndexedGeometryTEGL, BuffersHoldTheListsInTheirFormats )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   const bool core = ManagerOpenGLState::isGLContextProfileVersion32orGreater();
   IndexedGeometry_TE bytes = redTriangle( std::vector< GLubyte >( 36, 0 ) );
   IndexedGeometry_TE ints = redTriangle( std::vector< GLuint >( 36, 2 ), false );
   if( !core )
   {
      // Client arrays only: no GL object, updates do nothing.
      for( const IndexedGeometry_TE* g : { &bytes, &ints } )
         EXPECT_EQ( g->getVAO() + g->getIndexBuffer() + g->getVertexBuffer() + g->getColorBuffer() +
                       g->getNormalBuffer() + g->getTextureBuffer(),
                    0u );
      bytes.updateVertexBuffer();
      bytes.updateColorBuffer();
      EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
      return;
   }
   EXPECT_EQ( boundBufferSize( GL_ELEMENT_ARRAY_BUFFER, bytes.getIndexBuffer() ), 36 );
   EXPECT_EQ( boundBufferSize( GL_ELEMENT_ARRAY_BUFFER, ints.getIndexBuffer() ), 144 );
   EXPECT_EQ( boundBufferSize( GL_ARRAY_BUFFER, bytes.getVertexBuffer() ), 36 );
   EXPECT_EQ( boundBufferSize( GL_ARRAY_BUFFER, bytes.getColorBuffer() ), 12 );
   EXPECT_EQ( boundBufferSize( GL_ARRAY_BUFFER, bytes.getNormalBuffer() ), 36 );
   EXPECT_EQ( boundBufferSize( GL_ARRAY_BUFFER, bytes.getTextureBuffer() ), 24 );
   const GLuint vao = bytes.getVAO();
   EXPECT_EQ( attribFormat( vao, 0 ), ( AttribFormat{ 1, 3, GL_FLOAT, 0 } ) ) << "positions";
   EXPECT_EQ( attribFormat( vao, 1 ), ( AttribFormat{ 1, 3, GL_FLOAT, 0 } ) ) << "normals";
   EXPECT_EQ( attribFormat( vao, 2 ), ( AttribFormat{ 1, 2, GL_FLOAT, 0 } ) ) << "texture coordinates";
   EXPECT_EQ( attribFormat( vao, 3 ), ( AttribFormat{ 1, 4, GL_UNSIGNED_BYTE, 1 } ) ) << "colours, normalised";

   // Without normals and texture coordinates: no such buffers, their updates do nothing.
   EXPECT_EQ( ints.getNormalBuffer(), 0u );
   EXPECT_EQ( ints.getTextureBuffer(), 0u );
   EXPECT_EQ( attribFormat( ints.getVAO(), 1 ).enabled, 0 );
   ints.updateNormalBuffer();
   ints.updateTextureCoordsBuffer();

   // Positions edited in place reach the existing buffer.
   bytes.getVertices()[1] = Vector( 7, 8, 9 );
   bytes.updateVertexBuffer();
   GLfloat second[3] = {};
   glBindBuffer( GL_ARRAY_BUFFER, bytes.getVertexBuffer() );
   glGetBufferSubData( GL_ARRAY_BUFFER, 12, sizeof( second ), second );
   glBindBuffer( GL_ARRAY_BUFFER, 0 );
   EXPECT_EQ( Vector( second[0], second[1], second[2] ), Vector( 7, 8, 9 ) );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST_P( IndexedGeometryTEGL, ColouredTriangleDrawsAndPicksInExactlyThePickColour )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   ManagerTex::init();

   // The geometry itself, with its per-vertex colours.
   const IndexedGeometry_TE tri = redTriangle();
   drawDirectly( tri );
   EXPECT_EQ( pixelAt( 160, 110 ), RED );
   EXPECT_EQ( pixelAt( 20, 220 ), BLACK );
   // An empty index list draws nothing.
   drawDirectly( redTriangle( IndexList() ) );
   EXPECT_EQ( pixelAt( 160, 110 ), BLACK );

   // The model over it: drawn with its material, picked in exactly the pick colour.
   std::unique_ptr< MGLIndexedGeometry_TE > m( MGLIndexedGeometry_TE::New( nullptr ) );
   clearAndSetCamera();
   m->renderSelection( cam, 1, 2, 3 );
   EXPECT_EQ( pixelAt( 160, 110 ), BLACK ) << "an empty holder is skipped";
   m->setIndexedGeometry( redTriangle() );
   clearAndSetCamera();
   m->render( cam );
   EXPECT_NE( pixelAt( 160, 110 ), BLACK );
   EXPECT_EQ( pixelAt( 20, 220 ), BLACK );
   clearAndSetCamera();
   const bool compatibility = ManagerOpenGLState::isGLContextProfileCompatibility();
   if( compatibility )
      glEnable( GL_LIGHTING );
   m->renderSelection( cam, 1, 2, 3 );
   EXPECT_EQ( pixelAt( 160, 110 ), ( Rgba{ 1, 2, 3, 255 } ) );
   EXPECT_EQ( pixelAt( 20, 220 ), BLACK );
   m->setPosition( Vector( 1, 0, 0 ) ); // 80 pixels to the right
   clearAndSetCamera();
   m->renderSelection( cam, 250, 251, 252 );
   EXPECT_EQ( pixelAt( 240, 110 ), ( Rgba{ 250, 251, 252, 255 } ) );
   if( compatibility )
   {
      EXPECT_FALSE( glIsEnabled( GL_LIGHTING ) ) << "the pick draw turns lighting off";
   }

   // Bad indices draw nothing.
   testing::internal::CaptureStdout();
   const IndexedGeometry_TE bad = redTriangle( std::vector< GLubyte >{ 0, 1, 5 } );
   testing::internal::GetCapturedStdout();
   drawDirectly( bad );
   EXPECT_EQ( pixelAt( 160, 110 ), BLACK );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   if( program != 0 )
      glDeleteProgram( program );
}

TEST_P( IndexedGeometryTEGL, CopiesOwnTheirGLObjectsAndMovesHandThemOver )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   const bool core = ManagerOpenGLState::isGLContextProfileVersion32orGreater();
   auto source = std::make_unique< IndexedGeometry_TE >( redTriangle() );
   testing::internal::CaptureStdout();
   IndexedGeometry_TE copy( *source );
   testing::internal::GetCapturedStdout();
   if( core )
   {
      EXPECT_NE( copy.getVAO(), 0u );
      EXPECT_NE( copy.getVAO(), source->getVAO() );
      EXPECT_NE( copy.getVertexBuffer(), source->getVertexBuffer() );
      EXPECT_NE( copy.getIndexBuffer(), source->getIndexBuffer() );
   }
   source.reset();
   drawDirectly( copy );
   EXPECT_EQ( pixelAt( 160, 110 ), RED ) << "the copy draws after its source is gone";

   // A move hands the names over; the source then draws nothing and deletes nothing.
   const GLuint vao = copy.getVAO(), vbo = copy.getVertexBuffer();
   IndexedGeometry_TE moved( std::move( copy ) );
   EXPECT_EQ( moved.getVAO(), vao );
   EXPECT_EQ( moved.getVertexBuffer(), vbo );
   EXPECT_EQ( copy.getVAO() + copy.getVertexBuffer() + copy.getIndexBuffer() + copy.getColorBuffer(), 0u );
   drawDirectly( copy );
   EXPECT_EQ( pixelAt( 160, 110 ), BLACK );

   // A move assignment frees the target's old objects.
   IndexedGeometry_TE target = redTriangle();
   const GLuint oldVao = target.getVAO(), oldVbo = target.getVertexBuffer();
   target = std::move( moved );
   EXPECT_EQ( target.getVAO(), vao );
   if( core )
   {
      EXPECT_FALSE( glIsVertexArray( oldVao ) );
      EXPECT_FALSE( glIsBuffer( oldVbo ) );
      EXPECT_TRUE( glIsBuffer( vbo ) );
   }
   drawDirectly( target );
   EXPECT_EQ( pixelAt( 160, 110 ), RED );

   // The holder's wrapping constructor takes the value over by move.
   IndexedGeometry_TEIFace holder( std::move( target ) );
   EXPECT_EQ( holder.get_erased_type< IndexedGeometry_TE >().getVAO(), vao );
   drawDirectly( holder.get_erased_type< IndexedGeometry_TE >() );
   EXPECT_EQ( pixelAt( 160, 110 ), RED );
   holder = IndexedGeometry_TEIFace();
   if( core )
   {
      EXPECT_FALSE( glIsBuffer( vbo ) ) << "released with the held value";
   }
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   if( program != 0 )
      glDeleteProgram( program );
}

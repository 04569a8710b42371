// Poly-lines: index widths at the type limits, the index and colour arrays,
// the single-vertex operations and their refusals of bad indices, colour
// padding, the refused whole-set update of another size; and, read back from
// the back buffer on core and compatibility contexts, the segments drawn,
// moved, and replaced in GPU memory only.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GLSLShaderDefaultIndexedGeometryLinesGL32.h"
#include "IndexedGeometryLines.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;

namespace
{

// Exposes the client arrays.
class LinesProbe : public IndexedGeometryLines
{
public:
   // init takes a pointer to a mutable list, so the const argument is copied into a local first.
   static LinesProbe* New( const std::vector< Vector >& verts, const std::vector< nyraColor4ub >& colors )
   {
      auto* l = new LinesProbe();
      std::vector< nyraColor4ub > c = colors;
      l->init( verts, &c );
      return l;
   }
   unsigned int indexAt( size_t i ) const
   {
      // Reads an entry at the width recorded in memoryType; any type other than byte or short is
      // read as 32-bit.
      switch( memoryType )
      {
         case GL_UNSIGNED_BYTE: return static_cast< const uint8_t* >( indices )[i];
         case GL_UNSIGNED_SHORT: return static_cast< const uint16_t* >( indices )[i];
         default: return static_cast< const uint32_t* >( indices )[i];
      }
   }
   std::array< int, 4 > colourBytes( size_t v ) const
   {
      // The colour array holds four RGBA bytes per vertex, so vertex v starts at byte 4v.
      // Returning ints makes gtest print numbers rather than characters.
      return { colors[4 * v], colors[4 * v + 1], colors[4 * v + 2], colors[4 * v + 3] };
   }
   bool hasColourArray() const { return colors != nullptr; }
};

std::vector< Vector > ramp( size_t n )
{
   std::vector< Vector > v;
   for( size_t i = 0; i < n; ++i )
      v.emplace_back( static_cast< float >( i ), 2.0f * static_cast< float >( i ), -1.0f );
   return v;
}

std::array< int, 4 > bytes( const nyraColor4ub& c )
{
   // Widened to ints for the same reason, and so colours compare as plain arrays.
   return { c.r, c.g, c.b, c.a };
}

template< typename F >
std::string printed( F&& f )
{
   // Captured stdout is how the tests read the warnings, because the class reports bad input by
   // printing.
   testing::internal::CaptureStdout();
   f();
   return testing::internal::GetCapturedStdout();
}

// Compares within 1e-6 and prints both vectors when they differ.
#define EXPECT_VEC( a, b ) EXPECT_TRUE( ( a ).isEqual( ( b ), 1e-6f ) ) << ( a ) << " vs " << ( b )

} // namespace

TEST( IndexedGeometryLines, IndexWidthFollowsTheVertexCountAndEntriesCountUp )
{
   struct Case
   {
      size_t vertices;
      GLenum type;
   };
   // The expected width changes once the vertex count reaches the type's largest value. 254
   // vertices use bytes but 255 use shorts, and 65534 use shorts but 65535 use ints, even though
   // indices 0..254 would still fit a byte. An empty set uses bytes.
   for( const Case c : { Case{ 0, GL_UNSIGNED_BYTE }, Case{ 2, GL_UNSIGNED_BYTE }, Case{ 254, GL_UNSIGNED_BYTE },
                         Case{ 255, GL_UNSIGNED_SHORT }, Case{ 65534, GL_UNSIGNED_SHORT },
                         Case{ 65535, GL_UNSIGNED_INT }, Case{ 70000, GL_UNSIGNED_INT } } )
   {
      const std::vector< Vector > v = ramp( c.vertices );
      // The colour list matches the vertex count, so creation prints no padding warning.
      std::unique_ptr< LinesProbe > l( LinesProbe::New( v, std::vector< nyraColor4ub >( c.vertices ) ) );
      EXPECT_EQ( l->getIndexMemoryType(), c.type ) << c.vertices;
      EXPECT_EQ( l->getIndexCount(), static_cast< GLsizei >( c.vertices ) );
      EXPECT_EQ( l->getVertexCount(), static_cast< GLsizei >( c.vertices ) );
      EXPECT_EQ( l->getGLPrimType(), static_cast< GLenum >( GL_LINES ) );
      EXPECT_FLOAT_EQ( l->getLineWidth(), 1.0f );
      for( size_t i : { size_t( 0 ), c.vertices / 2, c.vertices - 1 } )
      {
         // With 0 vertices, c.vertices - 1 wraps to the largest size_t. This guard skips it and
         // the other two probes, so an empty set reads no index.
         if( i < c.vertices )
         {
            EXPECT_EQ( l->indexAt( i ), i ) << c.vertices;
         }
      }
      if( c.vertices > 0 )
      {
         const int last = static_cast< int >( c.vertices ) - 1;
         // Reading the last vertex must print nothing. For 70000 vertices that is index 69999,
         // which only a 32-bit index can hold.
         testing::internal::CaptureStdout();
         EXPECT_VEC( l->getVertAtIndex( last ), v.back() ) << "read through an index of the chosen width";
         EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
      }
      // The composite vertex list gives back the creation list, while the composite index list
      // stays empty.
      EXPECT_EQ( l->getCompositeVertexList(), v );
      EXPECT_TRUE( l->getCompositeIndexList().empty() );
   }
}

TEST( IndexedGeometryLines, SingleVerticesAndColoursMoveOnTheClientArrays )
{
   const std::vector< Vector > v = ramp( 5 );
   std::vector< nyraColor4ub > colours;
   for( int i = 0; i < 5; ++i )
      colours.emplace_back( 10 * i, 20, 30, 40 + i );
   std::unique_ptr< LinesProbe > l( LinesProbe::New( v, colours ) );
   // Colour i is (10i, 20, 30, 40 + i), so vertex 3 is (30, 20, 30, 43).
   EXPECT_EQ( l->colourBytes( 3 ), ( std::array< int, 4 >{ 30, 20, 30, 43 } ) );

   l->setVertAtIndex( Vector( 7, 8, 9 ), 3 );
   EXPECT_VEC( l->getVertAtIndex( 3 ), Vector( 7, 8, 9 ) );
   EXPECT_VEC( l->getVertAtIndex( 2 ), v[2] );
   // After a vertex is set, the composite list still equals the creation list, so it is kept apart
   // from the array the setter writes.
   EXPECT_EQ( l->getCompositeVertexList(), v ) << "the creation list is a copy";

   l->setColorAtIndex( nyraColor4ub( 1, 2, 3, 4 ), 4 );
   EXPECT_EQ( bytes( l->getColorAtIndex( 4 ) ), ( std::array< int, 4 >{ 1, 2, 3, 4 } ) );
   EXPECT_EQ( l->colourBytes( 4 ), ( std::array< int, 4 >{ 1, 2, 3, 4 } ) );
   // Setting colour 4 leaves vertex 0 at its creation value (0, 20, 30, 40).
   EXPECT_EQ( bytes( l->getColorAtIndex( 0 ) ), ( std::array< int, 4 >{ 0, 20, 30, 40 } ) );
}

TEST( IndexedGeometryLines, OutOfRangeVertexReadWarnsWithItsTextAndGivesTheOrigin )
{
   std::unique_ptr< LinesProbe > l( LinesProbe::New( ramp( 4 ), std::vector< nyraColor4ub >( 4 ) ) );
   // 4 is one past the end of 4 vertices, -1 is negative, and 1000 is far out. The message prints
   // the index exactly as passed, so -1 appears as "-1".
   for( int i : { 4, -1, 1000 } )
   {
      // Starting from (9, 9, 9) makes a returned origin distinguishable from a variable the call
      // never assigned.
      Vector got( 9, 9, 9 );
      const std::string out = printed( [&] { got = l->getVertAtIndex( i ); } );
      EXPECT_EQ( out, "WARNING: IndexedGeometryLines::getVertAtIndex( size_t idx )... idx of " + std::to_string( i ) +
                         "   is out of range...\n   Returning <0,0,0>...\n" );
      EXPECT_VEC( got, Vector( 0, 0, 0 ) );
   }
}

TEST( IndexedGeometryLines, OutOfRangeWritesAndColourReadWarnAndChangeNothing )
{
   const std::vector< Vector > v = ramp( 4 );
   std::unique_ptr< LinesProbe > l( LinesProbe::New( v, std::vector< nyraColor4ub >( 4, nyraColor4ub( 5, 6, 7, 8 ) ) ) );
   // -100000 and 1 << 30 add a large negative and a large positive index. Each of the vertex
   // write, colour write and colour read must print a warning for every one.
   for( int i : { 4, -1, -100000, 1 << 30 } )
   {
      EXPECT_NE( printed( [&] { l->setVertAtIndex( Vector( 1, 1, 1 ), i ); } ).find( "WARNING: " ), std::string::npos ) << i;
      EXPECT_NE( printed( [&] { l->setColorAtIndex( nyraColor4ub( 0, 0, 0, 0 ), i ); } ).find( "out of range" ),
                 std::string::npos )
         << i;
      nyraColor4ub c( 1, 1, 1, 1 );
      EXPECT_NE( printed( [&] { c = l->getColorAtIndex( i ); } ).find( "WARNING: " ), std::string::npos ) << i;
      // An out-of-range colour read gives a default-constructed colour, compared byte by byte.
      EXPECT_EQ( bytes( c ), bytes( nyraColor4ub() ) ) << "the default colour";
   }
   testing::internal::CaptureStdout();
   // Each vertex and colour still holds its creation value after all the refused writes, and these
   // in-range reads print nothing.
   for( int i = 0; i < 4; ++i )
   {
      EXPECT_VEC( l->getVertAtIndex( i ), v[static_cast< size_t >( i )] );
      EXPECT_EQ( l->colourBytes( static_cast< size_t >( i ) ), ( std::array< int, 4 >{ 5, 6, 7, 8 } ) );
   }
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
}

TEST( IndexedGeometryLines, AShortColourListIsPaddedWithOpaqueWhite )
{
   std::unique_ptr< LinesProbe > l;
   const std::string out =
      printed( [&] { l.reset( LinesProbe::New( ramp( 3 ), { nyraColor4ub( 9, 8, 7, 6 ) } ) ); } );
   EXPECT_NE( out.find( "WARNING: " ), std::string::npos ) << out;
   EXPECT_EQ( l->colourBytes( 0 ), ( std::array< int, 4 >{ 9, 8, 7, 6 } ) );
   EXPECT_EQ( l->colourBytes( 1 ), ( std::array< int, 4 >{ 255, 255, 255, 255 } ) );
   EXPECT_EQ( l->colourBytes( 2 ), ( std::array< int, 4 >{ 255, 255, 255, 255 } ) );

   std::unique_ptr< LinesProbe > exact;
   // A colour list exactly as long as the vertex list prints nothing.
   EXPECT_EQ( printed( [&] { exact.reset( LinesProbe::New( ramp( 2 ), std::vector< nyraColor4ub >( 2 ) ) ); } ), "" );
}

TEST( IndexedGeometryLines, WholeSetUpdateOfAnotherSizeWarnsAndChangesNothing )
{
   const std::vector< Vector > v = ramp( 4 );
   std::unique_ptr< LinesProbe > l( LinesProbe::New( v, std::vector< nyraColor4ub >( 4 ) ) );
   // An empty list, one too short and one too long are each refused. Afterwards the count and
   // vertex 3 are unchanged.
   for( size_t n : { size_t( 0 ), size_t( 3 ), size_t( 5 ) } )
   {
      const std::string out = printed(
         [&] { l->updateAllLinesAndColorsWithDataExactlyTheSameSize( ramp( n ), std::vector< nyraColor4ub >( n ) ); } );
      EXPECT_NE( out.find( "WARNING: " ), std::string::npos ) << n;
   }
   EXPECT_EQ( l->getVertexCount(), 4 );
   EXPECT_VEC( l->getVertAtIndex( 3 ), v[3] );
}

// ---- Drawing ----------------------------------------------------------------------------------

namespace
{

using RGB = std::array< int, 3 >;

// Whether column x holds the colour anywhere in rows y0..y1 (a horizontal segment crosses it).
bool columnHas( int x, int y0, int y1, const RGB& c )
{
   // Scans rows y0..y1 inclusive in column x, because a one-pixel line may land a row off its
   // ideal position. pixelAt<3> compares only RGB.
   for( int y = y0; y <= y1; ++y )
      if( pixelAt< 3 >( x, y ) == c )
         return true;
   return false;
}

class LinesOnContext : public ::testing::TestWithParam< GLContextKind >
{
};

// Each drawing test runs on a 4.5 core, 2.1 compatibility and 3.3 compatibility context, named by
// toString.
INSTANTIATE_TEST_SUITE_P( Contexts, LinesOnContext,
                          ::testing::Values( GLContextKind::Core45, GLContextKind::Compatibility21,
                                             GLContextKind::Compatibility33 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

// Clears to black and draws the lines in normalised device coordinates
// (the lines shader on 3.2+, client arrays otherwise).
void drawInNDC( IndexedGeometryLines& lines )
{
   glViewport( 0, 0, 320, 240 );
   glDisable( GL_DEPTH_TEST );
   // Multisampling is off so that line pixels take their exact colour instead of a coverage blend.
   glDisable( GL_MULTISAMPLE );
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
   // On 3.2+ the default lines shader is bound with an identity Mat4, so positions are NDC, and
   // the early return keeps the fixed-function path from drawing again. ASSERT_NE in a void
   // function returns on failure.
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      GLSLShaderDefaultIndexedGeometryLinesGL32* shader = ManagerShader::getDefaultIndexedGeometryLinesShader();
      ASSERT_NE( shader, nullptr );
      shader->bind( Mat4() );
      lines.render();
      shader->unbind();
      return;
   }
   glMatrixMode( GL_PROJECTION );
   glLoadIdentity();
   glMatrixMode( GL_MODELVIEW );
   glLoadIdentity();
   glDisable( GL_LIGHTING );
   glDisable( GL_TEXTURE_2D );
   lines.render();
}

// Window column and row of an NDC point in the 320 x 240 viewport.
int px( float x )
{
   // Maps NDC x in [-1, 1] to a column with truncation: 0 gives 160, 0.5 gives 240, 0.7 gives 272.
   return static_cast< int >( ( x + 1 ) / 2 * 320 );
}
int py( float y )
{
   // The same for rows: 0.5 gives 180, -0.5 gives 60, 0.2 gives 144, 0.25 gives 150, -0.25 gives
   // 90.
   return static_cast< int >( ( y + 1 ) / 2 * 240 );
}

} // namespace

TEST_P( LinesOnContext, SegmentsDrawInTheirColoursAndMoveWithTheirVertices )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   // Shader start-up output is captured and dropped so that it doesn't mix with the test's output.
   printed( [] { ManagerShader::init(); } );
   // Two horizontal segments (red at y = 0.5, green at y = -0.5) and a lone fifth vertex.
   const std::vector< Vector > v = { Vector( -0.5f, 0.5f, 0 ),  Vector( 0.5f, 0.5f, 0 ), Vector( -0.5f, -0.5f, 0 ),
                                     Vector( 0.5f, -0.5f, 0 ), Vector( 0.8f, 0.8f, 0 ) };
   const nyraColor4ub red( 255, 0, 0, 255 ), green( 0, 255, 0, 255 ), blue( 0, 0, 255, 255 );
   // GL_LINES pairs vertices (0,1) and (2,3). The fifth vertex has no partner, so nothing blue is
   // drawn, which column 272 checks across every row.
   std::unique_ptr< IndexedGeometryLines > l( IndexedGeometryLines::New( v, { red, red, green, green, blue } ) );
   glLineWidth( 1.0f );
   drawInNDC( *l );
   EXPECT_TRUE( columnHas( px( 0 ), py( 0.5f ) - 2, py( 0.5f ) + 2, RGB{ 255, 0, 0 } ) );
   EXPECT_TRUE( columnHas( px( 0 ), py( -0.5f ) - 2, py( -0.5f ) + 2, RGB{ 0, 255, 0 } ) );
   EXPECT_FALSE( columnHas( px( 0.7f ), 0, 239, RGB{ 0, 0, 255 } ) ) << "an odd last vertex starts no segment";
   // After drawing, GL_LINE_WIDTH must still be 1, matching the default line width.
   GLfloat width = 0;
   glGetFloatv( GL_LINE_WIDTH, &width );
   EXPECT_FLOAT_EQ( width, 1.0f );

   // The red segment moves down to y = 0.2 (both ends), then turns blue.
   l->setVertAtIndex( Vector( -0.5f, 0.2f, 0 ), 0 );
   // Both ends must move, or the segment would tilt. The new row is 144, and row 180 must no
   // longer hold red. The setters reach the draw with no explicit update call.
   l->setVertAtIndex( Vector( 0.5f, 0.2f, 0 ), 1 );
   l->setColorAtIndex( blue, 0 );
   l->setColorAtIndex( blue, 1 );
   drawInNDC( *l );
   EXPECT_FALSE( columnHas( px( 0 ), py( 0.5f ) - 2, py( 0.5f ) + 2, RGB{ 255, 0, 0 } ) );
   EXPECT_TRUE( columnHas( px( 0 ), py( 0.2f ) - 2, py( 0.2f ) + 2, RGB{ 0, 0, 255 } ) );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST_P( LinesOnContext, WholeSetUpdateReplacesTheDrawnLinesAndTheClientCopy )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   printed( [] { ManagerShader::init(); } );
   const nyraColor4ub red( 255, 0, 0, 255 ), green( 0, 255, 0, 255 );
   std::unique_ptr< IndexedGeometryLines > l(
      IndexedGeometryLines::New( { Vector( -0.5f, 0.5f, 0 ), Vector( 0.5f, 0.5f, 0 ) }, { red, red } ) );
   const std::vector< Vector > moved = { Vector( -0.5f, -0.5f, 0 ), Vector( 0.5f, -0.5f, 0 ) };
   // Another size first: refused, the drawing stays.
   printed( [&] { l->updateAllLinesAndColorsWithDataExactlyTheSameSize( { moved[0] }, { green } ); } );
   // The one-vertex update was refused, so the red segment still shows at row 180.
   drawInNDC( *l );
   EXPECT_TRUE( columnHas( px( 0 ), py( 0.5f ) - 2, py( 0.5f ) + 2, RGB{ 255, 0, 0 } ) );

   l->updateAllLinesAndColorsWithDataExactlyTheSameSize( moved, { green, green } );
   drawInNDC( *l );
   // Recorded now for the gradient check further down.
   const bool shaders = ManagerOpenGLState::isGLContextProfileVersion32orGreater();
   EXPECT_TRUE( columnHas( px( 0 ), py( -0.5f ) - 2, py( -0.5f ) + 2, RGB{ 0, 255, 0 } ) );
   EXPECT_FALSE( columnHas( px( 0 ), py( 0.5f ) - 2, py( 0.5f ) + 2, RGB{ 255, 0, 0 } ) )
      << "with or without buffers the update replaces the drawn lines";
   EXPECT_VEC( l->getVertAtIndex( 0 ), Vector( -0.5f, -0.5f, 0 ) ) << "the client copy holds the new vertex";
   // The client copy now holds the new colour as well as the new vertex.
   EXPECT_EQ( l->getColorAtIndex( 1 ), green );

   // A single-vertex edit afterwards re-sends the updated array: only the right end moves, up to y = 0.
   l->setVertAtIndex( Vector( 0.5f, 0, 0 ), 1 );
   // Only vertex 1 moves, to (0.5, 0), so the segment runs from column 80 row 60 to column 240 row
   // 120, crossing column 160 at row 90. If the left end from before the update, (-0.5, 0.5), were
   // sent again, column 160 would be crossed at row 150 instead. The bands are ±4 rows because the
   // line slopes.
   drawInNDC( *l );
   EXPECT_FALSE( columnHas( px( 0 ), py( 0.25f ) - 4, py( 0.25f ) + 4, RGB{ 0, 255, 0 } ) )
      << "not from the left end before the update, (-0.5, 0.5)";
   EXPECT_TRUE( columnHas( px( 0 ), py( -0.25f ) - 4, py( -0.25f ) + 4, RGB{ 0, 255, 0 } ) )
      << "from (-0.5, -0.5) to (0.5, 0)";
   // Vertex 1 goes back to (0.5, -0.5), so the last update starts from a horizontal segment.
   l->setVertAtIndex( moved[1], 1 );

   // A short colour list on a real update: padded with white.
   printed( [&] { l->updateAllLinesAndColorsWithDataExactlyTheSameSize( moved, { green } ); } );
   // One colour for two vertices: vertex 1 is padded to white.
   drawInNDC( *l );
   // The colour blend along the segment is checked on 3.2+ contexts only.
   if( shaders )
   {
      // The colour runs from green at the left end to the padded white at the right.
      auto reddest = [&]( float x ) {
         int r = 0;
         for( int y = py( -0.5f ) - 2; y <= py( -0.5f ) + 2; ++y )
            if( pixelAt< 3 >( px( x ), y )[1] == 255 )
               r = std::max( r, pixelAt< 3 >( px( x ), y )[0] );
         return r;
      };
      EXPECT_LT( reddest( -0.45f ), 40 );
      EXPECT_GT( reddest( 0.45f ), 200 );
   }
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

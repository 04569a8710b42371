// Fonts without a glyph back end: the font cache, heights in window units,
// line splitting, anchoring of both font classes, the per-line matrices of
// both prints (through fonts that record what their glyph hooks receive), and
// the GL set-up of each class on 2.1 compatibility, 3.3 core and 4.5 core.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <GL/glew.h>

#include "Font21.h"
#include "Font40.h"
#include "GLSLShaderFont40.h"
#include "IndexedGeometryQuad.h"
#include "ManagerController.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerFont.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerWindowing.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{

// Heights scale with size / 18, so size 36 doubles this and size 9 halves it.
constexpr float LineOf18 = 31.0f / 720.0f; // one line of a size-18 font in a 720-pixel-high window

// A 1280 x 720 window size without a window, and an empty font cache at the end.
class Fonts : public ::testing::Test
{
protected:
   // Populating the configuration before init gives the windowing manager a 720-pixel height
   // without a window, and heights in window units are measured against it. The media argument
   // supplies the fonts folder.
   void SetUp() override
   {
      ManagerEnvironmentConfiguration::populateFromCommandLineArguments(
         { "{createwindow=0}", "{width=1280}", "{height=720}", NyraTest::sharedMediaArg() } );
      ManagerWindowing::init();
   }
   // Emptying the cache after each test means every test starts with no records and a fresh size
   // and path order.
   void TearDown() override { ManagerFont::shutdown(); }

   static std::string defaultFontPath()
   {
      // The default font is the file named by the configuration variable defaultfont, inside the
      // media root's fonts folder.
      return ManagerEnvironmentConfiguration::getSMM() + "fonts/" +
             ManagerEnvironmentConfiguration::getVariableValue( "defaultfont" );
   }
};

// The glyph hooks of each font class, recording the line and the vertical
// offset of the matrix each line starts at (the model-view matrix for Font21,
// the given matrix for Font40, which the recorder also moves to show that the
// next line does not start where this one ended).
struct PrintedLine
{
   std::string line;
   // The y translation, which is index 13 of the column-major matrix, at the moment the hook ran.
   float y;
};

class RecordingFont21 : public Font21
{
public:
   using Font21::Font21;
   std::vector< PrintedLine > printed;

protected:
   // Overrides the per-line glyph hook so nothing is drawn. It reads back the fixed-function
   // model-view matrix because Font21 places each line there.
   void printUncachedString( const std::string& line, const Camera&, FONT_ORIENTATION, FONT_JUSTIFICATION,
                             float ) override
   {
      GLfloat mv[16];
      glGetFloatv( GL_MODELVIEW_MATRIX, mv );
      printed.push_back( { line, mv[13] } );
   }
};

class RecordingFont40 : public Font40
{
public:
   using Font40::Font40;
   std::vector< PrintedLine > printed;

protected:
   // Font40 passes each line's matrix by reference, so the move below reaches the caller's matrix.
   void printUncachedString( const std::string& line, Mat4& m, const Camera&, FONT_ORIENTATION, FONT_JUSTIFICATION,
                             float ) override
   {
      printed.push_back( { line, m[13] } );
      m = m.translate( Vector( 5, 5, 0 ) ); // a pen advance
   }
};

// Returns the cached record of the default font at `size`. The Font object is deleted, but the
// record stays in the manager's cache until ManagerFont::shutdown, as the record count checked
// after reloading shows.
FontDataShared* recordOf( size_t size )
{
   Font* f = ManagerFont::loadFont( "", size );
   FontDataShared* d = f->getDataShared();
   delete f;
   return d;
}

} // namespace

// ---- Cache ---------------------------------------------------------------------------------

TEST_F( Fonts, CacheSharesOneRecordPerPathAndSizeAndOrdersBySize )
{
   // The empty path and the explicit default path at 18 should share one record, while the two
   // nonexistent paths differ only by a doubled slash.
   std::unique_ptr< Font > a( ManagerFont::loadFont( "", 18 ) );
   std::unique_ptr< Font > b( ManagerFont::loadFont( defaultFontPath(), 18 ) );
   std::unique_ptr< Font > c( ManagerFont::loadFont( defaultFontPath(), 12 ) );
   std::unique_ptr< Font > d( ManagerFont::loadFont( "/nonexistent/other.ttf", 12 ) );
   std::unique_ptr< Font > e( ManagerFont::loadFont( "/nonexistent//other.ttf", 12 ) );

   EXPECT_NE( a.get(), b.get() ) << "a font object per call";
   EXPECT_EQ( a->getDataShared(), b->getDataShared() ) << "the empty path is the default font";
   EXPECT_EQ( a->getDataShared()->getFontPath(), defaultFontPath() );
   EXPECT_THAT( defaultFontPath(), ::testing::EndsWith( "fonts/cour.ttf" ) );
   EXPECT_NE( c->getDataShared(), a->getDataShared() );
   EXPECT_NE( d->getDataShared(), e->getDataShared() ) << "paths are not normalised";
   EXPECT_NE( dynamic_cast< Font21* >( a.get() ), nullptr ) << "no 3.2 context: the fixed-function font";

   std::vector< std::pair< size_t, std::string > > order;
   // getFonts lists the records by size first, then by path.
   for( const FontDataShared* r : ManagerFont::getFonts() )
      order.emplace_back( r->getFontSize(), r->getFontPath() );
   // Equal sizes order by path bytes; where the media root falls among the
   // other two depends on the checkout's location.
   std::vector< std::pair< size_t, std::string > > expected = { { 12, "/nonexistent//other.ttf" },
                                                                { 12, "/nonexistent/other.ttf" },
                                                                { 12, defaultFontPath() } };
   // Sorting the expected pairs the same way reproduces the order of the three size-12 records,
   // wherever the media root lies.
   std::sort( expected.begin(), expected.end() );
   // The lone size-18 record comes last because size orders first.
   expected.emplace_back( 18, defaultFontPath() );
   EXPECT_EQ( order, expected );

   // Shutdown empties the cache and init does not refill it, so the next load creates a new
   // record.
   ManagerFont::shutdown();
   EXPECT_TRUE( ManagerFont::getFonts().empty() );
   ManagerFont::init();
   EXPECT_TRUE( ManagerFont::getFonts().empty() );
   EXPECT_EQ( recordOf( 18 )->getFontSize(), 18u ) << "a fresh record after the cache was emptied";
   EXPECT_EQ( ManagerFont::getFonts().size(), 1u );
}

TEST_F( Fonts, TheManagerShutDownEmptiesTheCache )
{
   delete ManagerFont::loadFont( "", 18 );
   ASSERT_EQ( ManagerFont::getFonts().size(), 1u );
   // Shutting down all managers reaches the font manager too.
   ManagerController::shutdown_Managers();
   EXPECT_TRUE( ManagerFont::getFonts().empty() );
}

// ---- Measures and lines --------------------------------------------------------------------

TEST_F( Fonts, HeightsFollowLinesSizeAndWindowHeightAndWidthsAreZero )
{
   struct Case
   {
      size_t size;
      std::string text;
      float height;
   };
   // Every line counts, including an empty one, so the empty string is one line and a trailing
   // newline adds another. The line height scales with size, so three lines at 36 are six lines at
   // 18.
   const std::vector< Case > cases = {
      { 18, "a", LineOf18 },
      { 18, "", LineOf18 },
      { 18, "a\nb", 2 * LineOf18 },
      { 18, "a\n", 2 * LineOf18 },
      { 18, "\n\n", 3 * LineOf18 },
      { 36, "a\nb\nc", 3 * 2 * LineOf18 },
      { 9, "a", LineOf18 / 2 },
   };
   for( const Case& c : cases )
   {
      std::unique_ptr< Font > f( ManagerFont::loadFont( "", c.size ) );
      EXPECT_NEAR( f->getHeightOfString( c.text ), c.height, 1e-6 ) << c.size << " '" << c.text << "'";
      EXPECT_EQ( f->getWidthOfString( c.text ), 0.0f ) << "no glyph back end";
   }
   std::unique_ptr< Font > big( ManagerFont::loadFont( "", 36 ) );
   // Absolute values pin the line height itself: 6 * 31 / 720 = 0.25833 here, and 31 / 720 =
   // 0.04306 for one line at 18.
   EXPECT_NEAR( big->getHeightOfString( "a\nb\nc" ), 0.2583f, 1e-4 );
   std::unique_ptr< Font > one( ManagerFont::loadFont( "", 18 ) );
   EXPECT_NEAR( one->getHeightOfString( "a" ), 0.04306f, 1e-5 );
}

TEST( FontLines, SplitAtEveryNewline )
{
   struct Case
   {
      std::string text;
      std::vector< std::string > lines;
   };
   // Empty pieces are kept, so in every case here n newlines give n + 1 lines, whether they are
   // leading, trailing or consecutive.
   const std::vector< Case > cases = {
      { "", { "" } },
      { "a", { "a" } },
      { "a\nb", { "a", "b" } },
      { "a\n", { "a", "" } },
      { "\n\n", { "", "", "" } },
      { "ab\n\ncd", { "ab", "", "cd" } },
   };
   for( const Case& c : cases )
      EXPECT_EQ( Font::splitLines( c.text ), c.lines ) << "'" << c.text << "'";
}

// ---- Font40 without a context --------------------------------------------------------------

TEST_F( Fonts, Font40WithoutItsShaderKeepsNullUniformsAndMakesNoGLObjects )
{
   // Without a GL context the text shader cannot be built and construction prints a warning.
   // Capturing stdout lets the test check its text.
   testing::internal::CaptureStdout();
   Font40 f( recordOf( 18 ) );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( "WARNING: " ) );
   EXPECT_THAT( out, HasSubstr( "the text shader could not be built; this font has no program and no GL objects" ) );
   EXPECT_EQ( f.getShader(), nullptr );
   // Every GL object name and attribute location keeps the same unset value when there is no
   // program.
   for( GLuint name : { f.getVAO(), f.getVertexLocation(), f.getTextureLocation(), f.getVertexBuffer(),
                        f.getTextureBuffer(), f.getIndexBuffer() } )
      EXPECT_EQ( name, 4294967295u );
   EXPECT_FALSE( f.isUsingFragDepth() );
   EXPECT_FLOAT_EQ( f.getFragDepth(), 0.01f );
   f.setFragDepth( 0.5f ); // stores only
   f.isUsingFragDepth( true );
   EXPECT_FLOAT_EQ( f.getFragDepth(), 0.5f );
   EXPECT_TRUE( f.isUsingFragDepth() );
}

TEST_F( Fonts, Font40AnchorsMoveItsMatrixVerticallyOnly )
{
   testing::internal::CaptureStdout();
   // The construction warning is captured only so it stays out of the test output.
   Font40 f( recordOf( 18 ) );
   testing::internal::GetCapturedStdout();
   const std::string text = "a\nb"; // two lines: h = 2 lines
   // Vertical anchors move by half the height of the two-line block. Horizontal anchors move
   // nothing, because widths are zero without glyphs.
   const float h = 2 * LineOf18;
   struct Case
   {
      FONT_ORIENTATION o;
      float dy;
   };
   // Top anchors move down by h / 2 and bottom anchors up by h / 2 along the matrix's own y axis.
   // The corner anchors behave like their vertical part alone.
   const std::vector< Case > cases = {
      { foCENTER, 0 },         { foLEFT, 0 },          { foRIGHT, 0 },
      { foTOP, -h / 2 },       { foBOTTOM, h / 2 },    { foLEFT_TOP, -h / 2 },
      { foRIGHT_TOP, -h / 2 }, { foLEFT_BOTTOM, h / 2 }, { foRIGHT_BOTTOM, h / 2 },
   };
   for( const Case& c : cases )
   {
      // A rotated matrix: the move is along the matrix's own axes.
      Mat4 m;
      // These four entries rotate 90 degrees about z, so the matrix's own y axis points along
      // world -x, while m[12] and m[13] hold the start translation.
      m[0] = 0, m[1] = 1, m[4] = -1, m[5] = 0; // 90 degrees about z
      m[12] = 0.25f, m[13] = 0.5f;
      f.adjustForWidthOrientation( text, c.o, m );
      f.adjustForHeightOrientation( text, c.o, m );
      // Example: foTOP has dy = -h / 2, about -0.04306, so m[12] becomes 0.25 + 0.04306, about
      // 0.29306, while m[13] stays at 0.5.
      EXPECT_NEAR( m[12], 0.25f - c.dy, 1e-6 ) << int( c.o ) << ": own y is world -x";
      EXPECT_NEAR( m[13], 0.5f, 1e-6 ) << int( c.o ) << ": widths are 0";
   }
}

// ---- GL contexts ---------------------------------------------------------------------------

TEST( FontGL, Font21OnCompatibility21MakesItsUniformsAndPrintsLineByLine )
{
   // Needs a 2.1 compatibility window. The width and height arguments keep window units based on
   // 720 pixels, so the line height matches LineOf18.
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false,
                           { NyraTest::sharedMediaArg(), "{width=1280}", "{height=720}" } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   std::unique_ptr< Font > plain( ManagerFont::loadFont( "", 18 ) );
   auto* f21 = dynamic_cast< Font21* >( plain.get() );
   ASSERT_NE( f21, nullptr ) << "a 2.1 context: the fixed-function font";
   ASSERT_NE( f21->getShader(), nullptr ) << "the emboldening shader of the media root";
   ASSERT_NE( f21->getModifierUniform(), nullptr );
   const GLuint program = f21->getShader()->getHandle();
   // v starts at -1, so a read that writes nothing cannot pass for a stored value.
   auto uniformF = [&]( const char* name ) {
      GLfloat v = -1;
      glGetUniformfv( program, glGetUniformLocation( program, name ), &v );
      return v;
   };
   EXPECT_FLOAT_EQ( uniformF( "modifier" ), 1.0f );
   EXPECT_FLOAT_EQ( uniformF( "fragDepth" ), 0.01f );
   EXPECT_FLOAT_EQ( uniformF( "useFradeDepth" ), 0.0f );
   // The setters of Font21 reach the program's uniforms, as the next two reads show.
   f21->setEmboldeningCoefficient( 2.5f );
   f21->isUsingFragDepth( true );
   EXPECT_FLOAT_EQ( uniformF( "modifier" ), 2.5f );
   EXPECT_FLOAT_EQ( uniformF( "useFradeDepth" ), 1.0f );

   // Anchors move the model-view matrix.
   const float h = 2 * LineOf18;
   const std::vector< std::pair< FONT_ORIENTATION, float > > anchors = {
      { foCENTER, 0 },          { foLEFT, 0 },           { foRIGHT, 0 },
      { foTOP, -h / 2 },        { foBOTTOM, h / 2 },     { foLEFT_TOP, -h / 2 },
      { foRIGHT_TOP, -h / 2 },  { foLEFT_BOTTOM, h / 2 }, { foRIGHT_BOTTOM, h / 2 },
   };
   // Font21 anchors by translating the current model-view matrix, so each case starts from
   // identity.
   glMatrixMode( GL_MODELVIEW );
   for( const auto& [o, dy] : anchors )
   {
      glLoadIdentity();
      Mat4 untouched;
      f21->adjustForWidthOrientation( "a\nb", o, untouched );
      f21->adjustForHeightOrientation( "a\nb", o, untouched );
      GLfloat mv[16];
      glGetFloatv( GL_MODELVIEW_MATRIX, mv );
      EXPECT_NEAR( mv[12], 0, 1e-6 ) << int( o );
      EXPECT_NEAR( mv[13], dy, 1e-6 ) << int( o );
      EXPECT_EQ( untouched, Mat4() ) << "the matrix argument is not used";
   }

   // Lines start a line apart; empty lines only move; the model-view matrix comes back.
   RecordingFont21 rec( plain->getDataShared() );
   NyraTest::FixedCamera cam;
   glLoadIdentity();
   rec.print( "a\nb\nc\nd", Mat4(), cam, foCENTER, false, qoXY, fjLEFT );
   // With four centred lines of height L, the first line starts at 4L/2 - L/2 = 1.5L, about
   // 0.0646, and each later line starts one L lower.
   const float top = 4 * LineOf18 / 2 - LineOf18 / 2;
   ASSERT_EQ( rec.printed.size(), 4u );
   for( size_t i = 0; i < 4; ++i )
   {
      EXPECT_EQ( rec.printed[i].line, std::string( 1, char( 'a' + i ) ) );
      EXPECT_NEAR( rec.printed[i].y, top - float( i ) * LineOf18, 1e-6 ) << i;
   }
   rec.printed.clear();
   rec.print( "a\n\nc", Mat4(), cam, foTOP, true, qoXY, fjLEFT ); // no string cache: the direct path
   // foTOP moves the three-line block down by 1.5L, so a starts at 1.5L - L/2 - 1.5L = -L/2. The
   // empty middle line is not printed but still advances, so c is 2L lower.
   const float top3 = 3 * LineOf18 / 2 - LineOf18 / 2 - 3 * LineOf18 / 2;
   ASSERT_EQ( rec.printed.size(), 2u );
   EXPECT_NEAR( rec.printed[0].y, top3, 1e-6 );
   EXPECT_NEAR( rec.printed[1].y, top3 - 2 * LineOf18, 1e-6 );
   rec.printed.clear();
   // The empty string is a single empty line, which prints nothing.
   rec.print( "", Mat4(), cam, foCENTER, false, qoXY, fjLEFT );
   EXPECT_TRUE( rec.printed.empty() );
   GLfloat mv[16];
   glGetFloatv( GL_MODELVIEW_MATRIX, mv );
   EXPECT_EQ( Mat4( mv ), Mat4() ) << "the model-view matrix is restored";
   EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u );
   // The font is deleted before ManagerFont::shutdown, the order every GL test in this file keeps.
   plain.reset();
   ManagerFont::shutdown();
}

TEST( FontGL, Font21WithoutTheEmboldeningShaderOnlyStoresItsSettings )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false,
                           { NyraTest::sharedMediaArg(), "{width=1280}", "{height=720}" } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTempDir empty;
   // Pointing the media root at an empty directory leaves no emboldening shader to load.
   ManagerEnvironmentConfiguration::populateFromCommandLineArguments(
      { "{sharedmultimediapath=" + empty.path().string() + "/}" } );
   testing::internal::CaptureStdout();
   std::unique_ptr< Font > f( ManagerFont::loadFont( "", 18 ) );
   testing::internal::GetCapturedStdout();
   auto* f21 = dynamic_cast< Font21* >( f.get() );
   ASSERT_NE( f21, nullptr );
   EXPECT_EQ( f21->getShader(), nullptr );
   EXPECT_EQ( f21->getModifierUniform(), nullptr );
   // With no program, these setters only store their values. The getters return them, and no GL
   // error is raised.
   f21->setEmboldeningCoefficient( 3 );
   f21->setFragDepth( 0.25f );
   f21->isUsingFragDepth( true );
   EXPECT_FLOAT_EQ( f21->getEmboldeningCoefficient(), 3 );
   EXPECT_FLOAT_EQ( f21->getFragDepth(), 0.25f );
   EXPECT_TRUE( f21->isUsingFragDepth() );
   EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u );
   f.reset();
   ManagerFont::shutdown();
}

TEST( FontGL, Font40On33CoreMakesNoGLObjects )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   std::unique_ptr< Font > f( ManagerFont::loadFont( "", 18 ) );
   auto* f40 = dynamic_cast< Font40* >( f.get() );
   ASSERT_NE( f40, nullptr ) << "3.2 or newer: the matrix-based font";
   EXPECT_NE( f40->getFontShader(), nullptr );
   EXPECT_EQ( f40->getShader(), f40->getFontShader() );
   // On 3.3 core the shader exists, but the vertex array and buffers are not made, so every name
   // stays unset.
   for( GLuint name : { f40->getVAO(), f40->getVertexLocation(), f40->getTextureLocation(), f40->getVertexBuffer(),
                        f40->getTextureBuffer(), f40->getIndexBuffer() } )
      EXPECT_EQ( name, 4294967295u );
   ASSERT_EQ( f40->getShader()->getUniforms()->size(), 6u ) << "the text shader's four, then the font's two";
   EXPECT_EQ( f40->getShader()->getUniforms()->at( 4 )->getName(), "useFradeDepth" );
   EXPECT_EQ( f40->getShader()->getUniforms()->at( 5 )->getName(), "fragDepth" );
   f.reset();
   EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u );
   ManagerFont::shutdown();
}

TEST( FontGL, Font40On45CoreMakesItsVertexArrayAndPrintsLineByLine )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core45, false,
                           { NyraTest::sharedMediaArg(), "{width=1280}", "{height=720}" } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   std::unique_ptr< Font > f( ManagerFont::loadFont( "", 18 ) );
   auto* f40 = dynamic_cast< Font40* >( f.get() );
   ASSERT_NE( f40, nullptr );
   // On 4.5 core the font makes a vertex array and three buffers, and takes its attribute
   // locations from the program.
   EXPECT_TRUE( glIsVertexArray( f40->getVAO() ) );
   for( GLuint b : { f40->getVertexBuffer(), f40->getTextureBuffer(), f40->getIndexBuffer() } )
      EXPECT_TRUE( glIsBuffer( b ) ) << b;
   const GLuint program = f40->getShader()->getHandle();
   EXPECT_EQ( f40->getVertexLocation(), static_cast< GLuint >( glGetAttribLocation( program, "VertexPosition" ) ) );
   EXPECT_EQ( f40->getTextureLocation(), static_cast< GLuint >( glGetAttribLocation( program, "VertexTexCoord" ) ) );

   // The index buffer is bound to GL_ARRAY_BUFFER only to read its bytes back.
   glBindBuffer( GL_ARRAY_BUFFER, f40->getIndexBuffer() );
   GLint size = 0;
   glGetBufferParameteriv( GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size );
   ASSERT_EQ( size, 6 );
   GLubyte bytes[6] = {};
   glGetBufferSubData( GL_ARRAY_BUFFER, 0, 6, bytes );
   glBindBuffer( GL_ARRAY_BUFFER, 0 );
   // Six byte indices make one quad out of two triangles, 0-1-2 and 2-3-0.
   EXPECT_THAT( bytes, ElementsAre( 0, 1, 2, 2, 3, 0 ) );

   RecordingFont40 rec( f->getDataShared() );
   NyraTest::FixedCamera cam;
   Mat4 at;
   // A start y of 0.5 shows that lines are placed relative to the given matrix.
   at[13] = 0.5f;
   rec.print( "a\nb\nc\nd", at, cam, foCENTER, false, qoXY, fjLEFT );
   // Four centred lines from 0.5 put the first at 0.5 + 1.5L, and each later line one L lower. The
   // recorder's pen advance of 5 does not shift them.
   const float top = 0.5f + 4 * LineOf18 / 2 - LineOf18 / 2;
   ASSERT_EQ( rec.printed.size(), 4u );
   for( size_t i = 0; i < 4; ++i )
      EXPECT_NEAR( rec.printed[i].y, top - float( i ) * LineOf18, 1e-6 ) << i;
   rec.printed.clear();
   // "\na\n" is three lines and only a is drawn. foBOTTOM lifts the block by 1.5L, and a starts
   // one L below where the first line would.
   rec.print( "\na\n", at, cam, foBOTTOM, false, qoXY, fjLEFT );
   ASSERT_EQ( rec.printed.size(), 1u ) << "empty lines only move";
   // The terms give 0.5 + 1.5L - 0.5L + 1.5L - L = 0.5 + 1.5L, about 0.5646.
   EXPECT_NEAR( rec.printed[0].y, 0.5f + 3 * LineOf18 / 2 - LineOf18 / 2 + 3 * LineOf18 / 2 - LineOf18, 1e-6 );
   EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u );
   f.reset();
   ManagerFont::shutdown();
}

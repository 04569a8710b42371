// The overlay text: the kind's model in the given font file and size, its
// measures and font changes (no GL needed), and on 2.1 compatibility and 3.3
// core contexts where and how it prints: line by line at its anchor in the
// screen's unit square, whatever the scene's matrices, with the depth test off
// and in its colour, leaving the GL state as it found it.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CameraTestUtil.h"
#include "Font21.h"
#include "Font40.h"
#include "ManagerFont.h"
#include "ManagerShader.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestUtil.h"
#include "WOOverlayString.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;
using NyraTest::quietly;

namespace
{

// One printed line: its text, the anchor's x and y in the unit square, and
// whether the depth test was on.
struct Printed
{
   std::string line;
   float x, y;
   bool depthTest;
};

// The glyph hooks record what they receive (the model-view matrix for the
// fixed-function font, the given matrix for the 3.2+ font).
class RecordingFont21 : public Font21
{
public:
   using Font21::Font21;
   std::vector< Printed > printed;
   std::array< GLfloat, 16 > projection{};
   std::array< GLfloat, 4 > colour{};

protected:
   void printUncachedString( const std::string& line, const Camera&, FONT_ORIENTATION, FONT_JUSTIFICATION,
                             float ) override
   {
      GLfloat mv[16];
      glGetFloatv( GL_MODELVIEW_MATRIX, mv );
      glGetFloatv( GL_PROJECTION_MATRIX, projection.data() );
      glGetFloatv( GL_CURRENT_COLOR, colour.data() );
      printed.push_back( { line, mv[12], mv[13], glIsEnabled( GL_DEPTH_TEST ) == GL_TRUE } );
   }
};

class RecordingFont40 : public Font40
{
public:
   using Font40::Font40;
   std::vector< Printed > printed;

protected:
   void printUncachedString( const std::string& line, Mat4& m, const Camera&, FONT_ORIENTATION, FONT_JUSTIFICATION,
                             float ) override
   {
      printed.push_back( { line, m[12], m[13], glIsEnabled( GL_DEPTH_TEST ) == GL_TRUE } );
   }
};

FontDataShared* defaultRecord( size_t size )
{
   std::unique_ptr< Font > f( ManagerFont::loadFont( "", size ) );
   return f->getDataShared();
}

// Where the two lines of "a\nb" start for each anchor of the text at (x, y):
// lines of height h, the block 2h high.
struct AnchorCase
{
   FONT_ORIENTATION orientation;
   float aAbove, bAbove; // each line's offset from y, in line heights
};
const AnchorCase kAnchors[] = {
   { foCENTER, 0.5f, -0.5f },
   { foLEFT_TOP, -0.5f, -1.5f },   // the text hangs below its anchor
   { foRIGHT_BOTTOM, 1.5f, 0.5f }, // the text stands on its anchor
};

template< typename RecordingFont >
void expectLinesAtTheirAnchor( MGLOverlayString& s, RecordingFont* rec, const Camera& cam,
                               const std::function< void() >& checkDuringPrint = {} )
{
   const float h = rec->getHeightOfString( "a" );
   ASSERT_GT( h, 0.0f );
   s.setText( "a\nb" );
   s.setPosition( Vector( 0.2f, 0.7f, 0 ) );
   for( const AnchorCase& c : kAnchors )
   {
      rec->printed.clear();
      s.setFontOrientation( c.orientation );
      s.render( cam );
      ASSERT_EQ( rec->printed.size(), 2u ) << int( c.orientation );
      const float want[2] = { 0.7f + c.aAbove * h, 0.7f + c.bAbove * h };
      for( size_t i = 0; i < 2; ++i )
      {
         EXPECT_EQ( rec->printed[i].line, i == 0 ? "a" : "b" );
         EXPECT_NEAR( rec->printed[i].x, 0.2f, 1e-6 ) << int( c.orientation ) << " line " << i;
         EXPECT_NEAR( rec->printed[i].y, want[i], 1e-6 ) << int( c.orientation ) << " line " << i;
         EXPECT_FALSE( rec->printed[i].depthTest ) << "drawn over the scene";
      }
      if( checkDuringPrint )
         checkDuringPrint();
   }
   rec->printed.clear();
   s.setText( "" );
   s.render( cam );
   EXPECT_TRUE( rec->printed.empty() ) << "an empty text prints nothing";
}

} // namespace

TEST( WOOverlayString, TheTextModelHoldsItsTextInTheGivenFontFileAndSize )
{
   NyraTest::startWindowless( 1280, 720 );
   struct Case
   {
      std::string path;
      size_t size;
      std::string text;
      float lines;
   };
   const Case cases[] = {
      { "/fonts/a.ttf", 24, "Paused\nPress P", 2 },
      { "", 18, "Ready", 1 },
   };
   for( const Case& c : cases )
   {
      WOOverlayString* wo = WOOverlayString::New( c.text, c.path, c.size );
      MGLOverlayString* m = wo->getOverlayModel();
      ASSERT_EQ( static_cast< Model* >( m ), wo->getModel() );
      EXPECT_EQ( m->getText(), c.text );
      EXPECT_EQ( m->getFontPath(), c.path );
      EXPECT_EQ( m->getFontSize(), c.size );
      const std::string record = m->getFont()->getDataShared()->getFontPath();
      if( c.path.empty() )
         EXPECT_NE( record.find( "fonts/" ), std::string::npos ) << "the default font: " << record;
      else
         EXPECT_EQ( record, c.path );
      EXPECT_EQ( m->getFont()->getDataShared()->getFontSize(), c.size );
      EXPECT_EQ( wo->getPosition(), Vector( 0.5f, 0.5f, 0 ) ) << "the middle of the screen";
      EXPECT_NEAR( m->getHeight(), c.lines * ( float( c.size ) / 18.0f ) * 31.0f / 720.0f, 1e-6 );
      EXPECT_EQ( m->getWidth(), 0.0f ) << "no glyph back end";
      delete wo;
   }
}

TEST( WOOverlayString, AnotherFontReplacesTheCurrentOneAndANullFontIsRefused )
{
   NyraTest::startWindowless( 1280, 720 );
   WOOverlayString* wo = WOOverlayString::New( "x", "/fonts/a.ttf", 24 );
   MGLOverlayString* m = wo->getOverlayModel();
   m->setFont( "/fonts/b.ttf", 12 );
   EXPECT_EQ( m->getFontPath(), "/fonts/b.ttf" );
   EXPECT_EQ( m->getFontSize(), 12u );
   EXPECT_EQ( m->getFont()->getDataShared()->getFontPath(), "/fonts/b.ttf" );
   EXPECT_EQ( m->getFont()->getDataShared()->getFontSize(), 12u );

   Font* kept = m->getFont();
   testing::internal::CaptureStdout();
   m->setFont( static_cast< Font* >( nullptr ) );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( out.rfind( "WARNING: ", 0 ), 0u ) << out;
   EXPECT_EQ( m->getFont(), kept );
   m->setFont( kept );
   EXPECT_EQ( m->getFont(), kept ) << "its own font is kept, not deleted";
   delete wo;
}

TEST( WOOverlayStringGL, OnACompatibilityContextPrintsInTheUnitSquareOverTheScene )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::FixedCamera cam;
   WOOverlayString* wo = quietly( [] { return WOOverlayString::New( "", "", 18 ); } );
   MGLOverlayString* m = wo->getOverlayModel();
   auto* rec = quietly( [] { return new RecordingFont21( defaultRecord( 18 ) ); } );
   m->setFont( rec );
   m->setColor( nyraColor4ub( 51, 204, 102, 255 ) );

   // The scene's own matrices and depth test, which the text must neither use nor change.
   glMatrixMode( GL_PROJECTION );
   glLoadIdentity();
   glFrustum( -1, 1, -1, 1, 1, 100 );
   glMatrixMode( GL_MODELVIEW );
   glLoadIdentity();
   glTranslatef( 3, 3, -7 );
   glEnable( GL_DEPTH_TEST );
   while( glGetError() != GL_NO_ERROR )
   {
   }

   expectLinesAtTheirAnchor( *m, rec, cam, [&] {
      const std::array< GLfloat, 16 > ortho01 = { 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1 };
      for( size_t i = 0; i < 16; ++i )
         EXPECT_NEAR( rec->projection[i], ortho01[i], 1e-6 ) << "the unit square, entry " << i;
      EXPECT_NEAR( rec->colour[0], 0.2f, 1e-6 );
      EXPECT_NEAR( rec->colour[1], 0.8f, 1e-6 );
      EXPECT_NEAR( rec->colour[2], 0.4f, 1e-6 );
      GLfloat p[16], mv[16];
      glGetFloatv( GL_PROJECTION_MATRIX, p );
      glGetFloatv( GL_MODELVIEW_MATRIX, mv );
      EXPECT_EQ( p[0], 1.0f ) << "the scene's projection is back";
      EXPECT_EQ( mv[12], 3.0f ) << "the scene's model-view is back";
      GLint mode = 0, depth = 0;
      glGetIntegerv( GL_MATRIX_MODE, &mode );
      EXPECT_EQ( mode, GL_MODELVIEW );
      glGetIntegerv( GL_PROJECTION_STACK_DEPTH, &depth );
      EXPECT_EQ( depth, 1 );
      EXPECT_TRUE( glIsEnabled( GL_DEPTH_TEST ) ) << "the depth test is back on";
   } );

   // Not picked.
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT );
   m->renderSelection( cam, 255, 255, 255 );
   const auto [r, g, b] = pixelAt< 3 >( 64, 168 );
   EXPECT_EQ( r + g + b, 0 );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   delete wo;
}

TEST( WOOverlayStringGL, OnACoreContextHandsTheAnchoredMatrixAndColourToTheFont )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   quietly( [] { ManagerShader::init(); } );
   NyraTest::FixedCamera cam;
   WOOverlayString* wo = quietly( [] { return WOOverlayString::New( "", "", 18 ); } );
   MGLOverlayString* m = wo->getOverlayModel();
   auto* rec = quietly( [] { return new RecordingFont40( defaultRecord( 18 ) ); } );
   m->setFont( rec );
   m->setColor( nyraColor4ub( 51, 204, 102, 255 ) );
   glEnable( GL_DEPTH_TEST );
   while( glGetError() != GL_NO_ERROR )
   {
   }
   expectLinesAtTheirAnchor( *m, rec, cam, [&] {
      EXPECT_TRUE( glIsEnabled( GL_DEPTH_TEST ) ) << "the depth test is back on";
      ASSERT_FALSE( m->getSkins().empty() );
      EXPECT_EQ( nyraColor4ub( m->getSkin( 0 ).getColor() ), nyraColor4ub( 51, 204, 102, 255 ) );
   } );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   delete wo;
}

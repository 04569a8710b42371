// Text labels: the label every widget gets below GL 3.2 (WOGUILabel21 with
// its text model MGLGUIString), the text setters of the widget base, the
// label-less 3.2+ path (WOGUILabel), and, on real contexts, that a label
// draws nothing without a glyph back end while its clip region is 0 wide.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <GL/glew.h>

#include "Font21.h"
#include "MGLGUIString.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerFont.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"
#include "WOGUI.h"
#include "WOGUILabel21.h"
#include "WOGUIRoot.h"
#include "WidgetTestUtil.h"
#include "WorldContainer.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using ::testing::HasSubstr;
using ::testing::Not;

namespace
{

// One line of 18-point text is 31 pixels high in the 720-pixel window. Three lines give 3 * 31 /
// 720 ≈ 0.1292, the height expected below.
constexpr float LineOf18 = 31.0f / 720.0f;

// Only the end of the warning is compared; the part before the colon is not checked.
const char* const LabelWarningTail = ": NYRA_CONFIG_USE_FREE_TYPE_GL_FONTS is *NOT* defined,\n"
                                     "cannot create a non null WOGUILabel (because model will be null)... Returning "
                                     "NULL, Do *NOT*\naccess this nullptr or you will invoke UB!\n";

// Widgets without a GL context (so below 3.2: every widget gets a
// WOGUILabel21) in a 1280 x 720 window size, with a world list and its root.
class Labels : public ::testing::Test
{
protected:
   // With createwindow=0 there is no GL context, so every widget takes the below-3.2 path. The
   // 1280 x 720 size makes pixel (640, 360) the window centre.
   void SetUp() override
   {
      ManagerEnvironmentConfiguration::populateFromCommandLineArguments(
         { "{createwindow=0}", "{width=1280}", "{height=720}", NyraTest::sharedMediaArg() } );
      ManagerWindowing::init();
      ManagerTex::init();
      fbo = std::make_unique< NyraTest::ScopedFBOSupport >();
      testing::internal::CaptureStdout();
      scopedWorld = std::make_unique< NyraTest::ScopedTestWorld >();
      // The world's creation output is discarded, as in the helpers below.
      testing::internal::GetCapturedStdout();
   }
   void TearDown() override
   {
      // Releases in the reverse of SetUp's order: first the world, then the frame buffer object
      // support made before it.
      scopedWorld.reset();
      fbo.reset();
   }

   static WorldContainer& world() { return *NyraTest::testGLView().getWorldContainer(); }

   // A top-level widget centred at (x, y), made quietly.
   static WOGUI* widget( float w, float h, float x = 0.5f, float y = 0.5f )
   {
      testing::internal::CaptureStdout();
      WOGUI* g = WOGUI::New( nullptr, w, h, "" );
      testing::internal::GetCapturedStdout();
      world().push_back( g );
      g->setPosition( Vector( x, y, 0 ) );
      return g;
   }
   // Relies on the widget's label being a WOGUILabel21, which holds in this fixture because there
   // is no context of 3.2 or newer.
   static WOGUILabel21& label( WOGUI* g ) { return *dynamic_cast< WOGUILabel21* >( g->getText() ); }
   static MGLGUIString& text( WOGUI* g ) { return *label( g ).getModelString(); }

private:
   std::unique_ptr< NyraTest::ScopedFBOSupport > fbo;
   std::unique_ptr< NyraTest::ScopedTestWorld > scopedWorld;
};

// A label of the 3.2+ class made directly (New yields none), to show its operations are empty.
class BareLabel : public WOGUILabel
{
public:
   // A null parent is passed straight to the 3.2+ label's constructor, bypassing WOGUILabel::New.
   BareLabel() : WOGUILabel( nullptr ) {}
};

} // namespace

TEST_F( Labels, AWidgetGetsACentredUnfocusableLabelProxiedToIt )
{
   // The global string count lets the creation and destruction messages be checked by number. One
   // widget adds one string, and deleting it restores the count.
   const int before = MGLGUIString::getStringCount();
   testing::internal::CaptureStdout();
   WOGUI* g = WOGUI::New( nullptr, 0.4f, 0.2f, "" );
   const std::string made = testing::internal::GetCapturedStdout();
   EXPECT_THAT( made, HasSubstr( "Creating string" + std::to_string( before + 1 ) + "\n" ) );
   ASSERT_NE( dynamic_cast< WOGUILabel21* >( g->getText() ), nullptr ) << "below 3.2 the fixed-function label";
   WOGUILabel21& l = label( g );
   ASSERT_EQ( g->getChildren().size(), 1u );
   EXPECT_EQ( g->getChildren()[0], &l );
   EXPECT_EQ( l.getText(), "" ) << "the text \"Default\" is replaced by the empty text";
   EXPECT_EQ( l.getProxyWOGUI(), g );
   EXPECT_EQ( l.getLabel(), "WOGUILabel WOGUI::text instance" );
   EXPECT_FALSE( l.isFocusable() );
   EXPECT_NE( dynamic_cast< Font21* >( text( g ).getFont() ), nullptr );
   EXPECT_EQ( text( g ).getFont()->getDataShared()->getFontSize(), 18u );
   EXPECT_THAT( text( g ).getFont()->getDataShared()->getFontPath(), ::testing::EndsWith( "fonts/arial.ttf" ) );
   EXPECT_EQ( text( g ).getColor().a, 255 );
   EXPECT_EQ( text( g ).getColor().r + text( g ).getColor().g + text( g ).getColor().b, 0 ) << "opaque black";

   g->setPosition( Vector( 0.25f, 0.75f, 0 ) );
   // Moving the widget moves its label to the new centre. The label's absolute z is 1.
   EXPECT_EQ( l.getPositionAbs(), Vector( 0.25f, 0.75f, 1 ) ) << "the label follows its widget's centre";

   testing::internal::CaptureStdout();
   delete g;
   const std::string gone = testing::internal::GetCapturedStdout();
   EXPECT_THAT( gone, HasSubstr( "MGLGUIString destructor" + std::to_string( before ) + "\n" ) );
   EXPECT_EQ( MGLGUIString::getStringCount(), before );
}

TEST_F( Labels, ALabelMadeDirectlyStartsWithDefault )
{
   WOGUI* g = widget( 0.4f, 0.2f );
   testing::internal::CaptureStdout();
   WOGUILabel21* l = WOGUILabel21::New( g );
   testing::internal::GetCapturedStdout();
   EXPECT_EQ( l->getText(), "Default" );
   EXPECT_EQ( l->getPositionAbs(), Vector( 0.5f, 0.5f, 1 ) ) << "the parent's centre";
   testing::internal::CaptureStdout();
   delete l;
   testing::internal::GetCapturedStdout();
}

TEST_F( Labels, TextSettersReachTheLabelAndTheTextIsMeasured )
{
   WOGUI* g = widget( 0.5f, 0.25f );
   MGLGUIString& t = text( g );

   g->setText( "a\nb\nc" );
   EXPECT_EQ( label( g ).getText(), "a\nb\nc" );
   // Three lines of 18-point text give three times LineOf18.
   EXPECT_NEAR( label( g ).getCurrentStringHeight(), 3 * LineOf18, 1e-6 );
   EXPECT_NEAR( t.getHeightAbs(), 0.1292f, 1e-4 );
   EXPECT_EQ( t.getWidthAbs(), 0.0f );
   EXPECT_EQ( label( g ).getWidthGUI(), 0.0f ) << "the hit rectangle is the text's";
   EXPECT_NEAR( label( g ).getHeightGUI(), 3 * LineOf18, 1e-6 );

   // The label's hit rectangle is 0 wide: only the centre column hits it, and
   // its events go to the widget.
   EXPECT_EQ( g->guiContainsPixel( 640, 360 ), &label( g ) );
   EXPECT_EQ( g->guiContainsPixel( 640, 360 )->getProxyWOGUI(), g );
   // Two pixels right of centre misses the label but is still inside the widget.
   EXPECT_EQ( g->guiContainsPixel( 642, 360 ), g );

   testing::internal::CaptureStdout();
   // A size of 17.9 becomes a 17-point font.
   g->setTextSize( 17.9f );
   EXPECT_EQ( t.getFont()->getDataShared()->getFontSize(), 17u ) << "truncated toward zero";
   g->setTextFont( "/nonexistent/other.ttf" );
   testing::internal::GetCapturedStdout();
   EXPECT_EQ( t.getFont()->getDataShared()->getFontPath(), "/nonexistent/other.ttf" );
   EXPECT_EQ( t.getFont()->getDataShared()->getFontSize(), 17u ) << "a new font keeps the size";
   // Height scales with the font size: 3 * 17 / 18 * 31 / 720 ≈ 0.1220.
   EXPECT_NEAR( t.getHeightAbs(), 3 * 17.0f / 18.0f * LineOf18, 1e-6 ) << "measured again";

   g->setTextColor( nyraColor4ub( 1, 2, 3, 4 ) );
   EXPECT_EQ( t.getColor().r, 1 );
   EXPECT_EQ( t.getColor().a, 4 );
   g->setFontOrientation( foLEFT_TOP );
   EXPECT_EQ( t.getFontOrientation(), foLEFT_TOP );
   g->setFontJustification( fjRIGHT );
   // Asking for right justification leaves the text at fjCENTER.
   EXPECT_EQ( t.getFontJustification(), fjCENTER ) << "the label passes a justification to nothing";
   label( g ).setFontEmboldeningCoefficient( 2 );
   EXPECT_FLOAT_EQ( dynamic_cast< Font21* >( t.getFont() )->getEmboldeningCoefficient(), 2 );
   g->isUsingStencilBufferForMeAndAllMyChildren( true );
   EXPECT_TRUE( t.getFont()->isUsingStencilBuffer() ) << "the flag reaches the label's font";
}

TEST_F( Labels, FontSizesBelowOneOrNotFiniteKeepTheCurrentSize )
{
   WOGUI* g = widget( 0.4f, 0.2f );
   struct Case
   {
      float size;
      size_t want;
      bool warns;
   };
   const float inf = std::numeric_limits< float >::infinity();
   // The first case sets 24, and each rejected size after it must leave 24 in place. The final
   // case shows 1.0 is still accepted. The cases run in order and share one widget.
   const std::vector< Case > cases = {
      { 24.0f, 24, false }, { -1.0f, 24, true }, { 0.0f, 24, true },   { 0.99f, 24, true },
      { std::nanf( "" ), 24, true }, { inf, 24, true }, { -inf, 24, true }, { 1e12f, 24, true },
      { 1.0f, 1, false },
   };
   for( const Case& c : cases )
   {
      testing::internal::CaptureStdout();
      g->setTextSize( c.size );
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ( text( g ).getFont()->getDataShared()->getFontSize(), c.want ) << c.size;
      EXPECT_EQ( out.find( "WARNING: " ) != std::string::npos, c.warns ) << c.size << ": " << out;
      if( c.warns )
      {
         EXPECT_THAT( out, HasSubstr( "; keeping the current size...\n" ) );
      }
   }
}

TEST_F( Labels, TheScaleOfATextThatMeasuresZeroHighIsOne )
{
   WOGUI* g = widget( 0.4f, 0.2f );
   MGLGUIString& t = text( g );
   g->setText( "abc" );
   EXPECT_FLOAT_EQ( t.textScale(), 1.0f );
   testing::internal::CaptureStdout();
   // Sizing the string directly, rather than through the widget, allows a size of 0, which the
   // widget's setter would reject.
   t.setSize( 0 ); // a size-0 font measures every text 0 high
   testing::internal::GetCapturedStdout();
   EXPECT_EQ( t.getHeightAbs(), 0.0f );
   // When the text measures 0 high, the scale falls back to 1 instead of dividing zero by zero.
   EXPECT_FLOAT_EQ( t.textScale(), 1.0f ) << "not 0 / 0";
}

TEST_F( Labels, TheRootAndThe32LabelHaveNoText )
{
   testing::internal::CaptureStdout();
   WOGUIRoot* r = WOGUIRoot::New( nullptr, 1, 1 );
   // WOGUILabel::New returns null and prints the warning whose end is LabelWarningTail.
   WOGUILabel* none = WOGUILabel::New( r );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( none, nullptr );
   EXPECT_EQ( r->getText(), nullptr ) << "the root's label is the 3.2+ one, whatever the version";
   EXPECT_TRUE( r->getChildren().empty() );
   EXPECT_THAT( out, HasSubstr( std::string( "WARNING: " ) ) );
   EXPECT_THAT( out, HasSubstr( LabelWarningTail ) );
   // With no label, the setter has nothing to forward to.
   r->setText( "ignored" ); // no label: nothing happens
   delete r;

   // Every setter called below leaves the bare label unchanged. Its text stays the fixed message,
   // and its height stays 0.
   BareLabel bare;
   EXPECT_FALSE( bare.isFocusable() );
   bare.setText( "x" );
   bare.setColor( nyraColor4ub( 1, 2, 3, 4 ) );
   bare.setColor( 1, 2, 3, 4 );
   bare.setFontPath( "/x.ttf" );
   bare.setFontSize( 12 );
   bare.setFontOrientation( foTOP );
   bare.setFontEmboldeningCoefficient( 2 );
   EXPECT_EQ( bare.getText(), "Preprocessor Definition NYRA_CONFIG_USE_FREE_TYPE_GL_FONTS is not defined, cannot use "
                              "MGLGUIFTGLString...\n" );
   EXPECT_EQ( bare.getCurrentStringHeight(), 0.0f );
   std::vector< std::string > log;
   // RecordingWidget writes each call it receives into log, so an empty log shows the resize never
   // reached the child.
   auto* child = NyraTest::RecordingWidget::New( nullptr, 0.1f, 0.1f, "child", &log );
   bare.getChildren().push_back( child );
   bare.onResizeWindow( 640, 480 );
   EXPECT_TRUE( log.empty() ) << "the 3.2+ label passes no resize on";
}

// ---- GL contexts ---------------------------------------------------------------------------

namespace
{

// Reads the stencil buffer when the widget pass reaches it: a child of a
// label sees the label's region narrowed (or not) below it.
class StencilProbe : public WOGUI
{
public:
   static StencilProbe* New( WOGUI* parent )
   {
      auto* p = new StencilProbe( parent );
      p->onCreate( 0.1f, 0.1f, "" );
      return p;
   }
   // Reads the whole viewport's stencil while the pass is drawing this widget. The values it sees
   // are the ones the ancestors wrote for their regions.
   void render( const Camera& ) override
   {
      GLint vp[4];
      glGetIntegerv( GL_VIEWPORT, vp );
      // The buffer is sized from the current viewport, so it matches whatever area the pass is
      // drawing into.
      seen.assign( static_cast< size_t >( vp[2] * vp[3] ), 0 );
      glReadBuffer( GL_BACK );
      glPixelStorei( GL_PACK_ALIGNMENT, 1 );
      glReadPixels( 0, 0, vp[2], vp[3], GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, seen.data() );
   }
   std::vector< GLubyte > seen;

private:
   explicit StencilProbe( WOGUI* parent ) : WOGUI( parent ) {}
};

std::vector< GLubyte > readBack( GLenum format, int components )
{
   // The fill value 0xEE marks bytes the read did not cover. components is 4 for RGBA and 1 for
   // stencil.
   std::vector< GLubyte > px( static_cast< size_t >( 1280 * 720 * components ), 0xEE );
   glReadBuffer( GL_BACK );
   glPixelStorei( GL_PACK_ALIGNMENT, 1 );
   glReadPixels( 0, 0, 1280, 720, format, GL_UNSIGNED_BYTE, px.data() );
   return px;
}

} // namespace

TEST( LabelGL, A21LabelAddsNoPixelsAndClipsToAZeroWideRegion )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false,
                           { NyraTest::sharedMediaArg(), "{width=1280}", "{height=720}",
                             "{SDL_GL_MULTISAMPLESAMPLES=0}" } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   ManagerTex::init();
   testing::internal::CaptureStdout();
   NyraTest::ScopedTestWorld scopedWorld;
   WorldContainer& world = *NyraTest::testGLView().getWorldContainer();
   WOGUI* g = WOGUI::New( nullptr, 0.5f, 0.5f, "" );
   world.push_back( g );
   g->setPosition( Vector( 0.5f, 0.5f, 0 ) );
   g->setText( "Hello\nWorld" );
   g->setTextColor( nyraColor4ub( 255, 0, 0, 255 ) );
   // The probe is made a child of the label, so it is drawn within the label's clip region.
   StencilProbe* probe = StencilProbe::New( g->getText() );
   g->getText()->getChildren().push_back( probe );
   testing::internal::GetCapturedStdout();
   // Every decoded texture is handed to GL before the first frame.
   while( ManagerTex::getNumPendingAsyncTextures() > 0 )
      ManagerTex::sendPendingAsyncTexturesToGfxMemory();

   NyraTest::FixedCamera cam;
   // Each frame clears the stencil to 0x55, draws the pass, and returns the colour buffer, with
   // only the label's visibility changing between frames.
   auto frame = [&]( bool labelVisible ) {
      g->getText()->isVisible = labelVisible;
      glViewport( 0, 0, 1280, 720 );
      glClearColor( 0, 0, 0, 1 );
      glClearStencil( 0x55 );
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT );
      world.renderGUI( cam );
      EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u );
      return readBack( GL_RGBA, 4 );
   };
   const std::vector< GLubyte > without = frame( false );
   const std::vector< GLubyte > with = frame( true );
   // Identical colour buffers with and without the label mean the label drew no glyphs.
   EXPECT_TRUE( with == without ) << "a label adds no pixels without a glyph back end";

   // Root 1, the widget 2 inside its rectangle; the label would make 3 inside its own.
   ASSERT_FALSE( probe->seen.empty() ) << "the label's children are drawn";
   // Inside the pass the probe sees 2 from the widget but never 3, so the label narrowed nothing.
   // Its 0-wide region covers no pixel.
   EXPECT_EQ( std::count( probe->seen.begin(), probe->seen.end(), 3 ), 0 ) << "the label's clip region is 0 wide";
   EXPECT_GT( std::count( probe->seen.begin(), probe->seen.end(), 2 ), 0 );
   const std::vector< GLubyte > stencil = readBack( GL_STENCIL_INDEX, 1 );
   EXPECT_EQ( std::count( stencil.begin(), stencil.end(), 1 ), 1280 * 720 ) << "every pixel back to 1";
   // The font manager is shut down before the next test.
   ManagerFont::shutdown();
}

TEST( LabelGL, WidgetsOn33CoreHaveNoLabel )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { NyraTest::sharedMediaArg(), "{SDL_GL_MULTISAMPLESAMPLES=0}" } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   ManagerTex::init();
   testing::internal::CaptureStdout();
   NyraTest::ScopedTestWorld scopedWorld;
   WOGUI* g = WOGUI::New( nullptr, 0.5f, 0.5f, "" );
   const std::string out = testing::internal::GetCapturedStdout();
   NyraTest::testGLView().getWorldContainer()->push_back( g );
   // On a 3.3 core context the widget has no label and no children.
   EXPECT_EQ( g->getText(), nullptr );
   EXPECT_TRUE( g->getChildren().empty() );
   EXPECT_THAT( out, HasSubstr( LabelWarningTail ) );
   EXPECT_THAT( out, Not( HasSubstr( "Creating string" ) ) );
   // Text setters on a widget without a label are ignored, and as checked below they load no font.
   g->setText( "ignored" );
   g->setTextSize( 12 );
   EXPECT_TRUE( ManagerFont::getFonts().empty() ) << "no font is loaded";
}

// The text box (key editing, hooks that stay silent, its own text without a
// label), the text cursor (its bar's size, its blink under controlled time
// steps, its white bar read back on a compatibility context) and the radio
// group (click sequences, foreign buttons, a deleted selection).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "IndexedGeometryQuad.h"
#include "MGLGUI.h"
#include "MGLGUICursor.h"
#include "ManagerSDLTime.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "Tex.h"
#include "WOGUIButtonRadio.h"
#include "WOGUIButtonRadioGroup.h"
#include "WOGUICursor.h"
#include "WOGUILabel21.h"
#include "WOGUITextBox.h"
#include "WidgetTestUtil.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

namespace
{

// Builds a pressed key-down event for the given key and modifiers. The other fields stay zero.
SDL_KeyboardEvent key( SDL_Keycode k, Uint16 mod = KMOD_NONE )
{
   SDL_KeyboardEvent e{};
   e.type = SDL_KEYDOWN;
   e.state = SDL_PRESSED;
   e.keysym.sym = k;
   e.keysym.mod = mod;
   return e;
}

class TextBox : public NyraTest::WidgetFixture
{
protected:
   static WOGUITextBox* box()
   {
      // What the box prints while being created is discarded, since the next test checks it
      // separately.
      testing::internal::CaptureStdout();
      WOGUITextBox* b = WOGUITextBox::New( nullptr, 0.4f, 0.1f );
      testing::internal::GetCapturedStdout();
      world().push_back( b );
      return b;
   }
   // Presses the key and returns what the box printed.
   static std::string press( WOGUITextBox* b, SDL_Keycode k, Uint16 mod = KMOD_NONE )
   {
      testing::internal::CaptureStdout();
      b->onKeyDown( key( k, mod ) );
      return testing::internal::GetCapturedStdout();
   }
};

} // namespace

TEST_F( TextBox, TypingAppendsCharactersAndReturnALineBreakPrintingEachStep )
{
   WOGUITextBox* b = box();
   EXPECT_EQ( b->getText(), "" );
   // Every press prints the key's SDL name and then the box's whole text in quotes.
   EXPECT_EQ( press( b, SDLK_a ), std::string( SDL_GetKeyName( SDLK_a ) ) + "\nSetting to:'a'\n" );
   EXPECT_EQ( press( b, SDLK_b ), std::string( SDL_GetKeyName( SDLK_b ) ) + "\nSetting to:'ab'\n" );
   // Return appends a newline character, counted as one byte of the text.
   EXPECT_EQ( press( b, SDLK_RETURN ), std::string( SDL_GetKeyName( SDLK_RETURN ) ) + "\nSetting to:'ab\n'\n" );
   EXPECT_EQ( b->getText(), "ab\n" );
   EXPECT_EQ( b->getText().size(), 3u );
   // Shift is ignored, while space, the digit and the period append their own characters.
   press( b, SDLK_c, KMOD_LSHIFT );
   press( b, SDLK_SPACE );
   press( b, SDLK_1 );
   press( b, SDLK_PERIOD );
   EXPECT_EQ( b->getText(), "ab\nc 1." ) << "letters stay lower case whatever the modifiers";
}

TEST_F( TextBox, BackspaceRemovesOneCharacterAndOtherKeysWithoutACharacterChangeNothing )
{
   struct Case
   {
      std::string before;
      SDL_Keycode k;
      std::string after;
   };
   // Backspace drops the last character, both bytes of a two-byte UTF-8 character included, and
   // does nothing on empty text. The other keys carry no character and leave the text alone.
   const std::vector< Case > cases = {
      { "abcd", SDLK_BACKSPACE, "abc" },
      { "a", SDLK_BACKSPACE, "" },
      { "", SDLK_BACKSPACE, "" },
      { "ab\n", SDLK_BACKSPACE, "ab" },
      { "n\xC3\xA9", SDLK_BACKSPACE, "n" }, // a two-byte character goes whole
      { "ab", SDLK_LSHIFT, "ab" },
      { "ab", SDLK_RSHIFT, "ab" },
      { "ab", SDLK_LEFT, "ab" },
      { "ab", SDLK_UP, "ab" },
      { "ab", SDLK_F1, "ab" },
      { "ab", SDLK_F12, "ab" },
      { "ab", SDLK_ESCAPE, "ab" },
      { "ab", SDLK_TAB, "ab" },
      { "ab", SDLK_DELETE, "ab" },
      { "ab", SDLK_KP_1, "ab" },
      { "", SDLK_CAPSLOCK, "" },
   };
   WOGUITextBox* b = box();
   for( const Case& c : cases )
   {
      // The text is reset before every case, so the cases do not build on each other.
      b->setText( c.before );
      const std::string out = press( b, c.k );
      EXPECT_EQ( b->getText(), c.after ) << SDL_GetKeyName( c.k ) << " on '" << c.before << "'";
      // Even a key that changes nothing ends its output with the "Setting to" line.
      EXPECT_THAT( out, EndsWith( "Setting to:'" + c.after + "'\n" ) );
   }
}

TEST_F( TextBox, WithoutALabelTheBoxKeepsItsTextAndShowsTheTextFieldImage )
{
   testing::internal::CaptureStdout();
   WOGUITextBox* b = WOGUITextBox::New( nullptr, 0.4f, 0.1f );
   const std::string made = testing::internal::GetCapturedStdout();
   world().push_back( b );
   // Cast to the base so getText returns the label pointer rather than the box's own string.
   EXPECT_EQ( static_cast< WOGUI* >( b )->getText(), nullptr ) << "WOGUILabel::New yields no label";
   EXPECT_TRUE( b->getChildren().empty() );
   EXPECT_THAT( made, HasSubstr( "cannot create a non null WOGUILabel" ) );
   // The skin uses the text-field image, and no load failure is printed, so the image was found.
   EXPECT_THAT( b->getModelGUI()->getSkin( 0 ).getMultiTextureSet().at( 0 ).getFileName(),
                EndsWith( "/images/gui/textBox.png" ) );
   EXPECT_THAT( made, ::testing::Not( HasSubstr( "could not be loaded" ) ) );
   b->setText( "hello" );
   EXPECT_EQ( b->getText(), "hello" );

   testing::internal::CaptureStdout();
   // Key-up and the click, enter and leave hooks print nothing and leave the text alone.
   b->onKeyUp( key( SDLK_a ) );
   b->onMouseClicked( SDL_MouseButtonEvent{} );
   b->onMouseEnter( SDL_MouseMotionEvent{} );
   b->onMouseLeave( SDL_MouseMotionEvent{} );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" ) << "these hooks do nothing and print nothing";
   EXPECT_EQ( b->getText(), "hello" );
}

// ---- Cursor ----------------------------------------------------------------------------

namespace
{

class Cursor : public NyraTest::WidgetFixture
{
protected:
   // A widget with a fixed-function label reading "Hello" (no GL context: below 3.2).
   static WOGUILabel21* label()
   {
      testing::internal::CaptureStdout();
      WOGUI* g = WOGUI::New( nullptr, 0.4f, 0.2f, "" );
      testing::internal::GetCapturedStdout();
      world().push_back( g );
      // Without a GL context the widget's label is the fixed-function kind, so the cast is
      // expected to succeed.
      auto* l = dynamic_cast< WOGUILabel21* >( g->getText() );
      l->setText( "Hello" );
      return l;
   }
};

} // namespace

TEST_F( Cursor, IsAChildOfItsLabelWithATwoPixelBarAsTallAsTheText )
{
   WOGUILabel21* l = label();
   ASSERT_NE( l, nullptr );
   // A positive height is required, since the bar's height is compared with it.
   const float textHeight = l->getCurrentStringHeight();
   ASSERT_GT( textHeight, 0 );
   // The cursor attaches itself as its label's last child, with a zero timer and a 500 ms
   // threshold.
   WOGUICursor* c = WOGUICursor::New( l );
   ASSERT_NE( c, nullptr );
   EXPECT_EQ( c->getParentWorldObject(), l );
   ASSERT_FALSE( l->getChildren().empty() );
   EXPECT_EQ( l->getChildren()[l->getChildren().size() - 1], c );
   EXPECT_EQ( c->getInternalTimer(), 0u );
   EXPECT_EQ( c->getThreshold(), 500u );

   // The cursor's model is the cursor model that refers back to the label.
   auto* m = dynamic_cast< MGLGUICursor* >( c->getModel() );
   ASSERT_NE( m, nullptr );
   EXPECT_EQ( m->getParentString(), l );
   EXPECT_TRUE( m->getSkins().empty() ) << "no texture, no skin";
   // 800 pixels wide: 2 / 800 = 0.0025 units.
   EXPECT_FLOAT_EQ( m->getQuad()->getXYDim().x * 2, 0.0025f );
   // The quad stores half-dimensions, so doubling gives the bar's full width and height.
   EXPECT_FLOAT_EQ( m->getQuad()->getXYDim().y * 2, textHeight );
   EXPECT_FLOAT_EQ( c->getWidthGUI(), 0.0025f );
   EXPECT_FLOAT_EQ( c->getHeightGUI(), textHeight );

   // Set once: a longer text later leaves the bar as it is.
   l->setText( "Hello\nWorld" );
   EXPECT_FLOAT_EQ( m->getQuad()->getXYDim().y * 2, textHeight );
}

namespace
{

// A label kind of its own, which measures its text as 0.05 units high.
class MeasuredLabel : public WOGUILabel
{
public:
   explicit MeasuredLabel( WOGUI* parent ) : WOGUILabel( parent ) {}
   // Overridden so the height reaches the cursor only through virtual dispatch.
   float getCurrentStringHeight() override { return 0.05f; }
};

} // namespace

TEST_F( Cursor, TheBarIsAsTallAsTheTextOfAnyLabelKind )
{
   testing::internal::CaptureStdout();
   WOGUI* g = WOGUI::New( nullptr, 0.4f, 0.2f, "" );
   testing::internal::GetCapturedStdout();
   world().push_back( g );
   auto* l = new MeasuredLabel( g );
   g->getChildren().push_back( l );
   WOGUILabel& asLabel = *l;
   // Called through a base reference to confirm that the override is the one used.
   EXPECT_FLOAT_EQ( asLabel.getCurrentStringHeight(), 0.05f ) << "the label's own measure through the base";
   WOGUICursor* c = WOGUICursor::New( l );
   ASSERT_NE( c, nullptr );
   auto* m = dynamic_cast< MGLGUICursor* >( c->getModel() );
   ASSERT_NE( m, nullptr );
   EXPECT_FLOAT_EQ( m->getQuad()->getXYDim().y * 2, 0.05f );
   EXPECT_FLOAT_EQ( c->getHeightGUI(), 0.05f );
}

TEST_F( Cursor, WithoutALabelThereIsNoCursor )
{
   testing::internal::CaptureStdout();
   // A null label yields no cursor and an error naming the cursor's source file.
   WOGUICursor* c = WOGUICursor::New( nullptr );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( c, nullptr );
   EXPECT_THAT( out, HasSubstr( "ERROR: " ) );
   EXPECT_THAT( out, HasSubstr( "WOGUICursor.cpp:" ) );
}

TEST_F( Cursor, BlinksOnTheFirstUpdateAfterTheThresholdAndRestartsFromZero )
{
   struct Case
   {
      uint32_t stepMs;
      int updates;
      std::vector< int > toggles; // updates (1-based) after which the visibility changed
   };
   // Each update adds the time step to the timer. The first update that takes it past 500 toggles
   // visibility and resets it to 0: 32 × 16 = 512 toggles at update 32, while 2 × 250 = 500 does
   // not toggle but 750 at update 3 does.
   const Case cases[] = {
      { 16, 100, { 32, 64, 96 } },         // 512 ms > 500; the 12 ms excess dropped
      { 250, 18, { 3, 6, 9, 12, 15, 18 } }, // 500 is not past the threshold, 750 is
      { 501, 4, { 1, 2, 3, 4 } },
      { 0, 100, {} },
   };
   for( const Case& c : cases )
   {
      WOGUICursor* cur = WOGUICursor::New( label() );
      ASSERT_TRUE( cur->isVisible );
      // The time step is global, so it is reset to 0 after the loop for later tests.
      ManagerSDLTime::diffSinceLastMainLoopIteration = c.stepMs;
      std::vector< int > seen;
      bool visible = cur->isVisible;
      for( int i = 1; i <= c.updates; ++i )
      {
         cur->onUpdateWO();
         if( cur->isVisible != visible )
            seen.push_back( i );
         visible = cur->isVisible;
      }
      EXPECT_EQ( seen, c.toggles ) << "steps of " << c.stepMs << " ms";
   }
   ManagerSDLTime::diffSinceLastMainLoopIteration = 0;
}

TEST_F( Cursor, BlinksThroughItsLabelsUpdate )
{
   WOGUILabel21* l = label();
   WOGUICursor* c = WOGUICursor::New( l );
   ManagerSDLTime::diffSinceLastMainLoopIteration = 600;
   // Updating the widget reaches the cursor through the label, and a 600 ms step hides it at once.
   l->getParentWorldObject()->onUpdateWO(); // the widget updates its children, the label its cursor
   EXPECT_FALSE( c->isVisible );
   ManagerSDLTime::diffSinceLastMainLoopIteration = 0;
}

TEST( CursorBar, IsTwoPixelsWideAndAWindowWithoutWidthGivesNoInfiniteBar )
{
   struct Case
   {
      int windowWidth;
      float barWidth;
      bool warns;
   };
   // The bar is 2 / windowWidth wide: 2 / 800 = 0.0025 and 2 / 1 = 2. A zero or negative width
   // returns 0 and prints a warning naming the cursor's source file.
   const Case cases[] = { { 800, 0.0025f, false }, { 1, 2, false }, { 0, 0, true }, { -4, 0, true } };
   for( const Case& c : cases )
   {
      testing::internal::CaptureStdout();
      const float w = MGLGUICursor::barWidthFor( c.windowWidth );
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_FLOAT_EQ( w, c.barWidth ) << c.windowWidth;
      EXPECT_EQ( out.find( "WARNING: " ) != std::string::npos, c.warns ) << c.windowWidth;
      if( c.warns )
      {
         EXPECT_THAT( out, HasSubstr( "MGLGUICursor.cpp:" ) );
      }
   }
}

// On a compatibility context the bar reads white in the middle of its label
// over the widget's blue panel, and nothing of it shows while it is hidden.
TEST( CursorGL, TheBarIsWhiteWhileShownAndGoneWhileHidden )
{
   // Needs a compatibility 2.1 window with multisampling turned off.
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false,
                           { NyraTest::sharedMediaArg(), "{SDL_GL_MULTISAMPLESAMPLES=0}" } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   ManagerTex::init();
   // Setup output is captured and thrown away.
   testing::internal::CaptureStdout();
   NyraTest::ScopedTestWorld scopedWorld;
   WorldContainer& world = *NyraTest::testGLView().getWorldContainer();
   WOGUI* g = WOGUI::New( nullptr, 0.5f, 0.5f, "" );
   world.push_back( g );
   g->setPosition( Vector( 0.5f, 0.5f, 0 ) );
   auto* l = dynamic_cast< WOGUILabel21* >( g->getText() );
   ASSERT_NE( l, nullptr );
   l->setText( "Hello" );
   WOGUICursor* c = WOGUICursor::New( l );
   g->setPosition( Vector( 0.5f, 0.5f, 0 ) ); // re-places the subtree, the cursor too
   // Drains the pending texture uploads so the panel's texture is in graphics memory before
   // anything is drawn.
   while( ManagerTex::getNumPendingAsyncTextures() > 0 )
      ManagerTex::sendPendingAsyncTexturesToGfxMemory();
   testing::internal::GetCapturedStdout();

   const int w = 320, h = 240;
   NyraTest::FixedCamera cam;
   // Each read clears the 320 x 240 view to black, renders the GUI, checks for GL errors and
   // returns the RGB values at that pixel.
   auto pixel = [&]( int x, int y ) {
      glViewport( 0, 0, w, h );
      glClearColor( 0, 0, 0, 1 );
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT );
      world.renderGUI( cam );
      EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u );
      const auto rgb = pixelAt< 3 >( x, y );
      return std::vector< int >( rgb.begin(), rgb.end() );
   };
   // The bar is centred on the panel's centre, which the expected pixel columns and rows rely on.
   const Vector at = c->getPositionAbs();
   ASSERT_NEAR( at.x, 0.5f, 1e-6 );
   ASSERT_NEAR( at.y, 0.5f, 1e-6 );
   // The bar spans x 159..160 (2 pixels) about the centre, the text's height about y 120.
   EXPECT_THAT( pixel( 159, 120 ), ElementsAre( 255, 255, 255 ) );
   EXPECT_THAT( pixel( 160, 121 ), ElementsAre( 255, 255, 255 ) );
   EXPECT_THAT( pixel( 163, 120 ), ElementsAre( 40, 80, 200 ) ) << "the panel beside the bar";

   // 501 ms is past the 500 ms threshold, so one update hides the bar and the panel colour shows
   // in its place.
   ManagerSDLTime::diffSinceLastMainLoopIteration = 501;
   c->onUpdateWO();
   ASSERT_FALSE( c->isVisible );
   EXPECT_THAT( pixel( 159, 120 ), ElementsAre( 40, 80, 200 ) );
   ManagerSDLTime::diffSinceLastMainLoopIteration = 0;
}

// ---- Radio group -----------------------------------------------------------------------

namespace
{

// A radio button that logs each setSelected it gets as "<label>:<value>".
class LoggingRadio : public WOGUIButtonRadio
{
public:
   // Sets the log after onCreate, so any setSelected that onCreate makes is not recorded. The
   // button joins the given widget's children.
   static LoggingRadio* New( WOGUI* group, const std::string& name, std::vector< std::string >* log )
   {
      auto* b = new LoggingRadio( group );
      b->onCreate( 0.05f, 0.05f );
      b->setLabel( name );
      b->log = log;
      group->getChildren().push_back( b );
      return b;
   }
   // Records the call, then forwards it, so the base selection behaviour still runs.
   void setSelected( bool s ) override
   {
      if( log != nullptr )
         log->push_back( getLabel() + ":" + ( s ? "true" : "false" ) );
      WOGUIButtonRadio::setSelected( s );
   }
   // Delivers a left-button release through the click hook, as a real click would.
   void click()
   {
      SDL_MouseButtonEvent e{};
      e.type = SDL_MOUSEBUTTONUP;
      e.button = SDL_BUTTON_LEFT;
      onMouseClicked( e );
   }

private:
   explicit LoggingRadio( WOGUI* group ) : WOGUIButtonRadio( group ) {}
   std::vector< std::string >* log = nullptr;
};

class RadioGroup : public NyraTest::WidgetFixture
{
protected:
   void SetUp() override
   {
      // Each test starts with a group holding buttons A and B and an empty log, with setup output
      // discarded.
      NyraTest::WidgetFixture::SetUp();
      testing::internal::CaptureStdout();
      group = WOGUIButtonRadioGroup::New( nullptr, 0.4f, 0.2f );
      world().push_back( group );
      a = LoggingRadio::New( group, "A", &log );
      b = LoggingRadio::New( group, "B", &log );
      testing::internal::GetCapturedStdout();
   }
   WOGUIButtonRadioGroup* group = nullptr;
   LoggingRadio* a = nullptr;
   LoggingRadio* b = nullptr;
   std::vector< std::string > log;
};

// Printed once for each rejected call to the group's click handler.
const char* const ForeignChildWarning = "WARNING: WOGUIButtonRadioGroup::onButtonRadioClicked( WOGUIButtonRadio* child )\n"
                                        "   child's parent must be this Radio button group. Child's parent is not this "
                                        "group...\n"
                                        "   Not processing event in radio group...\n";

} // namespace

TEST_F( RadioGroup, ClicksMoveTheSelection )
{
   EXPECT_EQ( group->getSelectedButtonRadio(), nullptr );
   EXPECT_FALSE( a->isSelected() );
   struct Step
   {
      LoggingRadio* clicked;
      std::vector< std::string > calls;
   };
   // The group deselects the previous selection before selecting the clicked button. Clicking the
   // selected button again produces false and then true.
   const Step steps[] = {
      { a, { "A:true" } },
      { b, { "A:false", "B:true" } },
      { b, { "B:false", "B:true" } }, // the selected one again: false, then true
      { a, { "B:false", "A:true" } },
   };
   for( const Step& s : steps )
   {
      log.clear();
      s.clicked->click();
      EXPECT_EQ( log, s.calls ) << s.clicked->getLabel();
      EXPECT_EQ( group->getSelectedButtonRadio(), s.clicked );
      EXPECT_TRUE( s.clicked->isSelected() );
   }
   EXPECT_FALSE( b->isSelected() );
}

TEST_F( RadioGroup, SelectedButtonsShowBrightAndOthersDimmed )
{
   // The selected button's skin colour is 1 in red, and unselected ones are dimmed to 0.4 in both
   // colour and ambient.
   a->click();
   EXPECT_FLOAT_EQ( a->getModelGUI()->getSkin( 0 ).getColor().r, 1 );
   EXPECT_FLOAT_EQ( b->getModelGUI()->getSkin( 0 ).getColor().r, 0.4f );
   EXPECT_FLOAT_EQ( b->getModelGUI()->getSkin( 0 ).getAmbient().r, 0.4f );
   b->click();
   EXPECT_FLOAT_EQ( a->getModelGUI()->getSkin( 0 ).getAmbient().r, 0.4f );
   EXPECT_FLOAT_EQ( b->getModelGUI()->getSkin( 0 ).getAmbient().r, 1 );
}

TEST_F( RadioGroup, AButtonOfAnotherGroupLeavesTheSelectionAndWarns )
{
   b->click();
   testing::internal::CaptureStdout();
   WOGUIButtonRadioGroup* other = WOGUIButtonRadioGroup::New( nullptr, 0.4f, 0.2f );
   world().push_back( other );
   LoggingRadio* stranger = LoggingRadio::New( other, "S", &log );
   testing::internal::GetCapturedStdout();

   log.clear();
   testing::internal::CaptureStdout();
   // A button of another group and a null button are each rejected with the same warning: no
   // setSelected call and no change of selection.
   group->onButtonRadioClicked( stranger );
   group->onButtonRadioClicked( nullptr );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( out, std::string( ForeignChildWarning ) + ForeignChildWarning );
   EXPECT_TRUE( log.empty() );
   EXPECT_EQ( group->getSelectedButtonRadio(), b );
   EXPECT_EQ( other->getSelectedButtonRadio(), nullptr );

   // Clicking the stranger reaches its own group, which selects it, while this group keeps b.
   stranger->click(); // its own group takes it
   EXPECT_EQ( other->getSelectedButtonRadio(), stranger );
   EXPECT_EQ( group->getSelectedButtonRadio(), b );
}

TEST_F( RadioGroup, ADeletedSelectedButtonIsForgotten )
{
   a->click();
   // Once the selected button is erased and deleted, the group reports no selection. The next
   // click then sets only B, with no deselect call.
   ASSERT_TRUE( group->getChildren().eraseViaWOptr( a ) );
   delete a;
   EXPECT_EQ( group->getSelectedButtonRadio(), nullptr );
   log.clear();
   b->click();
   EXPECT_EQ( log, std::vector< std::string >{ "B:true" } );
   EXPECT_EQ( group->getSelectedButtonRadio(), b );
}

TEST_F( RadioGroup, AButtonOutsideAnyGroupWarnsOnClick )
{
   testing::internal::CaptureStdout();
   WOGUI* panel = WOGUI::New( nullptr, 0.4f, 0.2f, "" );
   world().push_back( panel );
   // Under a plain panel, a radio button's click prints a warning naming its source file and never
   // reaches setSelected.
   LoggingRadio* loose = LoggingRadio::New( panel, "L", &log );
   testing::internal::GetCapturedStdout();
   log.clear();
   testing::internal::CaptureStdout();
   loose->click();
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( "WARNING: " ) );
   EXPECT_THAT( out, HasSubstr( "WOGUIButtonRadio.cpp:" ) );
   EXPECT_TRUE( log.empty() );
   EXPECT_FALSE( loose->isSelected() );
}

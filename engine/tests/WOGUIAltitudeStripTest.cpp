// The altitude strip: the number line's scale offset and value labels for
// known altitudes, the altitude box's text, the wake marker's placement for
// the strip's current altitude (and its refusal under another parent), the
// strip feeding its children, and the strip drawn on real contexts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "MGLGUI.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "Tex.h"
#include "WOGUIAltitudeStrip.h"
#include "WOGUIAltitudeStripAltitudeText.h"
#include "WOGUIAltitudeStripNumLine.h"
#include "WOGUIAltitudeStripWakeStrip.h"
#include "WOGUILabel21.h"
#include "WidgetTestUtil.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;
using ::testing::EndsWith;
using ::testing::HasSubstr;

namespace
{

// A number line whose nine labels are fixed-function labels, made as the
// number line makes its own, so that the relabelling can be read.
class LabelledNumLine : public WOGUIAltitudeStripNumLine
{
public:
   // onCreate runs after construction is complete, so virtual calls it makes reach this class's
   // createAltLabels; the result has nine label children.
   static LabelledNumLine* New( WOGUI* parent, float w, float h )
   {
      auto* l = new LabelledNumLine( parent );
      l->onCreate( w, h );
      return l;
   }
   // Each label is kept in altLabels for relabelling and pushed into the children of
   // parentWorldObject.
   void createAltLabels() override
   {
      for( int i = 0; i < 9; ++i )
      {
         WOGUILabel21* label = WOGUILabel21::New( this );
         label->setFontSize( 14 );
         altLabels.push_back( label );
         parentWorldObject->getChildren().push_back( label );
      }
   }

private:
   // Private, so instances come only from New, which also runs onCreate.
   explicit LabelledNumLine( WOGUI* parent ) : WOGUIAltitudeStripNumLine( parent ) {}
};

class AltitudeStrip : public NyraTest::WidgetFixture
{
protected:
   // A top-level strip 0.1 x 0.8 at the window's centre, made quietly.
   static WOGUIAltitudeStrip* strip()
   {
      // Creation output is swallowed; the strip is then added to the world and centred.
      testing::internal::CaptureStdout();
      WOGUIAltitudeStrip* s = WOGUIAltitudeStrip::New( nullptr, 0.1f, 0.8f );
      testing::internal::GetCapturedStdout();
      world().push_back( s );
      s->setPosition( Vector( 0.5f, 0.5f, 0 ) );
      return s;
   }
   static const Tex& scale( WOGUIAltitudeStripNumLine* line )
   {
      // The first texture of the first skin is the scrolling scale whose offset and repeat the
      // tests read.
      return line->getModelGUI()->getSkin( 0 ).getMultiTextureSet().at( 0 );
   }
};

} // namespace

TEST_F( AltitudeStrip, TheNumberLineScrollsItsScaleAndRelabelsForTheAltitude )
{
   WOGUIAltitudeStrip* s = strip();
   testing::internal::CaptureStdout();
   // A second number line under the strip, whose labels are WOGUILabel21 objects that can be read
   // back.
   LabelledNumLine* line = LabelledNumLine::New( s, 0.1f, 0.8f );
   testing::internal::GetCapturedStdout();
   s->getChildren().push_back( line );
   line->setPosition( Vector( 0.5f, 0.5f, 0 ) );
   ASSERT_EQ( line->getAltLabels().size(), 9u );
   EXPECT_THAT( scale( line ).getFileName(), EndsWith( "/images/HUD/HUDAltStripNumLineTransparentBackground.png" ) );
   // Eight repeats over the line's height put 100 units in each, so the strip shows 800 units, the
   // same span the wake marker uses below.
   EXPECT_FLOAT_EQ( scale( line ).getTexScaleFactor().y, 8 ) << "one repeat per 100 units";
   EXPECT_FLOAT_EQ( scale( line ).getTexPosition().y, 0.5f ) << "before any altitude";
   EXPECT_FALSE( line->isFocusable() );

   struct Case
   {
      float altitude;
      float texY;                         // scale offset: frac + 0.5
      std::vector< std::string > values;  // labels 0 (top) to 8
   };
   // For 1234 the middle label, index 4, shows 1200, labels step 100 up to 1600 at the top, and
   // the scale offset is 0.5 + 34 / 100 = 0.84; at 99.5 the labels stay those of 0 and the offset
   // is 0.5 + 0.995.
   const std::vector< Case > cases = {
      { 1234, 0.84f, { "1600", "1500", "1400", "1300", "1200", "1100", "1000", "900", "800" } },
      { -350, 0.0f, { "100", "0", "-100", "-200", "-300", "-400", "-500", "-600", "-700" } }, // n 0 becomes 1
      { 0, 0.5f, { "400", "300", "200", "100", "0", "-100", "-200", "-300", "-400" } },
      { 99.5f, 1.495f, { "400", "300", "200", "100", "0", "-100", "-200", "-300", "-400" } },
      { -450, -1.0f, { "100", "0", "-100", "-200", "-300", "-400", "-500", "-600", "-700" } },
      { -650, 0.0f, { "-200", "-300", "-400", "-500", "-600", "-700", "-800", "-900", "-1000" } },
   };
   for( const Case& c : cases )
   {
      line->setAltitude( c.altitude );
      const float frac = c.texY - 0.5f;
      EXPECT_FLOAT_EQ( line->getAltitude(), c.altitude );
      EXPECT_NEAR( scale( line ).getTexPosition().y, c.texY, 1e-4 ) << c.altitude;
      for( unsigned int i = 0; i < 9; ++i )
      {
         auto* label = static_cast< WOGUILabel21* >( line->getAltLabels()[i] );
         EXPECT_EQ( label->getText(), c.values[i] ) << c.altitude << " label " << i;
         // Labels sit evenly from 1 down to 0 and shift down by an eighth of the fraction: for
         // 1234 label 0 is at 1 - 0.34 / 8 = 0.9575, checked again below.
         EXPECT_NEAR( label->getRelToParent().y, 1.0f - i / 8.0f - frac / 8, 1e-5 ) << c.altitude << " label " << i;
         EXPECT_FLOAT_EQ( label->getRelToParent().x, 0.5f );
      }
   }
   line->setAltitude( 1234 );
   EXPECT_NEAR( line->getAltLabels()[0]->getRelToParent().y, 0.9575f, 1e-5 );
}

TEST_F( AltitudeStrip, LabelPositionsRunFromTheTopEdgeToTheBottomEdge )
{
   WOGUIAltitudeStrip* s = strip();
   WOGUIAltitudeStripNumLine* line = s->getNumLine();
   // Nine positions in steps of 1/8 from the top edge at 1 to the bottom edge at 0.
   const float want[9] = { 1, 0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0.25f, 0.125f, 0 };
   for( unsigned int i = 0; i < 9; ++i )
      EXPECT_FLOAT_EQ( line->getLabelPosition( i ), want[i] ) << i;
}

TEST_F( AltitudeStrip, WithoutALabelBackEndOnlyTheScaleMoves )
{
   testing::internal::CaptureStdout();
   // The plain New has no label back end; it reports that and builds no labels.
   WOGUIAltitudeStrip* s = WOGUIAltitudeStrip::New( nullptr, 0.1f, 0.8f );
   const std::string made = testing::internal::GetCapturedStdout();
   world().push_back( s );
   WOGUIAltitudeStripNumLine* line = s->getNumLine();
   EXPECT_TRUE( line->getAltLabels().empty() );
   EXPECT_EQ( line->getText(), nullptr );
   EXPECT_THAT( made, HasSubstr( "cannot create a non null WOGUILabel" ) );
   EXPECT_EQ( s->getChildren().size(), 3u ) << "number line, wake marker, altitude box; no labels";
   line->setAltitude( 1234 );
   EXPECT_NEAR( scale( line ).getTexPosition().y, 0.84f, 1e-4 );

   testing::internal::CaptureStdout();
   // 3.0e9 is beyond the range of int, so the line warns and keeps the offset set for 1234.
   line->setAltitude( 3.0e9f );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( "WARNING: " ) );
   EXPECT_NEAR( scale( line ).getTexPosition().y, 0.84f, 1e-4 ) << "an altitude past the int range changes nothing";
}

TEST_F( AltitudeStrip, TheAltitudeBoxIsATranslucentBlackBoxWithTheAltitudeAsText )
{
   struct Case
   {
      float altitude;
      const char* text;
   };
   // Values of 10 and above print rounded to whole units (2345.6 gives 2346, 10.4 gives 10); below
   // 10, including 0 and negatives, they keep one decimal (7.26 gives 7.3, -350 gives -350.0).
   const Case cases[] = { { 2345.6f, "2346" }, { 7.26f, "7.3" }, { 9.95f, "9.9" }, { 10, "10" },
                          { 10.4f, "10" },     { 0, "0.0" },     { -350, "-350.0" } };
   for( const Case& c : cases )
      EXPECT_EQ( WOGUIAltitudeStripAltitudeText::formatAltitude( c.altitude ), c.text ) << c.altitude;

   WOGUIAltitudeStrip* s = strip();
   WOGUIAltitudeStripAltitudeText* box = s->getAltitudeText();
   const ModelMeshSkin& skin = box->getModelGUI()->getSkin( 0 );
   EXPECT_FLOAT_EQ( skin.getColor().a, 0.9f );
   EXPECT_FLOAT_EQ( skin.getColor().r + skin.getColor().g + skin.getColor().b, 0 );
   EXPECT_FLOAT_EQ( skin.getAmbient().a, 0.9f );
   EXPECT_FALSE( box->isFocusable() );
   box->setAltitude( 512 );
   EXPECT_FLOAT_EQ( box->getAltitude(), 512 );
}

TEST_F( AltitudeStrip, TheWakeMarkerIsPlacedByTheStripsCurrentAltitude )
{
   WOGUIAltitudeStrip* s = strip();
   WOGUIAltitudeStripWakeStrip* wake = s->getWakeStrip();
   const ModelMeshSkin& skin = wake->getModelGUI()->getSkin( 0 );
   EXPECT_FLOAT_EQ( skin.getColor().r, 1 );
   EXPECT_FLOAT_EQ( skin.getColor().a, 0.8f );
   EXPECT_FALSE( wake->isFocusable() );

   struct Case
   {
      float current, wake;
      float x, y; // relative to the strip
   };
   // The strip shows current plus or minus 400, for 1000 that is 600 to 1400; inside it y is (wake
   // - 600) / 800 - 0.5, so 800 gives -0.25 and 1399 gives 0.49875; at or above the top y is
   // pinned at 0.5, and at or below the bottom x moves to 2, outside the strip.
   const Case cases[] = {
      { 1000, 1400, 0.25f, 0.5f },  // exactly at the top: pinned
      { 1000, 5000, 0.25f, 0.5f },  // above
      { 1000, 600, 2, 0.5f },       // exactly at the bottom: out of the strip
      { 1000, -20, 2, 0.5f },       // below
      { 1000, 1000, 0.25f, 0.0f },  // (wake - bottom) / 800 - 0.5
      { 1000, 800, 0.25f, -0.25f },
      { 1000, 1399, 0.25f, 0.49875f },
      { 1200, 1400, 0.25f, 0.25f }, // the strip's altitude moved
   };
   for( const Case& c : cases )
   {
      // The strip's altitude is set first, and the wake's placement reads it.
      s->setAltitude( c.current );
      s->setWakeAltitude( c.wake );
      EXPECT_FLOAT_EQ( wake->getWakeAltitude(), c.wake );
      EXPECT_NEAR( wake->getRelToParent().x, c.x, 1e-5 ) << c.current << " / " << c.wake;
      EXPECT_NEAR( wake->getRelToParent().y, c.y, 1e-5 ) << c.current << " / " << c.wake;
   }

   // The strip's altitude alone re-places the marker.
   s->setWakeAltitude( 1400 );
   // With 1000 the wake at 1400 is at the top, 0.5; at 1200 the bottom is 800, so (1400 - 800) /
   // 800 - 0.5 = 0.25.
   s->setAltitude( 1000 );
   EXPECT_FLOAT_EQ( wake->getRelToParent().y, 0.5f );
   s->setAltitude( 1200 );
   EXPECT_FLOAT_EQ( wake->getRelToParent().y, 0.25f );
   // At 2000 the strip shows 1600 to 2400, so the wake at 1400 is below it and x moves to 2.
   s->setAltitude( 2000 );
   EXPECT_FLOAT_EQ( wake->getRelToParent().x, 2 );
}

TEST_F( AltitudeStrip, TheStripFeedsTheNumberLineAndTheAltitudeBox )
{
   WOGUIAltitudeStrip* s = strip();
   // One call sets the strip's altitude and passes it on to the number line and the altitude box.
   s->setAltitude( 1234 );
   EXPECT_FLOAT_EQ( s->getCurrentAltitude(), 1234 );
   EXPECT_FLOAT_EQ( s->getNumLine()->getAltitude(), 1234 );
   EXPECT_FLOAT_EQ( s->getAltitudeText()->getAltitude(), 1234 );
   EXPECT_NEAR( scale( s->getNumLine() ).getTexPosition().y, 0.84f, 1e-4 );
   EXPECT_FALSE( s->isFocusable() );

   // The children follow the strip.
   s->setPosition( Vector( 0.8f, 0.4f, 0 ) );
   EXPECT_NEAR( s->getNumLine()->getPositionAbs().x, 0.8f, 1e-6 );
   EXPECT_NEAR( s->getNumLine()->getPositionAbs().y, 0.4f, 1e-6 );
   EXPECT_NEAR( s->getAltitudeText()->getPositionAbs().y, 0.4f, 1e-6 );
   EXPECT_NEAR( s->getNumLine()->getWidthGUI(), 0.1f, 1e-6 );
   // The number line has the strip's full width and the box a tenth of its 0.8 height.
   EXPECT_NEAR( s->getAltitudeText()->getHeightGUI(), 0.08f, 1e-6 );
}

TEST_F( AltitudeStrip, AWakeMarkerUnderAnotherParentWarnsAndStaysPut )
{
   testing::internal::CaptureStdout();
   WOGUI* panel = WOGUI::New( nullptr, 0.5f, 0.5f, "" );
   world().push_back( panel );
   // Made under a plain panel rather than an altitude strip.
   WOGUIAltitudeStripWakeStrip* wake = WOGUIAltitudeStripWakeStrip::New( panel, 0.05f, 0.01f );
   panel->getChildren().push_back( wake );
   wake->setPosition( Vector( 0.3f, 0.7f, 0 ) );
   testing::internal::GetCapturedStdout();

   testing::internal::CaptureStdout();
   // Without a strip parent the marker still stores the altitude but warns and keeps its position.
   wake->setWakeAltitude( 1000 );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( "WARNING: " ) );
   EXPECT_THAT( out, HasSubstr( "WOGUIAltitudeStripWakeStrip.cpp:" ) );
   EXPECT_THAT( out, HasSubstr( "not an altitude strip" ) );
   EXPECT_FLOAT_EQ( wake->getWakeAltitude(), 1000 );
   EXPECT_FLOAT_EQ( wake->getRelToParent().x, 0.3f );
   EXPECT_FLOAT_EQ( wake->getRelToParent().y, 0.7f );
}

namespace
{

// The colour family of the back-buffer pixel at window units (u, v).
std::string colourAt( float u, float v, int w, int h )
{
   // Window units scale to pixels by truncation; red means a strong red with little green and
   // blue, and anything else is returned with its values for the failure message.
   const auto [r, g, b] = pixelAt< 3 >( static_cast< int >( u * w ), static_cast< int >( v * h ) );
   if( r > 100 && g < 40 && b < 40 )
      return "red";
   return "other " + std::to_string( r ) + "," + std::to_string( g ) + "," + std::to_string( b );
}

class AltitudeStripGL : public ::testing::TestWithParam< GLContextKind >
{
};

// Every test runs once per context kind and is named by that kind.
INSTANTIATE_TEST_SUITE_P( Contexts, AltitudeStripGL,
                          ::testing::Values( GLContextKind::Compatibility21, GLContextKind::Core33 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

} // namespace

// The strip in the window's middle: the wake marker red where it was placed,
// and nothing of it once it leaves the strip.
TEST_P( AltitudeStripGL, TheWakeMarkerShowsRedInsideTheStrip )
{
   // Needs a window for the given context kind; the SDL setting asks for no multisample samples so
   // that edge pixels are not blended.
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg(), "{SDL_GL_MULTISAMPLESAMPLES=0}" } );
   NyraTest::ShaderCacheScope shaderCache;
   // The managers are set up before the strip is made; its textures then arrive asynchronously and
   // are sent to graphics memory in the loop below.
   ManagerShader::init();
   ManagerTex::init();
   testing::internal::CaptureStdout();
   NyraTest::ScopedTestWorld scopedWorld;
   WorldContainer& world = *NyraTest::testGLView().getWorldContainer();
   WOGUIAltitudeStrip* s = WOGUIAltitudeStrip::New( nullptr, 0.5f, 0.8f );
   world.push_back( s );
   s->setPosition( Vector( 0.5f, 0.5f, 0 ) );
   // At 1000 the strip shows 600 to 1400, so the wake at 1150 sits at (1150 - 600) / 800 - 0.5 =
   // 0.1875 of the strip's height.
   s->setAltitude( 1000 );
   s->setWakeAltitude( 1150 ); // y 0.1875 of the strip, x 0.25
   // Waits at most 60 seconds for the pending textures, uploading them every millisecond, so the
   // frame is drawn with its textures in place.
   const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 60 );
   while( ManagerTex::getNumPendingAsyncTextures() > 0 && std::chrono::steady_clock::now() < end )
   {
      ManagerTex::sendPendingAsyncTexturesToGfxMemory();
      std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
   }
   testing::internal::GetCapturedStdout();

   NyraTest::FixedCamera cam;
   const int w = 320, h = 240;
   // Each frame clears to black, draws only the GUI through a fixed camera and checks that OpenGL
   // reported no errors.
   auto frame = [&] {
      glViewport( 0, 0, w, h );
      glClearColor( 0, 0, 0, 1 );
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT );
      world.renderGUI( cam );
      EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u );
   };
   // The strip spans 0.25..0.75 x 0.1..0.9; the marker's centre is at (0.375, 0.25).
   frame();
   EXPECT_EQ( colourAt( 0.375f, 0.25f, w, h ), "red" );
   EXPECT_NE( colourAt( 0.625f, 0.25f, w, h ), "red" ) << "the marker covers the strip's left half only";
   s->setWakeAltitude( 100 ); // below the range: out of the strip
   frame();
   EXPECT_NE( colourAt( 0.375f, 0.25f, w, h ), "red" );
}

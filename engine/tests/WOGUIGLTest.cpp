// Widgets drawn through the world list on real contexts (2.1 compatibility
// and 3.3 core), read back from the back buffer before any swap: clipping of
// children to every ancestor, overlapping siblings, the unclipped focus
// border, hidden subtrees, the stencil back to 1 after the pass, the panel
// host drawn after every widget, and the parentless drawing path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "CameraStandardEZNav.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "MGLGUIRoot.h"
#include "NyraFrameBufferObject.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestImages.h"
#include "NyraTestUtil.h"
#include "NyraUtil_matrix.h"
#include "SceneTestUtil.h"
#include "WOGUI.h"
#include "WOGUIRoot.h"
#include "WOImGuiAbstract.h"
#include "WorldContainer.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;
using ::testing::HasSubstr;

namespace
{

// The test window's size in pixels. pixelAtUnits scales window units by these, and stencilBuffer
// reads exactly W * H bytes, so the window must really be 320 x 240 for the whole buffer to be
// covered.
constexpr int W = 320, H = 240; // the test window

using NyraTest::Rgba;

// The pixel at window units (u, v), origin lower left.
Rgba pixelAtUnits( float u, float v )
{
   // Truncates to whole pixels, so (0.5, 0.5) reads pixel (160, 120). Units 0..1 span the window
   // from the lower-left corner.
   return pixelAt( static_cast< int >( u * W ), static_cast< int >( v * H ) );
}

// The colour family of a pixel. On 3.2 and newer a widget's texture is
// scaled by its material's ambient colour, so only the hue is compared.
std::string colourOf( const Rgba& p )
{
   // Channels above 50 count as present and below 25 as absent; anything between fits no family
   // and falls through to "other".
   const int r = p[0], g = p[1], b = p[2];
   auto hi = []( int c ) { return c > 50; };
   auto lo = []( int c ) { return c < 25; };
   if( lo( r ) && lo( g ) && lo( b ) )
      return "black";
   if( hi( r ) && lo( g ) && lo( b ) )
      return "red";
   if( lo( r ) && hi( g ) && lo( b ) )
      return "green";
   if( lo( r ) && lo( g ) && hi( b ) )
      return "blue";
   if( lo( r ) && hi( g ) && hi( b ) )
      return "cyan";
   // Yellow must be tested before orange because every yellow pixel also meets the orange test.
   // For example, (200, 180, 0) is yellow since 180 > 170, while (200, 100, 0) is orange.
   if( hi( r ) && lo( b ) && g > 0.85 * r )
      return "yellow";
   if( hi( r ) && lo( b ) && g > 25 )
      return "orange";
   // Naming the raw channels makes a failed expectation print the actual pixel instead of a bare
   // mismatch.
   return "other " + std::to_string( r ) + "," + std::to_string( g ) + "," + std::to_string( b );
}

std::vector< GLubyte > stencilBuffer()
{
   // The fill value 0xEE marks bytes that glReadPixels did not write. Those bytes are not 1, so
   // the "every pixel back to 1" counts still catch them.
   std::vector< GLubyte > s( W * H, 0xEE );
   glReadBuffer( GL_BACK );
   // One byte per pixel with byte alignment keeps the rows tightly packed, matching the W * H
   // vector.
   glPixelStorei( GL_PACK_ALIGNMENT, 1 );
   glReadPixels( 0, 0, W, H, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, s.data() );
   return s;
}

// A flat-coloured image file for a widget.
std::string flatImage( const NyraTest::ScopedTempDir& dir, const std::string& name, Uint8 r, Uint8 g, Uint8 b )
{
   NyraTest::SurfacePtr s = NyraTest::makeRGBASurface( 16, 16 );
   SDL_FillRect( s.get(), nullptr, SDL_MapRGBA( s->format, r, g, b, 255 ) );
   const std::string path = dir.file( name + ".bmp" );
   SDL_SaveBMP( s.get(), path.c_str() );
   return path;
}

// Hands every decoded texture to GL, as the main loop does each frame.
void handOverTextures()
{
   // The 60-second deadline ends the loop if a texture never finishes decoding, so the test does
   // not hang. The colour checks that follow then fail instead.
   const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 60 );
   while( ManagerTex::getNumPendingAsyncTextures() > 0 && std::chrono::steady_clock::now() < end )
   {
      ManagerTex::sendPendingAsyncTexturesToGfxMemory();
      // Sleeps briefly between hand-overs rather than spinning while pending textures finish
      // decoding.
      std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
   }
}

WorldContainer& world()
{
   return *NyraTest::testGLView().getWorldContainer();
}

// A panel host that looks at the frame when it is drawn.
class ProbeHost : public WOImGuiAbstract
{
public:
   static ProbeHost* New()
   {
      // Runs onCreate after construction, as the widget factories do. The 1 x 1 size does not
      // matter because render draws nothing.
      auto* h = new ProbeHost();
      h->onCreate( 1, 1, "" );
      return h;
   }
   void drawImGui_for_this_frame() override {}
   // Draws nothing. It records that it was called and what colour the window centre has at that
   // moment, which shows whether the widgets were already in the back buffer.
   void render( const Camera& ) override
   {
      ++renders;
      seenAtCentre = colourOf( pixelAtUnits( 0.5f, 0.5f ) );
   }
   int renders = 0;
   std::string seenAtCentre;
};

class WidgetGL : public ::testing::TestWithParam< GLContextKind >
{
protected:
   static WOGUI* topLevel( const std::string& tex, float w, float h, const Vector& at )
   {
      // A parentless widget only appears in renderGUI once it is in the world list. Its position
      // is the centre of its rectangle in window units, so size 0.5 at 0.5 spans 0.25..0.75.
      WOGUI* g = WOGUI::New( nullptr, w, h, tex );
      world().push_back( g );
      g->setPosition( at );
      return g;
   }
   static WOGUI* child( WOGUI* parent, const std::string& tex, float w, float h, const Vector& rel )
   {
      // The position is relative to the parent's rectangle, with 0..1 across it, but the size
      // stays in window units. For example, B at (1, 1) in A (0.25..0.75) is centred at 0.75, and
      // its size of 0.5 gives 0.5..1.0.
      WOGUI* c = WOGUI::New( parent, w, h, tex );
      parent->getChildren().push_back( c );
      c->setPosition( rel );
      return c;
   }
   void drawFrame()
   {
      glViewport( 0, 0, W, H );
      glClearColor( 0, 0, 0, 1 );
      // Clearing the stencil to 0x55 means any pixel the GUI pass leaves untouched stays 0x55, so
      // the later count of 1s exposes it.
      glClearStencil( 0x55 );
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT );
      world().renderGUI( cam );
      // Every frame must leave no GL error queued, on both context kinds.
      EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u );
   }

   NyraTest::FixedCamera cam;
};

// Every TEST_P of this suite runs once per context kind, and the context name becomes the test
// name's suffix.
INSTANTIATE_TEST_SUITE_P( Contexts, WidgetGL, ::testing::Values( GLContextKind::Compatibility21, GLContextKind::Core33 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

} // namespace

TEST_P( WidgetGL, ChildrenAreClippedToEveryAncestorAndTheFocusBorderIsNot )
{
   // A single-sample back buffer lets the colour and stencil reads see exactly what was drawn,
   // with no blended edges.
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg(), "{SDL_GL_MULTISAMPLESAMPLES=0}" } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTempDir tmp;
   ManagerShader::init();
   ManagerTex::init();
   NyraTest::ScopedTestWorld scopedWorld;
   // renderGUI draws the widgets through this root, so without it nothing below could pass.
   ASSERT_NE( world().getWOGUIRoot(), nullptr ) << "a context with frame buffer objects makes a root";

   // A: window units 0.25..0.75 both ways. B: centred on A's upper-right
   // corner, 0.5..1.0. C: in B, 0.425..0.825. D and E overlap at the bottom.
   WOGUI* a = topLevel( flatImage( tmp, "red", 255, 0, 0 ), 0.5f, 0.5f, Vector( 0.5f, 0.5f, 0 ) );
   // C's centre is at 0.25 across B: 0.5 + 0.25 * 0.5 = 0.625. With size 0.4, C spans
   // 0.425..0.825, as the comment above says.
   WOGUI* b = child( a, flatImage( tmp, "green", 0, 255, 0 ), 0.5f, 0.5f, Vector( 1, 1, 0 ) );
   child( b, flatImage( tmp, "blue", 0, 0, 255 ), 0.4f, 0.4f, Vector( 0.25f, 0.25f, 0 ) );
   topLevel( flatImage( tmp, "yellow", 255, 255, 0 ), 0.2f, 0.2f, Vector( 0.1f, 0.12f, 0 ) );
   topLevel( flatImage( tmp, "cyan", 0, 255, 255 ), 0.2f, 0.2f, Vector( 0.2f, 0.12f, 0 ) );
   // The host is pushed after every widget, and the centre check below shows it is still drawn
   // last.
   auto* host = ProbeHost::New();
   world().push_back( host );
   // Textures have to reach GL before the first frame, or the widgets would draw without their
   // images.
   handOverTextures();

   struct Probe
   {
      float u, v;
      const char* want;
   };
   auto check = [&]( const std::vector< Probe >& probes, const std::string& when ) {
      for( const Probe& p : probes )
         EXPECT_EQ( colourOf( pixelAtUnits( p.u, p.v ) ), p.want ) << when << " at " << p.u << ", " << p.v;
   };

   drawFrame();
   check( {
             { 0.3f, 0.3f, "red" },    // A only
             { 0.45f, 0.45f, "red" },  // in C but outside its parent B
             { 0.55f, 0.55f, "blue" }, // A, B and C: the grandchild on top
             { 0.7f, 0.7f, "blue" },
             { 0.9f, 0.9f, "black" },  // B and C outside A are clipped away
             { 0.6f, 0.8f, "black" },
             { 0.05f, 0.12f, "yellow" }, // D only
             { 0.15f, 0.12f, "cyan" },   // D and E overlap: the later sibling on top
             { 0.25f, 0.12f, "cyan" },
             { 0.97f, 0.9f, "black" }, // no focus: no border
          },
          "first frame" );
   // Exactly one draw of the host per visible frame.
   EXPECT_EQ( host->renders, 1 );
   EXPECT_EQ( host->seenAtCentre, "blue" ) << "the host draws after every widget";
   const std::vector< GLubyte > stencil = stencilBuffer();
   // Starting from the 0x55 clear, the pass must leave every stencil byte at 1, inside and outside
   // the widgets.
   EXPECT_EQ( std::count( stencil.begin(), stencil.end(), 1 ), W * H ) << "every pixel back to 1 after the pass";

   // Stdout is captured and discarded only to keep the focus change's output out of the test log.
   testing::internal::CaptureStdout();
   b->onHasFocus();
   testing::internal::GetCapturedStdout();
   drawFrame();
   check( {
             { 0.97f, 0.9f, "orange" },  // B's border outside A: not clipped
             { 0.97f, 0.6f, "orange" },
             { 0.75f, 0.97f, "orange" },
             { 0.7f, 0.7f, "blue" },     // the border's inside is clear
             { 0.9f, 0.9f, "black" },
          },
          "B focused" );

   // Hiding A also hides its subtree, B and C, even where B lies outside A. The sibling D is
   // unaffected.
   a->isVisible = false;
   drawFrame();
   check( { { 0.3f, 0.3f, "black" }, { 0.7f, 0.7f, "black" }, { 0.97f, 0.9f, "black" }, { 0.05f, 0.12f, "yellow" } },
          "A hidden" );

   world().getWOGUIRoot()->isVisible = false;
   drawFrame();
   check( { { 0.05f, 0.12f, "black" } }, "root hidden" );
   // The host was drawn in the first three frames, so a fourth draw would make this 4.
   EXPECT_EQ( host->renders, 3 ) << "a hidden root draws no host";
}

TEST_P( WidgetGL, CustomProjectionOnBothPipelinesStereoOffsetOnlyBelow32 )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg(), "{SDL_GL_MULTISAMPLESAMPLES=0}" } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTempDir tmp;
   ManagerShader::init();
   ManagerTex::init();
   NyraTest::ScopedTestWorld scopedWorld;
   topLevel( flatImage( tmp, "red", 255, 0, 0 ), 0.5f, 0.5f, Vector( 0.5f, 0.5f, 0 ) ); // 0.25..0.75
   handOverTextures();
   WOGUIRoot& root = *world().getWOGUIRoot();

   // The offset is a quarter window to the right, which on the legacy path moves the widget from
   // 0.25..0.75 to 0.5..1.0. That is why (0.9, 0.5) turns red and (0.3, 0.5) turns black there,
   // while 3.2 and newer ignore the offset.
   root.setStereoscopicOffsetOfRoot( true, Vector( 0.25f, 0, 0 ) );
   drawFrame();
   const bool legacy = !ManagerOpenGLState::isGLContextProfileVersion32orGreater();
   EXPECT_EQ( colourOf( pixelAtUnits( 0.9f, 0.5f ) ), legacy ? "red" : "black" ) << "moved right below 3.2 only";
   EXPECT_EQ( colourOf( pixelAtUnits( 0.3f, 0.5f ) ), legacy ? "black" : "red" );
   // Turning the offset off keeps it out of the projection check below.
   root.setStereoscopicOffsetOfRoot( false, Vector( 0.25f, 0, 0 ) );

   // Window units 0..2 on the window: the widget shrinks towards the lower-left corner.
   Mat4 half;
   // Mapping 0..2 onto the window halves every coordinate, so the widget at 0.25..0.75 lands at
   // 0.125..0.375. It covers (0.15, 0.15) and (0.3, 0.3) but not (0.6, 0.6).
   nyraGluOrtho2DNoGLStateModification( 0, 2, 0, 2, -1, 1, half.getPtr() );
   root.setOrthographicProjectionMatrix( true, half.getPtr() );
   drawFrame();
   EXPECT_EQ( colourOf( pixelAtUnits( 0.3f, 0.3f ) ), "red" );
   EXPECT_EQ( colourOf( pixelAtUnits( 0.15f, 0.15f ) ), "red" ) << "clipped where it is drawn, not where 0..1 puts it";
   EXPECT_EQ( colourOf( pixelAtUnits( 0.6f, 0.6f ) ), "black" ) << "not where the default projection puts it";
}

TEST( WidgetGLParentless, DrawsItsChildrenAfterReadingOneCharacter )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false,
                           { NyraTest::sharedMediaArg(), "{SDL_GL_MULTISAMPLESAMPLES=0}" } );
   NyraTest::ShaderCacheScope shaderCache; // the text labels' font shader
   NyraTest::ScopedTempDir tmp;
   NyraTest::testGLView(); // the application object that child insertion reaches
   ManagerTex::init();
   // Reading from /dev/null makes the one-character pause return at end of input instead of
   // waiting for a key.
   ASSERT_NE( std::freopen( "/dev/null", "r", stdin ), nullptr ) << "the pause must meet the end of input";
   WOGUI* p = WOGUI::New( nullptr, 0.5f, 0.5f, "" );
   p->setPosition( Vector( 0.5f, 0.5f, 0 ) );
   // The child is centred in its parent at 0.5 with size 0.2, so it spans 0.4..0.6, around the
   // window centre.
   WOGUI* c = WOGUI::New( p, 0.2f, 0.2f, flatImage( tmp, "red", 255, 0, 0 ) );
   p->getChildren().push_back( c );
   c->setPosition( Vector( 0.5f, 0.5f, 0 ) );
   handOverTextures();

   glViewport( 0, 0, W, H );
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT );
   NyraTest::FixedCamera cam;
   testing::internal::CaptureStdout();
   // Rendering a parentless widget directly prints the warning, reads one character, and then
   // draws its children.
   p->render( cam );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "I SHOULDN'T BE CALLED, unless you explicitly want to have a WOGUI with no parent!!!!!!!!!\n" );
   EXPECT_EQ( colourOf( pixelAtUnits( 0.5f, 0.5f ) ), "red" ) << "the child";
   // (0.3, 0.3) lies inside the parent's 0.25..0.75 rectangle, so black there shows the parent's
   // own quad is skipped.
   EXPECT_EQ( colourOf( pixelAtUnits( 0.3f, 0.3f ) ), "black" ) << "its own quad is not drawn";
   // p was never put into the world list, so the test deletes it itself.
   delete p;
}

TEST( WidgetGLFallbacks, WithoutTheWidgetShaderAndImagesWidgetsStillDraw )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { NyraTest::sharedMediaArg(), "{SDL_GL_MULTISAMPLESAMPLES=0}" } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTempDir tmp;
   ManagerShader::init();
   ManagerTex::init();
   NyraTest::ScopedTestWorld scopedWorld;
   // From here on the media root holds neither the widget shader nor the widget images.
   ManagerEnvironmentConfiguration::populateFromCommandLineArguments(
      { "{sharedmultimediapath=" + tmp.path().string() + "/}" } );

   testing::internal::CaptureStdout();
   WOGUI* g = WOGUI::New( nullptr, 0.5f, 0.5f, "" );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( "the widget shader could not be built; widgets draw with the default shader" ) );
   EXPECT_THAT( out, HasSubstr( "images/gui/panel.png' could not be loaded; using the default texture" ) );
   EXPECT_THAT( out, HasSubstr( "images/gui/hasFocusBorder.png' could not be loaded; using the default texture" ) );
   world().push_back( g );
   g->setPosition( Vector( 0.5f, 0.5f, 0 ) );
   testing::internal::CaptureStdout();
   // Focus adds the border, so the fallback shader also has to draw it without raising a GL error.
   g->onHasFocus(); // the border draws through the fallback shader too
   testing::internal::GetCapturedStdout();
   handOverTextures();

   glViewport( 0, 0, W, H );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT );
   NyraTest::FixedCamera cam;
   world().renderGUI( cam );
   EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u );
   const std::vector< GLubyte > stencil = stencilBuffer();
   // The stencil is still reset to 1 everywhere when the fallback shader and default textures are
   // in use.
   EXPECT_EQ( std::count( stencil.begin(), stencil.end(), 1 ), W * H );
}

TEST_P( WidgetGL, RootKeepsAWindowSizedTargetAndShowsItsColourTexture )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg(), "{SDL_GL_MULTISAMPLESAMPLES=0}" } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   ManagerTex::init();
   testing::internal::CaptureStdout();
   NyraTest::ScopedTestWorld scopedWorld;
   // Creating the world makes the root, whose model prints its target allocation. That output is
   // checked below.
   const std::string made = testing::internal::GetCapturedStdout();
   WOGUIRoot& root = *world().getWOGUIRoot();
   MGLGUIRoot& model = *root.getModelGUIRoot();
   // The model starts at 1 x 1 and is grown to the 320 x 240 window when it is made.
   EXPECT_THAT( made, HasSubstr( "MGLGUIRoot: Updating FBO Size from 1x1 to 320x240...\nAllocating new FBO...\n" ) );
   EXPECT_THAT( made, HasSubstr( "FBO: WxH: 320x240\n" ) ) << "the new target's text form";
   ASSERT_NE( model.getFBO(), nullptr );
   EXPECT_EQ( model.getFBO()->getNumTextures(), 1u );
   // The sum is nonzero if the target has a stencil buffer, a depth buffer, or both.
   EXPECT_NE( model.getFBO()->getStencilBufferGLID() + model.getFBO()->getDepthBufferGLID(), 0u );
   EXPECT_FALSE( model.getFBO()->hasAntialiasing() );

   testing::internal::CaptureStdout();
   // A resize reallocates the target at the new window size. The log is expected to read "from
   // 1x1" again.
   root.onResizeWindow( 1024, 768 );
   const std::string resized = testing::internal::GetCapturedStdout();
   EXPECT_THAT( resized, HasSubstr( "MGLGUIRoot: Updating FBO Size from 1x1 to 1024x768...\nAllocating new FBO...\n" ) );
   ASSERT_NE( model.getFBO(), nullptr );
   EXPECT_EQ( model.getFBO()->getWidthPixels(), 1024u );
   EXPECT_EQ( model.getFBO()->getHeightPixels(), 768u );

   // The GUI camera: the orthographic window square with an identity view after a pass.
   drawFrame();
   const CameraStandardEZNav* gui = root.getCameraForWOGUIRendering();
   ASSERT_NE( gui, nullptr );
   EXPECT_EQ( gui->getCameraProjectionType(), Camera::pmptORTHOGRAPHIC );
   Mat4 ortho;
   // The reference is the 0..1 orthographic square. The GUI camera's projection must match it
   // element by element, and its view must match a default Mat4, which the comment above calls the
   // identity.
   nyraGluOrtho2DNoGLStateModification( 0, 1, 0, 1, -1, 1, ortho.getPtr() );
   for( int i = 0; i < 16; ++i )
   {
      EXPECT_FLOAT_EQ( gui->getCameraProjectionMatrix()[i], ortho[i] ) << i;
      EXPECT_FLOAT_EQ( gui->getCameraViewMatrix()[i], Mat4()[i] ) << i;
   }

   // The model's own drawing shows the target's colour texture (fixed-function pipeline only).
   NyraFrameBufferObject& fbo = *model.getFBO();
   // Fills the target's colour texture with green and unbinds it, so the model's drawing has a
   // known colour to show.
   fbo.bind();
   glClearColor( 0, 1, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT );
   fbo.unbind( false );
   glViewport( 0, 0, W, H );
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT );
   model.render( cam );
   EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u );
   // The expectation depends on the profile being core, not on the version. A 2.1 compatibility
   // context draws green; a 3.3 core context leaves black.
   const bool fixedFunction = !ManagerOpenGLState::isGLContextProfileCore();
   EXPECT_EQ( colourOf( pixelAtUnits( 0.5f, 0.5f ) ), fixedFunction ? "green" : "black" );
}

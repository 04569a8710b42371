// The ImGui texture viewer window. On a headless Dear ImGui context (engine
// window 800 x 600 without a window): corner placement, the slider's snap to
// tenths driven with the mouse, the default renderer's draw list, textures with
// a zero side, and the copy and move rules. On a 3.3 core context with the
// ImGui OpenGL 3 renderer: the custom renderer's rectangle read back from the
// back buffer (red channel and depth as grey, Flip Y), the viewport kept, and
// shaders that cannot be built.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "GLSLShader.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerShader.h"
#include "ManagerWindowing.h"
#include "NyraGLTestUtil.h"
#include "NyraImGuiTestUtil.h"
#include "NyraImGui_TextureViewerWindow.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestUtil.h"
#include "Tex.h"
#include "TexDataShared.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;
using ::testing::HasSubstr;
using Win = NyraImGui_TextureViewerWindow;

namespace
{

// ---- headless ---------------------------------------------------------------------------

class TextureViewerWindow : public ::testing::Test
{
protected:
   // Sets an 800 x 600 engine size with no window before windowing starts. Layout sizes and
   // corners in these tests are therefore taken from 800 x 600.
   void SetUp() override
   {
      ManagerEnvironmentConfiguration::populateFromCommandLineArguments(
         { "{createwindow=0}", "{width=800}", "{height=600}" } );
      ManagerWindowing::init();
   }
   void TearDown() override
   {
      // The made-up GL names must not reach glDeleteTextures.
      for( auto& tds : fakes )
         tds->setGLTex( 0 );
   }
   /// A texture record with a made-up GL name and size; no GL call is made for it.
   Tex fakeTex( unsigned int glName, unsigned int w, unsigned int h )
   {
      auto tds = std::make_shared< TexDataShared >( "fake", w, h, false, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
      tds->setGLTex( glName );
      // The record is kept so TearDown can clear its name. The returned Tex refers to the same
      // shared record.
      fakes.push_back( tds );
      return Tex( tds );
   }
   ImGuiWindow* window( const std::string& name ) { return ImGui::FindWindowByName( name.c_str() ); }

   NyraTest::HeadlessImGui imgui;
   std::vector< std::shared_ptr< TexDataShared > > fakes; ///< kept until TearDown
};

// The first quad drawn with the texture id: its corners and uv pair.
struct ImageQuad
{
   bool found = false;
   ImVec2 min, max, uv0, uv1;
};

// Walks every draw list of the last frame. It returns the first command that is not a callback, is
// bound to texId and has at least 6 indices, which is one quad. If no such command exists, found
// stays false.
ImageQuad findImage( void* texId )
{
   ImageQuad q;
   const ImDrawData* dd = ImGui::GetDrawData();
   for( int l = 0; l < dd->CmdListsCount; ++l )
   {
      const ImDrawList* list = dd->CmdLists[l];
      for( const ImDrawCmd& cmd : list->CmdBuffer )
         if( cmd.UserCallback == nullptr && cmd.TextureId == texId && cmd.ElemCount >= 6 )
         {
            // ImGui writes an image quad as top-left, top-right, bottom-right, bottom-left, with
            // indices 0,1,2 and 0,2,3. So index 0 gives the min corner and its uv, and index 2
            // gives the max corner and its uv.
            const ImDrawVert& a = list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset]];
            const ImDrawVert& b = list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + 2]];
            return { true, a.pos, b.pos, a.uv, b.uv };
         }
   }
   return q;
}

} // namespace

TEST_F( TextureViewerWindow, CornersOfEachDockLocation )
{
   Win w;
   // With a 200 x 100 window in an 800 x 600 layout, right x is 800 - 200 = 600 and lower y is 600
   // - 100 = 500. The centre is (800 - 200) / 2 = 300 by (600 - 100) / 2 = 250.
   w.lastWindowSize = Vector( 200, 100, 0 );
   struct Case
   {
      Win::DockLocation dock;
      float x, y;
   };
   for( const Case& c : { Case{ Win::dlUPPER_LEFT, 0, 0 }, Case{ Win::dlUPPER_RIGHT, 600, 0 },
                          Case{ Win::dlLOWER_LEFT, 0, 500 }, Case{ Win::dlLOWER_RIGHT, 600, 500 },
                          Case{ Win::dlCENTER, 300, 250 } } )
   {
      w.dock = c.dock;
      const std::optional< Vector > corner = w.computePixel_Loc_UL_Corner_from_current_Layout( 800, 600 );
      ASSERT_TRUE( corner.has_value() ) << c.dock;
      EXPECT_EQ( *corner, Vector( c.x, c.y, 0 ) ) << c.dock;
   }
   // dlNONE gives no corner, so the window is left wherever ImGui places it.
   w.dock = Win::dlNONE;
   EXPECT_FALSE( w.computePixel_Loc_UL_Corner_from_current_Layout( 800, 600 ).has_value() );

   // An enum value outside the list prints a warning and still returns a corner of (0, 0, 0)
   // rather than no value.
   w.dock = static_cast< Win::DockLocation >( 9 );
   testing::internal::CaptureStdout();
   const std::optional< Vector > invalid = w.computePixel_Loc_UL_Corner_from_current_Layout( 800, 600 );
   EXPECT_THAT( testing::internal::GetCapturedStdout(), HasSubstr( ": WARNING - Invalid this->dock enum\n" ) );
   EXPECT_EQ( invalid, std::optional( Vector( 0, 0, 0 ) ) );

   // An ImGui rectangle at (10, 20) sized 64 x 48 converts to a lower-left of (10, 28) in GL pixel
   // coordinates. The size passes through unchanged.
   const auto [lowerLeft, size] =
      Win::convert_ImGui_WinPos_to_OpenGL_2D_Pixel_coords( { VectorT< int >( 10, 20, 0 ), VectorT< int >( 64, 48, 0 ) } );
   EXPECT_EQ( lowerLeft, VectorT< int >( 10, 28, 0 ) );
   EXPECT_EQ( size, VectorT< int >( 64, 48, 0 ) );
}

TEST_F( TextureViewerWindow, DockedWindowsMoveToTheirCornerOnceTheirSizeIsKnown )
{
   Tex tex = fakeTex( 7, 64, 32 );
   struct Case
   {
      Win::DockLocation dock;
      float x, y; // expected upper-left corner; NaN: where ImGui put it
   };
   std::vector< std::unique_ptr< Win > > wins;
   // In the expected corners, -1 means the lower-right of the engine window and -2 means its
   // centre, both worked out from the final size. NaN means the window stays where ImGui put it.
   // The bad enum expects (0, 0).
   const std::vector< Case > cases = { { Win::dlUPPER_LEFT, 0, 0 },   { Win::dlLOWER_RIGHT, -1, -1 },
                                       { Win::dlCENTER, -2, -2 },     { Win::dlNONE, NAN, NAN },
                                       { static_cast< Win::DockLocation >( 9 ), 0, 0 } };
   for( size_t i = 0; i < cases.size(); ++i )
   {
      wins.push_back( std::make_unique< Win >( tex, "W" + std::to_string( i ) ) );
      wins.back()->dock = cases[i].dock;
   }
   testing::internal::CaptureStdout();
   // Four frames give each auto-sized window time to report its size and then be moved to its
   // corner.
   for( int frame = 0; frame < 4; ++frame )
      imgui.frame( [&]() {
         for( auto& w : wins )
            w->drawTex( nullptr );
      } );
   testing::internal::GetCapturedStdout();
   for( size_t i = 0; i < cases.size(); ++i )
   {
      const ImGuiWindow* iw = window( wins[i]->title );
      ASSERT_NE( iw, nullptr );
      const ImVec2 pos = iw->Pos, size = iw->Size;
      // After the frames, lastWindowSize matches ImGui's window size and RecomputeLayout is
      // cleared, so the layout is no longer recomputed.
      EXPECT_EQ( wins[i]->lastWindowSize, Vector( size.x, size.y, 0 ) );
      EXPECT_FALSE( wins[i]->RecomputeLayout ) << "the size settled";
      ImVec2 want( cases[i].x, cases[i].y );
      if( cases[i].x == -1 )
         want = ImVec2( 800 - size.x, 600 - size.y ); // the engine window's size, not the display's
      else if( cases[i].x == -2 )
         want = ImVec2( std::floor( 400 - size.x / 2 ), std::floor( 300 - size.y / 2 ) ); // ImGui floors
      else if( std::isnan( cases[i].x ) )
         want = ImVec2( 60, 60 ); // ImGui's own first position
      EXPECT_FLOAT_EQ( pos.x, want.x ) << "case " << i;
      EXPECT_FLOAT_EQ( pos.y, want.y ) << "case " << i;
   }
}

TEST_F( TextureViewerWindow, DefaultRendererDrawsTheTextureWithTheUvPairOfFlipY )
{
   Tex tex = fakeTex( 7, 64, 32 );
   Win w( tex, "Viewer" );
   EXPECT_FALSE( w.usesCustomRenderer() );
   imgui.frame( [&]() { w.drawTex( nullptr ); } ); // a new auto-sized window is hidden in its first frame
   for( const bool flip : { false, true } )
   {
      w.FlipY = flip;
      imgui.frame( [&]() { w.drawTex( nullptr ); } );
      // The ImGui texture id is the GL name, 7, cast to a pointer.
      const ImageQuad q = findImage( reinterpret_cast< void* >( std::uintptr_t( 7 ) ) );
      ASSERT_TRUE( q.found ) << flip;
      // A quarter of the 800-pixel engine window wide: 200 x 100.
      EXPECT_FLOAT_EQ( q.max.x - q.min.x, 200 );
      EXPECT_FLOAT_EQ( q.max.y - q.min.y, 100 );
      // Without FlipY, uv y runs from 1 at the top to 0 at the bottom. GL's bottom-up rows
      // therefore appear the right way up in ImGui's top-down space. FlipY swaps the pair.
      EXPECT_EQ( q.uv0.y, flip ? 0.0f : 1.0f );
      EXPECT_EQ( q.uv1.y, flip ? 1.0f : 0.0f );
      EXPECT_EQ( q.uv0.x, 0.0f );
      EXPECT_EQ( q.uv1.x, 1.0f );
      // The label reports the texture's original size next to the size it is drawn at.
      EXPECT_TRUE( NyraTest::DrawnText().has( "Orig:64x32, Cur:200x100" ) );
   }

   // The magnifier follows the mouse over the image, clamped to its edges.
   const ImageQuad q = findImage( reinterpret_cast< void* >( std::uintptr_t( 7 ) ) );
   // The mouse is 5 pixels in from the left edge, so the magnifier's left edge is clamped to 0.
   // Vertically it is not clamped and spans 32 pixels, from 35 to 67.
   imgui.mouse( ImVec2( q.min.x + 5, q.min.y + 50 ), false );
   imgui.frame( [&]() { w.drawTex( nullptr ); } );
   imgui.frame( [&]() { w.drawTex( nullptr ); } );
   const NyraTest::DrawnText text;
   EXPECT_TRUE( text.has( "Min: (0.00, 35.00)" ) ) << text.text;
   EXPECT_TRUE( text.has( "Max: (32.00, 67.00)" ) ) << text.text;
}

TEST_F( TextureViewerWindow, ATextureWithAZeroSideShowsTheTextAndNoImage )
{
   Tex flat = fakeTex( 9, 64, 0 );
   Win empty;
   // A default-constructed window is titled "Empty" and has no texture to size from.
   EXPECT_EQ( empty.title, "Empty" );
   EXPECT_FALSE( empty.usesCustomRenderer() );
   Win zeroHigh( flat, "Flat" );
   for( int frame = 0; frame < 2; ++frame ) // a new auto-sized window is hidden in its first frame
      imgui.frame( [&]() {
         empty.drawTex( nullptr );
         zeroHigh.drawTex( nullptr );
      } );
   const NyraTest::DrawnText text;
   EXPECT_TRUE( text.has( "Orig:0x0, Cur:0x0" ) ) << text.text;
   EXPECT_TRUE( text.has( "Orig:64x0, Cur:0x0" ) ) << text.text;
   // With a zero height, the drawn size is 0 x 0, so no image command is issued for texture 9.
   EXPECT_FALSE( findImage( reinterpret_cast< void* >( std::uintptr_t( 9 ) ) ).found );
   // A zero side must not turn the aspect-ratio size into NaN or infinity. The window still gets a
   // positive, finite width.
   for( const Vector& s : { empty.lastWindowSize, zeroHigh.lastWindowSize } )
   {
      EXPECT_TRUE( std::isfinite( s.x ) && std::isfinite( s.y ) );
      EXPECT_GT( s.x, 0 );
   }
}

TEST_F( TextureViewerWindow, SliderSnapsToTenthsWhenTheEditEnds )
{
   Tex tex = fakeTex( 7, 64, 32 );
   struct Case
   {
      float drag, snapped;
   };
   // On release, the width snaps to the nearest tenth: 0.26 becomes 0.3, 0.14 becomes 0.1, 0.72
   // becomes 0.7 and 0.96 becomes 1.0.
   for( const Case& c : { Case{ 0.26f, 0.3f }, Case{ 0.14f, 0.1f }, Case{ 0.72f, 0.7f }, Case{ 0.96f, 1.0f } } )
   {
      // Each case uses its own title so that ImGui creates a fresh window and the slider starts at
      // 0.25.
      Win w( tex, "Snap" + std::to_string( c.drag ) );
      // The mouse is released away from the slider before the window appears, so no press is left
      // over from the previous case.
      imgui.mouse( ImVec2( 0, 0 ), false );
      imgui.frame( [&]() { w.drawTex( nullptr ); } ); // a new auto-sized window is hidden in its first frame
      imgui.frame( [&]() { w.drawTex( nullptr ); } );
      // The slider shows "0.25" in its middle: press there, then move to find
      // how values follow the mouse, then drag to the value of the case.
      const ImVec2 mid = NyraTest::DrawnText().where( "0.25" );
      ASSERT_GT( mid.x, 0 );
      auto at = [&]( float x, bool down ) {
         imgui.mouse( ImVec2( x, mid.y ), down );
         imgui.frame( [&]() { w.drawTex( nullptr ); } );
         return w.texDesiredWidthSlider;
      };
      at( mid.x, false );
      const float v1 = at( mid.x - 30, true );
      const float v2 = at( mid.x + 30, true );
      ASSERT_GT( v2, v1 ) << "the slider follows the mouse";
      // The slider keeps two decimals ("%.2f"): aim, then correct once.
      const float perPixel = ( v2 - v1 ) / 60;
      float x = mid.x - 30 + ( c.drag - v1 ) / perPixel;
      x += ( c.drag - at( x, true ) ) / perPixel;
      EXPECT_NEAR( at( x, true ), c.drag, 0.006f );
      // While dragging, only texDesiredWidthSlider moves. The image keeps its 0.25 width, 200 x
      // 100, until the edit ends.
      EXPECT_FLOAT_EQ( w.texDesiredWidth, 0.25f ) << "dragging does not resize the image";
      EXPECT_TRUE( NyraTest::DrawnText().has( "Cur:200x100" ) );
      at( x, false );
      EXPECT_FLOAT_EQ( w.texDesiredWidth, c.snapped ) << c.drag;
      EXPECT_FLOAT_EQ( w.texDesiredWidthSlider, c.snapped ) << c.drag;
      imgui.frame( [&]() { w.drawTex( nullptr ); } );
      // The drawn width after the snap is the snapped fraction of 800, for example 0.3 * 800 =
      // 240, giving "Cur:240x".
      const std::string cur = "Cur:" + std::to_string( int( std::lround( c.snapped * 800 ) ) ) + "x";
      EXPECT_TRUE( NyraTest::DrawnText().has( cur ) ) << cur;
   }
}

TEST_F( TextureViewerWindow, CopiesShareTheShaderAndMovesEmptyTheSource )
{
   Tex tex = fakeTex( 7, 64, 32 );
   // The shader is compared only by address, to show that copies share it.
   auto shader = std::make_shared< GLSLShader >( nullptr );
   int setups = 0;
   Win a( tex, "A" );
   a.dock = Win::dlLOWER_LEFT;
   a.setTexDesiredWidth_maintainAspectRatio( 0.5f );
   a.FlipY = true;
   a.lastWindowSize = Vector( 30, 40, 0 );
   a.RecomputeLayout = false;
   // Setting a shader builds both render records and stores the setup callback. setups counts how
   // often the callback is called.
   a.setGLSLShader( shader, [&setups]( const Tex& ) { ++setups; } );
   ASSERT_TRUE( a.usesCustomRenderer() );

   auto expectCopyOfA = [&]( const Win& c, const std::string& what ) {
      EXPECT_EQ( c.title, "A" ) << what;
      EXPECT_EQ( c.getTex().getGLTex(), 7u ) << what;
      EXPECT_EQ( c.dock, Win::dlLOWER_LEFT ) << what;
      EXPECT_EQ( c.texDesiredWidth, 0.5f ) << what;
      EXPECT_EQ( c.texDesiredWidthSlider, 0.5f ) << what;
      EXPECT_FALSE( c.RecomputeLayout ) << what;
      EXPECT_EQ( c.lastWindowSize, Vector( 30, 40, 0 ) ) << what;
      ASSERT_TRUE( c.usesCustomRenderer() ) << what;
      EXPECT_EQ( c.renderInsideMainWindow->shader.get(), shader.get() ) << what;
      EXPECT_EQ( c.renderOutsideMainWindow->shader.get(), shader.get() ) << what;
   };

   Win copy( a );
   expectCopyOfA( copy, "copy" );
   // The copy constructor takes everything listed above but keeps its own default FlipY, which is
   // false, and drops the setup callback.
   EXPECT_FALSE( copy.FlipY ) << "the target keeps its own";
   EXPECT_FALSE( copy.shaderSetupFunc ) << "a copy renders without set-up callback";
   // Copy assignment also takes FlipY, unlike the copy constructor.
   Win assigned( tex, "B" );
   assigned.FlipY = true;
   assigned = a;
   expectCopyOfA( assigned, "copy assignment" );
   EXPECT_TRUE( assigned.FlipY );
   // Self-assignment must leave every field as it was.
   assigned = static_cast< const Win& >( assigned );
   expectCopyOfA( assigned, "self-assignment" );

   // The move passes A's state, minus the callback, to the new window. A is reset to the "move
   // deleted" title, zero widths and size, and no render records. A keeps its texture, dock, FlipY
   // and callback.
   Win moved( std::move( a ) );
   expectCopyOfA( moved, "move" );
   EXPECT_FALSE( moved.shaderSetupFunc );
   EXPECT_EQ( a.title, "move deleted" );
   EXPECT_EQ( a.texDesiredWidth, 0.0f );
   EXPECT_EQ( a.texDesiredWidthSlider, 0.0f );
   EXPECT_FALSE( a.RecomputeLayout );
   EXPECT_EQ( a.lastWindowSize, Vector( 0, 0, 0 ) );
   EXPECT_FALSE( a.renderInsideMainWindow.has_value() );
   EXPECT_FALSE( a.renderOutsideMainWindow.has_value() );
   EXPECT_EQ( a.getTex().getGLTex(), 7u ) << "the texture is copied";
   EXPECT_EQ( a.dock, Win::dlLOWER_LEFT );
   EXPECT_TRUE( a.FlipY );
   ASSERT_TRUE( a.shaderSetupFunc );
   a.shaderSetupFunc( tex );
   EXPECT_EQ( setups, 1 );

   // The moved-from window draws with the default renderer and no image.
   imgui.frame( [&]() { a.drawTex( nullptr ); } );
   EXPECT_NE( window( "move deleted" ), nullptr );
   EXPECT_FALSE( findImage( reinterpret_cast< void* >( std::uintptr_t( 7 ) ) ).found );

   Win target( tex, "T" );
   target = std::move( moved );
   expectCopyOfA( target, "move assignment" );
   EXPECT_EQ( moved.title, "move deleted" );

   // A null shader prints an error and leaves the window on the default renderer with no render
   // records.
   testing::internal::CaptureStdout();
   target.setGLSLShader( nullptr, {} );
   EXPECT_THAT( testing::internal::GetCapturedStdout(), HasSubstr( "ERROR: " ) );
   EXPECT_FALSE( target.usesCustomRenderer() );
   EXPECT_FALSE( target.renderInsideMainWindow.has_value() );
   target.setGLSLShader( shader, {} );
   // Switching to the RGB8 image returns to the default renderer and drops the callback set just
   // before.
   target.setGLSLShader_toRGB8Image();
   EXPECT_FALSE( target.usesCustomRenderer() );
   EXPECT_FALSE( target.shaderSetupFunc );
}

// ---- on a GL context with the ImGui OpenGL 3 renderer ------------------------------------

namespace
{

// Matches the width and height that OPEN_GL3_WINDOW requests, so ImGui's display fills the GL
// window.
constexpr int GW = 640, GH = 480;

// A Dear ImGui context rendering through the OpenGL 3 back end into the test window.
class ImGuiGL3
{
public:
   ImGuiGL3()
   {
      ImGui::CreateContext();
      ImGuiIO& io = ImGui::GetIO();
      // A null ini file name keeps ImGui from reading or writing a settings file. "#version 150"
      // is the GLSL version for a 3.2 or later core context.
      io.IniFilename = nullptr;
      io.DisplaySize = ImVec2( GW, GH );
      io.DeltaTime = 1.0f / 60.0f;
      ImGui_ImplOpenGL3_Init( "#version 150" );
   }
   ~ImGuiGL3()
   {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui::DestroyContext();
   }
   ImGuiGL3( const ImGuiGL3& ) = delete;
   ImGuiGL3& operator=( const ImGuiGL3& ) = delete;

   // Clears the back buffer to blue, then draws one window through the OpenGL 3 back end. A custom
   // renderer's callback runs during RenderDrawData.
   void frame( const Win& w )
   {
      glViewport( 0, 0, GW, GH );
      glClearColor( 0, 0, 1, 1 );
      glClear( GL_COLOR_BUFFER_BIT );
      ImGui_ImplOpenGL3_NewFrame();
      ImGui::NewFrame();
      w.drawTex( nullptr );
      ImGui::Render();
      ImGui_ImplOpenGL3_RenderDrawData( ImGui::GetDrawData() );
   }
};

// A w x h GL texture (nearest sampling, no mipmaps) owned by the returned Tex.
Tex glTex( int w, int h, GLint internalFormat, GLenum format, GLenum type, const void* data )
{
   GLuint name = 0;
   glGenTextures( 1, &name );
   glBindTexture( GL_TEXTURE_2D, name );
   // An unpack alignment of 1 lets rows of single-byte texels, 2 bytes each, be read without the
   // default 4-byte row padding.
   glPixelStorei( GL_UNPACK_ALIGNMENT, 1 );
   glTexImage2D( GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, type, data );
   glBindTexture( GL_TEXTURE_2D, 0 );
   auto tds = std::make_shared< TexDataShared >( name );
   tds->setTextureDimensions( static_cast< unsigned >( w ), static_cast< unsigned >( h ) );
   Tex t( tds );
   // Nearest filtering keeps each texel a solid block when enlarged. A non-mipmap minification
   // filter leaves the single-level texture complete.
   t.setMinFilter( GL_NEAREST );
   t.setMagFilter( GL_NEAREST );
   return t;
}

// Grey levels of the lower and upper quarter of the image's rectangle.
std::pair< std::array< int, 3 >, std::array< int, 3 > > lowerAndUpper( const Win& w )
{
   // Samples the centre column at a quarter and at three quarters of the stored rectangle's
   // height, in GL's bottom-up pixel coordinates.
   const Win::ImGui_WinPos& r = w.renderInsideMainWindow->winPos;
   const int x = r.lowerLeft.x + r.size.x / 2;
   return { pixelAt< 3 >( x, r.lowerLeft.y + r.size.y / 4 ), pixelAt< 3 >( x, r.lowerLeft.y + 3 * r.size.y / 4 ) };
}

// Opens a 3.3 core window of 640 x 480 with multisampling off, so read-back pixels are exact. It
// then scopes the shader cache and starts the shader manager. Extra arguments are appended to the
// window's configuration.
#define OPEN_GL3_WINDOW( ... )                                                                                      \
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false,                                                            \
                           { "{width=640}", "{height=480}", "{SDL_GL_MULTISAMPLESAMPLES=0}", __VA_ARGS__ } );       \
   NyraTest::ShaderCacheScope shaderCache;                                                                          \
   ManagerShader::init()

} // namespace

TEST( TextureViewerWindowGL, SingleChannelTextureShowsGreyTheRightWayUpAndFlipped )
{
   OPEN_GL3_WINDOW( NyraTest::sharedMediaArg() );
   const unsigned char rows[4] = { 51, 51, 204, 204 }; // bottom row 0.2, top row 0.8
   const Tex tex = glTex( 2, 2, GL_R8, GL_RED, GL_UNSIGNED_BYTE, rows );
   Win w( tex, "Red" );
   // Half of the 640-pixel width makes the square texture 320 x 320.
   w.setTexDesiredWidth_maintainAspectRatio( 0.5f );
   w.setGLSLShader_toGrayscaleSingleChannelImage();
   ASSERT_TRUE( w.usesCustomRenderer() );
   ImGuiGL3 gui;
   // The first frame of a new auto-sized window is hidden, so the second frame is the one that is
   // read back.
   gui.frame( w );
   gui.frame( w );
   const Win::ImGui_WinPos& r = w.renderInsideMainWindow->winPos;
   EXPECT_EQ( r.size, VectorT< int >( 320, 320, 0 ) );
   auto [lower, upper] = lowerAndUpper( w );
   EXPECT_EQ( lower, ( std::array< int, 3 >{ 51, 51, 51 } ) );
   EXPECT_EQ( upper, ( std::array< int, 3 >{ 204, 204, 204 } ) );
   EXPECT_FALSE( w.renderInsideMainWindow->quad ) << "the stored record keeps no quad";

   // With FlipY, the top row's 204 appears at the bottom and the bottom row's 51 at the top.
   w.FlipY = true;
   gui.frame( w );
   std::tie( lower, upper ) = lowerAndUpper( w );
   EXPECT_EQ( lower, ( std::array< int, 3 >{ 204, 204, 204 } ) );
   EXPECT_EQ( upper, ( std::array< int, 3 >{ 51, 51, 51 } ) );
   EXPECT_EQ( printOpenGLErrors( NYRA_FILE_LINE_STR ), 0u );
}

TEST( TextureViewerWindowGL, DepthTextureShowsGreyBetweenItsPlanes )
{
   OPEN_GL3_WINDOW( NyraTest::sharedMediaArg() );
   // A point 6 units away with planes 1 and 11: halfway, mid grey.
   const float n = 1, f = 11, e = 6;
   // The perspective depth of e: 12/10 - 22/60 ≈ 0.833 in NDC, which is about 0.917 as a stored
   // depth. The eye distance 6 is (6 - 1) / (11 - 1) = 0.5 of the way between the planes, so the
   // expected grey is about 128 of 255.
   const float ndc = ( f + n ) / ( f - n ) - 2 * f * n / ( ( f - n ) * e );
   const std::vector< float > depth( 4, ( ndc + 1 ) / 2 );
   const Tex tex = glTex( 2, 2, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data() );
   Win w( tex, "Depth" );
   w.setGLSLShader_toGrayscaleSingleChannelDepthBufferImage( n, f );
   ASSERT_TRUE( w.usesCustomRenderer() );
   ImGuiGL3 gui;
   gui.frame( w );
   gui.frame( w );
   for( const auto& p : { lowerAndUpper( w ).first, lowerAndUpper( w ).second } )
      for( int c : p )
         EXPECT_NEAR( c, 128, 3 );
}

TEST( TextureViewerWindowGL, TheCallbackRestoresTheViewport )
{
   OPEN_GL3_WINDOW( NyraTest::sharedMediaArg() );
   const unsigned char level[1] = { 255 };
   Win w( glTex( 1, 1, GL_R8, GL_RED, GL_UNSIGNED_BYTE, level ), "Viewport" );
   w.setGLSLShader_toGrayscaleSingleChannelImage();
   ASSERT_TRUE( w.usesCustomRenderer() );
   // A copy of the record is moved to the rectangle at (100, 50) sized 40 x 30, so the callback
   // draws there rather than where ImGui laid the window out.
   Win::custom_render_to_quad record = *w.renderInsideMainWindow;
   record.winPos = { VectorT< int >( 100, 50, 0 ), VectorT< int >( 40, 30, 0 ) };
   // These tests are turned off so that only the quad itself can change the read-back pixels.
   for( GLenum cap : { GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_CULL_FACE, GL_BLEND } )
      glDisable( cap );
   // An unusual viewport makes it visible whether the callback puts back exactly the one it found.
   glViewport( 3, 4, 500, 400 );
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
   w.renderGL32_IGQuad_with_GLSLShader_while_inside_ImGui_Callback( record );
   GLint vp[4] = {};
   glGetIntegerv( GL_VIEWPORT, vp );
   EXPECT_EQ( std::vector< GLint >( vp, vp + 4 ), ( std::vector< GLint >{ 3, 4, 500, 400 } ) );
   // The quad filled exactly the record's rectangle.
   EXPECT_EQ( pixelAt< 3 >( 120, 65 ), ( std::array< int, 3 >{ 255, 255, 255 } ) );
   EXPECT_EQ( pixelAt< 3 >( 100, 50 ), ( std::array< int, 3 >{ 255, 255, 255 } ) );
   EXPECT_EQ( pixelAt< 3 >( 139, 79 ), ( std::array< int, 3 >{ 255, 255, 255 } ) );
   EXPECT_EQ( pixelAt< 3 >( 99, 65 ), ( std::array< int, 3 >{ 0, 0, 0 } ) );
   EXPECT_EQ( pixelAt< 3 >( 140, 65 ), ( std::array< int, 3 >{ 0, 0, 0 } ) );
   EXPECT_EQ( pixelAt< 3 >( 120, 80 ), ( std::array< int, 3 >{ 0, 0, 0 } ) );
}

TEST( TextureViewerWindowGL, AShaderThatCannotBeBuiltLeavesTheDefaultRenderer )
{
   NyraTest::ScopedTempDir emptyMedia;
   // An empty shared media folder gives the shaders no source files, so building them fails.
   OPEN_GL3_WINDOW( "{sharedmultimediapath=" + emptyMedia.path().string() + "/}" );
   Win w( glTex( 2, 2, GL_R8, GL_RED, GL_UNSIGNED_BYTE, nullptr ), "NoShader" );
   testing::internal::CaptureStdout();
   w.setGLSLShader_toGrayscaleSingleChannelImage();
   std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( "ERROR: " ) );
   EXPECT_THAT( out, HasSubstr( "the grey-scale shader could not be built" ) );
   EXPECT_FALSE( w.usesCustomRenderer() );
   EXPECT_FALSE( w.renderInsideMainWindow.has_value() );
   EXPECT_FALSE( w.shaderSetupFunc );

   testing::internal::CaptureStdout();
   w.setGLSLShader_toGrayscaleSingleChannelDepthBufferImage( 1, 10 );
   out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( "the depth-map shader could not be built" ) );
   EXPECT_FALSE( w.usesCustomRenderer() );
}

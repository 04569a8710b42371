// The panel host. Frame body, callbacks, file dialogs, demo and icon window run on
// a headless Dear ImGui context with a host that made no panel-library state;
// start-up, back ends, the event hook and shut-down run on a real window (Xvfb).
#include "WOImGui.h"
#include "NyraImGuiTestUtil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <filesystem>
#include <iostream>

#include <GL/glew.h>
#include <SDL.h>
#include <imgui.h>
#include <fmt/core.h>
#include <imgui_internal.h>

#include "GLView.h"
#include "NyraGLTestUtil.h"
#include "NyraIconTable.h"
#include "NyraShaderTestUtil.h"
#include "NyraImGui_MenuBar.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"
#include "WOGUIRoot.h"
#include "WorldContainer.h"
#include "imfilebrowser.h"

using namespace Nyra;
using NyraTest::DrawnText;
using NyraTest::HeadlessImGui;
using testing::HasSubstr;
using testing::Not;

namespace
{

// A host without start-up: a file dialog of its own, no contexts or back ends.
class HeadlessHost : public WOImGui
{
public:
   // Constructing with nullptr alone leaves fileDialog unset (see NoDialogHost below), so this
   // host creates a file browser with flags 0 itself.
   HeadlessHost() : WOImGui( nullptr ) { fileDialog = std::make_unique< ImGui::FileBrowser >( 0 ); }
   // Read access to the protected dialog and to the ID its selection is kept under.
   const ImGui::FileBrowser& dialog() const { return *fileDialog; }
   int64_t dialogID() const { return fileDialog_ID; }
};

// A frame of the host's own body on the headless context.
void hostFrame( HeadlessImGui& gui, HeadlessHost& host )
{
   // Runs the host's per-frame body alone: the menu window and the subscribed callbacks.
   gui.frame( [&]() { host.drawImGui_for_this_frame(); } );
}

// A frame with `body` inside the window "W" (the caller's ID scope), then the host's dialog.
void dialogFrame( HeadlessImGui& gui, HeadlessHost& host, const std::function< void() >& body )
{
   gui.frame(
      [&]()
      {
         // A fixed position keeps the window away from the dialog and the menu window.
         ImGui::SetNextWindowPos( ImVec2( 900, 900 ) );
         // Dialog titles are hashed in this window's ID scope, so a selection made here is found
         // only from inside "W".
         ImGui::Begin( "W" );
         body();
         ImGui::End();
         // The dialog is drawn as its own window, after the caller's window has ended.
         host.fileDialog_update_after_ImGui_end_is_called();
      } );
}

// Presses and releases the left button at p over three frames of `frame`.
void clickAt( HeadlessImGui& gui, ImVec2 p, const std::function< void() >& frame )
{
   // The first frame only moves the pointer so ImGui knows what is hovered; the press and release
   // in later frames make the click.
   for( bool down : { false, true, false } )
   {
      gui.mouse( p, down );
      frame();
   }
}

// Splits on newlines and keeps empty pieces: "a\n" gives {"a", ""}, and an empty text gives {""}.
std::vector< std::string > lines( const std::string& text )
{
   std::vector< std::string > out;
   std::string line;
   for( char c : text )
   {
      if( c == '\n' )
      {
         out.push_back( line );
         line.clear();
      }
      else
         line += c;
   }
   // The text after the last newline, empty if the text ends with one.
   out.push_back( line );
   return out;
}

} // namespace

// ---- frame body and callbacks (headless) ----------------------------------------------

TEST( WOImGuiHeadless, MenuWindowHoldsTheCallbacksThenTheFrameRate )
{
   const struct
   {
      int callbacks;
      // With no callbacks the drawn text has three lines; each callback adds one line between
      // "Menu" and the frame rate.
      std::vector< std::string > content; ///< lines after the title
   } cases[] = { { 0, {} }, { 2, { "first", "second" } } };
   for( const auto& c : cases )
   {
      HeadlessImGui gui;
      HeadlessHost host;
      std::vector< std::string > calls;
      for( int i = 0; i < c.callbacks; ++i )
      {
         // Copied into the lambda, since the callback outlives this loop iteration.
         const std::string word = i == 0 ? "first" : "second";
         host.subscribe_drawImGuiWidget(
            [&calls, word]()
            {
               calls.push_back( word );
               ImGui::TextUnformatted( word.c_str() );
            } );
      }
      // The text is read after the second frame, once the windows have their sizes.
      hostFrame( gui, host );
      hostFrame( gui, host );
      const std::vector< std::string > drawn = lines( DrawnText().text );
      ASSERT_EQ( drawn.size(), c.content.size() + 3 ) << DrawnText().text;
      EXPECT_EQ( drawn[1], "Menu" );
      for( size_t i = 0; i < c.content.size(); ++i )
         EXPECT_EQ( drawn[2 + i], c.content[i] );
      EXPECT_THAT( drawn.back(), testing::MatchesRegex( "Application average [0-9.]+ ms/frame \\([0-9.]+ FPS\\)" ) );
      if( c.callbacks == 2 )
      {
         // Over two frames each callback runs once per frame, in subscription order.
         EXPECT_EQ( calls, ( std::vector< std::string >{ "first", "second", "first", "second" } ) );
      }
   }
}

TEST( WOImGuiHeadless, CallbacksRunWhileTheMenuWindowIsCollapsed )
{
   HeadlessImGui gui;
   HeadlessHost host;
   int calls = 0;
   host.subscribe_drawImGuiWidget( [&calls]() { ++calls; } );
   hostFrame( gui, host );
   // Collapses the "Menu" window made by the first frame.
   ImGui::SetWindowCollapsed( "Menu", true );
   hostFrame( gui, host );
   hostFrame( gui, host );
   ASSERT_TRUE( ImGui::FindWindowByName( "Menu" )->Collapsed );
   // One call in each of the three frames: collapsing the window does not skip the callbacks.
   EXPECT_EQ( calls, 3 );
   // A collapsed window hides its frame-rate line.
   EXPECT_FALSE( DrawnText().has( "Application average" ) );
}

TEST( WOImGuiHeadless, MenuBarOfCheckablePanelsLandsInTheMenuWindow )
{
   HeadlessImGui gui;
   HeadlessHost host;
   NyraImGui_MenuBar menu( "test" );
   host.subscribe_drawImGuiWidget(
      [&menu]()
      {
         // Attached again each frame; "Pose" is checked, "Icons" is not.
         menu.attach( "Edit", "Pose", []() { ImGui::TextUnformatted( "pose panel" ); }, true );
         menu.attach( "Demos", "Icons", []() { ImGui::TextUnformatted( "icons panel" ); }, false );
         menu.draw();
      } );
   hostFrame( gui, host );
   hostFrame( gui, host );
   const std::vector< std::string > drawn = lines( DrawnText().text );
   ASSERT_GE( drawn.size(), 4u ) << DrawnText().text;
   EXPECT_EQ( drawn[1], "Menu" );
   // The menu bar lists "Demos" before "Edit", although they were attached in the opposite order.
   EXPECT_EQ( drawn[2], "Demos Edit" );
   // The checked panel's body follows the menu bar.
   EXPECT_EQ( drawn[3], "pose panel" );
}

TEST( WOImGuiHeadless, ResizeCallbacksGetTheSizeInSubscriptionOrder )
{
   // Resize notifications need no ImGui context.
   HeadlessHost host;
   std::vector< std::string > log;
   for( const char* name : { "a", "b" } )
      host.subscribe_onResizeWindow_Notify( [&log, name]( int w, int h )
                                            { log.push_back( fmt::format( "{:s} {:d}x{:d}", name, w, h ) ); } );
   host.onResizeWindow( 640, 480 );
   host.onResizeWindow( 800, 600 );
   // Each resize reaches every subscriber with its size, in subscription order.
   EXPECT_EQ( log, ( std::vector< std::string >{ "a 640x480", "b 640x480", "a 800x600", "b 800x600" } ) );
}

// ---- file dialog (headless) -------------------------------------------------------------

TEST( WOImGuiHeadless, DialogKindsTitlesFiltersAndFlags )
{
   using Show = void ( WOImGuiAbstract::* )( const std::string&, const std::filesystem::path&,
                                             const std::vector< std::string >& );
   const struct
   {
      Show show;
      // The dialog flags each show method must leave, compared as plain numbers.
      int flags;
   } cases[] = { { &WOImGuiAbstract::fileDialog_show_Save, 98 },
                 { &WOImGuiAbstract::fileDialog_show_Open, 96 },
                 { &WOImGuiAbstract::fileDialog_show_SelectDirectory, 97 } };
   NyraTest::ScopedTempDir dir;
   for( const auto& c : cases )
   {
      HeadlessImGui gui;
      HeadlessHost host;
      int64_t expectedID = -1;
      dialogFrame( gui, host,
                   [&]()
                   {
                      ( host.*c.show )( "Choose", dir.path(), { ".obj" } );
                      // The host must key the dialog by the title's ID in the calling window's ID
                      // scope, cast to 32 bits.
                      expectedID = static_cast< uint32_t >( ImGui::GetID( "Choose" ) );
                   } );
      EXPECT_EQ( host.dialog().GetFlags(), c.flags );
      EXPECT_EQ( host.dialog().GetTitle(), "Choose" );
      EXPECT_EQ( host.dialog().GetPwd(), dir.path() );
      EXPECT_TRUE( host.dialog().IsOpened() );
      EXPECT_EQ( host.dialogID(), expectedID );
      // Nothing is selected while the dialog is still open.
      EXPECT_FALSE( host.fileDialog_has_selected_path( "Choose" ) );
   }
}

TEST( WOImGuiHeadless, MissingStartFolderWarnsAndKeepsTheCurrentFolder )
{
   NyraTest::ScopedTempDir dir;
   HeadlessImGui gui;
   HeadlessHost host;
   testing::internal::CaptureStdout();
   dialogFrame( gui, host, [&]() { host.fileDialog_show_Open( "Open", "no/such/folder", {} ); } );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, testing::StartsWith( "WARNING: " ) );
   // The relative start folder is resolved against the temp folder, which is the working directory
   // here, and the dialog falls back to that folder.
   EXPECT_THAT( out, HasSubstr( ", Path " + ( dir.path() / "no/such/folder" ).string() +
                                " does not exist, using default cwd of " + dir.path().string() + " instead...\n" ) );
   EXPECT_EQ( host.dialog().GetPwd(), dir.path() );
   EXPECT_TRUE( host.dialog().IsOpened() );
}

// The user confirms a folder: "ok" of the select-folder dialog shown under "Pick" in "W".
TEST( WOImGuiHeadless, SelectionIsHandedOutOnceUnderItsTitleOnly )
{
   NyraTest::ScopedTempDir dir;
   HeadlessImGui gui;
   HeadlessHost host;
   std::optional< std::filesystem::path > taken, takenAgain;
   bool hasUnderTitle = false, hasUnderOtherTitle = false, hasInOtherScope = false, hasAfterTaking = true;
   dialogFrame( gui, host, [&]() { host.fileDialog_show_SelectDirectory( "Pick", dir.path(), {} ); } );
   // A second frame draws the dialog, so its buttons are in the drawn text.
   dialogFrame( gui, host, []() {} );
   const ImVec2 ok = DrawnText().where( "ok cancel" );
   // Clicks the "ok" button; the dialog then closes and reports the folder as selected.
   clickAt( gui, ok, [&]() { dialogFrame( gui, host, []() {} ); } );
   EXPECT_FALSE( host.dialog().IsOpened() );

   gui.frame(
      [&]()
      {
         ImGui::Begin( "Other" );
         // From another window's ID scope the same title finds no selection.
         hasInOtherScope = host.fileDialog_has_selected_path( "Pick" );
         ImGui::End();
         ImGui::Begin( "W" );
         hasUnderOtherTitle = host.fileDialog_has_selected_path( "Pick2" );
         hasUnderTitle = host.fileDialog_has_selected_path( "Pick" );
         EXPECT_FALSE( host.fileDialog_get_selected_path( "Pick2" ) );
         // Taking the path removes it: a second get returns nothing and has reports false.
         taken = host.fileDialog_get_selected_path( "Pick" );
         takenAgain = host.fileDialog_get_selected_path( "Pick" );
         hasAfterTaking = host.fileDialog_has_selected_path( "Pick" );
         ImGui::End();
      } );
   EXPECT_TRUE( hasUnderTitle );
   EXPECT_FALSE( hasUnderOtherTitle );
   EXPECT_FALSE( hasInOtherScope );
   EXPECT_EQ( taken, std::optional< std::filesystem::path >( dir.path() ) );
   EXPECT_FALSE( takenAgain );
   EXPECT_FALSE( hasAfterTaking );
}

TEST( WOImGuiHeadless, ShowingAnotherDialogDropsTheFirstSelection )
{
   NyraTest::ScopedTempDir dir;
   HeadlessImGui gui;
   HeadlessHost host;
   dialogFrame( gui, host, [&]() { host.fileDialog_show_SelectDirectory( "Pick", dir.path(), {} ); } );
   dialogFrame( gui, host, []() {} );
   clickAt( gui, DrawnText().where( "ok cancel" ), [&]() { dialogFrame( gui, host, []() {} ); } );
   bool before = false, after = true;
   dialogFrame( gui, host,
                [&]()
                {
                   before = host.fileDialog_has_selected_path( "Pick" );
                   host.fileDialog_show_Open( "Open", dir.path(), {} );
                   // Showing a new dialog drops the selection that had not been taken yet; the new
                   // dialog has none either.
                   after = host.fileDialog_has_selected_path( "Pick" ) || host.fileDialog_has_selected_path( "Open" );
                } );
   EXPECT_TRUE( before );
   EXPECT_FALSE( after );
   // The flags of the Open kind, as in the table above.
   EXPECT_EQ( host.dialog().GetFlags(), 96 );
}

TEST( WOImGuiHeadlessDeathTest, NoDialogIsABug )
{
   class NoDialogHost : public WOImGui
   {
   public:
      NoDialogHost() : WOImGui( nullptr ) {}
   };
   // Both dialog calls on a host without a dialog print this error and terminate.
   NYRA_EXPECT_DEATH_STDOUT(
      {
         NoDialogHost host;
         host.fileDialog_has_selected_path( "x" );
      },
      "ERROR: .*WOImGuiAbstract.cpp:[0-9]+ this->fileDialog is nulltpr! This shouldn't happen, found bug...\n" );
   NYRA_EXPECT_DEATH_STDOUT(
      {
         NoDialogHost host;
         host.fileDialog_update_after_ImGui_end_is_called();
      },
      "this->fileDialog is nulltpr!" );
}

// ---- demo panels and icon window (headless) -----------------------------------------------

TEST( WOImGuiHeadless, DemoPanelButtonOpensTheFolderDialog )
{
   NyraTest::ScopedTempDir dir;
   HeadlessImGui gui;
   HeadlessHost host;
   host.subscribe_drawImGuiWidget( [&host]() { WOImGui::draw_NyraImGui_Demo( &host ); } );
   hostFrame( gui, host );
   // Two frames, so the positions of the drawn text are known before the click.
   hostFrame( gui, host );
   const DrawnText drawn;
   for( const char* s : { "Hello, world!", "This is some useful text.", "Show ICONs window", "Select a directory!",
                          "Open a file!", "Save a file!", "Selected Path is", "Markdown" } )
      EXPECT_TRUE( drawn.has( s ) ) << s << " in\n" << drawn.text;
   // The markdown window opens over the demo window: move it aside before clicking.
   ImGui::SetWindowPos( "Markdown Example", ImGui::GetIO().DisplaySize );
   hostFrame( gui, host );
   // The demo's button opens the host's dialog as a folder picker: the same flags as
   // fileDialog_show_SelectDirectory.
   clickAt( gui, drawn.where( "Select a directory!" ), [&]() { hostFrame( gui, host ); } );
   EXPECT_TRUE( host.dialog().IsOpened() );
   EXPECT_EQ( host.dialog().GetTitle(), "Select Directory" );
   EXPECT_EQ( host.dialog().GetFlags(), 97 );
}

TEST( WOImGuiHeadless, IconWindowListsEveryIconThenTheYinYangTwice )
{
   HeadlessImGui gui;
   // The host hands out the same table object as the icon table.
   EXPECT_EQ( &WOImGui::get_font_icons_name_to_unicode(), &nyraFontIconsNameToUnicode() );
   // The window's End hands its log to the clipboard; only lines within the
   // display are drawn, so the window is read in a few scrolled slices.
   static std::string* clipboard = nullptr;
   std::string logged;
   clipboard = &logged;
   ImGuiIO& io = ImGui::GetIO();
   io.SetClipboardTextFn = []( void*, const char* text ) { *clipboard = text; };
   // A tall display and window, so thousands of lines are drawn in each slice.
   io.DisplaySize = ImVec2( 1280, 8000 );
   // No spacing between items, so each line of the log is one item.
   ImGui::GetStyle().ItemSpacing.y = 0;
   const std::string yinYang = "\xEF\x9A\xAD Yin Yang Icon";
   std::vector< std::string > got, lastSlice;
   std::set< std::string > seen;
   // SetScrollY takes effect in the next frame, so each logged slice shows the previous frame's
   // scroll: the leading 0 is repeated and the final 24000 is read in an extra frame. Slices 6000
   // apart in an 8000-high window overlap, so no line is missed.
   for( float scroll : { 0.0f, 0.0f, 6000.0f, 12000.0f, 18000.0f, 24000.0f, 24000.0f } )
   {
      logged.clear();
      gui.frame(
         [&]()
         {
            ImGui::SetNextWindowPos( ImVec2( 0, 0 ) );
            ImGui::SetNextWindowSize( ImVec2( 1000, 8000 ) );
            ImGui::Begin( "Font ICONS..." );
            ImGui::SetScrollY( scroll ); // for the next frame
            ImGui::LogToClipboard();
            WOImGui::draw_NyraImGui_Demo_Icon_Window();
            ImGui::End();
         } );
      lastSlice = lines( logged );
      while( !lastSlice.empty() && lastSlice.back().empty() )
         lastSlice.pop_back();
      for( const auto& l : lastSlice )
         if( l != yinYang && seen.insert( l ).second )
            got.push_back( l );
   }
   const auto& table = WOImGui::get_font_icons_name_to_unicode();
   ASSERT_EQ( got.size(), table.size() );
   for( size_t i = 0; i < table.size(); ++i )
   {
      const auto& [name, glyph] = table[i];
      // Each icon line is the glyph, the name and the glyph again, in table order.
      ASSERT_EQ( got[i], glyph + " " + name + " " + glyph ) << i;
   }
   EXPECT_EQ( got[0], "0 ICON_FA_0 0" );
   ASSERT_GE( lastSlice.size(), 3u );
   // The last slice ends with the last table entry, then the yin-yang line twice.
   EXPECT_EQ( lastSlice[lastSlice.size() - 3], "Z ICON_FA_Z Z" );
   EXPECT_EQ( lastSlice[lastSlice.size() - 2], yinYang );
   EXPECT_EQ( lastSlice.back(), yinYang );
}

// ---- start-up, back ends, event hook and shut-down (real window) ----------------------------

namespace
{

// The application object's SDL event subscribers.
struct SubscriberAccess : GLView
{
   // Reaches the protected subscriber list through a member pointer taken in this derived type;
   // the type itself is never instantiated.
   static std::vector< callback_func_on_SDL_Event >& of( GLView& v )
   {
      return v.*( &SubscriberAccess::subscribers_to_SDL_Events );
   }
};

// Captures standard output from here on, without what was printed before.
void captureStdout()
{
   // Flushes what was printed before, so it does not show up in the capture.
   std::cout << std::flush;
   std::fflush( stdout );
   testing::internal::CaptureStdout();
}

std::string mediaArg( const std::string& dir )
{
   return "{sharedmultimediapath=" + dir + "}";
}

// The program of the OpenGL3 back end (attributes Position, UV and Color), or 0.
GLuint backendProgram()
{
   // Looks through GL names 1..255 and returns the first program that has all three attributes.
   for( GLuint p = 1; p < 256; ++p )
      if( glIsProgram( p ) && glGetAttribLocation( p, "Position" ) >= 0 && glGetAttribLocation( p, "UV" ) >= 0 &&
          glGetAttribLocation( p, "Color" ) >= 0 )
         return p;
   return 0;
}

// The GLSL version text the OpenGL3 back end was started with: the head of the
// renderer data of Debian's 1.86 back end (GL version, then the text).
std::string backendGlslVersion()
{
   struct Head
   {
      GLuint GlVersion;
      char GlslVersionString[32];
   };
   const auto* head = static_cast< const Head* >( ImGui::GetIO().BackendRendererUserData );
   // Null when no renderer back end has been set up, and then the result is empty.
   return head ? std::string( head->GlslVersionString ) : std::string();
}

void frames( WOImGui& host, int n )
{
   NyraTest::FixedCamera cam;
   // Each call to render draws one frame of the host.
   for( int i = 0; i < n; ++i )
      host.render( cam );
}

// Puts the pointer at window pixel p and waits until SDL sees it in the window.
bool pointerAt( ImVec2 p )
{
   SDL_Window* w = ManagerWindowing::getCurrentWindow();
   // Other GL tests' windows open centred on the same display (320 x 240 by
   // default): the top-left corner keeps this one clear of them.
   SDL_SetWindowPosition( w, 0, 0 );
   SDL_RaiseWindow( w );
   SDL_WarpMouseInWindow( w, static_cast< int >( p.x ), static_cast< int >( p.y ) );
   // Polls for up to about two seconds (2000 times 1 ms) until SDL reports the window focused and
   // the pointer at p.
   for( int i = 0; i < 2000; ++i )
   {
      SDL_PumpEvents();
      int x = -1, y = -1;
      SDL_GetMouseState( &x, &y );
      if( SDL_GetMouseFocus() == w && x == static_cast< int >( p.x ) && y == static_cast< int >( p.y ) )
         return true;
      SDL_Delay( 1 );
   }
   return false;
}

SDL_Event eventOf( Uint32 type )
{
   // Zero-initialised, so fields the switch does not set are 0.
   SDL_Event e{};
   e.type = type;
   e.common.timestamp = SDL_GetTicks();
   switch( type )
   {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
         e.button.button = SDL_BUTTON_LEFT;
         e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
         // Tagged with the current window's ID.
         e.button.windowID = SDL_GetWindowID( ManagerWindowing::getCurrentWindow() );
         break;
      case SDL_KEYDOWN:
         e.key.keysym.scancode = SDL_SCANCODE_A;
         e.key.keysym.sym = SDLK_a;
         e.key.state = SDL_PRESSED;
         break;
      default: break;
   }
   return e;
}

SDL_Event resizedEvent()
{
   SDL_Event e = eventOf( SDL_WINDOWEVENT );
   e.window.event = SDL_WINDOWEVENT_RESIZED;
   // The 320 x 240 size the window already has.
   e.window.data1 = 320;
   e.window.data2 = 240;
   return e;
}

} // namespace

class WOImGuiGL : public ::testing::TestWithParam< NyraTest::GLContextKind >
{
};

TEST_P( WOImGuiGL, StartUpPicksTheBackEndOfTheContextAndDraws )
{
   NyraTest::ScopedTempDir dir;
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { mediaArg( NyraTest::sharedMediaDir() ) } );
   NyraTest::ShaderCacheScope shaderCache; // the widget model\'s shader
   NyraTest::testGLView();
   // New must add exactly one SDL event subscriber to the application object.
   const size_t subscribersBefore = SubscriberAccess::of( NyraTest::testGLView() ).size();
   captureStdout();
   WOImGui* host = WOImGui::New( nullptr, 1, 1 );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( ">>>ImGui is loading additional FontAwesome6 icons...\n" ) );
   EXPECT_THAT( out, HasSubstr( "   ImGui::Text( ICON_FA_FLOPPY_DISK \" Save to File...\");\n" ) );
   EXPECT_THAT( out, Not( HasSubstr( "Failed to load font" ) ) );
   EXPECT_THAT( out, Not( HasSubstr( "Icon font" ) ) );
   EXPECT_EQ( SubscriberAccess::of( NyraTest::testGLView() ).size(), subscribersBefore + 1 );
   // The host is drawn in the overlay render order.
   EXPECT_EQ( host->renderOrderType, roOVERLAY_2 );
   EXPECT_NE( host->getDefaultFont(), nullptr );

   const bool gl2 = GetParam() == NyraTest::GLContextKind::Compatibility21;
   // The renderer back end follows the context kind, and the platform back end is SDL in both
   // cases.
   EXPECT_STREQ( ImGui::GetIO().BackendRendererName, gl2 ? "imgui_impl_opengl2" : "imgui_impl_opengl3" );
   EXPECT_STREQ( ImGui::GetIO().BackendPlatformName, "imgui_impl_sdl" );
   EXPECT_TRUE( ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard );

   int draws = 0;
   host->subscribe_drawImGuiWidget( [&draws]() { ++draws; } );
   // Stencil testing is enabled before the frames and must still be enabled after them.
   glEnable( GL_STENCIL_TEST );
   frames( *host, 2 );
   EXPECT_EQ( draws, 2 );
   EXPECT_TRUE( glIsEnabled( GL_STENCIL_TEST ) );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   // The icons are part of the default font.
   ASSERT_NE( host->getDefaultFont(), nullptr );
   // Looked up without fallback, so the default font itself must hold these code points.
   EXPECT_NE( const_cast< ImFont* >( host->getDefaultFont() )->FindGlyphNoFallback( 0xF6AD ), nullptr );
   EXPECT_NE( const_cast< ImFont* >( host->getDefaultFont() )->FindGlyphNoFallback( 0xE005 ), nullptr );
   if( !gl2 )
   {
      // The core context's back end runs with this GLSL version, and its program must be linked.
      EXPECT_EQ( backendGlslVersion(), "#version 130\n" );
      const GLuint program = backendProgram();
      ASSERT_NE( program, 0u );
      GLint linked = GL_FALSE;
      glGetProgramiv( program, GL_LINK_STATUS, &linked );
      EXPECT_EQ( linked, GL_TRUE );
   }

   // An invisible host runs no callbacks: the count stays at 2.
   host->isVisible = false;
   frames( *host, 2 );
   EXPECT_EQ( draws, 2 );
   delete host;
   // Deleting the host destroys the ImGui context.
   EXPECT_EQ( ImGui::GetCurrentContext(), nullptr );
}

// Runs the start-up test once per context kind, named by the kind.
INSTANTIATE_TEST_SUITE_P( Contexts, WOImGuiGL,
                          ::testing::Values( NyraTest::GLContextKind::Compatibility21, NyraTest::GLContextKind::Core33 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

TEST( WOImGuiGLHook, ConsumesPressesAndKeysOverAPanelButNeverAResize )
{
   NyraTest::ScopedTempDir dir;
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Core33, true, { mediaArg( NyraTest::sharedMediaDir() ) } );
   NyraTest::ShaderCacheScope shaderCache; // the widget model\'s shader
   NyraTest::testGLView();
   WOImGui* host = WOImGui::New( nullptr, 1, 1 );
   frames( *host, 2 );
   // The "Menu" window's rectangle after two frames have placed it.
   const ImRect menu = ImGui::FindWindowByName( "Menu" )->Rect();
   const struct
   {
      const char* where;
      ImVec2 at;
      bool overPanel;
   } places[] = { { "over Menu", menu.GetCenter(), true }, { "off every panel", ImVec2( 310, 230 ), false } };
   for( const auto& p : places )
   {
      ASSERT_FALSE( menu.Contains( ImVec2( 310, 230 ) ) );
      ASSERT_TRUE( pointerAt( p.at ) ) << p.where;
      // Two frames let ImGui see the new pointer position.
      frames( *host, 2 );
      EXPECT_EQ( ImGui::GetIO().WantCaptureMouse, p.overPanel ) << p.where;
      // Presses, releases and keys are consumed only while the pointer is over a panel; a resize
      // is never consumed.
      EXPECT_EQ( host->handle_SDL_Event( eventOf( SDL_MOUSEBUTTONDOWN ) ), p.overPanel ) << p.where;
      EXPECT_EQ( host->handle_SDL_Event( eventOf( SDL_MOUSEBUTTONUP ) ), p.overPanel ) << p.where;
      EXPECT_EQ( host->handle_SDL_Event( eventOf( SDL_KEYDOWN ) ), p.overPanel ) << p.where;
      EXPECT_FALSE( host->handle_SDL_Event( resizedEvent() ) ) << p.where;
      frames( *host, 1 );
   }
   delete host;
}

TEST( WOImGuiGLHook, NamesOnlyTheEventKindsTheBackEndIgnores )
{
   NyraTest::ScopedTempDir dir;
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Core33, false, { mediaArg( NyraTest::sharedMediaDir() ) } );
   NyraTest::ShaderCacheScope shaderCache; // the widget model\'s shader
   NyraTest::testGLView();
   WOImGui* host = WOImGui::New( nullptr, 1, 1 );
   frames( *host, 1 );
   const struct
   {
      Uint32 type;
      bool named;
   } cases[] = { { SDL_QUIT, true },           { SDL_USEREVENT, true },        { SDL_JOYAXISMOTION, true },
                 { SDL_CONTROLLERBUTTONDOWN, true }, { SDL_MOUSEMOTION, false }, { SDL_MOUSEBUTTONDOWN, false },
                 { SDL_MOUSEBUTTONUP, false },  { SDL_KEYDOWN, false },          { SDL_WINDOWEVENT, false } };
   for( const auto& c : cases )
   {
      testing::internal::CaptureStdout();
      host->handle_SDL_Event( c.type == SDL_WINDOWEVENT ? resizedEvent() : eventOf( c.type ) );
      // Only the event kinds the back end does not handle print this line; the others print
      // nothing.
      EXPECT_EQ( testing::internal::GetCapturedStdout(), c.named ? "DID NOT HANDLE EVENT\n" : "" ) << c.type;
   }
   delete host;
}

TEST( WOImGuiGLHook, HostMadeAgainAfterDestructionWorksAndTheOldHookIsInert )
{
   NyraTest::ScopedTempDir dir;
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Core33, false, { mediaArg( NyraTest::sharedMediaDir() ) } );
   NyraTest::ShaderCacheScope shaderCache; // the widget model\'s shader
   auto& subscribers = SubscriberAccess::of( NyraTest::testGLView() );
   WOImGui* first = WOImGui::New( nullptr, 1, 1 );
   frames( *first, 2 );
   delete first;
   WOImGui* second = WOImGui::New( nullptr, 1, 1 );
   int draws = 0;
   second->subscribe_drawImGuiWidget( [&draws]() { ++draws; } );
   frames( *second, 2 );
   EXPECT_EQ( draws, 2 );
   ASSERT_GE( subscribers.size(), 2u );
   const SDL_Event key = eventOf( SDL_KEYDOWN );
   // The destroyed host's subscriber stays in the list but consumes nothing.
   EXPECT_FALSE( subscribers[subscribers.size() - 2]( key ) ); // the destroyed host's
   // The new host's subscriber must handle the key without GL errors.
   subscribers.back()( key );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   delete second;
}

TEST( WOImGuiGLHook, MissingFontFilesLeaveTheBuiltInFont )
{
   // A media root with everything but the fonts.
   NyraTest::ScopedTempDir dir;
   // Links every media folder except fonts, so both font files are missing.
   for( const char* sub : { "shaders", "images", "models" } )
      std::filesystem::create_directory_symlink( std::filesystem::path( NyraTest::sharedMediaDir() ) / sub,
                                                 dir.path() / sub );
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Core33, false, { mediaArg( dir.path().string() ) } );
   NyraTest::ShaderCacheScope shaderCache; // the widget model\'s shader
   NyraTest::testGLView();
   captureStdout();
   WOImGui* host = WOImGui::New( nullptr, 1, 1 );
   const std::string out = testing::internal::GetCapturedStdout();
   // A missing text font is an error and the built-in font is used; a missing icon font is only a
   // warning.
   EXPECT_THAT( out, testing::ContainsRegex( "ERROR: [^\n]*WOImGuiAbstract.cpp:[0-9]+: Failed to load font " ) );
   EXPECT_THAT( out, HasSubstr( dir.path().string() + "/fonts/UbuntuMono-R.ttf. Use default font...\n" ) );
   EXPECT_THAT( out, testing::ContainsRegex( "WARNING: [^\n]*: Icon font [^\n]*fa-solid-900.ttf is missing" ) );
   EXPECT_EQ( host->getDefaultFont(), nullptr );
   int draws = 0;
   host->subscribe_drawImGuiWidget( [&draws]() { ImGui::TextUnformatted( "built-in font" ); ++draws; } );
   frames( *host, 2 );
   EXPECT_EQ( draws, 2 );
   // The host still draws, using the font atlas built with the built-in font.
   EXPECT_TRUE( ImGui::GetIO().Fonts->IsBuilt() );
   delete host;
}

TEST( WOImGuiGLHook, WorldListHandsTheHostToTheRootWhichDestroysIt )
{
   NyraTest::ScopedTempDir dir;
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Core33, false, { mediaArg( NyraTest::sharedMediaDir() ) } );
   NyraTest::ShaderCacheScope shaderCache; // the widget model\'s shader
   {
      NyraTest::ScopedTestWorld world;
      WorldContainer& wl = *NyraTest::testGLView().getWorldContainer();
      ASSERT_NE( wl.getWOGUIRoot(), nullptr );
      WOImGui* host = WOImGui::New( nullptr, 1, 1 );
      // Pushing the host into the world list registers it with the GUI root.
      wl.push_back( host );
      EXPECT_EQ( wl.getWOGUIRoot()->getImGui_instance(), host );
      std::vector< std::string > sizes;
      host->subscribe_onResizeWindow_Notify( [&sizes]( int w, int h ) { sizes.push_back( fmt::format( "{}x{}", w, h ) ); } );
      // A resize of the root reaches the host's subscribers.
      wl.getWOGUIRoot()->onResizeWindow( 320, 240 );
      EXPECT_EQ( sizes, std::vector< std::string >{ "320x240" } );
   }
   // Leaving the world's scope destroys the host and its ImGui context.
   EXPECT_EQ( ImGui::GetCurrentContext(), nullptr );
}

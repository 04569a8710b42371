// Markdown documents in panels: the width rule, documents, heading fonts per
// context, the link opener (a stub xdg-open first on PATH) and the image
// callback (under Xvfb, textures handed over between frames).
#include "NyraImGui_Markdown.h"
#include "NyraGLTestUtil.h"
#include "NyraImGuiTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "ManagerEnvironmentConfiguration.h"
#include "ManagerTex.h"
#include "WOImGui.h"

using namespace Nyra;
using NyraTest::HeadlessImGui;
namespace fs = std::filesystem;

namespace
{

std::string readFile( const fs::path& p )
{
   // Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so
   // args() is empty when the stub never ran.
   std::ifstream in( p, std::ios::binary );
   return std::string( std::istreambuf_iterator< char >( in ), {} );
}

void useMediaRoot( const std::string& local = "" )
{
   // Roots are passed in the same "{key=value}" argument form the application reads. The local
   // root is added only when one is given.
   std::vector< std::string > args = { "{sharedmultimediapath=" + NyraTest::sharedMediaDir() + "}" };
   if( !local.empty() )
      args.push_back( "{localmultimediapath=" + local + "}" );
   ManagerEnvironmentConfiguration::populateFromCommandLineArguments( args );
}

ImGui::MarkdownLinkCallbackData linkData( const std::string& text, const std::string& target, bool isImage )
{
   // Only pointers into text and target, and their lengths, are stored. The result is usable only
   // while both strings live, which is why each caller uses it in the same full expression or
   // while its own strings exist.
   ImGui::MarkdownLinkCallbackData d;
   d.text = text.data();
   d.textLength = static_cast< int >( text.size() );
   d.link = target.data();
   d.linkLength = static_cast< int >( target.size() );
   d.isImage = isImage;
   return d;
}

} // namespace

// ---- width rule ------------------------------------------------------------------

TEST( NyraImGui_Markdown, WidthRule )
{
   // The cases pin the width rule. width="N" counts only after white space and only with the
   // lower-case key and the quotes. N needs digits on both sides of any decimal point and must fit
   // a float. A later width="N" is used when an earlier one fails.
   const struct
   {
      std::string alt;
      std::optional< float > width;
   } cases[] = {
      { "image alt text width=\"650\"", 650.0f },
      { "width=\"650\"", std::nullopt }, // no white space before it
      { "alt width=\"0\"", 0.0f },
      { "alt width=\"650.5\"", 650.5f },
      { "alt\twidth=\"12\" more", 12.0f },
      { "alt\n  width=\"7\"", 7.0f },
      { "alt width=\"abc\"", std::nullopt },
      { "alt width=\"650.\"", std::nullopt },
      { "alt width=\".5\"", std::nullopt },
      { "alt width=650", std::nullopt },
      { "alt Width=\"650\"", std::nullopt },
      { "alt width=\"x\" width=\"33\"", 33.0f }, // the search moves on
      { "alt width=\"" + std::string( 60, '9' ) + "\"", std::nullopt }, // too large for a float
      { "", std::nullopt },
   };
   for( const auto& c : cases )
      EXPECT_EQ( parseImageWidthPixFromMarkdown( c.alt ), c.width ) << c.alt;
}

// ---- documents ---------------------------------------------------------------------

TEST( NyraImGui_Markdown, DocumentHoldsTheFileByteForByteAndTheRendererDrawsIt )
{
   NyraTest::ScopedTempDir dir;
   // The length 28 is given so the string keeps its embedded zero byte and the text after it.
   // Built from the literal alone, it would stop at the zero. The count is 7 + 8 + 1 + 11 + 1 =
   // 28.
   const std::string bytes( "# Doc\r\nline two\0with a zero\n", 28 );
   std::ofstream( dir.file( "doc.md" ), std::ios::binary ) << bytes;
   const NyraImGui_Markdown_Doc doc( "doc.md" );
   // The loaded text equals the written bytes, so the CR before the line end and the zero byte are
   // both kept.
   EXPECT_EQ( doc.getMarkdownText(), bytes );

   HeadlessImGui gui;
   ImGui::MarkdownConfig cfg;
   // A default config is moved into the renderer; the renderer keeps it for every draw.
   const NyraImGui_Markdown_Renderer renderer( std::move( cfg ) );
   const std::string out = gui.frameInWindow( [&]() { draw_markdown( renderer, doc ); } );
   EXPECT_NE( out.find( "Doc" ), std::string::npos ) << out;
   EXPECT_NE( out.find( "line two" ), std::string::npos ) << out;
   // The built-in demo document is checked by a few of its headings and list items.
   const std::string demo = gui.frameInWindow( [&]() { renderer.draw_markdown_demo(); } );
   for( const char* s : { "Welcome to Nyrafold", "H2 Header: Emphasis, fonts, sizes", "H3 Header: Lists",
                          "A new list", "Nested item two" } )
      EXPECT_NE( demo.find( s ), std::string::npos ) << s << " in\n" << demo;
}

TEST( NyraImGui_MarkdownDeathTest, MissingDocumentEndsTheProgram )
{
   NyraTest::ScopedTempDir dir;
   const std::string abs = ( dir.path() / "missing.md" ).string();
   // The process must end with the error text on stdout. The path in the message is absolute, and
   // the regex escapes the three dots.
   NYRA_EXPECT_DEATH_STDOUT( NyraImGui_Markdown_Doc( "missing.md" ),
                             "ERROR: .*NyraImGui_Markdown.cpp:[0-9]+: File does not exist: " + abs + "\\.\\.\\." );
   // A directory with a document's name exists but cannot be read as a file, which gives the
   // second message.
   fs::create_directory( dir.file( "folder.md" ) );
   NYRA_EXPECT_DEATH_STDOUT( NyraImGui_Markdown_Doc( "folder.md" ),
                             "ERROR: .*: Could not load Mardown file at .*folder.md\\.\\.\\." );
}

// ---- heading fonts -------------------------------------------------------------------

TEST( NyraImGui_Markdown, HeadingFontsKeepTheFirstSizesAndFollowTheContext )
{
   useMediaRoot();
   std::vector< float > sizes;
   {
      HeadlessImGui gui;
      // Two configs with different sizes in one context share their heading fonts, which the atlas
      // count of 1 + 3 below shows.
      const ImGui::MarkdownConfig first = make_default_MardownConfig( 16 );
      const ImGui::MarkdownConfig second = make_default_MardownConfig( 30 );
      ImFontAtlas* atlas = ImGui::GetIO().Fonts;
      unsigned char* px = nullptr;
      int w = 0, h = 0;
      // Building the texture data builds the atlas, so the fonts' sizes can be read.
      atlas->GetTexDataAsRGBA32( &px, &w, &h );
      EXPECT_EQ( atlas->Fonts.Size, 1 + 3 ) << "the default font and three heading fonts, added once";
      for( int i = 0; i < 3; ++i )
      {
         ASSERT_NE( second.headingFormats[i].font, nullptr );
         EXPECT_EQ( second.headingFormats[i].font, first.headingFormats[i].font );
         EXPECT_TRUE( second.headingFormats[i].separator );
         EXPECT_EQ( second.headingFormats[i].font->ContainerAtlas, atlas );
         sizes.push_back( second.headingFormats[i].font->FontSize );
      }
      // The default config wires in this module's link and image callbacks and the library's
      // default tooltip and format callbacks.
      EXPECT_EQ( second.linkCallback, &LinkCallback );
      EXPECT_EQ( second.imageCallback, &ImageCallback );
      EXPECT_EQ( second.tooltipCallback, &ImGui::defaultMarkdownTooltipCallback );
      EXPECT_EQ( second.formatCallback, &ImGui::defaultMarkdownFormatCallback );
      EXPECT_STREQ( second.linkIcon, "\xef\x83\x81" );
      EXPECT_EQ( second.userData, nullptr );

      // Inside a frame the atlas takes no fonts: the fonts it has are found, nothing is added.
      gui.frame( [&]() { EXPECT_EQ( make_default_MardownConfig( 16 ).headingFormats[0].font, first.headingFormats[0].font ); } );
   }
   // The same sizes come from the call with 16 and the call with 30, and again below in a new
   // context with 16, so the argument did not change the heading sizes here.
   EXPECT_EQ( sizes, ( std::vector< float >{ 24, 20, 20 } ) );

   // A new context (a module reset): its own atlas gets its own heading fonts.
   HeadlessImGui again;
   // The atlas of the new context has no heading fonts yet, so this call adds them to that atlas.
   const ImGui::MarkdownConfig cfg = make_default_MardownConfig( 16 );
   ImFontAtlas* atlas = ImGui::GetIO().Fonts;
   unsigned char* px = nullptr;
   int w = 0, h = 0;
   atlas->GetTexDataAsRGBA32( &px, &w, &h );
   for( int i = 0; i < 3; ++i )
   {
      ASSERT_NE( cfg.headingFormats[i].font, nullptr );
      EXPECT_EQ( cfg.headingFormats[i].font->ContainerAtlas, atlas );
      EXPECT_EQ( cfg.headingFormats[i].font->FontSize, sizes[static_cast< size_t >( i )] );
   }
   // Headings draw in them.
   again.frameInWindow( [&]() { draw_markdown( "# One\n## Two\n### Three", cfg ); } );
}

TEST( NyraImGui_Markdown, HeadingFontsOutsideAContextOrInALockedAtlasAreNone )
{
   useMediaRoot();
   // No context may be current here; the previous test's contexts were destroyed with their
   // scopes.
   ASSERT_EQ( ImGui::GetCurrentContext(), nullptr );
   // With no context there is no atlas, so every heading font is null.
   const ImGui::MarkdownConfig none = make_default_MardownConfig( 16 );
   for( const auto& f : none.headingFormats )
      EXPECT_EQ( f.font, nullptr );
   HeadlessImGui gui;
   gui.frameInWindow(
      [&]()
      {
         // Inside a frame the atlas is locked, and this context has no heading fonts yet, so none
         // are found or added.
         const ImGui::MarkdownConfig locked = make_default_MardownConfig( 16 );
         for( const auto& f : locked.headingFormats )
            EXPECT_EQ( f.font, nullptr );
         // Drawing with null heading fonts still works; the headings use the current font.
         draw_markdown( "# Heading in the current font\n**strong**", locked );
      } );
}

// ---- links --------------------------------------------------------------------------------

class MarkdownLinkTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      // A stub xdg-open that writes each argument on a line of its own and exits with 3.
      bin = dir.path() / "bin";
      // The stub goes in a bin directory that is put first on PATH, so the link opener finds the
      // stub before any real program.
      fs::create_directory( bin );
      const fs::path stub = bin / "xdg-open";
      // The stub appends each argument on its own line, followed by a "--" line, to dir/args. So
      // "a b" given as one argument is recorded as "a b\n--\n".
      std::ofstream( stub ) << "#!/bin/sh\n"
                               "for a in \"$@\"; do printf '%s\\n--\\n' \"$a\" >> \"" +
                                  ( dir.path() / "args" ).string() + "\"; done\n"
                                                                      "exit 3\n";
      // owner_all gives the owner execute permission, which the shell needs to run the script.
      fs::permissions( stub, fs::perms::owner_all );
      const char* path = std::getenv( "PATH" );
      ::setenv( "PATH", ( bin.string() + ":" + ( path ? path : "" ) ).c_str(), 1 );
   }

   std::string args() const { return readFile( dir.path() / "args" ); }

   NyraTest::ScopedTempDir dir;
   fs::path bin;
};

TEST_F( MarkdownLinkTest, TargetsArriveAsOneArgumentAndRunNothingElse )
{
   // Spaces, quotes and shell metacharacters. Each target must reach the stub as exactly one
   // unchanged argument, and none of the touch commands may run.
   const std::string targets[] = {
      "https://example.com/a b",
      "\"C:/Nyrafold/docs\"",
      "x; touch pwned1",
      "$(touch pwned2)",
      "`touch pwned3` 'q' \"d\" | cat && true",
   };
   std::string expected;
   for( const std::string& t : targets )
   {
      testing::internal::CaptureStdout();
      LinkCallback( linkData( "text", t, false ) );
      // 768 is exit code 3 shifted left by 8, the raw status that the system() wait returns.
      EXPECT_EQ( testing::internal::GetCapturedStdout(), "Link return code is 768\n" ) << t; // exit 3
      expected += t + "\n--\n";
   }
   // One record per target, in order and unchanged, shows each call passed exactly one argument.
   EXPECT_EQ( args(), expected );
   for( const char* f : { "pwned1", "pwned2", "pwned3" } )
      EXPECT_FALSE( fs::exists( dir.path() / f ) ) << f;
}

// A target starting with '-' would reach the opener as an option: it is refused, nothing runs.
TEST_F( MarkdownLinkTest, TargetsStartingWithADashAreRefused )
{
   // Each of these targets begins with '-': an error is printed, the return code is -1, and the
   // stub never runs, so no args file is ever created.
   for( const std::string t : { "-", "--help", "--manual", "-x https://example.com" } )
   {
      testing::internal::CaptureStdout();
      LinkCallback( linkData( "text", t, false ) );
      const std::string out = testing::internal::GetCapturedStdout();
      // rfind with a start position of 0 only matches at the front, so this tests that the output
      // begins with "ERROR: ".
      EXPECT_EQ( out.rfind( "ERROR: ", 0 ), 0u ) << t << ": " << out;
      EXPECT_NE( out.find( "Link return code is -1\n" ), std::string::npos ) << t << ": " << out;
   }
   EXPECT_FALSE( fs::exists( dir.path() / "args" ) ) << args();

   // A dash further in is an ordinary target.
   testing::internal::CaptureStdout();
   // A '-' after the first character is not refused, and the target passes through as written.
   LinkCallback( linkData( "text", "docs/-notes.md", false ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Link return code is 768\n" );
   EXPECT_EQ( args(), "docs/-notes.md\n--\n" );
}

TEST_F( MarkdownLinkTest, ImagesRunNothingAndAMissingProgramGivesTheShellsStatus )
{
   testing::internal::CaptureStdout();
   // An image link prints nothing and starts no program.
   LinkCallback( linkData( "alt", "images/a.png", true ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
   EXPECT_FALSE( fs::exists( dir.path() / "args" ) );

   ::setenv( "PATH", dir.path().string().c_str(), 1 ); // no xdg-open there
   testing::internal::CaptureStdout();
   LinkCallback( linkData( "text", "https://example.com", false ) );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_NE( out.find( "Link return code is 32512\n" ), std::string::npos ) << out; // as system() gives 127
   EXPECT_NE( out.find( "ERROR: " ), std::string::npos ) << out;
}

TEST_F( MarkdownLinkTest, ClickingALinkInADocumentOpensIt )
{
   useMediaRoot();
   HeadlessImGui gui;
   const ImGui::MarkdownConfig cfg = make_default_MardownConfig( 16 );
   unsigned char* px = nullptr;
   int w = 0, h = 0;
   // The atlas is built before the first frame, so the heading fonts are ready when the document
   // draws.
   ImGui::GetIO().Fonts->GetTexDataAsRGBA32( &px, &w, &h );
   const std::string md = "[open me](https://example.com/x y)";
   gui.frameInWindow( [&]() { draw_markdown( md, cfg ); } );
   // A point inside the first drawn letter of the link text. It comes from the first frame's draw
   // data.
   const ImVec2 at = NyraTest::DrawnText().where( "open" );
   testing::internal::CaptureStdout();
   // Hover, press and release frames over the link text, as one click.
   for( bool down : { false, true, false } )
   {
      gui.mouse( at, down );
      gui.frameInWindow( [&]() { draw_markdown( md, cfg ); } );
   }
   // The link opened once, and its target, space included, arrived as one argument.
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Link return code is 768\n" );
   EXPECT_EQ( args(), "https://example.com/x y\n--\n" );
}

// ---- images ----------------------------------------------------------------------------------

namespace
{

// The longest one image may wait for its texture before loaded() gives up.
constexpr auto kTimeout = std::chrono::seconds( 240 );
const std::string kImage = "images/promo/markdown_example.png"; // 640 x 320 under the shared root

// Frames of a headless panel of the given width; textures decoded on workers are
// handed over between frames, as the main loop does.
class ImagePanel
{
public:
   explicit ImagePanel( float width ) : width( width ) {}

   // Runs the callback inside window "Panel" of the current width, so it sees that window's
   // content width.
   ImGui::MarkdownImageData image( const std::string& alt, const std::string& target )
   {
      ImGui::MarkdownImageData img;
      gui.frame(
         [&]()
         {
            ImGui::SetNextWindowPos( ImVec2( 0, 0 ) );
            ImGui::SetNextWindowSize( ImVec2( width, 400 ) );
            ImGui::Begin( "Panel" );
            img = ImageCallback( linkData( alt, target, true ) );
            ImGui::End();
         } );
      return img;
   }
   float contentWidth()
   {
      float w = 0;
      gui.frame(
         [&]()
         {
            // The same window and width as image(), so the measured width is the one the callback
            // sees.
            ImGui::SetNextWindowSize( ImVec2( width, 400 ) );
            ImGui::Begin( "Panel" );
            w = ImGui::GetContentRegionAvail().x;
            ImGui::End();
         } );
      return w;
   }
   /// Frames until the texture of target is handed over; the image then.
   ImGui::MarkdownImageData loaded( const std::string& alt, const std::string& target )
   {
      // Each pass hands textures decoded on workers over to graphics memory and asks again. It
      // stops when the image is invalid, when its texture has arrived or at the timeout. The
      // caller must still check the texture for null.
      const auto end = std::chrono::steady_clock::now() + kTimeout;
      ImGui::MarkdownImageData img = image( alt, target );
      while( img.isValid && img.user_texture_id == nullptr && std::chrono::steady_clock::now() < end )
      {
         ManagerTex::sendPendingAsyncTexturesToGfxMemory();
         std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
         img = image( alt, target );
      }
      return img;
   }

   // Public so a test can narrow the panel between calls.
   float width; ///< of the window

private:
   HeadlessImGui gui; // one context at a time
};

} // namespace

TEST( NyraImGui_MarkdownGL, ImageSizeClampAndTexture )
{
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Compatibility21, false,
                           { "{sharedmultimediapath=" + NyraTest::sharedMediaDir() + "}" } );
   // Textures need the manager running; it is shut down at the end of the test.
   ManagerTex::init();
   ImagePanel wide( 1100 );
   const ImGui::MarkdownImageData first = wide.loaded( "alt width=\"650\"", kImage );
   ASSERT_TRUE( first.isValid );
   ASSERT_NE( first.user_texture_id, nullptr ) << "the texture was not handed over";
   EXPECT_TRUE( first.useLinkCallback );
   // uv0 is (0, 1) and uv1 is (1, 0), so the texture is drawn flipped vertically.
   EXPECT_EQ( first.uv0.x, 0 );
   EXPECT_EQ( first.uv0.y, 1 );
   EXPECT_EQ( first.uv1.x, 1 );
   EXPECT_EQ( first.uv1.y, 0 );
   EXPECT_EQ( first.tint_col.w, 1 );
   EXPECT_EQ( first.border_col.w, 0 );

   const struct
   {
      const char* alt;
      float w, h;
   } cases[] = {
      { "image alt text width=\"650\"", 650, 325 },
      { "alt width=\"650.5\"", 650.5f, 325.25f },
      { "alt width=\"0\"", 640, 320 }, // the texture's own size
      { "no width attribute", 400, 200 },
      { "width=\"650\"", 400, 200 }, // no white space before it
      { "alt width=\"abc\"", 400, 200 },
      { "alt width=\"" "99999999999999999999999999999999999999999999\"", 400, 200 }, // too large: the default
   };
   for( const auto& c : cases )
   {
      const ImGui::MarkdownImageData img = wide.image( c.alt, kImage );
      EXPECT_FLOAT_EQ( img.size.x, c.w ) << c.alt;
      EXPECT_FLOAT_EQ( img.size.y, c.h ) << c.alt;
   }

   // A narrower panel shrinks the image to its width, keeping the proportions.
   wide.width = 300;
   const float avail = wide.contentWidth();
   for( const char* alt : { "alt width=\"650\"", "alt width=\"0\"", "alt" } )
   {
      const ImGui::MarkdownImageData img = wide.image( alt, kImage );
      EXPECT_FLOAT_EQ( img.size.x, avail ) << alt;
      EXPECT_FLOAT_EQ( img.size.y, avail / 2 ) << alt;
   }
   ManagerTex::shutdown();
}

TEST( NyraImGui_MarkdownGL, ImagePathSearch )
{
   NyraTest::ScopedTempDir dir;
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Compatibility21, false,
                           { "{sharedmultimediapath=" + NyraTest::sharedMediaDir() + "}",
                             "{localmultimediapath=" + ( dir.path() / "local" ).string() + "/}" } );
   ManagerTex::init();
   // Images told apart by their proportions: at a width of 100 their height is 100 / aspect.
   const auto bmp = []( const fs::path& p, int w, int h )
   {
      // Each pixel row is rounded up to a multiple of 4 bytes. A width of 1 gives (3 + 3) / 4 * 4
      // = 4, and a width of 2 gives (6 + 3) / 4 * 4 = 8.
      const int row = ( w * 3 + 3 ) / 4 * 4;
      const auto le = []( std::string& s, uint32_t v, int n )
      {
         for( int i = 0; i < n; ++i )
            s += static_cast< char >( ( v >> ( 8 * i ) ) & 0xff );
      };
      std::string b = "BM";
      le( b, static_cast< uint32_t >( 54 + row * h ), 4 );
      le( b, 0, 4 );
      le( b, 54, 4 );
      le( b, 40, 4 );
      le( b, static_cast< uint32_t >( w ), 4 );
      le( b, static_cast< uint32_t >( h ), 4 );
      le( b, 1, 2 );
      le( b, 24, 2 );
      le( b, 0, 4 );
      le( b, static_cast< uint32_t >( row * h ), 4 );
      le( b, 2835, 4 );
      le( b, 2835, 4 );
      le( b, 0, 4 );
      le( b, 0, 4 );
      // Every pixel has the same value; only the width and height matter to these checks.
      b += std::string( static_cast< size_t >( row * h ), '\x7f' );
      std::ofstream( p, std::ios::binary ) << b;
   };
   fs::create_directories( dir.path() / "local/images/promo" );
   bmp( dir.path() / "pic.bmp", 1, 2 ); // aspect 0.5: 200
   bmp( dir.path() / "local/pic.bmp", 2, 1 ); // aspect 2: 50

   ImagePanel panel( 1100 );
   const auto height = [&]( const std::string& target )
   {
      const ImGui::MarkdownImageData img = panel.loaded( "alt width=\"100\"", target );
      EXPECT_TRUE( img.isValid ) << target;
      EXPECT_NE( img.user_texture_id, nullptr ) << target;
      return img.size.y;
   };
   EXPECT_FLOAT_EQ( height( "pic.bmp" ), 200 ) << "as written before the local root";
   EXPECT_FLOAT_EQ( height( "\"pic.bmp\"" ), 200 ) << "without its quotes";
   EXPECT_FLOAT_EQ( height( ( dir.path() / "pic.bmp" ).string() ), 200 ) << "an absolute path";
   EXPECT_FLOAT_EQ( height( kImage ), 50 ) << "under the shared root (640 x 320)";
   // The local root before the shared root (a 64 x 64 image of the same name).
   fs::copy_file( fs::path( NyraTest::sharedMediaDir() ) / "images/gui/panel.png",
                  dir.path() / "local" / kImage );
   EXPECT_FLOAT_EQ( height( kImage ), 100 ) << "under the local root";

   // Found nowhere: not valid, so nothing is drawn.
   testing::internal::CaptureStdout();
   const ImGui::MarkdownImageData none = panel.image( "alt", "nowhere/missing.png" );
   testing::internal::GetCapturedStdout();
   EXPECT_FALSE( none.isValid );
   ManagerTex::shutdown();
}

// The demo document's image sits under the media root: it is found from a
// working directory anywhere, not only from one three levels below the media.
TEST( NyraImGui_MarkdownGL, DemoDocumentImageIsFoundFromAnyWorkingDirectory )
{
   NyraTest::ScopedTempDir dir; // the working directory, far from the media root
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Compatibility21, false,
                           { "{sharedmultimediapath=" + NyraTest::sharedMediaDir() + "}" } );
   ManagerTex::init();
   struct ImageCalls
   {
      std::vector< std::string > links;
      std::vector< bool > valid;
   } calls;
   ImGui::MarkdownConfig cfg;
   cfg.userData = &calls;
   // The callback slot takes a plain function pointer, as the earlier comparison with
   // &ImageCallback shows. So the lambda captures nothing, and its state travels through userData.
   cfg.imageCallback = []( ImGui::MarkdownLinkCallbackData d )
   {
      const ImGui::MarkdownImageData img = ImageCallback( d );
      auto& c = *static_cast< ImageCalls* >( d.userData );
      // The link is not zero-terminated, so it is copied by pointer and length.
      c.links.emplace_back( d.link, static_cast< size_t >( d.linkLength ) );
      c.valid.push_back( img.isValid );
      return img;
   };
   const NyraImGui_Markdown_Renderer renderer( std::move( cfg ) );
   HeadlessImGui gui;
   testing::internal::CaptureStdout();
   gui.frameInWindow( [&]() { renderer.draw_markdown_demo(); } );
   const std::string out = testing::internal::GetCapturedStdout();
   // The demo document has exactly one image, and it must be found with the working directory set
   // to a temporary one.
   ASSERT_EQ( calls.links.size(), 1u ) << "one image in the demo document";
   EXPECT_TRUE( calls.valid[0] ) << calls.links[0] << "\n" << out;
   ManagerTex::shutdown();
}

TEST( NyraImGui_MarkdownGL, AHostMadeAgainHasTheHeadingFontsInItsOwnAtlas )
{
   NyraTest::ScopedTempDir dir;
   NYRA_REQUIRE_GL_WINDOW( NyraTest::GLContextKind::Core33, false,
                           { "{sharedmultimediapath=" + NyraTest::sharedMediaDir() + "}" } );
   NyraTest::ShaderCacheScope shaders; // the host's widget model makes a shader
   NyraTest::testGLView(); // the application object the host subscribes to
   NyraTest::FixedCamera cam;
   // Each round makes a host, renders it, checks the fonts and deletes the host. The second round
   // shows a new host's context gets fonts in its own atlas.
   for( int round = 0; round < 2; ++round ) // the second round is a module reset
   {
      SCOPED_TRACE( round );
      WOImGui* host = WOImGui::New( nullptr, 1, 1 );
      // The config is made after the host exists, so its fonts go into the host's atlas.
      const ImGui::MarkdownConfig cfg = make_default_MardownConfig( 30 ); // the host's call fixed 16
      host->subscribe_drawImGuiWidget(
         [&cfg]()
         {
            ImGui::Begin( "Doc" );
            draw_markdown( "# One\n## Two\n### Three\nbody *em* **strong**", cfg );
            ImGui::End();
         } );
      // The host renders twice before its fonts are checked.
      host->render( cam );
      host->render( cam );
      ImFontAtlas* atlas = ImGui::GetIO().Fonts;
      const float sizes[] = { 24, 20, 20 };
      for( int i = 0; i < 3; ++i )
      {
         const ImFont* f = cfg.headingFormats[i].font;
         ASSERT_NE( f, nullptr );
         // Each font belongs to the atlas current now, the one of this round's host.
         EXPECT_EQ( f->ContainerAtlas, atlas );
         EXPECT_TRUE( f->IsLoaded() );
         EXPECT_EQ( f->FontSize, sizes[i] );
      }
      EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
      // Deleting the host ends this round's context, so the next round starts afresh.
      delete host;
   }
}

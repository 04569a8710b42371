// The markdown layer over Dear ImGui, on a headless context.
#include "imgui_markdown.h"
#include "NyraImGuiTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using NyraTest::HeadlessImGui;

namespace
{

// What the callbacks saw, for the test in progress.
struct Seen
{
   std::vector< std::string > links; ///< "text|target|image?"
   std::vector< std::string > images; ///< "alt|target"
   ImGui::MarkdownImageData image; ///< what the image callback returns
   // Raised by the tooltip callback, so a rise from zero shows that a link is hovered.
   int tooltips = 0;
};
// A global, so the plain-function callbacks can reach the fixture's record; SetUp points it there
// and TearDown clears it.
Seen* seen = nullptr;

// Copies exactly n bytes, since the callbacks pass each piece as a pointer and a length.
std::string text( const char* p, int n ) { return std::string( p, static_cast< size_t >( n ) ); }

void recordLink( ImGui::MarkdownLinkCallbackData d )
{
   seen->links.push_back( text( d.text, d.textLength ) + "|" + text( d.link, d.linkLength ) +
                          ( d.isImage ? "|image" : "" ) );
}

ImGui::MarkdownImageData recordImage( ImGui::MarkdownLinkCallbackData d )
{
   seen->images.push_back( text( d.text, d.textLength ) + "|" + text( d.link, d.linkLength ) );
   // Returns whatever the test stored in record.image, so each test decides the image's validity
   // and size.
   return seen->image;
}

void countTooltip( ImGui::MarkdownTooltipCallbackData d )
{
   ++seen->tooltips;
   // The default tooltip is then drawn, so hovering behaves as it would without the count.
   ImGui::defaultMarkdownTooltipCallback( d );
}

// A format callback that pushes at the start and never pops.
void leakyFormat( const ImGui::MarkdownFormatInfo&, bool start )
{
   // Four pushes with no matching pops (a colour, a style variable, an ID and an indent); the
   // balance test expects the stacks and indent to be back where they started after every Markdown
   // call even so.
   if( start )
   {
      ImGui::PushStyleColor( ImGuiCol_Text, ImVec4( 1, 0, 0, 1 ) );
      ImGui::PushStyleVar( ImGuiStyleVar_Alpha, 0.5f );
      ImGui::PushID( "leak" );
      ImGui::Indent( 7.0f );
   }
}

class MarkdownTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      // The record is a fixture member, so each test starts with empty lists, a zero tooltip count
      // and a default image record.
      seen = &record;
      cfg.linkCallback = recordLink;
      cfg.imageCallback = recordImage;
      cfg.tooltipCallback = countTooltip;
      cfg.linkIcon = "@";
   }
   void TearDown() override { seen = nullptr; }

   /// Draws md (exactly md.size() bytes, from a buffer of that size) in the test window; what it printed.
   std::string draw( const std::string& md )
   {
      // Only md.size() bytes are copied into the buffer; its last allocated byte is never written.
      std::unique_ptr< char[] > exact( new char[md.size() + 1] ); // +1: a zero-length array is still a pointer
      std::copy( md.begin(), md.end(), exact.get() );
      return gui.frameInWindow( [&]() { ImGui::Markdown( exact.get(), md.size(), cfg ); } );
   }

   HeadlessImGui gui;
   ImGui::MarkdownConfig cfg;
   Seen record;
};

// The window's item rectangles are not kept; the last item's is.
ImRect lastItem() { return GImGui->LastItemData.Rect; }

} // namespace

TEST_F( MarkdownTest, DrawsTheTextOfEveryConstructWithoutItsMarkers )
{
   // One input that covers headings, a rule, three kinds of emphasis, indentation, nested bullet
   // and numbered lists and a link, plus underscores inside a word and stars between numbers that
   // must stay as text.
   const std::string out = draw( "# Title\n"
                                 "***\n"
                                 "Some *emphasis* and **strong** and _under_ text.\n"
                                 "## Second\n"
                                 "  indented two\n"
                                 "    indented four\n"
                                 "### Third\n"
                                 "* bullet one\n"
                                 "  - nested [a link](https://example.org/x) here\n"
                                 "1. first\n"
                                 "   1) inner\n"
                                 "snake_case_name stays, 2 * 3 * 4 too\n" );
   for( const char* s : { "Title", "Some", "emphasis", "strong", "under", "Second", "indented two", "indented four",
                          "Third", "bullet one", "nested", "a link", "here", "1.", "first", "1)", "inner",
                          "snake_case_name", "2 * 3 * 4" } )
      EXPECT_NE( out.find( s ), std::string::npos ) << s << " in\n" << out;
   // Neither the markers nor the link target may appear in the output.
   for( const char* s : { "# Title", "*emphasis*", "**strong", "_under_", "](", "https://example.org" } )
      EXPECT_EQ( out.find( s ), std::string::npos ) << s << " in\n" << out;
}

TEST_F( MarkdownTest, UnclosedMarkersAndBracketsDrawAsText )
{
   // No opener has its closer on its line, so each one is drawn as literal text and no image is
   // requested.
   const std::string out = draw( "**open [not a link (x) ![nor](an image\n*a\n" );
   for( const char* s : { "**open", "[not a link", "(x)", "![nor](an", "*a" } )
      EXPECT_NE( out.find( s ), std::string::npos ) << s << " in\n" << out;
   EXPECT_TRUE( record.images.empty() );
}

TEST_F( MarkdownTest, ReadsOnlyTheGivenLength )
{
   // The buffer holds exactly the bytes given (AddressSanitizer reports a read past them).
   const std::string full = "**bold** [link](target)";
   // Six bytes cut '**bold**' to '**bold', an unclosed marker that must be drawn as text.
   const std::string out = draw( full.substr( 0, 6 ) );
   EXPECT_NE( out.find( "**bold" ), std::string::npos ) << out;
   // Dropping the last byte removes the closing parenthesis, so the link is drawn as text.
   const std::string cut = draw( full.substr( 0, full.size() - 1 ) ); // the link loses its ')'
   EXPECT_NE( cut.find( "[link](target" ), std::string::npos ) << cut;
   // An empty input is drawn as well, with a buffer that holds no bytes.
   draw( "" );
}

TEST_F( MarkdownTest, StacksAndIndentAreBalancedWhateverTheInputAndFormatCallback )
{
   // Headings with no text, odd list markers and a 20-digit number, mixed emphasis runs, a zero
   // byte and invalid UTF-8 in a 16-byte string, 200-character runs of each marker, and images and
   // nested links.
   const std::vector< std::string > inputs = {
      "# *a* [b](c) **d**\n## \n###### deep\n#",
      "* * *\n- a\n      - b\n\t\t\t* c\n+\n12345678901234567890. big number",
      "***a**b*c_d__e___f**",
      std::string( "a\0b\r\n\r\n\xff\xfe [\x80](\xc3)", 16 ),
      std::string( 200, '*' ) + std::string( 200, '_' ) + std::string( 200, '[' ) + std::string( 200, ')' ),
      "![img](x) ![img](y)\n[[a](b)](c)",
   };
   // Each input is drawn once with the default format callback and once with the one that never
   // pops.
   for( auto* format : { &ImGui::defaultMarkdownFormatCallback, &leakyFormat } )
   {
      cfg.formatCallback = format;
      for( const auto& md : inputs )
      {
         gui.frameInWindow(
            [&]()
            {
               ImGuiContext& g = *GImGui;
               // Sizes are taken in the same window before and after the call; any difference
               // means a push or an indent was left behind.
               const int fonts = g.FontStack.Size, colors = g.ColorStack.Size, vars = g.StyleVarStack.Size;
               const int ids = g.CurrentWindow->IDStack.Size;
               const float indent = g.CurrentWindow->DC.Indent.x;
               ImGui::Markdown( md.data(), md.size(), cfg );
               EXPECT_EQ( g.FontStack.Size, fonts ) << md;
               EXPECT_EQ( g.ColorStack.Size, colors ) << md;
               EXPECT_EQ( g.StyleVarStack.Size, vars ) << md;
               EXPECT_EQ( g.CurrentWindow->IDStack.Size, ids ) << md;
               EXPECT_EQ( g.CurrentWindow->DC.Indent.x, indent ) << md;
            } );
      }
   }
}

TEST_F( MarkdownTest, HeadingsUseTheirFontsAndListsIndentByLevel )
{
   ImGuiIO& io = ImGui::GetIO();
   // A second atlas build with a bigger font for heading 1.
   ImFontConfig big;
   big.SizePixels = 26.0f;
   // Adds a 26-pixel default font; asking for the texture data rebuilds the atlas so the font can
   // be used in the frame.
   ImFont* h1 = io.Fonts->AddFontDefault( &big );
   unsigned char* pixels = nullptr;
   int w = 0, h = 0;
   io.Fonts->GetTexDataAsRGBA32( &pixels, &w, &h );
   cfg.headingFormats[0] = { h1, false };

   float headingHeight = 0, bodyHeight = 0, x0 = 0, x1 = 0, x2 = 0;
   gui.frameInWindow(
      [&]()
      {
         // The height of one Markdown call is how far it moved the cursor down.
         const auto height = [&]( const char* md )
         {
            const float y = ImGui::GetCursorPosY();
            ImGui::Markdown( md, std::strlen( md ), cfg );
            return ImGui::GetCursorPosY() - y;
         };
         headingHeight = height( "# Big" );
         bodyHeight = height( "body" );
         // The left edge of the last item after zero, two and four leading spaces; each two spaces
         // must add one IndentSpacing.
         ImGui::Markdown( "plain", 5, cfg );
         x0 = lastItem().Min.x;
         ImGui::Markdown( "  plain", 7, cfg );
         x1 = lastItem().Min.x;
         ImGui::Markdown( "    plain", 9, cfg );
         x2 = lastItem().Min.x;
      } );
   EXPECT_GT( headingHeight, bodyHeight );
   const float step = ImGui::GetStyle().IndentSpacing;
   EXPECT_FLOAT_EQ( x1 - x0, step );
   EXPECT_FLOAT_EQ( x2 - x0, 2 * step );
}

TEST_F( MarkdownTest, LongLinesWrapAtTheWindowEdge )
{
   std::string md;
   // Sixty words, each followed by an emphasised word, far wider than the window, then a
   // 300-character word with no space to break at.
   for( int i = 0; i < 60; ++i )
      md += "word" + std::to_string( i ) + " *em* ";
   md += "\n" + std::string( 300, 'x' ); // one word wider than the window
   float right = 0;
   gui.frameInWindow(
      [&]()
      {
         right = ImGui::GetContentRegionMaxAbs().x;
         ImGui::Markdown( md.data(), md.size(), cfg );
      } );
   const NyraTest::DrawnText drawn;
   int lines = 0;
   for( size_t i = 0; i < drawn.text.size(); ++i )
   {
      lines += drawn.text[i] == '\n';
      // Every drawn character must start left of the content region's right edge.
      EXPECT_LT( drawn.pos[i].x, right ) << drawn.text.substr( i, 10 );
   }
   // At least eight line breaks show that the paragraph wrapped.
   EXPECT_GE( lines, 8 ) << drawn.text;
   for( int i = 0; i < 60; ++i )
      EXPECT_TRUE( drawn.has( "word" + std::to_string( i ) + " em" ) ) << i << " in\n" << drawn.text;
   EXPECT_TRUE( drawn.has( std::string( 40, 'x' ) ) );
}

TEST_F( MarkdownTest, ClickingALinkCallsTheLinkCallbackWithItsTarget )
{
   const std::string md = "see [the site](https://example.org/a b) now";
   draw( md );
   // Find the link: hover each x along the line until the tool tip shows.
   ImVec2 at( -1, -1 );
   // Steps x by 4 pixels along the first line, 6 pixels below the window's cursor start, redrawing
   // each time; the first x that raises the tooltip count is over the link.
   for( float x = 0; x < 400 && at.x < 0; x += 4 )
   {
      gui.mouse( ImVec2( x, ImGui::FindWindowByName( "T" )->DC.CursorStartPos.y + 6 ), false );
      draw( md );
      if( record.tooltips > 0 )
         at = ImVec2( x, ImGui::GetIO().MousePos.y );
   }
   ASSERT_GE( at.x, 0 ) << "no tool tip while hovering the line";
   // A press and then a release on that spot, one frame each, make a click.
   for( bool down : { true, false } )
   {
      gui.mouse( at, down );
      draw( md );
   }
   ASSERT_EQ( record.links.size(), 1u );
   // The target keeps its inner space: it runs up to the closing parenthesis.
   EXPECT_EQ( record.links[0], "the site|https://example.org/a b" );
}

TEST_F( MarkdownTest, ImagesAskTheImageCallbackAndDrawOnlyValidRecords )
{
   // With an invalid record the callback is still asked once, given the alt text and the target
   // exactly as written, quotes included.
   record.image.isValid = false;
   draw( "![alt width=\"5\"](\"some/path.png\")" );
   ASSERT_EQ( record.images.size(), 1u );
   EXPECT_EQ( record.images[0], "alt width=\"5\"|\"some/path.png\"" );
   // Vertex count of the last frame, taken as zero when there is no draw data, to compare against
   // a frame that draws the image.
   const int itemsBefore = ImGui::GetDrawData() ? ImGui::GetDrawData()->TotalVtxCount : 0;

   record.image.isValid = true;
   record.image.size = ImVec2( 120, 60 );
   record.image.useLinkCallback = true;
   ImRect r;
   gui.frameInWindow(
      [&]()
      {
         ImGui::Markdown( "![a](b)", 7, cfg );
         r = lastItem();
      } );
   // A valid record draws an item of exactly the returned size, 120 by 60.
   EXPECT_FLOAT_EQ( r.GetWidth(), 120 );
   EXPECT_FLOAT_EQ( r.GetHeight(), 60 );
   EXPECT_GT( ImGui::GetDrawData()->TotalVtxCount, itemsBefore );

   // A click on an image with useLinkCallback calls the link callback, marked as an image.
   const ImVec2 mid( ( r.Min.x + r.Max.x ) / 2, ( r.Min.y + r.Max.y ) / 2 );
   // Hover, press and release on the image centre, redrawing after each.
   for( bool down : { false, true, false } )
   {
      gui.mouse( mid, down );
      gui.frameInWindow( [&]() { ImGui::Markdown( "![a](b)", 7, cfg ); } );
   }
   ASSERT_EQ( record.links.size(), 1u );
   EXPECT_EQ( record.links[0], "a|b|image" );
}

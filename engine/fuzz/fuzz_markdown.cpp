// The markdown layer on arbitrary bytes, drawn in a headless Dear ImGui frame
// with stub callbacks (a valid image for every image, a link callback that
// counts): no crash, no read past the given bytes, the font, colour, style and
// ID stacks as they were (the library asserts at the window's end otherwise).
// The mouse hovers and clicks at a place taken from the input, so links, tool
// tips and clickable images run too. The width rule of image alt texts reads
// the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "NyraImGui_Markdown.h"
#include "imgui_markdown.h"

namespace
{

int clicks = 0;

void countLink( ImGui::MarkdownLinkCallbackData ) { ++clicks; }

ImGui::MarkdownImageData stubImage( ImGui::MarkdownLinkCallbackData d )
{
   ImGui::MarkdownImageData img;
   const auto w = parseImageWidthPixFromMarkdown( std::string( d.text, static_cast< size_t >( d.textLength ) ) );
   img.isValid = d.linkLength % 3 != 0;
   img.useLinkCallback = d.textLength % 2 == 0;
   img.size = w ? ImVec2( *w, *w * 0.5f ) : ImVec2( 40.0f, 20.0f );
   img.border_col.w = d.linkLength % 2 ? 1.0f : 0.0f;
   return img;
}

// A context with a built atlas holding the default font and a larger heading font.
struct Context
{
   ImGui::MarkdownConfig cfg;

   Context()
   {
      ImGui::CreateContext();
      ImGuiIO& io = ImGui::GetIO();
      io.IniFilename = nullptr;
      io.LogFilename = nullptr;
      io.DisplaySize = ImVec2( 640.0f, 480.0f );
      io.DeltaTime = 1.0f / 60.0f;
      io.Fonts->AddFontDefault();
      ImFontConfig big;
      big.SizePixels = 24.0f;
      ImFont* heading = io.Fonts->AddFontDefault( &big );
      unsigned char* pixels = nullptr;
      int w = 0, h = 0;
      io.Fonts->GetTexDataAsRGBA32( &pixels, &w, &h );
      cfg.linkCallback = countLink;
      cfg.imageCallback = stubImage;
      cfg.linkIcon = "@";
      cfg.headingFormats[0].font = heading;
      cfg.headingFormats[1].font = heading;
   }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput( const uint8_t* data, size_t size )
{
   static Context ctx;
   // The bytes alone, in a buffer of their size.
   std::unique_ptr< char[] > text( new char[size ? size : 1] );
   std::copy( data, data + size, text.get() );

   (void)parseImageWidthPixFromMarkdown( std::string( text.get(), size ) );

   ImGuiIO& io = ImGui::GetIO();
   const uint8_t seed = size ? data[0] : 0;
   const ImVec2 mouse( static_cast< float >( ( seed & 0x0f ) * 20 ), static_cast< float >( ( seed >> 4 ) * 14 ) );
   for( int frame = 0; frame < 3; ++frame )
   {
      io.MousePos = mouse;
      io.MouseDown[0] = frame == 1;
      ImGui::NewFrame();
      ImGui::SetNextWindowPos( ImVec2( 0, 0 ) );
      ImGui::SetNextWindowSize( ImVec2( 320, 240 ) );
      ImGui::Begin( "Markdown" );
      ImGuiContext& g = *GImGui;
      const int fonts = g.FontStack.Size, colors = g.ColorStack.Size, vars = g.StyleVarStack.Size;
      const int ids = g.CurrentWindow->IDStack.Size;
      const float indent = g.CurrentWindow->DC.Indent.x;
      ImGui::Markdown( text.get(), size, ctx.cfg );
      if( g.FontStack.Size != fonts || g.ColorStack.Size != colors || g.StyleVarStack.Size != vars ||
          g.CurrentWindow->IDStack.Size != ids || g.CurrentWindow->DC.Indent.x != indent )
         std::abort();
      ImGui::End();
      ImGui::Render();
   }
   return 0;
}

#pragma once
// A headless Dear ImGui context for panel tests: no window and no renderer, a
// built font atlas, frames driven by hand, input through io and the text a
// window prints read from the library's log buffer.
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

namespace NyraTest
{

class HeadlessImGui
{
public:
   HeadlessImGui()
   {
      IMGUI_CHECKVERSION();
      ImGui::CreateContext();
      ImGuiIO& io = ImGui::GetIO();
      io.IniFilename = nullptr;
      io.LogFilename = nullptr;
      io.DisplaySize = ImVec2( 1280.0f, 1024.0f );
      io.DeltaTime = 1.0f / 60.0f;
      unsigned char* pixels = nullptr;
      int w = 0, h = 0;
      io.Fonts->GetTexDataAsRGBA32( &pixels, &w, &h );
      for( int k = 0; k < ImGuiKey_COUNT; ++k )
         io.KeyMap[k] = k; // KeysDown[] indexed by ImGuiKey_
   }
   ~HeadlessImGui() { ImGui::DestroyContext(); }
   HeadlessImGui( const HeadlessImGui& ) = delete;
   HeadlessImGui& operator=( const HeadlessImGui& ) = delete;

   /// One frame: NewFrame, body, Render.
   void frame( const std::function< void() >& body )
   {
      ImGui::NewFrame();
      body();
      ImGui::Render();
   }
   /// One frame with the body in a window "T" at the top left; returns what it printed.
   std::string frameInWindow( const std::function< void() >& body, ImGuiWindowFlags flags = 0 )
   {
      std::string text;
      frame(
         [&]()
         {
            ImGui::SetNextWindowPos( ImVec2( 0, 0 ) );
            ImGui::SetNextWindowSize( ImVec2( 600, 500 ) );
            ImGui::Begin( "T", nullptr, flags );
            ImGui::LogToBuffer();
            body();
            text = ImGui::GetCurrentContext()->LogBuffer.c_str();
            ImGui::LogFinish();
            ImGui::End();
         } );
      return text;
   }

   void mouse( ImVec2 pos, bool down )
   {
      ImGuiIO& io = ImGui::GetIO();
      io.MousePos = pos;
      io.MouseDown[0] = down;
   }
   void key( ImGuiKey_ k, bool down ) { ImGui::GetIO().KeysDown[k] = down; }
};

// The text the last frame drew, read back from its draw data: each glyph quad of
// the default font becomes its character, a gap wider than the pen's advance a space, a new row a line
// end. Works for every window, pop-ups included (the library's log stops at the
// end of a pop-up).
struct DrawnText
{
   std::string text;
   std::vector< ImVec2 > pos; ///< top left of each character of text

   DrawnText()
   {
      ImDrawData* dd = ImGui::GetDrawData();
      ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
      std::map< std::pair< float, float >, const ImFontGlyph* > byUv;
      for( const ImFontGlyph& g : font->Glyphs )
         if( g.Visible )
            byUv[{ g.U0, g.V0 }] = &g;
      for( int l = 0; dd && l < dd->CmdListsCount; ++l )
      {
         const ImVector< ImDrawVert >& vb = dd->CmdLists[l]->VtxBuffer;
         float lineY = -1e9f, nextPen = -1e9f; // where the next glyph of a word would start
         for( int i = 0; i + 2 < vb.Size; ++i )
         {
            const auto it = byUv.find( { vb[i].uv.x, vb[i].uv.y } );
            if( it == byUv.end() || vb[i + 2].uv.x != it->second->U1 || vb[i + 2].uv.y != it->second->V1 )
               continue;
            const ImFontGlyph& g = *it->second;
            const float top = vb[i].pos.y - g.Y0;
            if( std::fabs( top - lineY ) > 1.0f )
               add( '\n', vb[i].pos );
            else if( vb[i].pos.x - g.X0 - nextPen > 1.0f )
               add( ' ', vb[i].pos );
            lineY = top;
            nextPen = vb[i].pos.x - g.X0 + g.AdvanceX;
            if( g.Codepoint < 0x80 )
               add( static_cast< char >( g.Codepoint ), vb[i].pos );
            i += 3;
         }
      }
   }
   bool has( const std::string& s ) const { return text.find( s ) != std::string::npos; }
   /// A point inside the first character of s; far outside when s was not drawn.
   ImVec2 where( const std::string& s ) const
   {
      const size_t at = text.find( s );
      return at == std::string::npos ? ImVec2( -1000, -1000 ) : ImVec2( pos[at].x + 2, pos[at].y + 4 );
   }

private:
   void add( char c, ImVec2 p )
   {
      text += c;
      pos.push_back( p );
   }
};

} // namespace NyraTest

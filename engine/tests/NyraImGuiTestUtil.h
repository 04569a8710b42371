#pragma once
// A headless Dear ImGui context for panel tests: no window and no renderer, a
// built font atlas, frames driven by hand, input through io and the text a
// window prints read from the library's log buffer.
#include <functional>
#include <string>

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

} // namespace NyraTest

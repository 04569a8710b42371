/*
 * Implements the concrete panel host with two callback lists, filled by the subscribe methods and
 * replayed in subscription order. The draw list runs once per frame inside the "Menu" window, and
 * the resize list runs on each window resize. The static demo functions draw sample panels that
 * exercise the three file dialogs, a markdown renderer and the icon table. Their widget values
 * live in function statics, shared by every caller.
 */
#include "WOImGui.h"

#include <filesystem>

#include <imgui.h>

#include "IconsFontAwesome6.h"
#include "NyraIconTable.h"
#include "NyraImGui_Markdown.h"

namespace Nyra
{

WOImGui* WOImGui::New( WOGUI* parentWOGUI, float width, float height )
{
   auto* gui = new WOImGui( parentWOGUI );
   // Start-up runs only after construction has finished, on the complete object.
   gui->onCreate( width, height );
   return gui;
}

WOImGui::WOImGui( WOGUI* parentWOGUI ) : WOImGuiAbstract( parentWOGUI )
{
}

void WOImGui::onCreate( float width, float height )
{
   WOImGuiAbstract::onCreate( width, height );
}

void WOImGui::subscribe_drawImGuiWidget( Callback_OnDrawImGui callback )
{
   subscribers_OnDrawImGui.push_back( std::move( callback ) );
}

void WOImGui::subscribe_onResizeWindow_Notify( Callback_OnResizeWindow callback )
{
   subscribers_OnResizeWindow.push_back( std::move( callback ) );
}

// Does not call the base version, which is empty.
void WOImGui::onResizeWindow( int newWidthInPixels, int newHeightInPixels )
{
   for( auto& callback : subscribers_OnResizeWindow )
      callback( newWidthInPixels, newHeightInPixels );
}

void WOImGui::drawImGui_for_this_frame()
{
   ImGuiWindowFlags flags = ImGuiWindowFlags_MenuBar;
#ifdef IMGUI_HAS_DOCK
   flags |= ImGuiWindowFlags_NoDocking;
#endif
   // The callbacks run also while the window is collapsed.
   ImGui::Begin( "Menu", nullptr, flags );
   for( auto& callback : subscribers_OnDrawImGui )
      callback();
   ImGui::Separator();
   const float fps = ImGui::GetIO().Framerate;
   ImGui::Text( "Application average %.3f ms/frame (%.1f FPS)", 1000.0f / fps, fps );
   ImGui::End();
   // Runs after End, so the dialog is not drawn inside "Menu".
   fileDialog_update_after_ImGui_end_is_called();
}

void WOImGui::draw_NyraImGui_Demo( WOImGui* gui )
{
   // These function statics keep the selection and the widget values across frames.
   static std::filesystem::path selectedPath;
   static std::string origin;
   static bool showDemoWindow = true;
   static bool showAnotherWindow = false;
   static bool showIconsWindow = false;
   static float f = 0.0f;
   static ImVec4 clearColor( 0.45f, 0.55f, 0.60f, 1.00f );
   static int counter = 0;

   ImGui::Begin( "Hello, world!" );
   ImGui::Text( "This is some useful text." );
   ImGui::Checkbox( "Demo Window", &showDemoWindow );
   ImGui::Checkbox( "Another Window", &showAnotherWindow );
   ImGui::Checkbox( "Show ICONs window", &showIconsWindow );
   if( showIconsWindow )
      draw_NyraImGui_Demo_Icon_Window();
   ImGui::SliderFloat( "float", &f, 0.0f, 1.0f, "%.3f" );
   ImGui::ColorEdit3( "clear color", reinterpret_cast< float* >( &clearColor ) );

   // Each button opens its dialog; a confirmed selection is taken whenever it shows up.
   const auto dialogButton = [gui]( const char* button, const std::string& title, auto show )
   {
      // A click replaces any open dialog with this one, starting in the current folder and using
      // no filters. If current_path fails, the empty path makes the show warn and fall back.
      if( ImGui::Button( button ) )
      {
         std::error_code ec;
         ( gui->*show )( title, std::filesystem::current_path( ec ), {} );
      }
      // This is tested every frame, not just after a click, because a selection is confirmed
      // frames later. Taking it clears it, so it is copied only once.
      if( gui->fileDialog_has_selected_path( title ) )
      {
         // value_or never gives the empty path here, because a selection was just found.
         selectedPath = gui->fileDialog_get_selected_path( title ).value_or( std::filesystem::path() );
         origin = title + ": ";
      }
   };
   dialogButton( "Select a directory!", "Select Directory", &WOImGui::fileDialog_show_SelectDirectory );
   // Both dialogs display "Choose File", but the ## and ### suffixes give them different IDs, so
   // each button takes only its own dialog's selection.
   dialogButton( "Open a file!", "Choose File##MyUniqueLabel_Open", &WOImGui::fileDialog_show_Open );
   dialogButton( "Save a file!", "Choose File###labelSave", &WOImGui::fileDialog_show_Save );

   ImGui::Text( "Selected Path is %s: '%s'", origin.c_str(), selectedPath.string().c_str() );
   if( ImGui::Button( "Button" ) )
      ++counter;
   ImGui::SameLine();
   ImGui::Text( "counter = %d", counter );
   const float fps = ImGui::GetIO().Framerate;
   ImGui::Text( "Application average %.3f ms/frame (%.1f FPS)", 1000.0f / fps, fps );
   ImGui::End();

   ImGui::Begin( "Markdown Example" );
   // Made per frame: the configuration's heading fonts belong to the current context.
   make_default_MarkdownRenderer( 16 ).draw_markdown_demo();
   ImGui::End();
}

void WOImGui::draw_NyraImGui_Demo_Icon_Window()
{
   ImGui::Begin( "Font ICONS..." );
   // Each icon is printed twice: once before its name and once alone on the same line.
   for( const auto& [name, text] : get_font_icons_name_to_unicode() )
   {
      ImGui::Text( "%s %s", text.c_str(), name.c_str() );
      ImGui::SameLine();
      ImGui::Text( "%s", text.c_str() );
   }
   ImGui::Text( ICON_FA_YIN_YANG " Yin Yang Icon" );
   ImGui::Text( ICON_FA_YIN_YANG " Yin Yang Icon" );
   ImGui::End();
}

const std::vector< std::tuple< const std::string, const std::string > >& WOImGui::get_font_icons_name_to_unicode()
{
   return nyraFontIconsNameToUnicode();
}

} // namespace Nyra

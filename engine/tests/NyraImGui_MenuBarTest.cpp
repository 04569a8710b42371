/*
 * Tests for NyraImGui_MenuBar. They check how an entry prints, that menus come out in name order
 * with entries in first-attach order, that attach keeps a state the user unchecked, and that
 * clicking an item toggles its panel. The click test drives a headless ImGui context. bar.menu is
 * read directly, so its map order is the order menus are drawn and listed.
 */
#include "NyraImGui_MenuBar.h"
#include "NyraImGuiTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Nyra;
using NyraTest::HeadlessImGui;

namespace
{

// Collects each entry's item text in stored order, so the tests can compare entry order as a plain
// vector.
std::vector< std::string > labels( const NyraImGui_MenuBar::menu_entries& entries )
{
   std::vector< std::string > out;
   for( const auto& e : entries )
      out.push_back( e.item );
   return out;
}

// Clicks at p over three frames (hover, press, release), each drawing body in the test window.
void click( HeadlessImGui& gui, ImVec2 p, const std::function< void() >& body )
{
   // Hover, press and release each get their own frame, because ImGui reads the mouse state once
   // at the start of each frame.
   for( bool down : { false, true, false } )
   {
      gui.mouse( p, down );
      gui.frameInWindow( body, ImGuiWindowFlags_MenuBar );
   }
}

} // namespace

TEST( NyraImGui_MenuBar, EntryText )
{
   const struct
   {
      NyraImGui_MenuBar::menu_item_entry e;
      const char* text;
   } cases[] = {
      { { "Icons", true, true, []() {} }, "item: Icons, isChecked 1, isEnabled 1. Func has value 1" },
      { { "Plot", false, true, {} }, "item: Plot, isChecked 0, isEnabled 1. Func has value 0" },
      { { "", true, false, {} }, "item: , isChecked 1, isEnabled 0. Func has value 0" },
   };
   // Each expected string gives the label, both flags as 0 or 1, and whether drawFunc holds a
   // callable.
   for( const auto& c : cases )
      EXPECT_EQ( c.e.toString(), c.text );
}

TEST( NyraImGui_MenuBar, MenusInNameOrderEntriesInFirstAttachOrder )
{
   NyraImGui_MenuBar bar( "demo" );
   bar.attach( "Edit", "Undo", {}, false );
   bar.attach( "Demos", "Plot", {}, true );
   bar.attach( "Demos", "Icons", {}, false );
   bar.attach( "Demos", "Plot", {}, false ); // re-attach: stays first
   bar.attach( "Edit", "Plot", {}, false );  // same label, another menu: its own entry
   std::vector< std::string > menus;
   // Iterating the map gives "Demos" before "Edit" even though "Edit" was attached first, so menus
   // are ordered by name.
   for( const auto& [name, entries] : bar.menu )
      menus.push_back( name );
   EXPECT_EQ( menus, ( std::vector< std::string >{ "Demos", "Edit" } ) );
   EXPECT_EQ( labels( bar.menu["Demos"] ), ( std::vector< std::string >{ "Plot", "Icons" } ) );
   EXPECT_EQ( labels( bar.menu["Edit"] ), ( std::vector< std::string >{ "Undo", "Plot" } ) );
   EXPECT_TRUE( bar.menu["Demos"][0].isChecked );
   EXPECT_FALSE( bar.menu["Edit"][1].isChecked );
   EXPECT_EQ( bar.name, "demo" );

   // An existing entry comes back unchanged, whatever the flags say.
   auto it = bar.add_menu_item( "Demos", "Plot", false, false );
   EXPECT_TRUE( it->isChecked );
   EXPECT_TRUE( it->isEnabled );
   // Adding a menu that already exists leaves its two entries in place, as the size check below
   // shows.
   bar.add_menu( "Demos" );
   EXPECT_EQ( bar.menu["Demos"].size(), 2u );
}

TEST( NyraImGui_MenuBar, CheckedPanelsDrawAfterTheBarInMenuThenEntryOrder )
{
   HeadlessImGui gui;
   NyraImGui_MenuBar bar( "demo" );
   std::vector< std::string > drawn;
   // Each panel callback records its tag in drawn, so the order of the draw calls can be checked
   // afterwards.
   const auto panel = [&drawn]( std::string s ) { return [&drawn, s]() { drawn.push_back( s ); }; };
   const auto attachAll = [&]()
   {
      bar.attach( "Edit", "E1", panel( "E1" ), true );
      bar.attach( "Demos", "D1", panel( "D1" ), true );
      bar.attach( "Demos", "D2", panel( "D2" ), false );
      bar.attach( "Demos", "D3", {}, true ); // checked, no panel: skipped
   };
   // A disabled item still shows its panel while checked.
   bar.add_menu_item( "Edit", "E0", true, false )->drawFunc = panel( "E0" );

   const std::string text = gui.frameInWindow(
      [&]()
      {
         // attachAll runs inside every frame, as a caller would do each frame. Repeated attaches
         // must therefore neither duplicate entries nor reset their state.
         attachAll();
         bar.draw();
      },
      ImGuiWindowFlags_MenuBar );
   // Menus are visited by name, then entries in attach order. E0 was added before E1, so it draws
   // first. D2 is unchecked and D3 has no panel, so neither draws.
   EXPECT_EQ( drawn, ( std::vector< std::string >{ "D1", "E0", "E1" } ) );
   const auto demos = text.find( "Demos" ), edit = text.find( "Edit" );
   ASSERT_NE( demos, std::string::npos ) << text;
   ASSERT_NE( edit, std::string::npos ) << text;
   // The bar's text shows "Demos" before "Edit", matching the map order.
   EXPECT_LT( demos, edit );

   // Unchecked by the user: attaching again with "visible" does not check it again;
   // re-attaching with another callback replaces the panel.
   bar.add_menu_item( "Demos", "D1", true, true )->isChecked = false;
   bar.attach( "Edit", "E1", panel( "E1 new" ), true );
   drawn.clear();
   gui.frameInWindow(
      [&]()
      {
         attachAll();
         bar.attach( "Edit", "E1", panel( "E1 new" ), true );
         bar.draw();
      },
      0 ); // no menu bar: the bar does not open, the panels still draw
   // D1 stays unchecked even though attachAll passes true. E1 draws its replaced callback. The
   // panels draw even though the window has no menu bar.
   EXPECT_EQ( drawn, ( std::vector< std::string >{ "E0", "E1 new" } ) );
}

TEST( NyraImGui_MenuBar, ClickingAnItemTogglesItsPanel )
{
   HeadlessImGui gui;
   NyraImGui_MenuBar bar( "demo" );
   int drawn = 0;
   bar.attach( "Demos", "Plot", [&drawn]() { ++drawn; }, false );
   const auto body = [&]() { bar.draw(); };
   gui.frameInWindow( body, ImGuiWindowFlags_MenuBar );
   // The body draws inside the window named "T". Its menu bar rectangle gives the position of the
   // first menu label.
   ImGuiWindow* w = ImGui::FindWindowByName( "T" );
   ASSERT_NE( w, nullptr );
   const ImRect barRect = w->MenuBarRect();
   // Fifteen pixels in from the bar's left edge, at half its height, is over the only menu,
   // "Demos".
   click( gui, ImVec2( barRect.Min.x + 15, ( barRect.Min.y + barRect.Max.y ) / 2 ), body ); // opens "Demos"
   ImGuiContext& g = *ImGui::GetCurrentContext();
   ASSERT_FALSE( g.OpenPopupStack.empty() );
   // The opened menu is the top of the popup stack, and its cursor start is where the first item
   // is laid out.
   ImGuiWindow* menuWindow = g.OpenPopupStack.back().Window;
   ASSERT_NE( menuWindow, nullptr );
   // Ten pixels right and half a text line down lands on the only item, "Plot".
   const ImVec2 item( menuWindow->DC.CursorStartPos.x + 10, menuWindow->DC.CursorStartPos.y + ImGui::GetTextLineHeight() / 2 );
   testing::internal::CaptureStdout();
   click( gui, item, body );
   // The exact captured text shows that the toggle message is printed once and nothing else.
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Toggle Checkmark, doing transition..." );
   EXPECT_TRUE( bar.menu["Demos"][0].isChecked );
   // The counter is reset so the next frame counts only draws made after the toggle.
   drawn = 0;
   gui.frameInWindow( body, ImGuiWindowFlags_MenuBar );
   EXPECT_EQ( drawn, 1 );
}

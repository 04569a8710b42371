/*
 * Keeps menus of checkable panel entries and draws them each frame. add_menu_item finds or creates
 * an entry by menu and label, and attach sets its draw callback. draw shows the bar, where a click
 * flips the entry's isChecked, and then calls the callback of every checked entry. The check state
 * lives in the entries and survives repeated attach calls, so attaching every frame is fine.
 */
#include "NyraImGui_MenuBar.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include <fmt/core.h>
#include <imgui.h>

#include "NyraUtil_string.h"

namespace Nyra
{

std::string NyraImGui_MenuBar::menu_item_entry::toString() const
{
   return fmt::format( "item: {:s}, isChecked {:b}, isEnabled {:b}. Func has value {:b}", item, isChecked, isEnabled,
                       static_cast< bool >( drawFunc ) );
}

NyraImGui_MenuBar::NyraImGui_MenuBar( const std::string& name ) : name( name ) {}

void NyraImGui_MenuBar::add_menu( const std::string& menu_name ) { menu.try_emplace( menu_name ); }

NyraImGui_MenuBar::menu_entries::iterator NyraImGui_MenuBar::add_menu_item( const std::string& menu_name,
                                                                            const std::string& menu_item,
                                                                            bool isChecked, bool isEnabled )
{
   add_menu( menu_name );
   // The try_emplace in add_menu just above leaves the menu in place, so this lookup finds it; the
   // abort branch ends the program if it ever does not.
   auto it = menu.find( menu_name );
   if( it == menu.end() )
   {
      fmt::print( "ERROR {:s}: menu_name:menu_item '{:s}:{:s}' was not successfully added,cannot add menu_item ? "
                  "Will crash here for your convenience...\n",
                  NYRA_FILE_LINE_STR, menu_name, menu_item );
      std::cout << std::flush;
      std::abort();
   }
   auto& entries = it->second;
   auto found = std::find_if( entries.begin(), entries.end(),
                              [&menu_item]( const menu_item_entry& e ) { return e.item == menu_item; } );
   if( found != entries.end() )
      return found;
   entries.push_back( menu_item_entry{ menu_item, isChecked, isEnabled, {} } );
   // The iterator points into the menu's vector, and a later push_back into the same menu can
   // invalidate it, so use it at once, as attach does.
   return std::prev( entries.end() );
}

void NyraImGui_MenuBar::attach( const std::string& menu_Name, const std::string& menu_Item,
                                WOImGui_Callback_OnDrawImGui drawFunc, bool isVisibleOnStartUp )
{
   add_menu_item( menu_Name, menu_Item, isVisibleOnStartUp, true )->drawFunc = std::move( drawFunc );
}

void NyraImGui_MenuBar::draw()
{
   if( ImGui::BeginMenuBar() )
   {
      for( auto& [menuName, entries] : menu )
      {
         if( !ImGui::BeginMenu( menuName.c_str(), true ) )
            continue;
         for( auto& e : entries )
            if( ImGui::MenuItem( e.item.c_str(), nullptr, &e.isChecked, e.isEnabled ) )
               fmt::print( "Toggle Checkmark, doing transition..." );
         ImGui::EndMenu();
      }
      ImGui::EndMenuBar();
   }
   // Runs after the bar, also when BeginMenuBar returned false, so checked panels stay visible
   // whatever the bar shows.
   for( auto& [menuName, entries] : menu )
      for( auto& e : entries )
         if( e.isChecked && e.drawFunc )
            e.drawFunc();
}

} // namespace Nyra

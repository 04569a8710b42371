#pragma once
// NyraImGui_MenuBar turns panels into checkable menu entries. Attach each panel's
// draw callback to a menu and an item label, then call draw() once per frame
// inside a window that has a menu bar (the panel host's "Menu" window): the bar
// shows one menu per name (in name order) with one checkable item per entry, and
// then every checked entry's panel is drawn. Checking an item shows its panel,
// unchecking hides it.
//
//    NyraImGui_MenuBar menu{ "Demo" };   // a member of the module
//    gui->subscribe_drawImGuiWidget( [this]() {
//       menu.attach( "Demos", "Icons", drawIcons, false );   // every frame is fine
//       menu.draw(); } );
#include <map>
#include <string>
#include <vector>

#include "WOImGuiCallbacks.h"

namespace Nyra
{

class NyraImGui_MenuBar
{
public:
   struct menu_item_entry
   {
      std::string item; ///< label, unique within its menu
      bool isChecked = false; ///< the panel is shown
      bool isEnabled = true; ///< the item can be clicked
      WOImGui_Callback_OnDrawImGui drawFunc; ///< the panel; may be empty
      /// "item: <label>, isChecked 1, isEnabled 1. Func has value 0"
      std::string toString() const;
   };
   using menu_entries = std::vector< menu_item_entry >;

   explicit NyraImGui_MenuBar( const std::string& name );

   /// Adds an empty menu unless one of that name exists.
   void add_menu( const std::string& menu_name );
   /// The entry labelled menu_item of the menu (both made when missing; a new entry
   /// takes the two flags, an existing one is returned unchanged).
   menu_entries::iterator add_menu_item( const std::string& menu_name, const std::string& menu_item, bool isChecked,
                                         bool isEnabled );
   /// Ensures the entry (new entries: checked as isVisibleOnStartUp, enabled) and
   /// sets its draw callback; the user's check state is kept on later calls.
   void attach( const std::string& menu_Name, const std::string& menu_Item, WOImGui_Callback_OnDrawImGui drawFunc,
                bool isVisibleOnStartUp );
   /// Draws the bar, then the panels of the checked entries (also when the bar is closed).
   void draw();

   std::string name; ///< stored only, never drawn
   std::map< std::string, menu_entries > menu; ///< menus in name order, entries in order of addition
};

} // namespace Nyra

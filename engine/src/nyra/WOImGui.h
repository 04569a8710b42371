#pragma once
// WOImGui, the concrete immediate-mode panel host that applications create.
#include <string>
#include <tuple>
#include <vector>

#include "WOImGuiAbstract.h"
#include "WOImGuiCallbacks.h"

namespace Nyra
{

// The panel host with a list of draw callbacks, called every frame inside the
// window "Menu" (which has a menu bar), and a list of window-resize callbacks.
// Panels are draw callbacks: a menu bar of checkable panels, editors, plots.
// Create exactly one and push it into the world list (the widget root owns it):
//
//    WOImGui* gui = WOImGui::New( nullptr, 1, 1 );
//    worldLst->push_back( gui );
//    gui->subscribe_drawImGuiWidget( [this]() { menu.draw(); } );
//
// The host keeps copies of the callables and never drops one: their captures
// must outlive the host.
class WOImGui : public WOImGuiAbstract
{
public:
   using Callback_OnDrawImGui = WOImGui_Callback_OnDrawImGui;
   using Callback_OnResizeWindow = WOImGui_Callback_OnResizeWindow;

   /// A created host (contexts, back ends, fonts, event hook); width and height are
   /// the widget model's size in normalised units.
   static WOImGui* New( WOGUI* parentWOGUI, float width, float height );
   ~WOImGui() override = default;

   /// Appends a draw callback; they run every frame in subscription order.
   void subscribe_drawImGuiWidget( Callback_OnDrawImGui callback );
   /// Appends a resize callback: (width, height) in pixels, in subscription order.
   void subscribe_onResizeWindow_Notify( Callback_OnResizeWindow callback );

   /// Calls every resize callback with the new window size in pixels.
   void onResizeWindow( int newWidthInPixels, int newHeightInPixels ) override;
   /// "Menu" window (menu bar, no close button) holding the draw callbacks'
   /// output, a separator and the frame rate; then the file dialog.
   void drawImGui_for_this_frame() override;

   /// The engine's demo panels ("Hello, world!" with the file dialogs, and the
   /// markdown example); call from a draw callback.
   static void draw_NyraImGui_Demo( WOImGui* gui );
   /// The window "Font ICONS..." listing every icon of the icon name table.
   static void draw_NyraImGui_Demo_Icon_Window();
   /// The icon name table: (name, UTF-8 text) of every solid icon, built on first use.
   static const std::vector< std::tuple< const std::string, const std::string > >& get_font_icons_name_to_unicode();

protected:
   explicit WOImGui( WOGUI* parentWOGUI );
   /// The abstract host's start-up only.
   void onCreate( float width, float height ) override;

   std::vector< Callback_OnDrawImGui > subscribers_OnDrawImGui;
   std::vector< Callback_OnResizeWindow > subscribers_OnResizeWindow;
};

} // namespace Nyra

#pragma once
// WOImGuiAbstract, the immediate-mode panel host: the one place where the engine
// drives Dear ImGui (SDL2 and OpenGL2/OpenGL3 back ends), the plot layer and the
// file dialog. Light on purpose: the panel library stays out of this header.
//
// Index
//   WOImGuiAbstract   start-up (onCreate), event hook, per-frame render, file
//                     dialog, shut-down; the frame body is a subclass's (WOImGui)
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WOGUI.h"

struct ImFont;
typedef union SDL_Event SDL_Event;
namespace ImGui
{
class FileBrowser;
}

namespace Nyra
{

// The panel host as a widget. It owns the panel library's process-wide state
// from onCreate to its destruction: the Dear ImGui and plot contexts, the back
// ends, the fonts (UbuntuMono 16 px with the Font Awesome solid icons merged in)
// and one modal file dialog. Every SDL event reaches handle_SDL_Event before the
// engine; it is consumed while the pointer is over a panel. The widget root owns
// the host once it is pushed into the world list, draws it after every widget
// (render runs one panel-library frame) and passes it window resizes.
//
// Applications create the concrete host, WOImGui, exactly once:
//    WOImGui* gui = WOImGui::New( nullptr, 1, 1 );
//    worldLst->push_back( gui );
//    gui->subscribe_drawImGuiWidget( [](){ ImGui::Text( "Hello" ); } );
//
// File dialogs: a title is both the dialog's window title and its identity (the
// panel-library ID of the text in the caller's ID scope): show, test and take
// with the same text.
//    if( ImGui::Button( "Open" ) ) gui->fileDialog_show_Open( "Open model", ".", { ".obj" } );
//    if( auto p = gui->fileDialog_get_selected_path( "Open model" ) ) load( *p );
//
// Virtual operations: WOGUI's, then drawImGui_for_this_frame to onCreate below.
class WOImGuiAbstract : public WOGUI
{
public:
   /// Shuts the back ends down and destroys the plot and Dear ImGui contexts made
   /// by onCreate (nothing of them when onCreate did not run).
   ~WOImGuiAbstract() override;

   // ---- overrides of WO and WOGUI ---------------------------------------------------------
   /// The router's hooks are not used: they print where they are.
   void onKeyDown( const SDL_KeyboardEvent& key ) override;
   void onKeyUp( const SDL_KeyboardEvent& key ) override;
   void onMouseDown( const SDL_MouseButtonEvent& e ) override;
   void onMouseUp( const SDL_MouseButtonEvent& e ) override;
   void onMouseWheelScroll( const SDL_MouseWheelEvent& e ) override;
   void onMouseMove( const SDL_MouseMotionEvent& e ) override;
   void onMouseDownSelection( const SDL_MouseButtonEvent& e ) override;
   void onMouseDownChildWasSelected( const SDL_MouseButtonEvent& e, WO* selectedChild ) override;
   /// One panel-library frame (none while invisible), with the stencil test off;
   /// the camera is not used.
   void render( const Camera& cam ) override;
   void onUpdateWO() override;
   /// The new window size in pixels; nothing here.
   void onResizeWindow( int newWidthInPixels, int newHeightInPixels ) override;

   // ---- virtual operations of WOImGuiAbstract ---------------------------------------------
   /// The frame body. The base version draws the library's demo window and a
   /// "Hello, world!" window.
   virtual void drawImGui_for_this_frame() = 0;
   /// The event hook: hands e to the SDL2 back end; true (consumed) while the
   /// panels want the mouse, unless e is a window-resized event.
   virtual bool handle_SDL_Event( const SDL_Event& e );
   /// Replaces the dialog by a save dialog (new file name, Escape closes, new folder)
   /// titled title, in path (the current folder when path does not exist), showing
   /// files with the filters' extensions (all when empty), and opens it.
   virtual void fileDialog_show_Save( const std::string& title, const std::filesystem::path& path,
                                      const std::vector< std::string >& filters );
   /// The same for an existing file.
   virtual void fileDialog_show_Open( const std::string& title, const std::filesystem::path& path,
                                      const std::vector< std::string >& filters );
   /// The same for a folder.
   virtual void fileDialog_show_SelectDirectory( const std::string& title, const std::filesystem::path& path,
                                                 const std::vector< std::string >& filters );
   /// The confirmed selection of the dialog shown under title, taken (cleared in the
   /// dialog): a selection is handed out once.
   virtual std::optional< std::filesystem::path > fileDialog_get_selected_path( const std::string& title );
   /// The dialog shown last was shown under title and holds a confirmed selection.
   virtual bool fileDialog_has_selected_path( const std::string& title ) const;
   /// Draws the dialog (while open); once per frame after the frame's last window.
   virtual void fileDialog_update_after_ImGui_end_is_called();

protected:
   /// Start-up: widget model, contexts, configuration and style, back ends (by the
   /// GL context's major version), fonts, file dialog and the event subscription.
   virtual void onCreate( float width, float height );
   // ---- end of WOImGuiAbstract's virtual operations ---------------------------------------

public:
   /// The 16-pixel default text font; null before onCreate or when it did not load.
   const ImFont* getDefaultFont() const { return defaultFont; }

protected:
   /// A host with no panel-library state yet, drawn in the last overlay bucket.
   explicit WOImGuiAbstract( WOGUI* parentWOGUI = nullptr );
   /// WOGUI's creation overloads (a widget model on a panel image), for hosts that
   /// make no panel-library state.
   using WOGUI::onCreate;

   ImFont* defaultFont = nullptr;      ///< owned by the font atlas
   ImFont* defaultFont_Bold = nullptr; ///< declared for a bold variant; not loaded
   std::unique_ptr< ImGui::FileBrowser > fileDialog; ///< the single dialog, replaced by each show
   int64_t fileDialog_ID = 0; ///< panel-library ID of the title shown last (zero-extended)

private:
   /// Replaces the dialog by one with these flags and the given title, folder and filters; opens it.
   void fileDialog_show( int flags, const std::string& title, const std::filesystem::path& path,
                         const std::vector< std::string >& filters );
   /// Aborts with the error line when there is no dialog (onCreate always makes one).
   void requireFileDialog( const char* where ) const;

   struct PanelLibraryState; ///< contexts and back ends made by onCreate
   std::unique_ptr< PanelLibraryState > library;
   /// This host while it lives, null after: the event subscription in the
   /// application object outlives the host and must then do nothing.
   std::shared_ptr< WOImGuiAbstract* > eventHookTarget;
};

} // namespace Nyra

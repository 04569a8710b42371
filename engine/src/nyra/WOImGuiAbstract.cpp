/*
 * Manages the panel host's lifetime around Dear ImGui. onCreate makes the ImGui and ImPlot
 * contexts, picks the OpenGL2 or OpenGL3 renderer by the GL context's major version, and loads the
 * fonts. It then makes a first file dialog and subscribes handle_SDL_Event to the view's SDL
 * events through a shared cell. render runs one library frame per call and calls the subclass's
 * drawImGui_for_this_frame between NewFrame and Render. File dialogs are one replaceable browser,
 * tagged with the ID of the title shown last. The destructor undoes only the back ends and
 * contexts that onCreate recorded.
 */
#include "WOImGuiAbstract.h"

// Index
//   panel-library state     contexts and back ends, made by onCreate
//   start-up                onCreate, fonts
//   event hook and frame    handle_SDL_Event, render, the base frame body
//   file dialog             show, test, take, draw
//   input hooks             the router's hooks, which only print

#include <cstdlib>
#include <fstream>
#include <iostream>

#include <GL/glew.h>
#include <SDL.h>
#include <fmt/core.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl2.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui_internal.h>

#include "GLView.h"
#include "MGLGUI.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerGLView.h"
#include "ManagerOpenGLState.h"
#include "ManagerWindowing.h"
#include "NyraGLTypes.h"
#include "NyraImGui_Markdown.h"
#include "NyraUtil_string.h"
#include "imfilebrowser.h"
#include "implot.h"

namespace Nyra
{

// ---- panel-library state ---------------------------------------------------------------

struct WOImGuiAbstract::PanelLibraryState
{
   // Both contexts are made together in onCreate and destroyed together in the destructor.
   ImGuiContext* imgui = nullptr;
   ImPlotContext* implot = nullptr;
   // True only when the SDL2 back end initialised; the destructor shuts it down only in that case.
   bool sdlBackend = false;
   int rendererGLMajor = 0; ///< 2: OpenGL2 back end, 3: OpenGL3 back end, 0: none
};

namespace
{

// Whether the back ends take the OpenGL2 path: GL major version 2 or less, the
// value -1 (not known yet) included.
bool usesOpenGL2Backend()
{
   return ManagerOpenGLState::getGLContextMajorVersion() <= 2;
}

// A readable file: the font atlas asserts (ends the process) on a file it cannot open.
bool isReadableFile( const std::string& path )
{
   std::error_code ec;
   // This error_code overload turns a missing or inaccessible path into false instead of throwing.
   if( !std::filesystem::is_regular_file( path, ec ) )
      return false;
   // Opening the file also rules out a regular file that cannot be read.
   std::ifstream f( path, std::ios::binary );
   return f.good();
}

// The icon font's glyph range: the private-use code points of the solid icons.
const ImWchar icons_ranges[] = { 0xE005, 0xF8FF, 0 };

// Process-wide state of the base frame body.
bool showDemoWindow = true;

// GetID mixes in the current ID stack, so show and test must run in the same ID scope, such as
// inside the same window.
int64_t titleID( const std::string& title )
{
   // The ID of the text in the current ID scope; outside a window, in the root scope.
   const ImGuiID id = ImGui::GetCurrentContext() && ImGui::GetCurrentContext()->CurrentWindow
                         ? ImGui::GetID( title.c_str() )
                         : ImHashStr( title.c_str() );
   // The cast goes through uint32_t so the 32-bit ID is zero-extended: an ID of 0xFFFFFFFF becomes
   // 4294967295, not -1.
   return static_cast< int64_t >( static_cast< uint32_t >( id ) );
}

} // namespace

WOImGuiAbstract::WOImGuiAbstract( WOGUI* parentWOGUI ) : WOGUI( parentWOGUI )
{
   renderOrderType = roOVERLAY_2;
}

WOImGuiAbstract::~WOImGuiAbstract()
{
   // The event subscription is cut first, so a later SDL event finds null and returns false
   // instead of reaching this destroyed host.
   if( eventHookTarget )
      *eventHookTarget = nullptr;
   if( library )
   {
      ImGuiContext* previous = ImGui::GetCurrentContext();
      // The back-end shutdowns act on the current context, so this host's context is made current.
      // The previous one is restored afterwards, unless it was this now-destroyed context.
      ImGui::SetCurrentContext( library->imgui );
      // Only the renderer that onCreate recorded is shut down; a rendererGLMajor of 0 skips both.
      if( library->rendererGLMajor == 3 )
         ImGui_ImplOpenGL3_Shutdown();
      else if( library->rendererGLMajor == 2 )
         ImGui_ImplOpenGL2_Shutdown();
      if( library->sdlBackend )
         ImGui_ImplSDL2_Shutdown();
      // Destruction runs in the reverse order of creation: plot context first, then the Dear ImGui
      // context.
      ImPlot::DestroyContext( library->implot );
      ImGui::DestroyContext( library->imgui );
      if( previous != library->imgui )
         ImGui::SetCurrentContext( previous );
   }
   fileDialog.reset();
}

// ---- start-up --------------------------------------------------------------------------

void WOImGuiAbstract::onCreate( float width, float height )
{
   // The model is never drawn: render runs the panels' frame only.
   model = MGLGUI::New( this, width, height );
   setProxyWOGUI( nullptr );

   // From here library is non-null, so render draws and the destructor tears down.
   library = std::make_unique< PanelLibraryState >();
   IMGUI_CHECKVERSION();
   library->imgui = ImGui::CreateContext();
   // Each context is made current right after it is created, so the configuration, style and back
   // ends below apply to it.
   ImGui::SetCurrentContext( library->imgui );
   library->implot = ImPlot::CreateContext();
   ImPlot::SetCurrentContext( library->implot );

   ImGuiIO& io = ImGui::GetIO();
   // Keyboard navigation is always on; docking and multiple viewports are on only when the Dear
   // ImGui build has them.
   io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
#ifdef IMGUI_HAS_DOCK
   io.ConfigFlags |= ImGuiConfigFlags_DockingEnable;
#endif
#ifdef IMGUI_HAS_VIEWPORT
   io.ConfigFlags |= ImGuiConfigFlags_ViewportsEnable;
   io.ConfigViewportsNoAutoMerge = false;
   io.ConfigViewportsNoTaskBarIcon = false;
   io.ConfigViewportsNoDecoration = true;
   io.ConfigViewportsNoDefaultParent = false;
#endif

   ImGui::StyleColorsDark();
#ifdef IMGUI_HAS_VIEWPORT
   if( io.ConfigFlags & ImGuiConfigFlags_ViewportsEnable )
   {
      // Secondary OS windows look like inner windows.
      ImGui::GetStyle().WindowRounding = 0.0f;
      ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 1.0f;
   }
#endif

   // The renderer follows the GL context's major version, and an unknown version (-1) takes the
   // OpenGL2 path.
   library->sdlBackend =
      ImGui_ImplSDL2_InitForOpenGL( ManagerWindowing::getCurrentWindow(), ManagerWindowing::getGLContext() );
   if( usesOpenGL2Backend() )
   {
      ImGui_ImplOpenGL2_Init();
      library->rendererGLMajor = 2;
   }
   else
   {
      // The OpenGL3 back end builds its shaders for GLSL version 130.
      ImGui_ImplOpenGL3_Init( "#version 130" );
      library->rendererGLMajor = 3;
   }
   printOpenGLErrors( std::string( NYRA_FILE_LINE_STR ) + ": ImGui is unhappy with the OpenGL Context version..." );

   const std::string fonts = ManagerEnvironmentConfiguration::getSMM() + "/fonts/";
   const std::string defaultFontPath = fonts + "UbuntuMono-R.ttf";
   // The file is checked first because AddFontFromFileTTF asserts on a file it cannot open. If the
   // check or the load fails, defaultFont stays null and the built-in font becomes the base.
   if( isReadableFile( defaultFontPath ) )
      defaultFont = io.Fonts->AddFontFromFileTTF( defaultFontPath.c_str(), 16.0f, nullptr, nullptr );
   if( defaultFont == nullptr )
   {
      std::cout << "ERROR: " << NYRA_FILE_LINE_STR << ": Failed to load font " << defaultFontPath
                << ". Use default font...\n";
      io.Fonts->AddFontDefault(); // the icons merge into the built-in font
   }

   ImFontConfig config;
   // MergeMode adds the icon glyphs to the font added just before (UbuntuMono or the built-in one)
   // instead of making a new font, so one text line can mix letters and icons.
   config.MergeMode = true;
   config.PixelSnapH = true;
   fmt::print( ">>>ImGui is loading additional FontAwesome6 icons...\n"
               "   NOTE: To browse all available ICONS that ImGui can\n"
               "   print as text, browse the icons at:\n"
               "   <<< https://fontawesome.com/v6/search?m=free&s=solid >>>\n"
               "   (Nyrafold uses the *SOLID* icons right now (not regular,\n"
               "   not lite), enjoy...\n"
               "   To print an Icon you can just say:\n"
               "   //prints a Floppy disk icon before \"Save to file\")\n"
               "   ImGui::Text( ICON_FA_FLOPPY_DISK \" Save to File...\");\n" );
   const std::string iconFontPath = fonts + "fa-solid-900.ttf";
   if( isReadableFile( iconFontPath ) )
      io.Fonts->AddFontFromFileTTF( iconFontPath.c_str(), 16.0f, &config, icons_ranges );
   else
      fmt::print( "WARNING: {:s}: Icon font {:s} is missing, panels print no icons...\n", NYRA_FILE_LINE_STR,
                  iconFontPath );

   // The markdown heading fonts go into this context's atlas before the first frame builds it.
   make_default_MardownConfig( 16 );

   // A dialog with no flags exists from start-up, so has_selected and the per-frame update never
   // find it null before the first show.
   fileDialog = std::make_unique< ImGui::FileBrowser >( 0 );

   // The cell is shared with the lambda, so it outlives the host. The destructor sets it to null,
   // and the subscription then returns false for every event.
   eventHookTarget = std::make_shared< WOImGuiAbstract* >( this );
   ManagerGLView::getGLView()->subscribe_to_SDL_Events(
      [target = eventHookTarget]( const SDL_Event& e ) { return *target != nullptr && ( *target )->handle_SDL_Event( e ); } );
}

// ---- event hook and frame --------------------------------------------------------------

bool WOImGuiAbstract::handle_SDL_Event( const SDL_Event& e )
{
   // The SDL2 back end polls the pointer: motion and button release are its own
   // business, not events it failed to handle.
   const bool processed = ImGui_ImplSDL2_ProcessEvent( &e ) || e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONUP;
   // Prints a line for each event the back end did not take, except motion and button release.
   if( !processed )
      std::cout << "DID NOT HANDLE EVENT\n";
   const bool resized = e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESIZED;
   // Returns true (consumed) only while the pointer is over a panel; a key press then counts too,
   // since only WantCaptureMouse is tested. A resize is never consumed, so the engine still sees
   // it.
   return ImGui::GetIO().WantCaptureMouse && !resized;
}

void WOImGuiAbstract::render( const Camera& )
{
   // Draws nothing before onCreate or while the host is invisible.
   if( !isVisible || !library )
      return;
   // The stencil test is off while the panels draw, and it is on again afterwards whatever its
   // state was before.
   glDisable( GL_STENCIL_TEST );
   // Both branches follow the same order: renderer NewFrame, SDL NewFrame, ImGui NewFrame, the
   // frame body, Render, then the renderer draws the data.
   if( library->rendererGLMajor == 2 )
   {
      ImGui_ImplOpenGL2_NewFrame();
      ImGui_ImplSDL2_NewFrame();
      ImGui::NewFrame();
      drawImGui_for_this_frame();
      ImGui::Render();
      ImGui_ImplOpenGL2_RenderDrawData( ImGui::GetDrawData() );
   }
   else
   {
      ImGui_ImplOpenGL3_NewFrame();
      ImGui_ImplSDL2_NewFrame();
      ImGui::NewFrame();
      drawImGui_for_this_frame();
      ImGui::Render();
      ImGui_ImplOpenGL3_RenderDrawData( ImGui::GetDrawData() );
   }
#ifdef IMGUI_HAS_VIEWPORT
   if( ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_ViewportsEnable )
   {
      // Drawing the extra OS windows switches GL contexts, so the engine's window and context are
      // saved here and made current again afterwards.
      SDL_Window* window = SDL_GL_GetCurrentWindow();
      SDL_GLContext context = SDL_GL_GetCurrentContext();
      ImGui::UpdatePlatformWindows();
      ImGui::RenderPlatformWindowsDefault();
      SDL_GL_MakeCurrent( window, context );
   }
#endif
   glEnable( GL_STENCIL_TEST );
}

// Runs only when a subclass calls it explicitly, because it is pure virtual. showDemoWindow sits
// at namespace scope and the other values are function statics, all shared process-wide.
void WOImGuiAbstract::drawImGui_for_this_frame()
{
   static bool showAnotherWindow = false;
   static float f = 0.0f;
   static ImVec4 clearColor( 0.45f, 0.55f, 0.60f, 1.00f );
   static int counter = 0;
   // The demo window's close button clears showDemoWindow, and the checkbox below can set it
   // again.
   if( showDemoWindow )
      ImGui::ShowDemoWindow( &showDemoWindow );
   ImGui::Begin( "Hello, world!" );
   ImGui::Text( "This is some useful text." );
   ImGui::Checkbox( "Demo Window", &showDemoWindow );
   ImGui::Checkbox( "Another Window", &showAnotherWindow );
   ImGui::SliderFloat( "float", &f, 0.0f, 1.0f, "%.3f" );
   ImGui::ColorEdit3( "clear color", reinterpret_cast< float* >( &clearColor ) );
   if( ImGui::Button( "Button" ) )
      ++counter;
   ImGui::SameLine();
   ImGui::Text( "counter = %d", counter );
   ImGui::Text( "Application average %.3f ms/frame (%.1f FPS)", 1000.0f / ImGui::GetIO().Framerate,
                ImGui::GetIO().Framerate );
   ImGui::End();
}

void WOImGuiAbstract::onUpdateWO()
{
}

// Empty here; WOImGui overrides it to notify its subscribers.
void WOImGuiAbstract::onResizeWindow( int, int )
{
}

// ---- file dialog -----------------------------------------------------------------------

void WOImGuiAbstract::fileDialog_show( int flags, const std::string& title, const std::filesystem::path& path,
                                       const std::vector< std::string >& filters )
{
   // The ID is taken at show time. Later tests compare against it, so only the title shown last
   // can report a selection.
   fileDialog_ID = titleID( title );
   // Replacing the browser discards any open dialog and any selection not yet taken.
   fileDialog = std::make_unique< ImGui::FileBrowser >( flags );
   fileDialog->SetTitle( title );
   fileDialog->SetTypeFilters( filters );
   std::error_code ec;
   // With the error_code overload, an unreadable path counts as missing. The dialog then stays in
   // the folder it starts in, and the warning prints both absolute paths.
   if( std::filesystem::exists( path, ec ) )
      fileDialog->SetPwd( path );
   else
   {
      std::error_code ignored;
      const auto cwd = std::filesystem::current_path( ignored );
      fmt::print( "WARNING: {:s}, Path {:s} does not exist, using default cwd of {:s} instead...\n", NYRA_FILE_LINE_STR,
                  std::filesystem::absolute( path, ignored ).string(), std::filesystem::absolute( cwd, ignored ).string() );
   }
   // Opening it lets the next per-frame Display call draw it.
   fileDialog->Open();
}

void WOImGuiAbstract::fileDialog_show_Save( const std::string& title, const std::filesystem::path& path,
                                            const std::vector< std::string >& filters )
{
   fileDialog_show( ImGuiFileBrowserFlags_EnterNewFilename | ImGuiFileBrowserFlags_CloseOnEsc |
                       ImGuiFileBrowserFlags_CreateNewDir,
                    title, path, filters );
}

void WOImGuiAbstract::fileDialog_show_Open( const std::string& title, const std::filesystem::path& path,
                                            const std::vector< std::string >& filters )
{
   fileDialog_show( ImGuiFileBrowserFlags_CloseOnEsc | ImGuiFileBrowserFlags_CreateNewDir, title, path, filters );
}

void WOImGuiAbstract::fileDialog_show_SelectDirectory( const std::string& title, const std::filesystem::path& path,
                                                       const std::vector< std::string >& filters )
{
   fileDialog_show( ImGuiFileBrowserFlags_SelectDirectory | ImGuiFileBrowserFlags_CloseOnEsc |
                       ImGuiFileBrowserFlags_CreateNewDir,
                    title, path, filters );
}

void WOImGuiAbstract::requireFileDialog( const char* where ) const
{
   if( fileDialog )
      return;
   std::cout << "ERROR: " << where << " this->fileDialog is nulltpr! This shouldn't happen, found bug...\n"
             << std::flush;
   // The message is flushed first because abort ends the process without unwinding or flushing
   // streams.
   std::abort();
}

bool WOImGuiAbstract::fileDialog_has_selected_path( const std::string& title ) const
{
   requireFileDialog( NYRA_FILE_LINE_STR );
   // A dialog shown under a different title never reports here, even when it holds a selection.
   return titleID( title ) == fileDialog_ID && fileDialog->HasSelected();
}

std::optional< std::filesystem::path > WOImGuiAbstract::fileDialog_get_selected_path( const std::string& title )
{
   if( !fileDialog_has_selected_path( title ) )
      return std::nullopt;
   std::filesystem::path selected = fileDialog->GetSelected();
   // Cleared after copying, so has_selected for this title stays false until a new confirmation.
   fileDialog->ClearSelected();
   return selected;
}

void WOImGuiAbstract::fileDialog_update_after_ImGui_end_is_called()
{
   requireFileDialog( NYRA_FILE_LINE_STR );
   // Called every frame, whether or not the dialog is open.
   fileDialog->Display();
}

// ---- input hooks -----------------------------------------------------------------------

void WOImGuiAbstract::onKeyDown( const SDL_KeyboardEvent& )
{
   // Panel input arrives through handle_SDL_Event. These router hooks only print the location
   // string, and only this one adds text and a newline.
   std::cout << NYRA_FILE_LINE_STR << "WOImGuiAbstract::onKeyDown...\n";
}

void WOImGuiAbstract::onKeyUp( const SDL_KeyboardEvent& )
{
   std::cout << NYRA_FILE_LINE_STR;
}

void WOImGuiAbstract::onMouseDown( const SDL_MouseButtonEvent& )
{
   std::cout << NYRA_FILE_LINE_STR;
}

void WOImGuiAbstract::onMouseUp( const SDL_MouseButtonEvent& )
{
   std::cout << NYRA_FILE_LINE_STR;
}

void WOImGuiAbstract::onMouseWheelScroll( const SDL_MouseWheelEvent& )
{
   std::cout << NYRA_FILE_LINE_STR;
}

void WOImGuiAbstract::onMouseMove( const SDL_MouseMotionEvent& )
{
}

void WOImGuiAbstract::onMouseDownSelection( const SDL_MouseButtonEvent& )
{
   std::cout << NYRA_FILE_LINE_STR;
}

// The selected child is ignored.
void WOImGuiAbstract::onMouseDownChildWasSelected( const SDL_MouseButtonEvent&, WO* )
{
   std::cout << NYRA_FILE_LINE_STR;
}

} // namespace Nyra

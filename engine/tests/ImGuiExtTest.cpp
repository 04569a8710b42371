// The plot and file-browser layers over Dear ImGui, on a headless context.
#include "imfilebrowser.h"
#include "implot.h"
#include "NyraImGuiTestUtil.h"
#include "NyraTestUtil.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using NyraTest::DrawnText;
using NyraTest::HeadlessImGui;

// Pins the flag values: each one is a separate bit, so the combinations used below add up, for
// example 2 | 32 | 64 is 98.
static_assert( ImGuiFileBrowserFlags_SelectDirectory == 1 && ImGuiFileBrowserFlags_EnterNewFilename == 2 &&
               ImGuiFileBrowserFlags_CloseOnEsc == 32 && ImGuiFileBrowserFlags_CreateNewDir == 64 );
static_assert( ( ImGuiFileBrowserFlags_EnterNewFilename | ImGuiFileBrowserFlags_CloseOnEsc |
                 ImGuiFileBrowserFlags_CreateNewDir ) == 98 );
static_assert( ( ImGuiFileBrowserFlags_CloseOnEsc | ImGuiFileBrowserFlags_CreateNewDir ) == 96 );
static_assert( ( ImGuiFileBrowserFlags_SelectDirectory | ImGuiFileBrowserFlags_CloseOnEsc |
                 ImGuiFileBrowserFlags_CreateNewDir ) == 97 );

namespace
{

// A folder with a sub-folder, two files, a broken link and a name that is not UTF-8.
void makeFolder( const fs::path& d )
{
   fs::create_directory( d / "sub" );
   std::ofstream( d / "a.txt" ) << "a";
   std::ofstream( d / "b.png" ) << "b";
   // The link points at a path that is never created, so it stays broken.
   fs::create_symlink( d / "missing", d / "dangling" );
   std::ofstream( d / "bad\xff.txt" ) << "c";
}

// Two frames that display the dialog (a new window shows from its second frame); what it drew.
DrawnText show( HeadlessImGui& gui, ImGui::FileBrowser& dlg )
{
   gui.frame( [&]() { dlg.Display(); } );
   gui.frame( [&]() { dlg.Display(); } );
   return DrawnText();
}

// Hover, press and release at p, displaying the dialog; what the last frame drew.
DrawnText click( HeadlessImGui& gui, ImGui::FileBrowser& dlg, ImVec2 p, bool twice = false )
{
   // Hover, then press, then release, each followed by two frames, so the item is hovered before
   // the click arrives.
   for( bool down : { false, true, false } )
   {
      gui.mouse( p, down );
      show( gui, dlg );
   }
   // A second press and release on the same spot makes it a double click.
   if( twice )
      for( bool down : { true, false } )
      {
         gui.mouse( p, down );
         show( gui, dlg );
      }
   // The mouse then leaves the window, so later calls start with nothing hovered.
   gui.mouse( ImVec2( -1, -1 ), false );
   return show( gui, dlg );
}

} // namespace

TEST( ImPlotLayer, ContextAndDemoWindow )
{
   HeadlessImGui gui;
   // With no plot context, the two frames draw only the demo's warning instead of plots.
   gui.frame( []() { ImPlot::ShowDemoWindow(); } );
   gui.frame( []() { ImPlot::ShowDemoWindow(); } );
   EXPECT_TRUE( DrawnText().has( "No plot context" ) );
   ImPlotContext* ctx = ImPlot::CreateContext();
   EXPECT_EQ( ImPlot::GetCurrentContext(), ctx );
   // One frame is enough here because the demo window already exists from the frames above.
   gui.frame( []() { ImPlot::ShowDemoWindow(); } );
   const DrawnText t;
   EXPECT_TRUE( t.has( "ImPlot Demo" ) ) << t.text;
   EXPECT_TRUE( t.has( "Line plot" ) ) << t.text;
   ImPlot::DestroyContext();
   EXPECT_EQ( ImPlot::GetCurrentContext(), nullptr );
}

TEST( FileBrowserLayer, ListsFoldersFirstAndNeverFailsOnOddEntries )
{
   NyraTest::ScopedTempDir tmp;
   makeFolder( tmp.path() );
   HeadlessImGui gui;
   // Each case gives the dialog flags, the extension filters, the texts that must appear and the
   // names that must not.
   const struct
   {
      ImGuiFileBrowserFlags flags;
      std::vector< std::string > filters;
      std::vector< std::string > shown, hidden;
   } cases[] = {
      { 0, {}, { "[D] sub", "[F] a.txt", "[F] b.png", "[F] bad?.txt", "[F] dangling" }, {} },
      { 0, { ".txt", ".png" }, { "[D] sub", "[F] a.txt", "[F] bad?.txt" }, { "b.png", "dangling" } },
      { 0, { ".*" }, { "[F] b.png" }, {} },
      { ImGuiFileBrowserFlags_SelectDirectory, { ".txt" }, { "[D] sub" }, { "a.txt", "b.png" } },
   };
   // With no filters, every entry shows, the non-UTF-8 name with a ? in place of the bad byte and
   // the broken link as a file; with two filters only .txt files show; '.*' lets b.png through;
   // selecting folders hides every file whatever the filter.
   for( const auto& c : cases )
   {
      ImGui::FileBrowser dlg( c.flags );
      dlg.SetTitle( "Pick" );
      dlg.SetTypeFilters( c.filters );
      EXPECT_TRUE( dlg.SetPwd( tmp.path() ) );
      dlg.Open();
      const DrawnText t = show( gui, dlg );
      EXPECT_TRUE( dlg.IsOpened() );
      EXPECT_TRUE( t.has( "Pick" ) ) << t.text;
      for( const auto& s : c.shown )
         EXPECT_TRUE( t.has( s ) ) << s << " in\n" << t.text;
      for( const auto& s : c.hidden )
         EXPECT_FALSE( t.has( s ) ) << s << " in\n" << t.text;
      // Order can be checked only when some file is listed: the first [F] line must sit below the
      // folder.
      if( t.has( "[F]" ) )
      {
         EXPECT_LT( t.where( "[D] sub" ).y, t.where( "[F]" ).y ) << t.text; // folders first
      }
   }
}

TEST( FileBrowserLayer, BadFoldersGiveAnErrorLine )
{
   NyraTest::ScopedTempDir tmp;
   HeadlessImGui gui;
   ImGui::FileBrowser dlg;
   std::ofstream( tmp.path() / "f" ) << "x";
   // A refused SetPwd keeps the previous folder and leaves the reason in the error line.
   const fs::path start = dlg.GetPwd();
   EXPECT_FALSE( dlg.SetPwd( tmp.path() / "nowhere" ) );
   // A path to a regular file is refused just as a missing path is.
   EXPECT_FALSE( dlg.SetPwd( tmp.path() / "f" ) );
   EXPECT_EQ( dlg.GetPwd(), start );
   EXPECT_NE( dlg.GetErrorLine().find( "not a folder" ), std::string::npos ) << dlg.GetErrorLine();

   // A folder that disappears before the dialog opens.
   fs::create_directory( tmp.path() / "gone" );
   EXPECT_TRUE( dlg.SetPwd( tmp.path() / "gone" ) );
   // The folder is removed after SetPwd has accepted it, so the failure appears only when the
   // dialog lists it, as a Cannot list line.
   fs::remove( tmp.path() / "gone" );
   dlg.Open();
   const DrawnText t = show( gui, dlg );
   EXPECT_TRUE( t.has( "Cannot list" ) ) << t.text;
}

TEST( FileBrowserLayer, SelectionOfAFileAFolderAndANewName )
{
   NyraTest::ScopedTempDir tmp;
   makeFolder( tmp.path() );
   HeadlessImGui gui;
   {
      ImGui::FileBrowser dlg( ImGuiFileBrowserFlags_CloseOnEsc );
      dlg.SetPwd( tmp.path() );
      dlg.Open();
      DrawnText t = show( gui, dlg );
      // OK with nothing highlighted and without SelectDirectory leaves the dialog open and selects
      // nothing.
      t = click( gui, dlg, t.where( "ok cancel" ) ); // nothing chosen yet: stays open
      EXPECT_TRUE( dlg.IsOpened() );
      EXPECT_FALSE( dlg.HasSelected() );
      t = click( gui, dlg, t.where( "[F] a.txt" ) );
      click( gui, dlg, t.where( "ok cancel" ) );
      EXPECT_FALSE( dlg.IsOpened() );
      ASSERT_TRUE( dlg.HasSelected() );
      // Selections come back under the canonical form of the folder, so the temporary path is
      // canonicalised before comparing.
      EXPECT_EQ( dlg.GetSelected(), fs::canonical( tmp.path() ) / "a.txt" );
      dlg.ClearSelected();
      EXPECT_FALSE( dlg.HasSelected() );
      EXPECT_TRUE( dlg.GetSelected().empty() );
   }
   {
      // A double click enters a folder; ok with nothing highlighted takes the folder.
      ImGui::FileBrowser dlg( ImGuiFileBrowserFlags_SelectDirectory );
      dlg.SetPwd( tmp.path() );
      dlg.Open();
      DrawnText t = show( gui, dlg );
      // The double click makes sub the current folder; the OK that follows, with nothing
      // highlighted, selects that folder.
      t = click( gui, dlg, t.where( "[D] sub" ), true );
      EXPECT_EQ( dlg.GetPwd(), fs::canonical( tmp.path() ) / "sub" );
      click( gui, dlg, t.where( "ok cancel" ) );
      ASSERT_TRUE( dlg.HasSelected() );
      EXPECT_EQ( dlg.GetSelected(), fs::canonical( tmp.path() ) / "sub" );
   }
   {
      // A new file name, typed; Escape closes another dialog without a choice.
      ImGui::FileBrowser dlg( ImGuiFileBrowserFlags_EnterNewFilename | ImGuiFileBrowserFlags_CreateNewDir );
      dlg.SetPwd( tmp.path() );
      dlg.Open();
      DrawnText t = show( gui, dlg );
      // Clicking the name field focuses it, so the characters queued next land there on the
      // following frame.
      t = click( gui, dlg, t.where( "file name" ) );
      ImGui::GetIO().AddInputCharactersUTF8( "new.obj" );
      t = show( gui, dlg );
      click( gui, dlg, t.where( "ok cancel" ) );
      ASSERT_TRUE( dlg.HasSelected() );
      EXPECT_EQ( dlg.GetSelected(), fs::canonical( tmp.path() ) / "new.obj" );
   }
   {
      ImGui::FileBrowser dlg( ImGuiFileBrowserFlags_CloseOnEsc | ImGuiFileBrowserFlags_CreateNewDir );
      dlg.SetPwd( tmp.path() );
      dlg.Open();
      DrawnText t = show( gui, dlg );
      t = click( gui, dlg, t.where( "new folder name" ) );
      ImGui::GetIO().AddInputCharactersUTF8( "made" );
      t = show( gui, dlg );
      // Create folder makes the directory on disk, and the listing drawn after the click already
      // shows it.
      t = click( gui, dlg, t.where( "Create folder" ) );
      EXPECT_TRUE( fs::is_directory( tmp.path() / "made" ) );
      EXPECT_TRUE( t.has( "[D] made" ) ) << t.text;
      // Escape is pressed and released over separate frames; with CloseOnEsc the dialog closes and
      // nothing is selected.
      gui.key( ImGuiKey_Escape, true );
      show( gui, dlg );
      gui.key( ImGuiKey_Escape, false );
      show( gui, dlg );
      EXPECT_FALSE( dlg.IsOpened() );
      EXPECT_FALSE( dlg.HasSelected() );
   }
}

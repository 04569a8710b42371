#pragma once
// A small modal file dialog on Dear ImGui with the calls the engine uses of an
// immediate-mode file browser. Lists folders with std::filesystem and never
// throws: a folder that cannot be listed gives an error line, an entry whose
// status cannot be read (a broken link) is listed as a file, and a name that is
// not UTF-8 is shown with '?' in place of the bad bytes (the path stays exact).
//
//    ImGui::FileBrowser dlg( ImGuiFileBrowserFlags_CloseOnEsc );
//    dlg.SetTitle( "Open" ); dlg.SetTypeFilters( { ".obj", ".wrl" } ); dlg.Open();
//    every frame, after the frame's windows:  dlg.Display();
//    if( dlg.HasSelected() ) { use( dlg.GetSelected() ); dlg.ClearSelected(); }
#include <filesystem>
#include <string>
#include <vector>

using ImGuiFileBrowserFlags = int;

enum ImGuiFileBrowserFlags_
{
   ImGuiFileBrowserFlags_SelectDirectory = 1 << 0, ///< pick a folder instead of a file
   ImGuiFileBrowserFlags_EnterNewFilename = 1 << 1, ///< a name field for a file that may not exist
   ImGuiFileBrowserFlags_CloseOnEsc = 1 << 5, ///< Escape closes the dialog
   ImGuiFileBrowserFlags_CreateNewDir = 1 << 6, ///< a field and button that make a folder
};

namespace ImGui
{

class FileBrowser
{
public:
   explicit FileBrowser( ImGuiFileBrowserFlags flags = 0 );

   /// Window title, also the dialog's identity in the current ID scope.
   void SetTitle( std::string title );
   /// Extensions shown (".obj"; ".*" for every file); the first is active. Empty: every file.
   void SetTypeFilters( const std::vector< std::string >& typeFilters );
   /// Lists pwd. False with an error line when it is no folder (the folder stays) or
   /// when it cannot be listed (it becomes the folder, listed empty).
   bool SetPwd( const std::filesystem::path& pwd );
   const std::filesystem::path& GetPwd() const { return pwd_; }

   void Open();
   void Close();
   bool IsOpened() const { return isOpened_; }
   /// Draws the dialog while it is open; call once per frame outside other windows.
   void Display();

   ImGuiFileBrowserFlags GetFlags() const { return flags_; }
   const std::string& GetTitle() const { return title_; }

   bool HasSelected() const { return hasSelected_; }
   /// The confirmed path (empty when none).
   std::filesystem::path GetSelected() const { return hasSelected_ ? selected_ : std::filesystem::path(); }
   void ClearSelected();

   /// The line shown when the last listing or folder creation failed (empty when none).
   const std::string& GetErrorLine() const { return error_; }

private:
   struct Entry
   {
      std::filesystem::path name; ///< file name within pwd_
      std::string label; ///< shown text, valid UTF-8
      bool isDir = false;
   };

   void refresh();
   bool passesFilter( const Entry& e ) const;
   void confirm();

   ImGuiFileBrowserFlags flags_;
   std::string title_ = "file browser";
   std::vector< std::string > filters_;
   int activeFilter_ = 0;
   std::filesystem::path pwd_;
   std::vector< Entry > entries_;
   int current_ = -1; ///< highlighted entry
   std::string nameInput_; ///< EnterNewFilename field
   std::string newDirInput_; ///< CreateNewDir field
   std::string error_;
   bool isOpened_ = false;
   bool openRequested_ = false;
   bool closeRequested_ = false;
   bool hasSelected_ = false;
   std::filesystem::path selected_;
};

} // namespace ImGui

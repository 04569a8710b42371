/*
 * Implements the modal file dialog declared in imfilebrowser.h. Open lists the working folder and
 * requests the popup. Display draws it each frame and turns clicks into state changes, and the ok,
 * cancel and Escape paths set closeRequested_ so the popup shuts at the end of that same Display
 * call. refresh rebuilds entries_ from pwd_ and resets the highlight and the error line, while
 * SetPwd resolves a path before calling refresh. Filesystem calls pass a std::error_code, and
 * every shown name goes through safeLabel.
 */
#include "imfilebrowser.h"

#include <algorithm>
#include <system_error>

#include <imgui.h>
#include <imgui_stdlib.h>

namespace fs = std::filesystem;

namespace ImGui
{

namespace
{

// The bytes of s with every byte that does not start or continue a valid UTF-8
// sequence replaced by '?', so the panel library draws it safely.
std::string safeLabel( const std::string& s )
{
   std::string out;
   out.reserve( s.size() );
   size_t i = 0;
   while( i < s.size() )
   {
      const auto c = static_cast< unsigned char >( s[i] );
      // The lead byte gives the sequence length: below 0x80 is one byte, 110xxxxx two, 1110xxxx
      // three, 11110xxx four, and a continuation byte or 0xF8 and up gives 0, which is rejected.
      // For example, in "\xC3\xA9", 0xC3 >> 5 is 6, so len is 2, and 0xA9 & 0xC0 is 0x80, so both
      // bytes are kept.
      size_t len = c < 0x80 ? 1 : ( c >> 5 ) == 0x6 ? 2 : ( c >> 4 ) == 0xE ? 3 : ( c >> 3 ) == 0x1E ? 4 : 0;
      // 0xC0 and 0xC1 can only start overlong two-byte forms, and leads above 0xF4 encode past
      // U+10FFFF. A sequence cut short by the end of the string is also rejected.
      bool ok = len > 0 && i + len <= s.size() && c != 0xC0 && c != 0xC1 && c <= 0xF4;
      for( size_t k = 1; ok && k < len; ++k )
         ok = ( static_cast< unsigned char >( s[i + k] ) & 0xC0 ) == 0x80;
      if( ok )
      {
         out.append( s, i, len );
         i += len;
      }
      else
      {
         out += '?';
         // Only one byte is skipped, so the next byte is tried as a fresh lead and each bad byte
         // costs exactly one '?'.
         ++i;
      }
   }
   return out;
}

} // namespace

FileBrowser::FileBrowser( ImGuiFileBrowserFlags flags ) : flags_( flags )
{
   std::error_code ec;
   // The error_code overload does not throw; on failure the dialog starts at the root.
   pwd_ = fs::current_path( ec );
   if( ec )
      pwd_ = "/";
}

void FileBrowser::SetTitle( std::string title ) { title_ = std::move( title ); }

void FileBrowser::SetTypeFilters( const std::vector< std::string >& typeFilters )
{
   filters_ = typeFilters;
   // The old index could point past the end of the new list, and passesFilter and the combo both
   // index filters_ with it.
   activeFilter_ = 0;
}

bool FileBrowser::SetPwd( const fs::path& pwd )
{
   std::error_code ec;
   // A failure at any step leaves pwd_ and the listing unchanged; weakly_canonical folds "." and
   // ".." parts.
   fs::path abs = fs::absolute( pwd, ec );
   if( !ec )
      abs = fs::weakly_canonical( abs, ec );
   if( ec || !fs::is_directory( abs, ec ) )
   {
      error_ = "Cannot open folder " + safeLabel( pwd.string() ) + ": " + ( ec ? ec.message() : "not a folder" );
      return false;
   }
   pwd_ = abs;
   refresh();
   // refresh sets error_ when the folder cannot be listed, and by then pwd_ has already moved to
   // it.
   return error_.empty();
}

void FileBrowser::refresh()
{
   entries_.clear();
   // current_ indexes entries_, so every rebuild must drop it.
   current_ = -1;
   error_.clear();
   std::error_code ec;
   fs::directory_iterator it( pwd_, fs::directory_options::skip_permission_denied, ec );
   // An error from increment ends the loop and is reported below.
   for( ; !ec && it != fs::directory_iterator(); it.increment( ec ) )
   {
      Entry e;
      e.name = it->path().filename();
      std::error_code statusEc;
      e.isDir = it->is_directory( statusEc ); // follows links; a broken link is listed as a file
      e.label = ( e.isDir ? "[D] " : "[F] " ) + safeLabel( e.name.string() );
      entries_.push_back( std::move( e ) );
   }
   if( ec )
      error_ = "Cannot list " + safeLabel( pwd_.string() ) + ": " + ec.message();
   // Folders sort first, then names in byte order of their strings.
   std::sort( entries_.begin(), entries_.end(), []( const Entry& a, const Entry& b )
              { return a.isDir != b.isDir ? a.isDir : a.name.string() < b.name.string(); } );
}

bool FileBrowser::passesFilter( const Entry& e ) const
{
   if( e.isDir || filters_.empty() || ( flags_ & ImGuiFileBrowserFlags_SelectDirectory ) )
      return true;
   const std::string& f = filters_[static_cast< size_t >( activeFilter_ )];
   // extension() keeps the dot and only the last suffix, so ".obj" matches "a.obj", and "a.tar.gz"
   // yields ".gz".
   return f == ".*" || e.name.extension().string() == f;
}

void FileBrowser::Open()
{
   ClearSelected();
   refresh();
   isOpened_ = true;
   openRequested_ = true;
   closeRequested_ = false;
}

void FileBrowser::Close()
{
   closeRequested_ = true;
   openRequested_ = false;
}

void FileBrowser::ClearSelected()
{
   hasSelected_ = false;
   selected_.clear();
}

void FileBrowser::confirm()
{
   const bool dirMode = flags_ & ImGuiFileBrowserFlags_SelectDirectory;
   // current_ may be -1 or left over from a listing that has since shrunk, so it is range-checked
   // before use.
   const Entry* cur = current_ >= 0 && current_ < static_cast< int >( entries_.size() ) ? &entries_[current_] : nullptr;
   if( dirMode )
      selected_ = cur && cur->isDir ? pwd_ / cur->name : pwd_;
   else if( ( flags_ & ImGuiFileBrowserFlags_EnterNewFilename ) && !nameInput_.empty() )
      selected_ = pwd_ / fs::path( nameInput_ ).filename();
   else if( cur && !cur->isDir )
      selected_ = pwd_ / cur->name;
   else
      return; // nothing to confirm yet
   hasSelected_ = true;
   closeRequested_ = true;
}

void FileBrowser::Display()
{
   if( !isOpened_ )
      return;
   PushID( this );
   if( openRequested_ )
   {
      // The request is consumed so OpenPopup runs only once per Open.
      OpenPopup( title_.c_str() );
      openRequested_ = false;
   }
   SetNextWindowSize( ImVec2( 700, 450 ), ImGuiCond_FirstUseEver );
   // This returns false once the popup is no longer open, including when something else closed it.
   if( !BeginPopupModal( title_.c_str(), nullptr, 0 ) )
   {
      isOpened_ = false; // closed from outside
      PopID();
      return;
   }
   const bool dirMode = flags_ & ImGuiFileBrowserFlags_SelectDirectory;

   // Folder line: the parent button, then the folder.
   if( Button( ".." ) && pwd_.has_parent_path() && pwd_ != pwd_.root_path() )
      SetPwd( pwd_.parent_path() );
   SameLine();
   TextUnformatted( safeLabel( pwd_.string() ).c_str() );
   if( !error_.empty() )
      TextColored( ImVec4( 1.0f, 0.3f, 0.3f, 1.0f ), "%s", error_.c_str() );

   if( flags_ & ImGuiFileBrowserFlags_CreateNewDir )
   {
      SetNextItemWidth( 200 );
      InputTextWithHint( "##newdir", "new folder name", &newDirInput_ );
      SameLine();
      if( Button( "Create folder" ) && !newDirInput_.empty() )
      {
         std::error_code ec;
         fs::create_directory( pwd_ / fs::path( newDirInput_ ).filename(), ec );
         // refresh clears error_, so a creation failure is saved first and put back after the
         // listing.
         const std::string failed = ec ? "Cannot create " + safeLabel( newDirInput_ ) + ": " + ec.message() : "";
         refresh();
         error_ = failed.empty() ? error_ : failed;
         newDirInput_.clear();
      }
   }

   // Entries; a double click on a folder enters it.
   const float footer = GetFrameHeightWithSpacing() * 2.0f;
   BeginChild( "##entries", ImVec2( 0, -footer ), true );
   // Entering is deferred until after the loop, because SetPwd rebuilds entries_ while e still
   // refers into it.
   fs::path enter;
   for( int i = 0; i < static_cast< int >( entries_.size() ); ++i )
   {
      const Entry& e = entries_[i];
      if( !passesFilter( e ) || ( dirMode && !e.isDir ) )
         continue;
      PushID( i );
      if( Selectable( e.label.c_str(), current_ == i,
                      ImGuiSelectableFlags_AllowDoubleClick | ImGuiSelectableFlags_DontClosePopups ) )
      {
         current_ = i;
         if( !e.isDir && ( flags_ & ImGuiFileBrowserFlags_EnterNewFilename ) )
            nameInput_ = e.name.string();
         if( e.isDir && IsMouseDoubleClicked( 0 ) )
            enter = pwd_ / e.name;
      }
      PopID();
   }
   EndChild();
   if( !enter.empty() )
      SetPwd( enter );

   if( flags_ & ImGuiFileBrowserFlags_EnterNewFilename )
   {
      SetNextItemWidth( 300 );
      InputTextWithHint( "##filename", "file name", &nameInput_ );
      SameLine();
   }
   if( filters_.size() > 1 && !dirMode )
   {
      SetNextItemWidth( 100 );
      if( BeginCombo( "##filter", filters_[static_cast< size_t >( activeFilter_ )].c_str() ) )
      {
         for( int i = 0; i < static_cast< int >( filters_.size() ); ++i )
            if( Selectable( filters_[static_cast< size_t >( i )].c_str(), i == activeFilter_ ) )
               activeFilter_ = i;
         EndCombo();
      }
      SameLine();
   }
   if( Button( "ok" ) )
      confirm();
   SameLine();
   if( Button( "cancel" ) )
      closeRequested_ = true;
   if( ( flags_ & ImGuiFileBrowserFlags_CloseOnEsc ) && IsWindowFocused( ImGuiFocusedFlags_RootAndChildWindows ) &&
       IsKeyPressed( GetKeyIndex( ImGuiKey_Escape ) ) )
      closeRequested_ = true;

   // CloseCurrentPopup must run between BeginPopupModal and EndPopup, so closing happens here, at
   // the end of the frame that requested it.
   if( closeRequested_ )
   {
      CloseCurrentPopup();
      isOpened_ = false;
      closeRequested_ = false;
   }
   EndPopup();
   PopID();
}

} // namespace ImGui

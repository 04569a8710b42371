#pragma once
// The folder layout the demo runs in: a fresh temporary folder three levels
// below a folder whose "shared" is the repository's prog/shared, so the
// engine's default media root "../../../shared/mm/" (and the demo document's
// image link, written the same way) finds the repository's media:
//
//    <tmp>/shared -> <repo>/prog/shared
//    <tmp>/hub/qorm_3rdlib/run          the working directory
//
// The previous working directory is restored and the folder removed on destruction.
#include <filesystem>
#include <string>

#include "NyraTestUtil.h"

namespace DemoTest
{

class DemoRunDir
{
public:
   DemoRunDir()
   {
      namespace fs = std::filesystem;
      const fs::path mm = fs::path( NyraTest::sharedMediaDir() ).parent_path(); // ".../mm/" → ".../mm"
      fs::create_directory_symlink( mm.parent_path(), tmp.path() / "shared" );
      run = tmp.path() / "hub" / "qorm_3rdlib" / "run";
      fs::create_directories( run );
      fs::current_path( run );
   }
   const std::filesystem::path& path() const { return run; }

private:
   NyraTest::ScopedTempDir tmp; // restores the working directory last
   std::filesystem::path run;
};

} // namespace DemoTest

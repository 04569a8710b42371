#pragma once
// Helpers shared by the test programs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>
#include <unistd.h>

namespace NyraTest
{

// f() with its standard output swallowed; f's result, if any.
template< typename F >
auto quietly( F&& f )
{
   testing::internal::CaptureStdout();
   if constexpr( std::is_void_v< decltype( f() ) > )
   {
      f();
      testing::internal::GetCapturedStdout();
   }
   else
   {
      auto r = f();
      testing::internal::GetCapturedStdout();
      return r;
   }
}

// A fresh temporary working directory for one test; its parent is another
// fresh directory, so neither holds a "nyra.conf". The previous working
// directory is restored and both are removed on destruction.
class ScopedTempDir
{
public:
   ScopedTempDir()
   {
      char tmpl[] = "/tmp/nyra-test-XXXXXX";
      const char* made = ::mkdtemp( tmpl );
      if( !made )
      {
         // Never fall back to a shared folder: the destructor removes the root.
         std::perror( "ScopedTempDir: mkdtemp" );
         std::abort();
      }
      root = made;
      dir = root / "work";
      std::filesystem::create_directories( dir );
      old = std::filesystem::current_path();
      std::filesystem::current_path( dir );
   }
   ~ScopedTempDir()
   {
      std::error_code ec;
      std::filesystem::current_path( old, ec );
      std::filesystem::remove_all( root, ec );
   }
   ScopedTempDir( const ScopedTempDir& ) = delete;
   ScopedTempDir& operator=( const ScopedTempDir& ) = delete;

   const std::filesystem::path& path() const { return dir; }
   std::string file( const std::string& name ) const { return ( dir / name ).string(); }

private:
   std::filesystem::path root, dir, old;
};

// Folder of small fixture files.
inline std::string dataDir() { return NYRA_TEST_DATA_DIR; }
// Shared media root of the repository (shaders, images, fonts, models), ending in '/'.
inline std::string sharedMediaDir() { return NYRA_SHARED_MM_DIR; }

} // namespace NyraTest

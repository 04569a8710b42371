#pragma once
// A fuzz target's private work folder under /tmp, made on first use and
// removed with everything in it at exit, and the writing of input bytes to a
// file there.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace NyraFuzz
{

/// The folder's path; the process aborts when it cannot be made.
inline const std::string& workDir()
{
   // A plain array: the exit handler still reads it after the static strings are gone.
   static char path[] = "/tmp/nyra_fuzz_XXXXXX";
   static const std::string dir = [] {
      if( ::mkdtemp( path ) == nullptr )
         std::abort();
      std::atexit( [] {
         std::error_code ec;
         std::filesystem::remove_all( path, ec );
      } );
      return std::string( path );
   }();
   return dir;
}

/// Writes the bytes as the whole file `name` (replacing it); false when that fails.
inline bool writeFile( const std::string& name, const void* data, size_t size )
{
   std::FILE* f = std::fopen( name.c_str(), "wb" );
   if( f == nullptr )
      return false;
   const bool ok = size == 0 || std::fwrite( data, 1, size, f ) == size;
   return std::fclose( f ) == 0 && ok;
}

} // namespace NyraFuzz

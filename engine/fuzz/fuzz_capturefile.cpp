// The capture's BMP reader (NyraFrameCapture::fromFile) on arbitrary file
// bytes. Checked on every input:
//  - a refused file leaves the capture empty;
//  - an accepted one holds exactly width x height x bytes-per-pixel bytes,
//    every one of them readable (AddressSanitizer sees any overrun);
//  - a 3-byte capture written back as BMP reads back to the same bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ManagerFrameCapture.h"

using namespace Nyra;

namespace
{

// A private folder for the input and the written-back file, removed at exit
// (a plain array: no destructor runs before the exit handler).
char workDirPath[] = "/tmp/nyra_fuzz_capture_XXXXXX";

const std::string& workDir()
{
   static const std::string dir = [] {
      if( ::mkdtemp( workDirPath ) == nullptr )
         std::abort();
      std::atexit( [] {
         std::remove( ( std::string( workDirPath ) + "/in.bmp" ).c_str() );
         std::remove( ( std::string( workDirPath ) + "/out.bmp" ).c_str() );
         ::rmdir( workDirPath );
      } );
      return std::string( workDirPath );
   }();
   return dir;
}

bool writeFile( const std::string& name, const uint8_t* data, size_t size )
{
   std::FILE* f = std::fopen( name.c_str(), "wb" );
   if( f == nullptr )
      return false;
   const bool ok = std::fwrite( data, 1, size, f ) == size;
   return std::fclose( f ) == 0 && ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput( const uint8_t* data, size_t size )
{
   const std::string in = workDir() + "/in.bmp";
   if( !writeFile( in, data, size ) )
      std::abort();
   // fromFile prints a line for every refused file.
   static const bool quiet = std::freopen( "/dev/null", "w", stdout ) != nullptr;
   (void)quiet;

   NyraFrameCapture c;
   if( !c.fromFile( in ) )
   {
      if( c.getPixelData() != nullptr || c.getWidth() != 0 || c.getHeight() != 0 )
         std::abort();
      return 0;
   }
   const size_t bytes = c.getSizeInBytes();
   if( bytes != static_cast< size_t >( c.getWidth() ) * c.getHeight() * c.getBytesPerPixel() )
      std::abort();
   if( bytes > 0 && c.getPixelData() == nullptr )
      std::abort();
   unsigned int sum = 0;
   for( size_t i = 0; i < bytes; ++i )
      sum += static_cast< unsigned char >( c.getPixelData()[i] );
   volatile unsigned int sink = sum;
   (void)sink;

   if( c.getBytesPerPixel() == 3 && bytes > 0 )
   {
      const std::string out = workDir() + "/out.bmp";
      if( !c.toFile( out, false ) )
         std::abort();
      NyraFrameCapture back;
      if( !back.fromFile( out ) || back.getWidth() != c.getWidth() || back.getHeight() != c.getHeight() ||
          back.getBytesPerPixel() != 3 || std::memcmp( back.getPixelData(), c.getPixelData(), bytes ) != 0 )
         std::abort();
   }
   return 0;
}

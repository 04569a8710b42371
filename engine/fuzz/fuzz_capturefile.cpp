// The capture's BMP reader (NyraFrameCapture::fromFile) on arbitrary file
// bytes. Checked on every input:
//  - a refused file leaves the capture empty;
//  - an accepted one holds exactly width x height x bytes-per-pixel bytes,
//    every one of them readable (AddressSanitizer sees any overrun);
//  - a 3-byte capture written back as BMP reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ManagerFrameCapture.h"
#include "NyraFuzzWorkDir.h"

using namespace Nyra;
using NyraFuzz::workDir;
using NyraFuzz::writeFile;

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

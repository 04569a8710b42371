// The force-file reader (AbstractForceParser) on arbitrary section bytes.
// The first input byte picks the section type; the file is that section's
// head line followed by the remaining bytes (a file without head ends the
// process by design). Checked on every input:
//  - every getNext returns (each call reads at least one line, or the stream
//    is no longer good), so the lines of the file bound the calls;
//  - a list holds no more values than its line has characters;
//  - once the tail was read, isGoodInput() stays false.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AbstractForceParser.h"

using namespace Nyra;

namespace
{

// A private folder for the input, removed at exit (a plain array: no
// destructor runs before the exit handler).
char forceWorkDirPath[] = "/tmp/nyra_fuzz_forcefile_XXXXXX";

const std::string& forceInputFile()
{
   static const std::string file = [] {
      if( ::mkdtemp( forceWorkDirPath ) == nullptr )
         std::abort();
      std::atexit( [] {
         std::remove( ( std::string( forceWorkDirPath ) + "/in.force" ).c_str() );
         ::rmdir( forceWorkDirPath );
      } );
      return std::string( forceWorkDirPath ) + "/in.force";
   }();
   return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput( const uint8_t* data, size_t size )
{
   if( size == 0 )
      return 0;
   const ABSTRACT_FORCE_TYPE type = ( data[0] & 1 ) != 0 ? afTHRUSTER : afBUOYANCY;
   const std::string head = std::string( type == afTHRUSTER ? THRUSTER_HEAD : BUOYANCY_HEAD ) + "\n";
   const std::string body( reinterpret_cast< const char* >( data + 1 ), size - 1 );

   const std::string& in = forceInputFile();
   std::FILE* f = std::fopen( in.c_str(), "wb" );
   if( f == nullptr || std::fwrite( head.data(), 1, head.size(), f ) != head.size() ||
       std::fwrite( body.data(), 1, body.size(), f ) != body.size() || std::fclose( f ) != 0 )
      std::abort();
   // The constructor prints a line for every file.
   static const bool quiet = std::freopen( "/dev/null", "w", stdout ) != nullptr;
   (void)quiet;

   AbstractForceParser p( in, type );
   if( !p.isGoodInput() )
      std::abort();
   const size_t lines = static_cast< size_t >( std::count( body.begin(), body.end(), '\n' ) ) + 1;
   std::vector< float > values;
   bool tailSeen = false;
   for( size_t call = 0; call < lines + 2; ++call )
   {
      p.getNext( values );
      if( values.size() > body.size() )
         std::abort();
      if( !p.isGoodInput() )
         tailSeen = true;
      else if( tailSeen )
         std::abort();
      volatile float sink = 0;
      for( float v : values )
         sink = sink + v;
   }
   return 0;
}

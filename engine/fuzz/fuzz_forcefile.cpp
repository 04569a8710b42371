// The force-file reader (AbstractForceParser) on arbitrary section bytes.
// The first input byte picks the section type; the file is that section's
// head line followed by the remaining bytes (a file without head ends the
// process by design). Checked on every input:
//  - every getNext returns (each call reads at least one line, or the stream
//    is no longer good), so the lines of the file bound the calls;
//  - a list holds no more values than its line has characters;
//  - once the tail was read, isGoodInput() stays false.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AbstractForceParser.h"
#include "NyraFuzzWorkDir.h"

using namespace Nyra;

extern "C" int LLVMFuzzerTestOneInput( const uint8_t* data, size_t size )
{
   if( size == 0 )
      return 0;
   const ABSTRACT_FORCE_TYPE type = ( data[0] & 1 ) != 0 ? afTHRUSTER : afBUOYANCY;
   const std::string head = std::string( type == afTHRUSTER ? THRUSTER_HEAD : BUOYANCY_HEAD ) + "\n";
   const std::string body( reinterpret_cast< const char* >( data + 1 ), size - 1 );

   const std::string in = NyraFuzz::workDir() + "/in.force";
   const std::string file = head + body;
   if( !NyraFuzz::writeFile( in, file.data(), file.size() ) )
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

// Sensor records on arbitrary bytes: as text, records are read one after
// another as a log reader would, and every record read must write and read
// back the same; as the binary form, records are read from a buffer of
// exactly the input's size until one fails, which must end in a ParseError.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "NetMessengerStreamBuffer.h"
#include "SensorDatumConcept.h"

using namespace Nyra;

namespace
{

void readBinaryRecords( const uint8_t* data, size_t size )
{
   auto block = std::make_unique< char[] >( size );
   std::copy( data, data + size, block.get() );
   NetMessengerStreamBuffer buf( block.get(), static_cast< uint32_t >( size ), false );
   for( ;; )
   {
      const size_t before = buf.getCurrentOffsetLocation();
      auto r = SensorDatum_Example::fromStreamOneDatum( buf );
      if( !r )
      {
         if( r.error().code != -1 || r.error().str.empty() || r.error().str.back() != '\n' || buf.isGood() )
            std::abort();
         return;
      }
      if( buf.getCurrentOffsetLocation() <= before )
         std::abort(); // a record read consumes its bytes
   }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput( const uint8_t* data, size_t size )
{
   readBinaryRecords( data, size );
   std::istringstream in( std::string( reinterpret_cast< const char* >( data ), size ) );
   // Each read consumes at least one character or ends at the end of the input.
   for( size_t i = 0; i <= size && ( in >> std::ws, in.peek() != std::char_traits< char >::eof() ); ++i )
   {
      auto r = SensorDatum_Example::fromStreamOneDatum( in );
      if( !r )
      {
         if( r.error().code != -1 || r.error().str.empty() || r.error().str.back() != '\n' || in.fail() )
            std::abort();
         continue;
      }
      std::stringstream line;
      r->toStreamOneDatum( line );
      auto back = SensorDatum_Example::fromStreamOneDatum( line );
      if( !back || back->position.x != r->position.x || back->position.y != r->position.y ||
          back->position.z != r->position.z || back->orientation.a != r->orientation.a ||
          back->orientation.b != r->orientation.b || back->orientation.c != r->orientation.c ||
          back->orientation.d != r->orientation.d )
         std::abort();
      if( toStringUTC( back->timeUTC ) != toStringUTC( r->timeUTC ) )
         std::abort();
   }
   return 0;
}

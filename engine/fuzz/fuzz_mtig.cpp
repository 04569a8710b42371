// MTi-G log reading on arbitrary bytes through a file, as fromFile reads a
// log; every record read must be whole (its matrix normalised) and write out
// again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "NyraFuzzWorkDir.h"
#include "NyraLogDataMTiGSensor.h"

using namespace Nyra;

extern "C" int LLVMFuzzerTestOneInput( const uint8_t* data, size_t size )
{
   static FILE* quiet = std::freopen( "/dev/null", "w", stdout ); // notices and error lines
   (void)quiet;
   static const std::string path = NyraFuzz::workDir() + "/log.txt";
   if( !NyraFuzz::writeFile( path, data, size ) )
      std::abort();
   std::unique_ptr< std::vector< NyraLogDataMTiGSensor* > > log( NyraLogDataMTiGSensor::fromFile( path ) );
   if( !log )
      std::abort();
   for( NyraLogDataMTiGSensor* d : *log )
   {
      if( d == nullptr || d->dcm[15] != 1.0f || d->dcm[3] != 0.0f || d->dcm[12] != 0.0f )
         std::abort();
      std::ostringstream os;
      NyraLogDataMTiGSensor::toStreamOneDatum( d, os );
      std::istringstream back( os.str() );
      std::unique_ptr< NyraLogDataMTiGSensor > again( NyraLogDataMTiGSensor::fromStreamOneDatum( back ) );
      if( !again || again->udpSequenceNumber != d->udpSequenceNumber || again->sdlTimeStamp != d->sdlTimeStamp )
         std::abort();
      delete d;
   }
   return 0;
}

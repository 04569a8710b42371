/*
 * Reads and writes logged sensor samples as text, one sample per line: position, nine orientation
 * entries, altitude and temperature, then optional groups (three head-aircraft values, an SDL time
 * stamp, four GPS time stamps and a UDP sequence number). fromFile calls fromStreamOneDatum once
 * per line and hands back heap-allocated samples. toFile appends each sample through
 * toStreamOneDatum in the same field order, so a written line reads back with every group present.
 * Static atomic counters record how often each optional group was missing.
 */
#include "NyraLogDataMTiGSensor.h"

#include <algorithm>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>

#include <fmt/core.h>

#include "NyraUtil_string.h"

namespace Nyra
{

// These totals are shared by every read; they are atomic so readers on several threads can bump
// them, and relaxed ordering is enough because only the counts matter.
std::atomic< uint32_t > NyraLogDataMTiGSensor::missingHeadAircraftCount{ 0 };
std::atomic< uint32_t > NyraLogDataMTiGSensor::missingSDLTimeStampCount{ 0 };
std::atomic< uint32_t > NyraLogDataMTiGSensor::missingGPSTimeStampsCount{ 0 };
std::atomic< uint32_t > NyraLogDataMTiGSensor::missingUDPSequenceNumberCount{ 0 };

namespace
{
// True when the optional group that would start here is missing: the input
// has ended or failed, or the next character is a line break. Counts the
// miss and prints the group's notice at the 1st, 10001st, ... occurrence.
bool groupMissing( std::istream& is, std::atomic< uint32_t >& counter, const char* message )
{
   if( !is.fail() && !is.eof() && is.peek() != '\n' )
      return false;
   // fetch_add returns the count before this miss, so the notice prints when that count is 0,
   // 10000, ... and shows that earlier value.
   const uint32_t count = counter.fetch_add( 1, std::memory_order_relaxed );
   if( count % 10000 == 0 )
      fmt::print( "{:s}This has occurred on at least {:d} datums...\n", message, count );
   return true;
}
} // namespace

NyraLogDataMTiGSensor::NyraLogDataMTiGSensor() = default;

NyraLogDataMTiGSensor::NyraLogDataMTiGSensor( const VectorD& lla, float* dcm, float altitude, float temperature,
                                              double headAircraft1, double headAircraft2, float headAircraft3,
                                              uint32_t sdlTimeStamp, uint32_t gps0, uint32_t gps1, uint32_t gps2,
                                              uint32_t gps3, uint32_t udpSequenceNumber )
   : lla( lla ), altitude( altitude ), temperature( temperature ), headAircraft1( headAircraft1 ),
     headAircraft2( headAircraft2 ), headAircraft3( headAircraft3 ), sdlTimeStamp( sdlTimeStamp ),
     gpsTimeStamps{ gps0, gps1, gps2, gps3 }, udpSequenceNumber( udpSequenceNumber )
{
   std::copy_n( dcm, 16, this->dcm );
}

NyraLogDataMTiGSensor* NyraLogDataMTiGSensor::fromStreamOneDatum( std::istream& is )
{
   auto d = std::make_unique< NyraLogDataMTiGSensor >();
   bool ok = true;

   is >> d->lla.x >> d->lla.y >> d->lla.z;
   is >> d->dcm[0] >> d->dcm[1] >> d->dcm[2] >> d->dcm[4] >> d->dcm[5] >> d->dcm[6] >> d->dcm[8] >> d->dcm[9];
   // Reaching the end here means dcm[10], altitude and temperature cannot follow, so the sample is
   // rejected.
   if( is.eof() )
      ok = false;
   is >> d->dcm[10] >> d->altitude;
   if( is.eof() )
      ok = false;
   is >> d->temperature;
   // The nine read entries fill a 3x3 block at stride 4 (indices 0-2, 4-6, 8-10); the other
   // entries become 0 and index 15 becomes 1, giving a 4x4 matrix with zero translation.
   d->dcm[3] = d->dcm[7] = d->dcm[11] = d->dcm[12] = d->dcm[13] = d->dcm[14] = 0;
   d->dcm[15] = 1;

   // Each optional group ends the sample when it is missing; the later ones keep their zeros.
   do
   {
      if( groupMissing( is, missingHeadAircraftCount,
                        "NyraLogDataMTiGSensor - datum contains no head aircraft attributes, defaulting them to zero...\n" ) )
         break;
      is >> d->headAircraft1 >> d->headAircraft2;
      if( is.eof() )
         ok = false;
      is >> d->headAircraft3;
      if( groupMissing( is, missingSDLTimeStampCount,
                        "NyraLogDataMTiGSensor - datum contains no SDL Time Stamp defaulting it to zero...\n" ) )
         break;
      is >> d->sdlTimeStamp;
      if( groupMissing( is, missingGPSTimeStampsCount,
                        "NyraLogDataMTiGSensor - datum contains no GPS Time Stamps defaulting it to zero...\n" ) )
         break;
      is >> d->gpsTimeStamps[0] >> d->gpsTimeStamps[1] >> d->gpsTimeStamps[2] >> d->gpsTimeStamps[3];
      if( groupMissing( is, missingUDPSequenceNumberCount,
                        "NyraLogDataMTiGSensor - datum contains no UDP Sequence Number defaulting it to zero...\n" ) )
         break;
      is >> d->udpSequenceNumber;
   } while( false );

   // A value that is not a number fails the stream before its end.
   if( !ok || ( is.fail() && !is.eof() ) )
      return nullptr;
   // The caller owns the sample. A line that reached the end of input partway still comes back,
   // with its unread fields as the default constructor left them.
   return d.release();
}

std::vector< NyraLogDataMTiGSensor* >* NyraLogDataMTiGSensor::fromFile( const std::string& path )
{
   std::ifstream in( path ); // read-only
   if( !in.good() )
      return nullptr;
   auto* records = new std::vector< NyraLogDataMTiGSensor* >();
   while( true )
   {
      in >> std::ws;
      const int next = in.peek();
      // std::ws first skips the line break left by the previous sample; reading stops at end of
      // input, on a failed stream or at a byte of value 0x02.
      if( !in.good() || next == std::char_traits< char >::eof() || next == 0x02 )
         break;
      // A rejected sample that ended at end of input is reported, and the loop goes on; the next
      // pass then sees the end and stops.
      if( NyraLogDataMTiGSensor* d = fromStreamOneDatum( in ) )
         records->push_back( d );
      else if( in.fail() && !in.eof() )
      {
         // tellg returns -1 on a failed stream, so the state is cleared first so that the real
         // offset can be reported.
         in.clear();
         fmt::print( "ERROR: {:s}: {:s}::fromFile... Value that is not a number near offset {:d} of '{:s}'; "
                     "reading stops...\n",
                     NYRA_FILE_LINE_STR, getClassName(), static_cast< long long >( in.tellg() ), path );
         break;
      }
      else
         fmt::print( "ERROR: ThisClassType... Couldn't parse datum from file... Continuing with next datum...\n" );
   }
   // The caller owns the vector and every sample in it; nullptr comes back only when the file
   // cannot be opened.
   return records;
}

bool NyraLogDataMTiGSensor::toFile( std::vector< NyraLogDataMTiGSensor* >* records, const std::string& path )
{
   // Opened for appending, so samples already in the file stay; true is returned even when records
   // is null or a sample is skipped.
   std::ofstream out( path, std::ios::app );
   if( !out.good() )
   {
      fmt::print( "ERROR: {:s} toFile... Failed to open file '{:s}'...\n", getClassName(), path );
      return false;
   }
   if( records != nullptr )
      for( NyraLogDataMTiGSensor* d : *records )
         if( !toStreamOneDatum( d, out ) )
            fmt::print( "ERROR: {:s}... Couldn't parse datum to file... Continuing with next datum...\n",
                        getClassName() );
   out.close();
   return true;
}

bool NyraLogDataMTiGSensor::toStreamOneDatum( NyraLogDataMTiGSensor* d, std::ostream& os )
{
   if( d == nullptr )
      return false;
   // Default notation with 15 significant digits. The closing line break is what groupMissing
   // takes as the end of a sample.
   os.unsetf( std::ios::floatfield );
   os.precision( 15 );
   os << d->lla.x << ' ' << d->lla.y << ' ' << d->lla.z << ' ';
   for( int i : { 0, 1, 2, 4, 5, 6, 8, 9, 10 } )
      os << d->dcm[i] << ' ';
   os << d->altitude << ' ' << d->temperature << ' ';
   os << d->headAircraft1 << ' ' << d->headAircraft2 << ' ' << d->headAircraft3 << ' ';
   os << d->sdlTimeStamp << ' ';
   for( uint32_t g : d->gpsTimeStamps )
      os << g << ' ';
   os << d->udpSequenceNumber << "\n";
   return true;
}

// out must hold 16 floats; getLLA needs 3 doubles and getAltAndTemperature needs 2 floats.
void NyraLogDataMTiGSensor::getDCMMatrix( float* out ) const
{
   std::copy_n( dcm, 16, out );
}

void NyraLogDataMTiGSensor::getLLA( double* out ) const
{
   out[0] = lla.x;
   out[1] = lla.y;
   out[2] = lla.z;
}

void NyraLogDataMTiGSensor::getAltAndTemperature( float* out ) const
{
   out[0] = altitude;
   out[1] = temperature;
}

} // namespace Nyra

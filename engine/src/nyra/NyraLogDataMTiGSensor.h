#pragma once
// One logged sample of an MTi-G inertial and GPS unit, and the reader and
// writer of its log files (one sample per line, values separated by blanks).
//
// Line: lla (3 doubles); the upper-left 3x3 of the column-major dcm, column
// by column (9 floats); altitude; temperature -- the 14 required values --
// then the optional groups head aircraft (2 doubles, 1 float), SDL time stamp,
// 4 GPS time stamps and UDP sequence number. Older logs stop after any group:
// a group is present only when the character after the previous value is
// neither a line break nor the end of the input; a missing group and all
// later ones read as 0, with a notice at the 1st, 10001st, ... occurrence
// (process-wide counters, one per group). The writer always writes all 23.
//
//    std::unique_ptr< std::vector< NyraLogDataMTiGSensor* > > log( NyraLogDataMTiGSensor::fromFile( path ) );
#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "NyraLogData.h"
#include "Vector.h"

namespace Nyra
{

class NyraLogDataMTiGSensor : public NyraLogData
{
public:
   NyraLogDataMTiGSensor();
   /// Copies the 16 values of dcm and stores the other values as given.
   NyraLogDataMTiGSensor( const VectorD& lla, float* dcm, float altitude, float temperature, double headAircraft1,
                          double headAircraft2, float headAircraft3, uint32_t sdlTimeStamp, uint32_t gps0,
                          uint32_t gps1, uint32_t gps2, uint32_t gps3, uint32_t udpSequenceNumber );
   ~NyraLogDataMTiGSensor() override = default;

   /// Reads the whole log (opened read-only): a new list that the caller owns
   /// with its records, or null when the file cannot be opened. A sample cut
   /// short by the end of the file prints an error line and is skipped; a
   /// value that is not a number prints an error line and ends reading (the
   /// samples before it are returned).
   static std::vector< NyraLogDataMTiGSensor* >* fromFile( const std::string& path );
   /// One sample: a new record (caller owns it), or null when a required value
   /// (or a head-aircraft double) runs into the end of the input or a value is
   /// not a number.
   static NyraLogDataMTiGSensor* fromStreamOneDatum( std::istream& is );
   /// Appends the records to the file (created when missing); false, with an
   /// error line, when it cannot be opened.
   static bool toFile( std::vector< NyraLogDataMTiGSensor* >* records, const std::string& path );
   /// Writes one line of all 23 values at precision 15 (the setting stays on
   /// the stream); false only for a null record.
   static bool toStreamOneDatum( NyraLogDataMTiGSensor* record, std::ostream& os );
   static std::string getClassName() { return "NyraLogDataMTiGSensor"; }

   void getDCMMatrix( float* out ) const;         ///< the 16 values of dcm
   void getLLA( double* out ) const;              ///< latitude, longitude, altitude
   void getAltAndTemperature( float* out ) const; ///< altitude, temperature

   VectorD lla;       ///< latitude, longitude (degrees), altitude (metres)
   float dcm[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }; ///< column-major attitude
   float altitude = 0;
   float temperature = 0;
   double headAircraft1 = 0;
   double headAircraft2 = 0;
   float headAircraft3 = 0;
   uint32_t sdlTimeStamp = 0;
   uint32_t gpsTimeStamps[4] = { 0, 0, 0, 0 };
   uint32_t udpSequenceNumber = 0;

private:
   /// Samples read without each optional group, for the whole process.
   static std::atomic< uint32_t > missingHeadAircraftCount, missingSDLTimeStampCount, missingGPSTimeStampsCount,
      missingUDPSequenceNumberCount;
};

} // namespace Nyra

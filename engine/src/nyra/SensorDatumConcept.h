#pragma once
// SensorDatum_Example: the model time-stamped sensor record (a UTC time, a
// position and an orientation), logged as text one record per line and read
// back record by record; a reader returns the record or a ParseError, so a
// caller can report a bad record and go on reading.
//
// Text form: the UTC time text, then position x, y, z and orientation a, b,
// c, d with 15 significant digits, tab-separated, ending in a line break.
//
//    os << SensorDatum_Example::getHeaderDescribingData() << "\n";
//    d.toStreamOneDatum( os );
//    ...
//    auto r = SensorDatum_Example::fromStreamOneDatum( is );
//    if( !r ) std::cout << r.error();
//
// Binary form (read only): the time text and a NUL, then the seven numbers as
// big-endian binary32 values.
#include <chrono>
#include <iosfwd>
#include <string>

#include <date/tz.h>

#include "NyraExpected.h"
#include "Quat.h"
#include "SensorDatum.h"
#include "Vector.h"

namespace Nyra
{

class SensorDatum_Example
{
public:
   using UTCTime = std::chrono::time_point< date::utc_clock, std::chrono::nanoseconds >;

   SensorDatum_Example() = default;
   SensorDatum_Example( UTCTime t, const Vector& position, const QuatT< float >& orientation );

   /// The header line a writer puts before the records (no line break).
   static std::string getHeaderDescribingData();
   /// Writes one record line; leaves the stream at precision 15. True.
   bool toStreamOneDatum( std::ostream& os ) const;
   /// Reads one record line. A header line is not skipped: it reads as an error.
   static Expected< SensorDatum_Example, ParseError > fromStreamOneDatum( std::istream& is );
   /// Reads one record in binary form: the time text with its NUL, then the
   /// seven numbers as big-endian binary32 values (nothing writes this form).
   static Expected< SensorDatum_Example, ParseError > fromStreamOneDatum( NetMessengerStreamBuffer& buf );

   UTCTime timeUTC{};                                 ///< when the datum was taken
   Vector position;                                   ///< metres
   QuatT< float > orientation{ 0.0f, 0.0f, 0.0f, 0.0f }; ///< (a, b, c, d); all zeros by default
};

} // namespace Nyra

/*
 * Writes SensorDatum_Example records as tab-separated text lines and reads them back through one
 * shared template, used for both a text stream and a NetMessengerStreamBuffer. Both readers
 * therefore share the field order and the error check. A reader returns either the record or a
 * ParseError.
 */
#include "SensorDatumConcept.h"

#include <iomanip>
#include <istream>
#include <ostream>

#include "NetMessengerStreamBuffer.h"
#include "NyraUtil_string.h"

namespace Nyra
{

namespace
{
// One record from a stream of either form: the time text, then the seven
// numbers in the order of the text form, then the stream check.
template< typename Stream >
Expected< SensorDatum_Example, ParseError > readOneDatum( Stream& in, const std::string& location )
{
   SensorDatum_Example d;
   // A bad time word gives the epoch here. Whether that counts as an error is left to the stream
   // check below.
   d.timeUTC = fromStringUTC< date::utc_clock >( in );
   in >> d.position.x >> d.position.y >> d.position.z;
   in >> d.orientation.a >> d.orientation.b >> d.orientation.c >> d.orientation.d;
   // This is a single check after all eight fields. On a std::istream, extractions after a failure
   // read nothing, so any earlier failure is still seen here.
   if( auto error = validateInputStream( in, location ) )
      return Unexpected( std::move( *error ) );
   return d;
}
} // namespace

SensorDatum_Example::SensorDatum_Example( UTCTime t, const Vector& position, const QuatT< float >& orientation )
   : timeUTC( t ), position( position ), orientation( orientation )
{
}

std::string SensorDatum_Example::getHeaderDescribingData()
{
   return "#time(\"2023.Apr.18_15.01.14.2104535.UTC\")  PosX(m) PosY(m) PosZ(m) quat(a,x,y,z)";
}

bool SensorDatum_Example::toStreamOneDatum( std::ostream& os ) const
{
   // Set after the time text is written, so it affects only the numbers. Floats then print their
   // shortest round-tripping form, within 15 digits.
   os << toStringUTC( timeUTC ) << '\t' << std::setprecision( 15 ) << std::defaultfloat;
   os << position.x << '\t' << position.y << '\t' << position.z << '\t';
   os << orientation.a << '\t' << orientation.b << '\t' << orientation.c << '\t' << orientation.d << "\n";
   return true;
}

Expected< SensorDatum_Example, ParseError > SensorDatum_Example::fromStreamOneDatum( std::istream& is )
{
   return readOneDatum( is, NYRA_FILE_LINE_STR );
}

Expected< SensorDatum_Example, ParseError > SensorDatum_Example::fromStreamOneDatum( NetMessengerStreamBuffer& buf )
{
   return readOneDatum( buf, NYRA_FILE_LINE_STR );
}

} // namespace Nyra

// date::parse of seconds with a fraction trips a false -Wmaybe-uninitialized
// inside <chrono> (g++ 12); the pragma must precede every include to reach it.
#if defined( __GNUC__ ) && !defined( __clang__ )
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "SensorDatum.h"

#include <istream>
#include <ostream>
#include <sstream>

#include <date/date.h>
#include <date/tz.h>
#include <fmt/core.h>

#include "NetMessengerStreamBuffer.h"

namespace Nyra
{

namespace
{
// %S prints seconds together with their fraction at the time point's precision, so nanosecond
// times get nine fraction digits. %Z prints the zone abbreviation, which is UTC for sys_time.
const char* const UTC_TIME_FORMAT = "%Y.%b.%d_%H.%M.%S.%Z";

// The time text of one word; the epoch when it does not parse.
template< typename Clock >
std::chrono::time_point< Clock, std::chrono::nanoseconds > parseUTC( const std::string& word )
{
   std::istringstream in( word );
   // Value-initialised to the epoch. When parsing fails, that epoch is what the caller receives.
   date::sys_time< std::chrono::nanoseconds > sys{};
   in >> date::parse( UTC_TIME_FORMAT, sys ); // leaves sys at 0 when the word does not parse
   // For utc_clock, the cast adds the leap seconds that elapsed before that instant. For
   // system_clock, the cast changes nothing.
   return date::clock_cast< Clock >( sys );
}
} // namespace

std::ostream& operator<<( std::ostream& os, const ParseError& e )
{
   return os << e.code << ' ' << e.str;
}

std::optional< ParseError > validateInputStream( std::istream& is, const std::string& location )
{
   if( !is.fail() ) // failbit or badbit; eofbit alone is the end of the input
      return std::nullopt;
   ParseError e;
   e.code = -1;
   // The count of extracted characters is captured before any further call on the stream.
   const std::streamsize extracted = is.gcount();
   // tellg returns -1 while failbit is set, so the flags are cleared first. Clearing them also
   // lets the caller resume reading.
   is.clear();
   // This is still -1 for a stream that cannot report a position.
   const long long offset = static_cast< long long >( is.tellg() );
   e.str = fmt::format( "ParseError: {:s} - near input stream offset {:d}, after extracting {:d} chars.\n", location,
                        offset, static_cast< long long >( extracted ) );
   return e;
}

template< typename Clock >
std::string toStringUTC( std::chrono::time_point< Clock, std::chrono::nanoseconds > t )
{
   // Formatting goes through sys_time, so both clocks print the same text and the zone name UTC.
   const auto sys = date::clock_cast< std::chrono::system_clock >( t );
   return date::format( UTC_TIME_FORMAT, sys );
}

template< typename Clock >
std::chrono::time_point< Clock, std::chrono::nanoseconds > fromStringUTC( std::istream& is )
{
   // An empty word, from a failed or finished stream, does not parse and so gives the epoch. The
   // stream state is left as the extraction set it.
   std::string word;
   is >> word;
   return parseUTC< Clock >( word );
}

template< typename Clock >
std::chrono::time_point< Clock, std::chrono::nanoseconds > fromStringUTC( NetMessengerStreamBuffer& buf )
{
   std::string word;
   // How the word ends is decided by the buffer's own operator>>.
   buf >> word;
   return parseUTC< Clock >( word );
}

std::optional< ParseError > validateInputStream( const NetMessengerStreamBuffer& buf, const std::string& location )
{
   if( buf.isGood() )
      return std::nullopt;
   ParseError e;
   e.code = -1;
   const size_t offset = buf.getCurrentOffsetLocation();
   const uint32_t capacity = buf.getBufferSizeBytes();
   // The fraction is guarded against a zero capacity. For example, offset 48 of 64 bytes prints
   // 0.750000.
   const double fraction = capacity > 0 ? static_cast< double >( offset ) / capacity : 0.0;
   e.str = fmt::format( "ParseError: {:s} - near NetMessengerStreamBuffer stream offset {:d} / {:d} ({:f}).\n",
                        location, offset, capacity, fraction );
   return e;
}

// These are the only instantiations: two clocks, each with both kinds of stream.
template std::string toStringUTC< date::utc_clock >( date::utc_time< std::chrono::nanoseconds > );
template std::string toStringUTC< std::chrono::system_clock >( date::sys_time< std::chrono::nanoseconds > );
template date::utc_time< std::chrono::nanoseconds > fromStringUTC< date::utc_clock >( std::istream& );
template date::sys_time< std::chrono::nanoseconds > fromStringUTC< std::chrono::system_clock >( std::istream& );
template date::utc_time< std::chrono::nanoseconds > fromStringUTC< date::utc_clock >( NetMessengerStreamBuffer& );
template date::sys_time< std::chrono::nanoseconds >
fromStringUTC< std::chrono::system_clock >( NetMessengerStreamBuffer& );

} // namespace Nyra

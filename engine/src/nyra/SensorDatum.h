#pragma once
// Shared pieces of the time-stamped sensor records: the parse-error value that
// a reader returns in place of a record, the check that turns a failed stream
// extraction into one, and the UTC time text of a record's time stamp.
//
// UTC time text: "%Y.%b.%d_%H.%M.%S.%Z" with nanosecond seconds, for example
// 2023.Apr.18_15.01.14.210453500.UTC. The functions are instantiated for
// date::utc_clock (leap seconds counted) and std::chrono::system_clock.
#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>

namespace Nyra
{

class NetMessengerStreamBuffer;

struct ParseError
{
   int code = -1;   ///< -1 for every error of the sensor-record readers
   std::string str; ///< the whole message, ending in a line break
};

/// code, one blank, str.
std::ostream& operator<<( std::ostream& os, const ParseError& e );

/// No error while the stream has neither failbit nor badbit set (reaching the
/// end of the input right after the last value is fine). Otherwise a
/// ParseError "ParseError: <location> - near input stream offset <offset>,
/// after extracting <gcount> chars.", with the stream cleared so that the
/// caller can go on reading.
std::optional< ParseError > validateInputStream( std::istream& is, const std::string& location );
/// No error while buf.isGood(). Otherwise a ParseError "ParseError: <location>
/// - near NetMessengerStreamBuffer stream offset <offset> / <capacity>
/// (<offset / capacity>)."; the buffer's flags stay set.
std::optional< ParseError > validateInputStream( const NetMessengerStreamBuffer& buf, const std::string& location );

/// The UTC time text of t.
template< typename Clock >
std::string toStringUTC( std::chrono::time_point< Clock, std::chrono::nanoseconds > t );
/// Reads one white-space delimited word and parses it as a UTC time text; a
/// word that does not parse gives 1970-01-01 00:00:00 UTC and leaves the
/// stream's state as the word extraction left it.
template< typename Clock >
std::chrono::time_point< Clock, std::chrono::nanoseconds > fromStringUTC( std::istream& is );
/// The same for a NUL-terminated time text in a binary stream.
template< typename Clock >
std::chrono::time_point< Clock, std::chrono::nanoseconds > fromStringUTC( NetMessengerStreamBuffer& buf );

} // namespace Nyra

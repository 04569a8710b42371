/*
 * Parses and prints MAC and IPv4 addresses and splits "host:port" text. Address text first becomes
 * a byte array, through a backtracking group matcher for MAC and a dotted-field loop for IPv4. The
 * 64-bit integer forms are built from those arrays, and split back into them, by shifting bytes
 * most significant first, so every text/number conversion passes through the byte form. Parse
 * failures show only as empty optionals, and no function keeps state between calls.
 */
#include "NyraUtil_net.h"

#include <charconv>

#include <fmt/core.h>

namespace Nyra
{

namespace
{

// One matched group as T in the given base; empty when it does not parse or
// is out of T's range.
template< typename T >
std::optional< T > toT_opt( std::string_view v, int base )
{
   T value{};
   // from_chars must consume the whole view. "1x" stops at 'x', so end differs and the group is
   // rejected. A value beyond T's range sets result_out_of_range, so "256" fails for unsigned
   // char, and a leading '-' fails for unsigned T.
   const auto [end, ec] = std::from_chars( v.data(), v.data() + v.size(), value, base );
   if( ec != std::errc() || end != v.data() + v.size() )
      return std::nullopt;
   return value;
}

// A group that always parses (two hexadecimal digits).
template< typename T >
T toT( std::string_view v, int base )
{
   // Its one caller uses it only after matchMACGroups has accepted two hexadecimal digits. Those
   // are at most 0xFF = 255 and always fit unsigned char, so the T{} fallback is not reached
   // there.
   return toT_opt< T >( v, base ).value_or( T{} );
}

bool isHexDigit( char c )
{
   return ( c >= '0' && c <= '9' ) || ( c >= 'a' && c <= 'f' ) || ( c >= 'A' && c <= 'F' );
}

// Whole-text match of six two-digit hexadecimal groups, each followed by an
// optional character of any kind, greedy with backtracking: the first group
// starts at pos 0 and the text must end after the last group's separator.
bool matchMACGroups( std::string_view text, size_t pos, int group, std::array< std::string_view, 6 >& groups )
{
   // All six groups are placed: the match succeeds only when nothing is left. Text beyond the one
   // optional character after the sixth group therefore fails.
   if( group == 6 )
      return pos == text.size();
   // Each group needs two hexadecimal digits starting exactly at pos; a short tail or a non-digit
   // fails this branch.
   if( pos + 2 > text.size() || !isHexDigit( text[pos] ) || !isHexDigit( text[pos + 1] ) )
      return false;
   // The group is recorded before recursing. A failed deeper branch leaves later slots stale, but
   // the next attempt overwrites them, and only a full success is read by the caller.
   groups[group] = text.substr( pos, 2 );
   // Greedy: first with one separator character, then without.
   if( pos + 3 <= text.size() && matchMACGroups( text, pos + 3, group + 1, groups ) )
      return true;
   // The no-separator branch. With "0123456789ab" the one-separator branches run out of text, and
   // backtracking ends with every group two characters after the previous one. The recursion is at
   // most six deep, with at most 2^6 paths.
   return matchMACGroups( text, pos + 2, group + 1, groups );
}

} // namespace

// ---- MAC addresses ----------------------------------------------------------------------

std::optional< std::array< std::byte, 6 > > fromStringMACAddr_toBytes( const std::string& macAddr )
{
   std::array< std::string_view, 6 > groups;
   // Matching starts at position 0 with group 0, so nothing may come before the first group.
   if( !matchMACGroups( macAddr, 0, 0, groups ) )
      return std::nullopt;
   std::array< std::byte, 6 > bytes{};
   // Each accepted group parses in base 16; "ab" and "AB" both give 0xAB = 171.
   for( size_t i = 0; i < 6; ++i )
      bytes[i] = std::byte{ toT< unsigned char >( groups[i], 16 ) };
   return bytes;
}

std::optional< int64_t > fromStringMACAddr_toI64( const std::string& macAddr )
{
   // Parse to bytes first, then pack. The packed value fits 48 bits and is never negative.
   const auto bytes = fromStringMACAddr_toBytes( macAddr );
   if( !bytes )
      return std::nullopt;
   return toI64_MACAddr_fromBytes( *bytes );
}

std::array< std::byte, 6 > toBytes_fromI64_MACAddr( int64_t bits )
{
   std::array< std::byte, 6 > bytes{};
   // Byte i is (bits >> 8*(5-i)) & 0xFF, since >> binds tighter than &. Byte 0 takes bits 40..47,
   // byte 5 takes bits 0..7, and bits 48..63 are dropped. Example: 0x0123456789AB gives 01 23 45
   // 67 89 AB.
   for( size_t i = 0; i < 6; ++i )
      bytes[i] = std::byte( static_cast< uint64_t >( bits ) >> ( 8 * ( 5 - i ) ) & 0xFF );
   return bytes;
}

int64_t toI64_MACAddr_fromBytes( const std::array< std::byte, 6 >& bytes )
{
   int64_t bits = 0;
   // Each byte is shifted in below the earlier ones, first byte first. Six bytes fill 48 bits, so
   // the result lies in [0, 2^48).
   for( const std::byte b : bytes )
      bits = bits << 8 | std::to_integer< int64_t >( b );
   return bits;
}

std::string toStringMACAddr( int64_t bits ) { return toStringMACAddr( toBytes_fromI64_MACAddr( bits ) ); }

std::string toStringMACAddr( const std::array< std::byte, 6 >& mac48bit )
{
   std::string s;
   // Two upper-case hex digits per byte with dashes between; a zero byte prints "00".
   for( size_t i = 0; i < 6; ++i )
   {
      if( i > 0 )
         s += '-';
      s += fmt::format( "{:02X}", std::to_integer< unsigned >( mac48bit[i] ) );
   }
   return s;
}

// ---- IPv4 addresses ---------------------------------------------------------------------

std::optional< std::array< std::byte, 4 > > fromStringIPv4Addr_toBytes( const std::string& IPv4Addr )
{
   std::array< std::byte, 4 > octets{};
   std::string_view rest = IPv4Addr;
   for( size_t i = 0; i < 4; ++i )
   {
      // The first three fields end at the next dot; the fourth runs to the end. So "1.2.3.4.5"
      // puts "4.5" in the last field, which the digit check rejects.
      const size_t dot = i < 3 ? rest.find( '.' ) : rest.size();
      // A missing dot in the first three fields fails. So does an empty field, as in "1..2.3" or a
      // trailing "1.2.3.".
      if( dot == std::string_view::npos || dot == 0 )
         return std::nullopt;
      const std::string_view digits = rest.substr( 0, dot );
      // Every character of the field must be a decimal digit, so signs, spaces and hex letters
      // fail here.
      for( const char c : digits )
         if( c < '0' || c > '9' )
            return std::nullopt;
      // Base 10 and the range of unsigned char: "256" fails and "010" gives 10.
      const auto value = toT_opt< unsigned char >( digits, 10 );
      if( !value )
         return std::nullopt;
      octets[i] = std::byte{ *value };
      // Steps past the dot after the first three fields; after the fourth the view is empty.
      rest.remove_prefix( i < 3 ? dot + 1 : dot );
   }
   return octets;
}

std::optional< int64_t > fromStringIPv4Addr_toI64( const std::string& IPv4Addr )
{
   const auto octets = fromStringIPv4Addr_toBytes( IPv4Addr );
   if( !octets )
      return std::nullopt;
   return toI64_IPv4Addr_fromBytes( *octets );
}

std::array< std::byte, 4 > toBytes_fromI64_IPv4Addr( int64_t octets )
{
   std::array< std::byte, 4 > bytes{};
   // Same shifting as the MAC form with four bytes: 0xC0A80001 gives 192, 168, 0, 1. Bits 32..63
   // are ignored.
   for( size_t i = 0; i < 4; ++i )
      bytes[i] = std::byte( static_cast< uint64_t >( octets ) >> ( 8 * ( 3 - i ) ) & 0xFF );
   return bytes;
}

int64_t toI64_IPv4Addr_fromBytes( const std::array< std::byte, 4 >& octets )
{
   int64_t v = 0;
   // Four bytes fill 32 bits, so the result lies in [0, 2^32) and is never negative.
   for( const std::byte b : octets )
      v = v << 8 | std::to_integer< int64_t >( b );
   return v;
}

std::string toStringIPv4Addr( int64_t IPv4 ) { return toStringIPv4Addr( toBytes_fromI64_IPv4Addr( IPv4 ) ); }

std::string toStringIPv4Addr( const std::array< std::byte, 4 >& octets )
{
   // {:d} prints each octet in decimal without padding, so byte 0 prints "0", not "000".
   return fmt::format( "{:d}.{:d}.{:d}.{:d}", std::to_integer< unsigned >( octets[0] ),
                       std::to_integer< unsigned >( octets[1] ), std::to_integer< unsigned >( octets[2] ),
                       std::to_integer< unsigned >( octets[3] ) );
}

// ---- host:port --------------------------------------------------------------------------

std::optional< IP_PORT_sv > parse_IP_PORT( const std::string& ip_port_colon_separated )
{
   const std::string_view text = ip_port_colon_separated;
   if( text.empty() )
      return std::nullopt;
   // The host is everything before the first colon; text without any colon fails.
   const size_t first = text.find( ':' );
   if( first == std::string_view::npos )
      return std::nullopt;
   const std::string_view ip = text.substr( 0, first );
   // The port stops at a second colon if there is one, so "x:y:z" keeps x and y and drops z.
   const size_t second = text.find( ':', first + 1 );
   const std::string_view port =
      text.substr( first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1 );
   // ":80" and "host:" both fail; the substr at the end of the text gives an empty port rather
   // than throwing.
   if( ip.empty() || port.empty() )
      return std::nullopt;
   return IP_PORT_sv{ ip, port };
}

} // namespace Nyra

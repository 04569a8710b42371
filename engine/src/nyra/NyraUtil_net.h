#pragma once
// Network helpers: the byte-order conversions of the message protocol, and
// text forms of IPv4 and MAC addresses and of "host:port".
//
// native_to_big / big_to_native are identities on a big-endian host and
// reverse the bytes on a little-endian one; float and double are converted
// through their bit patterns. One-byte values are returned unchanged.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <boost/endian/conversion.hpp>

namespace Nyra
{

namespace detail_net
{
template< typename T >
inline constexpr bool isWireNumber =
   std::is_same_v< T, int8_t > || std::is_same_v< T, uint8_t > || std::is_same_v< T, int16_t > ||
   std::is_same_v< T, uint16_t > || std::is_same_v< T, int32_t > || std::is_same_v< T, uint32_t > ||
   std::is_same_v< T, int64_t > || std::is_same_v< T, uint64_t > || std::is_same_v< T, float > ||
   std::is_same_v< T, double >;
} // namespace detail_net

template< typename T >
T native_to_big( T value )
{
   static_assert( detail_net::isWireNumber< T >, "no wire form for this type" );
   if constexpr( std::is_same_v< T, float > )
      return std::bit_cast< float >( boost::endian::native_to_big( std::bit_cast< uint32_t >( value ) ) );
   else if constexpr( std::is_same_v< T, double > )
      return std::bit_cast< double >( boost::endian::native_to_big( std::bit_cast< uint64_t >( value ) ) );
   else
      return boost::endian::native_to_big( value );
}

template< typename T >
T big_to_native( T value )
{
   static_assert( detail_net::isWireNumber< T >, "no wire form for this type" );
   if constexpr( std::is_same_v< T, float > )
      return std::bit_cast< float >( boost::endian::big_to_native( std::bit_cast< uint32_t >( value ) ) );
   else if constexpr( std::is_same_v< T, double > )
      return std::bit_cast< double >( boost::endian::big_to_native( std::bit_cast< uint64_t >( value ) ) );
   else
      return boost::endian::big_to_native( value );
}

// ---- Address text helpers -------------------------------------------------------------
// A MAC address as bytes has its first group first; as a number it holds the
// 48 bits with byte 0 in bits 40..47. An IPv4 address as bytes is in network
// order; as a number a << 24 | b << 16 | c << 8 | d for a.b.c.d. Texts that
// do not parse give an empty optional; nothing is printed.

// Six groups of two hexadecimal digits (either case), each followed by at
// most one character of any kind ("01:23:45:67:89:ab", "01-23-45-67-89-AB",
// "0123456789ab"); nothing before the first group.
std::optional< std::array< std::byte, 6 > > fromStringMACAddr_toBytes( const std::string& macAddr );
std::optional< int64_t > fromStringMACAddr_toI64( const std::string& macAddr );
std::array< std::byte, 6 > toBytes_fromI64_MACAddr( int64_t bits ); ///< higher bits ignored
int64_t toI64_MACAddr_fromBytes( const std::array< std::byte, 6 >& bytes );
std::string toStringMACAddr( int64_t bits );                             ///< "01-23-45-67-89-AB"
std::string toStringMACAddr( const std::array< std::byte, 6 >& mac48bit ); ///< "01-23-45-67-89-AB"

// Four runs of decimal digits joined by single dots, each at most 255
// (leading zeros allowed, not octal); nothing before or after.
std::optional< std::array< std::byte, 4 > > fromStringIPv4Addr_toBytes( const std::string& IPv4Addr );
std::optional< int64_t > fromStringIPv4Addr_toI64( const std::string& IPv4Addr );
std::array< std::byte, 4 > toBytes_fromI64_IPv4Addr( int64_t octets ); ///< higher bits ignored
int64_t toI64_IPv4Addr_fromBytes( const std::array< std::byte, 4 >& octets );
std::string toStringIPv4Addr( int64_t IPv4 );                           ///< "192.168.0.1"
std::string toStringIPv4Addr( const std::array< std::byte, 4 >& octets ); ///< "192.168.0.1"

// Views into the caller's text, which must outlive them.
struct IP_PORT_sv
{
   std::string_view ip;
   std::string_view port;
};
// The first two pieces of the text split at ':', when both are non-empty
// ("host:80" gives host and 80; "x:y:z" gives x and y). The port stays text.
std::optional< IP_PORT_sv > parse_IP_PORT( const std::string& ip_port_colon_separated );

} // namespace Nyra

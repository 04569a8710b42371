/*
 * Tests the conversions of IPv4 and MAC addresses between text, byte arrays and 64-bit integers,
 * and the splitting of "host:port" text. Each address test first checks accepted forms on both the
 * text-to-bytes and text-to-integer paths. It then checks that the integer and byte forms
 * round-trip. Last, it runs a list of rejected texts through both parsers and expects std::nullopt
 * from each. The anonymous bytes helper builds the expected std::byte arrays from plain unsigned
 * literals.
 */
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NyraUtil_net.h"

using namespace Nyra;

namespace
{

// Converts each value with std::byte(v), which keeps only the low 8 bits; every call here passes
// values below 256.
template< size_t N >
std::array< std::byte, N > bytes( std::array< unsigned, N > v )
{
   std::array< std::byte, N > b{};
   for( size_t i = 0; i < N; ++i )
      b[i] = std::byte( v[i] );
   return b;
}

} // namespace

TEST( NyraUtil_net, IPv4TextBytesAndNumbers )
{
   EXPECT_EQ( fromStringIPv4Addr_toBytes( "192.168.0.1" ), bytes< 4 >( { 0xC0, 0xA8, 0, 1 } ) );
   // The number is the four octets read most significant first: 192·2^24 + 168·2^16 + 0·2^8 + 1 =
   // 3232235521.
   EXPECT_EQ( fromStringIPv4Addr_toI64( "192.168.0.1" ), 3232235521 );
   EXPECT_EQ( toStringIPv4Addr( 3232235521 ), "192.168.0.1" );
   EXPECT_EQ( toStringIPv4Addr( bytes< 4 >( { 10, 0, 0, 255 } ) ), "10.0.0.255" );
   // Leading zeros are accepted, and each octet is still read as decimal.
   EXPECT_EQ( fromStringIPv4Addr_toBytes( "001.002.003.004" ), bytes< 4 >( { 1, 2, 3, 4 } ) );
   // Setting 7 above bit 32 leaves the text unchanged, so only the low 32 bits reach the output.
   EXPECT_EQ( toStringIPv4Addr( ( int64_t{ 7 } << 32 ) | 0x01020304 ), "1.2.3.4" ); // low 32 bits only
   // 4294967295 is 2^32 − 1, all four bytes 0xFF; the trip through bytes and back must keep every
   // bit.
   EXPECT_EQ( toI64_IPv4Addr_fromBytes( toBytes_fromI64_IPv4Addr( 4294967295 ) ), 4294967295 );

   // Rejected forms cover an octet over 255, too few or too many octets, surrounding spaces, empty
   // text, an empty octet, a sign and a non-digit.
   for( const char* bad : { "256.1.1.1", "1.2.3", "1.2.3.4 ", " 1.2.3.4", "", "1.2.3.4.5", "1..2.3", "+1.2.3.4",
                            "1.2.3.a", "1.2.3.-4" } )
   {
      EXPECT_EQ( fromStringIPv4Addr_toBytes( bad ), std::nullopt ) << bad;
      EXPECT_EQ( fromStringIPv4Addr_toI64( bad ), std::nullopt ) << bad;
   }
}

TEST( NyraUtil_net, MACTextBytesAndNumbers )
{
   const auto expected = bytes< 6 >( { 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB } );
   // Colon, dash, space, newline or no separator all parse the same, and one trailing colon is
   // tolerated.
   for( const std::string text : { "01:23:45:67:89:ab", "01-23-45-67-89-AB", "01 23 45 67 89 ab", "0123456789ab",
                                   "01:23:45:67:89:ab:", "01\n23\n45\n67\n89\nab" } )
   {
      EXPECT_EQ( fromStringMACAddr_toBytes( text ), expected ) << text;
      // 1250999896491 is 0x0123456789AB, the six bytes read most significant first.
      EXPECT_EQ( fromStringMACAddr_toI64( text ), 1250999896491 ) << text;
   }
   // Output always uses dashes and uppercase hex, whatever separator or case the input had.
   EXPECT_EQ( toStringMACAddr( expected ), "01-23-45-67-89-AB" );
   EXPECT_EQ( toStringMACAddr( 1250999896491 ), "01-23-45-67-89-AB" );
   // Bit 50 lies above the 48 address bits and is dropped.
   EXPECT_EQ( toStringMACAddr( ( int64_t{ 1 } << 50 ) | 1250999896491 ), "01-23-45-67-89-AB" ); // higher bits ignored
   EXPECT_EQ( toI64_MACAddr_fromBytes( toBytes_fromI64_MACAddr( 1250999896491 ) ), 1250999896491 );

   // The greedy first separator takes the digit 2.
   EXPECT_EQ( fromStringMACAddr_toBytes( "0123456789abc" ), bytes< 6 >( { 0x01, 0x34, 0x56, 0x78, 0x9A, 0xBC } ) );

   // Rejected forms include a doubled separator, a one-digit group, five groups, a leading space,
   // two trailing colons, a non-hex digit and empty text.
   for( const char* bad : { "01::23:45:67:89:ab", "1:23:45:67:89:ab", "01:23:45:67:89", " 01:23:45:67:89:ab",
                            "01:23:45:67:89:ab::", "0g:23:45:67:89:ab", "" } )
   {
      EXPECT_EQ( fromStringMACAddr_toBytes( bad ), std::nullopt ) << bad;
      EXPECT_EQ( fromStringMACAddr_toI64( bad ), std::nullopt ) << bad;
   }
}

TEST( NyraUtil_net, HostAndPort )
{
   // The views point into the caller's text, which must outlive them.
   const std::string hostPort = "host:80", xyzText = "x:y:z";
   const auto hp = parse_IP_PORT( hostPort );
   ASSERT_TRUE( hp );
   EXPECT_EQ( hp->ip, "host" );
   EXPECT_EQ( hp->port, "80" );
   // The split happens at the first colon, and everything after the second colon is dropped from
   // the port.
   const auto xyz = parse_IP_PORT( xyzText );
   ASSERT_TRUE( xyz );
   EXPECT_EQ( xyz->ip, "x" );
   EXPECT_EQ( xyz->port, "y" );
   // An empty host or an empty port is refused, which also rules out the "::1" form.
   for( const char* bad : { "host", "host:", ":80", "::1", "" } )
      EXPECT_FALSE( parse_IP_PORT( bad ).has_value() ) << bad;
}

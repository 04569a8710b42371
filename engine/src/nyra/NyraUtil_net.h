#pragma once
// Network helpers: the byte-order conversions of the message protocol.
//
// native_to_big / big_to_native are identities on a big-endian host and
// reverse the bytes on a little-endian one; float and double are converted
// through their bit patterns. One-byte values are returned unchanged.
#include <bit>
#include <cstdint>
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

} // namespace Nyra

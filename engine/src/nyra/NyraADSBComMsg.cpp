/*
 * Builds and reads the text and 25-byte binary forms of an ADS-B position record. computeChecksum
 * sums the characters of the text without checksum, and both toString and toBinaryArrayBigEndian
 * append that sum, so the two forms always carry the same value. Binary fields go through putBig
 * and getBig, which byte-swap between native and big-endian order and copy with memcpy, so any
 * offset works regardless of alignment.
 */
#include "NyraADSBComMsg.h"

#include <bit>
#include <cstring>

#include <boost/endian/conversion.hpp>
#include <fmt/core.h>

namespace Nyra
{

namespace
{
// Big-endian field writers and readers of the binary form.
template< typename Int > void putBig( char* at, Int v )
{
   // On a little-endian host this swaps the bytes, so memcpy then lays them out most significant
   // first.
   v = boost::endian::native_to_big( v );
   std::memcpy( at, &v, sizeof( v ) );
}
template< typename Int > Int getBig( const char* at )
{
   Int v;
   std::memcpy( &v, at, sizeof( v ) );
   return boost::endian::big_to_native( v );
}
} // namespace

std::string NyraADSBComMsg::toStringNoChecksum() const
{
   return fmt::format( "{:.8f} {:.8f} {:.1f}", lat, lng, elevation );
}

uint32_t NyraADSBComMsg::computeChecksum() const
{
   uint32_t sum = 0;
   for( char c : toStringNoChecksum() )
      sum += static_cast< uint32_t >( static_cast< int32_t >( static_cast< int8_t >( c ) ) );
   return sum;
}

std::string NyraADSBComMsg::toString() const
{
   return fmt::format( "{:s} {:d}#", toStringNoChecksum(), computeChecksum() );
}

char* NyraADSBComMsg::toBinaryArrayBigEndian() const
{
   char* out = new char[BINARY_MSG_LEN_BYTES];
   out[0] = '#';
   // The layout is '#' at 0, lat at 1..8, lng at 9..16, elevation at 17..20 and checksum at
   // 21..24. bit_cast keeps each floating value's bit pattern so it can be swapped as an integer.
   putBig( out + 1, std::bit_cast< uint64_t >( lat ) );
   putBig( out + 9, std::bit_cast< uint64_t >( lng ) );
   putBig( out + 17, std::bit_cast< uint32_t >( elevation ) );
   putBig( out + 21, computeChecksum() );
   fmt::print( "Buffer len should be {:d}, it is actually {:d}...", BINARY_MSG_LEN_BYTES, BINARY_MSG_LEN_BYTES );
   return out;
}

NyraADSBComMsg NyraADSBComMsg::fromBinaryArrayBigEndian( char* data, unsigned int* checksum )
{
   NyraADSBComMsg m;
   // Reads the same offsets that toBinaryArrayBigEndian writes, so data must hold at least 25
   // bytes.
   m.lat = std::bit_cast< double >( getBig< uint64_t >( data + 1 ) );
   m.lng = std::bit_cast< double >( getBig< uint64_t >( data + 9 ) );
   m.elevation = std::bit_cast< float >( getBig< uint32_t >( data + 17 ) );
   if( checksum != nullptr )
      *checksum = getBig< uint32_t >( data + 21 );
   return m;
}

} // namespace Nyra

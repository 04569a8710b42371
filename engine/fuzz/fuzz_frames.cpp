// The TCP frame splitter on arbitrary byte streams: the input is fed once
// whole and once in chunks of sizes drawn from the input itself; both feeds
// must give the same frames (ids, payloads) and the same verdict, no payload
// may pass the length cap, the size told of a frame not yet complete must be
// that of its header and above what is held of it, and each frame is decoded
// through the registry as a session does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ManagerSerializableNetMsgMap.h"
#include "NetMessengerFrameReader.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsg.h"

using namespace Nyra;

namespace
{

struct Frame
{
   uint32_t id;
   std::string payload;
   bool operator==( const Frame& ) const = default;
};

std::vector< Frame > split( const uint8_t* data, size_t size, const std::vector< size_t >& chunks, bool& intact )
{
   NetMessengerFrameReader reader;
   std::vector< Frame > frames;
   const auto onFrame = [&]( uint32_t id, const char* payload, uint32_t len ) {
      if( len > NetMessengerFrameReader::MAX_PAYLOAD_LEN_BYTES )
         std::abort();
      frames.push_back( { id, std::string( payload, len ) } );
      // Decode as a session does, from a buffer of exactly the payload.
      auto copy = std::make_unique< char[] >( len );
      std::copy( payload, payload + len, copy.get() );
      NetMessengerStreamBuffer is( copy.get(), len, false );
      delete ManagerSerializableNetMsgMap::createInstance( id, is );
   };
   intact = true;
   size_t at = 0;
   for( size_t i = 0; at < size; ++i )
   {
      const size_t n = chunks.empty() ? size : std::min( size - at, chunks[i % chunks.size()] );
      // Each chunk in a heap block of its own size, as a receive buffer.
      auto chunk = std::make_unique< char[] >( n );
      std::copy( data + at, data + at + n, chunk.get() );
      intact = reader.feed( chunk.get(), n, onFrame ) && intact;
      at += n;
      constexpr size_t headerLen = NetMessengerFrameReader::HEADER_LEN_BYTES;
      const size_t held = reader.pendingBytes(), whole = reader.pendingFrameBytes();
      if( held >= headerLen ? whole <= held || whole > headerLen + NetMessengerFrameReader::MAX_PAYLOAD_LEN_BYTES
                            : whole != 0 )
         std::abort();
   }
   return frames;
}

} // namespace

extern "C" int LLVMFuzzerInitialize( int*, char*** )
{
   if( std::freopen( "/dev/null", "w", stdout ) == nullptr )
      std::abort();
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput( const uint8_t* data, size_t size )
{
   if( size < 1 )
      return 0;
   // The first bytes choose the chunk sizes (1 to 16 bytes each).
   const size_t numChunks = data[0] % 8;
   std::vector< size_t > chunks;
   for( size_t i = 0; i < numChunks && 1 + i < size; ++i )
      chunks.push_back( 1 + data[1 + i] % 16 );
   const size_t skip = 1 + chunks.size();
   bool wholeIntact = false, chunkedIntact = false;
   const auto whole = split( data + skip, size - skip, {}, wholeIntact );
   const auto chunked = split( data + skip, size - skip, chunks.empty() ? std::vector< size_t >{ 1 } : chunks,
                               chunkedIntact );
   if( whole != chunked || wholeIntact != chunkedIntact )
      std::abort();
   return 0;
}

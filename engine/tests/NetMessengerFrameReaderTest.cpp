/*
 * These tests check a frame reader that splits a byte stream into frames, each with a 32-bit id, a
 * 32-bit payload length and then the payload. frame() builds such bytes with the stream buffer.
 * feed() hands each complete frame to a callback and returns false once the stream turns corrupt.
 * pendingBytes() and pendingFrameBytes() report what is buffered and how big the incomplete frame
 * will be.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NetMessengerFrameReader.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsg.h"

using namespace Nyra;

namespace
{

using Bytes = std::vector< char >;
constexpr uint32_t baseId = 1929798847u; // NetMsg

// The header takes 8 bytes, so "xyz" gives an 11-byte frame.
Bytes frame( uint32_t id, const std::string& payload )
{
   NetMessengerStreamBuffer os( true, 64 );
   os << id << static_cast< uint32_t >( payload.size() );
   os.insertBytes( reinterpret_cast< const uint8_t* >( payload.data() ), static_cast< uint32_t >( payload.size() ) );
   return Bytes( os.getBuffer(), os.getBuffer() + os.getBufferLen() );
}

// One delivered frame; the payload is copied out of the reader's buffer before the callback
// returns.
struct Seen
{
   uint32_t id;
   std::string payload;
   bool operator==( const Seen& ) const = default;
};

} // namespace

TEST( NetMessengerFrameReader, SameFramesForEveryChunkSize )
{
   Bytes stream;
   // The middle payload holds an embedded NUL, so the length field, not a terminator, must bound
   // it.
   for( const auto& f : { frame( baseId, "" ), frame( 1, std::string( "NetMsg\0", 7 ) ), frame( baseId, "xyz" ) } )
      stream.insert( stream.end(), f.begin(), f.end() );
   const std::vector< Seen > expected = { { baseId, "" }, { 1, std::string( "NetMsg\0", 7 ) }, { baseId, "xyz" } };
   // Every split from single bytes up to the whole stream must yield the same three frames and
   // leave nothing buffered.
   for( size_t chunk = 1; chunk <= stream.size(); ++chunk )
   {
      SCOPED_TRACE( chunk );
      NetMessengerFrameReader reader;
      std::vector< Seen > seen;
      for( size_t at = 0; at < stream.size(); at += chunk )
         ASSERT_TRUE( reader.feed( stream.data() + at, std::min( chunk, stream.size() - at ),
                                   [&]( uint32_t id, const char* p, uint32_t n ) {
                                      seen.push_back( { id, std::string( p, n ) } );
                                   } ) );
      EXPECT_EQ( seen, expected );
      EXPECT_EQ( reader.pendingBytes(), 0u );
   }
}

// The whole size of the frame not yet complete is told from its header on,
// also when the frame before it completes in the same chunk.
TEST( NetMessengerFrameReader, PendingFrameSizeFromItsHeaderOn )
{
   Bytes stream = frame( baseId, "xyz" );
   const Bytes second = frame( baseId, std::string( 100, 'p' ) );
   stream.insert( stream.end(), second.begin(), second.end() );
   // The first frame is bytes [0, 11) of the stream, the second [11, 119).
   const auto expected = [&]( size_t end ) -> size_t {
      if( end < 8 )
         return 0;
      if( end < 11 )
         return 11;
      // Between 11 and 19 only part of the second header has arrived, so its size is not yet
      // known. With chunk 13 the first feed ends at 13 and the second ends at 26, giving 0 and
      // then 108 (8 + 100).
      return end < 19 || end == stream.size() ? 0 : 108;
   };
   for( const size_t chunk : { size_t( 1 ), size_t( 13 ) } )
   {
      SCOPED_TRACE( chunk );
      NetMessengerFrameReader reader;
      for( size_t at = 0; at < stream.size(); at += chunk )
      {
         const size_t end = std::min( at + chunk, stream.size() );
         ASSERT_TRUE( reader.feed( stream.data() + at, end - at, []( uint32_t, const char*, uint32_t ) {} ) );
         EXPECT_EQ( reader.pendingFrameBytes(), expected( end ) ) << end;
      }
   }
}

TEST( NetMessengerFrameReader, UnknownIdsAndLengthsAboveTheCapAreInvalid )
{
   const auto none = []( uint32_t, const char*, uint32_t ) { FAIL() << "no frame expected"; };
   const uint32_t cap = NetMessengerFrameReader::MAX_PAYLOAD_LEN_BYTES;

   // pendingFrameBytes comes from the header alone, so a frame at the cap is accepted before its
   // payload arrives.
   NetMessengerFrameReader atCap; // announced, nothing allocated until the bytes come
   NetMessengerStreamBuffer h( true, 8 );
   h << baseId << cap;
   EXPECT_TRUE( atCap.feed( h.getBuffer(), 8, none ) );
   EXPECT_EQ( atCap.pendingBytes(), 8u );
   EXPECT_EQ( atCap.pendingFrameBytes(), 8u + cap );

   NetMessengerFrameReader above;
   NetMessengerStreamBuffer h2( true, 8 );
   h2 << baseId << ( cap + 1 );
   // One byte over the cap rejects the header, and none of its 8 bytes stay buffered.
   EXPECT_FALSE( above.feed( h2.getBuffer(), 8, none ) );
   EXPECT_TRUE( above.isCorrupt() );
   EXPECT_EQ( above.invalidLen(), cap + 1 );
   EXPECT_EQ( above.pendingBytes(), 0u );

   NetMessengerFrameReader unknown;
   int before = 0;
   Bytes stream = frame( baseId, "" );
   const Bytes bad = frame( 12345, "abc" );
   stream.insert( stream.end(), bad.begin(), bad.end() );
   // The valid frame ahead of the unknown id is still delivered.
   EXPECT_FALSE( unknown.feed( stream.data(), stream.size(), [&]( uint32_t, const char*, uint32_t ) { ++before; } ) );
   EXPECT_EQ( before, 1 );
   EXPECT_EQ( unknown.invalidId(), 12345u );
   const Bytes later = frame( baseId, "" );
   // After corruption, even a well-formed frame is refused.
   EXPECT_FALSE( unknown.feed( later.data(), later.size(), none ) ); // corrupt for good
}

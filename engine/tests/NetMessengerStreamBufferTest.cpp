/*
 * Tests the byte stream that messages are written to and read from, in two forms: an owned buffer
 * that grows, and a wrapped caller buffer that never grows. A table of wire forms is written into
 * both forms, and it also drives the test that writes one byte past a wrapped capacity. On a read
 * from a wrapped buffer, getBufferLen counts the bytes consumed, so the length and the cursor move
 * together. A failed read or write sets a sticky flag that only clearFlags resets, and it leaves
 * the target, the cursor and the length where they were. The remaining tests cover growth, the
 * payload length patch, equality, toString, moves, warnings and shallow copies.
 */
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NetMessengerStreamBuffer.h"
#include "NyraUtil_net.h"

using namespace Nyra;

namespace
{

using Bytes = std::vector< uint8_t >;
using Writer = std::function< void( NetMessengerStreamBuffer& ) >;

// The data bytes of a stream (its first getBufferLen() bytes).
Bytes dataOf( const NetMessengerStreamBuffer& s )
{
   // Copies only the bytes counted by the length. Bytes that lie in the capacity after the length
   // are left out.
   return Bytes( s.getBuffer(), s.getBuffer() + s.getBufferLen() );
}

// One row of the encoding table: a label for SCOPED_TRACE, a writer that inserts one field, and
// the exact bytes that field must produce with byte order conversion on.
struct EncodingCase
{
   const char* what;
   Writer write;
   Bytes bytes;
   // Text rows are checked apart from the others when the capacity is one byte short. Their bytes
   // are written until the buffer is full. Other fields are written whole or not at all.
   bool isText = false; // a string form: a full wrapped buffer keeps what fits
};

// Every field type's wire form, as a table.
const std::vector< EncodingCase >& encodingCases()
{
   // Multi-byte numbers come out big-endian. For example, uint32 258 is 0x00000102, which gives 0
   // 0 1 2, and -2 fills each byte with 0xFF except the last, which is 0xFE. Floats give their
   // IEEE 754 bits in the same order. A string stops at its first NUL and writes one NUL after it.
   // So "a\0b" writes only 'a' and 0, and an empty string writes a single 0.
   static const std::vector< EncodingCase > cases = {
      { "uint64", []( auto& s ) { s << uint64_t{ 0x0102030405060708ull }; }, { 1, 2, 3, 4, 5, 6, 7, 8 } },
      { "int64 -2", []( auto& s ) { s << int64_t{ -2 }; }, { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE } },
      { "uint32 258", []( auto& s ) { s << uint32_t{ 258 }; }, { 0, 0, 1, 2 } },
      { "int32 -2", []( auto& s ) { s << int32_t{ -2 }; }, { 0xFF, 0xFF, 0xFF, 0xFE } },
      { "uint16", []( auto& s ) { s << uint16_t{ 0xABCD }; }, { 0xAB, 0xCD } },
      { "int16 -2", []( auto& s ) { s << int16_t{ -2 }; }, { 0xFF, 0xFE } },
      { "float 1", []( auto& s ) { s << 1.0f; }, { 0x3F, 0x80, 0, 0 } },
      { "float -2.5", []( auto& s ) { s << -2.5f; }, { 0xC0, 0x20, 0, 0 } },
      { "double 1", []( auto& s ) { s << 1.0; }, { 0x3F, 0xF0, 0, 0, 0, 0, 0, 0 } },
      { "bool true", []( auto& s ) { s << true; }, { 1 } },
      { "bool false", []( auto& s ) { s << false; }, { 0 } },
      { "unsigned char", []( auto& s ) { s << static_cast< unsigned char >( 0xAB ); }, { 0xAB } },
      { "std::string", []( auto& s ) { s << std::string( "abc" ); }, { 'a', 'b', 'c', 0 }, true },
      { "string with NUL", []( auto& s ) { s << std::string( "a\0b", 3 ); }, { 'a', 0 }, true },
      { "empty string", []( auto& s ) { s << std::string(); }, { 0 }, true },
      { "literal", []( auto& s ) { s << "ab"; }, { 'a', 'b', 0 }, true },
      { "char*",
        []( auto& s ) {
           char text[] = "xy";
           s << static_cast< char* >( text );
        },
        { 'x', 'y', 0 },
        true },
      { "raw bytes",
        []( auto& s ) {
           const uint8_t raw[] = { 9, 0, 0xFF };
           s.insertBytes( raw, 3 );
        },
        { 9, 0, 0xFF } },
   };
   return cases;
}

} // namespace

// ---- Encodings --------------------------------------------------------------------------

TEST( NetMessengerStreamBuffer, EveryFieldTypeHasItsWireBytesInOwnedAndWrappedStreams )
{
   for( const auto& c : encodingCases() )
   {
      SCOPED_TRACE( c.what );
      // 16384 bytes is far more than any row needs, so this pass never grows the buffer.
      NetMessengerStreamBuffer owned( true, 16384 );
      c.write( owned );
      EXPECT_EQ( dataOf( owned ), c.bytes );
      // After a write, the cursor stands at the end of the field.
      EXPECT_EQ( owned.getCurrentOffsetLocation(), c.bytes.size() );
      EXPECT_TRUE( owned.isGood() );

      // A wrapped buffer of exactly the field's size takes it whole.
      std::vector< char > exact( c.bytes.size() );
      // The vector is sized to the row's byte count, so the write fills the wrapped buffer
      // exactly.
      NetMessengerStreamBuffer wrapped( exact.data(), static_cast< uint32_t >( exact.size() ), false );
      c.write( wrapped );
      EXPECT_EQ( dataOf( wrapped ), c.bytes );
      EXPECT_TRUE( wrapped.isGood() );
   }
}

TEST( NetMessengerStreamBuffer, HostOrderWhenConversionIsOff )
{
   NetMessengerStreamBuffer s( true, 64 );
   // With conversion off, the stream copies the host's in-memory bytes. The expected vector is
   // built the same way with memcpy.
   s.enableHostNetworkEndianAutoConversion( false );
   s << uint32_t{ 258 } << 1.0f;
   Bytes host( 8 );
   const uint32_t v = 258;
   const float f = 1.0f;
   std::memcpy( host.data(), &v, 4 );
   std::memcpy( host.data() + 4, &f, 4 );
   EXPECT_EQ( dataOf( s ), host );
   if constexpr( std::endian::native == std::endian::little )
   {
      // On a little-endian host, 258 is stored as 02 01 00 00, the reverse of the big-endian 00 00
      // 01 02.
      EXPECT_EQ( Bytes( host.begin(), host.begin() + 4 ), ( Bytes{ 2, 1, 0, 0 } ) );
   }

   NetMessengerStreamBuffer in( s.getBuffer(), s.getBufferLen(), false );
   // The reader must also have conversion turned off. If it did not, it would reverse the host
   // bytes and read 258 wrongly.
   in.enableHostNetworkEndianAutoConversion( false );
   uint32_t v2 = 0;
   float f2 = 0;
   in >> v2 >> f2;
   EXPECT_EQ( v2, 258u );
   EXPECT_EQ( f2, 1.0f );
}

TEST( NetMessengerStreamBuffer, ByteOrderHelpersReverseMultiByteValues )
{
   // A round trip through native_to_big and big_to_native gives back the value on either host.
   EXPECT_EQ( big_to_native( native_to_big( uint32_t{ 0x01020304 } ) ), 0x01020304u );
   // Single-byte values come back unchanged from the conversion.
   EXPECT_EQ( native_to_big( uint8_t{ 0xAB } ), 0xAB );
   EXPECT_EQ( native_to_big( int8_t{ -3 } ), -3 );
   EXPECT_EQ( big_to_native( native_to_big( -2.5 ) ), -2.5 );
   if constexpr( std::endian::native == std::endian::little )
   {
      EXPECT_EQ( native_to_big( uint16_t{ 0x0102 } ), 0x0201 );
      // The big-endian bytes of 1.0f are 3F 80 00 00. Read back as a little-endian uint32, they
      // give 0x0000803F.
      EXPECT_EQ( std::bit_cast< uint32_t >( native_to_big( 1.0f ) ), 0x803Fu );
   }
}

// ---- Reading ----------------------------------------------------------------------------

TEST( NetMessengerStreamBuffer, ReadsBackEveryFieldAndCountsTheBytesRead )
{
   // A 16-byte start is smaller than the 48 bytes written here, so the writes must grow the buffer
   // while they run.
   NetMessengerStreamBuffer os( true, 16 ); // small: grows on the way
   os << uint64_t{ 1ull << 40 } << int64_t{ -5 } << uint32_t{ 7 } << int32_t{ -7 } << uint16_t{ 9 } << int16_t{ -9 }
      << 0.25f << -1e300 << static_cast< unsigned char >( 200 ) << true << std::string( "abc" ) << "";
   const uint8_t raw[] = { 1, 2, 3 };
   os.insertBytes( raw, 3 );
   ASSERT_TRUE( os.isGood() );

   // The reader wraps the writer's bytes without owning them, so os must outlive is.
   NetMessengerStreamBuffer is( os.getBuffer(), os.getBufferLen(), false );
   uint64_t u64 = 0;
   int64_t i64 = 0;
   uint32_t u32 = 0;
   int32_t i32 = 0;
   uint16_t u16 = 0;
   int16_t i16 = 0;
   float f = 0;
   double d = 0;
   unsigned char c = 0;
   bool b = false;
   // s2 starts non-empty to show that reading an empty string replaces the old text.
   std::string s1, s2 = "x";
   uint8_t rawIn[3] = {};
   is >> u64 >> i64 >> u32 >> i32 >> u16 >> i16 >> f >> d >> c >> b >> s1 >> s2;
   is.extractBytes( rawIn, 3 );
   EXPECT_TRUE( is.isGood() );
   EXPECT_EQ( u64, 1ull << 40 );
   EXPECT_EQ( i64, -5 );
   EXPECT_EQ( u32, 7u );
   EXPECT_EQ( i32, -7 );
   EXPECT_EQ( u16, 9 );
   EXPECT_EQ( i16, -9 );
   EXPECT_EQ( f, 0.25f );
   EXPECT_EQ( d, -1e300 );
   EXPECT_EQ( c, 200 );
   EXPECT_TRUE( b );
   EXPECT_EQ( s1, "abc" );
   EXPECT_EQ( s2, "" );
   EXPECT_EQ( Bytes( rawIn, rawIn + 3 ), Bytes( raw, raw + 3 ) );
   // After every field has been read back, the read count and the cursor both equal the number of
   // bytes written.
   EXPECT_EQ( is.getBufferLen(), os.getBufferLen() );
   EXPECT_EQ( is.getCurrentOffsetLocation(), os.getBufferLen() );
}

TEST( NetMessengerStreamBuffer, ReadCountAndCursorAfterTwoNumbers )
{
   char buf[16] = {};
   NetMessengerStreamBuffer is( buf, sizeof( buf ), false );
   uint32_t a = 0;
   uint16_t b = 0;
   is >> a >> b;
   // 4 bytes for the uint32 and 2 for the uint16 add up to 6, which getBufferLen reports as bytes
   // read.
   EXPECT_EQ( is.getBufferLen(), 6u );
   EXPECT_EQ( is.getCurrentOffsetLocation(), 6u );
}

TEST( NetMessengerStreamBuffer, BoolIsTrueForAnyNonZeroByteAndFalseAfterAFailedRead )
{
   char buf[] = { 2 };
   NetMessengerStreamBuffer is( buf, 1, false );
   bool b = false;
   is >> b;
   // The byte holds 2, and any non-zero byte reads as true.
   EXPECT_TRUE( b );
   is >> b;
   // The second read finds no byte left. It sets the target to false instead of leaving it alone,
   // unlike the other failed reads, and it also clears isGood.
   EXPECT_FALSE( b );
   EXPECT_FALSE( is.isGood() );
}

// Each read that does not fit leaves its target, the cursor and the length as they were.
TEST( NetMessengerStreamBuffer, FailedReadsLeaveTargetCursorAndLength )
{
   struct ReadCase
   {
      const char* what;
      uint32_t size; // bytes the read needs
      // This runs the read on a target that holds a known value, and returns whether that value is
      // still there.
      std::function< bool( NetMessengerStreamBuffer& ) > readKeepsTarget;
   };
   const std::vector< ReadCase > cases = {
      { "uint64", 8, []( auto& s ) { uint64_t v = 42; s >> v; return v == 42; } },
      { "int64", 8, []( auto& s ) { int64_t v = 42; s >> v; return v == 42; } },
      { "uint32", 4, []( auto& s ) { uint32_t v = 42; s >> v; return v == 42; } },
      { "int32", 4, []( auto& s ) { int32_t v = 42; s >> v; return v == 42; } },
      { "uint16", 2, []( auto& s ) { uint16_t v = 42; s >> v; return v == 42; } },
      { "int16", 2, []( auto& s ) { int16_t v = 42; s >> v; return v == 42; } },
      { "float", 4, []( auto& s ) { float v = 42; s >> v; return v == 42; } },
      { "double", 8, []( auto& s ) { double v = 42; s >> v; return v == 42; } },
      { "unsigned char", 1, []( auto& s ) { unsigned char v = 42; s >> v; return v == 42; } },
      { "string", 1, []( auto& s ) { std::string v = "keep"; s >> v; return v == "keep"; } },
      { "bytes", 3, []( auto& s ) { uint8_t v[3] = { 4, 4, 4 }; s.extractBytes( v, 3 ); return v[0] == 4 && v[2] == 4; } },
   };
   for( const auto& c : cases )
   {
      SCOPED_TRACE( c.what );
      // The cursor stands one byte into a heap buffer of the read's size, so the
      // read is one byte short (ASan catches any access past the buffer).
      auto buf = std::make_unique< char[] >( c.size );
      // Filling with 0x11 means none of the bytes is NUL or zero. A read that wrongly took data
      // would change the target.
      std::memset( buf.get(), 0x11, c.size );
      // With capacity equal to the read's size and one byte already taken, exactly size - 1 bytes
      // are left. For the string row, that leaves 0 bytes.
      NetMessengerStreamBuffer is( buf.get(), c.size, false );
      unsigned char skip = 0;
      is >> skip;
      ASSERT_TRUE( is.isGood() );
      EXPECT_TRUE( c.readKeepsTarget( is ) );
      EXPECT_FALSE( is.isGood() );
      // A failed read moves neither the cursor nor the read count, so both still show the single
      // skipped byte.
      EXPECT_EQ( is.getCurrentOffsetLocation(), 1u );
      EXPECT_EQ( is.getBufferLen(), 1u );
   }
}

TEST( NetMessengerStreamBuffer, ShortWrappedBufferFailsAWideReadThenServesBytes )
{
   char buf[] = { 1, 2, 3 };
   NetMessengerStreamBuffer is( buf, 3, false );
   uint32_t v = 99;
   is >> v;
   // Only 3 bytes are there and the uint32 needs 4, so the read fails and the target keeps 99.
   EXPECT_EQ( v, 99u );
   EXPECT_EQ( is.getCurrentOffsetLocation(), 0u );
   EXPECT_EQ( is.getBufferLen(), 0u );
   EXPECT_FALSE( is.isGood() );
   unsigned char a = 0, b = 0, c = 0;
   is >> a >> b >> c;
   EXPECT_EQ( ( Bytes{ a, b, c } ), ( Bytes{ 1, 2, 3 } ) );
   EXPECT_FALSE( is.isGood() ); // sticky
   // clearFlags returns true, and it is the only step that makes isGood true again.
   EXPECT_TRUE( is.clearFlags() );
   EXPECT_TRUE( is.isGood() );
}

TEST( NetMessengerStreamBuffer, StringWithoutNulStopsAtTheCapacity )
{
   auto buf = std::make_unique< char[] >( 3 );
   std::memcpy( buf.get(), "abc", 3 );
   NetMessengerStreamBuffer is( buf.get(), 3, false );
   std::string s;
   is >> s;
   EXPECT_EQ( s, "abc" );
   EXPECT_FALSE( is.isGood() );
   EXPECT_TRUE( is.extractedAllData() );
   EXPECT_EQ( is.getCurrentOffsetLocation(), 3u );
   EXPECT_EQ( is.getBufferLen(), 3u );

   // The string ends at its NUL; the cursor stands after it.
   char two[] = { 'h', 'i', 0, 'x', 0 };
   NetMessengerStreamBuffer is2( two, sizeof( two ), false );
   is2 >> s;
   EXPECT_EQ( s, "hi" );
   // The NUL is consumed, so "hi" plus its terminator moves the cursor 3 bytes. The 'x' after it
   // stays unread.
   EXPECT_EQ( is2.getCurrentOffsetLocation(), 3u );
   EXPECT_EQ( is2.getBufferLen(), 3u );
}

TEST( NetMessengerStreamBuffer, CursorBeyondTheCapacityNeverReachesOutside )
{
   auto buf = std::make_unique< char[] >( 4 );
   NetMessengerStreamBuffer s( buf.get(), 4, false );
   // The last offset is chosen so that offset plus field size wraps around 32 bits. The bounds
   // check must reject it instead of letting the sum come out small.
   for( const uint32_t offset : { 5u, 100u, std::numeric_limits< uint32_t >::max() - 2 } )
   {
      SCOPED_TRACE( offset );
      s.clearFlags();
      s.seekToOffset( offset );
      uint64_t v = 7;
      std::string str = "keep";
      uint8_t raw[2] = {};
      // Each read fails and leaves its target as it was.
      s >> v >> str;
      s.extractBytes( raw, 2 );
      EXPECT_EQ( v, 7u );
      EXPECT_EQ( str, "keep" );
      EXPECT_FALSE( s.isGood() );
      s.clearFlags();
      // Each write fails as well, including the text and the raw bytes.
      s << uint64_t{ 1 } << "abc" << true;
      s.insertBytes( raw, 2 );
      EXPECT_TRUE( s.bufferOverflowed() );
      EXPECT_EQ( s.getBufferLen(), 0u );
      // The reported location never points past the end of the 4-byte buffer, even when the offset
      // does.
      EXPECT_EQ( s.getCurrentBufferLocation(), buf.get() + 4 );
   }
}

// ---- Writing into a wrapped buffer --------------------------------------------------------

TEST( NetMessengerStreamBuffer, WrappedBufferDropsWhatDoesNotFit )
{
   char buf[6];
   NetMessengerStreamBuffer s( buf, 6, false );
   // The 2 bytes and then the 4 bytes fill all 6 bytes exactly.
   s << uint16_t{ 1 } << uint32_t{ 2 };
   EXPECT_TRUE( s.isGood() );
   // A seventh byte does not fit, and the first six stay unchanged.
   s << static_cast< unsigned char >( 3 );
   EXPECT_FALSE( s.isGood() );
   EXPECT_EQ( s.getBufferLen(), 6u );
   // Both numbers are big-endian, so 1 becomes 0 1 and 2 becomes 0 0 0 2.
   EXPECT_EQ( Bytes( buf, buf + 6 ), ( Bytes{ 0, 1, 0, 0, 0, 2 } ) );
}

// Every writer into a wrapped buffer one byte too short: the flag is set, and
// nothing is written past the capacity (guard bytes stay), only a string keeps
// the bytes that fitted.
TEST( NetMessengerStreamBuffer, EveryWriterStopsAtAWrappedCapacity )
{
   for( const auto& c : encodingCases() )
   {
      SCOPED_TRACE( c.what );
      // The capacity is one byte less than the field needs. For 1-byte fields it is 0.
      const size_t cap = c.bytes.size() - 1;
      // The 8 bytes of 0x5A after the capacity act as guards. Any write past the capacity would
      // change one of them.
      std::vector< char > mem( cap + 8, char( 0x5A ) );
      NetMessengerStreamBuffer s( mem.data(), static_cast< uint32_t >( cap ), false );
      c.write( s );
      EXPECT_FALSE( s.isGood() );
      EXPECT_TRUE( s.bufferOverflowed() );
      for( size_t i = cap; i < mem.size(); ++i )
         EXPECT_EQ( mem[i], char( 0x5A ) ) << "byte " << i;
      if( c.isText )
      {
         EXPECT_EQ( s.getBufferLen(), cap );
         // For "abc", a capacity of 3 keeps a, b and c and loses only the NUL.
         EXPECT_EQ( Bytes( mem.begin(), mem.begin() + cap ), Bytes( c.bytes.begin(), c.bytes.end() - 1 ) );
      }
      else
      {
         // A number or raw block that does not fit writes no byte and leaves both the length and
         // the cursor at 0.
         EXPECT_EQ( s.getBufferLen(), 0u );
         EXPECT_EQ( s.getCurrentOffsetLocation(), 0u );
      }
   }
}

// ---- Growth of owned streams --------------------------------------------------------------

TEST( NetMessengerStreamBuffer, OwnedStreamDoublesOrGrowsToThePowerOfTwoThatHoldsTheWrite )
{
   NetMessengerStreamBuffer s( true, 16384 );
   const std::vector< uint8_t > block( 16384, 7 );
   // The 16384-byte block fills the buffer exactly, without growing it.
   s.insertBytes( block.data(), 16384 );
   EXPECT_EQ( s.getBufferSizeBytes(), 16384u );
   // One more byte doubles the capacity from 16384 to 32768, and the earlier data is copied
   // across.
   s << static_cast< unsigned char >( 8 );
   EXPECT_EQ( s.getBufferSizeBytes(), 32768u );
   EXPECT_EQ( s.getBufferLen(), 16385u );
   EXPECT_EQ( static_cast< unsigned char >( s.getBuffer()[16383] ), 7 );
   EXPECT_EQ( static_cast< unsigned char >( s.getBuffer()[16384] ), 8 );

   NetMessengerStreamBuffer big( true, 16384 );
   const std::vector< uint8_t > many( 20000, 3 );
   // A 20000-byte write into 16384 bytes grows the buffer once, to 32768, the next power of two
   // that holds it.
   big.insertBytes( many.data(), 20000 );
   EXPECT_EQ( big.getBufferSizeBytes(), 32768u );
   EXPECT_EQ( dataOf( big ), many );
}

// Capacities that are 0, odd or no power of two grow until each write fits.
TEST( NetMessengerStreamBuffer, OwnedStreamOfAnyCapacityGrowsUntilTheWriteFits )
{
   const std::string longText( 40, 'q' );
   const std::vector< uint8_t > block( 1000, 0xEE );
   // Capacity 0 cannot grow by doubling alone, and odd or non-power-of-two sizes never land on a
   // power of two. Each write must still end up fitting.
   for( const uint32_t cap : { 0u, 1u, 3u, 5u, 7u, 100u } )
   {
      SCOPED_TRACE( cap );
      NetMessengerStreamBuffer s( true, cap );
      s << uint64_t{ 0x1122334455667788ull } << longText;
      s.insertBytes( block.data(), 1000 );
      s << -2.5;
      ASSERT_TRUE( s.isGood() );
      EXPECT_LE( s.getBufferLen(), s.getBufferSizeBytes() );
      // 8 for the uint64, 40 letters plus a NUL, the 1000-byte block, and 8 for the double make
      // 1057 bytes.
      EXPECT_EQ( s.getBufferLen(), 8u + 41u + 1000u + 8u );

      NetMessengerStreamBuffer in( s.getBuffer(), s.getBufferLen(), false );
      uint64_t v = 0;
      std::string text;
      std::vector< uint8_t > got( 1000 );
      double d = 0;
      in >> v >> text;
      in.extractBytes( got.data(), 1000 );
      in >> d;
      EXPECT_TRUE( in.isGood() );
      EXPECT_EQ( v, 0x1122334455667788ull );
      EXPECT_EQ( text, longText );
      EXPECT_EQ( got, block );
      EXPECT_EQ( d, -2.5 );
   }

   // A moved-from owned stream (capacity 0, no buffer) grows again.
   NetMessengerStreamBuffer source( true, 16 );
   // Moving out of source leaves it with capacity 0 and no buffer.
   NetMessengerStreamBuffer taken( std::move( source ) );
   // The write grows the emptied stream from capacity 0 and gives 0 0 1 2.
   source << uint32_t{ 258 };
   EXPECT_TRUE( source.isGood() );
   EXPECT_EQ( dataOf( source ), ( Bytes{ 0, 0, 1, 2 } ) );
   source.freeInternalBufferNow(); // it no longer frees on destruction
}

// Growth leaves the cursor at the end of the data, also when a seek moved it beyond.
TEST( NetMessengerStreamBuffer, GrowthAfterASeekBeyondTheDataWritesAtTheEndOfTheData )
{
   NetMessengerStreamBuffer s( true, 8 );
   s << uint32_t{ 1 };
   // Offset 1000 lies past both the data and the 8-byte capacity.
   s.seekToOffset( 1000 );
   // Growth puts the cursor back at the end of the data, offset 4. The 4 new bytes then fill the
   // capacity of 8, so no growth is needed.
   s << uint32_t{ 2 };
   EXPECT_TRUE( s.isGood() );
   EXPECT_EQ( dataOf( s ), ( Bytes{ 0, 0, 0, 1, 0, 0, 0, 2 } ) );
   EXPECT_EQ( s.getCurrentOffsetLocation(), 8u );
   EXPECT_EQ( s.getBufferSizeBytes(), 8u ); // it fitted at the end of the data

   // Far seeks followed by writes grow the buffer only as the data grows.
   for( uint32_t i = 0; i < 100; ++i )
   {
      // Each far seek is followed by a write at the end of the data, and the length grows by 1
      // each time.
      s.seekToOffset( 0xF0000000u );
      s << static_cast< unsigned char >( i );
   }
   EXPECT_EQ( s.getBufferLen(), 108u );
   // The length goes from 8 to 108 by single bytes, so the capacity doubles 8, 16, 32, 64, 128 and
   // stops at the first size that holds 108.
   EXPECT_EQ( s.getBufferSizeBytes(), 128u );
   EXPECT_EQ( static_cast< unsigned char >( s.getBuffer()[107] ), 99 );
}

TEST( NetMessengerStreamBuffer, GrowthPastFourGibibytesIsRefusedWritingNothing )
{
   NetMessengerStreamBuffer s( true, 16 );
   // The recorded length is set to 2 below the 32-bit maximum. Adding 4 more bytes needs a size a
   // uint32_t cannot hold.
   s.overwriteBufferLen( std::numeric_limits< uint32_t >::max() - 2 );
   s.seekToOffset( 14 );
   testing::internal::CaptureStdout();
   // The write must grow past 16 bytes, but the growth is refused with an ERROR line on stdout.
   // The capacity, the length and the cursor all stay as they were.
   s << uint32_t{ 5 };
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_TRUE( s.bufferOverflowed() );
   EXPECT_EQ( s.getBufferSizeBytes(), 16u );
   EXPECT_EQ( s.getBufferLen(), std::numeric_limits< uint32_t >::max() - 2 );
   EXPECT_EQ( s.getCurrentOffsetLocation(), 14u );
   EXPECT_NE( out.find( "ERROR: " ), std::string::npos );
}

// ---- Frame length, comparison, text, moves ------------------------------------------------

TEST( NetMessengerStreamBuffer, PayloadLengthPatchKeepsLengthAndCursor )
{
   NetMessengerStreamBuffer s( true, 64 );
   const std::vector< uint8_t > twenty( 20, 0xAA );
   s.insertBytes( twenty.data(), 20 );
   // The frame header is 8 bytes, and its second word holds the payload length. For 20 bytes that
   // word becomes 20 - 8 = 12, in big-endian order.
   s.updatePayloadLengthInHeader();
   EXPECT_EQ( Bytes( s.getBuffer() + 4, s.getBuffer() + 8 ), ( Bytes{ 0, 0, 0, 12 } ) );
   // The patch writes in place, so the length and the cursor stay at the end of the data.
   EXPECT_EQ( s.getBufferLen(), 20u );
   EXPECT_EQ( s.getCurrentOffsetLocation(), 20u );
}

TEST( NetMessengerStreamBuffer, EqualityComparesLengthAndDataNotCapacity )
{
   // abBig has a much larger capacity than ab, but both hold "a" plus NUL.
   NetMessengerStreamBuffer ab( true, 16 ), abc( true, 16 ), abBig( true, 4096 );
   ab << "a";
   abc << "ab";
   abBig << "a";
   // "a\0" and "ab\0" differ in length, so they are not equal.
   EXPECT_FALSE( ab == abc );
   EXPECT_TRUE( ab == abBig );

   // A length that counts reads past the capacity compares only existing bytes.
   char one[] = { 'a' }, other[] = { 'a' };
   NetMessengerStreamBuffer x( one, 1, false ), y( other, 1, false );
   // Both lengths claim 100 bytes in 1-byte buffers. The comparison stops at the 1 byte that
   // exists and finds it equal.
   x.overwriteBufferLen( 100 );
   y.overwriteBufferLen( 100 );
   EXPECT_TRUE( x == y );
}

TEST( NetMessengerStreamBuffer, ToStringListsTheWholeCapacity )
{
   char buf[] = { 1, char( 0xFF ), 0 };
   NetMessengerStreamBuffer s( buf, 3, false );
   // A wrapped buffer that has not been written lists all its capacity bytes, even with a current
   // length of 0. Each byte is printed as an unsigned number followed by a space, so 0xFF shows as
   // 255.
   EXPECT_EQ( s.toString(),
              "Buffer Data, one byte at a time... (max buf len: 3, cur buf len: 0,)\nOwns Internal Buffer: 0:\n"
              "1 255 0 \n" );
   NetMessengerStreamBuffer owned( true, 2 );
   owned << uint16_t{ 0x0102 };
   EXPECT_EQ( owned.toString(),
              "Buffer Data, one byte at a time... (max buf len: 2, cur buf len: 2,)\nOwns Internal Buffer: 1:\n"
              "1 2 \n" );
}

TEST( NetMessengerStreamBuffer, MovedFromStreamHasNoBufferAndFailsEveryRead )
{
   NetMessengerStreamBuffer a( true, 32 );
   a << uint32_t{ 7 };
   a.displayWarningsToStdOut( true );
   NetMessengerStreamBuffer b( std::move( a ) );
   // After the move, a has no buffer, capacity 0 and length 0.
   EXPECT_EQ( a.getBufferSizeBytes(), 0u );
   EXPECT_EQ( a.getBufferLen(), 0u );
   EXPECT_EQ( a.getBuffer(), nullptr );
   // The warning setting stays with the moved-from stream, so its failed reads below still print.
   EXPECT_TRUE( a.displayWarningsToStdOut() );
   testing::internal::CaptureStdout();
   uint32_t v = 1;
   std::string s = "k";
   unsigned char c = 2;
   // Each of the three reads fails on the empty stream, prints its own line, and keeps its target.
   a >> v >> s >> c;
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( v, 1u );
   EXPECT_EQ( s, "k" );
   EXPECT_EQ( c, 2 );
   EXPECT_FALSE( a.isGood() );
   EXPECT_EQ( out,
              "NetMessengerStreamBuffer::operator>> ( T& val )... Buffer is empty... Cannot extract from stream...\n"
              "NetMessengerStreamBuffer::operator>> ( std::string& s )... Buffer is empty... Cannot extract from "
              "stream...\n"
              "NetMessengerStreamBuffer::operator>> ( unsigned char& c )... Buffer is empty... Cannot extract from "
              "stream...\n" );
   EXPECT_EQ( b.getBufferLen(), 4u );
   EXPECT_EQ( b.getBufferSizeBytes(), 32u );

   // Move assignment frees the target's own buffer and takes the source's.
   NetMessengerStreamBuffer c2( true, 8 );
   // Move assignment leaves b without a buffer and gives c2 the 4 bytes of b.
   c2 = std::move( b );
   EXPECT_EQ( dataOf( c2 ), ( Bytes{ 0, 0, 0, 7 } ) );
   EXPECT_EQ( b.getBuffer(), nullptr );
}

TEST( NetMessengerStreamBuffer, WarningsArePrintedOnlyWhenEnabled )
{
   char buf[1];
   NetMessengerStreamBuffer s( buf, 1, false );
   testing::internal::CaptureStdout();
   // Warnings are off by default, so the overflowing write prints nothing.
   s << uint32_t{ 1 };
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
   s.displayWarningsToStdOut( true );
   testing::internal::CaptureStdout();
   // With warnings on, each of the three failing writers prints its own line. The literal "ab"
   // goes through the char* overload.
   s << uint32_t{ 1 } << "ab";
   const uint8_t raw[2] = {};
   s.insertBytes( raw, 2 );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "NetMessengerStreamBuffer::operator<< ( T val )... Buffer is full... Cannot insert into stream...\n"
              "NetMessengerStreamBuffer::operator<< ( char* cString )... Buffer is full... Cannot insert into "
              "stream...\n"
              "NetMessengerStreamBuffer::insertBytes( uint8_t* ptr, unsigned int lenBytes )... Buffer is full... "
              "Cannot insert into stream...\n" );
}

TEST( NetMessengerStreamBuffer, ResetKeepsTheBufferAndShallowCopySharesIt )
{
   NetMessengerStreamBuffer s( true, 16 );
   s << uint32_t{ 0xDEADBEEF };
   // Reset clears the length and the cursor but keeps the memory and its bytes, so the first byte
   // still reads 0xDE.
   EXPECT_TRUE( s.resetToDefaultStateWhilePreservingAllocatedMemory() );
   EXPECT_EQ( s.getBufferLen(), 0u );
   EXPECT_EQ( s.getCurrentOffsetLocation(), 0u );
   EXPECT_EQ( static_cast< unsigned char >( s.getBuffer()[0] ), 0xDE );

   // keeper is made with false. The test frees its memory itself at the end, after the last use of
   // view.
   NetMessengerStreamBuffer keeper( false, 16 );
   keeper << uint16_t{ 3 };
   testing::internal::CaptureStdout();
   // shallow_copy prints nothing and points at the same memory as keeper, not a copy of it.
   NetMessengerStreamBuffer view = keeper.shallow_copy();
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
   EXPECT_EQ( view.getBuffer(), keeper.getBuffer() );
   EXPECT_TRUE( view == keeper );
   // The span covers the data length, here 2 bytes, not the capacity of 16.
   EXPECT_EQ( view.getBuffer_as_span().size(), 2u );
   keeper.freeInternalBufferNow();
}

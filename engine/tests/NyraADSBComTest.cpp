// The ADS-B record's text and binary forms, and the two readers' decoding
// (bytes injected as completed reads, and end to end over a pseudo-terminal).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "NyraADSBComMsg.h"
#include "NyraSerialPortADSBCom.h"
#include "NyraSerialPortADSBComBinary.h"
#include "NyraSerialTestUtil.h"

using namespace Nyra;
using NyraTest::PtyPair;
using NyraTest::ReaderProbe;

namespace
{

// Returns the 25-byte binary form as a string. Stdout is captured only to swallow the length line
// that toBinaryArrayBigEndian prints, and unique_ptr<char[]> frees the returned array with
// delete[].
std::string binaryForm( const NyraADSBComMsg& m )
{
   testing::internal::CaptureStdout();
   std::unique_ptr< char[] > bytes( m.toBinaryArrayBigEndian() );
   testing::internal::GetCapturedStdout();
   return std::string( bytes.get(), NyraADSBComMsg::BINARY_MSG_LEN_BYTES );
}

// Counts occurrences, overlapping ones included, since each search restarts one character after
// the previous hit.
size_t count( const std::string& text, const std::string& what )
{
   size_t n = 0;
   for( size_t at = text.find( what ); at != std::string::npos; at = text.find( what, at + 1 ) )
      ++n;
   return n;
}

// Compares the three fields with exact equality, so a decode must reproduce the very same doubles
// and float, not just close ones.
bool sameRecord( const NyraADSBComMsg& a, const NyraADSBComMsg& b )
{
   return a.lat == b.lat && a.lng == b.lng && a.elevation == b.elevation;
}

// "1.00000000 2.00000000 3.0": 479 + 480 + 145 + two blanks.
const NyraADSBComMsg ONE_TWO_THREE( 1, 2, 3 );
const uint32_t ONE_TWO_THREE_SUM = 1168;

} // namespace

// --- The record ----------------------------------------------------------------------

TEST( NyraADSBComMsg, DefaultRecordTextAndBinaryForms )
{
   const NyraADSBComMsg m;
   EXPECT_EQ( m.toStringNoChecksum(), "0.00000000 0.00000000 0.0" );
   // The checksum is the sum of the character codes of the text above: 478 + 478 + 142 + two
   // blanks of 32 = 1162.
   EXPECT_EQ( m.computeChecksum(), 1162u );
   EXPECT_EQ( m.toString(), "0.00000000 0.00000000 0.0 1162#" );
   EXPECT_EQ( ONE_TWO_THREE.computeChecksum(), ONE_TWO_THREE_SUM );

   testing::internal::CaptureStdout();
   std::unique_ptr< char[] > bytes( m.toBinaryArrayBigEndian() );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Buffer len should be 25, it is actually 25..." );
   // Binary layout is '#', 8 bytes of latitude, 8 of longitude, 4 of elevation, then the checksum
   // as a big-endian uint32 (1162 = 00 00 04 8A). Zeros encode 0.0 in every field.
   const std::string expected = std::string( "#" ) + std::string( 20, '\0' ) + std::string( "\x00\x00\x04\x8a", 4 );
   EXPECT_EQ( std::string( bytes.get(), 25 ), expected );
}

TEST( NyraADSBComMsg, BinaryFormIsBigEndianAndRoundTrips )
{
   // 1.0 = 3F F0 00.., -2.5 = C0 04 00.., 100.5f = 42 C9 00 00.
   const std::string b = binaryForm( NyraADSBComMsg( 1.0, -2.5, 100.5f ) );
   // Latitude starts at offset 1, longitude at 9 and elevation at 17; only the leading bytes of
   // each value are compared.
   EXPECT_EQ( b.substr( 0, 3 ), std::string( "#\x3f\xf0", 3 ) );
   EXPECT_EQ( b.substr( 9, 2 ), std::string( "\xc0\x04", 2 ) );
   EXPECT_EQ( b.substr( 17, 4 ), std::string( "\x42\xc9\x00\x00", 4 ) );

   const NyraADSBComMsg cases[] = { NyraADSBComMsg(), ONE_TWO_THREE, NyraADSBComMsg( -33.86785, 151.20732, -12.5f ),
                                    NyraADSBComMsg( 89.99999999, -179.5, 1e6f ) };
   for( const NyraADSBComMsg& m : cases )
   {
      std::string bytes = binaryForm( m );
      bytes[0] = 'X'; // the first byte is not looked at
      unsigned int checksum = 0;
      // The checksum comes back through the pointer so it can be compared with the recomputed sum.
      // The null call below shows the pointer may be omitted.
      const NyraADSBComMsg back = NyraADSBComMsg::fromBinaryArrayBigEndian( bytes.data(), &checksum );
      EXPECT_TRUE( sameRecord( back, m ) ) << m.toString();
      EXPECT_EQ( checksum, m.computeChecksum() );
      NyraADSBComMsg::fromBinaryArrayBigEndian( bytes.data(), nullptr );
   }
}

TEST( NyraADSBComMsg, ValidateChecksumComparesWithTheCanonicalText )
{
   struct Case
   {
      std::string frame;
      bool valid;
   };
   const std::string canonical = ONE_TWO_THREE.toString();
   uint32_t receivedSum = 0; // a sum over the characters as received, not the canonical text
   for( char c : std::string( "1.0 2.0 3.0" ) )
      receivedSum += static_cast< uint32_t >( c );
   const Case cases[] = {
      { canonical, true },
      { "1.0 2.0 3.0 1168#", true }, // short decimals, canonical checksum
      { "1.0 2.0 3.0 " + std::to_string( receivedSum ) + "#", false },
      { "1.00000000 2.00000000 3.0 1169#", false },
      { "1.00000000 2.00000000 3.0#", false },
      { "garbage 1168#", false },
      { "", false },
   };
   for( const Case& c : cases )
   {
      // out starts at 7,7,7 so a rejected frame can be seen to leave it untouched, while an
      // accepted frame overwrites it with the parsed record.
      NyraADSBComMsg out( 7, 7, 7 );
      // A frame is valid when its checksum matches the canonical text of the values parsed from
      // it. So "1.0 2.0 3.0" passes with 1168 but fails with the sum of its own characters.
      // Missing checksums, unparsable text and the empty string are rejected.
      EXPECT_EQ( NyraSerialPortADSBCom::validateChecksum( c.frame, out ), c.valid ) << c.frame;
      EXPECT_TRUE( sameRecord( out, c.valid ? ONE_TWO_THREE : NyraADSBComMsg( 7, 7, 7 ) ) ) << c.frame;
      // The binary reader's text check gives the same verdicts on the same frames.
      EXPECT_EQ( NyraSerialPortADSBComBinary::validateChecksum( c.frame, out ), c.valid ) << c.frame;
   }
}

// --- Text reader -----------------------------------------------------------------------

TEST( NyraSerialPortADSBCom, DecodesBatchesOfText )
{
   const std::string a = ONE_TWO_THREE.toString();
   const NyraADSBComMsg m2( -33.5, 151.25, 42.5f );
   const std::string b = m2.toString();
   // A frame whose latitude was padded to 40 characters of carry-over, and one to 41.
   const std::string tail = " 2.00000000 3.0 1168";
   // The tail is 20 characters, so 18 zeros make carry40 40 characters long and 19 make carry41
   // 41. Both still parse to latitude 1.0 with checksum 1168.
   const std::string carry40 = "1." + std::string( 40 - 2 - tail.size(), '0' ) + tail;
   const std::string carry41 = "1." + std::string( 41 - 2 - tail.size(), '0' ) + tail;
   ASSERT_EQ( carry40.size(), 40u );

   struct Call
   {
      std::string bytes;
      bool found;
      const NyraADSBComMsg* out; // the record expected in out (null: untouched)
      size_t successLines;
      bool overlong;
   };
   struct Case
   {
      const char* name;
      std::vector< Call > calls;
   };
   // All calls of a case go to one reader, so text after the last '#' carries into the next call.
   // The '1.5 2' tail waits, then fails once completed with '.5 3.5 junk'. A piece like '1.0 x' is
   // not kept, and a 40-character carry-over survives while 41 characters are dropped with the
   // overlong notice.
   const Case cases[] = {
      { "whole frame", { { a, true, &ONE_TWO_THREE, 1, false } } },
      { "split inside a frame", { { a.substr( 0, 9 ), false, nullptr, 0, false },
                                  { a.substr( 9 ), true, &ONE_TWO_THREE, 1, false } } },
      { "two frames, out holds the second", { { a + b, true, &m2, 2, false } } },
      { "garbage and empty pieces around frames", { { "xx#garbage##" + a + "#12 ab#" + b + "1.5 2", true, &m2, 2, false },
                                                    { ".5 3.5 junk#", false, nullptr, 0, false } } },
      { "checksum failure", { { "1.00000000 2.00000000 3.0 1167#", false, nullptr, 0, false } } },
      { "carry-over of 40 stays", { { carry40, false, nullptr, 0, false }, { "#", true, &ONE_TWO_THREE, 1, false } } },
      { "carry-over of 41 is dropped", { { carry41, false, nullptr, 0, true }, { "#", false, nullptr, 0, false } } },
      { "garbage tail is not carried", { { "1.0 x", false, nullptr, 0, false }, { " 2.0 3.0 1168#", false, nullptr, 0, false } } },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      auto r = ReaderProbe< NyraSerialPortADSBCom >::make();
      NyraADSBComMsg untouched( 9, 9, 9 );
      for( const Call& call : c.calls )
      {
         // out is reset to 9,9,9 for every call: when nothing is found it must come back
         // unchanged, and when several frames arrive it holds the last one.
         NyraADSBComMsg out = untouched;
         r->inject( call.bytes );
         testing::internal::CaptureStdout();
         EXPECT_EQ( r->getLatestUnreadPacket( out ), call.found ) << call.bytes;
         const std::string printed = testing::internal::GetCapturedStdout();
         EXPECT_TRUE( sameRecord( out, call.out ? *call.out : untouched ) ) << out.toString();
         EXPECT_EQ( count( printed, "Successfully received new message...\n" ), call.successLines ) << printed;
         EXPECT_EQ( count( printed, "message has grown beyond max length, msg is invalid...\n" ), call.overlong ? 1u : 0u );
      }
      NyraADSBComMsg out;
      // A poll with no new bytes returns false even after a success, so each record is reported
      // once.
      EXPECT_FALSE( r->getLatestUnreadPacket( out ) ); // nothing new
   }
}

TEST( NyraSerialPortADSBCom, ReceivesASplitFrameAndSendsTheTextForm )
{
   PtyPair pty;
   ASSERT_TRUE( pty.ok() );
   auto r = ReaderProbe< NyraSerialPortADSBCom >::make();
   ASSERT_TRUE( NyraTest::openAt1200( *r, pty.deviceName() ) );
   const std::string frame = "noise#" + ONE_TWO_THREE.toString();
   NyraADSBComMsg out;
   ASSERT_TRUE( pty.write( frame.substr( 0, 20 ) ) );
   // The poll only sees bytes the reader already has, so each write is followed by waiting for the
   // running byte total. After 20 bytes the frame is still incomplete.
   ASSERT_TRUE( r->waitForBytes( 20 ) );
   EXPECT_FALSE( r->getLatestUnreadPacket( out ) );
   ASSERT_TRUE( pty.write( frame.substr( 20 ) ) );
   ASSERT_TRUE( r->waitForBytes( frame.size() ) );
   testing::internal::CaptureStdout();
   EXPECT_TRUE( r->getLatestUnreadPacket( out ) );
   testing::internal::GetCapturedStdout();
   EXPECT_TRUE( sameRecord( out, ONE_TWO_THREE ) );

   testing::internal::CaptureStdout();
   r->sendADSBMsgAsync( ONE_TWO_THREE );
   // Sending prints the text form and writes exactly that text, which the other end of the
   // pseudo-terminal reads back.
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Sending '" + ONE_TWO_THREE.toString() + "'...\n" );
   EXPECT_EQ( pty.read( ONE_TWO_THREE.toString().size() ), ONE_TWO_THREE.toString() );
}

TEST( NyraSerialPortADSBCom, DiagnosticPrintsPiecesAndHowTheyMatch )
{
   testing::internal::CaptureStdout();
   // The diagnostic splits its argument at '#' and labels each piece by index: the complete record
   // matches, 'x' does not, and the unfinished '1.0 -2' is a partial match.
   NyraSerialPortADSBCom::NyraSerialPortADSBComTEST( "1.0 2.0 3.0 1168#x#1.0 -2" );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "v[0]='1.0 2.0 3.0 1168'...\nv[1]='x'...\nv[2]='1.0 -2'...\n"
              "MATCH...0\nNO MATCH...1\nPARTIAL MATCH...2\n" );
}

// --- Binary reader ---------------------------------------------------------------------

TEST( NyraSerialPortADSBComBinary, DecodesBatchesOfFrames )
{
   const std::string good = binaryForm( ONE_TWO_THREE );
   std::string bad = good;
   // Byte 24 is the low byte of the big-endian checksum, so adding one turns 1168 into 1169.
   bad[24] = static_cast< char >( bad[24] + 1 ); // checksum 1169
   const NyraADSBComMsg m2( -33.5, 151.25, 42.5f );
   const std::string good2 = binaryForm( m2 );

   struct Call
   {
      std::string bytes;
      bool found;
      const NyraADSBComMsg* out;
      // Expected counts of success notices, of failure notices and of '+' marks, then the bytes
      // left pending. The failure count is an upper bound because the notice is printed only at
      // some failures.
      size_t validLines, failedLines, plusMarks;
      size_t pendingAfter;
   };
   struct Case
   {
      const char* name;
      std::vector< Call > calls;
   };
   // Garbage with no '#' is dropped. A '#' followed by 30 'q's is tried as a frame and fails, and
   // the scan still finds the frame after it. An incomplete frame at the end prints one '+' and
   // stays pending (10 bytes, or 4 for 'zz#z'). A frame failing its checksum stays pending in
   // full, 25 bytes, which grow to 26 with 'x'. All of it is cleared once a valid frame follows.
   const Case cases[] = {
      { "garbage before a frame is dropped", { { "abc" + good, true, &ONE_TWO_THREE, 1, 0, 0, 0 } } },
      { "a '#' in garbage fails and the scan goes on", { { "#" + std::string( 30, 'q' ) + good, true, &ONE_TWO_THREE, 1, 1, 0, 0 } } },
      { "two frames, out holds the second", { { good + good2, true, &m2, 2, 0, 0, 0 } } },
      { "split frame waits", { { good.substr( 0, 10 ), false, nullptr, 0, 0, 1, 10 },
                               { good.substr( 10 ), true, &ONE_TWO_THREE, 1, 0, 0, 0 } } },
      { "bytes after the last frame stay", { { good + "zz#z", true, &ONE_TWO_THREE, 1, 0, 1, 4 } } },
      { "a failed frame stays and counts again", { { bad, false, nullptr, 0, 1, 0, 25 },
                                                   { "x", false, nullptr, 0, 0, 0, 26 },
                                                   { good, true, &ONE_TWO_THREE, 1, 0, 0, 0 } } },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      auto r = ReaderProbe< NyraSerialPortADSBComBinary >::make();
      const NyraADSBComMsg untouched( 9, 9, 9 );
      for( const Call& call : c.calls )
      {
         NyraADSBComMsg out = untouched;
         r->inject( call.bytes );
         testing::internal::CaptureStdout();
         EXPECT_EQ( r->getLatestUnreadPacket( out ), call.found );
         const std::string printed = testing::internal::GetCapturedStdout();
         EXPECT_TRUE( sameRecord( out, call.out ? *call.out : untouched ) ) << out.toString();
         EXPECT_EQ( count( printed, "Got new validated binary message...\n" ), call.validLines ) << printed;
         EXPECT_LE( count( printed, "FAILED Checksum verification...\n" ), call.failedLines ) << printed;
         EXPECT_EQ( count( printed, "+" ), call.plusMarks ) << printed;
         EXPECT_EQ( r->pending().size(), call.pendingAfter );
      }
   }
}

TEST( NyraSerialPortADSBComBinary, ChecksumFailureNoticeAtTheFirstAndEveryTwentiethFailure )
{
   // With 21 failing frames in one batch, the failure notice appears at failures 1 and 21, so
   // twice.
   std::string bad = binaryForm( ONE_TWO_THREE );
   bad[24] = static_cast< char >( bad[24] + 1 );
   auto r = ReaderProbe< NyraSerialPortADSBComBinary >::make();
   std::string batch;
   for( int i = 0; i < 21; ++i )
      batch += bad;
   r->inject( batch );
   NyraADSBComMsg out;
   testing::internal::CaptureStdout();
   EXPECT_FALSE( r->getLatestUnreadPacket( out ) );
   EXPECT_EQ( count( testing::internal::GetCapturedStdout(), "FAILED Checksum verification...\n" ), 2u );

   // The 21 frames stay and count again on the next scan: failures 22 to 42, notice at the 41st.
   r->inject( "x" );
   testing::internal::CaptureStdout();
   EXPECT_FALSE( r->getLatestUnreadPacket( out ) );
   EXPECT_EQ( count( testing::internal::GetCapturedStdout(), "FAILED Checksum verification...\n" ), 1u );
}

TEST( NyraSerialPortADSBComBinary, KeepsAtMostTheLast4KiBOfUnconsumedBytes )
{
   struct Case
   {
      size_t garbage;
      size_t kept;
   };
   // Garbage up to 4096 bytes is kept whole; beyond that only the last 4096 stay, so 40000 bytes
   // leave bytes 35904 onward.
   for( const Case c : { Case{ 100, 100 }, Case{ 4096, 4096 }, Case{ 4097, 4096 }, Case{ 40000, 4096 } } )
   {
      auto r = ReaderProbe< NyraSerialPortADSBComBinary >::make();
      std::string garbage( c.garbage, 'g' );
      for( size_t i = 0; i < garbage.size(); ++i )
         garbage[i] = static_cast< char >( 'a' + i % 26 );
      r->inject( garbage );
      NyraADSBComMsg out;
      EXPECT_FALSE( r->getLatestUnreadPacket( out ) );
      ASSERT_EQ( r->pending().size(), c.kept ) << c.garbage;
      // The kept bytes are the tail of the garbage, in their original order.
      EXPECT_TRUE( std::equal( r->pending().begin(), r->pending().end(), garbage.end() - static_cast< long >( c.kept ) ) );

      // A frame split across the cut still comes through.
      const std::string good = binaryForm( ONE_TWO_THREE );
      r->inject( good.substr( 0, 7 ) );
      testing::internal::CaptureStdout();
      EXPECT_FALSE( r->getLatestUnreadPacket( out ) );
      r->inject( good.substr( 7 ) );
      EXPECT_TRUE( r->getLatestUnreadPacket( out ) );
      testing::internal::GetCapturedStdout();
      // A valid frame clears every pending byte, including the garbage before it.
      EXPECT_TRUE( r->pending().empty() );
   }
}

TEST( NyraSerialPortADSBComBinary, ReceivesFramesAndSendsTheBinaryForm )
{
   PtyPair pty;
   ASSERT_TRUE( pty.ok() );
   auto r = ReaderProbe< NyraSerialPortADSBComBinary >::make();
   ASSERT_TRUE( NyraTest::openAt1200( *r, pty.deviceName() ) );
   const NyraADSBComMsg m( 47.5, -122.25, 1500.5f );
   // Two leading bytes and a '#' with junk precede two frames. The first write ends at byte 30,
   // inside the first frame, which spans bytes 7 to 31.
   const std::string stream = "\x01\x02#junk" + binaryForm( ONE_TWO_THREE ) + binaryForm( m );
   ASSERT_TRUE( pty.write( stream.substr( 0, 30 ) ) );
   ASSERT_TRUE( pty.write( stream.substr( 30 ) ) );
   ASSERT_TRUE( r->waitForBytes( stream.size() ) );
   NyraADSBComMsg out;
   testing::internal::CaptureStdout();
   EXPECT_TRUE( r->getLatestUnreadPacket( out ) );
   // One poll reports both frames, printing a notice for each, and leaves out holding the later
   // one.
   EXPECT_EQ( count( testing::internal::GetCapturedStdout(), "Got new validated binary message...\n" ), 2u );
   EXPECT_TRUE( sameRecord( out, m ) );

   testing::internal::CaptureStdout();
   r->sendADSBMsgAsync( m );
   const std::string printed = testing::internal::GetCapturedStdout();
   // The sending notice is searched for rather than compared whole, and the device then receives
   // exactly the 25-byte binary form.
   EXPECT_NE( printed.find( "Sending '" + m.toString() + "'...\n" ), std::string::npos ) << printed;
   EXPECT_EQ( pty.read( 25 ), binaryForm( m ) );
}

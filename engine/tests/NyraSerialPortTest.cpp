// Serial readers against a pseudo-terminal standing in for the device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NyraSerialPortADSBCom.h"
#include "NyraSerialPortADSBComBinary.h"
#include "NyraSerialPortGeneralByteData.h"
#include "NyraSerialPortSSD120AltitudeDigitizer.h"
#include "NyraSerialTestUtil.h"

using namespace Nyra;
using NyraTest::PtyPair;
using NyraTest::ReaderProbe;

namespace
{

// The caller owns the returned vector, so the unique_ptr frees it; null becomes "<null>" so it
// cannot pass for an empty string.
std::string takeAll( NyraSerialPortGeneralByteData& r )
{
   std::unique_ptr< std::vector< char > > bytes( r.getNewlyReceivedData() );
   return bytes ? std::string( bytes->begin(), bytes->end() ) : std::string( "<null>" );
}

// An SSD120 message: altitude sign and five characters, temperature sign and two.
std::string ssd120( char altSign, const std::string& alt5, char tempSign, const std::string& temp2 )
{
   // 4 + 1 + 5 + 1 + 1 + 2 + 3 = 17 bytes. The altitude sign is at offset 4 and its characters at
   // 5 to 9; the temperature sign is at 11 and its characters at 12 and 13.
   return std::string( "ABCD" ) + altSign + alt5 + "x" + tempSign + temp2 + "xyz";
}

} // namespace

TEST( NyraSerialPortGeneralByteData, BytesBetweenTwoPollsComeBackTogetherInArrivalOrder )
{
   PtyPair pty;
   ASSERT_TRUE( pty.ok() );
   auto r = ReaderProbe< NyraSerialPortGeneralByteData >::make();
   ASSERT_TRUE( NyraTest::openAt1200( *r, pty.deviceName() ) );
   EXPECT_TRUE( r->isOpen() );
   EXPECT_FALSE( r->hasUnreadData() );
   // Before any byte arrives the reader hands out null, not an empty buffer.
   EXPECT_EQ( r->getNewlyReceivedData(), nullptr );

   // The length 6 keeps the embedded null byte; the second part holds a high byte, and \x23 ends
   // at the space, giving 4 bytes.
   const std::string first( "ab\0c\r\n", 6 ), second( "\xff\x23 z" );
   ASSERT_TRUE( pty.write( first ) );
   // waitForBytes takes a running total: 6 here, 10 after the second write, 11 after the third.
   ASSERT_TRUE( r->waitForBytes( first.size() ) );
   ASSERT_TRUE( pty.write( second ) );
   ASSERT_TRUE( r->waitForBytes( first.size() + second.size() ) );
   EXPECT_TRUE( r->hasUnreadData() );
   EXPECT_EQ( takeAll( *r ), first + second );
   EXPECT_FALSE( r->hasUnreadData() );
   EXPECT_EQ( r->getNewlyReceivedData(), nullptr );

   ASSERT_TRUE( pty.write( "q" ) );
   ASSERT_TRUE( r->waitForBytes( first.size() + second.size() + 1 ) );
   EXPECT_EQ( takeAll( *r ), "q" );
}

TEST( NyraSerialPortGeneralByteData, WritesReachTheDeviceInCallOrder )
{
   PtyPair pty;
   ASSERT_TRUE( pty.ok() );
   std::unique_ptr< NyraSerialPortGeneralByteData > r( NyraSerialPortGeneralByteData::New() );
   ASSERT_TRUE( NyraTest::openAt1200( *r, pty.deviceName() ) );
   char raw[] = { 'x', '\0', 'y' };
   r->sendDataAsync( std::string( "one," ) );
   r->sendDataAsync( std::vector< char >{ 't', 'w', 'o', ',' } );
   r->sendDataAsync( raw, 3 );
   raw[0] = '!'; // the bytes were copied by the call
   // 4 + 4 + 3 = 11 bytes in the order of the three calls, the last with its null and with its
   // first byte as it was before the change.
   EXPECT_EQ( pty.read( 11 ), std::string( "one,two,x\0y", 11 ) );
}

TEST( NyraSerialPortGeneralByteData, OpenFailsForAMissingDeviceAndForASecondOpen )
{
   std::unique_ptr< NyraSerialPortGeneralByteData > r( NyraSerialPortGeneralByteData::New() );
   testing::internal::CaptureStdout();
   // A failed open prints an error naming the device in quotes.
   EXPECT_FALSE( NyraTest::openAt1200( *r, "/nonexistent/ttyNyra" ) );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_NE( out.find( "ERROR: " ), std::string::npos ) << out;
   EXPECT_NE( out.find( "'/nonexistent/ttyNyra'" ), std::string::npos ) << out;
   EXPECT_FALSE( r->isOpen() );
   r->sendDataAsync( std::string( "nowhere" ) ); // nothing to write to: dropped

   PtyPair pty;
   ASSERT_TRUE( pty.ok() );
   ASSERT_TRUE( NyraTest::openAt1200( *r, pty.deviceName() ) );
   testing::internal::CaptureStdout();
   // A second open on an open reader fails and leaves the first connection in place.
   EXPECT_FALSE( NyraTest::openAt1200( *r, pty.deviceName() ) );
   EXPECT_NE( testing::internal::GetCapturedStdout().find( "already open" ), std::string::npos );
   EXPECT_TRUE( r->isOpen() );
}

// Each reader prints its own error line once, and reading ends; what arrived
// before the error is still there to take.
template< typename Reader > void expectReadErrorEndsReading( const std::string& className )
{
   SCOPED_TRACE( className );
   PtyPair pty;
   ASSERT_TRUE( pty.ok() );
   auto r = ReaderProbe< Reader >::make();
   ASSERT_TRUE( NyraTest::openAt1200( *r, pty.deviceName() ) );
   // 17 bytes, the length of one message from ssd120, read in before the error.
   const std::string before( 17, 'm' );
   ASSERT_TRUE( pty.write( before ) );
   ASSERT_TRUE( r->waitForBytes( before.size() ) );

   testing::internal::CaptureStdout();
   // Closing the master side of the pseudo-terminal makes reads on the device fail.
   pty.closeMaster();
   ASSERT_TRUE( r->waitForErrors( 1 ) );
   const bool stillOpen = r->isOpen();
   const bool unread = r->hasUnreadData();
   r.reset(); // joins the I/O thread: nothing more can be printed
   const std::string out = testing::internal::GetCapturedStdout();

   const std::string line = "ERROR: " + className + "::onRecvData(...):\n   ";
   const size_t at = out.find( line );
   ASSERT_NE( at, std::string::npos ) << out;
   // Searching again from just past the first hit shows that the line appears only once.
   EXPECT_EQ( out.find( line, at + 1 ), std::string::npos ) << out;
   // After the header comes the error as category: value.
   EXPECT_NE( out.find( ": ", at + line.size() ), std::string::npos ) << out; // category: value
   EXPECT_TRUE( stillOpen );
   EXPECT_TRUE( unread );
}

TEST( NyraSerialPort, ReadErrorIsPrintedOnceAndEndsReading )
{
   expectReadErrorEndsReading< NyraSerialPortGeneralByteData >( "NyraSerialPortGeneralByteData" );
   expectReadErrorEndsReading< NyraSerialPortSSD120AltitudeDigitizer >( "NyraSerialPortSSD120AltitudeDigitizer" );
   expectReadErrorEndsReading< NyraSerialPortADSBCom >( "NyraSerialPortADSBCom" );
   expectReadErrorEndsReading< NyraSerialPortADSBComBinary >( "NyraSerialPortADSBComBinary" );
}

TEST( NyraSerialPort, DestroyingReadersWhileReadingAndWritingIsSafe )
{
   // Twenty rounds with two readers on one device. Odd rounds wait until data has arrived and even
   // rounds destroy the readers at once, so both orders are exercised.
   for( int i = 0; i < 20; ++i )
   {
      PtyPair pty;
      ASSERT_TRUE( pty.ok() );
      std::unique_ptr< NyraSerialPortADSBComBinary > bin( NyraSerialPortADSBComBinary::New() );
      std::unique_ptr< NyraSerialPortSSD120AltitudeDigitizer > alt( NyraSerialPortSSD120AltitudeDigitizer::New() );
      ASSERT_TRUE( NyraTest::openAt1200( *bin, pty.deviceName() ) );
      ASSERT_TRUE( NyraTest::openAt1200( *alt, pty.deviceName() ) );
      testing::internal::CaptureStdout();
      bin->sendADSBMsgAsync( NyraADSBComMsg( 1, 2, 3 ) );
      testing::internal::GetCapturedStdout();
      pty.write( std::string( 40, 'z' ) );
      if( i % 2 )
         NyraTest::waitUntil( [&] { return bin->hasUnreadData() || alt->hasUnreadData(); } );
      bin.reset(); // a read (and perhaps the write) still pending
      alt.reset();
   }
}

TEST( NyraSerialPortSSD120AltitudeDigitizer, SeveralMessagesBetweenPollsGiveTheNewest )
{
   PtyPair pty;
   ASSERT_TRUE( pty.ok() );
   auto r = ReaderProbe< NyraSerialPortSSD120AltitudeDigitizer >::make();
   ASSERT_TRUE( NyraTest::openAt1200( *r, pty.deviceName() ) );
   // With nothing received, the latest message is empty.
   EXPECT_EQ( r->getLatestMessagePurgingOldData(), "" );

   std::string third = ssd120( '-', "00100", '-', "25" );
   third[0] = '\0'; // zero bytes are part of a message
   // Three 17-byte messages make 51 bytes, and the third starts with a null byte.
   const std::string stream = ssd120( '+', "00001", '+', "01" ) + ssd120( '+', "00002", '+', "02" ) + third;
   ASSERT_EQ( stream.size(), 51u );
   // Split across writes inside a message: framing follows the byte count only.
   ASSERT_TRUE( pty.write( stream.substr( 0, 10 ) ) );
   ASSERT_TRUE( pty.write( stream.substr( 10 ) ) );
   ASSERT_TRUE( r->waitForBytes( 51 ) );
   EXPECT_TRUE( r->hasUnreadData() );
   // Only the newest whole message comes back, and the older ones are purged with it.
   EXPECT_EQ( r->getLatestMessagePurgingOldData(), third );
   EXPECT_FALSE( r->hasUnreadData() );
   EXPECT_EQ( r->getLatestMessagePurgingOldData(), "" );

   // An incomplete message waits for the rest of its 17 bytes.
   const std::string next = ssd120( ' ', "12345", ' ', "07" );
   ASSERT_TRUE( pty.write( next.substr( 0, 16 ) ) );
   ASSERT_TRUE( pty.write( next.substr( 16 ) ) );
   // The count runs on from the earlier 51: 51 + 17 = 68.
   ASSERT_TRUE( r->waitForBytes( 68 ) );
   EXPECT_EQ( r->getLatestMessagePurgingOldData(), next );
}

TEST( NyraSerialPortSSD120AltitudeDigitizer, AStreamJoinedMidMessageStaysShifted )
{
   auto r = ReaderProbe< NyraSerialPortSSD120AltitudeDigitizer >::make();
   const std::string msg = ssd120( '-', "00100", '-', "25" );
   // 12 tail bytes, a whole message and 5 head bytes make 34 bytes, read as two 17-byte frames
   // that each start at offset 5 of a message.
   r->inject( msg.substr( 5 ) + msg + msg.substr( 0, 5 ) );
   const std::string latest = r->getLatestMessagePurgingOldData();
   EXPECT_EQ( latest, msg.substr( 5 ) + msg.substr( 0, 5 ) );
   float alt = 1, temp = 1;
   NyraSerialPortSSD120AltitudeDigitizer::decodeMessage( latest, alt, temp );
   // Decoding the shifted frame reads other bytes as the altitude, so the -100 of the message is
   // lost.
   EXPECT_NE( alt, -100.0f );
}

TEST( NyraSerialPortSSD120AltitudeDigitizer, DecodesAltitudeAndTemperature )
{
   struct Case
   {
      std::string message;
      float altitude, temperature;
   };
   // "ABCD-001" has the sign at offset 4 and "001" after it, giving -1; the temperature bytes are
   // absent and read as 0.
   const Case cases[] = {
      { ssd120( '-', "00100", '-', "25" ), -100, -25 },
      { ssd120( '+', "00100", ' ', "25" ), 100, 25 },
      { ssd120( '0', "12345", '0', "07" ), 12345, 7 },
      { ssd120( ' ', "  42 ", ' ', " 3" ), 42, 3 },     // leading blanks skipped
      { ssd120( ' ', "12.5x", ' ', "1x" ), 12.5f, 1 },  // reading stops at the first non-number
      { ssd120( '-', "abcde", '-', "zz" ), 0, 0 },      // no number: 0, sign or not
      { ssd120( ' ', "-0012", ' ', "+9" ), -12, 9 },    // the number's own sign
      { "ABCD-001", -1, 0 },                            // short message: missing bytes read as no number
      { "", 0, 0 },
   };
   for( const Case& c : cases )
   {
      // 99 in both outputs shows whether decodeMessage writes each one even when it finds no
      // number.
      float alt = 99, temp = 99;
      NyraSerialPortSSD120AltitudeDigitizer::decodeMessage( c.message, alt, temp );
      EXPECT_FLOAT_EQ( alt, c.altitude ) << c.message;
      EXPECT_FLOAT_EQ( temp, c.temperature ) << c.message;
   }
}

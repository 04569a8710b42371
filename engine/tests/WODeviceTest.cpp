// The device world objects on pseudo-terminals: the SSD120 altitude digitizer
// and the binary ADS-B receiver, polled once per frame through onUpdateWO.
#include <algorithm>
#include <memory>
#include <string>

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "NyraADSBComMsg.h"
#include "NyraSerialPortADSBComBinary.h"
#include "NyraSerialPortSSD120AltitudeDigitizer.h"
#include "NyraSerialTestUtil.h"
#include "WOADSBCom.h"
#include "WOSSD120AltitudeDigitizer.h"

using namespace Nyra;
using NyraTest::PtyPair;
using NyraTest::ReaderProbe;
using ::testing::HasSubstr;

namespace
{

// Names no device, so every open of it fails; the tests use it wherever a port must stay closed,
// including as the base port of the probed altimeter below.
const char* const MISSING_DEVICE = "/nonexistent/ttyNYRA0";

// 17 bytes: altitude sign at 4, altitude at 5 to 9, temperature sign at 11, temperature at 12 and 13.
std::string ssd120( char altSign, const std::string& alt5, char tempSign, const std::string& temp2 )
{
   // Example: ssd120( '-', "00100", '-', "25" ) gives "ABCD-00100x-25xyz", 4 + 1 + 5 + 1 + 1 + 2 +
   // 3 = 17 bytes, so three messages make the 51 bytes awaited below.
   return std::string( "ABCD" ) + altSign + alt5 + "x" + tempSign + temp2 + "xyz";
}

std::string binaryForm( const NyraADSBComMsg& m )
{
   testing::internal::CaptureStdout(); // the length notice
   // The unique_ptr< char[] > takes the returned array and frees it with delete[] when the
   // function returns.
   std::unique_ptr< char[] > bytes( m.toBinaryArrayBigEndian() );
   testing::internal::GetCapturedStdout();
   // Built from a pointer and a length, so zero bytes inside the message are kept instead of
   // ending the string.
   return std::string( bytes.get(), NyraADSBComMsg::BINARY_MSG_LEN_BYTES );
}

// Counts occurrences that do not overlap, because each search resumes after the previous match:
// count( "aaaa", "aa" ) is 2.
size_t count( const std::string& text, const std::string& part )
{
   size_t n = 0;
   for( size_t at = text.find( part ); at != std::string::npos; at = text.find( part, at + part.size() ) )
      ++n;
   return n;
}

// Formatted: GCC 12 reports a false array-bounds fault for the concatenation.
std::string adsbFailureText()
{
   return fmt::format( "Failed to connect to ADSB Receiver COM PORT at '{:s}'...\n", MISSING_DEVICE );
}

// Runs exactly one frame and returns all it printed, so an empty result means that frame had
// nothing new to report.
std::string printedByUpdate( WO& wo )
{
   testing::internal::CaptureStdout();
   wo.onUpdateWO();
   return testing::internal::GetCapturedStdout();
}

// The altitude object with a probing reader on the device, so that a test
// can wait until bytes have arrived before it polls.
class SSD120WithProbe : public WOSSD120AltitudeDigitizer
{
public:
   // The base is built on the missing path, and the probe opened on the pseudo-terminal then
   // replaces its reader; onCreate runs last so that it sees the probe as the reader.
   explicit SSD120WithProbe( const std::string& device ) : WOSSD120AltitudeDigitizer( MISSING_DEVICE )
   {
      auto r = ReaderProbe< NyraSerialPortSSD120AltitudeDigitizer >::make();
      opened = NyraTest::openAt1200( *r, device );
      probe = r.get();
      // release hands the reader to the base's altimeterReader field; probe stays a non-owning
      // pointer used only to wait for bytes.
      altimeterReader = r.release();
      onCreate();
   }
   ReaderProbe< NyraSerialPortSSD120AltitudeDigitizer >* probe = nullptr;
   bool opened = false;
};

class ADSBWithProbe : public WOADSBCom
{
public:
   // Unlike the altimeter variant, this constructor calls no onCreate; it only swaps in a probing
   // reader opened on the pseudo-terminal.
   explicit ADSBWithProbe( const std::string& device )
   {
      auto r = ReaderProbe< NyraSerialPortADSBComBinary >::make();
      opened = NyraTest::openAt1200( *r, device );
      probe = r.get();
      adsbReader = r.release();
   }
   ReaderProbe< NyraSerialPortADSBComBinary >* probe = nullptr;
   bool opened = false;
};

} // namespace

TEST( WOSSD120AltitudeDigitizer, DecodesCorrectsAndPrintsTheNewestMessage )
{
   PtyPair pty;
   ASSERT_TRUE( pty.ok() );
   std::unique_ptr< WOSSD120AltitudeDigitizer > wo( WOSSD120AltitudeDigitizer::New( pty.deviceName() ) );
   EXPECT_TRUE( wo->isConnectedToAltimeter() );
   ASSERT_TRUE( wo->getModel() ) << "a model that draws nothing";
   EXPECT_EQ( wo->getGroundPressure(), 29.91f );
   EXPECT_EQ( printedByUpdate( *wo ), "" ) << "nothing arrived yet";

   ASSERT_TRUE( pty.write( ssd120( '-', "00100", '-', "25" ) ) );
   testing::internal::CaptureStdout();
   // The capture spans every poll, so the single expected line shows that frames without a new
   // message print nothing.
   const bool arrived = NyraTest::waitUntil( [&] {
      wo->onUpdateWO();
      return wo->getTemperature() == -25.0f;
   } );
   const std::string out = testing::internal::GetCapturedStdout();
   ASSERT_TRUE( arrived );
   EXPECT_EQ( out, "*alt is -101, temp is -25*\n" );
   // The reading is corrected by 100 per unit of difference between the set ground pressure and
   // the default; here -100 plus about -1.00002 gives -101.00002, printed as -101.
   const float expected = -100.0f + 100.0f * ( 29.91f - WOSSD120AltitudeDigitizer::DEFAULT_GROUND_PRESSURE );
   EXPECT_EQ( wo->getAltitude(), expected );
   EXPECT_NEAR( wo->getAltitude(), -101.00002, 1e-4 );
   EXPECT_EQ( wo->getTemperature(), -25.0f );
}

TEST( WOSSD120AltitudeDigitizer, SeveralMessagesBetweenFramesGiveOnlyTheNewest )
{
   PtyPair pty;
   ASSERT_TRUE( pty.ok() );
   testing::internal::CaptureStdout();
   SSD120WithProbe wo( pty.deviceName() );
   testing::internal::GetCapturedStdout();
   ASSERT_TRUE( wo.opened );
   // A blank altitude sign reads as positive: the newest message gives 1234, which the same
   // pressure correction prints as 1233.
   ASSERT_TRUE( pty.write( ssd120( '+', "00001", '+', "01" ) + ssd120( '+', "00002", '+', "02" ) +
                           ssd120( ' ', "01234", '-', "07" ) ) );
   // 51 bytes are the three 17-byte messages, so all of them are in the reader before the single
   // poll that must keep only the newest.
   ASSERT_TRUE( wo.probe->waitForBytes( 51 ) );
   EXPECT_EQ( printedByUpdate( wo ), "*alt is 1233, temp is -7*\n" );
   EXPECT_EQ( wo.getTemperature(), -7.0f );
   // The messages were consumed by the previous frame, so a second frame reports nothing.
   EXPECT_EQ( printedByUpdate( wo ), "" );
}

TEST( WODevices, PortsThatCannotOpenAreReportedAndTheObjectsStayQuiet )
{
   testing::internal::CaptureStdout();
   // Both creations must still return objects although their ports cannot open; the failures only
   // go to stdout.
   std::unique_ptr< WOSSD120AltitudeDigitizer > altimeter( WOSSD120AltitudeDigitizer::New( MISSING_DEVICE ) );
   std::unique_ptr< WOADSBCom > adsb( WOADSBCom::New( MISSING_DEVICE ) );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( "ERROR: Failed to connect to SSD 120 Altitude Digitizer, is com already in use?\n"
                                "Are you attempting to connect to the correct COM port?...\n" ) );
   EXPECT_THAT( out, HasSubstr( adsbFailureText() ) );
   EXPECT_FALSE( altimeter->isConnectedToAltimeter() );
   EXPECT_FALSE( adsb->isConnected() );
   EXPECT_TRUE( altimeter->getModel() );
   EXPECT_TRUE( adsb->getModel() );
   // Objects with no port still update without printing anything.
   EXPECT_EQ( printedByUpdate( *altimeter ) + printedByUpdate( *adsb ), "" );
}

TEST( WOADSBCom, KeepsTheLastValidRecordAndNotesItOncePerFrame )
{
   PtyPair pty;
   ASSERT_TRUE( pty.ok() );
   ADSBWithProbe wo( pty.deviceName() );
   ASSERT_TRUE( wo.opened );
   const NyraADSBComMsg first( 1, 2, 3 ), last( 47.5, -122.25, 1500.5f );
   // A valid message for other coordinates, altered on the next line so that its checksum no
   // longer matches.
   std::string corrupt = binaryForm( NyraADSBComMsg( 9, 9, 9 ) );
   corrupt[24] ^= 1; // checksum fails
   // Valid, four junk bytes, valid, corrupt: the reader must skip the junk and the corrupt record
   // and keep last.
   const std::string stream = binaryForm( first ) + "junk" + binaryForm( last ) + corrupt;
   ASSERT_TRUE( pty.write( stream ) );
   // Waits for every byte, so one poll sees the whole stream.
   ASSERT_TRUE( wo.probe->waitForBytes( stream.size() ) );
   const std::string out = printedByUpdate( wo );
   // Two valid records arrived, yet one frame notes only one.
   EXPECT_EQ( count( out, " rxADSB " ), 1u ) << out;
   const NyraADSBComMsg got = wo.getLatestADSBMessage();
   EXPECT_EQ( got.lat, last.lat );
   EXPECT_EQ( got.lng, last.lng );
   EXPECT_EQ( got.elevation, last.elevation );
   EXPECT_EQ( count( printedByUpdate( wo ), " rxADSB " ), 0u );
}

TEST( WOADSBCom, OpensItsPortThroughNewAndReceives )
{
   PtyPair pty;
   ASSERT_TRUE( pty.ok() );
   testing::internal::CaptureStdout();
   // New opens the named port itself and prints the success line, unlike the probed object above.
   std::unique_ptr< WOADSBCom > wo( WOADSBCom::New( pty.deviceName() ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "Successfully connected to ADSB Receiver COM PORT at '" + pty.deviceName() + "'...\n" );
   EXPECT_TRUE( wo->isConnected() );
   const NyraADSBComMsg m( -33.5, 151.25, 12.5f );
   ASSERT_TRUE( pty.write( binaryForm( m ) ) );
   testing::internal::CaptureStdout();
   // The capture covers every poll, so exactly one note proves that polls without data print none.
   const bool arrived = NyraTest::waitUntil( [&] {
      wo->onUpdateWO();
      return wo->getLatestADSBMessage().lat == m.lat;
   } );
   const std::string out = testing::internal::GetCapturedStdout();
   ASSERT_TRUE( arrived );
   EXPECT_EQ( count( out, " rxADSB " ), 1u ) << out;
   EXPECT_EQ( wo->getLatestADSBMessage().lat, m.lat );
   EXPECT_EQ( wo->getLatestADSBMessage().elevation, m.elevation );
}

TEST( WOADSBCom, ThreePortCreationIsNotBuiltAndReturnsWithoutAReader )
{
   testing::internal::CaptureStdout();
   std::unique_ptr< WOADSBCom > wo( WOADSBCom::New( MISSING_DEVICE ) );
   testing::internal::GetCapturedStdout();
   testing::internal::CaptureStdout();
   // The three-port creation only prints its notice; the object stays without a connection and its
   // update prints nothing.
   wo->onCreate( "gps", "alt", "radio" );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "NOT YET DONE - WOADSBCom::onCreate( const std::string& gpsCOMPort, const std::string& altimeterCOMPort, "
              "const std::string& radioTXCOMPort )...\n" );
   EXPECT_FALSE( wo->isConnected() );
   EXPECT_EQ( printedByUpdate( *wo ), "" );
}

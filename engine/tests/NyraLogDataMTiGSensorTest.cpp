// MTi-G sensor logs: the optional groups with their throttled notices, the
// write/read round trip through files, and the reader's errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "NyraLogDataMTiGSensor.h"
#include "NyraTestUtil.h"

using namespace Nyra;

namespace
{

using Log = std::vector< NyraLogDataMTiGSensor* >;

// Owns a list returned by fromFile with its records.
struct OwnedLog
{
   // Takes ownership of the list and deletes each record in it; a null list is allowed.
   explicit OwnedLog( Log* l ) : log( l ) {}
   ~OwnedLog()
   {
      if( log )
         for( auto* d : *log )
            delete d;
   }
   std::unique_ptr< Log > log;
};

// 14 required values: latitude, longitude and altitude, the nine entries of an identity 3x3
// matrix, then the two values returned by getAltAndTemperature (99.5 and 21.5).
const std::string REQUIRED14 = "45.5 -122.25 100.5 1 0 0 0 1 0 0 0 1 99.5 21.5";
// HEAD17 adds the three head-aircraft values; ALL23 then adds the SDL stamp 1000, the GPS stamps 1
// to 4 and the UDP sequence 77.
const std::string HEAD17 = REQUIRED14 + " 1.5 2.5 3.5";
const std::string ALL23 = HEAD17 + " 1000 1 2 3 4 77";

std::string readOne( const std::string& text, std::unique_ptr< NyraLogDataMTiGSensor >& out )
{
   // Parses one datum from text into out and returns what the reader printed.
   std::istringstream in( text );
   testing::internal::CaptureStdout();
   out.reset( NyraLogDataMTiGSensor::fromStreamOneDatum( in ) );
   return testing::internal::GetCapturedStdout();
}

void writeFile( const std::string& path, const std::string& text )
{
   // Written in binary mode, so the bytes land in the file exactly as given.
   std::ofstream( path, std::ios::binary ) << text;
}

} // namespace

TEST( NyraLogDataMTiGSensor, OptionalGroupsAndTheirNotices )
{
   std::unique_ptr< NyraLogDataMTiGSensor > d;
   const std::string head = "NyraLogDataMTiGSensor - datum contains no head aircraft attributes, defaulting them to zero...\n";
   const std::string sdl = "NyraLogDataMTiGSensor - datum contains no SDL Time Stamp defaulting it to zero...\n";

   // A datum without the head group gets zeros and prints the notice with a count of 0.
   EXPECT_EQ( readOne( REQUIRED14 + "\n", d ), head + "This has occurred on at least 0 datums...\n" );
   ASSERT_TRUE( d );
   double lla[3];
   d->getLLA( lla );
   EXPECT_EQ( lla[0], 45.5 );
   EXPECT_EQ( lla[1], -122.25 );
   float alt[2];
   d->getAltAndTemperature( alt );
   EXPECT_EQ( alt[0], 99.5f );
   EXPECT_EQ( alt[1], 21.5f );
   EXPECT_EQ( d->headAircraft1, 0 );
   EXPECT_EQ( d->udpSequenceNumber, 0u );
   EXPECT_EQ( readOne( REQUIRED14 + "\n", d ), "" ); // next notice at the count 10000
   ASSERT_TRUE( d );
   // A datum cut at the end of the stream is still read, its optional groups zeroed.
   EXPECT_EQ( readOne( REQUIRED14, d ), "" );        // end of input: the group is missing too
   ASSERT_TRUE( d );

   // With the head group present but nothing after it, the SDL notice appears, and the GPS stamps
   // and UDP number stay zero.
   EXPECT_EQ( readOne( HEAD17 + "\n", d ), sdl + "This has occurred on at least 0 datums...\n" );
   ASSERT_TRUE( d );
   EXPECT_EQ( d->headAircraft1, 1.5 );
   EXPECT_EQ( d->headAircraft3, 3.5f );
   EXPECT_EQ( d->gpsTimeStamps[3], 0u );
   EXPECT_EQ( d->udpSequenceNumber, 0u );

   EXPECT_EQ( readOne( ALL23 + "\n", d ), "" );
   ASSERT_TRUE( d );
   EXPECT_EQ( d->sdlTimeStamp, 1000u );
   EXPECT_EQ( d->gpsTimeStamps[0], 1u );
   EXPECT_EQ( d->gpsTimeStamps[3], 4u );
   EXPECT_EQ( d->udpSequenceNumber, 77u );

   // A blank before the line break: the group is read from the next line.
   std::istringstream in( REQUIRED14 + " \n" + ALL23 + "\n" );
   testing::internal::CaptureStdout();
   std::unique_ptr< NyraLogDataMTiGSensor > first( NyraLogDataMTiGSensor::fromStreamOneDatum( in ) );
   testing::internal::GetCapturedStdout();
   ASSERT_TRUE( first );
   EXPECT_EQ( first->headAircraft1, 45.5 );
   EXPECT_EQ( first->headAircraft2, -122.25 );
}

TEST( NyraLogDataMTiGSensor, NoticeEveryTenThousandMisses )
{
   std::string text;
   // 10001 records, all without the head group.
   for( int i = 0; i < 10001; ++i )
      text += REQUIRED14 + "\n";
   std::istringstream in( text );
   testing::internal::CaptureStdout();
   for( int i = 0; i < 10001; ++i )
      delete NyraLogDataMTiGSensor::fromStreamOneDatum( in );
   const std::string out = testing::internal::GetCapturedStdout();
   // The notice is printed at the counts 0 and 10000 but not at 1.
   EXPECT_NE( out.find( "at least 0 datums" ), std::string::npos );
   EXPECT_NE( out.find( "at least 10000 datums" ), std::string::npos );
   EXPECT_EQ( out.find( "at least 1 datums" ), std::string::npos );
}

TEST( NyraLogDataMTiGSensor, FileRoundTripAppendsAndNormalisesTheMatrix )
{
   NyraTest::ScopedTempDir tmp;
   float dcm[16];
   // Fills the 16 entries with 0.1 to 1.6, so entries outside the 3x3 part are non-zero before
   // writing.
   for( int i = 0; i < 16; ++i )
      dcm[i] = 0.1f * static_cast< float >( i + 1 );
   NyraLogDataMTiGSensor a( VectorD( 45.123456789012, -122.5, 1234.5 ), dcm, 99.25f, -3.5f, 1.25, 2.125, 3.75f, 4000000000u,
                            1, 2, 3, 4, 5 );
   // A default record except for a tiny latitude, which is written in scientific form.
   NyraLogDataMTiGSensor b;
   b.lla = VectorD( 1e-9, 2, 3 );
   Log first{ &a }, second{ &b, &a };
   const std::string path = tmp.file( "log.txt" );
   ASSERT_TRUE( NyraLogDataMTiGSensor::toFile( &first, path ) );
   // Writing the second list to the same path appends, so the file holds a, b, a.
   ASSERT_TRUE( NyraLogDataMTiGSensor::toFile( &second, path ) );

   testing::internal::CaptureStdout();
   OwnedLog read( NyraLogDataMTiGSensor::fromFile( path ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
   ASSERT_TRUE( read.log );
   ASSERT_EQ( read.log->size(), 3u );
   const NyraLogDataMTiGSensor* expected[] = { &a, &b, &a };
   for( size_t i = 0; i < 3; ++i )
   {
      const NyraLogDataMTiGSensor& r = *( *read.log )[i];
      const NyraLogDataMTiGSensor& e = *expected[i];
      EXPECT_NEAR( r.lla.x, e.lla.x, 1e-12 );
      EXPECT_EQ( r.lla.y, e.lla.y );
      // The nine 3x3 entries survive; the rest read back as 0, with a 1 in the last corner.
      for( int k : { 0, 1, 2, 4, 5, 6, 8, 9, 10 } )
         EXPECT_EQ( r.dcm[k], e.dcm[k] ) << k;
      for( int k : { 3, 7, 11, 12, 13, 14 } )
         EXPECT_EQ( r.dcm[k], 0.0f ) << k;
      EXPECT_EQ( r.dcm[15], 1.0f );
      EXPECT_EQ( r.altitude, e.altitude );
      EXPECT_EQ( r.headAircraft2, e.headAircraft2 );
      EXPECT_EQ( r.sdlTimeStamp, e.sdlTimeStamp );
      EXPECT_EQ( r.gpsTimeStamps[2], e.gpsTimeStamps[2] );
      EXPECT_EQ( r.udpSequenceNumber, e.udpSequenceNumber );
   }
   float out[16];
   ( *read.log )[0]->getDCMMatrix( out );
   EXPECT_EQ( out[4], dcm[4] );

   std::ostringstream os;
   NyraLogDataMTiGSensor::toStreamOneDatum( &b, os );
   // b's line: latitude as 1e-09, the identity matrix, then zeros for every other field.
   EXPECT_EQ( os.str(), "1e-09 2 3 1 0 0 0 1 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0\n" );
}

TEST( NyraLogDataMTiGSensor, ReaderErrors )
{
   NyraTest::ScopedTempDir tmp;
   // A missing file gives a null list and is not created by the attempt.
   EXPECT_EQ( NyraLogDataMTiGSensor::fromFile( tmp.file( "missing.txt" ) ), nullptr );
   EXPECT_FALSE( std::filesystem::exists( tmp.file( "missing.txt" ) ) );

   testing::internal::CaptureStdout();
   // Writing to a folder that does not exist fails and prints the path.
   EXPECT_FALSE( NyraLogDataMTiGSensor::toFile( nullptr, tmp.file( "no/such/dir/log.txt" ) ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "ERROR: NyraLogDataMTiGSensor toFile... Failed to open file '" + tmp.file( "no/such/dir/log.txt" ) + "'...\n" );

   struct Case
   {
      const char* name;
      std::string text;
      size_t records;
      size_t cutShortLines, notANumberLines;
   };
   // Per case: how many records are read, and whether the cut-short and not-a-number messages must
   // appear.
   const Case cases[] = {
      { "ends within the required values", ALL23 + "\n1 2 3 4 5 6 7 8 9 10 11 12 13", 1, 1, 0 },
      { "ends within the head aircraft doubles", ALL23 + "\n" + REQUIRED14 + " 1.5", 1, 1, 0 },
      { "not a number stops reading", ALL23 + "\n1 2 x 4\n" + ALL23 + "\n", 1, 0, 1 },
      { "not a number in an optional group", ALL23 + "\n" + REQUIRED14 + " abc\n" + ALL23 + "\n", 1, 0, 1 },
      { "a 0x02 byte ends the log", ALL23 + "\n\x02" + ALL23 + "\n", 1, 0, 0 },
      { "blank lines and trailing white space", "\n\n" + ALL23 + "\n\n  " + ALL23 + "  \n\n", 2, 0, 0 },
      { "empty", "", 0, 0, 0 },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      const std::string path = tmp.file( "case.txt" );
      writeFile( path, c.text );
      testing::internal::CaptureStdout();
      OwnedLog read( NyraLogDataMTiGSensor::fromFile( path ) );
      const std::string out = testing::internal::GetCapturedStdout();
      ASSERT_TRUE( read.log );
      EXPECT_EQ( read.log->size(), c.records );
      // A record cut short prints this message and reading goes on.
      const std::string cut = "ERROR: ThisClassType... Couldn't parse datum from file... Continuing with next datum...\n";
      EXPECT_EQ( out.find( cut ) != std::string::npos, c.cutShortLines > 0 ) << out;
      // A value that is not a number prints a message containing "reading stops", and the records
      // after it are not read.
      EXPECT_EQ( out.find( "reading stops" ) != std::string::npos, c.notANumberLines > 0 ) << out;
   }
}

TEST( NyraLogDataMTiGSensor, FromFileOpensReadOnly )
{
   NyraTest::ScopedTempDir tmp;
   const std::string path = tmp.file( "readonly.txt" );
   writeFile( path, ALL23 + "\n" );
   // The file is made readable by everyone and writable by no one.
   std::filesystem::permissions( path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                          std::filesystem::perms::others_read );
   // The folders must be searchable by the unprivileged user the check runs as.
   for( auto p = tmp.path(); p != p.root_path(); p = p.parent_path() )
      if( p.string().rfind( "/tmp/nyra-test-", 0 ) == 0 )
         std::filesystem::permissions( p, std::filesystem::perms::others_exec | std::filesystem::perms::group_exec,
                                       std::filesystem::perm_options::add );
   // Run as a user that may not write the file (root may write anything).
   EXPECT_EXIT(
      {
         if( ::geteuid() == 0 && ::setuid( 65534 ) != 0 )
            std::_Exit( 3 );
         std::unique_ptr< Log > log( NyraLogDataMTiGSensor::fromFile( path ) );
         std::_Exit( log && log->size() == 1 ? 0 : 1 );
      },
      testing::ExitedWithCode( 0 ), "" );
}

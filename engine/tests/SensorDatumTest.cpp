// Sensor records: the UTC time text, the record's text form, reading it back
// with ParseError for bad input, and the Expected type the readers return.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <unistd.h>

#include <date/date.h>
#include <date/tz.h>

#include "NetMessengerStreamBuffer.h"
#include "NyraExpected.h"
#include "SensorDatum.h"
#include "SensorDatumConcept.h"

using namespace Nyra;
using namespace std::chrono_literals;
using UTCTime = SensorDatum_Example::UTCTime;

namespace
{

// Converts a system-clock time to date's UTC clock, whose count since the epoch also includes the
// leap seconds inserted before that instant; the records hold times on this clock.
UTCTime utc( date::sys_time< std::chrono::nanoseconds > t )
{
   return date::clock_cast< date::utc_clock >( t );
}

// 2023-04-18 15:01:14.210453500 UTC
UTCTime sampleTime()
{
   using namespace date;
   return utc( sys_days{ 2023_y / April / 18 } + 15h + 1min + 14s + 210453500ns );
}

// The text form of sampleTime(), with nine digits of nanoseconds. Its 34 characters plus the NUL
// give the 35 bytes that the binary test expects in front of the numbers.
const std::string SAMPLE_TIME_TEXT = "2023.Apr.18_15.01.14.210453500.UTC";

// Compares each field exactly with float ==, so a round trip passes only if the writer's digits
// read back to the same floats.
bool sameDatum( const SensorDatum_Example& a, const SensorDatum_Example& b )
{
   return a.timeUTC == b.timeUTC && a.position.x == b.position.x && a.position.y == b.position.y &&
          a.position.z == b.position.z && a.orientation.a == b.orientation.a && a.orientation.b == b.orientation.b &&
          a.orientation.c == b.orientation.c && a.orientation.d == b.orientation.d;
}

} // namespace

TEST( SensorDatum, UTCTimeText )
{
   EXPECT_EQ( toStringUTC( sampleTime() ), SAMPLE_TIME_TEXT );
   EXPECT_EQ( toStringUTC( date::sys_time< std::chrono::nanoseconds >{} ), "1970.Jan.01_00.00.00.000000000.UTC" );
   // Across the leap second at the end of 2016 the UTC clock counts 27 s more than the system clock.
   using namespace date;
   const auto after = sys_days{ 2017_y / January / 1 } + 0ns;
   EXPECT_EQ( toStringUTC( utc( after ) ), "2017.Jan.01_00.00.00.000000000.UTC" );
   EXPECT_EQ( utc( after ).time_since_epoch() - after.time_since_epoch(), 27s );

   struct Case
   {
      std::string text;
      UTCTime expected;
   };
   // A shorter fraction is read as the leading digits: .2104535 s is 210453500 ns. Text that is
   // not a time gives the epoch rather than a failure.
   const Case cases[] = {
      { SAMPLE_TIME_TEXT, sampleTime() },
      { "2023.Apr.18_15.01.14.2104535.UTC", sampleTime() }, // fewer digits of the fraction
      { "not-a-time", utc( {} ) },                          // the epoch
      { "2023-04-18T15:01:14Z", utc( {} ) },
   };
   for( const Case& c : cases )
   {
      // The trailing " next" checks that the reader takes only the time word and leaves the stream
      // at the following word.
      std::istringstream in( c.text + " next" );
      EXPECT_EQ( fromStringUTC< date::utc_clock >( in ), c.expected ) << c.text;
      EXPECT_TRUE( in.good() ) << c.text; // a failed parse leaves the outer stream alone
      std::string rest;
      in >> rest;
      EXPECT_EQ( rest, "next" );
   }
}

TEST( SensorDatum_Example, WritesOneRecordLine )
{
   const SensorDatum_Example d( sampleTime(), Vector( 1, 2, 3 ), QuatT< float >( 1, 0, 0, 0 ) );
   std::ostringstream os;
   EXPECT_TRUE( d.toStreamOneDatum( os ) );
   EXPECT_EQ( os.str(), SAMPLE_TIME_TEXT + "\t1\t2\t3\t1\t0\t0\t0\n" );
   // The writer leaves precision 15 on the caller's stream. That is why 0.1f below prints as
   // 0.100000001490116: the float nearest 0.1 is not exact, and 15 significant digits show it.
   EXPECT_EQ( os.precision(), 15 );

   std::ostringstream tenth;
   SensorDatum_Example( sampleTime(), Vector( 0.1f, -2.5f, 1e-7f ), QuatT< float >( 0, 0, 0, 0 ) ).toStreamOneDatum( tenth );
   EXPECT_EQ( tenth.str(), SAMPLE_TIME_TEXT + "\t0.100000001490116\t-2.5\t1.0000000116861e-07\t0\t0\t0\t0\n" );

   // The example time in the header has seven digits of fraction, a form the reader accepts, as
   // UTCTimeText shows.
   EXPECT_EQ( SensorDatum_Example::getHeaderDescribingData(),
              "#time(\"2023.Apr.18_15.01.14.2104535.UTC\")  PosX(m) PosY(m) PosZ(m) quat(a,x,y,z)" );
   const SensorDatum_Example def;
   EXPECT_EQ( def.timeUTC.time_since_epoch().count(), 0 );
   // A default record is zero in every field, the quaternion's a included.
   EXPECT_EQ( def.orientation.a, 0.0f ); // all zeros, not the identity
}

TEST( SensorDatum_Example, ReadsRecordsBackAndReportsBadOnes )
{
   const SensorDatum_Example d1( sampleTime(), Vector( 0.1f, -2.5f, 1e7f ), QuatT< float >( 0.5f, -0.5f, 0.25f, 1 ) );
   const SensorDatum_Example d2( sampleTime() + 1500ms, Vector( 4, 5, 6 ), QuatT< float >( 1, 0, 0, 0 ) );
   std::stringstream log;
   log << SensorDatum_Example::getHeaderDescribingData() << "\n";
   d1.toStreamOneDatum( log );
   d2.toStreamOneDatum( log );

   // Read as a record, the header fails with code -1 because the words after its time word are not
   // numbers.
   auto header = SensorDatum_Example::fromStreamOneDatum( log ); // not skipped: an error
   ASSERT_FALSE( header );
   EXPECT_EQ( header.error().code, -1 );
   std::string rest;
   // The failed read leaves the stream usable, so getline can drop the rest of the header and the
   // next read starts at d1.
   std::getline( log, rest ); // the caller skips the rest of the header line
   auto r1 = SensorDatum_Example::fromStreamOneDatum( log );
   ASSERT_TRUE( r1.has_value() ) << r1.error();
   EXPECT_TRUE( sameDatum( *r1, d1 ) );
   auto r2 = SensorDatum_Example::fromStreamOneDatum( log );
   ASSERT_TRUE( r2 );
   EXPECT_TRUE( sameDatum( r2.value(), d2 ) );
   // At the end of the log there is no record, so the result is false.
   EXPECT_FALSE( SensorDatum_Example::fromStreamOneDatum( log ) ); // end of the log

   struct Case
   {
      std::string text;
      bool ok;
   };
   // A trailing newline is optional, and a bad time word alone is no error. A missing seventh
   // number, a non-number or a value beyond float range (1e99) each fail.
   const Case cases[] = {
      { SAMPLE_TIME_TEXT + "\t1\t2\t3\t1\t0\t0\t0\n", true },
      { SAMPLE_TIME_TEXT + "\t1\t2\t3\t1\t0\t0\t0", true }, // end of input right after the last number
      { "garbled-time 1 2 3 1 0 0 0\n", true },              // the epoch
      { SAMPLE_TIME_TEXT + "\t1\t2\t3\t1\t0\t0", false },   // six numbers, then the end
      { SAMPLE_TIME_TEXT + "\t1\t2\tx\t1\t0\t0\t0\n", false },
      { SAMPLE_TIME_TEXT + "\t1\t2\t3\t1\t0\t0\t1e99\n", false }, // out of range for a float
      { "", false },
   };
   for( const Case& c : cases )
   {
      std::istringstream in( c.text );
      auto r = SensorDatum_Example::fromStreamOneDatum( in );
      EXPECT_EQ( r.has_value(), c.ok ) << c.text;
      if( !r )
      {
         // On failure the reader clears the stream's fail state, so the caller can skip the line
         // and go on.
         EXPECT_FALSE( in.fail() ) << "the stream is usable again: " << c.text;
      }
   }
}

TEST( SensorDatum, ParseErrorText )
{
   const std::string line = SAMPLE_TIME_TEXT + "\t1\t2\t3\t1\t0\t0";
   std::istringstream in( line );
   auto r = SensorDatum_Example::fromStreamOneDatum( in );
   ASSERT_FALSE( r );
   const ParseError& e = r.error();
   EXPECT_EQ( e.code, -1 );
   EXPECT_EQ( e.str.rfind( "ParseError: ", 0 ), 0u ) << e.str;
   EXPECT_NE( e.str.find( "SensorDatumConcept.cpp:" ), std::string::npos ) << e.str;
   // The offset is the whole line's length because reading ran to the end. "0 chars" is what the
   // last failed extraction took.
   const std::string tail = " - near input stream offset " + std::to_string( line.size() ) + ", after extracting 0 chars.\n";
   EXPECT_EQ( e.str.substr( e.str.size() - tail.size() ), tail ) << e.str;

   std::ostringstream os;
   os << e;
   // Streaming a ParseError writes its code, a space and then its text.
   EXPECT_EQ( os.str(), "-1 " + e.str );

   std::istringstream good( "1 2" );
   int a = 0, b = 0;
   good >> a >> b; // at the end, no failure
   // Reaching the end without a failed extraction is not an error, so the validator returns
   // nothing.
   EXPECT_FALSE( validateInputStream( good, "here" ) );
   good >> a;
   auto err = validateInputStream( good, "here" );
   ASSERT_TRUE( err );
   // Extracting past the end fails. The report gives offset 3, the text's length, and the
   // validator then restores the stream to good.
   EXPECT_EQ( err->str, "ParseError: here - near input stream offset 3, after extracting 0 chars.\n" );
   EXPECT_TRUE( good.good() );
}

TEST( SensorDatum_Example, ReadsTheBinaryFormAndReportsWhereItRanOut )
{
   // Time text with its NUL (35 bytes), then the seven binary32 values.
   NetMessengerStreamBuffer os( true, 64 );
   // Strings go in with their NUL and floats as four bytes each: 35 + 28 = 63 bytes, within the
   // capacity of 64.
   os << SAMPLE_TIME_TEXT << 1.0f << 2.0f << 3.0f << 1.0f << 0.0f << 0.0f << 0.0f;
   ASSERT_EQ( os.getBufferLen(), 35u + 7 * 4 );
   {
      NetMessengerStreamBuffer is( os.getBuffer(), os.getBufferLen(), false );
      auto r = SensorDatum_Example::fromStreamOneDatum( is );
      ASSERT_TRUE( r ) << r.error();
      EXPECT_TRUE( sameDatum( *r, SensorDatum_Example( sampleTime(), Vector( 1, 2, 3 ), QuatT< float >( 1, 0, 0, 0 ) ) ) );
   }
   {
      // Five numbers only: the sixth and seventh reads fail at the end of the 55 bytes.
      NetMessengerStreamBuffer is( os.getBuffer(), 55, false );
      auto r = SensorDatum_Example::fromStreamOneDatum( is );
      ASSERT_FALSE( r );
      EXPECT_EQ( r.error().code, -1 );
      EXPECT_EQ( r.error().str.rfind( "ParseError: ", 0 ), 0u ) << r.error().str;
      // The buffer's report gives the read position over the length and their ratio: 55 of 55
      // bytes is 1.000000.
      const std::string tail = " - near NetMessengerStreamBuffer stream offset 55 / 55 (1.000000).\n";
      ASSERT_GE( r.error().str.size(), tail.size() );
      EXPECT_EQ( r.error().str.substr( r.error().str.size() - tail.size() ), tail ) << r.error().str;
      // Unlike an istream, this buffer keeps its failure flags after the report.
      EXPECT_FALSE( is.isGood() ); // the buffer's flags stay
   }
   {
      // A time text without its NUL runs into the end: no record, and a word
      // that is no time text alone is no error (it reads as the epoch).
      NetMessengerStreamBuffer is( os.getBuffer(), 20, false );
      // 20 bytes end inside the time text before its NUL, so the time cannot be read.
      EXPECT_FALSE( SensorDatum_Example::fromStreamOneDatum( is ) );
      NetMessengerStreamBuffer junk( true, 64 );
      junk << "nonsense" << 1.0f << 2.0f << 3.0f << 4.0f << 5.0f << 6.0f << 7.0f;
      NetMessengerStreamBuffer in( junk.getBuffer(), junk.getBufferLen(), false );
      auto r = SensorDatum_Example::fromStreamOneDatum( in );
      ASSERT_TRUE( r );
      // The unreadable time word reads as the epoch, and all seven floats still follow; d is the
      // seventh, 7.
      EXPECT_EQ( toStringUTC( r->timeUTC ), "1970.Jan.01_00.00.00.000000000.UTC" );
      EXPECT_EQ( r->orientation.d, 7.0f );
   }
   NetMessengerStreamBuffer empty( nullptr, 0, false );
   EXPECT_FALSE( validateInputStream( empty, "here" ) );
   float f = 0;
   empty >> f;
   auto err = validateInputStream( empty, "here" );
   ASSERT_TRUE( err );
   // An empty buffer reports 0 / 0, and its ratio prints as 0.000000.
   EXPECT_EQ( err->str, "ParseError: here - near NetMessengerStreamBuffer stream offset 0 / 0 (0.000000).\n" );
}

TEST( NyraExpected, HoldsAValueOrAnError )
{
   Expected< std::string, ParseError > v( std::string( "abc" ) );
   EXPECT_TRUE( v.has_value() );
   EXPECT_TRUE( static_cast< bool >( v ) );
   EXPECT_EQ( *v, "abc" );
   EXPECT_EQ( v->size(), 3u );
   EXPECT_EQ( v.value(), "abc" );
   // Moving the value out of an rvalue Expected hands over the string.
   std::string moved = std::move( v ).value();
   EXPECT_EQ( moved, "abc" );

   // Unexpected wraps a ParseError so that it converts into an Expected holding that error.
   const Expected< std::string, ParseError > e = Unexpected( ParseError{ -1, "bad\n" } );
   EXPECT_FALSE( e.has_value() );
   EXPECT_FALSE( e );
   EXPECT_EQ( e.error().str, "bad\n" );
   // The failure message goes to standard output. dup2 points standard output at standard error
   // inside the death test's child, where EXPECT_DEATH matches the regex.
   EXPECT_DEATH( ( ::dup2( STDERR_FILENO, STDOUT_FILENO ), (void)e.value() ), "ERROR: .*value of an Expected that holds an error" );
   using IntOrError = Expected< int, ParseError >;
   // Asking for the error of an Expected that holds a value also ends the process, with its own
   // message.
   EXPECT_DEATH( ( ::dup2( STDERR_FILENO, STDOUT_FILENO ), (void)IntOrError( 1 ).error() ), "error of an Expected that holds a value" );
}

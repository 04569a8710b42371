// GPS and UTC time of the toolbox: the conversions both ways for ptime and time_point,
// the text forms, and a cross-check against the date library's gps_clock.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <date/tz.h>

#include "NyraUtilities.h"

using namespace Nyra;
namespace pt = boost::posix_time;
using std::chrono::system_clock;

namespace
{
const pt::ptime kEpoch( boost::gregorian::date( 1980, 1, 6 ) );

system_clock::time_point chronoEpoch() { return NyraUtilities::getGPS_Epoch_chronoDate(); }
} // namespace

TEST( NyraUtilitiesTime, EpochAndLeapSeconds )
{
   EXPECT_EQ( NyraUtilities::getNUM_GPS_LEAP_SECONDS(), 18u );
   EXPECT_EQ( NyraUtilities::getGPS_Epoch_boostDate(), boost::gregorian::date( 1980, 1, 6 ) );
   EXPECT_EQ( std::chrono::duration_cast< std::chrono::seconds >( chronoEpoch().time_since_epoch() ).count(),
              315964800 );
}

TEST( NyraUtilitiesTime, GPSSecondsRoundTrip )
{
   unsigned int s = 1, us = 1;
   NyraUtilities::nyraConvertPTimeToGPSTime( &kEpoch, s, us );
   EXPECT_EQ( s, 18u );
   EXPECT_EQ( us, 0u );
   pt::ptime back;
   NyraUtilities::nyraConvertGPSTimeToPTime( 18, 0, &back );
   EXPECT_EQ( back, kEpoch );

   const pt::ptime t = kEpoch + pt::hours( 24 * 365 * 40 ) + pt::microseconds( 123456 );
   NyraUtilities::nyraConvertPTimeToGPSTime( &t, s, us );
   EXPECT_EQ( us, 123456u );
   NyraUtilities::nyraConvertGPSTimeToPTime( s, us, &back );
   EXPECT_EQ( back, t );
}

// Counts below the leap seconds name instants just before the epoch, not ones in 2116.
TEST( NyraUtilitiesTime, GPSSecondsBelowLeapSecondsGiveInstantsBeforeEpoch )
{
   pt::ptime t;
   NyraUtilities::nyraConvertGPSTimeToPTime( 0, 0, &t );
   EXPECT_EQ( t, kEpoch - pt::seconds( 18 ) );
   NyraUtilities::nyraConvertGPSTimeToPTime( 17, 500000, &t );
   EXPECT_EQ( t, kEpoch - pt::milliseconds( 500 ) );
}

// Instants just before the epoch split by floor; before epoch - 18 s the counts are 0 and 0.
TEST( NyraUtilitiesTime, PTimeBeforeEpochSplitsByFloorAndWarnsBelowRange )
{
   struct Case
   {
      pt::ptime t;
      unsigned int seconds, micros;
      bool warns;
   } cases[] = {
      { kEpoch - pt::milliseconds( 500 ), 17, 500000, false },
      { kEpoch - pt::seconds( 18 ), 0, 0, false },
      { kEpoch - pt::seconds( 17 ) - pt::microseconds( 1 ), 0, 999999, false },
      { kEpoch - pt::seconds( 18 ) - pt::microseconds( 1 ), 0, 0, true },
      { kEpoch - pt::hours( 24 * 365 ), 0, 0, true },
      { pt::ptime( pt::not_a_date_time ), 0, 0, true },
      { pt::ptime( boost::gregorian::date( 2200, 1, 1 ) ), 0, 0, true }, // past the 32-bit count
   };
   for( const Case& c : cases )
   {
      unsigned int s = 7, us = 7;
      testing::internal::CaptureStdout();
      NyraUtilities::nyraConvertPTimeToGPSTime( &c.t, s, us );
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ( s, c.seconds ) << pt::to_simple_string( c.t );
      EXPECT_EQ( us, c.micros ) << pt::to_simple_string( c.t );
      EXPECT_EQ( out.rfind( "WARNING: ", 0 ) == 0, c.warns ) << out;
   }
}

TEST( NyraUtilitiesTime, WeekAndSecondsBothWays )
{
   // 1980-01-13 00:00:00.5 is week 1, 18.5 s.
   const pt::ptime t1 = kEpoch + pt::hours( 24 * 7 ) + pt::milliseconds( 500 );
   const auto a = NyraUtilities::nyraConvert_PTime_to_GPSWeek_GPSSecond( t1 );
   ASSERT_TRUE( a.has_value() );
   EXPECT_EQ( a->first, 1 );
   EXPECT_DOUBLE_EQ( a->second, 18.5 );
   const auto b = NyraUtilities::nyraConvert_TimePoint_to_GPSWeek_GPSSecond(
      chronoEpoch() + std::chrono::hours( 24 * 7 ) + std::chrono::milliseconds( 500 ) );
   ASSERT_TRUE( b.has_value() );
   EXPECT_EQ( b->first, 1 );
   EXPECT_DOUBLE_EQ( b->second, 18.5 );

   // The UTC week: 604790 s after the epoch is week 0, 604808 s, and back.
   const auto tp = chronoEpoch() + std::chrono::seconds( 604790 );
   const auto c = NyraUtilities::nyraConvert_TimePoint_to_GPSWeek_GPSSecond( tp );
   ASSERT_TRUE( c.has_value() );
   EXPECT_EQ( c->first, 0 );
   EXPECT_DOUBLE_EQ( c->second, 604808.0 );
   EXPECT_EQ( NyraUtilities::nyraConvert_GPSWeek_GPSSecond_toTimePoint( 0, 604808.0 ), tp );
   EXPECT_EQ( NyraUtilities::nyraConvert_GPSWeek_GPSSecond_toPTime( 0, 604808.0 ), kEpoch + pt::seconds( 604790 ) );

   // The fraction is truncated to microseconds, never rounded up.
   EXPECT_EQ( NyraUtilities::nyraConvert_GPSWeek_GPSSecond_toPTime( 0, 18.0000009 ), kEpoch );
   // Seconds beyond one week, or negative, are simply added.
   EXPECT_EQ( NyraUtilities::nyraConvert_GPSWeek_GPSSecond_toPTime( 1, -604800.0 + 18 ), kEpoch );
   EXPECT_EQ( NyraUtilities::nyraConvert_GPSWeek_GPSSecond_toTimePoint( 0, 2 * 604800.0 + 18 ),
              chronoEpoch() + std::chrono::hours( 24 * 14 ) );
}

TEST( NyraUtilitiesTime, BeforeEpochGivesNoWeek )
{
   EXPECT_FALSE(
      NyraUtilities::nyraConvert_TimePoint_to_GPSWeek_GPSSecond( chronoEpoch() - std::chrono::nanoseconds( 1 ) ) );
   EXPECT_FALSE( NyraUtilities::nyraConvert_PTime_to_GPSWeek_GPSSecond( kEpoch - pt::microseconds( 1 ) ) );
   EXPECT_FALSE( NyraUtilities::nyraConvert_PTime_to_GPSWeek_GPSSecond( pt::ptime( pt::not_a_date_time ) ) );
   EXPECT_TRUE( NyraUtilities::nyraConvert_TimePoint_to_GPSWeek_GPSSecond( chronoEpoch() ) );
}

TEST( NyraUtilitiesTime, NonFiniteSecondsGiveInvalidTimeWithWarning )
{
   for( const double s : { std::nan( "" ), std::numeric_limits< double >::infinity(), -HUGE_VAL, 1e300 } )
   {
      testing::internal::CaptureStdout();
      const pt::ptime p = NyraUtilities::nyraConvert_GPSWeek_GPSSecond_toPTime( 100, s );
      const auto tp = NyraUtilities::nyraConvert_GPSWeek_GPSSecond_toTimePoint( 100, s );
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_TRUE( p.is_not_a_date_time() ) << s;
      EXPECT_EQ( tp, system_clock::time_point() ) << s;
      EXPECT_EQ( out.rfind( "WARNING: ", 0 ), 0u ) << out;
   }
   // Past Boost's calendar, and past the clock's 64-bit nanoseconds.
   for( const int week : { 500000, std::numeric_limits< int >::max(), std::numeric_limits< int >::min() } )
   {
      testing::internal::CaptureStdout();
      EXPECT_TRUE( NyraUtilities::nyraConvert_GPSWeek_GPSSecond_toPTime( week, 0 ).is_not_a_date_time() );
      EXPECT_EQ( NyraUtilities::nyraConvert_GPSWeek_GPSSecond_toTimePoint( week, 0 ), system_clock::time_point() );
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ( out.rfind( "WARNING: ", 0 ), 0u ) << out;
      EXPECT_NE( out.find( "\nWARNING: " ), std::string::npos ) << out;
   }
}

// From 2017 on the fixed 18 s equal the leap seconds, so week x 604800 + seconds is the
// GPS count of the date library; earlier instants differ by the leap seconds not yet
// inserted.
TEST( NyraUtilitiesTime, AgreesWithDateGpsClockFrom2017 )
{
   using namespace std::chrono;
   const auto from = date::sys_days( date::year( 2017 ) / 1 / 1 );
   const auto to = date::sys_days( date::year( 2035 ) / 1 / 1 );
   std::mt19937_64 rng( 7 );
   std::uniform_int_distribution< std::int64_t > pick( 0, duration_cast< nanoseconds >( to - from ).count() );
   for( int i = 0; i < 2000; ++i )
   {
      const system_clock::time_point t = from + nanoseconds( pick( rng ) );
      const auto ws = NyraUtilities::nyraConvert_TimePoint_to_GPSWeek_GPSSecond( t );
      ASSERT_TRUE( ws.has_value() );
      const auto gps = date::clock_cast< date::gps_clock >( date::sys_time< nanoseconds >( t.time_since_epoch() ) );
      const double gpsSeconds = duration< double >( gps.time_since_epoch() ).count();
      ASSERT_NEAR( ws->first * 604800.0 + ws->second, gpsSeconds, 1e-6 );
      // And back to the same instant, to the microsecond of the week-second form.
      const auto back = NyraUtilities::nyraConvert_GPSWeek_GPSSecond_toTimePoint( ws->first, ws->second );
      ASSERT_LE( std::abs( duration_cast< nanoseconds >( back - t ).count() ), 1000 );
   }
   // 2000-01-01: 13 leap seconds then, so the fixed 18 s run 5 s ahead of gps_clock.
   const auto t2000 = date::sys_days( date::year( 2000 ) / 1 / 1 );
   const auto ws = NyraUtilities::nyraConvert_TimePoint_to_GPSWeek_GPSSecond( t2000 );
   const auto gps = date::clock_cast< date::gps_clock >( date::sys_seconds( t2000 ) );
   EXPECT_DOUBLE_EQ( ws->first * 604800.0 + ws->second - duration< double >( gps.time_since_epoch() ).count(), 5.0 );
}

TEST( NyraUtilitiesTime, TextForms )
{
   const pt::ptime t( boost::gregorian::date( 2023, 3, 5 ), pt::hours( 14 ) + pt::minutes( 3 ) + pt::seconds( 7 ) +
                                                               pt::milliseconds( 250 ) );
   EXPECT_EQ( NyraUtilities::nyraBoostPTimeToString( &t ), "2023 Mar 05 14:03:07.250000" );
   const pt::ptime nadt( pt::not_a_date_time );
   EXPECT_EQ( NyraUtilities::nyraBoostPTimeToString( &nadt ), "not-a-date-time" );

   const auto tp = NyraUtilities::nyraConvertStringToTimePoint( "2024-01-05 13:07:09.123456789", "%F %T" );
   std::ostringstream os;
   os << tp;
   EXPECT_EQ( os.str(), "2024.Jan.05_13.07.09.123456789.UTC" );
   EXPECT_EQ( NyraUtilities::nyraConvertTimePointToString( tp, "%Y/%m/%d" ), "2024/01/05" );

   // A UTC offset is taken off.
   EXPECT_EQ( NyraUtilities::nyraConvertStringToTimePoint( "2024-01-05 15:07:09 +0200", "%F %T %z" ),
              NyraUtilities::nyraConvertStringToTimePoint( "2024-01-05 13:07:09", "%F %T" ) );
   // Text that does not match gives the zero instant.
   for( const char* bad : { "", "yesterday", "2024-13-45 99:00:00" } )
      EXPECT_EQ( NyraUtilities::nyraConvertStringToTimePoint( bad, "%F %T" ), system_clock::time_point() ) << bad;
}

// The incomplete-frame room of the peer guard: who gets room when, in which
// order, and that room given back or claims taken out of line are not lost.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "NetMessengerLimits.h"

using namespace Nyra;

namespace
{

NetMessengerLimits budgetOf( uint64_t bytes )
{
   NetMessengerLimits limits;
   limits.maxPartialFrameBytes = bytes;
   return limits;
}

} // namespace

TEST( NetMessengerPeerGuard, FrameRoomIsGrantedInTheOrderOfTheClaims )
{
   struct Step
   {
      const char* what;
      bool claim; ///< else release
      char who;
      uint64_t bytes;
      const char* grants; ///< every grant so far, in order
      uint64_t held;
   };
   const std::vector< Step > steps = {
      { "fits: granted at once", true, 'A', 60, "A", 60 },
      { "does not fit: waits", true, 'B', 50, "A", 60 },
      { "fits, but waits behind B", true, 'C', 10, "A", 60 },
      { "room back: B, then C", false, 'A', 0, "ABC", 60 },
      { "above the budget: waits", true, 'D', 150, "ABC", 60 },
      { "waits behind D", true, 'E', 1, "ABC", 60 },
      { "C still holds: D waits", false, 'B', 0, "ABC", 10 },
      { "nobody holds: D alone", false, 'C', 0, "ABCD", 150 },
      { "waits behind E", true, 'F', 5, "ABCD", 150 },
      { "E leaves the line: F waits on D", false, 'E', 0, "ABCD", 150 },
      { "room back: F", false, 'D', 0, "ABCDF", 5 },
      { "all back", false, 'F', 0, "ABCDF", 0 },
      { "twice: nothing", false, 'F', 0, "ABCDF", 0 },
      { "claimed anew", true, 'A', 100, "ABCDFA", 100 },
   };
   NetMessengerPeerGuard guard( budgetOf( 100 ) );
   std::map< char, NetMessengerPeerGuard::FrameClaim > claims;
   std::string grants;
   for( const Step& s : steps )
   {
      SCOPED_TRACE( s.what );
      if( s.claim )
      {
         if( guard.claimFrameRoom( claims[s.who], s.bytes, [&grants, who = s.who] { grants += who; } ) )
            grants += s.who;
      }
      else
         guard.releaseFrameRoom( claims[s.who] );
      EXPECT_EQ( grants, s.grants );
      EXPECT_EQ( guard.frameRoomHeldBytes(), s.held );
   }
}

// Tear-down forgets the claims in line without granting them; room held stays
// held until given back.
TEST( NetMessengerPeerGuard, DroppedClaimsAreNeverGranted )
{
   NetMessengerPeerGuard guard( budgetOf( 100 ) );
   NetMessengerPeerGuard::FrameClaim a, b, c;
   int granted = 0;
   ASSERT_TRUE( guard.claimFrameRoom( a, 80, [&] { ++granted; } ) );
   EXPECT_FALSE( guard.claimFrameRoom( b, 80, [&] { ++granted; } ) );
   EXPECT_FALSE( guard.claimFrameRoom( c, 10, [&] { ++granted; } ) );
   guard.dropWaiting();
   guard.releaseFrameRoom( a );
   EXPECT_EQ( granted, 0 );
   EXPECT_EQ( guard.frameRoomHeldBytes(), 0u );
   guard.releaseFrameRoom( b ); // no longer in line: nothing
   EXPECT_TRUE( guard.claimFrameRoom( b, 80, [&] { ++granted; } ) );
   EXPECT_EQ( guard.frameRoomHeldBytes(), 80u );
}

// Threads claim and give back room at once, the grants coming on the threads
// that give room back: the room held never passes the budget, no claim waits
// for good, and all room comes back.
TEST( NetMessengerPeerGuard, FrameRoomFromManyThreadsStaysWithinTheBudget )
{
   constexpr uint64_t budget = 100;
   NetMessengerPeerGuard guard( budgetOf( budget ) );
   std::atomic< uint64_t > mostHeld = 0;
   std::vector< std::thread > threads;
   for( uint32_t t = 0; t < 4; ++t )
      threads.emplace_back( [&, t] {
         for( uint32_t i = 0; i < 2000; ++i )
         {
            NetMessengerPeerGuard::FrameClaim claim;
            std::atomic< bool > granted = false;
            if( !guard.claimFrameRoom( claim, 30 + ( i * 7 + t * 13 ) % 40, [&granted] { granted = true; } ) )
               while( !granted )
                  std::this_thread::yield();
            uint64_t seen = guard.frameRoomHeldBytes(), most = mostHeld.load();
            while( seen > most && !mostHeld.compare_exchange_weak( most, seen ) )
            {
            }
            guard.releaseFrameRoom( claim );
         }
      } );
   for( auto& t : threads )
      t.join();
   EXPECT_LE( mostHeld.load(), budget );
   EXPECT_EQ( guard.frameRoomHeldBytes(), 0u );
}

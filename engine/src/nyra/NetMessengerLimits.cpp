#include "NetMessengerLimits.h"

#include <algorithm>
#include <limits>
#include <string>

#include <fmt/core.h>

#include "ManagerEnvironmentConfiguration.h"
#include "NyraUtil_string.h"

namespace Nyra
{

namespace
{

// The value of key, registered with its default when absent.
uint64_t limitSetting( const char* key, uint64_t fallback )
{
   const std::string k = key;
   const auto text = ManagerEnvironmentConfiguration::existsVariableValue( k );
   if( !text )
   {
      ManagerEnvironmentConfiguration::registerVariable( k, std::to_string( fallback ) );
      return fallback;
   }
   if( const auto v = toUInt64( *text ) )
      return *v;
   fmt::print( "WARNING: {:s}: Setting '{:s}' holds '{:s}', which is not a number; using its default {:d}...\n",
               NYRA_FILE_LINE_STR, k, std::string( *text ), fallback );
   return fallback;
}

uint32_t limitSetting32( const char* key, uint32_t fallback )
{
   return static_cast< uint32_t >(
      std::min< uint64_t >( limitSetting( key, fallback ), std::numeric_limits< uint32_t >::max() ) );
}

// A cap of 0 is no cap.
uint64_t capSetting( const char* key, uint64_t fallback )
{
   const uint64_t v = limitSetting( key, fallback );
   return v == 0 ? std::numeric_limits< uint64_t >::max() : v;
}

} // namespace

NetMessengerLimits NetMessengerLimits::fromSettings()
{
   const NetMessengerLimits d;
   NetMessengerLimits l;
   l.maxSessions = static_cast< uint32_t >(
      std::min< uint64_t >( capSetting( "NetMaxSessions", d.maxSessions ), std::numeric_limits< uint32_t >::max() ) );
   l.partialFrameTimeoutMs = limitSetting32( "NetPartialFrameTimeoutMs", d.partialFrameTimeoutMs );
   l.idleTimeoutMs = limitSetting32( "NetIdleTimeoutMs", d.idleTimeoutMs );
   l.maxSendQueueBytes = capSetting( "NetMaxSendQueueBytes", d.maxSendQueueBytes );
   l.maxRecvQueueMsgs = capSetting( "NetMaxRecvQueueMsgs", d.maxRecvQueueMsgs );
   l.maxRecvQueueBytes = capSetting( "NetMaxRecvQueueBytes", d.maxRecvQueueBytes );
   l.maxPartialFrameBytes = capSetting( "NetMaxPartialFrameBytes", d.maxPartialFrameBytes );
   return l;
}

uint64_t NetMessengerLimits::sendQueueBytesFromSettings()
{
   const NetMessengerLimits d;
   const std::string key = "NetMaxSendQueueBytes";
   const auto text = ManagerEnvironmentConfiguration::existsVariableValue( key );
   if( !text )
      return d.maxSendQueueBytes;
   const uint64_t v = toUInt64( *text ).value_or( d.maxSendQueueBytes );
   return v == 0 ? std::numeric_limits< uint64_t >::max() : v;
}

bool NetMessengerPeerGuard::takeSessionSlot()
{
   uint32_t n = sessionsOpen.load();
   while( n < limits.maxSessions )
      if( sessionsOpen.compare_exchange_weak( n, n + 1 ) )
         return true;
   return false;
}

bool NetMessengerPeerGuard::claimFrameRoom( FrameClaim& claim, uint64_t bytes, std::function< void() > granted )
{
   std::lock_guard lock( frameMutex );
   if( claim.state != FrameClaim::State::none )
      return claim.state == FrameClaim::State::held;
   claim.bytes = bytes;
   if( frameLine.empty() && roomFor( bytes ) )
   {
      claim.state = FrameClaim::State::held;
      frameBytesHeld += bytes;
      ++framesHeld;
      return true;
   }
   claim.state = FrameClaim::State::waiting;
   claim.granted = std::move( granted );
   frameLine.push_back( &claim );
   return false;
}

void NetMessengerPeerGuard::releaseFrameRoom( FrameClaim& claim )
{
   std::function< void() > withdrawn; // let go outside the lock: it may hold the last reference to a session
   std::vector< std::function< void() > > granted;
   {
      std::lock_guard lock( frameMutex );
      switch( claim.state )
      {
         case FrameClaim::State::none: return;
         case FrameClaim::State::held:
            frameBytesHeld -= claim.bytes;
            --framesHeld;
            break;
         case FrameClaim::State::waiting:
            frameLine.erase( std::find( frameLine.begin(), frameLine.end(), &claim ) );
            withdrawn = std::move( claim.granted );
            break;
      }
      claim.state = FrameClaim::State::none;
      claim.bytes = 0;
      grantFromFront( granted );
   }
   for( auto& resume : granted )
      resume();
}

bool NetMessengerPeerGuard::roomFor( uint64_t bytes ) const
{
   return framesHeld == 0 || frameBytesHeld + bytes <= limits.maxPartialFrameBytes;
}

void NetMessengerPeerGuard::grantFromFront( std::vector< std::function< void() > >& granted )
{
   while( !frameLine.empty() )
   {
      FrameClaim& next = *frameLine.front();
      if( !roomFor( next.bytes ) )
         return;
      frameLine.pop_front();
      next.state = FrameClaim::State::held;
      frameBytesHeld += next.bytes;
      ++framesHeld;
      granted.push_back( std::move( next.granted ) );
      next.granted = nullptr;
   }
}

uint64_t NetMessengerPeerGuard::frameRoomHeldBytes() const
{
   std::lock_guard lock( frameMutex );
   return frameBytesHeld;
}

bool NetMessengerPeerGuard::waitForRoom( const std::function< bool() >& blocked, std::function< void() > resume )
{
   std::lock_guard lock( waitingMutex );
   if( !blocked() )
      return false;
   waiting.push_back( std::move( resume ) );
   ++waitingCount;
   return true;
}

void NetMessengerPeerGuard::wakeWaiting()
{
   std::vector< std::function< void() > > woken;
   {
      std::lock_guard lock( waitingMutex );
      woken.swap( waiting );
      waitingCount = 0;
   }
   for( auto& resume : woken )
      resume();
}

void NetMessengerPeerGuard::dropWaiting()
{
   std::vector< std::function< void() > > dropped;
   {
      std::lock_guard lock( waitingMutex );
      dropped.swap( waiting );
      waitingCount = 0;
   }
   {
      std::lock_guard lock( frameMutex );
      for( FrameClaim* claim : frameLine )
      {
         dropped.push_back( std::move( claim->granted ) );
         claim->granted = nullptr;
         claim->state = FrameClaim::State::none;
         claim->bytes = 0;
      }
      frameLine.clear();
   }
}

} // namespace Nyra

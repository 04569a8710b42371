#include "NetMessengerRefusalLog.h"

#include <algorithm>
#include <cstdio>

#include <fmt/core.h>

#include "NyraUtil_string.h"

namespace Nyra
{

NetMessengerRefusalLog& NetMessengerRefusalLog::instance()
{
   static NetMessengerRefusalLog log;
   return log;
}

void NetMessengerRefusalLog::setInterval( std::chrono::steady_clock::duration d )
{
   std::lock_guard lock( mutex );
   interval = d;
}

void NetMessengerRefusalLog::printSummary( const Key& key, Peer& p )
{
   if( p.suppressed == 0 )
      return;
   fmt::print( "WARNING: {:s}: {:d} more refused from {:s} ({:s})...\n", NYRA_FILE_LINE_STR, p.suppressed, key.first,
               key.second );
   p.suppressed = 0;
}

void NetMessengerRefusalLog::refuse( const std::string& peer, const std::string& kind, const std::string& line )
{
   const auto now = std::chrono::steady_clock::now();
   std::lock_guard lock( mutex );
   auto it = peers.find( Key( peer, kind ) );
   if( it == peers.end() )
   {
      if( peers.size() >= MAX_PEERS )
      {
         // Peers quiet for an interval leave, their summaries printed.
         for( auto p = peers.begin(); p != peers.end(); )
            if( now - p->second.lastPrinted >= interval )
            {
               printSummary( p->first, p->second );
               p = peers.erase( p );
            }
            else
               ++p;
      }
      const Key key( peers.size() >= MAX_PEERS ? std::string( "other peers" ) : peer, kind );
      it = peers.try_emplace( key, Peer{ now - interval, 0 } ).first;
   }
   Peer& p = it->second;
   if( now - p.lastPrinted < interval )
   {
      ++p.suppressed;
      return;
   }
   printSummary( it->first, p );
   p.lastPrinted = now;
   std::fwrite( line.data(), 1, line.size(), stdout );
}

void NetMessengerRefusalLog::flush()
{
   std::lock_guard lock( mutex );
   for( auto& [key, p] : peers )
      printSummary( key, p );
   peers.clear();
}

std::string NetMessengerRefusalLog::hexPrefix( const void* bytes, size_t len )
{
   static constexpr char digits[] = "0123456789abcdef";
   const auto* b = static_cast< const unsigned char* >( bytes );
   const size_t n = std::min( len, HEX_PREFIX_BYTES );
   std::string s;
   s.reserve( 2 * n );
   for( size_t i = 0; i < n; ++i )
   {
      s += digits[b[i] >> 4];
      s += digits[b[i] & 15];
   }
   return s;
}

} // namespace Nyra

#pragma once
// NetMessengerRefusalLog: bounded printing of what the transport refuses from
// peers (frames or datagrams that do not decode, connections past the
// session limit, datagrams dropped while the receive queue is full). The
// first refusal of a kind from a peer in a second prints its line; the rest
// of that second are counted and summarised in one line when the peer is
// next refused after the second, or at flush():
//
//    "WARNING: <file:line>: 57 more refused from 127.0.0.1 (UDP datagrams)...\n"
//
// Peers are told apart by address (not port); past MAX_PEERS entries at
// once, new peers share one entry ("other peers"). Any thread; process-wide.
//
// hexPrefix() gives at most the first 32 bytes of what was refused in hex,
// for the refusal lines.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace Nyra
{

class NetMessengerRefusalLog
{
public:
   static constexpr size_t MAX_PEERS = 64;
   static constexpr size_t HEX_PREFIX_BYTES = 32;

   static NetMessengerRefusalLog& instance();

   // Prints line (which ends in "\n") unless peer was refused less than the
   // summary interval ago; then it is counted instead.
   void refuse( const std::string& peer, const std::string& kind, const std::string& line );
   // Prints the summaries still owed and forgets every peer.
   void flush();
   // The interval of the summaries (a second).
   void setInterval( std::chrono::steady_clock::duration d );

   static std::string hexPrefix( const void* bytes, size_t len );

private:
   struct Peer
   {
      std::chrono::steady_clock::time_point lastPrinted;
      uint64_t suppressed = 0;
   };
   using Key = std::pair< std::string, std::string >; ///< peer address, kind
   static void printSummary( const Key& key, Peer& p );

   std::mutex mutex;
   std::map< Key, Peer > peers;
   std::chrono::steady_clock::duration interval = std::chrono::seconds( 1 );
};

} // namespace Nyra

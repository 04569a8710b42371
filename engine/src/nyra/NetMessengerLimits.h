#pragma once
// NetMessengerLimits: what a peer may make the message server hold, read
// from the settings table when the server starts (each key is registered
// there with its default when absent, so a .conf file or a {key=value}
// argument sets it like any other setting):
//
//    "NetMaxSessions"            1024      accepted TCP sessions open at once; a
//                                          connection beyond it is closed at once
//    "NetPartialFrameTimeoutMs"  30000     how long a session may hold one incomplete
//                                          frame before it is closed (0: no limit)
//    "NetIdleTimeoutMs"          0         how long a session may send nothing before
//                                          it is closed (0: no limit)
//    "NetMaxSendQueueBytes"      16777216  memory a session's outgoing queue may hold;
//                                          past it the session is closed
//    "NetMaxRecvQueueMsgs"       65536     received messages waiting for the main thread;
//    "NetMaxRecvQueueBytes"      67108864  past either, sockets are not read (TCP) or
//                                          datagrams are dropped (UDP) until it drains
//    "NetMaxPartialFrameBytes"   67108864  bytes of incomplete frames larger than a read
//                                          (64 KiB) all sessions together may hold; past
//                                          it they wait (a frame alone always completes)
//
// A cap of 0 is no cap. The receive queue may pass its caps by what one read
// of a session decodes (at most 256 KiB of frames).
//
// NetMessengerPeerGuard is the state the listener shares with its accepted
// sessions and its UDP receiver to keep those limits (the count of open
// sessions, the received-message budget, the incomplete-frame budget, and the
// sessions waiting for room). Sessions that user code makes with a queue of
// its own have no guard and only the send-queue limit.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace Nyra
{

struct NetMessengerLimits
{
   uint32_t maxSessions = 1024;
   uint32_t partialFrameTimeoutMs = 30000;
   uint32_t idleTimeoutMs = 0;
   uint64_t maxSendQueueBytes = 16u * 1024u * 1024u;
   uint64_t maxRecvQueueMsgs = 65536;
   uint64_t maxRecvQueueBytes = 64u * 1024u * 1024u;
   uint64_t maxPartialFrameBytes = 64u * 1024u * 1024u;

   // Registers every key that the settings table lacks with its default,
   // then reads them all; a value that is not a number prints a warning and
   // gives the default. Main thread (it writes the settings table).
   static NetMessengerLimits fromSettings();
   // The send-queue limit alone, read without registering (client sessions
   // read only it).
   static uint64_t sendQueueBytesFromSettings();
};

// What a received message counts against "NetMaxRecvQueueBytes" besides its
// frame: the message object and its place in the queue.
inline constexpr size_t RECV_MSG_OVERHEAD_BYTES = 64;

class NetMessengerPeerGuard
{
public:
   explicit NetMessengerPeerGuard( const NetMessengerLimits& limits ) : limits( limits ) {}

   const NetMessengerLimits limits;

   // --- Sessions open (network thread takes, any thread releases) ----------------
   bool takeSessionSlot();
   void releaseSessionSlot() { --sessionsOpen; }
   uint32_t sessionsOpenNow() const { return sessionsOpen.load(); }

   // --- Received-message budget --------------------------------------------------
   // Called under the receive queue's lock by whoever pushes or drains it.
   void noteQueued( size_t msgs, size_t bytes )
   {
      queuedMsgs += msgs;
      queuedBytes += bytes;
   }
   void noteDrained()
   {
      queuedMsgs = 0;
      queuedBytes = 0;
   }
   bool recvQueueFull() const
   {
      return queuedMsgs.load() >= limits.maxRecvQueueMsgs || queuedBytes.load() >= limits.maxRecvQueueBytes;
   }

   // --- Incomplete-frame budget --------------------------------------------------
   // A session's charge changes from `from` to `to` bytes; lowering it wakes
   // the waiting sessions.
   void changePartialCharge( size_t from, size_t to );
   // Whether a session charged `mine` may read up to `more` bytes into an
   // incomplete frame: when the total stays within the limit, or when no
   // other session holds any charge (a frame alone always completes).
   bool partialRoomFor( size_t mine, size_t more ) const;

   // --- Waiting for room ---------------------------------------------------------
   // Keeps resume, to be called once room may have come, when blocked() still
   // holds; false (resume is not kept) when it no longer does.
   bool waitForRoom( const std::function< bool() >& blocked, std::function< void() > resume );
   // Calls every kept resume (after a drain or a released charge).
   void wakeWaiting();
   // Forgets every kept resume without calling it (tear-down).
   void dropWaiting();
   bool anyWaiting() const { return waitingCount.load() > 0; }

private:
   std::atomic< uint32_t > sessionsOpen = 0;
   std::atomic< uint64_t > queuedMsgs = 0;
   std::atomic< uint64_t > queuedBytes = 0;
   std::atomic< uint64_t > partialBytes = 0;

   mutable std::mutex waitingMutex; ///< guards waiting, and orders waits against wake-ups
   std::vector< std::function< void() > > waiting;
   std::atomic< size_t > waitingCount = 0;
};

} // namespace Nyra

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
//    "NetMaxPartialFrameBytes"   67108864  room for incomplete frames above 64 KiB, all
//                                          sessions together: such a frame is read on
//                                          once room for all of it is reserved; frames
//                                          that do not fit wait their turn, holding no
//                                          room (a frame alone always gets room)
//
// A cap of 0 is no cap. The receive queue may pass its caps by what one read
// of a session decodes (at most 256 KiB of frames); likewise a session may
// hold one read of a frame before it asks for the frame's room.
//
// NetMessengerPeerGuard is the state the listener shares with its accepted
// sessions and its UDP receiver to keep those limits (the count of open
// sessions, the received-message budget, the incomplete-frame room and its
// waiting line, and the sessions waiting for the receive queue). Sessions
// that user code makes with a queue of their own have no guard and only the
// send-queue limit.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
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

   // --- Incomplete-frame room -----------------------------------------------------
   // A session asks for the room of a whole frame once it has read the frame's
   // header, and reads on only when it holds it, so that no session waits for
   // room while holding some. A claim is granted when nobody waits ahead of it
   // and the room held stays within "NetMaxPartialFrameBytes", or when nobody
   // holds any room (a frame alone always gets it); otherwise it waits in line,
   // first come first served, holding nothing.
   //
   // One claim of a session: kept by the session, read and written only by
   // the guard (under its lock). It must stay in place while it waits.
   class FrameClaim
   {
      friend class NetMessengerPeerGuard;
      enum class State : uint8_t
      {
         none,
         waiting,
         held
      };
      State state = State::none;
      uint64_t bytes = 0;
      std::function< void() > granted;
   };
   // Claims room for a frame of `bytes`: true when granted at once. Otherwise
   // the claim waits in line and `granted` is called once it holds the room,
   // on the thread that freed it (so it should only post a job).
   bool claimFrameRoom( FrameClaim& claim, uint64_t bytes, std::function< void() > granted );
   // Gives back the room the claim holds, or takes it out of the line (its
   // `granted` is then never called), and grants the claims in line that fit
   // now. Nothing happens for a claim that neither holds nor waits.
   void releaseFrameRoom( FrameClaim& claim );
   // Room held by all claims together.
   uint64_t frameRoomHeldBytes() const;

   // --- Waiting for the receive queue -------------------------------------------
   // Keeps resume, to be called once room may have come, when blocked() still
   // holds; false (resume is not kept) when it no longer does.
   bool waitForRoom( const std::function< bool() >& blocked, std::function< void() > resume );
   // Calls every kept resume (after a drain).
   void wakeWaiting();
   // Forgets every kept resume and every claim in line without calling them
   // (tear-down).
   void dropWaiting();
   bool anyWaiting() const { return waitingCount.load() > 0; }

private:
   std::atomic< uint32_t > sessionsOpen = 0;
   std::atomic< uint64_t > queuedMsgs = 0;
   std::atomic< uint64_t > queuedBytes = 0;

   // Under frameMutex: whether a frame of `bytes` fits beside the room held
   // (or nobody holds any); grants the claims at the front of the line while
   // they fit, collecting their callbacks.
   bool roomFor( uint64_t bytes ) const;
   void grantFromFront( std::vector< std::function< void() > >& granted );

   mutable std::mutex frameMutex; ///< guards the claims, the line and the two counts after it
   std::deque< FrameClaim* > frameLine;
   uint64_t frameBytesHeld = 0;
   size_t framesHeld = 0;

   mutable std::mutex waitingMutex; ///< guards waiting, and orders waits against wake-ups
   std::vector< std::function< void() > > waiting;
   std::atomic< size_t > waitingCount = 0;
};

} // namespace Nyra

#pragma once
// NetMessengerServerSession: one TCP connection between two engine
// instances, accepted by the listener or made by user code as a client.
//
// Reading takes the bytes in chunks and splits them into frames itself
// (NetMessengerFrameReader), builds each message through the registry,
// attaches this session to it (so its sendReply answers on this connection)
// and pushes the messages of a chunk into the server's receive queue under
// one lock.
//
// Writing: enqueueMsgToSend may be called from any thread; messages leave in
// enqueue order, all those queued while a write is in flight together in the
// next write. When the session is idle, the calling thread writes the message
// itself (a non-blocking send; what does not fit goes on on the network
// thread), so a request or a reply costs no hop to another thread; the rest
// of a burst is left to the network thread, which coalesces it.
//
// Client use:
//    auto s = std::make_shared< NetMessengerServerSession >( io, recvQueue );
//    s->connectSessionToHost( "127.0.0.1", "12683" );
//    s->enqueueMsgToSend( msg );
//    s->start(); // to receive the peer's replies
//
// Receiving stops for good after a read error or an invalid header (an id
// without a registered kind, or a payload above 64 MiB, which also closes
// the connection); sending stops for good after a write error.
//
// Limits (NetMessengerLimits): the messages waiting to be sent may hold at
// most "NetMaxSendQueueBytes" (each counts SEND_ENTRY_OVERHEAD_BYTES, and a
// message that the queue alone holds also its frame bytes); past it the
// session is closed and its queue freed, and nothing more is sent. An
// accepted session also keeps the listener's guard: it stops reading while
// the receive queue is full; a frame above 64 KiB that one read does not
// complete is read on only once the guard grants room for all of it (the
// session waits in line for it holding none); and it is closed when it holds
// one incomplete frame longer than "NetPartialFrameTimeoutMs" or sends
// nothing for "NetIdleTimeoutMs". Those clocks stop while it waits.
// Boost.Asio header: include only in the transport's own units and tests.
#include <utility>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/io_context_strand.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/system/error_code.hpp>

#include "NetMessengerFrameReader.h"
#include "NetMessengerLimits.h"
#include "NetMessengerMessageQueueT.h"

namespace Nyra
{

class NetMsg;

class NetMessengerServerSession : public std::enable_shared_from_this< NetMessengerServerSession >
{
public:
   static constexpr uint32_t HEADER_LEN_BYTES = 8;
   // What a queued message counts against the send-queue limit besides the
   // frame bytes of a message the queue alone holds.
   static constexpr size_t SEND_ENTRY_OVERHEAD_BYTES = 64;
   // The most one read takes: what one read decodes is what the receive queue
   // may pass its limits by.
   static constexpr size_t MAX_READ_BYTES = 256 * 1024;

   // Client session with an unopened socket.
   NetMessengerServerSession( boost::asio::io_context& ioContext, NetMessengerMessageQueue* recvQueue );
   // Accepted connection: takes the socket over.
   NetMessengerServerSession( boost::asio::ip::tcp::socket&& socket, boost::asio::io_context& ioContext,
                              NetMessengerMessageQueue* recvQueue );
   // Client session connected at once ("FAILED to connect to host" when it is not).
   NetMessengerServerSession( const std::string& host, const std::string& port, boost::asio::io_context& ioContext,
                              NetMessengerMessageQueue* recvQueue );
   // Unconnected client session on the application object's server; empty
   // when there is no server (or it did not start).
   static std::shared_ptr< NetMessengerServerSession > createNew_TCP_Session();
   ~NetMessengerServerSession();
   NetMessengerServerSession( const NetMessengerServerSession& ) = delete;
   NetMessengerServerSession& operator=( const NetMessengerServerSession& ) = delete;

   // Resolves (the resolver's exception reaches the caller for an unknown
   // name) and connects synchronously; a started session's old socket is
   // closed first. False, with a message, when the connect fails.
   bool connectSessionToHost( std::string host, std::string port );
   bool connectSessionToHost( std::string_view host, std::string_view port );
   bool reConnectSessionToHost();
   // An accepted session keeps the listener's limits; it holds one of the
   // guard's session slots (taken by the caller) until it closes.
   void guardWith( std::shared_ptr< NetMessengerPeerGuard > peerGuard );
   // Begins the read loop.
   void start();
   // Shuts the socket down and closes it in the strand (started sessions only).
   void close();
   // These three are safe from any thread.
   bool isConnected() const { return connected.load(); }
   bool isStarted() const { return IsStarted.load(); }
   std::string toString() const;
   boost::asio::ip::tcp::socket& getSocket() { return sock; }

   // Queues msg for sending; returns true at once. Any thread.
   bool enqueueMsgToSend( std::shared_ptr< NetMsg > msg );

   // Safe from any thread.
   boost::system::error_code getLastSendErrorAndClearErrState();
   boost::system::error_code getLastRecvErrorAndClearErrState();
   std::optional< std::string > getLastErrorMsgs() const;
   std::optional< std::string > getLastErrorMsgsAndClearErrState();

private:
   struct QueuedMsg
   {
      std::shared_ptr< NetMsg > msg;
      uint64_t cost = 0; ///< counted against the send-queue limit
   };

   bool isValidHeader( uint32_t headerCode ) const;
   void readNextChunk( uint32_t gen );
   bool waitsForRoom( uint32_t gen );
   void resumeAfterWait( uint32_t gen );
   void releaseFrameRoom();
   void noteFrameProgress( bool completedAFrame );
   void armLimitTimer();
   void onLimitTimer();
   void closeForLimit( const std::string& line );
   void releaseGuarded();
   void printReadError( const boost::system::error_code& error ) const;
   void onRecvChunk( const std::shared_ptr< NetMessengerServerSession >& self, uint32_t gen,
                     const boost::system::error_code& error, size_t bytes );
   void onRecvFrame( const std::shared_ptr< NetMessengerServerSession >& self, uint32_t id, const char* payload,
                     uint32_t payloadLen );
   // The writer: whoever holds writerBusy (the network thread, or a caller
   // writing directly) alone touches outgoing and the write buffer.
   void postWriter();
   void sendMsgHandler();
   void takeQueued();
   void serializeOutgoing();
   bool appendFrame( const NetMsg& msg );
   void startAsyncWrite();
   void writeDirect();
   void onSentMsg( const boost::system::error_code& error, size_t bytes );
   void finishWrite( bool onNetworkThread );
   void closeSocket( bool printFailures );
   void overflowSendQueue( std::unique_lock< NetMessengerMessageQueueT< QueuedMsg > >& lock );
   void releaseOutgoing( size_t n );
   std::string peerName() const;
   std::string peerAddress() const;
   void closeInStrand();
   void noteConnected( bool isOpen );

   std::string host = "127.0.0.1";
   std::string port = "12683";
   boost::asio::ip::tcp::socket sock;
   // The read loop's state, touched on the event loop only.
   NetMessengerFrameReader frames;  ///< the chunks read, split into frames
   uint32_t framesGen = 0;          ///< the connection whose bytes frames holds
   std::vector< NetMsg* > received; ///< messages of one chunk, queued under one lock
   size_t receivedBytes = 0;        ///< what they count against the receive-queue limit
   // Limits of an accepted session (null guard: none but the send queue's).
   std::shared_ptr< NetMessengerPeerGuard > guard;
   std::atomic< bool > holdsSlot = false;
   bool frameRoomHeld = false; ///< the read loop holds frameClaim's room (it was granted and taken up)
   std::optional< std::chrono::steady_clock::time_point > frameSince; ///< the incomplete frame began
   std::chrono::steady_clock::time_point lastHeard;                    ///< the peer last sent bytes
   std::optional< std::chrono::steady_clock::time_point > waitingSince; ///< reading waits for room
   std::atomic< bool > closedForLimit = false; ///< closed here for a limit: the read's error is no news
   boost::asio::steady_timer limitTimer;
   std::atomic< uint32_t > connectionGen = 0; ///< counts the closes: a read loop ends with its connection
   std::atomic< bool > IsStarted = false;
   std::atomic< bool > connected = false;
   NetMessengerMessageQueue* recvQueue;
   boost::asio::io_context::strand writeStrand;

   // Messages not yet taken by the writer. Its lock also guards the three
   // fields after it.
   NetMessengerMessageQueueT< QueuedMsg > sendQueue;
   bool writerBusy = false;
   bool sendFailed = false; ///< a write failed or the queue overflowed: nothing more is sent
   bool sendOverflowed = false;
   uint64_t maxSendQueueBytes;
   uint64_t queuedSendBytes = 0; ///< costs of sendQueue and outgoing
   int directFd = -1;       ///< the connected socket for direct writes; -1 while closed
   // A direct write went out and neither a read nor the network writer has
   // run since: a further message is likely part of a burst.
   std::atomic< bool > burstLikely = false;

   std::deque< QueuedMsg > outgoing; ///< writer only: taken, in order; the first framesInWrite are in the write
   size_t framesInWrite = 0;
   std::unique_ptr< char[] > writeBuf; ///< writer only: the frames of the write
   size_t writeCap = 0;
   size_t writeLen = 0;
   size_t writeDone = 0; ///< bytes of the write already sent

   mutable std::mutex stateMutex; ///< guards the errors and the peer text
   boost::system::error_code lastSendError;
   boost::system::error_code lastRecvError;
   std::string peerText; ///< remote endpoint text while connected

   // Room for the incomplete frame (the guard's fields); last, out of the way
   // of the fields that the read loop and the writer touch for every message.
   NetMessengerPeerGuard::FrameClaim frameClaim;
};

} // namespace Nyra

#include "NetMessengerServerSession.h"

#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <limits>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <fmt/core.h>

#include "GLView.h"
#include "ManagerGLView.h"
#include "ManagerSerializableNetMsgMap.h"
#include "NetMessengerLimits.h"
#include "NetMessengerRefusalLog.h"
#include "NetMessengerServer.h"
#include "NetMessengerServerListener.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsg.h"
#include "NyraUtil_string.h"

// Contents: construction; connection; reading (network thread); writing
// (the writer: network thread or a caller writing directly); errors.

namespace Nyra
{

using boost::asio::ip::tcp;

namespace
{

constexpr size_t recvChunkBytes = 64 * 1024;
constexpr size_t maxReadBytes = NetMessengerServerSession::MAX_READ_BYTES;
static_assert( maxReadBytes % recvChunkBytes == 0 );
// A write takes the queued frames up to about this size; larger write
// buffers are let go once written.
constexpr size_t maxWriteBytes = 256 * 1024;
constexpr size_t keptWriteBufBytes = 1024 * 1024;

std::string endpointText( const tcp::endpoint& ep )
{
   return ep.address().to_string() + ":" + std::to_string( ep.port() );
}

// The frame bytes of msg, through a scratch stream of the calling thread.
size_t frameBytesOf( const NetMsg& msg )
{
   thread_local NetMessengerStreamBuffer scratch( true, 16384 );
   scratch.resetToDefaultStateWhilePreservingAllocatedMemory();
   msg.toStreamIncludingHeader( scratch );
   const size_t n = scratch.getBufferLen();
   if( scratch.getBufferSizeBytes() > 1024 * 1024 )
      scratch = NetMessengerStreamBuffer( true, 16384 ); // a large message does not keep its memory here
   return n;
}

// Messages are small and answered: no Nagle delay.
void setNoDelay( tcp::socket& sock )
{
   boost::system::error_code ignored;
   sock.set_option( tcp::no_delay( true ), ignored );
}

} // namespace

// ======================================================================================
// Construction
// ======================================================================================

NetMessengerServerSession::NetMessengerServerSession( boost::asio::io_context& ioContext,
                                                      NetMessengerMessageQueue* recvQueue )
    : sock( ioContext ), limitTimer( ioContext ), recvQueue( recvQueue ), writeStrand( ioContext ),
      maxSendQueueBytes( NetMessengerLimits::sendQueueBytesFromSettings() )
{
}

// Made on the network thread: the limits come with guardWith(), not from the settings.
NetMessengerServerSession::NetMessengerServerSession( tcp::socket&& socket, boost::asio::io_context& ioContext,
                                                      NetMessengerMessageQueue* recvQueue )
    : sock( std::move( socket ) ), limitTimer( ioContext ), recvQueue( recvQueue ), writeStrand( ioContext ),
      maxSendQueueBytes( NetMessengerLimits().maxSendQueueBytes )
{
   if( sock.is_open() )
   {
      setNoDelay( sock );
      directFd = sock.native_handle();
   }
   noteConnected( sock.is_open() );
}

NetMessengerServerSession::NetMessengerServerSession( const std::string& host, const std::string& port,
                                                      boost::asio::io_context& ioContext,
                                                      NetMessengerMessageQueue* recvQueue )
    : NetMessengerServerSession( ioContext, recvQueue )
{
   if( !connectSessionToHost( host, port ) )
      fmt::print( "FAILED to connect to host: {:s}:{:s}\n", host, port );
}

std::shared_ptr< NetMessengerServerSession > NetMessengerServerSession::createNew_TCP_Session()
{
   const std::shared_ptr< NetMessengerServer > server = ManagerGLView::getGLView()->getNetMessengerServer();
   if( !server || server->getIOContext() == nullptr )
      return {};
   NetMessengerMessageQueue* queue = server->getServerListener()->getRecvMsgQueue();
   if( queue == nullptr )
   {
      fmt::print( "ERROR: {:s}: NetMessnerServer::getRecvMsgQueue is nullptr?!?!\n   This invariant should never be "
                  "false...Crashing here...\n",
                  NYRA_FILE_LINE_STR );
      std::fflush( nullptr );
      std::abort();
   }
   return std::make_shared< NetMessengerServerSession >( *server->getIOContext(), queue );
}

NetMessengerServerSession::~NetMessengerServerSession()
{
   fmt::print( "~NetMessengerServerSession: {:s}\n", toString() );
   releaseGuarded();
   if( guard )
      guard->releaseFrameRoom( frameClaim );
   recvQueue = nullptr;
}

void NetMessengerServerSession::guardWith( std::shared_ptr< NetMessengerPeerGuard > peerGuard )
{
   guard = std::move( peerGuard );
   holdsSlot = true;
   maxSendQueueBytes = guard->limits.maxSendQueueBytes;
   lastHeard = std::chrono::steady_clock::now();
}

// The session slot goes back once the connection is closed (or the session is gone).
void NetMessengerServerSession::releaseGuarded()
{
   if( guard && holdsSlot.exchange( false ) )
      guard->releaseSessionSlot();
}

std::string NetMessengerServerSession::peerName() const
{
   std::lock_guard lock( stateMutex );
   return peerText.empty() ? std::string( "an unconnected peer" ) : peerText;
}

// The peer's address without its port: refusals are summed up per address.
std::string NetMessengerServerSession::peerAddress() const
{
   const std::string name = peerName();
   return name.substr( 0, name.rfind( ':' ) );
}

void NetMessengerServerSession::noteConnected( bool isOpen )
{
   std::string text;
   if( isOpen )
   {
      boost::system::error_code ec;
      text = endpointText( sock.remote_endpoint( ec ) ); // no peer: 0.0.0.0:0
   }
   std::lock_guard lock( stateMutex );
   peerText = std::move( text );
   connected = isOpen;
}

// ======================================================================================
// Connection
// ======================================================================================

bool NetMessengerServerSession::connectSessionToHost( std::string hostIn, std::string portIn )
{
   host = std::move( hostIn );
   port = std::move( portIn );
   fmt::print( "TCP Connecting Session to remote host...\n" );
   tcp::resolver resolver( sock.get_executor() );
   const auto results = resolver.resolve( tcp::v4(), host, port ); // throws for a name that does not resolve
   const tcp::endpoint endpoint = *results.begin();

   if( IsStarted )
   {
      // The old socket is closed in the strand before the new connect; when
      // no thread runs the event loop the close runs here.
      auto claimed = std::make_shared< std::atomic< bool > >( false );
      std::promise< void > done;
      auto closed = done.get_future();
      boost::asio::post( writeStrand, [self = shared_from_this(), claimed, &done]() {
         if( claimed->exchange( true ) )
            return;
         self->closeInStrand();
         done.set_value();
      } );
      if( closed.wait_for( std::chrono::seconds( 2 ) ) != std::future_status::ready && !claimed->exchange( true ) )
         closeInStrand();
      else
         closed.wait();
   }
   else if( sock.is_open() )
      closeSocket( false );

   boost::system::error_code ec;
   sock.connect( endpoint, ec );
   if( ec )
   {
      fmt::print( "Failed to TCP connect to {:s}:{:s}. {:s}\nHost resolved to {:s}\n", host, port, ec.message(),
                  endpointText( endpoint ) );
      boost::system::error_code closeError;
      sock.close( closeError );
      if( closeError )
         fmt::print( "Failed to close socket after failing to connect: {:s}\n", closeError.message() );
      noteConnected( false );
      return false;
   }
   setNoDelay( sock );
   {
      std::lock_guard lock( sendQueue );
      directFd = sock.native_handle();
   }
   noteConnected( true );
   fmt::print( "Client Created TCP Socket for end point {:s}...\n", endpointText( endpoint ) );
   return true;
}

bool NetMessengerServerSession::connectSessionToHost( std::string_view hostIn, std::string_view portIn )
{
   return connectSessionToHost( std::string( hostIn ), std::string( portIn ) );
}

bool NetMessengerServerSession::reConnectSessionToHost() { return connectSessionToHost( host, port ); }

void NetMessengerServerSession::start()
{
   IsStarted = true;
   // The read loop runs on the event loop only, also when started from another thread.
   boost::asio::dispatch( sock.get_executor(), [self = shared_from_this(), gen = connectionGen.load()]() {
      if( self->framesGen != gen )
      {
         self->frames.reset(); // a new connection starts on a frame boundary
         self->framesGen = gen;
      }
      if( self->guard )
         self->armLimitTimer();
      self->readNextChunk( gen );
   } );
}

void NetMessengerServerSession::close()
{
   if( !IsStarted )
      return;
   boost::asio::post( writeStrand, [self = shared_from_this()]() { self->closeInStrand(); } );
}

void NetMessengerServerSession::closeInStrand() { closeSocket( true ); }

void NetMessengerServerSession::closeSocket( bool printFailures )
{
   {
      // A direct write in progress finishes on the descriptor first.
      std::lock_guard lock( sendQueue );
      directFd = -1;
   }
   ++connectionGen; // reads still under way belong to the old connection
   boost::system::error_code ec;
   sock.shutdown( tcp::socket::shutdown_both, ec );
   if( ec && printFailures )
      fmt::print( "Error on sock.shutdown() {:s} - {:s}\n", NYRA_FILE_LINE_STR, ec.message() );
   sock.close( ec );
   if( ec && printFailures )
      fmt::print( "Error on sock.close() {:s} - {:s}\n", NYRA_FILE_LINE_STR, ec.message() );
   noteConnected( false );
   releaseGuarded();
   if( guard )
      releaseFrameRoom();
}

std::string NetMessengerServerSession::toString() const
{
   std::lock_guard lock( stateMutex );
   if( connected )
      return "TCP Socket:  Opened to " + peerText + "...\n";
   return "TCP Socket:  Not connected...\n";
}

// ======================================================================================
// Reading (network thread)
// ======================================================================================

bool NetMessengerServerSession::isValidHeader( uint32_t headerCode ) const
{
   return ManagerSerializableNetMsgMap::isValidHeader( headerCode );
}

void NetMessengerServerSession::readNextChunk( uint32_t gen )
{
   if( gen != connectionGen )
      return;
   if( guard && waitsForRoom( gen ) )
      return;
   const auto room = frames.prepare( recvChunkBytes );
   sock.async_read_some( boost::asio::buffer( room.data(), std::min( room.size(), maxReadBytes ) ),
                         [self = shared_from_this(), gen]( const boost::system::error_code& error, size_t bytes ) {
                            self->onRecvChunk( self, gen, error, bytes );
                         } );
}

// Back-pressure before a read: true when the session has to wait, to read on
// in resumeAfterWait(). It waits while the receive queue is full (until the
// main thread drains it), and before reading on into a frame above one chunk
// until the guard grants the room of the whole frame: a session never waits
// for room while it holds some, so every holder reads its frame to the end
// or is closed by the incomplete-frame limit, whose clock runs while it
// reads. While waiting, its clocks stop: neither wait is the peer's doing.
// The wait for the receive queue does not depend on peers, so a holder
// waiting for it keeps its room.
bool NetMessengerServerSession::waitsForRoom( uint32_t gen )
{
   const auto resumer = [this, gen]( bool frameRoom ) {
      return [self = shared_from_this(), gen, frameRoom]() {
         boost::asio::post( self->sock.get_executor(), [self, gen, frameRoom]() {
            if( frameRoom )
               self->frameRoomHeld = gen == self->connectionGen; // else the close gave it back
            self->resumeAfterWait( gen );
         } );
      };
   };
   if( guard->recvQueueFull() )
   {
      waitingSince = std::chrono::steady_clock::now();
      if( guard->waitForRoom( [this] { return guard->recvQueueFull(); }, resumer( false ) ) )
         return true;
      waitingSince.reset();
   }
   if( frameRoomHeld )
      return false;
   const size_t frameBytes = frames.pendingFrameBytes();
   if( frameBytes <= recvChunkBytes )
      return false;
   if( guard->claimFrameRoom( frameClaim, frameBytes, resumer( true ) ) )
   {
      frameRoomHeld = true;
      return false;
   }
   waitingSince = std::chrono::steady_clock::now();
   return true;
}

void NetMessengerServerSession::resumeAfterWait( uint32_t gen )
{
   const auto now = std::chrono::steady_clock::now();
   const auto waited = now - waitingSince.value_or( now );
   waitingSince.reset();
   if( frameSince )
      *frameSince += waited;
   lastHeard += waited;
   readNextChunk( gen );
}

// Gives back the incomplete frame's room (or the claim's place in line).
void NetMessengerServerSession::releaseFrameRoom()
{
   frameRoomHeld = false;
   guard->releaseFrameRoom( frameClaim );
}

void NetMessengerServerSession::printReadError( const boost::system::error_code& error ) const
{
   if( frames.pendingBytes() >= HEADER_LEN_BYTES )
   {
      // The header was read, the payload was not.
      fmt::print( "ERROR: NetMessengerServerSession::onRecvBody(...):\n   {:s}:{:d}. {:s}\n", error.category().name(),
                  error.value(), error.message() );
      return;
   }
   fmt::print( "SOCK READ ERROR: NetMessengerServerSession::onRecvHeader(...): {:s}: {:d}\n", error.category().name(),
               error.value() );
   fmt::print( "SOCK READ ERROR: {:s}: Failed to read TCP NetMsg Header: {:s}\n", NYRA_FILE_LINE_STR,
               error.message() );
}

void NetMessengerServerSession::onRecvChunk( const std::shared_ptr< NetMessengerServerSession >& self, uint32_t gen,
                                             const boost::system::error_code& error, size_t bytes )
{
   if( error )
   {
      if( closedForLimit )
      {
         frames.reset(); // closed here on purpose (the line was printed then): the read is over, its buffer goes
         return;
      }
      printReadError( error );
      if( guard )
         releaseFrameRoom(); // the frame will not complete; the session may live on in its messages
      std::lock_guard lock( stateMutex );
      lastRecvError = error;
      return;
   }
   if( gen != connectionGen )
      return; // bytes of a connection closed since: its read loop ends
   burstLikely = false; // the peer spoke: the next message is likely an answer, not part of a burst
   bool completedAFrame = false;
   const bool intact = frames.commit( bytes, [&]( uint32_t id, const char* payload, uint32_t len ) {
      completedAFrame = true;
      onRecvFrame( self, id, payload, len );
   } );
   if( !received.empty() && recvQueue != nullptr )
   {
      recvQueue->lock();
      for( NetMsg* msg : received )
         recvQueue->getQueue().push( msg );
      if( guard )
         guard->noteQueued( received.size(), receivedBytes );
      recvQueue->unlock();
   }
   else
      for( NetMsg* msg : received )
         delete msg; // no queue to take them
   received.clear();
   receivedBytes = 0;
   if( intact )
   {
      noteFrameProgress( completedAFrame );
      readNextChunk( gen );
      return;
   }
   const std::string peer = peerName();
   NetMessengerRefusalLog::instance().refuse(
      peerAddress(), "TCP frames",
      fmt::format( "ERROR: {:s}: Received invalid NetMsg Header code of {:d} with Payload len of {:d} bytes from "
                         "{:s}\nSession is probably corrupt forever, exiting this thread...\n",
                         NYRA_FILE_LINE_STR, frames.invalidId(), frames.invalidLen(), peer ) );
   noteFrameProgress( true );
   if( frames.invalidLen() > NetMessengerFrameReader::MAX_PAYLOAD_LEN_BYTES )
      closeInStrand(); // single network thread: the strand's jobs never run beside this handler
}

// After a chunk: the incomplete frame's start time; a frame whose room was
// held is complete once any frame is (it was the first).
void NetMessengerServerSession::noteFrameProgress( bool completedAFrame )
{
   const auto now = std::chrono::steady_clock::now();
   lastHeard = now;
   if( frames.pendingBytes() == 0 )
      frameSince.reset();
   else if( completedAFrame || !frameSince )
      frameSince = now;
   if( frameRoomHeld && completedAFrame )
      releaseFrameRoom();
}

void NetMessengerServerSession::onRecvFrame( const std::shared_ptr< NetMessengerServerSession >& self, uint32_t id,
                                             const char* payload, uint32_t payloadLen )
{
   NetMessengerStreamBuffer is( const_cast< char* >( payload ), payloadLen, false );
   NetMsg* msg = ManagerSerializableNetMsgMap::createInstanceWithoutReport( id, is );
   if( msg == nullptr )
   {
      const std::string peer = peerName();
      NetMessengerRefusalLog::instance().refuse(
         peerAddress(), "TCP frames",
         fmt::format( "NetMessengerServerSession::onRecvBody()... Received bad header info from {:s}: "
                            "HeaderCode (NetMsgID) {:d}, payload of {:d} bytes, the first in hex: {:s}...\n",
                            peer, id, payloadLen, NetMessengerRefusalLog::hexPrefix( payload, payloadLen ) ) );
      return;
   }
   msg->setAssociatedServerSession( self );
   received.push_back( msg );
   receivedBytes += size_t{ payloadLen } + HEADER_LEN_BYTES + RECV_MSG_OVERHEAD_BYTES;
}

// ======================================================================================
// Limits of an accepted session (network thread)
// ======================================================================================

void NetMessengerServerSession::armLimitTimer()
{
   const auto& l = guard->limits;
   uint32_t shortest = 0;
   for( const uint32_t ms : { l.partialFrameTimeoutMs, l.idleTimeoutMs } )
      if( ms > 0 && ( shortest == 0 || ms < shortest ) )
         shortest = ms;
   if( shortest == 0 )
      return;
   // A quarter of the shortest limit, from 10 ms to a second: a limit is kept to within a quarter.
   const auto tick = std::chrono::milliseconds( std::clamp< uint32_t >( shortest / 4, 10, 1000 ) );
   limitTimer.expires_after( tick );
   limitTimer.async_wait( [weak = weak_from_this()]( const boost::system::error_code& error ) {
      if( error )
         return;
      if( const auto self = weak.lock() )
         self->onLimitTimer();
   } );
}

void NetMessengerServerSession::onLimitTimer()
{
   if( closedForLimit || !sock.is_open() )
      return;
   if( !waitingSince ) // the time spent waiting for room is not the peer's
   {
      const auto now = std::chrono::steady_clock::now();
      const auto& l = guard->limits;
      const auto over = []( std::chrono::steady_clock::duration d, uint32_t ms ) {
         return ms > 0 && d > std::chrono::milliseconds( ms );
      };
      const std::string peer = peerName();
      if( frameSince && over( now - *frameSince, l.partialFrameTimeoutMs ) )
      {
         closeForLimit( fmt::format( "WARNING: {:s}: Closing the session with {:s}: it held an incomplete frame ({:d} "
                                     "bytes) longer than {:d} ms (\"NetPartialFrameTimeoutMs\")...\n",
                                     NYRA_FILE_LINE_STR, peer, frames.pendingBytes(), l.partialFrameTimeoutMs ) );
         return;
      }
      if( over( now - lastHeard, l.idleTimeoutMs ) )
      {
         closeForLimit( fmt::format( "WARNING: {:s}: Closing the session with {:s}: it sent nothing for {:d} ms "
                                     "(\"NetIdleTimeoutMs\")...\n",
                                     NYRA_FILE_LINE_STR, peer, l.idleTimeoutMs ) );
         return;
      }
   }
   armLimitTimer();
}

// Prints line, closes the connection and lets go of what the session holds for it.
void NetMessengerServerSession::closeForLimit( const std::string& line )
{
   fmt::print( "{:s}", line );
   closedForLimit = true;
   closeInStrand(); // single network thread: the strand's jobs never run beside this handler; gives the room back
   frameSince.reset();
}

// ======================================================================================
// Writing
// ======================================================================================
// sendQueue's lock guards the hand-over (the queue, writerBusy, sendFailed,
// directFd). The thread that sets writerBusy is the writer until it clears it
// or hands over to the network thread through the strand.

bool NetMessengerServerSession::enqueueMsgToSend( std::shared_ptr< NetMsg > msg )
{
   std::unique_lock lock( sendQueue );
   if( sendFailed )
      return true; // nothing more is sent on this session
   if( writerBusy )
   {
      // Queued behind a write: counted against the limit. A message that the
      // queue alone holds counts its frame bytes too (one held by others as
      // well, say one message sent many times, costs only its place).
      uint64_t cost = SEND_ENTRY_OVERHEAD_BYTES;
      if( msg && msg.use_count() == 1 )
         cost += frameBytesOf( *msg );
      if( queuedSendBytes + cost > maxSendQueueBytes )
      {
         overflowSendQueue( lock );
         return true;
      }
      queuedSendBytes += cost;
      sendQueue.getQueue().push( { std::move( msg ), cost } );
      return true; // the writer takes it with the next write
   }
   queuedSendBytes += SEND_ENTRY_OVERHEAD_BYTES;
   sendQueue.getQueue().push( { std::move( msg ), SEND_ENTRY_OVERHEAD_BYTES } );
   writerBusy = true;
   if( directFd < 0 || burstLikely.exchange( true ) )
   {
      lock.unlock();
      postWriter();
      return true;
   }
   // Idle: this thread writes.
   takeQueued();
   lock.unlock();
   serializeOutgoing();
   writeDirect();
   return true;
}

// Past the send-queue limit (under sendQueue's lock): the queue is freed,
// nothing more is sent, and the connection is closed.
void NetMessengerServerSession::overflowSendQueue( std::unique_lock< NetMessengerMessageQueueT< QueuedMsg > >& lock )
{
   std::queue< QueuedMsg > dropped;
   std::swap( dropped, sendQueue.getQueue() );
   sendFailed = true;
   sendOverflowed = true;
   for( std::queue< QueuedMsg > q = dropped; !q.empty(); q.pop() )
      queuedSendBytes -= q.front().cost;
   lock.unlock();
   dropped = {}; // the messages go outside the lock
   fmt::print( "ERROR: {:s}: The send queue to {:s} passed its limit of {:d} bytes (\"NetMaxSendQueueBytes\"): the "
               "peer does not read; closing the session...\n",
               NYRA_FILE_LINE_STR, peerName(), maxSendQueueBytes );
   boost::asio::post( writeStrand, [self = shared_from_this()]() {
      self->closedForLimit = true;
      self->closeInStrand();
   } );
}

// The writer lets go of the first n entries of outgoing.
void NetMessengerServerSession::releaseOutgoing( size_t n )
{
   uint64_t freed = 0;
   for( size_t i = 0; i < n; ++i )
      freed += outgoing[i].cost;
   outgoing.erase( outgoing.begin(), outgoing.begin() + ptrdiff_t( n ) );
   if( freed > 0 )
   {
      std::lock_guard lock( sendQueue );
      queuedSendBytes -= freed;
   }
}

void NetMessengerServerSession::postWriter()
{
   boost::asio::post( writeStrand, [self = shared_from_this()]() { self->sendMsgHandler(); } );
}

// Under sendQueue's lock.
void NetMessengerServerSession::takeQueued()
{
   auto& queue = sendQueue.getQueue();
   while( !queue.empty() )
   {
      outgoing.push_back( std::move( queue.front() ) );
      queue.pop();
   }
}

void NetMessengerServerSession::sendMsgHandler()
{
   if( writeDone < writeLen ) // the rest of a direct write
   {
      startAsyncWrite();
      return;
   }
   for( ;; )
   {
      if( outgoing.empty() )
      {
         std::lock_guard lock( sendQueue );
         takeQueued();
      }
      if( outgoing.empty() )
      {
         fmt::print( "WARNING: {:s}: empty queue within strand's thread, nothing to send...This shouldn't have been "
                     "called, nothing done...\n",
                     NYRA_FILE_LINE_STR );
         finishWrite( true );
         return;
      }
      serializeOutgoing();
      if( writeLen > 0 )
      {
         startAsyncWrite();
         return;
      }
      // Only null entries: dropped; go on with what follows.
      releaseOutgoing( framesInWrite );
      framesInWrite = 0;
   }
}

// The frames of the front entries of outgoing, up to about maxWriteBytes, into writeBuf.
void NetMessengerServerSession::serializeOutgoing()
{
   writeLen = writeDone = 0;
   framesInWrite = 0;
   for( const auto& [msg, cost] : outgoing )
   {
      if( writeLen >= maxWriteBytes )
         break;
      ++framesInWrite;
      if( !msg )
      {
         fmt::print( "WARNING: Someone submitted a NetMsg that was nullptr for async_writing, ignored ({:s})...\n",
                     NYRA_FILE_LINE_STR );
         continue;
      }
      appendFrame( *msg );
   }
}

// Writes msg's frame behind the frames already in writeBuf, through the
// kind's own toStreamIncludingHeader on a stream over the free room; grows
// the buffer and writes again when the frame did not fit.
bool NetMessengerServerSession::appendFrame( const NetMsg& msg )
{
   constexpr size_t maxStreamBytes = std::numeric_limits< uint32_t >::max();
   for( ;; )
   {
      const size_t room = std::min( writeCap - writeLen, maxStreamBytes );
      if( room > 0 )
      {
         NetMessengerStreamBuffer os( writeBuf.get() + writeLen, static_cast< uint32_t >( room ), false );
         msg.toStreamIncludingHeader( os );
         if( !os.bufferOverflowed() )
         {
            writeLen += os.getBufferLen();
            return true;
         }
         if( room == maxStreamBytes )
         {
            fmt::print( "WARNING: {:s}: a NetMsg of 4 GiB or more cannot be sent, dropped...\n", NYRA_FILE_LINE_STR );
            return false;
         }
      }
      const size_t newCap = std::max( { 2 * writeCap, writeLen + 16384, size_t{ 64 * 1024 } } );
      auto grown = std::make_unique_for_overwrite< char[] >( newCap );
      if( writeLen > 0 )
         std::memcpy( grown.get(), writeBuf.get(), writeLen );
      writeBuf = std::move( grown );
      writeCap = newCap;
   }
}

void NetMessengerServerSession::startAsyncWrite()
{
   // Until all is written, each send as large as the socket takes (not Asio's 64 KiB steps).
   const auto untilError = []( const boost::system::error_code& error, size_t ) {
      return error ? size_t{ 0 } : std::numeric_limits< size_t >::max();
   };
   boost::asio::async_write(
      sock, boost::asio::buffer( writeBuf.get() + writeDone, writeLen - writeDone ), untilError,
      boost::asio::bind_executor( writeStrand, [self = shared_from_this()]( const boost::system::error_code& error,
                                                                            size_t bytes ) {
         self->onSentMsg( error, bytes );
      } ) );
}

// The caller's thread: one non-blocking send; the network thread sends what did not fit.
void NetMessengerServerSession::writeDirect()
{
   if( writeLen == 0 )
   {
      finishWrite( false );
      return;
   }
   std::unique_lock lock( sendQueue );
   if( directFd < 0 )
   {
      lock.unlock();
      postWriter(); // closed meanwhile: the network thread's write reports it
      return;
   }
   const ssize_t sent = ::send( directFd, writeBuf.get() + writeDone, writeLen - writeDone, MSG_DONTWAIT | MSG_NOSIGNAL );
   const int err = sent < 0 ? errno : 0;
   lock.unlock();
   if( sent < 0 && err != EAGAIN && err != EWOULDBLOCK && err != EINTR )
   {
      onSentMsg( boost::system::error_code( err, boost::system::system_category() ), 0 );
      return;
   }
   writeDone += size_t( std::max< ssize_t >( sent, 0 ) );
   if( writeDone < writeLen )
   {
      postWriter();
      return;
   }
   finishWrite( false );
}

void NetMessengerServerSession::onSentMsg( const boost::system::error_code& error, size_t )
{
   if( error )
   {
      std::unique_lock lock( sendQueue );
      const bool overflowed = sendOverflowed;
      sendFailed = true; // the writer stays busy: nothing more is sent on this session
      std::queue< QueuedMsg > dropped;
      std::swap( dropped, sendQueue.getQueue() );
      for( std::queue< QueuedMsg > q = dropped; !q.empty(); q.pop() )
         queuedSendBytes -= q.front().cost;
      lock.unlock();
      if( !overflowed ) // else the overflow's line said it
      {
         fmt::print( "SOCK onSentMsg Error: {:s}...\n", error.message() );
         fmt::print( "Queue may be garbage?\n" );
      }
      {
         std::lock_guard errorLock( stateMutex );
         lastSendError = error;
      }
      // Nothing will be sent: what waited is let go.
      dropped = {};
      releaseOutgoing( outgoing.size() );
      framesInWrite = 0;
      writeBuf.reset();
      writeCap = writeLen = writeDone = 0;
      return;
   }
   burstLikely = false; // the network thread has caught up
   finishWrite( true );
}

// A write is complete: its messages are released; the writer goes on with
// what is queued, or goes idle.
void NetMessengerServerSession::finishWrite( bool onNetworkThread )
{
   releaseOutgoing( framesInWrite );
   framesInWrite = 0;
   writeLen = writeDone = 0;
   if( writeCap > keptWriteBufBytes )
   {
      writeBuf.reset();
      writeCap = 0;
   }
   bool more = !outgoing.empty();
   if( !more )
   {
      std::lock_guard lock( sendQueue );
      more = !sendQueue.getQueue().empty();
      if( !more )
         writerBusy = false;
   }
   if( !more )
      return;
   if( onNetworkThread )
      sendMsgHandler();
   else
      postWriter();
}

// ======================================================================================
// Errors
// ======================================================================================

boost::system::error_code NetMessengerServerSession::getLastSendErrorAndClearErrState()
{
   std::lock_guard lock( stateMutex );
   return std::exchange( lastSendError, boost::system::error_code() );
}

boost::system::error_code NetMessengerServerSession::getLastRecvErrorAndClearErrState()
{
   std::lock_guard lock( stateMutex );
   return std::exchange( lastRecvError, boost::system::error_code() );
}

std::optional< std::string > NetMessengerServerSession::getLastErrorMsgs() const
{
   std::lock_guard lock( stateMutex );
   if( !lastRecvError && !lastSendError )
      return std::nullopt;
   std::string text;
   const auto line = []( const char* what, const boost::system::error_code& e ) {
      return fmt::format( "{:s}{:s}: {:d}.{:s}\n", what, e.category().name(), e.value(), e.message() );
   };
   if( lastRecvError )
      text += line( "recv_error: ", lastRecvError );
   if( lastSendError )
      text += line( "send_error: ", lastSendError );
   return text;
}

std::optional< std::string > NetMessengerServerSession::getLastErrorMsgsAndClearErrState()
{
   auto text = getLastErrorMsgs();
   std::lock_guard lock( stateMutex );
   lastRecvError.clear();
   lastSendError.clear();
   return text;
}

} // namespace Nyra

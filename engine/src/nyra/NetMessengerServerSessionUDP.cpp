/*
 * Implements the UDP session as a thin owner of a shared Core that holds the socket, the receive
 * buffer, the send queue and the strand. Each asynchronous handler captures a shared pointer to
 * the Core, so the Core stays alive until its last handler has run, even after the session object
 * is gone. Receiving loops armReceive → onRecvHeader → onRecvBody → armReceive, pushing each
 * decoded message into the receive queue. Sending posts each message into the strand, where the
 * front of sendQueue is the one datagram in flight and onSentMsg starts the next. The destructor
 * detaches the receive queue, sets closing, and posts the socket's close to the strand.
 */
#include "NetMessengerServerSessionUDP.h"

#include <atomic>
#include <mutex>
#include <vector>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/io_context_strand.hpp>
#include <boost/asio/post.hpp>
#include <fmt/core.h>

#include "ManagerSerializableNetMsgMap.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsg.h"
#include "NyraUtil_string.h"

// Contents: the shared core; construction and connection; receiving (strand);
// sending (strand); errors and text.

namespace Nyra
{

using boost::asio::ip::udp;

namespace
{
std::string endpointText( const udp::endpoint& ep )
{
   return ep.address().to_string() + ":" + std::to_string( ep.port() );
}
} // namespace

// ======================================================================================
// The shared core
// ======================================================================================

struct NetMessengerServerSessionUDP::Core : std::enable_shared_from_this< Core >
{
   // The socket starts unopened, and the buffer is sized to MAX_DATAGRAM_BYTES up front, so one
   // receive can take any whole datagram.
   Core( boost::asio::io_context& ioContext, NetMessengerMessageQueue* queue )
       : sock( ioContext ), recvBuff( MAX_DATAGRAM_BYTES ), recvQueue( queue ), writeStrand( ioContext )
   {
   }

   void armReceive();
   void onRecvHeader( const boost::system::error_code& error, size_t bytes );
   void onRecvBody( NetMessengerStreamBuffer& is );
   void enqueueMsgHandler( std::shared_ptr< NetMsg > msg );
   void sendMsgHandler();
   void onSentMsg( const boost::system::error_code& error );
   void closeInStrand();
   // An id counts as valid only when the registry has a message kind for it.
   bool isValidHeader( uint32_t headerCode ) const { return ManagerSerializableNetMsgMap::isValidHeader( headerCode ); }

   udp::socket sock;
   std::vector< char > recvBuff; ///< one datagram
   std::atomic< bool > IsStarted = false;
   std::atomic< bool > closing = false; ///< the session is gone: no further receive or send
   uint32_t currHeaderCode = 0;  ///< id of the last frame received (strand)
   uint32_t currMsgLenBytes = 0; ///< its payload length field; not used for decoding
   NetMessengerMessageQueueT< std::shared_ptr< NetMsg > > sendQueue; ///< strand only; the front one is in flight

   std::mutex recvQueueMutex;           ///< guards recvQueue against the session's destructor
   NetMessengerMessageQueue* recvQueue; ///< not owned; null once the session is gone
   boost::asio::io_context::strand writeStrand; ///< every socket operation after the connect

   mutable std::mutex stateMutex; ///< guards the errors and the peer text
   boost::system::error_code lastSendError;
   boost::system::error_code lastRecvError;
   std::string peerText; ///< connected peer; empty while not connected
};

// ======================================================================================
// Construction and connection
// ======================================================================================

NetMessengerServerSessionUDP::NetMessengerServerSessionUDP( boost::asio::io_context& ioContext,
                                                            NetMessengerMessageQueue* recvQueue )
    : core( std::make_shared< Core >( ioContext, recvQueue ) )
{
}

// A failed connect is only printed; the object stays usable, and reConnectSessionToHost or
// connectSessionToHost can try again.
NetMessengerServerSessionUDP::NetMessengerServerSessionUDP( const std::string& hostIn, const std::string& portIn,
                                                            boost::asio::io_context& ioContext,
                                                            NetMessengerMessageQueue* recvQueue )
    : NetMessengerServerSessionUDP( ioContext, recvQueue )
{
   if( !connectSessionToHost( hostIn, portIn ) )
      fmt::print( "FAILED to connect to host: {:s}:{:s}\n", hostIn, portIn );
}

// The order matters. Clearing recvQueue under its mutex first means an onRecvBody running at the
// same time either finishes its push before this point or sees null and deletes its message.
// Setting closing next makes every later handler return early.
NetMessengerServerSessionUDP::~NetMessengerServerSessionUDP()
{
   {
      std::lock_guard lock( core->recvQueueMutex );
      core->recvQueue = nullptr;
   }
   core->closing = true;
   // Pending handlers hold the core; the close makes them complete (aborted)
   // and release it. Should the event loop never run again, they are released
   // with it.
   boost::asio::post( core->writeStrand, [c = core]() { c->closeInStrand(); } );
}

// Resolves IPv4 only and uses the first result. host, port and peerText change only on success; a
// failure clears peerText, so toString reports "Not connected".
bool NetMessengerServerSessionUDP::connectSessionToHost( const std::string& hostIn, const std::string& portIn )
{
   fmt::print( "UDP Connecting Session to remote host...\n" );
   udp::resolver resolver( core->sock.get_executor() );
   const auto results = resolver.resolve( udp::v4(), hostIn, portIn ); // throws for a name that does not resolve
   const udp::endpoint endpoint = *results.begin();
   boost::system::error_code ignored;
   // Connect opens a closed socket, so closing first makes every call, including a reconnect,
   // start from a fresh socket. This runs on the calling thread, not in the strand, which is why
   // the header limits when it may be called.
   core->sock.close( ignored );

   boost::system::error_code ec;
   core->sock.connect( endpoint, ec );
   if( ec )
   {
      fmt::print( "Failed to UDP connect {:s}:{:s}.{:s}\nHost resolved to {:s}\n", hostIn, portIn, ec.message(),
                  endpointText( endpoint ) );
      boost::system::error_code closeError;
      core->sock.close( closeError );
      if( closeError )
         fmt::print( "Failed to close socket after failing to connect: {:s}\n", closeError.message() );
      std::lock_guard lock( core->stateMutex );
      core->peerText.clear();
      return false;
   }
   fmt::print( "Client Created UDP Socket for end point {:s}...\n", endpointText( endpoint ) );
   host = hostIn;
   port = portIn;
   std::lock_guard lock( core->stateMutex );
   core->peerText = endpointText( endpoint );
   return true;
}

bool NetMessengerServerSessionUDP::reConnectSessionToHost()
{
   const std::string h = host, p = port; // connect may replace them
   return connectSessionToHost( h, p );
}

void NetMessengerServerSessionUDP::start()
{
   // The flag is set at once on the calling thread, so isStarted reports true before the receive
   // is armed in the strand.
   core->IsStarted = true;
   boost::asio::post( core->writeStrand, [c = core]() { c->armReceive(); } );
}

bool NetMessengerServerSessionUDP::isStarted() const
{
   return core->IsStarted.load();
}

// Any close error is ignored. Clearing peerText makes toString report "Not connected" afterwards.
void NetMessengerServerSessionUDP::Core::closeInStrand()
{
   boost::system::error_code ec;
   sock.close( ec );
   std::lock_guard lock( stateMutex );
   peerText.clear();
}

// ======================================================================================
// Receiving (strand)
// ======================================================================================

void NetMessengerServerSessionUDP::Core::armReceive()
{
   if( closing )
      return;
   // The handler is bound to the strand and holds the Core, so the Core outlives the session
   // object until this receive completes or is aborted.
   sock.async_receive( boost::asio::buffer( recvBuff ),
                       boost::asio::bind_executor( writeStrand, [self = shared_from_this()](
                                                                   const boost::system::error_code& error,
                                                                   size_t bytes ) { self->onRecvHeader( error, bytes ); } ) );
}

// One datagram holds one whole frame. The header and the payload are decoded from the same buffer,
// so no second read is issued.
void NetMessengerServerSessionUDP::Core::onRecvHeader( const boost::system::error_code& error, size_t bytes )
{
   if( closing )
      return; // the session is gone
   // The error is stored for getLastRecvError, and the receive is not re-armed, so receiving ends
   // here.
   if( error )
   {
      fmt::print( "ERROR: NetMessengerServerSessionUDP::onRecvHeader(...):\n   {:s}: {:d}\n", error.category().name(),
                  error.value() );
      std::lock_guard lock( stateMutex );
      lastRecvError = error;
      return; // no further receive
   }
   // The stream covers only the bytes received, not the whole 65536-byte buffer.
   NetMessengerStreamBuffer is( recvBuff.data(), static_cast< uint32_t >( bytes ), false );
   // For example, a 5-byte datagram is shorter than the 8-byte header: it is dropped, and the loop
   // goes on with the next receive.
   if( bytes < HEADER_LEN_BYTES )
   {
      // Too short for a header: dropped like a payload that does not decode.
      currHeaderCode = 0;
      currMsgLenBytes = 0;
      fmt::print( "NetMessengerServerSessionUDP::onRecvBody()... Received bad header info... Server state may be "
                  "corrupt...\nreceived HeaderCode (NetMsgID) was: {:d}\n",
                  currHeaderCode );
      armReceive();
      return;
   }
   is >> currHeaderCode >> currMsgLenBytes;
   // Unlike an undecodable payload, an unknown id ends receiving without re-arming, while
   // IsStarted stays true.
   if( !isValidHeader( currHeaderCode ) )
   {
      fmt::print( "ERROR: {:s}: Received invalid NetMsg Header code of {:d} with Payload len of {:d}bytes\n"
                  "Session is probably corrupt forever, exiting this thread...\n",
                  NYRA_FILE_LINE_STR, currHeaderCode, currMsgLenBytes );
      return; // no further receive
   }
   onRecvBody( is );
}

void NetMessengerServerSessionUDP::Core::onRecvBody( NetMessengerStreamBuffer& is )
{
   // The message is built from the bytes after the header. Null means the payload did not decode;
   // that datagram is dropped and receiving continues.
   NetMsg* msg = ManagerSerializableNetMsgMap::createInstance( currHeaderCode, is );
   if( msg == nullptr )
      fmt::print( "NetMessengerServerSessionUDP::onRecvBody()... Received bad header info... Server state may be "
                  "corrupt...\nreceived HeaderCode (NetMsgID) was: {:d}\n",
                  currHeaderCode );
   else
   {
      // recvQueueMutex is held across the push so the destructor cannot null recvQueue midway. The
      // queue's own lock is taken inside it, always in that order.
      std::lock_guard lock( recvQueueMutex );
      if( recvQueue != nullptr )
      {
         recvQueue->lock();
         recvQueue->getQueue().push( msg );
         recvQueue->unlock();
      }
      else
         delete msg;
   }
   armReceive();
}

// ======================================================================================
// Sending (strand)
// ======================================================================================

bool NetMessengerServerSessionUDP::enqueueMsgToSend( std::shared_ptr< NetMsg > msg )
{
   // sendQueue is touched only inside the strand, so posting there needs no lock. The true result
   // says nothing about whether the message is ever sent.
   boost::asio::post( core->writeStrand,
                      [c = core, msg = std::move( msg )]() mutable { c->enqueueMsgHandler( std::move( msg ) ); } );
   return true;
}

void NetMessengerServerSessionUDP::Core::enqueueMsgHandler( std::shared_ptr< NetMsg > msg )
{
   if( closing )
      return;
   auto& queue = sendQueue.getQueue();
   queue.push( std::move( msg ) );
   // A size below 2 means the queue was empty before this push, so nothing is in flight and
   // sending starts now. Otherwise onSentMsg reaches this message later. For example, with A in
   // flight, pushing B gives size 2; when A completes it is popped and B is sent.
   if( queue.size() < 2 )
      sendMsgHandler();
}

void NetMessengerServerSessionUDP::Core::sendMsgHandler()
{
   auto& queue = sendQueue.getQueue();
   if( queue.empty() )
   {
      fmt::print( "WARNING: {:s} empty queue within strand's thread, nothing to send...This shouldn't have been "
                  "called, nothing done...\n",
                  NYRA_FILE_LINE_STR );
      return;
   }
   // Null entries are popped so the front is a real message before it is serialized.
   while( !queue.empty() && !queue.front() )
   {
      fmt::print( "{:s}: WARNING: Someone submitted a NetMsg that was nullptr for async_writing, ignored...\n",
                  NYRA_FILE_LINE_STR );
      queue.pop();
   }
   if( queue.empty() )
      return;
   // Header and payload go into one buffer, sent as a single datagram.
   NetMessengerStreamBuffer os( false, 16384 );
   queue.front()->toStreamIncludingHeader( os );
   // The bytes belong to the send: freed with its handler, also when the
   // event loop is torn down before it completes.
   std::shared_ptr< char[] > buffer( os.getBuffer() );
   sock.async_send( boost::asio::buffer( buffer.get(), os.getBufferLen() ),
                    boost::asio::bind_executor(
                       writeStrand, [self = shared_from_this(), buffer]( const boost::system::error_code& error,
                                                                         size_t ) { self->onSentMsg( error ); } ) );
}

void NetMessengerServerSessionUDP::Core::onSentMsg( const boost::system::error_code& error )
{
   // The front is popped on every completion, whether it succeeded, failed or was aborted, so the
   // next front is always the next message to send.
   auto& queue = sendQueue.getQueue();
   if( !queue.empty() )
      queue.pop(); // sent or failed
   if( closing )
      return;
   if( error )
   {
      fmt::print( "ERROR: NetMessengerServerSessionUDP::onSendMsg(...): {:s}\n   {:s}: {:d}\n", NYRA_FILE_LINE_STR,
                  error.category().name(), error.value() );
      std::lock_guard lock( stateMutex );
      lastSendError = error;
      // The failed message is already popped. Later enqueues only push while others wait, so
      // sending resumes only once the queue is empty again.
      return; // what is still queued waits; see the class comment
   }
   // Continues the chain: each completion sends at most one next message.
   if( !queue.empty() )
      sendMsgHandler();
}

// ======================================================================================
// Errors and text
// ======================================================================================

boost::system::error_code NetMessengerServerSessionUDP::getLastSendError()
{
   std::lock_guard lock( core->stateMutex );
   // Reading and resetting in one step under the lock means two callers never both receive the
   // same error.
   return std::exchange( core->lastSendError, boost::system::error_code() );
}

boost::system::error_code NetMessengerServerSessionUDP::getLastRecvError()
{
   std::lock_guard lock( core->stateMutex );
   return std::exchange( core->lastRecvError, boost::system::error_code() );
}

std::string NetMessengerServerSessionUDP::toString() const
{
   std::lock_guard lock( core->stateMutex );
   // peerText is non-empty only between a successful connect and a failed connect or a close.
   if( !core->peerText.empty() )
      return "UDP Socket:  Opened to " + core->peerText + "...\n";
   return "UDP Socket:  Not connected...\n";
}

boost::asio::ip::udp::socket& NetMessengerServerSessionUDP::getSocket()
{
   return core->sock;
}

} // namespace Nyra

#include "NetMessengerServerSession.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <fmt/core.h>

#include "GLView.h"
#include "ManagerGLView.h"
#include "ManagerSerializableNetMsgMap.h"
#include "NetMessengerServer.h"
#include "NetMessengerServerListener.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsg.h"
#include "NyraUtil_net.h"
#include "NyraUtil_string.h"

namespace Nyra
{

using boost::asio::ip::tcp;

namespace
{

constexpr size_t recvChunkBytes = 64 * 1024;
constexpr uint32_t maxWriteBytes = 256 * 1024;

std::string endpointText( const tcp::endpoint& ep )
{
   return ep.address().to_string() + ":" + std::to_string( ep.port() );
}

// Appends msg's frame (id, payload length, payload) to os.
void appendFrame( NetMessengerStreamBuffer& os, const NetMsg& msg )
{
   const uint32_t start = os.getBufferLen();
   os << static_cast< uint32_t >( msg.getNetMsgID() ) << uint32_t{ 0 };
   msg.toStream( os );
   const uint32_t payloadLen = os.getBufferLen() - start - NetMessengerServerSession::HEADER_LEN_BYTES;
   const uint32_t be = native_to_big( payloadLen );
   std::memcpy( os.getBuffer() + start + 4, &be, 4 );
}

} // namespace

// ======================================================================================
// Construction
// ======================================================================================

NetMessengerServerSession::NetMessengerServerSession( boost::asio::io_context& ioContext,
                                                      NetMessengerMessageQueue* recvQueue )
    : sock( ioContext ), recvQueue( recvQueue ), writeStrand( ioContext )
{
}

NetMessengerServerSession::NetMessengerServerSession( tcp::socket&& socket, boost::asio::io_context& ioContext,
                                                      NetMessengerMessageQueue* recvQueue )
    : sock( std::move( socket ) ), recvQueue( recvQueue ), writeStrand( ioContext )
{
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
   recvQueue = nullptr;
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
   {
      boost::system::error_code ignored;
      sock.close( ignored );
   }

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
   readNextChunk();
}

void NetMessengerServerSession::close()
{
   if( !IsStarted )
      return;
   boost::asio::post( writeStrand, [self = shared_from_this()]() { self->closeInStrand(); } );
}

void NetMessengerServerSession::closeInStrand()
{
   boost::system::error_code ec;
   sock.shutdown( tcp::socket::shutdown_both, ec );
   if( ec )
      fmt::print( "Error on sock.shutdown() {:s} - {:s}\n", NYRA_FILE_LINE_STR, ec.message() );
   sock.close( ec );
   if( ec )
      fmt::print( "Error on sock.close() {:s} - {:s}\n", NYRA_FILE_LINE_STR, ec.message() );
   noteConnected( false );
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

void NetMessengerServerSession::readNextChunk()
{
   if( recvBuff.size() < recvChunkBytes )
      recvBuff.resize( recvChunkBytes );
   sock.async_read_some( boost::asio::buffer( recvBuff ),
                         [self = shared_from_this()]( const boost::system::error_code& error, size_t bytes ) {
                            self->onRecvChunk( error, bytes );
                         } );
}

void NetMessengerServerSession::onRecvChunk( const boost::system::error_code& error, size_t bytes )
{
   if( error )
   {
      fmt::print( "SOCK READ ERROR: NetMessengerServerSession::onRecvHeader(...): {:s}: {:d}\n",
                  error.category().name(), error.value() );
      fmt::print( "SOCK READ ERROR: {:s}: Failed to read TCP NetMsg Header: {:s}\n", NYRA_FILE_LINE_STR,
                  error.message() );
      std::lock_guard lock( stateMutex );
      lastRecvError = error;
      return;
   }
   const bool intact = frames.feed( recvBuff.data(), bytes, [this]( uint32_t id, const char* payload, uint32_t len ) {
      onRecvFrame( id, payload, len );
   } );
   if( !received.empty() && recvQueue != nullptr )
   {
      recvQueue->lock();
      for( NetMsg* msg : received )
         recvQueue->getQueue().push( msg );
      recvQueue->unlock();
   }
   received.clear();
   if( intact )
   {
      readNextChunk();
      return;
   }
   fmt::print( "ERROR: {:s}: Received invalid NetMsg Header code of {:d} with Payload len of {:d} bytes\n"
               "Session is probably corrupt forever, exiting this thread...\n",
               NYRA_FILE_LINE_STR, frames.invalidId(), frames.invalidLen() );
   if( frames.invalidLen() > NetMessengerFrameReader::MAX_PAYLOAD_LEN_BYTES )
      closeInStrand(); // single network thread: the strand's jobs never run beside this handler
}

void NetMessengerServerSession::onRecvFrame( uint32_t id, const char* payload, uint32_t payloadLen )
{
   NetMessengerStreamBuffer is( const_cast< char* >( payload ), payloadLen, false );
   NetMsg* msg = ManagerSerializableNetMsgMap::createInstance( id, is );
   if( msg == nullptr )
   {
      fmt::print( "NetMessengerServerSession::onRecvBody()... Received bad header info... Server state may be "
                  "corrupt...\nreceived HeaderCode (NetMsgID) was: {:d}\n...",
                  id );
      return;
   }
   msg->setAssociatedServerSession( shared_from_this() );
   received.push_back( msg );
}

// ======================================================================================
// Writing (strand)
// ======================================================================================

bool NetMessengerServerSession::enqueueMsgToSend( std::shared_ptr< NetMsg > msg )
{
   boost::asio::post( writeStrand, [self = shared_from_this(), msg = std::move( msg )]() mutable {
      self->enqueueMsgHandler( std::move( msg ) );
   } );
   return true;
}

void NetMessengerServerSession::enqueueMsgHandler( std::shared_ptr< NetMsg > msg )
{
   sendQueue.getQueue().push( std::move( msg ) );
   if( !writeInFlight )
      sendMsgHandler();
}

void NetMessengerServerSession::sendMsgHandler()
{
   auto& queue = sendQueue.getQueue();
   if( queue.empty() )
   {
      fmt::print( "WARNING: {:s}: empty queue within strand's thread, nothing to send...This shouldn't have been "
                  "called, nothing done...\n",
                  NYRA_FILE_LINE_STR );
      return;
   }
   // What is queued leaves in one write of up to about maxWriteBytes (a size
   // the allocator reuses); the messages stay queued until it completes.
   NetMessengerStreamBuffer os( false, 16384 );
   size_t frameCount = 0;
   std::queue< std::shared_ptr< NetMsg > > kept;
   while( !queue.empty() && os.getBufferLen() < maxWriteBytes )
   {
      std::shared_ptr< NetMsg > msg = std::move( queue.front() );
      queue.pop();
      if( !msg )
      {
         fmt::print( "WARNING: Someone submitted a NetMsg that was nullptr for async_writing, ignored ({:s})...\n",
                     NYRA_FILE_LINE_STR );
         continue;
      }
      appendFrame( os, *msg );
      kept.push( std::move( msg ) );
      ++frameCount;
   }
   while( !queue.empty() )
   {
      kept.push( std::move( queue.front() ) );
      queue.pop();
   }
   queue = std::move( kept );
   if( frameCount == 0 )
   {
      os.freeInternalBufferNow();
      return;
   }
   writeInFlight = true;
   // The bytes belong to the write: freed with its handler, also when the
   // event loop is torn down before it completes.
   std::shared_ptr< char[] > buffer( os.getBuffer() );
   boost::asio::async_write(
      sock, boost::asio::buffer( buffer.get(), os.getBufferLen() ),
      boost::asio::bind_executor( writeStrand, [self = shared_from_this(), buffer, frameCount](
                                                  const boost::system::error_code& error, size_t bytes ) {
         self->onSentMsg( frameCount, error, bytes );
      } ) );
}

void NetMessengerServerSession::onSentMsg( size_t framesInWrite, const boost::system::error_code& error, size_t )
{
   if( error )
   {
      fmt::print( "SOCK onSentMsg Error: {:s}...\n", error.message() );
      fmt::print( "Queue may be garbage?\n" );
      std::lock_guard lock( stateMutex );
      lastSendError = error;
      return; // writeInFlight stays set: nothing more is sent on this session
   }
   auto& queue = sendQueue.getQueue();
   for( size_t i = 0; i < framesInWrite && !queue.empty(); ++i )
      queue.pop();
   writeInFlight = false;
   if( !queue.empty() )
      sendMsgHandler();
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

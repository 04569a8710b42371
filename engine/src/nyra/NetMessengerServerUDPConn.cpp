/*
 * Receives UDP datagrams on a bound IPv4 socket, decodes each into a NetMsg and pushes it into the
 * listener's receive queue. start() arms one asynchronous receive at a time, and each completion
 * runs onRecvDatagram, which decodes from the shared recvBuf and sender endpoint ep and then
 * re-arms. Those members therefore hold only the current datagram. The optional guard caps the
 * queue: a message that arrives while it is full is dropped and counted. close() posts shutdown
 * and close to the socket's executor, which ends the receive loop.
 */
#include "NetMessengerServerUDPConn.h"

#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <fmt/core.h>

#include "ManagerSerializableNetMsgMap.h"
#include "NetMessengerLimits.h"
#include "NetMessengerRefusalLog.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsg.h"
#include "NyraUtil_string.h"

namespace Nyra
{

using boost::asio::ip::udp;

NetMessengerServerUDPConn::NetMessengerServerUDPConn( boost::asio::io_context& ioContext,
                                                      NetMessengerMessageQueue* servListenerRecvQueue,
                                                      unsigned short port )
    : udpSock( ioContext, udp::endpoint( udp::v4(), port ) ), recvBuf( new char[MAX_RECV_BUF_LEN] ),
      sendBuf( new char[MAX_SEND_BUF_LEN] ), recvQueue( servListenerRecvQueue )
{
   isOpen = udpSock.is_open();
   if( !isOpen )
      fmt::print( "UDP Socket failed to open...\n" );
}

NetMessengerServerUDPConn::~NetMessengerServerUDPConn()
{
   boost::system::error_code ec;
   // The error_code overload keeps the destructor from throwing.
   udpSock.close( ec );
   if( ec )
      fmt::print( "While closing UDP Listener, boost error code is {:s}\n", ec.category().name() );
   recvQueue = nullptr;
   delete[] recvBuf;
   delete[] sendBuf;
}

void NetMessengerServerUDPConn::start()
{
   IsStarted = true;
   armReceive();
}

void NetMessengerServerUDPConn::armReceive()
{
   // The handler holds a shared_ptr to this object, so it lives until the completion runs; start()
   // must be called on an instance owned by a shared_ptr. Asio fills ep with the sender before the
   // handler runs.
   udpSock.async_receive_from( boost::asio::buffer( recvBuf, MAX_RECV_BUF_LEN ), ep,
                               [self = shared_from_this()]( const boost::system::error_code& error, size_t bytes ) {
                                  self->onRecvDatagram( error, bytes );
                               } );
}

namespace
{
std::string senderText( const udp::endpoint& ep )
{
   return ep.address().to_string() + ":" + std::to_string( ep.port() );
}
} // namespace

// One bounded line for a refused datagram: the sender, the size, the first bytes.
void NetMessengerServerUDPConn::refuse( const std::string& what, size_t bytes )
{
   NetMessengerRefusalLog::instance().refuse(
      ep.address().to_string(), "UDP datagrams",
      fmt::format( "{:s} from {:s}: {:d} bytes, the first in hex: {:s}...\n", what, senderText( ep ), bytes,
                   NetMessengerRefusalLog::hexPrefix( recvBuf, bytes ) ) );
}

void NetMessengerServerUDPConn::onRecvDatagram( const boost::system::error_code& error, size_t bytesReceived )
{
   // Not re-arming here ends the loop, so the object can be released once its other owners let go.
   if( error == boost::asio::error::operation_aborted || !udpSock.is_open() )
      return; // closed: no further receive
   if( !error && bytesReceived > 0 )
   {
      // Wraps recvBuf without copying or freeing it; the capacity is the datagram size, so no read
      // passes its end.
      NetMessengerStreamBuffer is( recvBuf, static_cast< uint32_t >( bytesReceived ), false );
      NetMsg* msg = nullptr;
      // Eight bytes are the two 32-bit header fields, code then length; a shorter datagram leaves
      // msg null and is refused as a bad header, as is any header for which no instance is
      // created.
      if( bytesReceived >= 8 )
      {
         is >> currHeaderCode >> currMsgLenBytes;
         msg = ManagerSerializableNetMsgMap::createInstanceWithoutReport( currHeaderCode, is );
      }
      if( msg != nullptr )
      {
         msg->setAssociatedServerSession( nullptr );
         bool queued = false;
         if( recvQueue != nullptr )
         {
            // The full test and the push happen under one lock, so the queue cannot fill between
            // them; without a guard there is no limit.
            recvQueue->lock();
            if( !guard || !guard->recvQueueFull() )
            {
               recvQueue->getQueue().push( msg );
               if( guard )
                  guard->noteQueued( 1, bytesReceived + RECV_MSG_OVERHEAD_BYTES );
               queued = true;
            }
            recvQueue->unlock();
         }
         if( !queued )
         {
            // A pushed message belongs to the queue; one that was not pushed is deleted here.
            delete msg;
            if( recvQueue != nullptr )
            {
               ++droppedDatagrams;
               refuse( fmt::format( "WARNING: {:s}: The receive queue is full (\"NetMaxRecvQueueMsgs\", "
                                    "\"NetMaxRecvQueueBytes\"): dropped a UDP datagram",
                                    NYRA_FILE_LINE_STR ),
                       bytesReceived );
            }
         }
      }
      else
         refuse( "NetMessengerServerUDPConn::onRecvBody()... Received bad header info... Server state may be "
                 "corrupt... received byte data",
                 bytesReceived );
   }
   else if( error == boost::asio::error::message_size || ( !error && bytesReceived == 0 ) )
      NetMessengerRefusalLog::instance().refuse(
         ep.address().to_string(), "UDP datagrams",
         fmt::format( "ERROR: NetMessengerServerUDPConn::onRecvDatagram(...):\n   {:s}:{:d}\n",
                                                error.category().name(), error.value() ) );
   // Every other outcome re-arms, so one bad datagram or error does not stop the listener.
   armReceive();
}

void NetMessengerServerUDPConn::close()
{
   // Without start() there is no pending receive to end, and nothing is closed.
   if( !IsStarted )
      return;
   // On the server's event loop, so the socket is never touched from two threads.
   boost::asio::post( udpSock.get_executor(), [self = shared_from_this()]() {
      boost::system::error_code ec;
      self->udpSock.shutdown( udp::socket::shutdown_both, ec );
      // An unconnected UDP socket reports not_connected on shutdown, which is expected and not
      // printed.
      if( ec && ec != boost::asio::error::not_connected )
         fmt::print( "Error on sock.shutdown() {:s} - {:s}\n", NYRA_FILE_LINE_STR, ec.message() );
   } );
   boost::asio::post( udpSock.get_executor(), [self = shared_from_this()]() {
      boost::system::error_code ec;
      self->udpSock.close( ec );
      self->isOpen = false;
      if( ec )
         fmt::print( "Error on sock.close() {:s} - {:s}\n", NYRA_FILE_LINE_STR, ec.message() );
   } );
}

std::string NetMessengerServerUDPConn::toString() const
{
   // The receiver is never connected, so its remote endpoint is the empty one.
   if( isOpen )
      return "UDP Listener Socket:  Opened to 0.0.0.0:0...\n";
   return "UDP Listener Socket:  Not listening...\n";
}

} // namespace Nyra

#pragma once
// NetMessengerServerUDPConn: receives messages sent to the server's port over
// UDP, one frame per datagram (at most 65536 bytes), and pushes them into the
// listener's receive queue. Messages received over UDP have no session, so
// they cannot be answered. After close() it stops receiving.
//
// With the listener's guard (guardWith), datagrams that arrive while the
// receive queue is full are dropped and counted. Datagrams that do not decode
// print one line each with the sender, the size and the first bytes in hex,
// bounded by NetMessengerRefusalLog.
// Boost.Asio header: include only in the transport's own units and tests.
#include <utility>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include "NetMessengerMessageQueueT.h"

namespace Nyra
{

class NetMessengerPeerGuard;

class NetMessengerServerUDPConn : public std::enable_shared_from_this< NetMessengerServerUDPConn >
{
public:
   static constexpr uint32_t MAX_RECV_BUF_LEN = 65536;
   static constexpr uint32_t MAX_SEND_BUF_LEN = 65536;

   // Opens and binds an IPv4 socket to (any address, port); throws when it cannot.
   NetMessengerServerUDPConn( boost::asio::io_context& ioContext, NetMessengerMessageQueue* servListenerRecvQueue,
                              unsigned short port );
   virtual ~NetMessengerServerUDPConn();
   NetMessengerServerUDPConn( const NetMessengerServerUDPConn& ) = delete;
   NetMessengerServerUDPConn& operator=( const NetMessengerServerUDPConn& ) = delete;

   // The listener's limits; before start().
   void guardWith( std::shared_ptr< NetMessengerPeerGuard > peerGuard ) { guard = std::move( peerGuard ); }
   // Arms the first receive.
   void start();
   void onRecvDatagram( const boost::system::error_code& error, size_t bytesReceived );
   // Shuts the socket down and closes it on the event loop (started receivers only).
   void close();
   std::string toString() const;
   boost::asio::ip::udp::socket& getSocket() { return udpSock; }
   bool isStarted() const { return IsStarted.load(); }
   // Datagrams dropped because the receive queue was full.
   uint64_t getDroppedDatagrams() const { return droppedDatagrams.load(); }

private:
   void armReceive();
   void refuse( const std::string& what, size_t bytes );

   boost::asio::ip::udp::socket udpSock;
   boost::asio::ip::udp::endpoint ep; ///< sender of the datagram being received
   char* recvBuf;
   char* sendBuf; ///< not used
   std::atomic< bool > IsStarted = false;
   std::atomic< bool > isOpen = false;
   uint32_t currHeaderCode = 0;
   uint32_t currMsgLenBytes = 0;
   NetMessengerMessageQueue sendQueue; ///< not used
   NetMessengerMessageQueue* recvQueue;
   std::shared_ptr< NetMessengerPeerGuard > guard;
   std::atomic< uint64_t > droppedDatagrams = 0;
};

} // namespace Nyra

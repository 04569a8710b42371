#pragma once
// NetMessengerServerListener: the message server's front door. On one port it
// accepts TCP connections (each becomes a NetMessengerServerSession) and owns
// the UDP receiver on the same port number; it also owns the receive queue
// into which sessions and the UDP receiver push what they decode.
//
// It keeps the peers within NetMessengerLimits through a NetMessengerPeerGuard
// shared with its sessions and its UDP receiver: a connection past
// "NetMaxSessions" is accepted and closed at once, with one (bounded) line.
// Boost.Asio header: include only in the transport's own units and tests.
#include <utility>

#include <memory>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "NetMessengerLimits.h"
#include "NetMessengerMessageQueueT.h"

namespace Nyra
{

class NetMessengerServerUDPConn;

class NetMessengerServerListener
{
public:
   // Binds the TCP acceptor (an exception leaves the constructor when it
   // cannot) and arms the first accept; opens and starts the UDP receiver,
   // running TCP only when that fails.
   NetMessengerServerListener( boost::asio::io_context& ioService, unsigned short port,
                               const NetMessengerLimits& limits = NetMessengerLimits() );
   ~NetMessengerServerListener();
   NetMessengerServerListener( const NetMessengerServerListener& ) = delete;
   NetMessengerServerListener& operator=( const NetMessengerServerListener& ) = delete;

   // Arms one asynchronous accept; each completion arms the next (after a
   // short pause when the accept failed; not after the acceptor closed).
   void handle_accept();
   NetMessengerMessageQueue& getNewlyArrivedMsgs() { return newlyArrivedMsgs; }
   NetMessengerMessageQueue* getRecvMsgQueue() { return &newlyArrivedMsgs; }
   unsigned short getTCPListenerPort() const;
   // 0 when the UDP receiver failed to open.
   unsigned short getUDPListenerPort() const;
   // The limits' shared state (the server drains the receive budget with it).
   NetMessengerPeerGuard& getPeerGuard() { return *guard; }
   // The UDP receiver; null when it failed to open.
   NetMessengerServerUDPConn* getUDPListener() { return udpListener.get(); }

private:
   boost::asio::io_context& ioService;
   boost::asio::ip::tcp::acceptor acceptor;
   boost::asio::steady_timer acceptRetryTimer;
   std::shared_ptr< NetMessengerPeerGuard > guard;
   std::shared_ptr< NetMessengerServerUDPConn > udpListener;
   NetMessengerMessageQueue newlyArrivedMsgs;
};

} // namespace Nyra

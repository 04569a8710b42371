#pragma once
// NetMessengerServerSessionUDP: sends messages to another engine instance's
// message server over UDP, one frame per datagram, and, once started,
// receives the frames its peer sends back into a receive queue (normally the
// server's, so the server's onUpdate() dispatches them on the main thread).
//
//    NetMessengerServerSessionUDP s( *server->getIOContext(),
//                                    server->getServerListener()->getRecvMsgQueue() );
//    s.connectSessionToHost( "127.0.0.1", "12683" );
//    s.enqueueMsgToSend( msg ); // any thread
//    s.start();                 // to receive
//
// Every socket operation after the connect runs in the session's strand on
// the event loop. The session's state lives in a shared core that pending
// handlers hold, so destroying the session with a receive or a send pending
// is safe: the destructor detaches the receive queue (nothing is pushed
// into it afterwards) and has the socket closed on the event loop.
// Messages received over UDP carry no session: they cannot be answered.
// Receiving stops for good after a receive error or a frame whose id has no
// registered kind; datagrams too short for a header or whose payload does not
// decode are dropped. Sending stops after a send error while other messages
// wait (a later enqueue starts it again once the queue has emptied).
// Boost.Asio header: include only in the transport's own units and tests.
#include <utility>

#include <cstdint>
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/system/error_code.hpp>

#include "NetMessengerMessageQueueT.h"

namespace Nyra
{

class NetMsg;

class NetMessengerServerSessionUDP
{
public:
   static constexpr uint32_t HEADER_LEN_BYTES = 8;
   static constexpr uint32_t MAX_DATAGRAM_BYTES = 65536; ///< receive buffer: one datagram

   // Unopened socket; peer "127.0.0.1" port "12683" until a connect succeeds.
   NetMessengerServerSessionUDP( boost::asio::io_context& ioContext, NetMessengerMessageQueue* recvQueue );
   // Connected at once ("FAILED to connect to host" when it is not).
   NetMessengerServerSessionUDP( const std::string& host, const std::string& port,
                                 boost::asio::io_context& ioContext, NetMessengerMessageQueue* recvQueue );
   // Prints nothing; safe with operations pending (see above).
   ~NetMessengerServerSessionUDP();
   NetMessengerServerSessionUDP( const NetMessengerServerSessionUDP& ) = delete;
   NetMessengerServerSessionUDP& operator=( const NetMessengerServerSessionUDP& ) = delete;

   // Resolves (the resolver's exception reaches the caller for an unknown
   // name) and connects synchronously on the calling thread; call it before
   // start() or once receiving has stopped. False, with a message, when the
   // connect fails (host and port keep their old values).
   bool connectSessionToHost( const std::string& host, const std::string& port );
   bool reConnectSessionToHost();
   // Begins receiving (armed on the event loop).
   void start();
   bool isStarted() const;
   // Queues msg for sending; returns true at once. Any thread.
   bool enqueueMsgToSend( std::shared_ptr< NetMsg > msg );

   // The stored error, reset to no error. Any thread.
   boost::system::error_code getLastSendError();
   boost::system::error_code getLastRecvError();
   // "UDP Socket:  Opened to <peer>...\n" or "UDP Socket:  Not connected...\n". Any thread.
   std::string toString() const;
   boost::asio::ip::udp::socket& getSocket();

private:
   struct Core; // socket, buffers, queues and strand, shared with pending handlers
   std::shared_ptr< Core > core;
   std::string host = "127.0.0.1";
   std::string port = "12683";
};

} // namespace Nyra

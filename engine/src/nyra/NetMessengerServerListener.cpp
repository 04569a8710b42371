/*
 * Accepts TCP connections on one port and owns a UDP receiver bound to the same port number. Each
 * accepted socket becomes a session, or is refused when the session limit is reached. Sessions and
 * the UDP receiver share one peer guard, built from the limits, and push decoded messages into one
 * receive queue. The constructor arms the first accept, then tries to open UDP; if UDP fails, only
 * TCP is served.
 */
#include "NetMessengerServerListener.h"

#include <chrono>
#include <exception>

#include <boost/asio/error.hpp>
#include <fmt/core.h>

#include "NetMessengerRefusalLog.h"
#include "NetMessengerServerSession.h"
#include "NetMessengerServerUDPConn.h"
#include "NyraUtil_string.h"

namespace Nyra
{

using boost::asio::ip::tcp;

namespace
{
// A template, so TCP and UDP endpoints are printed the same way.
template< typename Endpoint >
std::string endpointText( const Endpoint& ep )
{
   return ep.address().to_string() + ":" + std::to_string( ep.port() );
}
} // namespace

NetMessengerServerListener::NetMessengerServerListener( boost::asio::io_context& ioService, unsigned short port,
                                                        const NetMessengerLimits& limits )
    : ioService( ioService ), acceptor( ioService, tcp::endpoint( tcp::v4(), port ), true ),
      acceptRetryTimer( ioService ), guard( std::make_shared< NetMessengerPeerGuard >( limits ) )
{
   // The acceptor was bound and opened with address reuse in the initializer; this accept only
   // completes once the io_context runs.
   handle_accept();
   boost::system::error_code ec;
   fmt::print( "NetMessengerServerListener is listening for NetMsgs on TCP: {:s}...\n",
               endpointText( acceptor.local_endpoint( ec ) ) );
   try
   {
      // The UDP receiver pushes into the same queue as the TCP sessions.
      udpListener = std::make_shared< NetMessengerServerUDPConn >( ioService, &newlyArrivedMsgs, port );
      udpListener->guardWith( guard );
      udpListener->start();
      fmt::print( "NetMessengerServerListener is listening for NetMsgs on UDP: {:s}...\n",
                  endpointText( udpListener->getSocket().local_endpoint( ec ) ) );
   }
   catch( const std::exception& e )
   {
      fmt::print( "Exception: {:s}\nERROR: FAILED to Open UDP Socket Listener on localhost: {:d}...\n"
                  "   UDP Server will NOT listen on this instance. Is another instance already running?...\n"
                  "   Change the UDP Listening Port number in the configuration file...\n \n",
                  e.what(), port );
      // A null receiver is what makes getUDPListenerPort() return 0.
      udpListener.reset();
   }
}

NetMessengerServerListener::~NetMessengerServerListener()
{
   // Sessions waiting for room are let go (the event loop no longer runs).
   guard->dropWaiting();
   NetMessengerRefusalLog::instance().flush();
}

void NetMessengerServerListener::handle_accept()
{
   acceptor.async_accept( [this]( const boost::system::error_code& error, tcp::socket peerSocket ) {
      // A closed or cancelled acceptor ends the accept chain, because nothing re-arms it.
      if( error == boost::asio::error::operation_aborted || !acceptor.is_open() )
         return; // the acceptor closed: no further accept
      if( error )
      {
         fmt::print( "TCP acceptor.async_accept ERROR: {:s} (in {:s})...\n", error.message(), NYRA_FILE_LINE_STR );
         // A persistent error (no descriptors left, ...) retries after a pause, not in a tight loop.
         acceptRetryTimer.expires_after( std::chrono::milliseconds( 100 ) );
         acceptRetryTimer.async_wait( [this]( const boost::system::error_code& waitError ) {
            // A cancelled timer reports an error, so a pending retry does not re-arm the accept.
            if( !waitError )
               handle_accept();
         } );
         return;
      }
      // A session slot is taken before the session exists. The session gives it back when its
      // socket closes or it is destroyed.
      if( !guard->takeSessionSlot() )
      {
         boost::system::error_code ec;
         const auto peer = peerSocket.remote_endpoint( ec );
         NetMessengerRefusalLog::instance().refuse(
            peer.address().to_string(), "TCP connections",
            fmt::format( "WARNING: {:s}: Refused the connection from {:s}: {:d} sessions are open, the limit of "
                         "\"NetMaxSessions\"...\n",
                         NYRA_FILE_LINE_STR, endpointText( peer ), guard->sessionsOpenNow() ) );
         // The refused peer is closed at once, and accepting goes on.
         peerSocket.close( ec );
         handle_accept();
         return;
      }
      auto session = std::make_shared< NetMessengerServerSession >( std::move( peerSocket ), ioService,
                                                                    &newlyArrivedMsgs );
      // guardWith() must come before start(). start() arms the limit timer only when a guard is
      // set, and the guard also supplies the send-queue limit.
      session->guardWith( guard );
      session->start();
      // The session keeps itself alive through its own handlers, which capture shared_from_this().
      // The listener holds no reference to it.
      handle_accept();
   } );
}

unsigned short NetMessengerServerListener::getTCPListenerPort() const
{
   boost::system::error_code ec;
   return acceptor.local_endpoint( ec ).port();
}

unsigned short NetMessengerServerListener::getUDPListenerPort() const
{
   if( !udpListener )
      return 0;
   boost::system::error_code ec;
   return udpListener->getSocket().local_endpoint( ec ).port();
}

} // namespace Nyra

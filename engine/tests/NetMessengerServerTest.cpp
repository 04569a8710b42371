// The message server over loopback: raw POSIX peers and client sessions,
// the server polled with onUpdate() on the test's thread.
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

#include "ManagerEnvironmentConfiguration.h"
#include "ManagerSerializableNetMsgMap.h"
#include "NetMessengerServer.h"
#include "NetMessengerServerListener.h"
#include "NetMessengerServerSession.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsg.h"
#include "NetMsg_callback_decl.h"

using namespace Nyra;

namespace
{

// What arrived through onMessageArrived, main thread only.
struct Arrival
{
   uint32_t value;
   bool replied;
};
std::vector< Arrival > arrivals;
std::atomic< int > liveEchoes = 0;

// Payload: one uint32; a value with bit 31 set asks for a reply of value + 1.
class NetMsgTestEcho : public NetMsg
{
public:
   typedef NetMsgTestEcho ThisClassType;
   NetMsgTestEcho( uint32_t v = 0 ) : value( v ) { ++liveEchoes; }
   std::string getClassName() const override { return "NetMsgTestEcho"; }
   uint32_t getNetMsgID() const override { return ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgTestEcho" ); }
   ~NetMsgTestEcho() override { --liveEchoes; }
   bool toStream( NetMessengerStreamBuffer& os ) const override
   {
      os << value;
      return true;
   }
   bool fromStream( NetMessengerStreamBuffer& is ) override
   {
      is >> value;
      return is.isGood();
   }
   void onMessageArrived() override
   {
      bool replied = false;
      if( value & 0x80000000u )
         replied = sendReply( std::make_shared< NetMsgTestEcho >( value + 1 ) );
      arrivals.push_back( { value, replied } );
   }
   static NetMsg* createFromStream( NetMessengerStreamBuffer& is )
   {
      auto* msg = new NetMsgTestEcho();
      if( msg->fromStream( is ) )
         return msg;
      delete msg;
      return nullptr;
   }
   class NetMsg_SerializableNetMsgTestEchoMap
   {
   public:
      NetMsg_SerializableNetMsgTestEchoMap()
      {
         ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgTestEcho", &NetMsgTestEcho::createFromStream );
      }
   };

   uint32_t value = 0;
};

using Bytes = std::vector< char >;

Bytes echoFrame( uint32_t value )
{
   NetMessengerStreamBuffer os( true, 64 );
   NetMsgTestEcho( value ).toStreamIncludingHeader( os );
   return Bytes( os.getBuffer(), os.getBuffer() + os.getBufferLen() );
}

Bytes header( uint32_t id, uint32_t len )
{
   NetMessengerStreamBuffer os( true, 8 );
   os << id << len;
   return Bytes( os.getBuffer(), os.getBuffer() + 8 );
}

// A port free for TCP and UDP at the time of asking.
uint16_t freePort()
{
   for( ;; )
   {
      const int t = ::socket( AF_INET, SOCK_STREAM, 0 );
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
      socklen_t n = sizeof( a );
      ::bind( t, reinterpret_cast< sockaddr* >( &a ), sizeof( a ) );
      ::getsockname( t, reinterpret_cast< sockaddr* >( &a ), &n );
      ::close( t );
      const int u = ::socket( AF_INET, SOCK_DGRAM, 0 );
      a.sin_addr.s_addr = htonl( INADDR_ANY );
      const bool udpFree = ::bind( u, reinterpret_cast< sockaddr* >( &a ), sizeof( a ) ) == 0;
      ::close( u );
      if( udpFree )
         return ntohs( a.sin_port );
   }
}

// A running server on a free port (retried should another process take it meanwhile).
std::unique_ptr< NetMessengerServer > startServer( uint16_t& port )
{
   for( int attempt = 0; attempt < 20; ++attempt )
   {
      port = freePort();
      ManagerEnvironmentConfiguration::setVariable( "NetServerListenPort", std::to_string( port ) );
      auto server = NetMessengerServer::New();
      if( server->isRunning() && server->getServerListener()->getUDPListenerPort() == port )
         return server;
   }
   ADD_FAILURE() << "no port for the server";
   return nullptr;
}

// Polls the server (and more) until done() holds; false after 60 s.
bool pollUntil( NetMessengerServer& server, const std::function< bool() >& done,
                const std::function< void() >& alsoPoll = {} )
{
   const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds( 60 );
   while( std::chrono::steady_clock::now() < deadline )
   {
      server.onUpdate();
      if( alsoPoll )
         alsoPoll();
      if( done() )
         return true;
      std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
   }
   return false;
}

// A blocking POSIX peer.
class RawPeer
{
public:
   RawPeer( uint16_t port, bool udp = false ) : fd( ::socket( AF_INET, udp ? SOCK_DGRAM : SOCK_STREAM, 0 ) )
   {
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons( port );
      a.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
      timeval tv{ 20, 0 };
      ::setsockopt( fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof( tv ) );
      int one = 1;
      if( !udp )
         ::setsockopt( fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof( one ) );
      connected = ::connect( fd, reinterpret_cast< sockaddr* >( &a ), sizeof( a ) ) == 0;
   }
   ~RawPeer() { ::close( fd ); }
   void send( const Bytes& b ) const { EXPECT_EQ( ::send( fd, b.data(), b.size(), MSG_NOSIGNAL ), ssize_t( b.size() ) ); }
   // Exactly n bytes, or fewer when the peer closed.
   Bytes recvExactly( size_t n ) const
   {
      Bytes b( n );
      size_t got = 0;
      while( got < n )
      {
         const ssize_t r = ::recv( fd, b.data() + got, n - got, 0 );
         if( r <= 0 )
            break;
         got += size_t( r );
      }
      b.resize( got );
      return b;
   }
   bool connected = false;

private:
   int fd;
};

Bytes concat( std::initializer_list< Bytes > parts )
{
   Bytes all;
   for( const auto& p : parts )
      all.insert( all.end(), p.begin(), p.end() );
   return all;
}

} // namespace

NetMsgTestEcho::NetMsg_SerializableNetMsgTestEchoMap instanceWO_SerializeableNetMsgTestEchoMap;

TEST( NetMessengerServer, StartUpLinesInOrderAndBothPortsFromTheSetting )
{
   const uint16_t port = freePort();
   ManagerEnvironmentConfiguration::setVariable( "NetServerListenPort", std::to_string( port ) );
   testing::internal::CaptureStdout();
   auto server = NetMessengerServer::New();
   const std::string out = testing::internal::GetCapturedStdout();
   if( !server->isRunning() )
      GTEST_SKIP() << "port taken meanwhile: " << out;
   const std::string p = std::to_string( port );
   EXPECT_EQ( out, "NetMessengerServerListener is listening for NetMsgs on TCP: 0.0.0.0:" + p +
                      "...\nNetMessengerServerListener is listening for NetMsgs on UDP: 0.0.0.0:" + p +
                      "...\nNetMessengerServer - Asynchronous NetMessenger Server Running...\n" );
   EXPECT_EQ( server->getServerListener()->getTCPListenerPort(), port );
   EXPECT_EQ( server->getServerListener()->getUDPListenerPort(), port );
   server->onUpdate(); // nothing arrived: no handler runs
   EXPECT_TRUE( arrivals.empty() );
}

TEST( NetMessengerServer, PortSettingDefaultsAndKeepsTheLow16Bits )
{
   const std::string notice = "Defaulting to UDP / TCP Listening Port of 12683...\n"
                              "   to set port edit .conf file to say 'NetServerListenPort=12345'\n";
   const std::vector< std::tuple< const char*, uint16_t, bool > > table = {
      { "0", 12683, true }, { "12683", 12683, false }, { "70000", 4464, false }, { "abc", 12683, true },
      { "", 12683, true },
   };
   for( const auto& [text, port, notes] : table )
   {
      ManagerEnvironmentConfiguration::setVariable( "NetServerListenPort", text );
      testing::internal::CaptureStdout();
      EXPECT_EQ( NetMessengerServer::configuredListenPort(), port ) << text;
      EXPECT_EQ( testing::internal::GetCapturedStdout(), notes ? notice : "" ) << text;
   }
}

TEST( NetMessengerServer, FailedStartUpLeavesAnInertServer )
{
   uint16_t port = 0;
   auto first = startServer( port );
   ASSERT_TRUE( first );
   testing::internal::CaptureStdout();
   auto second = NetMessengerServer::New(); // same port
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_FALSE( second->isRunning() );
   EXPECT_NE( out.find( "ERROR: FAILED to start NetMessengerServer... Future calls on this instance may cause "
                        "problems...\n" ),
              std::string::npos );
   EXPECT_EQ( second->getServerListener(), nullptr );
   EXPECT_EQ( second->getIOContext(), nullptr );
   second->onUpdate();
}

// Frames sent whole and in odd chunks arrive in order; a reply comes back byte-exact.
TEST( NetMessengerServer, TcpFramesInAnyChunksArriveInOrderAndRepliesComeBack )
{
   uint16_t port = 0;
   auto server = startServer( port );
   ASSERT_TRUE( server );
   RawPeer peer( port );
   ASSERT_TRUE( peer.connected );
   const Bytes all = concat( { echoFrame( 1 ), echoFrame( 2 ), echoFrame( 0x80000005u ), echoFrame( 4 ) } );
   size_t at = 0;
   for( const size_t chunk : { 1u, 3u, 7u, 2u, 11u, 100u } )
   {
      const size_t n = std::min( chunk, all.size() - at );
      peer.send( Bytes( all.begin() + at, all.begin() + at + n ) );
      at += n;
   }
   ASSERT_TRUE( pollUntil( *server, [] { return arrivals.size() == 4; } ) );
   EXPECT_EQ( arrivals[0].value, 1u );
   EXPECT_EQ( arrivals[1].value, 2u );
   EXPECT_EQ( arrivals[2].value, 0x80000005u );
   EXPECT_TRUE( arrivals[2].replied );
   EXPECT_EQ( arrivals[3].value, 4u );
   EXPECT_EQ( peer.recvExactly( 12 ), echoFrame( 0x80000006u ) );
}

// A payload length above 64 MiB closes that connection; an unknown id stops its reading; others are served.
TEST( NetMessengerServer, InvalidHeadersEndTheirConnectionOnly )
{
   uint16_t port = 0;
   auto server = startServer( port );
   ASSERT_TRUE( server );
   RawPeer huge( port ), unknown( port ), good( port );
   huge.send( header( netMsgNameHash( "NetMsgTestEcho" ), 64u * 1024u * 1024u + 1u ) );
   EXPECT_TRUE( huge.recvExactly( 1 ).empty() ); // closed by the server
   unknown.send( concat( { header( 12345, 0 ), echoFrame( 7 ) } ) );
   good.send( echoFrame( 8 ) );
   ASSERT_TRUE( pollUntil( *server, [] { return !arrivals.empty(); } ) );
   good.send( echoFrame( 9 ) );
   ASSERT_TRUE( pollUntil( *server, [] { return arrivals.size() == 2; } ) );
   EXPECT_EQ( arrivals[0].value, 8u );
   EXPECT_EQ( arrivals[1].value, 9u );
}

TEST( NetMessengerServer, UdpDatagramsArriveWithoutSessionAndShortOnesAreDropped )
{
   uint16_t port = 0;
   auto server = startServer( port );
   ASSERT_TRUE( server );
   RawPeer udp( port, true );
   testing::internal::CaptureStdout();
   udp.send( echoFrame( 0x80000001u ) );
   ASSERT_TRUE( pollUntil( *server, [] { return arrivals.size() == 1; } ) );
   const Bytes three = echoFrame( 3 );
   udp.send( Bytes( three.begin(), three.begin() + 5 ) ); // 5 bytes: no frame
   udp.send( concat( { echoFrame( 4 ), echoFrame( 5 ) } ) );               // only the first is read
   ASSERT_TRUE( pollUntil( *server, [] { return arrivals.size() == 2; } ) );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_FALSE( arrivals[0].replied ); // no session over UDP
   EXPECT_EQ( arrivals[1].value, 4u );
   EXPECT_NE( out.find( "Received bad header info" ), std::string::npos ) << out;
}

TEST( NetMessengerServer, CallbacksTakeTheirKindAndTearDownDeletesQueuedMessages )
{
   uint16_t port = 0;
   auto server = startServer( port );
   ASSERT_TRUE( server );
   std::vector< uint32_t > taken;
   ManagerSerializableNetMsgMap::register_NetMsg_to_user_defined_callback( make_NetMsg_callback< NetMsgTestEcho >(
      [&]( std::unique_ptr< NetMsgTestEcho > m ) { taken.push_back( m->value ); } ) );
   RawPeer peer( port );
   peer.send( concat( { echoFrame( 1 ), echoFrame( 2 ) } ) );
   ASSERT_TRUE( pollUntil( *server, [&] { return taken.size() == 2; } ) );
   EXPECT_EQ( taken, ( std::vector< uint32_t >{ 1, 2 } ) );
   EXPECT_TRUE( arrivals.empty() );
   EXPECT_EQ( liveEchoes.load(), 0 );

   // Queued but never dispatched: deleted with the server.
   peer.send( concat( { echoFrame( 3 ), echoFrame( 4 ) } ) );
   auto& queue = server->getServerListener()->getNewlyArrivedMsgs();
   const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds( 20 );
   size_t queued = 0;
   while( queued < 2 && std::chrono::steady_clock::now() < deadline )
   {
      queue.lock();
      queued = queue.getQueue().size();
      queue.unlock();
      std::this_thread::yield();
   }
   ASSERT_EQ( queued, 2u );
   server.reset();
   EXPECT_EQ( liveEchoes.load(), 0 );
}

// A client session on an event loop of its own sends, and receives the replies after start().
TEST( NetMessengerServer, ClientSessionSendsAndReceivesReplies )
{
   uint16_t port = 0;
   auto server = startServer( port );
   ASSERT_TRUE( server );
   boost::asio::io_context clientIo;
   NetMessengerMessageQueue clientQueue;
   auto session = std::make_shared< NetMessengerServerSession >( clientIo, &clientQueue );
   EXPECT_FALSE( session->isConnected() );
   EXPECT_EQ( session->toString(), "TCP Socket:  Not connected...\n" );
   ASSERT_TRUE( session->connectSessionToHost( std::string( "127.0.0.1" ), std::to_string( port ) ) );
   EXPECT_TRUE( session->isConnected() );
   EXPECT_EQ( session->toString(), "TCP Socket:  Opened to 127.0.0.1:" + std::to_string( port ) + "...\n" );
   session->start();
   session->enqueueMsgToSend( std::make_shared< NetMsgTestEcho >( 0x80000010u ) );
   session->enqueueMsgToSend( nullptr );
   session->enqueueMsgToSend( std::make_shared< NetMsgTestEcho >( 0x80000020u ) );

   std::vector< uint32_t > replies;
   const auto drainClient = [&] {
      clientIo.poll();
      clientIo.restart();
      clientQueue.lock();
      while( !clientQueue.getQueue().empty() )
      {
         std::unique_ptr< NetMsg > m( clientQueue.getQueue().front() );
         clientQueue.getQueue().pop();
         replies.push_back( static_cast< NetMsgTestEcho* >( m.get() )->value );
      }
      clientQueue.unlock();
   };
   ASSERT_TRUE( pollUntil( *server, [&] { return replies.size() == 2; }, drainClient ) );
   EXPECT_EQ( replies, ( std::vector< uint32_t >{ 0x80000011u, 0x80000021u } ) );
   EXPECT_FALSE( session->getLastErrorMsgs().has_value() );

   session->close();
   clientIo.poll();
   EXPECT_FALSE( session->isConnected() );
   session.reset();
   clientIo.restart();
   clientIo.poll(); // the aborted read releases the session
}

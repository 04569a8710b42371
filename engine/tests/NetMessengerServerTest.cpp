// The message server over loopback: raw POSIX peers and client sessions,
// the server polled with onUpdate() on the test's thread.
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sys/resource.h>

#include <boost/system/error_code.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

#include "ManagerEnvironmentConfiguration.h"
#include "ManagerSerializableNetMsgMap.h"
#include "NetMessengerServer.h"
#include "NetMessengerServerListener.h"
#include "NetMessengerServerSession.h"
#include "NetMessengerServerUDPConn.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsg.h"
#include "NetMsg_callback_decl.h"
#include "NyraNetTestUtil.h"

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

// Payload: a sequence number and bytes derived from it; checks them on arrival.
std::vector< std::pair< uint32_t, size_t > > blobArrivals; // (seq, size), main thread only
int corruptBlobs = 0;

class NetMsgTestBlob : public NetMsg
{
public:
   typedef NetMsgTestBlob ThisClassType;
   NetMsgTestBlob( uint32_t s = 0, size_t n = 0 ) : seq( s ), bytes( n )
   {
      const auto period = pattern( s );
      for( size_t at = 0; at < n; at += period.size() )
         std::memcpy( bytes.data() + at, period.data(), std::min( period.size(), n - at ) );
   }
   // bytes[i] is uint8_t( seq * 31 + i ), which repeats every 256 bytes.
   static std::array< uint8_t, 256 > pattern( uint32_t s )
   {
      std::array< uint8_t, 256 > p;
      for( size_t i = 0; i < p.size(); ++i )
         p[i] = uint8_t( s * 31 + i );
      return p;
   }
   std::string getClassName() const override { return "NetMsgTestBlob"; }
   uint32_t getNetMsgID() const override { return ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgTestBlob" ); }
   bool toStream( NetMessengerStreamBuffer& os ) const override
   {
      os << seq << static_cast< uint32_t >( bytes.size() );
      os.insertBytes( bytes.data(), static_cast< uint32_t >( bytes.size() ) );
      return true;
   }
   bool fromStream( NetMessengerStreamBuffer& is ) override
   {
      uint32_t n = 0;
      is >> seq >> n;
      if( !is.isGood() || n > is.getBufferSizeBytes() )
         return false;
      bytes.resize( n );
      is.extractBytes( bytes.data(), n );
      return is.isGood();
   }
   void onMessageArrived() override
   {
      const auto period = pattern( seq );
      for( size_t at = 0; at < bytes.size(); at += period.size() )
         if( std::memcmp( bytes.data() + at, period.data(), std::min( period.size(), bytes.size() - at ) ) != 0 )
         {
            ++corruptBlobs;
            break;
         }
      blobArrivals.emplace_back( seq, bytes.size() );
   }
   static NetMsg* createFromStream( NetMessengerStreamBuffer& is )
   {
      auto* msg = new NetMsgTestBlob();
      if( msg->fromStream( is ) )
         return msg;
      delete msg;
      return nullptr;
   }
   class NetMsg_SerializableNetMsgTestBlobMap
   {
   public:
      NetMsg_SerializableNetMsgTestBlobMap()
      {
         ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgTestBlob", &NetMsgTestBlob::createFromStream );
      }
   };

   uint32_t seq = 0;
   std::vector< uint8_t > bytes;
};

// No payload; counts its arrivals.
int pingArrivals = 0;

class NetMsgTestPing : public NetMsg
{
public:
   typedef NetMsgTestPing ThisClassType;
   std::string getClassName() const override { return "NetMsgTestPing"; }
   uint32_t getNetMsgID() const override { return ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgTestPing" ); }
   void onMessageArrived() override { ++pingArrivals; }
   static NetMsg* createFromStream( NetMessengerStreamBuffer& ) { return new NetMsgTestPing(); }
   class NetMsg_SerializableNetMsgTestPingMap
   {
   public:
      NetMsg_SerializableNetMsgTestPingMap()
      {
         ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgTestPing", &NetMsgTestPing::createFromStream );
      }
   };
};

using NyraTest::Bytes;

Bytes echoFrame( uint32_t value )
{
   NetMessengerStreamBuffer os( true, 64 );
   NetMsgTestEcho( value ).toStreamIncludingHeader( os );
   return Bytes( os.getBuffer(), os.getBuffer() + os.getBufferLen() );
}

Bytes pingFrame()
{
   NetMessengerStreamBuffer os( true, 64 );
   NetMsgTestPing().toStreamIncludingHeader( os );
   return Bytes( os.getBuffer(), os.getBuffer() + os.getBufferLen() );
}

Bytes blobFrame( uint32_t seq, size_t n )
{
   NetMessengerStreamBuffer os( true, 64 );
   NetMsgTestBlob( seq, n ).toStreamIncludingHeader( os );
   return Bytes( os.getBuffer(), os.getBuffer() + os.getBufferLen() );
}

Bytes header( uint32_t id, uint32_t len )
{
   NetMessengerStreamBuffer os( true, 8 );
   os << id << len;
   return Bytes( os.getBuffer(), os.getBuffer() + 8 );
}

using NyraTest::freePort;
using NyraTest::startServer;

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
   // Bytes waiting to be read, up to n, without taking them: 0 when the
   // peer closed, -1 while nothing waits.
   ssize_t peek( size_t n ) const
   {
      Bytes b( n );
      const ssize_t r = ::recv( fd, b.data(), n, MSG_PEEK | MSG_DONTWAIT );
      return r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR ? 0 : r;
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

bool arrived( uint32_t value )
{
   return std::any_of( arrivals.begin(), arrivals.end(), [&]( const Arrival& a ) { return a.value == value; } );
}

// Standard output into a file of its own while it lives, readable at any
// time (the network thread prints); given back to the terminal at the end,
// with what it took when the test failed.
class StdoutTap
{
public:
   StdoutTap() : file( std::tmpfile() )
   {
      std::fflush( stdout );
      saved = ::dup( 1 );
      ::dup2( ::fileno( file ), 1 );
   }
   ~StdoutTap()
   {
      const std::string all = text();
      ::dup2( saved, 1 );
      ::close( saved );
      std::fclose( file );
      if( testing::Test::HasFailure() )
         std::fwrite( all.data(), 1, all.size(), stdout );
   }
   std::string text() const
   {
      std::fflush( stdout );
      std::string all;
      char buf[4096];
      ssize_t n = 0;
      for( off_t at = 0; ( n = ::pread( ::fileno( file ), buf, sizeof( buf ), at ) ) > 0; at += n )
         all.append( buf, size_t( n ) );
      return all;
   }
   bool has( const std::string& what ) const { return text().find( what ) != std::string::npos; }

private:
   FILE* file;
   int saved;
};

// A client session on an event loop of its own, run by a thread.
struct ClientLink
{
   ClientLink() : work( io.get_executor() ), thread( [this] { io.run(); } ) {}
   ~ClientLink()
   {
      if( session )
         session->close();
      work.reset();
      session.reset();
      thread.join(); // the loop ends once the session's last operation is done
      while( !queue.getQueue().empty() )
      {
         delete queue.getQueue().front();
         queue.getQueue().pop();
      }
   }
   std::shared_ptr< NetMessengerServerSession > connect( uint16_t port )
   {
      session = std::make_shared< NetMessengerServerSession >( io, &queue );
      EXPECT_TRUE( session->connectSessionToHost( std::string( "127.0.0.1" ), std::to_string( port ) ) );
      return session;
   }
   // Moves the values of what arrived into values.
   template< typename Kind >
   void drain( std::vector< uint32_t >& values )
   {
      queue.lock();
      while( !queue.getQueue().empty() )
      {
         std::unique_ptr< NetMsg > m( queue.getQueue().front() );
         queue.getQueue().pop();
         values.push_back( static_cast< Kind* >( m.get() )->value );
      }
      queue.unlock();
   }

   boost::asio::io_context io{ 1 };
   std::optional< boost::asio::executor_work_guard< boost::asio::io_context::executor_type > > work;
   NetMessengerMessageQueue queue;
   std::shared_ptr< NetMessengerServerSession > session;
   std::thread thread;
};

// A listening POSIX socket on a free loopback port.
class RawListener
{
public:
   RawListener() : fd( ::socket( AF_INET, SOCK_STREAM, 0 ) )
   {
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
      socklen_t n = sizeof( a );
      ::bind( fd, reinterpret_cast< sockaddr* >( &a ), sizeof( a ) );
      ::listen( fd, 4 );
      ::getsockname( fd, reinterpret_cast< sockaddr* >( &a ), &n );
      port = ntohs( a.sin_port );
   }
   ~RawListener() { ::close( fd ); }
   // Accepts one connection and resets it at once (RST, no orderly close).
   void acceptAndReset() const
   {
      const int c = ::accept( fd, nullptr, nullptr );
      linger l{ 1, 0 };
      ::setsockopt( c, SOL_SOCKET, SO_LINGER, &l, sizeof( l ) );
      ::close( c );
   }
   uint16_t port = 0;

private:
   int fd;
};

} // namespace

NetMsgTestEcho::NetMsg_SerializableNetMsgTestEchoMap instanceWO_SerializeableNetMsgTestEchoMap;
NetMsgTestBlob::NetMsg_SerializableNetMsgTestBlobMap instanceWO_SerializeableNetMsgTestBlobMap;
NetMsgTestPing::NetMsg_SerializableNetMsgTestPingMap instanceWO_SerializeableNetMsgTestPingMap;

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

// UDP may drop or reorder datagrams on a loaded machine (a datagram can wait
// in one processor's backlog while the next one, sent from another, is
// delivered first): each datagram goes out again until its effect shows, and
// nothing relies on the order of two datagrams.
TEST( NetMessengerServer, UdpDatagramsArriveWithoutSessionAndShortOnesAreDropped )
{
   uint16_t port = 0;
   auto server = startServer( port );
   ASSERT_TRUE( server );
   RawPeer udp( port, true );
   StdoutTap tap;
   const auto sendUntil = [&]( const Bytes& datagram, const std::function< bool() >& seen ) {
      int polls = 0;
      return pollUntil( *server, seen, [&] {
         if( polls++ % 100 == 0 )
            udp.send( datagram );
      } );
   };

   ASSERT_TRUE( sendUntil( echoFrame( 0x80000001u ), [] { return arrived( 0x80000001u ); } ) );
   for( const Arrival& a : arrivals )
      EXPECT_FALSE( a.replied ); // no session over UDP

   // A kind without payload, then its first 5 bytes: the short datagram is
   // dropped, not decoded with the id before it.
   ASSERT_TRUE( sendUntil( pingFrame(), [] { return pingArrivals > 0; } ) );
   const Bytes ping = pingFrame();
   ASSERT_TRUE( sendUntil( Bytes( ping.begin(), ping.begin() + 5 ),
                           [&] { return tap.has( "Received bad header info" ); } ) );
   const int pings = pingArrivals;
   server->onUpdate();
   EXPECT_EQ( pingArrivals, pings );

   // An empty datagram prints its own error; receiving goes on.
   ASSERT_TRUE( sendUntil( Bytes(), [&] {
      return tap.has( "ERROR: NetMessengerServerUDPConn::onRecvDatagram(...):\n   system:0\n" );
   } ) );

   // Two frames in one datagram: only the first is read.
   ASSERT_TRUE( sendUntil( concat( { echoFrame( 4 ), echoFrame( 5 ) } ), [] { return arrived( 4 ); } ) );
   EXPECT_FALSE( arrived( 5 ) );
}

// The receiver's close() runs on its event loop and ends its receiving for
// good: the loop runs out of work instead of re-arming without end.
TEST( NetMessengerServer, UdpReceiverCloseEndsReceiving )
{
   boost::asio::io_context io;
   NetMessengerMessageQueue queue;
   std::shared_ptr< NetMessengerServerUDPConn > udp;
   for( int attempt = 0; !udp && attempt < 20; ++attempt )
      try
      {
         udp = std::make_shared< NetMessengerServerUDPConn >( io, &queue, freePort() );
      }
      catch( const std::exception& )
      {
      }
   ASSERT_TRUE( udp );
   udp->start();
   EXPECT_EQ( udp->toString(), "UDP Listener Socket:  Opened to 0.0.0.0:0...\n" );
   udp->close();
   udp.reset();
   io.run_for( std::chrono::seconds( 60 ) );
   EXPECT_TRUE( io.stopped() ); // out of work: nothing re-armed
}

// A UDP port that is taken leaves the server on TCP alone, with UDP port 0.
TEST( NetMessengerServer, TakenUdpPortLeavesTcpServing )
{
   for( int attempt = 0; attempt < 20; ++attempt )
   {
      const uint16_t port = freePort();
      const int blocker = ::socket( AF_INET, SOCK_DGRAM, 0 );
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons( port );
      a.sin_addr.s_addr = htonl( INADDR_ANY );
      const bool blocked = ::bind( blocker, reinterpret_cast< sockaddr* >( &a ), sizeof( a ) ) == 0;
      ManagerEnvironmentConfiguration::setVariable( "NetServerListenPort", std::to_string( port ) );
      testing::internal::CaptureStdout();
      auto server = NetMessengerServer::New();
      const std::string out = testing::internal::GetCapturedStdout();
      if( !blocked || !server->isRunning() ) // the port was taken meanwhile
      {
         ::close( blocker );
         continue;
      }
      EXPECT_NE( out.find( "ERROR: FAILED to Open UDP Socket Listener on localhost: " + std::to_string( port ) ),
                 std::string::npos )
         << out;
      EXPECT_EQ( server->getServerListener()->getTCPListenerPort(), port );
      EXPECT_EQ( server->getServerListener()->getUDPListenerPort(), 0 );
      RawPeer peer( port );
      peer.send( echoFrame( 11 ) );
      EXPECT_TRUE( pollUntil( *server, [] { return arrived( 11 ); } ) );
      ::close( blocker );
      return;
   }
   FAIL() << "no port to test with";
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

// Several threads send at once, small frames and frames larger than a write:
// every message arrives intact, each thread's in its order.
TEST( NetMessengerServer, ConcurrentSendersArriveWholeAndInOrder )
{
   uint16_t port = 0;
   auto server = startServer( port );
   ASSERT_TRUE( server );
   ClientLink client;
   auto session = client.connect( port );
   constexpr uint32_t threads = 4, perThread = 300;
   {
      std::vector< std::thread > senders;
      for( uint32_t t = 0; t < threads; ++t )
         senders.emplace_back( [&, t] {
            for( uint32_t i = 0; i < perThread; ++i )
            {
               const size_t n = i % 50 == 7 ? 300 * 1024 + i : i % 13;
               session->enqueueMsgToSend( std::make_shared< NetMsgTestBlob >( t << 16 | i, n ) );
            }
         } );
      for( auto& s : senders )
         s.join();
   }
   ASSERT_TRUE( pollUntil( *server, [&] { return blobArrivals.size() == threads * perThread; } ) );
   EXPECT_EQ( corruptBlobs, 0 );
   std::map< uint32_t, uint32_t > next;
   for( const auto& [seq, size] : blobArrivals )
   {
      EXPECT_EQ( seq & 0xFFFF, next[seq >> 16]++ ) << "thread " << ( seq >> 16 );
      EXPECT_EQ( size, ( seq & 0xFFFF ) % 50 == 7 ? 300 * 1024 + ( seq & 0xFFFF ) : ( seq & 0xFFFF ) % 13 );
   }
   EXPECT_FALSE( session->getLastErrorMsgs().has_value() );
}

// Replies to a batch of requests, made in one dispatch, come back in order.
TEST( NetMessengerServer, RepliesToABatchComeBackInOrder )
{
   uint16_t port = 0;
   auto server = startServer( port );
   ASSERT_TRUE( server );
   RawPeer peer( port );
   Bytes requests, expected;
   for( uint32_t i = 0; i < 200; ++i )
   {
      const Bytes r = echoFrame( 0x80000000u | i << 4 ), e = echoFrame( ( 0x80000000u | i << 4 ) + 1 );
      requests.insert( requests.end(), r.begin(), r.end() );
      expected.insert( expected.end(), e.begin(), e.end() );
   }
   peer.send( requests );
   ASSERT_TRUE( pollUntil( *server, [] { return arrivals.size() == 200; } ) );
   EXPECT_EQ( peer.recvExactly( expected.size() ), expected );
}

// A write error is recorded and stops the session's sending; enqueueing still accepts.
TEST( NetMessengerServer, WriteErrorStopsSending )
{
   RawListener listener;
   ClientLink client;
   auto session = client.connect( listener.port );
   listener.acceptAndReset();
   StdoutTap tap;
   const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds( 60 );
   while( !session->getLastErrorMsgs() && std::chrono::steady_clock::now() < deadline )
   {
      EXPECT_TRUE( session->enqueueMsgToSend( std::make_shared< NetMsgTestEcho >( 1 ) ) );
      std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
   }
   const auto text = session->getLastErrorMsgs();
   ASSERT_TRUE( text.has_value() );
   EXPECT_EQ( text->rfind( "send_error: system: ", 0 ), 0u ) << *text;
   EXPECT_TRUE( tap.has( "SOCK onSentMsg Error: " ) );
   EXPECT_TRUE( tap.has( "Queue may be garbage?\n" ) );
   EXPECT_TRUE( session->getLastSendErrorAndClearErrState() );
   EXPECT_FALSE( session->getLastErrorMsgs().has_value() );
   // Stopped: later messages are queued, not written, so no new error comes.
   session->enqueueMsgToSend( std::make_shared< NetMsgTestEcho >( 2 ) );
   EXPECT_FALSE( session->getLastErrorMsgs().has_value() );
}

// Reconnecting a started session closes its old connection first (the
// server's session on it ends); the new one sends, and a new read loop
// receives the replies.
TEST( NetMessengerServer, ReconnectOfAStartedSessionClosesTheOldConnection )
{
   uint16_t port = 0;
   auto server = startServer( port );
   ASSERT_TRUE( server );
   StdoutTap tap;
   ClientLink client;
   auto session = client.connect( port );
   session->start();
   std::vector< uint32_t > replies;
   session->enqueueMsgToSend( std::make_shared< NetMsgTestEcho >( 0x80000100u ) );
   ASSERT_TRUE( pollUntil( *server, [&] { return replies.size() == 1; },
                           [&] { client.drain< NetMsgTestEcho >( replies ); } ) );

   ASSERT_TRUE( session->reConnectSessionToHost() );
   ASSERT_TRUE( pollUntil( *server, [&] { return tap.has( "~NetMessengerServerSession: " ); } ) );
   session->start();
   session->enqueueMsgToSend( std::make_shared< NetMsgTestEcho >( 0x80000200u ) );
   ASSERT_TRUE( pollUntil( *server, [&] { return replies.size() == 2; },
                           [&] { client.drain< NetMsgTestEcho >( replies ); } ) );
   EXPECT_EQ( replies, ( std::vector< uint32_t >{ 0x80000101u, 0x80000201u } ) );
}

// Accept errors (here: no descriptor left) retry after a pause, not in a
// tight loop, and accepting resumes once descriptors are free again.
// Defined when the undefined-behaviour checker's runtime is linked; the
// ThreadSanitizer runtime carries it too, but checks no types.
extern "C" void __ubsan_handle_dynamic_type_cache_miss() __attribute__( ( weak ) );
#if defined( __has_feature )
#if __has_feature( thread_sanitizer )
#define NYRA_TEST_UNDER_TSAN 1
#endif
#endif

TEST( NetMessengerServer, AcceptErrorsRetryAfterAPause )
{
   // That checker needs a free descriptor to check a polymorphic type the first
   // time it meets it, and this test uses every descriptor up.
#ifndef NYRA_TEST_UNDER_TSAN
   if( &__ubsan_handle_dynamic_type_cache_miss != nullptr )
      GTEST_SKIP() << "descriptor exhaustion under the undefined-behaviour checker";
#endif
   uint16_t port = 0;
   auto server = startServer( port );
   ASSERT_TRUE( server );
   // One round trip first: the network thread, accept and read paths and the
   // error text have all run once before descriptors run out (the undefined-
   // behaviour checker needs a descriptor the first time it checks a type).
   {
      RawPeer warm( port );
      ASSERT_TRUE( warm.connected );
      warm.send( echoFrame( 11 ) );
      ASSERT_TRUE( pollUntil( *server, [] { return arrived( 11 ); } ) );
      (void)boost::system::error_code( EMFILE, boost::system::system_category() ).message();
   }
   StdoutTap tap;
   rlimit saved{};
   ::getrlimit( RLIMIT_NOFILE, &saved );
   rlimit low = saved;
   low.rlim_cur = std::min< rlim_t >( saved.rlim_cur, 512 );
   ::setrlimit( RLIMIT_NOFILE, &low );
   // Every descriptor is in use from here on: the next accept fails.
   std::vector< int > filler;
   for( int fd; ( fd = ::dup( 2 ) ) >= 0; )
      filler.push_back( fd );
   ASSERT_FALSE( filler.empty() );
   ::close( filler.back() );
   filler.pop_back();
   RawPeer peer( port ); // takes the last one; the server cannot accept it
   ASSERT_TRUE( peer.connected );
   const auto errors = [&] {
      const std::string t = tap.text();
      size_t n = 0;
      for( size_t at = 0; ( at = t.find( "TCP acceptor.async_accept ERROR: ", at ) ) != std::string::npos; ++at )
         ++n;
      return n;
   };
   ASSERT_TRUE( pollUntil( *server, [&] { return errors() >= 2; } ) );
   // Two more errors from here span at least one whole pause (the first of them
   // may come at once: this poll can see the count late). A tight loop would
   // print thousands of lines in that time.
   const size_t seen = errors();
   const auto t0 = std::chrono::steady_clock::now();
   ASSERT_TRUE( pollUntil( *server, [&] { return errors() >= seen + 2; } ) );
   EXPECT_GE( std::chrono::steady_clock::now() - t0, std::chrono::milliseconds( 100 ) );
   for( const int fd : filler )
      ::close( fd );
   ::setrlimit( RLIMIT_NOFILE, &saved );
   peer.send( echoFrame( 12 ) );
   EXPECT_TRUE( pollUntil( *server, [] { return arrived( 12 ); } ) );
}

// ---- Limits on what peers make the server hold ------------------------------------------

namespace
{

// A server started with the given settings besides the port.
std::unique_ptr< NetMessengerServer > startServerWith( uint16_t& port,
                                                       const std::vector< std::pair< std::string, std::string > >& kv )
{
   for( const auto& [k, v] : kv )
      ManagerEnvironmentConfiguration::setVariable( k, v );
   return startServer( port );
}

size_t countOf( const std::string& text, const std::string& part )
{
   size_t n = 0;
   for( size_t at = 0; ( at = text.find( part, at ) ) != std::string::npos; at += part.size() )
      ++n;
   return n;
}

// Sends request and polls the server until a reply of n bytes waits (or the
// connection ended); returns the reply, empty when there was none.
Bytes askAndWait( NetMessengerServer& server, const RawPeer& peer, const Bytes& request, size_t n )
{
   peer.send( request );
   pollUntil( server, [&] {
      const ssize_t r = peer.peek( n );
      return r == 0 || r >= ssize_t( n );
   } );
   return peer.recvExactly( n );
}

size_t queuedMsgs( NetMessengerServer& server )
{
   auto& queue = server.getServerListener()->getNewlyArrivedMsgs();
   queue.lock();
   const size_t n = queue.getQueue().size();
   queue.unlock();
   return n;
}

// A TCP peer that sends without blocking and reads only when asked (a small
// receive buffer, so that what it does not read soon backs up at the server).
class QuietPeer
{
public:
   explicit QuietPeer( uint16_t port ) : fd( ::socket( AF_INET, SOCK_STREAM, 0 ) )
   {
      int small = 4096;
      ::setsockopt( fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof( small ) );
      const sockaddr_in a = NyraTest::loopback( port );
      connected = ::connect( fd, reinterpret_cast< const sockaddr* >( &a ), sizeof( a ) ) == 0;
   }
   ~QuietPeer() { ::close( fd ); }
   QuietPeer( const QuietPeer& ) = delete;
   QuietPeer& operator=( const QuietPeer& ) = delete;
   // As much of b as the socket takes now; -1 when the connection is gone.
   ssize_t trySend( const Bytes& b, size_t from ) const
   {
      const ssize_t n = ::send( fd, b.data() + from, b.size() - from, MSG_DONTWAIT | MSG_NOSIGNAL );
      return n < 0 && ( errno == EAGAIN || errno == EWOULDBLOCK ) ? 0 : n;
   }
   // True once the server closed the connection (what it sent before is skipped).
   bool closedByServer() const
   {
      char b[4096];
      for( ;; )
      {
         const ssize_t r = ::recv( fd, b, sizeof( b ), MSG_DONTWAIT );
         if( r == 0 || ( r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR ) )
            return true;
         if( r < 0 )
            return false;
      }
   }
   bool connected = false;

private:
   int fd;
};

} // namespace

TEST( NetMessengerServer, LimitSettingsAreRegisteredWithTheirDefaults )
{
   ManagerEnvironmentConfiguration::setVariable( "NetIdleTimeoutMs", "250" );
   ManagerEnvironmentConfiguration::setVariable( "NetMaxSessions", "many" );
   testing::internal::CaptureStdout();
   uint16_t port = 0;
   auto server = startServer( port );
   const std::string out = testing::internal::GetCapturedStdout();
   ASSERT_TRUE( server );
   const std::vector< std::pair< const char*, const char* > > table = {
      { "NetMaxSessions", "many" }, // kept as set; read as its default
      { "NetPartialFrameTimeoutMs", "30000" },
      { "NetIdleTimeoutMs", "250" }, // set before: kept
      { "NetMaxSendQueueBytes", "16777216" },
      { "NetMaxRecvQueueMsgs", "65536" },
      { "NetMaxRecvQueueBytes", "67108864" },
      { "NetMaxPartialFrameBytes", "67108864" },
   };
   for( const auto& [key, value] : table )
      EXPECT_EQ( ManagerEnvironmentConfiguration::getVariableValue( key ), value ) << key;
   EXPECT_NE( out.find( "Setting 'NetMaxSessions' holds 'many', which is not a number; using its default 1024...\n" ),
              std::string::npos )
      << out;
}

// A peer that asks for replies and never reads them: the replies waiting at
// the server stay under the send-queue limit, the session is closed with one
// line naming the peer and its queue is freed; another peer is served all along.
TEST( NetMessengerServer, RepliesNeverReadStayUnderTheSendQueueLimit )
{
   constexpr size_t limit = 256 * 1024;
   uint16_t port = 0;
   auto server = startServerWith( port, { { "NetMaxSendQueueBytes", std::to_string( limit ) },
                                          { "NetMaxRecvQueueMsgs", "1000" } } );
   ASSERT_TRUE( server );
   StdoutTap tap;
   QuietPeer greedy( port );
   RawPeer good( port );
   ASSERT_TRUE( greedy.connected && good.connected );
   Bytes requests;
   for( uint32_t i = 0; i < 4096; ++i )
   {
      const Bytes r = echoFrame( 0x80000000u | i << 1 );
      requests.insert( requests.end(), r.begin(), r.end() );
   }
   // Replies held (a reply counts 64 bytes and its 12-byte frame), the received
   // requests under their cap, and what one read decodes past that cap.
   const int mostHeld = int( limit / ( NetMessengerServerSession::SEND_ENTRY_OVERHEAD_BYTES + 12 ) ) + 1000 +
                        int( NetMessengerServerSession::MAX_READ_BYTES / 12 );
   int peakLive = 0;
   size_t at = 0, rounds = 0, polls = 0;
   const bool closed = pollUntil(
      *server, [&] { return tap.has( "NetMaxSendQueueBytes" ) && greedy.closedByServer(); },
      [&] {
         peakLive = std::max( peakLive, liveEchoes.load() );
         const ssize_t n = greedy.trySend( requests, at );
         if( n > 0 && ( at += size_t( n ) ) == requests.size() )
         {
            at = 0;
            ++rounds;
         }
         if( ++polls % 500 == 0 ) // the other peer is served meanwhile
            EXPECT_EQ( askAndWait( *server, good, echoFrame( 0x80000001u ), 12 ), echoFrame( 0x80000002u ) );
      } );
   ASSERT_TRUE( closed ) << rounds << " rounds of requests";
   EXPECT_LE( peakLive, mostHeld );
   EXPECT_EQ( countOf( tap.text(), "NetMaxSendQueueBytes" ), 1u );
   EXPECT_TRUE( tap.has( "ERROR: " ) );
   EXPECT_TRUE( tap.has( "The send queue to 127.0.0.1:" ) );
   // The queue was freed: only messages on their way through the server live on.
   EXPECT_TRUE( pollUntil( *server, [] { return liveEchoes.load() == 0; } ) );
   EXPECT_EQ( askAndWait( *server, good, echoFrame( 0x80000003u ), 12 ), echoFrame( 0x80000004u ) );
}

// Sessions closed for holding an incomplete frame too long or for sending
// nothing, each limit set small; sessions within the limits stay open.
TEST( NetMessengerServer, PartialFramesAndIdleSessionsPastTheirLimitsAreClosed )
{
   struct Case
   {
      const char* what;
      const char* partialMs;
      const char* idleMs;
      bool holdHalfAFrame; ///< else the peer sends whole frames, 300 ms apart
      bool sendNothing;
      const char* closedWith; ///< null: stays open
   };
   const std::vector< Case > cases = {
      { "half a frame held", "150", "0", true, false, "held an incomplete frame" },
      { "whole frames, slowly", "150", "0", false, false, nullptr },
      { "silent past the idle limit", "0", "150", false, true, "it sent nothing for 150 ms" },
      { "silent, no idle limit (default)", "150", "0", false, true, nullptr },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.what );
      uint16_t port = 0;
      auto server = startServerWith( port, { { "NetPartialFrameTimeoutMs", c.partialMs }, { "NetIdleTimeoutMs", c.idleMs } } );
      ASSERT_TRUE( server );
      StdoutTap tap;
      QuietPeer peer( port );
      ASSERT_TRUE( peer.connected );
      const Bytes frame = echoFrame( 21 );
      if( c.holdHalfAFrame )
         peer.trySend( Bytes( frame.begin(), frame.begin() + 10 ), 0 );
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds( 900 );
      int sent = 0;
      while( std::chrono::steady_clock::now() < until && !peer.closedByServer() )
      {
         if( !c.holdHalfAFrame && !c.sendNothing )
         {
            EXPECT_EQ( peer.trySend( frame, 0 ), ssize_t( frame.size() ) );
            ++sent;
         }
         for( int i = 0; i < 30; ++i )
         {
            server->onUpdate();
            std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
         }
      }
      if( c.closedWith )
      {
         EXPECT_TRUE( pollUntil( *server, [&] { return peer.closedByServer(); } ) );
         EXPECT_TRUE( tap.has( c.closedWith ) ) << tap.text();
      }
      else
      {
         EXPECT_FALSE( peer.closedByServer() );
         EXPECT_FALSE( tap.has( "Closing the session" ) ) << tap.text();
         EXPECT_TRUE( pollUntil( *server, [&] { return int( arrivals.size() ) == sent; } ) );
      }
      arrivals.clear();
   }
}

// Connections past the session limit are accepted and closed at once; the
// sessions open go on, and a slot that frees takes a new connection.
TEST( NetMessengerServer, ConnectionsPastTheSessionLimitAreRefused )
{
   uint16_t port = 0;
   auto server = startServerWith( port, { { "NetMaxSessions", "3" } } );
   ASSERT_TRUE( server );
   StdoutTap tap;
   std::vector< std::unique_ptr< RawPeer > > open;
   for( uint32_t i = 0; i < 3; ++i )
   {
      open.push_back( std::make_unique< RawPeer >( port ) );
      EXPECT_EQ( askAndWait( *server, *open.back(), echoFrame( 0x80000100u + 2 * i ), 12 ),
                 echoFrame( 0x80000101u + 2 * i ) ); // accepted and served
   }
   QuietPeer refused( port );
   ASSERT_TRUE( refused.connected ); // the kernel completes the handshake
   ASSERT_TRUE( pollUntil( *server, [&] { return refused.closedByServer(); } ) );
   EXPECT_TRUE( tap.has( "Refused the connection from 127.0.0.1:" ) ) << tap.text();
   EXPECT_TRUE( tap.has( "3 sessions are open, the limit of \"NetMaxSessions\"" ) );
   for( uint32_t i = 0; i < 3; ++i )
      EXPECT_EQ( askAndWait( *server, *open[i], echoFrame( 0x80000200u + 2 * i ), 12 ),
                 echoFrame( 0x80000201u + 2 * i ) );
   open.pop_back();
   // Its slot frees once the server has seen the close.
   std::unique_ptr< RawPeer > next;
   ASSERT_TRUE( pollUntil( *server, [&] {
      next = std::make_unique< RawPeer >( port );
      return askAndWait( *server, *next, echoFrame( 0x80000300u ), 12 ) == echoFrame( 0x80000301u );
   } ) );
}

// The main loop stalls while a peer floods: the receive queue stays within its
// limit (plus what one read decodes), the peer is not read meanwhile, and once
// the loop runs every message arrives, in order.
TEST( NetMessengerServer, StalledMainLoopKeepsTheReceiveQueueBounded )
{
   struct Case
   {
      const char* what;
      const char* maxMsgs;
      const char* maxBytes;
      size_t blobBytes; ///< 0: echo frames of 12 bytes
      uint32_t count;
      size_t bound; ///< most messages queued at once
   };
   const std::vector< Case > cases = {
      { "message limit", "100", "67108864", 0, 60000, 100 + 262144 / 12 + 1 },
      { "byte limit", "65536", "200000", 20000, 300, 200000 / 20000 + 262144 / 20000 + 2 },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.what );
      uint16_t port = 0;
      auto server = startServerWith( port, { { "NetMaxRecvQueueMsgs", c.maxMsgs }, { "NetMaxRecvQueueBytes", c.maxBytes } } );
      ASSERT_TRUE( server );
      RawPeer peer( port );
      std::thread flood( [&] {
         Bytes all;
         for( uint32_t i = 0; i < c.count; ++i )
         {
            const Bytes f = c.blobBytes == 0 ? echoFrame( i ) : blobFrame( i, c.blobBytes );
            all.insert( all.end(), f.begin(), f.end() );
         }
         peer.send( all ); // blocks while the server does not read
      } );
      // Stalled: nothing dispatched until the queue stops growing.
      size_t peak = 0, last = 0;
      for( auto still = std::chrono::steady_clock::now();
           std::chrono::steady_clock::now() - still < std::chrono::milliseconds( 500 ); )
      {
         std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
         const size_t n = queuedMsgs( *server );
         peak = std::max( peak, n );
         if( n != last )
         {
            last = n;
            still = std::chrono::steady_clock::now();
         }
      }
      EXPECT_LE( peak, c.bound );
      EXPECT_LT( peak, size_t( c.count ) );
      const auto received = [&] { return c.blobBytes ? blobArrivals.size() : arrivals.size(); };
      ASSERT_TRUE( pollUntil( *server, [&] { return received() == c.count; } ) );
      flood.join();
      for( uint32_t i = 0; i < c.count; ++i )
         ASSERT_EQ( c.blobBytes ? blobArrivals[i].first : arrivals[i].value, i );
      EXPECT_EQ( corruptBlobs, 0 );
      arrivals.clear();
   }
}

// Peers that each send large frames at the same moment, every frame below the
// incomplete-frame budget and all of them together above it: every frame
// arrives whole, each peer's in order. The budget is set to 4 MiB, a 16th of
// its default, and the frames are sized alike (2.5 MiB is 40 MiB at the
// default). One peer's frames come back to back: the next one begins in the
// read that completes the one before.
TEST( NetMessengerServer, LargeFramesSentTogetherAllArrive )
{
   constexpr size_t KiB = 1024;
   struct Case
   {
      const char* what;
      std::vector< std::pair< uint32_t, size_t > > peers; ///< per peer: frames, payload bytes of each
   };
   const std::vector< Case > cases = {
      { "2 x 2.5 MiB", { { 1, 2560 * KiB }, { 1, 2560 * KiB } } },
      { "4 x 1.5 MiB", { { 1, 1536 * KiB }, { 1, 1536 * KiB }, { 1, 1536 * KiB }, { 1, 1536 * KiB } } },
      { "8 x 1.5 MiB back to back beside 3 x 1.5 MiB",
        { { 8, 1536 * KiB }, { 1, 1536 * KiB }, { 1, 1536 * KiB }, { 1, 1536 * KiB } } },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.what );
      uint16_t port = 0;
      auto server = startServerWith( port, { { "NetMaxPartialFrameBytes", std::to_string( 4096 * KiB ) } } );
      ASSERT_TRUE( server );
      std::vector< std::unique_ptr< RawPeer > > peers;
      std::vector< Bytes > streams;
      size_t total = 0;
      for( uint32_t p = 0; p < c.peers.size(); ++p )
      {
         peers.push_back( std::make_unique< RawPeer >( port ) );
         ASSERT_TRUE( peers.back()->connected );
         Bytes all;
         for( uint32_t k = 0; k < c.peers[p].first; ++k )
         {
            const Bytes f = blobFrame( p * 1000 + k, c.peers[p].second );
            all.insert( all.end(), f.begin(), f.end() );
         }
         streams.push_back( std::move( all ) );
         total += c.peers[p].first;
      }
      std::atomic< bool > go = false;
      std::vector< std::thread > senders;
      for( size_t p = 0; p < peers.size(); ++p )
         senders.emplace_back( [&, p] {
            while( !go )
               std::this_thread::yield();
            peers[p]->send( streams[p] );
         } );
      go = true;
      const bool all = pollUntil( *server, [&] { return blobArrivals.size() == total; } );
      const auto& guard = server->getServerListener()->getPeerGuard();
      EXPECT_TRUE( pollUntil( *server, [&] { return guard.frameRoomHeldBytes() == 0; } ) ); // all room came back
      server.reset(); // a sender still blocked ends with its connection
      for( auto& t : senders )
         t.join();
      ASSERT_TRUE( all ) << blobArrivals.size() << " of " << total << " frames arrived";
      EXPECT_EQ( corruptBlobs, 0 );
      std::vector< uint32_t > next( c.peers.size(), 0 );
      for( const auto& [seq, size] : blobArrivals )
      {
         const uint32_t p = seq / 1000;
         ASSERT_LT( p, c.peers.size() );
         EXPECT_EQ( seq % 1000, next[p]++ ) << "peer " << p;
         EXPECT_EQ( size, c.peers[p].second );
      }
      blobArrivals.clear();
   }
}

// Peers that announce frames of half the incomplete-frame budget and never
// finish them: two at a time get their frame's room, in turn, and are closed
// past the incomplete-frame limit; a large message sent meanwhile and one of
// the whole budget sent after them arrive. The limit leaves the honest
// senders time to be scheduled on a loaded machine.
TEST( NetMessengerServer, StalledLargeFramesAreClosedInTurnAndOthersGetThrough )
{
   constexpr size_t budget = 1024 * 1024;
   constexpr uint32_t stallLen = budget / 2 - NetMessengerFrameReader::HEADER_LEN_BYTES;
   constexpr int numStalled = 8;
   uint16_t port = 0;
   auto server = startServerWith( port, { { "NetPartialFrameTimeoutMs", "1000" },
                                          { "NetMaxPartialFrameBytes", std::to_string( budget ) } } );
   ASSERT_TRUE( server );
   StdoutTap tap;
   // All of the announced frame but its last byte.
   Bytes stall = header( ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgTestBlob" ), stallLen );
   stall.resize( stall.size() + stallLen - 1, '\x11' );
   std::vector< std::unique_ptr< QuietPeer > > stalled;
   std::vector< size_t > sentOf( numStalled, 0 );
   std::vector< bool > closed( numStalled, false );
   for( int i = 0; i < numStalled; ++i )
   {
      stalled.push_back( std::make_unique< QuietPeer >( port ) );
      ASSERT_TRUE( stalled.back()->connected );
   }
   const auto pushStalled = [&] {
      for( int i = 0; i < numStalled; ++i )
         if( !closed[i] && sentOf[i] < stall.size() )
         {
            const ssize_t n = stalled[i]->trySend( stall, sentOf[i] );
            sentOf[i] = n < 0 ? stall.size() : sentOf[i] + size_t( n );
         }
   };
   const auto allClosed = [&] {
      for( int i = 0; i < numStalled; ++i )
         if( !closed[i] )
            closed[i] = stalled[i]->closedByServer();
      return std::count( closed.begin(), closed.end(), true ) == numStalled;
   };
   for( int i = 0; i < 20; ++i ) // the stalled peers first
   {
      pushStalled();
      server->onUpdate();
      std::this_thread::sleep_for( std::chrono::milliseconds( 2 ) );
   }
   RawPeer meanwhile( port ), after( port );
   ASSERT_TRUE( meanwhile.connected && after.connected );
   const Bytes large = blobFrame( 1, 600 * 1024 ), larger = blobFrame( 2, budget );
   std::thread sender( [&] { meanwhile.send( large ); } );
   const bool stalledClosed = pollUntil( *server, [&] { return allClosed() && !blobArrivals.empty(); }, pushStalled );
   std::thread senderAfter( [&] {
      if( stalledClosed )
         after.send( larger );
   } );
   const bool arrived = stalledClosed && pollUntil( *server, [&] { return blobArrivals.size() == 2; } );
   const auto& guard = server->getServerListener()->getPeerGuard();
   EXPECT_TRUE( pollUntil( *server, [&] { return guard.frameRoomHeldBytes() == 0; } ) ); // all room came back
   server.reset(); // a sender still blocked ends with its connection
   sender.join();
   senderAfter.join();
   ASSERT_TRUE( stalledClosed ) << std::count( closed.begin(), closed.end(), true ) << " of " << numStalled
                                << " closed, " << blobArrivals.size() << " arrived";
   ASSERT_TRUE( arrived );
   EXPECT_EQ( countOf( tap.text(), "held an incomplete frame" ), size_t( numStalled ) ) << tap.text();
   EXPECT_EQ( blobArrivals[0], std::make_pair( 1u, size_t( 600 * 1024 ) ) );
   EXPECT_EQ( blobArrivals[1], std::make_pair( 2u, budget ) );
   EXPECT_EQ( corruptBlobs, 0 );
}

// Datagrams and frames that do not decode print a bounded report: one line
// each for the first in a second, with the peer, the size and at most 32
// bytes in hex; the rest summed up. A generic frame naming no kind is one of them.
TEST( NetMessengerServer, RefusalsFromAFloodPrintLittle )
{
   uint16_t port = 0;
   auto server = startServer( port );
   ASSERT_TRUE( server );
   auto tap = std::make_unique< StdoutTap >();
   const auto start = std::chrono::steady_clock::now();

   RawPeer udp( port, true );
   const Bytes junk( 8192, '\x5a' );
   for( int i = 0; i < 2000; ++i )
      udp.send( junk );
   Bytes generic = header( 1, 20 );
   for( char ch : std::string( "NetMsgNobodyAtAll__" ) )
      generic.push_back( ch );
   generic.push_back( 0 );
   RawPeer tcp( port );
   Bytes frames;
   for( int i = 0; i < 2000; ++i )
      frames.insert( frames.end(), generic.begin(), generic.end() );
   tcp.send( concat( { frames, echoFrame( 77 ) } ) );
   ASSERT_TRUE( pollUntil( *server, [] { return arrived( 77 ); } ) );
   // Datagrams may come late or not at all: one more, then a valid one behind it.
   int polls = 0;
   ASSERT_TRUE( pollUntil( *server, [] { return arrived( 78 ); }, [&] {
      if( polls++ % 100 == 0 )
         udp.send( echoFrame( 78 ) );
   } ) );
   const double seconds = std::chrono::duration< double >( std::chrono::steady_clock::now() - start ).count();
   server.reset(); // owed summaries are printed
   const std::string out = tap->text();
   tap.reset();

   std::string hex33;
   for( int i = 0; i < 33; ++i )
      hex33 += "5a";
   EXPECT_NE( out.find( "Received bad header info... Server state may be corrupt... received byte data from "
                        "127.0.0.1:" ),
              std::string::npos )
      << out.substr( 0, 2000 );
   EXPECT_NE( out.find( ": 8192 bytes, the first in hex: " + std::string( "5a" ) ), std::string::npos );
   EXPECT_EQ( out.find( hex33 ), std::string::npos ) << "at most 32 bytes in hex";
   EXPECT_NE( out.find( "NetMessengerServerSession::onRecvBody()... Received bad header info from 127.0.0.1:" ),
              std::string::npos );
   EXPECT_EQ( out.find( "Invalid NetMsgGeneric key" ), std::string::npos );
   EXPECT_NE( out.find( " more refused from 127.0.0.1 (UDP datagrams)...\n" ), std::string::npos );
   EXPECT_NE( out.find( " more refused from 127.0.0.1 (TCP frames)...\n" ), std::string::npos );
   // A line for the first of each second, and its summary.
   EXPECT_LE( countOf( out, "Received bad header info" ), 2 * size_t( seconds + 2 ) );
   EXPECT_LT( out.size(), 400 * size_t( seconds + 2 ) + 4000 );
}

// The connection ends inside a frame: its error names the body read when the
// header was complete, the header read otherwise.
TEST( NetMessengerServer, ReadErrorNamesTheHeaderOrTheBody )
{
   const Bytes frame = echoFrame( 5 );
   const std::string body = "ERROR: NetMessengerServerSession::onRecvBody(...):\n   asio.misc:2. End of file\n";
   const std::string head = "SOCK READ ERROR: NetMessengerServerSession::onRecvHeader(...): asio.misc: 2\n";
   const std::vector< std::pair< size_t, bool > > table = { { 0, false }, { 5, false }, { 8, true }, { 11, true } };
   uint16_t port = 0;
   auto server = startServer( port );
   ASSERT_TRUE( server );
   for( const auto& [sent, inBody] : table )
   {
      SCOPED_TRACE( sent );
      StdoutTap tap;
      {
         RawPeer peer( port );
         if( sent > 0 )
            peer.send( Bytes( frame.begin(), frame.begin() + ptrdiff_t( sent ) ) );
      }
      ASSERT_TRUE( pollUntil( *server, [&] { return tap.has( inBody ? body : head ); } ) );
      EXPECT_FALSE( tap.has( inBody ? head : body ) );
   }
}

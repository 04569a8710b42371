// The UDP client session over loopback: to a message server's port, from a
// raw UDP peer into a started session, its errors, and its destruction with
// operations pending.
#include <utility>

#include <algorithm>
#include <atomic>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/system/system_error.hpp>
#include <gtest/gtest.h>

#include "ManagerSerializableNetMsgMap.h"
#include "NetMessengerServer.h"
#include "NetMessengerServerListener.h"
#include "NetMessengerServerSessionUDP.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsg.h"
#include "NyraNetTestUtil.h"

using namespace Nyra;
using NyraTest::Bytes;
using NyraTest::pollUntil;
using NyraTest::RawPeer;
using NyraTest::StdoutToFile;

namespace
{

// What arrived through onMessageArrived (main thread).
struct Arrival
{
   uint32_t value;
   bool replied;
};
// Filled only by NetMsgUdpTest::onMessageArrived, which runs when the server's onUpdate()
// dispatches on this thread; SetUp clears it before each test.
std::vector< Arrival > arrivals;

// Payload: a uint32 and a string (a long one makes a frame too large for a datagram).
class NetMsgUdpTest : public NetMsg
{
public:
   typedef NetMsgUdpTest ThisClassType;
   // The default arguments let createFromStream build an empty instance that fromStream then
   // fills.
   explicit NetMsgUdpTest( uint32_t v = 0, std::string text = "" ) : value( v ), text( std::move( text ) ) {}
   std::string getClassName() const override { return "NetMsgUdpTest"; }
   uint32_t getNetMsgID() const override { return ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgUdpTest" ); }
   bool toStream( NetMessengerStreamBuffer& os ) const override
   {
      // The field order here must match fromStream: value first, then text.
      os << value << text;
      return true;
   }
   bool fromStream( NetMessengerStreamBuffer& is ) override
   {
      is >> value >> text;
      // A false return makes createFromStream discard the message, which is how a frame with the
      // right id and a two-byte payload gets refused.
      return is.isGood();
   }
   void onMessageArrived() override
   {
      // Answers with value + 1 and keeps sendReply's result, so a test can check afterwards
      // whether the reply could be sent.
      arrivals.push_back( { value, sendReply( std::make_shared< NetMsgUdpTest >( value + 1 ) ) } );
   }
   static NetMsg* createFromStream( NetMessengerStreamBuffer& is )
   {
      // On a failed decode the half-built message is deleted and nullptr returned, so the caller
      // only ever owns decoded messages.
      auto* msg = new NetMsgUdpTest();
      if( msg->fromStream( is ) )
         return msg;
      delete msg;
      return nullptr;
   }
   class NetMsg_SerializableNetMsgUdpTestMap
   {
   public:
      NetMsg_SerializableNetMsgUdpTestMap()
      {
         // Registers the decoder under the same name getNetMsgID looks up, so sender and receiver
         // agree on the id.
         ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgUdpTest", &NetMsgUdpTest::createFromStream );
      }
   };

   uint32_t value;
   std::string text;
};

Bytes frameOf( const NetMsg& msg )
{
   NetMessengerStreamBuffer os( true, 64 );
   // Writes the header and then the payload, the same bytes a session puts in a datagram, which is
   // why a test can compare a received datagram with frameOf.
   msg.toStreamIncludingHeader( os );
   return Bytes( os.getBuffer(), os.getBuffer() + os.getBufferLen() );
}

// Builds a frame by hand: the id, the payload length as a uint32, then the payload. For example,
// rawFrame( 12345, { 1, 2, 3 } ) makes an 8-byte header plus 3 bytes, and the session reports
// "Payload len of 3bytes".
Bytes rawFrame( uint32_t id, const Bytes& payload )
{
   NetMessengerStreamBuffer os( true, 64 );
   os << id << uint32_t( payload.size() );
   os.insertBytes( reinterpret_cast< const uint8_t* >( payload.data() ), uint32_t( payload.size() ) );
   return Bytes( os.getBuffer(), os.getBuffer() + os.getBufferLen() );
}

// Keeps only the values, in arrival order, so they can be compared with a vector literal.
std::vector< uint32_t > arrivedValues()
{
   std::vector< uint32_t > v;
   for( const auto& a : arrivals )
      v.push_back( a.value );
   return v;
}

// A running server and a UDP session on its event loop and receive queue.
class UdpSession : public ::testing::Test
{
protected:
   void SetUp() override
   {
      // Cleared before the server starts, so no count from an earlier test carries over.
      arrivals.clear();
      // startServer writes the port it listens on into port.
      server = NyraTest::startServer( port );
      ASSERT_TRUE( server );
      // The session shares the server's event loop and receive queue, so what it receives is
      // dispatched by server->onUpdate() like any other message.
      session = std::make_unique< NetMessengerServerSessionUDP >(
         *server->getIOContext(), server->getServerListener()->getRecvMsgQueue() );
   }
   bool pollServerUntil( const std::function< bool() >& done )
   {
      // Each poll dispatches queued messages on this thread, which is the thread that reads
      // arrivals.
      return pollUntil( done, [this] { server->onUpdate(); } );
   }

   uint16_t port = 0;
   std::unique_ptr< NetMessengerServer > server;
   std::unique_ptr< NetMessengerServerSessionUDP > session;
};

} // namespace

// Constructed at namespace scope, so NetMsgUdpTest is registered before any test runs.
NetMsgUdpTest::NetMsg_SerializableNetMsgUdpTestMap instanceWO_SerializeableNetMsgUdpTestMap;

TEST_F( UdpSession, SendsOneDatagramPerMessageInOrderAndNullMessagesAreDropped )
{
   StdoutToFile out;
   const std::string p = std::to_string( port );
   EXPECT_EQ( session->toString(), "UDP Socket:  Not connected...\n" );
   ASSERT_TRUE( session->connectSessionToHost( "127.0.0.1", p ) );
   EXPECT_EQ( session->toString(), "UDP Socket:  Opened to 127.0.0.1:" + p + "...\n" );
   session->enqueueMsgToSend( std::make_shared< NetMsgUdpTest >( 1 ) );
   // The null message produces a warning and no datagram, so the count of 3 can only come from
   // values 1, 2 and 3.
   session->enqueueMsgToSend( nullptr );
   session->enqueueMsgToSend( std::make_shared< NetMsgUdpTest >( 2 ) );
   session->enqueueMsgToSend( std::make_shared< NetMsgUdpTest >( 3 ) );
   ASSERT_TRUE( pollServerUntil( [] { return arrivals.size() == 3; } ) );
   EXPECT_EQ( arrivedValues(), ( std::vector< uint32_t >{ 1, 2, 3 } ) );
   for( const auto& a : arrivals )
      EXPECT_FALSE( a.replied ) << "a message received over UDP cannot be answered";
   const std::string text = out.text();
   EXPECT_NE( text.find( "UDP Connecting Session to remote host...\nClient Created UDP Socket for end point 127.0.0.1:" +
                         p + "...\n" ),
              std::string::npos )
      << text;
   EXPECT_NE( text.find( ": WARNING: Someone submitted a NetMsg that was nullptr for async_writing, ignored...\n" ),
              std::string::npos )
      << text;
}

TEST_F( UdpSession, StartedSessionDecodesItsPeersDatagramsAndStopsAtAnUnknownId )
{
   RawPeer peer( 0, true );
   ASSERT_TRUE( peer.ok );
   ASSERT_TRUE( session->connectSessionToHost( "127.0.0.1", std::to_string( peer.localPort ) ) );
   // The session's own bound port, which the peer sends to.
   const uint16_t local = session->getSocket().local_endpoint().port();
   StdoutToFile out;
   session->start();
   EXPECT_TRUE( session->isStarted() );
   // The registered id is taken from a temporary so that rawFrame can pair it with a payload that
   // does not decode.
   const uint32_t id = NetMsgUdpTest().getNetMsgID();

   peer.sendTo( local, Bytes{ 1, 2, 3, 4, 5 } );          // shorter than a header: dropped
   peer.sendTo( local, frameOf( NetMsgUdpTest( 7 ) ) );
   peer.sendTo( local, rawFrame( id, Bytes{ 0, 0 } ) ); // payload that does not decode: dropped
   peer.sendTo( local, frameOf( NetMsgUdpTest( 8, "eight" ) ) );
   // Only two arrive: the short datagram and the undecodable one are dropped without ending the
   // receiving.
   ASSERT_TRUE( pollServerUntil( [] { return arrivals.size() == 2; } ) );
   EXPECT_EQ( arrivedValues(), ( std::vector< uint32_t >{ 7, 8 } ) );
   const std::string bad = "NetMessengerServerSessionUDP::onRecvBody()... Received bad header info... Server state "
                           "may be corrupt...\nreceived HeaderCode (NetMsgID) was: ";
   // The reports come in sending order: the 5-byte datagram reports id 0, and the bad payload
   // reports the registered id.
   EXPECT_NE( out.text().find( bad + "0\n" + bad + std::to_string( id ) + "\n" ), std::string::npos ) << out.text();

   // The session answers its peer.
   session->enqueueMsgToSend( std::make_shared< NetMsgUdpTest >( 9 ) );
   // recvDatagram returns a single datagram, which must equal the locally framed message 9 byte
   // for byte.
   EXPECT_EQ( peer.recvDatagram(), frameOf( NetMsgUdpTest( 9 ) ) );

   // An id without a kind ends receiving: the next frame stays unread.
   peer.sendTo( local, rawFrame( 12345, Bytes{ 1, 2, 3 } ) );
   const Bytes next = frameOf( NetMsgUdpTest( 10, "not read" ) );
   peer.sendTo( local, next );
   // The wait is for a line printed by the receive path, which needs no onUpdate, so the extra
   // poll does nothing.
   ASSERT_TRUE( pollUntil(
      [&] {
         return out.contains( ": Received invalid NetMsg Header code of 12345 with Payload len of 3bytes\n"
                              "Session is probably corrupt forever, exiting this thread...\n" );
      },
      [] {} ) );
   // One more dispatch shows that nothing arrived after the unknown id.
   server->onUpdate();
   EXPECT_EQ( arrivals.size(), 2u );
   // The next frame is still waiting whole in the socket, so no further receive was armed.
   EXPECT_EQ( session->getSocket().available(), next.size() );
}

TEST_F( UdpSession, ReceiveErrorIsStoredAndReturnedOnce )
{
   // Nobody listens on the peer's port: the send draws a refusal that ends receiving.
   const uint16_t deadPort = NyraTest::freePort();
   ASSERT_TRUE( session->connectSessionToHost( "127.0.0.1", std::to_string( deadPort ) ) );
   StdoutToFile out;
   session->start();
   boost::system::error_code e;
   // A datagram every 50 polls: sends queued behind each other would each take the
   // socket's pending refusal before the armed receive sees it.
   int polls = 0;
   // The assignment inside the predicate keeps the error for the checks that follow; each poll
   // reads the error once.
   ASSERT_TRUE( pollUntil( [&] { return static_cast< bool >( e = session->getLastRecvError() ); },
                           [&] {
                              if( polls++ % 50 == 0 )
                                 session->enqueueMsgToSend( std::make_shared< NetMsgUdpTest >( 1 ) );
                           } ) );
   EXPECT_EQ( e, boost::asio::error::connection_refused );
   // A second read comes back empty, because reading the error also clears it.
   EXPECT_FALSE( session->getLastRecvError() );
   EXPECT_TRUE( out.contains( "ERROR: NetMessengerServerSessionUDP::onRecvHeader(...):\n   system: " +
                              std::to_string( e.value() ) + "\n" ) )
      << out.text();
}

TEST_F( UdpSession, FrameTooLargeForADatagramFailsAndTheNextEnqueueSendsAgain )
{
   ASSERT_TRUE( session->connectSessionToHost( "127.0.0.1", std::to_string( port ) ) );
   StdoutToFile out;
   // A 70000-byte string makes the frame larger than any UDP datagram can carry.
   session->enqueueMsgToSend( std::make_shared< NetMsgUdpTest >( 1, std::string( 70000, 'x' ) ) );
   boost::system::error_code e;
   // The error is recorded by the session's own event loop, so the server is not polled here.
   ASSERT_TRUE( pollUntil( [&] { return static_cast< bool >( e = session->getLastSendError() ); }, [] {} ) );
   EXPECT_EQ( e, boost::asio::error::message_size );
   EXPECT_FALSE( session->getLastSendError() );
   EXPECT_TRUE( out.contains( "ERROR: NetMessengerServerSessionUDP::onSendMsg(...): " ) ) << out.text();

   // After the failure, a new enqueue starts sending again.
   session->enqueueMsgToSend( std::make_shared< NetMsgUdpTest >( 2 ) );
   ASSERT_TRUE( pollServerUntil( [] { return arrivals.size() == 1; } ) );
   EXPECT_EQ( arrivals[0].value, 2u );
}

TEST_F( UdpSession, ConnectTextsAndFailures )
{
   // With a null queue this session only connects and sends; it is never started.
   NetMessengerServerSessionUDP fresh( *server->getIOContext(), nullptr );
   StdoutToFile out;
   EXPECT_TRUE( fresh.reConnectSessionToHost() ); // the defaults
   EXPECT_EQ( fresh.toString(), "UDP Socket:  Opened to 127.0.0.1:12683...\n" );
   EXPECT_TRUE( out.contains( "Client Created UDP Socket for end point 127.0.0.1:12683...\n" ) );

   // A broadcast address cannot be connected to without the broadcast option.
   EXPECT_FALSE( fresh.connectSessionToHost( "255.255.255.255", "9" ) );
   EXPECT_EQ( fresh.toString(), "UDP Socket:  Not connected...\n" );
   EXPECT_TRUE( out.contains( "Failed to UDP connect 255.255.255.255:9." ) ) << out.text();
   EXPECT_TRUE( out.contains( "Host resolved to 255.255.255.255:9\n" ) ) << out.text();
   // The failed connect did not overwrite the stored host and port.
   EXPECT_TRUE( fresh.reConnectSessionToHost() ); // host and port kept their old values
   EXPECT_EQ( fresh.toString(), "UDP Socket:  Opened to 127.0.0.1:12683...\n" );

   // A name that does not resolve throws instead of returning false.
   EXPECT_THROW( fresh.connectSessionToHost( "no-such-host.invalid", "1" ), boost::system::system_error );

   // The constructor that takes a host and port connects at once, and prints its failure instead
   // of throwing.
   NetMessengerServerSessionUDP failing( "255.255.255.255", "9", *server->getIOContext(), nullptr );
   EXPECT_TRUE( out.contains( "FAILED to connect to host: 255.255.255.255:9\n" ) ) << out.text();
}

TEST_F( UdpSession, DestroyingWithReceiveAndSendsPendingIsSafe )
{
   RawPeer peer( 0, true );
   ASSERT_TRUE( peer.ok );
   // The test owns this queue so it can outlive the session and then be emptied by hand.
   auto queue = std::make_unique< NetMessengerMessageQueue >();
   {
      // Its own queue, while the peer keeps sending.
      NetMessengerServerSessionUDP s( *server->getIOContext(), queue.get() );
      ASSERT_TRUE( s.connectSessionToHost( "127.0.0.1", std::to_string( peer.localPort ) ) );
      const uint16_t local = s.getSocket().local_endpoint().port();
      s.start();
      // Fifty sends and fifty incoming datagrams leave both directions with operations pending
      // when s is destroyed.
      for( uint32_t i = 0; i < 50; ++i )
      {
         s.enqueueMsgToSend( std::make_shared< NetMsgUdpTest >( i ) );
         peer.sendTo( local, frameOf( NetMsgUdpTest( i ) ) );
      }
   }
   // Nothing is pushed once the session is gone: the queue can go.
   queue->lock();
   // The queue holds raw pointers, so each one is deleted while the lock is held.
   for( ; !queue->getQueue().empty(); queue->getQueue().pop() )
      delete queue->getQueue().front();
   queue->unlock();
   queue.reset();

   for( int round = 0; round < 20; ++round )
   {
      // Twenty sessions on the server's own queue are destroyed right after start(), each with a
      // send still pending.
      NetMessengerServerSessionUDP s( *server->getIOContext(), server->getServerListener()->getRecvMsgQueue() );
      ASSERT_TRUE( s.connectSessionToHost( "127.0.0.1", std::to_string( port ) ) );
      s.start();
      s.enqueueMsgToSend( std::make_shared< NetMsgUdpTest >( 100 + round ) );
   }
   // The server still runs and delivers (the sessions' datagrams that left, then this one).
   NetMessengerServerSessionUDP last( *server->getIOContext(), nullptr );
   ASSERT_TRUE( last.connectSessionToHost( "127.0.0.1", std::to_string( port ) ) );
   last.enqueueMsgToSend( std::make_shared< NetMsgUdpTest >( 999 ) );
   // Only 999 is awaited, because datagrams from the destroyed sessions may never have left.
   ASSERT_TRUE( pollServerUntil( [] {
      return std::any_of( arrivals.begin(), arrivals.end(), []( const Arrival& a ) { return a.value == 999; } );
   } ) );
}

// The six example message kinds: their ids, frames and texts, the image
// check, and their travel over loopback sockets, where a NetMsgSendData
// creates its cube in the world of a started engine (window under Xvfb, the
// server polled by the test as the main loop would) and answers over TCP with
// 1000 replies.
#include <utility>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ManagerEnvironmentConfiguration.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerTex.h"
#include "ManagerSerializableNetMsgMap.h"
#include "Model.h"
#include "NetMessengerServer.h"
#include "NetMessengerServerListener.h"
#include "NetMessengerServerSessionUDP.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsgCreateWOReply.h"
#include "NetMsgReplyOneFloat.h"
#include "NetMsgSendDCM3x3.h"
#include "NetMsgSendData.h"
#include "NetMsgSendDataReply.h"
#include "NetMsgSendGLTexture.h"
#include "NetMsg_callback_decl.h"
#include "NyraGLTestUtil.h"
#include "NyraNetTestUtil.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"
#include "WorldContainer.h"

using namespace Nyra;
using NyraTest::Bytes;
using NyraTest::pollUntil;
using NyraTest::RawPeer;
using NyraTest::StdoutToFile;
using ::testing::HasSubstr;

namespace
{

// Serializes a message with its 8-byte header, the id and then the payload length, into an owned
// stream, and returns exactly the written bytes.
Bytes frameOf( const NetMsg& msg )
{
   NetMessengerStreamBuffer os( true, 16384 );
   msg.toStreamIncludingHeader( os );
   return Bytes( os.getBuffer(), os.getBuffer() + os.getBufferLen() );
}

// Parses two hex digits per byte and skips spaces. For example, "3F80 00" gives 0x3F, 0x80 and
// 0x00. The loop needs two characters left, so a single trailing digit is dropped.
Bytes hex( const std::string& text )
{
   Bytes b;
   for( size_t i = 0; i + 1 < text.size(); )
   {
      if( text[i] == ' ' )
      {
         ++i;
         continue;
      }
      b.push_back( static_cast< char >( std::stoi( text.substr( i, 2 ), nullptr, 16 ) ) );
      i += 2;
   }
   return b;
}

// Takes a by value, so the left operand is copied, extended and returned.
Bytes operator+( Bytes a, const Bytes& b )
{
   a.insert( a.end(), b.begin(), b.end() );
   return a;
}

// Joins times copies of part, so repeat( x, 0 ) is empty.
Bytes repeat( const Bytes& part, size_t times )
{
   Bytes all;
   for( size_t i = 0; i < times; ++i )
      all.insert( all.end(), part.begin(), part.end() );
   return all;
}

// A received message built from a frame, as a session does.
std::unique_ptr< NetMsg > receive( const Bytes& frame )
{
   // The copy gives the wrapped stream writable bytes, which its char* constructor needs.
   Bytes copy = frame;
   NetMessengerStreamBuffer is( copy.data(), static_cast< uint32_t >( copy.size() ), false );
   uint32_t id = 0, len = 0;
   is >> id >> len;
   Bytes payload( copy.begin() + 8, copy.end() ); // exactly the payload, as a session hands it over
   NetMessengerStreamBuffer body( payload.data(), static_cast< uint32_t >( payload.size() ), false );
   // The registry builds the message kind that matches the id. Ownership passes to the unique_ptr,
   // so a null result gives an empty pointer.
   return std::unique_ptr< NetMsg >( ManagerSerializableNetMsgMap::createInstance( id, body ) );
}

template< typename T >
std::unique_ptr< T > receiveAs( const Bytes& frame )
{
   auto msg = receive( frame );
   // On a match, the pointer is released and handed to the typed pointer. On a mismatch, msg still
   // owns the message and frees it when it returns nullptr.
   if( auto* typed = dynamic_cast< T* >( msg.get() ) )
   {
      msg.release();
      return std::unique_ptr< T >( typed );
   }
   return nullptr;
}

std::string printedBy( NetMsg& msg )
{
   testing::internal::CaptureStdout();
   // This captures whatever the message prints when it handles its arrival.
   msg.onMessageArrived();
   return testing::internal::GetCapturedStdout();
}

std::string baseText( const std::string& name, uint32_t id )
{
   // This is the first part of every kind's toString. Each test adds the kind's own payload line
   // after it.
   return "NetMsg:\n   Specific Subclass is: '" + name + "', NetMsgID is " + std::to_string( id ) + "\n";
}

std::unique_ptr< NetMsgSendGLTexture > patternImage( int32_t w, int32_t h, int32_t c, int32_t b )
{
   auto m = std::make_unique< NetMsgSendGLTexture >();
   m->imageWidth = w;
   m->imageHeight = h;
   m->numComponents = c;
   m->bytesPerComponent = b;
   // The size comes from the four fields, so the fields must be set before the buffer is
   // allocated.
   const uint64_t n = m->getImageSizeBytes();
   m->imageData = std::make_unique< uint8_t[] >( n );
   for( uint64_t i = 0; i < n; ++i )
      m->imageData[i] = static_cast< uint8_t >( i % 94 + 32 );
   return m;
}

// The ids are fixed at compile time, and frames on the wire depend on them, so changing one breaks
// these asserts.
static_assert( NetMsgSendData::getNetMsgID_consteval() == 2955879843u );
static_assert( NetMsgSendDataReply::getNetMsgID_consteval() == 2065440823u );
static_assert( NetMsgCreateWOReply::getNetMsgID_consteval() == 322756710u );
static_assert( NetMsgReplyOneFloat::getNetMsgID_consteval() == 307300446u );
static_assert( NetMsgSendDCM3x3::getNetMsgID_consteval() == 529945180u );
static_assert( NetMsgSendGLTexture::getNetMsgID_consteval() == 3300381941u );

} // namespace

// ======================================================================================
// Frames and texts
// ======================================================================================

TEST( NetMsgExampleKinds, FramesIdsAndRoundTrips )
{
   NetMsgSendDCM3x3 dcm;
   dcm.dcm = { 1.0, -2.0, 0, 0, 0, 0, 0, 0, 0.5 };
   auto image = patternImage( 3, 1, 1, 1 );
   struct Case
   {
      const NetMsg* msg;
      std::string name;
      uint32_t id;
      Bytes payload;
      Bytes defaultFrame; ///< of a default-constructed message
   };
   const NetMsgSendData sendData( 1, 2, 3 );
   const NetMsgSendDataReply reply( 7 );
   const NetMsgCreateWOReply created( 0x01020304 );
   const NetMsgReplyOneFloat oneFloat( 2.5f );
   const std::vector< Case > cases = {
      { &sendData, "NetMsgSendData", 2955879843u, hex( "3F800000 40000000 40400000" ), frameOf( NetMsgSendData() ) },
      { &reply, "NetMsgSendDataReply", 2065440823u, repeat( hex( "00000007" ), 4094 ),
        frameOf( NetMsgSendDataReply() ) },
      { &created, "NetMsgCreateWOReply", 322756710u, hex( "01020304" ), frameOf( NetMsgCreateWOReply() ) },
      { &oneFloat, "NetMsgReplyOneFloat", 307300446u, hex( "40200000" ), frameOf( NetMsgReplyOneFloat() ) },
      { &dcm, "NetMsgSendDCM3x3", 529945180u,
        hex( "3FF0000000000000 C000000000000000" ) + repeat( hex( "0000000000000000" ), 6 ) +
           hex( "3FE0000000000000" ),
        frameOf( NetMsgSendDCM3x3() ) },
      { image.get(), "NetMsgSendGLTexture", 3300381941u, hex( "00000003 00000001 00000001 00000001 202122" ),
        frameOf( NetMsgSendGLTexture() ) },
   };
   for( const auto& c : cases )
   {
      SCOPED_TRACE( c.name );
      EXPECT_EQ( c.msg->getClassName(), c.name );
      EXPECT_EQ( c.msg->getNetMsgID(), c.id );
      EXPECT_EQ( ManagerSerializableNetMsgMap::getNetMsgID( c.name ), c.id ) << "registered where linked";
      NetMessengerStreamBuffer head( true, 8 );
      // The header is built with the stream itself, so the id and the payload length are
      // big-endian, as the message writes them.
      head << c.id << uint32_t( c.payload.size() );
      Bytes frame( head.getBuffer(), head.getBuffer() + 8 );
      frame.insert( frame.end(), c.payload.begin(), c.payload.end() );
      EXPECT_EQ( frameOf( *c.msg ), frame );

      auto back = receive( frame );
      ASSERT_TRUE( back );
      EXPECT_EQ( back->getClassName(), c.name );
      // Decoding and re-encoding must give back the same bytes.
      EXPECT_EQ( frameOf( *back ), frame );
      // A message made from a frame outside any session has no session attached.
      EXPECT_FALSE( back->getAssociatedServerSession() );

      // An empty payload still makes a message, with default fields.
      auto empty = receive( Bytes( frame.begin(), frame.begin() + 8 ) );
      ASSERT_TRUE( empty );
      EXPECT_EQ( frameOf( *empty ), c.defaultFrame );
   }
   EXPECT_EQ( frameOf( reply ).size(), 16384u );
   // The decoded float field equals the sent 2.5.
   EXPECT_EQ( receiveAs< NetMsgReplyOneFloat >( frameOf( oneFloat ) )->f, 2.5f );
}

TEST( NetMsgExampleKinds, Texts )
{
   NetMsgSendData sendData( 10, 20, 30 );
   NetMsgSendDataReply reply( 7 );
   NetMsgCreateWOReply created( 42 );
   NetMsgReplyOneFloat oneFloat( 2.5f );
   auto image = patternImage( 4, 4, 4, 1 );
   const std::vector< std::pair< const NetMsg*, std::string > > texts = {
      { &sendData, "   Payload: (10.000, 20.000, 30.000)...\n" },
      { &reply, "   Payload: 7...\n" },
      { &created, "   Payload: 42...\n" },
      { &oneFloat, "   Payload: 2.5...\n" },
      { image.get(), "   Payload: Image 4x4 @ 4 comp (1 Byte/comp), Total Size 64 Bytes.\n" },
   };
   for( const auto& [msg, payload] : texts )
      EXPECT_EQ( msg->toString(), baseText( msg->getClassName(), msg->getNetMsgID() ) + payload );
   for( NetMsg* msg : std::vector< NetMsg* >{ &reply, &created, &oneFloat } )
      EXPECT_EQ( printedBy( *msg ), "Message has arrived... " + msg->toString() + "\n" );

   NetMsgSendDCM3x3 dcm;
   dcm.dcm = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
   // The expected text is built from the same rows, with 5 digits, so it matches the DCM's own
   // printing.
   const std::string matrix = Mat4D( VectorD( 1, 2, 3 ), VectorD( 4, 5, 6 ), VectorD( 7, 8, 9 ) ).toString( 5 );
   EXPECT_EQ( dcm.toString(), baseText( "NetMsgSendDCM3x3", 529945180u ) + "   Payload\n" + matrix + "\n" );
   const std::string arrived = printedBy( dcm );
   // The arrival line names the source file and a line number, so only its form is matched.
   EXPECT_THAT( arrived, ::testing::MatchesRegex( ".*NetMsgSendDCM3x3\\.cpp:[0-9]+ arrived:\n.*" ) );
   EXPECT_THAT( arrived, ::testing::EndsWith( " arrived:\n" + matrix + "\n" ) );
}

TEST( NetMsgExampleKinds, DCMFromARotationComesBackAsDoubleColumns )
{
   // The rotation is held in float. The test then checks that the decoded double matrix equals
   // each float entry widened, with no rounding beyond that.
   const Mat4 rotation = Mat4::rotateIdentityMat( Vector( 1, 2, 3 ).normalizeMe(), 0.7f );
   auto back = receiveAs< NetMsgSendDCM3x3 >( frameOf( NetMsgSendDCM3x3( rotation ) ) );
   ASSERT_TRUE( back );
   const Mat4D m = back->getDCM();
   for( size_t c = 0; c < 3; ++c )
   {
      for( size_t r = 0; r < 3; ++r )
         EXPECT_EQ( m[4 * c + r], double( rotation[4 * c + r] ) ) << c << " " << r;
      EXPECT_EQ( m[4 * c + 3], 0.0 );
      // Indices 12 to 14 hold the translation, which is zero because the message carries only the
      // 3x3 part.
      EXPECT_EQ( m[12 + c], 0.0 ) << "no translation";
   }
   EXPECT_EQ( m[15], 1.0 );
}

TEST( NetMsgExampleKinds, TextureCheckPassesOrNamesTheFirstScrambledByteAndTheCount )
{
   auto image = patternImage( 4, 4, 4, 1 );
   auto received = receiveAs< NetMsgSendGLTexture >( frameOf( *image ) );
   ASSERT_TRUE( received );
   const std::string head = "Message has arrived... " + received->toString() + "\nData is:\n";
   EXPECT_EQ( printedBy( *received ), head + "PASSED....\n" );

   // Flipping the lowest bit of byte 37 makes it differ from the pattern, so 37 is named as the
   // first scrambled offset.
   image->imageData[37] ^= 1;
   received = receiveAs< NetMsgSendGLTexture >( frameOf( *image ) );
   EXPECT_EQ( printedBy( *received ), head + "MSG SCRAMBLED at data byte offset 37\n"
                                             "!!!!!!!!!!!1FAILED to receive expected data...!!!\n" );

   // A second bad byte, at 63, does not add a second offset line. It adds a count, here 2.
   image->imageData[63] = 0;
   received = receiveAs< NetMsgSendGLTexture >( frameOf( *image ) );
   EXPECT_EQ( printedBy( *received ), head +
                                         "MSG SCRAMBLED at data byte offset 37\nMSG SCRAMBLED at 2 data bytes in all\n"
                                         "!!!!!!!!!!!1FAILED to receive expected data...!!!\n" );

   // A frame of zeros is one report, not a line per byte.
   auto zeros = patternImage( 512, 512, 4, 1 );
   // The image is 512 * 512 * 4 = 1048576 bytes. The pattern never has a zero, so every byte
   // differs, and the report names only offset 0 and the total.
   std::fill_n( zeros->imageData.get(), zeros->getImageSizeBytes(), uint8_t{ 0 } );
   received = receiveAs< NetMsgSendGLTexture >( frameOf( *zeros ) );
   const std::string zerosHead = "Message has arrived... " + received->toString() + "\nData is:\n";
   EXPECT_EQ( printedBy( *received ), zerosHead + "MSG SCRAMBLED at data byte offset 0\n"
                                                  "MSG SCRAMBLED at 1048576 data bytes in all\n"
                                                  "!!!!!!!!!!!1FAILED to receive expected data...!!!\n" );
}

TEST( NetMsgExampleKinds, TextureSizesThatMakeNoSenseGiveNoDataButAMessage )
{
   struct Case
   {
      const char* what;
      int32_t w, h, c, b;
      size_t bytesAfter;
      uint64_t size;
   };
   const std::vector< Case > cases = {
      { "negative", -1, 4, 4, 1, 64, 0 },
      { "two negatives", -4, -4, 4, 1, 64, 0 },
      { "overflowing 32 bits", 65536, 65536, 1, 1, 64, uint64_t( 1 ) << 32 },
      { "overflowing 64 bits", 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff, 64, 0 },
      { "larger than left", 4, 4, 4, 1, 63, 64 },
   };
   for( const auto& c : cases )
   {
      SCOPED_TRACE( c.what );
      NetMessengerStreamBuffer os( true, 256 );
      os << c.w << c.h << c.c << c.b;
      for( size_t i = 0; i < c.bytesAfter; ++i )
         os << static_cast< unsigned char >( i % 94 + 32 );
      Bytes payload( os.getBuffer(), os.getBuffer() + os.getBufferLen() );
      NetMessengerStreamBuffer is( payload.data(), static_cast< uint32_t >( payload.size() ), false );
      std::unique_ptr< NetMsg > msg( NetMsgSendGLTexture::createFromStream( is ) );
      // Creation from the stream still returns a message with no image data, and it is not treated
      // as a failure.
      ASSERT_TRUE( msg ) << "fromStream still succeeds";
      auto& t = dynamic_cast< NetMsgSendGLTexture& >( *msg );
      EXPECT_FALSE( t.imageData );
      EXPECT_EQ( t.getImageSizeBytes(), c.size );
      EXPECT_THAT( printedBy( t ), ::testing::EndsWith( "Data is:\n!!!!!!!!!!!1FAILED to receive expected data...!!!\n" ) );
      // Re-encoding writes only the 8-byte header and the four 4-byte fields.
      EXPECT_EQ( frameOf( t ).size(), 8u + 16u ) << "no bytes to write back";
   }
}

// ======================================================================================
// Over sockets, in a world
// ======================================================================================

namespace
{

// A running server, the test application object's world, and the media
// root with the cube model.
class ExampleKindsOverSockets : public NyraTest::WorldFixture
{
protected:
   void SetUp() override
   {
      // The cube's model is looked up under this media path when a NetMsgSendData arrives.
      ManagerEnvironmentConfiguration::setVariable( "sharedmultimediapath", NyraTest::sharedMediaDir() );
      server = NyraTest::startServer( port );
      ASSERT_TRUE( server );
   }
   void TearDown() override
   {
      // Let the cube's model arrive, so no loader outlives the test; then the
      // engine's order: world, textures, window.
      EXPECT_TRUE( pollUntil( [] { return ManagerModelMultiplicity::getNumPendingLoads() == 0; },
                              [] { ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances(); } ) );
      if( window )
      {
         // Teardown goes in a fixed order: the map is unloaded first, then the texture manager is
         // shut down, and the window goes last. It is skipped when no window was opened.
         NyraTest::testGLView().unloadMap();
         ManagerTex::shutdown();
         window.reset();
      }
   }
   // What a NetMsgSendData arrival needs of a started engine: the window with
   // its GL context and the texture manager, started on the main thread.
   bool startEngine()
   {
      // The window and its GL context must exist before ManagerTex::init runs.
      window.emplace( NyraTest::GLContextKind::Compatibility21 );
      if( !window->isOpen() )
         return false;
      ManagerTex::init();
      return true;
   }
   // Polls the server and the model loader until the world holds n objects
   // whose models have arrived.
   bool pollUntilWorldHolds( size_t n )
   {
      // Each step polls the server, so arrivals are handled, and then loads any model data that is
      // waiting. The world check runs between steps.
      return pollUntil(
         [n] {
            if( world().size() < n )
               return false;
            for( size_t i = 0; i < world().size(); ++i )
               if( world().at( i )->getModel()->isAwaitingModelData() )
                  return false;
            return true;
         },
                        [this] {
                           server->onUpdate();
                           ManagerModelMultiplicity::loadPendingAsyncModelDataSharedInstances();
                        } );
   }
   // Reads 1000 reply frames from peer and checks their bytes and that their
   // ids count up by one; the first id (0 when the frames are not right).
   uint32_t readReplies( const RawPeer& peer )
   {
      // 1000 reply frames of 16384 bytes each.
      Bytes all = peer.recvExactly( 1000 * 16384 );
      EXPECT_EQ( all.size(), 1000u * 16384 );
      if( all.size() != 1000u * 16384 )
         return 0;
      const Bytes head = hex( "7B1C2037 00003FF8" ); // 2065440823, 16376
      uint32_t first = 0;
      for( uint32_t i = 0; i < 1000; ++i )
      {
         const char* frame = all.data() + size_t( i ) * 16384;
         EXPECT_TRUE( std::equal( head.begin(), head.end(), frame ) ) << i;
         uint32_t id = 0;
         // The first payload word, at offset 8, holds the id. The const_cast is needed because the
         // wrapped stream takes a char*.
         NetMessengerStreamBuffer( const_cast< char* >( frame ) + 8, 4, false ) >> id;
         if( i == 0 )
            first = id;
         EXPECT_EQ( id, first + i );
         // Each of the 4094 payload words, starting at offset 12, must equal the word at offset 8.
         for( size_t at = 12; at < 16384; at += 4 )
            if( std::memcmp( frame + 8, frame + at, 4 ) != 0 )
            {
               ADD_FAILURE() << "frame " << i << ": all 4094 copies carry the id";
               break;
            }
         // On the first bad frame the loop stops, so later frames do not add failures.
         if( ::testing::Test::HasFailure() )
            return 0;
      }
      // The last frame decodes as a reply through the registry.
      auto last = receiveAs< NetMsgSendDataReply >( Bytes( all.end() - 16384, all.end() ) );
      EXPECT_TRUE( last && last->woID == first + 999 );
      return first;
   }
   void expectCube( const WO* wo, const Vector& at )
   {
      ASSERT_TRUE( wo );
      EXPECT_EQ( wo->getLabel(), "Created by IPC Net Msg" );
      EXPECT_EQ( wo->getPosition(), at );
      EXPECT_THAT( wo->getModel()->getFileName(), ::testing::EndsWith( "/models/cube4x4x4redShinyPlastic_pp.wrl" ) );
      // A cube has 12 triangles of 3 indices, which makes 36 entries.
      EXPECT_EQ( wo->getModel()->getCompositeIndexList().size(), 36u ) << "twelve triangles";
   }

   uint16_t port = 0;
   std::unique_ptr< NetMessengerServer > server;
   std::optional< NyraTest::ScopedGLWindow > window;
};

} // namespace

// Without an X display the test is skipped, not failed. With a display, the engine must start.
#define NYRA_START_ENGINE_OR_SKIP()                                            \
   if( !NyraTest::hasDisplay() )                                               \
      GTEST_SKIP() << "no X display: run engine tests under xvfb-run";         \
   ASSERT_TRUE( startEngine() ) << "no window"

TEST_F( ExampleKindsOverSockets, SendDataOverTcpCreatesTheCubeAndAnswersWithAThousandReplies )
{
   NYRA_START_ENGINE_OR_SKIP();
   RawPeer peer( port );
   ASSERT_TRUE( peer.ok );
   std::string printed;
   bool arrived = false;
   {
      StdoutToFile out;
      // stdout goes to a file while the message is handled, so the arrival text can be checked.
      peer.send( frameOf( NetMsgSendData( 10, 20, 30 ) ) );
      arrived = pollUntilWorldHolds( 1 );
      printed = out.text();
   }
   ASSERT_TRUE( arrived ) << printed;
   EXPECT_THAT( printed, HasSubstr( "Message has arrived... " + NetMsgSendData( 10, 20, 30 ).toString() + "\n" ) );
   expectCube( world().at( 0 ), Vector( 10, 20, 30 ) );
   // The ids are the new object's id plus a count of every arrival's replies
   // in the process (0 for the first arrival of a test process).
   const uint32_t count = readReplies( peer ) - world().at( 0 )->getID();

   // A second arrival continues the ids from count + 1000.
   peer.send( frameOf( NetMsgSendData( 1, 2, 3 ) ) );
   ASSERT_TRUE( pollUntilWorldHolds( 2 ) );
   expectCube( world().at( 1 ), Vector( 1, 2, 3 ) );
   // The first arrival added 1000 to the count, so this arrival's first id is the new object's id
   // plus count plus 1000.
   EXPECT_EQ( readReplies( peer ), world().at( 1 )->getID() + count + 1000 );
}

TEST_F( ExampleKindsOverSockets, OverUdpTheCubeIsCreatedAndNothingSentButTheCountAdvances )
{
   NYRA_START_ENGINE_OR_SKIP();
   // Each test runs in a process of its own: the count starts at 0.
   NetMessengerMessageQueue answers;
   NetMessengerServerSessionUDP udp( *server->getIOContext(), &answers );
   ASSERT_TRUE( udp.connectSessionToHost( "127.0.0.1", std::to_string( port ) ) );
   udp.start();
   // A NetMsgSendData sent over UDP makes the cube, but its replies are not sent back.
   udp.enqueueMsgToSend( std::make_shared< NetMsgSendData >( 4, 5, 6 ) );
   ASSERT_TRUE( pollUntilWorldHolds( 1 ) );
   expectCube( world().at( 0 ), Vector( 4, 5, 6 ) );

   // The UDP arrival advanced the count by 1000 without sending.
   RawPeer peer( port );
   ASSERT_TRUE( peer.ok );
   peer.send( frameOf( NetMsgSendData( 7, 8, 9 ) ) );
   ASSERT_TRUE( pollUntilWorldHolds( 2 ) );
   // The UDP arrival advanced the count by 1000 without sending anything, so the TCP replies start
   // at the object's id plus 1000.
   EXPECT_EQ( readReplies( peer ), world().at( 1 )->getID() + 1000 );
   // The queue is locked while it is read, then unlocked.
   answers.lock();
   EXPECT_TRUE( answers.getQueue().empty() ) << "no reply over UDP";
   answers.unlock();
}

TEST_F( ExampleKindsOverSockets, SmallKindsTravelOverUdpToACallback )
{
   std::vector< float > floats;
   std::vector< uint32_t > ids;
   // Each callback is registered for one kind and receives arriving messages of that kind as
   // unique_ptrs.
   ManagerSerializableNetMsgMap::register_NetMsg_to_user_defined_callback( make_NetMsg_callback< NetMsgReplyOneFloat >(
      [&]( std::unique_ptr< NetMsgReplyOneFloat > m ) { floats.push_back( m->f ); } ) );
   ManagerSerializableNetMsgMap::register_NetMsg_to_user_defined_callback( make_NetMsg_callback< NetMsgCreateWOReply >(
      [&]( std::unique_ptr< NetMsgCreateWOReply > m ) { ids.push_back( m->woID ); } ) );
   // No queue is given here, because these kinds are handled by the callbacks.
   NetMessengerServerSessionUDP udp( *server->getIOContext(), nullptr );
   ASSERT_TRUE( udp.connectSessionToHost( "127.0.0.1", std::to_string( port ) ) );
   udp.enqueueMsgToSend( std::make_shared< NetMsgReplyOneFloat >( 2.5f ) );
   udp.enqueueMsgToSend( std::make_shared< NetMsgCreateWOReply >( 77 ) );
   // The server is polled until each callback has run once.
   ASSERT_TRUE( pollUntil( [&] { return floats.size() == 1 && ids.size() == 1; }, [this] { server->onUpdate(); } ) );
   EXPECT_EQ( floats[0], 2.5f );
   EXPECT_EQ( ids[0], 77u );
}

TEST_F( ExampleKindsOverSockets, MissingCubeModelPrintsAnErrorAndCreatesNothing )
{
   NyraTest::ScopedTempDir tmp;
   // The temporary directory has no models folder, so the cube's file cannot be found.
   ManagerEnvironmentConfiguration::setVariable( "sharedmultimediapath", tmp.file( "" ) );
   NetMsgSendData msg( 1, 2, 3 );
   // Handling the message directly, without any socket, prints the error and adds nothing to the
   // world.
   const std::string out = printedBy( msg );
   EXPECT_THAT( out, HasSubstr( "ERROR: " ) );
   EXPECT_THAT( out, HasSubstr( "/models/cube4x4x4redShinyPlastic_pp.wrl' is missing; no world object is created...\n" ) );
   EXPECT_EQ( world().size(), 0u );
}

/*
 * Tests network message framing. Each message is written as a big-endian 32-bit kind ID, then a
 * 32-bit payload length, then the payload. A received frame is decoded by reading that header and
 * passing the payload to the factory registered for the ID. The helpers build expected frames byte
 * by byte and decode frames the way a reader would. Each test then compares exact bytes, or checks
 * the kind and fields of the object the factory returns. The registrars expanded below must run
 * before any test decodes a test kind.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ManagerSerializableNetMsgMap.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsg.h"
#include "NetMsgGeneric.h"
#include "NetMsgTestKinds.h"

// Expands to the three registrar objects at namespace scope. Their constructors register the test
// kinds during static initialization, before any test reaches createInstance in receive.
NYRA_DEFINE_TEST_NETMSG_REGISTRARS

using namespace Nyra;
using NyraTest::NetMsgTestOneFloat;
using NyraTest::NetMsgTestThreeFloats;
using NyraTest::NetMsgTestU32;

namespace
{

using Bytes = std::vector< uint8_t >;

Bytes frameOf( const NetMsg& msg )
{
   // The true flag and 16384 give the stream its own buffer. The bytes are copied out before
   // returning because that buffer ends with os.
   NetMessengerStreamBuffer os( true, 16384 );
   EXPECT_TRUE( msg.toStreamIncludingHeader( os ) );
   return Bytes( os.getBuffer(), os.getBuffer() + os.getBufferLen() );
}

// Encodes one header field big-endian, e.g. be32( 4 ) gives 00 00 00 04, the length written ahead
// of a four-byte payload.
Bytes be32( uint32_t v ) { return { uint8_t( v >> 24 ), uint8_t( v >> 16 ), uint8_t( v >> 8 ), uint8_t( v ) }; }

Bytes concat( std::initializer_list< Bytes > parts )
{
   Bytes all;
   for( const auto& p : parts )
      all.insert( all.end(), p.begin(), p.end() );
   return all;
}

// Decodes a received frame as the readers do: header, then createInstance on the payload.
std::unique_ptr< NetMsg > receive( Bytes frame )
{
   // The frame is taken by value, so these non-owning views into its bytes stay valid until
   // createInstance has read the payload. The first 8 bytes hold the ID and then the payload
   // length.
   NetMessengerStreamBuffer header( reinterpret_cast< char* >( frame.data() ), 8, false );
   uint32_t id = 0, len = 0;
   header >> id >> len;
   EXPECT_TRUE( header.isGood() );
   EXPECT_EQ( len, frame.size() - 8 );
   NetMessengerStreamBuffer payload( reinterpret_cast< char* >( frame.data() ) + 8, len, false );
   return std::unique_ptr< NetMsg >( ManagerSerializableNetMsgMap::createInstance( id, payload ) );
}

} // namespace

TEST( NetMsg, BaseKindFrameIsItsIdAndAnEmptyPayload )
{
   // For the base kind the frame is its ID 1929798847 in big-endian order (73 06 64 BF) followed
   // by a length of zero, since the base writes no payload.
   EXPECT_EQ( frameOf( NetMsg() ), ( Bytes{ 0x73, 0x06, 0x64, 0xBF, 0, 0, 0, 0 } ) );
   static_assert( NetMsg::getNetMsgID_consteval() == 1929798847u );
   auto back = receive( frameOf( NetMsg() ) );
   ASSERT_NE( back, nullptr );
   EXPECT_EQ( back->getClassName(), "NetMsg" );
}

TEST( NetMsg, KindFrameCarriesItsPayloadAndRoundTrips )
{
   NetMsgTestOneFloat one;
   one.value = 1.0f;
   // 1.0f has the IEEE 754 bits 3F 80 00 00, so the frame is the hash of the class name, then
   // length 4, then those four bytes.
   EXPECT_EQ( frameOf( one ), concat( { be32( netMsgNameHash( "NetMsgTestOneFloat" ) ), be32( 4 ),
                                        { 0x3F, 0x80, 0, 0 } } ) );

   NetMsgTestThreeFloats three;
   three.a = 1.5f;
   three.b = -2.0f;
   three.c = 1e30f;
   auto back = receive( frameOf( three ) );
   auto* typed = dynamic_cast< NetMsgTestThreeFloats* >( back.get() );
   ASSERT_NE( typed, nullptr );
   EXPECT_EQ( typed->a, 1.5f );
   EXPECT_EQ( typed->b, -2.0f );
   EXPECT_EQ( typed->c, 1e30f );
   EXPECT_EQ( typed->getAssociatedServerSession(), nullptr );
}

// The frame's length counts the payload of a stream that had to grow on the way.
TEST( NetMsg, FrameFromASmallOwnedStreamHasTheRightLength )
{
   NetMsgTestThreeFloats three;
   NetMessengerStreamBuffer os( true, 2 );
   three.toStreamIncludingHeader( os );
   // An 8-byte header plus three 4-byte floats gives 20 bytes. The length field at bytes 4 to 7
   // still reads 12 after the 2-byte buffer had to grow.
   ASSERT_EQ( os.getBufferLen(), 20u );
   EXPECT_EQ( Bytes( os.getBuffer() + 4, os.getBuffer() + 8 ), be32( 12 ) );
}

TEST( NetMsg, GenericFrameBuildsTheNamedKindFromTheRestOfThePayload )
{
   const std::string name = "NetMsgTestThreeFloats";
   const Bytes payload = concat( { Bytes( name.begin(), name.end() ), { 0 }, { 0x3F, 0x80, 0, 0 },
                                   { 0x40, 0, 0, 0 }, { 0xC0, 0x20, 0, 0 } } );
   // Generic ID 1 is followed by the NUL-terminated class name (21 + 1 bytes) and the named kind's
   // 12 payload bytes: 3F800000 is 1.0f, 40000000 is 2.0f and C0200000 is -2.5f. Decoding yields
   // that kind itself, not a NetMsgGeneric.
   const Bytes frame = concat( { be32( 1 ), be32( uint32_t( payload.size() ) ), payload } );
   ASSERT_EQ( payload.size(), name.size() + 1 + 12 );
   auto msg = receive( frame );
   auto* typed = dynamic_cast< NetMsgTestThreeFloats* >( msg.get() );
   ASSERT_NE( typed, nullptr );
   EXPECT_EQ( typed->a, 1.0f );
   EXPECT_EQ( typed->b, 2.0f );
   EXPECT_EQ( typed->c, -2.5f );
}

TEST( NetMsg, GenericMessageWritesItsNameAloneAndReadsAnEmptyPayload )
{
   NetMsgGeneric g;
   g.messageStrToCreate = "NetMsgTestU32";
   EXPECT_EQ( g.getNetMsgID(), 1u );
   // A generic message writes only its name and a NUL, 13 + 1 = 14 bytes, and reports ID 1 rather
   // than a name hash.
   EXPECT_EQ( frameOf( g ), concat( { be32( 1 ), be32( 14 ), Bytes{ 'N', 'e', 't', 'M', 's', 'g', 'T', 'e', 's', 't',
                                                                     'U', '3', '2', 0 } } ) );

   // The one-byte array gives the empty stream a valid pointer, while length 0 lets nothing be
   // read. Reading still succeeds and leaves the name empty.
   char none[1];
   NetMessengerStreamBuffer empty( none, 0, false );
   NetMsgGeneric fresh;
   EXPECT_TRUE( fresh.fromStream( empty ) );
   EXPECT_EQ( fresh.messageStrToCreate, "" );
}

TEST( NetMsg, TextsOfTheBaseAndGenericKinds )
{
   EXPECT_EQ( NetMsg().toString(), "NetMsg:\n   Specific Subclass is: 'NetMsg', NetMsgID is 1929798847\n" );
   NetMsgGeneric g;
   g.messageStrToCreate = "X";
   EXPECT_EQ( g.toString(), "NetMsg:\n   Specific Subclass is: 'NetMsgGeneric', NetMsgID is 1\n   Payload: 'X'...\n" );
   testing::internal::CaptureStdout();
   g.onMessageArrived();
   // Only the generic kind prints on arrival; the base kind adds nothing to the captured output.
   NetMsg().onMessageArrived();
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "ERROR: NetMsgGeneric::onMessageArrived() should not be called,\n"
              "   a non generic message should be created from the string within the ...\n" );
}

TEST( NetMsg, FactoryRefusesAShortPayloadAndReplyNeedsASession )
{
   char two[] = { 0, 1 };
   NetMessengerStreamBuffer is( two, 2, false );
   // Two bytes are too few for the uint32 payload, so fromStream fails and the factory deletes its
   // object and returns null.
   EXPECT_EQ( NetMsgTestU32::createFromStream( is ), nullptr );

   NetMsgTestU32 local;
   // A message built locally rather than received has no session, so sendReply returns false.
   EXPECT_FALSE( local.sendReply( std::make_shared< NetMsg >() ) );
}

// Received message frames and stream operations on arbitrary bytes.
//  1. The input is a received frame: id and payload length from a wrapped
//     8-byte header, then createInstance on a wrapped buffer of the rest
//     (generic frames and the example kinds included); a message built is
//     printed, written back and, but for NetMsgSendData, arrives.
//  2. The same bytes drive sequences of reads, writes and seeks of every
//     field type over a wrapped buffer and an owned stream of odd sizes. Every
//     buffer is a heap block of its exact size, so AddressSanitizer reports
//     any access outside it; an owned stream must never refuse a write.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "ManagerSerializableNetMsgMap.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsg.h"
#include "NetMsgSendData.h"

using namespace Nyra;

namespace
{

// A kind with one field of every type, so generic frames have something to build.
class NetMsgFuzzKind : public NetMsg
{
public:
   typedef NetMsgFuzzKind ThisClassType;
   std::string getClassName() const override { return "NetMsgFuzzKind"; }
   uint32_t getNetMsgID() const override { return ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgFuzzKind" ); }
   ~NetMsgFuzzKind() override = default;
   bool toStream( NetMessengerStreamBuffer& os ) const override
   {
      os << u64 << i64 << u32 << i32 << u16 << i16 << f << d << c << b << s;
      return true;
   }
   bool fromStream( NetMessengerStreamBuffer& is ) override
   {
      is >> u64 >> i64 >> u32 >> i32 >> u16 >> i16 >> f >> d >> c >> b >> s;
      return is.isGood();
   }
   static NetMsg* createFromStream( NetMessengerStreamBuffer& is )
   {
      auto* msg = new NetMsgFuzzKind();
      if( msg->fromStream( is ) )
         return msg;
      delete msg;
      return nullptr;
   }
   class NetMsg_SerializableNetMsgFuzzKindMap
   {
   public:
      NetMsg_SerializableNetMsgFuzzKindMap()
      {
         ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgFuzzKind", &NetMsgFuzzKind::createFromStream );
      }
   };

   uint64_t u64 = 0;
   int64_t i64 = 0;
   uint32_t u32 = 0;
   int32_t i32 = 0;
   uint16_t u16 = 0;
   int16_t i16 = 0;
   float f = 0;
   double d = 0;
   unsigned char c = 0;
   bool b = false;
   std::string s;
};

std::unique_ptr< char[] > exactCopy( const uint8_t* data, size_t n )
{
   auto block = std::make_unique< char[] >( n );
   for( size_t i = 0; i < n; ++i )
      block[i] = static_cast< char >( data[i] );
   return block;
}

void decodeFrame( const uint8_t* data, size_t size )
{
   if( size < 8 )
      return;
   auto header = exactCopy( data, 8 );
   NetMessengerStreamBuffer hs( header.get(), 8, false );
   uint32_t id = 0, len = 0;
   hs >> id >> len;
   if( !hs.isGood() )
      std::abort();
   ManagerSerializableNetMsgMap::isValidHeader( id );

   // As a TCP reader: exactly the announced payload (when the input holds it);
   // as a UDP reader: the rest of the datagram.
   const size_t rest = size - 8;
   const size_t payloadLen = len <= rest ? len : rest;
   auto payload = exactCopy( data + 8, payloadLen );
   NetMessengerStreamBuffer ps( payload.get(), static_cast< uint32_t >( payloadLen ), false );
   std::unique_ptr< NetMsg > msg( ManagerSerializableNetMsgMap::createInstance( id, ps ) );
   if( !msg )
      return;
   if( msg->toString().empty() )
      std::abort();
   NetMessengerStreamBuffer os( true, 16 );
   msg->toStreamIncludingHeader( os );
   if( !os.isGood() || os.getBufferLen() < 8 )
      std::abort();
   // The example kinds act on arrival without an engine, except NetMsgSendData,
   // which builds a world object.
   if( id != NetMsgSendData::getNetMsgID_consteval() )
      msg->onMessageArrived();
}

// One operation of the sequence on stream s; lengths stay small so that an
// owned stream never needs more than a few KiB.
void runOp( NetMessengerStreamBuffer& s, FuzzedDataProvider& fdp )
{
   switch( fdp.ConsumeIntegralInRange< int >( 0, 30 ) )
   {
   case 0: { uint64_t v; s >> v; break; }
   case 1: { int64_t v; s >> v; break; }
   case 2: { uint32_t v; s >> v; break; }
   case 3: { int32_t v; s >> v; break; }
   case 4: { uint16_t v; s >> v; break; }
   case 5: { int16_t v; s >> v; break; }
   case 6: { float v; s >> v; break; }
   case 7: { double v; s >> v; break; }
   case 8: { unsigned char v; s >> v; break; }
   case 9: { bool v; s >> v; break; }
   case 10: { std::string v; s >> v; break; }
   case 11:
   {
      uint8_t out[64];
      s.extractBytes( out, fdp.ConsumeIntegralInRange< uint32_t >( 0, 64 ) );
      break;
   }
   case 12: s << fdp.ConsumeIntegral< uint64_t >(); break;
   case 13: s << fdp.ConsumeIntegral< int32_t >(); break;
   case 14: s << fdp.ConsumeIntegral< uint16_t >(); break;
   case 15: s << fdp.ConsumeFloatingPoint< double >(); break;
   case 16: s << fdp.ConsumeFloatingPoint< float >(); break;
   case 17: s << fdp.ConsumeIntegral< unsigned char >(); break;
   case 18: s << fdp.ConsumeBool(); break;
   case 19: s << fdp.ConsumeRandomLengthString( 40 ); break;
   case 20:
   {
      const std::string raw = fdp.ConsumeRandomLengthString( 64 );
      s.insertBytes( reinterpret_cast< const uint8_t* >( raw.data() ), static_cast< uint32_t >( raw.size() ) );
      break;
   }
   case 21: s.seekToOffset( fdp.ConsumeIntegral< uint32_t >() ); break;
   case 22: s.seekToOffset( fdp.ConsumeIntegralInRange< uint32_t >( 0, 80 ) ); break;
   case 23: s.seekToEnd(); break;
   case 24: s.seekToBeginning(); break;
   case 25: s.overwriteBufferLen( fdp.ConsumeIntegralInRange< uint32_t >( 0, 200 ) ); break;
   case 26: s.updatePayloadLengthInHeader(); break;
   case 27: s.clearFlags(); break;
   case 28: s.resetToDefaultStateWhilePreservingAllocatedMemory(); break;
   case 29: s.enableHostNetworkEndianAutoConversion( fdp.ConsumeBool() ); break;
   default:
      s.toString();
      s.getBuffer_as_span();
      s.getCurrentBufferLocation();
      break;
   }
}

void runSequences( const uint8_t* data, size_t size )
{
   FuzzedDataProvider fdp( data, size );
   const uint32_t wrappedLen = fdp.ConsumeIntegralInRange< uint32_t >( 0, 41 );
   const std::string initial = fdp.ConsumeBytesAsString( wrappedLen );
   auto block = exactCopy( reinterpret_cast< const uint8_t* >( initial.data() ), initial.size() );
   NetMessengerStreamBuffer wrapped( block.get(), static_cast< uint32_t >( initial.size() ), false );
   const uint32_t initialCapacity = fdp.ConsumeIntegralInRange< uint32_t >( 0, 33 );
   NetMessengerStreamBuffer owned( true, initialCapacity );

   uint64_t longestData = 0;
   while( fdp.remaining_bytes() > 0 )
   {
      const bool onOwned = fdp.ConsumeBool();
      runOp( onOwned ? owned : wrapped, fdp );
      if( owned.bufferOverflowed() )
         std::abort(); // an owned stream grows instead
      longestData = std::max< uint64_t >( longestData, owned.getBufferLen() );
      if( owned.getBufferSizeBytes() > std::max< uint64_t >( initialCapacity, 2 * ( longestData + 8 ) ) )
         std::abort(); // growth beyond what the data needs
   }
   (void)( wrapped == owned );
   NetMessengerStreamBuffer moved( std::move( owned ) );
   uint32_t v;
   owned >> v;
   if( owned.isGood() )
      std::abort(); // a moved-from stream has nothing to read
}

} // namespace

NetMsgFuzzKind::NetMsg_SerializableNetMsgFuzzKindMap instanceWO_SerializeableNetMsgFuzzKindMap;

extern "C" int LLVMFuzzerInitialize( int*, char*** )
{
   // The registry's and the kinds' texts would only slow the runs down.
   if( std::freopen( "/dev/null", "w", stdout ) == nullptr )
      std::abort();
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput( const uint8_t* data, size_t size )
{
   decodeFrame( data, size );
   runSequences( data, size );
   return 0;
}

/*
 * Implements NetMsgSendGLTexture, whose payload is four int32 header fields followed by
 * width*height*components*bytesPerComponent raw bytes. imageSize computes that product with checks
 * for negatives and overflow; toStream and fromStream use it to decide whether the image bytes are
 * written or read at all. On arrival, onMessageArrived compares the received bytes with a
 * repeating pattern and prints PASSED or FAILED.
 */
#include "NetMsgSendGLTexture.h"

#include <iostream>
#include <limits>
#include <optional>

#include "NetMessengerStreamBuffer.h"

namespace Nyra
{

NetMsgSendGLTexture::~NetMsgSendGLTexture() = default;

NetMsg* NetMsgSendGLTexture::createFromStream( NetMessengerStreamBuffer& is )
{
   auto* msg = new NetMsgSendGLTexture();
   if( msg->fromStream( is ) )
      return msg;
   delete msg;
   return nullptr;
}

NetMsgSendGLTexture::NetMsg_SerializableNetMsgSendGLTextureMap::NetMsg_SerializableNetMsgSendGLTextureMap()
{
   ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgSendGLTexture", &NetMsgSendGLTexture::createFromStream );
}

namespace
{
// The product of the four numbers in 64 bits; none when one is negative or it overflows.
std::optional< uint64_t > imageSize( const NetMsgSendGLTexture& m )
{
   uint64_t n = 1;
   // A zero factor gives n = 0, which callers treat as no image; for example 640x480 with 3
   // components of 1 byte gives 921600.
   for( const int32_t v : { m.imageWidth, m.imageHeight, m.numComponents, m.bytesPerComponent } )
      if( v < 0 || __builtin_mul_overflow( n, static_cast< uint64_t >( v ), &n ) )
         return std::nullopt;
   return n;
}
} // namespace

uint64_t NetMsgSendGLTexture::getImageSizeBytes() const
{
   // Folds a negative or overflowing size into 0, so callers cannot tell it from an empty image;
   // onMessageArrived calls imageSize directly to keep that difference.
   return imageSize( *this ).value_or( 0 );
}

bool NetMsgSendGLTexture::toStream( NetMessengerStreamBuffer& os ) const
{
   os << imageWidth << imageHeight << numComponents << bytesPerComponent;
   const uint64_t n = getImageSizeBytes();
   // The bytes go out only when a buffer exists and the size fits the uint32 count that
   // insertBytes takes; otherwise the frame carries only the 16 header bytes.
   if( imageData && n > 0 && n <= std::numeric_limits< uint32_t >::max() )
      os.insertBytes( imageData.get(), static_cast< uint32_t >( n ) );
   return true;
}

bool NetMsgSendGLTexture::fromStream( NetMessengerStreamBuffer& is )
{
   is >> imageWidth >> imageHeight >> numComponents >> bytesPerComponent;
   // Dropped first, so that a read with no usable bytes leaves imageData null rather than keeping
   // a buffer from an earlier read.
   imageData.reset();
   const uint64_t n = getImageSizeBytes();
   // The check avoids an unsigned wrap when the offset is already at or past the end of the
   // buffer.
   const uint64_t left = is.getBufferSizeBytes() > is.getCurrentOffsetLocation()
                            ? is.getBufferSizeBytes() - is.getCurrentOffsetLocation()
                            : 0;
   // A header that claims more bytes than remain in the frame allocates nothing, so the allocation
   // is bounded by the received frame.
   if( is.isGood() && n > 0 && n <= left )
   {
      // The array form of make_unique value-initializes, so every byte starts at zero.
      imageData = std::make_unique< uint8_t[] >( n ); // zeroed
      is.extractBytes( imageData.get(), static_cast< uint32_t >( n ) );
   }
   return true;
}

void NetMsgSendGLTexture::onMessageArrived()
{
   std::cout << "Message has arrived... " << toString() << "\n";
   std::cout << "Data is:\n";
   const std::optional< uint64_t > size = imageSize( *this );
   const uint64_t n = size.value_or( 0 );
   bool passed = true;
   // With no data, the check passes only when the size is valid and zero; a valid header of 100
   // bytes whose bytes never arrived fails.
   if( !imageData )
      passed = size && n == 0; // a size that makes no sense, or bytes that never arrived
   else
   {
      // The first mismatch and how many there are: a line per byte would let
      // one frame print millions of lines.
      uint64_t mismatches = 0;
      for( uint64_t i = 0; i < n; ++i )
         if( imageData[i] != static_cast< uint8_t >( i % 94 + 32 ) && mismatches++ == 0 )
            std::cout << "MSG SCRAMBLED at data byte offset " << i << "\n";
      if( mismatches > 1 )
         std::cout << "MSG SCRAMBLED at " << mismatches << " data bytes in all\n";
      // The check passes only when every one of the n bytes matched its pattern value i % 94 + 32,
      // which cycles from 32 to 125.
      passed = mismatches == 0;
   }
   if( passed )
      std::cout << "PASSED....\n";
   else
      std::cout << "!!!!!!!!!!!1FAILED to receive expected data...!!!\n";
}

std::string NetMsgSendGLTexture::toString() const
{
   return NetMsg::toString() + "   Payload: Image " + std::to_string( imageWidth ) + "x" +
          std::to_string( imageHeight ) + " @ " + std::to_string( numComponents ) + " comp (" +
          std::to_string( bytesPerComponent ) + " Byte/comp), Total Size " + std::to_string( getImageSizeBytes() ) +
          " Bytes.\n";
}

} // namespace Nyra

// Registers the kind before main in every program that links this unit.
Nyra::NetMsgSendGLTexture::NetMsg_SerializableNetMsgSendGLTextureMap instanceWO_SerializeableNetMsgSendGLTextureMap;

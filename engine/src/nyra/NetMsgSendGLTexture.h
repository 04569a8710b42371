#pragma once
// NetMsgSendGLTexture: example message kind carrying an image (payload: i32
// width, height, components, bytes per component, then the image bytes raw,
// as many as the product of the four). On arrival it checks the bytes against
// the test pattern (i mod 94) + 32 and prints "PASSED...." or the first offset
// that differs (and, when more do, their count) and a FAILED line.
//
// The byte count is the product of the four numbers in 64 bits. A receiver
// takes no image bytes when a number is negative, the product overflows, or
// it is larger than what is left of the frame; the message still arrives,
// without data.
// Registers itself before main in every program that links its object module
// (the example kinds are not part of the engine library; see engine/CMakeLists.txt).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ManagerSerializableNetMsgMap.h"
#include "NetMsg.h"

namespace Nyra
{

class NetMsgSendGLTexture : public NetMsg
{
public:
   typedef NetMsgSendGLTexture ThisClassType;

   NetMsgSendGLTexture() = default;

   std::string getClassName() const override { return "NetMsgSendGLTexture"; }
   uint32_t getNetMsgID() const override { return ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgSendGLTexture" ); }
   ~NetMsgSendGLTexture() override;
   // Writes the image bytes only when imageData holds them all (a byte count
   // of at most 4 GiB - 1).
   bool toStream( NetMessengerStreamBuffer& os ) const override;
   // Always true (see above).
   bool fromStream( NetMessengerStreamBuffer& is ) override;
   void onMessageArrived() override;
   std::string toString() const override;

   // The product of the four numbers; 0 when one is negative or the product
   // does not fit in 64 bits.
   uint64_t getImageSizeBytes() const;

   static NetMsg* createFromStream( NetMessengerStreamBuffer& is );

   static consteval std::string_view getClassName_consteval() { return "NetMsgSendGLTexture"; }
   static consteval uint32_t getNetMsgID_consteval() { return netMsgIDOfClassName( "NetMsgSendGLTexture" ); }

   class NetMsg_SerializableNetMsgSendGLTextureMap
   {
   public:
      NetMsg_SerializableNetMsgSendGLTextureMap();
   };

   int32_t imageWidth = 0;
   int32_t imageHeight = 0;
   int32_t numComponents = 0;
   int32_t bytesPerComponent = 0;
   std::unique_ptr< uint8_t[] > imageData; ///< getImageSizeBytes() bytes, or null
};

} // namespace Nyra

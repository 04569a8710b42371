#pragma once
// NetMsgReplyOneFloat: example reply kind carrying one float (payload: f32).
// Registers itself before main in every program that links its object module
// (the example kinds are not part of the engine library; see engine/CMakeLists.txt).
#include <cstdint>
#include <string>
#include <string_view>

#include "ManagerSerializableNetMsgMap.h"
#include "NetMsg.h"

namespace Nyra
{

class NetMsgReplyOneFloat : public NetMsg
{
public:
   typedef NetMsgReplyOneFloat ThisClassType;

   NetMsgReplyOneFloat() = default;
   NetMsgReplyOneFloat( float f ) : f( f ) {}

   std::string getClassName() const override { return "NetMsgReplyOneFloat"; }
   uint32_t getNetMsgID() const override { return ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgReplyOneFloat" ); }
   ~NetMsgReplyOneFloat() override;
   bool toStream( NetMessengerStreamBuffer& os ) const override;
   // Always true: a short payload leaves the fields it cannot read at their defaults.
   bool fromStream( NetMessengerStreamBuffer& is ) override;
   void onMessageArrived() override;
   std::string toString() const override;

   static NetMsg* createFromStream( NetMessengerStreamBuffer& is );

   static consteval std::string_view getClassName_consteval() { return "NetMsgReplyOneFloat"; }
   static consteval uint32_t getNetMsgID_consteval() { return netMsgIDOfClassName( "NetMsgReplyOneFloat" ); }

   class NetMsg_SerializableNetMsgReplyOneFloatMap
   {
   public:
      NetMsg_SerializableNetMsgReplyOneFloatMap();
   };

   float f = 0;
};

} // namespace Nyra

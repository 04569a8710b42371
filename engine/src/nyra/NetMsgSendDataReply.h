#pragma once
// NetMsgSendDataReply: example reply kind carrying a world-object id,
// written 4094 times so that the frame is exactly 16384 bytes (the capacity
// a sender's stream starts with).
// Registers itself before main in every program that links its object module
// (the example kinds are not part of the engine library; see engine/CMakeLists.txt).
#include <cstdint>
#include <string>
#include <string_view>

#include "ManagerSerializableNetMsgMap.h"
#include "NetMsg.h"

namespace Nyra
{

class NetMsgSendDataReply : public NetMsg
{
public:
   typedef NetMsgSendDataReply ThisClassType;

   NetMsgSendDataReply() = default;
   explicit NetMsgSendDataReply( uint32_t woID ) : woID( woID ) {}

   std::string getClassName() const override { return "NetMsgSendDataReply"; }
   uint32_t getNetMsgID() const override { return ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgSendDataReply" ); }
   ~NetMsgSendDataReply() override;
   bool toStream( NetMessengerStreamBuffer& os ) const override;
   // Always true: a short payload leaves the fields it cannot read at their defaults.
   bool fromStream( NetMessengerStreamBuffer& is ) override;
   void onMessageArrived() override;
   std::string toString() const override;

   static NetMsg* createFromStream( NetMessengerStreamBuffer& is );

   static consteval std::string_view getClassName_consteval() { return "NetMsgSendDataReply"; }
   static consteval uint32_t getNetMsgID_consteval() { return netMsgIDOfClassName( "NetMsgSendDataReply" ); }

   class NetMsg_SerializableNetMsgSendDataReplyMap
   {
   public:
      NetMsg_SerializableNetMsgSendDataReplyMap();
   };

   uint32_t woID = 0;
};

} // namespace Nyra

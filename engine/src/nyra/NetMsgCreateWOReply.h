#pragma once
// NetMsgCreateWOReply: example reply kind carrying a world-object id (payload: u32).
// Registers itself before main in every program that links its object module
// (the example kinds are not part of the engine library; see engine/CMakeLists.txt).
#include <cstdint>
#include <string>
#include <string_view>

#include "ManagerSerializableNetMsgMap.h"
#include "NetMsg.h"

namespace Nyra
{

class NetMsgCreateWOReply : public NetMsg
{
public:
   typedef NetMsgCreateWOReply ThisClassType;

   NetMsgCreateWOReply() = default;
   explicit NetMsgCreateWOReply( uint32_t woID ) : woID( woID ) {}

   std::string getClassName() const override { return "NetMsgCreateWOReply"; }
   uint32_t getNetMsgID() const override { return ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgCreateWOReply" ); }
   ~NetMsgCreateWOReply() override;
   bool toStream( NetMessengerStreamBuffer& os ) const override;
   // Always true: a short payload leaves the fields it cannot read at their defaults.
   bool fromStream( NetMessengerStreamBuffer& is ) override;
   void onMessageArrived() override;
   std::string toString() const override;

   static NetMsg* createFromStream( NetMessengerStreamBuffer& is );

   static consteval std::string_view getClassName_consteval() { return "NetMsgCreateWOReply"; }
   static consteval uint32_t getNetMsgID_consteval() { return netMsgIDOfClassName( "NetMsgCreateWOReply" ); }

   class NetMsg_SerializableNetMsgCreateWOReplyMap
   {
   public:
      NetMsg_SerializableNetMsgCreateWOReplyMap();
   };

   uint32_t woID = 0;
};

} // namespace Nyra

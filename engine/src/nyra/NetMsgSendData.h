#pragma once
// NetMsgSendData: example message kind carrying a position in world
// coordinates (payload: f32 x, y, z). On arrival it creates a world object
// with the media root's cube model at that position and answers with 1000
// NetMsgSendDataReply messages over the TCP session it came on (none when it
// came over UDP: there is no session to answer on).
// Registers itself before main in every program that links its object module
// (the example kinds are not part of the engine library; see engine/CMakeLists.txt).
#include <cstdint>
#include <string>
#include <string_view>

#include "ManagerSerializableNetMsgMap.h"
#include "NetMsg.h"

namespace Nyra
{

class NetMsgSendData : public NetMsg
{
public:
   typedef NetMsgSendData ThisClassType;

   NetMsgSendData() = default;
   NetMsgSendData( float x, float y, float z ) : x( x ), y( y ), z( z ) {}

   std::string getClassName() const override { return "NetMsgSendData"; }
   uint32_t getNetMsgID() const override { return ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgSendData" ); }
   ~NetMsgSendData() override;
   bool toStream( NetMessengerStreamBuffer& os ) const override;
   // Always true: a short payload leaves the fields it cannot read at their defaults.
   bool fromStream( NetMessengerStreamBuffer& is ) override;
   void onMessageArrived() override;
   std::string toString() const override;

   static NetMsg* createFromStream( NetMessengerStreamBuffer& is );

   static consteval std::string_view getClassName_consteval() { return "NetMsgSendData"; }
   static consteval uint32_t getNetMsgID_consteval() { return netMsgIDOfClassName( "NetMsgSendData" ); }

   class NetMsg_SerializableNetMsgSendDataMap
   {
   public:
      NetMsg_SerializableNetMsgSendDataMap();
   };

   float x = 0;
   float y = 0;
   float z = 0;
};

} // namespace Nyra

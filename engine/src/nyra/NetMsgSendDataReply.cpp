#include "NetMsgSendDataReply.h"

#include <iostream>

#include "NetMessengerStreamBuffer.h"

namespace Nyra
{

namespace
{
// The id is written this many times, filling the frame to 16384 bytes.
constexpr int WOID_REPEATS = 4094;
} // namespace

NetMsgSendDataReply::~NetMsgSendDataReply() = default;

NetMsg* NetMsgSendDataReply::createFromStream( NetMessengerStreamBuffer& is )
{
   auto* msg = new NetMsgSendDataReply();
   if( msg->fromStream( is ) )
      return msg;
   delete msg;
   return nullptr;
}

NetMsgSendDataReply::NetMsg_SerializableNetMsgSendDataReplyMap::NetMsg_SerializableNetMsgSendDataReplyMap()
{
   ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgSendDataReply", &NetMsgSendDataReply::createFromStream );
}

bool NetMsgSendDataReply::toStream( NetMessengerStreamBuffer& os ) const
{
   for( int i = 0; i < WOID_REPEATS; ++i )
      os << woID;
   return true;
}

bool NetMsgSendDataReply::fromStream( NetMessengerStreamBuffer& is )
{
   for( int i = 0; i < WOID_REPEATS; ++i )
      is >> woID; // the last value read stays
   return true;
}

void NetMsgSendDataReply::onMessageArrived()
{
   std::cout << "Message has arrived... " << toString() << "\n";
}

std::string NetMsgSendDataReply::toString() const
{
   return NetMsg::toString() + "   Payload: " + std::to_string( woID ) + "...\n";
}

} // namespace Nyra

// Registers the kind before main in every program that links this unit.
Nyra::NetMsgSendDataReply::NetMsg_SerializableNetMsgSendDataReplyMap instanceWO_SerializeableNetMsgSendDataReplyMap;

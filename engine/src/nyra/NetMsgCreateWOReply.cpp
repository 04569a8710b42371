/*
 * Implements NetMsgCreateWOReply, whose payload is one u32 woID: toStream writes it, fromStream
 * reads it back, createFromStream builds an instance for the registry, and the global registrar at
 * the end registers the name before main.
 */
#include "NetMsgCreateWOReply.h"

#include <iostream>

#include "NetMessengerStreamBuffer.h"

namespace Nyra
{

NetMsgCreateWOReply::~NetMsgCreateWOReply() = default;

NetMsg* NetMsgCreateWOReply::createFromStream( NetMessengerStreamBuffer& is )
{
   // The registry's factory: the caller owns the returned object, and null means fromStream
   // rejected the bytes.
   auto* msg = new NetMsgCreateWOReply();
   if( msg->fromStream( is ) )
      return msg;
   delete msg;
   return nullptr;
}

NetMsgCreateWOReply::NetMsg_SerializableNetMsgCreateWOReplyMap::NetMsg_SerializableNetMsgCreateWOReplyMap()
{
   ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgCreateWOReply", &NetMsgCreateWOReply::createFromStream );
}

bool NetMsgCreateWOReply::toStream( NetMessengerStreamBuffer& os ) const
{
   os << woID;
   return true;
}

bool NetMsgCreateWOReply::fromStream( NetMessengerStreamBuffer& is )
{
   is >> woID;
   // Returns true even when the stream held fewer than 4 bytes, so woID can stay 0.
   return true;
}

void NetMsgCreateWOReply::onMessageArrived()
{
   std::cout << "Message has arrived... " << toString() << "\n";
}

std::string NetMsgCreateWOReply::toString() const
{
   // std::to_string prints the unsigned id in decimal, e.g. 42 gives "   Payload: 42...".
   return NetMsg::toString() + "   Payload: " + std::to_string( woID ) + "...\n";
}

} // namespace Nyra

// Registers the kind before main in every program that links this unit.
Nyra::NetMsgCreateWOReply::NetMsg_SerializableNetMsgCreateWOReplyMap instanceWO_SerializeableNetMsgCreateWOReplyMap;

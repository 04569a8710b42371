/*
 * Implements NetMsgReplyOneFloat, whose payload is a single float: toStream and fromStream write
 * and read it in the same place, createFromStream builds instances for the registry, and the
 * global registrar registers the kind before main.
 */
#include "NetMsgReplyOneFloat.h"

#include <iostream>
#include <sstream>

#include "NetMessengerStreamBuffer.h"

namespace Nyra
{

NetMsgReplyOneFloat::~NetMsgReplyOneFloat() = default;

NetMsg* NetMsgReplyOneFloat::createFromStream( NetMessengerStreamBuffer& is )
{
   auto* msg = new NetMsgReplyOneFloat();
   if( msg->fromStream( is ) )
      return msg;
   delete msg;
   return nullptr;
}

NetMsgReplyOneFloat::NetMsg_SerializableNetMsgReplyOneFloatMap::NetMsg_SerializableNetMsgReplyOneFloatMap()
{
   ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgReplyOneFloat", &NetMsgReplyOneFloat::createFromStream );
}

bool NetMsgReplyOneFloat::toStream( NetMessengerStreamBuffer& os ) const
{
   // Writes the float as the payload's only field, so fromStream must read exactly one float back.
   os << f;
   return true;
}

bool NetMsgReplyOneFloat::fromStream( NetMessengerStreamBuffer& is )
{
   is >> f;
   return true;
}

void NetMsgReplyOneFloat::onMessageArrived()
{
   std::cout << "Message has arrived... " << toString() << "\n";
}

std::string NetMsgReplyOneFloat::toString() const
{
   // An ostringstream gives the shortest default form, e.g. 0.5 prints as "0.5", where
   // std::to_string would give "0.500000".
   std::ostringstream s;
   s << f;
   return NetMsg::toString() + "   Payload: " + s.str() + "...\n";
}

} // namespace Nyra

// Registers the kind before main in every program that links this unit.
Nyra::NetMsgReplyOneFloat::NetMsg_SerializableNetMsgReplyOneFloatMap instanceWO_SerializeableNetMsgReplyOneFloatMap;

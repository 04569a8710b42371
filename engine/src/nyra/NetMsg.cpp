// NetMsg and NetMsgGeneric with both registrar objects, NetMsg's first: any
// program that uses the registry or a message links this unit, so both kinds
// register in every such program, in this order.
#include <utility>

#include "NetMsg.h"

#include <fmt/core.h>

#include "NetMessengerServerSession.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsgGeneric.h"

namespace Nyra
{

// ======================================================================================
// NetMsg
// ======================================================================================

NetMsg::~NetMsg() = default;

// The id and the zero length are written before the payload, so the header's rule that the stream
// starts empty puts them at the front of the frame.
bool NetMsg::toStreamIncludingHeader( NetMessengerStreamBuffer& os ) const
{
   os << static_cast< uint32_t >( getNetMsgID() );
   os << static_cast< uint32_t >( 0 ); // payload length, patched below
   // This is a virtual call, so a kind's own fields follow the header here.
   toStream( os );
   // This must come after toStream, because the patched length has to count the payload that was
   // just written.
   os.updatePayloadLengthInHeader();
   return true;
}

bool NetMsg::toStream( NetMessengerStreamBuffer& ) const { return true; }

bool NetMsg::fromStream( NetMessengerStreamBuffer& ) { return true; }

void NetMsg::onMessageArrived() {}

std::string NetMsg::toString() const
{
   // getClassName and getNetMsgID are virtual, so a kind that calls NetMsg::toString from its own
   // toString gets its own name and id in the text.
   return fmt::format( "NetMsg:\n   Specific Subclass is: '{:s}', NetMsgID is {:d}\n", getClassName(), getNetMsgID() );
}

bool NetMsg::sendReply( std::shared_ptr< NetMsg > replyMsg )
{
   // Replies travel only on the TCP session a message arrived on.
   if( !associatedServerSession )
      return false;
   // The reply is moved into the session's queue, and its result is returned as this call's
   // result.
   return associatedServerSession->enqueueMsgToSend( std::move( replyMsg ) );
}

NetMsg* NetMsg::createFromStream( NetMessengerStreamBuffer& is )
{
   // NetMsg::fromStream reads nothing and returns true, so for the base kind this returns a new
   // object that the caller owns.
   NetMsg* msg = new NetMsg();
   if( msg->fromStream( is ) )
      return msg;
   // The rejected object is deleted here, so a null result leaks nothing.
   delete msg;
   return nullptr;
}

void NetMsg::setAssociatedServerSession( std::shared_ptr< NetMessengerServerSession > session )
{
   associatedServerSession = std::move( session );
}

NetMsg::NetMsg_SerializableNetMsgMap::NetMsg_SerializableNetMsgMap()
{
   // Until this runs, getNetMsgID for "NetMsg" gives 0, as the header states.
   ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsg", &NetMsg::createFromStream );
}

// ======================================================================================
// NetMsgGeneric
// ======================================================================================

NetMsgGeneric::~NetMsgGeneric() = default;

bool NetMsgGeneric::toStream( NetMessengerStreamBuffer& os ) const
{
   // Only the name string is written here.
   os << messageStrToCreate;
   return true;
}

bool NetMsgGeneric::fromStream( NetMessengerStreamBuffer& is )
{
   is >> messageStrToCreate;
   // This returns true even when the string could not be read.
   return true;
}

void NetMsgGeneric::onMessageArrived()
{
   fmt::print( "ERROR: NetMsgGeneric::onMessageArrived() should not be called,\n"
               "   a non generic message should be created from the string within the ...\n" );
}

std::string NetMsgGeneric::toString() const
{
   // The payload is appended to the base text, so the class name and id come first.
   return NetMsg::toString() + "   Payload: '" + messageStrToCreate + "'...\n";
}

NetMsg* NetMsgGeneric::createFromStream( NetMessengerStreamBuffer& is )
{
   NetMsgGeneric* msg = new NetMsgGeneric();
   if( msg->fromStream( is ) )
      return msg;
   delete msg;
   return nullptr;
}

NetMsgGeneric::NetMsg_SerializableNetMsgGenericMap::NetMsg_SerializableNetMsgGenericMap()
{
   ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgGeneric", &NetMsgGeneric::createFromStream );
}

} // namespace Nyra

// Registrars: NetMsg's first, then NetMsgGeneric's (already registered by then).
Nyra::NetMsg::NetMsg_SerializableNetMsgMap instanceWO_SerializeableNetMsgMap;
// Objects defined in one unit are constructed in the order they are defined, which makes this
// order hold; across units the order is not fixed.
Nyra::NetMsgGeneric::NetMsg_SerializableNetMsgGenericMap instanceWO_SerializeableNetMsgGenericMap;

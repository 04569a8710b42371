#pragma once
// NetMsg: base of every message kind exchanged between engine instances.
//
// A kind knows its class name, its message id (a hash of that name, see
// ManagerSerializableNetMsgMap), how to write its payload (toStream), how to
// read it back in the same order (fromStream), and what to do when it
// arrives (onMessageArrived). The wire frame of one message is
//    uint32 message id | uint32 payload length | payload
// big-endian (NetMessengerStreamBuffer); toStreamIncludingHeader writes it.
//
// Every kind repeats the registration idiom, so it is known before main:
//
//    class NetMsgSendData : public NetMsg
//    {
//    public:
//       typedef NetMsgSendData ThisClassType;
//       std::string getClassName() const override { return "NetMsgSendData"; }
//       uint32_t getNetMsgID() const override
//       { return ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgSendData" ); }
//       ~NetMsgSendData() override = default;
//       bool toStream( NetMessengerStreamBuffer& os ) const override;   // payload fields
//       bool fromStream( NetMessengerStreamBuffer& is ) override;       // same order
//       static NetMsg* createFromStream( NetMessengerStreamBuffer& is ); // new + fromStream, null on false
//       class NetMsg_SerializableNetMsgSendDataMap
//       {
//       public:
//          NetMsg_SerializableNetMsgSendDataMap()
//          { ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgSendData", &NetMsgSendData::createFromStream ); }
//       };
//       static consteval std::string_view getClassName_consteval() { return "NetMsgSendData"; }
//       static consteval uint32_t getNetMsgID_consteval() { return netMsgIDOfClassName( "NetMsgSendData" ); }
//    };
//    // in NetMsgSendData.cpp, at global scope:
//    Nyra::NetMsgSendData::NetMsg_SerializableNetMsgSendDataMap instanceWO_SerializeableNetMsgSendDataMap;
//
// A received message is created on the network thread, handed to the main
// thread and owned in the end by a user callback or by the dispatch, which
// deletes it after onMessageArrived(). Messages to send are held by
// std::shared_ptr and must not change once handed to a session.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ManagerSerializableNetMsgMap.h"

namespace Nyra
{

class NetMessengerStreamBuffer;
class NetMessengerServerSession;

class NetMsg
{
public:
   typedef NetMsg ThisClassType;

   NetMsg() = default;

   virtual std::string getClassName() const { return "NetMsg"; }
   // The registry's id for the class name (0 when not registered).
   virtual uint32_t getNetMsgID() const { return ManagerSerializableNetMsgMap::getNetMsgID( "NetMsg" ); }
   virtual ~NetMsg();
   // Writes the whole frame into an empty stream: id, payload length, payload.
   virtual bool toStreamIncludingHeader( NetMessengerStreamBuffer& os ) const;
   // Writes the payload; NetMsg has none.
   virtual bool toStream( NetMessengerStreamBuffer& os ) const;
   // Reads the payload written by toStream; false when the bytes do not form this kind.
   virtual bool fromStream( NetMessengerStreamBuffer& is );
   // Main thread, when no user callback took the message, just before it is deleted.
   virtual void onMessageArrived();
   // "NetMsg:" and a line with the class name and id; kinds append their payload.
   virtual std::string toString() const;
   // Sends replyMsg back over the TCP session this message arrived on; false
   // (nothing sent) for a message made locally or received over UDP.
   virtual bool sendReply( std::shared_ptr< NetMsg > replyMsg );

   static NetMsg* createFromStream( NetMessengerStreamBuffer& is );

   void setAssociatedServerSession( std::shared_ptr< NetMessengerServerSession > session );
   std::shared_ptr< NetMessengerServerSession > getAssociatedServerSession() const { return associatedServerSession; }

   static consteval std::string_view getClassName_consteval() { return "NetMsg"; }
   static consteval uint32_t getNetMsgID_consteval() { return netMsgIDOfClassName( "NetMsg" ); }

   class NetMsg_SerializableNetMsgMap
   {
   public:
      NetMsg_SerializableNetMsgMap();
   };

protected:
   // The TCP session the message arrived on; null for local and UDP messages.
   std::shared_ptr< NetMessengerServerSession > associatedServerSession;
};

} // namespace Nyra

/*
 * Declares three message kinds for the tests. In each, toStream writes the fields in declaration
 * order with the stream operators, and fromStream reads them back in the same order and returns
 * the stream's isGood state. The static createFromStream is the factory that the nested registrar
 * hands to ManagerSerializableNetMsgMap under the class name; received payloads reach it through
 * createInstance. A kind's ID is looked up by name at run time and computed by netMsgIDOfClassName
 * at compile time, so the same name literal appears in several members of each kind and every copy
 * must stay identical.
 */
#pragma once
// Message kinds of the message tests, each following the registration idiom;
// NYRA_DEFINE_TEST_NETMSG_REGISTRARS in one source of a test program registers them.
#include <cstdint>
#include <string>
#include <string_view>

#include "ManagerSerializableNetMsgMap.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsg.h"

namespace NyraTest
{

// Payload: one float.
class NetMsgTestOneFloat : public Nyra::NetMsg
{
public:
   typedef NetMsgTestOneFloat ThisClassType;
   std::string getClassName() const override { return "NetMsgTestOneFloat"; }
   uint32_t getNetMsgID() const override
   {
      return Nyra::ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgTestOneFloat" );
   }
   ~NetMsgTestOneFloat() override = default;
   bool toStream( Nyra::NetMessengerStreamBuffer& os ) const override
   {
      // Writes the four bytes of the float; 1.0f appears in the frame as 3F 80 00 00.
      os << value;
      return true;
   }
   bool fromStream( Nyra::NetMessengerStreamBuffer& is ) override
   {
      is >> value;
      return is.isGood();
   }
   // Allocates the kind, fills it from the payload and hands ownership to the caller. On a failed
   // read the object is deleted and null is returned, so no half-read message reaches the caller.
   static Nyra::NetMsg* createFromStream( Nyra::NetMessengerStreamBuffer& is )
   {
      auto* msg = new NetMsgTestOneFloat();
      if( msg->fromStream( is ) )
         return msg;
      delete msg;
      return nullptr;
   }
   class NetMsg_SerializableNetMsgTestOneFloatMap
   {
   public:
      // Constructing one instance registers the factory under the class name. The instance itself
      // is defined by the macro at the end of this header.
      NetMsg_SerializableNetMsgTestOneFloatMap()
      {
         Nyra::ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgTestOneFloat",
                                                                 &NetMsgTestOneFloat::createFromStream );
      }
   };
   static consteval std::string_view getClassName_consteval() { return "NetMsgTestOneFloat"; }
   // Compile-time counterpart of getNetMsgID, usable in static_assert and other constant
   // expressions.
   static consteval uint32_t getNetMsgID_consteval() { return Nyra::netMsgIDOfClassName( "NetMsgTestOneFloat" ); }

   float value = 0;
};

// Payload: three floats and a uint32 tag.
class NetMsgTestThreeFloats : public Nyra::NetMsg
{
public:
   typedef NetMsgTestThreeFloats ThisClassType;
   std::string getClassName() const override { return "NetMsgTestThreeFloats"; }
   uint32_t getNetMsgID() const override
   {
      return Nyra::ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgTestThreeFloats" );
   }
   ~NetMsgTestThreeFloats() override = default;
   bool toStream( Nyra::NetMessengerStreamBuffer& os ) const override
   {
      // Writes a, b and c in that order, 12 bytes, which fromStream must read back in the same
      // order.
      os << a << b << c;
      return true;
   }
   bool fromStream( Nyra::NetMessengerStreamBuffer& is ) override
   {
      is >> a >> b >> c;
      return is.isGood();
   }
   std::string toString() const override
   {
      // Appends a payload line showing only a, formatted by std::to_string with six decimals, so
      // 1.5 prints as 1.500000.
      return NetMsg::toString() + "   Payload: " + std::to_string( a ) + "\n";
   }
   static Nyra::NetMsg* createFromStream( Nyra::NetMessengerStreamBuffer& is )
   {
      auto* msg = new NetMsgTestThreeFloats();
      if( msg->fromStream( is ) )
         return msg;
      delete msg;
      return nullptr;
   }
   class NetMsg_SerializableNetMsgTestThreeFloatsMap
   {
   public:
      NetMsg_SerializableNetMsgTestThreeFloatsMap()
      {
         Nyra::ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgTestThreeFloats",
                                                                 &NetMsgTestThreeFloats::createFromStream );
      }
   };
   static consteval std::string_view getClassName_consteval() { return "NetMsgTestThreeFloats"; }
   static consteval uint32_t getNetMsgID_consteval()
   {
      return Nyra::netMsgIDOfClassName( "NetMsgTestThreeFloats" );
   }

   float a = 0, b = 0, c = 0;
};

// Payload: one uint32.
class NetMsgTestU32 : public Nyra::NetMsg
{
public:
   typedef NetMsgTestU32 ThisClassType;
   std::string getClassName() const override { return "NetMsgTestU32"; }
   uint32_t getNetMsgID() const override { return Nyra::ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgTestU32" ); }
   ~NetMsgTestU32() override = default;
   bool toStream( Nyra::NetMessengerStreamBuffer& os ) const override
   {
      os << value;
      return true;
   }
   bool fromStream( Nyra::NetMessengerStreamBuffer& is ) override
   {
      is >> value;
      // If the payload has fewer than four bytes, e.g. two, the stream is no longer good and
      // createFromStream returns null.
      return is.isGood();
   }
   static Nyra::NetMsg* createFromStream( Nyra::NetMessengerStreamBuffer& is )
   {
      auto* msg = new NetMsgTestU32();
      if( msg->fromStream( is ) )
         return msg;
      delete msg;
      return nullptr;
   }
   class NetMsg_SerializableNetMsgTestU32Map
   {
   public:
      NetMsg_SerializableNetMsgTestU32Map()
      {
         Nyra::ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgTestU32", &NetMsgTestU32::createFromStream );
      }
   };
   static consteval std::string_view getClassName_consteval() { return "NetMsgTestU32"; }
   static consteval uint32_t getNetMsgID_consteval() { return Nyra::netMsgIDOfClassName( "NetMsgTestU32" ); }

   uint32_t value = 0;
};

} // namespace NyraTest

// The objects are globals, so their constructors run during static initialization, before main and
// any test. The fully qualified names let the macro expand outside NyraTest.
#define NYRA_DEFINE_TEST_NETMSG_REGISTRARS                                                                              \
   NyraTest::NetMsgTestOneFloat::NetMsg_SerializableNetMsgTestOneFloatMap instanceWO_SerializeableNetMsgTestOneFloatMap; \
   NyraTest::NetMsgTestThreeFloats::NetMsg_SerializableNetMsgTestThreeFloatsMap                                         \
      instanceWO_SerializeableNetMsgTestThreeFloatsMap;                                                                \
   NyraTest::NetMsgTestU32::NetMsg_SerializableNetMsgTestU32Map instanceWO_SerializeableNetMsgTestU32Map;

#pragma once
// NetMsgGeneric (id 1): a frame that names its real kind in its payload, the
// class name as a string followed by that kind's own payload. The registry
// reads the name and builds the named kind from the rest of the frame, so a
// NetMsgGeneric never reaches the dispatch. Its members are defined in
// NetMsg.cpp, beside NetMsg's, so both kinds register in every program.
#include <cstdint>
#include <string>
#include <string_view>

#include "NetMsg.h"

namespace Nyra
{

class NetMsgGeneric : public NetMsg
{
public:
   typedef NetMsgGeneric ThisClassType;

   NetMsgGeneric() = default;

   std::string getClassName() const override { return "NetMsgGeneric"; }
   uint32_t getNetMsgID() const override { return ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgGeneric" ); }
   ~NetMsgGeneric() override;
   // Writes messageStrToCreate.
   bool toStream( NetMessengerStreamBuffer& os ) const override;
   // Reads messageStrToCreate; true whether or not the read succeeded.
   bool fromStream( NetMessengerStreamBuffer& is ) override;
   // Prints an error: only the named kind should arrive.
   void onMessageArrived() override;
   std::string toString() const override;

   static NetMsg* createFromStream( NetMessengerStreamBuffer& is );

   static consteval std::string_view getClassName_consteval() { return "NetMsgGeneric"; }
   static consteval uint32_t getNetMsgID_consteval() { return netMsgIDOfClassName( "NetMsgGeneric" ); }

   class NetMsg_SerializableNetMsgGenericMap
   {
   public:
      NetMsg_SerializableNetMsgGenericMap();
   };

   std::string messageStrToCreate; ///< class name of the kind the frame carries
};

} // namespace Nyra

#pragma once
// NetMsgSendDCM3x3: example message kind carrying a 3x3 direction-cosine
// matrix, column after column (payload: f64 dcm[0] ... dcm[8]). On arrival it
// prints the matrix.
// Registers itself before main in every program that links its object module
// (the example kinds are not part of the engine library; see engine/CMakeLists.txt).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ManagerSerializableNetMsgMap.h"
#include "Mat4.h"
#include "NetMsg.h"

namespace Nyra
{

class NetMsgSendDCM3x3 : public NetMsg
{
public:
   typedef NetMsgSendDCM3x3 ThisClassType;

   NetMsgSendDCM3x3() = default;
   // The upper-left 3x3 block of m (its X, Y and Z axis columns) as doubles.
   explicit NetMsgSendDCM3x3( const Mat4& m );

   std::string getClassName() const override { return "NetMsgSendDCM3x3"; }
   uint32_t getNetMsgID() const override { return ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgSendDCM3x3" ); }
   ~NetMsgSendDCM3x3() override;
   bool toStream( NetMessengerStreamBuffer& os ) const override;
   // Always true: a short payload leaves the values it cannot read at 0.
   bool fromStream( NetMessengerStreamBuffer& is ) override;
   void onMessageArrived() override;
   std::string toString() const override;

   // The three columns as X, Y and Z axes, zero position.
   Mat4D getDCM() const;

   static NetMsg* createFromStream( NetMessengerStreamBuffer& is );

   static consteval std::string_view getClassName_consteval() { return "NetMsgSendDCM3x3"; }
   static consteval uint32_t getNetMsgID_consteval() { return netMsgIDOfClassName( "NetMsgSendDCM3x3" ); }

   class NetMsg_SerializableNetMsgSendDCM3x3Map
   {
   public:
      NetMsg_SerializableNetMsgSendDCM3x3Map();
   };

   std::array< double, 9 > dcm{}; ///< column after column
};

} // namespace Nyra

/*
 * Implements NetMsgSendDCM3x3: the constructor copies a 3x3 block out of a Mat4 into nine doubles,
 * toStream and fromStream move those doubles in order, and getDCM rebuilds a Mat4D for printing on
 * arrival and in toString.
 */
#include "NetMsgSendDCM3x3.h"

#include <fmt/core.h>

#include "NetMessengerStreamBuffer.h"
#include "NyraUtil_string.h"
#include "Vector.h"

namespace Nyra
{

NetMsgSendDCM3x3::~NetMsgSendDCM3x3() = default;

NetMsg* NetMsgSendDCM3x3::createFromStream( NetMessengerStreamBuffer& is )
{
   auto* msg = new NetMsgSendDCM3x3();
   if( msg->fromStream( is ) )
      return msg;
   delete msg;
   return nullptr;
}

NetMsgSendDCM3x3::NetMsg_SerializableNetMsgSendDCM3x3Map::NetMsg_SerializableNetMsgSendDCM3x3Map()
{
   ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgSendDCM3x3", &NetMsgSendDCM3x3::createFromStream );
}

NetMsgSendDCM3x3::NetMsgSendDCM3x3( const Mat4& m )
{
   // m holds four values per column and dcm holds three, so entry r of column c maps from m[4c+r]
   // to dcm[3c+r]; for example c=1, r=2 copies m[6] into dcm[5].
   for( size_t c = 0; c < 3; ++c )
      for( size_t r = 0; r < 3; ++r )
         dcm[3 * c + r] = static_cast< double >( m[4 * c + r] );
}

bool NetMsgSendDCM3x3::toStream( NetMessengerStreamBuffer& os ) const
{
   // Nine doubles in array order make a 72-byte payload; fromStream reads them back in the same
   // order.
   for( const double v : dcm )
      os << v;
   return true;
}

bool NetMsgSendDCM3x3::fromStream( NetMessengerStreamBuffer& is )
{
   for( double& v : dcm )
      is >> v;
   return true;
}

void NetMsgSendDCM3x3::onMessageArrived()
{
   fmt::print( "{:s} arrived:\n{:s}\n", NYRA_FILE_LINE_STR, getDCM().toString( 5 ) );
}

std::string NetMsgSendDCM3x3::toString() const
{
   return fmt::format( "{:s}   Payload\n{:s}\n", NetMsg::toString(), getDCM().toString( 5 ) );
}

Mat4D NetMsgSendDCM3x3::getDCM() const
{
   // Each VectorD takes three consecutive entries, which is one stored column.
   return Mat4D( VectorD( dcm[0], dcm[1], dcm[2] ), VectorD( dcm[3], dcm[4], dcm[5] ),
                 VectorD( dcm[6], dcm[7], dcm[8] ) );
}

} // namespace Nyra

// Registers the kind before main in every program that links this unit.
Nyra::NetMsgSendDCM3x3::NetMsg_SerializableNetMsgSendDCM3x3Map instanceWO_SerializeableNetMsgSendDCM3x3Map;

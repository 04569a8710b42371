#include "NetMsgSendData.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include <fmt/core.h>

#include "GLView.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerGLView.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsgSendDataReply.h"
#include "NyraUtil_string.h"
#include "Vector.h"
#include "WO.h"
#include "WorldContainer.h"

namespace Nyra
{

NetMsgSendData::~NetMsgSendData() = default;

NetMsg* NetMsgSendData::createFromStream( NetMessengerStreamBuffer& is )
{
   auto* msg = new NetMsgSendData();
   if( msg->fromStream( is ) )
      return msg;
   delete msg;
   return nullptr;
}

NetMsgSendData::NetMsg_SerializableNetMsgSendDataMap::NetMsg_SerializableNetMsgSendDataMap()
{
   ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgSendData", &NetMsgSendData::createFromStream );
}

bool NetMsgSendData::toStream( NetMessengerStreamBuffer& os ) const
{
   os << x << y << z;
   return true;
}

bool NetMsgSendData::fromStream( NetMessengerStreamBuffer& is )
{
   is >> x >> y >> z;
   return true;
}

void NetMsgSendData::onMessageArrived()
{
   static uint32_t count = 0; // every arrival of the process continues the reply ids
   std::cout << "Message has arrived... " << toString() << "\n";

   // A peer must never stop the engine: without the model file (which the
   // model loader would end the process on) or a world, nothing is created.
   const std::string path = ManagerEnvironmentConfiguration::getSMM() + "/models/cube4x4x4redShinyPlastic_pp.wrl";
   std::error_code ec;
   if( !std::filesystem::is_regular_file( path, ec ) )
   {
      fmt::print( "ERROR: {:s}: NetMsgSendData: model file '{:s}' is missing; no world object is created...\n",
                  NYRA_FILE_LINE_STR, path );
      return;
   }
   WorldContainer* world = ManagerGLView::getGLView()->getWorldContainer();
   if( world == nullptr )
   {
      fmt::print( "ERROR: {:s}: NetMsgSendData: no world list to insert into; no world object is created...\n",
                  NYRA_FILE_LINE_STR );
      return;
   }
   WO* wo = WO::New( path, Vector( 1, 1, 1 ), mstAUTO );
   wo->setPosition( Vector( x, y, z ) );
   wo->setLabel( "Created by IPC Net Msg" );
   world->push_back( wo );

   for( int i = 0; i < 1000; ++i )
   {
      auto reply = std::make_shared< NetMsgSendDataReply >();
      reply->woID = wo->getID() + count;
      sendReply( reply ); // nothing is sent for a message that came over UDP
      ++count;
   }
}

std::string NetMsgSendData::toString() const
{
   return NetMsg::toString() + "   Payload: " + Vector( x, y, z ).toString() + "...\n";
}

} // namespace Nyra

// Registers the kind before main in every program that links this unit.
Nyra::NetMsgSendData::NetMsg_SerializableNetMsgSendDataMap instanceWO_SerializeableNetMsgSendDataMap;

#include <utility>

#include "NetMessengerServer.h"

#include <algorithm>
#include <exception>
#include <queue>

#include <boost/asio/io_context.hpp>
#include <boost/thread/thread.hpp>
#include <fmt/core.h>

#include "ManagerEnvironmentConfiguration.h"
#include "ManagerSerializableNetMsgMap.h"
#include "NetMessengerLimits.h"
#include "NetMessengerServerListener.h"
#include "NetMessengerServerSession.h"
#include "NetMsg.h"
#include "NyraUtil_string.h"
#include "NyraUtilities.h"

namespace Nyra
{

namespace
{

// The dispatch of one frame's batch: callbacks take theirs, the rest arrive and are deleted.
void invokeNetMsgCallbacks( std::vector< NetMsg* >& batch )
{
   if( batch.empty() )
      return;
   const auto taken = std::partition( batch.begin(), batch.end(), []( NetMsg* msg ) {
      return !ManagerSerializableNetMsgMap::invoke_user_defined_callback_transferring_ownership( msg );
   } );
   batch.erase( taken, batch.end() );
   for( NetMsg* msg : batch )
      if( msg != nullptr )
         msg->onMessageArrived();
   for( NetMsg* msg : batch )
      delete msg;
   batch.clear();
}

} // namespace

NetMessengerServer::NetMessengerServer() = default;

std::unique_ptr< NetMessengerServer > NetMessengerServer::New()
{
   std::unique_ptr< NetMessengerServer > server( new NetMessengerServer() );
   server->onCreate();
   return server;
}

std::shared_ptr< NetMessengerServerSession > NetMessengerServer::createNew_TCP_Session()
{
   return NetMessengerServerSession::createNew_TCP_Session();
}

uint16_t NetMessengerServer::configuredListenPort()
{
   uint32_t port = NyraUtilities::toUnsignedInt(
      ManagerEnvironmentConfiguration::getVariableValue( "NetServerListenPort" ) );
   if( port == 0 )
   {
      port = 12683;
      fmt::print( "Defaulting to UDP / TCP Listening Port of {:d}...\n"
                  "   to set port edit .conf file to say 'NetServerListenPort=12345'\n",
                  port );
   }
   return static_cast< uint16_t >( port );
}

void NetMessengerServer::onCreate()
{
   const uint16_t port = configuredListenPort();
   const NetMessengerLimits limits = NetMessengerLimits::fromSettings();
   try
   {
      ioContext = std::make_unique< boost::asio::io_context >();
      serv = std::make_unique< NetMessengerServerListener >( *ioContext, port, limits );
      ioContextThread = std::make_unique< boost::thread >( [io = ioContext.get()]() { io->run(); } );
      fmt::print( "NetMessengerServer - Asynchronous NetMessenger Server Running...\n" );
   }
   catch( const std::exception& e )
   {
      ioContextThread.reset();
      serv.reset();
      ioContext.reset();
      fmt::print( "ERROR: {:s}: Exception: {:s}\n", NYRA_FILE_LINE_STR, e.what() );
      fmt::print( "ERROR: FAILED to start NetMessengerServer... Future calls on this instance may cause "
                  "problems...\n" );
   }
}

NetMessengerServer::~NetMessengerServer()
{
   if( ioContextThread )
   {
      ioContext->stop();
      ioContextThread->join();
      ioContextThread.reset();
   }
   if( serv )
   {
      // Messages that arrived but were never dispatched.
      auto& queue = serv->getNewlyArrivedMsgs();
      queue.lock();
      while( !queue.getQueue().empty() )
      {
         delete queue.getQueue().front();
         queue.getQueue().pop();
      }
      queue.unlock();
   }
   serv.reset();
   ioContext.reset();
}

void NetMessengerServer::onUpdate()
{
   if( !serv )
      return;
   onUpdateRecvData();
   onUpdateSendData();
}

void NetMessengerServer::onUpdateRecvData()
{
   auto& queue = serv->getNewlyArrivedMsgs();
   NetMessengerPeerGuard& guard = serv->getPeerGuard();
   // The whole queue changes hands under the lock; the pointers move after.
   std::queue< NetMsg* > arrived;
   queue.lock();
   if( !queue.getQueue().empty() )
      std::swap( arrived, queue.getQueue() );
   guard.noteDrained();
   queue.unlock();
   // Sessions that stopped reading while the queue was full read on.
   if( guard.anyWaiting() )
      guard.wakeWaiting();
   if( arrived.empty() )
      return;
   std::vector< NetMsg* > batch;
   batch.reserve( std::max< size_t >( 50, arrived.size() ) );
   for( ; !arrived.empty(); arrived.pop() )
      batch.push_back( arrived.front() );
   invokeNetMsgCallbacks( batch );
}

} // namespace Nyra

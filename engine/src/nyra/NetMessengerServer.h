#pragma once
// NetMessengerServer: the one message server of an engine instance. It runs
// the network event loop on a thread of its own, listens for TCP and UDP on
// the port of the setting "NetServerListenPort", and hands every received
// message to the main thread, where onUpdate() dispatches it once per frame:
// a user callback registered for its id takes it over, otherwise its
// onMessageArrived() runs and the server deletes it.
//
//    std::unique_ptr< NetMessengerServer > server = NetMessengerServer::New();
//    ... every frame, on the main thread:
//    server->onUpdate();
//
// A server whose start-up failed (printed) does nothing: onUpdate() returns
// at once and the getters give null. Tear-down stops and joins the network
// thread and deletes the messages still queued.
#include <cstdint>
#include <memory>
#include <vector>

namespace boost
{
class thread;
namespace asio
{
class io_context;
} // namespace asio
} // namespace boost

namespace Nyra
{

class NetMsg;
class NetMessengerServerListener;
class NetMessengerServerSession;

class NetMessengerServer
{
public:
   // Constructs and starts the server; returns it also when start-up failed.
   static std::unique_ptr< NetMessengerServer > New();
   // An unconnected client session on the application object's server
   // (NetMessengerServerSession::createNew_TCP_Session).
   static std::shared_ptr< NetMessengerServerSession > createNew_TCP_Session();
   ~NetMessengerServer();
   NetMessengerServer( const NetMessengerServer& ) = delete;
   NetMessengerServer& operator=( const NetMessengerServer& ) = delete;

   // Main thread, once per frame: dispatches every message received since.
   void onUpdate();
   // Null after a failed start-up.
   NetMessengerServerListener* getServerListener() { return serv.get(); }
   boost::asio::io_context* getIOContext() { return ioContext.get(); }
   const boost::asio::io_context* getIOContext() const { return ioContext.get(); }
   bool isRunning() const { return ioContextThread != nullptr; }

   // The port of "NetServerListenPort": 0 (or text that is no number) gives
   // 12683 with a notice; larger values keep their low 16 bits.
   static uint16_t configuredListenPort();

private:
   NetMessengerServer();
   void onCreate();
   void onUpdateRecvData();
   void onUpdateSendData() {}

   std::unique_ptr< boost::asio::io_context > ioContext;
   std::unique_ptr< NetMessengerServerListener > serv;
   std::unique_ptr< boost::thread > ioContextThread;
};

} // namespace Nyra

// The application object's message server: started by init on the module's
// port, dispatched every frame, read from another thread while the main
// thread sets it, and the client-session factories that reach it through the
// application object.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "GLView.h"
#include "ManagerGLView.h"
#include "ManagerSerializableNetMsgMap.h"
#include "NetMessengerServer.h"
#include "NetMessengerServerListener.h"
#include "NetMessengerServerSession.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsg.h"
#include "NyraTestModule.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"

using namespace Nyra;
using NyraTest::TestModule;

namespace
{

// One uint32 payload.
class NetMsgGLViewPing : public NetMsg
{
public:
   typedef NetMsgGLViewPing ThisClassType;
   std::string getClassName() const override { return "NetMsgGLViewPing"; }
   uint32_t getNetMsgID() const override { return ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgGLViewPing" ); }
   ~NetMsgGLViewPing() override = default;
   bool toStream( NetMessengerStreamBuffer& os ) const override
   {
      os << value;
      return true;
   }
   bool fromStream( NetMessengerStreamBuffer& is ) override
   {
      is >> value;
      return is.isGood();
   }
   static NetMsg* createFromStream( NetMessengerStreamBuffer& is )
   {
      auto* msg = new NetMsgGLViewPing();
      if( msg->fromStream( is ) )
         return msg;
      delete msg;
      return nullptr;
   }
   class NetMsg_SerializableNetMsgGLViewPingMap
   {
   public:
      NetMsg_SerializableNetMsgGLViewPingMap()
      {
         ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgGLViewPing", &NetMsgGLViewPing::createFromStream );
      }
   };
   uint32_t value = 0;
};

NetMsgGLViewPing::NetMsg_SerializableNetMsgGLViewPingMap instanceWO_SerializeableNetMsgGLViewPingMap;

std::vector< std::string > windowless()
{
   ::unsetenv( "DISPLAY" );
   return { "{createwindow=0}", "{minmillisecperframe=1}", "{showfps=0}" };
}

std::string portOf( TestModule& m )
{
   return std::to_string( m.getNetMessengerServer()->getServerListener()->getTCPListenerPort() );
}

// Starts a module, sends it one ping through a TCP session and runs its loop
// until the ping's callback stops it; the value received (0 when none).
uint32_t pingRoundTrip( std::string& out )
{
   testing::internal::CaptureStdout();
   // Stops after 5000 paced iterations at the latest; a received message stops it at once.
   TestModule* m = TestModule::New( windowless(), 5000 );
   if( !m->getNetMessengerServer() || !m->getNetMessengerServer()->isRunning() )
   {
      delete m;
      out = testing::internal::GetCapturedStdout();
      ADD_FAILURE() << "the module's server is not running";
      return 0;
   }
   uint32_t received = 0;
   m->subscribe_NetMsg_to_callback< NetMsgGLViewPing >( [&received, m]( std::unique_ptr< NetMsgGLViewPing > msg ) {
      received = msg->value;
      m->shutdownEngine();
   } );

   std::shared_ptr< NetMessengerServerSession > session = NetMessengerServer::createNew_TCP_Session();
   EXPECT_NE( session, nullptr );
   if( session )
   {
      EXPECT_TRUE( session->connectSessionToHost( std::string( "127.0.0.1" ), portOf( *m ) ) );
      auto ping = std::make_shared< NetMsgGLViewPing >();
      ping->value = 4242;
      session->enqueueMsgToSend( ping );
      EXPECT_EQ( m->startWorldSimulationLoop(), 0 );
      EXPECT_LT( m->updates, 5000u ) << "the message arrived before the loop ran out";
   }
   session.reset();
   delete m;
   out = testing::internal::GetCapturedStdout();
   return received;
}

} // namespace

TEST( GLViewNet, AMessageSentToTheModulesPortReachesItsCallbackInTheFrameLoop )
{
   NyraTest::ScopedTempDir dir;
   std::string out;
   EXPECT_EQ( pingRoundTrip( out ), 4242u ) << out;
}

// The message kinds register before main only; the module that follows a reset
// (managers shut down, a new module started) still decodes every kind, and the
// old module's callbacks are gone with it.
TEST( GLViewNet, AModuleAfterAResetStillDecodesEveryMessageKind )
{
   NyraTest::ScopedTempDir dir;
   const uint32_t pingID = ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgGLViewPing" );
   ASSERT_NE( pingID, 0u );
   {
      testing::internal::CaptureStdout();
      TestModule* first = TestModule::New( windowless(), 2 );
      bool called = false;
      first->subscribe_NetMsg_to_callback< NetMsgGLViewPing >(
         [&called]( std::unique_ptr< NetMsgGLViewPing > ) { called = true; } );
      first->resetEngine();
      EXPECT_EQ( first->startWorldSimulationLoop(), -1 );
      delete first;
      testing::internal::GetCapturedStdout();
      EXPECT_EQ( ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgGLViewPing" ), 0u ) << "shut down";
      auto kept = std::make_unique< NetMsgGLViewPing >(); // false: the caller keeps it
      EXPECT_FALSE( ManagerSerializableNetMsgMap::invoke_user_defined_callback_transferring_ownership( kept.get() ) );
      EXPECT_FALSE( called );
   }
   std::string out;
   EXPECT_EQ( pingRoundTrip( out ), 4242u ) << out;
   // Restarted with the same ids; the generic kind keeps id 1.
   testing::internal::CaptureStdout();
   TestModule* third = TestModule::New( windowless(), 1 );
   EXPECT_EQ( ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgGLViewPing" ), pingID );
   EXPECT_EQ( ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgGeneric" ), 1u );
   EXPECT_TRUE( ManagerSerializableNetMsgMap::isValidHeader( pingID ) );
   delete third;
   testing::internal::GetCapturedStdout();
}

TEST( GLViewNet, ServerIsReadFromAnotherThreadWhileTheMainThreadSetsIt )
{
   NyraTest::ScopedTempDir dir;
   testing::internal::CaptureStdout();
   std::atomic< bool > stop = false;
   std::atomic< int > seen = 0;
   std::thread reader( [&stop, &seen]() {
      while( !stop.load() )
         if( GLView* v = ManagerGLView::peekGLView() )
            if( v->getNetMessengerServer() )
               ++seen;
   } );
   TestModule* m = TestModule::New( windowless(), 3 );
   m->startWorldSimulationLoop();
   // Until the reader saw the server at least once (it runs while the loop ran).
   while( seen.load() == 0 )
      std::this_thread::yield();
   stop = true;
   reader.join();
   delete m;
   testing::internal::GetCapturedStdout();
   EXPECT_GT( seen.load(), 0 );
}

TEST( GLViewNet, SessionFactoriesNeedAnApplicationObject )
{
   NYRA_EXPECT_DEATH_STDOUT( NetMessengerServer::createNew_TCP_Session(),
                             "ManagerGLView::glView is nullptr! Not initialized yet!" );
}

#pragma once
// The test application module: a GLView subclass started the way an
// application starts its module, for tests that need the whole engine
// (managers, message server, world, main loop):
//
//    NyraTest::ScopedTempDir dir;                     // start-up reads nyra.conf and ../nyra.conf
//    auto* m = NyraTest::TestModule::New( { "{createwindow=0}" }, 5 );
//    EXPECT_EQ( m->startWorldSimulationLoop(), 0 );   // stops after 5 iterations
//    delete m;                                        // managers stop
//
// New() gives the module a free "NetServerListenPort", {minmillisecperframe=0}
// and the repository's media root as "sharedmultimediapath", each unless the
// arguments name it: modules of parallel tests never share a port, and loops
// run unpaced by default.
// Windowless modules ({createwindow=0}) make no GL or SDL-video call.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GLView.h"
#include "NyraConstants.h"
#include "NyraTestUtil.h"
#include "WorldList.h"

namespace NyraTest
{

// A port free for TCP and UDP at the time of asking.
inline uint16_t freeListenPort()
{
   for( ;; )
   {
      const int t = ::socket( AF_INET, SOCK_STREAM, 0 );
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl( INADDR_ANY );
      socklen_t n = sizeof( a );
      const bool tcpBound = ::bind( t, reinterpret_cast< sockaddr* >( &a ), sizeof( a ) ) == 0 &&
                            ::getsockname( t, reinterpret_cast< sockaddr* >( &a ), &n ) == 0;
      ::close( t );
      if( !tcpBound )
         continue;
      const int u = ::socket( AF_INET, SOCK_DGRAM, 0 );
      const bool udpFree = ::bind( u, reinterpret_cast< sockaddr* >( &a ), sizeof( a ) ) == 0;
      ::close( u );
      if( udpFree )
         return ntohs( a.sin_port );
   }
}

// The module. loadMap() makes three world lists and then runs `fill` (when
// given) to put objects into the world; updateWorld() counts its calls and
// asks for a shutdown once `stopAfter` iterations have run (0: never).
class TestModule : public Nyra::GLView
{
public:
   using Fill = std::function< void( TestModule& ) >;
   using Nyra::GLView::handleGUIEvent; ///< the router step of the event road

   static TestModule* New( std::vector< std::string > args, unsigned int stopAfter = 0, Fill fill = {} )
   {
      auto names = [&args]( const std::string& key ) {
         for( const auto& a : args )
            if( a.find( "{" + key + "=" ) != std::string::npos )
               return true;
         return false;
      };
      if( !names( "NetServerListenPort" ) )
         args.push_back( "{NetServerListenPort=" + std::to_string( freeListenPort() ) + "}" );
      if( !names( "minmillisecperframe" ) )
         args.push_back( "{minmillisecperframe=0}" );
      if( !names( "sharedmultimediapath" ) )
         args.push_back( "{sharedmultimediapath=" + sharedMediaDir() + "}" );
      auto* m = new TestModule( args, stopAfter, std::move( fill ) );
      m->init( Nyra::GRAVITY, Nyra::Vector( 0, 0, -1 ), "nyra.conf", Nyra::petODE );
      m->onCreate();
      return m;
   }

   void onCreate() { ++creates; }

   void loadMap() override
   {
      worldLst = new Nyra::WorldList( true );
      actorLst = new Nyra::WorldList( true );
      netLst = new Nyra::WorldList( true );
      if( fill )
         fill( *this );
   }

   void updateWorld() override
   {
      GLView::updateWorld();
      ++updates;
      if( onUpdate )
         onUpdate( *this );
      if( stopAfter != 0 && updates >= stopAfter )
         shutdownEngine();
   }

   // Open to tests: the protected members a module reaches directly.
   using Nyra::GLView::actorLst;
   using Nyra::GLView::cam;
   using Nyra::GLView::handleEvent;
   using Nyra::GLView::netLst;
   using Nyra::GLView::netMessengerServer;
   using Nyra::GLView::worldLst;

   unsigned int stopAfter;          ///< iterations before the module asks for a shutdown; 0 never
   unsigned int updates = 0;        ///< updateWorld() calls
   unsigned int creates = 0;        ///< onCreate() calls
   std::function< void( TestModule& ) > onUpdate; ///< run after each update

protected:
   TestModule( const std::vector< std::string >& args, unsigned int stopAfter, Fill fill )
      : Nyra::GLView( args, "nyra.conf" ), stopAfter( stopAfter ), fill( std::move( fill ) )
   {
   }

private:
   Fill fill;
};

} // namespace NyraTest

#pragma once
// Helpers of the network tests over loopback: a port free for TCP and UDP, a
// running message server on such a port, polling until a condition holds,
// and blocking POSIX peers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ManagerEnvironmentConfiguration.h"
#include "NetMessengerServer.h"
#include "NetMessengerServerListener.h"

namespace NyraTest
{

using Bytes = std::vector< char >;

inline sockaddr_in loopback( uint16_t port )
{
   sockaddr_in a{};
   a.sin_family = AF_INET;
   a.sin_port = htons( port );
   a.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
   return a;
}

/// A port free for TCP and UDP at the time of asking.
inline uint16_t freePort()
{
   for( ;; )
   {
      const int t = ::socket( AF_INET, SOCK_STREAM, 0 );
      sockaddr_in a = loopback( 0 );
      socklen_t n = sizeof( a );
      ::bind( t, reinterpret_cast< sockaddr* >( &a ), sizeof( a ) );
      ::getsockname( t, reinterpret_cast< sockaddr* >( &a ), &n );
      ::close( t );
      const int u = ::socket( AF_INET, SOCK_DGRAM, 0 );
      a.sin_addr.s_addr = htonl( INADDR_ANY );
      const bool udpFree = ::bind( u, reinterpret_cast< sockaddr* >( &a ), sizeof( a ) ) == 0;
      ::close( u );
      if( udpFree )
         return ntohs( a.sin_port );
   }
}

/// A running server on a free port (retried should another process take it meanwhile).
inline std::unique_ptr< Nyra::NetMessengerServer > startServer( uint16_t& port )
{
   for( int attempt = 0; attempt < 20; ++attempt )
   {
      port = freePort();
      Nyra::ManagerEnvironmentConfiguration::setVariable( "NetServerListenPort", std::to_string( port ) );
      auto server = Nyra::NetMessengerServer::New();
      if( server->isRunning() && server->getServerListener()->getUDPListenerPort() == port )
         return server;
   }
   ADD_FAILURE() << "no port for the server";
   return nullptr;
}

/// Calls poll() until done() holds; false after 120 s (a bound for a hung
/// test under a loaded sanitizer run, not a timing).
inline bool pollUntil( const std::function< bool() >& done, const std::function< void() >& poll )
{
   const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds( 120 );
   while( std::chrono::steady_clock::now() < deadline )
   {
      poll();
      if( done() )
         return true;
      std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
   }
   return false;
}

/// A blocking POSIX socket on loopback: TCP connected to port, or UDP bound
/// to a port of its own (sendTo / recv).
class RawPeer
{
public:
   explicit RawPeer( uint16_t port, bool udp = false ) : fd( ::socket( AF_INET, udp ? SOCK_DGRAM : SOCK_STREAM, 0 ) )
   {
      timeval tv{ 60, 0 };
      ::setsockopt( fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof( tv ) );
      sockaddr_in a = loopback( udp ? 0 : port );
      if( udp )
      {
         ok = ::bind( fd, reinterpret_cast< sockaddr* >( &a ), sizeof( a ) ) == 0;
         socklen_t n = sizeof( a );
         ::getsockname( fd, reinterpret_cast< sockaddr* >( &a ), &n );
         localPort = ntohs( a.sin_port );
      }
      else
         ok = ::connect( fd, reinterpret_cast< sockaddr* >( &a ), sizeof( a ) ) == 0;
   }
   ~RawPeer() { ::close( fd ); }
   RawPeer( const RawPeer& ) = delete;
   RawPeer& operator=( const RawPeer& ) = delete;

   void send( const Bytes& b ) const { EXPECT_EQ( ::send( fd, b.data(), b.size(), MSG_NOSIGNAL ), ssize_t( b.size() ) ); }
   void sendTo( uint16_t port, const Bytes& b ) const
   {
      const sockaddr_in a = loopback( port );
      EXPECT_EQ( ::sendto( fd, b.data(), b.size(), 0, reinterpret_cast< const sockaddr* >( &a ), sizeof( a ) ),
                 ssize_t( b.size() ) );
   }
   /// Exactly n bytes (TCP), or fewer when the peer closed or nothing came for 60 s.
   Bytes recvExactly( size_t n ) const
   {
      Bytes b( n );
      size_t got = 0;
      while( got < n )
      {
         const ssize_t r = ::recv( fd, b.data() + got, n - got, 0 );
         if( r <= 0 )
            break;
         got += size_t( r );
      }
      b.resize( got );
      return b;
   }
   /// One datagram (UDP); empty when none came for 60 s.
   Bytes recvDatagram() const
   {
      Bytes b( 65536 );
      const ssize_t r = ::recv( fd, b.data(), b.size(), 0 );
      b.resize( r > 0 ? size_t( r ) : 0 );
      return b;
   }

   bool ok = false;
   uint16_t localPort = 0; ///< UDP: the bound port

private:
   int fd;
};

/// Standard output into a temporary file for the length of a scope, readable
/// while other threads go on printing (gtest's capture is read only once).
class StdoutToFile
{
public:
   StdoutToFile()
   {
      std::fflush( stdout );
      saved = ::dup( 1 );
      file = std::tmpfile();
      ::dup2( ::fileno( file ), 1 );
   }
   ~StdoutToFile()
   {
      std::fflush( stdout );
      ::dup2( saved, 1 );
      ::close( saved );
      std::fclose( file );
   }
   StdoutToFile( const StdoutToFile& ) = delete;
   StdoutToFile& operator=( const StdoutToFile& ) = delete;

   /// Everything printed so far.
   std::string text() const
   {
      std::fflush( stdout );
      std::ifstream in( "/proc/self/fd/" + std::to_string( ::fileno( file ) ) );
      std::ostringstream s;
      s << in.rdbuf();
      return s.str();
   }
   bool contains( const std::string& part ) const { return text().find( part ) != std::string::npos; }

private:
   int saved = -1;
   std::FILE* file = nullptr;
};

} // namespace NyraTest

#pragma once
// Helpers of the serial-reader tests: a pseudo-terminal pair standing in for a
// device (bytes written to the master reach the reader that opened the
// slave), and a probe around a reader that counts completed reads and can
// inject bytes as a completed read would.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <string>
#include <string_view>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "NyraSerialPort.h"

namespace NyraTest
{

class PtyPair
{
public:
   PtyPair()
   {
      char name[256] = {};
      if( ::openpty( &master, &slave, name, nullptr, nullptr ) == 0 )
      {
         slaveName = name;
         termios t{};
         ::tcgetattr( slave, &t );
         ::cfmakeraw( &t );
         ::tcsetattr( slave, TCSANOW, &t );
      }
   }
   ~PtyPair()
   {
      closeMaster();
      if( slave >= 0 )
         ::close( slave );
   }
   PtyPair( const PtyPair& ) = delete;
   PtyPair& operator=( const PtyPair& ) = delete;

   bool ok() const { return master >= 0 && slave >= 0; }
   const std::string& deviceName() const { return slaveName; }

   /// Writes every byte to the master (the device sending).
   bool write( std::string_view bytes )
   {
      while( !bytes.empty() )
      {
         const ssize_t n = ::write( master, bytes.data(), bytes.size() );
         if( n <= 0 )
            return false;
         bytes.remove_prefix( static_cast< size_t >( n ) );
      }
      return true;
   }
   /// Reads n bytes the reader wrote to the device; fewer when none come for 10 s.
   std::string read( size_t n )
   {
      std::string got;
      while( got.size() < n )
      {
         pollfd p{ master, POLLIN, 0 };
         if( ::poll( &p, 1, 10000 ) <= 0 )
            break;
         char buf[256];
         const ssize_t k = ::read( master, buf, std::min( sizeof( buf ), n - got.size() ) );
         if( k <= 0 )
            break;
         got.append( buf, static_cast< size_t >( k ) );
      }
      return got;
   }
   /// The device goes away: the reader's next read fails.
   void closeMaster()
   {
      if( master >= 0 )
         ::close( master );
      master = -1;
   }

private:
   int master = -1;
   int slave = -1;
   std::string slaveName;
};

/// Opens r at 1200 baud, 8 data bits, no parity, no flow control, one stop bit.
inline bool openAt1200( Nyra::NyraSerialPort& r, const std::string& device )
{
   using boost::asio::serial_port_base;
   return r.open( device, 1200, serial_port_base::character_size( 8 ), serial_port_base::parity::none,
                  serial_port_base::flow_control::none, serial_port_base::stop_bits::one );
}

/// Waits until pred holds, yielding; false after 20 s.
template< typename Pred > bool waitUntil( Pred pred )
{
   const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds( 20 );
   while( !pred() )
   {
      if( std::chrono::steady_clock::now() > deadline )
         return false;
      std::this_thread::yield();
   }
   return true;
}

/// A reader of kind Reader that counts its completed reads (bytes and
/// errors, after the reader has handled them) and injects bytes as completed
/// reads of at most the receive buffer's size.
template< typename Reader >
class ReaderProbe : public Reader
{
public:
   static std::unique_ptr< ReaderProbe > make()
   {
      std::unique_ptr< ReaderProbe > r( new ReaderProbe() );
      r->onCreate();
      return r;
   }
   ~ReaderProbe() override { this->stopIO(); }

   void onRecvData( const boost::system::error_code& error, std::size_t n ) override
   {
      Reader::onRecvData( error, n );
      if( error )
         ++errors;
      else
         bytes += n;
   }

   void inject( std::string_view data )
   {
      while( !data.empty() )
      {
         const size_t n = std::min< size_t >( data.size(), this->readChunkSize );
         std::memcpy( this->recvBuffer, data.data(), n );
         onRecvData( boost::system::error_code(), n );
         data.remove_prefix( n );
      }
   }
   bool waitForBytes( size_t n ) { return waitUntil( [&] { return bytes.load() >= n; } ); }
   bool waitForErrors( size_t n ) { return waitUntil( [&] { return errors.load() >= n; } ); }

   /// The binary ADS-B reader's unconsumed bytes (only for that reader).
   const auto& pending() const { return this->pendingBytes; }

   std::atomic< size_t > bytes{ 0 };
   std::atomic< size_t > errors{ 0 };

protected:
   ReaderProbe() = default;
};

} // namespace NyraTest

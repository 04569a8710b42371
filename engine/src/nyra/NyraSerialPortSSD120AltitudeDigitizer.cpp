/*
 * Reads the altitude digitizer as a series of fixed-length messages. Each completed read becomes
 * one string that is pushed onto messageQueue under dataMutex, and then the next read is armed.
 * getLatestMessagePurgingOldData checks the flag without locking, then under the lock keeps only
 * the newest message. decodeMessage is static and parses the fixed-position fields of one message.
 */
#include "NyraSerialPortSSD120AltitudeDigitizer.h"

#include <algorithm>
#include <sstream>

#include <fmt/core.h>

namespace Nyra
{

NyraSerialPortSSD120AltitudeDigitizer* NyraSerialPortSSD120AltitudeDigitizer::New()
{
   auto* r = new NyraSerialPortSSD120AltitudeDigitizer();
   r->onCreate();
   return r;
}

NyraSerialPortSSD120AltitudeDigitizer::NyraSerialPortSSD120AltitudeDigitizer()
{
   recvBufferSize = 32;
   // Each read asks for one message's worth of bytes, which the 32-byte buffer holds.
   readChunkSize = MESSAGE_LEN_BYTES;
}

NyraSerialPortSSD120AltitudeDigitizer::~NyraSerialPortSSD120AltitudeDigitizer()
{
   stopIO(); // no completion may run while the queue and the lock go
}

void NyraSerialPortSSD120AltitudeDigitizer::onCreate()
{
   // The lock and the queue are plain members, so only the receive buffer needs allocating.
   recvBuffer = new char[recvBufferSize];
}

void NyraSerialPortSSD120AltitudeDigitizer::start()
{
   armRead();
}

void NyraSerialPortSSD120AltitudeDigitizer::onRecvData( const boost::system::error_code& error,
                                                        std::size_t bytesTransferred )
{
   if( error )
   {
      fmt::print( "ERROR: NyraSerialPortSSD120AltitudeDigitizer::onRecvData(...):\n   {:s}: {:d}\n",
                  error.category().name(), error.value() );
      return; // the chain of reads ends here
   }
   // A short read yields a shorter string; decodeMessage reads its missing fields as 0.
   std::string message( recvBuffer, std::min< std::size_t >( bytesTransferred, recvBufferSize ) );
   lockBySpinning( dataMutex );
   messageQueue.push( std::move( message ) );
   hasUnreadDataFlag.store( true, std::memory_order_release );
   dataMutex.unlock();
   start();
}

std::string NyraSerialPortSSD120AltitudeDigitizer::getLatestMessagePurgingOldData()
{
   // An empty result is indistinguishable from an empty message.
   if( !hasUnreadDataFlag.load( std::memory_order_acquire ) )
      return "";
   lockBySpinning( dataMutex );
   // back() is the newest message; it is moved out before the queue is replaced.
   std::string newest = messageQueue.empty() ? std::string() : std::move( messageQueue.back() );
   // Assigning an empty queue drops every older message at once.
   messageQueue = {};
   hasUnreadDataFlag.store( false, std::memory_order_release );
   dataMutex.unlock();
   return newest;
}

namespace
{
// The characters at [pos, pos + len) of message (as many as it has) read as a
// stream reads a float; 0 when they hold no number.
float readNumber( const std::string& message, std::size_t pos, std::size_t len )
{
   // pos past the end would make substr throw, so it returns 0 here; pos equal to size gives an
   // empty string, which fails below.
   if( pos >= message.size() )
      return 0;
   std::istringstream in( message.substr( pos, len ) );
   float value = 0;
   in >> value;
   // Leading spaces are skipped and reading stops at the first non-numeric character: " 1250"
   // gives 1250, and "12a45" gives 12.
   return in.fail() ? 0.0f : value;
}
} // namespace

void NyraSerialPortSSD120AltitudeDigitizer::decodeMessage( const std::string& message, float& altitude,
                                                           float& temperature )
{
   // With "xxxx-01250x+23..." the altitude is -1250 (sign at 4, digits 5 to 9) and the temperature
   // is 23.
   altitude = readNumber( message, 5, 5 );
   if( message.size() > 4 && message[4] == '-' )
      altitude = -altitude;
   temperature = readNumber( message, 12, 2 );
   if( message.size() > 11 && message[11] == '-' )
      temperature = -temperature;
}

} // namespace Nyra

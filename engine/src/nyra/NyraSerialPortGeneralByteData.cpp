/*
 * Collects every received byte in arrival order. Each completed read appends the contents of
 * recvBuffer to receivedBytes under dataMutex, raises hasUnreadDataFlag and arms the next read, so
 * the reads form a chain that an error ends. getNewlyReceivedData checks the flag without locking,
 * then under the lock hands the whole list to the caller and installs an empty one. Objects come
 * from New, so onCreate runs after the constructor has set the buffer sizes.
 */
#include "NyraSerialPortGeneralByteData.h"

#include <algorithm>

#include <boost/thread/mutex.hpp>
#include <fmt/core.h>

namespace Nyra
{

NyraSerialPortGeneralByteData* NyraSerialPortGeneralByteData::New()
{
   auto* r = new NyraSerialPortGeneralByteData();
   r->onCreate();
   return r;
}

NyraSerialPortGeneralByteData::NyraSerialPortGeneralByteData()
{
   recvBufferSize = 16384;
   readChunkSize = 1;
   sendBufferSize = 16384;
}

NyraSerialPortGeneralByteData::~NyraSerialPortGeneralByteData()
{
   stopIO(); // no completion may run while the byte list and the lock go
}

void NyraSerialPortGeneralByteData::onCreate()
{
   // recvBufferSize must already be set; the constructor does this before New calls onCreate.
   recvBuffer = new char[recvBufferSize];
   receivedBytes = std::make_unique< std::vector< char > >();
   sendBuffer = new char[sendBufferSize];
   dataMutex = std::make_unique< boost::mutex >();
}

void NyraSerialPortGeneralByteData::start()
{
   armRead();
}

void NyraSerialPortGeneralByteData::onRecvData( const boost::system::error_code& error, std::size_t bytesTransferred )
{
   collectReceivedBytes( "NyraSerialPortGeneralByteData", error, bytesTransferred );
}

void NyraSerialPortGeneralByteData::collectReceivedBytes( const char* className, const boost::system::error_code& error,
                                                          std::size_t bytesTransferred )
{
   if( error )
   {
      fmt::print( "ERROR: {:s}::onRecvData(...):\n   {:s}: {:d}\n", className, error.category().name(), error.value() );
      return; // the chain of reads ends here
   }
   // Clamps the count so the copy never reads past recvBuffer.
   const std::size_t n = std::min< std::size_t >( bytesTransferred, recvBufferSize );
   lockBySpinning( *dataMutex );
   receivedBytes->insert( receivedBytes->end(), recvBuffer, recvBuffer + n );
   // The flag is raised while the lock is held, so a taker that sees true also finds the bytes.
   hasUnreadDataFlag.store( true, std::memory_order_release );
   dataMutex->unlock();
   // Each completion arms exactly one further read; without this call reading would stop after the
   // first chunk.
   start();
}

std::vector< char >* NyraSerialPortGeneralByteData::getNewlyReceivedData()
{
   // Returns early without taking the lock when nothing new has arrived.
   if( !hasUnreadDataFlag.load( std::memory_order_acquire ) )
      return nullptr;
   lockBySpinning( *dataMutex );
   // release() passes ownership of the list to the caller, and the fresh list receives later
   // bytes.
   std::vector< char >* taken = receivedBytes.release();
   receivedBytes = std::make_unique< std::vector< char > >();
   hasUnreadDataFlag.store( false, std::memory_order_release );
   dataMutex->unlock();
   return taken;
}

} // namespace Nyra

#pragma once
// Serial reader that collects raw bytes: every byte the device sends is
// appended, in arrival order, to a list that the main thread takes whole with
// getNewlyReceivedData(). One byte per read, which suits low-rate links
// (1200 baud). Base of the ADS-B readers.
//
//    NyraSerialPortGeneralByteData* r = NyraSerialPortGeneralByteData::New();
//    r->open( ... );
//    ... once per frame:
//    std::unique_ptr< std::vector< char > > bytes( r->getNewlyReceivedData() );
#include <atomic>
#include <memory>
#include <vector>

#include "NyraSerialPort.h"

namespace Nyra
{

class NyraSerialPortGeneralByteData : public NyraSerialPort
{
public:
   static NyraSerialPortGeneralByteData* New();
   ~NyraSerialPortGeneralByteData() override;

   /// Allocates the receive buffer, the empty byte list, the send buffer and
   /// the data lock, in that order.
   void onCreate() override;
   void start() override;
   /// Appends the bytes of one read under the lock and arms the next read; an
   /// error prints the reader's error line once and ends reading.
   void onRecvData( const boost::system::error_code& error, std::size_t bytesTransferred ) override;

   /// The bytes received since the last call, in arrival order (caller owns
   /// the list), or null when nothing new has arrived.
   virtual std::vector< char >* getNewlyReceivedData();
   /// Whether bytes have arrived that nobody has taken; a hint read without the lock.
   bool hasUnreadData() const { return hasUnreadDataFlag.load( std::memory_order_acquire ); }

protected:
   NyraSerialPortGeneralByteData();
   /// The general reader's completion with the given class name in its error line.
   void collectReceivedBytes( const char* className, const boost::system::error_code& error,
                              std::size_t bytesTransferred );

   std::atomic< bool > hasUnreadDataFlag{ false };
   std::unique_ptr< boost::mutex > dataMutex;            ///< guards hasUnreadDataFlag and receivedBytes
   std::unique_ptr< std::vector< char > > receivedBytes; ///< received since last taken, in arrival order
};

} // namespace Nyra

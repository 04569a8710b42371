#pragma once
// Serial reader of the SSD120 altitude digitizer: cuts the byte stream into
// consecutive 17-byte messages from the first byte received (it never looks
// for a message start) and queues them for the main thread, which takes the
// newest with getLatestMessagePurgingOldData() and decodes it with
// decodeMessage().
//
// Message layout, positions from 0: 4 altitude sign ('-' negative), 5 to 9
// altitude, 11 temperature sign, 12 to 13 temperature; the numbers are read
// as a stream reads a float (0 when none); the other bytes are not used.
#include <atomic>
#include <queue>
#include <string>

#include <boost/thread/mutex.hpp>

#include "NyraSerialPort.h"

namespace Nyra
{

class NyraSerialPortSSD120AltitudeDigitizer : public NyraSerialPort
{
public:
   static constexpr uint32_t MESSAGE_LEN_BYTES = 17;

   static NyraSerialPortSSD120AltitudeDigitizer* New();
   ~NyraSerialPortSSD120AltitudeDigitizer() override;

   /// Allocates the 32-byte receive buffer; the reader has no send buffer.
   void onCreate() override;
   void start() override;
   /// Queues the message of one read under the lock and arms the next read;
   /// an error prints the reader's error line once and ends reading.
   void onRecvData( const boost::system::error_code& error, std::size_t bytesTransferred ) override;

   /// The newest message, dropping the older ones; "" when nothing new has arrived.
   std::string getLatestMessagePurgingOldData();
   /// Whether messages have arrived that nobody has taken; a hint read without the lock.
   bool hasUnreadData() const { return hasUnreadDataFlag.load( std::memory_order_acquire ); }

   /// Altitude and temperature of one message, signs applied; bytes missing
   /// from a short message read as no number (0).
   static void decodeMessage( const std::string& message, float& altitude, float& temperature );

protected:
   NyraSerialPortSSD120AltitudeDigitizer();

   std::atomic< bool > hasUnreadDataFlag{ false };
   boost::mutex dataMutex;                ///< guards hasUnreadDataFlag and messageQueue
   std::queue< std::string > messageQueue; ///< received messages, oldest first
};

} // namespace Nyra

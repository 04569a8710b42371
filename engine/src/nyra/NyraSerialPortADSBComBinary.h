#pragma once
// Serial reader of an ADS-B receiver that sends 25-byte binary frames ('#',
// lat, lng, elevation, checksum; see NyraADSBComMsg). Bytes are collected on
// the I/O thread; getLatestUnreadPacket() on the main thread scans what
// arrived, together with the unconsumed bytes of earlier calls, for frames
// whose checksum holds. At most the last MAX_PENDING_BYTES unconsumed bytes
// are kept from one call to the next.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "NyraADSBComMsg.h"
#include "NyraSerialPortGeneralByteData.h"

namespace Nyra
{

class NyraSerialPortADSBComBinary : public NyraSerialPortGeneralByteData
{
public:
   static constexpr std::size_t MAX_PENDING_BYTES = 4096;

   static NyraSerialPortADSBComBinary* New();
   ~NyraSerialPortADSBComBinary() override;

   void onRecvData( const boost::system::error_code& error, std::size_t bytesTransferred ) override;
   /// Prints "Sending '<text form>'..." and writes the binary form.
   virtual void sendADSBMsgAsync( const NyraADSBComMsg& msg );

   /// Scans the unconsumed bytes and every byte received since the last call.
   /// True when at least one valid frame was found, out then holding the last
   /// one; out is untouched otherwise. Bytes up to the end of the last frame
   /// taken are dropped; the rest (at most the last MAX_PENDING_BYTES) waits
   /// for the next call.
   bool getLatestUnreadPacket( NyraADSBComMsg& out );
   /// Decodes the frame at bytes[start]: false, printing "+", when fewer than
   /// 25 bytes remain; false when the checksum fails (counted process-wide,
   /// a notice at the 1st, 21st, 41st ... failure); true, with out set and a
   /// notice printed, otherwise.
   bool processMsg( std::vector< uint8_t >& bytes, std::size_t start, NyraADSBComMsg& out );

   /// The text-form helpers of NyraSerialPortADSBCom.
   static bool validateChecksum( const std::string& frame, NyraADSBComMsg& out );
   static void NyraSerialPortADSBComTEST( const std::string& text );

protected:
   NyraSerialPortADSBComBinary();

   std::vector< uint8_t > pendingBytes; ///< received bytes not yet consumed; main thread only
   std::array< char, NyraADSBComMsg::BINARY_MSG_LEN_BYTES > frameScratch{};
   static std::atomic< uint32_t > errorCount; ///< checksum failures of every binary reader
};

} // namespace Nyra

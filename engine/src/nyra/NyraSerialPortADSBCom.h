#pragma once
// Serial reader of an ADS-B receiver that sends text frames,
// "<lat> <lng> <elevation> <checksum>#" (see NyraADSBComMsg). Bytes are
// collected on the I/O thread; getLatestUnreadPacket() on the main thread
// decodes what arrived since the last call, keeping an unfinished frame of at
// most 40 characters for the next call.
#include <string>

#include "NyraADSBComMsg.h"
#include "NyraSerialPortGeneralByteData.h"

namespace Nyra
{

class NyraSerialPortADSBCom : public NyraSerialPortGeneralByteData
{
public:
   /// Longest unfinished frame kept from one call to the next.
   static constexpr std::size_t MAX_PARTIAL_FRAME_CHARS = 40;

   static NyraSerialPortADSBCom* New();
   ~NyraSerialPortADSBCom() override;

   void onRecvData( const boost::system::error_code& error, std::size_t bytesTransferred ) override;
   /// Prints "Sending '<text form>'..." and writes the text form.
   virtual void sendADSBMsgAsync( const NyraADSBComMsg& msg );

   /// Decodes every byte received since the last call. True when at least one
   /// frame with a valid checksum was found, out then holding the last one;
   /// out is untouched otherwise. Prints a line per valid frame.
   bool getLatestUnreadPacket( NyraADSBComMsg& out );
   /// Reads "<lat> <lng> <elevation> <checksum>" from frame; true, with out
   /// set, when the checksum equals that of the canonical text of the values.
   static bool validateChecksum( const std::string& frame, NyraADSBComMsg& out );
   /// Prints the '#'-separated pieces of text and how each matches the frame pattern.
   static void NyraSerialPortADSBComTEST( const std::string& text );

protected:
   NyraSerialPortADSBCom();

   std::string partialText; ///< unfinished tail of the text stream; main thread only
};

} // namespace Nyra

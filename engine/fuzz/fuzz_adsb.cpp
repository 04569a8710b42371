// The device readers' decoding on arbitrary bytes, injected as completed reads
// would deliver them: the ADS-B text and binary readers and the SSD120 reader
// with its message decoding. The first byte sets how the rest is cut into
// batches between two polls, so frames split across batches are covered.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "NyraSerialPortADSBCom.h"
#include "NyraSerialPortADSBComBinary.h"
#include "NyraSerialPortSSD120AltitudeDigitizer.h"

using namespace Nyra;

namespace
{

// A reader that is never opened: bytes go in as completed reads of at most
// readChunkSize bytes (no further read is armed while the port is closed).
template< typename Reader >
class Injected : public Reader
{
public:
   Injected() { this->onCreate(); }
   void inject( std::string_view data )
   {
      while( !data.empty() )
      {
         const size_t n = std::min< size_t >( data.size(), this->readChunkSize );
         std::memcpy( this->recvBuffer, data.data(), n );
         this->onRecvData( boost::system::error_code(), n );
         data.remove_prefix( n );
      }
   }
   size_t pendingBinaryBytes() const { return this->pendingBytes.size(); }
   size_t partialTextChars() const { return this->partialText.size(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput( const uint8_t* data, size_t size )
{
   static FILE* quiet = std::freopen( "/dev/null", "w", stdout ); // the readers print a line per frame
   (void)quiet;
   if( size == 0 )
      return 0;
   const size_t batch = 1 + data[0] % 64;
   const std::string_view bytes( reinterpret_cast< const char* >( data + 1 ), size - 1 );

   Injected< NyraSerialPortADSBCom > text;
   Injected< NyraSerialPortADSBComBinary > binary;
   Injected< NyraSerialPortSSD120AltitudeDigitizer > ssd120;
   for( size_t at = 0; at < bytes.size(); at += batch )
   {
      const std::string_view piece = bytes.substr( at, batch );
      text.inject( piece );
      binary.inject( piece );
      ssd120.inject( piece );

      NyraADSBComMsg out;
      if( text.getLatestUnreadPacket( out ) )
      {
         // A frame taken is valid, and its canonical text is one as well.
         NyraADSBComMsg again;
         if( !NyraSerialPortADSBCom::validateChecksum( out.toString(), again ) )
            std::abort();
      }
      if( text.partialTextChars() > NyraSerialPortADSBCom::MAX_PARTIAL_FRAME_CHARS )
         std::abort();
      binary.getLatestUnreadPacket( out );
      if( binary.pendingBinaryBytes() > NyraSerialPortADSBComBinary::MAX_PENDING_BYTES )
         std::abort();

      const std::string message = ssd120.getLatestMessagePurgingOldData();
      if( message.size() > NyraSerialPortSSD120AltitudeDigitizer::MESSAGE_LEN_BYTES )
         std::abort();
      float altitude = 0, temperature = 0;
      NyraSerialPortSSD120AltitudeDigitizer::decodeMessage( message, altitude, temperature );
   }
   NyraSerialPortADSBCom::NyraSerialPortADSBComTEST( std::string( bytes.substr( 0, 256 ) ) );
   return 0;
}

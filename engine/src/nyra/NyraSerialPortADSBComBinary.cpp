/*
 * Collects binary ADS-B frames from a serial port and decodes them. Bytes arrive through the base
 * class's byte collection, and each read is tagged with this class's name in error lines.
 * getLatestUnreadPacket joins the bytes left over from earlier calls with the newly taken list. It
 * scans that list for '#' bytes and lets processMsg try to decode a frame at each one. processMsg
 * copies a frame's worth of bytes into frameScratch and accepts the frame only when the decoded
 * checksum matches the recomputed one. Sending turns a message into its big-endian binary form.
 */
#include "NyraSerialPortADSBComBinary.h"

#include <algorithm>
#include <memory>

#include <fmt/core.h>

#include "NyraSerialPortADSBCom.h"

namespace Nyra
{

// Shared by every instance; relaxed ordering is enough because the count only paces the failure
// notices.
std::atomic< uint32_t > NyraSerialPortADSBComBinary::errorCount{ 0 };

NyraSerialPortADSBComBinary* NyraSerialPortADSBComBinary::New()
{
   auto* r = new NyraSerialPortADSBComBinary();
   // The sizes set in the constructor must already be in place, because onCreate allocates the
   // buffers with them.
   r->onCreate();
   return r;
}

NyraSerialPortADSBComBinary::NyraSerialPortADSBComBinary()
{
   recvBufferSize = 16384;
   // One byte per read, as in the general reader.
   readChunkSize = 1;
   sendBufferSize = 16384;
}

NyraSerialPortADSBComBinary::~NyraSerialPortADSBComBinary()
{
   stopIO();
}

void NyraSerialPortADSBComBinary::onRecvData( const boost::system::error_code& error, std::size_t bytesTransferred )
{
   collectReceivedBytes( "NyraSerialPortADSBComBinary", error, bytesTransferred );
}

void NyraSerialPortADSBComBinary::sendADSBMsgAsync( const NyraADSBComMsg& msg )
{
   fmt::print( "Sending '{:s}'...\n", msg.toString() );
   // The unique_ptr takes the returned array and frees it with delete[] when the function ends.
   std::unique_ptr< char[] > frame( msg.toBinaryArrayBigEndian() );
   sendDataAsync( frame.get(), NyraADSBComMsg::BINARY_MSG_LEN_BYTES ); // copies the bytes
}

bool NyraSerialPortADSBComBinary::getLatestUnreadPacket( NyraADSBComMsg& out )
{
   if( !hasUnreadData() )
      return false;
   // This can still be null if the flag was cleared between the check and the take.
   std::unique_ptr< std::vector< char > > bytes( getNewlyReceivedData() );
   if( !bytes )
      return false;
   std::vector< uint8_t > list = std::move( pendingBytes );
   // A moved-from vector is only valid-but-unspecified, so clear() puts it into a known empty
   // state.
   pendingBytes.clear();
   // Older bytes go first, so a frame split across two calls is joined again.
   list.insert( list.end(), bytes->begin(), bytes->end() );

   // Everything before a frame taken is dropped; the scan goes on after it.
   bool found = false;
   std::size_t consumed = 0;
   for( std::size_t i = 0; i < list.size(); )
   {
      // A '#' that fails to decode only advances the scan by one, so a '#' inside a rejected
      // frame's payload gets its own try. For example, with 30 bytes and a valid frame at 3,
      // consumed becomes 3 + BINARY_MSG_LEN_BYTES.
      if( list[i] == '#' && processMsg( list, i, out ) )
      {
         found = true;
         consumed = i = i + NyraADSBComMsg::BINARY_MSG_LEN_BYTES;
      }
      else
         ++i;
   }
   // Keeps the tail after the last frame, but never more than MAX_PENDING_BYTES. With 5000 bytes
   // and no frame, keepFrom is 904, and the last 4096 bytes are kept.
   const std::size_t keepFrom = std::max( consumed, list.size() > MAX_PENDING_BYTES ? list.size() - MAX_PENDING_BYTES : 0 );
   pendingBytes.assign( list.begin() + static_cast< std::ptrdiff_t >( keepFrom ), list.end() );
   return found;
}

bool NyraSerialPortADSBComBinary::processMsg( std::vector< uint8_t >& bytes, std::size_t start, NyraADSBComMsg& out )
{
   // Guards the unsigned subtraction when start lies past the end.
   const std::size_t available = start < bytes.size() ? bytes.size() - start : 0;
   if( available < NyraADSBComMsg::BINARY_MSG_LEN_BYTES )
   {
      fmt::print( "+" );
      return false;
   }
   // This cannot overrun, because frameScratch has BINARY_MSG_LEN_BYTES elements and the check
   // above ensures that many remain.
   std::copy_n( bytes.begin() + static_cast< std::ptrdiff_t >( start ), frameScratch.size(), frameScratch.begin() );
   unsigned int checksum = 0;
   const NyraADSBComMsg msg = NyraADSBComMsg::fromBinaryArrayBigEndian( frameScratch.data(), &checksum );
   if( msg.computeChecksum() == checksum )
   {
      out = msg;
      fmt::print( "Got new validated binary message...\n" );
      return true;
   }
   if( errorCount.fetch_add( 1, std::memory_order_relaxed ) % 20 == 0 )
      fmt::print( "FAILED Checksum verification...\n" );
   return false;
}

bool NyraSerialPortADSBComBinary::validateChecksum( const std::string& frame, NyraADSBComMsg& out )
{
   return NyraSerialPortADSBCom::validateChecksum( frame, out );
}

void NyraSerialPortADSBComBinary::NyraSerialPortADSBComTEST( const std::string& text )
{
   NyraSerialPortADSBCom::NyraSerialPortADSBComTEST( text );
}

} // namespace Nyra

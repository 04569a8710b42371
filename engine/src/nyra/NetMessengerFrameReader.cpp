#include "NetMessengerFrameReader.h"

#include <algorithm>

#include "ManagerSerializableNetMsgMap.h"
#include "NetMessengerStreamBuffer.h"

namespace Nyra
{

bool NetMessengerFrameReader::readHeader( const char* p, uint32_t& id, uint32_t& len )
{
   char header[HEADER_LEN_BYTES];
   std::copy( p, p + HEADER_LEN_BYTES, header );
   NetMessengerStreamBuffer hs( header, HEADER_LEN_BYTES, false );
   hs >> id >> len;
   if( ManagerSerializableNetMsgMap::isValidHeader( id ) && len <= MAX_PAYLOAD_LEN_BYTES )
      return true;
   corrupt = true;
   badId = id;
   badLen = len;
   pending.clear();
   pending.shrink_to_fit();
   return false;
}

bool NetMessengerFrameReader::feed( const char* data, size_t len, const FrameHandler& onFrame )
{
   if( corrupt )
      return false;
   const auto take = [&]( size_t upTo ) {
      const size_t n = std::min( upTo, len );
      pending.insert( pending.end(), data, data + n );
      data += n;
      len -= n;
   };
   // Complete the frame begun in earlier chunks.
   while( !pending.empty() && len > 0 )
   {
      if( pending.size() < HEADER_LEN_BYTES )
      {
         take( HEADER_LEN_BYTES - pending.size() );
         if( pending.size() < HEADER_LEN_BYTES )
            return true;
         if( !readHeader( pending.data(), pendingId, pendingLen ) )
            return false;
      }
      const size_t frameLen = HEADER_LEN_BYTES + size_t{ pendingLen };
      take( frameLen - pending.size() );
      if( pending.size() < frameLen )
         return true;
      onFrame( pendingId, pending.data() + HEADER_LEN_BYTES, pendingLen );
      pending.clear();
   }
   // Whole frames straight from the chunk.
   while( len >= HEADER_LEN_BYTES )
   {
      if( !readHeader( data, pendingId, pendingLen ) )
         return false;
      const size_t frameLen = HEADER_LEN_BYTES + size_t{ pendingLen };
      if( len < frameLen )
         break;
      onFrame( pendingId, data + HEADER_LEN_BYTES, pendingLen );
      data += frameLen;
      len -= frameLen;
   }
   take( len ); // the start of the next frame
   return true;
}

} // namespace Nyra

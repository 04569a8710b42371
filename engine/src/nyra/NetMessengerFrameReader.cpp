#include "NetMessengerFrameReader.h"

#include <algorithm>
#include <cstring>

#include "ManagerSerializableNetMsgMap.h"
#include "NyraUtil_net.h"

namespace Nyra
{

bool NetMessengerFrameReader::readHeader( const char* p, uint32_t& id, uint32_t& len )
{
   std::memcpy( &id, p, 4 );
   std::memcpy( &len, p + 4, 4 );
   id = big_to_native( id );
   len = big_to_native( len );
   if( ManagerSerializableNetMsgMap::isValidHeader( id ) && len <= MAX_PAYLOAD_LEN_BYTES )
      return true;
   corrupt = true;
   badId = id;
   badLen = len;
   release();
   return false;
}

void NetMessengerFrameReader::release()
{
   buf.reset();
   cap = head = tail = 0;
}

void NetMessengerFrameReader::reset()
{
   release();
   corrupt = false;
   badId = badLen = 0;
}

std::span< char > NetMessengerFrameReader::prepare( size_t minBytes )
{
   // The frame begun keeps its place at the front, so that it can be read on in place.
   if( head > 0 )
   {
      std::memmove( buf.get(), buf.get() + head, tail - head );
      tail -= head;
      head = 0;
   }
   if( cap - tail < minBytes )
   {
      // Doubling keeps the copies of a long frame linear in its length.
      const size_t newCap = std::max( tail + minBytes, 2 * cap );
      auto grown = std::make_unique_for_overwrite< char[] >( newCap );
      if( tail > 0 )
         std::memcpy( grown.get(), buf.get(), tail );
      buf = std::move( grown );
      cap = newCap;
   }
   return { buf.get() + tail, cap - tail };
}

bool NetMessengerFrameReader::commit( size_t n, const FrameHandler& onFrame )
{
   if( corrupt )
      return false;
   tail += std::min( n, cap - tail );
   while( tail - head >= HEADER_LEN_BYTES )
   {
      uint32_t id = 0, len = 0;
      if( !readHeader( buf.get() + head, id, len ) )
         return false;
      const size_t frameLen = HEADER_LEN_BYTES + size_t{ len };
      if( tail - head < frameLen )
         break;
      onFrame( id, buf.get() + head + HEADER_LEN_BYTES, len );
      head += frameLen;
   }
   if( head == tail )
      head = tail = 0;
   return true;
}

size_t NetMessengerFrameReader::pendingFrameBytes() const
{
   if( tail - head < HEADER_LEN_BYTES )
      return 0;
   uint32_t len = 0; // commit() checked this header
   std::memcpy( &len, buf.get() + head + 4, 4 );
   return HEADER_LEN_BYTES + size_t{ big_to_native( len ) };
}

bool NetMessengerFrameReader::feed( const char* data, size_t len, const FrameHandler& onFrame )
{
   if( corrupt )
      return false;
   if( len > 0 )
      std::memcpy( prepare( len ).data(), data, len );
   return commit( len, onFrame );
}

} // namespace Nyra

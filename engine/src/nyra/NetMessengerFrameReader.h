#pragma once
// NetMessengerFrameReader: splits a TCP byte stream, arriving in chunks of
// any size, into message frames (u32 id, u32 payload length, payload; big-
// endian). A frame whose id has no registered kind, or whose payload length
// exceeds MAX_PAYLOAD_LEN_BYTES, is an invalid header: the connection is
// corrupt from there on, so reading stops and nothing more is decoded (and
// nothing is allocated for the announced payload).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Nyra
{

class NetMessengerFrameReader
{
public:
   static constexpr uint32_t HEADER_LEN_BYTES = 8;
   static constexpr uint32_t MAX_PAYLOAD_LEN_BYTES = 64u * 1024u * 1024u;

   // Called for each complete frame, in order; the payload bytes are valid
   // only during the call.
   using FrameHandler = std::function< void( uint32_t id, const char* payload, uint32_t payloadLen ) >;

   // Appends the bytes and hands over every frame they complete. False at the
   // first invalid header (its id and length are then in invalidId /
   // invalidLen); every later call returns false at once.
   bool feed( const char* data, size_t len, const FrameHandler& onFrame );

   bool isCorrupt() const { return corrupt; }
   uint32_t invalidId() const { return badId; }
   uint32_t invalidLen() const { return badLen; }
   // Bytes held for a frame not yet complete.
   size_t pendingBytes() const { return pending.size(); }

private:
   // Reads the header at p; false when it is invalid.
   bool readHeader( const char* p, uint32_t& id, uint32_t& len );

   std::vector< char > pending; ///< start of an incomplete frame
   uint32_t pendingId = 0;      ///< its id and payload length, once its header is complete
   uint32_t pendingLen = 0;
   bool corrupt = false;
   uint32_t badId = 0;
   uint32_t badLen = 0;
};

} // namespace Nyra

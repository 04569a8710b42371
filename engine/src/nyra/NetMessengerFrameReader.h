#pragma once
// NetMessengerFrameReader: splits a TCP byte stream, arriving in chunks of
// any size, into message frames (u32 id, u32 payload length, payload; big-
// endian). It owns the buffer the chunks are read into, so complete frames
// are handed over in place, without a copy:
//
//    auto room = reader.prepare( 64 * 1024 );        // read up to room.size() bytes into it
//    size_t n = ::recv( fd, room.data(), room.size(), 0 );
//    reader.commit( n, onFrame );                    // onFrame( id, payload, payloadLen ) per frame
//
// feed() does the same for bytes that are already somewhere else.
//
// A frame whose id has no registered kind, or whose payload length exceeds
// MAX_PAYLOAD_LEN_BYTES, is an invalid header: the connection is corrupt from
// there on, so nothing more is decoded (and nothing is allocated for the
// announced payload). The buffer grows with the bytes of a long frame as they
// arrive, not when its header announces it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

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

   // Room of at least minBytes behind the bytes held, for the next read.
   std::span< char > prepare( size_t minBytes );
   // n bytes were read into the room of prepare(): hands over every frame
   // they complete. False at the first invalid header (its id and length are
   // then in invalidId / invalidLen); every later call returns false at once.
   bool commit( size_t n, const FrameHandler& onFrame );
   // Copies the bytes in and commits them.
   bool feed( const char* data, size_t len, const FrameHandler& onFrame );
   // Forgets the bytes held and the verdict (a new connection).
   void reset();

   bool isCorrupt() const { return corrupt; }
   uint32_t invalidId() const { return badId; }
   uint32_t invalidLen() const { return badLen; }
   // Bytes held for a frame not yet complete.
   size_t pendingBytes() const { return tail - head; }
   // The whole size (header and payload) of the frame not yet complete, once
   // its header is held; 0 before.
   size_t pendingFrameBytes() const;

private:
   // Reads the header at p; false (the reader turns corrupt) when it is invalid.
   bool readHeader( const char* p, uint32_t& id, uint32_t& len );
   void release();

   std::unique_ptr< char[] > buf;
   size_t cap = 0;  ///< capacity of buf
   size_t head = 0; ///< start of the first frame not yet handed over
   size_t tail = 0; ///< end of the bytes read
   bool corrupt = false;
   uint32_t badId = 0;
   uint32_t badLen = 0;
};

} // namespace Nyra

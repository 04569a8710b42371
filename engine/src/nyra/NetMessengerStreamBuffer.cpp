/*
 * Implements a binary stream over one char buffer with a cursor (currOffset) and a running length
 * (currBufLen) that both writes and reads advance. Each write goes through makeRoomToWrite, which
 * finds room at the cursor, grows an owned buffer through resizeBuffer, or sets the sticky
 * overflow flag. Each read first tests fits and on failure calls failRead, which sets the sticky
 * end-of-data flag. Numbers pass through WireBits, the unsigned integer of their size, so endian
 * conversion works on integers only. Freeing follows deleteInternalBufferOnDestruction, which the
 * move operations hand over and shallow_copy duplicates.
 */
#include "NetMessengerStreamBuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include <fmt/core.h>

#include "NyraUtil_net.h"
#include "NyraUtil_string.h"

namespace Nyra
{

namespace
{

constexpr const char* fullMsgT = "NetMessengerStreamBuffer::operator<< ( T val )... Buffer is full... Cannot insert into "
                                 "stream...\n";
constexpr const char* fullMsgUChar = "NetMessengerStreamBuffer::operator<< ( unsigned char& val )... Buffer is full... "
                                     "Cannot insert into stream...\n";
constexpr const char* fullMsgCString = "NetMessengerStreamBuffer::operator<< ( char* cString )... Buffer is full... "
                                       "Cannot insert into stream...\n";
constexpr const char* fullMsgBytes = "NetMessengerStreamBuffer::insertBytes( uint8_t* ptr, unsigned int lenBytes )... "
                                     "Buffer is full... Cannot insert into stream...\n";
constexpr const char* emptyMsgT = "NetMessengerStreamBuffer::operator>> ( T& val )... Buffer is empty... Cannot extract "
                                  "from stream...\n";
constexpr const char* emptyMsgUChar = "NetMessengerStreamBuffer::operator>> ( unsigned char& c )... Buffer is empty... "
                                      "Cannot extract from stream...\n";
constexpr const char* emptyMsgString = "NetMessengerStreamBuffer::operator>> ( std::string& s )... Buffer is empty... "
                                       "Cannot extract from stream...\n";
constexpr const char* emptyMsgBytes = "NetMessengerStreamBuffer::extractBytes( uint8_t* data, unsigned int lenBytes )... "
                                      "Buffer is empty... Cannot extract from stream...\n";

// Capacities are uint32_t, so growth stops at 4 GiB - 1, an odd size rather than a power of two.
constexpr uint64_t maxCapacityBytes = UINT32_MAX;

// The unsigned integer of T's size, through which T travels.
template< typename T >
using WireBits = std::conditional_t< sizeof( T ) == 8, uint64_t,
                                     std::conditional_t< sizeof( T ) == 4, uint32_t, uint16_t > >;

} // namespace

// ======================================================================================
// Construction and lifetime
// ======================================================================================

NetMessengerStreamBuffer::NetMessengerStreamBuffer( bool deleteInternalBufferOnDestruction,
                                                    uint32_t initialCapacityBytes )
    : ownsBuffer( true ), bufPtr( new char[initialCapacityBytes] ), bufLen( initialCapacityBytes ),
      deleteInternalBufferOnDestruction( deleteInternalBufferOnDestruction )
{
}

// ownsBuffer false means this buffer never grows, even when the stream is set to free it.
NetMessengerStreamBuffer::NetMessengerStreamBuffer( char* bufPtr, uint32_t maxBufLenBytes,
                                                    bool deleteInternalBufferOnDestruction )
    : ownsBuffer( false ), bufPtr( bufPtr ), bufLen( maxBufLenBytes ),
      deleteInternalBufferOnDestruction( deleteInternalBufferOnDestruction )
{
}

// Nulling the source's pointer and clearing its deletion flag means only the new stream frees the
// buffer.
NetMessengerStreamBuffer::NetMessengerStreamBuffer( NetMessengerStreamBuffer&& toMove ) noexcept
    : ownsBuffer( toMove.ownsBuffer ), bufPtr( std::exchange( toMove.bufPtr, nullptr ) ),
      bufLen( std::exchange( toMove.bufLen, 0 ) ),
      deleteInternalBufferOnDestruction( std::exchange( toMove.deleteInternalBufferOnDestruction, false ) ),
      currOffset( std::exchange( toMove.currOffset, 0 ) ), currBufLen( std::exchange( toMove.currBufLen, 0 ) ),
      reachedEndOfData( toMove.reachedEndOfData ),
      filledBufferNotOwnedByThisStream( toMove.filledBufferNotOwnedByThisStream ),
      EnableHostNetworkEndianAutoConversion( toMove.EnableHostNetworkEndianAutoConversion ),
      ShowWarnings( toMove.ShowWarnings )
{
}

NetMessengerStreamBuffer& NetMessengerStreamBuffer::operator=( NetMessengerStreamBuffer&& toMove ) noexcept
{
   // Self-move must return early: freeing first would delete the buffer about to be taken.
   if( this == &toMove )
      return *this;
   // The old buffer is freed under the same rule as in the destructor, before its pointer is
   // overwritten.
   if( deleteInternalBufferOnDestruction )
      freeInternalBufferNow();
   ownsBuffer = toMove.ownsBuffer;
   bufPtr = std::exchange( toMove.bufPtr, nullptr );
   bufLen = std::exchange( toMove.bufLen, 0 );
   deleteInternalBufferOnDestruction = std::exchange( toMove.deleteInternalBufferOnDestruction, false );
   currOffset = std::exchange( toMove.currOffset, 0 );
   currBufLen = std::exchange( toMove.currBufLen, 0 );
   reachedEndOfData = toMove.reachedEndOfData;
   filledBufferNotOwnedByThisStream = toMove.filledBufferNotOwnedByThisStream;
   EnableHostNetworkEndianAutoConversion = toMove.EnableHostNetworkEndianAutoConversion;
   ShowWarnings = toMove.ShowWarnings;
   return *this;
}

NetMessengerStreamBuffer::~NetMessengerStreamBuffer()
{
   if( deleteInternalBufferOnDestruction )
      freeInternalBufferNow();
}

void NetMessengerStreamBuffer::freeInternalBufferNow()
{
   delete[] bufPtr;
   // Nulling the pointer makes a later call, or the destructor, delete null, which does nothing.
   bufPtr = nullptr;
}

// ======================================================================================
// Room, growth and the raw copies
// ======================================================================================

bool NetMessengerStreamBuffer::makeRoomToWrite( uint64_t lenBytes, const char* fullMessage )
{
   // Example: capacity 16, cursor 12, four bytes: 12 + 4 <= 16, so the cursor stays and the write
   // goes there.
   if( fits( lenBytes ) )
      return true;
   if( ownsBuffer )
   {
      // Growth leaves the cursor at the end of the data, so room is made
      // there; a cursor sought beyond the data returns to its end without
      // growth when the bytes fit there.
      if( uint64_t{ currBufLen } + lenBytes <= bufLen )
      {
         // Example: data length 10, capacity 16, cursor sought to 20, four bytes: 10 + 4 <= 16, so
         // the write lands at offset 10 without growth.
         currOffset = currBufLen;
         return true;
      }
      // fits is tested again because growth moves the cursor to the end of the data and the
      // capacity may be clamped to 4 GiB - 1.
      if( resizeBuffer( uint64_t{ currBufLen } + lenBytes ) && fits( lenBytes ) )
         return true;
   }
   else if( ShowWarnings )
      fmt::print( "{:s}", fullMessage );
   // Reached by a wrapped buffer without room or by failed growth; the cursor and length stay as
   // they were.
   filledBufferNotOwnedByThisStream = true;
   return false;
}

bool NetMessengerStreamBuffer::resizeBuffer( uint64_t minCapacityBytes )
{
   if( !ownsBuffer )
   {
      fmt::print( "Cannot resize buffer, internal buffer is not owned by this instance, it was passed in as a "
                  "constructor param...\n" );
      return false;
   }
   if( minCapacityBytes > maxCapacityBytes )
   {
      fmt::print( "ERROR: {:s}: a stream cannot grow to {:d} bytes (at most 4 GiB - 1); nothing written...\n",
                  NYRA_FILE_LINE_STR, minCapacityBytes );
      return false;
   }
   // Doubling starts from the capacity, or from 1 when it is 0. Example: capacity 16384, data
   // 16380, eight more bytes: the minimum 16388 is passed by the first doubling, 32768.
   uint64_t newCapacity = std::max< uint64_t >( bufLen, 1 ) * 2;
   while( newCapacity < minCapacityBytes )
      newCapacity *= 2;
   newCapacity = std::min( newCapacity, maxCapacityBytes );

   // nothrow new turns an allocation failure into a false return instead of an exception, leaving
   // the old buffer intact.
   char* grown = new( std::nothrow ) char[newCapacity];
   if( grown == nullptr )
   {
      fmt::print( "ERROR: {:s}: out of memory growing a stream to {:d} bytes; nothing written...\n",
                  NYRA_FILE_LINE_STR, newCapacity );
      return false;
   }
   if( bufLen > 0 )
      std::memcpy( grown, bufPtr, bufLen );
   delete[] bufPtr;
   bufPtr = grown;
   bufLen = static_cast< uint32_t >( newCapacity );
   // makeRoomToWrite re-tests fits from this cursor, the end of the data.
   currOffset = currBufLen;
   return true;
}

// Callers check room first. memcpy is skipped for zero bytes, where bufPtr may be null.
void NetMessengerStreamBuffer::storeBytes( const void* data, uint32_t lenBytes )
{
   if( lenBytes > 0 )
      std::memcpy( bufPtr + currOffset, data, lenBytes );
   currOffset += lenBytes;
   currBufLen += lenBytes;
}

// A read adds to currBufLen too, since the length counts bytes read as well as written.
void NetMessengerStreamBuffer::loadBytes( void* data, uint32_t lenBytes )
{
   if( lenBytes > 0 )
      std::memcpy( data, bufPtr + currOffset, lenBytes );
   currOffset += lenBytes;
   currBufLen += lenBytes;
}

void NetMessengerStreamBuffer::failRead( const char* emptyMessage )
{
   // The flag stays until clearFlags or a reset, so a chain of reads can be checked once with
   // isGood.
   reachedEndOfData = true;
   if( ShowWarnings )
      fmt::print( "{:s}", emptyMessage );
}

// ======================================================================================
// Writing
// ======================================================================================

template< typename T >
NetMessengerStreamBuffer& NetMessengerStreamBuffer::insert_from_T( T val )
{
   // One-byte types are excluded, since WireBits would map them to the two-byte uint16_t.
   static_assert( sizeof( T ) >= 2, "one-byte values go through operator<<( unsigned char )" );
   if( !makeRoomToWrite( sizeof( T ), fullMsgT ) )
      return *this;
   // Example: 1.0f becomes the integer 0x3F800000, stored as 3F 80 00 00 after native_to_big.
   auto bits = std::bit_cast< WireBits< T > >( val );
   if( EnableHostNetworkEndianAutoConversion )
      bits = native_to_big( bits );
   storeBytes( &bits, sizeof( T ) );
   return *this;
}

// The template is defined only in this unit, so each type the header's operators use is
// instantiated here.
template NetMessengerStreamBuffer& NetMessengerStreamBuffer::insert_from_T( uint64_t );
template NetMessengerStreamBuffer& NetMessengerStreamBuffer::insert_from_T( int64_t );
template NetMessengerStreamBuffer& NetMessengerStreamBuffer::insert_from_T( uint32_t );
template NetMessengerStreamBuffer& NetMessengerStreamBuffer::insert_from_T( int32_t );
template NetMessengerStreamBuffer& NetMessengerStreamBuffer::insert_from_T( uint16_t );
template NetMessengerStreamBuffer& NetMessengerStreamBuffer::insert_from_T( int16_t );
template NetMessengerStreamBuffer& NetMessengerStreamBuffer::insert_from_T( float );
template NetMessengerStreamBuffer& NetMessengerStreamBuffer::insert_from_T( double );

NetMessengerStreamBuffer& NetMessengerStreamBuffer::operator<<( unsigned char val )
{
   if( makeRoomToWrite( 1, fullMsgUChar ) )
      storeBytes( &val, 1 );
   return *this;
}

NetMessengerStreamBuffer& NetMessengerStreamBuffer::operator<<( bool val )
{
   return operator<<( static_cast< unsigned char >( val ? 1 : 0 ) );
}

NetMessengerStreamBuffer& NetMessengerStreamBuffer::operator<<( const char* cString )
{
   // A null pointer is written as the empty string, which is one NUL byte.
   const char* text = cString ? cString : "";
   const uint64_t lenWithNul = std::strlen( text ) + 1;
   // An owned stream grows for the whole string; a wrapped one with room writes it whole.
   if( ownsBuffer || fits( lenWithNul ) )
   {
      if( makeRoomToWrite( lenWithNul, fullMsgCString ) )
         storeBytes( text, static_cast< uint32_t >( lenWithNul ) );
      return *this;
   }
   // A full wrapped buffer keeps the bytes that fit.
   const uint32_t room = currOffset < bufLen ? bufLen - currOffset : 0;
   storeBytes( text, room );
   // The cursor now stands at or past the capacity, so this one-byte request always fails, setting
   // the overflow flag and printing the warning.
   makeRoomToWrite( 1, fullMsgCString );
   return *this;
}

NetMessengerStreamBuffer& NetMessengerStreamBuffer::insertBytes( const uint8_t* data, uint32_t lenBytes )
{
   if( makeRoomToWrite( lenBytes, fullMsgBytes ) )
      storeBytes( data, lenBytes );
   return *this;
}

// ======================================================================================
// Reading
// ======================================================================================

template< typename T >
NetMessengerStreamBuffer& NetMessengerStreamBuffer::extract_into_T( T& val )
{
   static_assert( sizeof( T ) >= 2, "one-byte values go through operator>>( unsigned char& )" );
   // A failed read changes neither val, the cursor nor the length.
   if( !fits( sizeof( T ) ) )
   {
      failRead( emptyMsgT );
      return *this;
   }
   WireBits< T > bits;
   loadBytes( &bits, sizeof( T ) );
   if( EnableHostNetworkEndianAutoConversion )
      bits = big_to_native( bits );
   val = std::bit_cast< T >( bits );
   return *this;
}

template NetMessengerStreamBuffer& NetMessengerStreamBuffer::extract_into_T( uint64_t& );
template NetMessengerStreamBuffer& NetMessengerStreamBuffer::extract_into_T( int64_t& );
template NetMessengerStreamBuffer& NetMessengerStreamBuffer::extract_into_T( uint32_t& );
template NetMessengerStreamBuffer& NetMessengerStreamBuffer::extract_into_T( int32_t& );
template NetMessengerStreamBuffer& NetMessengerStreamBuffer::extract_into_T( uint16_t& );
template NetMessengerStreamBuffer& NetMessengerStreamBuffer::extract_into_T( int16_t& );
template NetMessengerStreamBuffer& NetMessengerStreamBuffer::extract_into_T( float& );
template NetMessengerStreamBuffer& NetMessengerStreamBuffer::extract_into_T( double& );

NetMessengerStreamBuffer& NetMessengerStreamBuffer::operator>>( unsigned char& c )
{
   if( fits( 1 ) )
      loadBytes( &c, 1 );
   else
      failRead( emptyMsgUChar );
   return *this;
}

NetMessengerStreamBuffer& NetMessengerStreamBuffer::operator>>( bool& b )
{
   // Starts at 0, so a failed byte read yields false.
   unsigned char c = 0;
   operator>>( c );
   b = c != 0;
   return *this;
}

NetMessengerStreamBuffer& NetMessengerStreamBuffer::operator>>( std::string& s )
{
   if( !fits( 1 ) )
   {
      failRead( emptyMsgString );
      return *this;
   }
   const char* start = bufPtr + currOffset;
   // fits(1) ensures currOffset < bufLen, so room is at least 1 and the subtraction cannot wrap.
   const uint32_t room = bufLen - currOffset;
   // The terminator is searched for in the whole remaining capacity, not only within the data
   // length.
   const void* nul = std::memchr( start, '\0', room );
   if( nul == nullptr )
   {
      // No terminator inside the capacity: take what is there and stop at its end.
      s.assign( start, room );
      // The cursor ends exactly at the capacity, so later reads fail too.
      currOffset += room;
      currBufLen += room;
      failRead( emptyMsgString );
      return *this;
   }
   const uint32_t len = static_cast< uint32_t >( static_cast< const char* >( nul ) - start );
   s.assign( start, len );
   // Example: cursor 4, bytes 'a' 'b' NUL at offsets 4 to 6: len 2, s is "ab", and the cursor
   // moves to 7, past the NUL.
   currOffset += len + 1;
   currBufLen += len + 1;
   return *this;
}

NetMessengerStreamBuffer& NetMessengerStreamBuffer::extractBytes( uint8_t* data, uint32_t lenBytes )
{
   if( fits( lenBytes ) )
      loadBytes( data, lenBytes );
   else
      failRead( emptyMsgBytes );
   return *this;
}

// ======================================================================================
// Cursor, length and flags
// ======================================================================================

void NetMessengerStreamBuffer::updatePayloadLengthInHeader()
{
   // The length is saved because the four-byte write below adds 4 to currBufLen. Example: a
   // 20-byte frame gets payload length 12 at offset 4, then the length and cursor return to 20.
   const uint32_t len = currBufLen;
   seekToOffset( 4 );
   *this << static_cast< uint32_t >( len - 8 );
   currBufLen = len;
   currOffset = len;
}

bool NetMessengerStreamBuffer::clearFlags()
{
   reachedEndOfData = false;
   filledBufferNotOwnedByThisStream = false;
   return true;
}

bool NetMessengerStreamBuffer::resetToDefaultStateWhilePreservingAllocatedMemory()
{
   // Only the cursor and length go back to 0; the bytes stay in the buffer.
   currOffset = 0;
   currBufLen = 0;
   return clearFlags();
}

std::span< const char > NetMessengerStreamBuffer::getBuffer_as_span() const
{
   if( bufPtr == nullptr )
      return {};
   // currBufLen can pass the capacity when a stream is both written and read, so the span is
   // clamped to bytes that exist.
   return { bufPtr, std::min( currBufLen, bufLen ) };
}

char* NetMessengerStreamBuffer::getCurrentBufferLocation()
{
   if( bufPtr == nullptr )
      return nullptr;
   // A cursor sought past the capacity is clamped to its end.
   return bufPtr + std::min( currOffset, bufLen );
}

bool NetMessengerStreamBuffer::extractedAllData() const
{
   // True after a failed read or with the cursor at or past the capacity, whatever the data
   // length.
   return reachedEndOfData || currOffset >= bufLen;
}

// ======================================================================================
// Whole-stream operations
// ======================================================================================

bool NetMessengerStreamBuffer::operator==( const NetMessengerStreamBuffer& other ) const
{
   // The unclamped lengths must match first; the clamped ones then decide how many bytes memcmp
   // compares.
   if( getBufferLen() != other.getBufferLen() )
      return false;
   // A length counting reads may pass a capacity: only bytes that exist are compared.
   const uint32_t mine = std::min( currBufLen, bufLen );
   const uint32_t theirs = std::min( other.currBufLen, other.bufLen );
   if( mine != theirs )
      return false;
   // With mine == 0, memcmp is skipped on buffers that may be null.
   return mine == 0 || std::memcmp( bufPtr, other.bufPtr, mine ) == 0;
}

std::string NetMessengerStreamBuffer::toString() const
{
   std::string s = fmt::format( "Buffer Data, one byte at a time... (max buf len: {:d}, cur buf len: {:d},)\n"
                                "Owns Internal Buffer: {:d}:\n",
                                bufLen, currBufLen, ownsBuffer ? 1 : 0 );
   // A byte prints as at most three digits and a space, so four characters each.
   s.reserve( s.size() + size_t{ bufLen } * 4 + 1 );
   // The whole capacity is printed, including bytes never written.
   for( uint32_t i = 0; bufPtr != nullptr && i < bufLen; ++i )
   {
      s += std::to_string( static_cast< unsigned char >( bufPtr[i] ) );
      s += ' ';
   }
   s += '\n';
   return s;
}

NetMessengerStreamBuffer NetMessengerStreamBuffer::shallow_copy() const
{
   // The private default constructor gives a stream with no buffer, so nothing is allocated before
   // the fields are copied.
   NetMessengerStreamBuffer copy;
   copy.ownsBuffer = ownsBuffer;
   copy.bufPtr = bufPtr;
   copy.bufLen = bufLen;
   copy.deleteInternalBufferOnDestruction = deleteInternalBufferOnDestruction;
   copy.currOffset = currOffset;
   copy.currBufLen = currBufLen;
   copy.reachedEndOfData = reachedEndOfData;
   copy.filledBufferNotOwnedByThisStream = filledBufferNotOwnedByThisStream;
   copy.EnableHostNetworkEndianAutoConversion = EnableHostNetworkEndianAutoConversion;
   copy.ShowWarnings = ShowWarnings;
   // The copy keeps the deletion flag, so both streams would free the same buffer unless one of
   // them is changed.
   if( copy.deleteInternalBufferOnDestruction )
      fmt::print( "WARNING: {:s}: Buffer is set to delete internal buffer on destruction and now there\n"
                  "are *at least two shallow buffers* that will delete their buffer unless user mutates\n"
                  "this shallow_copy.\nIf this happens, a use-after-free or a double-delete error will occur...\n",
                  NYRA_FILE_LINE_STR );
   return copy;
}

} // namespace Nyra

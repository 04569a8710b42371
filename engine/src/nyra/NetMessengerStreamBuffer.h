#pragma once
// NetMessengerStreamBuffer: the big-endian binary stream through which every
// message is written to and read from the wire; the binary device and sensor
// readers decode their own layouts with it too.
//
// A stream either owns its buffer (allocated here, grows on demand, freed by
// the destructor when deleteInternalBufferOnDestruction is true) or wraps a
// buffer of the caller, which never grows. Multi-byte numbers are written
// most significant byte first; strings are their bytes and one NUL.
//
//    NetMessengerStreamBuffer os( true, 16384 );
//    os << uint32_t{ 258 } << 1.0f << "name";          // 00 00 01 02 3F 80 00 00 6E 61 6D 65 00
//    NetMessengerStreamBuffer is( os.getBuffer(), os.getBufferLen(), false );
//    uint32_t n; float f; std::string s;
//    is >> n >> f >> s;
//    if( !is.isGood() ) ... // a read ran past the capacity
//
// Failures are sticky flags, read with isGood(): a read that does not fit in
// the capacity sets reachedEndOfData, a write that does not fit in a wrapped
// buffer (or growth past 4 GiB - 1) sets filledBufferNotOwnedByThisStream.
// A failed operation leaves its target, the cursor and the length untouched
// (a string write into a full wrapped buffer keeps the bytes that fitted).
// Every access is checked against the capacity, wherever the cursor stands.
//
// Contents: construction and lifetime; writing; reading; cursor, length and
// flags; whole-stream operations.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Nyra
{

class NetMessengerStreamBuffer
{
public:
   // --- Construction and lifetime -------------------------------------------------------

   // Owned stream of initialCapacityBytes (contents not cleared).
   NetMessengerStreamBuffer( bool deleteInternalBufferOnDestruction, uint32_t initialCapacityBytes );
   // Wraps the caller's buffer of maxBufLenBytes bytes; it is freed with
   // array delete on destruction only when deleteInternalBufferOnDestruction.
   NetMessengerStreamBuffer( char* bufPtr, uint32_t maxBufLenBytes, bool deleteInternalBufferOnDestruction );
   // Takes every field; the source is left with no buffer, capacity 0, no
   // deletion on destruction, cursor and length 0 (its flags and settings stay).
   NetMessengerStreamBuffer( NetMessengerStreamBuffer&& toMove ) noexcept;
   // Frees this stream's buffer first (when it would on destruction), then as
   // the move constructor.
   NetMessengerStreamBuffer& operator=( NetMessengerStreamBuffer&& toMove ) noexcept;
   NetMessengerStreamBuffer( const NetMessengerStreamBuffer& ) = delete;
   NetMessengerStreamBuffer& operator=( const NetMessengerStreamBuffer& ) = delete;
   ~NetMessengerStreamBuffer();

   // Array-deletes the buffer (if any) and forgets it.
   void freeInternalBufferNow();

   // --- Writing: an owned stream grows, a full wrapped one drops the value ------------

   NetMessengerStreamBuffer& operator<<( uint64_t val ) { return insert_from_T( val ); }
   NetMessengerStreamBuffer& operator<<( int64_t val ) { return insert_from_T( val ); }
   NetMessengerStreamBuffer& operator<<( uint32_t val ) { return insert_from_T( val ); }
   NetMessengerStreamBuffer& operator<<( int32_t val ) { return insert_from_T( val ); }
   NetMessengerStreamBuffer& operator<<( uint16_t val ) { return insert_from_T( val ); }
   NetMessengerStreamBuffer& operator<<( int16_t val ) { return insert_from_T( val ); }
   NetMessengerStreamBuffer& operator<<( float val ) { return insert_from_T( val ); }
   NetMessengerStreamBuffer& operator<<( double val ) { return insert_from_T( val ); }
   NetMessengerStreamBuffer& operator<<( unsigned char val );
   NetMessengerStreamBuffer& operator<<( bool val ); ///< 0x01 or 0x00
   // The characters up to the first NUL, then one NUL.
   NetMessengerStreamBuffer& operator<<( char* cString ) { return operator<<( static_cast< const char* >( cString ) ); }
   NetMessengerStreamBuffer& operator<<( const char* cString );
   NetMessengerStreamBuffer& operator<<( const std::string& str ) { return operator<<( str.c_str() ); }
   // Raw bytes, no length, no conversion; nothing is written unless all fit.
   NetMessengerStreamBuffer& insertBytes( const uint8_t* data, uint32_t lenBytes );

   // --- Reading: a read that does not fit leaves its target untouched ------------------

   NetMessengerStreamBuffer& operator>>( uint64_t& val ) { return extract_into_T( val ); }
   NetMessengerStreamBuffer& operator>>( int64_t& val ) { return extract_into_T( val ); }
   NetMessengerStreamBuffer& operator>>( uint32_t& val ) { return extract_into_T( val ); }
   NetMessengerStreamBuffer& operator>>( int32_t& val ) { return extract_into_T( val ); }
   NetMessengerStreamBuffer& operator>>( uint16_t& val ) { return extract_into_T( val ); }
   NetMessengerStreamBuffer& operator>>( int16_t& val ) { return extract_into_T( val ); }
   NetMessengerStreamBuffer& operator>>( float& val ) { return extract_into_T( val ); }
   NetMessengerStreamBuffer& operator>>( double& val ) { return extract_into_T( val ); }
   NetMessengerStreamBuffer& operator>>( unsigned char& c );
   // True for any non-zero byte; a failed read gives false.
   NetMessengerStreamBuffer& operator>>( bool& b );
   // Up to and including the next NUL, which is consumed but not stored. With
   // no NUL before the end of the capacity the bytes up to there are stored
   // and reachedEndOfData is set.
   NetMessengerStreamBuffer& operator>>( std::string& s );
   NetMessengerStreamBuffer& extractBytes( uint8_t* data, uint32_t lenBytes );

   template< typename T >
   NetMessengerStreamBuffer& insert_from_T( T val );
   template< typename T >
   NetMessengerStreamBuffer& extract_into_T( T& val );

   // --- Cursor, length and flags --------------------------------------------------------
   // The length (getBufferLen) counts every byte written or read through the
   // stream; seeks leave it alone.

   // Cursor to start + offset; an offset beyond the capacity makes every
   // following access fail (or, on an owned stream, a write grow).
   void seekToOffset( uint32_t offsetInBytes ) { currOffset = offsetInBytes; }
   void seekToEnd() { currOffset = currBufLen; }
   void seekToBeginning() { currOffset = 0; }
   void overwriteBufferLen( uint32_t newBufferLen ) { currBufLen = newBufferLen; }
   // Writes length - 8 as the frame's payload length at offset 4; the length
   // stays and the cursor ends at start + length.
   void updatePayloadLengthInHeader();
   bool clearFlags();
   bool isGood() const { return !reachedEndOfData && !filledBufferNotOwnedByThisStream; }
   // Cursor and length to 0, flags cleared; buffer and contents stay.
   bool resetToDefaultStateWhilePreservingAllocatedMemory();

   char* getBuffer() { return bufPtr; }
   const char* getBuffer() const { return bufPtr; }
   uint32_t getBufferLen() const { return currBufLen; }
   uint32_t getBufferSizeBytes() const { return bufLen; }
   size_t getCurrentOffsetLocation() const { return currOffset; }
   // The data bytes: the first getBufferLen() bytes, at most the capacity.
   std::span< const char > getBuffer_as_span() const;
   // Where the cursor stands, at most the end of the capacity (null without a buffer).
   char* getCurrentBufferLocation();
   // True when a read ran past the capacity or the cursor stands at its end.
   bool extractedAllData() const;
   // True when a write did not fit (filledBufferNotOwnedByThisStream).
   bool bufferOverflowed() const { return filledBufferNotOwnedByThisStream; }

   void enableHostNetworkEndianAutoConversion( bool enable ) { EnableHostNetworkEndianAutoConversion = enable; }
   bool enableHostNetworkEndianAutoConversion() const { return EnableHostNetworkEndianAutoConversion; }
   void displayWarningsToStdOut( bool show ) { ShowWarnings = show; }
   bool displayWarningsToStdOut() const { return ShowWarnings; }

   // --- Whole-stream operations ---------------------------------------------------------

   // Equal lengths and equal data bytes; capacities do not matter.
   bool operator==( const NetMessengerStreamBuffer& other ) const;
   // Capacity, length, owner mark and every byte of the whole capacity.
   std::string toString() const;
   // A second stream on the same buffer, all fields equal; warns when both
   // would free it.
   NetMessengerStreamBuffer shallow_copy() const;

private:
   NetMessengerStreamBuffer() = default;

   // Room test: lenBytes at the cursor end at or before the capacity.
   bool fits( uint64_t lenBytes ) const { return uint64_t{ currOffset } + lenBytes <= bufLen; }
   // Makes room for lenBytes at the cursor; an owned stream grows (leaving the
   // cursor at the end of the data). False when the bytes cannot be written.
   bool makeRoomToWrite( uint64_t lenBytes, const char* fullMessage );
   // Grows an owned buffer to capacity x 2^k (k >= 1, the smallest that holds
   // minCapacityBytes, at most 4 GiB - 1) and puts the cursor at the end of the
   // data. False, changing nothing, when that would pass 4 GiB - 1 or the
   // memory is not there.
   bool resizeBuffer( uint64_t minCapacityBytes );
   void storeBytes( const void* data, uint32_t lenBytes );
   void loadBytes( void* data, uint32_t lenBytes );
   void failRead( const char* emptyMessage );

   bool ownsBuffer = false;
   char* bufPtr = nullptr;
   uint32_t bufLen = 0; ///< capacity in bytes ("max buf len")
   bool deleteInternalBufferOnDestruction = false;
   // The cursor as an offset from bufPtr, so that seeking anywhere is safe.
   uint32_t currOffset = 0;
   uint32_t currBufLen = 0; ///< bytes written or read through the stream ("cur buf len")
   bool reachedEndOfData = false; ///< sticky: a read did not fit in the capacity
   bool filledBufferNotOwnedByThisStream = false; ///< sticky: a write did not fit
   bool EnableHostNetworkEndianAutoConversion = true; ///< false: numbers in host order
   bool ShowWarnings = false; ///< print the "Buffer is full" / "Buffer is empty" lines

   // Capacity of every stream a sender creates (the senders pass 16384 themselves).
   static constexpr uint32_t DEFAULT_BUF_SIZE = 16384;
};

} // namespace Nyra

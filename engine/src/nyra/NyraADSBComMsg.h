#pragma once
// One ADS-B position record (latitude, longitude, elevation) with its two
// wire forms, both carrying the same checksum:
//  - text: "<lat> <lng> <elevation> <checksum>#", latitude and longitude with
//    8 decimals, elevation with 1 (the default record is
//    "0.00000000 0.00000000 0.0 1162#");
//  - binary, 25 bytes big-endian: '#', lat (double), lng (double),
//    elevation (float), checksum (uint32).
// The checksum is the wrapping unsigned 32-bit sum of the characters (taken as
// signed bytes) of the text form without checksum; a received frame is always
// checked against the canonical text of the values it carries.
#include <cstdint>
#include <string>

namespace Nyra
{

class NyraADSBComMsg
{
public:
   static constexpr uint32_t BINARY_MSG_LEN_BYTES = 25;

   NyraADSBComMsg() = default;
   NyraADSBComMsg( double lat, double lng, float elevation ) : lat( lat ), lng( lng ), elevation( elevation ) {}
   NyraADSBComMsg( const NyraADSBComMsg& ) = default;
   NyraADSBComMsg& operator=( const NyraADSBComMsg& ) = default;
   virtual ~NyraADSBComMsg() = default;

   /// The three numbers separated by single blanks.
   std::string toStringNoChecksum() const;
   uint32_t computeChecksum() const;
   /// The text form: toStringNoChecksum(), a blank, the checksum and "#".
   std::string toString() const;
   /// A new array of 25 bytes (the caller frees it with delete[]) holding the
   /// binary form; prints "Buffer len should be 25, it is actually 25..." on
   /// every call.
   char* toBinaryArrayBigEndian() const;
   /// Reads 25 bytes of binary form from data without looking at the first
   /// byte and without verifying anything; the checksum read is stored
   /// through checksum when that is not null.
   static NyraADSBComMsg fromBinaryArrayBigEndian( char* data, unsigned int* checksum );

   double lat = 0;
   double lng = 0;
   float elevation = 0;
};

} // namespace Nyra

/*
 * Converts between byte arrays and Base64 text. The encoder packs each three bytes into a 24-bit
 * group and emits four 6-bit alphabet indices, breaking lines every 72 characters and appending
 * "=" fill. The decoder looks each character up in a table built at compile time, gathers 6 bits
 * per character and emits a byte whenever 8 are pending. A size helper estimates the unwrapped,
 * padded length from a float product.
 */
#include "NyraUtilitiesBase64.h"

#include <array>
#include <cmath>

#include <fmt/core.h>

#include "NyraUtil_string.h"

namespace Nyra::NyraUtil
{

namespace
{

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t lineLength = 72;

// Value of each character: 0..63, white space, or not Base64. "=" reads as "A".
constexpr signed char white = -1, invalid = -2;
// Built at compile time; later writes override the invalid default, first with the 64 alphabet
// entries, then "=", then the six white-space codes.
constexpr std::array< signed char, 256 > makeDecodeTable()
{
   std::array< signed char, 256 > t{};
   for( auto& v : t )
      v = invalid;
   for( int i = 0; i < 64; ++i )
      t[static_cast< unsigned char >( alphabet[i] )] = static_cast< signed char >( i );
   t['='] = 0;
   for( unsigned char c : { ' ', '\t', '\n', '\v', '\f', '\r' } )
      t[c] = white;
   return t;
}
constexpr auto decodeTable = makeDecodeTable();

} // namespace

std::string encodeBinaryToBase64( const std::vector< unsigned char >& data )
{
   const size_t n = data.size();
   // Characters before fill: 8n bits in 6-bit groups, rounded up, e.g. n = 4 gives 37 / 6 = 6.
   const size_t chars = ( 8 * n + 5 ) / 6;
   std::string out;
   out.reserve( chars + chars / lineLength + 2 );
   size_t written = 0;
   auto put = [&]( unsigned int v ) {
      // The break goes before a character and only once 72 are written, so text never ends in a
      // line feed; the "=" fill appended later skips this check.
      if( written > 0 && written % lineLength == 0 )
         out.push_back( '\n' );
      out.push_back( alphabet[v & 63u] );
      ++written;
   };
   size_t i = 0;
   for( ; i + 3 <= n; i += 3 )
   {
      const unsigned int g = ( unsigned( data[i] ) << 16 ) | ( unsigned( data[i + 1] ) << 8 ) | data[i + 2];
      put( g >> 18 );
      put( g >> 12 );
      put( g >> 6 );
      put( g );
   }
   if( n - i == 1 )
   {
      const unsigned int g = unsigned( data[i] ) << 16;
      put( g >> 18 );
      put( g >> 12 );
   }
   else if( n - i == 2 )
   {
      const unsigned int g = ( unsigned( data[i] ) << 16 ) | ( unsigned( data[i + 1] ) << 8 );
      put( g >> 18 );
      put( g >> 12 );
      put( g >> 6 );
   }
   // n = 4 gives (3 - 1) % 3 = 2 "=", and n = 6 gives none.
   out.append( ( 3 - n % 3 ) % 3, '=' );
   return out;
}

std::vector< unsigned char > encodeBase64ToBinary( const std::string& base64 )
{
   std::vector< unsigned char > out;
   out.reserve( base64.size() / 4 * 3 + 3 );
   size_t paddChars = 0;
   unsigned int bits = 0; // pending bits, most significant first
   int numBits = 0;
   for( const char ch : base64 )
   {
      const unsigned char c = static_cast< unsigned char >( ch );
      const signed char v = decodeTable[c];
      if( v == white )
         continue;
      if( v == invalid )
      {
         fmt::print( "ERROR: {:s}: encodeBase64ToBinary: character code {:d} is not Base64, returning no bytes...\n",
                     NYRA_FILE_LINE_STR, static_cast< int >( c ) );
         return {};
      }
      if( c == '=' )
         ++paddChars;
      // After masking below, at most 7 bits stay pending, so the shift never holds more than 13
      // bits.
      bits = ( bits << 6 ) | static_cast< unsigned int >( v );
      numBits += 6;
      if( numBits >= 8 )
      {
         numBits -= 8;
         out.push_back( static_cast< unsigned char >( bits >> numBits ) );
         bits &= ( 1u << numBits ) - 1u;
      }
   }
   // Each "=" trims one byte from the end, so more fill than decoded bytes yields an empty vector.
   if( paddChars > out.size() )
      return {};
   out.resize( out.size() - paddChars );
   return out;
}

int getDstBufferSizeRequired_toEncodeBinaryToBase64( int numBinaryBytes, bool addNullTerminatorToDst )
{
   // About 4n/3 rounded up: n = 4 gives ceil(5.33) = 6, plus 2 fill, for 8.
   const int numBytes = static_cast< int >( std::ceil( static_cast< float >( numBinaryBytes ) * 1.3333334f ) );
   const int numPads = ( 3 - numBinaryBytes % 3 ) % 3;
   return numBytes + numPads + ( addNullTerminatorToDst ? 1 : 0 );
}

} // namespace Nyra::NyraUtil

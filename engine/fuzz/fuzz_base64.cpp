// The Base64 decoder on arbitrary bytes: no crash, the size rule for valid text
// (m characters other than white space give floor(6m / 8) bytes less the "="
// count, at least 0), nothing for other text; and encoding round-trips.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "NyraUtilitiesBase64.h"

using namespace Nyra::NyraUtil;

extern "C" int LLVMFuzzerTestOneInput( const uint8_t* data, size_t size )
{
   const std::string text( reinterpret_cast< const char* >( data ), size );
   const std::vector< unsigned char > decoded = encodeBase64ToBinary( text );

   static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
   size_t m = 0, fills = 0;
   bool valid = true;
   for( const char c : text )
   {
      if( c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' )
         continue;
      if( c == '\0' || std::strchr( alphabet, c ) == nullptr )
      {
         valid = false;
         break;
      }
      ++m;
      fills += c == '=';
   }
   const size_t whole = 6 * m / 8;
   const size_t expected = valid && fills <= whole ? whole - fills : 0;
   if( decoded.size() != expected )
      std::abort();

   const std::vector< unsigned char > bytes( data, data + size );
   if( encodeBase64ToBinary( encodeBinaryToBase64( bytes ) ) != bytes )
      std::abort();
   if( encodeBase64ToBinary( encodeBinaryToBase64( decoded ) ) != decoded )
      std::abort();
   return 0;
}

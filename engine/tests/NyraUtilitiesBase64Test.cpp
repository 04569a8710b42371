// Base64: the encoder's line breaking and fill, the tolerant decoder and its
// refusals, the buffer size and the vector helpers' forwarders.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "NyraUtilitiesBase64.h"
#include "Vector.h"

using namespace Nyra;
using namespace Nyra::NyraUtil;
using Bytes = std::vector< unsigned char >;

namespace
{

// Copies the characters of s byte for byte, without a terminating NUL.
Bytes bytes( const std::string& s )
{
   return Bytes( s.begin(), s.end() );
}

} // namespace

TEST( NyraUtilitiesBase64, EncodesWithFill )
{
   EXPECT_EQ( encodeBinaryToBase64( bytes( "abc" ) ), "YWJj" );
   EXPECT_EQ( encodeBinaryToBase64( bytes( "ab" ) ), "YWI=" );
   EXPECT_EQ( encodeBinaryToBase64( bytes( "a" ) ), "YQ==" );
   EXPECT_EQ( encodeBinaryToBase64( {} ), "" );
   // These bytes encode to the two highest alphabet characters, '+' and '/', so the test checks
   // the ends of the table.
   EXPECT_EQ( encodeBinaryToBase64( Bytes{ 0xFB, 0xFF, 0xBF } ), "+/+/" );
}

TEST( NyraUtilitiesBase64, BreaksLinesAfter72CharactersNeverAtTheEnd )
{
   // 54 bytes make 18 groups of 4, exactly 72 characters, so no break is added.
   const std::string t54 = encodeBinaryToBase64( Bytes( 54, 'x' ) );
   EXPECT_EQ( t54.size(), 72u );
   EXPECT_EQ( t54.find( '\n' ), std::string::npos );

   // 55 bytes make 19 groups, 76 characters: a newline after 72, then the last group "xx==" whose
   // final two characters start at 75.
   const std::string t55 = encodeBinaryToBase64( Bytes( 55, 'x' ) );
   ASSERT_EQ( t55.size(), 72u + 1 + 2 + 2 );
   EXPECT_EQ( t55[72], '\n' );
   EXPECT_EQ( t55.substr( 75 ), "==" );

   // 108 bytes make 144 characters, two full lines; only the one newline between them is added,
   // none at the end.
   const std::string t108 = encodeBinaryToBase64( Bytes( 108, 'x' ) ); // 144 characters
   EXPECT_EQ( t108.size(), 145u );
   EXPECT_NE( t108.back(), '\n' );
}

TEST( NyraUtilitiesBase64, DecodesSkippingWhiteSpaceAndFill )
{
   const Bytes ab = bytes( "ab" );
   // White space anywhere is skipped, and missing fill at the end is accepted.
   for( const char* text : { "YWI=", "YW\nI=", " Y W I = ", "\t\r\nYWI=\n\v\f", "YWI" } )
      EXPECT_EQ( encodeBase64ToBinary( text ), ab ) << text;
   // An "=" inside reads as "A" and still drops one byte from the end.
   EXPECT_EQ( encodeBase64ToBinary( "Y=Jj" ), Bytes( { 0x60, 0x02 } ) );
   // Empty text decodes to no bytes, without an error.
   EXPECT_EQ( encodeBase64ToBinary( "" ), Bytes() );
}

TEST( NyraUtilitiesBase64, RefusesForeignCharactersAndExcessFill )
{
   using namespace std::string_literals;
   // Each foreign character gives an empty result and prints a line containing "ERROR: " to
   // standard output: '-', '!', non-ASCII bytes, an embedded NUL and '_'.
   for( const std::string& text : { "YW-="s, "YWJj!"s, "\xc3\xa9YWI="s, "YW\0I"s, "YW_I"s } )
   {
      testing::internal::CaptureStdout();
      EXPECT_TRUE( encodeBase64ToBinary( text ).empty() ) << text;
      EXPECT_NE( testing::internal::GetCapturedStdout().find( "ERROR: " ), std::string::npos );
   }
   // More "=" than bytes decoded: nothing, silently.
   testing::internal::CaptureStdout();
   // When the fill outnumbers the bytes decoded, the result is empty and nothing is printed.
   EXPECT_TRUE( encodeBase64ToBinary( "====" ).empty() );
   EXPECT_TRUE( encodeBase64ToBinary( "=" ).empty() );
   EXPECT_TRUE( encodeBase64ToBinary( "Q==" ).empty() ); // 2 characters: 1 byte, 2 fills
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
}

TEST( NyraUtilitiesBase64, RoundTripsRandomBytesOfEveryLengthMod72 )
{
   // The fixed seed makes every run use the same bytes; lengths 0 to 299 cover every remainder mod
   // 3 and several line counts.
   std::mt19937 rng( 7 );
   for( size_t n = 0; n < 300; ++n )
   {
      Bytes data( n );
      for( auto& b : data )
         b = static_cast< unsigned char >( rng() );
      const std::string text = encodeBinaryToBase64( data );
      EXPECT_EQ( encodeBase64ToBinary( text ), data ) << n;
      // Lines of 72 but the last.
      size_t start = 0;
      // Walks from newline to newline, and each full line must hold exactly 72 characters.
      for( size_t nl = text.find( '\n' ); nl != std::string::npos; nl = text.find( '\n', start ) )
      {
         EXPECT_EQ( nl - start, 72u );
         start = nl + 1;
      }
      // The text after the last newline, or the whole text if there is none, is at most one line
      // long.
      EXPECT_LE( text.size() - start, 72u );
   }
}

TEST( NyraUtilitiesBase64, BufferSize )
{
   EXPECT_EQ( getDstBufferSizeRequired_toEncodeBinaryToBase64( 1, true ), 5 );
   EXPECT_EQ( getDstBufferSizeRequired_toEncodeBinaryToBase64( 3, false ), 4 );
   EXPECT_EQ( getDstBufferSizeRequired_toEncodeBinaryToBase64( 0, false ), 0 );
   // Without the flag the size is 4·⌈n/3⌉ with no room for line breaks; for n = 1000 that is 4·334
   // = 1336.
   for( int n : { 2, 4, 5, 1000, 299999, 2999999 } )
      EXPECT_EQ( getDstBufferSizeRequired_toEncodeBinaryToBase64( n, false ), 4 * ( ( n + 2 ) / 3 ) ) << n;
}

TEST( NyraUtilitiesBase64, VectorHelpersForward )
{
   const std::vector< uint8_t > data = { 0, 1, 2, 250, 251, 252, 253 };
   // The VectorImpl forms must give the same text as the free functions and round-trip the same
   // bytes.
   const std::string text = VectorImpl::encodeBinaryToBase64( data );
   EXPECT_EQ( text, encodeBinaryToBase64( data ) );
   EXPECT_EQ( VectorImpl::encodeBase64ToBinary( text ), data );
}

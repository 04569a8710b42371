/*
 * Checks the icon name table against the font's icon macros. The table must be one shared instance
 * of 1385 unique name/text pairs, in the order of the macros, with the first and last entries and
 * a few code points pinned. Each name must be upper-case letters, digits and underscores. Each
 * text must be either one printable ASCII character or a three-byte UTF-8 sequence inside the
 * merged code point range.
 */
#include "IconsFontAwesome6.h"
#include "NyraIconTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Nyra;

TEST( NyraIconTable, OneListInPublishedOrderWithTheFontsCodePoints )
{
   const NyraIconTable& t = nyraFontIconsNameToUnicode();
   // Two calls give the same address, so the table is built once and shared rather than rebuilt
   // per call.
   EXPECT_EQ( &t, &nyraFontIconsNameToUnicode() );
   ASSERT_EQ( t.size(), 1385u );
   EXPECT_EQ( ICON_FA_COUNT, 1385 );
   EXPECT_EQ( std::get< 0 >( t.front() ), "ICON_FA_0" );
   EXPECT_EQ( std::get< 1 >( t.front() ), "0" );
   EXPECT_EQ( std::get< 0 >( t.back() ), "ICON_FA_Z" );
   EXPECT_EQ( std::get< 1 >( t.back() ), "Z" );
   EXPECT_EQ( std::string( ICON_FA_YIN_YANG ), "\xEF\x9A\xAD" );
   EXPECT_EQ( std::string( ICON_FA_FLOPPY_DISK ), "\xEF\x83\x87" ); // U+F0C7
   EXPECT_EQ( std::string( ICON_FA_FAUCET ), "\xEE\x80\x85" );      // U+E005, the lowest
   EXPECT_EQ( std::string( ICON_FA_CARAVAN ), "\xEF\xA3\xBF" );     // U+F8FF, the highest
   EXPECT_EQ( std::string( ICON_FA_HASHTAG ), "#" );

   std::set< std::string > names, texts;
   size_t ascii = 0, angleUp = 0, anglesDown = 0;
   for( size_t i = 0; i < t.size(); ++i )
   {
      const auto& [name, text] = t[i];
      names.insert( name );
      texts.insert( text );
      // 9 is the length of the shortest name, "ICON_FA_0": the 8-character prefix plus one
      // character.
      EXPECT_GE( name.size(), 9u ) << name;
      EXPECT_LE( name.size(), 46u ) << name;
      EXPECT_EQ( name.find_first_not_of( "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_" ), std::string::npos ) << name;
      if( text.size() == 1 )
      {
         ++ascii;
         // 0x21 through 0x5A covers '!' to 'Z', so a single-byte icon is a visible ASCII
         // character, never a space or a lower-case letter.
         EXPECT_TRUE( text[0] >= 0x21 && text[0] <= 0x5A ) << name;
         continue;
      }
      // Three-byte UTF-8 within U+E005 .. U+F8FF, the range the host merges.
      ASSERT_EQ( text.size(), 3u ) << name;
      // The low four bits of the lead byte and six bits of each continuation byte make the code
      // point. For the faucet bytes EE 80 85 this is 0xE000 | 0 | 0x05 = U+E005.
      const unsigned cp = ( ( text[0] & 0x0Fu ) << 12 ) | ( ( text[1] & 0x3Fu ) << 6 ) | ( text[2] & 0x3Fu );
      EXPECT_EQ( static_cast< unsigned char >( text[0] ) & 0xF0u, 0xE0u ) << name;
      EXPECT_GE( cp, 0xE005u ) << name;
      EXPECT_LE( cp, 0xF8FFu ) << name;
      if( name == "ICON_FA_ANGLE_UP" )
         angleUp = i;
      if( name == "ICON_FA_ANGLES_DOWN" )
         anglesDown = i;
   }
   // 47 of the 1385 entries are plain ASCII; every other entry passed the three-byte checks above.
   EXPECT_EQ( ascii, 47u );
   // The set sizes equal the table size only if no name and no text appears twice.
   EXPECT_EQ( names.size(), t.size() );
   EXPECT_EQ( texts.size(), t.size() );
   EXPECT_LT( angleUp, anglesDown ); // '-' sorts before letters in the icon names
}

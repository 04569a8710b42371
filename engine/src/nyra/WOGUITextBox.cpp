/*
 * Edits a string one key at a time. onKeyDown reads the current text through getText, changes it
 * according to the key and writes it back through setText. setText goes to the label, or to
 * ownText when WOGUILabel::New gave none. onCreate builds the text-field model and sets up the
 * label only if one exists.
 */
#include "WOGUITextBox.h"

#include <SDL.h>
#include <iostream>

#include "MGLGUI.h"
#include "ManagerEnvironmentConfiguration.h"
#include "WOGUILabel.h"

namespace Nyra
{

namespace
{
// Drops the last UTF-8 character of s (its continuation bytes and its lead byte).
void popLastCharacter( std::string& s )
{
   // Continuation bytes match 10xxxxxx. For example, "aé" (61 C3 A9) drops A9, then the lead byte
   // C3, leaving "a".
   while( !s.empty() && ( static_cast< unsigned char >( s.back() ) & 0xC0 ) == 0x80 )
      s.pop_back();
   // On an empty string both steps do nothing, so Backspace in an empty box leaves it empty.
   if( !s.empty() )
      s.pop_back();
}
} // namespace

WOGUITextBox* WOGUITextBox::New( WOGUI* parentWOGUI, float width, float height )
{
   auto* w = new WOGUITextBox( parentWOGUI );
   w->onCreate( width, height );
   return w;
}

WOGUITextBox::WOGUITextBox( WOGUI* parentWOGUI ) : WOGUI( parentWOGUI )
{
}

WOGUITextBox::~WOGUITextBox() = default;

void WOGUITextBox::onCreate( float width, float height )
{
   const std::string smm = ManagerEnvironmentConfiguration::getSMM();
   model = MGLGUI::New( this, smm + "/images/gui/textBox.png", width, height, "" );
   // Cleared before New so that the early return leaves text null, which setText and getText
   // check.
   text = nullptr;
   text = WOGUILabel::New( this );
   if( text == nullptr )
      return;
   children.push_back( text );
   text->setFontSize( 8 );
   text->setText( "" );
   text->setProxyWOGUI( this );
   text->setLabel( "WOGUILabel WOGUITextBox::text instance" );
   text->setPosition( Vector( 0.03125f, 0.96875f, 1.0f ) ); // 1/32 in from the upper-left corner
   text->setFontPath( smm + "/fonts/cour.ttf" );
   text->setFontOrientation( foLEFT_TOP );
   text->setColor( nyraColor4ub( 255, 255, 255, 255 ) );
}

void WOGUITextBox::setText( const std::string& s )
{
   if( text != nullptr )
      text->setText( s );
   else
      ownText = s;
}

std::string WOGUITextBox::getText()
{
   return text != nullptr ? text->getText() : ownText;
}

void WOGUITextBox::onKeyDown( const SDL_KeyboardEvent& e )
{
   const SDL_Keycode k = e.keysym.sym;
   std::cout << SDL_GetKeyName( k ) << "\n";
   std::string s = getText();
   if( k == SDLK_BACKSPACE )
      popLastCharacter( s );
   else if( k == SDLK_RETURN )
      s += '\n';
   else if( k >= ' ' && k <= '~' ) // printable ASCII: the key code is the character
      s += static_cast< char >( k );
   // The text is written back even when the key changed nothing, so it is set again on every key
   // press.
   setText( s );
   std::cout << "Setting to:'" << s << "'\n";
}

void WOGUITextBox::onKeyUp( const SDL_KeyboardEvent& )
{
}

void WOGUITextBox::onMouseClicked( const SDL_MouseButtonEvent& )
{
}

void WOGUITextBox::onMouseEnter( const SDL_MouseMotionEvent& )
{
}

void WOGUITextBox::onMouseLeave( const SDL_MouseMotionEvent& )
{
}

} // namespace Nyra

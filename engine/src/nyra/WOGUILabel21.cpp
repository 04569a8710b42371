/*
 * Implements the text label for older GL contexts by forwarding each label operation to an
 * MGLGUIString model. onCreate makes the model with "Default" and centres the label. Each setter
 * or getter casts the model back through getModelString and calls the matching string method. Only
 * setFontSize checks its argument before forwarding.
 */
#include "WOGUILabel21.h"

#include <cmath>
#include <iostream>

#include "MGLGUIString.h"
#include "NyraUtil_string.h"

namespace Nyra
{

WOGUILabel21* WOGUILabel21::New( WOGUI* parentWOGUI )
{
   auto* label = new WOGUILabel21( parentWOGUI );
   label->onCreate();
   return label;
}

WOGUILabel21::WOGUILabel21( WOGUI* parentWOGUI ) : WOGUILabel( parentWOGUI )
{
}

void WOGUILabel21::onCreate()
{
   model = MGLGUIString::New( this, "Default" );
   setPosition( Vector( 0.5f, 0.5f, 1.0f ) );
}

// The cast is correct only because onCreate made the model an MGLGUIString; every forwarder below
// depends on that.
MGLGUIString* WOGUILabel21::getModelString()
{
   return static_cast< MGLGUIString* >( model );
}

void WOGUILabel21::onResizeWindow( int newWidthInPixels, int newHeightInPixels )
{
   WOGUI::onResizeWindow( newWidthInPixels, newHeightInPixels );
}

void WOGUILabel21::setText( const std::string& str )
{
   getModelString()->setLabel( str );
}

std::string WOGUILabel21::getText()
{
   return getModelString()->getLabel();
}

void WOGUILabel21::setFontOrientation( FONT_ORIENTATION orientation )
{
   getModelString()->setFontOrientation( orientation );
}

void WOGUILabel21::setColor( const nyraColor4ub& color )
{
   getModelString()->setColor( color );
}

void WOGUILabel21::setColor( GLubyte r, GLubyte g, GLubyte b, GLubyte a )
{
   getModelString()->setColor( r, g, b, a );
}

void WOGUILabel21::setFontPath( const std::string& path )
{
   getModelString()->setFont( path );
}

void WOGUILabel21::setFontSize( float size )
{
   // Sizes that do not convert to an unsigned size (and size 0, whose height is 0) are refused.
   if( !std::isfinite( size ) || size < 1.0f || size >= 4294967296.0f )
   {
      std::cout << "WARNING: " << NYRA_FILE_LINE_STR << ": font size " << size
                << " is below 1, too large or not a number; keeping the current size...\n";
      return;
   }
   // Only finite sizes from 1 up to below 2 to the 32nd reach this line, and the cast truncates
   // toward zero, so 18.9 sets size 18.
   getModelString()->setSize( static_cast< size_t >( size ) );
}

void WOGUILabel21::setFontEmboldeningCoefficient( float coefficient )
{
   getModelString()->setFontEmboldeningCoefficient( coefficient );
}

float WOGUILabel21::getCurrentStringHeight()
{
   return getModelString()->getHeightAbs();
}

} // namespace Nyra

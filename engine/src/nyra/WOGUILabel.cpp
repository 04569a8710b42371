/*
 * Supplies the label operations for builds without a text back end. New prints a warning and
 * returns null, so no label is built through it. Every setter does nothing, and the getters return
 * a fixed notice or zero. The constructor only clears focusability, and subclasses such as
 * WOGUILabel21 reuse it.
 */
#include "WOGUILabel.h"

#include <iostream>

#include "NyraUtil_string.h"

namespace Nyra
{

WOGUILabel* WOGUILabel::New( WOGUI* )
{
   std::cout << "WARNING: " << NYRA_FILE_LINE_STR << ": NYRA_CONFIG_USE_FREE_TYPE_GL_FONTS is *NOT* defined,\n"
             << "cannot create a non null WOGUILabel (because model will be null)... Returning NULL, Do *NOT*\n"
             << "access this nullptr or you will invoke UB!\n";
   return nullptr;
}

WOGUILabel::WOGUILabel( WOGUI* parentWOGUI ) : WOGUI( parentWOGUI )
{
   IsFocusable = false; // Tab never stops on a label
}

void WOGUILabel::onCreate()
{
}

void WOGUILabel::onResizeWindow( int, int )
{
}

void WOGUILabel::setText( const std::string& )
{
}

void WOGUILabel::setFontOrientation( FONT_ORIENTATION )
{
}

void WOGUILabel::setColor( const nyraColor4ub& )
{
}

void WOGUILabel::setColor( GLubyte, GLubyte, GLubyte, GLubyte )
{
}

std::string WOGUILabel::getText()
{
   // Callers that read the text back get this notice rather than an empty string.
   return "Preprocessor Definition NYRA_CONFIG_USE_FREE_TYPE_GL_FONTS is not defined, cannot use "
          "MGLGUIFTGLString...\n";
}

void WOGUILabel::setFontPath( const std::string& )
{
}

void WOGUILabel::setFontSize( float )
{
}

void WOGUILabel::setFontEmboldeningCoefficient( float )
{
}

float WOGUILabel::getCurrentStringHeight()
{
   return 0;
}

} // namespace Nyra

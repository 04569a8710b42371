#pragma once
#include "WOGUILabel.h"

namespace Nyra
{

class MGLGUIString;

// The text label of contexts older than GL 3.2: a label whose model is the
// text model MGLGUIString (default font, size 18, black). The widget base
// makes one for every widget on such a context:
//
//    WOGUI* w = WOGUI::New( nullptr, 0.3f, 0.1f, "" );
//    w->setText( "Start" );      // reaches the label
//    w->setTextSize( 24 );
//
// The label's rectangle (its clip region and hit rectangle) is the text's.
class WOGUILabel21 : public WOGUILabel
{
public:
   /// The label with the text "Default", centred in the parent.
   static WOGUILabel21* New( WOGUI* parentWOGUI );

   /// Passes the size to every child, as the widget base does.
   void onResizeWindow( int newWidthInPixels, int newHeightInPixels ) override;
   void setText( const std::string& str ) override;
   void setFontOrientation( FONT_ORIENTATION orientation ) override;
   void setColor( const nyraColor4ub& color ) override;
   void setColor( GLubyte r, GLubyte g, GLubyte b, GLubyte a ) override;
   std::string getText() override;
   /// The font of that file at the current size.
   void setFontPath( const std::string& path ) override;
   /// The current file at the size truncated toward zero; a size below 1 or
   /// not finite keeps the current one (with a warning).
   void setFontSize( float size ) override;
   /// Handed to the text model (it reaches a fixed-function font only).
   void setFontEmboldeningCoefficient( float coefficient ) override;

   /// The text model's height.
   float getCurrentStringHeight() override;

   MGLGUIString* getModelString();

protected:
   explicit WOGUILabel21( WOGUI* parentWOGUI );
   /// The text model with "Default", then the position (0.5, 0.5) in the parent.
   void onCreate() override;
   using WOGUILabel::onCreate;
};

} // namespace Nyra

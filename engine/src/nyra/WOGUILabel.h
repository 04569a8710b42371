#pragma once
// WOGUILabel, the text label of a widget on GL 3.2 and newer.
#include <string>

#include "Font.h"
#include "NyraGLTypes.h"
#include "WOGUI.h"

namespace Nyra
{

// A widget's text: a small widget appended to its owner's children, centred
// in it, whose events go to the owner (its proxy), never focusable. Below
// GL 3.2 the label is a WOGUILabel21. This class is the 3.2+ label, whose
// text back end the engine does not have: New() warns and yields null, so
// widgets on 3.2 or newer have no text, and every operation is empty.
class WOGUILabel : public WOGUI
{
public:
   /// Prints a warning and returns null (no 3.2+ text back end).
   static WOGUILabel* New( WOGUI* parentWOGUI );

   // ---- overrides ------------------------------------------------------------------------
   /// Does nothing (and unlike the widget base passes nothing to children).
   void onResizeWindow( int newWidthInPixels, int newHeightInPixels ) override;
   void setText( const std::string& str ) override;
   void setFontOrientation( FONT_ORIENTATION orientation ) override;

   // ---- virtual operations of WOGUILabel --------------------------------------------------
   virtual void setColor( const nyraColor4ub& color );
   virtual void setColor( GLubyte r, GLubyte g, GLubyte b, GLubyte a );
   /// The text; here a fixed notice that there is no back end.
   virtual std::string getText();
   virtual void setFontPath( const std::string& path );
   /// The point size (below 1 or not finite keeps the current one).
   virtual void setFontSize( float size );
   virtual void setFontEmboldeningCoefficient( float coefficient );
   /// Height of the text in window units (0 here); each label kind measures its own text.
   virtual float getCurrentStringHeight();
   // ---- end of WOGUILabel's virtual operations --------------------------------------------

protected:
   explicit WOGUILabel( WOGUI* parentWOGUI );
   void onCreate() override;
   using WOGUI::onCreate;
};

} // namespace Nyra

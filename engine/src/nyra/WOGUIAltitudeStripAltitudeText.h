#pragma once
// WOGUIAltitudeStripAltitudeText, the current-altitude box of an altitude strip.
#include <string>

#include "WOGUI.h"

namespace Nyra
{

// A black box at 90 % opacity that shows the current altitude as text in its
// label (whole numbers, one decimal below 10). Without a label back end the
// box is drawn and the text goes nowhere.
//
//    auto* box = WOGUIAltitudeStripAltitudeText::New( strip, 0.1f, 0.05f );
//    strip->getChildren().push_back( box );
//    box->setAltitude( 2345.6f );   // "2346"
//
// Virtual operations: WOGUI's, then setAltitude and onCreate.
class WOGUIAltitudeStripAltitudeText : public WOGUI
{
public:
   /// The caller adds the widget to its parent's children.
   static WOGUIAltitudeStripAltitudeText* New( WOGUI* parentWOGUI, float width, float height );
   ~WOGUIAltitudeStripAltitudeText() override;

   /// The text shown for an altitude: fixed with no decimals, or one decimal
   /// below 10 (2345.6 gives "2346", 7.26 gives "7.3").
   static std::string formatAltitude( float altitude );

   // ---- virtual operations of WOGUIAltitudeStripAltitudeText ------------------------------
   /// Stores the altitude and hands its text to the label, re-centred.
   virtual void setAltitude( float altitude );
   virtual void onCreate( float width, float height );
   // ---- end of WOGUIAltitudeStripAltitudeText's virtual operations ------------------------

   float getAltitude() const { return altitude; }

protected:
   explicit WOGUIAltitudeStripAltitudeText( WOGUI* parentWOGUI );
   using WOGUI::onCreate;

   float altitude = 0;
};

} // namespace Nyra

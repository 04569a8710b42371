#pragma once
// WOGUIAltitudeStrip, a head-up altitude strip made of a scrolling number
// line, a wake marker and a current-altitude box.
#include "WOGUI.h"

namespace Nyra
{

class WOGUIAltitudeStripAltitudeText;
class WOGUIAltitudeStripNumLine;
class WOGUIAltitudeStripWakeStrip;

// A dark panel holding, as its children in drawing order, the number line
// (the strip's whole rectangle), the wake marker (half the strip wide, 1/40
// of it tall) and the altitude box (the strip's width, 1/10 of its height,
// centred). setAltitude feeds the number line and the box and re-places the
// wake marker, which reads the current altitude back from the strip.
//
//    auto* strip = WOGUIAltitudeStrip::New( nullptr, 0.1f, 0.8f );
//    worldLst->push_back( strip );
//    strip->setPosition( Vector( 0.9f, 0.5f, 0 ) );
//    strip->setAltitude( 1234 );
//    strip->setWakeAltitude( 1400 );
//
// Virtual operations: WOGUI's, then onCreate to setWakeAltitude.
class WOGUIAltitudeStrip : public WOGUI
{
public:
   /// The caller inserts the widget (a child into its parent, a top-level
   /// widget into the world list).
   static WOGUIAltitudeStrip* New( WOGUI* parentWOGUI, float width, float height );
   ~WOGUIAltitudeStrip() override;

   // ---- virtual operations of WOGUIAltitudeStrip ------------------------------------------
   virtual void onCreate( float width, float height );
   /// The new current altitude, passed to the number line and the box; the
   /// wake marker is re-placed.
   virtual void setAltitude( float altitude );
   virtual void setWakeAltitude( float wakeAltitude );
   // ---- end of WOGUIAltitudeStrip's virtual operations ------------------------------------

   float getCurrentAltitude() const { return currentAltitude; }
   WOGUIAltitudeStripNumLine* getNumLine() { return numLine; }
   WOGUIAltitudeStripAltitudeText* getAltitudeText() { return altitudeText; }
   WOGUIAltitudeStripWakeStrip* getWakeStrip() { return wakeStrip; }

protected:
   explicit WOGUIAltitudeStrip( WOGUI* parentWOGUI );
   using WOGUI::onCreate;

   float currentAltitude = 0;
   // Children of this widget (owned through the child list).
   WOGUIAltitudeStripNumLine* numLine = nullptr;
   WOGUIAltitudeStripWakeStrip* wakeStrip = nullptr;
   WOGUIAltitudeStripAltitudeText* altitudeText = nullptr;
};

} // namespace Nyra

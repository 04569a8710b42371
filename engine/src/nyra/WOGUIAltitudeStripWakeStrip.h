#pragma once
// WOGUIAltitudeStripWakeStrip, the wake marker of an altitude strip.
#include "WOGUI.h"

namespace Nyra
{

// A translucent red marker for a wake altitude, placed by its parent
// altitude strip's current altitude: pinned at y 0.5 of the strip when the
// wake lies at or above the top of the range shown, moved out of the strip
// (x 2) when at or below its bottom, else at y (wake - bottom) / MAX_RANGE -
// 0.5, x 0.25. Its parent must be a WOGUIAltitudeStrip; under any other
// parent it warns and stays where it is.
//
//    auto* wake = WOGUIAltitudeStripWakeStrip::New( strip, 0.05f, 0.01f );
//    strip->getChildren().push_back( wake );
//    wake->setWakeAltitude( 1500 );
//
// Virtual operations: WOGUI's, then setWakeAltitude to updateWakeStrip.
class WOGUIAltitudeStripWakeStrip : public WOGUI
{
public:
   /// The caller adds the widget to its parent's children.
   static WOGUIAltitudeStripWakeStrip* New( WOGUI* parentWOGUI, float width, float height );
   ~WOGUIAltitudeStripWakeStrip() override;

   // ---- virtual operations of WOGUIAltitudeStripWakeStrip ---------------------------------
   virtual void setWakeAltitude( float wakeAltitude );
   virtual void onCreate( float width, float height );
   /// Places the marker for the parent strip's current altitude.
   virtual void updateWakeStrip();
   // ---- end of WOGUIAltitudeStripWakeStrip's virtual operations ---------------------------

   float getWakeAltitude() const { return wakeAlt; }

protected:
   explicit WOGUIAltitudeStripWakeStrip( WOGUI* parentWOGUI );
   using WOGUI::onCreate;

   float wakeAlt = 0;
};

} // namespace Nyra

#pragma once
// WOGUICursor, the blinking text cursor of a label.
#include "WOGUI.h"

namespace Nyra
{

class WOGUILabel;

// A bar 2 pixels wide and as tall as its label's text, drawn opaque white
// (model MGLGUICursor, compatibility contexts only). It is a child of the
// label and goes with it. Each main-loop update adds the loop's time step to
// a timer; once the timer exceeds the threshold (500 ms) the bar shows or
// hides and the timer restarts from 0.
//
//    WOGUICursor* c = WOGUICursor::New( widget->getText() );   // null without a label
//
// Virtual operations: WOGUI's, then onCreate.
class WOGUICursor : public WOGUI
{
public:
   /// The cursor appended to the label's children; null (with an error line) without a label.
   static WOGUICursor* New( WOGUILabel* label );
   ~WOGUICursor() override;

   /// The blink; the base update (children) does not run.
   void onUpdateWO() override;

   // ---- virtual operations of WOGUICursor -------------------------------------------------
   virtual void onCreate( WOGUILabel* label );
   // ---- end of WOGUICursor's virtual operations -------------------------------------------

   unsigned int getInternalTimer() const { return internalTimer; }
   unsigned int getThreshold() const { return threshold; }

protected:
   explicit WOGUICursor( WOGUILabel* label );
   using WOGUI::onCreate;

   unsigned int internalTimer = 0; ///< milliseconds since the last blink
   unsigned int threshold = 500;   ///< blink half-period in milliseconds
};

} // namespace Nyra

#pragma once
// WOGUIAltitudeStripNumLine, the scrolling number line of an altitude strip.
#include <vector>

#include "WOGUI.h"

namespace Nyra
{

class Tex;
class WOGUILabel;

// A vertical scale that scrolls with the altitude: its image repeats 8 times
// over the widget's height, one repeat per 100 units, and its texture offset
// follows the altitude so the ticks move down as the altitude rises. Nine
// value labels, one every 100 units, top first, would sit beside the scale as
// children of this widget's parent; when the label back end gives no labels
// (WOGUILabel::New yields null) there are none and only the scale moves.
// The strip shows MAX_RANGE units, the altitude +- MAX_RANGE / 2.
//
//    auto* line = WOGUIAltitudeStripNumLine::New( strip, 0.1f, 0.8f );
//    strip->getChildren().push_back( line );
//    line->setAltitude( 1234 );   // labels 1600 ... 800, scale offset 0.84
//
// Virtual operations: WOGUI's, then setAltitude to getLabelPosition.
class WOGUIAltitudeStripNumLine : public WOGUI
{
public:
   /// Altitude span shown by the strip.
   static constexpr float MAX_RANGE = 800.0f;

   /// The caller adds the widget to its parent's children.
   static WOGUIAltitudeStripNumLine* New( WOGUI* parentWOGUI, float width, float height );
   ~WOGUIAltitudeStripNumLine() override;

   // ---- virtual operations of WOGUIAltitudeStripNumLine -----------------------------------
   virtual void setAltitude( float altitude );
   virtual void onCreate( float width, float height );
   /// Nine labels, appended to altLabels and to the parent's children.
   virtual void createAltLabels();
   /// Scrolls the scale and relabels for the current altitude.
   virtual void updateAltLabels();
   /// 1 - i/8: label 0 at the parent's top edge, label 8 at its bottom edge.
   virtual float getLabelPosition( unsigned int i );
   // ---- end of WOGUIAltitudeStripNumLine's virtual operations -----------------------------

   float getAltitude() const { return altitude; }
   const std::vector< WOGUILabel* >& getAltLabels() const { return altLabels; }

protected:
   explicit WOGUIAltitudeStripNumLine( WOGUI* parentWOGUI );
   using WOGUI::onCreate;

   /// Texture 0 of skin 0 (the scale), or null.
   Tex* scaleTex();

   float altitude = 0;
   std::vector< WOGUILabel* > altLabels; ///< owned by the parent as its children
};

} // namespace Nyra

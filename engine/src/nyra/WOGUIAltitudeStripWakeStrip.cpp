/*
 * Builds the wake marker, a translucent red quad placed relative to its parent strip.
 * setWakeAltitude stores the wake and places the marker. The strip calls updateWakeStrip after
 * each altitude change, so the marker follows the window of altitudes currently shown.
 */
#include "WOGUIAltitudeStripWakeStrip.h"

#include <fmt/core.h>

#include "MGLGUI.h"
#include "NyraUtil_string.h"
#include "WOGUIAltitudeStrip.h"
#include "WOGUIAltitudeStripNumLine.h"
#include "WOGUILabel.h"

namespace Nyra
{

WOGUIAltitudeStripWakeStrip* WOGUIAltitudeStripWakeStrip::New( WOGUI* parentWOGUI, float width, float height )
{
   auto* w = new WOGUIAltitudeStripWakeStrip( parentWOGUI );
   w->onCreate( width, height );
   return w;
}

WOGUIAltitudeStripWakeStrip::WOGUIAltitudeStripWakeStrip( WOGUI* parentWOGUI ) : WOGUI( parentWOGUI )
{
}

WOGUIAltitudeStripWakeStrip::~WOGUIAltitudeStripWakeStrip() = default;

void WOGUIAltitudeStripWakeStrip::onCreate( float width, float height )
{
   // The quad is red at alpha 0.8, with diffuse and specular zeroed so only the flat colour shows.
   model = MGLGUI::New( this, width, height );
   ModelMeshSkin& skin = model->getSkin( 0 );
   skin.setColorf( 1, 0, 0, 0.8f );
   skin.setAmbient( nyraColor4f( 1.0f, 0.0f, 0.0f, 0.8f ) );
   skin.setDiffuse( nyraColor4f( 0.0f, 0.0f, 0.0f, 0.0f ) );
   skin.setSpecular( nyraColor4f( 0.0f, 0.0f, 0.0f, 0.0f ) );
   skin.setSpecularCoefficient( 0 );

   // The optional label stays empty and forwards its events to the marker.
   text = WOGUILabel::New( this );
   if( text != nullptr )
   {
      text->setText( "" );
      children.push_back( text );
      text->setProxyWOGUI( this );
      text->setLabel( "WOGUILabel WOGUIAltitudeStripWakeStrip::text instance" );
      text->setPosition( Vector( 0.5f, 0.5f, 1.0f ) );
   }
   isFocusable( false );
}

void WOGUIAltitudeStripWakeStrip::setWakeAltitude( float a )
{
   wakeAlt = a;
   updateWakeStrip();
}

void WOGUIAltitudeStripWakeStrip::updateWakeStrip()
{
   // A null parent, or a parent of any other type, yields null here.
   const auto* strip = dynamic_cast< const WOGUIAltitudeStrip* >( parentWorldObject );
   if( strip == nullptr )
   {
      fmt::print( "WARNING: {:s}: the wake marker's parent is not an altitude strip; the marker stays where it is...\n",
                  NYRA_FILE_LINE_STR );
      return;
   }
   // Sharing MAX_RANGE with the number line keeps the marker and the scale on the same window.
   constexpr float range = WOGUIAltitudeStripNumLine::MAX_RANGE;
   const float cur = strip->getCurrentAltitude();
   const float top = cur + range / 2;
   const float bottom = cur - range / 2;
   // With current 1234, the window is 834 to 1634. A wake of 1700 pins y at 0.5, and 800 moves the
   // marker to x 2. A wake of 1500 gives y (1500 - 834) / 800 - 0.5 = 0.3325. A wake exactly on
   // top or bottom takes the first two branches.
   if( wakeAlt >= top )
      setPosition( Vector( 0.25f, 0.5f, 0 ) );
   else if( wakeAlt <= bottom )
      setPosition( Vector( 2, 0.5f, 0 ) ); // outside the strip, to the right
   else
      setPosition( Vector( 0.25f, ( wakeAlt - bottom ) / range - 0.5f, 0 ) );
}

} // namespace Nyra

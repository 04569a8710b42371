/*
 * Builds the altitude strip as a dark quad with three children, created in drawing order: the
 * number line, the wake marker and the altitude box. It then starts them at altitude 0 and wake 0.
 * setAltitude stores the value first, then passes it to the number line and the box, and finally
 * has the wake marker re-read it from the strip.
 */
#include "WOGUIAltitudeStrip.h"

#include "MGLGUI.h"
#include "WOGUIAltitudeStripAltitudeText.h"
#include "WOGUIAltitudeStripNumLine.h"
#include "WOGUIAltitudeStripWakeStrip.h"

namespace Nyra
{

WOGUIAltitudeStrip* WOGUIAltitudeStrip::New( WOGUI* parentWOGUI, float width, float height )
{
   auto* w = new WOGUIAltitudeStrip( parentWOGUI );
   w->onCreate( width, height );
   return w;
}

WOGUIAltitudeStrip::WOGUIAltitudeStrip( WOGUI* parentWOGUI ) : WOGUI( parentWOGUI )
{
}

WOGUIAltitudeStrip::~WOGUIAltitudeStrip() = default;

void WOGUIAltitudeStrip::onCreate( float width, float height )
{
   model = MGLGUI::New( this, width, height );
   for( ModelMeshSkin& skin : model->getSkins( 0 ) )
   {
      skin.setColorf( 0.1f, 0.1f, 0.1f, 1 );
      skin.setAmbient( nyraColor4f( 0.1f, 0.1f, 0.1f, 1.0f ) );
   }
   isFocusable( false );

   // The number line is the strip's full size and centred. The relative position works because New
   // already gave the child this strip as its parent.
   numLine = WOGUIAltitudeStripNumLine::New( this, width, height );
   children.push_back( numLine );
   numLine->setPosition( Vector( 0.5f, 0.5f, 0 ) );

   // The wake marker gets no position here; setWakeAltitude at the end of onCreate places it.
   wakeStrip = WOGUIAltitudeStripWakeStrip::New( this, width / 2, height / 40 );
   children.push_back( wakeStrip );

   altitudeText = WOGUIAltitudeStripAltitudeText::New( this, width, height / 10 );
   children.push_back( altitudeText );
   altitudeText->setPosition( Vector( 0.5f, 0.5f, 0 ) );

   // These calls need all three children to exist. With altitude 0 and wake 0 the marker lands at
   // y (0 + 400) / 800 - 0.5 = 0.
   setAltitude( 0 );
   setWakeAltitude( 0 );
}

void WOGUIAltitudeStrip::setAltitude( float altitude )
{
   // This is stored before updateWakeStrip runs, because the marker reads it back through
   // getCurrentAltitude.
   currentAltitude = altitude;
   numLine->setAltitude( altitude );
   altitudeText->setAltitude( altitude );
   wakeStrip->updateWakeStrip();
}

void WOGUIAltitudeStrip::setWakeAltitude( float wakeAltitude )
{
   wakeStrip->setWakeAltitude( wakeAltitude );
}

} // namespace Nyra

/*
 * Builds the current-altitude box: a black quad at 90 % opacity with an optional white text label
 * centred in it. It also turns each altitude into fixed-point text for that label.
 */
#include "WOGUIAltitudeStripAltitudeText.h"

#include <iomanip>
#include <sstream>

#include "MGLGUI.h"
#include "WOGUILabel.h"

namespace Nyra
{

WOGUIAltitudeStripAltitudeText* WOGUIAltitudeStripAltitudeText::New( WOGUI* parentWOGUI, float width, float height )
{
   auto* w = new WOGUIAltitudeStripAltitudeText( parentWOGUI );
   w->onCreate( width, height );
   return w;
}

WOGUIAltitudeStripAltitudeText::WOGUIAltitudeStripAltitudeText( WOGUI* parentWOGUI ) : WOGUI( parentWOGUI )
{
}

WOGUIAltitudeStripAltitudeText::~WOGUIAltitudeStripAltitudeText() = default;

void WOGUIAltitudeStripAltitudeText::onCreate( float width, float height )
{
   model = MGLGUI::New( this, width, height );
   // The label may be null when there is no label back end; the box is then drawn without text.
   text = WOGUILabel::New( this );
   if( text != nullptr )
   {
      text->setText( "" );
      text->setColor( 255, 255, 255, 255 );
      children.push_back( text );
      // Making the box the label's proxy sends events aimed at the label to the box.
      text->setProxyWOGUI( this );
      text->setLabel( "WOGUILabel WOGUIAltitudeStripAltitudeText::text instance" );
      text->setPosition( Vector( 0.5f, 0.5f, 1.0f ) );
   }
   // Only the flat colour and ambient terms are black at 0.9; diffuse and specular are zeroed, so
   // lighting adds nothing.
   for( ModelMeshSkin& skin : model->getSkins( 0 ) )
   {
      skin.setColorf( 0, 0, 0, 0.9f );
      skin.setAmbient( nyraColor4f( 0.0f, 0.0f, 0.0f, 0.9f ) );
      skin.setDiffuse( nyraColor4f( 0.0f, 0.0f, 0.0f, 0.0f ) );
      skin.setSpecular( nyraColor4f( 0.0f, 0.0f, 0.0f, 0.0f ) );
      skin.setSpecularCoefficient( 0 );
   }
   isFocusable( false );
}

std::string WOGUIAltitudeStripAltitudeText::formatAltitude( float a )
{
   std::stringstream ss;
   // The precision depends on the value: 7.26 gives "7.3" and 2345.6 gives "2346". Every negative
   // value is below 10, so -250 gives "-250.0".
   ss << std::fixed << std::setprecision( a < 10 ? 1 : 0 ) << a;
   return ss.str();
}

void WOGUIAltitudeStripAltitudeText::setAltitude( float a )
{
   altitude = a;
   // The text goes through WOGUI's setter, and the label is re-centred at (0.5, 0.5) after each
   // change.
   setText( formatAltitude( a ) );
   if( text != nullptr )
      text->setPosition( Vector( 0.5f, 0.5f, 1.0f ) );
}

} // namespace Nyra

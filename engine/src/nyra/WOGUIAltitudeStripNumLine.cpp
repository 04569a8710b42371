/*
 * Builds the scrolling scale: a quad whose texture repeats vertically, plus nine value labels.
 * Both are moved for each altitude. The labels are held in altLabels but live in the parent's
 * child list. createAltLabels relies on the parent pointer that the constructor passes to WOGUI,
 * and it must run after the model exists.
 */
#include "WOGUIAltitudeStripNumLine.h"

#include <cmath>
#include <sstream>

#include <fmt/core.h>

#include "MGLGUI.h"
#include "ManagerEnvironmentConfiguration.h"
#include "NyraUtil_string.h"
#include "Tex.h"
#include "WOGUILabel.h"

namespace Nyra
{

WOGUIAltitudeStripNumLine* WOGUIAltitudeStripNumLine::New( WOGUI* parentWOGUI, float width, float height )
{
   auto* w = new WOGUIAltitudeStripNumLine( parentWOGUI );
   w->onCreate( width, height );
   return w;
}

WOGUIAltitudeStripNumLine::WOGUIAltitudeStripNumLine( WOGUI* parentWOGUI ) : WOGUI( parentWOGUI )
{
   altLabels.clear();
}

WOGUIAltitudeStripNumLine::~WOGUIAltitudeStripNumLine() = default;

Tex* WOGUIAltitudeStripNumLine::scaleTex()
{
   // The scale is the first texture of skin 0. Null is returned for an empty set, so every caller
   // skips texture work.
   std::vector< Tex >& texs = model->getSkin( 0 ).getMultiTextureSet();
   return texs.empty() ? nullptr : &texs.front();
}

void WOGUIAltitudeStripNumLine::onCreate( float width, float height )
{
   model = MGLGUI::New( this,
                        ManagerEnvironmentConfiguration::getSMM() + "/images/HUD/HUDAltStripNumLineTransparentBackground.png",
                        width, height, "" );
   // Eight repeats over a span of MAX_RANGE = 800 give one repeat per 100 units.
   if( Tex* t = scaleTex() )
      t->setTexRepeatsInY( 8 ); // one repeat per 100 units
   ModelMeshSkin& skin = model->getSkin( 0 );
   skin.setAmbient( nyraColor4f( 1.0f, 1.0f, 1.0f, 1.0f ) );
   skin.setDiffuse( nyraColor4f( 0.0f, 0.0f, 0.0f, 0.0f ) );
   skin.setSpecular( nyraColor4f( 0.0f, 0.0f, 0.0f, 0.0f ) );
   skin.setSpecularCoefficient( 0 );
   skin.setColorf( 1, 1, 1, 1 );

   text = WOGUILabel::New( this );
   if( text != nullptr )
   {
      text->setText( "" );
      children.push_back( text );
      text->setProxyWOGUI( this );
      text->setLabel( "WOGUILabel WOGUIAltitudeStripNumLine::text instance" );
      text->setPosition( Vector( 0.5f, 0.5f, 1.0f ) );
   }
   createAltLabels();
   // This matches updateAltLabels' offset of frac + 0.5 when frac is 0.
   if( Tex* t = scaleTex() )
      t->setTexPosition( Vector( 0, 0.5f, 0 ) );
   isFocusable( false );
}

void WOGUIAltitudeStripNumLine::createAltLabels()
{
   // Nine labels cover steps 0 to 8 of 100 units, so both edges get one. A null label is skipped,
   // so altLabels may hold fewer than nine.
   for( int i = 0; i < 9; ++i )
   {
      WOGUILabel* label = WOGUILabel::New( this );
      if( label == nullptr )
         continue;
      label->setFontSize( 14 );
      label->setColor( 255, 255, 255, 255 );
      label->setFontEmboldeningCoefficient( 2 );
      altLabels.push_back( label );
      // The labels sit beside the strip, so they belong to the parent.
      ( parentWorldObject != nullptr ? parentWorldObject->getChildren() : children ).push_back( label );
   }
}

void WOGUIAltitudeStripNumLine::setAltitude( float a )
{
   altitude = a;
   updateAltLabels();
}

void WOGUIAltitudeStripNumLine::updateAltLabels()
{
   const float top = altitude + MAX_RANGE / 2; // the altitude at the top edge
   // Written as a negated "less than", this also rejects NaN, since any comparison with NaN is
   // false. It keeps out values too large for the int conversion below.
   if( !( std::fabs( top ) < 2.0e9f ) )
   {
      fmt::print( "WARNING: {:s}: altitude {} is out of the number line's range; the scale stays as it was...\n",
                  NYRA_FILE_LINE_STR, altitude );
      return;
   }
   // The division truncates toward zero. For altitude 1234: top 1634, n 16, topLabel 1600, frac
   // 0.34, scale offset 0.84. When n is 0 it is forced to 1: top 50 gives topLabel 100 and frac
   // -0.5.
   int n = static_cast< int >( top ) / 100;
   if( n == 0 )
      n = 1;
   const float topLabel = static_cast< float >( n ) * 100.0f;
   const float frac = ( top - topLabel ) / 100.0f; // how far the top edge lies above the top label, in steps
   if( Tex* t = scaleTex() )
      t->setTexPosition( Vector( 0, frac + 0.5f, 0 ) );

   for( size_t i = 0; i < 9 && i < altLabels.size(); ++i )
   {
      std::stringstream ss;
      // This uses default stream formatting, so 1600 reads "1600", but values of a million or more
      // come out in exponent form ("1.6e+06").
      ss << topLabel - 100.0f * static_cast< float >( i );
      std::string value;
      ss >> value;
      altLabels[i]->setText( value );
      // One step is 1/8 of the height, hence frac / 8. With frac 0.34, label 0 sits at y 0.9575.
      // The labels are the parent's children, so y is relative to the parent's rectangle.
      altLabels[i]->setPosition( Vector( 0.5f, getLabelPosition( static_cast< unsigned int >( i ) ) - frac / 8, 0 ) );
   }
}

float WOGUIAltitudeStripNumLine::getLabelPosition( unsigned int i )
{
   // This reduces to 1 - i / 8; for example, i 2 gives 0.75 and i 4 gives 0.5, the centre.
   return ( 1.0f - 2.0f * ( static_cast< float >( i ) / 8.0f ) ) / 2.0f + 0.5f;
}

} // namespace Nyra

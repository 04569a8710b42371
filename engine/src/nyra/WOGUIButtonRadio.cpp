/*
 * Builds a radio button: a default panel quad, bright when selected and dim otherwise. A click
 * hands the button to its parent group, which decides what gets selected.
 */
#include "WOGUIButtonRadio.h"

#include <fmt/core.h>

#include "MGLGUI.h"
#include "NyraUtil_string.h"
#include "WOGUIButtonRadioGroup.h"

namespace Nyra
{

WOGUIButtonRadio* WOGUIButtonRadio::New( WOGUI* parentWOGUI, float width, float height )
{
   auto* b = new WOGUIButtonRadio( parentWOGUI );
   b->onCreate( width, height );
   return b;
}

WOGUIButtonRadio::WOGUIButtonRadio( WOGUI* parentWOGUI ) : WOGUI( parentWOGUI )
{
}

WOGUIButtonRadio::~WOGUIButtonRadio() = default;

void WOGUIButtonRadio::onCreate( float width, float height )
{
   // The empty name selects the default panel image. The button then starts unselected, so dim.
   WOGUI::onCreate( width, height, "" );
   setSelected( false );
}

void WOGUIButtonRadio::setSelected( bool isSelected )
{
   selected = isSelected;
   // The grey level is applied to the colour and ambient terms of every skin of mesh 0.
   const float v = selected ? 1.0f : 0.4f;
   for( ModelMeshSkin& skin : model->getSkins( 0 ) )
   {
      skin.setColorf( v, v, v, 1 );
      skin.setAmbient( nyraColor4f( v, v, v, 1.0f ) );
   }
}

void WOGUIButtonRadio::onMouseClicked( const SDL_MouseButtonEvent& )
{
   // Only a WOGUIButtonRadioGroup parent acts on the click; a null or other parent produces a
   // warning.
   auto* group = dynamic_cast< WOGUIButtonRadioGroup* >( parentWorldObject );
   if( group == nullptr )
   {
      fmt::print( "WARNING: {:s}: the radio button's parent is not a radio group; the click changes nothing...\n",
                  NYRA_FILE_LINE_STR );
      return;
   }
   group->onButtonRadioClicked( this );
}

} // namespace Nyra

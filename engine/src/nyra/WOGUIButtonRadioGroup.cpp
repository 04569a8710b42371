/*
 * Keeps one radio button selected per group. Each button's click calls onButtonRadioClicked, which
 * checks that the child belongs to this group, turns off the button held in the watch, stores the
 * new button and turns it on. getSelectedButtonRadio reads the selection back from the watch each
 * time.
 */
#include "WOGUIButtonRadioGroup.h"

#include <iostream>

#include "WOGUIButtonRadio.h"

namespace Nyra
{

WOGUIButtonRadioGroup* WOGUIButtonRadioGroup::New( WOGUI* parentWOGUI, float width, float height )
{
   auto* g = new WOGUIButtonRadioGroup( parentWOGUI );
   g->onCreate( width, height );
   return g;
}

WOGUIButtonRadioGroup::WOGUIButtonRadioGroup( WOGUI* parentWOGUI ) : WOGUI( parentWOGUI )
{
}

WOGUIButtonRadioGroup::~WOGUIButtonRadioGroup() = default;

void WOGUIButtonRadioGroup::onCreate( float width, float height )
{
   WOGUI::onCreate( width, height, "" );
}

WOGUIButtonRadio* WOGUIButtonRadioGroup::getSelectedButtonRadio()
{
   return static_cast< WOGUIButtonRadio* >( selectedButRdo.get() );
}

void WOGUIButtonRadioGroup::onButtonRadioClicked( WOGUIButtonRadio* child )
{
   if( child == nullptr || child->getParentWorldObject() != this )
   {
      std::cout << "WARNING: WOGUIButtonRadioGroup::onButtonRadioClicked( WOGUIButtonRadio* child )\n"
                << "   child's parent must be this Radio button group. Child's parent is not this group...\n"
                << "   Not processing event in radio group...\n";
      return;
   }
   // The old button is turned off before the new one is stored, so clicking the already selected
   // button turns it off and straight back on.
   if( WOGUIButtonRadio* selected = getSelectedButtonRadio() )
      selected->setSelected( false );
   selectedButRdo.reset( child );
   child->setSelected( true );
}

} // namespace Nyra

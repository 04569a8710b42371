#pragma once
// WOGUIButtonRadio, a radio button of a WOGUIButtonRadioGroup.
#include "WOGUI.h"

namespace Nyra
{

// A button on the default panel image, a child of a radio group: a click
// reports it to the group (WOGUIButtonRadioGroup::onButtonRadioClicked),
// which selects it. Selected, the image shows at full brightness;
// unselected, dimmed to 40 %. A click on a button whose parent is no radio
// group prints a warning and changes nothing.
//
//    auto* b = WOGUIButtonRadio::New( group, 0.05f, 0.05f );
//    group->getChildren().push_back( b );
//
// Virtual operations: WOGUI's, then setSelected and onCreate.
class WOGUIButtonRadio : public WOGUI
{
public:
   /// parentWOGUI is the group; the caller adds the button to its children.
   static WOGUIButtonRadio* New( WOGUI* parentWOGUI, float width, float height );
   ~WOGUIButtonRadio() override;

   /// Reports the click to the parent group.
   void onMouseClicked( const SDL_MouseButtonEvent& e ) override;

   // ---- virtual operations of WOGUIButtonRadio --------------------------------------------
   /// Marks the button selected or not and shows it bright or dimmed.
   virtual void setSelected( bool selected );

protected:
   virtual void onCreate( float width, float height );
   // ---- end of WOGUIButtonRadio's virtual operations --------------------------------------

public:
   bool isSelected() const { return selected; }

protected:
   explicit WOGUIButtonRadio( WOGUI* parentWOGUI );
   using WOGUI::onCreate;

   bool selected = false;
};

} // namespace Nyra

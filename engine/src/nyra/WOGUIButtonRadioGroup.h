#pragma once
// WOGUIButtonRadioGroup, a panel that keeps at most one radio button selected.
#include "WOGUI.h"

namespace Nyra
{

class WOGUIButtonRadio;

// A panel (the default panel image and a text label) whose radio-button
// children report their clicks here: the clicked button becomes the
// selected one and every other button is told it is not. Nothing clears
// the selection; a selected button that is deleted is forgotten.
//
//    auto* group = WOGUIButtonRadioGroup::New( nullptr, 0.3f, 0.2f );
//    worldLst->push_back( group );
//    auto* a = WOGUIButtonRadio::New( group, 0.05f, 0.05f );
//    group->getChildren().push_back( a );
//    a->setPosition( Vector( 0.2f, 0.5f, 0 ) );
//
// Virtual operations: WOGUI's, then onButtonRadioClicked and onCreate.
class WOGUIButtonRadioGroup : public WOGUI
{
public:
   /// The caller inserts the widget.
   static WOGUIButtonRadioGroup* New( WOGUI* parentWOGUI, float width, float height );
   ~WOGUIButtonRadioGroup() override;

   // ---- virtual operations of WOGUIButtonRadioGroup ---------------------------------------
   /// Called by a radio button when it is clicked: when the button's parent
   /// is this group, the selected button (if any) gets false, then the child
   /// becomes the selected one and gets true; otherwise three warning lines
   /// and no change.
   virtual void onButtonRadioClicked( WOGUIButtonRadio* child );

protected:
   virtual void onCreate( float width, float height );
   // ---- end of WOGUIButtonRadioGroup's virtual operations ---------------------------------

public:
   /// The selected button; null until one was clicked or after it was deleted.
   WOGUIButtonRadio* getSelectedButtonRadio();

protected:
   explicit WOGUIButtonRadioGroup( WOGUI* parentWOGUI );
   using WOGUI::onCreate;

   WOWatch selectedButRdo; ///< the selected button (not owned)
};

} // namespace Nyra

#pragma once
// WOGUITextBox, a one-line-label text entry widget.
#include <string>

#include "WOGUI.h"

namespace Nyra
{

// A text entry: each key press the widget receives edits its text, which is
// shown in its label over a text-field image. Printable keys append their
// character (letters in lower case), Return a line break, Backspace removes
// the last character; other keys (Shift, arrows, function keys) change
// nothing. Each key prints its name and the new text on standard output.
// Where the label back end gives no label (WOGUILabel::New yields null) the
// box keeps the text itself, so setText, getText and editing still work.
// Whether the box receives keys (focus) is the event router's business.
//
//    auto* box = WOGUITextBox::New( panel, 0.4f, 0.1f );
//    panel->getChildren().push_back( box );
//    box->setText( "name" );
//
// Virtual operations: WOGUI's, then onCreate.
class WOGUITextBox : public WOGUI
{
public:
   /// The caller adds the widget to its parent's children (or the world list).
   static WOGUITextBox* New( WOGUI* parentWOGUI, float width, float height );
   ~WOGUITextBox() override;

   void onKeyDown( const SDL_KeyboardEvent& e ) override;
   /// Does nothing.
   void onKeyUp( const SDL_KeyboardEvent& e ) override;
   /// Does nothing.
   void onMouseClicked( const SDL_MouseButtonEvent& e ) override;
   /// Does nothing.
   void onMouseEnter( const SDL_MouseMotionEvent& e ) override;
   /// Does nothing.
   void onMouseLeave( const SDL_MouseMotionEvent& e ) override;
   void setText( const std::string& s ) override;

   // ---- virtual operations of WOGUITextBox ------------------------------------------------
   virtual void onCreate( float width, float height );
   // ---- end of WOGUITextBox's virtual operations ------------------------------------------

   /// The current text (the label's, or the box's own without a label).
   std::string getText();

protected:
   explicit WOGUITextBox( WOGUI* parentWOGUI );
   using WOGUI::onCreate;

private:
   std::string ownText; ///< the text while there is no label
};

} // namespace Nyra

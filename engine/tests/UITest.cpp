// The widget event router with synthesised SDL events: enter, leave and move,
// press, release and click, focus by press, Tab, Shift+Tab and Escape, key
// events to the focused widget's proxy, and widgets deleted under the router.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "NyraKeyboardState.h"
#include "UI.h"
#include "WOGUI.h"
#include "WidgetTestUtil.h"

using namespace Nyra;
using NyraTest::RecordingWidget;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{

SDL_Event motion( int x, int y )
{
   SDL_Event e{};
   e.type = SDL_MOUSEMOTION;
   e.motion.x = x;
   e.motion.y = y;
   return e;
}

SDL_Event button( Uint32 type, int x, int y )
{
   SDL_Event e{};
   e.type = type;
   e.button.button = SDL_BUTTON_LEFT;
   e.button.x = x;
   e.button.y = y;
   return e;
}

SDL_Event key( Uint32 type, SDL_Keycode sym )
{
   SDL_Event e{};
   e.type = type;
   e.key.keysym.sym = sym;
   return e;
}

// Pixels of an 800 x 600 window: A covers the left third of the middle band,
// B the right third; nothing covers (400, 300) or the corners.
constexpr int AX = 150, BX = 650, MIDY = 300, NONEX = 400;

class Router : public NyraTest::WidgetFixture
{
protected:
   void SetUp() override
   {
      WidgetFixture::SetUp();
      ui.reset( UI::New() );
      a = add( "A", 1.0f / 6 );
      b = add( "B", 5.0f / 6 );
   }
   void TearDown() override
   {
      ui.reset();
      WidgetFixture::TearDown();
   }

   RecordingWidget* add( const std::string& label, float x, bool focusable = true )
   {
      RecordingWidget* w = RecordingWidget::New( nullptr, 0.2f, 0.2f, label, &log );
      w->isFocusable( focusable );
      world().push_back( w );
      w->setPosition( Vector( x, 0.5f, 0 ) );
      return w;
   }
   bool route( const SDL_Event& e ) { return ui->handleWOGUIEvent( e ); }
   std::vector< std::string > take()
   {
      std::vector< std::string > out;
      out.swap( log );
      return out;
   }

   std::vector< std::string > log;
   std::unique_ptr< UI > ui;
   RecordingWidget* a = nullptr;
   RecordingWidget* b = nullptr;
};

} // namespace

TEST_F( Router, MotionSendsEnterMoveAndLeave )
{
   struct Step
   {
      int x;
      bool consumed;
      std::vector< std::string > hooks;
   };
   const Step steps[] = {
      { AX, true, { "A:enter", "A:move" } },
      { AX + 5, true, { "A:move" } },
      { BX, true, { "A:leave", "B:enter", "B:move" } },
      { NONEX, false, { "B:leave" } },
      { NONEX + 5, false, {} },
   };
   for( const Step& s : steps )
   {
      EXPECT_EQ( route( motion( s.x, MIDY ) ), s.consumed ) << s.x;
      EXPECT_EQ( take(), s.hooks ) << s.x;
   }
   EXPECT_EQ( ui->getLastWOGUIContainingCursor(), nullptr );
}

TEST_F( Router, PressFocusesAndReleaseOnTheSameWidgetClicks )
{
   struct Step
   {
      Uint32 type;
      int x;
      bool consumed;
      std::vector< std::string > hooks;
   };
   const Step steps[] = {
      { SDL_MOUSEBUTTONDOWN, AX, true, { "A:down", "A:focus" } },
      { SDL_MOUSEBUTTONUP, BX, true, { "B:up" } },                         // press on A, release on B: no click
      { SDL_MOUSEBUTTONDOWN, NONEX, false, {} },                           // no target: the focus stays
      { SDL_MOUSEBUTTONUP, AX, true, { "A:up", "A:click" } },              // the press on A is remembered
      { SDL_MOUSEBUTTONDOWN, AX, true, { "A:down", "A:blur", "A:focus" } }, // re-focusing the focused widget
      { SDL_MOUSEBUTTONUP, NONEX, false, {} },
      { SDL_MOUSEBUTTONDOWN, BX, true, { "B:down", "A:blur", "B:focus" } },
      { SDL_MOUSEBUTTONUP, BX, true, { "B:up", "B:click" } },
   };
   for( const Step& s : steps )
   {
      EXPECT_EQ( route( button( s.type, s.x, MIDY ) ), s.consumed ) << s.type << " at " << s.x;
      EXPECT_EQ( take(), s.hooks ) << s.type << " at " << s.x;
   }
   EXPECT_EQ( ui->getFocusedWidget(), b );
   EXPECT_EQ( ui->getLastWOGUItoBeClicked(), b );
   EXPECT_EQ( ui->getLastWOGUItoHaveMouseDownEvent(), b );
}

TEST_F( Router, EventsGoToTheProxyAndNotToWidgetsThatReceiveNone )
{
   // A child over A's centre whose proxy is A, as a text label would be.
   RecordingWidget* label = RecordingWidget::New( a, 0.5f, 0.5f, "label", &log );
   a->getChildren().push_back( label );
   label->setPosition( Vector( 0.5f, 0.5f, 0 ) );
   label->setProxyWOGUI( a );
   ASSERT_EQ( world().getWOGUIAtPixel( AX, MIDY ), label );
   EXPECT_TRUE( route( button( SDL_MOUSEBUTTONDOWN, AX, MIDY ) ) );
   EXPECT_THAT( take(), ElementsAre( "A:down", "A:focus" ) );
   EXPECT_EQ( ui->getFocusedWidget(), a );

   b->receivesEvents( false );
   EXPECT_FALSE( route( button( SDL_MOUSEBUTTONDOWN, BX, MIDY ) ) );
   EXPECT_FALSE( route( motion( BX, MIDY ) ) );
   EXPECT_THAT( take(), IsEmpty() );
   EXPECT_EQ( ui->getFocusedWidget(), a ) << "no focus change";

   SDL_Event wheel{};
   wheel.type = SDL_MOUSEWHEEL;
   EXPECT_FALSE( route( wheel ) );
   SDL_Event quit{};
   quit.type = SDL_QUIT;
   EXPECT_FALSE( route( quit ) );
}

TEST_F( Router, KeysGoToTheFocusedWidgetEscapeClearsTheFocus )
{
   EXPECT_FALSE( route( key( SDL_KEYDOWN, SDLK_a ) ) ) << "no focus";
   EXPECT_FALSE( route( key( SDL_KEYUP, SDLK_a ) ) );
   ui->setFocusToWOGUI( a );
   take();
   a->isVisible = false; // key events do not depend on the hit test
   EXPECT_TRUE( route( key( SDL_KEYDOWN, SDLK_a ) ) );
   EXPECT_TRUE( route( key( SDL_KEYUP, SDLK_a ) ) );
   EXPECT_THAT( take(), ElementsAre( "A:keydown", "A:keyup" ) );

   a->receivesEvents( false );
   EXPECT_FALSE( route( key( SDL_KEYDOWN, SDLK_a ) ) );
   EXPECT_FALSE( route( key( SDL_KEYUP, SDLK_a ) ) );
   a->receivesEvents( true );

   EXPECT_TRUE( route( key( SDL_KEYDOWN, SDLK_ESCAPE ) ) );
   EXPECT_THAT( take(), ElementsAre( "A:blur" ) );
   EXPECT_EQ( ui->getFocusedWidget(), nullptr );
   EXPECT_FALSE( route( key( SDL_KEYDOWN, SDLK_ESCAPE ) ) ) << "a second Escape goes on to the application";
   EXPECT_TRUE( route( key( SDL_KEYDOWN, SDLK_TAB ) ) );
   take();
   EXPECT_TRUE( route( key( SDL_KEYUP, SDLK_ESCAPE ) ) ) << "releases are not special";
   EXPECT_THAT( take(), ElementsAre( "B:keyup" ) ) << "A is hidden, so Tab went to B";
}

TEST_F( Router, TabAndShiftTabWalkTheFocusableVisibleWidgets )
{
   // List order A, N (not focusable), B; A1 is A's child and comes right after A.
   world().eraseViaWOptr( b );
   RecordingWidget* n = add( "N", 0.5f, false );
   b->setParentWorldObject( nullptr );
   world().push_back( b );
   RecordingWidget* a1 = RecordingWidget::New( a, 0.1f, 0.1f, "A1", &log );
   a->getChildren().push_back( a1 );
   ASSERT_EQ( world().sizeGUIList(), 8u ) << "four widgets and their text labels, which Tab skips";
   a1->isVisible = false;

   struct Step
   {
      std::vector< int > held; ///< scancodes held
      const WOGUI* focused;    ///< after the Tab
   };
   const Step steps[] = {
      { {}, a },      // no focus: the first
      { {}, b },      // skips the hidden A1 and the unfocusable N
      { {}, a },      // wraps
      { { 225 }, b }, // left Shift: backwards, wrapping
      { { 229 }, a }, // right Shift
      { { 229 }, b },
   };
   for( const Step& s : steps )
   {
      std::unique_ptr< ScopedHeldScancodes > held;
      if( !s.held.empty() )
         held = std::make_unique< ScopedHeldScancodes >( std::initializer_list< int >{ s.held[0] } );
      EXPECT_TRUE( route( key( SDL_KEYDOWN, SDLK_TAB ) ) );
      EXPECT_EQ( ui->getFocusedWidget(), s.focused ) << "after focusing " << s.focused->getLabel();
   }

   ui->setFocusToWOGUI( nullptr );
   {
      ScopedHeldScancodes shift{ 225 };
      EXPECT_EQ( ui->getPrevFocusableWidget(), b ) << "no focus: the last";
   }
   // A lone focusable widget keeps the focus; none at all is not consumed.
   b->isFocusable( false );
   ui->setFocusToWOGUI( a );
   EXPECT_EQ( ui->getNextFocusableWidget(), a );
   a->isFocusable( false );
   EXPECT_FALSE( route( key( SDL_KEYDOWN, SDLK_TAB ) ) );
   EXPECT_EQ( ui->getFocusedWidget(), a );
   ( void ) n;
}

TEST_F( Router, DeletedWidgetsAreForgotten )
{
   // Hover over A, press and focus B, click it, then delete both and a hidden focused child.
   EXPECT_TRUE( route( motion( AX, MIDY ) ) );
   EXPECT_TRUE( route( button( SDL_MOUSEBUTTONDOWN, BX, MIDY ) ) );
   EXPECT_TRUE( route( button( SDL_MOUSEBUTTONUP, BX, MIDY ) ) );
   ASSERT_EQ( ui->getLastWOGUIContainingCursor(), a );
   ASSERT_EQ( ui->getFocusedWidget(), b );

   world().eraseViaWOptr( a );
   world().eraseViaWOptr( b );
   delete a;
   delete b;
   a = b = nullptr;
   EXPECT_EQ( ui->getLastWOGUIContainingCursor(), nullptr );
   EXPECT_EQ( ui->getFocusedWidget(), nullptr );
   EXPECT_EQ( ui->getLastWOGUItoHaveMouseDownEvent(), nullptr );
   EXPECT_EQ( ui->getLastWOGUItoBeClicked(), nullptr );

   // A focused widget deleted with its parent.
   RecordingWidget* p = add( "P", 0.5f );
   RecordingWidget* c = RecordingWidget::New( p, 0.1f, 0.1f, "C", &log );
   p->getChildren().push_back( c );
   ui->setFocusToWOGUI( c );
   world().eraseViaWOptr( p );
   delete p;
   EXPECT_EQ( ui->getFocusedWidget(), nullptr );

   // Nothing routed afterwards reaches freed memory.
   for( const SDL_Event& e : { motion( AX, MIDY ), motion( NONEX, MIDY ), button( SDL_MOUSEBUTTONUP, BX, MIDY ),
                               key( SDL_KEYDOWN, SDLK_a ), key( SDL_KEYUP, SDLK_a ), key( SDL_KEYDOWN, SDLK_TAB ),
                               key( SDL_KEYDOWN, SDLK_ESCAPE ) } )
      EXPECT_FALSE( route( e ) );
}

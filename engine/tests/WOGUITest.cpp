// Widgets without a GL context: window-unit coordinates, hit testing, the
// world list's widget branches (root per list, redirection, walk order, pixel
// queries), the base hooks' lines, the widget model's box, shear and
// fallbacks, and the widget root's resize, projection and host handling.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>

#include "IFaceGUIWidget.h"
#include "MGLGUI.h"
#include "MGLGUIRoot.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerTex.h"
#include "NyraUtilities.h"
#include "Tex.h"
#include "WOGUI.h"
#include "WOGUIRoot.h"
#include "WOImGuiAbstract.h"
#include "WidgetTestUtil.h"
#include "WorldList.h"

using namespace Nyra;
using NyraTest::RecordingWidget;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{

constexpr float kEps = 1e-5f;

// Compares each of x, y and z within kEps, tagging any failure with the given description.
void expectNear( const Vector& got, const Vector& want, const std::string& what )
{
   EXPECT_NEAR( got.x, want.x, kEps ) << what;
   EXPECT_NEAR( got.y, want.y, kEps ) << what;
   EXPECT_NEAR( got.z, want.z, kEps ) << what;
}

// A panel host that counts its draws and resizes.
class CountingHost : public WOImGuiAbstract
{
public:
   // Builds the host and runs onCreate( 1, 1, "" ) before returning it. The log is only pointed
   // to, so it must outlive the host.
   static CountingHost* New( std::vector< std::string >* log )
   {
      auto* h = new CountingHost( log );
      h->onCreate( 1, 1, "" );
      return h;
   }
   // Left empty so the host draws no panel content.
   void drawImGui_for_this_frame() override {}
   void render( const Camera& ) override { log->push_back( "host:render" ); }
   // Records each resize as "host:resize WxH". The root resize test expects this entry last, after
   // every widget below the root.
   void onResizeWindow( int w, int h ) override
   {
      log->push_back( "host:resize " + std::to_string( w ) + "x" + std::to_string( h ) );
   }

private:
   // Private, so hosts are only made through New, which runs onCreate.
   explicit CountingHost( std::vector< std::string >* log ) : log( log ) {}
   std::vector< std::string >* log;
};

class Widget : public NyraTest::WidgetFixture
{
protected:
   // A top-level widget of that size at that window position, inserted into the world list.
   static WOGUI* topLevel( float w, float h, const Vector& at )
   {
      // The widget is created without a parent and inserted before it is positioned. Insertion
      // places it under the world list's root, and the position is then applied there.
      WOGUI* g = WOGUI::New( nullptr, w, h, "" );
      world().push_back( g );
      g->setPosition( at );
      return g;
   }
   static WOGUI* child( WOGUI* parent, float w, float h, const Vector& rel )
   {
      // Sizes passed to New are in window units, not fractions of the parent. The position is
      // relative: 0..1 spans the parent's box, so (1, 1) is the parent's upper-right corner.
      WOGUI* c = WOGUI::New( parent, w, h, "" );
      parent->getChildren().push_back( c );
      c->setPosition( rel );
      return c;
   }
};

} // namespace

// ---- Coordinates --------------------------------------------------------------------------

TEST( WidgetCoordinates, PixelToWindowUnits )
{
   // Configures an 800 x 600 size with no window, then initialises windowing so the pixel
   // conversion below uses those dimensions.
   ManagerEnvironmentConfiguration::populateFromCommandLineArguments( { "{createwindow=0}", "{width=800}", "{height=600}" } );
   ManagerWindowing::init();
   struct Case
   {
      int x, y;
      float wantX, wantY;
   };
   // Expected values are x / 800 and 1 - y / 600, since window units count upwards from the
   // bottom: (400, 150) gives 0.5 and 1 - 0.25 = 0.75, and row 599 gives 1 - 599/600 = 1/600.
   const Case cases[] = {
      { 400, 150, 0.5f, 0.75f }, { 0, 0, 0.0f, 1.0f }, { 0, 599, 0.0f, 1.0f / 600 }, { 800, 600, 1.0f, 0.0f } };
   for( const Case& c : cases )
   {
      const auto [x, y] = convertPixelCoordToOpenGLScreenCoord( c.x, c.y );
      EXPECT_FLOAT_EQ( x, c.wantX ) << c.x << ", " << c.y;
      EXPECT_FLOAT_EQ( y, c.wantY ) << c.x << ", " << c.y;
   }
}

TEST_F( Widget, RelativeAndAbsolutePositionsConvertBothWays )
{
   // Centred at (0.5, 0.5) with size 0.5 x 0.25, the parent spans x 0.25..0.75 and y 0.375..0.625.
   WOGUI* parent = topLevel( 0.5f, 0.25f, Vector( 0.5f, 0.5f, 0 ) );
   struct Case
   {
      Vector rel, abs;
   };
   // Absolute = lower-left corner + rel * size, so (0.25, 1) maps to 0.25 + 0.25 * 0.5 = 0.375 and
   // 0.375 + 1 * 0.25 = 0.625. The input z is ignored.
   const Case cases[] = {
      { { 0, 0, 7 }, { 0.25f, 0.375f, 1 } },       // lower-left corner; z is always 1
      { { 1, 1, -3 }, { 0.75f, 0.625f, 1 } },      // upper-right corner
      { { 0.5f, 0.5f, 0 }, { 0.5f, 0.5f, 1 } },    // centre
      { { 0.25f, 1.0f, 0 }, { 0.375f, 0.625f, 1 } } };
   for( const Case& c : cases )
   {
      const std::string what = c.rel.toString();
      expectNear( parent->makeRelCoordAbsolute( c.rel ), c.abs, what );
      // The reverse conversion returns the relative x and y with z forced to 1.
      expectNear( parent->makeAbsCoordRelative( c.abs ), Vector( c.rel.x, c.rel.y, 1 ), what );
      // Each case appends another child to the same parent. Every child is checked only against
      // its own case.
      WOGUI* k = child( parent, 0.1f, 0.1f, c.rel );
      expectNear( k->getPositionAbs(), c.abs, what + " placed" );
      expectNear( k->getPosition(), Vector( c.rel.x, c.rel.y, 1 ), what + " read back" );
   }
   // Relative sizes divide by the parent's size: 0.25 / 0.5 = 0.5 for width and 0.25 / 0.25 = 1
   // for height.
   EXPECT_FLOAT_EQ( parent->makeAbsWidthRelative( 0.25f ), 0.5f );
   EXPECT_FLOAT_EQ( parent->makeAbsHeightRelative( 0.25f ), 1.0f );
   EXPECT_FLOAT_EQ( parent->getWidthGUI(), 0.5f );
   EXPECT_FLOAT_EQ( parent->getHeightGUI(), 0.25f );
}

TEST_F( Widget, ParentlessPositionIsAbsoluteAndKeepsRelToParent )
{
   // Neither parented nor inserted into the world list, so setPosition stores the vector as the
   // absolute position, z included.
   WOGUI* g = WOGUI::New( nullptr, 0.2f, 0.2f, "" );
   g->setPosition( Vector( 0.3f, 0.7f, 0.5f ) );
   expectNear( g->getPositionAbs(), Vector( 0.3f, 0.7f, 0.5f ), "absolute" );
   expectNear( g->getPosition(), Vector( 0.3f, 0.7f, 0.5f ), "read back" );
   // The relative position stays at its initial (0.5, 0.5, 1) because only a parented widget
   // derives it.
   expectNear( g->getRelToParent(), Vector( 0.5f, 0.5f, 1.0f ), "relToParent unchanged" );
   // The world list never took this widget, so the test deletes it.
   delete g;
}

TEST_F( Widget, MovingMovesTheSubtreeAndResizingMovesNoChild )
{
   // p spans 0.3..0.7. c sits at p's upper-right corner (0.7, 0.7) and spans 0.6..0.8, so g at c's
   // lower-left corner lands on (0.6, 0.6).
   WOGUI* p = topLevel( 0.4f, 0.4f, Vector( 0.5f, 0.5f, 0 ) );
   WOGUI* c = child( p, 0.2f, 0.2f, Vector( 1, 1, 0 ) );
   WOGUI* g = child( c, 0.1f, 0.1f, Vector( 0, 0, 0 ) );
   expectNear( c->getPositionAbs(), Vector( 0.7f, 0.7f, 1 ), "child" );
   expectNear( g->getPositionAbs(), Vector( 0.6f, 0.6f, 1 ), "grandchild" );

   // Moving p left by 0.1 moves c and g by the same amount, each through its stored relative
   // position.
   p->setPosition( Vector( 0.4f, 0.5f, 0 ) );
   expectNear( c->getPositionAbs(), Vector( 0.6f, 0.7f, 1 ), "child moved along" );
   expectNear( g->getPositionAbs(), Vector( 0.5f, 0.6f, 1 ), "grandchild moved along" );

   // Resizing leaves the children's absolute positions as they were, even though their relative
   // positions now map elsewhere.
   p->setSizeGUI( 0.8f, 0.2f );
   EXPECT_FLOAT_EQ( p->getWidthGUI(), 0.8f );
   EXPECT_FLOAT_EQ( p->getHeightGUI(), 0.2f );
   expectNear( c->getPositionAbs(), Vector( 0.6f, 0.7f, 1 ), "resizing moves no child" );
   p->setWidthGUI( 0.6f );
   p->setHeightGUI( 0.3f );
   EXPECT_FLOAT_EQ( p->getWidthGUI(), 0.6f );
   EXPECT_FLOAT_EQ( p->getHeightGUI(), 0.3f );
   // With p now 0.6 x 0.3 about (0.4, 0.5), c's relative (1, 1) becomes 0.4 + 0.3 = 0.7 and 0.5 +
   // 0.15 = 0.65.
   p->setPosition( Vector( 0.4f, 0.5f, 0 ) );
   expectNear( c->getPositionAbs(), Vector( 0.7f, 0.65f, 1 ), "the next move re-places the children" );
}

// ---- Hit testing ------------------------------------------------------------------------

TEST_F( Widget, HitTestPicksTheDeepestVisibleWidgetEdgesIncluded )
{
   // 800 x 600 window. A covers x 0.25..0.75, y 0.25..0.75 (pixels x 200..600, rows 150..450).
   WOGUI* a = topLevel( 0.5f, 0.5f, Vector( 0.5f, 0.5f, 0 ) );
   a->setLabel( "A" );
   // B: A's upper-right quarter and beyond (0.5..1.0 both ways); only 0.5..0.75 lies in A.
   WOGUI* b = child( a, 0.5f, 0.5f, Vector( 1, 1, 0 ) );
   b->setLabel( "B" );
   // C and D: overlapping siblings in A's lower-left; D was appended later.
   WOGUI* c = child( a, 0.2f, 0.2f, Vector( 0.3f, 0.3f, 0 ) );
   c->setLabel( "C" );
   WOGUI* d = child( a, 0.2f, 0.2f, Vector( 0.4f, 0.4f, 0 ) );
   d->setLabel( "D" );

   struct Case
   {
      int x, y;
      const char* want; ///< label, or "" for no widget
   };
   // Pixels convert as x / 800 and 1 - y / 600. C spans 0.3..0.5 and D spans 0.35..0.55 on both
   // axes, so (360, 330) → (0.45, 0.45) lies in both, and (256, 408) → (0.32, 0.32) lies only in
   // C.
   const Case cases[] = {
      { 200, 300, "A" },  // left edge, inclusive
      { 199, 300, "" },   // one pixel left of it
      { 600, 150, "B" },  // A's upper-right corner, inside B
      { 300, 200, "A" },  // inside A only
      { 700, 100, "" },   // inside B but outside A: the hit test stops at A
      { 360, 330, "D" },  // C and D overlap: the later sibling wins
      { 256, 408, "C" },  // C only
      { 50, 50, "" },     // only the root: no widget
   };
   for( const Case& t : cases )
   {
      WOGUI* hit = world().getWOGUIAtPixel( t.x, t.y );
      EXPECT_EQ( hit ? hit->getLabel() : std::string(), t.want ) << t.x << ", " << t.y;
   }

   // With B hidden, the same pixel falls through to A.
   b->isVisible = false;
   EXPECT_EQ( world().getWOGUIAtPixel( 600, 150 ), a ) << "an invisible widget is not hit";
   // Hiding A also hides C and D from the hit test, though their own flags are still set.
   a->isVisible = false;
   EXPECT_EQ( world().getWOGUIAtPixel( 360, 330 ), nullptr ) << "nor anything below an invisible widget";
   // Asked directly, the root reports itself for a pixel that getWOGUIAtPixel answers with
   // nullptr.
   EXPECT_EQ( root().guiContainsPixel( 50, 50 ), &root() );
}

// ---- World list's widget branches -------------------------------------------------------

TEST_F( Widget, EveryWorldListMakesItsOwnRoot )
{
   // The scene container, the actor list and the net list of the test view each carry a root.
   GLView& v = NyraTest::testGLView();
   WOGUIRoot* roots[] = { v.getWorldContainer()->getWOGUIRoot(), v.getActorLst()->getWOGUIRoot(),
                          v.getNetLst()->getWOGUIRoot() };
   for( WOGUIRoot* r : roots )
   {
      ASSERT_NE( r, nullptr );
      EXPECT_EQ( r->getLabel(), "Root WOGUI, internal worldList container for all WOGUI objects created by user..." );
      EXPECT_TRUE( r->isVisible );
      EXPECT_FALSE( r->receivesEvents() );
      // The root's skin has zero alpha, so it draws nothing over the scene.
      EXPECT_EQ( r->getModel()->getSkin( 0 ).getColor().a, 0.0f );
   }
   EXPECT_NE( roots[0], roots[1] );
   EXPECT_NE( roots[1], roots[2] );
}

TEST( WidgetRootless, WithoutFrameBufferObjectsWidgetsAreRefused )
{
   // The scoped world has no widget root, so every widget query answers empty or null, as the
   // checks below show.
   NyraTest::ScopedTestWorld scoped;
   WorldContainer& w = *NyraTest::testGLView().getWorldContainer();
   EXPECT_EQ( w.getWOGUIRoot(), nullptr );
   EXPECT_EQ( w.sizeGUIList(), 0u );
   EXPECT_EQ( w.getWOGUIAtPixel( 1, 1 ), nullptr );
   EXPECT_EQ( w.toStringWOGUI(), "" );
}

TEST_F( Widget, WidgetsGoBelowTheRootInPreOrder )
{
   // Capturing stdout swallows whatever creating and inserting the widgets prints.
   testing::internal::CaptureStdout();
   WOGUI* a = topLevel( 0.2f, 0.2f, Vector( 0.2f, 0.2f, 0 ) );
   WOGUI* a1 = child( a, 0.1f, 0.1f, Vector( 0.5f, 0.5f, 0 ) );
   WOGUI* b = topLevel( 0.2f, 0.2f, Vector( 0.8f, 0.8f, 0 ) );
   testing::internal::GetCapturedStdout();
   // size() counts only ordinary top-level objects. Widgets live in the root's list, which the GUI
   // list walks in pre-order: a, its child a1, then b.
   EXPECT_EQ( world().size(), 0u ) << "widgets are not top-level objects";
   ASSERT_EQ( world().sizeGUIList(), 3u );
   EXPECT_EQ( world().atGUIList( 0 ), a );
   EXPECT_EQ( world().atGUIList( 1 ), a1 );
   EXPECT_EQ( world().atGUIList( 2 ), b );
   // An index past the end yields nullptr instead of failing.
   EXPECT_EQ( world().atGUIList( 3 ), nullptr );
   EXPECT_EQ( world().getIndexOfWidgetInGUIList( a1 ), 1 );
   EXPECT_EQ( a->getParentWorldObject(), &root() );
   EXPECT_TRUE( world().isATopLevelWO( a ) );
   EXPECT_FALSE( world().isATopLevelWO( a1 ) );
   EXPECT_TRUE( a->isSetIFaceBitFieldBit( 64 ) );

   // Never inserted, so the lookup below fails for it.
   WOGUI* stray = WOGUI::New( nullptr, 0.1f, 0.1f, "" );
   stray->setLabel( "stray" );
   testing::internal::CaptureStdout();
   EXPECT_EQ( world().getIndexOfWidgetInGUIList( stray ), -1 );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "ERROR: widget stray not found in WorldContainer... Returning -1 for index...\n" );

   // A widget with a parent is refused.
   testing::internal::CaptureStdout();
   // a1 already has parent a, so the insertion is refused and the list keeps three entries.
   world().push_back( a1 );
   EXPECT_THAT( testing::internal::GetCapturedStdout(), HasSubstr( "Cannot insert WOGUI* that has a parent" ) );
   EXPECT_EQ( world().sizeGUIList(), 3u );

   // Erasing takes a top-level widget out of the root's list without deleting it.
   EXPECT_TRUE( world().eraseViaWOptr( b ) );
   // a1 is a grandchild of the root, so erasing it fails.
   EXPECT_FALSE( world().eraseViaWOptr( a1 ) ) << "only direct children of the root are found";
   EXPECT_EQ( world().sizeGUIList(), 2u );
   // Erasing does not delete, so the test frees b and the never-inserted stray.
   delete b;
   delete stray;

   // Toggling turns the box flag on for every widget below the root but leaves the root's own flag
   // off.
   world().toggleBBox();
   EXPECT_TRUE( a->getModel()->renderBBox );
   EXPECT_TRUE( a1->getModel()->renderBBox );
   EXPECT_FALSE( root().getModel()->renderBBox );
}

TEST_F( Widget, AWidgetPushedBelowAPlainObjectGoesBelowTheRoot )
{
   WO* plain = WO::New();
   world().push_back( plain );
   WOGUI* g = WOGUI::New( nullptr, 0.1f, 0.1f, "" );
   testing::internal::CaptureStdout();
   // Appending a widget to a plain object's children redirects it under the root, so the plain
   // object's list stays empty.
   plain->getChildren().push_back( g );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( ": A WOGUI or subclass has been inserted as a child or a normal WO:\n" ) );
   // Finding the same first and last position means "WARNING: " occurs at most once.
   EXPECT_EQ( out.find( "WARNING: " ), out.rfind( "WARNING: " ) ) << "warned once";
   EXPECT_TRUE( plain->getChildren().empty() );
   EXPECT_EQ( g->getParentWorldObject(), &root() );
   EXPECT_EQ( world().atGUIList( 0 ), g );
}

// ---- Base hooks, focus, proxy and flags -------------------------------------------------

TEST_F( Widget, BaseHooksPrintTheLabelAndTheHook )
{
   // Each base hook prints the label, then the hook's signature; onMouseDown also prints the
   // object id.
   WOGUI* g = topLevel( 0.1f, 0.1f, Vector( 0.5f, 0.5f, 0 ) );
   g->setLabel( "W" );
   // Zero-initialised events suffice because the base hooks only print.
   const SDL_KeyboardEvent key{};
   const SDL_MouseButtonEvent button{};
   const SDL_MouseMotionEvent motion{};
   struct Case
   {
      std::function< void() > call;
      std::string want;
   };
   // onMouseMove and the four text setters print nothing, so their expected output is empty.
   const Case cases[] = {
      { [&] { g->onKeyDown( key ); }, "W void WOGUI::onKeyDown()\n" },
      { [&] { g->onKeyUp( key ); }, "W void WOGUI::onKeyUp()\n" },
      { [&] { g->onMouseDown( button ); },
        "W woID: " + std::to_string( g->getID() ) + " void WOGUI::onMouseDown( const SDL_MouseButtonEvent& e )\n" },
      { [&] { g->onMouseUp( button ); }, "W void WOGUI::onMouseUp( const SDL_MouseButtonEvent& e )\n" },
      { [&] { g->onMouseMove( motion ); }, "" },
      { [&] { g->onMouseClicked( button ); }, "W void WOGUI::onMouseClicked( const SDL_MouseButtonEvent& e )\n" },
      { [&] { g->onMouseEnter( motion ); }, "W void WOGUI::onMouseEnter( const SDL_MouseMotionEvent& e )\n" },
      { [&] { g->onMouseLeave( motion ); }, "W void WOGUI::onMouseLeave( const SDL_MouseMotionEvent& e )\n" },
      { [&] { g->onHasFocus(); }, "W void WOGUI::onHasFocus()\n" },
      { [&] { g->onLostFocus(); }, "W void WOGUI::onLostFocus()\n" },
      { [&] { g->setText( "x" ), g->setTextSize( 2 ), g->setTextFont( "f" ), g->setTextColor( {} ); }, "" },
   };
   for( const Case& c : cases )
   {
      testing::internal::CaptureStdout();
      c.call();
      EXPECT_EQ( testing::internal::GetCapturedStdout(), c.want );
   }
   EXPECT_EQ( g->getText(), nullptr ) << "no label before the font classes";
}

TEST_F( Widget, ProxyFocusFlagsAndTheInterfaceRegistry )
{
   // The registry is static and shared across tests, so only the change from this count is
   // checked.
   const size_t before = IFaceGUIWidget::IFaceGUIWidgetMemberList.size();
   WOGUI* p = topLevel( 0.4f, 0.4f, Vector( 0.5f, 0.5f, 0 ) );
   WOGUI* c = child( p, 0.1f, 0.1f, Vector( 0.5f, 0.5f, 0 ) );
   WOGUI* g = child( c, 0.1f, 0.1f, Vector( 0.5f, 0.5f, 0 ) );
   EXPECT_EQ( IFaceGUIWidget::IFaceGUIWidgetMemberList.size(), before + 3 );
   EXPECT_EQ( c->getProxyWOGUI(), c );
   // Setting c's proxy reaches its descendant g. The parent p keeps itself as its proxy.
   c->setProxyWOGUI( p );
   EXPECT_EQ( c->getProxyWOGUI(), p );
   EXPECT_EQ( g->getProxyWOGUI(), p ) << "the whole subtree";
   EXPECT_EQ( p->getProxyWOGUI(), p );

   EXPECT_TRUE( p->isFocusable() );
   EXPECT_TRUE( p->receivesEvents() );
   EXPECT_FALSE( p->hasFocus() );
   EXPECT_EQ( p->renderOrderType, roOVERLAY );

   EXPECT_TRUE( p->isUsingStencilBuffer() );
   // Turns the stencil flag off for p and its whole subtree. The single-widget setter then
   // re-enables c alone.
   p->isUsingStencilBufferForMeAndAllMyChildren( false );
   EXPECT_FALSE( g->isUsingStencilBuffer() );
   c->isUsingStencilBuffer( true );
   EXPECT_TRUE( c->isUsingStencilBuffer() );

   // Erased from the root first, then deleted. Deleting p also removes c and g from the registry,
   // bringing the count back.
   world().eraseViaWOptr( p );
   delete p;
   EXPECT_EQ( IFaceGUIWidget::IFaceGUIWidgetMemberList.size(), before ) << "the subtree left the registry";
}

// ---- Widget model -----------------------------------------------------------------------

TEST_F( Widget, ModelBoxFollowsTheQuadSize )
{
   WOGUI* g = topLevel( 0.5f, 0.25f, Vector( 0.5f, 0.5f, 0 ) );
   // The box is held by reference, so the later checks see the resized values.
   BoundingBox& b = g->getModel()->getBoundingBox();
   // The box is centred on the origin with half the quad's size each way: 0.5 x 0.25 gives ±0.25
   // and ±0.125.
   expectNear( b.getMin(), Vector( -0.25f, -0.125f, 0 ), "min" );
   expectNear( b.getMax(), Vector( 0.25f, 0.125f, 0 ), "max" );
   g->getModelGUI()->resizeQuad( 0.2f, 0.4f );
   expectNear( b.getMin(), Vector( -0.1f, -0.2f, 0 ), "min after resize" );
   expectNear( b.getMax(), Vector( 0.1f, 0.2f, 0 ), "max after resize" );
   EXPECT_FLOAT_EQ( g->getModelGUI()->getWidth(), 0.2f );
}

TEST_F( Widget, ShearMatrix )
{
   WOGUI* g = topLevel( 0.5f, 0.25f, Vector( 0.5f, 0.5f, 0 ) );
   MGLGUI* m = g->getModelGUI();
   struct Case
   {
      float roll, aspect, s;
   };
   // Each case gives roll, aspect and the expected value of element 4. Every other element must
   // match a default-constructed matrix, and only the last case expects a nonzero value there.
   const Case cases[] = { { 0, 2, 0 }, { 0, 0.5f, 0 }, { 30, 1, 0 }, { 45, 0.5f, std::sin( 1.0f ) } };
   for( const Case& c : cases )
   {
      testing::internal::CaptureStdout();
      m->updateShearMatrix( c.roll, c.aspect );
      EXPECT_THAT( testing::internal::GetCapturedStdout(), HasSubstr( "Shear is " ) );
      Mat4 want;
      want[4] = c.s;
      for( int i = 0; i < 16; ++i )
         EXPECT_NEAR( m->getShearMatrix()[i], want[i], 1e-6f ) << c.roll << ", " << c.aspect << " at " << i;
   }
   // Updating the shear matrix does not switch the model over to using it.
   EXPECT_FALSE( m->isUsingShearMatrix() );
}

TEST_F( Widget, FlatModelAndMissingImagesFallBackToTheDefaultTexture )
{
   WO* owner = WO::New();
   // Without an image the model gets a single skin of colour (156, 170, 193, 255) and sits at the
   // window centre.
   MGLGUI* flat = MGLGUI::New( owner, 0.2f, 0.2f );
   ASSERT_EQ( flat->getSkins().size(), 1u );
   const nyraColor4f c = flat->getSkin( 0 ).getColor();
   EXPECT_NEAR( c.r * 255, 156, 0.01 );
   EXPECT_NEAR( c.g * 255, 170, 0.01 );
   EXPECT_NEAR( c.b * 255, 193, 0.01 );
   EXPECT_NEAR( c.a * 255, 255, 0.01 );
   expectNear( flat->getPosition(), Vector( 0.5f, 0.5f, 1 ), "window centre" );
   delete flat;

   testing::internal::CaptureStdout();
   // Both missing paths are reported and replaced by the default texture, in the panel skin and in
   // the focus skin alike.
   MGLGUI* missing = MGLGUI::New( owner, "/nonexistent/panel.png", 0.2f, 0.2f, "/nonexistent/border.png" );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( "widget image '/nonexistent/panel.png' could not be loaded; using the default" ) );
   EXPECT_THAT( out, HasSubstr( "widget image '/nonexistent/border.png' could not be loaded; using the default" ) );
   // The default texture's file name is the reference both fallbacks are compared against.
   const std::string def = ManagerTex::getDefaultTex().getFileName();
   ASSERT_EQ( missing->getSkin( 0 ).getMultiTextureSet().size(), 1u );
   EXPECT_EQ( missing->getSkin( 0 ).getMultiTextureSet()[0].getFileName(), def );
   EXPECT_EQ( missing->getHasFocusSkin().getMultiTextureSet().at( 0 ).getFileName(), def );
   delete missing;
   delete owner;
}

// ---- Widget root --------------------------------------------------------------------------

TEST_F( Widget, RootPrintsItsCreationAndFollowsWindowResizes )
{
   testing::internal::CaptureStdout();
   // A root built on its own grows its frame buffer from 1 x 1 to the 800 x 600 window and prints
   // each step. It is separate from the fixture's root, so the test deletes it.
   WOGUIRoot* r = WOGUIRoot::New( nullptr, 1, 1 );
   const std::string made = testing::internal::GetCapturedStdout();
   EXPECT_THAT( made, HasSubstr( "Creating GUI Root\n" ) );
   EXPECT_THAT( made, HasSubstr( "MGLGUIRoot: Updating FBO Size from 1x1 to 800x600...\n" ) );
   EXPECT_THAT( made, HasSubstr( "GUI Root created\n" ) );
   EXPECT_EQ( r->getLabel(), "WOGuiRoot" );
   delete r;

   std::vector< std::string > log;
   // Each RecordingWidget appends "<label>:resize WxH" to the shared log when resized.
   RecordingWidget* a = RecordingWidget::New( nullptr, 0.1f, 0.1f, "A", &log );
   RecordingWidget* b = RecordingWidget::New( nullptr, 0.1f, 0.1f, "B", &log );
   world().push_back( a );
   world().push_back( b );
   RecordingWidget* a1 = RecordingWidget::New( a, 0.1f, 0.1f, "A1", &log );
   a->getChildren().push_back( a1 );
   // The host is inserted into the world list but stays outside the root's widget list.
   world().push_back( CountingHost::New( &log ) );

   testing::internal::CaptureStdout();
   // The resize grows the root's frame buffer, then reaches every widget below the root in
   // pre-order (A, A1, B) and the panel host last.
   root().onResizeWindow( 1024, 768 );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( ": onResizeWindow() - Updating FBO Size\n" ) );
   EXPECT_THAT( out, HasSubstr( "MGLGUIRoot: Updating FBO Size from 1x1 to 1024x768...\n" ) );
   EXPECT_EQ( root().getModelGUIRoot()->getFBOWidth(), 1024 );
   EXPECT_EQ( root().getModelGUIRoot()->getFBOHeight(), 768 );
   EXPECT_THAT( log, ElementsAre( "A:resize 1024x768", "A1:resize 1024x768", "B:resize 1024x768",
                                  "host:resize 1024x768" ) );
   EXPECT_EQ( world().sizeGUIList(), 3u ) << "the host is not a child of the root";
}

TEST_F( Widget, CustomProjectionIsCopiedAndANullOneCopiesNothing )
{
   // Fills the matrix with 1..16, so each element is distinguishable when read back.
   Mat4 m;
   for( int i = 0; i < 16; ++i )
      m[i] = static_cast< float >( i + 1 );
   // The second call clears the custom flag and passes no matrix. The values copied by the first
   // call remain.
   root().setOrthographicProjectionMatrix( true, m.getPtr() );
   root().setOrthographicProjectionMatrix( false, nullptr );
   EXPECT_FALSE( root().isUsingCustomOrthographicProjectionMatrix() );
   for( int i = 0; i < 16; ++i )
      EXPECT_FLOAT_EQ( root().getOrthographicProjectionMatrix()[i], static_cast< float >( i + 1 ) );
}

TEST_F( Widget, ASecondPanelHostEndsTheProcess )
{
   std::vector< std::string > log;
   // The first host becomes the root's panel instance.
   world().push_back( CountingHost::New( &log ) );
   EXPECT_NE( root().getImGui_instance(), nullptr );
   // Inserting a second host ends the process after printing the message. The death check matches
   // it on stdout.
   NYRA_EXPECT_DEATH_STDOUT( world().push_back( CountingHost::New( &log ) ),
                             "ERROR: .*: ERROR: Much like,\n\"The Highlander\", there can be only one WOImGui "
                             "instance per module...\n(.|\n)*have a wonderful day...\n" );
}

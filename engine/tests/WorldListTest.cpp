// World containers without a GL context: the world list's render order
// (buckets, far-to-near transparent objects, ties, short sorts, a render
// order type changed between frames), insertion and erasure rules with the
// notification hooks, lookups, the walk for_each_wo, the widget queries
// without a widget root, the toggles, and the error texts of the containers
// and of ManagerGLView.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "GLView.h"
#include "ManagerGLView.h"
#include "ManagerOpenGLState.h"
#include "Model.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshSkin.h"
#include "NyraConstants.h"
#include "SceneTestUtil.h"
#include "WorldList.h"

using namespace Nyra;
using NyraTest::ListMGL;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{

// An object that records its drawing passes in a shared log, by label.
class LoggingWO : public WO
{
public:
   // Builds a drawable test object: a NyraTest::ListMGL model, the label later written to the log,
   // the render order bucket and the position the sort measures from. A null log is allowed; the
   // object then draws without recording anything, as the render-order-change cases use it.
   static LoggingWO* New( std::vector< std::string >* log, const std::string& label, RENDER_ORDER_TYPE type,
                          const Vector& position = Vector() )
   {
      auto* wo = new LoggingWO();
      wo->log = log;
      // Besides giving mgl() something to reach, the model matters to the sort: without one an
      // object counts as 0 away whatever its position (see
      // AnObjectWithoutModelSortsAtDistanceZero).
      wo->setModel( ListMGL::New( wo ) );
      wo->setLabel( label );
      wo->renderOrderType = type;
      wo->setPosition( position );
      return wo;
   }
   /// An object without model (sorts at distance 0).
   static LoggingWO* NewWithoutModel( const std::string& label )
   {
      // No log, model, type or position is set here, so render passes record nothing and the sort
      // counts the object 0 away even with the camera 100 units off.
      auto* wo = new LoggingWO();
      wo->setLabel( label );
      return wo;
   }
   // Only the bare label is appended, so expectations read as labels in draw order.
   void render( const Camera& ) override
   {
      if( log )
         log->push_back( label );
   }
   // The "pick " prefix keeps selection-pass entries apart from ordinary draws in the same log.
   void renderSelection( const Camera& ) override
   {
      if( log )
         log->push_back( "pick " + label );
   }
   // Valid only for objects made by New; NewWithoutModel leaves the object without a ListMGL.
   ListMGL& mgl() { return *getModelT< ListMGL >(); }
   std::vector< std::string >* log = nullptr;
};

// Records every hook call.
class RecordingList : public WorldList
{
public:
   // Sorting on update is on, as in the fixture's own list, so renderWorld draws what each update
   // sorted.
   RecordingList() : WorldList( true ) {}
   // Each hook fills only the fields it receives and leaves the others null, so expectations can
   // compare whole Call values.
   void onModelChangeInPosition( Model* m ) override { calls.push_back( { "position", nullptr, nullptr, m } ); }
   void onModelChangeInOrientation( Model* m ) override { calls.push_back( { "orientation", nullptr, nullptr, m } ); }
   void onWORemovedFromContainer( WO* wo ) override { calls.push_back( { "removed", wo, nullptr, nullptr } ); }
   void onChildWOInsertedInATopLevelWO( WO* child, WO* top ) override
   {
      calls.push_back( { "inserted", child, top, nullptr } );
   }
   // One recorded hook call; the defaulted operator== compares all four fields, which lets
   // ElementsAre and EXPECT_EQ match a full call sequence.
   struct Call
   {
      std::string hook;
      WO* wo;
      WO* top;
      Model* model;
      bool operator==( const Call& ) const = default;
   };
   std::vector< Call > calls;
};

// A null entry becomes the text "null", so a null slot shows up in an expected order instead of
// being dereferenced.
std::vector< std::string > labels( const std::vector< WO* >& list )
{
   std::vector< std::string > out;
   for( const WO* wo : list )
      out.push_back( wo ? wo->getLabel() : "null" );
   return out;
}

// The list here is a WorldList of the fixture's own, not the view's world container; it only
// points to its objects, which owned deletes when the fixture is destroyed.
class WorldListTest : public NyraTest::WorldFixture
{
protected:
   // Every object made through add is both listed and owned, so tests never delete listed objects
   // themselves.
   LoggingWO* add( const std::string& label, RENDER_ORDER_TYPE type, const Vector& position = Vector() )
   {
      LoggingWO* wo = LoggingWO::New( &log, label, type, position );
      list.push_back( wo );
      owned.emplace_back( wo );
      return wo;
   }
   // Reads the draw order built by the last update; as the first test shows, objects added since
   // then are absent until the next update.
   std::vector< std::string > sorted() const { return labels( list.getSortedList() ); }
   // The log is cleared first so the result holds just this one pass, in draw order.
   std::vector< std::string > drawn()
   {
      log.clear();
      list.renderWorld( cam );
      return log;
   }

   std::vector< std::string > log;
   // true turns sorting on during update; a list built with false draws nothing until
   // isSortingOnUpdate( true ) and another update.
   WorldList list{ true };
   std::vector< std::unique_ptr< WO > > owned;
   // Tests move it with setPosition between updates; each update measures distances from where it
   // stands then.
   NyraTest::FixedCamera cam; // at the origin
};

} // namespace

// ---- Render order ------------------------------------------------------------------------

TEST_F( WorldListTest, BucketsLightsOpaqueTransparentThenOverlays )
{
   // An empty list draws nothing, even before any update.
   EXPECT_TRUE( drawn().empty() );
   add( "opaque", roOPAQUE );
   add( "transparent", roTRANSPARENT );
   add( "light", roLIGHT );
   EXPECT_TRUE( drawn().empty() ) << "nothing is drawn before the first update";
   // The first update builds the draw order: lights, then opaque, then transparent objects,
   // whatever the insertion order.
   list.update( cam );
   EXPECT_THAT( sorted(), ElementsAre( "light", "opaque", "transparent" ) );
   // Start and end form a half-open range of the sorted list, here [2, 3): only "transparent" sits
   // in it.
   EXPECT_EQ( list.getIndexWhereTransparentWOsStart(), 2u );
   EXPECT_EQ( list.getIndexWhereTransparentWOsEnd(), 3u );
   EXPECT_THAT( drawn(), ElementsAre( "light", "opaque", "transparent" ) );
   // Sorting never reorders the container itself, which keeps insertion order.
   EXPECT_THAT( labels( list.getContainerRef() ), ElementsAre( "opaque", "transparent", "light" ) );
}

TEST_F( WorldListTest, OverlayBucketsKeepInsertionOrderAndTheSecondOverlayComesLast )
{
   // Two overlay-2 objects inserted far apart must end up last and in the order they were added.
   add( "overlay2-a", roOVERLAY_2 );
   add( "blend-one", roBLEND_FUNC_GL_ONE );
   add( "light", roLIGHT );
   add( "overlay", roOVERLAY );
   // A type value not among the named constants used here; the expectation places it after
   // roOVERLAY and before the roOVERLAY_2 objects.
   add( "unknown", static_cast< RENDER_ORDER_TYPE >( 9 ) );
   add( "overlay2-b", roOVERLAY_2 );
   add( "opaque", roOPAQUE );
   list.update( cam );
   EXPECT_THAT( sorted(),
                ElementsAre( "light", "opaque", "blend-one", "overlay", "unknown", "overlay2-a", "overlay2-b" ) );
   // With no transparent object the range is empty, start equals end, and it sits right after the
   // lights and opaque objects although blend and overlay objects follow.
   EXPECT_EQ( list.getIndexWhereTransparentWOsStart(), 2u );
   EXPECT_EQ( list.getIndexWhereTransparentWOsEnd(), 2u );
}

TEST_F( WorldListTest, TransparentObjectsFarToNearAndResortedAsTheCameraMoves )
{
   // The light and opaque objects sit far off on purpose: distance only orders the transparent
   // range and never moves an object across buckets.
   add( "light", roLIGHT, { 50, 0, 0 } );
   add( "d1", roTRANSPARENT, { 1, 0, 0 } ); // squared distances 1, 9, 4 from the origin
   add( "d9", roTRANSPARENT, { 3, 0, 0 } );
   add( "opaque", roOPAQUE, { -50, 0, 0 } );
   add( "d4", roTRANSPARENT, { 2, 0, 0 } );
   list.update( cam );
   // Far-to-near from the origin: d9 (9), d4 (4), d1 (1).
   EXPECT_THAT( sorted(), ElementsAre( "light", "opaque", "d9", "d4", "d1" ) );

   // From (4, 0, 0) the distances become 9, 1, 4.
   cam.setPosition( Vector( 4, 0, 0 ) );
   list.update( cam );
   EXPECT_THAT( sorted(), ElementsAre( "light", "opaque", "d1", "d4", "d9" ) );
   EXPECT_EQ( list.getIndexWhereTransparentWOsStart(), 2u );
   EXPECT_EQ( list.getIndexWhereTransparentWOsEnd(), 5u );
   // Drawing follows the freshly sorted list.
   EXPECT_THAT( drawn(), ElementsAre( "light", "opaque", "d1", "d4", "d9" ) );

   // An object moving past another is re-sorted too.
   owned[2]->setPosition( Vector( 4, 0, 20 ) ); // d9 now 400 away
   list.update( cam );
   EXPECT_THAT( sorted(), ElementsAre( "light", "opaque", "d9", "d1", "d4" ) );
}

TEST_F( WorldListTest, AnObjectWithoutModelSortsAtDistanceZero )
{
   add( "near", roTRANSPARENT, { 0.5f, 0, 0 } );
   // Pushed straight into the list and handed to owned by hand, since add always sets a model.
   LoggingWO* bare = LoggingWO::NewWithoutModel( "no model" );
   owned.emplace_back( bare );
   list.push_back( bare );
   add( "far", roTRANSPARENT, { 9, 0, 0 } );
   cam.setPosition( Vector( 100, 0, 0 ) ); // "no model" is not at the camera, yet counts as 0 away
   list.update( cam );
   // Squared distances from (100, 0, 0): near 9900.25, far 8281, "no model" 0; far-to-near gives
   // this order.
   EXPECT_THAT( sorted(), ElementsAre( "near", "far", "no model" ) );
}

TEST_F( WorldListTest, TiedTransparentObjectsSwapAtEveryShortSort )
{
   // All three sit at squared distance 1, so only the tie rule decides their order.
   add( "a", roTRANSPARENT, { 1, 0, 0 } );
   add( "b", roTRANSPARENT, { 0, 1, 0 } );
   add( "c", roTRANSPARENT, { 0, 0, 1 } );
   list.update( cam );
   // The first update sorts fully from the container order a b c; ties read back from the
   // multimap's end come out reversed.
   EXPECT_THAT( sorted(), ElementsAre( "c", "b", "a" ) ) << "later-listed first";
   // Each later update short-sorts from the last order, so equal distances flip again every frame.
   list.update( cam );
   EXPECT_THAT( sorted(), ElementsAre( "a", "b", "c" ) );
   list.update( cam );
   EXPECT_THAT( sorted(), ElementsAre( "c", "b", "a" ) );
   list.update( cam );
   EXPECT_THAT( sorted(), ElementsAre( "a", "b", "c" ) );
}

TEST_F( WorldListTest, ShortSortsGiveTheMultimapOrderForSmallStepsAndJumps )
{
   // The order is defined as: the transparent objects, in their current
   // order, into a multimap by squared distance, read from the back. Integer
   // grid positions make many ties.
   for( int i = 0; i < 300; ++i )
      add( "t" + std::to_string( i ), roTRANSPARENT, { float( i % 7 ), float( i % 5 ), float( i % 3 ) } );
   // The single light keeps index 0 of the sorted list; the expectation built below relies on
   // that.
   add( "light", roLIGHT );
   list.update( cam );
   // Tiny, zero, medium and large camera moves; a zero move still re-sorts, so ties must flip
   // there too.
   const Vector steps[] = { { 0.01f, 0, 0 }, { 0.01f, 0, 0 }, { 0, 0, 0 }, { 0, 0.5f, 0 }, { 40, -30, 9 },
                            { -80, 60, -18 }, { 0, 0, 0 }, { 0.2f, 0.1f, 0 } };
   for( const Vector& step : steps )
   {
      // Copied before the camera moves because the short sort feeds the transparent objects in
      // their last sorted order, and the multimap keeps equal keys in that feed order.
      const std::vector< WO* > previous = list.getSortedList();
      cam.setPosition( cam.getPosition() + step );
      std::multimap< float, WO* > byDistance;
      for( WO* wo : previous )
         if( wo->renderOrderType == roTRANSPARENT )
         {
            const Vector d = wo->getPosition() - cam.getPosition();
            // Grid positions give many exactly equal squared distances, which land next to each
            // other in feed order.
            byDistance.emplace( d.x * d.x + d.y * d.y + d.z * d.z, wo );
         }
      // The light comes first; transparent objects follow from the multimap's back, farthest
      // first, ties in reverse feed order.
      std::vector< WO* > expected = { previous[0] };
      for( auto it = byDistance.rbegin(); it != byDistance.rend(); ++it )
         expected.push_back( it->second );
      list.update( cam );
      // Compares the whole pointer list, light included.
      EXPECT_EQ( list.getSortedList(), expected ) << "after the step " << step.toString();
   }
}

TEST_F( WorldListTest, InsertionAndSuccessfulErasureRequestAFullSort )
{
   // Three tied objects tell the sorts apart: from "c b a" a full sort gives
   // "c b a" again, a short sort "a b c".
   WO* a = add( "a", roTRANSPARENT, { 1, 0, 0 } );
   add( "b", roTRANSPARENT, { 0, 1, 0 } );
   add( "c", roTRANSPARENT, { 0, 0, 1 } );
   // Never listed, so erasing it must return false and leave the next sort short.
   std::unique_ptr< WO > stranger( WO::New() );
   struct Case
   {
      const char* what;
      std::function< void() > act;
      std::vector< std::string > next;
   };
   // Each case's next is what follows from "c b a": "c b a" again means the step asked for a full
   // sort, "a b c" that the update only short-sorted.
   const Case cases[] = {
      { "nothing", [] {}, { "a", "b", "c" } },
      { "push_back(nullptr)", [&] { list.push_back( nullptr ); }, { "c", "b", "a" } },
      { "erasing an absent object", [&] { EXPECT_FALSE( list.eraseViaWOptr( stranger.get() ) ); },
        { "a", "b", "c" } },
      { "erasing null", [&] { EXPECT_FALSE( list.eraseViaWOptr( nullptr ) ); }, { "a", "b", "c" } },
      { "sortList()", [&] { list.sortList(); }, { "c", "b", "a" } },
   };
   for( const Case& c : cases )
   {
      // sortList plus update resets the order to "c b a" before every case, so each case starts
      // alike.
      list.sortList();
      list.update( cam );
      ASSERT_THAT( sorted(), ElementsAre( "c", "b", "a" ) );
      c.act();
      list.update( cam );
      EXPECT_EQ( sorted(), c.next ) << c.what;
   }
   // push_back( nullptr ) asked for a full sort yet added no entry: three remain.
   EXPECT_EQ( list.size(), 3u );

   list.update( cam ); // short sort: "c b a"
   // A successful erasure asks for a full sort.
   ASSERT_TRUE( list.eraseViaWOptr( a ) );
   list.update( cam );
   EXPECT_THAT( sorted(), ElementsAre( "c", "b" ) ) << "erased and fully sorted";
   list.push_back( a );
   list.update( cam );
   // The container is now b c a; the full sort reverses the tie and gives a c b.
   EXPECT_THAT( sorted(), ElementsAre( "a", "c", "b" ) );
   // The index counts the container, b c a, so 0 erases b even though a leads the sorted list.
   ASSERT_TRUE( list.eraseViaWOIndex( 0 ) );
   list.update( cam );
   // The container c a, fully sorted with the tie reversed, gives a c.
   EXPECT_THAT( sorted(), ElementsAre( "a", "c" ) );
}

TEST_F( WorldListTest, ARenderOrderTypeChangedBetweenFramesSortsCorrectly )
{
   // The short sort alone would write the transparent objects past their old
   // range (past the end of the list, for the first case).
   struct Case
   {
      const char* what;
      size_t index;
      RENDER_ORDER_TYPE to;
      std::vector< std::string > order;
      size_t start, end;
   };
   // Start order: opaque (25 away), far (81), near (1), range [1, 3). Case one: all three
   // transparent, far-to-near 81, 25, 1, range [0, 3). Case two: far becomes a light and moves to
   // the front, range [2, 3). Case three: near leaves the range for the overlay bucket, range [1,
   // 2). Case four: opaque now leads as a light, range [1, 3).
   const Case cases[] = {
      { "opaque becomes transparent", 0, roTRANSPARENT, { "far", "opaque", "near" }, 0, 3 },
      { "transparent becomes light", 1, roLIGHT, { "far", "opaque", "near" }, 2, 3 },
      { "transparent becomes overlay", 2, roOVERLAY, { "opaque", "far", "near" }, 1, 2 },
      { "opaque becomes light", 0, roLIGHT, { "opaque", "far", "near" }, 1, 3 },
   };
   for( const Case& c : cases )
   {
      // A fresh list per case, so each case changes one type between its first and second frame
      // only.
      WorldList fresh( true );
      std::vector< std::unique_ptr< WO > > objects;
      // Null logs: these objects draw without recording.
      objects.emplace_back( LoggingWO::New( nullptr, "opaque", roOPAQUE, { 5, 0, 0 } ) );
      objects.emplace_back( LoggingWO::New( nullptr, "far", roTRANSPARENT, { 9, 0, 0 } ) );
      objects.emplace_back( LoggingWO::New( nullptr, "near", roTRANSPARENT, { 1, 0, 0 } ) );
      for( auto& o : objects )
         fresh.push_back( o.get() );
      fresh.update( cam );
      // No insertion or erasure happens here; the second update has to notice the changed type by
      // itself.
      objects[c.index]->renderOrderType = c.to;
      fresh.update( cam );
      EXPECT_EQ( labels( fresh.getSortedList() ), c.order ) << c.what;
      EXPECT_EQ( fresh.getIndexWhereTransparentWOsStart(), c.start ) << c.what;
      EXPECT_EQ( fresh.getIndexWhereTransparentWOsEnd(), c.end ) << c.what;
      // One more update must keep the corrected order.
      fresh.update( cam );
      EXPECT_EQ( labels( fresh.getSortedList() ), c.order ) << c.what << ", next frame";
   }
}

TEST_F( WorldListTest, SortingOffDrawsNothingAndClearingEmptiesTheDrawOrder )
{
   // Built with sorting off: update builds no draw order, so the render below records nothing.
   WorldList unsorted( false );
   std::unique_ptr< WO > wo( LoggingWO::New( &log, "x", roOPAQUE ) );
   unsorted.push_back( wo.get() );
   unsorted.update( cam );
   log.clear();
   unsorted.renderWorld( cam );
   EXPECT_TRUE( log.empty() );
   // Switching sorting on takes effect at the next update.
   unsorted.isSortingOnUpdate( true );
   unsorted.update( cam );
   unsorted.renderWorld( cam );
   EXPECT_THAT( log, ElementsAre( "x" ) );

   add( "y", roTRANSPARENT );
   list.update( cam );
   // Clear followed by update leaves the draw order empty; the object stays alive in owned.
   list.clear();
   list.update( cam );
   EXPECT_TRUE( drawn().empty() ) << "nothing cleared away is drawn again";
}

TEST_F( WorldListTest, RenderWorldSkipsObjectsOutOfViewWhileCullingIsOn )
{
   add( "seen", roOPAQUE );
   LoggingWO* hidden = add( "hidden", roOPAQUE );
   add( "overlay", roOVERLAY );
   // Marks only this object's model as outside the view.
   hidden->mgl().inView = false;
   list.update( cam );
   // The out-of-view object is skipped while the overlay still draws.
   EXPECT_THAT( drawn(), ElementsAre( "seen", "overlay" ) );
   // The object's own flag turns culling off for it; no update is needed, since rendering reads
   // the flags on each pass.
   hidden->useFrustumCulling = false;
   EXPECT_THAT( drawn(), ElementsAre( "seen", "hidden", "overlay" ) );
   hidden->useFrustumCulling = true;
   // A process-wide switch; it is set back to true two lines down so later tests still cull.
   ManagerOpenGLState::enableFrustumCulling = false;
   EXPECT_THAT( drawn(), ElementsAre( "seen", "hidden", "overlay" ) );
   ManagerOpenGLState::enableFrustumCulling = true;

   // The selection pass draws in list order, with the same culling.
   log.clear();
   // The selection pass skips the hidden object just as renderWorld does.
   list.renderWorldSelection( cam );
   EXPECT_THAT( log, ElementsAre( "pick seen", "pick overlay" ) );
}

TEST_F( WorldListTest, TheSameObjectPushedTwiceIsListedTwice )
{
   LoggingWO* wo = add( "twice", roOPAQUE );
   // A second push_back of the same pointer adds a second entry rather than being refused.
   list.push_back( wo );
   list.update( cam );
   EXPECT_EQ( list.size(), 2u );
   EXPECT_THAT( drawn(), ElementsAre( "twice", "twice" ) );
   // eraseViaWOptr stops at the first match.
   EXPECT_TRUE( list.eraseViaWOptr( wo ) );
   EXPECT_EQ( list.size(), 1u ) << "only the first entry is erased";
}

// ---- Insertion, erasure and hooks ----------------------------------------------------------

TEST_F( WorldListTest, ErasingReportsABadIndexAndDeletesNothing )
{
   WO* a = add( "a", roOPAQUE );
   add( "b", roOPAQUE );
   testing::internal::CaptureStdout();
   // size() is the smallest index past the end; the call prints this text to stdout and returns
   // false.
   EXPECT_FALSE( list.eraseViaWOIndex( list.size() ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "ERROR: User invoked WorldContainer::eraseViaWOIndex( size_t index )\n"
              "   with index of 2; however, size of WorldContainer is 2.\n"
              "   User attempted to access index out of bounds of WorldContainer...\n"
              "   eraseViaWOIndex is returning false...\n"
              "   Continuing normally...\n" );
   // Erasing by pointer unlinks the object without deleting it; the label read below shows it is
   // still alive, as owned keeps it.
   EXPECT_TRUE( list.eraseViaWOptr( a ) );
   EXPECT_EQ( a->getLabel(), "a" ) << "still alive";
   EXPECT_EQ( list.getIndexOfWO( a ), -1 );
   EXPECT_EQ( list.at( 0 )->getLabel(), "b" );
   // at checks its bound and throws std::out_of_range once only one entry is left.
   EXPECT_THROW( list.at( 1 ), std::out_of_range );
}

TEST_F( WorldListTest, HooksReportInsertionsBelowTopLevelObjectsAndChildErasures )
{
   // Registered as the view's world container, this list receives the hooks fired by insertions
   // and pose changes.
   auto* recording = new RecordingList();
   view().setWorldContainer( recording );
   using Call = RecordingList::Call;

   WO* top = WO::New();
   recording->push_back( top );
   WO* child = WO::New();
   WO* grandchild = WO::New();
   // child lands below a listed object; the hook names top as its top-level ancestor.
   top->getChildren().push_back( child );
   // child is not listed itself, yet the hook still reports top, the listed ancestor above it.
   child->getChildren().push_back( grandchild );
   std::unique_ptr< WO > outsider( WO::New() );
   outsider->getChildren().push_back( WO::New() ); // not below a top-level object: no hook
   EXPECT_THAT( recording->calls, ElementsAre( Call{ "inserted", child, top, nullptr },
                                               Call{ "inserted", grandchild, top, nullptr } ) );

   recording->calls.clear();
   // Erasing from a child list fires "removed" with the erased object, while its parent link
   // stays.
   EXPECT_TRUE( child->getChildren().eraseViaWOptr( grandchild ) );
   EXPECT_EQ( grandchild->getParentWorldObject(), child ) << "the erased object is not told";
   // Erasing from the list itself returns true but adds no call.
   EXPECT_TRUE( recording->eraseViaWOptr( top ) );
   EXPECT_THAT( recording->calls, ElementsAre( Call{ "removed", grandchild, nullptr, nullptr } ) )
      << "erasing a top-level object calls no hook";
   // grandchild is no longer in child's list, so the test deletes it itself, then top.
   delete grandchild;
   delete top;
}

TEST_F( WorldListTest, ModelsWithDataReportTheirPoseChanges )
{
   auto* recording = new RecordingList();
   view().setWorldContainer( recording );
   using Call = RecordingList::Call;

   // Mesh data for one triangle; a model over shared data like this is the kind that reports pose
   // changes.
   auto meshData = NyraTest::meshData( { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 } );
   std::unique_ptr< WO > wo( WO::New() );
   Model* m = Model::New( wo.get(), new ModelDataShared( std::vector< ModelMesh* >{
                                       new ModelMesh( ModelMeshSkin(), meshData.get() ) } ) );
   // wo is never pushed to the list: pose hooks reach the registered list all the same.
   wo->setModel( m );
   // Calls made while the model was set up are discarded, so only the three pose changes count.
   recording->calls.clear();
   wo->setPosition( Vector( 1, 0, 0 ) );
   wo->rotateAboutGlobalZ( 0.5f );
   // moveRelative reports a position change, like setPosition; the rotation reports an orientation
   // change.
   wo->moveRelative( Vector( 0, 1, 0 ) );
   EXPECT_THAT( recording->calls, ElementsAre( Call{ "position", nullptr, nullptr, m },
                                               Call{ "orientation", nullptr, nullptr, m },
                                               Call{ "position", nullptr, nullptr, m } ) );

   recording->calls.clear();
   // The same two pose changes on an object from triangleWO must add no call.
   std::unique_ptr< WO > codeBuilt( NyraTest::triangleWO( {}, {} ) );
   codeBuilt->setPosition( Vector( 1, 0, 0 ) );
   codeBuilt->rotateAboutGlobalZ( 0.5f );
   EXPECT_TRUE( recording->calls.empty() ) << "models without data never notify";
   wo.reset();
}

TEST( WorldListNoWorld, WithoutAWorldListInsertionWarnsAndErasureAndPoseChangesGoOn )
{
   // No fixture here, so the shared view has no world container yet.
   NyraTest::TestGLView& view = NyraTest::testGLView(); // registered, but no loadMap yet
   ASSERT_EQ( view.getWorldContainer(), nullptr );
   std::unique_ptr< WO > parent( WO::New() );
   WO* child = WO::New();
   testing::internal::CaptureStdout();
   parent->getChildren().push_back( child );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "WARNING: WorldContainer has not been fully created within GLView; newly inserted\n"
              "WO may not have had WorldContainer callbacks invoked...\n" );
   EXPECT_EQ( child->getParentWorldObject(), parent.get() ) << "inserted all the same";
   // Erasure by index still works without a world container; the unlinked child is then deleted by
   // the test.
   EXPECT_TRUE( parent->getChildren().eraseViaWOIndex( 0 ) );
   delete child;

   auto meshData = NyraTest::meshData( { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 } );
   parent->setModel( Model::New( parent.get(), new ModelDataShared( std::vector< ModelMesh* >{
                                                  new ModelMesh( ModelMeshSkin(), meshData.get() ) } ) ) );
   // A model with data reports pose changes when a world container exists; with none, the changes
   // still apply.
   parent->rotateAboutRelX( 1 );
   parent->setPosition( Vector( 1, 2, 3 ) );
   EXPECT_EQ( parent->getPosition(), Vector( 1, 2, 3 ) );
   parent.reset();
}

TEST_F( WorldListTest, ChildListRefusesANullChildAndEveryWalkSkipsNullEntries )
{
   std::unique_ptr< WO > parent( WO::New() );
   WO* child = WO::New();
   parent->getChildren().push_back( child );
   testing::internal::CaptureStdout();
   // The null child is refused with an error on stdout and the list keeps its single entry.
   parent->getChildren().push_back( nullptr );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, ::testing::StartsWith( "ERROR: " ) );
   // The message carries the child list's source file and a line, so only parts of it are matched.
   EXPECT_THAT( out, HasSubstr( "WorldObjectChildContainer.cpp:" ) );
   EXPECT_THAT( out, HasSubstr( "null child; not inserting...\n" ) );
   EXPECT_EQ( parent->getChildren().size(), 1u );

   // Growing the list leaves null entries; no walk trips over them.
   parent->getChildren().resize( 3 );
   child->getChildren().resize( 2 );
   // These calls are checked only for getting past the null entries; their results are not looked
   // at.
   parent->onUpdateWO();
   parent->resetJoints();
   parent->makeMeAndAllMyChildrenVisible();
   parent->inspectForNullModel();
   parent->setPosition( Vector( 1, 0, 0 ) );
   parent->onPhysicsEngineTick();
   // Only the one real child counts; null entries are not descendants.
   EXPECT_EQ( parent->getCountOfAllDecendants(), 1u );
   // No object in this tree has a model, so there are no faces.
   EXPECT_EQ( parent->getFaceCountIncludingChildren(), 0u );
   EXPECT_FALSE( parent->toStringRec( 0 ).empty() );
   const NyraGeometryFrustum frustum( 1, 60, 0.1f, 100, Vector( 1, 0, 0 ), Vector( 0, 0, 1 ), Vector() );
   // The result is unused; the walk over the children only has to get past the nulls.
   parent->isInViewingFrustum( frustum );
   Vector out3;
   // With no model anywhere in the tree the intersection query returns geoERROR.
   EXPECT_EQ( parent->getNearestPointWhereLineIntersectsMe( { 0, 0, 1 }, { 0, 0, -1 }, out3, true, false, nullptr,
                                                            nullptr ),
              geoERROR );
   // Over the child list only child comes back: null entries are skipped and child's two null
   // children add nothing.
   EXPECT_EQ( for_each_wo< WO* >( []( WO* w ) { return w; }, parent->getChildren() ), std::vector< WO* >{ child } );
}

// ---- Lookups, walks and text -----------------------------------------------------------------

TEST_F( WorldListTest, LookupsFindTopLevelObjectsOnly )
{
   WO* a = add( "a", roOPAQUE );
   WO* b = add( "b", roOPAQUE );
   WO* child = WO::New();
   a->getChildren().push_back( child );
   // getWOByID searches only the list's own entries.
   EXPECT_EQ( list.getWOByID( b->getID() ), b );
   EXPECT_EQ( list.getWOByID( child->getID() ), nullptr ) << "children are not searched";
   EXPECT_EQ( list.getIndexOfWO( b ), 1 );
   EXPECT_EQ( list.getIndexOfWO( child ), -1 );
   EXPECT_TRUE( list.isATopLevelWO( a ) );
   EXPECT_FALSE( list.isATopLevelWO( child ) );
   // at_iter gives an iterator to entry 1 of the container.
   EXPECT_EQ( *list.at_iter( 1 ), b );
   testing::internal::CaptureStdout();
   // The recursive lookup prints a not-implemented warning and returns -1.
   EXPECT_EQ( list.getIndexOfWORecursive( child ), -1 );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "WARNING: int Nyra::WorldContainer::getIndexOfWORecursive( WO* wo )...\n"
              "   Not Yet Implemented... Returning -1...\n\n" );
}

TEST_F( WorldListTest, TopLevelQuestionFollowsEveryWayTheListChanges )
{
   // Random insertions (repeats included), erasures, clears and, in the
   // second run, entries written through the list's vector itself; after each
   // step every object is asked about and the answer compared with a scan of
   // the list. The first run keeps to the list's own operations, which keep
   // its counts.
   std::vector< std::unique_ptr< WO > > objects;
   for( int i = 0; i < 12; ++i )
      objects.emplace_back( WO::New() );
   // Used for objects and for indices alike, so an index 0 to 11 often lies past the end of a
   // shorter list.
   std::uniform_int_distribution< size_t > pick( 0, objects.size() - 1 );
   const auto step = [&]( std::mt19937& rng, bool throughTheVector ) {
      WO* wo = objects[pick( rng )].get();
      // Kinds: 0 clear, 1 erase by pointer, 2 erase by index, 3 to 5 writes through the vector, 6
      // to 9 push_back through the list.
      int kind = std::uniform_int_distribution< int >( 0, 9 )( rng );
      // In the first run kinds 3 to 5 become push_back, so only the list's own operations happen.
      if( !throughTheVector && kind >= 3 && kind <= 5 )
         kind = 9;
      switch( kind )
      {
         case 0: list.clear(); break;
         case 1: list.eraseViaWOptr( wo ); break;
         case 2: list.eraseViaWOIndex( pick( rng ) ); break;
         case 3:
            // The empty check keeps the modulo from dividing by zero.
            if( !list.getContainerRef().empty() )
               list.getContainerRef()[pick( rng ) % list.size()] = wo;
            break;
         case 4: list.getContainerRef().push_back( wo ); break;
         case 5:
            if( !list.getContainerRef().empty() )
               list.getContainerRef().pop_back();
            break;
         default: list.push_back( wo ); break;
      }
   };
   // Captured only to keep the error prints quiet; read and thrown away after the loop.
   testing::internal::CaptureStdout(); // erasures by index out of range print an error
   for( const bool throughTheVector : { false, true } )
   {
      list.clear();
      // The same fixed seed in both runs keeps each run reproducible.
      std::mt19937 rng( 9 );
      for( int i = 0; i < 3000; ++i )
      {
         step( rng, throughTheVector );
         for( const auto& o : objects )
         {
            // as_const picks the const overload, so the scan only reads the entries and never goes
            // through the mutable accessor that the second run writes through.
            const auto& entries = std::as_const( list ).getContainerRef();
            const bool listed = std::find( entries.begin(), entries.end(), o.get() ) != entries.end();
            ASSERT_EQ( list.isATopLevelWO( o.get() ), listed )
               << "step " << i << ( throughTheVector ? ", writes through the vector" : "" );
         }
      }
   }
   testing::internal::GetCapturedStdout();
   // Cleared so the fixture's list holds no pointers once objects deletes them at the end of the
   // body.
   list.clear();
}

// Entries written in place, each after an earlier question: through an
// iterator or a reference to the list kept across the question, or fetched
// afresh. The answers, the counting insertions and erasures that follow, and
// the hook of a child inserted below an object all keep to the rule: an
// object is top-level while the list (or the widget root) holds it.
TEST_F( WorldListTest, TopLevelAnswersFollowEntriesWrittenInPlace )
{
   struct Objects
   {
      // Each case writes x into the list; the fifth object, y, is pushed afterwards.
      WO *a, *b, *c, *x;
   };
   struct Case
   {
      const char* what;
      // Writes x in b's place (or as the case says) around a question of its own.
      std::function< void( WorldContainer&, const Objects& ) > write;
   };
   const std::vector< Case > cases = {
      { "through at_iter", []( WorldContainer& l, const Objects& o ) { *l.at_iter( 1 ) = o.x; } },
      { "through an at_iter iterator kept across a question",
        []( WorldContainer& l, const Objects& o ) {
           // The iterator is taken before the question and written after it; later answers must
           // still see the write.
           const auto it = l.at_iter( 1 );
           l.isATopLevelWO( o.a );
           *it = o.x;
        } },
      { "through a kept reference",
        []( WorldContainer& l, const Objects& o ) {
           // Likewise with a reference to the vector kept across the question.
           auto& ref = l.getContainerRef();
           l.isATopLevelWO( o.a );
           ref[1] = o.x;
        } },
      { "std::replace over a kept reference",
        []( WorldContainer& l, const Objects& o ) {
           auto& ref = l.getContainerRef();
           l.isATopLevelWO( o.a );
           std::replace( ref.begin(), ref.end(), o.b, o.x );
        } },
      { "assigned whole through a kept reference",
        []( WorldContainer& l, const Objects& o ) {
           auto& ref = l.getContainerRef();
           l.isATopLevelWO( o.a );
           // The whole vector is replaced: a x c.
           ref = { o.a, o.x, o.c };
        } },
      { "erased and appended through a kept reference (same size and storage)",
        []( WorldContainer& l, const Objects& o ) {
           auto& ref = l.getContainerRef();
           l.isATopLevelWO( o.a );
           // Removes b and appends x, giving a c x at the same size.
           ref.erase( ref.begin() + 1 );
           ref.push_back( o.x );
        } },
      { "a duplicate of a written through a kept iterator",
        []( WorldContainer& l, const Objects& o ) {
           // Entry 2 is c; writing a leaves a listed twice and c not at all, and the later erasure
           // of a removes only its first entry, so a stays top-level.
           const auto it = l.at_iter( 2 );
           l.isATopLevelWO( o.a );
           *it = o.a;
        } },
      { "through getContainerRef() fetched after the question",
        []( WorldContainer& l, const Objects& o ) { l.getContainerRef()[1] = o.x; } },
      { "resized through getContainerRef()",
        []( WorldContainer& l, const Objects& o ) {
           // Resizing to 1 keeps only a; the list ends as a x.
           l.getContainerRef().resize( 1 );
           l.getContainerRef().push_back( o.x );
        } },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.what );
      // A fresh RecordingList per case, registered as the view's world container so child
      // insertions reach its hook.
      auto* list = new RecordingList();
      view().setWorldContainer( list );
      std::vector< std::unique_ptr< WO > > objects;
      for( int i = 0; i < 5; ++i )
         objects.emplace_back( WO::New() );
      const Objects o{ objects[0].get(), objects[1].get(), objects[2].get(), objects[3].get() };
      WO* y = objects[4].get();
      for( WO* wo : { o.a, o.b, o.c } )
         list->push_back( wo );
      // The rule: an object is top-level exactly when the entries hold it, read through the const
      // accessor.
      const auto rule = [&]( const WO* wo ) {
         const auto& entries = std::as_const( *list ).getContainerRef();
         return std::find( entries.begin(), entries.end(), wo ) != entries.end();
      };
      const auto expectRule = [&]( const char* when ) {
         // All five objects are checked each time, listed or not.
         for( const auto& obj : objects )
            EXPECT_EQ( list->isATopLevelWO( obj.get() ), rule( obj.get() ) ) << when << ", object " << obj->getID();
      };

      expectRule( "before the write" );
      c.write( *list, o );
      expectRule( "after the write" );
      list->push_back( y );
      expectRule( "after a push_back" );
      // Erases a's first entry only.
      list->eraseViaWOptr( o.a );
      expectRule( "after an erasure" );

      // A child below each object: the hook names those that are top-level.
      list->calls.clear();
      std::vector< RecordingList::Call > expected;
      for( const auto& obj : objects )
      {
         // Each object gets a new child; the hook must fire only for objects the rule calls
         // top-level, naming that object as the top.
         WO* child = WO::New();
         obj->getChildren().push_back( child );
         if( rule( obj.get() ) )
            expected.push_back( { "inserted", child, obj.get(), nullptr } );
      }
      EXPECT_EQ( list->calls, expected );
      list->clear(); // the objects are this test's
   }
}

TEST_F( WorldListTest, ForEachWOVisitsDepthFirstInPreOrder )
{
   // The tree: A with A1 (which holds A11) and A2, then B.
   WO* a = add( "A", roOPAQUE );
   add( "B", roOPAQUE );
   auto child = [&]( WO* parent, const std::string& label ) {
      WO* c = WO::New();
      c->setLabel( label );
      parent->getChildren().push_back( c );
      return c;
   };
   WO* a1 = child( a, "A1" );
   child( a1, "A11" );
   child( a, "A2" );
   using Entry = std::tuple< std::string, WO* >;
   // for_each_wo collects one result per visited object, in visit order.
   const auto entries =
      for_each_wo< Entry >( []( WO* w ) { return Entry( w->getLabel(), w ); }, list );
   std::vector< std::string > names;
   for( const auto& [name, wo] : entries )
      names.push_back( name );
   // Pre-order: each object before its children, and all of A's subtree before B.
   EXPECT_THAT( names, ElementsAre( "A", "A1", "A11", "A2", "B" ) );
   EXPECT_EQ( std::get< 1 >( entries[1] ), a1 );
   // Over a child list the walk covers the whole subtree below A, without A itself.
   EXPECT_EQ( for_each_wo< std::string >( []( WO* w ) { return w->getLabel(); }, a->getChildren() ),
              ( std::vector< std::string >{ "A1", "A11", "A2" } ) );
}

TEST_F( WorldListTest, WithoutWidgetRootTheWidgetQueriesAreEmpty )
{
   add( "a", roOPAQUE );
   // Without a root every widget query answers null, zero, -1 or empty text.
   EXPECT_EQ( list.getWOGUIRoot(), nullptr );
   EXPECT_EQ( list.sizeGUIList(), 0u );
   EXPECT_EQ( list.atGUIList( 0 ), nullptr );
   EXPECT_EQ( list.getIndexOfWidgetInGUIList( nullptr ), -1 );
   EXPECT_EQ( list.getWOGUIAtPixel( 10, 10 ), nullptr );
   EXPECT_EQ( list.toStringWOGUI(), "" );
   EXPECT_FALSE( list.isVisible );
   // The render calls must simply return when there is no root.
   list.renderGUI( cam );
   list.renderGUISelection();
   list.renderSelf( cam );
}

TEST_F( WorldListTest, TextFacesTogglesAndModelChecksCoverTheSubtrees )
{
   // Each triangleWO gets three default vertices; the index count sets the faces: 3 indices make 1
   // face, 6 make 2.
   std::unique_ptr< WO > a( NyraTest::triangleWO( { {}, {}, {} }, { 0, 1, 2 } ) );
   std::unique_ptr< WO > b( NyraTest::triangleWO( { {}, {}, {} }, { 0, 1, 2, 0, 1, 2 } ) );
   WO* child = NyraTest::triangleWO( { {}, {}, {} }, { 0, 1, 2 } );
   a->getChildren().push_back( child );
   list.push_back( a.get() );
   list.push_back( b.get() );
   // The list's text is each top-level object's recursive text, in list order.
   EXPECT_EQ( list.toString(), a->toStringRec( 0 ) + b->toStringRec( 0 ) );
   // 1 for a, 1 for its child, 2 for b: the count takes in children.
   EXPECT_EQ( list.worldFaceCount(), 4 );

   // The toggle flips renderBBox on every model in the tree, children included; a second toggle
   // turns it off again.
   list.toggleBBox();
   EXPECT_TRUE( a->getModel()->renderBBox && child->getModel()->renderBBox && b->getModel()->renderBBox );
   list.toggleBBox();
   EXPECT_FALSE( child->getModel()->renderBBox );

   // Meshes of models with data flip their own flag.
   auto meshData = NyraTest::meshData( { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 } );
   WO* withData = WO::New();
   withData->setModel( Model::New( withData, new ModelDataShared( std::vector< ModelMesh* >{
                                                new ModelMesh( ModelMeshSkin(), meshData.get() ) } ) ) );
   child->getChildren().push_back( withData );
   // Flips the flag on the mesh of withData, three levels down, and leaves that model's renderBBox
   // false.
   list.toggleModelMeshBBox();
   EXPECT_TRUE( withData->getModel()->getModelDataShared()->getModelMeshes()[0]->isRenderingBBox() );
   EXPECT_FALSE( withData->getModel()->renderBBox );

   testing::internal::CaptureStdout();
   // Every object here has a model, so the check prints nothing.
   list.inspectForNullModel();
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
   // Cleared before a and b are destroyed at the end of the body.
   list.clear();
}

// ---- ManagerGLView ---------------------------------------------------------------------------

TEST( ManagerGLViewDeath, UseBeforeInitAndANullApplicationObjectAbort )
{
   // The expected text names this test file, so the error carries the caller's location, not the
   // manager's.
   NYRA_EXPECT_DEATH_STDOUT( ManagerGLView::getGLView(),
                             "^ERROR: .*WorldListTest.cpp:[0-9]+: ManagerGLView::glView is nullptr! Not initialized "
                             "yet!\n" );
   // A null application object is refused with a message and the process ends.
   NYRA_EXPECT_DEATH_STDOUT( ManagerGLView::init( nullptr ),
                             "^ERROR: .*WorldListTest.cpp:[0-9]+: ManagerGLView::init\\(\\)...\nUser must pass a "
                             "valid GLView\\* into this manager\nPress ENTER to exit...\n" );
   // Child insertion reaches the application object: before it exists the process ends.
   std::unique_ptr< WO > parent( WO::New() );
   // The insertion runs only in the death test's child process, so here child is never inserted
   // and both stay owned by unique_ptr.
   std::unique_ptr< WO > child( WO::New() );
   NYRA_EXPECT_DEATH_STDOUT( parent->getChildren().push_back( child.get() ), "Not initialized yet!" );
}

TEST( ManagerGLView, TheApplicationObjectRegistersItself )
{
   NyraTest::TestGLView& view = NyraTest::testGLView();
   // The shared test view registered itself on construction.
   EXPECT_EQ( ManagerGLView::getGLView(), &view );
   // loadMap creates the world container, the actor list and a net list distinct from the actor
   // list.
   view.loadMap();
   EXPECT_NE( view.getWorldContainer(), nullptr );
   EXPECT_NE( view.getActorLst(), nullptr );
   EXPECT_NE( view.getNetLst(), view.getActorLst() );
   view.getWorldContainer()->push_back( WO::New() ); // owned by the application object from here
   view.unloadMap();
}

TEST( GLView, DeletesTheWorldsTopLevelObjectsAndTheThreeLists )
{
   // Under the sanitizer build a leak or a second deletion fails the test.
   auto* app = new NyraTest::TestGLView();
   // Constructing the new object registers it, replacing the shared test view.
   EXPECT_EQ( ManagerGLView::getGLView(), app );
   app->loadMap();
   WO* actor = WO::New();
   actor->getChildren().push_back( WO::New() );
   app->getWorldContainer()->push_back( actor );
   app->getWorldContainer()->push_back( WO::New() );
   app->getActorLst()->push_back( actor ); // the actor list only points to it
   // Deletion is expected to free the two top-level objects, the actor's child and the three
   // lists, each once, although the actor also sits in the actor list.
   delete app;
   ManagerGLView::init( &NyraTest::testGLView() ); // no dangling registration for later tests
}

TEST( WorldObjectChildContainerDeath, AListWithoutOwnerEndsTheProcess )
{
   // Built directly rather than by a WO, so it has no parent object.
   WorldObjectChildContainer orphanList;
   std::unique_ptr< WO > wo( WO::New() );
   // dup2 sends stdout to stderr inside the death statement because EXPECT_EXIT matches its
   // pattern against stderr; the failed push_back is expected to end the process with code 255.
   EXPECT_EXIT(
      {
         ::dup2( 2, 1 );
         orphanList.push_back( wo.get() );
      },
      testing::ExitedWithCode( 255 ),
      "ERROR in: void WorldObjectChildContainer::push_back\\( WO\\* child \\)...\n"
      "   WorldObjectChildContainer::parentWO is NULL. This should be set from\n"
      "   within WO::initInstanceData\\(\\) during WO construction...\n"
      "   Press ENTER to exit...\n" );
}

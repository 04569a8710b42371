// World objects without a GL context: ids and pick colours, the child list,
// moves with children, the pose calls, selection bubbling, the nearest ray
// hit over a subtree, the frustum walk, text forms and the failure paths.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "MGLNullModel.h"
#include "Model.h"
#include "NyraConstants.h"
#include "NyraGeometryFrustum.h"
#include "NyraGeometryRayVsFace.h"
#include "SceneTestUtil.h"
#include "WO.h"

using namespace Nyra;
using NyraTest::BareWO;
using NyraTest::ListMGL;
using NyraTest::triangleWO;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace
{

// Records every selection notice it receives.
class RecordingWO : public WO
{
public:
   // Builds the object and then runs onCreate before handing it out, so the tests can use it
   // wherever they would otherwise call WO::New.
   static RecordingWO* New()
   {
      auto* wo = new RecordingWO();
      wo->onCreate();
      return wo;
   }
   // Records the selected child, then calls the base version so the notice keeps travelling
   // upward: the selection test expects the middle and the top object to record the same leaf.
   void onMouseDownChildWasSelected( const SDL_MouseButtonEvent& mouse, WO* selectedChild ) override
   {
      notices.push_back( selectedChild );
      WO::onMouseDownChildWasSelected( mouse, selectedChild );
   }
   // Gives the test access to getClassName, which is expected to report "RecordingWO" for this
   // subclass.
   std::string myClassName() const { return getClassName(); }
   std::vector< WO* > notices;
};

// A parent with a child at offset (1, 0, 0) and a grandchild at (1, 1, 0) from it.
struct Family
{
   // The child is placed before the grandchild on purpose. Moving the child also drags the
   // grandchild attached to it, so the grandchild's absolute (2, 1, 0) is set last; in the other
   // order it would end up one unit further along X.
   Family()
   {
      parent.reset( WO::New() );
      child = WO::New();
      grandchild = WO::New();
      // Pushing onto the child list is what sets the parent link that the tests read back through
      // getParentWorldObject.
      parent->getChildren().push_back( child );
      child->getChildren().push_back( grandchild );
      child->setPosition( Vector( 1, 0, 0 ) );
      grandchild->setPosition( Vector( 2, 1, 0 ) );
   }
   std::unique_ptr< WO > parent;
   WO* child = nullptr;
   WO* grandchild = nullptr;
};

// Formats a pointer the way an ostream does, which is how toString prints the addr fields the
// text-form test compares against.
std::string ptrText( const void* p )
{
   std::ostringstream s;
   s << p;
   return s.str();
}

// Splits on newlines with getline, so a trailing newline yields no empty last element. toString
// output ending in '\n' therefore gives exactly one entry per printed line.
std::vector< std::string > lines( const std::string& text )
{
   std::vector< std::string > out;
   std::istringstream s( text );
   for( std::string l; std::getline( s, l ); )
      out.push_back( l );
   return out;
}

} // namespace

// Objects with children reach the application object's world list.
class WOInWorld : public NyraTest::WorldFixture
{
};

// Worked sequence: first gets 1 and second gets 2. The camera then gets 3 even though second was
// deleted, and the next object gets 4.
TEST( WO, IdsCountUpFromOneForEveryKindAndAreNeverReused )
{
   // Each test runs in its own process, so this is the process's first object.
   std::unique_ptr< WO > first( WO::New() );
   EXPECT_EQ( first->getID(), 1u );
   // Held raw and deleted by hand so its id is freed before the later objects are made.
   WO* second = WO::New();
   EXPECT_EQ( second->getID(), 2u );
   delete second;
   NyraTest::FixedCamera cam; // cameras draw from the same counter
   EXPECT_EQ( cam.getID(), 3u );
   std::unique_ptr< WO > third( WO::New() );
   EXPECT_EQ( third->getID(), 4u ) << "a deleted object's id is not given again";
}

TEST( WO, NewObjectHasItsDefaultsAndANullModel )
{
   std::unique_ptr< WO > wo( WO::New() );
   EXPECT_EQ( wo->getLabel(), "" );
   EXPECT_TRUE( wo->isVisible );
   EXPECT_TRUE( wo->useFrustumCulling );
   EXPECT_EQ( wo->renderOrderType, roTRANSPARENT );
   EXPECT_EQ( wo->getParentWorldObject(), nullptr );
   EXPECT_EQ( wo->getJoint(), nullptr );
   EXPECT_FALSE( wo->isLockedWRTparent() );
   EXPECT_TRUE( wo->getChildren().empty() );
   EXPECT_EQ( wo->getChildren().getParentWO(), wo.get() );
   // A fresh object already carries a model, an MGLNullModel whose parent link points back at the
   // object.
   ASSERT_NE( dynamic_cast< MGLNullModel* >( wo->getModel() ), nullptr );
   EXPECT_EQ( wo->getModel()->getParentWO(), wo.get() );
   EXPECT_EQ( wo->getWO(), wo.get() ) << "the interface part carries the object";
   EXPECT_EQ( wo->getIFacesUsedBitField(), 0u );
   wo->setIFaceBitFieldBit( 64 );
   wo->setIFaceBitFieldBit( 16 );
   EXPECT_TRUE( wo->isSetIFaceBitFieldBit( 64 ) );
   EXPECT_FALSE( wo->isSetIFaceBitFieldBit( 1 ) );
   // Setting bits 64 and 16 ORs them into the field: 64 + 16 = 80. Bit 1 stays clear.
   EXPECT_EQ( wo->getIFacesUsedBitField(), 80u );
   EXPECT_EQ( wo->getPose(), Mat4() );
   // The null model contributes no faces, and there are no children to add any.
   EXPECT_EQ( wo->getFaceCountIncludingChildren(), 0u );
}

TEST( WO, DestroyedNoticesRunOnceAndWatchesTurnNull )
{
   auto* a = WO::New();
   auto* b = WO::New();
   std::vector< WO* > gone;
   // Each notice gets a handle that can be used to remove it later. The two handles must differ so
   // that removing one cannot drop the other.
   const unsigned int kept = a->addDestroyedNotice( [&gone]( WO* wo ) { gone.push_back( wo ); } );
   const unsigned int dropped = a->addDestroyedNotice( [&gone]( WO* ) { gone.push_back( nullptr ); } );
   EXPECT_NE( kept, dropped );
   a->removeDestroyedNotice( dropped );
   // An unknown handle is ignored: no crash, and no other notice is removed.
   a->removeDestroyedNotice( 12345 ); // unknown: ignored

   WOWatch watchA, watchB, moved;
   int calls = 0;
   watchA.reset( a, [&calls]( WO* ) { ++calls; } );
   watchB.reset( b );
   // Resetting a watch onto another object stops it watching the first one, so moved must survive
   // a's deletion still pointing at b.
   moved.reset( a );
   moved.reset( b ); // stops watching a
   // A notice that ends another watch of the same object while it is being destroyed.
   auto late = std::make_unique< WOWatch >();
   a->addDestroyedNotice( [&late]( WO* ) { late.reset(); } );
   late->reset( a ); // its notice comes after the one that deletes it

   const WO* aWas = a;
   delete a;
   // Only the kept notice ran, and it received a's address. The removed notice added no null
   // entry.
   EXPECT_EQ( gone, std::vector< WO* >{ const_cast< WO* >( aWas ) } );
   EXPECT_EQ( watchA.get(), nullptr );
   EXPECT_EQ( calls, 1 );
   // The notice registered at 152 destroys the WOWatch; the watch's own notice, registered later,
   // must then not run or crash.
   EXPECT_EQ( late, nullptr );
   // Watches of b are untouched by a's deletion; they only turn null once b itself is deleted
   // below.
   EXPECT_EQ( watchB.get(), b );
   EXPECT_EQ( moved.get(), b );
   delete b;
   EXPECT_EQ( watchB.get(), nullptr );
   EXPECT_EQ( moved.get(), nullptr );
}

TEST( WO, PickColourIsTheLow24BitsOfTheId )
{
   const struct
   {
      unsigned int id;
      GLubyte r, g, b;
   } cases[] = { { 1, 0, 0, 1 }, { 66051, 1, 2, 3 }, { 16777215, 255, 255, 255 }, { 16777217, 0, 0, 1 } };
   for( const auto& c : cases )
   {
      BareWO wo( c.id );
      // Prefilled with 9 so the check proves every channel is written.
      GLubyte r = 9, g = 9, b = 9;
      wo.convertIDtoUniqueColor( r, g, b );
      EXPECT_EQ( ( std::vector< int >{ r, g, b } ), ( std::vector< int >{ c.r, c.g, c.b } ) ) << "id " << c.id;
   }
}

TEST_F( WOInWorld, ChildrenKeepTheirOffsetsWhenTheParentMoves )
{
   Family f;
   EXPECT_EQ( f.child->getParentWorldObject(), f.parent.get() );
   EXPECT_EQ( f.grandchild->getParentWorldObject(), f.child );

   // The parent moves from the origin to (5, 5, 5). Each descendant is shifted by the same delta:
   // the child goes from (1, 0, 0) to (6, 5, 5), the grandchild from (2, 1, 0) to (7, 6, 5).
   f.parent->setPosition( Vector( 5, 5, 5 ) );
   EXPECT_EQ( f.child->getPosition(), Vector( 6, 5, 5 ) );
   EXPECT_EQ( f.grandchild->getPosition(), Vector( 7, 6, 5 ) );

   // A relative move of (0, 0, -5) takes z to 0 for the parent and for every descendant.
   f.parent->moveRelative( Vector( 0, 0, -5 ) );
   EXPECT_EQ( f.parent->getPosition(), Vector( 5, 5, 0 ) );
   EXPECT_EQ( f.grandchild->getPosition(), Vector( 7, 6, 0 ) );

   // Both calls move only the parent, ending at (1, 0, 0). The children keep their last positions,
   // so their offsets to the parent change.
   f.parent->setPositionIgnoringAllChildren( Vector( 0, 0, 0 ) );
   f.parent->moveRelativeIgnoringAllChildren( Vector( 1, 0, 0 ) );
   EXPECT_EQ( f.parent->getPosition(), Vector( 1, 0, 0 ) );
   EXPECT_EQ( f.child->getPosition(), Vector( 6, 5, 0 ) ) << "children stay where they were";
   EXPECT_EQ( f.grandchild->getPosition(), Vector( 7, 6, 0 ) );

   // The float-triple overload also carries children: the parent moves +1 in X from (1, 0, 0), so
   // the child goes from (6, 5, 0) to (7, 5, 0).
   f.parent->setPosition( 2, 0, 0 );
   EXPECT_EQ( f.child->getPosition(), Vector( 7, 5, 0 ) );
}

TEST_F( WOInWorld, RotationsAndPoseTurnOnlyTheObjectItself )
{
   Family f;
   const Mat4 childPose = f.child->getPose();
   f.parent->rotateAboutGlobalZ( PI / 2 );
   f.parent->rotateAboutRelX( 0.3f );
   Mat4 pose = Mat4::rotateIdentityMat( Vector( 0, 1, 0 ), 0.5f );
   pose.setPosition( Vector( 3, 0, 0 ) );
   f.parent->setPose( pose );
   // setDisplayMatrix replaces the rotation from setPose but keeps the position (3, 0, 0). A
   // rotation of 0.5 about X leaves the look direction on X and tips the normal from Z to (0, -sin
   // 0.5, cos 0.5).
   f.parent->setDisplayMatrix( Mat4::rotateIdentityMat( Vector( 1, 0, 0 ), 0.5f ) );
   EXPECT_EQ( f.child->getPose(), childPose ) << "an unlocked child follows translations only";
   EXPECT_EQ( f.parent->getPosition(), Vector( 3, 0, 0 ) );
   EXPECT_EQ( f.parent->getLookDirection(), Vector( 1, 0, 0 ) );
   EXPECT_EQ( f.parent->getNormalDirection(), Vector( 0, -std::sin( 0.5f ), std::cos( 0.5f ) ) );
   f.parent->rotateToIdentity();
   EXPECT_EQ( f.parent->getDisplayMatrix(), Mat4() );
   // The array overload must write the same 16 values that the Mat4 form returns.
   float m[16];
   f.child->getDisplayMatrix( m );
   EXPECT_EQ( Mat4( m ), f.child->getDisplayMatrix() );
}

TEST_F( WOInWorld, ChildListErasesWithoutDeletingAndReportsABadIndex )
{
   std::unique_ptr< WO > parent( WO::New() );
   std::unique_ptr< WO > a( WO::New() ), b( WO::New() );
   parent->getChildren().push_back( a.get() );
   parent->getChildren().push_back( b.get() );
   // eraseViaWOptr returns true only when the pointer was in the list. A second erase finds
   // nothing and returns false.
   EXPECT_TRUE( parent->getChildren().eraseViaWOptr( a.get() ) );
   EXPECT_FALSE( parent->getChildren().eraseViaWOptr( a.get() ) ) << "absent";
   EXPECT_EQ( a->getParentWorldObject(), parent.get() ) << "the erased object is not told";
   testing::internal::CaptureStdout();
   // With one entry left, index 1 is out of range. The call prints the message below and returns
   // false instead of throwing.
   EXPECT_FALSE( parent->getChildren().eraseViaWOIndex( 1 ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "ERROR: User invoked WorldObjectChildContainer::eraseViaWOIndex( size_t index )\n"
              "   with index of 1; however, size of WorldContainer is 1.\n"
              "   User attempted to access index out of bounds of WorldContainer...\n"
              "   eraseViaWOIndex is returning false...\n"
              "   Continuing normally...\n" );
   EXPECT_TRUE( parent->getChildren().eraseViaWOIndex( 0 ) );
   EXPECT_TRUE( parent->getChildren().empty() );
}

TEST_F( WOInWorld, SelectionNoticeTravelsUpToTheTopLevelObject )
{
   RecordingWO* top = RecordingWO::New();
   // owner holds top for the test's lifetime; middle and leaf are only pushed into child lists.
   std::unique_ptr< WO > owner( top );
   RecordingWO* middle = RecordingWO::New();
   RecordingWO* leaf = RecordingWO::New();
   top->getChildren().push_back( middle );
   middle->getChildren().push_back( leaf );
   SDL_MouseButtonEvent e{};
   // The leaf's selection goes to its parent, and the parent passes it on to the top. Each
   // ancestor records the leaf itself, not the object directly below it, and the leaf records
   // nothing.
   leaf->onMouseDownSelection( e );
   EXPECT_EQ( middle->notices, std::vector< WO* >{ leaf } );
   EXPECT_EQ( top->notices, std::vector< WO* >{ leaf } );
   EXPECT_TRUE( leaf->notices.empty() );
   top->onMouseDownSelection( e ); // no parent: nothing happens
   EXPECT_EQ( top->notices.size(), 1u );
   EXPECT_EQ( top->myClassName(), "RecordingWO" );
}

TEST( WO, KeyNoticesNameTheKeyTheIdAndTheLabel )
{
   std::unique_ptr< WO > wo( WO::New() );
   wo->setLabel( "crate" );
   SDL_KeyboardEvent key{};
   key.keysym.sym = SDLK_a;
   testing::internal::CaptureStdout();
   wo->onKeyDown( key );
   wo->onKeyUp( key );
   // Each notice prints the key name, the id and the quoted label on its own line.
   EXPECT_EQ( testing::internal::GetCapturedStdout(), fmt::format( "WO::onKeyDown() 'a' woID {0} - 'crate'\n"
                                                                   "WO::onKeyUp() 'a' woID {0} - 'crate'\n",
                                                                   wo->getID() ) );
}

TEST_F( WOInWorld, NearestRayHitAmongTheObjectAndItsDescendants )
{
   // Three unit triangles in planes parallel to XY; a ray comes down Z from
   // above. Each list puts its triangle at other indices, so the hit face
   // tells which object was hit.
   const std::vector< Vector > tri = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
   // Puts pad filler vertices at (9, 9, 9) before the triangle and indexes the triangle from pad.
   // The hit face's compIdxA is therefore 0 for the parent, 1 for the child and 2 for the
   // grandchild.
   auto padded = [&]( size_t pad ) {
      std::vector< Vector > v( pad, Vector( 9, 9, 9 ) );
      v.insert( v.end(), tri.begin(), tri.end() );
      const auto i = static_cast< unsigned int >( pad );
      return std::make_pair( v, std::vector< unsigned int >{ i, i + 1, i + 2 } );
   };
   auto [pv, pi] = padded( 0 );
   auto [cv, ci] = padded( 1 );
   auto [gv, gi] = padded( 2 );
   std::unique_ptr< WO > parent( triangleWO( pv, pi ) );
   WO* child = triangleWO( cv, ci );
   WO* grandchild = triangleWO( gv, gi );
   parent->getChildren().push_back( child );
   child->getChildren().push_back( grandchild );
   // Both positions are absolute: the child is set first, so the grandchild stays at z = 5.
   child->setPosition( Vector( 0, 0, 2 ) );
   grandchild->setPosition( Vector( 0, 0, 5 ) );
   // The grandchild lies on its side: its triangle stands in the XZ plane.
   grandchild->rotateAboutGlobalX( PI / 2 );

   struct Case
   {
      const char* what;
      Vector tail, head;
      NyraGeometricTerm result;
      Vector hit;
      unsigned int faceIdx; ///< compIdxA of the face hit
   };
   const Case cases[] = {
      { "child above parent", { 0.2f, 0.2f, 10 }, { 0.2f, 0.2f, -10 }, geoSUCCESS, { 0.2f, 0.2f, 2 }, 1 },
      { "grandchild nearest", { 0.2f, 10, 5.2f }, { 0.2f, -10, 5.2f }, geoSUCCESS, { 0.2f, 0, 5.2f }, 2 },
      { "from below: parent first", { 0.2f, 0.2f, -10 }, { 0.2f, 0.2f, 10 }, geoSUCCESS, { 0.2f, 0.2f, 0 }, 0 },
      { "miss", { 5, 5, 10 }, { 5, 5, -10 }, geoERROR, { 7, 7, 7 }, 99 },
   };
   for( const Case& c : cases )
   {
      Vector out( 7, 7, 7 );
      NyraGeometryRayVsFace face( 99, 99, 99 );
      Vector stats;
      EXPECT_EQ( parent->getNearestPointWhereLineIntersectsMe( c.tail, c.head, out, true, false, &stats, &face ),
                 c.result )
         << c.what;
      EXPECT_EQ( out, c.hit ) << c.what;
      EXPECT_EQ( face.compIdxA, c.faceIdx ) << c.what;
   }

   // An invisible object is not hit itself, its children still are.
   child->isVisible = false;
   Vector out;
   NyraGeometryRayVsFace face;
   // The child at z = 2 is skipped, so the same downward ray now reaches the parent at z = 0 and
   // reports face 0 with a valid contact point.
   EXPECT_EQ( parent->getNearestPointWhereLineIntersectsMe( { 0.2f, 0.2f, 10 }, { 0.2f, 0.2f, -10 }, out, true, false,
                                                            nullptr, &face ),
              geoSUCCESS );
   EXPECT_EQ( out, Vector( 0.2f, 0.2f, 0 ) );
   EXPECT_EQ( face.compIdxA, 0u );
   EXPECT_TRUE( face.hasValidContactPt );
}

TEST_F( WOInWorld, FrustumTestAsksTheChildrenWhileTheObjectIsOutOfView )
{
   // The tests drive each model's answer through its inView flag, so the frustum itself only has
   // to be well formed.
   const NyraGeometryFrustum frustum( 1.0f, 60.0f, 0.1f, 100.0f, Vector( 1, 0, 0 ), Vector( 0, 0, 1 ), Vector() );
   std::unique_ptr< WO > parent( triangleWO( {}, {} ) );
   WO* child = triangleWO( {}, {} );
   parent->getChildren().push_back( child );
   auto& parentModel = *parent->getModelT< ListMGL >();
   auto& childModel = *child->getModelT< ListMGL >();
   struct Case
   {
      bool culling, parentVisible, parentInView, childInView, expected;
   };
   // With culling on, the result is true when the parent is visible and in view, or when the child
   // is in view; an invisible parent in view does not count. With culling off, the result is true
   // whatever the flags say.
   const Case cases[] = {
      { true, true, true, false, true },   { true, true, false, true, true },  { true, false, true, false, false },
      { true, false, false, true, true },  { true, true, false, false, false }, { false, false, false, false, true },
   };
   for( const Case& c : cases )
   {
      parent->useFrustumCulling = c.culling;
      parent->isVisible = c.parentVisible;
      parentModel.inView = c.parentInView;
      childModel.inView = c.childInView;
      EXPECT_EQ( parent->isInViewingFrustum( frustum ), c.expected )
         << c.culling << c.parentVisible << c.parentInView << c.childInView;
   }
}

TEST_F( WOInWorld, CountsDepthsFacesAndVisibilityWalkTheTree )
{
   // Seven indices make two whole faces; the seventh index is left over. Adding a's one face gives
   // 3 for the tree, while b adds none.
   std::unique_ptr< WO > parent( triangleWO( { {}, {}, {} }, { 0, 1, 2, 0, 1, 2, 0 } ) ); // 7 indices: 2 faces
   WO* a = triangleWO( { {}, {}, {} }, { 0, 1, 2 } );
   WO* b = WO::New();
   parent->getChildren().push_back( a );
   parent->getChildren().push_back( b );
   for( int i = 0; i < 3; ++i )
      a->getChildren().push_back( WO::New() );
   // Descendants are a, b and a's three children: 5 in all. a's children sit two levels below the
   // root.
   EXPECT_EQ( parent->getCountOfAllDecendants(), 5u );
   EXPECT_EQ( parent->getDepthFromRootWO(), 0u );
   EXPECT_EQ( a->getChildren()[2]->getDepthFromRootWO(), 2u );
   EXPECT_EQ( parent->getFaceCountIncludingChildren(), 3u );

   parent->makeMeAndAllMyChildrenInvisible();
   EXPECT_FALSE( a->getChildren()[1]->isVisible );
   parent->makeMeAndAllMyChildrenVisible();
   EXPECT_TRUE( a->getChildren()[1]->isVisible && b->isVisible && parent->isVisible );

   // A null entry is reported by the invisibility walk and skipped by the others that allow it.
   b->getChildren().getContainerRef().push_back( nullptr );
   testing::internal::CaptureStdout();
   // The invisibility walk prints one line for the null entry and carries on.
   parent->makeMeAndAllMyChildrenInvisible();
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "nullptr child!\n" );
   // Moving and ticking must step over the null entry without crashing, and the face count is
   // unchanged.
   parent->setPosition( Vector( 1, 1, 1 ) );
   parent->onPhysicsEngineTick();
   EXPECT_EQ( parent->getFaceCountIncludingChildren(), 3u );
}

TEST_F( WOInWorld, TextFormsLineByLine )
{
   std::unique_ptr< WO > parent( WO::New() );
   parent->setLabel( "base" );
   WO* child = WO::New();
   child->setLabel( "arm" );
   parent->getChildren().push_back( child );

   // Each nesting level indents by three spaces, so level 2 gives six. The same pad is also
   // inserted between the parent fields.
   const std::string pad6( 6, ' ' );
   const std::vector< std::string > expected = {
      pad6 + "|----------",
      pad6 + fmt::format( "|woID: {}   Label: 'arm'   addr: '{}'", child->getID(), ptrText( child ) ),
      pad6 + "|parentWO addr:" + ptrText( parent.get() ) + pad6 +
         fmt::format( "   parentWOID: {}", parent->getID() ) + pad6 + "   parentLabel: 'base'",
      pad6 + fmt::format( "|Class Type: 'WO base (ptr addr {}) '   Num children: 0",
                          static_cast< const void* >( child ) ),
      pad6 + "|----------",
   };
   EXPECT_EQ( lines( child->toString( 2 ) ), expected );

   const std::string rec = parent->toStringRec( 0 );
   // The recursive form is the object's own text followed by each child's text one level deeper.
   // That gives five lines each, ten in all.
   EXPECT_EQ( rec, parent->toString( 0 ) + child->toString( 1 ) );
   const auto recLines = lines( rec );
   ASSERT_EQ( recLines.size(), 10u );
   // The root has no parent, so it prints a null address, id 0 and an empty label.
   EXPECT_EQ( recLines[2], "|parentWO addr:" + ptrText( nullptr ) + "   parentWOID: 0   parentLabel: ''" );
   EXPECT_THAT( recLines[3], HasSubstr( "Num children: 1" ) );
   EXPECT_THAT( recLines[5], StartsWith( "   |----------" ) );
}

TEST( WO, RenderOrderTypeTextForms )
{
   const std::pair< RENDER_ORDER_TYPE, const char* > cases[] = {
      { roLIGHT, "RENDER_ORDER_TYPE::roLIGHT" },
      { roOPAQUE, "RENDER_ORDER_TYPE::roOPAQUE" },
      { roBLEND_FUNC_GL_ONE, "RENDER_ORDER_TYPE::roBLEND_FUNC_GL_ONE" },
      { roTRANSPARENT, "RENDER_ORDER_TYPE::roTRANSPARENT" },
      { roOVERLAY, "RENDER_ORDER_TYPE::roOVERLAY" },
      { roOVERLAY_2, "RENDER_ORDER_TYPE::roOVERLAY_2" },
   };
   for( const auto& [type, text] : cases )
   {
      std::ostringstream s;
      s << type;
      EXPECT_EQ( s.str(), text );
   }
   std::ostringstream s;
   // 'Z' matches none of the listed values. The fallback text names the value as a character and
   // adds a WO.cpp source location.
   s << static_cast< RENDER_ORDER_TYPE >( 'Z' );
   EXPECT_THAT( s.str(), StartsWith( "RENDER_ORDER_TYPE::  ERROR type not found for Z, " ) );
   EXPECT_THAT( s.str(), HasSubstr( "WO.cpp:" ) );
}

TEST_F( WOInWorld, JointSlotsKeepTheLockFlagWithAParent )
{
   Family f;
   f.child->unLockWRTparent();
   // Unlocking an object that is already unlocked leaves the flag false.
   EXPECT_FALSE( f.child->isLockedWRTparent() ) << "unlocking an unlocked object changes nothing";
   // With a parent present, a null joint is accepted and still sets the lock flag.
   f.child->lockWRTparent( nullptr );
   EXPECT_TRUE( f.child->isLockedWRTparent() );
   f.child->unLockWRTparent();
   EXPECT_FALSE( f.child->isLockedWRTparent() );
}

TEST( WODeath, LockingWithoutParentAborts )
{
   std::unique_ptr< WO > wo( WO::New() );
   // Both lock calls must end the process when there is no parent, each printing the quoted
   // message.
   NYRA_EXPECT_DEATH_STDOUT( wo->lockWRTparent( nullptr ), "NO PARENT IS SET YET, CANNOT LOCK WRT PARENT!" );
   NYRA_EXPECT_DEATH_STDOUT( wo->lockWRTparent_using_current_relative_pose(), "NO PARENT IS SET YET" );
}

TEST( WODeath, ModelOfAnotherObjectIsRefused )
{
   std::unique_ptr< WO > a( WO::New() ), b( WO::New() );
   Model* foreign = MGLNullModel::New( b.get() );
   // setModel refuses a model whose parent is b and exits with code 255. The exit happens in the
   // death test's child process, so here a keeps its model and foreign is still ours to delete.
   EXPECT_EXIT( a->setModel( foreign ), testing::ExitedWithCode( 255 ), "" );
   delete foreign;
   // The model made for this object replaces (and deletes) the current one.
   a->setModel( MGLNullModel::New( a.get() ) );
   EXPECT_EQ( a->getModel()->getParentWO(), a.get() );
}

TEST( WODeath, QueuingWorkWithoutModelAbortsAndTheCheckReportsIt )
{
   // Made with id 5 and, as the expected messages show, no model.
   BareWO wo( 5 );
   NYRA_EXPECT_DEATH_STDOUT( wo.upon_async_model_loaded( [] {} ),
                 "ERROR: this->model is nullptr. Cannot enqueue a task! Let's crash here while you fix it" );
   testing::internal::CaptureStdout();
   // The check only reports the missing model; its two-line prompt is captured as plain output.
   wo.inspectForNullModel();
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "Model is nullptr! This does not comform with Nyra best standards and practices!\n"
              "Press ENTER to continue.\n" );
}

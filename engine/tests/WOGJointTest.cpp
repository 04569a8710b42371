// Joints without a GL context: the child's pose after turns and slides of the
// parent and the joint, the constructors' set-ups, reset, the relative-pose
// lock, the warning for axes that are not perpendicular, and the ownership
// rules of the lock (replaced joints are deleted, never leaked).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "NyraConstants.h"
#include "SceneTestUtil.h"
#include "WO.h"
#include "WOGJoint.h"

using namespace Nyra;
using ::testing::HasSubstr;

namespace
{

// A top-level parent at the origin with a child 5 units along X, both unrotated.
struct Arm
{
   // The parent is owned here; the child is owned through the parent's children list, so the child
   // pointer is only borrowed.
   Arm()
   {
      parent.reset( WO::New() );
      child = WO::New();
      parent->getChildren().push_back( child );
      child->setPosition( Vector( 5, 0, 0 ) );
   }
   std::unique_ptr< WO > parent;
   WO* child = nullptr;
};

// Rotation by rad about the world Z axis, the expected orientation for every quarter turn in the
// table below.
Mat4 turnZ( float rad )
{
   return Mat4::rotateIdentityMat( Vector( 0, 0, 1 ), rad );
}

// Absolute comparison of all 16 entries, since turns by PI / 2 leave small float residue where
// exact zeros are expected.
bool nearlyEqual( const Mat4& a, const Mat4& b, float tol = 1e-4f )
{
   for( size_t i = 0; i < 16; ++i )
      if( std::fabs( a[i] - b[i] ) > tol )
         return false;
   return true;
}

} // namespace

class WOGJointTest : public NyraTest::WorldFixture
{
};

TEST_F( WOGJointTest, ChildFollowsTurnsAndSlidesOfParentAndJoint )
{
   // Each case names a joint maker, an action on the parent or joint, and the child's expected
   // world position and display matrix.
   struct Case
   {
      const char* what;
      std::function< WOGJoint*( WO* child ) > makeJoint; ///< null: lockWRTparent( nullptr )
      std::function< void( WO& parent, WOGJoint& joint ) > act;
      Vector position;
      Mat4 orientation;
   };
   const Vector up( 0, 0, 1 ), x( 1, 0, 0 ), y( 0, 1, 0 );
   // Worked entries: a quarter turn about Z takes the child's (5, 0, 0) to (0, 5, 0) and one about
   // Y to (0, 0, -5); with the joint at (2, 0, 0) only the remaining 3 units turn, giving (2, 3,
   // 0); a frame looking along Y is a quarter turn about Z from the default X look, so 5 along X
   // ends at (0, 5, 0); the last entry ends at the sum of the two vectors, (0, 1, 0) + (0, 0, 4).
   const Case cases[] = {
      { "no change", nullptr, []( WO&, WOGJoint& ) {}, { 5, 0, 0 }, Mat4() },
      { "parent turned a quarter about global Z", nullptr,
        []( WO& p, WOGJoint& ) { p.rotateAboutGlobalZ( PI / 2 ); }, { 0, 5, 0 }, turnZ( PI / 2 ) },
      { "parent moved", nullptr, []( WO& p, WOGJoint& ) { p.setPositionIgnoringAllChildren( { 1, 2, 3 } ); },
        { 6, 2, 3 }, Mat4() },
      { "joint turned a quarter about its Z", nullptr, []( WO&, WOGJoint& j ) { j.rotate_relZ( PI / 2 ); },
        { 0, 5, 0 }, turnZ( PI / 2 ) },
      { "joint turned about its Y", nullptr, []( WO&, WOGJoint& j ) { j.changeChildDeltaPhiWRTJoint( PI / 2 ); },
        { 0, 0, -5 }, Mat4::rotateIdentityMat( y, PI / 2 ) },
      { "joint rolled about its X", nullptr, []( WO&, WOGJoint& j ) { j.rotate_relX( PI / 2 ); }, { 5, 0, 0 },
        Mat4::rotateIdentityMat( x, PI / 2 ) },
      { "joint slid 2 along its look direction", nullptr, []( WO&, WOGJoint& j ) { j.moveAlongRelX( 2 ); },
        { 7, 0, 0 }, Mat4() },
      { "slides along Y and Z", nullptr,
        []( WO&, WOGJoint& j ) {
           j.moveAlongRelY( 1 );
           j.moveAlongRelZ( -3 );
        },
        { 5, 1, -3 }, Mat4() },
      { "turned parent, then a slide along the joint's look direction", nullptr,
        []( WO& p, WOGJoint& j ) {
           // The joint's look follows the parent's turn, so the slide of 2 runs along world Y and
           // the child ends at (0, 7, 0).
           p.rotateAboutGlobalZ( PI / 2 );
           j.moveAlongRelX( 2 );
        },
        { 0, 7, 0 }, turnZ( PI / 2 ) },
      { "reset after turns", nullptr,
        []( WO&, WOGJoint& j ) {
           j.rotate_relZ( 0.7f );
           j.rotate_relX( -0.3f );
           // resetJoint clears both turns, so the child is back at (5, 0, 0) unturned.
           j.resetJoint();
        },
        { 5, 0, 0 }, Mat4() },
      { "joint at (2, 0, 0) turned about its Z",
        []( WO* c ) { return new WOGJoint( c, Vector( 2, 0, 0 ) ); },
        []( WO&, WOGJoint& j ) { j.rotate_relZ( PI / 2 ); }, { 2, 3, 0 }, turnZ( PI / 2 ) },
      { "simple set-up with a turned frame turns the kept offset too",
        [=]( WO* c ) { return new WOGJoint( c, up, y ); }, []( WO&, WOGJoint& ) {}, { 0, 5, 0 },
        turnZ( PI / 2 ) },
      { "full set-up with a turned frame turns the offset from the joint point",
        [=]( WO* c ) { return new WOGJoint( c, Vector( 2, 0, 0 ), up, y ); }, []( WO&, WOGJoint& ) {},
        { 2, 3, 0 }, turnZ( PI / 2 ) },
      { "everything given",
        [=]( WO* c ) { return new WOGJoint( Vector( 0, 1, 0 ), c, Vector( 0, 0, 4 ), up, x ); },
        []( WO&, WOGJoint& ) {}, { 0, 1, 4 }, Mat4() },
   };
   // Each case gets a fresh arm, so no joint state carries from one case into the next.
   for( const Case& c : cases )
   {
      Arm arm;
      // A null maker locks with nullptr, which gives the child a fresh joint at the parent's
      // origin.
      arm.child->lockWRTparent( c.makeJoint ? c.makeJoint( arm.child ) : nullptr );
      ASSERT_NE( arm.child->getJoint(), nullptr ) << c.what;
      // The action runs before the parent's update, which then re-poses the locked child from its
      // joint.
      c.act( *arm.parent, *arm.child->getJoint() );
      arm.parent->onUpdateWO();
      EXPECT_EQ( arm.child->getPosition(), c.position ) << c.what;
      EXPECT_TRUE( nearlyEqual( arm.child->getDisplayMatrix(), c.orientation ) )
         << c.what << "\n"
         << arm.child->getDisplayMatrix().toString();
   }
}

TEST_F( WOGJointTest, TheFullSetUpStoresTheOffsetFromTheJointPointInTheParentsFrame )
{
   // The offset is expressed in the joint frame before the parent's turn; the
   // joint point turns with the parent too.
   Arm arm;
   arm.parent->rotateAboutGlobalZ( PI / 2 ); // X now along world Y
   arm.child->setPosition( Vector( 0, 5, 0 ) );
   // The joint point (2, 0, 0) is in the parent's frame, so it lands at world (0, 2, 0) and leaves
   // 3 units from the joint to the child.
   arm.child->lockWRTparent( new WOGJoint( arm.child, Vector( 2, 0, 0 ) ) );
   WOGJoint& j = *arm.child->getJoint();
   EXPECT_EQ( j.getJointPosition(), Vector( 0, 2, 0 ) );
   EXPECT_EQ( j.getVecFromParentToJointWorldSpace(), Vector( 0, 2, 0 ) );
   EXPECT_EQ( j.getVecFromJointToChildWorldSpace(), Vector( 0, 3, 0 ) );
   EXPECT_EQ( j.getJointLookDirWorldSpace(), Vector( 0, 1, 0 ) );
   EXPECT_EQ( j.getJointNormalDirWorldSpace(), Vector( 0, 0, 1 ) );
   EXPECT_EQ( j.getRelJointLookDir(), Vector( 1, 0, 0 ) );
   EXPECT_EQ( j.getVecFromParentToJointParentSpace(), Vector( 2, 0, 0 ) );
   arm.parent->onUpdateWO();
   // An update right after locking keeps the pose the child already had.
   EXPECT_EQ( arm.child->getPosition(), Vector( 0, 5, 0 ) );

   // A half turn of the joint points its look along -X in the parent frame, so the child goes 3
   // back from the joint.
   j.setJointTransformMatrixTo( turnZ( PI ) );
   EXPECT_EQ( j.getRelJointLookDir(), Vector( -1, 0, 0 ) );
   arm.parent->onUpdateWO();
   EXPECT_EQ( arm.child->getPosition(), Vector( 0, -1, 0 ) ) << "joint at 2, child 3 back from it";
   j.setJointTransformMatrixToIdentity();
   // With the joint frame back to identity and the joint point at the parent's origin, only the
   // stored 3-unit offset remains, so the child lands at (0, 3, 0).
   j.setVecFromParentToJointParentSpace( Vector( 0, 0, 0 ) );
   arm.parent->onUpdateWO();
   EXPECT_EQ( arm.child->getPosition(), Vector( 0, 3, 0 ) );
}

TEST_F( WOGJointTest, RelativePoseLockKeepsThePoseAndThenMovesRigidly )
{
   Arm arm;
   arm.parent->setPositionIgnoringAllChildren( Vector( 1, 2, 3 ) );
   arm.parent->rotateAboutGlobalZ( 0.4f );
   arm.parent->rotateAboutRelY( -0.9f );
   arm.child->setPosition( Vector( 4, -1, 2 ) );
   arm.child->rotateAboutGlobalX( 1.1f );
   arm.child->rotateAboutRelZ( 0.25f );
   // The pose before locking, which the first update must leave unchanged.
   const Mat4 before = arm.child->getPose();
   // The child's pose in the parent's frame.
   const Mat4 parentBefore = arm.parent->getPose();
   // Unlike lockWRTparent, this reads the current poses of both objects and keeps the child's pose
   // relative to the parent.
   arm.child->lockWRTparent_using_current_relative_pose();
   ASSERT_TRUE( arm.child->isLockedWRTparent() );
   arm.parent->onUpdateWO();
   EXPECT_TRUE( nearlyEqual( arm.child->getPose(), before ) ) << arm.child->getPose().toString();

   // Turning and moving the parent afterwards must carry the child rigidly.
   arm.parent->rotateAboutGlobalZ( 1.3f );
   arm.parent->setPositionIgnoringAllChildren( Vector( -2, 0, 5 ) );
   arm.parent->onUpdateWO();
   // Rigid: the child's pose relative to the parent is what it was.
   const Mat4 relBefore = parentBefore.transposeUpperLeft3x3().getUpperLeft3x3AsMat4() *
                          Mat4::translateIdentityMat( parentBefore.getPosition() * -1.0f ) * before;
   const Mat4 parentAfter = arm.parent->getPose();
   // A rigid pose T(p) R inverts to R transposed times T(-p), so this product is the child's pose
   // in the parent's frame, compared with the same product from before the move.
   const Mat4 relAfter = parentAfter.transposeUpperLeft3x3().getUpperLeft3x3AsMat4() *
                         Mat4::translateIdentityMat( parentAfter.getPosition() * -1.0f ) * arm.child->getPose();
   EXPECT_TRUE( nearlyEqual( relAfter, relBefore ) ) << relAfter.toString() << "\n" << relBefore.toString();
}

TEST_F( WOGJointTest, ALockedChildIsReposedAtEveryUpdateAnUnlockedOneMovesFreely )
{
   Arm arm;
   // Locks with a fresh joint holding the current offset of 5 along X.
   arm.child->lockWRTparent( nullptr );
   arm.child->setPosition( Vector( 9, 9, 9 ) );
   arm.child->rotateAboutGlobalX( 1 );
   // The parent's update re-poses the locked child from its joint, discarding the position and
   // turn set after locking.
   arm.parent->onUpdateWO();
   EXPECT_EQ( arm.child->getPosition(), Vector( 5, 0, 0 ) ) << "a pose set in between is overwritten";
   EXPECT_EQ( arm.child->getDisplayMatrix(), Mat4() );

   arm.child->rotateAboutJoint_relZ( PI / 2 );
   // The child's own update is enough to apply its joint's turn: the quarter turn about Z moves
   // (5, 0, 0) to (0, 5, 0).
   arm.child->onUpdateWO();
   EXPECT_EQ( arm.child->getPosition(), Vector( 0, 5, 0 ) );
   arm.child->rotateAboutJoint_relY( 0.1f );
   arm.child->rotateAboutJoint_relX( 0.1f );

   // Unlocking drops the joint, so the later turn has nothing to act on and the parent's update no
   // longer re-poses the child.
   arm.child->unLockWRTparent();
   EXPECT_FALSE( arm.child->isLockedWRTparent() );
   EXPECT_EQ( arm.child->getJoint(), nullptr );
   arm.child->setPosition( Vector( 9, 9, 9 ) );
   arm.child->rotateAboutJoint_relZ( 1 ); // not locked: nothing to turn
   arm.parent->onUpdateWO();
   EXPECT_EQ( arm.child->getPosition(), Vector( 9, 9, 9 ) );
}

TEST_F( WOGJointTest, ResetJointsResetsEveryJointOfTheSubtree )
{
   Arm arm;
   // A second level: the hand is a child of the child, 8 along X, locked in the same way.
   WO* hand = WO::New();
   arm.child->getChildren().push_back( hand );
   hand->setPosition( Vector( 8, 0, 0 ) );
   arm.child->lockWRTparent( nullptr );
   hand->lockWRTparent( nullptr );
   arm.child->rotateAboutJoint_relZ( 0.5f );
   hand->rotateAboutJoint_relZ( 0.5f );
   arm.parent->onUpdateWO();
   // The two joint turns have moved the hand away from where it started.
   EXPECT_NE( hand->getPosition(), Vector( 8, 0, 0 ) );
   arm.child->getChildren().getContainerRef().push_back( nullptr ); // skipped by the walks
   // resetJoints walks the whole subtree from the top, so after one more update both levels are
   // back at their starting positions.
   arm.parent->resetJoints();
   arm.parent->onUpdateWO();
   EXPECT_EQ( arm.child->getPosition(), Vector( 5, 0, 0 ) );
   EXPECT_EQ( hand->getPosition(), Vector( 8, 0, 0 ) );
   // Removes the null entry again before the arm is destroyed.
   arm.child->getChildren().pop_back();
}

TEST_F( WOGJointTest, LockingAgainReplacesTheHeldJointWithoutLeakingIt )
{
   // Under the sanitizer build a leaked or twice-deleted joint fails the test.
   Arm arm;
   auto* first = new WOGJoint( arm.child );
   arm.child->lockWRTparent( first );
   EXPECT_EQ( arm.child->getJoint(), first );
   arm.child->lockWRTparent( first ); // the same joint again: kept
   EXPECT_EQ( arm.child->getJoint()->getJointPosition(), Vector( 0, 0, 0 ) );
   auto* second = new WOGJoint( arm.child, Vector( 1, 0, 0 ) );
   arm.child->lockWRTparent( second ); // the first one is deleted
   EXPECT_EQ( arm.child->getJoint(), second );
   arm.child->lockWRTparent( nullptr ); // a fresh joint; the second one is deleted
   EXPECT_NE( arm.child->getJoint(), nullptr );
   EXPECT_EQ( arm.child->getJoint()->getJointPosition(), Vector( 0, 0, 0 ) );
   // Replaces the fresh joint with one built from the current relative pose; the following update
   // shows the child kept at (5, 0, 0).
   arm.child->lockWRTparent_using_current_relative_pose();
   arm.parent->onUpdateWO();
   EXPECT_EQ( arm.child->getPosition(), Vector( 5, 0, 0 ) );
   // The parent deletes the child, which deletes its joint.
}

TEST_F( WOGJointTest, ScalarToTheChildIsStoredForTheUsersOnly )
{
   Arm arm;
   arm.child->lockWRTparent( nullptr );
   WOGJoint& j = *arm.child->getJoint();
   // The joint itself is not drawn.
   EXPECT_FALSE( j.isVisible );
   EXPECT_EQ( j.getScalarFromJointToChild(), 1.0f );
   // The scalar is only stored: the child's position after an update is still (5, 0, 0).
   j.setScalarFromJointToChild( 7.5f );
   EXPECT_EQ( j.getScalarFromJointToChild(), 7.5f );
   arm.parent->onUpdateWO();
   EXPECT_EQ( arm.child->getPosition(), Vector( 5, 0, 0 ) );
}

TEST_F( WOGJointTest, AxesThatAreNotPerpendicularWarnBeyondTheThreshold )
{
   const std::string warning =
      "WARNING!!! User created a WOGJoint such that the normal vector \n   and lookDir vector"
      "are NOT PERPENDICULAR (orthogonal)!\n   Joint Rotations will probably behave unexpectedly unless\n"
      "   the user knows what he is doing and wants this behavior.\nPress a key to continue loading\n\n\n";
   // The threshold lies between a Z part of 0.0009 and 0.01 in the look direction, and its sign
   // does not matter.
   const struct
   {
      Vector look;
      bool warns;
   } cases[] = { { { 1, 0, 0.0005f }, false }, { { 1, 0, -0.0009f }, false }, { { 1, 0, 0.01f }, true },
                 { { 1, 0, -0.01f }, true } };
   // The redirection lasts for the rest of the process, not only for this loop.
   ASSERT_NE( std::freopen( "/dev/null", "r", stdin ), nullptr ); // the warning waits for a key at a terminal
   for( const auto& c : cases )
   {
      Arm arm;
      testing::internal::CaptureStdout();
      // Normal along Z and a look nearly along X, tilted by the case's Z part.
      WOGJoint j( arm.child, Vector( 0, 0, 1 ), c.look );
      EXPECT_EQ( testing::internal::GetCapturedStdout(), c.warns ? warning : "" ) << c.look.toString( 4 );
      // The look direction is only normalised, not made perpendicular to the normal.
      EXPECT_EQ( j.getRelJointLookDir(), c.look.normalizeMe() ) << "the directions are kept as passed";
   }
}

TEST( WOGJointDeath, AJointNeedsAParent )
{
   std::unique_ptr< WO > orphan( WO::New() );
   // The joint constructor ends the process when the child has no parent, after printing the
   // message.
   NYRA_EXPECT_DEATH_STDOUT( WOGJoint j( orphan.get() ), "MUST SET A WO PARENT BEFORE CREATING A JOINT! EXITING" );
   // Without a parent the relative-pose lock stops before reading any parent pose.
   NYRA_EXPECT_DEATH_STDOUT( orphan->lockWRTparent_using_current_relative_pose(),
                             "NO PARENT IS SET YET, CANNOT LOCK WRT PARENT!" );
}

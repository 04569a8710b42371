// Finite rays against a world object: the conversion into the object's frame and
// the (hitless) triangle test.
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "Mat4.h"
#include "NyraConstants.h"
#include "NyraUtil_collision.h"
#include "SceneTestUtil.h"

using namespace Nyra;

namespace
{

class NyraUtilCollision : public NyraTest::WorldFixture
{
};

// A unit right triangle in the z = 0 plane with its legs along x and y, passed with the vertex
// order 0, 1, 2.
const std::vector< Vector > kTriangle = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };

} // namespace

TEST_F( NyraUtilCollision, PointsAreExpressedInTheModelsFrame )
{
   // Turned a quarter turn about z and moved to (1, 2, 3): its x axis points along
   // world +y, its y axis along world -x.
   std::unique_ptr< WO > wo( NyraTest::triangleWO( kTriangle, { 0, 1, 2 } ) );
   wo->setDisplayMatrix( Mat4::rotateIdentityMat( Vector( 0, 0, 1 ), PI / 2 ) );
   wo->setPosition( Vector( 1, 2, 3 ) );
   struct Case
   {
      Vector world, local;
   };
   // Expected points are the inverse rotation of world minus position: (3, 1, 2) - (1, 2, 3) = (2,
   // -1, -1). Its part along world +y (-1) becomes local x and its part along world -x (-2)
   // becomes local y, giving (-1, -2, -1).
   const Case cases[] = {
      { { 1, 2, 3 }, { 0, 0, 0 } },   { { 1, 3, 3 }, { 1, 0, 0 } },  { { 0, 2, 3 }, { 0, 1, 0 } },
      { { 1, 2, 5 }, { 0, 0, 2 } },   { { 3, 1, 2 }, { -1, -2, -1 } }, { { 0, 0, 0 }, { -2, 1, -3 } },
   };
   std::vector< Vector > world;
   for( const Case& c : cases )
      world.push_back( c.world );
   // The output keeps the count and order of the input points, which the index-matched checks
   // below depend on.
   const std::vector< Vector > local = transform_points_into_wo_frame( world, wo.get() );
   ASSERT_EQ( local.size(), world.size() );
   for( size_t i = 0; i < local.size(); ++i )
      EXPECT_TRUE( local[i].isEqual( cases[i].local, 1e-5f ) )
         << world[i].toString() << " -> " << local[i].toString( 6 ) << ", wanted " << cases[i].local.toString();
}

TEST_F( NyraUtilCollision, TheModelsPoseTakesTheLocalPointsBackToTheWorld )
{
   std::unique_ptr< WO > wo( NyraTest::triangleWO( kTriangle, { 0, 1, 2 } ) );
   // Rotations about three different global axes give a pose with no symmetry, so a transposed
   // orientation would not pass the round trip.
   wo->rotateAboutGlobalX( 0.3f );
   wo->rotateAboutGlobalY( -1.1f );
   wo->rotateAboutGlobalZ( 2.0f );
   wo->setPosition( Vector( -4, 7, 0.5f ) );
   const std::vector< Vector > world = { { 0, 0, 0 }, { 1, 2, 3 }, { -5, 0.25f, 9 }, { 100, -30, 2 } };
   const std::vector< Vector > local = transform_points_into_wo_frame( world, wo.get() );
   ASSERT_EQ( local.size(), world.size() );
   const Mat4& orient = wo->getModel()->getDisplayMatrix();
   for( size_t i = 0; i < world.size(); ++i )
   {
      // The column-major display matrix rotates each local point back and the model position adds
      // the offset back; agreement within 1e-4 shows the local frame is the inverse of that pose.
      const Vector back = local[i].transformBy44ColMajorMat( orient.getPtr() ) + wo->getModel()->getPosition();
      EXPECT_TRUE( back.isEqual( world[i], 1e-4f ) ) << world[i].toString() << " came back as " << back.toString( 6 );
      // A rotation keeps distances to the model's origin.
      EXPECT_NEAR( local[i].magnitude(), ( world[i] - Vector( -4, 7, 0.5f ) ).magnitude(), 1e-4f );
   }
}

TEST_F( NyraUtilCollision, RaysFindNoHitsYet )
{
   std::unique_ptr< WO > wo( NyraTest::triangleWO( kTriangle, { 0, 1, 2 } ) );
   // Straight down through the triangle, and past it.
   const std::vector< Vector > rays = { { 0.2f, 0.2f, 5 }, { 0.2f, 0.2f, -5 }, { 4, 4, 5 }, { 4, 4, -5 } };
   // The expected result is empty for every input here: the segment through the triangle, the one
   // beside it, an empty list, and the raw vertex-range overload.
   EXPECT_TRUE( collide_finite_ray_against_wo( rays, wo.get() ).empty() );
   EXPECT_TRUE( collide_finite_ray_against_wo( {}, wo.get() ).empty() );
   EXPECT_TRUE( collide_finite_ray_against_triangles( rays, kTriangle.cbegin(), kTriangle.cend() ).empty() );
}

TEST( NyraUtilCollisionNoObject, ANullObjectGivesEmptyLists )
{
   const std::vector< Vector > rays = { { 0, 0, 1 }, { 0, 0, -1 } };
   // A null object yields empty lists even though points are given.
   EXPECT_TRUE( transform_points_into_wo_frame( rays, nullptr ).empty() );
   EXPECT_TRUE( collide_finite_ray_against_wo( rays, nullptr ).empty() );
}

// The vertex octree's endless-line queries and its nearest-vertex helpers, without a GL context.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ModelOctreeOfVertices.h"
#include "NyraGeometryRayVsFace.h"
#include "SceneTestUtil.h"

using namespace Nyra;

namespace
{

std::string quietly( const std::function< void() >& f )
{
   testing::internal::CaptureStdout();
   f();
   return testing::internal::GetCapturedStdout();
}

// Two small triangles in opposite octants of the box centred at the origin with extents 4:
// vertices 0..2 near (1, 1, 1), vertices 3..5 near (-1, -1, -1).
const std::vector< Vector > twoTriangles = { { 1, 1, 1 },    { 1.5f, 1, 1 },  { 1, 1.5f, 1 },
                                             { -1, -1, -1 }, { -1.5f, -1, -1 }, { -1, -1.5f, -1 } };

std::unique_ptr< ModelOctreeOfVertices > octreeOfTwoTriangles( unsigned int levels )
{
   std::unique_ptr< ModelOctreeOfVertices > t;
   quietly( [&] {
      t = std::make_unique< ModelOctreeOfVertices >( Vector( 0, 0, 0 ), Vector( 4, 4, 4 ), twoTriangles,
                                                     std::vector< unsigned int >{ 0, 1, 2, 3, 4, 5 }, 1, levels );
   } );
   return t;
}

} // namespace

// An endless line meets the triangles on its whole length, before its first point and beyond
// its second, as the brute-force model query does; a segment only between its two points.
TEST( ModelOctreeOfVertices, AnEndlessLineIsNotCutAtItsTwoPoints )
{
   const NyraTest::LineQueryCase cases[] = {
      // Both points inside one empty leaf, the triangle beyond the head.
      { "beyond the head", { 1.1f, 1.1f, -0.5f }, { 1.1f, 1.1f, -0.2f }, false, geoSUCCESS, { 1.1f, 1.1f, 1 } },
      { "beyond the head, segment", { 1.1f, 1.1f, -0.5f }, { 1.1f, 1.1f, -0.2f }, true, geoERROR, {} },
      // Behind the tail.
      { "behind the tail", { 1.1f, 1.1f, -0.2f }, { 1.1f, 1.1f, -0.5f }, false, geoSUCCESS, { 1.1f, 1.1f, 1 } },
      // Both points outside the box, the line through it.
      { "both points outside", { -1.1f, -1.1f, 10 }, { -1.1f, -1.1f, 9 }, false, geoSUCCESS, { -1.1f, -1.1f, -1 } },
      { "both points outside, segment", { -1.1f, -1.1f, 10 }, { -1.1f, -1.1f, 9 }, true, geoERROR, {} },
      // Through both triangles, the tail between them nearer the second: its hit, behind the tail.
      { "nearer side", { -0.22f, -0.22f, -0.2f }, { -0.11f, -0.11f, -0.1f }, false, geoSUCCESS, { -1.1f, -1.1f, -1 } },
      // A line that misses the box.
      { "misses", { 5, 5, 0 }, { 5, 5, 1 }, false, geoERROR, {} },
   };
   auto t = octreeOfTwoTriangles( 3 );
   for( const auto& c : cases )
   {
      Vector out( 7, 7, 7 );
      NyraGeometryRayVsFace face( 99, 99, 99 );
      EXPECT_EQ( t->getNearestPointWhereLineIntersectsNearestFaceInOctee( c.tail, c.head, out, c.segment, &face,
                                                                          nullptr ),
                 c.result )
         << c.what;
      if( c.result == geoSUCCESS )
         EXPECT_TRUE( out.isEqual( c.hit, 1e-4f ) ) << c.what << ": " << out.toString();
      else
         EXPECT_EQ( out, Vector( 7, 7, 7 ) ) << c.what;
   }

   // The leaves of an endless line are keyed by their distance from the tail along the line
   // either way: 0 for the leaf holding the tail, and the one behind it too.
   std::multimap< float, ModelOctreeOfVertices* > leaves;
   t->getOctnodesIntersectedByLine( { 0.25f, -0.25f, 0.1f }, { 0.25f, -0.25f, 0.3f }, leaves, false );
   ASSERT_EQ( leaves.size(), 2u );
   EXPECT_EQ( leaves.begin()->second, t->getSubNodes()[2] );
   EXPECT_EQ( leaves.begin()->first, 0 );
   EXPECT_EQ( leaves.rbegin()->second, t->getSubNodes()[3] );
   EXPECT_NEAR( leaves.rbegin()->first, 0.1f, 1e-6f );
}

TEST( ModelOctreeOfVertices, NearestVertexHelpers )
{
   EXPECT_EQ( ModelOctreeOfVertices::computeDistanceSquaredBetween2Points( { 1, 2, 3 }, { 4, -2, 3 } ), 25.0f );

   auto t = octreeOfTwoTriangles( 1 );
   // The root's corners are (+-2, +-2, +-2).
   EXPECT_NEAR( t->findNearestCornerInThisSubNode( { 0.9f, 0.9f, 0.9f } ), 3 * 1.1f * 1.1f, 1e-5f );
   EXPECT_NEAR( t->findNearestCornerInThisSubNode( { 5, -2, -2 } ), 9, 1e-5f );
   EXPECT_NEAR( t->getSubNodes()[7]->findNearestCornerInThisSubNode( { 0.5f, 0.5f, 0.5f } ), 0.75f, 1e-5f );

   struct Case
   {
      Vector p;
      float bound;
      int index;
      float distSq;
      std::string printed;
   };
   const Case cases[] = {
      // Only the leaf of the first triangle holds a nearer vertex than no vertex at all.
      { { 0.9f, 0.9f, 0.9f }, FLT_MAX, 0, 0.03f, "Found new min at index: 0\n" },
      // Each better answer of a later leaf is printed.
      { { -0.9f, -0.9f, -0.8f }, FLT_MAX, 3, 0.06f, "Found new min at index: 0\nFound new min at index: 3\n" },
      { { 1.4f, 1.1f, 0.9f }, FLT_MAX, 1, 0.03f, "Found new min at index: 1\n" },
      // The box's nearest corner is farther than the bound.
      { { 0.9f, 0.9f, 0.9f }, 1, -1, -1, "" },
   };
   for( const Case& c : cases )
   {
      std::pair< int, float > got;
      EXPECT_EQ( quietly( [&] { got = t->recFindNearestPointInThisPointSet( c.p, c.bound ); } ), c.printed )
         << c.p.toString();
      EXPECT_EQ( got.first, c.index ) << c.p.toString();
      EXPECT_NEAR( got.second, c.distSq, 1e-5f ) << c.p.toString();
   }

   // A leaf without vertices.
   const std::pair< int, float > empty = t->getSubNodes()[1]->recFindNearestPointInThisPointSet( { 0, 0, 0 }, FLT_MAX );
   EXPECT_EQ( empty.first, -1 );
   EXPECT_EQ( empty.second, FLT_MAX );
}

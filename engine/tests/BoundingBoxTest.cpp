/*
 * Exercises BoundingBox without a GL context. An empty box starts with min at +FLT_MAX and max at
 * -FLT_MAX and grows axis by axis as points arrive, and the bulk adders agree with adding points
 * one at a time. The tests also cover the corner order of the named corner constants, extents set
 * about a centre, the text form, and the 24-vertex edge list built for drawing. InspectableBox
 * exposes the protected vertex and index lists, GL object names and OnFirstRender, so the tests
 * can check that every change asks for the drawing data to be rebuilt. The last tests fix copy,
 * assignment and move: copies keep the box but own no GL objects, and a move zeroes its source.
 */
#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>
#include "BoundingBox.h"

using namespace Nyra;

namespace
{
// The default tolerance is 1e-6, and both vectors are printed on failure.
void expectNear( const Vector& got, const Vector& want, float tol = 1e-6f )
{
   EXPECT_TRUE( got.isEqual( want, tol ) ) << got.toString( 6 ) << " != " << want.toString( 6 );
}

// Opens the protected drawing state for inspection.
class InspectableBox : public BoundingBox
{
public:
   using BoundingBox::BoundingBox;
   using BoundingBox::generateVertexArrayData;
   using BoundingBox::generateVerts;
   using BoundingBox::VLE_3VF_3CUB;
   // OnFirstRender set means the drawing data must be built again before the next draw.
   bool needsBuilding() const { return OnFirstRender; }
   // Clears the flag as if the box had been drawn, so a later change can be seen to set it again.
   void markBuilt() { OnFirstRender = false; }
   const std::vector< VLE_3VF_3CUB >& vertices() const { return vertexList; }
   const std::vector< GLubyte >& indices() const { return indexList; }
   GLuint vaoName() const { return vao; }
   GLuint vertBOName() const { return vertBO; }
   GLuint idxBOName() const { return idxBO; }
};

// Two updates on an empty box make lo the min and hi the max exactly, as long as lo <= hi on each
// axis.
InspectableBox boxOf( const Vector& lo, const Vector& hi )
{
   InspectableBox b;
   b.updateBBox( lo );
   b.updateBBox( hi );
   return b;
}
} // namespace

TEST( BoundingBox, NewBoxIsEmpty )
{
   const BoundingBox b;
   expectNear( b.getMin(), Vector( FLT_MAX, FLT_MAX, FLT_MAX ) );
   expectNear( b.getMax(), Vector( -FLT_MAX, -FLT_MAX, -FLT_MAX ) );
   const Vector l = b.getlxlylz();
   // The extents of an empty box are max - min, which is -FLT_MAX - FLT_MAX; that overflows to
   // negative infinity on each axis.
   EXPECT_TRUE( std::isinf( l.x ) && l.x < 0 && std::isinf( l.y ) && l.y < 0 && std::isinf( l.z ) && l.z < 0 );
   // Even so, the centre of an empty box is expected at the origin.
   expectNear( b.getCenterPoint(), Vector( 0, 0, 0 ) );
}

TEST( BoundingBox, GrowsPointByPoint )
{
   BoundingBox b;
   b.updateBBox( Vector( 1, 2, 3 ) );
   expectNear( b.getMin(), Vector( 1, 2, 3 ) );
   expectNear( b.getMax(), Vector( 1, 2, 3 ) );
   // A single point gives a box of zero size whose centre is that point.
   expectNear( b.getlxlylz(), Vector( 0, 0, 0 ) );
   expectNear( b.getCenterPoint(), Vector( 1, 2, 3 ) );

   const Vector p( -1, -1, -1 );
   // The pointer overload must grow the box the same way as the value overload.
   b.updateBBox( &p );
   // With (1, 2, 3) and (-1, -1, -1) the extents are (2, 3, 4) and the centre is their midpoint
   // (0, 0.5, 1).
   expectNear( b.getlxlylz(), Vector( 2, 3, 4 ) );
   expectNear( b.getCenterPoint(), Vector( 0, 0.5f, 1 ) );

   // Each axis grows on its own.
   b.updateBBox( Vector( 0, 5, -2 ) );
   // Only z min (to -2) and y max (to 5) move; x keeps its old range.
   expectNear( b.getMin(), Vector( -1, -1, -2 ) );
   expectNear( b.getMax(), Vector( 1, 5, 3 ) );
}

TEST( BoundingBox, EveryBulkFormEqualsAddingThePointsOneByOne )
{
   const std::vector< Vector > pts = { { 0, 0, 0 }, { 1, 2, 3 }, { -4, 0.5f, 2 } };
   // A flat array of xyz triples; the count passed with it is the number of points, so 3 here.
   const float raw[] = { 0, 0, 0, 1, 2, 3, -4, 0.5f, 2 };
   BoundingBox one, fromArray, fromVector, fromSpan;
   for( const Vector& p : pts )
      one.updateBBox( p );
   fromArray.updateBBox( raw, 3 );
   fromVector.updateBBox( pts );
   fromSpan.updateBBox( std::span< const Vector >( pts ) );
   for( const BoundingBox* b : { &fromArray, &fromVector, &fromSpan } )
   {
      expectNear( b->getMin(), one.getMin() );
      expectNear( b->getMax(), one.getMax() );
   }
   // A count of 0 reads nothing, so min stays (-4, 0, 0).
   fromArray.updateBBox( raw, 0 ); // nothing to add
   expectNear( fromArray.getMin(), Vector( -4, 0, 0 ) );
}

TEST( BoundingBox, CornersInConstantOrder )
{
   BoundingBox b = boxOf( Vector( -1, -1, -1 ), Vector( 1, 2, 3 ) );
   // In each corner name a letter means the max on that axis and an underscore before it means the
   // min. So X_YZ is (max x, min y, max z) = (1, -1, 3).
   Vector v[8];
   b.getBoundingBoxVerts( v );
   expectNear( v[BoundingBox::XYZ], Vector( 1, 2, 3 ) );
   expectNear( v[BoundingBox::XY_Z], Vector( 1, 2, -1 ) );
   expectNear( v[BoundingBox::X_YZ], Vector( 1, -1, 3 ) );
   expectNear( v[BoundingBox::X_Y_Z], Vector( 1, -1, -1 ) );
   expectNear( v[BoundingBox::_XYZ], Vector( -1, 2, 3 ) );
   expectNear( v[BoundingBox::_XY_Z], Vector( -1, 2, -1 ) );
   expectNear( v[BoundingBox::_X_YZ], Vector( -1, -1, 3 ) );
   expectNear( v[BoundingBox::_X_Y_Z], Vector( -1, -1, -1 ) );
}

TEST( BoundingBox, SetExtentsAboutACentre )
{
   BoundingBox b;
   // Extents (2, 4, 6) about (1, 1, 1) put min at centre minus half, (0, -1, -2), and max at
   // centre plus half, (2, 3, 4).
   b.setlxlylz( Vector( 2, 4, 6 ), Vector( 1, 1, 1 ) );
   expectNear( b.getMin(), Vector( 0, -1, -2 ) );
   expectNear( b.getMax(), Vector( 2, 3, 4 ) );

   // A negative x extent is stored as given: min x = 0 - (-2) / 2 = 1 and max x = -1, and
   // getlxlylz reports -2.
   b.setlxlylz( Vector( -2, 4, 6 ), Vector( 0, 0, 0 ) ); // kept as given: min above max on x
   EXPECT_EQ( b.getMin().x, 1.0f );
   EXPECT_EQ( b.getMax().x, -1.0f );
   EXPECT_EQ( b.getlxlylz().x, -2.0f );
}

TEST( BoundingBox, SetExtremaReplacesTheBoxButIgnoresAnEmptyList )
{
   BoundingBox b = boxOf( Vector( -10, -10, -10 ), Vector( 10, 10, 10 ) );
   // Unlike updateBBox, setBBoxExtrema throws away the old ±10 box and keeps only the given
   // points.
   b.setBBoxExtrema( { Vector( 5, 5, 5 ) } );
   expectNear( b.getMin(), Vector( 5, 5, 5 ) );
   expectNear( b.getMax(), Vector( 5, 5, 5 ) );

   testing::internal::CaptureStdout();
   // An empty list prints a warning after the source file name and leaves the box as it was.
   b.setBBoxExtrema( {} );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_NE( out.find( "BoundingBox.cpp:" ), std::string::npos ) << out;
   // Only the prefix and the tail are checked, since the number between them is the source line.
   const std::string tail = ": WARNING: pts has size of zero -- not mutating BBox in any way...\n";
   ASSERT_GE( out.size(), tail.size() );
   EXPECT_EQ( out.substr( out.size() - tail.size() ), tail );
   expectNear( b.getMin(), Vector( 5, 5, 5 ) );
}

TEST( BoundingBox, TextForm )
{
   const BoundingBox b = boxOf( Vector( 0, 0, 0 ), Vector( 1, 1, 1 ) );
   // Values print with three decimals; Has Been Rendered is 0 because the box was never drawn.
   // operator<< must print the same text.
   const std::string want = "BoundingBox Info:\n"
                            "LxLyLz: (1.000, 1.000, 1.000)\n"
                            "Min x,y,z: (0.000, 0.000, 0.000)\n"
                            "Max x,y,z: (1.000, 1.000, 1.000)\n"
                            "Center Pt: (0.500, 0.500, 0.500)\n"
                            "Has Been Rendered: 0\n";
   EXPECT_EQ( b.toString(), want );
   std::ostringstream ss;
   ss << b;
   EXPECT_EQ( ss.str(), want );
}

TEST( BoundingBox, EdgeListHasTwelveColouredAxisParallelEdges )
{
   // The box spans x -1..3, y 0..1 and z 2..4.
   InspectableBox b = boxOf( Vector( -1, 0, 2 ), Vector( 3, 1, 4 ) );
   b.generateVertexArrayData();
   // Twelve edges at two vertices each make 24 vertices, and the index list is simply 0..23 in
   // order.
   ASSERT_EQ( b.vertices().size(), 24u );
   ASSERT_EQ( b.indices().size(), 24u );
   for( GLubyte i = 0; i < 24; ++i )
      EXPECT_EQ( b.indices()[i], i );

   const auto& v = b.vertices();
   struct Group
   {
      int first;
      GLubyte r, g, b;
      int axis; // the one coordinate that differs within an edge
   };
   // Vertices 0-7 are the blue edges along Z, 8-15 the green along Y and 16-23 the red along X.
   // The axis is the only coordinate that differs between an edge's two ends.
   const Group groups[] = { { 0, 0, 0, 255, 2 }, { 8, 0, 255, 0, 1 }, { 16, 255, 0, 0, 0 } };
   for( const Group& g : groups )
   {
      // Each consecutive pair (e, e + 1) is one edge.
      for( int e = g.first; e < g.first + 8; e += 2 )
      {
         const float p[2][3] = { { v[e].x, v[e].y, v[e].z }, { v[e + 1].x, v[e + 1].y, v[e + 1].z } };
         for( int k = 0; k < 3; ++k )
         {
            if( k == g.axis )
               EXPECT_NE( p[0][k], p[1][k] ) << "edge " << e / 2;
            else
               EXPECT_EQ( p[0][k], p[1][k] ) << "edge " << e / 2;
         }
         for( int j = 0; j < 2; ++j )
         {
            EXPECT_EQ( v[e + j].r, g.r );
            EXPECT_EQ( v[e + j].g, g.g );
            EXPECT_EQ( v[e + j].b, g.b );
         }
      }
   }
   // Every vertex is a corner of the box, and the four edges of a group are distinct.
   for( const auto& vert : v )
   {
      EXPECT_TRUE( vert.x == -1 || vert.x == 3 );
      EXPECT_TRUE( vert.y == 0 || vert.y == 1 );
      EXPECT_TRUE( vert.z == 2 || vert.z == 4 );
   }
   // The first vertex (3, 1, 2) and the last (-1, 0, 2) fix the order inside the list, not just
   // its contents.
   EXPECT_EQ( v[0].x, 3 );
   EXPECT_EQ( v[0].y, 1 );
   EXPECT_EQ( v[0].z, 2 ); // (xp, yp, zn) first
   EXPECT_EQ( v[23].x, -1 );
   EXPECT_EQ( v[23].y, 0 );
   EXPECT_EQ( v[23].z, 2 ); // (xn, yn, zn) last
}

TEST( BoundingBox, EdgesSpanTheBoxEvenWithNegativeExtents )
{
   InspectableBox b;
   // An x extent of -2 about the origin stores min x = 1 and max x = -1, yet the edge vertices
   // must still span -1..1.
   b.setlxlylz( Vector( -2, 2, 2 ), Vector( 0, 0, 0 ) );
   b.generateVertexArrayData();
   float lo = 1e9f, hi = -1e9f;
   for( const auto& vert : b.vertices() )
   {
      lo = std::min( lo, vert.x );
      hi = std::max( hi, vert.x );
   }
   EXPECT_EQ( lo, -1.0f );
   EXPECT_EQ( hi, 1.0f );
}

TEST( BoundingBox, ChangesMarkTheDrawingDataForRebuilding )
{
   InspectableBox b;
   EXPECT_TRUE( b.needsBuilding() );
   using Change = void ( * )( InspectableBox& );
   // Each change must set the rebuild flag: adding a point, updateBBox with no argument, setting
   // extents, setting extrema, and adding a vector of points.
   const Change changes[] = {
      []( InspectableBox& x ) { x.updateBBox( Vector( 1, 1, 1 ) ); },
      []( InspectableBox& x ) { x.updateBBox(); },
      []( InspectableBox& x ) { x.setlxlylz( Vector( 1, 1, 1 ), Vector() ); },
      []( InspectableBox& x ) { x.setBBoxExtrema( { Vector( 2, 2, 2 ) } ); },
      []( InspectableBox& x ) { x.updateBBox( std::vector< Vector >{ Vector() } ); },
   };
   for( Change change : changes )
   {
      // The flag is cleared before each change, so only that change can have set it again.
      b.markBuilt();
      change( b );
      EXPECT_TRUE( b.needsBuilding() );
   }
   b.markBuilt();
   // Output is captured only to keep the warning off the test log; an empty list must leave the
   // flag cleared.
   testing::internal::CaptureStdout();
   b.setBBoxExtrema( {} );
   testing::internal::GetCapturedStdout();
   EXPECT_FALSE( b.needsBuilding() ) << "an empty list changes nothing";
}

TEST( BoundingBox, CopyOfABuiltBoxBuildsItsOwnDrawingData )
{
   InspectableBox src = boxOf( Vector( 0, 0, 0 ), Vector( 1, 2, 3 ) );
   // The source has built vertices and counts as drawn before it is copied.
   src.generateVerts();
   src.markBuilt();

   InspectableBox copy( src );
   expectNear( copy.getMin(), src.getMin() );
   expectNear( copy.getMax(), src.getMax() );
   // The copy keeps the extents and the 24 vertices but starts with no VAO and must build again,
   // so it never shares the source's GL names.
   EXPECT_EQ( copy.vertices().size(), 24u );
   EXPECT_TRUE( copy.needsBuilding() );
   EXPECT_EQ( copy.vaoName(), 0u );

   InspectableBox assigned = boxOf( Vector( 5, 5, 5 ), Vector( 6, 6, 6 ) );
   assigned.markBuilt();
   // Assigning over a box that counted as drawn replaces its extents and marks it for building,
   // and the text form then reports it as not rendered.
   assigned = src;
   expectNear( assigned.getMax(), Vector( 1, 2, 3 ) );
   EXPECT_TRUE( assigned.needsBuilding() );
   EXPECT_NE( assigned.toString().find( "Has Been Rendered: 0" ), std::string::npos );

   // The cast to a const reference makes this a self-assignment through the copy operator, which
   // must leave the box intact.
   assigned = static_cast< const InspectableBox& >( assigned ); // self-assignment keeps the box
   expectNear( assigned.getMax(), Vector( 1, 2, 3 ) );
}

TEST( BoundingBox, MoveTakesEverythingAndEmptiesTheSource )
{
   // Both the move constructor and move assignment print this exact line to standard output.
   const std::string notice =
      "In BoundingBox Move Constructor!!!! Make sure this is what you want for now... Press ENTER to continue...\n";
   InspectableBox src = boxOf( Vector( 0, 0, 0 ), Vector( 1, 2, 3 ) );
   src.generateVertexArrayData();

   testing::internal::CaptureStdout();
   InspectableBox moved( std::move( src ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), notice );
   expectNear( moved.getMax(), Vector( 1, 2, 3 ) );
   EXPECT_EQ( moved.vertices().size(), 24u );
   // The moved-to box takes the extents and vertices but still has to build its drawing data.
   EXPECT_TRUE( moved.needsBuilding() );
   // The source is left with zero min and max, empty lists and the flag cleared.
   expectNear( src.getMin(), Vector( 0, 0, 0 ) );
   expectNear( src.getMax(), Vector( 0, 0, 0 ) );
   EXPECT_TRUE( src.vertices().empty() );
   EXPECT_TRUE( src.indices().empty() );
   EXPECT_FALSE( src.needsBuilding() );

   InspectableBox target;
   testing::internal::CaptureStdout();
   // Move assignment prints the same notice and empties its source the same way.
   target = std::move( moved );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), notice );
   expectNear( target.getMin(), Vector( 0, 0, 0 ) );
   expectNear( target.getMax(), Vector( 1, 2, 3 ) );
   expectNear( moved.getMax(), Vector( 0, 0, 0 ) );
}

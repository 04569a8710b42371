// Plane, oriented box, cylinder, ray-versus-face record and indexed triangle.
#include <gtest/gtest.h>
#include <iostream>
#include <vector>
#include "NyraGeometryCylinder.h"
#include "NyraGeometryOBB.h"
#include "NyraGeometryPlane.h"
#include "NyraGeometryRayVsFace.h"
#include "NyraGeometryTriangleIndexed.h"

using namespace Nyra;

namespace
{
// Compares the vectors component by component within tol, and prints both with six decimals on
// failure.
void expectNear( const Vector& got, const Vector& want, float tol = 1e-5f )
{
   EXPECT_TRUE( got.isEqual( want, tol ) ) << got.toString( 6 ) << " != " << want.toString( 6 );
}
} // namespace

TEST( NyraGeometryPlane, KeepsTheNormalAsGivenAndPrints )
{
   // A default plane faces +Z through the origin.
   const NyraGeometryPlane def;
   EXPECT_EQ( def.toString(), "Plane Normal: (0.000, 0.000, 1.000) Plane Dist: 0" );

   // The four values are normal x, y, z and displacement. The normal (0,0,2) is stored without
   // being normalised.
   NyraGeometryPlane p( 0, 0, 2, 4 );
   expectNear( p.getNormal(), Vector( 0, 0, 2 ) );
   EXPECT_EQ( p.getDisplacement(), 4.0f );
   p.setNormal( Vector( 1, -2, 0.5f ) );
   p.setDisplacement( -1.25f );
   EXPECT_EQ( p.toString(), "Plane Normal: (1.000, -2.000, 0.500) Plane Dist: -1.25" );
}

TEST( NyraGeometryOBB, StoresHalfExtentsAndListsCornersInSignOrder )
{
   // The second argument is the full size: 2, 4, 6 are stored as half-extents 1, 2, 3 in lxlylz.
   const NyraGeometryOBB box( Vector( 1, 2, 3 ), Vector( 2, 4, 6 ), Vector( 1, 0, 0 ), Vector( 0, 1, 0 ),
                              Vector( 0, 0, 1 ) );
   expectNear( box.lxlylz, Vector( 1, 2, 3 ) );
   Vector corners[8];
   box.getCurrentTransformedVerts( corners );
   // Corner k adds plus or minus the half-extent along each box axis. x is positive for k 0..3, y
   // for k 0, 1, 4, 5, and z for even k. So corner 0 is the centre plus (1,2,3) = (2,4,6), and
   // corner 7 is the centre minus it = (0,0,0).
   const Vector want[8] = { { 2, 4, 6 }, { 2, 4, 0 }, { 2, 0, 6 }, { 2, 0, 0 },
                            { 0, 4, 6 }, { 0, 4, 0 }, { 0, 0, 6 }, { 0, 0, 0 } };
   for( int k = 0; k < 8; ++k )
      expectNear( corners[k], want[k] );

   EXPECT_EQ( box.toString(), "NyraGeometryOBB:\n"
                              "   centerPos: (1.000, 2.000, 3.000)\n"
                              "   extents  : (1.000, 2.000, 3.000)\n"
                              "   xdir     : (1.000, 0.000, 0.000), ydir: (0.000, 1.000, 0.000), zdir: "
                              "(0.000, 0.000, 1.000)\n" );
}

TEST( NyraGeometryOBB, CornersFollowTheBoxAxes )
{
   // x axis along +Y, y axis along -X: corner 0 = X + Y + Z = (0,1,0) + (-1,0,0) + (0,0,1).
   const NyraGeometryOBB box( Vector( 0, 0, 0 ), Vector( 2, 2, 2 ), Vector( 0, 1, 0 ), Vector( -1, 0, 0 ),
                              Vector( 0, 0, 1 ) );
   Vector corners[8];
   box.getCurrentTransformedVerts( corners );
   // The box is centred on the origin, so corner 7 is the negation of corner 0.
   expectNear( corners[0], Vector( -1, 1, 1 ) );
   expectNear( corners[7], Vector( 1, -1, -1 ) );
}

TEST( NyraGeometryCylinder, ConstructorsNormaliseTheAxis )
{
   struct Case
   {
      NyraGeometryCylinder cyl;
      Vector axis;
      float radius, height;
      bool capped;
   };
   // The default has a +Z axis, radius 1 and height 10, uncapped. The two-argument form keeps
   // height 10 and stays uncapped, while passing a height also caps the cylinder. (3,0,4) has
   // length 5 and becomes (0.6,0,0.8); a zero axis stays zero.
   const Case cases[] = {
      { NyraGeometryCylinder(), { 0, 0, 1 }, 1, 10, false },
      { NyraGeometryCylinder( Vector( 0, 0, 5 ), 2 ), { 0, 0, 1 }, 2, 10, false },
      { NyraGeometryCylinder( Vector( 3, 0, 4 ), 1, 7 ), { 0.6f, 0, 0.8f }, 1, 7, true },
      { NyraGeometryCylinder( Vector( 0, 0, 0 ), 1 ), { 0, 0, 0 }, 1, 10, false },
   };
   for( const Case& c : cases )
   {
      expectNear( c.cyl.getMajorAxisNormalized(), c.axis );
      EXPECT_EQ( c.cyl.getRadius(), c.radius );
      EXPECT_EQ( c.cyl.getHeight(), c.height );
      EXPECT_EQ( c.cyl.isCapped(), c.capped );
   }

   NyraGeometryCylinder cyl;
   // setMajorAxis normalises too: (0,-2,0) becomes (0,-1,0).
   cyl.setMajorAxis( Vector( 0, -2, 0 ) );
   expectNear( cyl.getMajorAxisNormalized(), Vector( 0, -1, 0 ) );
   cyl.setMajorAxis( Vector( 0.000001f, 0, 0 ) ); // shorter than 0.00001
   expectNear( cyl.getMajorAxisNormalized(), Vector( 0, 0, 0 ) );
}

TEST( NyraGeometryCylinder, TextForm )
{
   // The axis prints with three decimals, radius and height in default float form, and the flag as
   // 0 or 1.
   EXPECT_EQ( NyraGeometryCylinder().toString(),
              "Cylinder Major Axis: (0.000, 0.000, 1.000)   Cylinder Radius: 1\n   isCapped: 0   Height (only used "
              "if isCapped is true): 10...\n" );
   NyraGeometryCylinder capped( Vector( 1, 0, 0 ), 2.5f, 0.75f );
   // Reading through a const reference must give the same text as the object itself.
   const NyraGeometryCylinder& asBase = capped;
   EXPECT_EQ( asBase.toString(),
              "Cylinder Major Axis: (1.000, 0.000, 0.000)   Cylinder Radius: 2.5\n   isCapped: 1   Height (only "
              "used if isCapped is true): 0.75...\n" );
}

TEST( NyraGeometryCylinder, SettersShowInTheGettersAndTheTextForm )
{
   NyraGeometryCylinder cyl;
   cyl.setRadius( 0.5f );
   cyl.setHeight( 3 );
   cyl.isCapped( true );
   // (0,3,4) has length 5, so the text shows (0.000, 0.600, 0.800).
   cyl.setMajorAxis( Vector( 0, 3, 4 ) );
   EXPECT_EQ( cyl.getRadius(), 0.5f );
   EXPECT_EQ( cyl.getHeight(), 3.0f );
   EXPECT_TRUE( cyl.isCapped() );
   EXPECT_EQ( cyl.toString(), "Cylinder Major Axis: (0.000, 0.600, 0.800)   Cylinder Radius: 0.5\n   isCapped: 1   Height "
                              "(only used if isCapped is true): 3...\n" );
   cyl.isCapped( false );
   EXPECT_FALSE( cyl.isCapped() );
   EXPECT_EQ( cyl.getHeight(), 3.0f ); // kept for when it is capped again
}

TEST( NyraGeometryRayVsFace, TextFormShowsFlagsIndicesAndContactPoint )
{
   // The seven-argument form takes three vertices, a normal and three component indices. The
   // tangents stay zero and both validity flags stay false.
   NyraGeometryRayVsFace hit( Vector( 0, 0, 0 ), Vector( 1, 0, 0 ), Vector( 0, 1, 0 ), Vector( 0, 0, 1 ), 4, 5, 6 );
   EXPECT_EQ( hit.toString(), "vertex A: (0.000, 0.000, 0.000)\n"
                              "vertex B: (1.000, 0.000, 0.000)\n"
                              "vertex C: (0.000, 1.000, 0.000)\n"
                              "normal n: (0.000, 0.000, 1.000)\n"
                              "Has valid tangent data? 0\n"
                              "tangent A: (0.000, 0.000, 0.000)\n"
                              "tangent B: (0.000, 0.000, 0.000)\n"
                              "tangent C: (0.000, 0.000, 0.000)\n"
                              "compIdx A: 4\n"
                              "compIdx B: 5\n"
                              "compIdx C: 6\n"
                              "Has valid contactPt? 0 - contactPt: (0.00000, 0.00000, 0.00000)\n" );

   // Passing three tangents sets hasValidTangentData. The contact point and its flag are public
   // fields, set here by hand.
   NyraGeometryRayVsFace withTangents( Vector( 0, 0, 0 ), Vector( 1, 0, 0 ), Vector( 0, 1, 0 ), Vector( 0, 0, 1 ),
                                       Vector( 1, 0, 0 ), Vector( 0, 1, 0 ), Vector( 0, 0, 1 ), 7, 8, 9 );
   withTangents.contactPt = Vector( 0.125f, 0.25f, 0 );
   withTangents.hasValidContactPt = true;
   const std::string text = withTangents.toString();
   EXPECT_NE( text.find( "Has valid tangent data? 1\ntangent A: (1.000, 0.000, 0.000)\n" ), std::string::npos )
      << text;
   // The contact point prints with five decimals, unlike the three used for the vertices.
   EXPECT_NE( text.find( "Has valid contactPt? 1 - contactPt: (0.12500, 0.25000, 0.00000)\n" ), std::string::npos )
      << text;

   // A copy carries every field.
   NyraGeometryRayVsFace copy;
   copy = withTangents;
   EXPECT_EQ( copy.toString(), text );
}

TEST( NyraGeometryRayVsFace, ConstructorsFillOnlyWhatTheyTake )
{
   const NyraGeometryRayVsFace noIdx( Vector( 1, 1, 1 ), Vector( 2, 2, 2 ), Vector( 3, 3, 3 ), Vector( 0, 1, 0 ) );
   // Without indices each compIdx starts at 0, so their sum must be 0.
   EXPECT_EQ( noIdx.compIdxA + noIdx.compIdxB + noIdx.compIdxC, 0u );
   EXPECT_FALSE( noIdx.hasValidTangentData );
   EXPECT_FALSE( noIdx.hasValidContactPt );

   // Indices alone leave the vertices at zero.
   const NyraGeometryRayVsFace idxOnly( 10, 11, 12 );
   EXPECT_EQ( idxOnly.compIdxA, 10u );
   EXPECT_EQ( idxOnly.compIdxC, 12u );
   expectNear( idxOnly.a, Vector( 0, 0, 0 ) );
   EXPECT_FALSE( idxOnly.hasValidTangentData );
}

TEST( NyraGeometryRayVsFace, BarycentricCoefficientsOfTheContactPoint )
{
   NyraGeometryRayVsFace hit( Vector( 0, 0, 0 ), Vector( 1, 0, 0 ), Vector( 0, 1, 0 ), Vector( 0, 0, 1 ) );
   hit.contactPt = Vector( 0.25f, 0.25f, 0 ); // read whatever hasValidContactPt says
   // For A=(0,0,0), B=(1,0,0), C=(0,1,0), the point (0.25,0.25,0) gives B a weight of 0.25 from x
   // and C 0.25 from y. A gets 1-0.25-0.25 = 0.5, and the weights come back in A, B, C order.
   expectNear( hit.computeBaryCentricCoefficientsGivenFaceVerticesAndContactPt(), Vector( 0.5f, 0.25f, 0.25f ) );
   hit.contactPt = hit.a;
   // At a vertex, that vertex's weight is 1 and the others are 0.
   expectNear( hit.computeBaryCentricCoefficientsGivenFaceVerticesAndContactPt(), Vector( 1, 0, 0 ) );
}

TEST( NyraGeometryTriangleIndexed, IndicesTextAndAccessors )
{
   // The triangle refers to this list, so the list must outlive every triangle built on it.
   const std::vector< Vector > list( 6 );
   // Built from a list alone, the triangle prints all three indices as -1.
   NyraGeometryTriangleIndexed unset( list );
   EXPECT_EQ( unset.toString(), "Triangle Indices ( -1, -1, -1 )" );
   NyraGeometryTriangleIndexed tri( 3, 4, 5, list );
   EXPECT_EQ( tri.toString(), "Triangle Indices ( 3, 4, 5 )" );

   // operator() returns a writable reference, so tri(1) = 7 sets b.
   tri( 1 ) = 7;
   EXPECT_EQ( tri.b, 7 );
   const NyraGeometryTriangleIndexed& constTri = tri;
   EXPECT_EQ( constTri( 0 ), 3 );
   EXPECT_EQ( constTri( 1 ), 7 );
   EXPECT_EQ( constTri( 2 ), 5 );

   const NyraGeometryTriangleIndexed copy( tri );
   // The copy refers to the same list object, not a copy of it.
   EXPECT_EQ( &copy.getVertexList(), &list );
   EXPECT_EQ( copy.toString(), "Triangle Indices ( 3, 7, 5 )" );
}

TEST( NyraGeometryTriangleIndexed, AssignmentCopiesIndicesButKeepsItsOwnList )
{
   const std::vector< Vector > l1( 3 ), l2( 9 );
   NyraGeometryTriangleIndexed onL1( 0, 1, 2, l1 );
   const NyraGeometryTriangleIndexed onL2( 6, 7, 8, l2 );
   // Assignment takes onL2's indices, but onL1 still refers to l1.
   onL1 = onL2;
   EXPECT_EQ( onL1.toString(), "Triangle Indices ( 6, 7, 8 )" );
   EXPECT_EQ( &onL1.getVertexList(), &l1 );
   NyraGeometryTriangleIndexed& same = onL1;
   // Self-assignment must leave the indices unchanged.
   onL1 = same; // self-assignment
   EXPECT_EQ( onL1.toString(), "Triangle Indices ( 6, 7, 8 )" );
}

// Death tests read standard error: send standard output there first.
TEST( NyraGeometryTriangleIndexedDeathTest, IndexOutsideZeroToTwoEndsTheProcess )
{
   const std::vector< Vector > list( 3 );
   // Writing index 3 through the non-const operator() must print the message and exit with code
   // 255. Stdout is first sent to stderr, where the exit check reads.
   EXPECT_EXIT(
      {
         std::cout.rdbuf( std::cerr.rdbuf() );
         NyraGeometryTriangleIndexed tri( 0, 1, 2, list );
         tri( 3 ) = 1;
      },
      testing::ExitedWithCode( 255 ),
      "ERROR: NyraGeometryTriangleIndexed::operator\\(\\)\\.\\.\\. User tried to retrieve the 3th index\n"
      "   NyraGeometryTriangleIndexed only has \\[0,2\\] indicies\\.\\.\\.\nPress ENTER to exit\\.\\.\\.\n$" );
   // The const form with -1 also ends the process. Its output closes with the header's file and
   // line, followed by a blank line.
   EXPECT_EXIT(
      {
         std::cout.rdbuf( std::cerr.rdbuf() );
         const NyraGeometryTriangleIndexed tri( 0, 1, 2, list );
         std::cout << tri( -1 );
      },
      testing::ExitedWithCode( 255 ),
      "the -1th index\n.*Press ENTER to exit\\.\\.\\.\n.*NyraGeometryTriangleIndexed\\.h:[0-9]+\n\n$" );
}

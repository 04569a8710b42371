// Geometric queries of the toolbox: tolerance overloads, line and point tests,
// box and frustum overlap tests, and triangle measures.
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>
#include "NyraUtilities.h"

using namespace Nyra;

namespace
{
// Compares through the vector's own tolerance test and, on failure, prints both vectors to six
// digits, so a mismatch shows which component drifted; the default tolerance is 1e-5.
void expectNear( const Vector& got, const Vector& want, float tol = 1e-5f )
{
   EXPECT_TRUE( got.isEqual( want, tol ) ) << got.toString( 6 ) << " != " << want.toString( 6 );
}

// Renders a term through its stream operator, so the tests check exactly the text that logging
// would show.
std::string termText( NyraGeometricTerm t )
{
   std::ostringstream ss;
   ss << t;
   return ss.str();
}

// Six outward planes of the box |x| <= 1, |y| <= 1, |z| <= 1.
struct UnitPrism
{
   // Planes run +x, -x, +y, -y, +z, -z, each with fourth value 1; the prism, possibly-inside and
   // death tests all share this one box.
   NyraGeometryPlane p[6] = { { 1, 0, 0, 1 }, { -1, 0, 0, 1 }, { 0, 1, 0, 1 },
                              { 0, -1, 0, 1 }, { 0, 0, 1, 1 }, { 0, 0, -1, 1 } };
};

// Aspect 1, 90 degrees, near 1, far 10, looking along +X with +Z up from the origin:
// inside means 1 <= x <= 10, |y| <= x and |z| <= x.
NyraGeometryFrustum testFrustum()
{
   // Shared by both frustum tests, so their cases agree on the same volume.
   return NyraGeometryFrustum( 1, 90, 1, 10, Vector( 1, 0, 0 ), Vector( 0, 0, 1 ), Vector( 0, 0, 0 ) );
}
} // namespace

// Each value from 0 to 8 prints with the "NyraGeometricTerm::" prefix and its enumerator name,
// while an unknown value prints an error line instead.
TEST( NyraGeometricTerm, TextForms )
{
   const char* names[] = { "geoSUCCESS", "geoPARALLEL", "geoPERPENDICULAR", "geoCOPLANAR", "geoUNDEFINED",
                           "geoERROR",   "geoINSIDE",   "geoOUTSIDE",       "geoMAX_GEOMETRIC_TERMS" };
   // Names are indexed by numeric value, so the array order must match the enum's order; 8 is
   // geoMAX_GEOMETRIC_TERMS, the last name.
   for( unsigned v = 0; v <= 8; ++v )
      EXPECT_EQ( termText( static_cast< NyraGeometricTerm >( v ) ), std::string( "NyraGeometricTerm::" ) + names[v] );
   // Fixes the enum at one byte, so any change to its underlying type fails here.
   EXPECT_EQ( sizeof( NyraGeometricTerm ), 1u );
   const std::string bad = termText( static_cast< NyraGeometricTerm >( 200 ) );
   // rfind starting at position 0 can only match at the front, which makes this a starts-with
   // check.
   EXPECT_EQ( bad.rfind( "NyraGeometricTerm::  ERROR type not found for 200, ", 0 ), 0u ) << bad;
   // Only the file name is checked, not the line number that follows the colon, so edits to that
   // file do not break the test.
   EXPECT_NE( bad.find( "NyraGeometricTerm.cpp:" ), std::string::npos ) << bad;
   EXPECT_EQ( bad.back(), '\n' );
}

// The toolbox's zero tests are strict and its equality test inclusive, while the
// math types' templates are inclusive: the value at the tolerance tells them apart.
TEST( NyraUtilitiesTolerance, StrictOverloadsAgainstInclusiveTemplates )
{
   // The cases show the float overload's default threshold is 1e-4f: that value and its negative
   // are not zero, while the next float below it is.
   const float fTol = 1.0e-4f;
   // The double overload's threshold is the float 1e-6f widened to double, which is not the same
   // value as the double literal 1e-6; the case just under it pins that exact value.
   const double dTol = static_cast< double >( 1.0e-6f );
   // Each result is computed when the array is built, and the label is printed only if a result
   // disagrees.
   struct Case
   {
      const char* what;
      bool got, want;
   };
   // Values sitting exactly on the tolerance separate the two families: isFloatZero(0.5, 0.5) is
   // false through the toolbox overload but true through isFloatZero<double>, and isFloatEqual(1,
   // 1.5, 0.5) is true because a difference of exactly 0.5 is accepted.
   const Case cases[] = {
      { "isFloatZero(1e-4f)", isFloatZero( fTol ), false },
      { "isFloatZero(-1e-4f)", isFloatZero( -fTol ), false },
      { "isFloatZero(just under 1e-4f)", isFloatZero( std::nextafter( fTol, 0.0f ) ), true },
      { "isFloatZero(0.0f)", isFloatZero( 0.0f ), true },
      { "isFloatZero(1e-6 as float, widened)", isFloatZero( dTol ), false },
      { "isFloatZero(1e-6 double)", isFloatZero( 1.0e-6 ), false },
      { "isFloatZero(just under widened 1e-6)", isFloatZero( std::nextafter( dTol, 0.0 ) ), true },
      { "isFloatZero(0.5f, 0.5f)", isFloatZero( 0.5f, 0.5f ), false },
      { "isFloatZero(-0.25f, 0.5f)", isFloatZero( -0.25f, 0.5f ), true },
      { "isFloatZero(0.5, 0.5)", isFloatZero( 0.5, 0.5 ), false },
      { "isFloatZero(0.25, 0.5)", isFloatZero( 0.25, 0.5 ), true },
      { "isFloatEqual(1, 1.5, 0.5)", isFloatEqual( 1, 1.5, 0.5 ), true },
      { "isFloatEqual(1, 1.6, 0.5)", isFloatEqual( 1, 1.6f, 0.5f ), false },
      { "isFloatZero(NaN)", isFloatZero( std::nanf( "" ) ), false },
      // The templates of the math types, chosen by writing the argument out.
      { "isFloatZero<float>(1e-4f, 1e-4f)", isFloatZero< float >( fTol, fTol ), true },
      { "isFloatZero<double>(0.5, 0.5)", isFloatZero< double >( 0.5, 0.5 ), true },
      { "isFloatEqual<float>(1, 1.5, 0.5)", isFloatEqual< float >( 1, 1.5f, 0.5f ), true },
   };
   for( const Case& c : cases )
      EXPECT_EQ( c.got, c.want ) << c.what;
}

TEST( NyraUtilitiesGeometry, DistanceSquared )
{
   // The difference is (-3, 4, 0), giving 9 + 16 = 25; this is exact in float, so plain equality
   // is used.
   EXPECT_EQ( computeDistanceSquaredBetween2Points( Vector( 1, 2, 3 ), Vector( 4, -2, 3 ) ), 25.0f );
   EXPECT_EQ( computeDistanceSquaredBetween2Points( Vector( 1, 2, 3 ), Vector( 1, 2, 3 ) ), 0.0f );
}

TEST( NyraUtilitiesGeometry, IntersectLinePlane )
{
   const NyraGeometryPlane z1( 0, 0, 1, 1 ); // z = 1
   // Every non-success result must leave both the point and t unwritten; the sentinel and -42 are
   // compared afterwards.
   const Vector untouched( 9, 9, 9 );
   struct Case
   {
      const char* what;
      NyraGeometryPlane plane;
      Vector tail, head;
      bool segment;
      NyraGeometricTerm term;
      // Only meaningful for geoSUCCESS; the other cases leave it zero through {}.
      Vector point; // when geoSUCCESS
      // Fraction along tail to head, with point = tail + t·(head − tail); in the slanted case z
      // reaches 1 at t = 0.25, giving (4, −2, 4)·0.25 = (1, −0.5, 1).
      float t;
   };
   const Case cases[] = {
      { "crossing", z1, { 0, 0, 0 }, { 0, 0, 2 }, true, geoSUCCESS, { 0, 0, 1 }, 0.5f },
      { "tail on the plane", z1, { 1, 2, 1 }, { 1, 2, 3 }, true, geoSUCCESS, { 1, 2, 1 }, 0.0f },
      { "head on the plane", z1, { 0, 0, -1 }, { 0, 0, 1 }, true, geoSUCCESS, { 0, 0, 1 }, 1.0f },
      { "segment too short", z1, { 0, 0, 0 }, { 0, 0, 0.5f }, true, geoOUTSIDE, {}, 0 },
      { "line beyond the head", z1, { 0, 0, 0 }, { 0, 0, 0.5f }, false, geoSUCCESS, { 0, 0, 1 }, 2.0f },
      { "segment behind", z1, { 0, 0, 2 }, { 0, 0, 3 }, true, geoOUTSIDE, {}, 0 },
      { "line behind", z1, { 0, 0, 2 }, { 0, 0, 3 }, false, geoSUCCESS, { 0, 0, 1 }, -1.0f },
      { "slanted", z1, { 0, 0, 0 }, { 4, -2, 4 }, true, geoSUCCESS, { 1, -0.5f, 1 }, 0.25f },
      { "in the plane", z1, { 0, 0, 1 }, { 5, 3, 1 }, true, geoCOPLANAR, {}, 0 },
      { "parallel, off the plane", z1, { 0, 0, 0 }, { 5, 0, 0 }, true, geoPARALLEL, {}, 0 },
      // Both zero tests are the inclusive ones at 1e-5 ...
      { "denominator exactly 1e-5", z1, { 0, 0, 0 }, { 0, 0, 1.0e-5f }, false, geoPARALLEL, {}, 0 },
      { "numerator exactly 1e-5", { 0, 0, 1, 1.0e-5f }, { 0, 0, 0 }, { 1, 0, 0 }, true, geoCOPLANAR, {}, 0 },
      // ... and just past it the line is no longer parallel.
      { "denominator 2e-5", z1, { 0, 0, 0 }, { 0, 0, 2.0e-5f }, false, geoSUCCESS, { 0, 0, 1 }, 50000.0f },
   };
   for( const Case& c : cases )
   {
      Vector out = untouched;
      float t = -42.0f;
      // Arguments are tail, head, plane, output point, segment flag and optional t pointer; with
      // the flag set, t outside [0, 1] gives geoOUTSIDE, as the too-short segment shows with t =
      // 2.
      EXPECT_EQ( intersectLinePlane( c.tail, c.head, c.plane, out, c.segment, &t ), c.term ) << c.what;
      if( c.term == geoSUCCESS )
      {
         expectNear( out, c.point, 1e-3f );
         // The tolerance is relative plus absolute: float spacing near 50000 is far coarser than
         // 1e-6, so the 2e-5 case is allowed about 0.05.
         EXPECT_NEAR( t, c.t, 1e-6f * std::fabs( c.t ) + 1e-6f ) << c.what;
      }
      else
      {
         // Only the x component of the untouched point is compared.
         EXPECT_EQ( out.x, untouched.x ) << c.what;
         EXPECT_EQ( t, -42.0f ) << c.what;
      }
   }
   Vector out;
   // A null t pointer is accepted and the point is still written; here t = 0.25 gives (0, 0, 1).
   EXPECT_EQ( intersectLinePlane( Vector( 0, 0, 0 ), Vector( 0, 0, 4 ), z1, out, true, nullptr ), geoSUCCESS );
   expectNear( out, Vector( 0, 0, 1 ) );
}

TEST( NyraUtilitiesGeometry, IntersectLineAABB )
{
   // Boxes are centred on the origin in every case.
   const Vector box( 2, 2, 2 ); // full extents: the box spans -1..1 on every axis
   const Vector sentinel( 7, 7, 7 );
   struct Case
   {
      const char* what;
      Vector tail, head;
      NyraGeometricTerm term;
      bool entryFound, exitFound;
      // On geoINSIDE the expected entry and exit are the tail and head; on geoSUCCESS an end
      // inside the box stands in for the missing hit; on geoOUTSIDE both stay at the sentinel.
      Vector entry, exit;
   };
   const Case cases[] = {
      { "both ends inside", { 0, 0, 0 }, { 0.5f, 0.5f, -0.5f }, geoINSIDE, false, false, { 0, 0, 0 },
        { 0.5f, 0.5f, -0.5f } },
      { "both ends on the surface", { 1, 0, 0 }, { -1, 1, 0 }, geoINSIDE, false, false, { 1, 0, 0 }, { -1, 1, 0 } },
      { "miss", { 5, 5, 5 }, { 6, 0, 0 }, geoOUTSIDE, false, false, sentinel, sentinel },
      { "ends short of the box", { 4, 0, 0 }, { 2, 0, 0 }, geoOUTSIDE, false, false, sentinel, sentinel },
      { "inside to outside", { 0, 0, 0 }, { 3, 0, 0 }, geoSUCCESS, false, true, { 0, 0, 0 }, { 1, 0, 0 } },
      { "outside to inside", { 0, 0, 3 }, { 0, 0, 0 }, geoSUCCESS, true, false, { 0, 0, 1 }, { 0, 0, 0 } },
      { "crossing along -x", { 3, 0.5f, 0 }, { -3, 0.5f, 0 }, geoSUCCESS, true, true, { 1, 0.5f, 0 },
        { -1, 0.5f, 0 } },
      // Face 0 (x = +1) is visited first, yet the entry is the hit nearer the tail.
      { "crossing along +x", { -3, 0.5f, 0 }, { 3, 0.5f, 0 }, geoSUCCESS, true, true, { -1, 0.5f, 0 },
        { 1, 0.5f, 0 } },
      { "crossing along y", { 0.5f, -4, 0.25f }, { 0.5f, 4, 0.25f }, geoSUCCESS, true, true,
        { 0.5f, -1, 0.25f }, { 0.5f, 1, 0.25f } },
      // Enters through the edge x = y = 1 (found on faces 0 and 3, then the search
      // stops) and leaves through face 5: the edge point is both entry and exit.
      { "entering through an edge", { 2, 2, -1 }, { -2, -2, 3 }, geoSUCCESS, true, true, { 1, 1, 0 },
        { 1, 1, 0 } },
   };
   for( const Case& c : cases )
   {
      // Sentinel starting values show which outputs the call leaves unwritten.
      Vector entry = sentinel, exit = sentinel;
      // geoINSIDE and geoOUTSIDE must clear both flags; geoSUCCESS sets only those it names.
      bool foundEntry = c.term != geoSUCCESS, foundExit = c.term != geoSUCCESS;
      // The final true is passed in every case of this table; the next test passes false.
      EXPECT_EQ( intersectLineAABB( c.tail, c.head, box, entry, exit, foundEntry, foundExit, true ), c.term )
         << c.what;
      EXPECT_EQ( foundEntry, c.entryFound ) << c.what;
      EXPECT_EQ( foundExit, c.exitFound ) << c.what;
      expectNear( entry, c.entry );
      expectNear( exit, c.exit );
   }
}

TEST( NyraUtilitiesGeometry, IntersectLineAABBLeavesTheUnnamedFlagAlone )
{
   Vector entry, exit;
   // A line from inside to outside finds only an exit, so the call sets foundExit and leaves the
   // stale true entry flag alone; callers must clear both flags themselves.
   bool foundEntry = true, foundExit = false; // a caller that forgot to clear the entry flag
   EXPECT_EQ( intersectLineAABB( Vector( 0, 0, 0 ), Vector( 3, 0, 0 ), Vector( 2, 2, 2 ), entry, exit, foundEntry,
                                 foundExit, false ),
              geoSUCCESS );
   EXPECT_TRUE( foundEntry );
   EXPECT_TRUE( foundExit );
}

TEST( NyraUtilitiesGeometry, IsInsideAxisAlignedRectangle )
{
   // The point is compared against these values in both directions, and points exactly on a bound
   // count as inside.
   const Vector half( 1, 2, 3 );
   struct Case
   {
      Vector pt;
      unsigned face;
      bool inside;
   };
   // The face number picks which coordinates are compared, so a coordinate left out may take any
   // value; 6 is beyond the faces and yields false.
   const Case cases[] = {
      { { 1, 2, -3 }, 0, true },    { { 1, 2.01f, 0 }, 0, false }, { { 100, 0, 0 }, 2, true }, // x not tested
      { { 1, -2, 3 }, 1, true },    { { 1.01f, 2, 0 }, 3, false }, { { 0, 2, 3.01f }, 1, false },
      { { -1, -2, -3 }, 4, true },  { { 1.5f, 0, 0 }, 5, false },  { { 0, 0, 100 }, 5, true },
      { { 0, 0, 0 }, 6, false },
   };
   for( const Case& c : cases )
      EXPECT_EQ( isInsideAxisAlignedRectangle( c.pt, half, c.face ), c.inside ) << c.pt.toString() << " face " << c.face;
}

TEST( NyraUtilitiesGeometry, IsInsideRectangularPrism )
{
   const UnitPrism box;
   struct Case
   {
      Vector pt;
      bool inside;
   };
   // The corner (1, 1, 1) lies on three planes at once and still counts as inside, so every plane
   // comparison is inclusive.
   const Case cases[] = { { { 0, 0, 0 }, true },      { { 1, 1, 1 }, true },     { { -1, 0.5f, -1 }, true },
                          { { 1.001f, 0, 0 }, false }, { { 0, 0, -1.5f }, false }, { { 0, -2, 0 }, false } };
   for( const Case& c : cases )
      EXPECT_EQ( isInsideRectangularPrism( c.pt, box.p ), c.inside ) << c.pt.toString();
}

TEST( NyraUtilitiesGeometry, IsInsideTriangle )
{
   const Vector a( 0, 0, 0 ), b( 1, 0, 0 ), c( 0, 1, 0 );
   struct Case
   {
      Vector p;
      bool inside;
   };
   // Vertices and edges count as inside, and a point 5 above the plane over the triangle does too,
   // so distance from the plane plays no part.
   const Case cases[] = {
      { { 0.25f, 0.25f, 0 }, true }, { a, true },  { c, true },  { { 0.5f, 0.5f, 0 }, true }, // on edge bc
      { { 0.5f, 0, 0 }, true },      { { 1, 1, 0 }, false }, { { -0.1f, 0.5f, 0 }, false },
      { { 0.5f, -0.1f, 0 }, false }, { { 0.2f, 0.2f, 5 }, true }, // off the plane, over the triangle
   };
   for( const Case& t : cases )
   {
      EXPECT_EQ( isInsideTriangle( t.p, a, b, c ), t.inside ) << t.p.toString();
      // Each case is repeated with b and c swapped, so winding must not change the answer.
      EXPECT_EQ( isInsideTriangle( t.p, a, c, b ), t.inside ) << "clockwise " << t.p.toString();
   }
}

TEST( NyraUtilitiesGeometry, IsPossiblyInsideRectangularPrism )
{
   const UnitPrism box;
   const std::vector< Vector > verts = {
      { 0, 0, 0 },  { 0.5f, 0, 0 }, { 0, 0.5f, 0 },  // 0-2 inside
      { 2, 0, 0 },  { 3, 1, 0 },    { 2, -1, 5 },    // 3-5 beyond x = 1
      { 3, 0, 0 },  { 0, 3, 0 },    { 3, 3, 0 },     // 6-8 outside no single plane, misses the box
   };
   struct Case
   {
      int a, b, c;
      bool possibly;
      const char* what;
   };
   // A triangle is rejected only when all three vertices lie beyond one and the same plane; 6-8
   // each lie beyond some plane, but no plane has all three, so the answer stays "possibly".
   const Case cases[] = {
      { 0, 1, 2, true, "inside" },
      { 3, 4, 5, false, "wholly beyond one plane" },
      { 3, 4, 0, true, "one vertex inside" },
      { 6, 7, 8, true, "conservative: misses the box, outside no single plane" },
   };
   for( const Case& c : cases )
      EXPECT_EQ( isPossiblyInsideRectangularPrism( NyraGeometryTriangleIndexed( c.a, c.b, c.c, verts ), box.p ),
                 c.possibly )
         << c.what;

   const std::vector< Vector > onPlane = { { 1, 0, 0 }, { 1, 1, 0 }, { 1, 0, 1 } };
   // A triangle lying on the plane x = 1 is kept, consistent with the inclusive plane tests.
   EXPECT_TRUE( isPossiblyInsideRectangularPrism( NyraGeometryTriangleIndexed( 0, 1, 2, onPlane ), box.p ) );
}

TEST( NyraUtilitiesGeometryDeathTest, PrismTestRejectsAnIndexOutsideTheVertexList )
{
   const UnitPrism box;
   const std::vector< Vector > verts( 3 );
   // EXPECT_DEATH matches only what the dying child writes to stderr, so cout is first redirected
   // there to catch the message.
   EXPECT_DEATH(
      {
         std::cout.rdbuf( std::cerr.rdbuf() );
         isPossiblyInsideRectangularPrism( NyraGeometryTriangleIndexed( 0, 1, 3, verts ), box.p );
      },
      "vertex index 3 is outside the triangle's vertex list of 3 vertices" );
   // A triangle built from the vertex list alone carries index -1 and is rejected in the same way.
   EXPECT_DEATH(
      {
         std::cout.rdbuf( std::cerr.rdbuf() );
         isPossiblyInsideRectangularPrism( NyraGeometryTriangleIndexed( verts ), box.p );
      },
      "vertex index -1 is outside" );
}

TEST( NyraUtilitiesGeometry, IsInsideQuad )
{
   GLfloat p0[2] = { 0, 0 }, p1[2] = { 1, 0 }, p2[2] = { 1, 1 }, p3[2] = { 0, 1 };
   struct Case
   {
      GLfloat pt[2];
      bool inside;
   };
   // The corners run counter-clockwise and only strict interiors count, so points on an edge or at
   // a corner are outside.
   Case cases[] = { { { 0.5f, 0.5f }, true },  { { 0.99f, 0.01f }, true }, { { 0.5f, 0 }, false }, // on an edge
                    { { 0, 0 }, false },        { { 2, 0.5f }, false },     { { 0.5f, -0.01f }, false } };
   for( Case& c : cases )
      EXPECT_EQ( NyraUtilities::isInsideQuad( p0, p1, p2, p3, c.pt ), c.inside ) << c.pt[0] << ", " << c.pt[1];

   GLfloat centre[2] = { 0.5f, 0.5f };
   // Reversing the order to clockwise rejects even the centre, and a repeated corner rejects it as
   // well.
   EXPECT_FALSE( NyraUtilities::isInsideQuad( p0, p3, p2, p1, centre ) ) << "clockwise";
   EXPECT_FALSE( NyraUtilities::isInsideQuad( p0, p0, p2, p3, centre ) ) << "zero-length edge";
}

TEST( NyraUtilitiesGeometry, IntersectLineUncappedCylinder )
{
   // The cases place the side at x² + y² = 1 with no ends in z.
   const NyraGeometryCylinder cyl( Vector( 0, 0, 1 ), 1 );
   struct Case
   {
      const char* what;
      Vector tail, head;
      bool hit;
      float t;
   };
   // t runs from the tail; entering from x = −2 toward 0.5 covers 2.5, and the side at x = −1 is
   // reached at 1/2.5 = 0.4.
   const Case cases[] = {
      { "crossing", { -2, 0, 5 }, { 2, 0, 5 }, true, 0.25f },
      { "from inside", { 0, 0, 5 }, { 2, 0, 5 }, true, 0.5f },
      { "entering, short", { -2, 0, 5 }, { 0.5f, 0, 5 }, true, 0.4f },
      { "leaving, short", { 0.5f, 0, 5 }, { -2, 0, 5 }, true, 0.6f },
      { "parallel to the axis", { 0.5f, 0, 0 }, { 0.5f, 0, 10 }, false, 0 },
      { "degenerate", { 3, 3, 3 }, { 3, 3, 3 }, false, 0 },
      { "passing by", { -2, 5, 0 }, { 2, 5, 0 }, false, 0 },
      { "ends before", { -3, 0, 0 }, { -2, 0, 0 }, false, 0 },
      { "pointing away", { 2, 0, 0 }, { 3, 0, 0 }, false, 0 },
   };
   for( const Case& c : cases )
   {
      float t = -42.0f;
      // The head comes before the tail here, the reverse of intersectLinePlane, yet t is still
      // measured from the tail.
      EXPECT_EQ( NyraUtilities::intersectLineCylinder( c.head, c.tail, cyl, t ), c.hit ) << c.what;
      // On a miss t must keep its -42.
      EXPECT_NEAR( t, c.hit ? c.t : -42.0f, 1e-5f ) << c.what;
   }
}

TEST( NyraUtilitiesGeometry, CylinderParallelTestIsTheInclusiveOne )
{
   // A line near the side of a thin cylinder whose 2a lands exactly on 1e-4 counts as
   // parallel (no hit); a slightly longer one hits the side.
   const NyraGeometryCylinder thin( Vector( 0, 0, 1 ), 0.01f );
   // The tail, at x = 2^-7, starts inside the radius 0.01.
   const Vector tail( 0x1p-7f, 0, 0 );
   // Rebuilds 2·(vx² + vy²) in float for the direction from tail to head; this is the quantity the
   // inclusive parallel test is applied to.
   const auto twoA = [&]( const Vector& head ) {
      const Vector v = head - tail;
      return 2.0f * ( v.x * v.x + v.y * v.y );
   };
   const Vector atTolerance( tail.x + 0x1.72ba5p-8f, 0x1.160ba2p-8f, 0 );
   // Confirms that the chosen offsets make 2a exactly 1e-4f, so the boundary case really sits on
   // the tolerance.
   ASSERT_EQ( twoA( atTolerance ), 1.0e-4f );
   float t = -42.0f;
   EXPECT_FALSE( NyraUtilities::intersectLineCylinder( atTolerance, tail, thin, t ) );
   EXPECT_EQ( t, -42.0f );

   // Scaling both offsets by 1.01 raises 2a by about 2%, which takes it past the tolerance and
   // gives a side hit with t between 0 and 1.
   const Vector longer( tail.x + 0x1.72ba5p-8f * 1.01f, 0x1.160ba2p-8f * 1.01f, 0 );
   ASSERT_GT( twoA( longer ), 1.0e-4f );
   EXPECT_TRUE( NyraUtilities::intersectLineCylinder( longer, tail, thin, t ) );
   EXPECT_GT( t, 0.0f );
   EXPECT_LT( t, 1.0f );
}

TEST( NyraUtilitiesGeometry, IntersectLineCappedCylinder )
{
   // The cases put the caps at z = 0 and z = 2 with radius 1.
   const NyraGeometryCylinder cyl( Vector( 0, 0, 1 ), 1, 2 );
   struct Case
   {
      const char* what;
      Vector tail, head;
      bool hit;
      float t;
      const char* printed;
   };
   // When several surfaces are crossed the smallest t wins: going up, the bottom is hit at 0.25
   // and the top at 0.75, and the result is 0.25. The slanted case meets the side at x = −3 + 4t =
   // −1, so t = 0.5, at z = 0.5, before the bottom at t = 0.75.
   const Case cases[] = {
      { "down through the top", { 0, 0, 3 }, { 0, 0, 1 }, true, 0.5f,
        "Intersects the top! at t = 0.5... point (0.000, 0.000, 2.000)...\n" },
      { "above, across the side's extension", { -2, 0, 3 }, { 2, 0, 3 }, false, 0, "" },
      { "across the side", { -2, 0, 1 }, { 2, 0, 1 }, true, 0.25f, "" },
      { "up through both caps", { 0.5f, 0, -1 }, { 0.5f, 0, 3 }, true, 0.25f,
        "Intersects the top! at t = 0.75... point (0.500, 0.000, 2.000)...\n"
        "Intersects the bottom! at t = 0.25... point (0.500, 0.000, 0.000)...\n" },
      { "in through the side, out through the bottom", { -3, 0, 1.5f }, { 1, 0, -0.5f }, true, 0.5f,
        "Intersects the bottom! at t = 0.75... point (0.000, 0.000, 0.000)...\n" },
      { "ends inside", { 0, 0, 3 }, { 0, 0, 2.5f }, false, 0, "" },
   };
   for( const Case& c : cases )
   {
      float t = -42.0f;
      // Cap hits print a line to stdout and side hits print nothing, so the captured text is part
      // of each expectation.
      testing::internal::CaptureStdout();
      // A capped cylinder handed to the uncapped test takes the capped path.
      const bool hit = NyraUtilities::intersectLineCylinder( c.head, c.tail, cyl, t );
      EXPECT_EQ( testing::internal::GetCapturedStdout(), c.printed ) << c.what;
      EXPECT_EQ( hit, c.hit ) << c.what;
      EXPECT_NEAR( t, c.hit ? c.t : -42.0f, 1e-5f ) << c.what;
   }
}

TEST( NyraUtilitiesGeometry, PointInclusionCylinder )
{
   // The open cylinder ignores z, while the capped one also needs 0 <= z <= 2; points on the
   // radius or on a cap count as inside.
   const NyraGeometryCylinder open( Vector( 0, 0, 1 ), 1 ), capped( Vector( 0, 0, 1 ), 1, 2 );
   struct Case
   {
      Vector pt;
      bool inOpen, inCapped;
   };
   const Case cases[] = {
      { { 0, 0, 1 }, true, true },        { { 1, 0, 100 }, true, false }, { { 0.6f, 0.8f, 0 }, true, true },
      { { 1.01f, 0, 1 }, false, false },  { { 0, 0, 2 }, true, true },    { { 0, 0, 2.01f }, true, false },
      { { 0, 0, -0.01f }, true, false },
   };
   for( const Case& c : cases )
   {
      EXPECT_EQ( NyraUtilities::pointInclusionCylinder( open, c.pt ), c.inOpen ) << c.pt.toString();
      EXPECT_EQ( NyraUtilities::pointInclusionCylinder( capped, c.pt ), c.inCapped ) << c.pt.toString();
      // For a capped cylinder the general test and the capped test must agree.
      EXPECT_EQ( NyraUtilities::pointInclusionCylinderCapped( capped, c.pt ), c.inCapped ) << c.pt.toString();
   }
}

namespace
{
NyraGeometryOBB axisBox( const Vector& centre, const Vector& full )
{
   // Identity axes; 'full' holds full extents, so unit boxes whose centres are 1 apart just touch.
   return NyraGeometryOBB( centre, full, Vector( 1, 0, 0 ), Vector( 0, 1, 0 ), Vector( 0, 0, 1 ) );
}

NyraGeometryOBB boxTurnedAboutZ( const Vector& centre, const Vector& full, float radians )
{
   const float c = std::cos( radians ), s = std::sin( radians );
   // Turns the first two axes by the angle about z and keeps z, giving a right-handed frame.
   return NyraGeometryOBB( centre, full, Vector( c, s, 0 ), Vector( -s, c, 0 ), Vector( 0, 0, 1 ) );
}
} // namespace

TEST( NyraUtilitiesGeometry, IntersectOBBagainstOBB )
{
   const Vector unit( 1, 1, 1 );
   struct Case
   {
      const char* what;
      NyraGeometryOBB a, b;
      bool overlap;
   };
   // Touching counts as overlap. At 45 degrees the turned box's corner reaches 0.707 back from its
   // centre: from x = 1.15 it reaches 0.443, inside the face at 0.5. Along the diagonal the centre
   // at (1.2, 1.2) lies 1.697 out, so that corner stops at 0.990, beyond the axis box's corner at
   // 0.707.
   const Case cases[] = {
      { "identical", axisBox( { 1, 2, 3 }, unit ), axisBox( { 1, 2, 3 }, unit ), true },
      { "touching faces", axisBox( { 0, 0, 0 }, unit ), axisBox( { 1, 0, 0 }, unit ), true },
      { "just apart", axisBox( { 0, 0, 0 }, unit ), axisBox( { 1.001f, 0, 0 }, unit ), false },
      { "one inside the other", axisBox( { 0, 0, 0 }, { 10, 10, 10 } ), axisBox( { 1, -1, 2 }, unit ), true },
      // Only the axes of the turned box separate these two.
      { "corner towards corner", axisBox( { 0, 0, 0 }, unit ),
        boxTurnedAboutZ( { 1.2f, 1.2f, 0 }, unit, 0.78539816f ), false },
      { "corner into face", axisBox( { 0, 0, 0 }, unit ), boxTurnedAboutZ( { 1.15f, 0, 0 }, unit, 0.78539816f ),
        true },
   };
   for( const Case& c : cases )
   {
      EXPECT_EQ( intersectOBBagainstOBB( c.a, c.b ), c.overlap ) << c.what;
      // Swapping the boxes must give the same answer.
      EXPECT_EQ( intersectOBBagainstOBB( c.b, c.a ), c.overlap ) << c.what << " (swapped)";
   }
}

namespace
{
// Separation along one axis by projecting all corners: the gap (> 0 separated).
float gapAlong( const Vector& axis, const Vector* ca, const Vector* cb )
{
   // Start values far outside any projection, so the first corner sets each bound.
   float aMin = 1e30f, aMax = -1e30f, bMin = 1e30f, bMax = -1e30f;
   for( int k = 0; k < 8; ++k )
   {
      aMin = std::min( aMin, ca[k].dotProduct( axis ) );
      aMax = std::max( aMax, ca[k].dotProduct( axis ) );
      bMin = std::min( bMin, cb[k].dotProduct( axis ) );
      bMax = std::max( bMax, cb[k].dotProduct( axis ) );
   }
   // The larger of the two one-sided gaps is positive only when the intervals are apart; dividing
   // by the axis length turns cross-product axes, which are not unit length, into true distances.
   return std::max( bMin - aMax, aMin - bMax ) / axis.magnitude();
}

Vector randomUnit( std::mt19937& rng )
{
   // Normally distributed components give a direction with no preferred orientation once
   // normalised.
   std::normal_distribution< float > n;
   // Braces: the draws are taken in order (a call's arguments are evaluated in an
   // order each compiler picks, which gave GCC and clang different sets).
   Vector v{ n( rng ), n( rng ), n( rng ) };
   return v.normalizeMe();
}
} // namespace

// Agreement with the plain separating-axis test over all 15 axes, computed from the
// corners, for random boxes of random orientation (skipping near-touching pairs).
TEST( NyraUtilitiesGeometry, IntersectOBBagainstOBBAgreesWithCornerProjection )
{
   // A fixed seed keeps the 5000 cases the same on every run.
   std::mt19937 rng( 1234 );
   std::uniform_real_distribution< float > pos( -3, 3 ), ext( 0.2f, 3 );
   int separatedSeen = 0, overlapSeen = 0;
   for( int n = 0; n < 5000; ++n ) // enough of either outcome for the counts below
   {
      // Placeholders that the loop below overwrites.
      NyraGeometryOBB box[2] = { axisBox( {}, { 1, 1, 1 } ), axisBox( {}, { 1, 1, 1 } ) };
      for( NyraGeometryOBB& b : box )
      {
         const Vector x = randomUnit( rng );
         // Crossing with a second random direction gives an axis perpendicular to x; the third
         // axis, x × y, completes a right-handed frame.
         Vector y = x.crossProduct( randomUnit( rng ) );
         y.normalize();
         const Vector centre{ pos( rng ), pos( rng ), pos( rng ) };
         const Vector extent{ ext( rng ), ext( rng ), ext( rng ) };
         b = NyraGeometryOBB( centre, extent, x, y, x.crossProduct( y ) );
      }
      Vector ca[8], cb[8];
      box[0].getCurrentTransformedVerts( ca );
      box[1].getCurrentTransformedVerts( cb );
      float maxGap = -1e30f;
      // The 15 candidate axes are the 3 faces of each box plus the 9 edge cross products.
      for( int i = 0; i < 3; ++i )
      {
         maxGap = std::max( maxGap, gapAlong( box[0].orient[i], ca, cb ) );
         maxGap = std::max( maxGap, gapAlong( box[1].orient[i], ca, cb ) );
         for( int j = 0; j < 3; ++j )
         {
            const Vector axis = box[0].orient[i].crossProduct( box[1].orient[j] );
            // Nearly parallel edge pairs give a cross product too short to point anywhere
            // reliable, so they are skipped.
            if( axis.magnitude() > 1e-3f )
               maxGap = std::max( maxGap, gapAlong( axis, ca, cb ) );
         }
      }
      // Near-touching pairs are skipped, since float rounding could flip either answer there.
      if( std::fabs( maxGap ) < 1e-3f )
         continue;
      const bool separated = maxGap > 0;
      ( separated ? separatedSeen : overlapSeen )++;
      // ASSERT stops at the first disagreement and prints the case index and its gap.
      ASSERT_EQ( intersectOBBagainstOBB( box[0], box[1] ), !separated ) << "case " << n << " gap " << maxGap;
   }
   EXPECT_GT( separatedSeen, 500 );
   EXPECT_GT( overlapSeen, 500 );
}

TEST( NyraUtilitiesGeometry, IntersectFrustumAgainstBoxes )
{
   const NyraGeometryFrustum f = testFrustum();
   struct Case
   {
      const char* what;
      Vector centre, full;
      bool visible;
   };
   // In the conservative case the box spans x 9..12 and y 10.5..12. Its part with x ≤ 10 has y > x
   // and so lies past the left plane, and the rest lies past the far plane, yet no single plane
   // has it wholly outside.
   const Case cases[] = {
      { "beyond the far plane", { 20, 0, 0 }, { 2, 2, 2 }, false },
      { "behind the eye", { -5, 0, 0 }, { 2, 2, 2 }, false },
      { "straddling the near plane", { 1, 0, 0 }, { 1, 1, 1 }, true },
      { "straddling the far plane", { 10, 0, 0 }, { 1, 1, 1 }, true },
      { "wholly left", { 5, 20, 0 }, { 2, 2, 2 }, false },
      { "wholly right", { 5, -20, 0 }, { 2, 2, 2 }, false },
      { "wholly above", { 5, 0, 20 }, { 2, 2, 2 }, false },
      { "wholly below", { 5, 0, -20 }, { 2, 2, 2 }, false },
      { "around the whole frustum", { 5, 0, 0 }, { 200, 200, 200 }, true },
      { "overlapping the left plane", { 5, 6, 0 }, { 2, 2, 2 }, true },
      // Outside near the far-left edge but wholly outside no single plane.
      { "conservative near an edge", { 10.5f, 11.25f, 0 }, { 3, 1.5f, 1 }, true },
   };
   for( const Case& c : cases )
   {
      EXPECT_EQ( intersectFrustumAgainstAABB( f, NyraGeometryAABB( c.centre, c.full ) ), c.visible ) << c.what;
      // An identity-axis OBB must give the same verdict as the AABB.
      EXPECT_EQ( intersectFrustumAgainstOBB( f, axisBox( c.centre, c.full ) ), c.visible ) << c.what << " (OBB)";
   }

   // The conservative case really lies outside the frustum.
   Vector corners[8];
   axisBox( { 10.5f, 11.25f, 0 }, { 3, 1.5f, 1 } ).getCurrentTransformedVerts( corners );
   for( const Vector& c : corners )
      EXPECT_FALSE( f.isInFrustum( c ) );
}

TEST( NyraUtilitiesGeometry, IntersectFrustumAgainstTurnedOBBUsesItsAxisAlignedBounds )
{
   const NyraGeometryFrustum f = testFrustum();
   // A thin rod along (1, 1, 0) beside the left plane y = x: wholly outside it, but its
   // axis-aligned bounds reach inside, so the test keeps it.
   const NyraGeometryOBB rod = boxTurnedAboutZ( { 5, 8, 0 }, { 6, 0.1f, 0.1f }, 0.78539816f );
   EXPECT_TRUE( intersectFrustumAgainstOBB( f, rod ) );
   // Turned far beyond the far plane: out.
   EXPECT_FALSE( intersectFrustumAgainstOBB( f, boxTurnedAboutZ( { 20, 0, 0 }, { 4, 4, 4 }, 0.5f ) ) );
   // Turned and straddling the near plane inside the sides: in.
   EXPECT_TRUE( intersectFrustumAgainstOBB( f, boxTurnedAboutZ( { 1, 0, 0 }, { 1, 1, 1 }, 0.3f ) ) );
}

TEST( NyraUtilitiesGeometry, IntersectAABBagainstOBBIsNotImplemented )
{
   // The function prints its notice to stdout and returns false; the captured text is compared
   // verbatim.
   testing::internal::CaptureStdout();
   EXPECT_FALSE( intersectAABBagainstOBB( NyraGeometryAABB( {}, { 1, 1, 1 } ), axisBox( {}, { 1, 1, 1 } ) ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "NOT IMPLEMENTED: bool intersectAABBagainstOBB( const NyraGeometryAABB& a, const NyraGeometryOBB& b )\n"
              "Returning false... Press ENTER to continue...\n" );
}

TEST( NyraUtilitiesGeometry, BarycentricCoefficients )
{
   struct Case
   {
      const char* what;
      Vector a, b, c, p, uvw;
   };
   // Coefficients are weights on a, b and c that sum to 1. For (0.25, 0.25, 0) that gives 0.5·a +
   // 0.25·b + 0.25·c; outside the triangle a weight turns negative, as with (1, 1, 0) → (−1, 1,
   // 1).
   const Case cases[] = {
      { "xy plane", { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0.25f, 0.25f, 0 }, { 0.5f, 0.25f, 0.25f } },
      { "at a", { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 0 }, { 1, 0, 0 } },
      { "at c", { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 1, 0 }, { 0, 0, 1 } },
      { "yz plane", { 0, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 0, 0.25f, 0.25f }, { 0.5f, 0.25f, 0.25f } },
      { "xz plane", { 0, 0, 0 }, { 1, 0, 0 }, { 0, 0, 1 }, { 0.25f, 0, 0.25f }, { 0.5f, 0.25f, 0.25f } },
      { "xz plane, other winding", { 0, 0, 0 }, { 0, 0, 1 }, { 1, 0, 0 }, { 0.25f, 0, 0.5f }, { 0.25f, 0.5f, 0.25f } },
      { "outside", { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { -1, 1, 1 } },
   };
   for( const Case& c : cases )
   {
      const Vector got = NyraUtilities::computeBarycentricCoefficientsForPointP( c.a, c.b, c.c, c.p );
      EXPECT_TRUE( got.isEqual( c.uvw, 1e-6f ) ) << c.what << ": " << got.toString( 6 );
   }

   // A tilted triangle: the coefficients rebuild the point.
   const Vector a( 1, 2, 3 ), b( 4, -1, 2 ), c( 0, 5, -2 );
   const Vector p = a * 0.2f + b * 0.3f + c * 0.5f;
   const Vector uvw = NyraUtilities::computeBarycentricCoefficientsForPointP( a, b, c, p );
   expectNear( uvw, Vector( 0.2f, 0.3f, 0.5f ), 1e-5f );

   const Vector collinear =
      NyraUtilities::computeBarycentricCoefficientsForPointP( { 0, 0, 0 }, { 1, 1, 1 }, { 2, 2, 2 }, { 1, 1, 1 } );
   // A collinear triangle has no area, so the result is not finite.
   EXPECT_FALSE( std::isfinite( collinear.x ) );
}

TEST( NyraUtilitiesGeometry, TriangleAndPolygonAreas )
{
   // The signed result is twice the area: counter-clockwise gives +1 for a triangle of area 0.5,
   // clockwise gives −1, and collinear points give 0.
   EXPECT_EQ( NyraUtilities::computeTriangleArea2D( 0, 0, 1, 0, 0, 1 ), 1.0f );
   EXPECT_EQ( NyraUtilities::computeTriangleArea2D( 0, 0, 0, 1, 1, 0 ), -1.0f );
   EXPECT_EQ( NyraUtilities::computeTriangleArea2D( 0, 0, 1, 1, 2, 2 ), 0.0f );

   struct Case
   {
      std::vector< double > x, y;
      double area;
   };
   // The polygon area comes out positive for either winding. The turned quad's shoelace terms are
   // −3 + 6 + 8 − 1 = 10, half of which is 5. Lists of unequal size, or empty lists, give 0.
   const Case cases[] = {
      { { 0, 1, 1, 0 }, { 0, 0, 1, 1 }, 1 },
      { { 0, 0, 1, 1 }, { 0, 1, 1, 0 }, 1 },
      { { 0, 4, 0 }, { 0, 0, 3 }, 6 },
      { { 1, 3, 4, 2 }, { 1, 0, 2, 3 }, 5 }, // a turned quad
      { { 0, 1, 1, 0 }, { 0, 0, 1 }, 0 },      // sizes differ
      { {}, {}, 0 },
   };
   for( const Case& c : cases )
      EXPECT_DOUBLE_EQ( NyraUtilities::computeConvexPolygonArea2D( c.x, c.y ), c.area );
}

TEST( NyraUtilitiesGeometry, TrilinearEdgeFractions )
{
   const Vector A( 0, 0, 0 ), B( 1, 0, 0 ), C( 0, 1, 0 );
   // The function prints a diagnostic line, captured here so its text is checked.
   testing::internal::CaptureStdout();
   const Vector s = NyraUtilities::trilinearlyInterpolatePointInTriangle( A, B, C, A );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "cp is (-0.500, 0.500, 0.000)\n" );
   expectNear( s, Vector( 0, 0.5f, 1 ) );

   testing::internal::CaptureStdout();
   const Vector mid = NyraUtilities::trilinearlyInterpolatePointInTriangle( A, B, C, Vector( 0.5f, 0.5f, 0 ) );
   // The captured text is discarded only to keep it out of the test log.
   testing::internal::GetCapturedStdout();
   // The midpoint of edge BC maps to (0.5, 0.5, 0.5), while the vertex A gave (0, 0.5, 1).
   expectNear( mid, Vector( 0.5f, 0.5f, 0.5f ) );
}

// The camera path that turns towards its end point, travels along a half circle
// looking at it, and turns back at the end.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "NyraConstants.h"
#include "NyraMotionDataCameraParabolicMotion2PhaseSLERP.h"

using namespace Nyra;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace
{

using Path = NyraMotionDataCameraParabolicMotion2PhaseSLERP;

// The cos and sin of PI/4 are the half-angle terms of a quarter turn; the p = 0 orientation case
// checks that it puts the look, column 0, along +y while the up, column 2, stays +z.
const Quat kTurnedLeft( std::cos( PI / 4 ), 0, 0, std::sin( PI / 4 ) ); ///< looks along +y, up +z

// From (0, 0, 0) to (10, 0, 0), bulging up +z, starting with a look along +y.
Path straightPath( const Quat& endOrient = Quat() )
{
   // The apex (0, 0, 3) gives only the side of the bulge. The half circle's radius is half the 10
   // units from start to end, so its top is (5, 0, 5), the same as with the unit apex of the
   // position cases.
   return Path( Vector( 0, 0, 0 ), Vector( 10, 0, 0 ), kTurnedLeft, endOrient, Vector( 0, 0, 3 ) );
}

void expectNear( const Vector& got, const Vector& want, float tol, const std::string& what )
{
   EXPECT_TRUE( got.isEqual( want, tol ) ) << what << ": " << got.toString( 5 ) << " != " << want.toString( 5 );
}

// Column c of a column-major 4x4 matrix starts at index 4c; c = 2 takes m[8], m[9] and m[10].
Vector column( const float* m, int c ) { return Vector( m[4 * c], m[4 * c + 1], m[4 * c + 2] ); }

// Orthonormal right-handed columns, no translation.
void expectRotation( const float* m, const std::string& what )
{
   const Vector x = column( m, 0 ), y = column( m, 1 ), z = column( m, 2 );
   EXPECT_NEAR( x.magnitude(), 1, 1e-4 ) << what;
   EXPECT_NEAR( y.magnitude(), 1, 1e-4 ) << what;
   EXPECT_NEAR( x.dotProduct( y ), 0, 1e-4 ) << what;
   // With x and y of unit length and perpendicular, x cross y is the one right-handed unit normal
   // to both, so comparing it with z also covers z's length and angles.
   expectNear( x.crossProduct( y ), z, 1e-4f, what + " (handedness)" );
   // Entries 12 to 14 hold the translation in column-major order, which an orientation leaves at
   // zero.
   EXPECT_EQ( m[12], 0 );
   EXPECT_EQ( m[13], 0 );
   EXPECT_EQ( m[14], 0 );
   EXPECT_EQ( m[15], 1 );
}

} // namespace

TEST( NyraMotionDataCameraParabolicMotion2PhaseSLERP, PositionsStayPutWhileTurningAndFollowAHalfCircleBetween )
{
   const float s45 = 5 * std::sin( PI / 4 );
   struct Case
   {
      Vector start, end, apex;
      double p;
      Vector want;
   };
   // Travel maps p from 0.2 to 0.8 linearly onto the half circle: p = 0.35 maps to (0.35 - 0.2) /
   // 0.6 = 0.25, which is 45 degrees round from the start about the centre (5, 0, 0), so x = 5 - 5
   // cos 45 and z = 5 sin 45. Outside that span the position holds at the start or the end, also
   // for p below 0 or above 1.
   const Case cases[] = {
      { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 0, 1 }, -0.5, { 0, 0, 0 } },
      { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 0, 1 }, 0, { 0, 0, 0 } },
      { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 0, 1 }, 0.1, { 0, 0, 0 } },
      { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 0, 1 }, 0.2, { 0, 0, 0 } },
      { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 0, 1 }, 0.35, { 5 - s45, 0, s45 } },
      { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 0, 1 }, 0.5, { 5, 0, 5 } },
      { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 0, 1 }, 0.65, { 5 + s45, 0, s45 } },
      { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 0, 1 }, 0.8, { 10, 0, 0 } },
      { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 0, 1 }, 0.9, { 10, 0, 0 } },
      { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 0, 1 }, 1, { 10, 0, 0 } },
      { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 0, 1 }, 1.5, { 10, 0, 0 } },
      // Apex not perpendicular to the travel: the bulge takes its perpendicular part.
      { { 1, 2, 3 }, { 1, 6, 3 }, { 0, 4, 4 }, 0.5, { 1, 4, 5 } },
      // The apex side decides the bulge: downwards here.
      { { 1, 2, 3 }, { 1, 6, 3 }, { 0, 0, -1 }, 0.5, { 1, 4, 1 } },
   };
   for( const Case& c : cases )
   {
      // The constructor and the position query print phase lines; capturing and dropping them
      // keeps the test output clear.
      CaptureStdout();
      // In the last two cases travel runs along +y with centre (1, 4, 3) and radius 2; the apex
      // (0, 4, 4) loses its part along +y, leaving +z, so the top is (1, 4, 5), while (0, 0, -1)
      // puts it at (1, 4, 1).
      Path path( c.start, c.end, Quat(), Quat(), c.apex );
      const Vector got = path.getPositionAtParametricOffset( c.p );
      GetCapturedStdout();
      expectNear( got, c.want, 1e-4f, "p " + std::to_string( c.p ) );
   }
}

TEST( NyraMotionDataCameraParabolicMotion2PhaseSLERP, OrientationTurnsLooksAtTheEndAndTurnsBack )
{
   const float h = std::sqrt( 0.5f );
   struct Case
   {
      double p;
      Vector look, up; ///< columns 0 and 2
   };
   // p = 0.1 is half of the first phase, 0.1 / 0.2 = 0.5, so the look is half way from +y to +x.
   // At p = 0.5 the camera is at the apex (5, 0, 5), and the end point (10, 0, 0) lies along (5,
   // 0, -5), normalised (h, 0, -h); the up tilts by the same 45 degrees.
   const Case cases[] = {
      { 0, { 0, 1, 0 }, { 0, 0, 1 } },    // the start orientation
      { 0.1, { h, h, 0 }, { 0, 0, 1 } },  // half way round to the travel direction
      { 0.2, { 1, 0, 0 }, { 0, 0, 1 } },  // along the travel, up the apex
      { 0.5, { h, 0, -h }, { h, 0, h } }, // at the apex, looking down at the end point
      { 1, { -1, 0, 0 }, { 0, 0, 1 } },   // back along the way it came
   };
   Path path = straightPath();
   for( const Case& c : cases )
   {
      float m[16];
      CaptureStdout();
      path.getOrientationAtParametricOffset( c.p, m );
      GetCapturedStdout();
      const std::string what = "p " + std::to_string( c.p );
      expectNear( column( m, 0 ), c.look, 1e-4f, what + " look" );
      expectNear( column( m, 2 ), c.up, 1e-4f, what + " up" );
      expectRotation( m, what );
   }
}

TEST( NyraMotionDataCameraParabolicMotion2PhaseSLERP, EveryOrientationIsARotationAlsoAtThePhaseBounds )
{
   // At p = 0.8 the camera stands on the end point it looks at: it keeps the
   // orientation the last turn starts from instead of a zero matrix.
   CaptureStdout();
   Path path = straightPath();
   float atUB[16], justAfter[16];
   path.getOrientationAtParametricOffset( 0.8, atUB );
   // 1e-9 past the bound is already the last phase; equality within 1e-4 shows the value at 0.8 is
   // the orientation that phase starts from.
   path.getOrientationAtParametricOffset( 0.8 + 1e-9, justAfter );
   for( int i = 0; i <= 100; ++i )
   {
      float m[16];
      // i / 100.0 yields the same doubles as the literals 0.2 and 0.8, so both phase bounds are
      // among the 101 samples.
      path.getOrientationAtParametricOffset( i / 100.0, m );
      expectRotation( m, "p " + std::to_string( i / 100.0 ) );
   }
   // Close to the end point the look turns straight down, against the up direction.
   for( const double p : { 0.79, 0.799, 0.7999, 0.79999, 0.799999, 0.8000001, 0.800001 } )
   {
      float m[16];
      path.getOrientationAtParametricOffset( p, m );
      expectRotation( m, "p " + std::to_string( p ) );
      EXPECT_GT( column( m, 0 ).z, -1.0001f );
      EXPECT_LT( column( m, 0 ).z, -0.99f ) << p;
      EXPECT_GT( column( m, 0 ).x, -1e-4f ) << p << ": the look leans towards the end point";
   }
   GetCapturedStdout();
   expectRotation( atUB, "p 0.8" );
   for( int i = 0; i < 16; ++i )
      EXPECT_NEAR( atUB[i], justAfter[i], 1e-4 ) << i;
   expectNear( column( atUB, 0 ), Vector( 0, 0, -1 ), 1e-3f, "looks down onto the end point" );
}

TEST( NyraMotionDataCameraParabolicMotion2PhaseSLERP, PrintsOneLinePerPhaseQuery )
{
   CaptureStdout();
   Path path = straightPath();
   // The constructor prints one travel line for p = 0.7999, which maps to (0.7999 - 0.2) / 0.6 =
   // 0.999833.
   EXPECT_EQ( GetCapturedStdout(), "trans p is 0.7999 -> pMap is 0.999833\n" );

   struct Case
   {
      double p;
      const char* position;
      const char* orientation;
   };
   // Positions print only in the travel phase, bounds 0.2 and 0.8 included. Orientations print s1
   // with p / 0.2 in the first phase and s2 with (p - 0.8) / 0.2 in the last, unclamped, so 1.2
   // gives 2.
   const Case cases[] = {
      { 0.1, "", "s1 p is 0.1 -> pMap is 0.5\n" },
      { 0.2, "trans p is 0.2 -> pMap is 0\n", "trans p is 0.2 -> pMap is 0\n" },
      { 0.5, "trans p is 0.5 -> pMap is 0.5\n", "trans p is 0.5 -> pMap is 0.5\n" },
      { 0.8, "trans p is 0.8 -> pMap is 1\n", "trans p is 0.8 -> pMap is 1\n" },
      { 0.9, "", "s2 p is 0.9 -> pMap is 0.5\n" },
      { 1.2, "", "s2 p is 1.2 -> pMap is 2\n" },
   };
   for( const Case& c : cases )
   {
      float m[16];
      Vector pos;
      CaptureStdout();
      path.getPositionAtParametricOffset( c.p );
      EXPECT_EQ( GetCapturedStdout(), c.position ) << c.p;
      CaptureStdout();
      path.getOrientationAtParametricOffset( c.p, m );
      EXPECT_EQ( GetCapturedStdout(), c.orientation ) << c.p;
      CaptureStdout();
      path.getPoseAtParametricOffset( c.p, pos, m );
      // The pose prints the position line first, so it asks for the position before the
      // orientation.
      EXPECT_EQ( GetCapturedStdout(), std::string( c.position ) + c.orientation ) << c.p;
   }
}

TEST( NyraMotionDataCameraParabolicMotion2PhaseSLERP, TheEndOrientationHasNoEffect )
{
   CaptureStdout();
   Path a = straightPath( Quat() );
   Path b = straightPath( Quat( 0, 1, 0, 0 ) );
   for( const double p : { 0.0, 0.1, 0.3, 0.5, 0.79, 0.85, 1.0 } )
   {
      float ma[16], mb[16];
      Vector pa, pb;
      a.getPoseAtParametricOffset( p, pa, ma );
      b.getPoseAtParametricOffset( p, pb, mb );
      // Exact equality, not a tolerance: the end orientation must not even change the rounding.
      EXPECT_EQ( pa.x, pb.x );
      EXPECT_EQ( pa.y, pb.y );
      EXPECT_EQ( pa.z, pb.z );
      for( int i = 0; i < 16; ++i )
         EXPECT_EQ( ma[i], mb[i] ) << p << " " << i;
   }
   GetCapturedStdout();
}

TEST( NyraMotionDataCameraParabolicMotion2PhaseSLERP, PoseUsesTheQueriesAPathOverrides )
{
   // A path whose position is pinned: the pose and the travelling look follow it.
   class Pinned : public Path
   {
   public:
      using Path::Path;
      Vector getPositionAtParametricOffset( double ) override { return Vector( 10, -4, 0 ); }
   };
   CaptureStdout();
   Pinned path( Vector( 0, 0, 0 ), Vector( 10, 0, 0 ), Quat(), Quat(), Vector( 0, 0, 1 ) );
   Vector pos;
   float m[16];
   path.getPoseAtParametricOffset( 0.5, pos, m );
   // Through a base reference the call dispatches virtually, so the override still applies.
   NyraMotionData& asBase = path;
   Vector basePos;
   float baseM[16];
   asBase.getPoseAtParametricOffset( 0.5, basePos, baseM );
   GetCapturedStdout();
   expectNear( pos, Vector( 10, -4, 0 ), 0, "pose position" );
   expectNear( basePos, Vector( 10, -4, 0 ), 0, "pose position through the base" );
   // From (10, -4, 0) the end point (10, 0, 0) lies along +y; the half circle's own point at p =
   // 0.5, (5, 0, 5), would give a look 45 degrees downward instead.
   expectNear( column( m, 0 ), Vector( 0, 1, 0 ), 1e-5f, "looks from the pinned point at the end point" );
}

TEST( NyraMotionDataCameraParabolicMotion2PhaseSLERP, ANotANumberParameterLeavesTheMatrixAlone )
{
   CaptureStdout();
   Path path = straightPath();
   GetCapturedStdout();
   float m[16];
   for( float& v : m )
      v = 7;
   CaptureStdout();
   // Every comparison with NaN is false, so the parameter falls into no phase: nothing prints and
   // the matrix keeps its 7s.
   path.getOrientationAtParametricOffset( std::nan( "" ), m );
   EXPECT_EQ( GetCapturedStdout(), "" );
   for( const float v : m )
      EXPECT_EQ( v, 7 );
}

TEST( NyraMotionDataCameraParabolicMotion2PhaseSLERP, AnApexWithoutAPlaneIsReported )
{
   // Apexes along the travel line, either way, or zero have no part perpendicular to the travel,
   // so they leave the half circle without a plane.
   for( const Vector& apex : { Vector( 2, 0, 0 ), Vector( -1, 0, 0 ), Vector( 0, 0, 0 ) } )
   {
      CaptureStdout();
      Path path( Vector( 0, 0, 0 ), Vector( 10, 0, 0 ), Quat(), Quat(), apex );
      const std::string out = GetCapturedStdout();
      EXPECT_NE( out.find( "WARNING: " ), std::string::npos ) << out;
      EXPECT_NE( out.find( "the travelling phase has no plane" ), std::string::npos ) << out;
   }
   CaptureStdout();
   Path fine = straightPath();
   EXPECT_EQ( GetCapturedStdout().find( "WARNING" ), std::string::npos );
}

// Low-pass filters for values, vectors and angles that wrap at +-180 degrees.
#include <gtest/gtest.h>
#include <cmath>
#include "NyraSmoothing.h"

using namespace Nyra;

// Each case fits new = old + (unfiltered - old)(1 - e^(-1/(hz*tau))). One sample lasts 1/hz
// seconds, so at 20 Hz and tau 0.3 the old value keeps the weight e^(-1/6) ≈ 0.8465.
TEST( NyraSmoothing, ScalarFilterBlendsWithTheWeightOfTheTimeConstant )
{
   struct Case
   {
      double unfiltered, old, hz, tau, want;
   };
   // The extreme rates push the exponent toward 0, so 1e15 Hz keeps the old value, or toward minus
   // infinity, so 1e-9 Hz lands on the sample.
   const Case cases[] = {
      { 10, 0, 20, 0.3, 1.5351827510938587 },   // 10 (1 - e^(-1/6))
      { 5, 5, 20, 0.3, 5 },                     // at rest stays at rest
      { -4, 2, 1, 1, 2 * std::exp( -1.0 ) - 4 * ( 1 - std::exp( -1.0 ) ) },
      { 7, 3, 1e15, 0.3, 3 },                   // a tiny step barely moves
      { 7, 3, 1e-9, 0.3, 7 },                   // a huge step reaches the sample
   };
   for( const Case& c : cases )
      EXPECT_NEAR( NyraSmoothing::applyLowPassFilter( c.unfiltered, c.old, c.hz, c.tau ), c.want, 1e-9 )
         << c.unfiltered << " " << c.old << " " << c.hz << " " << c.tau;
}

// Each step multiplies the remaining distance by e^(-0.05/0.5) = e^(-0.1), so ten steps leave
// e^(-1) of the unit step.
TEST( NyraSmoothing, StepResponseReachesOneMinusOneOverEAfterOneTimeConstant )
{
   // 20 Hz for 0.5 s: ten samples of a unit step.
   double y = 0;
   for( int i = 0; i < 10; ++i )
      y = NyraSmoothing::applyLowPassFilter( 1.0, y, 20, 0.5 );
   EXPECT_NEAR( y, 1 - std::exp( -1.0 ), 1e-12 );
}

TEST( NyraSmoothing, VectorFilterActsOnEachComponent )
{
   const VectorD got = NyraSmoothing::applyLowPassFilter( VectorD( 10, 5, -4 ), VectorD( 0, 5, 2 ), 20, 0.3 );
   EXPECT_NEAR( got.x, 1.5351827510938587, 1e-9 );
   EXPECT_NEAR( got.y, 5, 1e-9 );
   EXPECT_NEAR( got.z, NyraSmoothing::applyLowPassFilter( -4, 2, 20, 0.3 ), 1e-12 );
}

TEST( NyraSmoothing, AngleFilterCrossesTheSeamTheShortWay )
{
   struct Case
   {
      double unfiltered, old, want;
      const char* what;
   };
   // A crossing treats the target as lying past the seam: 170 seen from -170 becomes -190, and
   // -170 - 20 x 0.15352 = -173.07. In the third case -179.9 - 1.1 x 0.15352 = -180.069, which
   // wraps to 179.931. The last cases pin that the short way is taken only when both angles lie
   // strictly beyond 90 on opposite sides; otherwise -170 moves toward 80 by 250 x 0.15352.
   const Case cases[] = {
      { 170, -170, -173.07036550218774, "right across the seam, not yet past -180" },
      { -170, 170, 173.07036550218774, "left across the seam, not yet past 180" },
      { 179, -179.9, 179.93112989737966, "right past -180 wraps to the positive side" },
      { -179, 179.9, -179.93112989737966, "left past 180 wraps to the negative side" },
      { 80, -170, -131.62043122265354, "no crossing: filtered directly" },
      { 90, -170, -130.08524847155968, "90 is not beyond 90: filtered directly" },
      { 170, -90, -50.085248471559666, "-90 is not beyond -90: filtered directly" },
      { 30, 30, 30, "at rest" },
   };
   for( const Case& c : cases )
      EXPECT_NEAR( NyraSmoothing::applyLowPassFilterToRollPitchYaw( c.unfiltered, c.old, 20, 0.3 ), c.want, 1e-4 )
         << c.what;
}

// Two hundred steps shrink the gap by e^(-200/6), so the value ends at 170; the bounds at each
// step show it stays near the seam the whole way.
TEST( NyraSmoothing, AngleFilterSettlesOnATargetAcrossTheSeamWithoutSweepingThroughZero )
{
   double y = -170;
   for( int i = 0; i < 200; ++i )
   {
      y = NyraSmoothing::applyLowPassFilterToRollPitchYaw( 170, y, 20, 0.3 );
      ASSERT_GT( std::abs( y ), 169.9 ) << "step " << i;
      ASSERT_LE( std::abs( y ), 180 ) << "step " << i;
   }
   EXPECT_NEAR( y, 170, 1e-3 );
}

TEST( NyraSmoothing, RollPitchYawFilterActsOnEachAngle )
{
   // The three angles reuse the first, second and fifth scalar cases, so each component is
   // filtered on its own.
   const VectorD got =
      NyraSmoothing::applyLowPassFilterToRollPitchYaw( VectorD( 170, -170, 80 ), VectorD( -170, 170, -170 ), 20, 0.3 );
   EXPECT_NEAR( got.x, -173.07036550218774, 1e-4 );
   EXPECT_NEAR( got.y, 173.07036550218774, 1e-4 );
   EXPECT_NEAR( got.z, -131.62043122265354, 1e-4 );
}

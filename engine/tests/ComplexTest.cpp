/*
 * Checks the Complex value type: construction, the point on the unit circle that Complex(double)
 * and setRoot build from a fraction of a turn, arithmetic together with magnitude, conjugate and
 * phase, and the text form. Exact checks use a tolerance of 0, while the root checks allow for the
 * float 2 pi.
 */
#include "Complex.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace Nyra;

namespace
{

// With the default tolerance of 0, EXPECT_NEAR demands an exact match of each part.
void expectComplex( double re, double im, const Complex& c, double tol = 0 )
{
   EXPECT_NEAR( re, c.real, tol );
   EXPECT_NEAR( im, c.img, tol );
}

} // namespace

TEST( Complex, Construction )
{
   expectComplex( 0, 0, Complex() );
   expectComplex( 1.5, -2, Complex( 1.5, -2 ) );
   Complex c;
   c.setRealImg( 3, 4 );
   expectComplex( 3, 4, c );
}

TEST( Complex, UnitRoots )
{
   struct Case { double root, re, im; };
   // Each case maps a fraction of a turn to its point, and 0.25 gives (0, -1), so the angle runs
   // clockwise as minus 2 pi times the fraction.
   const Case cases[] = {
      { 0, 1, 0 }, { 0.25, 0, -1 }, { 0.5, -1, 0 }, { 0.75, 0, 1 }, { 1.0 / 8, M_SQRT1_2, -M_SQRT1_2 },
   };
   for( const auto& c : cases )
   {
      // The float 2 pi limits the accuracy to about 2e-7 per turn.
      expectComplex( c.re, c.im, Complex( c.root ), 1e-6 );
      // s starts away from zero, so matching a fresh Complex(root) shows that setRoot overwrites
      // both parts.
      Complex s( 5, 5 );
      s.setRoot( c.root );
      EXPECT_EQ( Complex( c.root ).real, s.real );
      EXPECT_EQ( Complex( c.root ).img, s.img );
   }
   expectComplex( 1, 0, Complex( 0 ) ); // exactly
   // The angle is that of the float 2 pi: cos(-6.2831854820251465 / 4).
   EXPECT_EQ( std::cos( -6.2831854820251465 * 0.25 ), Complex( 0.25 ).real );

   // The N roots of unity for k / N sum to zero and each has length 1.
   const int n = 16;
   Complex sum;
   for( int k = 0; k < n; ++k )
   {
      Complex w( static_cast< double >( k ) / n );
      EXPECT_NEAR( 1.0, w.magnitude(), 1e-15 );
      // Sixteen points evenly spread round the circle cancel out, so the sum is zero within 1e-5.
      sum = sum + w;
   }
   expectComplex( 0, 0, sum, 1e-5 );
}

TEST( Complex, Arithmetic )
{
   const Complex a( 1, 2 ), b( 3, 4 );
   expectComplex( -5, 10, a * b );
   expectComplex( 4, 6, a + b );
   expectComplex( -2, -2, a - b );
   expectComplex( 1, 2, Complex( 2, 4 ) / 2 );

   Complex v( 3, 4 );
   EXPECT_EQ( 5, v.magnitude() );
   expectComplex( 3, -4, v.conjugate() );
   expectComplex( 3, 4, v ); // unchanged
   EXPECT_NEAR( std::atan2( 4, 3 ), v.phase(), 1e-15 );

   // Division by the double 0.0 follows IEEE rules, so 1 / 0 and 2 / 0 both give infinity.
   const Complex inf = a / 0.0;
   EXPECT_TRUE( std::isinf( inf.real ) && std::isinf( inf.img ) );
}

TEST( Complex, TextForm )
{
   EXPECT_EQ( "0.500000 + 0.250000i", Complex( 0.5, 0.25 ).toString() );
   // Both parts are written with six decimals and joined by " + ", and a negative imaginary part
   // keeps its own sign.
   EXPECT_EQ( "1.000000 + -2.000000i", Complex( 1, -2 ).toString() );
   // The sign of negative zero survives into the text.
   EXPECT_EQ( "-0.000000 + 0.000000i", Complex( -0.0, 0 ).toString() );
}

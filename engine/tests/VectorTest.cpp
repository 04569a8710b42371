/*
 * Checks the VectorT template and its float, double, int and long double instances against
 * hand-worked values. The areas covered are construction, assignment from a pointer, memory
 * layout, index checks, arithmetic, products and projections, normalisation, threshold equality,
 * map ordering, rotation, angle getters, precision conversions and the pointer-returning forms.
 * Most tests hold a table of cases and run each case through one loop. Two local helpers compare
 * results component by component, exactly or within a tolerance. The death test runs its
 * statements in a child process, so the abort ends only that child.
 */
#include "Vector.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

using namespace Nyra;

namespace
{

// Per-component comparison within tol, for results that pass through trigonometry or square roots.
// Each axis is reported on its own, so a failure names the component that drifted.
void expectNear( const Vector& expected, const Vector& actual, float tol = 1e-6f )
{
   EXPECT_NEAR( expected.x, actual.x, tol );
   EXPECT_NEAR( expected.y, actual.y, tol );
   EXPECT_NEAR( expected.z, actual.z, tol );
}

// Exact per-component comparison that does not go through Vector's threshold-based operator==. It
// is used where every result is exactly representable, such as small integers and halves.
void expectExact( const Vector& expected, const Vector& actual )
{
   EXPECT_EQ( expected.x, actual.x );
   EXPECT_EQ( expected.y, actual.y );
   EXPECT_EQ( expected.z, actual.z );
}

} // namespace

TEST( Vector, ConstructionForms )
{
   expectExact( { 0, 0, 0 }, Vector() );
   expectExact( { 1, 2, 3 }, Vector( 1, 2, 3 ) );
   expectExact( { 1, 2, 0 }, Vector( 1, 2 ) );
   expectExact( { 2, 0, 0 }, Vector( 2 ) ); // one value sets x only
   expectExact( { 0, 0, 0 }, Vector( 0 ) );

   const Vector src( 4, 5, 6 );
   expectExact( src, Vector( &src ) );
   const Vector* none = nullptr;
   // Constructing from a pointer copies the pointee, and a null pointer yields the zero vector.
   expectExact( { 0, 0, 0 }, Vector( none ) );

   Vector v( 7, 8, 9 );
   v.clear();
   expectExact( { 0, 0, 0 }, v );

   expectExact( { 1, 0, 0 }, Vector::x_axis() );
   expectExact( { 0, 1, 0 }, Vector::y_axis() );
   expectExact( { 0, 0, 1 }, Vector::z_axis() );
   // This 0.001 is the bound that operator== works against further down, where a difference of
   // exactly 0.001 counts as unequal.
   EXPECT_FLOAT_EQ( 0.001f, v.ZERO_THRESHOLD() );
}

TEST( Vector, AssignmentFromPointer )
{
   Vector v( 1, 2, 3 );
   Vector other( 4, 5, 6 );
   v = &other;
   expectExact( other, v );

   Vector* none = nullptr;
   // Assigning from a null pointer prints a warning to standard output instead of failing, and the
   // vector keeps its previous value.
   testing::internal::CaptureStdout();
   v = none;
   EXPECT_EQ( "Assigning a vector to a nullptr vector is bad.\n", testing::internal::GetCapturedStdout() );
   expectExact( other, v );

   const auto& same = v;
   v = same; // self-assignment keeps the value
   expectExact( other, v );
}

TEST( Vector, LayoutIsThreeContiguousComponents )
{
   // The static_asserts show that no instance carries padding or extra members. That is what lets
   // a packed float buffer be copied straight into a vector array, as the memcpy below does.
   static_assert( sizeof( VectorD ) == 3 * sizeof( double ) );
   static_assert( sizeof( VectorT< int > ) == 3 * sizeof( int ) );
   const float raw[6] = { 1, 2, 3, 4, 5, 6 };
   std::vector< Vector > verts( 2 );
   std::memcpy( verts.data(), raw, sizeof( raw ) );
   expectExact( { 4, 5, 6 }, verts[1] );
   EXPECT_EQ( &verts[0].x + 1, &verts[0].y );
   EXPECT_EQ( &verts[0].x + 2, &verts[0].z );
}

TEST( Vector, ComponentAccess )
{
   Vector v( 1, 2, 3 );
   v[0] = 10;
   v.at( 1 ) = 20;
   v[2] += 5;
   expectExact( { 10, 20, 8 }, v );
   const Vector& c = v;
   EXPECT_EQ( 10, c[0] );
   EXPECT_EQ( 20, c[1] );
   EXPECT_EQ( 8, c[2] );
}

TEST( VectorDeathTest, ComponentIndexOutsideAborts )
{
   // The message goes to standard output; route it to stderr for the matcher.
   const char* msg = " User attempted to access a component outside the interval \\[0,2\\]\\.  Exiting\\. ";
   Vector v;
   const Vector& c = v;
   // The message is matched as a regular expression, hence the escaped brackets and dots. Index 3
   // and the largest size_t both abort, through at(), non-const [] and const [].
   EXPECT_DEATH( { ::dup2( 2, 1 ); v.at( 3 ); }, msg );
   EXPECT_DEATH( { ::dup2( 2, 1 ); v[3] = 1; }, msg );
   EXPECT_DEATH( { ::dup2( 2, 1 ); (void)c[static_cast< size_t >( -1 )]; }, msg );
}

TEST( Vector, Arithmetic )
{
   const Vector a( 1, 2, 3 ), b( 4, -5, 6 );
   expectExact( { 5, -3, 9 }, a + b );
   expectExact( { -3, 7, -3 }, a - b );
   expectExact( { -1, -2, -3 }, -a );
   expectExact( { 2, 4, 6 }, a * 2.0f );
   expectExact( { 0.5f, 1, 1.5f }, a / 2.0f );
   // Multiplying two vectors is component-wise, (1*4, 2*-5, 3*6), not a dot product.
   expectExact( { 4, -10, 18 }, a * b );

   Vector v( 1, 1, 1 );
   Vector r = ( v += a );
   expectExact( { 2, 3, 4 }, v );
   r += a; // a copy: the vector is not touched through it
   expectExact( { 2, 3, 4 }, v );
   // The compound operators can be used inline. Starting from (2,3,4), subtracting a gives
   // (1,1,1), times 3 gives (3,3,3), and dividing by 3 gives (1,1,1) again.
   expectExact( { 1, 1, 1 }, v -= a );
   expectExact( { 3, 3, 3 }, v *= 3.0f );
   expectExact( { 1, 1, 1 }, v /= 3.0f );

   // Division by zero follows IEEE arithmetic.
   const Vector inf = a / 0.0f;
   // Every component of a is positive, so each one divided by zero becomes +infinity.
   EXPECT_TRUE( std::isinf( inf.x ) && std::isinf( inf.y ) && std::isinf( inf.z ) );
}

TEST( Vector, ProductsLengthsAndProjections )
{
   struct Case { Vector a, b, cross; };
   const Case cases[] = {
      { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } },
      { { 0, 1, 0 }, { 0, 0, 1 }, { 1, 0, 0 } },
      { { 0, 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 } },
      { { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, -1 } },
      { { 1, 2, 3 }, { 4, 5, 6 }, { -3, 6, -3 } },
   };
   for( const auto& c : cases )
   {
      // The axis cases check right-handedness and that swapping the operands flips the sign. For
      // (1,2,3)x(4,5,6): (2*6-3*5, 3*4-1*6, 1*5-2*4) = (-3,6,-3). The dot product with a is zero
      // because the cross product is perpendicular to it.
      expectExact( c.cross, c.a.crossProduct( c.b ) );
      EXPECT_EQ( 0, c.cross.dotProduct( c.a ) );
   }
   EXPECT_EQ( 32, Vector( 1, 2, 3 ).dotProduct( { 4, 5, 6 } ) );

   const Vector v( 3, 0, 4 );
   EXPECT_EQ( 25, v.magnitudeSquared() );
   EXPECT_EQ( 5, v.magnitude() );
   EXPECT_EQ( 5, v.length() );
   // (4,1,5)-(1,1,1) = (3,0,4), whose length is 5.
   EXPECT_EQ( 5, Vector( 1, 1, 1 ).distanceFrom( { 4, 1, 5 } ) );
   // The target is divided by its own length, so (3*10)/10 = 3. Onto the zero vector this becomes
   // 0/0, which is NaN.
   EXPECT_FLOAT_EQ( 3, v.scalarProjectionOnto( { 10, 0, 0 } ) );
   EXPECT_TRUE( std::isnan( v.scalarProjectionOnto( {} ) ) );

   // With the unit normal (0,0,1), v.n = 4, and subtracting 4n from (3,0,4) leaves (3,0,0).
   expectExact( { 3, 0, 0 }, v.vectorProjectOnToPlane( { 0, 0, 1 } ) );
   // The normal is used as given: (v . n) n with n = (0, 0, 2) is (0, 0, 16).
   expectExact( { 3, 0, -12 }, v.vectorProjectOnToPlane( { 0, 0, 2 } ) );

   // Column-major 4x4: a quarter turn about Z plus a translation that must be ignored.
   const float m[16] = { 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1 };
   // The result is x*column0 + y*column1 + z*column2: 1*(0,1,0) + 2*(-1,0,0) + 3*(0,0,1) =
   // (-2,1,3). The fourth column never enters.
   expectExact( { -2, 1, 3 }, Vector( 1, 2, 3 ).transformBy44ColMajorMat( m ) );
}

TEST( Vector, Normalisation )
{
   struct Case { Vector in, normalized, normalizedCopy; };
   const Case cases[] = {
      { { 3, 0, 4 }, { 0.6f, 0, 0.8f }, { 0.6f, 0, 0.8f } },
      { { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } },
      // Shorter than 0.00001: normalize() keeps the value, normalizeMe() gives zero.
      { { 0.000001f, 0, 0 }, { 0.000001f, 0, 0 }, { 0, 0, 0 } },
      { { 0, -0.00002f, 0 }, { 0, -1, 0 }, { 0, -1, 0 } },
   };
   for( const auto& c : cases )
   {
      Vector v = c.in;
      v.normalize();
      expectNear( c.normalized, v );
      // normalize() changes the vector in place, while normalizeMe() returns a normalised copy of
      // the const input. A zero vector stays zero in both rather than becoming NaN. A length of
      // 0.00002 is above 0.00001, so that case does normalise.
      expectNear( c.normalizedCopy, c.in.normalizeMe() );
   }
   VectorD d( 0, 0, -7 );
   d.normalize();
   EXPECT_EQ( -1.0, d.z );
}

// operator== requires every component difference to be strictly below 0.001. isEqual takes its own
// tolerance and accepts a difference equal to it, for example 0.5 against a tolerance of 0.5. NaN
// never compares equal under either.
TEST( Vector, EqualityIsStrictIsEqualInclusive )
{
   struct Case { Vector a, b; bool equal; };
   const Case cases[] = {
      { { 0, 0, 0 }, { 0.0009765625f, 0, 0 }, true },
      { { 0, 0, 0 }, { 0.001f, 0, 0 }, false }, // a difference of exactly the threshold
      { { 0, 0, 0 }, { 0, -0.0009765625f, 0 }, true },
      { { 0, 0, 0 }, { 0, 0, 0.002f }, false },
      { { 1, 2, 3 }, { 1, 2, 3 }, true },
      { { NAN, 0, 0 }, { NAN, 0, 0 }, false },
   };
   for( const auto& c : cases )
   {
      EXPECT_EQ( c.equal, c.a == c.b ) << c.a.x << " " << c.b.x;
      EXPECT_EQ( !c.equal, c.a != c.b );
   }

   const Vector zero, half( 0.5f, 0, 0 );
   EXPECT_TRUE( zero.isEqual( half, 0.5f ) );
   EXPECT_FALSE( zero.isEqual( half, 0.25f ) );
   EXPECT_TRUE( Vector( 0, 0, 1 ).isEqual( { 0, 0, 1.5f }, 0.5f ) );
   EXPECT_FALSE( Vector( NAN, 0, 0 ).isEqual( Vector( NAN, 0, 0 ), 1.0f ) );

   // The int instance compares exactly.
   EXPECT_TRUE( VectorT< int >( 1, 2, 3 ) == VectorT< int >( 1, 2, 3 ) );
   EXPECT_FALSE( VectorT< int >( 1, 2, 3 ) == VectorT< int >( 1, 2, 4 ) );
}

TEST( Vector, OrderForMapKeys )
{
   // operator< compares lengths first, then x, then y. (0.6,0.8,0) and (0.6,0,0.8) both have
   // length 1 and the same x, so y decides: 0.8 > 0 puts the first one after.
   struct Case { Vector a, b; bool less; };
   const Case cases[] = {
      { { 0, 1, 0 }, { 1, 0, 0 }, true },     // equal lengths: x decides
      { { 1, 0, 0 }, { 0, 1, 0 }, false },
      { { 0.5f, 0, 0 }, { 0, 1, 0 }, true },  // lengths differ
      { { 0, 1, 0 }, { 0.5f, 0, 0 }, false },
      { { 2, 0, 0 }, { 0, 0, 1 }, false },    // the longer one goes after despite x
      { { 1, 0, 0 }, { 1, 0, 0 }, false },    // never less than itself
      { { 0, 0, 1 }, { 0, 1, 0 }, true },     // x equal, y decides
      { { 0.6f, 0.8f, 0 }, { 0.6f, 0, 0.8f }, false },
      { { 0.6f, 0, 0.8f }, { 0.6f, 0.8f, 0 }, true },
   };
   for( const auto& c : cases )
      EXPECT_EQ( c.less, c.a < c.b ) << c.a.x << "," << c.a.y << "," << c.a.z;

   // Near-equal vectors stay distinct keys; equal ones collapse.
   std::map< Vector, int > m;
   m[{ 1, 0, 0 }] = 1;
   m[{ 1.00001f, 0, 0 }] = 2;
   m[{ 1, 0, 0 }] = 3;
   ASSERT_EQ( 2u, m.size() );
   EXPECT_EQ( 3, m.at( { 1, 0, 0 } ) );
}

TEST( Vector, RotateAboutAxis )
{
   // The axis is normalised, so its length does not matter, and positive angles turn
   // counterclockwise about it. Float results are compared within 1e-5.
   struct Case { Vector v, axis; float angle; Vector expected; };
   const Case cases[] = {
      { { 1, 0, 0 }, { 0, 0, 1 }, PI / 2, { 0, 1, 0 } },
      { { 1, 0, 0 }, { 0, 0, 5 }, PI / 2, { 0, 1, 0 } }, // axis length does not matter
      { { 0, 0, 1 }, { 1, 0, 0 }, PI / 2, { 0, -1, 0 } },
      { { 0, 0, 1 }, { 0, 1, 0 }, PI / 2, { 1, 0, 0 } },
      { { 1, 2, 3 }, { 0, 0, 1 }, PI, { -1, -2, 3 } },
      { { 1, 1, 0 }, { 1, 1, 0 }, 1.234f, { 1, 1, 0 } },   // along the axis: unchanged
      { { 1, 0, 0 }, { 1, 1, 1 }, 2 * PI / 3, { 0, 1, 0 } }, // cycles the axes
      { { 1, 2, 3 }, { 0, 0, 0 }, 0.5f, { 0, 0, 0 } },      // a zero axis collapses
   };
   for( const auto& c : cases )
      expectNear( c.expected, c.v.rotate( c.axis, c.angle ), 1e-5f );

   // The double and long double instances reach 1e-15. Rotating (0,1,0) by pi about (0,0,2) gives
   // (0,-1,0).
   const VectorD d = VectorD( 1, 0, 0 ).rotate( VectorD( 0, 0, 1 ), PId / 2 );
   EXPECT_NEAR( 0, d.x, 1e-15 );
   EXPECT_NEAR( 1, d.y, 1e-15 );
   const VectorT< long double > l =
      VectorT< long double >( 0, 1, 0 ).rotate( VectorT< long double >( 0, 0, 2 ), PId );
   EXPECT_NEAR( -1.0, static_cast< double >( l.y ), 1e-15 );
}

TEST( Vector, AnglesAndRotateByTwoAngles )
{
   // getTheta is the angle in the XY plane from +x, within [0, 2pi), so (1,-1) gives 7pi/4 and not
   // -pi/4. A component of 0.0005 is treated as zero, which puts (-1,0.0005) at exactly pi and
   // (2,-0.0005) at exactly 0 rather than just under 2pi.
   struct Theta { Vector v; float theta; };
   const Theta thetas[] = {
      { { 1, 1, 0 }, PI / 4 },       { { 1, -1, 0 }, 7 * PI / 4 }, { { -1, 1, 0 }, 3 * PI / 4 },
      { { -1, -1, 0 }, 5 * PI / 4 }, { { -1, 0.0005f, 0 }, PI },   { { 2, -0.0005f, 0 }, 0 },
      { { 0.0005f, 2, 0 }, PI / 2 }, { { 0.0005f, -2, 0 }, 3 * PI / 2 }, { { 0, 0, 7 }, 0 },
   };
   for( const auto& c : thetas )
      EXPECT_NEAR( c.theta, c.v.getTheta(), 1e-6f ) << c.v.x << "," << c.v.y;

   // Positive z gives a negative phi. Vectors with no XY extent, like (0,0,1), get 0.
   struct Phi { Vector v; float phi; };
   const Phi phis[] = {
      { { 1, 0, 1 }, -PI / 4 }, { { 1, 0, -1 }, PI / 4 }, { { 0, 0, 1 }, 0 },
      { { 0.0005f, 0, -3 }, 0 }, { { 0, 2, 0 }, 0 },
   };
   for( const auto& c : phis )
      EXPECT_NEAR( c.phi, c.v.getPhi(), 1e-6f ) << c.v.x << "," << c.v.z;

   // The chase cameras turn (|v|, 0, 0) by getPhi() about Y and getTheta() about Z to get v back.
   const Vector dirs[] = { { 1, 2, 3 }, { -1, 2, -3 }, { -4, -0.5f, 1 }, { 2, -3, 0.5f }, { 0, 5, -1 } };
   for( const auto& v : dirs )
      expectNear( v, Vector( v.magnitude(), 0, 0 ).rotate( v.getPhi(), v.getTheta() ), 1e-5f );

   // Yaw is the negated XY angle in degrees: atan2(1,0) = 90 gives -90, and for (-1,-1), atan2 =
   // -135 gives 135. Pitch is z against the XY length: (1,-1,-sqrt 2) has XY length sqrt 2, which
   // gives -45.
   struct Deg { Vector v; float yaw, pitch; };
   const Deg degs[] = {
      { { 0, 1, 0 }, -90, 0 }, { { 0, -1, 0 }, 90, 0 }, { { -1, 0, 0 }, -180, 0 },
      { { 1, 0, 1 }, 0, 45 },  { { 0, 0, -2 }, 0, -90 }, { { 1, -1, -std::sqrt( 2.0f ) }, 45, -45 },
   };
   for( const auto& c : degs )
   {
      EXPECT_NEAR( c.yaw, c.v.getYawDeg(), 1e-4f );
      EXPECT_NEAR( -c.yaw, c.v.getZRotationDeg(), 1e-4f );
      EXPECT_NEAR( c.pitch, c.v.getPitchDeg(), 1e-4f );
   }
   EXPECT_NEAR( 135.0, VectorD( -1, -1, 0 ).getYawDeg(), 1e-12 );
   EXPECT_NEAR( 45.0L, VectorT< long double >( 1, 0, 1 ).getPitchDeg(), 1e-12L );
}

TEST( Vector, Conversions )
{
   const Vector f( 0.1f, -2, 3 );
   const VectorD d = f.toVecD();
   EXPECT_EQ( static_cast< double >( 0.1f ), d.x );
   const VectorD implicitD = f;
   EXPECT_EQ( d.x, implicitD.x );
   const VectorD fromLong = VectorT< long double >( 1.5L, 2, 3 );
   EXPECT_EQ( 1.5, fromLong.x );
   // Narrowing to float turns 1e300 into infinity instead of failing.
   const Vector back = VectorD( 0.1, 1e300, -3 ).toVecS();
   EXPECT_EQ( 0.1f, back.x );
   EXPECT_TRUE( std::isinf( back.y ) );
   EXPECT_EQ( -3, back.z );
}

TEST( Vector, PointerFormsReturnOwnedVectors )
{
   Vector a( 1, 0, 0 ), b( 0, 1, 0 );
   // The pointer forms return heap vectors that the caller owns, hence unique_ptr. Subtracting an
   // infinite vector from itself yields zero, not NaN.
   std::unique_ptr< Vector > c( a.crossProduct( &b ) );
   expectExact( { 0, 0, 1 }, *c );
   std::unique_ptr< Vector > m( a.minus( &b ) );
   expectExact( { 1, -1, 0 }, *m );
   Vector inf( INFINITY, 0, 0 );
   std::unique_ptr< Vector > self( inf.minus( &inf ) ); // not inf - inf = NaN
   expectExact( { 0, 0, 0 }, *self );
}

TEST( Vector, IntInstanceForPixels )
{
   using VectorI = VectorT< int >;
   // Two-argument construction leaves z at 0. Subtraction works per component, so z becomes 0 - 5
   // = -5.
   VectorI p( 10, 20 );
   EXPECT_EQ( 0, p.z );
   VectorI q;
   q = p - VectorI( 3, 4, 5 );
   EXPECT_EQ( 7, q.x );
   EXPECT_EQ( 16, q.y );
   EXPECT_EQ( -5, q.z );
}

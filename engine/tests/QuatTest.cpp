/*
 * Checks the quaternion template QuatT in its float (Quat), double (QuatD) and long double forms:
 * construction and indexing, aborting on a bad index, component-wise equality, conversion to and
 * from rotation matrices and axis-angle form, slerp, and the text form and its parser. The helpers
 * build the expected values. fromAxisAngleRad gives reference quaternions, randomUnitQuats gives a
 * fixed seeded set for round trips, and block fills a rotation matrix by hand. expectQuat compares
 * four components, and expectSameRotation accepts either sign of the same rotation.
 */
#include "Quat.h"

#include <cmath>
#include <numbers>
#include <random>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

using namespace Nyra;

namespace
{

using QuatD = QuatT< double >;

// Each component must lie within tol; with tol 0 the match must be exact, and the actual value is
// printed to 9 digits on failure.
void expectQuat( const QuatD& expected, const QuatD& actual, double tol = 1e-9 )
{
   EXPECT_NEAR( expected.a, actual.a, tol ) << actual.toString( 9 );
   EXPECT_NEAR( expected.b, actual.b, tol ) << actual.toString( 9 );
   EXPECT_NEAR( expected.c, actual.c, tol ) << actual.toString( 9 );
   EXPECT_NEAR( expected.d, actual.d, tol ) << actual.toString( 9 );
}

// q or -q: both are the same rotation.
void expectSameRotation( const QuatD& expected, const QuatD& actual, double tol = 1e-9 )
{
   // A negative inner product puts the two on opposite sides of the sphere, so expected is flipped
   // first; for example (1,0,0,0) against (-1,0,0,0) gives -1, and e becomes (-1,0,0,0).
   const QuatD e = expected.innerProduct( actual ) < 0 ? expected.negation() : expected;
   expectQuat( e, actual, tol );
}

// Uses the half-angle form (cos θ/2, axis·sin θ/2); for axis (0,0,1) and θ = π/2 this is about
// (0.7071, 0, 0, 0.7071).
QuatD fromAxisAngleRad( VectorD axis, double angle )
{
   axis.normalize();
   const double s = std::sin( angle / 2 );
   return QuatD( std::cos( angle / 2 ), axis.x * s, axis.y * s, axis.z * s );
}

// Unit quaternions spread over the whole sphere, negative scalar parts included.
std::vector< QuatD > randomUnitQuats( int n )
{
   // The fixed seed gives the same set on every run; four normal draws normalised are spread
   // evenly over the unit 4-sphere.
   std::mt19937 gen( 1234 );
   std::normal_distribution< double > nd;
   std::vector< QuatD > out;
   for( int i = 0; i < n; ++i )
   {
      // Drawn one by one: the order of arguments' evaluation is the compiler's.
      const double w = nd( gen ), x = nd( gen ), y = nd( gen ), z = nd( gen );
      out.push_back( QuatD( w, x, y, z ).normalize() );
   }
   return out;
}

// Sets only the 3 x 3 rotation part, column-major, so m0, m1 and m2 are the image of X; the other
// entries keep Mat4D's default identity values.
Mat4D block( double m0, double m1, double m2, double m4, double m5, double m6, double m8, double m9, double m10 )
{
   Mat4D m;
   m[0] = m0, m[1] = m1, m[2] = m2, m[4] = m4, m[5] = m5, m[6] = m6, m[8] = m8, m[9] = m9, m[10] = m10;
   return m;
}

// Runs in a death-test child: the engine prints its fatal messages on standard output.
void stdoutToStderr()
{
   ::dup2( STDERR_FILENO, STDOUT_FILENO );
}

} // namespace

TEST( Quat, ConstructionAndComponents )
{
   const Quat id;
   EXPECT_EQ( 1, id.a );
   EXPECT_EQ( 0, id.b );
   EXPECT_EQ( 0, id.c );
   EXPECT_EQ( 0, id.d );
   // A tolerance of 0 means the identity quaternion must give exactly the identity matrix.
   EXPECT_TRUE( id.toRotationMatrix().isEqual( Mat4(), 0 ) );

   // Stored as given: not normalised, sign kept.
   QuatD q( -2, 3, -4, 5 );
   EXPECT_EQ( -2, q[0] );
   EXPECT_EQ( 3, q[1] );
   EXPECT_EQ( -4, q[2] );
   EXPECT_EQ( 5, q[3] );
   q[2] = 7;
   EXPECT_EQ( 7, q.c );
   const QuatD copy = q;
   EXPECT_EQ( 7, copy[2] );
   EXPECT_TRUE( QuatImpl::isEqual( q, copy, 0.0 ) );
   // negation flips all four signs, while conjugate flips only the vector part; q is (-2, 3, 7, 5)
   // here after q[2] = 7.
   expectQuat( { 2, -3, -7, -5 }, q.negation(), 0 );
   expectQuat( { -2, -3, -7, -5 }, q.conjugate(), 0 );
   EXPECT_EQ( 4 + 9 + 49 + 25, q.innerProduct( q ) );
   EXPECT_DOUBLE_EQ( std::sqrt( 87.0 ), q.length() );
   EXPECT_DOUBLE_EQ( 1, q.normalize().magnitude() );
   expectQuat( { -2, 3, 7, 5 }, q, 0 ); // normalize() leaves the object unchanged
   EXPECT_TRUE( q.getVectorXYZ().isEqual( { 3, 7, 5 }, 0 ) );
}

TEST( Quat, OutOfBoundsIndexAborts )
{
   Quat q;
   // The comma expression redirects output inside the child before indexing, so the regex sees the
   // engine's message with its file, line and the [0,3] range.
   EXPECT_DEATH( ( stdoutToStderr(), q[4] ), "^ERROR: .*Quat.*:[0-9]+ - Out of bounds quat access \\[0,3\\], cannot access 4\n" );
   const QuatD cq;
   // The const overload aborts the same way.
   EXPECT_DEATH( ( stdoutToStderr(), cq[255] ), "cannot access 255\n" );
}

TEST( Quat, EqualityIsComponentWise )
{
   // The tolerance applies to each component separately: a difference of 0.001 passes and 0.0011
   // fails, and q against -q fails although both are one rotation.
   EXPECT_FALSE( QuatImpl::isEqual( QuatD( 1, 0, 0, 0 ), QuatD( -1, 0, 0, 0 ), 0.001 ) ); // q and -q differ
   EXPECT_TRUE( QuatImpl::isEqual( QuatD( 1, 0, 0, 0 ), QuatD( 1, 0.001, 0, -0.001 ), 0.001 ) );
   EXPECT_FALSE( QuatD( 1, 0, 0, 0 ).isEqual( QuatD( 1, 0, 0.0011, 0 ), 0.001 ) );
}

TEST( Quat, RotationMatrixIsTheRotation )
{
   // A quarter turn about Z: X goes to Y, Y to -X.
   const Mat4D quarter = QuatD( std::cos( PId / 4 ), 0, 0, std::sin( PId / 4 ) ).toRotationMatrix();
   // Column-major: entry 1 is the Y part of the rotated X axis, and entry 4 is the X part of the
   // rotated Y axis.
   EXPECT_NEAR( 1, quarter[1], 1e-15 );
   EXPECT_NEAR( -1, quarter[4], 1e-15 );

   // Agrees with the matrix type's own right-handed rotation, and rotates vectors as q·v·q*.
   struct Case
   {
      VectorD axis;
      double angle;
   };
   const Case cases[] = { { { 1, 0, 0 }, 0.7 }, { { 0, 1, 0 }, -2.0 }, { { 1, 2, 3 }, 2.5 }, { { -1, 0.2, 0.1 }, PId } };
   for( const Case& c : cases )
   {
      const QuatD q = fromAxisAngleRad( c.axis, c.angle );
      const Mat4D m = q.toRotationMatrix();
      EXPECT_TRUE( m.isEqual( Mat4D::rotateIdentityMat( c.axis.normalizeMe(), c.angle ), 1e-12 ) ) << m.toString( 6 );
      const VectorD v( 0.3, -1.5, 2 );
      // The sandwich product with the pure quaternion (0, v) leaves the rotated vector in the
      // vector part.
      const QuatD rotated = q * QuatD( 0, v.x, v.y, v.z ) * q.conjugate();
      EXPECT_TRUE( ( m * v ).isEqual( rotated.getVectorXYZ(), 1e-12 ) );

      double raw[16];
      // The raw-array overload must give the same sixteen values exactly.
      q.toRotationMatrix( raw );
      EXPECT_TRUE( Mat4D( raw ).isEqual( m, 0 ) );
   }

   // Not normalised: a quaternion of length L gives L² times the rotation.
   const Mat4D scaled = QuatD( 2, 0, 0, 0 ).toRotationMatrix();
   // With length 2 the a² terms become 4, while the homogeneous entry stays 1.
   EXPECT_EQ( 4, scaled[0] );
   EXPECT_EQ( 1, scaled[15] );
}

TEST( Quat, FromRotationMatrix )
{
   const double h = std::sqrt( 0.5 );
   struct Case
   {
      const char* name;
      Mat4D m;
      QuatD q;
   };
   // In each half turn the trace is -1, so the scalar part is 0 and the axis must come from the
   // diagonal; in the 120-degree case X goes to Y, Y to Z and Z to X, the trace is 0 and the
   // scalar part is 0.5.
   const Case cases[] = {
      { "identity", Mat4D(), { 1, 0, 0, 0 } },
      { "120 about (1,1,1)", block( 0, 1, 0, 0, 0, 1, 1, 0, 0 ), { 0.5, 0.5, 0.5, 0.5 } },
      { "half turn about (1,1,0)", block( 0, 1, 0, 1, 0, 0, 0, 0, -1 ), { 0, h, h, 0 } },
      { "half turn about X", block( 1, 0, 0, 0, -1, 0, 0, 0, -1 ), { 0, 1, 0, 0 } },
      { "half turn about Y", block( -1, 0, 0, 0, 1, 0, 0, 0, -1 ), { 0, 0, 1, 0 } },
      { "half turn about Z", block( -1, 0, 0, 0, -1, 0, 0, 0, 1 ), { 0, 0, 0, 1 } },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      expectQuat( c.q, QuatImpl::fromDCM( c.m ), 1e-12 );
      expectQuat( c.q, QuatD( c.m ), 1e-12 );
      expectQuat( c.q, QuatD( c.m.data() ), 1e-12 ); // sixteen matrix values, not four components
   }
   // The position column plays no part.
   expectQuat( { 1, 0, 0, 0 }, QuatD( Mat4D::translateIdentityMat( { 5, 6, 7 } ) ), 0 );
}

TEST( Quat, MatrixRoundTrips )
{
   for( const QuatD& q : randomUnitQuats( 200 ) )
   {
      SCOPED_TRACE( q.toString( 6 ) );
      const QuatD back = QuatD( q.toRotationMatrix() );
      // A matrix fixes a quaternion only up to sign, so either sign is accepted.
      expectSameRotation( q, back, 1e-12 );
      EXPECT_TRUE( back.toRotationMatrix().isEqual( q.toRotationMatrix(), 1e-12 ) );

      // The float path loses precision, hence the 1e-5 tolerance against the double reference.
      const Quat qf( float( q.a ), float( q.b ), float( q.c ), float( q.d ) );
      const Quat backF( qf.toRotationMatrix() );
      expectSameRotation( q, QuatD( backF.a, backF.b, backF.c, backF.d ), 1e-5 );
   }
}

TEST( Quat, ToAxisAngle )
{
   const double pi = std::numbers::pi;
   struct Case
   {
      QuatD q;
      VectorD axis;
      double deg;
   };
   // The last case turns -1 radian about (1,-1,2), which reads back as +1 radian, that is 180/π
   // degrees, about the negated axis.
   const Case cases[] = {
      { { 1, 0, 0, 0 }, { 0, 0, 1 }, 0 },
      { { std::cos( pi / 4 ), 0, 0, std::sin( pi / 4 ) }, { 0, 0, 1 }, 90 },
      // 200 degrees about Z folds to 160 about -Z.
      { { std::cos( 100 * pi / 180 ), 0, 0, std::sin( 100 * pi / 180 ) }, { 0, 0, -1 }, 160 },
      // -q: 360 folds to 0 and the scaled vector part is zero.
      { { -1, 0, 0, 0 }, { 0, 0, 0 }, 0 },
      { { 0, 0, 1, 0 }, { 0, 1, 0 }, 180 },
      { fromAxisAngleRad( { 1, -1, 2 }, -1 ), VectorD( -1, 1, -2 ).normalizeMe(), 180 / pi },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.q.toString( 6 ) );
      const AxisAngleT< double > aa = c.q.toAxisAngle();
      EXPECT_TRUE( aa.axis().isEqual( c.axis, 1e-12 ) ) << aa.toString( 9 );
      EXPECT_NEAR( c.deg, aa.deg(), 1e-9 );
      EXPECT_TRUE( c.q.getAxisOfRotation().isEqual( c.axis, 1e-12 ) );
      EXPECT_NEAR( c.deg * pi / 180, c.q.getAngleOfRotationRads(), 1e-9 );
   }
   // A quaternion that isn't unit length is not normalised first, and its angle comes out NaN.
   EXPECT_TRUE( std::isnan( QuatD( 2, 0, 0, 0 ).toAxisAngle().deg() ) );
}

TEST( Quat, FromAxisAngle )
{
   expectQuat( fromAxisAngleRad( { 0, 0, 1 }, PId / 2 ), QuatD( AxisAngleT< double >( { 0, 0, 3 }, 90 ) ), 1e-15 );
   expectQuat( fromAxisAngleRad( { -1, 2, 0.5 }, 0.4 ), QuatImpl::fromAxisAngle( AxisAngleT< double >( { -1, 2, 0.5 }, 0.4 * RADtoDEGd ) ),
               1e-15 );
   // A tiny angle is exactly no rotation.
   const Quat tiny( AxisAngle( { 0, 1, 0 }, 0.0001f ) );
   EXPECT_EQ( 1, tiny.a );
   EXPECT_EQ( 0, tiny.b );
   EXPECT_EQ( 0, tiny.c );
   EXPECT_EQ( 0, tiny.d );
}

TEST( Quat, Slerp )
{
   const QuatD start( 1, 0, 0, 0 );
   const QuatD quarterZ = fromAxisAngleRad( { 0, 0, 1 }, PId / 2 );
   // Halfway between identity and a quarter turn about Z is an eighth turn about Z.
   expectQuat( fromAxisAngleRad( { 0, 0, 1 }, PId / 4 ), QuatD::slerp( start, quarterZ, 0.5 ) );
   expectQuat( start, QuatD::slerp( start, quarterZ, 0 ) );
   expectQuat( quarterZ, QuatD::slerp( start, quarterZ, 1 ) );
   // Constant angular speed along the arc, and extrapolation beyond it.
   for( double t : { 0.1, 0.25, 0.6, 1.5, -0.5 } )
      expectQuat( fromAxisAngleRad( { 0, 0, 1 }, t * PId / 2 ), QuatD::slerp( start, quarterZ, t ) );

   // Inputs are normalised; the shorter arc is taken.
   const QuatD a = fromAxisAngleRad( { 1, 2, 3 }, 0.3 );
   const QuatD b = fromAxisAngleRad( { -1, 0, 1 }, 2.9 );
   // Scaling by 3 and 0.5 checks the normalising, and negating b checks that slerp takes the
   // shorter arc.
   const QuatD mid = QuatD::slerp( a * 3.0, b.negation() * 0.5, 0.5 );
   EXPECT_NEAR( 1, mid.length(), 1e-12 );
   expectSameRotation( QuatD::slerp( a, b, 0.5 ), mid );
   // half is the angle between a and b in 4-space, and the midpoint must lie half of it from a.
   const double half = std::acos( std::fabs( a.innerProduct( b ) ) );
   EXPECT_NEAR( half / 2, std::acos( std::fabs( mid.innerProduct( a ) ) ), 1e-9 );

   // Opposite signs of one orientation: the normalised start whatever t.
   const QuatD q( 0.2, -0.4, 0.8, 0.1 );
   // The negation is the same orientation, so every t gives the normalised start.
   for( double t : { 0.0, 0.3, 1.0 } )
      expectQuat( q.normalize(), QuatD::slerp( q, q.negation(), t ), 1e-12 );

   // Nearly equal inputs blend linearly and stay normalised.
   const QuatD near = fromAxisAngleRad( { 0, 1, 0 }, 1e-3 );
   // The inputs are 1e-3 rad apart, so the midpoint is a 5e-4 rad turn about Y.
   const QuatD blend = QuatD::slerp( start, near, 0.5 );
   EXPECT_NEAR( 1, blend.length(), 1e-12 );
   expectQuat( fromAxisAngleRad( { 0, 1, 0 }, 5e-4 ), blend, 1e-9 );

   const Quat f = Quat::slerp( Quat(), Quat( std::cos( PI / 4 ), 0, 0, std::sin( PI / 4 ) ), 0.5f );
   EXPECT_NEAR( std::cos( PI / 8 ), f.a, 1e-6 );
   EXPECT_NEAR( std::sin( PI / 8 ), f.d, 1e-6 );
}

TEST( Quat, TextForm )
{
   EXPECT_EQ( "[1.000,(0.000, 0.000, 0.000)]", Quat().toString( 3 ) );
   EXPECT_EQ( "[1.00,(0.00, 0.00, 0.00)]", QuatD().toString( 2 ) );
   // Negation keeps the sign of the zeros, which print as -0.000.
   EXPECT_EQ( "[-1.000,(-0.000, -0.000, -0.000)]", Quat().negation().toString( 3 ) );
   EXPECT_EQ( "[0.70711,(0.00000, -0.70711, 12.50000)]", QuatT< long double >( 0.70710678L, 0, -0.70710678L, 12.5L ).toString( 5 ) );
   // Precision 0 prints no decimal point.
   EXPECT_EQ( "[2,(-3, 0, 1)]", QuatD( 2, -3, 0, 1 ).toString( 0 ) );
   EXPECT_EQ( "[1.000,(0.000, 0.000, 0.000)]", Quat().toString() );
}

TEST( Quat, ParseText )
{
   struct Case
   {
      const char* text;
      std::optional< QuatD > q;
   };
   const Case cases[] = {
      { "[1.000,(0.000, 0.000, 0.000)]", QuatD( 1, 0, 0, 0 ) },
      { "[0.70711,(0.00000, -0.70711, 12.50000)]", QuatD( 0.70711, 0, -0.70711, 12.5 ) },
      { "1 2 3", std::nullopt },
      { "", std::nullopt },
      { "nan inf -inf 1", std::nullopt },
      { "a1b2c3d4e5", QuatD( 1, 2, 3, 400000 ) }, // 4e5 is one number
      { "x1y2z3w4v5", QuatD( 1, 2, 3, 4 ) },
      { "1.2.3 4 5", QuatD( 1.2, 0.3, 4, 5 ) },
      { "-.5e1 0 0 0", QuatD( -5, 0, 0, 0 ) },
      { "q1 +2 --3 4 5 6", QuatD( 1, 2, -3, 4 ) },
      { "1e400 1 2 3", std::nullopt },             // too large for double: no number there
      { "1e400 1 2 3 4", QuatD( 1, 2, 3, 4 ) },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.text );
      // The first four numbers are taken from anywhere in the text, skipping other characters.
      // Thus "1.2.3" reads 1.2 then .3, and "--3" reads -3. Fewer than four numbers gives nullopt,
      // and a value out of range, such as 1e400, is not counted as a number.
      const std::optional< QuatD > q = QuatD::fromString_opt( c.text );
      ASSERT_EQ( c.q.has_value(), q.has_value() );
      if( c.q )
         expectQuat( *c.q, *q, 1e-12 );
   }

   // Each precision reads its own range.
   EXPECT_FALSE( Quat::fromString_opt( "1e39 1 2 3" ).has_value() );
   ASSERT_TRUE( QuatD::fromString_opt( "1e39 1 2 3" ).has_value() );
   ASSERT_TRUE( QuatT< long double >::fromString_opt( "1e400 1 2 3" ).has_value() );
   EXPECT_EQ( 1e400L, QuatT< long double >::fromString_opt( "1e400 1 2 3" )->a );

   // Text form and parser are inverse to the printed precision.
   for( const QuatD& q : randomUnitQuats( 20 ) )
      expectQuat( q, *QuatImpl::fromString_opt< double >( QuatImpl::toString( q, 12 ) ), 1e-12 );
}

/*
 * Checks the float, double and long double 4x4 matrix templates with GoogleTest, using GLM as a
 * reference for rotations and products. Elements are stored in groups of four, each group holding
 * an axis or the position. Indices 12 to 14 therefore hold the position, and a float array passes
 * unchanged between Mat4 and GLM's column-major storage. The tests cover construction, element
 * access and its aborts, rotation, the order in which products and the rotate, translate and scale
 * helpers apply, transposes, element-wise arithmetic, tolerance-based equality, skew-symmetric
 * matrices and precision conversions. A typed suite repeats one pose composition in each
 * precision.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <cmath>
#include <limits>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include "Mat4.h"

using namespace Nyra;

namespace
{
// The engine prints its abort messages on standard output; death tests match the
// child's standard error, so the child sends its standard output there.
#define EXPECT_DEATH_STDOUT( statement, regex ) \
   EXPECT_DEATH( ( ::dup2( STDERR_FILENO, STDOUT_FILENO ), statement ), regex )

constexpr float kPi = 3.14159265358979323846f;

// glm::value_ptr yields the 16 floats column by column, and the Mat4 pointer constructor keeps
// that order.
Mat4 fromGlm( const glm::mat4& g ) { return Mat4( glm::value_ptr( g ) ); }

// A general (non-affine) matrix with distinct entries.
Mat4 sampleA()
{
   // The bottom row, elements 3, 7, 11 and 15, holds 0.1, 0.2, -0.3 and 1.5, so projective terms
   // take part in every product.
   return Mat4( std::array< float, 16 >{ 2, -1, 0.5f, 0.1f, 3, 4, -2, 0.2f, 1, 0, 5, -0.3f, 7, -8, 9, 1.5f } );
}
Mat4 sampleB()
{
   return Mat4( std::array< float, 16 >{ 1, 2, 3, 4, -1, 0.5f, 2, 0, 0, 1, -3, 2, 4, 5, 6, 1 } );
}

void expectNear( const Mat4& a, const Mat4& b, float tol = 1e-5f )
{
   // Reports the element index so that a failing comparison names the entry.
   for( size_t i = 0; i < 16; ++i )
      EXPECT_NEAR( a[i], b[i], tol ) << "element " << i;
}
} // namespace

TEST( Mat4, ConstructionFromPointersArraysAndAxes )
{
   const Mat4 identity;
   const float ident[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
   for( size_t i = 0; i < 16; ++i )
      EXPECT_EQ( identity[i], ident[i] );
   // A null pointer yields the identity.
   EXPECT_EQ( Mat4( static_cast< const float* >( nullptr ) ).m, identity.m );

   float raw[16];
   for( int i = 0; i < 16; ++i )
      raw[i] = float( i + 1 );
   const Mat4 fromRaw( raw );
   for( size_t i = 0; i < 16; ++i )
      EXPECT_EQ( fromRaw[i], raw[i] ) << "storage order is kept";
   // Elements 12 to 14 hold the position, here 13, 14 and 15.
   EXPECT_EQ( fromRaw.getPosition(), Vector( 13, 14, 15 ) );
   EXPECT_EQ( fromRaw.data(), &fromRaw.m[0] );

   const Mat4 axes( Vector( 1, 2, 3 ), Vector( 4, 5, 6 ), Vector( 7, 8, 9 ) );
   // The three vectors fill the first three groups, with zero in each fourth slot and the
   // bottom-right element set to 1.
   EXPECT_EQ( axes.m, ( std::array< float, 16 >{ 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1 } ) );
   EXPECT_EQ( axes.getX(), Vector( 1, 2, 3 ) );
   EXPECT_EQ( axes.getY(), Vector( 4, 5, 6 ) );
   EXPECT_EQ( axes.getZ(), Vector( 7, 8, 9 ) );

   Mat4 m = axes;
   m.setMeToIdentity();
   EXPECT_EQ( m.m, identity.m );
   m.set( raw );
   EXPECT_EQ( m.m, fromRaw.m );
}

TEST( Mat4, ElementAccessByRowAndColumnFollowsStorageGroups )
{
   Mat4 m;
   for( size_t i = 0; i < 16; ++i )
      m[i] = float( i );
   // The first index selects the group of four (the column), the second the element in it.
   struct Case { int row, col; size_t index; };
   // The index is row * 4 + col: (1, 2) maps to 6, and (3, 0) maps to 12, the x of the position.
   const Case cases[] = { { 3, 0, 12 }, { 0, 3, 3 }, { 1, 2, 6 }, { 2, 1, 9 }, { 3, 3, 15 }, { 0, 0, 0 } };
   for( const auto& c : cases )
   {
      EXPECT_EQ( m.at( c.row, c.col ), float( c.index ) ) << c.row << "," << c.col;
      EXPECT_EQ( std::as_const( m ).at( c.row, c.col ), float( c.index ) );
   }
   m.at( 3, 0 ) = 42;
   EXPECT_EQ( m.getPosition().x, 42 );
   // The single-index at reaches the same element as the subscript operator.
   m.at( 15 ) = -1;
   EXPECT_EQ( m[15], -1 );
}

TEST( Mat4DeathTest, OutOfRangeIndicesAbortWithTheirMessage )
{
   Mat4 m;
   // The single-index form accepts 0 to 15, and 16 is the first value past that range.
   EXPECT_DEATH_STDOUT( m.at( size_t( 16 ) ),
                        "ERROR: .*Mat4Impl\\.h:[0-9]+ User attempted to access a component outside the interval "
                        "\\[0,15\\]\\.  Exiting\\. " );
   EXPECT_DEATH_STDOUT( m.at( 4, 0 ), "ERROR: .*Mat4Impl\\.h:[0-9]+ User attempted to access a component \\(4,0\\)\\. "
                                      "This is outside Mat4x4\\.  Exiting\\. " );
   // Negative indices abort as well, and the message shows them as given.
   EXPECT_DEATH_STDOUT( m.at( 0, -1 ), "User attempted to access a component \\(0,-1\\)\\. This is outside Mat4x4" );
   EXPECT_DEATH_STDOUT( std::as_const( m ).at( 2, 4 ), "component \\(2,4\\)" );
}

TEST( Mat4, RotateIdentityMatMatchesRightHandedRotation )
{
   struct Case { Vector axis; float angle; };
   // The axis (s, s, s) with s = 1/sqrt(3) is unit length, as rotateIdentityMat requires.
   const float s = 1.0f / std::sqrt( 3.0f );
   const Case cases[] = {
      { Vector( 0, 0, 1 ), kPi / 2 }, { Vector( 1, 0, 0 ), kPi / 3 }, { Vector( 0, 1, 0 ), -kPi / 4 },
      { Vector( s, s, s ), 2.0f },    { Vector( 0.6f, 0, -0.8f ), kPi }, { Vector( 0, 0, 1 ), 0 },
   };
   for( const auto& c : cases )
   {
      const glm::mat4 ref = glm::rotate( glm::mat4( 1.0f ), c.angle, glm::vec3( c.axis.x, c.axis.y, c.axis.z ) );
      SCOPED_TRACE( testing::Message() << "axis " << c.axis << " angle " << c.angle );
      // Each case is compared element by element with glm::rotate applied to an identity, which
      // also fixes the right-handed sign of the angle.
      expectNear( Mat4::rotateIdentityMat( c.axis, c.angle ), fromGlm( ref ) );
   }
   // About +Z a quarter turn takes X to Y.
   const Mat4 r = Mat4::rotateIdentityMat( Vector( 0, 0, 1 ), kPi / 2 );
   EXPECT_EQ( r * Vector( 1, 0, 0 ), Vector( 0, 1, 0 ) );
   // Turning about Z leaves the Z-axis element at exactly 1.
   EXPECT_EQ( r[10], 1.0f );
   // Squared length within 0.0001 of 1 passes the unit check.
   const Mat4 nearlyUnit = Mat4::rotateIdentityMat( Vector( 0, 0, 1.00004f ), kPi / 2 );
   // 1.00004 squared is about 1.00008, inside the allowance, so no abort occurs.
   EXPECT_NEAR( nearlyUnit[1], 1.0f, 1e-4f );
}

TEST( Mat4DeathTest, NonUnitRotationAxisAborts )
{
   // 1.0001 squared is about 1.0002, outside the 0.0001 allowance, so this aborts; the message
   // prints the axis to five decimals.
   EXPECT_DEATH_STDOUT( Mat4::rotateIdentityMat( Vector( 0, 0, 1.0001f ), 1.0f ),
                        "ERROR:.*Mat4Impl\\.h:[0-9]+: Expected rotation axis must be unit length, but was passed "
                        "\\(0\\.00000, 0\\.00000, 1\\.00010\\) \\(magnitude 1\\.0001\\)\\.\\.\\.\n"
                        "Ensure rotation axis is unit length\\." );
   // rotate applies the same check, and (1, 1, 0) has magnitude sqrt(2).
   EXPECT_DEATH_STDOUT( Mat4().rotate( Vector( 1, 1, 0 ), 0.5f ), "Expected rotation axis must be unit length" );
   // A zero axis aborts in the double instance as well.
   EXPECT_DEATH_STDOUT( Mat4D().rotate( VectorD( 0, 0, 0 ), 0.5 ), "\\(magnitude 0\\)" );
}

TEST( Mat4, ProductAppliesTheRightFactorFirstAndCompoundAssignPremultiplies )
{
   const Mat4 a = sampleA();
   const Mat4 b = sampleB();
   const glm::mat4 ga = glm::make_mat4( a.data() );
   const glm::mat4 gb = glm::make_mat4( b.data() );
   // Products match GLM's ga * gb; the tolerance is looser because the entries reach tens.
   expectNear( a * b, fromGlm( ga * gb ), 1e-4f );

   // (A*B) p = A (B p)
   const Vector p( 0.5f, -2, 3 );
   // A pair of vector and w is multiplied as the homogeneous vector (x, y, z, w) and returns the
   // new xyz together with w'.
   const auto viaProduct = ( a * b ) * std::pair< const Vector&, float >( p, 1.0f );
   const glm::vec4 ref = ga * ( gb * glm::vec4( p.x, p.y, p.z, 1 ) );
   EXPECT_NEAR( viaProduct.first.x, ref.x, 1e-3f );
   EXPECT_NEAR( viaProduct.first.y, ref.y, 1e-3f );
   EXPECT_NEAR( viaProduct.first.z, ref.z, 1e-3f );
   EXPECT_NEAR( viaProduct.second, ref.w, 1e-3f );

   // A *= B makes A = B*A, so calls apply their arguments in order.
   Mat4 c = a;
   // *= returns its left operand so that calls can be chained.
   Mat4& same = ( c *= b );
   EXPECT_EQ( &same, &c );
   expectNear( c, b * a, 0 );
   // a and b do not commute, so this confirms that the order really is reversed.
   EXPECT_NE( c, a * b );

   Mat4 chain;
   const Mat4 scaleM = Mat4::scaleIdentityMat( Vector( 2, 2, 2 ) );
   const Mat4 moveM = Mat4::translateIdentityMat( Vector( 1, 0, 0 ) );
   // The identity times the scale comes first, then the translation premultiplies it, giving move
   // * scale.
   chain *= scaleM;
   chain *= moveM;
   // Scaled first, then moved: (1, 1, 1) goes to (3, 2, 2).
   EXPECT_EQ( ( chain * std::pair( Vector( 1, 1, 1 ), 1.0f ) ).first, Vector( 3, 2, 2 ) );
}

TEST( Mat4, DirectionAndHomogeneousProducts )
{
   Mat4 m = Mat4::rotateIdentityMat( Vector( 0, 0, 1 ), kPi / 2 );
   m.setPosition( Vector( 10, 20, 30 ) );
   m[15] = 2; // not affine, to see w'

   const Vector v( 1, 2, 3 );
   // Only the 3x3 block applies, and the quarter turn takes (1, 2, 3) to (-2, 1, 3).
   EXPECT_EQ( m * v, Vector( -2, 1, 3 ) ) << "directions ignore the position";

   struct Case { float w; Vector xyz; float wOut; };
   // xyz is the turned vector plus w times the position, with the vector itself not scaled by w: w
   // = 2 gives (-2, 1, 3) + (20, 40, 60) = (18, 41, 63). w' is element 15 times w because elements
   // 3, 7 and 11 are zero.
   const Case cases[] = {
      { 1, Vector( 8, 21, 33 ), 2 },
      { 0, Vector( -2, 1, 3 ), 0 },
      { 2, Vector( 18, 41, 63 ), 4 },
   };
   for( const auto& c : cases )
   {
      const auto r = m * std::pair< const Vector&, float >( v, c.w );
      EXPECT_EQ( r.first, c.xyz ) << "w = " << c.w;
      EXPECT_FLOAT_EQ( r.second, c.wOut );
   }
}

TEST( Mat4, RotateTurnsAboutTheParentFrameTranslateAndScaleUseOwnAxes )
{
   const Mat4 placed = Mat4::translateIdentityMat( Vector( 1, 0, 0 ) );
   // rotate premultiplies, so the turn is about the parent origin and the position (1, 0, 0) moves
   // to (0, 1, 0).
   const Mat4 turned = placed.rotate( Vector( 0, 0, 1 ), kPi / 2 );
   EXPECT_EQ( turned.getPosition(), Vector( 0, 1, 0 ) ) << "the position turns too";
   EXPECT_EQ( turned.getX(), Vector( 0, 1, 0 ) );
   EXPECT_EQ( placed.getPosition(), Vector( 1, 0, 0 ) ) << "rotate returns a copy";

   // translate postmultiplies, so the step follows the turned X axis, (0, 1, 0), and takes the
   // position to (0, 2, 0).
   const Mat4 moved = turned.translate( Vector( 1, 0, 0 ) );
   EXPECT_EQ( moved.getPosition(), Vector( 0, 2, 0 ) ) << "moves along its own X axis";
   expectNear( moved, turned * Mat4::translateIdentityMat( Vector( 1, 0, 0 ) ) );

   Mat4 scaledBase = turned;
   // Element 3 sits in the X group, so scale, which postmultiplies, doubles it along with the
   // axis.
   scaledBase[3] = 0.5f; // bottom row takes part in column scaling
   const Mat4 scaled = scaledBase.scale( Vector( 2, 3, 4 ) );
   expectNear( scaled, scaledBase * Mat4::scaleIdentityMat( Vector( 2, 3, 4 ) ) );
   EXPECT_EQ( scaled.getPosition(), turned.getPosition() );
   EXPECT_EQ( scaled.getY(), turned.getY() * 3.0f );
}

TEST( Mat4, SetScaleAndMultScaleTouchOnlyTheDiagonal )
{
   // A rotation about (0.6, 0.8, 0) fills the off-diagonal 3x3 entries, so any change to them
   // would show.
   const Mat4 rotated = Mat4::rotateIdentityMat( Vector( 0.6f, 0.8f, 0 ), 0.7f ).translate( Vector( 1, 2, 3 ) );
   Mat4 set = rotated;
   // setScale overwrites elements 0, 5 and 10 and multScale multiplies them; neither rescales
   // whole axes.
   set.setScale( Vector( 2, 3, 4 ) );
   Mat4 mult = rotated;
   mult.multScale( Vector( 2, 3, 4 ) );
   for( size_t i = 0; i < 16; ++i )
   {
      if( i == 0 || i == 5 || i == 10 )
         continue;
      EXPECT_EQ( set[i], rotated[i] ) << i;
      EXPECT_EQ( mult[i], rotated[i] ) << i;
   }
   EXPECT_EQ( Vector( set[0], set[5], set[10] ), Vector( 2, 3, 4 ) );
   EXPECT_EQ( Vector( mult[0], mult[5], mult[10] ), Vector( rotated[0] * 2, rotated[5] * 3, rotated[10] * 4 ) );
}

TEST( Mat4, TransposesBlocksAndTraces )
{
   const Mat4 a = sampleA();
   const Mat4 t = a.transpose4x4();
   for( size_t r = 0; r < 4; ++r )
      for( size_t c = 0; c < 4; ++c )
         EXPECT_EQ( t[c + r * 4], a[r + c * 4] );
   EXPECT_EQ( t.transpose4x4().m, a.m );

   const Mat4 t3 = a.transposeUpperLeft3x3();
   // Only the 3x3 block is swapped; elements 3, 7, 11 and 12 to 15 stay in place.
   const std::array< float, 16 > expected3{ 2, 3, 1, 0.1f, -1, 4, 0, 0.2f, 0.5f, -2, 5, -0.3f, 7, -8, 9, 1.5f };
   EXPECT_EQ( t3.m, expected3 );
   // For a rotation the 3x3 transpose is the inverse rotation.
   const Mat4 r = Mat4::rotateIdentityMat( Vector( 0, 0.6f, 0.8f ), 1.2f );
   expectNear( r * r.transposeUpperLeft3x3(), Mat4() );

   const Mat4 block = a.getUpperLeft3x3AsMat4();
   // The block is kept and every other element takes its identity value, zero except element 15 at
   // 1.
   EXPECT_EQ( block.m, ( std::array< float, 16 >{ 2, -1, 0.5f, 0, 3, 4, -2, 0, 1, 0, 5, 0, 0, 0, 0, 1 } ) );
   // The trace of the block is 2 + 4 + 5 = 11.
   EXPECT_FLOAT_EQ( a.trace3x3(), 11.0f );
}

TEST( Mat4, ArithmeticIsElementWise )
{
   const Mat4 a = sampleA();
   const Mat4 b = sampleB();
   // Subtraction and scaling by a number act per element, with no matrix product involved.
   const Mat4 diff = a - b;
   const Mat4 twice = a * 2.0f;
   for( size_t i = 0; i < 16; ++i )
   {
      EXPECT_FLOAT_EQ( diff[i], a[i] - b[i] );
      EXPECT_FLOAT_EQ( twice[i], a[i] * 2.0f );
   }
}

TEST( Mat4, EqualityIsInclusiveWithinItsTolerance )
{
   struct Case { size_t index; double delta; bool equalOp; bool isEqualDefault; };
   // == tolerates 0.001 but not 0.002, while isEqual's default tolerance passes 4e-6 but not 2e-5;
   // differences of either sign count alike.
   const Case cases[] = {
      { 0, 0.0, true, true },          { 3, 0.001, true, false },   { 11, -0.001, true, false },
      { 15, 0.002, false, false },     { 7, 0.000004, true, true }, { 9, 0.00002, true, false },
   };
   for( const auto& c : cases )
   {
      Mat4D a;
      Mat4D b;
      b[c.index] += c.delta;
      EXPECT_EQ( a == b, c.equalOp ) << c.delta;
      EXPECT_EQ( a != b, !c.equalOp ) << c.delta;
      EXPECT_EQ( a.isEqual( b ), c.isEqualDefault ) << c.delta;
   }
   // A difference of exactly the tolerance is still equal.
   Mat4D a;
   Mat4D b;
   b[6] = 0.5;
   EXPECT_TRUE( a.isEqual( b, 0.5 ) );
   EXPECT_FALSE( a.isEqual( b, 0.25 ) );
   // The scalar form is inclusive too: |1.0 - 1.5| equals the 0.5 bound.
   EXPECT_TRUE( Mat4D::is_T_Equal( 1.0, 1.5, 0.5 ) );

   // A NaN difference does not by itself make matrices unequal; the validity check reports it.
   Mat4 n;
   n[4] = std::numeric_limits< float >::quiet_NaN();
   EXPECT_TRUE( n == Mat4() );
   EXPECT_TRUE( n.isEqual( Mat4() ) );
   EXPECT_FALSE( n.isValidForEachComponent() );
   Mat4 inf;
   // An infinity in the position also fails the validity check.
   inf[13] = -std::numeric_limits< float >::infinity();
   EXPECT_FALSE( inf.isValidForEachComponent() );
   EXPECT_TRUE( sampleA().isValidForEachComponent() );
}

TEST( Mat4, SkewSymmetricMatrixOfAVectorIsItsCrossProduct )
{
   const Vector v( 1, -2, 3 );
   const Mat4 s = v.toSkewSymmetric3x3();
   // For v = (1, -2, 3), element 1 holds z = 3, element 2 holds -y = 2 and element 6 holds x = 1,
   // and their mirrors hold the negatives.
   EXPECT_EQ( s.m, ( std::array< float, 16 >{ 0, 3, 2, 0, -3, 0, 1, 0, -2, -1, 0, 0, 0, 0, 0, 1 } ) );
   for( const Vector& w : { Vector( 0.5f, 4, -1 ), Vector( 1, 0, 0 ), Vector( 1, -2, 3 ) } )
      EXPECT_EQ( s * w, v.crossProduct( w ) ) << w;
   EXPECT_TRUE( VectorD( 1, -2, 3 ).toSkewSymmetric3x3().isEqual( s.toMatD() ) );
}

TEST( Mat4, PrecisionConversionsRoundTrip )
{
   const Mat4 a = sampleA().rotate( Vector( 0, 0, 1 ), 0.3f );
   const Mat4D d = a.toMatD();
   for( size_t i = 0; i < 16; ++i )
      EXPECT_EQ( d[i], double( a[i] ) );
   // Float to double is exact, so converting back restores every element bit for bit.
   EXPECT_EQ( d.toMatS().m, a.m );

   Mat4T< long double > l;
   l[12] = 1.0L / 3.0L;
   // 1/3 has no exact binary form, so narrowing must round to the nearest float and the nearest
   // double.
   EXPECT_EQ( l.toMatS()[12], 1.0f / 3.0f ) << "nearest float";
   EXPECT_EQ( l.toMatD()[12], 1.0 / 3.0 );
}

// The three instances behave alike in their own precision.
template< typename T >
class Mat4Typed : public ::testing::Test
{
};
using Mat4Types = ::testing::Types< float, double, long double >;
TYPED_TEST_SUITE( Mat4Typed, Mat4Types );

TYPED_TEST( Mat4Typed, PoseCompositionAgreesAcrossPrecisions )
{
   using T = TypeParam;
   using M = Mat4T< T >;
   using V = VectorT< T >;
   // pi/2, converted into each precision.
   const T halfPi = T( 1.5707963267948966 );
   // The rotation premultiplies the translation, so the position (1, 2, 3) becomes (-2, 1, 3);
   // scale postmultiplies and doubles the axes without moving the position.
   const M pose = M::translateIdentityMat( V( 1, 2, 3 ) ).rotate( V( 0, 0, 1 ), halfPi ).scale( V( 2, 2, 2 ) );
   // The position (1, 2, 3) turns to (-2, 1, 3); the axes turn and double.
   EXPECT_TRUE( pose.getPosition().isEqual( V( -2, 1, 3 ), T( 1e-5 ) ) );
   EXPECT_TRUE( pose.getX().isEqual( V( 0, 2, 0 ), T( 1e-5 ) ) );
   const auto p = pose * std::pair< const V&, T >( V( 1, 0, 0 ), T( 1 ) );
   // The point (1, 0, 0) maps to the position plus the doubled X axis: (-2, 1, 3) + (0, 2, 0).
   EXPECT_TRUE( p.first.isEqual( V( -2, 3, 3 ), T( 1e-5 ) ) );
   M compound;
   compound *= M::scaleIdentityMat( V( 2, 2, 2 ) );
   // *= premultiplies, so the compound becomes (turned translation) * scale, the same product as
   // pose.
   compound *= M::translateIdentityMat( V( 1, 2, 3 ) ).rotate( V( 0, 0, 1 ), halfPi );
   EXPECT_TRUE( compound.isEqual( pose, T( 1e-5 ) ) );
}

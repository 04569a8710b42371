/*
 * Exercises the orientation side of the engine's 4x4 matrix templates with GoogleTest:
 * skew-symmetry checks, extraction of angle, axis-angle, Rodrigues vector and quaternion from
 * rotations, reorthogonalisation, roll-pitch-yaw conversion and the rotation between two
 * directions. Most tests build a double-precision rotation with the local helpers, often with a
 * translation added. They then check that the member functions agree with the free Mat4Impl forms
 * and with the float instance. Tests that pass the wrong kind of matrix run in death-test
 * children, which first route their standard output into standard error so the engine's printed
 * message can be matched.
 */
#include "Mat4.h"

#include <cmath>
#include <numbers>
#include <random>
#include <unistd.h>

#include <gtest/gtest.h>

#include "NyraUtil_matrix.h"
#include "Quat.h"

using namespace Nyra;

namespace
{

// Normalises the axis first, so callers may pass any non-zero direction such as (1, -2, 0.5);
// rotateIdentityMat aborts on an axis that is not unit length.
Mat4D rotation( const VectorD& axis, double angle )
{
   return Mat4D::rotateIdentityMat( axis.normalizeMe(), angle );
}

// Builds the cross-product matrix of r in the layout toSkewSymmetric3x3 uses: for r = (1, 2, 3)
// the mirrored pairs (1,4), (2,8) and (6,9) hold (3,-3), (-2,2) and (1,-1); m15 sets element 15.
Mat4D skew( const VectorD& r, double m15 = 1 )
{
   // The default matrix is the identity, so the position column and bottom row are already zero
   // and only the diagonal needs clearing.
   Mat4D m;
   m[0] = m[5] = m[10] = 0;
   m[1] = r.z, m[2] = -r.y, m[4] = -r.z, m[6] = r.x, m[8] = r.y, m[9] = -r.x;
   m[15] = m15;
   return m;
}

// Runs as the left operand of a comma expression inside EXPECT_DEATH, so it executes in the child
// just before the aborting call and the engine's standard-output message reaches the standard
// error the matcher reads.
void stdoutToStderr()
{
   ::dup2( STDERR_FILENO, STDOUT_FILENO );
}

const double kPi = std::numbers::pi;

} // namespace

TEST( Mat4Orientation, SkewSymmetryTest )
{
   Mat4D zero;
   // Filling every element also clears element 15, which skew leaves at 1; the result is the
   // simplest matrix that counts as skew-symmetric.
   zero.m.fill( 0 );
   Mat4D nearlySkew = skew( { 1, 2, 3 } );
   nearlySkew[4] = -2.999995; // within the 1e-5 tolerance of -m[1]
   Mat4D notSkew = skew( { 1, 2, 3 } );
   // Element 9 should be -1 to mirror element 6; the pair now sums to 1e-4, ten times the
   // tolerance.
   notSkew[9] = -0.9999;
   Mat4D diagonal = skew( { 1, 2, 3 } );
   // A diagonal entry of 0.001, far beyond the tolerance, is enough to fail the check.
   diagonal[10] = 0.001;
   Mat4D positioned = skew( { 1, 2, 3 } );
   positioned.setPosition( { 7, 8, 9 } );

   struct Case
   {
      const char* name;
      Mat4D m;
      bool skewSymmetric;
   };
   const Case cases[] = {
      { "zero", zero, true },
      { "identity", Mat4D(), false },
      { "cross-product matrix", VectorD( 1, 2, 3 ).toSkewSymmetric3x3(), true },
      { "position and m15 ignored", positioned, true },
      { "within tolerance", nearlySkew, true },
      { "off by 1e-4", notSkew, false },
      { "diagonal entry", diagonal, false },
      { "rotation", rotation( { 0, 0, 1 }, 0.5 ), false },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      EXPECT_EQ( c.skewSymmetric, c.m.isSkewSymmetric() );
      // The float conversion must reach the same verdict as the double member.
      EXPECT_EQ( c.skewSymmetric, Mat4Impl::isSkewSymmetric( c.m.toMatS() ) );
   }
}

TEST( Mat4Orientation, AngleAndRodriguesVector )
{
   const Mat4D quarterZ = rotation( { 0, 0, 1 }, kPi / 2 );
   EXPECT_NEAR( kPi / 2, quarterZ.getAngleOfRotationAboutAxisOfRotationRads(), 1e-12 );
   // A quarter turn about +Z gives the Rodrigues vector axis times angle, (0, 0, pi/2).
   EXPECT_TRUE( quarterZ.toRodriguesVec_fromRotationMat().isEqual( { 0, 0, kPi / 2 }, 1e-12 ) );
   const Mat4D sk = quarterZ.toSkewSymmetricMat_fromRotationMat();
   // The skew form puts the z component in element 1 and its negative in element 4, the same
   // layout that skew builds.
   EXPECT_NEAR( kPi / 2, sk[1], 1e-12 );
   EXPECT_NEAR( -kPi / 2, sk[4], 1e-12 );
   EXPECT_TRUE( sk.isSkewSymmetric() );

   // Axis times angle for angles below a half turn.
   for( const VectorD axis : { VectorD( 1, 0, 0 ), VectorD( 1, -2, 0.5 ), VectorD( -0.3, 0.3, -3 ) } )
      for( double angle : { 0.01, 1.0, 2.5, 3.1 } )
      {
         // The translation shows that the position column plays no part in the extraction.
         const Mat4D r = rotation( axis, angle ).translate( { 4, 5, 6 } );
         EXPECT_NEAR( angle, r.getAngleOfRotationAboutAxisOfRotationRads(), 1e-7 );
         EXPECT_TRUE( Mat4Impl::toRodriguesVec_fromRotationMat( r ).isEqual( axis.normalizeMe() * angle, 1e-7 ) );
         // The skew-symmetric form reads back as the same rotation.
         EXPECT_TRUE( r.toSkewSymmetricMat_fromRotationMat().toAxisAngle_fromSkewSymmetricMat().isEqual(
            AxisAngleT< double >( axis, angle * RADtoDEGd ), 1e-6 ) );
      }

   // The identity has no rotation, so its Rodrigues vector is exactly zero.
   EXPECT_TRUE( Mat4D().toRodriguesVec_fromRotationMat().isEqual( { 0, 0, 0 }, 0 ) );
   // A half turn has no antisymmetric part.
   const Mat4D halfX = rotation( { 1, 0, 0 }, kPi );
   // The angle is still recovered as pi even though the Rodrigues vector collapses to zero below.
   EXPECT_NEAR( kPi, halfX.getAngleOfRotationAboutAxisOfRotationRads(), 1e-7 );
   EXPECT_TRUE( halfX.toRodriguesVec_fromRotationMat().isEqual( { 0, 0, 0 }, 1e-9 ) );
   // Uniform scale by 2 makes the 3x3 trace 6, larger than any rotation's, and the angle then
   // comes back NaN.
   EXPECT_TRUE( std::isnan( Mat4D().scale( { 2, 2, 2 } ).getAngleOfRotationAboutAxisOfRotationRads() ) );

   // Read back with tolerance 0, so the vector comes out of the off-diagonal entries unchanged.
   EXPECT_TRUE( skew( { 0.5, -1, 2 } ).toRodriguesVec_fromSkewSymmetricMat().isEqual( { 0.5, -1, 2 }, 0 ) );
   // The length of the skew vector is taken as the angle in radians: pi/2 about +Y reads back as
   // 90 degrees about (0, 1, 0).
   const AxisAngleT< double > fromSkew = skew( { 0, kPi / 2, 0 } ).toAxisAngle_fromSkewSymmetricMat();
   EXPECT_TRUE( fromSkew.axis().isEqual( { 0, 1, 0 }, 1e-12 ) );
   EXPECT_NEAR( 90, fromSkew.deg(), 1e-9 );
}

TEST( Mat4Orientation, AxisAngleAndQuaternionOfARotation )
{
   struct Case
   {
      VectorD axis;
      double deg;
   };
   // Covers axes that need normalising, a near half turn at 179.5 degrees and an exact half turn
   // about X.
   const Case cases[] = { { { 0, 0, 1 }, 90 }, { { 1, 1, 1 }, 120 }, { { 2, -1, 0.5 }, 179.5 }, { { 0, -1, 0 }, 30 },
                          { { 1, 0, 0 }, 180 } };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.axis.toString( 2 ) + " " + std::to_string( c.deg ) );
      // AxisAngleT takes degrees while rotation takes radians, hence the DEGtoRADd conversion on
      // the next line.
      const AxisAngleT< double > expected( c.axis, c.deg );
      const Mat4D r = rotation( c.axis, c.deg * DEGtoRADd ).translate( { 1, -2, 3 } );
      EXPECT_TRUE( r.toAxisAngle_fromRotationMat().isEqual( expected, 1e-9 ) ) << r.toAxisAngle_fromRotationMat().toString( 9 );
      // The float path is compared with a float AxisAngle under a looser tolerance of 1e-3.
      EXPECT_TRUE( Mat4Impl::toAxisAngle_fromRotationMat( r.toMatS() ).isEqual( AxisAngle( c.axis.toVecS(), float( c.deg ) ), 1e-3f ) );
      const VectorD axis = Mat4Impl::getAxisOfRotation_fromRotationMat( r );
      // At exactly 180 degrees the sign of the axis is ambiguous, so either direction is accepted.
      EXPECT_TRUE( axis.isEqual( expected.axis(), 1e-9 ) || ( c.deg == 180 && axis.isEqual( -expected.axis(), 1e-9 ) ) );
      EXPECT_TRUE( r.getAxisOfRotation_fromRotationMat().isEqual( axis, 0 ) );
      // Constructing a quaternion from the matrix must match toQuat_fromRotationMat with zero
      // tolerance.
      EXPECT_TRUE( QuatImpl::isEqual( QuatT< double >( r ), r.toQuat_fromRotationMat(), 0.0 ) );
      // The quaternion drops the translation, so its matrix is compared with the upper-left block
      // only.
      EXPECT_TRUE( r.toQuat_fromRotationMat().toRotationMatrix().isEqual( r.getUpperLeft3x3AsMat4(), 1e-12 ) );
   }
}

TEST( Mat4Orientation, WrongKindOfMatrixAborts )
{
   Mat4D zero;
   zero.m.fill( 0 );
   // A zero matrix is skew-symmetric, so the rotation-only conversions abort and their messages
   // point at the skew-symmetric variants.
   EXPECT_DEATH( ( stdoutToStderr(), zero.toQuat_fromRotationMat() ),
                 "^ERROR: .*:[0-9]+ This current Mat4 is \\*not\\* a rotation matrix -- it\nlooks like a skew symmetric, "
                 "perhaps you meant to call toQuat_fromSkewSymmetricMat\\(\\) or try\nreorthogonalizing.*Have fun...\n$" );
   EXPECT_DEATH( ( stdoutToStderr(), zero.toAxisAngle_fromRotationMat() ),
                 "^ERROR: Mat4::toAxisAngle_fromRotationMat_fromRotationMat\\(\\) called on a Skew Symmetric matrix\n"
                 "       Consider calling\n.*Here is the Mat4T:\n0.00000 0.00000 0.00000 0.00000\n.*\n\n$" );
   EXPECT_DEATH( ( stdoutToStderr(), Mat4Impl::getAxisOfRotation_fromRotationMat( zero ) ),
                 "called on a Skew Symmetric matrix" );
   // The reverse mistake: the identity is a rotation but not skew-symmetric.
   EXPECT_DEATH( ( stdoutToStderr(), Mat4Impl::toAxisAngle_fromSkewSymmetricMat( Mat4D() ) ),
                 "^ERROR: Mat4::toAxisAngle_fromSkewSymmetricMat\\(\\) called on a non-Skew Symmetric matrix\n.*"
                 "Mat4::toAxisAngle_fromRotationMat\\(\\) iff this is a DCM / Rotation Mat.\n.*"
                 "Here is the Mat4T:\n1.00000 0.00000 0.00000 0.00000\n" );
   // The float instance aborts too, and ^ and $ pin the message from its first character to its
   // last.
   EXPECT_DEATH( ( stdoutToStderr(), Mat4().toRodriguesVec_fromSkewSymmetricMat() ),
                 "^ERROR: .*:[0-9]+: Called on non-skewsymmetric matrix will produce garbage... Opting to crash here for "
                 "fun...\n$" );
}

TEST( Mat4Orientation, Reorthogonalise )
{
   Mat4D r = rotation( { 1, 2, 3 }, 0.8 );
   r.setPosition( { 4, 5, 6 } );
   // Uniform scale by 1.01 keeps every direction but breaks unit length, which orthogonalize_3x3
   // has to undo.
   const Mat4D scaled = r.scale( { 1.01, 1.01, 1.01 } );
   const Mat4D fixed = scaled.orthogonalize_3x3();
   // The position column must come through exactly as it was.
   EXPECT_TRUE( fixed.getPosition().isEqual( { 4, 5, 6 }, 0 ) );
   // The transpose times the matrix gives the identity block within 1e-12, so the axes are
   // orthonormal.
   EXPECT_TRUE( ( fixed.transposeUpperLeft3x3() * fixed ).getUpperLeft3x3AsMat4().isEqual( Mat4D(), 1e-12 ) );
   EXPECT_TRUE( fixed.isEqual( r, 0.01 ) ) << fixed.toString( 6 );
   // An orthonormal rotation comes back unchanged.
   EXPECT_TRUE( r.orthogonalize_3x3().isEqual( r, 1e-12 ) );

   // A float rotation that drifted through many accumulated products.
   std::mt19937 gen( 7 );
   // Each draw is scaled by 0.01 where it is used, so a perturbed element moves by at most 1e-5
   // per step.
   std::uniform_real_distribution< float > noise( -1e-3f, 1e-3f );
   Mat4 drifted;
   for( int i = 0; i < 2000; ++i )
   {
      // The axis (0.6, 0.8, 0) is already unit length, so it needs no normalising.
      Mat4 step = Mat4::rotateIdentityMat( Vector( 0.6f, 0.8f, 0 ), 0.01f );
      step[1] += noise( gen ) * 0.01f;
      step[6] += noise( gen ) * 0.01f;
      // Premultiplying applies each new step after the accumulated ones; 2000 steps of 0.01 rad
      // add up to about 20 rad of turning plus the accumulated noise.
      drifted = step * drifted;
   }
   const Mat4 clean = Mat4Impl::orthogonalize_3x3( drifted );
   for( const Vector& axis : { clean.getX(), clean.getY(), clean.getZ() } )
      EXPECT_NEAR( 1, axis.magnitude(), 1e-5 );
   EXPECT_NEAR( 0, clean.getX().dotProduct( clean.getY() ), 1e-5 );
   EXPECT_NEAR( 0, clean.getY().dotProduct( clean.getZ() ), 1e-5 );
   // Z must equal X cross Y, so the result is right-handed rather than a reflection.
   EXPECT_TRUE( clean.getZ().isEqual( clean.getX().crossProduct( clean.getY() ), 1e-5f ) );
   // The cleaned X axis stays within 0.05 of the direction of the drifted one.
   EXPECT_TRUE( clean.getX().isEqual( drifted.getX().normalizeMe(), 0.05f ) );
}

TEST( Mat4Orientation, RollPitchYaw )
{
   const Mat4D quarterZ = rotation( { 0, 0, 1 }, kPi / 2 );
   // A counter-clockwise quarter turn about Z reads as -90 in the third component under the
   // clockwise convention and +90 under the other.
   EXPECT_TRUE( quarterZ.getRPY_deg_clockwise().isEqual( { 0, 0, -90 }, 1e-9 ) );
   EXPECT_TRUE( quarterZ.getRPY_deg_counter_clockwise().isEqual( { 0, 0, 90 }, 1e-9 ) );
   EXPECT_TRUE( Mat4Impl::getRPY_deg_counter_clockwise( quarterZ.toMatS() ).isEqual( { 0, 0, 90 }, 1e-5 ) );

   for( const Vector rpy : { Vector( 30, 20, 10 ), Vector( -100, -45, 170 ), Vector( 0, 60, -30 ) } )
   {
      const Mat4 m = Mat4::fromRPY_deg_clockwise( rpy );
      // fromRPY_deg_clockwise builds exactly the display matrix of NyraCoordinateTransforms, with
      // tolerance 0.
      EXPECT_TRUE( m.isEqual( NyraCoordinateTransforms::transformFromRollPitchYawToDisplayMatrix( rpy ), 0 ) );
      EXPECT_TRUE( m.getRPY_deg_clockwise().isEqual( rpy.toVecD(), 1e-3 ) ) << m.getRPY_deg_clockwise().toString( 5 );
      // Long double tightens the round-trip tolerance from 1e-3 to 1e-9; none of the chosen
      // pitches is at plus or minus 90 degrees.
      const Mat4T< long double > l =
         Mat4Impl::fromRPY_deg_clockwise( VectorT< long double >( rpy.x, rpy.y, rpy.z ) );
      EXPECT_TRUE( l.getRPY_deg_clockwise().isEqual( rpy.toVecD(), 1e-9 ) );
   }
}

TEST( Mat4Orientation, RotationBetweenTwoDirections )
{
   struct Case
   {
      Vector source, destination;
      float tol;
   };
   const Case cases[] = {
      { { 1, 0, 0 }, { 0, 1, 0 }, 1e-6f },
      { { 0, 0, 1 }, { 1, 0, 0 }, 1e-6f },
      { Vector( 1, 2, 3 ).normalizeMe(), Vector( -3, 0.5, 1 ).normalizeMe(), 1e-6f },
      { { 1, 0, 0 }, { 1, 0, 0 }, 1e-6f },  // same direction: no rotation
      { { 0, 1, 0 }, { 0, -1, 0 }, 1e-6f }, // opposite directions: a half turn
      // Nearly opposite in float: the arc cosine near -1 costs about 4e-4.
      { Vector( 1, 1, 0 ).normalizeMe(), Vector( -1, -1, 0 ).normalizeMe(), 1e-3f },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.source.toString( 3 ) + " " + c.destination.toString( 3 ) );
      float r[16];
      // determineRotationMatrix fills all 16 floats of r, and the Mat4 constructor reads them in
      // the same storage order.
      determineRotationMatrix( c.source, c.destination, r );
      const Mat4 m( r );
      // A rotation that turns the destination onto the source.
      EXPECT_TRUE( ( m * c.destination ).isEqual( c.source, c.tol ) ) << m.toString( 5 );
      // Unit axes with Z = X cross Y show a proper rotation, and the next checks confirm there is
      // no translation and element 15 stays at 1.
      EXPECT_NEAR( 1, m.getX().magnitude(), 1e-6 );
      EXPECT_NEAR( 1, m.getY().magnitude(), 1e-6 );
      EXPECT_TRUE( m.getZ().isEqual( m.getX().crossProduct( m.getY() ), 1e-6f ) );
      EXPECT_TRUE( m.getPosition().isEqual( { 0, 0, 0 }, 0 ) );
      EXPECT_EQ( 1, m[15] );
   }
   // About source x destination, by minus the angle between them.
   float r[16];
   // With source x and destination y, source cross destination is +Z, so the result is a turn by
   // -pi/2 about Z, which maps y back onto x.
   determineRotationMatrix( Vector( 1, 0, 0 ), Vector( 0, 1, 0 ), r );
   EXPECT_TRUE( Mat4( r ).isEqual( Mat4::rotateIdentityMat( { 0, 0, 1 }, -PI / 2 ), 1e-6f ) );
}

/*
 * These tests cover the base Camera through PlainCamera in a 1280x720 windowless context. They
 * check the default frustum, the projection and view matrices, field-of-view conversion through
 * the aspect, the inverse matrices, the optional additional view transform, rays through
 * near-plane pixels, text dumps, viewport data, array getters and the cursor-motion helper
 * templates. Expected matrices are mostly built with the same library helpers and compared within
 * a tolerance. Several tests pin down a call order: the perspective matrix is built from the
 * frustum, so updateFrustumNormals must run before updateProjectionMatrix, and
 * updateAllMatriciesAndFrustumInfo does both in that order.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <sstream>

#include "Camera.h"
#include "CameraTestUtil.h"
#include "Model.h"
#include "NyraUtil_matrix.h"

using namespace Nyra;
using NyraTest::nearVec;
using NyraTest::PlainCamera;

namespace
{

class CameraBase : public ::testing::Test
{
protected:
   void SetUp() override { NyraTest::startWindowless( 1280, 720 ); }
};

/// The point p through the 4x4 matrix m with w = 1, divided by the resulting w.
template< typename T >
VectorT< T > project( const Mat4T< T >& m, const VectorT< T >& p )
{
   T in[4] = { p.x, p.y, p.z, 1 };
   T out[4];
   multiply4x4MatrixBy4x1Vector( m.getPtr(), in, out );
   // Used to carry a point to normalized device coordinates and back through an inverse.
   return VectorT< T >( out[0] / out[3], out[1] / out[3], out[2] / out[3] );
}

} // namespace

// ---- Construction and projection ----------------------------------------------------

TEST_F( CameraBase, NewCameraIn1280x720 )
{
   PlainCamera cam;
   EXPECT_FLOAT_EQ( cam.getCameraAspectRatioWidthToHeight(), 1280.0f / 720.0f );
   EXPECT_FLOAT_EQ( cam.getCameraVerticalFOVDeg(), 65.0f );
   // Horizontal FOV = 2 atan(tan(vertical/2) x aspect), with half of the default 65 degrees and
   // aspect 1280/720.
   const double expectedH = 2 * std::atan( std::tan( 32.5 * M_PI / 180 ) * 1280.0 / 720.0 ) * 180 / M_PI;
   EXPECT_NEAR( cam.getCameraHorizontalFOVDeg(), expectedH, 1e-3 );
   EXPECT_NEAR( cam.getCameraHorizontalFOVDeg(), 97.11, 0.01 );
   EXPECT_FLOAT_EQ( cam.getCameraNearClippingPlaneDistance(), 0.1f );
   EXPECT_FLOAT_EQ( cam.getCameraFarClippingPlaneDistance(), 1000.0f );
   EXPECT_EQ( cam.getCameraProjectionType(), Camera::pmptPERSPECTIVE );
   EXPECT_EQ( &cam.getCameraProjectionMatrix(), &cam.getCameraPerspectiveProjectionMatrix() );
   EXPECT_EQ( cam.getCameraViewport().getWidth(), 1280u );
   EXPECT_EQ( cam.getCameraViewport().getHeight(), 720u );

   // The view looks along +X with +Z up from the origin: +X goes to -Z in eye
   // space, +Z to +Y, and +Y (left) to -X.
   const Mat4& v = cam.getCameraViewMatrix();
   EXPECT_TRUE( nearVec( v * Vector( 1, 0, 0 ), Vector( 0, 0, -1 ) ) );
   EXPECT_TRUE( nearVec( v * Vector( 0, 0, 1 ), Vector( 0, 1, 0 ) ) );
   EXPECT_TRUE( nearVec( v * Vector( 0, 1, 0 ), Vector( -1, 0, 0 ) ) );
   EXPECT_TRUE( nearVec( v.getPosition(), Vector( 0, 0, 0 ) ) );
   // The perspective matrix is already built from the frustum.
   EXPECT_FLOAT_EQ( cam.getCameraPerspectiveProjectionMatrix()[11], -1.0f );
   EXPECT_FLOAT_EQ( cam.getCameraPerspectiveProjectionMatrix()[15], 0.0f );
   // The orthographic matrix is the 0..1 box until the first orthographic update.
   Mat4 box;
   // Rebuilds the 0..1 box with depth -1..1 that a new camera is expected to hold.
   nyraGluOrtho2DNoGLStateModification( 0, 1, 0, 1, -1, 1, box.getPtr() );
   EXPECT_TRUE( cam.getCameraOrthographicProjectionMatrix().isEqual( box ) );
}

TEST_F( CameraBase, PerspectiveOfFov90AtAspect1 )
{
   PlainCamera cam;
   cam.setCameraVerticalFOV( 90 );
   cam.setCameraAspectRatioWidthToHeight( 1 );
   cam.updateAllMatriciesAndFrustumInfo();
   const Mat4& p = cam.getCameraProjectionMatrix();
   // At 90 degrees and aspect 1 both focal terms are 1. With near 0.1 and far 1000, element 10 is
   // -(f+n)/(f-n) and element 14 is -2fn/(f-n) = -200/999.9.
   const float expected[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1000.1f / 999.9f, -1, 0, 0, -200.0f / 999.9f, 0 };
   for( int i = 0; i < 16; ++i )
      EXPECT_NEAR( p[i], expected[i], 1e-5f ) << "element " << i;
}

TEST_F( CameraBase, PerspectiveFollowsTheFrustumNotTheMembers )
{
   PlainCamera cam;
   const Mat4 before = cam.getCameraPerspectiveProjectionMatrix();
   cam.setCameraVerticalFOV( 30 );
   // Changing the FOV and rebuilding only the projection keeps the old matrix, because the frustum
   // was not rebuilt.
   cam.updateProjectionMatrix();
   EXPECT_EQ( cam.getCameraPerspectiveProjectionMatrix().m, before.m ) << "frustum not rebuilt yet";
   cam.updateFrustumNormals();
   cam.updateProjectionMatrix();
   // Element 5 becomes 1/tan(15 degrees), half of the new 30-degree FOV.
   EXPECT_NEAR( cam.getCameraPerspectiveProjectionMatrix()[5], 1 / std::tan( 15 * M_PI / 180 ), 1e-4 );

   // updateAllMatriciesAndFrustumInfo rebuilds the frustum before the projection.
   cam.setCameraVerticalFOV( 60 );
   cam.updateAllMatriciesAndFrustumInfo();
   EXPECT_NEAR( cam.getCameraPerspectiveProjectionMatrix()[5], 1 / std::tan( 30 * M_PI / 180 ), 1e-4 );
}

TEST_F( CameraBase, ReversedDepthPerspective )
{
   PlainCamera cam;
   cam.setCameraVerticalFOV( 90 );
   cam.setCameraAspectRatioWidthToHeight( 2 );
   cam.setCameraNearClippingPlaneDistance( 1 );
   cam.setCameraFarClippingPlaneDistance( 101 );
   // Reversed depth with near 1 and far 101: element 0 is 1/(2 x tan 45) = 0.5, element 10 is
   // n/(f-n) = 0.01, and element 14 is fn/(f-n) = 1.01.
   cam.updateProjectionMatrixUsingPerspectiveProjection_ReversedZHighPrecDepth();
   const Mat4& p = cam.getCameraPerspectiveProjectionMatrix();
   EXPECT_NEAR( p[0], 0.5f, 1e-5f );
   EXPECT_NEAR( p[5], 1.0f, 1e-5f );
   EXPECT_NEAR( p[10], 0.01f, 1e-6f );
   EXPECT_FLOAT_EQ( p[11], -1 );
   EXPECT_NEAR( p[14], 1.01f, 1e-5f );
   EXPECT_FLOAT_EQ( p[15], 0 );
}

TEST_F( CameraBase, OrthographicProjectionAndLengths )
{
   PlainCamera cam;
   cam.setCameraProjectionType( Camera::pmptORTHOGRAPHIC );
   EXPECT_EQ( &cam.getCameraProjectionMatrix(), &cam.getCameraOrthographicProjectionMatrix() );
   // The default orthographic box is -10..10 on both axes with the camera's near 0.1 and far 1000.
   cam.updateProjectionMatrix();
   Mat4 expected;
   nyraGluOrtho2DNoGLStateModification( -10, 10, -10, 10, 0.1f, 1000, expected.getPtr() );
   EXPECT_TRUE( cam.getCameraProjectionMatrix().isEqual( expected ) );

   cam.setCameraOrthographicSymmetricFrustumLengths( 40, 20 );
   // The lengths read back as (far - near, width, height): 1000 - 0.1 = 999.9, then the 40 by 20
   // just set.
   EXPECT_TRUE( nearVec( cam.getCameraOrthographicSymmetricFrustumLengths(), Vector( 999.9f, 40, 20 ) ) );
   cam.setCameraOrthographicFrustumLengths( -1, 3, -2, 6, 5, 15 );
   // From the bounds -1..3, -2..6 and 5..15 the lengths are (10, 4, 8), and near and far become 5
   // and 15.
   EXPECT_TRUE( nearVec( cam.getCameraOrthographicSymmetricFrustumLengths(), Vector( 10, 4, 8 ) ) );
   EXPECT_FLOAT_EQ( cam.getCameraNearClippingPlaneDistance(), 5 );
   EXPECT_FLOAT_EQ( cam.getCameraFarClippingPlaneDistance(), 15 );

   // An unknown type is stored, warns on update, and the perspective is updated.
   const Mat4* current = &cam.getCameraProjectionMatrix();
   // An out-of-range type still returns the same projection matrix reference as before.
   cam.setCameraProjectionType( static_cast< Camera::PROJ_MATRIX_PROJ_TYPE >( 7 ) );
   EXPECT_EQ( &cam.getCameraProjectionMatrix(), current );
   testing::internal::CaptureStdout();
   cam.updateProjectionMatrix();
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_NE( out.find( "WARNING: Nyra::Camera::updateProjectionMatrix()... this->camProjectionType\n"
                        "   is set to an invalid value of Camera::PROJ_MATRIX_PROJ_TYPE::  ERROR type not found for \x07" ),
              std::string::npos )
      << out;
   EXPECT_NE( out.find( "   valid values are Camera::PROJ_MATRIX_PROJ_TYPE::pmptPERSPECTIVE or "
                        "Camera::PROJ_MATRIX_PROJ_TYPE::pmptORTHOGRAPHIC, updating using "
                        "Nyra::Camera::updateProjectionMatrixUsingPerspectiveProjection()...\n" ),
              std::string::npos );
}

// ---- Field of view --------------------------------------------------------------------

namespace
{

// Aspect, horizontal FOV and matching vertical FOV, in degrees.
struct FovCase
{
   float aspect;
   float hFov;
   float vFov;
};

void PrintTo( const FovCase& c, std::ostream* os )
{
   *os << "aspect " << c.aspect << " h " << c.hFov << " v " << c.vFov;
}

class CameraFov : public CameraBase, public ::testing::WithParamInterface< FovCase >
{
};

} // namespace

// For example, at aspect 2 a horizontal FOV of 90 gives vertical 2 atan(tan 45 / 2) = 2 atan 0.5 =
// 53.13.
INSTANTIATE_TEST_SUITE_P( Cases, CameraFov,
                          ::testing::Values( FovCase{ 1, 90, 90 }, FovCase{ 16.0f / 9.0f, 97.11433f, 65 },
                                             FovCase{ 2, 90, 53.1301f }, FovCase{ 0.5f, 30, 56.37357f } ) );

TEST_P( CameraFov, HorizontalAndVerticalConvertThroughTheAspect )
{
   const FovCase& c = GetParam();
   PlainCamera cam;
   cam.setCameraAspectRatioWidthToHeight( c.aspect );
   cam.setCameraHorizontalFOV( c.hFov );
   // Setting the horizontal FOV derives the vertical one, and setting that vertical FOV back must
   // return the same horizontal FOV.
   EXPECT_NEAR( cam.getCameraVerticalFOVDeg(), c.vFov, 2e-3 );
   EXPECT_NEAR( cam.getCameraHorizontalFOVDeg(), c.hFov, 2e-3 );
   cam.setCameraVerticalFOV( c.vFov );
   EXPECT_NEAR( cam.getCameraHorizontalFOVDeg(), c.hFov, 2e-3 );
}

// ---- Inverses ------------------------------------------------------------------------------

namespace
{

struct PoseCase
{
   Vector position;
   Vector lookAt;
   float vFov;
   float aspect;
};

void PrintTo( const PoseCase& c, std::ostream* os )
{
   *os << "at " << c.position << " looking at " << c.lookAt;
}

class CameraInverse : public CameraBase, public ::testing::WithParamInterface< PoseCase >
{
};

} // namespace

// The poses vary position, look-at point, FOV and aspect so the inverses are checked away from the
// default pose.
INSTANTIATE_TEST_SUITE_P( Cases, CameraInverse,
                          ::testing::Values( PoseCase{ Vector( 0, 0, 0 ), Vector( 1, 0, 0 ), 65, 16.0f / 9.0f },
                                             PoseCase{ Vector( 3, -2, 5 ), Vector( 10, 4, 1 ), 45, 1.0f },
                                             PoseCase{ Vector( -50, 20, 8 ), Vector( 0, 0, 0 ), 90, 0.75f },
                                             PoseCase{ Vector( 1, 1, 1 ), Vector( 1, 5, 1.5f ), 30, 2.5f } ) );

TEST_P( CameraInverse, ProjectionViewTimesItsInverseIsTheIdentity )
{
   const PoseCase& c = GetParam();
   PlainCamera cam;
   cam.setCameraVerticalFOV( c.vFov );
   cam.setCameraAspectRatioWidthToHeight( c.aspect );
   cam.setPosition( c.position );
   cam.setCameraLookAtPoint( c.lookAt );
   cam.updateAllMatriciesAndFrustumInfo();

   // The product is built here to check the camera's combined inverse, in float and then in
   // double.
   const Mat4 pv = cam.getCameraProjectionMatrix() * cam.getCameraViewMatrix();
   EXPECT_TRUE( ( pv * cam.getCameraProjectionViewMatrixInverse< float >() ).isEqual( Mat4(), 2e-3f ) );
   EXPECT_TRUE( ( cam.getCameraProjectionMatrix() * cam.getCameraProjectionMatrixInverse< float >() )
                   .isEqual( Mat4(), 1e-3f ) );
   EXPECT_TRUE( ( cam.getCameraViewMatrix() * cam.getCameraViewMatrixInverse< float >() ).isEqual( Mat4(), 1e-4f ) );

   const Mat4D pvD = cam.getCameraProjectionMatrixD() * cam.getCameraViewMatrixD();
   EXPECT_TRUE( ( pvD * cam.getCameraProjectionViewMatrixInverse< double >() ).isEqual( Mat4D(), 2e-3 ) );
   double arr[16];
   // The array overload must fill exactly what the double template returns.
   cam.getCameraProjectionViewMatrixInverse( arr );
   for( int i = 0; i < 16; ++i )
      EXPECT_DOUBLE_EQ( arr[i], cam.getCameraProjectionViewMatrixInverse< double >()[i] );

   // A point in front of the camera goes to NDC and back.
   const Vector p = c.position + ( c.lookAt - c.position ).normalizeMe() * 7.0f;
   const Vector ndc = project( pv, p );
   EXPECT_TRUE( nearVec( project( cam.getCameraProjectionViewMatrixInverse< float >(), ndc ), p, 5e-3f ) );
}

TEST_F( CameraBase, OrthographicCameraInvertsItsPerspective )
{
   PlainCamera persp;
   PlainCamera ortho;
   ortho.setCameraProjectionType( Camera::pmptORTHOGRAPHIC );
   ortho.updateProjectionMatrix();
   // Both cameras return the same projection inverse, and it undoes the perspective matrix even
   // though ortho's current projection is orthographic.
   EXPECT_EQ( persp.getCameraProjectionMatrixInverse< float >().m, ortho.getCameraProjectionMatrixInverse< float >().m );
   EXPECT_TRUE( ( persp.getCameraPerspectiveProjectionMatrix() * ortho.getCameraProjectionMatrixInverse< float >() )
                   .isEqual( Mat4(), 1e-3f ) );
}

// ---- View with the additional transform ---------------------------------------------------

namespace
{

struct AdditionalCase
{
   const char* name;
   Mat4 additional;
   // The camera frame is X ahead, Y left, Z up; look and up are the expected world directions.
   Vector eye;   ///< for a camera at (1, 2, 3) looking along +Y (up +Z)
   Vector look;
   Vector up;
};

void PrintTo( const AdditionalCase& c, std::ostream* os )
{
   *os << c.name;
}

class CameraAdditional : public CameraBase, public ::testing::WithParamInterface< AdditionalCase >
{
};

} // namespace

INSTANTIATE_TEST_SUITE_P(
   Cases, CameraAdditional,
   ::testing::Values(
      AdditionalCase{ "identity", Mat4(), Vector( 1, 2, 3 ), Vector( 0, 1, 0 ), Vector( 0, 0, 1 ) },
      // 2 ahead and 1 up in the camera frame: ahead is +Y in the world.
      AdditionalCase{ "offset", Mat4::translateIdentityMat( Vector( 2, 0, 1 ) ), Vector( 1, 4, 4 ), Vector( 0, 1, 0 ),
                      Vector( 0, 0, 1 ) },
      // A quarter turn about the camera's Z: looks left of the camera (-X in the world).
      AdditionalCase{ "yaw", Mat4::rotateIdentityMat( Vector( 0, 0, 1 ), float( M_PI / 2 ) ), Vector( 1, 2, 3 ),
                      Vector( -1, 0, 0 ), Vector( 0, 0, 1 ) },
      // A quarter turn about the camera's Y: looks down, up becomes the old look.
      AdditionalCase{ "pitch", Mat4::rotateIdentityMat( Vector( 0, 1, 0 ), float( M_PI / 2 ) ), Vector( 1, 2, 3 ),
                      Vector( 0, 0, -1 ), Vector( 0, 1, 0 ) } ),
   []( const auto& info ) { return std::string( info.param.name ); } );

TEST_P( CameraAdditional, OffsetsAndTurnsTheViewInTheCameraFrame )
{
   const AdditionalCase& c = GetParam();
   PlainCamera cam;
   cam.setPosition( Vector( 1, 2, 3 ) );
   cam.setCameraLookDirection( Vector( 0, 1, 0 ) );
   // With the flag on, the extra matrix is applied in the camera's own frame before the view is
   // built. That is why the offset (2,0,1) moves the eye 2 along world +Y and 1 up.
   cam.setCameraViewMatrixAdditionalRotationWithTranslationTransformMat( true, c.additional.getPtr() );
   cam.updateViewMatrix();
   Mat4 expected;
   nyraComputeViewMatrix( c.eye, c.eye + c.look, c.up, expected.getPtr() );
   EXPECT_TRUE( cam.getCameraViewMatrix().isEqual( expected, 1e-5f ) ) << cam.getCameraViewMatrix() << expected;

   // The flag off: the plain look-at view again.
   cam.setCameraViewMatrixAdditionalRotationWithTranslationTransformMat( false, c.additional.getPtr() );
   cam.updateViewMatrix();
   nyraComputeViewMatrix( Vector( 1, 2, 3 ), Vector( 1, 3, 3 ), Vector( 0, 0, 1 ), expected.getPtr() );
   EXPECT_TRUE( cam.getCameraViewMatrix().isEqual( expected, 1e-5f ) );
}

// ---- Near-plane pixel directions ----------------------------------------------------------

namespace
{

struct PixelCase
{
   // Pixel coordinates with (0,0) at the top-left, since that pixel gives up and left both
   // positive.
   unsigned int x, y;
   int leftSign; ///< sign of the camera-frame Y (left) component
   int upSign;   ///< sign of the camera-frame Z (up) component
};

void PrintTo( const PixelCase& c, std::ostream* os )
{
   *os << "pixel (" << c.x << ", " << c.y << ")";
}

class CameraPixel : public CameraBase, public ::testing::WithParamInterface< PixelCase >
{
};

} // namespace

INSTANTIATE_TEST_SUITE_P( Cases, CameraPixel,
                          ::testing::Values( PixelCase{ 640, 360, 0, 0 }, PixelCase{ 0, 0, 1, 1 },
                                             PixelCase{ 1279, 719, -1, -1 }, PixelCase{ 0, 360, 1, 0 },
                                             PixelCase{ 640, 0, 0, 1 } ) );

TEST_P( CameraPixel, DirectionThroughANearPlanePixel )
{
   const PixelCase& c = GetParam();
   PlainCamera cam;
   cam.setPosition( Vector( 5, 5, 5 ) );
   cam.setCameraLookDirection( Vector( 0, 1, 0 ) ); // left is -X, up +Z
   // The direction is a unit vector from the camera through the pixel on the near plane.
   const Vector d = cam.getVectorFromCamToNearPlanePixel( c.x, c.y );
   EXPECT_NEAR( d.magnitude(), 1.0f, 1e-5f );
   // Brought into the camera frame, where X is ahead, so every pixel must have a positive X.
   const Vector local = cam.getModel()->transformVecThroughInverseOfCurrentDisplayMatrix( d );
   EXPECT_GT( local.x, 0.0f );
   auto sign = []( float v ) { return std::fabs( v ) < 1e-6f ? 0 : ( v > 0 ? 1 : -1 ); };
   EXPECT_EQ( sign( local.y ), c.leftSign ) << local;
   EXPECT_EQ( sign( local.z ), c.upSign ) << local;
   if( c.leftSign == 0 && c.upSign == 0 )
   {
      EXPECT_TRUE( nearVec( d, cam.getLookDirection() ) );
   }
   if( c.x == 0 && c.y == 0 )
   {
      // The corner pixel sits at the corner of the near plane.
      const float hh = std::tan( 32.5f * float( M_PI ) / 180 );
      EXPECT_NEAR( local.z / local.x, hh, 1e-3f );
      EXPECT_NEAR( local.y / local.x, hh * 1280.0f / 720.0f, 1e-3f );
   }
}

// ---- Text forms, viewport, matrices as arrays -------------------------------------------

TEST_F( CameraBase, TextDumpShowsTheCurrentProjectionTwice )
{
   // For both projection types the dump must contain the current projection and both stored
   // matrices. The current block must equal whichever of the two is selected, so it appears twice.
   for( auto type : { Camera::pmptPERSPECTIVE, Camera::pmptORTHOGRAPHIC } )
   {
      PlainCamera cam;
      cam.setCameraProjectionType( type );
      cam.updateAllMatriciesAndFrustumInfo();
      const std::string s = cam.toString();
      std::ostringstream cur, persp, ortho;
      cur << "Proj Matrix:\n" << cam.getCameraProjectionMatrix() << "\n";
      persp << "Current Perspective Projection Matrix:\n" << cam.getCameraPerspectiveProjectionMatrix() << "\n";
      ortho << "Current Orthographic Projection Matrix:\n" << cam.getCameraOrthographicProjectionMatrix() << "\n";
      EXPECT_NE( s.find( cur.str() ), std::string::npos );
      EXPECT_NE( s.find( persp.str() ), std::string::npos );
      EXPECT_NE( s.find( ortho.str() ), std::string::npos );
      const std::string block = cur.str().substr( std::string( "Proj Matrix:\n" ).size() );
      EXPECT_NE( ( type == Camera::pmptPERSPECTIVE ? persp : ortho ).str().find( block ), std::string::npos );
      // The dump must open with the FOV and aspect line, and later list the defaults: velocity
      // 0.35, mouse divider 285 and zoom factor 0.7.
      EXPECT_EQ( s.rfind( "Camera Info:\n   Vertical FOV Deg: 65 Aspect Ratio WidthToHeight: 1.77778\n", 0 ), 0u );
      EXPECT_NE( s.find( "   Camera Velocity: 0.35\n" ), std::string::npos );
      EXPECT_NE( s.find( "   Mouse sensitivity divider: 285 Joint Zoom Factor: 0.7\n" ), std::string::npos );
      EXPECT_NE( s.find( "Viewport Info:\nCameraViewport Info: Lower Left pixel is ( 0, 0 ). Width x Height is "
                         "1280 x 720...\n\n" ),
                 std::string::npos );
      EXPECT_NE( s.find( " Normal Dir(" ), std::string::npos );
      EXPECT_NE( s.find( "Frustum Info: " ), std::string::npos );
   }
}

TEST_F( CameraBase, ViewportValues )
{
   PlainCamera cam;
   CameraViewport vp;
   vp.setX( 10 );
   vp.setY( -4 );
   vp.setSize( 300, 200 );
   // A negative Y offset is stored as given.
   cam.setCameraViewport( vp );
   int gl[4];
   // The GL array order is x, y, width, height.
   cam.getCameraViewport().getGLViewportDataIntoArrayForGL( gl );
   EXPECT_EQ( gl[0], 10 );
   EXPECT_EQ( gl[1], -4 );
   EXPECT_EQ( gl[2], 300 );
   EXPECT_EQ( gl[3], 200 );
   EXPECT_EQ( cam.getCameraViewportCopy().toString(),
              "CameraViewport Info: Lower Left pixel is ( 10, -4 ). Width x Height is 300 x 200...\n" );
   // getCameraViewport returns the camera's own viewport, so setting its width changes the camera;
   // getCameraViewportCopy gives a detached copy.
   cam.getCameraViewport().setWidth( 7 );
   EXPECT_EQ( cam.getCameraViewport().getWidth(), 7u );
}

TEST_F( CameraBase, MatricesAsArraysInBothPrecisions )
{
   PlainCamera cam;
   cam.setPosition( Vector( 1, 2, 3 ) );
   cam.updateAllMatriciesAndFrustumInfo();
   double p[16], v[16];
   float pf[16];
   // Each array getter copies the matrix element by element, and the float and double forms must
   // agree exactly with the stored values.
   cam.getCameraProjectionMatrix( p );
   cam.getCameraViewMatrix( v );
   cam.getCameraProjectionMatrix( pf );
   for( int i = 0; i < 16; ++i )
   {
      EXPECT_EQ( p[i], static_cast< double >( cam.getCameraProjectionMatrix()[i] ) );
      EXPECT_EQ( v[i], static_cast< double >( cam.getCameraViewMatrix()[i] ) );
      EXPECT_EQ( pf[i], cam.getCameraProjectionMatrix()[i] );
      EXPECT_EQ( cam.getCameraViewMatrixD()[i], v[i] );
   }
   const float raw[16] = { 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1 };
   // Raw float arrays replace the stored matrices directly; the uniform scale of 2 shows up in
   // elements 0 and 5.
   cam.setCameraProjectionMatrix( raw );
   cam.setCameraViewMatrix( raw );
   EXPECT_EQ( cam.getCameraProjectionMatrix()[0], 2 );
   EXPECT_EQ( cam.getCameraViewMatrix()[5], 2 );
}

// ---- Cursor-motion helpers ------------------------------------------------------------------

TEST( CameraCursorHelpers, PixelDeltasToTurnsAndShifts )
{
   // The conversion is linear and keeps the sign: at divisor 285, 228 pixels give one radian and
   // -114 give -0.5.
   EXPECT_FLOAT_EQ( pixel_delta_to_radian< float >( 228, 285.0f ), 1.0f );
   EXPECT_DOUBLE_EQ( pixel_delta_to_radian< double >( -114, 285.0 ), -0.5 );
   // Zero deltas must give the identity rotation and a zero shift.
   EXPECT_TRUE( rotation_from_cursor_motion_delta_about_zy< float >( 0, 0 ).isEqual( Mat4() ) );
   EXPECT_TRUE( rotation_from_cursor_motion_delta_about_x< double >( 0 ).isEqual( Mat4D() ) );
   EXPECT_TRUE( nearVec( translation_from_cursor_motion< float >( 0, 0 ), Vector( 0, 0, 0 ) ) );

   // 228 pixels is one radian.
   const Mat4 zy = rotation_from_cursor_motion_delta_about_zy< float >( 228, 0 );
   // An x delta turns about Z, taking +X one radian toward +Y.
   EXPECT_TRUE( nearVec( zy * Vector( 1, 0, 0 ), Vector( std::cos( 1.0f ), std::sin( 1.0f ), 0 ) ) );
   const Mat4 zyBoth = rotation_from_cursor_motion_delta_about_zy< float >( 228, 228 );
   // With both deltas the result is the Z rotation followed by a Y rotation of the same one
   // radian.
   const Mat4 expected = Mat4::rotateIdentityMat( Vector( 0, 0, 1 ), 1.0f ).rotate( Vector( 0, 1, 0 ), 1.0f );
   EXPECT_TRUE( zyBoth.isEqual( expected ) );
   const Mat4D x = rotation_from_cursor_motion_delta_about_x< double >( 228 );
   // The single delta turns about X, taking +Y one radian toward +Z.
   const VectorD xr = x * VectorD( 0, 1, 0 );
   EXPECT_NEAR( xr.y, std::cos( 1.0 ), 1e-9 );
   EXPECT_NEAR( xr.z, std::sin( 1.0 ), 1e-9 );
   // Each axis of the shift is that axis's radian value times the same constant factor, and the z
   // component stays 0.
   EXPECT_TRUE( nearVec( translation_from_cursor_motion< float >( 228, -114 ),
                         Vector( 57.29578f * 1.5f, -0.5f * 57.29578f * 1.5f, 0 ), 1e-3f ) );
}

// World, screen, clip, eye and tangent space transforms through a camera.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <vector>

#include "CameraTestUtil.h"
#include "Model.h"
#include "NyraCoordinateTransforms.h"
#include "NyraUtil_matrix.h"

using namespace Nyra;
using CT = NyraCoordinateTransforms;

namespace
{

// A perspective camera at (2, -3, 1) looking at (12, 4, 2) in a 1280 x 720 window.
class SpacesFixture : public ::testing::Test
{
protected:
   // The windowless context of 1280 x 720 is started before the camera is made. The matrices are
   // rebuilt after the position and look point are set, so every test starts with the view and
   // projection of this pose.
   void SetUp() override
   {
      NyraTest::startWindowless( 1280, 720 );
      cam = std::make_unique< NyraTest::PlainCamera >();
      cam->setPosition( Vector( 2, -3, 1 ) );
      cam->setCameraLookAtPoint( Vector( 12, 4, 2 ) );
      cam->updateAllMatriciesAndFrustumInfo();
   }
   /// Points in front of the camera at several depths and offsets.
   std::vector< Vector > pointsInFront() const
   {
      // Builds 12 points: four depths d, each with three side offsets s. Each point moves d along
      // the look direction, s·d along the model's relative Y axis and -s·d/2 along the normal
      // direction. For d = 20 and s = 0.25, that is 20 ahead, 5 sideways and 2.5 against the
      // normal.
      std::vector< Vector > pts;
      const Vector look = cam->getLookDirection();
      const Vector left = cam->getModel()->getRelYDir();
      const Vector up = cam->getNormalDirection();
      for( float d : { 0.5f, 3.0f, 20.0f, 400.0f } )
         for( float s : { -0.3f, 0.0f, 0.25f } )
            pts.push_back( cam->getPosition() + look * d + left * ( s * d ) + up * ( -s * d * 0.5f ) );
      return pts;
   }
   // SetUp remakes the camera for each test, so viewport edits in one test do not reach another.
   std::unique_ptr< NyraTest::PlainCamera > cam;
};

template< typename T >
bool nearT( const VectorT< T >& a, const VectorT< T >& b, T relTol )
{
   // The tolerance scales with the expected point's length, but never drops below an absolute
   // relTol. With relTol 2e-3 and a point 400 away, up to 0.8 of error is allowed; within unit
   // length, 2e-3 is.
   const T scale = std::max( T( 1 ), b.magnitude() );
   return ( a - b ).magnitude() <= relTol * scale;
}

template< typename T >
std::vector< VectorT< T > > as( const std::vector< Vector >& v )
{
   // Converts each point component by component into the wanted precision.
   std::vector< VectorT< T > > out;
   for( const Vector& p : v )
      out.emplace_back( p.x, p.y, p.z );
   return out;
}

} // namespace

TEST_F( SpacesFixture, WorldToScreenAndBackInBothPrecisions )
{
   const std::vector< Vector > world = pointsInFront();
   {
      std::vector< Vector > screen, back;
      std::vector< float > w;
      // nullptr asks for no clip-space list. w receives one value per point, which is handed back
      // to the inverse transform below.
      CT::transformFromWorldSpaceToScreenSpace< float >( cam.get(), world, screen, w, nullptr );
      ASSERT_EQ( screen.size(), world.size() );
      ASSERT_EQ( w.size(), world.size() );
      // The inverse reads the same camera, so a round trip must return each world point within the
      // relative tolerance.
      CT::transformFromScreenSpaceToWorldSpace< float >( cam.get(), screen, back, w );
      ASSERT_EQ( back.size(), world.size() );
      for( size_t i = 0; i < world.size(); ++i )
         EXPECT_TRUE( nearT( back[i], world[i], 2e-3f ) ) << i << ": " << back[i] << " vs " << world[i];
   }
   {
      const auto worldD = as< double >( world );
      std::vector< VectorD > screen, back;
      std::vector< double > w;
      CT::transformFromWorldSpaceToScreenSpace< double >( cam.get(), worldD, screen, w, nullptr );
      CT::transformFromScreenSpaceToWorldSpace< double >( cam.get(), screen, back, {} ); // scalars not needed
      for( size_t i = 0; i < world.size(); ++i )
         EXPECT_TRUE( nearT( back[i], worldD[i], 2e-3 ) ) << i; // the camera keeps single-precision matrices
   }
}

TEST_F( SpacesFixture, LookPointProjectsToTheViewportCentreAndDepthToNearFar )
{
   // Points straight along the look direction, at the near plane, at 1, at 250 and at the far
   // plane, must all land on the viewport centre (640, 360).
   const Vector look = cam->getLookDirection();
   const float n = cam->getCameraNearClippingPlaneDistance();
   const float f = cam->getCameraFarClippingPlaneDistance();
   std::vector< Vector > pts{ cam->getPosition() + look * n, cam->getPosition() + look * 1.0f,
                              cam->getPosition() + look * 250.0f, cam->getPosition() + look * f };
   std::vector< Vector > screen;
   std::vector< float > w;
   CT::transformFromWorldSpaceToScreenSpace< float >( cam.get(), pts, screen, w, nullptr );
   for( const Vector& s : screen )
   {
      EXPECT_NEAR( s.x, 640.0f, 1e-2f );
      EXPECT_NEAR( s.y, 360.0f, 1e-2f );
   }
   // Checking the depth formula at the planes: d = n gives n + f - f = n, and d = f gives n + f -
   // n = f, so the screen depth is n at the near plane and f at the far one.
   EXPECT_NEAR( screen.front().z, n, 1e-2f );
   EXPECT_NEAR( screen.back().z, f, 0.5f );
   // Between the planes the depth is near + far - near * far / d, not d.
   EXPECT_NEAR( screen[2].z, n + f - n * f / 250.0f, 1e-2f );
   // For a point straight ahead, w equals its distance along the look direction, here 250.
   EXPECT_NEAR( w[2], 250.0f, 1e-2f );
}

TEST_F( SpacesFixture, ViewportShiftMovesScreenXYOnly )
{
   const std::vector< Vector > world = pointsInFront();
   std::vector< Vector > a, b;
   std::vector< float > wa, wb;
   CT::transformFromWorldSpaceToScreenSpace< float >( cam.get(), world, a, wa, nullptr );
   // The viewport is changed through the reference that getCameraViewport returns. An offset of
   // (100, 50) must shift screen x and y by exactly that and leave z and w untouched.
   cam->getCameraViewport().setX( 100 );
   cam->getCameraViewport().setY( 50 );
   CT::transformFromWorldSpaceToScreenSpace< float >( cam.get(), world, b, wb, nullptr );
   for( size_t i = 0; i < world.size(); ++i )
   {
      EXPECT_NEAR( b[i].x - a[i].x, 100.0f, 1e-3f );
      EXPECT_NEAR( b[i].y - a[i].y, 50.0f, 1e-3f );
      EXPECT_EQ( b[i].z, a[i].z );
      EXPECT_EQ( wb[i], wa[i] );
   }
   // And back through the shifted viewport.
   std::vector< Vector > back;
   // The inverse reads the same shifted viewport, so it undoes the offset and returns the original
   // world points.
   CT::transformFromScreenSpaceToWorldSpace< float >( cam.get(), b, back, wb );
   for( size_t i = 0; i < world.size(); ++i )
      EXPECT_TRUE( nearT( back[i], world[i], 2e-3f ) );
}

TEST_F( SpacesFixture, ClipListInvertsThroughClipToWorld )
{
   const std::vector< Vector > world = pointsInFront();
   std::vector< Vector > screen, clip, back;
   std::vector< float > w;
   // &clip asks for clip-space coordinates as well. Dividing clip x by w must give the screen x
   // mapped to -1..1; for example, screen x 960 gives (960 - 640) / 640 = 0.5.
   CT::transformFromWorldSpaceToScreenSpace< float >( cam.get(), world, screen, w, &clip );
   ASSERT_EQ( clip.size(), world.size() );
   for( size_t i = 0; i < world.size(); ++i )
      EXPECT_NEAR( clip[i].x / w[i], ( screen[i].x - 640.0f ) / 640.0f, 1e-4f ); // pre-divide values
   // Clip coordinates are not yet divided, so the clip-to-world transform also needs w.
   CT::transformFromClipSpaceToWorldSpace< float >( cam.get(), clip, back, w );
   ASSERT_EQ( back.size(), world.size() );
   for( size_t i = 0; i < world.size(); ++i )
      EXPECT_TRUE( nearT( back[i], world[i], 2e-3f ) ) << i;
}

TEST_F( SpacesFixture, EmptyInputEmptiesEveryOutput )
{
   // Every output starts non-empty, so the test can tell that an empty input clears the outputs
   // rather than leaving them alone.
   std::vector< Vector > screen{ Vector( 1, 2, 3 ) }, clip{ Vector( 1, 1, 1 ) }, world{ Vector() };
   std::vector< float > w{ 4 };
   CT::transformFromWorldSpaceToScreenSpace< float >( cam.get(), {}, screen, w, &clip );
   EXPECT_TRUE( screen.empty() );
   EXPECT_TRUE( clip.empty() );
   EXPECT_TRUE( w.empty() );
   CT::transformFromScreenSpaceToWorldSpace< float >( cam.get(), {}, world, w );
   EXPECT_TRUE( world.empty() );
}

TEST_F( SpacesFixture, AnInputListMayBeTheOutputList )
{
   const std::vector< Vector > world = pointsInFront();
   std::vector< Vector > expectedScreen;
   std::vector< float > w;
   CT::transformFromWorldSpaceToScreenSpace< float >( cam.get(), world, expectedScreen, w, nullptr );

   std::vector< Vector > pts = world;
   // With the same vector as input and output, the result must match the out-of-place result
   // exactly.
   CT::transformFromWorldSpaceToScreenSpace< float >( cam.get(), pts, pts, w, nullptr );
   EXPECT_EQ( pts, expectedScreen );
   CT::transformFromScreenSpaceToWorldSpace< float >( cam.get(), pts, pts, w );
   ASSERT_EQ( pts.size(), world.size() );
   for( size_t i = 0; i < world.size(); ++i )
      EXPECT_TRUE( nearT( pts[i], world[i], 2e-3f ) );

   // The clip list as input and output of the clip transform, and as the world-to-screen clip list.
   std::vector< Vector > p2 = world, clip;
   CT::transformFromWorldSpaceToScreenSpace< float >( cam.get(), p2, clip, w, &p2 );
   CT::transformFromClipSpaceToWorldSpace< float >( cam.get(), p2, p2, w );
   for( size_t i = 0; i < world.size(); ++i )
      EXPECT_TRUE( nearT( p2[i], world[i], 2e-3f ) );

   std::vector< Vector > eye{ Vector( 1, 2, 3 ) };
   // This is a column-order matrix whose translation is 5 along x. Eye-to-world applies its
   // inverse, so (1, 2, 3) becomes (-4, 2, 3).
   float ident[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1 };
   CT::transformFromEyeSpaceToWorldSpace< float >( ident, eye, eye );
   EXPECT_EQ( eye, std::vector< Vector >{ Vector( -4, 2, 3 ) } );

   std::vector< Vector > t{ Vector( 1, 2, 3 ) };
   float tbn[16];
   const float model[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
   // The tangent is (0,1,0) and the normal is (0,0,1), with an identity model. For (1, 2, 3), x is
   // its dot with the tangent (2), y its dot with normal × tangent = (-1,0,0) (-1), and z its dot
   // with the normal (3). The frame itself is written into tbn.
   CT::transformFromWorldSpaceToTangentSpace< float >( Vector( 0, 1, 0 ), Vector( 0, 0, 1 ), model, t, t, tbn );
   EXPECT_EQ( t, std::vector< Vector >{ Vector( 2, -1, 3 ) } );
}

TEST_F( SpacesFixture, EyeToWorldInvertsTheViewOrReportsASingularOne )
{
   const std::vector< Vector > world = pointsInFront();
   std::vector< Vector > eye;
   for( const Vector& p : world )
      eye.push_back( transformVectorThrough4x4Matrix( p, cam->getCameraViewMatrix().getPtr() ) );
   std::vector< Vector > back;
   Mat4 view = cam->getCameraViewMatrix();
   CT::transformFromEyeSpaceToWorldSpace< float >( view.getPtr(), eye, back );
   for( size_t i = 0; i < world.size(); ++i )
      EXPECT_TRUE( nearT( back[i], world[i], 1e-4f ) );

   double identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
   std::vector< VectorD > outD;
   CT::transformFromEyeSpaceToWorldSpace< double >( identity, { VectorD( 1, 2, 3 ) }, outD );
   EXPECT_EQ( outD, std::vector< VectorD >{ VectorD( 1, 2, 3 ) } );

   // An all-zero view matrix cannot be inverted. The transform prints a message to stdout and
   // leaves outD empty instead of keeping its earlier point.
   double zeros[16] = {};
   testing::internal::CaptureStdout();
   CT::transformFromEyeSpaceToWorldSpace< double >( zeros, { VectorD( 1, 2, 3 ) }, outD );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "Cannot Computer inverse, V is singular... \n   Camera's View Matrix is corrupt\n" );
   EXPECT_TRUE( outD.empty() );
}

TEST( CoordinateTransformsTangent, FrameAndPointsIgnoreTranslation )
{
   const std::vector< Vector > pts{ Vector( 1, 2, 3 ), Vector( -4, 0, 7 ) };
   std::vector< Vector > out;
   float tbn[16];
   const Mat4 identity;
   // A tangent of (1,0,0) and a normal of (0,0,1) under an identity model give the identity frame,
   // so the points come out unchanged.
   CT::transformFromWorldSpaceToTangentSpace< float >( Vector( 1, 0, 0 ), Vector( 0, 0, 1 ), identity.getPtr(), pts,
                                                       out, tbn );
   EXPECT_EQ( out, pts );
   EXPECT_TRUE( Mat4( tbn ).isEqual( identity ) );

   const Mat4 moved = Mat4::translateIdentityMat( Vector( 10, 20, 30 ) );
   // Only the model's rotation enters the frame, so a pure translation of (10, 20, 30) still
   // leaves the points unchanged.
   CT::transformFromWorldSpaceToTangentSpace< float >( Vector( 1, 0, 0 ), Vector( 0, 0, 1 ), moved.getPtr(), pts, out,
                                                       tbn );
   EXPECT_EQ( out, pts );

   // A quarter turn about Z in the model: coordinates along the turned axes.
   const Mat4 turned = Mat4::rotateIdentityMat( Vector( 0, 0, 1 ), float( M_PI / 2 ) );
   std::vector< VectorD > outD;
   double tbnD[16];
   CT::transformFromWorldSpaceToTangentSpace< double >( VectorD( 1, 0, 0 ), VectorD( 0, 0, 1 ),
                                                        turned.toMatD().getPtr(), { VectorD( 1, 2, 3 ) }, outD,
                                                        tbnD );
   ASSERT_EQ( outD.size(), 1u );
   EXPECT_NEAR( outD[0].x, 2, 1e-6 );
   EXPECT_NEAR( outD[0].y, -1, 1e-6 );
   EXPECT_NEAR( outD[0].z, 3, 1e-6 );
}

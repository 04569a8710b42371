// A mesh's position and billboard extents on screen and back in the world,
// through a camera whose view is known.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

#include "CameraTestUtil.h"
#include "Model.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshRenderDataGenerator.h"
#include "SceneTestUtil.h"

using namespace Nyra;
using NyraTest::nearVec;

namespace
{

// A 2 x 2 x 2 box centred on (10, 0, 0), seen by a camera at the origin
// looking along +X (left +Y, up +Z) in a 1280 x 720 window.
class MeshOnScreen : public ::testing::Test
{
protected:
   void SetUp() override
   {
      NyraTest::startWindowless( 1280, 720 );
      auto g = std::make_unique< ModelMeshRenderDataGenerator >();
      for( int k = 0; k < 8; ++k )
         g->getVerts()->push_back( Vector( ( k & 4 ) ? 9.f : 11.f, ( k & 2 ) ? -1.f : 1.f, ( k & 1 ) ? -1.f : 1.f ) );
      *g->getIndicies() = { 0, 1, 2 };
      data = std::make_unique< ModelMeshDataShared >( std::move( g ) );
      mesh = std::make_unique< ModelMesh >( ModelMeshSkin(), data.get() );
      model.reset( Model::New( nullptr ) );
      mesh->setParentModel( model.get() );
      cam = std::make_unique< NyraTest::PlainCamera >(); // reads the window size
      cam->updateAllMatriciesAndFrustumInfo();
   }
   // Pixels per unit of the near face (depth 9) and its tangent of half the FOV.
   static float tanHalfV() { return std::tan( 32.5f * float( M_PI ) / 180 ); }

   std::unique_ptr< ModelMeshDataShared > data;
   std::unique_ptr< ModelMesh > mesh;
   std::unique_ptr< Model > model;
   std::unique_ptr< NyraTest::PlainCamera > cam;
};

} // namespace

TEST_F( MeshOnScreen, PositionProjectsToTheCentre )
{
   Vector screen;
   float w = 0;
   mesh->getScreenSpaceCoordinateOfCurrentPosition( cam.get(), screen, w );
   EXPECT_NEAR( screen.x, 640, 1e-2f ) << screen << " of " << mesh->getCurrentPositionGlobal();
   EXPECT_NEAR( screen.y, 360, 1e-2f );
   EXPECT_NEAR( screen.z, 1000.1f - 100.0f / 10.0f, 1e-2f );
   EXPECT_NEAR( w, 10, 1e-4f );

   // Moved 1 to the camera's left (+Y): the mesh goes left on screen.
   model->setPosition( Vector( 0, 1, 0 ) );
   mesh->getScreenSpaceCoordinateOfCurrentPosition( cam.get(), screen, w );
   EXPECT_LT( screen.x, 640 );
   EXPECT_NEAR( screen.y, 360, 1e-2f );
}

TEST_F( MeshOnScreen, ScreenExtentsAreThoseOfTheNearFace )
{
   Vector centre, boxCentre;
   float w = 0;
   const Vector l = mesh->getBillboardLxLyInScreenSpace( cam.get(), &centre, &w, &boxCentre );
   const float aspect = 1280.0f / 720.0f;
   EXPECT_NEAR( l.x, 2 * 640 * ( 1 / 9.0f ) / ( tanHalfV() * aspect ), 0.05f );
   EXPECT_NEAR( l.y, 2 * 360 * ( 1 / 9.0f ) / tanHalfV(), 0.05f );
   // The depth range starts at 0 and reaches the far face's depth.
   EXPECT_NEAR( l.z, 1000.1f - 100.0f / 11.0f, 0.05f );
   EXPECT_TRUE( nearVec( centre, Vector( 640, 360, 1000.1f - 10.0f ), 0.02f ) ) << centre;
   EXPECT_TRUE( nearVec( boxCentre, centre, 0.02f ) ) << boxCentre;
   EXPECT_NEAR( w, 10, 1e-4f );
   // Null outputs are skipped.
   EXPECT_EQ( mesh->getBillboardLxLyInScreenSpace( cam.get(), nullptr, nullptr, nullptr ), l );
}

TEST_F( MeshOnScreen, WorldExtentsSpanTheScreenBoxAtTheCentresDepth )
{
   Vector centreWS;
   testing::internal::CaptureStdout();
   const Vector d = mesh->getBillboardLxLyInWorldSpace( cam.get(), &centreWS );
   const std::string out = testing::internal::GetCapturedStdout();
   // From the corner of largest screen x and y (right, up: -Y, +Z) to the
   // opposite one, at depth 10 where the near face's half size 1 grows to 10/9.
   EXPECT_TRUE( nearVec( d, Vector( 0, 20.0f / 9.0f, -20.0f / 9.0f ), 2e-3f ) ) << d;
   EXPECT_TRUE( nearVec( centreWS, Vector( 10, 0, 0 ), 2e-3f ) ) << centreWS;
   EXPECT_EQ( out.rfind( "LRWS: (10.000", 0 ), 0u ) << out;
   EXPECT_NE( out.find( " ULWS: " ), std::string::npos );
}

// A code-built model with the mesh's box answers as the mesh does, and the model's caching
// forms give the plain forms' answers and outputs.
TEST_F( MeshOnScreen, ModelBillboardExtentsAndTheirCachingForms )
{
   std::unique_ptr< NyraTest::ListMGL > box( NyraTest::ListMGL::New( nullptr ) );
   box->setBoundingBox( Vector( 2, 2, 2 ) );
   box->setPosition( Vector( 10, 0, 0 ) );

   Vector centre, boxCentre, cachedCentre, cachedBoxCentre;
   float w = 0, cachedW = 0;
   const Vector l = box->getBillboardLxLyInScreenSpace( cam.get(), &centre, &w, &boxCentre );
   EXPECT_TRUE( nearVec( l, mesh->getBillboardLxLyInScreenSpace( cam.get(), nullptr, nullptr, nullptr ), 0.05f ) )
      << l;
   EXPECT_EQ( box->getBillboardLxLyInScreenSpaceCachingIntermediateResults( cam.get(), &cachedCentre, &cachedW,
                                                                            &cachedBoxCentre ),
              l );
   EXPECT_EQ( cachedCentre, centre );
   EXPECT_EQ( cachedW, w );
   EXPECT_EQ( cachedBoxCentre, boxCentre );
   EXPECT_EQ( box->getBillboardLxLyInScreenSpaceCachingIntermediateResults( cam.get(), nullptr, nullptr, nullptr ), l );

   Vector centreWS, cachedCentreWS;
   testing::internal::CaptureStdout();
   const Vector d = box->getBillboardLxLyInWorldSpace( cam.get(), &centreWS );
   const Vector cachedD = box->getBillboardLxLyInWorldSpaceCachingIntermediateResults( cam.get(), &cachedCentreWS );
   testing::internal::GetCapturedStdout();
   EXPECT_TRUE( nearVec( d, Vector( 0, 20.0f / 9.0f, -20.0f / 9.0f ), 2e-3f ) ) << d;
   EXPECT_EQ( cachedD, d );
   EXPECT_EQ( cachedCentreWS, centreWS );
}

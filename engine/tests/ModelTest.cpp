// Models without a GL context: the pose and its transforms, the data
// hand-over with its task queue, boxes, faces and the ray query, skins of
// loaded and code-built models, the LOD hook, and the selection result.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/chrono.h>
#include <fmt/core.h>

#include "MGLBoundingShell.h"
#include "MGLNullModel.h"
#include "Model.h"
#include "ModelDataShared.h"
#include "ModelLODPolicy.h"
#include "ModelMesh.h"
#include "NyraConstants.h"
#include "NyraGeometryFrustum.h"
#include "NyraGeometryPlane.h"
#include "NyraGeometryRayVsFace.h"
#include "SceneTestUtil.h"
#include "SelectionQueryResult.h"
#include "WO.h"

using namespace Nyra;
using NyraTest::ListMGL;
using NyraTest::meshData;
using NyraTest::namedSkin;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace
{

// A model that adopts its data when the test says so.
class LateModel : public Model
{
public:
   // A model that can be given data after construction, as happens once an asynchronous load
   // finishes.
   explicit LateModel( WO* parent = nullptr ) : Model( parent ) {}
   // Hands the data over through the protected onCreate, which is what runs the queued tasks.
   void arrive( ModelDataShared* data ) { onCreate( data ); }
};

// One mesh over the given triangles, with its per-mesh data kept alive here.
struct OneMeshData
{
   OneMeshData( const std::vector< Vector >& verts, const std::vector< uint32_t >& idx )
      : data( meshData( verts, idx ) )
   {
   }
   ModelDataShared* make() const
   {
      return new ModelDataShared( std::vector< ModelMesh* >{ new ModelMesh( ModelMeshSkin(), data.get() ) } );
   }
   // Declared before the models in every test, so this data is destroyed after the models built
   // over it.
   std::unique_ptr< ModelMeshDataShared > data;
};

Mat4 quarterTurnZ()
{
   // A quarter turn about +Z takes X to (0, 1, 0) and Y to (-1, 0, 0).
   return Mat4::rotateIdentityMat( Vector( 0, 0, 1 ), PI / 2 );
}

// Counts its calls and what it was given.
class CountingPolicy : public ModelLODPolicy
{
public:
   // destroyed, when given, points at a flag the destructor sets. This lets a test see that the
   // model deleted its policy.
   CountingPolicy( bool enabled, bool* destroyed = nullptr ) : ModelLODPolicy( enabled ), destroyed( destroyed ) {}
   ~CountingPolicy() override
   {
      if( destroyed )
         *destroyed = true;
   }
   // Records the call count, both matrices and the size of the visible-mesh set, and draws
   // nothing.
   void renderWithLOD( std::set< ModelMesh* >& visible, const Mat4& modelMatrix, const Mat4& normalMatrix,
                       const Camera& ) override
   {
      ++calls;
      lastModel = modelMatrix;
      lastNormal = normalMatrix;
      visibleSize = visible.size();
   }
   int calls = 0;
   Mat4 lastModel, lastNormal;
   size_t visibleSize = 0;
   bool* destroyed;
};

// Models with data report their pose changes to the application object's world list.
class ModelInWorld : public NyraTest::WorldFixture
{
};

} // namespace

// ---- Pose ---------------------------------------------------------------------------------

TEST_F( ModelInWorld, RotationsTurnAboutTheBoxCentreOnceTheDataHasArrived )
{
   // The box spans (0, -1, 0) .. (2, 1, 0): centred at (1, 0, 0) in model space.
   OneMeshData mesh( { { 0, -1, 0 }, { 2, 1, 0 }, { 2, -1, 0 } }, { 0, 1, 2 } );
   // Model::New with data sets the mesh's parent model and puts the fixed point at the box centre.
   std::unique_ptr< Model > m( Model::New( nullptr, mesh.make() ) );
   ASSERT_NE( m->getModelDataShared(), nullptr );
   EXPECT_EQ( m->getModelDataShared()->getModelMeshes()[0]->getParentModel(), m.get() );
   EXPECT_EQ( m->getFixedPoint(), Vector( 1, 0, 0 ) );

   // The turn is about the fixed point. The centre (1, 0, 0) maps to (0, 1, 0), so the position
   // becomes (1, 0, 0) − (0, 1, 0) = (1, −1, 0).
   m->rotateAboutGlobalZ( PI / 2 );
   EXPECT_EQ( m->transformVecThroughCurrentDisplayMatrixAndThenAddCurrentPosition( Vector( 1, 0, 0 ) ),
              Vector( 1, 0, 0 ) )
      << "the centre keeps its world place";
   EXPECT_EQ( m->getPosition(), Vector( 1, -1, 0 ) );
   // The look direction is the display matrix's X axis, which is turned from +X to +Y.
   EXPECT_EQ( m->getLookDirection(), Vector( 0, 1, 0 ) );

   // After resetModel the fixed point no longer shifts the position.
   m->resetModel();
   m->rotateAboutGlobalZ( PI / 2 );
   EXPECT_EQ( m->getPosition(), Vector( 0, 0, 0 ) ) << "after resetModel rotations turn about the origin";
   // A relative turn of −π/2 undoes the global one and gives the identity.
   m->rotateAboutRelZ( -PI / 2 );
   EXPECT_EQ( m->getDisplayMatrix(), Mat4() );
}

TEST( Model, ScaleAppliesInModelSpaceAndOnlyToTheModelMatrix )
{
   std::unique_ptr< Model > m( Model::New( nullptr ) );
   m->setDisplayMatrix( quarterTurnZ() );
   m->setPosition( 1, 2, 3 );
   m->setScale( Vector( 2, 1, 1 ) );
   // The model matrix is the display matrix times the scale. The X column (0, 1, 0) scaled by 2
   // becomes (0, 2, 0), and Y stays (−1, 0, 0).
   const Mat4 model = m->getModelMatrix();
   EXPECT_EQ( model.getX(), Vector( 0, 2, 0 ) ) << "the model's own X axis is stretched";
   EXPECT_EQ( model.getY(), Vector( -1, 0, 0 ) );
   EXPECT_EQ( model.getPosition(), Vector( 1, 2, 3 ) );
   // The scale never reaches the display matrix, the pose or the look direction.
   EXPECT_EQ( m->getDisplayMatrix(), quarterTurnZ() );
   EXPECT_EQ( m->getPose().getX(), Vector( 0, 1, 0 ) );
   EXPECT_EQ( m->getLookDirection(), Vector( 0, 1, 0 ) );
   EXPECT_EQ( m->getScale(), Vector( 2, 1, 1 ) );

   m->resetModel();
   m->setDisplayMatrix( quarterTurnZ() );
   EXPECT_EQ( m->getModelMatrix(), quarterTurnZ() ) << "resetModel turns the scale off";

   // setPose keeps the translation out of the display matrix.
   m->setPose( quarterTurnZ().translate( Vector( 4, 0, 0 ) ) );
   EXPECT_EQ( m->getDisplayMatrix().getPosition(), Vector( 0, 0, 0 ) );
   EXPECT_EQ( m->getPosition(), Vector( 0, 4, 0 ) );
   float withPos[16], three[9];
   // The 16 floats are the pose with its position, and the 9 floats hold the 3×3 part. Their first
   // three entries are the display matrix's first column.
   m->getDisplayMatrixWithPos( withPos );
   EXPECT_EQ( Mat4( withPos ), m->getPose() );
   m->getDisplayMatrix33( three );
   EXPECT_EQ( ( std::vector< float >( three, three + 3 ) ), ( std::vector< float >{ m->getDisplayMatrix()[0], m->getDisplayMatrix()[1], 0 } ) );
}

TEST( Model, LookAndNormalSettersKeepTheSetAxisExact )
{
   std::unique_ptr< Model > m( Model::New( nullptr ) );
   // The look vector is normalised and becomes X. Y is Z × X = (−1, 0, 0), and Z stays the normal
   // (0, 0, 1).
   m->setLookDirection( Vector( 0, 2, 0 ) );
   EXPECT_EQ( m->getDisplayMatrix().getX(), Vector( 0, 1, 0 ) );
   EXPECT_EQ( m->getDisplayMatrix().getY(), Vector( -1, 0, 0 ) );
   EXPECT_EQ( m->getDisplayMatrix().getZ(), Vector( 0, 0, 1 ) );

   // The normal is normalised to (0, h, h), and the look direction is bent to (0, h, −h) so that
   // their dot product is h² − h² = 0.
   m->setNormalDirection( Vector( 0, 1, 1 ) ); // bends the look direction (0, 1, 0) over
   const float h = std::sqrt( 0.5f );
   EXPECT_EQ( m->getNormalDirection(), Vector( 0, h, h ) );
   EXPECT_EQ( m->getLookDirection(), Vector( 0, h, -h ) );
   EXPECT_EQ( m->getRelXDir().crossProduct( m->getRelYDir() ), m->getRelZDir() ) << "right-handed";
}

// A zero vector, or one parallel or antiparallel to the other axis, gives no usable frame. The
// matrix stays the identity and a warning is printed.
TEST( Model, DegenerateLookOrNormalLeavesTheOrientationAlone )
{
   struct Case
   {
      const char* what;
      bool look;
      Vector dir;
   };
   const Case cases[] = {
      { "zero look", true, { 0, 0, 0 } },
      { "look along the normal", true, { 0, 0, 5 } },
      { "look against the normal", true, { 0, 0, -1 } },
      { "zero normal", false, { 0, 0, 0 } },
      { "normal along the look", false, { 3, 0, 0 } },
   };
   for( const Case& c : cases )
   {
      std::unique_ptr< Model > m( Model::New( nullptr ) );
      testing::internal::CaptureStdout();
      // Picks the setter for the case. Either one prints the warning on stdout.
      c.look ? m->setLookDirection( c.dir ) : m->setNormalDirection( c.dir );
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ( m->getDisplayMatrix(), Mat4() ) << c.what;
      EXPECT_THAT( out, StartsWith( "WARNING: " ) ) << c.what;
      EXPECT_THAT( out, HasSubstr( "orientation unchanged...\n" ) ) << c.what;
   }
}

TEST( Model, VectorTransformsSubtractBeforeOrAfter )
{
   std::unique_ptr< Model > m( Model::New( nullptr ) );
   m->setPosition( Vector( 1, 2, 3 ) );
   const Vector v( 1, 0, 0 );
   // With the identity matrix, v − p = (1, 0, 0) − (1, 2, 3) = (0, −2, −3) for both forms.
   EXPECT_EQ( m->transformVecThroughCurrentDisplayMatrixAfterSubtractingCurrentPosition( v ), Vector( 0, -2, -3 ) );
   EXPECT_EQ( m->transformVecThroughInverseOfCurrentDisplayMatrixAfterSubtractingCurrentPosition( v ),
              Vector( 0, -2, -3 ) );

   m->setDisplayMatrix( quarterTurnZ() );
   // With the quarter turn the two subtracting forms differ. The direct one gives D v − p = (0, 1,
   // 0) − (1, 2, 3) = (−1, −1, −3). The inverse one gives Dᵀ(v − p) = Dᵀ(0, −2, −3) = (−2, 0, −3).
   const struct
   {
      Vector got, expected;
      const char* what;
   } cases[] = {
      { m->transformVecThroughCurrentDisplayMatrix( v ), { 0, 1, 0 }, "D v" },
      { m->transformVecThroughCurrentDisplayMatrixAndThenAddCurrentPosition( v ), { 1, 3, 3 }, "D v + p" },
      { m->transformVecThroughCurrentDisplayMatrixAfterSubtractingCurrentPosition( v ), { -1, -1, -3 }, "D v - p" },
      { m->transformVecThroughInverseOfCurrentDisplayMatrix( v ), { 0, -1, 0 }, "D^T v" },
      { m->transformVecThroughInverseOfCurrentDisplayMatrixAndThenAddCurrentPosition( v ), { 1, 1, 3 }, "D^T v + p" },
      { m->transformVecThroughInverseOfCurrentDisplayMatrixAfterSubtractingCurrentPosition( v ), { -2, 0, -3 },
        "D^T (v - p)" },
   };
   for( const auto& c : cases )
      EXPECT_EQ( c.got, c.expected ) << c.what;

   float inv[16];
   m->calculateInverseOfMyDisplayMatrix( inv );
   // With the quarter turn, D[0] is 0 and D[4] is −1, so the expected entries are 0, −1, 0, 2.
   EXPECT_EQ( ( std::vector< float >( inv, inv + 4 ) ), ( std::vector< float >{ m->getDisplayMatrix()[0], m->getDisplayMatrix()[4], 0, -( m->getDisplayMatrix()[4] * 2 ) } ) );
}

TEST( Model, TextFormsOfMatrixAndLists )
{
   std::unique_ptr< ListMGL > m( ListMGL::New( nullptr, { { 1, 2, 3 }, { 0.5f, 0, 0 } }, { 0, 1, 0 } ) );
   std::ostringstream s;
   // The precision argument is the number of significant digits, and each printed row ends with a
   // blank.
   m->printMyDisplayMatrix( s, 3 );
   EXPECT_EQ( s.str(), "1 0 0 0 \n0 1 0 0 \n0 0 1 0 \n0 0 0 1 \n" );
   m->setPosition( Vector( 5, 5, 5 ) );
   m->rotateAboutGlobalZ( PI / 6 );
   s.str( "" );
   m->printMyDisplayMatrix( s, 2 );
   // After a π/6 turn, cos is 0.866 and prints as 0.87, and sin prints as 0.5.
   EXPECT_EQ( s.str().substr( 0, 9 ), "0.87 0.5 " ) << "column 0, two significant digits";
   s.str( "" );
   // Vertices print with one decimal, and indices print one per line.
   m->printMyCompositeVertexList( s, 1 );
   m->printMyCompositeIndexList( s );
   EXPECT_EQ( s.str(), "(1.0, 2.0, 3.0)\n(0.5, 0.0, 0.0)\n0\n1\n0\n" );
}

// ---- Data hand-over and tasks ---------------------------------------------------------------

TEST( Model, QueuedTasksRunOnceInOrderWhenTheDataArrives )
{
   OneMeshData mesh( { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 } );
   LateModel m;
   std::vector< int > ran;
   // Tasks queued before the data arrives run once, in order, at onCreate.
   m.upon_async_model_loaded( [&] { ran.push_back( 1 ); } );
   m.upon_async_model_loaded( [&] {
      ran.push_back( 2 );
      m.upon_async_model_loaded( [&] { ran.push_back( 3 ); } ); // queued during the run: never run
   } );
   // The position is set before any data exists and must survive the hand-over.
   m.setPosition( Vector( 4, 0, 0 ) ); // pose set while loading stays in force
   // Without data the model is never in view and has no faces.
   EXPECT_FALSE( m.isInViewingFrustum( NyraGeometryFrustum( 1, 60, 0.1f, 100, { 1, 0, 0 }, { 0, 0, 1 }, {} ) ) )
      << "no data: not in view";
   EXPECT_EQ( m.getFaceCount(), 0u );
   EXPECT_TRUE( ran.empty() );
   m.arrive( mesh.make() );
   EXPECT_EQ( ran, ( std::vector< int >{ 1, 2 } ) );
   m.upon_async_model_loaded( [&] { ran.push_back( 4 ); } );
   EXPECT_EQ( ran, ( std::vector< int >{ 1, 2 } ) ) << "a task queued after the data arrived is never run";
   EXPECT_EQ( m.getPosition(), Vector( 4, 0, 0 ) );
   EXPECT_EQ( m.getFaceCount(), 1u );
   // The mesh's offset is its box centre (0.5, 0.5, 0) minus the model position (4, 0, 0).
   EXPECT_EQ( m.getModelDataShared()->getModelMeshes()[0]->getOriginalOffsetFromParentModel(),
              Vector( 1.0f / 2 - 4, 0.5f, 0 ) );
}

// ---- Boxes, faces, frustum and the ray query -------------------------------------------------

TEST_F( ModelInWorld, CurrentBoxCornersFacesAndOrientedBox )
{
   // Box x 1..3, y −1..1, z −1..1. Corner 0 is the maximum and corner 7 the minimum.
   OneMeshData mesh( { { 1, -1, -1 }, { 3, 1, 1 }, { 3, -1, 1 } }, { 0, 1, 2 } );
   std::unique_ptr< Model > m( Model::New( nullptr, mesh.make() ) );
   m->resetModel(); // keep the fixed point out of the way
   Vector c[8];
   m->getCurrentBoundingBoxVerts( c );
   EXPECT_EQ( c[0], Vector( 3, 1, 1 ) );
   EXPECT_EQ( c[7], Vector( 1, -1, -1 ) );
   const NyraGeometryOBB obb = m->getCurrentOBB();
   EXPECT_EQ( obb.centerPos, Vector( 2, 0, 0 ) ) << "centred on the box, not the position";
   EXPECT_EQ( obb.lxlylz, Vector( 1, 1, 1 ) ) << "half of the full extents (2, 2, 2)";

   NyraGeometryPlane f[6];
   m->getCurrentBoundingBoxFaces( f );
   // Faces come in the order +X, −Y, −X, +Y, −Z, +Z, and each satisfies normal · point =
   // displacement. For example, (1, 0, 0) · (3, y, z) = 3.
   const std::pair< Vector, float > expected[6] = { { { 1, 0, 0 }, 3 },  { { 0, -1, 0 }, 1 }, { { -1, 0, 0 }, -1 },
                                                    { { 0, 1, 0 }, 1 },  { { 0, 0, -1 }, 1 }, { { 0, 0, 1 }, 1 } };
   for( int i = 0; i < 6; ++i )
   {
      EXPECT_EQ( f[i].getNormal(), expected[i].first ) << "face " << i;
      EXPECT_FLOAT_EQ( f[i].getDisplacement(), expected[i].second ) << "face " << i;
   }

   // Turned a quarter about Z and moved: the corners follow the display matrix and position.
   m->setDisplayMatrix( quarterTurnZ() );
   m->setPosition( Vector( 0, 0, 10 ) );
   m->getCurrentBoundingBoxVerts( c );
   // Corner (3, 1, 1) turned becomes (−1, 3, 1), and adding the position (0, 0, 10) gives (−1, 3,
   // 11).
   EXPECT_EQ( c[0], Vector( -1, 3, 11 ) );
   // The box's second axis is the turned Y axis.
   EXPECT_EQ( m->getCurrentOBB().orient[1], Vector( -1, 0, 0 ) );

   // Both frustums sit at (−20, 0, 10). Only the one looking along +X contains the box near (0, 2,
   // 10).
   const NyraGeometryFrustum ahead( 1, 60, 0.1f, 100, { 1, 0, 0 }, { 0, 0, 1 }, { -20, 0, 10 } );
   const NyraGeometryFrustum away( 1, 60, 0.1f, 100, { -1, 0, 0 }, { 0, 0, 1 }, { -20, 0, 10 } );
   EXPECT_TRUE( m->isInViewingFrustum( ahead ) );
   EXPECT_FALSE( m->isInViewingFrustum( away ) );
}

TEST_F( ModelInWorld, OrientedBoxFollowsTheBoxOffsetScaleAndPose )
{
   // A box off the model's origin: x 1..3, y -1..1, z -1..1.
   OneMeshData mesh( { { 1, -1, -1 }, { 3, 1, 1 }, { 3, -1, 1 } }, { 0, 1, 2 } );
   struct Case
   {
      const char* what;
      // The zero vector marks the cases in which setScale is never called.
      Vector scale; // (0, 0, 0): no scale set
      bool turned;  // a quarter turn about Z
      Vector position;
      Vector centre;
      Vector halfExtents;
   };
   const Case cases[] = {
      { "as loaded", { 0, 0, 0 }, false, { 0, 0, 0 }, { 2, 0, 0 }, { 1, 1, 1 } },
      { "moved", { 0, 0, 0 }, false, { 5, 6, 7 }, { 7, 6, 7 }, { 1, 1, 1 } },
      { "turned and moved", { 0, 0, 0 }, true, { 0, 0, 10 }, { 0, 2, 10 }, { 1, 1, 1 } },
      { "scaled", { 2, 3, 4 }, false, { 0, 0, 0 }, { 4, 0, 0 }, { 2, 3, 4 } },
      { "mirrored", { -1, 1, 1 }, false, { 0, 0, 0 }, { -2, 0, 0 }, { 1, 1, 1 } },
      { "scaled, turned and moved", { 2, 1, 1 }, true, { 1, 1, 1 }, { 1, 5, 1 }, { 2, 1, 1 } },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.what );
      std::unique_ptr< Model > m( Model::New( nullptr, mesh.make() ) );
      // Clears the fixed point so that setPosition places the origin exactly.
      m->resetModel();
      if( c.scale != Vector( 0, 0, 0 ) )
         m->setScale( c.scale );
      if( c.turned )
         m->setDisplayMatrix( quarterTurnZ() );
      m->setPosition( c.position );
      const NyraGeometryOBB obb = m->getCurrentOBB();
      for( int i = 0; i < 3; ++i )
      {
         EXPECT_NEAR( obb.centerPos[i], c.centre[i], 1e-5f ) << "centre " << i;
         EXPECT_NEAR( obb.lxlylz[i], c.halfExtents[i], 1e-5f ) << "half extent " << i;
      }
      // Each current box corner must lie within 1e-4 of some corner of the oriented box.
      if( c.scale == Vector( 0, 0, 0 ) )
      {
         // Unscaled, the oriented box's corners are the current box corners.
         Vector boxCorners[8], obbCorners[8];
         m->getCurrentBoundingBoxVerts( boxCorners );
         obb.getCurrentTransformedVerts( obbCorners );
         for( const Vector& corner : boxCorners )
         {
            bool found = false;
            for( const Vector& o : obbCorners )
               found = found || ( o - corner ).magnitude() < 1e-4f;
            EXPECT_TRUE( found ) << "corner " << corner.toString();
         }
      }
   }

   // Culling uses the same box: a box far from the model's origin is seen where it is,
   // not where the origin is.
   OneMeshData farMesh( { { 100, -1, -1 }, { 102, 1, 1 }, { 102, -1, 1 } }, { 0, 1, 2 } );
   std::unique_ptr< Model > far( Model::New( nullptr, farMesh.make() ) );
   far->resetModel();
   const NyraGeometryFrustum atTheBox( 1, 60, 0.1f, 20, { 1, 0, 0 }, { 0, 0, 1 }, { 90, 0, 0 } );
   // The far plane at 20 from x = −10 reaches x = 10. That covers the origin but not the box.
   const NyraGeometryFrustum atTheOrigin( 1, 60, 0.1f, 20, { 1, 0, 0 }, { 0, 0, 1 }, { -10, 0, 0 } );
   EXPECT_TRUE( far->isInViewingFrustum( atTheBox ) );
   EXPECT_FALSE( far->isInViewingFrustum( atTheOrigin ) );
}

TEST( Model, RayQueryFindsTheNearestTriangleWithItsFace )
{
   // Triangle A at z = 0 (indices 0-2), B at z = 2 (3-5), C coinciding with B (6-8).
   std::unique_ptr< ListMGL > m( ListMGL::New(
      nullptr, { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 2 }, { 1, 0, 2 }, { 0, 1, 2 } },
      { 0, 1, 2, 3, 4, 5, 5, 4, 3 } ) );
   // compIdxA is the triangle's first index position: 0 for A and 3 for B. Of two equally near
   // triangles, the first in the list wins.
   const NyraTest::LineQueryCase cases[] = {
      { "from above: B first, before the equally near C", { 0.2f, 0.2f, 5 }, { 0.2f, 0.2f, -5 }, true, geoSUCCESS,
        { 0.2f, 0.2f, 2 }, 3 },
      { "from below: A", { 0.2f, 0.2f, -5 }, { 0.2f, 0.2f, 5 }, true, geoSUCCESS, { 0.2f, 0.2f, 0 }, 0 },
      { "segment ends before A", { 0.2f, 0.2f, -5 }, { 0.2f, 0.2f, -1 }, true, geoERROR, { 7, 7, 7 }, 99 },
      { "line reaches A", { 0.2f, 0.2f, -5 }, { 0.2f, 0.2f, -1 }, false, geoSUCCESS, { 0.2f, 0.2f, 0 }, 0 },
      { "outside every triangle", { 0.9f, 0.9f, 5 }, { 0.9f, 0.9f, -5 }, false, geoERROR, { 7, 7, 7 }, 99 },
   };
   for( const auto& c : cases )
   {
      // The sentinel values show that a failed query leaves the output point and the face
      // untouched.
      Vector out( 7, 7, 7 );
      NyraGeometryRayVsFace face( 99, 99, 99 );
      EXPECT_EQ( m->getNearestPointWhereLineIntersectsMe( c.tail, c.head, out, c.segment, false, nullptr, &face ),
                 c.result )
         << c.what;
      EXPECT_EQ( out, c.hit ) << c.what;
      EXPECT_EQ( face.compIdxA, c.faceA ) << c.what;
      if( c.result == geoSUCCESS )
      {
         EXPECT_TRUE( face.hasValidContactPt ) << c.what;
         EXPECT_EQ( face.contactPt, c.hit ) << c.what;
      }
   }

   // Indices beyond the vertices name no triangle.
   std::unique_ptr< ListMGL > bad( ListMGL::New( nullptr, { { 0, 0, 0 } }, { 0, 1, 2 } ) );
   Vector out;
   EXPECT_EQ( bad->getNearestPointWhereLineIntersectsMe( { 0, 0, 1 }, { 0, 0, -1 }, out, true, false, nullptr, nullptr ),
              geoERROR );
}

// ---- Skins ------------------------------------------------------------------------------------

TEST( Model, SkinCyclingOfAMesh )
{
   OneMeshData mesh( { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 } );
   std::unique_ptr< Model > m( Model::New( nullptr, mesh.make() ) );
   // The single loaded skin is renamed. Added skins do not change the active index.
   m->getSkin( 0 ).setName( "a" );
   m->addSkin( namedSkin( "b" ), 0 );
   m->addSkin( namedSkin( "c" ), 0 );
   EXPECT_EQ( m->getSkinIndex( 0 ), 0u ) << "adding keeps the active skin";
   EXPECT_EQ( m->getSkins( 0 ).size(), 3u );
   m->useSkinAtIndex( 2, 0 );
   // Next from index 2 wraps to 0, and previous from 0 wraps to 2.
   m->useNextSkin( 0 );
   EXPECT_EQ( m->getSkinIndex( 0 ), 0u );
   m->usePreviousSkin( 0 );
   EXPECT_EQ( m->getSkinIndex( 0 ), 2u );
   // An index past the last skin is ignored, unlike in MGL, where it is clamped.
   m->useSkinAtIndex( 7, 0 );
   EXPECT_EQ( m->getSkinIndex( 0 ), 2u );
   EXPECT_EQ( static_cast< const Model& >( *m ).getSkin( 0 ).getName(), "c" );
}

// A mesh index past the meshes prints a warning naming the owner's label and ID, and the call is
// ignored. getSkin, getSkins and getSkinIndex abort instead.
TEST( Model, SkinCallsBeyondTheMeshesOrWithoutDataWarnOrAbort )
{
   OneMeshData mesh( { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 } );
   std::unique_ptr< WO > owner( WO::New() );
   owner->setLabel( "tank" );
   std::unique_ptr< Model > m( Model::New( owner.get(), mesh.make() ) );
   testing::internal::CaptureStdout();
   m->useNextSkin( 1 );
   m->usePreviousSkin( 1 );
   m->useSkinAtIndex( 0, 1 );
   m->addSkin( namedSkin( "x" ), 1 );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( "Model::useNextSkin() called on Base Model with modelMeshIdx 1 beyond its 1 meshes... "
                                "This is occuring with\n   WO: tank, " +
                                std::to_string( owner->getID() ) + ". Ignoring call...\n" ) );
   EXPECT_THAT( out, HasSubstr( "Model::usePreviousSkin()" ) );
   EXPECT_THAT( out, HasSubstr( "Model::useSkinAtIndex()" ) );
   EXPECT_THAT( out, HasSubstr( "Model::addSkin()" ) );
   EXPECT_EQ( m->getSkins( 0 ).size(), 1u ) << "nothing was added anywhere";
   // The pattern is a regular expression over stdout, so parentheses are escaped.
   NYRA_EXPECT_DEATH_STDOUT( m->getSkin( 1 ), "Model::getSkin\\(\\) called on Base Model with modelMeshIdx 1 beyond its 1 meshes" );
   NYRA_EXPECT_DEATH_STDOUT( m->getSkins( 3 ), "Model::getSkins\\(\\)" );
   NYRA_EXPECT_DEATH_STDOUT( m->getSkinIndex( 1 ), "Model::getSkinIndex\\(\\)" );

   // A model without data aborts for addSkin and getBoundingBox, whereas a bad mesh index only
   // warns for addSkin.
   std::unique_ptr< Model > empty( Model::New( owner.get() ) );
   testing::internal::CaptureStdout();
   empty->useNextSkin( 0 );
   EXPECT_THAT( testing::internal::GetCapturedStdout(),
                HasSubstr( ": Model::useNextSkin() called on Base Model with nullptr modelData... This is occuring "
                           "with\n   WO: tank, " +
                           std::to_string( owner->getID() ) + ". Ignoring call...\n" ) );
   NYRA_EXPECT_DEATH_STDOUT( empty->getSkin( 0 ),
                 "Model::getSkin\\(\\) called on Base Model with nullptr modelData... This is occuring with\n"
                 "   WO: tank, [0-9]+. Halting Execution now..." );
   NYRA_EXPECT_DEATH_STDOUT( empty->addSkin( namedSkin( "x" ), 0 ), "Model::addSkin\\(\\) called on Base Model with nullptr" );
   NYRA_EXPECT_DEATH_STDOUT( empty->getBoundingBox(), "getBoundingBox\\(\\) needs to access ModelDataShared" );
}

// ---- Code-built models ----------------------------------------------------------------------

TEST( MGL, NewModelHasAUnitBoxNoSkinsAndIsAlwaysInView )
{
   std::unique_ptr< ListMGL > m( ListMGL::New( nullptr ) );
   // A new list model gets a unit box centred at the origin, an origin fixed point, no skins and
   // empty lists.
   EXPECT_EQ( static_cast< MGL& >( *m ).getBoundingBox().getMin(), Vector( -0.5f, -0.5f, -0.5f ) );
   EXPECT_EQ( static_cast< MGL& >( *m ).getBoundingBox().getMax(), Vector( 0.5f, 0.5f, 0.5f ) );
   EXPECT_EQ( m->getFixedPoint(), Vector( 0, 0, 0 ) );
   EXPECT_TRUE( m->getSkins().empty() );
   EXPECT_TRUE( m->getCompositeVertexList().empty() && m->getCompositeIndexList().empty() );
   std::unique_ptr< MGLNullModel > null( MGLNullModel::New( nullptr ) );
   // A null model counts as in view even for a frustum looking along −X.
   EXPECT_TRUE( null->isInViewingFrustum( NyraGeometryFrustum( 1, 60, 0.1f, 100, { -1, 0, 0 }, { 0, 0, 1 }, {} ) ) );

   // The given size is the full extent, centred at the origin: (2, 4, 6) spans −1..1, −2..2,
   // −3..3.
   null->setBoundingBox( Vector( 2, 4, 6 ) );
   EXPECT_EQ( null->getBoundingBox().getMin(), Vector( -1, -2, -3 ) );
   EXPECT_EQ( null->getBoundingBox().getMax(), Vector( 1, 2, 3 ) );
   std::unique_ptr< MGLBoundingShell > shell( MGLBoundingShell::New( nullptr, Vector( 2, 2, 2 ) ) );
   EXPECT_EQ( shell->getBoundingBox().getlxlylz(), Vector( 2, 2, 2 ) );
   // Seven indices make two whole faces. The trailing index does not form a face.
   EXPECT_EQ( std::unique_ptr< ListMGL >( ListMGL::New( nullptr, {}, { 0, 1, 2, 0, 1, 2, 0 } ) )->getFaceCount(), 2u );
}

TEST( MGL, SkinCyclingIgnoresTheMeshIndex )
{
   std::unique_ptr< ListMGL > m( ListMGL::New( nullptr ) );
   for( const char* n : { "A", "B", "C" } )
      m->addSkin( namedSkin( n ), 7 );
   // MGL keeps one skin list, so the mesh index is ignored everywhere.
   EXPECT_EQ( m->getSkinIndex( 3 ), 0u ) << "adding keeps the active skin";
   struct Step
   {
      const char* what;
      void ( *act )( MGL& );
      const char* active;
   };
   const Step steps[] = {
      { "at 5 clamps to the last", []( MGL& g ) { g.useSkinAtIndex( 5, 0 ); }, "C" },
      { "next from C wraps to A", []( MGL& g ) { g.useNextSkin( 9 ); }, "A" },
      { "previous from A wraps to C", []( MGL& g ) { g.usePreviousSkin( 0 ); }, "C" },
      { "previous from C", []( MGL& g ) { g.usePreviousSkin( 2 ); }, "B" },
   };
   for( const Step& s : steps )
   {
      s.act( *m );
      // getSkin returns the active skin whatever index it is given.
      EXPECT_EQ( m->getSkin( 3 ).getName(), s.active ) << s.what << ": getSkin(3) is the active skin";
   }
}

TEST( MGL, WithoutSkinsCyclingWarnsAndGetSkinAborts )
{
   std::unique_ptr< ListMGL > m( ListMGL::New( nullptr ) );
   testing::internal::CaptureStdout();
   m->useNextSkin();
   m->usePreviousSkin();
   m->useSkinAtIndex( 3 );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( "MGL::useNextSkin() called on a model without skins" ) );
   EXPECT_THAT( out, HasSubstr( "MGL::usePreviousSkin()" ) );
   EXPECT_THAT( out, HasSubstr( "MGL::useSkinAtIndex()" ) );
   // Without skins the cycling calls only warn and the index stays 0.
   EXPECT_EQ( m->getSkinIndex(), 0u );
   NYRA_EXPECT_DEATH_STDOUT( m->getSkin( 0 ), "MGL::getSkin\\(\\) called on a model without skins" );
   // The const overload is Model's version, which aborts on the missing model data instead.
   NYRA_EXPECT_DEATH_STDOUT( static_cast< const MGL& >( *m ).getSkin( 0 ), "Model::getSkin\\(\\) called on Base Model with nullptr" );
}

TEST( MGL, CamerasCarryAUnitBoundingShellThatHoldsTheirPose )
{
   NyraTest::FixedCamera cam;
   // A camera's model is a bounding shell parented to the camera, and the shell is a unit box.
   auto* shell = dynamic_cast< MGLBoundingShell* >( cam.getModel() );
   ASSERT_NE( shell, nullptr );
   EXPECT_EQ( shell->getParentWO(), &cam );
   EXPECT_EQ( shell->getBoundingBox().getlxlylz(), Vector( 1, 1, 1 ) );
   // Turning and moving the camera moves the pose the shell reports through the camera.
   cam.rotateAboutGlobalZ( PI / 2 );
   cam.setPosition( Vector( 1, 2, 3 ) );
   EXPECT_EQ( cam.getLookDirection(), Vector( 0, 1, 0 ) );
   EXPECT_EQ( cam.getNormalDirection(), Vector( 0, 0, 1 ) );
   EXPECT_EQ( cam.getPose().getPosition(), Vector( 1, 2, 3 ) );
}

// ---- LOD hook ---------------------------------------------------------------------------------

TEST( Model, AnEnabledLODPolicyReplacesTheMeshDrawingADisabledOneIsIgnored )
{
   NyraTest::FixedCamera cam;
   // The view matrix moves everything 5 units along −Z.
   cam.setCameraViewMatrix( Mat4::translateIdentityMat( Vector( 0, 0, -5 ) ).getPtr() );
   std::unique_ptr< Model > m( Model::New( nullptr ) );
   m->setDisplayMatrix( quarterTurnZ() );
   m->setPosition( Vector( 1, 0, 0 ) );

   bool destroyed = false;
   auto* off = new CountingPolicy( false, &destroyed );
   m->setModelLODPolicy( off );
   // A disabled policy is skipped and normal drawing takes place.
   m->render( cam );
   EXPECT_EQ( off->calls, 0 ) << "a disabled policy is ignored";

   off->isEnabled( true );
   // A null entry only gives the visible set a size of 1. The policy reads only the size.
   m->getVisibleMeshesForThisFrame().insert( nullptr );
   m->render( cam );
   EXPECT_EQ( off->calls, 1 );
   EXPECT_EQ( off->lastModel, m->getModelMatrix() );
   // The normal matrix is the view times the display matrix, without the position (1, 0, 0) that
   // the model matrix carries.
   EXPECT_EQ( off->lastNormal, cam.getCameraViewMatrix() * quarterTurnZ() );
   EXPECT_EQ( off->visibleSize, 1u ) << "the policy gets the model's visible-mesh set";
   m->getVisibleMeshesForThisFrame().clear();
   m->renderSelection( cam, 1, 2, 3 );
   EXPECT_EQ( off->calls, 1 ) << "picking never consults the policy";

   m->setModelLODPolicy( nullptr );
   // Replacing the policy deletes the one held, which sets the flag.
   EXPECT_TRUE( destroyed ) << "the held policy is deleted";
   EXPECT_EQ( m->getModelLODPolicy(), nullptr );

   // The one-frame visible-mesh request with an empty set draws nothing and is cleared.
   m->useVisibilityMeshesForThisFrame = true;
   m->render( cam );
   EXPECT_FALSE( m->useVisibilityMeshesForThisFrame );
}

// ---- Selection result ---------------------------------------------------------------------------

TEST( SelectionQueryResult, DefaultSelectsNothing )
{
   const auto before = std::chrono::system_clock::now();
   // A default result names nothing: null pointers, mesh index −1, pixel (0, 0) and no coordinate.
   // Its time is taken at construction.
   const SelectionQueryResult r;
   EXPECT_EQ( r.getLastSelectedWO(), nullptr );
   EXPECT_EQ( r.getLastSelectedModelMesh(), nullptr );
   EXPECT_EQ( r.getLastSelectedModelMeshIdx(), -1 );
   EXPECT_EQ( r.getXY(), std::make_tuple( 0u, 0u ) );
   EXPECT_FALSE( r.getLastSelectedCoordinate().has_value() );
   EXPECT_GE( r.getTimeOfSelection(), before );
   EXPECT_EQ( r.toString(), "---\n" );
}

TEST( SelectionQueryResult, PickedObjectReportLineByLine )
{
   std::unique_ptr< WO > wo( WO::New() );
   wo->setLabel( "box" );
   wo->setPosition( Vector( 1, 2, 3 ) );
   // The WO is at (1, 2, 3) and the picked point at (1, 3, 3). The difference is (0, 1, 0), and
   // with no turn the local coordinate is the same.
   const SelectionQueryResult r( wo.get(), nullptr, -1, 320, 240, Vector( 1, 3, 3 ) );
   const std::string text = r.toString();
   EXPECT_THAT( text, StartsWith( "--- Selection Query Result performed at " + fmt::format( "{}", r.getTimeOfSelection() ) +
                                  "---\n   Mouse Down at pixel: (320,240)\n"
                                  "   User selected World coord: (1.00000, 3.00000, 3.00000)\n"
                                  "   User selected Local Coord: (0.00000, 1.00000, 0.00000)\n"
                                  "   user_selected_pt_worldFrm - WO_pos_worldFrm = (0.00000, 1.00000, 0.00000)\n" +
                                  fmt::format( "***Selected WO {}, 'box'\n", wo->getID() ) +
                                  "   DCM (upper 3x3, column major XYZ axes, right handed) + Global_Position (last "
                                  "column) (world_Frm):\n" ) );
   EXPECT_THAT( text, HasSubstr( "^^^Global Position: (1.00000, 2.00000, 3.00000)\n" ) );
   EXPECT_THAT( text, HasSubstr( "   Roll_deg (+x_axis ccw), Pitch_deg (+y_axis cw), Yaw_deg (+z_axis ccw)\n   RPY: (0.00000, 0.00000, " ) );
   EXPECT_THAT( text, testing::EndsWith( "---\n" ) );

   // A copy keeps the original's time; a new result takes the current one.
   std::this_thread::sleep_for( std::chrono::milliseconds( 2 ) );
   const SelectionQueryResult copy( r );
   EXPECT_EQ( copy.getTimeOfSelection(), r.getTimeOfSelection() );
   EXPECT_EQ( copy.toString(), text );
   SelectionQueryResult later;
   EXPECT_GT( later.getTimeOfSelection(), r.getTimeOfSelection() );
   // Assignment copies the selected WO and the coordinate.
   later = r;
   EXPECT_EQ( later.getLastSelectedWO(), wo.get() );
   EXPECT_EQ( later.getLastSelectedCoordinate(), Vector( 1, 3, 3 ) );
}

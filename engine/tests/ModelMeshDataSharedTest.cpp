// Per-mesh shared data: first hand-over, generation on demand, refusals, and
// drawing a cube through its material into the back buffer on core and
// compatibility contexts (GL tests run under xvfb-run).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <array>
#include <cstring>
#include <memory>
#include "Camera.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraUtil_matrix.h"
#include "OrthoViewTestUtil.h"

using namespace Nyra;
using ::testing::HasSubstr;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;

namespace
{

// A cube of half size 1: 8 shared corners, 12 triangles wound outwards.
std::unique_ptr< ModelMeshRenderDataGenerator > cubeGenerator()
{
   // Only positions and indices are filled, 8 vertices and 36 indices, with no texture
   // coordinates, colours or attributes, so every render data these tests ask for is derived from
   // these two lists.
   auto g = std::make_unique< ModelMeshRenderDataGenerator >();
   *g->getVerts() = { { -1, -1, -1 }, { 1, -1, -1 }, { 1, 1, -1 }, { -1, 1, -1 },
                      { -1, -1, 1 },  { 1, -1, 1 },  { 1, 1, 1 },  { -1, 1, 1 } };
   // Each row lists one face's four corners, and the loop below splits it along the q0 to q2
   // diagonal into (q0, q1, q2) and (q0, q2, q3); for example, the face {4, 5, 6, 7} at z = 1
   // becomes (4, 5, 6) and (4, 6, 7).
   const uint32_t quads[6][4] = { { 1, 2, 6, 5 }, { 4, 7, 3, 0 }, { 3, 7, 6, 2 },
                                  { 1, 5, 4, 0 }, { 4, 5, 6, 7 }, { 3, 2, 1, 0 } };
   for( const auto& q : quads )
      g->getIndicies()->insert( g->getIndicies()->end(), { q[0], q[1], q[2], q[0], q[2], q[3] } );
   return g;
}

// A generator of `n` vertices along x at heights 0, 1, 2 in turn, and no indices yet.
std::unique_ptr< ModelMeshRenderDataGenerator > zigzagGenerator( int n )
{
   // Vertex i sits at (i, i % 3, 0), so vertex 4 is at (4, 1, 0); callers add the index list
   // themselves, which lets the vertex count and the largest index be chosen apart.
   auto g = std::make_unique< ModelMeshRenderDataGenerator >();
   for( int i = 0; i < n; ++i )
      g->getVerts()->push_back( Vector( static_cast< float >( i ), static_cast< float >( i % 3 ), 0 ) );
   return g;
}

// Sets only the shading type and the primitive; every other skin property keeps its default, so
// tests that draw set their colours themselves.
ModelMeshSkin skinWith( MESH_SHADING_TYPE shading, GLenum prim = GL_TRIANGLES )
{
   ModelMeshSkin s;
   s.setMeshShadingType( shading );
   s.setGLPrimType( prim );
   return s;
}

using NyraTest::FixedCamera; // a camera whose matrices the test sets

using NyraTest::Rgba;

} // namespace

TEST( ModelMeshDataShared, PendingRenderDataIsHandedOverOnceForItsOwnPair )
{
   // No buffer objects (the model cache was not started): stored, not uploaded.
   auto g = cubeGenerator();
   auto rd = std::make_unique< ModelMeshRenderData >( g->generate( mstSMOOTH, GL_TRIANGLES ) );
   // The hand-made render data is held as pending for its own pair (mstSMOOTH, GL_TRIANGLES) until
   // the first send for that pair takes it.
   ModelMeshDataShared data( std::move( rd ), mstSMOOTH, GL_TRIANGLES, true );
   ASSERT_TRUE( data.getPendingRenderData().has_value() );
   // With no buffer objects the send returns false, yet it still consumes the pending data and
   // counts the pair as sent, keeping the client arrays instead of dropping them.
   EXPECT_FALSE( data.send_ModelMeshRenderData_to_ServerSide( mstSMOOTH, GL_TRIANGLES, mrtVBO ) );
   EXPECT_FALSE( data.getPendingRenderData().has_value() );
   EXPECT_TRUE( data.has_sent_ModelMeshRenderData_to_ServerSide( mstSMOOTH, GL_TRIANGLES ) );
   EXPECT_TRUE( data.isUsingVA( mstSMOOTH, GL_TRIANGLES ) ) << "client arrays kept";
   EXPECT_FALSE( data.isUsingVBO( mstSMOOTH, GL_TRIANGLES ) );

   testing::internal::CaptureStdout();
   // A second send for a pair already sent only prints a warning and returns false again; the
   // stored render data stays.
   EXPECT_FALSE( data.send_ModelMeshRenderData_to_ServerSide( mstSMOOTH, GL_TRIANGLES, mrtVBO ) );
   EXPECT_THAT( testing::internal::GetCapturedStdout(),
                HasSubstr( ": WARNING: Already found a GPU-side mesh for : ModelMeshRenderData:\n" ) );
}

TEST( ModelMeshDataSharedDeathTest, PendingRenderDataForAnotherPairEndsTheProcess )
{
   auto g = cubeGenerator();
   auto rd = std::make_unique< ModelMeshRenderData >( g->generate( mstSMOOTH, GL_TRIANGLES ) );
   // The pending data belongs to (mstSMOOTH, GL_TRIANGLES), so a send asking for mstFLAT does not
   // match it and must end the process.
   ModelMeshDataShared data( std::move( rd ), mstSMOOTH, GL_TRIANGLES, false );
   // EXPECT_DEATH matches its pattern against the child's stderr, but the message is printed to
   // stdout, so the child first points stdout at stderr with dup2.
   EXPECT_DEATH( ( ::dup2( STDERR_FILENO, STDOUT_FILENO ),
                   data.send_ModelMeshRenderData_to_ServerSide( mstFLAT, GL_TRIANGLES, mrtVBO ) ),
                 "ERROR: glPrimType or shadingType or renderType mismatch between MMRD_to_send and in passed params" );
}

TEST( ModelMeshDataShared, GeneratesEachPairOnceFromItsGenerator )
{
   // Built from a generator alone, a pair's render data exists only once a send or a generate call
   // asks for it.
   ModelMeshDataShared data( cubeGenerator() );
   // With a generator, the send generates the pair first and reports true; the flat cube gets 36
   // vertices, one per index, because flat shading gives every triangle corner its own vertex.
   EXPECT_TRUE( data.send_ModelMeshRenderData_to_ServerSide( mstFLAT, GL_TRIANGLES, mrtVBO ) );
   ModelMeshRenderData* flat = data.getModelMeshRenderData( mstFLAT, GL_TRIANGLES );
   ASSERT_NE( flat, nullptr );
   EXPECT_EQ( flat->getVtxSize(), 36 );
   // Generating a pair that already exists leaves it alone, so the pointer still names the same
   // object.
   data.generateRenderData( mstFLAT, mrtVBO, GL_TRIANGLES );
   EXPECT_EQ( data.getModelMeshRenderData( mstFLAT, GL_TRIANGLES ), flat ) << "an existing pair is kept";
   // A point list names each of the 8 vertices once, so the (mstNONE, GL_POINTS) pair holds 8
   // indices.
   data.regenerateRenderData( mstNONE, mrtVA, GL_POINTS );
   EXPECT_EQ( data.getModelMeshRenderData( mstNONE, GL_POINTS )->getIdxSize(), 8 );
   // The 4 printed after the shading name is the value of GL_TRIANGLES.
   EXPECT_THAT( data.toString(), HasSubstr( "Mesh MESH_SHADING_TYPE::mstFLAT 4\n   ModelMeshRenderData:\n" ) );

   // Render data made elsewhere: refused over an existing pair unless overwriting.
   auto* extra = new ModelMeshRenderData( data.getRenderDataGenerator()->generate( mstSMOOTH, GL_TRIANGLES ) );
   testing::internal::CaptureStdout();
   // With both flags false, an existing pair is not replaced: the call returns false and prints
   // why.
   EXPECT_FALSE( data.addModelMeshRenderData( extra, mstFLAT, GL_TRIANGLES, false, false ) );
   EXPECT_THAT( testing::internal::GetCapturedStdout(), HasSubstr( "Did NOT overwrite addModelMeshRenderData" ) );
   // With both flags true, the pair now points at extra.
   EXPECT_TRUE( data.addModelMeshRenderData( extra, mstFLAT, GL_TRIANGLES, true, true ) );
   EXPECT_EQ( data.getModelMeshRenderData( mstFLAT, GL_TRIANGLES ), extra );
   EXPECT_NE( extra->getVAVtx(), nullptr ) << "nothing reached buffer objects, so the client copy stays";
}

TEST( ModelMeshDataShared, WithoutAGeneratorNothingIsGeneratedAndItIsReportedOnce )
{
   // Default construction gives no generator, so no pair can be generated.
   ModelMeshDataShared data;
   testing::internal::CaptureStdout();
   EXPECT_FALSE( data.send_ModelMeshRenderData_to_ServerSide( mstSMOOTH, GL_TRIANGLES, mrtVBO ) );
   data.generateRenderData( mstSMOOTH, mrtVBO, GL_TRIANGLES );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( "no render data generator to make render data for pair MESH_SHADING_TYPE::mstSMOOTH 4" ) );
   // Both the send and the generate call ask for the same missing pair, yet the first and last
   // occurrences of the notice coincide, so it is printed once only.
   EXPECT_EQ( out.find( "no render data generator" ), out.rfind( "no render data generator" ) );
   EXPECT_FALSE( data.hasGeneratedRenderData( mstSMOOTH, GL_TRIANGLES ) );
}

TEST( ModelMeshDataShared, UnderSamplingNeedsAFactorOfOneOrMoreAndIndexBuffer )
{
   ModelMeshDataShared data( cubeGenerator() );
   const ModelMeshSkin skin = skinWith( mstSMOOTH );
   testing::internal::CaptureStdout();
   // This call is refused because the skin's pair (mstSMOOTH, GL_TRIANGLES) has no render data
   // yet.
   data.underSampleMeshWithFactor( 3, skin ); // nothing generated yet
   data.generateRenderData( mstSMOOTH, mrtVA, GL_TRIANGLES );
   // Factors below 1 are refused even once the pair exists, and the 36 cube indices stay as they
   // were.
   data.underSampleMeshWithFactor( 0, skin );
   data.underSampleMeshWithFactor( -2, skin );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_THAT( out, HasSubstr( "cannot under-sample by 3: no render data for the skin's pair" ) );
   EXPECT_THAT( out, HasSubstr( "cannot under-sample by 0" ) );
   EXPECT_THAT( out, HasSubstr( "cannot under-sample by -2" ) );
   EXPECT_EQ( data.getModelMeshRenderData( mstSMOOTH, GL_TRIANGLES )->getIdxSize(), 36 );
}

// ---------------------------------------------------------------------------
// Drawing on real contexts.

class ModelMeshDrawing : public ::testing::TestWithParam< GLContextKind >
{
protected:
   void SetUp() override
   {
      // Camera 5 units in front of the cube, an orthographic view of 4 x 4
      // units over the 320 x 240 window: the cube's front face covers
      // x 80..240 and y 60..180.
      NyraTest::setOrthoCamera( cam, proj );
   }

   // Each drawing test calls this before prepareState, so that ManagerTex's first use cannot reset
   // the state prepareState sets.
   static void startManagers()
   {
      ManagerShader::init();
      ManagerTex::init(); // its first use resets the GL state, so before the test's own
      ManagerModelMultiplicity::init();
   }

   // The GL state each path needs: fixed-function matrices on the legacy
   // path; on 3.2+ the camera block and one white light straight from the
   // eye, no ambient (the skin brings the white texture).
   void prepareState()
   {
      // The viewport matches the 320 x 240 window that the pixel checks address. With the depth
      // test and culling off, every cube triangle is drawn whatever its winding. The black clear
      // makes pixels outside the cube read (0, 0, 0, 255).
      glViewport( 0, 0, 320, 240 );
      glDisable( GL_DEPTH_TEST );
      glDisable( GL_CULL_FACE );
      glClearColor( 0, 0, 0, 1 );
      glClear( GL_COLOR_BUFFER_BIT );
      // Below 3.2, the matrices go into the fixed-function stacks and lighting is off, so the skin
      // colour is written as set; the early return skips the uniform blocks, which only the 3.2+
      // path binds.
      if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      {
         NyraTest::loadFixedFunctionMatrices( proj, cam.getCameraViewMatrix() );
         glDisable( GL_LIGHTING );
         return;
      }
      // The blocks receive the camera's view matrix and the projection; releaseState undoes this
      // after the test's objects are gone.
      blocks.bind( cam.getCameraViewMatrix(), proj );
   }

   void releaseState()
   {
      blocks.release();
   }

   FixedCamera cam;
   // Stays zero until SetUp fills it with the orthographic projection.
   float proj[16] = {};
   NyraTest::CameraLightBlocks blocks;
};

// Each drawing test runs once on a 3.3 core context and once on a 2.1 compatibility context, and
// the lambda turns the parameter into the test name's suffix.
INSTANTIATE_TEST_SUITE_P( Contexts, ModelMeshDrawing,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

TEST_P( ModelMeshDrawing, CubeDrawsThroughItsMaterial )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   startManagers();
   prepareState();
   {
      // In this inner scope, data, skin and mesh are destroyed at the closing brace, before
      // releaseState runs; data is declared before mesh, so it outlives the mesh that points at
      // it.
      ModelMeshDataShared data( cubeGenerator() );
      ModelMeshSkin skin = skinWith( mstFLAT );
      skin.setColorf( 1, 0, 0, 1 );                                       // the legacy path's colour
      skin.setDiffuse( nyraColor4f( 1.0f, 0.0f, 0.0f, 1.0f ) );                       // the material shader's
      skin.setSpecular( nyraColor4f( 0.0f, 0.0f, 0.0f, 1.0f ) );
      skin.setAmbient( nyraColor4f( 0.0f, 0.0f, 0.0f, 1.0f ) );
      ModelMesh mesh( std::move( skin ), &data );
      const Mat4 model, normal;

      testing::internal::CaptureStdout();
      // The first render finds no flat render data for this pair, so it prints the notice and
      // generates the data from the generator before drawing.
      mesh.render( model, normal, cam );
      EXPECT_THAT( testing::internal::GetCapturedStdout(),
                   HasSubstr( "Render data for pair: MESH_SHADING_TYPE::mstFLAT 4, has not been loaded.\nLoading now...\n" ) );
      // (160, 120) is the window's centre, inside the front face's x 80..240 and y 60..180, and
      // (200, 150) is also inside; (20, 20) and (300, 200) lie outside it.
      EXPECT_EQ( pixelAt( 160, 120 ), ( Rgba{ 255, 0, 0, 255 } ) ) << "the front face, red";
      EXPECT_EQ( pixelAt( 200, 150 ), ( Rgba{ 255, 0, 0, 255 } ) );
      EXPECT_EQ( pixelAt( 20, 20 ), ( Rgba{ 0, 0, 0, 255 } ) ) << "outside the cube";
      EXPECT_EQ( pixelAt( 300, 200 ), ( Rgba{ 0, 0, 0, 255 } ) );
      // After drawing, the pair lives in buffer objects and its client vertex array is gone.
      EXPECT_TRUE( data.isUsingVBO( mstFLAT, GL_TRIANGLES ) );
      EXPECT_EQ( data.getModelMeshRenderData( mstFLAT, GL_TRIANGLES )->getVAVtx(), nullptr )
         << "uploaded generated data keeps no client copy";

      // Next frame: no notice; then the picking colour.
      glClear( GL_COLOR_BUFFER_BIT );
      testing::internal::CaptureStdout();
      mesh.render( model, normal, cam );
      EXPECT_THAT( testing::internal::GetCapturedStdout(), ::testing::Not( HasSubstr( "Render data for pair" ) ) );
      EXPECT_EQ( pixelAt( 160, 120 ), ( Rgba{ 255, 0, 0, 255 } ) );
      glClear( GL_COLOR_BUFFER_BIT );
      // The picking pass draws in the given colour in place of the material, so 10, 20, 30 reads
      // back at the centre.
      mesh.renderSelection( model, normal, cam, 10, 20, 30 );
      EXPECT_EQ( pixelAt( 160, 120 ), ( Rgba{ 10, 20, 30, 255 } ) );
      EXPECT_EQ( pixelAt( 20, 20 ), ( Rgba{ 0, 0, 0, 255 } ) );

      // An invisible skin draws nothing; the picking pass still draws the mesh.
      mesh.getSkin().isVisible( false );
      glClear( GL_COLOR_BUFFER_BIT );
      // With the skin hidden, the normal pass leaves the black clear colour, while the picking
      // pass below still fills the face.
      mesh.render( model, normal, cam );
      EXPECT_EQ( pixelAt( 160, 120 ), ( Rgba{ 0, 0, 0, 255 } ) );
      mesh.renderSelection( model, normal, cam, 10, 20, 30 );
      EXPECT_EQ( pixelAt( 160, 120 ), ( Rgba{ 10, 20, 30, 255 } ) );
      EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   }
   releaseState();
}

TEST_P( ModelMeshDrawing, NormalsDrawOnlyWhereTheRenderDataHasThem )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   startManagers();
   prepareState();
   {
      ModelMeshDataShared data( cubeGenerator() );
      for( MESH_SHADING_TYPE shading : { mstNONE, mstSMOOTH } )
      {
         ModelMeshSkin skin = skinWith( shading );
         skin.isRenderingNormals( true );
         // render generates the skin's pair on demand; mstNONE render data has no normals, so only
         // the smooth pair gets normal lines.
         data.render( skin );
         const ModelMeshRenderData* r = data.getModelMeshRenderData( shading, GL_TRIANGLES );
         ASSERT_NE( r, nullptr );
         if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
         {
            EXPECT_EQ( r->getNormalVAOHandle() != 0, shading == mstSMOOTH ) << "normal lines reach the GPU when drawn";
         }
      }
      EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   }
   releaseState();
}

TEST( ModelMeshDataSharedGL, UnderSamplingReplacesTheGPUIndexList )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   ManagerModelMultiplicity::init();
   // 10 vertices, 258 indices: 16-bit.
   auto g = zigzagGenerator( 10 );
   // The 86 triangles (0, 1 + t % 8, 2 + t % 8) give 258 indices whose largest is 9; 258 is more
   // than the 254 a byte list allows, so the list is 16-bit.
   for( int t = 0; t < 86; ++t )
      g->getIndicies()->insert( g->getIndicies()->end(), { 0, 1 + t % 8u, 2 + t % 8u } );
   ModelMeshDataShared data( std::move( g ) );
   const ModelMeshSkin skin = skinWith( mstSMOOTH );
   data.generateRenderData( mstSMOOTH, mrtVBO, GL_TRIANGLES );
   const ModelMeshRenderData* r = data.getModelMeshRenderData( mstSMOOTH, GL_TRIANGLES );
   ASSERT_EQ( r->getIdxMemType(), static_cast< GLenum >( GL_UNSIGNED_SHORT ) );
   // Factor 3 over 10 vertices keeps 10 / 3 = 3 indices, k * 3 for k = 0..2, that is 0, 3 and 6.
   // The buffer object itself is rewritten: 3 indices of 2 bytes make 6 bytes.
   data.underSampleMeshWithFactor( 3, skin );
   EXPECT_EQ( r->getIdxSize(), 3 );
   uint16_t gpu[3] = {};
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, r->getVBOIdx() );
   GLint bytes = 0;
   glGetBufferParameteriv( GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes );
   glGetBufferSubData( GL_ELEMENT_ARRAY_BUFFER, 0, sizeof( gpu ), gpu );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, 0 );
   EXPECT_EQ( bytes, 6 );
   EXPECT_EQ( gpu[0], 0 );
   EXPECT_EQ( gpu[1], 3 );
   EXPECT_EQ( gpu[2], 6 );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( ModelMeshDataSharedGL, UnderSamplingRefusesVerticesItsIndexTypeCannotHold )
{
   // 300 vertices, one triangle among the first ones: 8-bit indices, which
   // cannot reach every vertex the under-sampled list names.
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   ManagerModelMultiplicity::init();
   // There is one triangle over vertices 0..2: 3 indices whose largest is 2, so the index type is
   // a byte even though 300 vertices exist.
   auto g = zigzagGenerator( 300 );
   *g->getIndicies() = { 0, 1, 2 };
   ModelMeshDataShared data( std::move( g ) );
   const ModelMeshSkin skin = skinWith( mstSMOOTH );
   data.generateRenderData( mstSMOOTH, mrtVBO, GL_TRIANGLES );
   const ModelMeshRenderData* r = data.getModelMeshRenderData( mstSMOOTH, GL_TRIANGLES );
   ASSERT_EQ( r->getIdxMemType(), static_cast< GLenum >( GL_UNSIGNED_BYTE ) );
   for( const int factor : { 1, 2 } )
   {
      testing::internal::CaptureStdout();
      // Factor f keeps 300 / f indices, the last being 300 - f: 299 for factor 1 and 298 for
      // factor 2. Both are above 255, so both requests are refused and the 3 indices stay.
      data.underSampleMeshWithFactor( factor, skin );
      EXPECT_THAT( testing::internal::GetCapturedStdout(),
                   HasSubstr( "cannot under-sample by " + std::to_string( factor ) + ": vertex " +
                              std::to_string( 300 - factor ) +
                              " does not fit the render data's 8-bit indices; index list unchanged...\n" ) );
      EXPECT_EQ( r->getIdxSize(), 3 );
   }
   // Every 150th vertex: 0 and 150 fit.
   data.underSampleMeshWithFactor( 150, skin );
   // 300 / 150 = 2 indices, 0 and 150, both at most 255, so the byte buffer is rewritten in place.
   EXPECT_EQ( r->getIdxSize(), 2 );
   uint8_t gpu[2] = {};
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, r->getVBOIdx() );
   glGetBufferSubData( GL_ELEMENT_ARRAY_BUFFER, 0, sizeof( gpu ), gpu );
   glBindBuffer( GL_ELEMENT_ARRAY_BUFFER, 0 );
   EXPECT_EQ( gpu[0], 0 );
   EXPECT_EQ( gpu[1], 150 );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( ModelMeshDataSharedGL, UploadedRenderDataIsReadThroughMappedBuffers )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerShader::init();
   ManagerModelMultiplicity::init();
   auto g = std::make_unique< ModelMeshRenderDataGenerator >();
   *g->getVerts() = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
   *g->getIndicies() = { 0, 1, 2 };
   ModelMeshDataShared data( std::move( g ) );
   // Generated straight into buffer objects, so neither client array is kept.
   data.generateRenderData( mstNONE, mrtVBO, GL_TRIANGLES );
   ModelMeshRenderData* r = data.getModelMeshRenderData( mstNONE, GL_TRIANGLES );
   ASSERT_EQ( r->getVAVtx(), nullptr );
   ASSERT_EQ( r->getVAIdx(), nullptr );

   testing::internal::CaptureStdout();
   // Without mapping there is no client memory to point into, so the call returns null and names
   // the mapping method.
   EXPECT_EQ( r->getVertexPtrAtIndexInVertexList( 1 ), nullptr );
   EXPECT_THAT( testing::internal::GetCapturedStdout(),
                HasSubstr( "mapVBODataToClientMemory() must be invoked prior to calling this method" ) );
   // The read-only mapping makes the vertex buffer addressable, and vertex 1 starts with x = 1.
   ASSERT_TRUE( r->mapVBODataToClientMemory( GL_READ_ONLY ) );
   const float* p = r->getVertexPtrAtIndexInVertexList( 1 );
   ASSERT_NE( p, nullptr );
   EXPECT_EQ( p[0], 1.0f );
   // The facet normal expected next is (1, 0, 0) x (0, 1, 0) = (0, 0, 1), from the triangle's two
   // edges leaving vertex 0.
   r->unMapVBODataFromClientMemory();

   // The STL text comes from the mapped buffers as well.
   EXPECT_THAT( r->toStringStereolithography(), HasSubstr( "  facet normal 0 0 1\n    outer loop\n"
                                                           "      vertex 0 0 0\n      vertex 1 0 0\n" ) );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

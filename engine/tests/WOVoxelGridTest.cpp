// The voxel grid: one point per cell of the nested grid, laid out over the
// extent (ragged, empty and null grids included), as the cyan point model
// built on a 3.2+ context (run under xvfb-run).
#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "MGLPointSetShaderAccelerated.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerTex.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "ModelMeshRenderDataGenerator.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "WOVoxelGrid.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::quietly;

namespace
{

using Grid = WOVoxelGrid::Grid;

struct VoxelCase
{
   // Label shown by SCOPED_TRACE.
   const char* what;
   Vector extent;
   // Expected cell points, in the order they are emitted: X outermost, then Y, then Z.
   std::unique_ptr< Grid > grid; ///< null: no grid
   std::vector< Vector > points;
};

std::vector< VoxelCase > voxelCases()
{
   std::vector< VoxelCase > cases;
   // Wraps a grid in a unique_ptr. Because of that member, the cases are move-only and are built
   // fresh on each call.
   const auto grid = []( Grid g ) { return std::make_unique< Grid >( std::move( g ) ); };
   // Two outer entries split X = 10 into steps of 5; the single middle and inner entries keep Y
   // and Z at 0.
   cases.push_back( { "2 x 1 x 1", Vector( 10, 4, 6 ), grid( { { { 0.5f } }, { { 0.5f } } } ),
                      { Vector( 0, 0, 0 ), Vector( 5, 0, 0 ) } } );
   // Steps are 2/2 = 1, 4/2 = 2 and 8/2 = 4, with Z changing fastest.
   cases.push_back( { "2 x 2 x 2", Vector( 2, 4, 8 ), grid( Grid( 2, { std::vector< float >( 2 ), std::vector< float >( 2 ) } ) ),
                      { Vector( 0, 0, 0 ), Vector( 0, 0, 4 ), Vector( 0, 2, 0 ), Vector( 0, 2, 4 ), Vector( 1, 0, 0 ),
                        Vector( 1, 0, 4 ), Vector( 1, 2, 0 ), Vector( 1, 2, 4 ) } } );
   // Each inner vector divides by its own size; an empty one adds nothing.
   cases.push_back( { "ragged", Vector( 3, 6, 12 ),
                      grid( { { std::vector< float >( 3 ), {} }, { std::vector< float >( 1 ) }, {} } ),
                      { Vector( 0, 0, 0 ), Vector( 0, 0, 4 ), Vector( 0, 0, 8 ), Vector( 1, 0, 0 ) } } );
   cases.push_back( { "empty outer vector", Vector( 1, 1, 1 ), grid( {} ), {} } );
   cases.push_back( { "null grid", Vector( 1, 1, 1 ), nullptr, {} } );
   return cases;
}

// Keeps pushing queued async textures to graphics memory, pausing 1 ms between passes, until none
// are pending or 20 seconds have passed.
void handOverVoxelTextures()
{
   const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 20 );
   while( ManagerTex::getNumPendingAsyncTextures() > 0 && std::chrono::steady_clock::now() < end )
   {
      ManagerTex::sendPendingAsyncTexturesToGfxMemory();
      std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
   }
}

} // namespace

TEST( WOVoxelGrid, OnePointPerCellOverTheExtent )
{
   for( const VoxelCase& c : voxelCases() )
   {
      SCOPED_TRACE( c.what );
      // Prefilled with junk so the check shows cellPoints replaces both vectors rather than
      // appending.
      std::vector< Vector > points{ Vector( 9, 9, 9 ) };
      std::vector< uint32_t > indices{ 42 };
      WOVoxelGrid::cellPoints( c.extent, c.grid.get(), points, indices );
      EXPECT_EQ( points, c.points );
      ASSERT_EQ( indices.size(), c.points.size() );
      for( size_t i = 0; i < indices.size(); ++i )
         EXPECT_EQ( indices[i], i );
   }
}

TEST( WOVoxelGrid, ThePointModelHoldsTheCellsInCyan )
{
   // Needs a 3.3 core context with the shared media path passed in; the third argument selects it.
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   quietly( [] {
      ManagerShader::init();
      ManagerTex::init();
      ManagerModelMultiplicity::init();
   } );
   for( VoxelCase& c : voxelCases() )
   {
      SCOPED_TRACE( c.what );
      // Ownership of the grid, or of null in the last case, passes to the new object, which is why
      // the case's unique_ptr gives it up here.
      Grid* given = c.grid.release();
      std::unique_ptr< WOVoxelGrid > wo( quietly( [&] { return WOVoxelGrid::New( c.extent, given ); } ) );
      EXPECT_EQ( wo->getVoxelData(), given ) << "the object owns the grid";
      EXPECT_EQ( wo->getExtent(), c.extent );
      EXPECT_TRUE( wo->useFrustumCulling );
      auto* m = dynamic_cast< MGLPointSetShaderAccelerated* >( wo->getModel() );
      ASSERT_NE( m, nullptr );
      EXPECT_EQ( m->getParentWO(), wo.get() );
      // The model is set to 5 split passes, yet the few points still land in a single mesh.
      EXPECT_EQ( m->getPointSplitPasses(), 5 );
      ASSERT_NE( m->getModelDataShared(), nullptr );
      const auto& meshes = m->getModelDataShared()->getModelMeshes();
      ASSERT_EQ( meshes.size(), 1u ) << "not split";
      EXPECT_EQ( meshes[0]->getSkin().getGLPrimType(), GLenum( GL_POINTS ) );
      auto* g = meshes[0]->getMeshDataShared()->getRenderDataGenerator();
      EXPECT_EQ( *g->getVerts(), c.points );
      std::vector< uint32_t > running( c.points.size() );
      for( size_t i = 0; i < running.size(); ++i )
         running[i] = static_cast< uint32_t >( i );
      // The index list is just 0, 1, 2 … one per point, as cellPoints produces.
      EXPECT_EQ( *g->getIndicies(), running );
      // Every point gets the same colour: red 0, green and blue 255, fully opaque.
      EXPECT_EQ( *g->getColors(), std::vector< nyraColor4ub >( c.points.size(), nyraColor4ub( 0, 255, 255, 255 ) ) );
   }
   // Drains texture uploads queued by the initialisation and the models, so none is left pending
   // when the test ends, unless the 20 second limit runs out first.
   handOverVoxelTextures();
}

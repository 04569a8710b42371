// The grid line models: the line lattice's counts, index widths and vertex
// positions, refused spacings and lengths, its drawing (line width, no depth
// writes, never picked) on a core and a compatibility context; the
// Earth-centred grid's points, origin, exaggeration, texture coordinates,
// over-terrain edges, and its surface drawn on both contexts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "MGLGridECEF.h"
#include "MGLGridLinesRegular2D.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraUtil_matrix.h"
#include "OrthoViewTestUtil.h"
#include "SceneTestUtil.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;

namespace
{

// Records the index list as makeVBO receives it.
class LinesProbe : public MGLGridLinesRegular2D
{
public:
   using MGLGridLinesRegular2D::MGLGridLinesRegular2D;
   void makeVBO( int unused ) override
   {
      // Records the index width chosen before the base class builds the buffer, so the test sees
      // what the buffer receives.
      type = VBOIndicesMemoryType;
      count = indexListSize;
      indices.clear();
      for( size_t k = 0; k < indexListSize; ++k )
         indices.push_back( getIndex( k ) );
      MGLGridLinesRegular2D::makeVBO( unused );
   }
   // These stay zero unless makeVBO runs, so a zero count shows that no buffer was built.
   GLenum type = 0;
   unsigned count = 0;
   std::vector< uint32_t > indices;
};

ModelMeshRenderDataGenerator* generatorOf( Model& m )
{
   // Returns null when there is no shared model data or no mesh, so the tests can tell empty line
   // sets apart without dereferencing null.
   if( m.getModelDataShared() == nullptr || m.getModelDataShared()->getModelMeshes().empty() )
      return nullptr;
   return m.getModelDataShared()->getModelMeshes()[0]->getMeshDataShared()->getRenderDataGenerator();
}

std::string createQuietly( LinesProbe& g, float lx, float dx, float ly, float dy )
{
   // onCreate's output is captured and returned so the tests can look for "refused" in it; the
   // lines are opaque green.
   testing::internal::CaptureStdout();
   g.onCreate( lx, dx, ly, dy, nyraColor4ub( 0, 255, 0, 255 ) );
   return testing::internal::GetCapturedStdout();
}

} // namespace

// ---- Line lattice ------------------------------------------------------------------------

TEST( MGLGridLinesRegular2D, PointCountsAndIndexWidths )
{
   struct Case
   {
      float length, delta;
      uint64_t points; // per axis
      unsigned indices;
      GLenum type;
   };
   const Case cases[] = {
      { 10, 3, 4, 48, GL_UNSIGNED_BYTE },         { 7, 1, 8, 224, GL_UNSIGNED_BYTE },
      { 8, 1, 9, 288, GL_UNSIGNED_SHORT },        { 127, 1, 128, 65024, GL_UNSIGNED_SHORT },
      { 128, 1, 129, 66048, GL_UNSIGNED_INT },
   };
   for( const Case& c : cases )
   {
      LinesProbe g( nullptr );
      createQuietly( g, c.length, c.delta, c.length, c.delta );
      EXPECT_EQ( g.getNumPointRows(), c.points ) << c.length;
      EXPECT_EQ( g.getNumPointsPerRow(), c.points ) << c.length;
      EXPECT_EQ( g.count, c.indices ) << c.length;
      EXPECT_EQ( g.type, c.type ) << c.length;
      ModelMeshRenderDataGenerator* gen = generatorOf( g );
      ASSERT_NE( gen, nullptr );
      EXPECT_EQ( gen->getIndicies()->size(), size_t( c.indices ) ) << "every index reaches the mesh data";
      // The vertex count is the per-axis count squared: 4 points per axis give 16 vertices.
      EXPECT_EQ( gen->getVerts()->size(), size_t( c.points * c.points ) );
   }
}

TEST( MGLGridLinesRegular2D, TheLatticeStopsBeforeTheLengthAndPairsNeighbours )
{
   LinesProbe g( nullptr );
   createQuietly( g, 10, 3, 7, 2 ); // x at 0, 3, 6, 9; y at 0, 2, 4, 6
   ModelMeshRenderDataGenerator* gen = generatorOf( g );
   ASSERT_NE( gen, nullptr );
   const std::vector< Vector >& v = *gen->getVerts();
   ASSERT_EQ( v.size(), 16u );
   EXPECT_EQ( v[0], Vector( 0, 0, 0 ) );
   // y varies fastest, so vertex k is at x index k / 4 and y index k % 4, and vertex 15 is (9, 6).
   EXPECT_EQ( v[1], Vector( 0, 2, 0 ) );
   EXPECT_EQ( v[4 * 3 + 3], Vector( 9, 6, 0 ) );
   // First the segments along X, then along Y.
   EXPECT_EQ( std::vector< uint32_t >( g.indices.begin(), g.indices.begin() + 4 ), ( std::vector< uint32_t >{ 0, 4, 1, 5 } ) );
   // The X segments take 4 lines × 3 segments × 2 = 24 indices, so the Y segments begin at index
   // 24 and join neighbours along y: 0-1, then 1-2.
   EXPECT_EQ( std::vector< uint32_t >( g.indices.begin() + 24, g.indices.begin() + 28 ),
              ( std::vector< uint32_t >{ 0, 1, 1, 2 } ) );
   EXPECT_EQ( ( *gen->getColors() )[5].g, 255 );
   EXPECT_EQ( gen->getIndexTopology(), static_cast< GLenum >( GL_LINES ) );
   // Grid lines are drawn without shading.
   EXPECT_EQ( g.getModelDataShared()->getModelMeshes()[0]->getSkin().getMeshShadingType(), mstNONE );
   EXPECT_EQ( g.getGlLineWidth(), 1.0f );
   EXPECT_EQ( g.getVertexList(), nullptr ) << "the arrays are freed once in the mesh data";
}

TEST( MGLGridLinesRegular2D, RefusedSpacingsAndLengthsGiveAnEmptyLineSet )
{
   struct Case
   {
      float lx, dx, ly, dy;
      bool refused;
   };
   // NaN and infinity stand for non-finite lengths.
   const float nan = std::nanf( "" ), inf = INFINITY;
   const Case cases[] = {
      { 10, 0, 10, 1, true },   { 10, 1, 10, -2, true }, { -1, 1, 10, 1, true }, { 10, 1, -0.5f, 1, true },
      { nan, 1, 10, 1, true },  { inf, 1, 10, 1, true }, { 10, 1e-30f, 10, 1, true },
      { 0.5f, 1, 0.5f, 1, false }, // below the spacing: one point, no segment
   };
   for( const Case& c : cases )
   {
      LinesProbe g( nullptr );
      const std::string out = createQuietly( g, c.lx, c.dx, c.ly, c.dy );
      EXPECT_EQ( out.find( "refused" ) != std::string::npos, c.refused ) << c.lx << " " << c.dx << " " << c.ly
                                                                           << " " << c.dy << ": " << out;
      // Refused or not, no case builds a buffer; 0.5 with spacing 1 has one point per axis and
      // therefore no segment.
      EXPECT_EQ( g.count, 0u );
      EXPECT_EQ( g.getModelDataShared(), nullptr ) << "nothing to draw";
      NyraTest::FixedCamera cam;
      // render must cope with a model that has no data.
      g.render( cam ); // draws nothing, touches no GL state but the line width
   }
}

// ---- Earth-centred grid ----------------------------------------------------------------

namespace
{

// Rows from north to south, each from west to east.
std::vector< std::vector< VectorD > > llaGrid( const std::vector< double >& lats, const std::vector< double >& lons,
                                               double elevation = 0 )
{
   // Every point shares the one elevation. Rows follow lats and columns follow lons, in the order
   // given.
   std::vector< std::vector< VectorD > > g;
   for( double lat : lats )
   {
      g.emplace_back();
      for( double lon : lons )
         g.back().emplace_back( lat, lon, elevation );
   }
   return g;
}

class ECEFProbe : public MGLGridECEF
{
public:
   using MGLGridECEF::MGLGridECEF;
   // Point k has three consecutive entries in vertexArray and two in texCoordArray, numbered row
   // by row.
   VectorD vert( size_t k ) const { return VectorD( vertexArray[3 * k], vertexArray[3 * k + 1], vertexArray[3 * k + 2] ); }
   std::array< float, 2 > tex( size_t k ) const { return { texCoordArray[2 * k], texCoordArray[2 * k + 1] }; }
};

} // namespace

TEST( MGLGridECEF, OverTerrainIsStrictlyInsideTheEdges )
{
   // The grid spans latitudes 8..10 and longitudes 20..22 with a unit scale.
   MGLGridECEF g( nullptr, llaGrid( { 10, 9, 8 }, { 20, 21, 22 } ), VectorD(), VectorD( 1, 1, 1 ) );
   struct Case
   {
      Vector lla;
      bool over;
   };
   // Only points strictly inside both ranges count. Elevation plays no part, as 500 shows, and any
   // point on an edge is not over the grid.
   const Case cases[] = {
      { { 9, 21, 0 }, true },         { { 9.999f, 20.001f, 500 }, true }, { { 8.001f, 21.999f, 0 }, true },
      { { 10, 21, 0 }, false },       { { 8, 21, 0 }, false },            { { 9, 20, 0 }, false },
      { { 9, 22, 0 }, false },        { { 11, 21, 0 }, false },           { { 9, 23, 0 }, false },
   };
   for( const Case& c : cases )
      EXPECT_EQ( g.overTerrainLLA( c.lla ), c.over ) << c.lla;
   EXPECT_EQ( g.getElevationAtLLA( Vector( 9, 21, 0 ) ), 0.0 );

   // A grid built without points, or with an empty list, is never under any point.
   MGLGridECEF empty( nullptr );
   EXPECT_FALSE( empty.overTerrainLLA( Vector( 9, 21, 0 ) ) );
   MGLGridECEF none( nullptr, {}, VectorD(), VectorD( 1, 1, 1 ) );
   EXPECT_FALSE( none.overTerrainLLA( Vector( 0, 0, 0 ) ) );
}

TEST( MGLGridECEF, PointsAreEarthCentredRelativeToTheGivenOriginAndScaled )
{
   // The origin is the ground point under the first grid point, so p0 below is roughly the 100 m
   // elevation offset.
   const VectorD origin = VectorD( 10, 20, 0 ).toECEFfromWGS84();
   ECEFProbe g( nullptr, llaGrid( { 10, 9 }, { 20, 21, 22 }, 100 ), origin, VectorD( 2, 1, 0.5 ) );
   g.defineVertices();
   g.defineTextureCoords();
   const VectorD p0 = VectorD( 10, 20, 100 ).toECEFfromWGS84() - origin;
   // Each axis of the offset is multiplied by its scale factor: 2 for x, 1 for y, 0.5 for z.
   EXPECT_TRUE( g.vert( 0 ).isEqual( VectorD( 2 * p0.x, p0.y, 0.5 * p0.z ), 1e-2 ) ) << g.vert( 0 ) << " vs " << p0;
   const VectorD p5 = VectorD( 9, 22, 100 ).toECEFfromWGS84() - origin;
   // Point 5 is the last one, row 1 and column 2. Being farther from the origin, it is compared
   // with a looser tolerance.
   EXPECT_TRUE( g.vert( 5 ).isEqual( VectorD( 2 * p5.x, p5.y, 0.5 * p5.z ), 1.0 ) ) << g.vert( 5 );

   // 2 rows of 3: s along a row, t = 1 on the first (northern) row.
   const std::array< float, 2 > tex[] = { { 0, 1 }, { 0.5f, 1 }, { 1, 1 }, { 0, 0 }, { 0.5f, 0 }, { 1, 0 } };
   for( size_t k = 0; k < 6; ++k )
      EXPECT_EQ( g.tex( k ), tex[k] ) << k;

   // The exaggeration pushes each point along its direction from the origin by elevation x factor.
   g.setExageration( 3 );
   g.defineVertices();
   // An exaggeration of 3 on 100 m of elevation moves the point 300 along its unit direction from
   // the origin, before the axis scaling.
   const VectorD pushed = p5 + p5 / p5.length() * 300.0;
   EXPECT_TRUE( g.vert( 5 ).isEqual( VectorD( 2 * pushed.x, pushed.y, 0.5 * pushed.z ), 1.0 ) ) << g.vert( 5 );
   EXPECT_TRUE( g.getOffset() == origin );

   ECEFProbe column( nullptr, llaGrid( { 1, 0, -1 }, { 5 } ), VectorD(), VectorD( 1, 1, 1 ) );
   column.defineTextureCoords();
   // In a column of three rows, the middle row has t = 0.5.
   EXPECT_EQ( column.tex( 1 ), ( std::array< float, 2 >{ 0, 0.5f } ) ) << "one column: s is 0";
}

// ---- Drawing -----------------------------------------------------------------------------

namespace
{

using NyraTest::Rgba;

bool lit( int x, int y )
{
   // The grids are drawn in green, so a green channel above 100 counts as lit.
   return pixelAt( x, y )[1] > 100;
}

} // namespace

class GridLinesDrawing : public ::testing::TestWithParam< GLContextKind >
{
};

// Each drawing test runs on a 3.3 core and a 2.1 compatibility context, named after the context.
INSTANTIATE_TEST_SUITE_P( Contexts, GridLinesDrawing,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

TEST_P( GridLinesDrawing, LinesOfTheChosenWidthWithoutDepthWritesAndNeverPicked )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTestWorld world; // a model with data reports its moves to the application object
   NyraTest::OrthoView view;
   const auto& cam = view.cam;
   testing::internal::CaptureStdout();
   // Length 2 with spacing 1 on each axis gives lines at 0, 1 and 2. The view maps one unit to 80
   // pixels in x and 60 in y from (160, 120), so y = 1 falls on row 180.
   auto* g = MGLGridLinesRegular2D::New( nullptr, 2, 1, 2, 1, nyraColor4ub( 0, 255, 0, 255 ) );
   // Lines at x = 0, 1, 2 and y = 0, 1, 2, moved onto pixel centres (160.5, 120.5).
   g->setPosition( Vector( 0.5f / 80, 0.5f / 60, 0 ) );
   glEnable( GL_DEPTH_TEST ); // the lines pass it, but write no depth
   g->render( cam );
   testing::internal::GetCapturedStdout();
   EXPECT_TRUE( lit( 200, 120 ) ) << "the line y = 0";
   EXPECT_TRUE( lit( 160, 150 ) ) << "the line x = 0";
   EXPECT_TRUE( lit( 200, 180 ) ) << "the line y = 1";
   EXPECT_FALSE( lit( 200, 150 ) ) << "between lines";
   // Column 100 lies at x = −0.75, left of the first line.
   EXPECT_FALSE( lit( 100, 120 ) ) << "before the origin";
   EXPECT_FALSE( lit( 200, 122 ) ) << "1 pixel wide";
   EXPECT_FALSE( g->isUsingDepthMask() );
   GLfloat depth = 0;
   // At a lit line pixel, the depth is still the cleared 1.0.
   glReadPixels( 200, 120, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth );
   EXPECT_EQ( depth, 1.0f ) << "the lines never write depth";

   glClear( GL_COLOR_BUFFER_BIT );
   // Width 3 lights rows 119..121 and columns 159..161. Rows 117 and 123 stay dark.
   g->setGlLineWidth( 3 );
   testing::internal::CaptureStdout();
   g->render( cam );
   testing::internal::GetCapturedStdout();
   EXPECT_TRUE( lit( 200, 119 ) && lit( 200, 121 ) && lit( 159, 150 ) && lit( 161, 150 ) ) << "3 pixels wide";
   EXPECT_FALSE( lit( 200, 123 ) || lit( 200, 117 ) );
   GLfloat width = 0;
   glGetFloatv( GL_LINE_WIDTH, &width );
   // render leaves the width set, so later line drawing inherits 3.
   EXPECT_EQ( width, 3.0f ) << "the width is left set";

   glClear( GL_COLOR_BUFFER_BIT );
   // The selection pass draws nothing even with a colour that lit() would see.
   g->renderSelection( cam, 0, 255, 0 );
   EXPECT_FALSE( lit( 200, 120 ) ) << "never picked";
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   // The object made by New belongs to the test and is deleted here.
   delete g;
}

TEST_P( GridLinesDrawing, TheEarthCentredGridDrawsItsSurface )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   // Looking along -x at x = 0: world y to the right, z up.
   const float alongX[16] = { 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -5, 1 };
   NyraTest::OrthoView view( alongX );
   const auto& cam = view.cam;
   // About 2.2 km square around (0, 0), in km: x up from the Earth, y east, z north.
   MGLGridECEF g( nullptr, llaGrid( { 0.01, 0, -0.01 }, { -0.01, 0, 0.01 } ), VectorD( 0, 0, 0 ).toECEFfromWGS84(),
                  VectorD( 0.001, 0.001, 0.001 ) );
   testing::internal::CaptureStdout();
   g.onCreate();
   // The flat-green selection pass is used so that lit() does not depend on the surface texture.
   g.renderSelection( cam, 0, 255, 0 );
   testing::internal::GetCapturedStdout();
   EXPECT_TRUE( lit( 160, 120 ) );
   EXPECT_TRUE( lit( 160 + 60, 120 + 40 ) ) << "0.75 km east, 0.67 km north";
   EXPECT_FALSE( lit( 160 + 100, 120 ) ) << "east of the grid";
   EXPECT_FALSE( lit( 160, 120 - 80 ) ) << "south of the grid";
   view.clear();
   g.render( cam );
   // After the normal pass, any colour other than the black clear shows the surface was drawn.
   EXPECT_NE( view.pixel( 160, 120 ), ( NyraTest::OrthoView::Rgba{ 0, 0, 0, 255 } ) ) << "the surface drawn";
   EXPECT_EQ( view.pixel( 160 + 100, 120 ), ( NyraTest::OrthoView::Rgba{ 0, 0, 0, 255 } ) );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

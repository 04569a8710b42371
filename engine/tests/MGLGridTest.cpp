// The grid-model base and the self-dividing grid: per-point arrays in row
// order (vertices, texture coordinates of non-square grids, normals, colours),
// triangle and strip index lists, point counts, and the base's mesh data drawn
// on a core and a compatibility context.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "MGLGrid.h"
#include "MGLGridSelfDividing.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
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

// Runs the define steps one at a time.
class GridProbe : public MGLGrid
{
public:
   using MGLGrid::MGLGrid;
   using MGLGrid::defineColors;
   // Point k is the k-th point in row order, three floats each, so with C points per row the point
   // at row r, column c is k = r * C + c.
   Vector vert( size_t k ) const { return Vector( vertexArray[3 * k], vertexArray[3 * k + 1], vertexArray[3 * k + 2] ); }
   // Two floats per point, same row-order numbering as vert.
   std::array< float, 2 > tex( size_t k ) const { return { texCoordArray[2 * k], texCoordArray[2 * k + 1] }; }
   // Three floats per point, same numbering as vert.
   Vector normal( size_t k ) const { return Vector( normalArray[3 * k], normalArray[3 * k + 1], normalArray[3 * k + 2] ); }
};

// Widens every entry to uint32_t through getIndex, so lists of any stored index type compare the
// same way; an empty index list gives an empty vector.
std::vector< uint32_t > indicesOf( const MGLGrid& g )
{
   std::vector< uint32_t > out;
   for( size_t k = 0; k < g.getIndexCount(); ++k )
      out.push_back( g.getIndex( k ) );
   return out;
}

// Rows of points (x = column, y = -row, z = 0): rows run downward.
std::vector< std::vector< VectorD > > lattice( int rows, int cols )
{
   // Row i holds point (j, -i, 0) for column j, so row 0 is the top and later rows lie further
   // down along -y.
   std::vector< std::vector< VectorD > > g( rows );
   for( int i = 0; i < rows; ++i )
      for( int j = 0; j < cols; ++j )
         g[i].emplace_back( j, -i, 0 );
   return g;
}

} // namespace

// ---- Base --------------------------------------------------------------------------------

TEST( MGLGrid, DefineStepsFillThePerPointArraysRowAfterRow )
{
   // Three rows of two default colours; only the last point, row 2 column 1, gets a distinct
   // value.
   std::vector< std::vector< nyraColor4ub > > colours( 3, std::vector< nyraColor4ub >( 2 ) );
   colours[2][1] = nyraColor4ub( 1, 2, 3, 4 );
   // The scale (2, 3, 1) multiplies each point's x, y and z separately.
   GridProbe g( nullptr, lattice( 3, 2 ), VectorD( 2, 3, 1 ), colours );
   EXPECT_EQ( g.getNumPointRows(), 3u );
   EXPECT_EQ( g.getNumPointsPerRow(), 2u );
   // getRows counts cell rows, one fewer than the three point rows.
   EXPECT_EQ( g.getRows(), 2u );
   g.defineVertices();
   g.defineIndices();
   g.defineTextureCoords();
   g.defineNormals();
   g.defineColors( nullptr );
   // Point 5 is row 2, column 1: lattice (1, -2, 0) scaled by (2, 3, 1) gives (2, -6, 0).
   EXPECT_EQ( g.vert( 5 ), Vector( 2, -6, 0 ) ) << "point (2, 1) scaled per axis";
   // With C = 2 and a = r * C + c for the cell's top-left point, each cell gives (a, a+C, a+C+1)
   // and (a, a+C+1, a+1): cell (0, 0) gives 0 2 3 0 3 1 and cell (1, 0), a = 2, gives 2 4 5 2 5 3.
   EXPECT_EQ( indicesOf( g ), ( std::vector< uint32_t >{ 0, 2, 3, 0, 3, 1, 2, 4, 5, 2, 5, 3 } ) );
   // Six points fit in a byte, so the smallest index type is chosen.
   EXPECT_EQ( g.getIndexType(), static_cast< GLenum >( GL_UNSIGNED_BYTE ) );
   // Two cells of two triangles each.
   EXPECT_EQ( g.getFaceCount(), 4u );
   // Non-square: s along a row, t = 1 on the first row, for every point in row order.
   const std::array< float, 2 > tex[] = { { 0, 1 }, { 1, 1 }, { 0, 0.5f }, { 1, 0.5f }, { 0, 0 }, { 1, 0 } };
   for( size_t k = 0; k < 6; ++k )
      EXPECT_EQ( g.tex( k ), tex[k] ) << k;
   // The same normal is expected at every point: with rows running toward -y, the normal points
   // along -z.
   for( size_t k = 0; k < 6; ++k )
      EXPECT_TRUE( g.normal( k ).isEqual( Vector( 0, 0, -1 ), 1e-6f ) ) << "rows run to -y: " << g.normal( k );
   // Four bytes per point, so point 5's colour starts at byte 4 * 5 = 20.
   EXPECT_EQ( 0, std::memcmp( g.getColorArray() + 20, "\x01\x02\x03\x04", 4 ) );

   // Given one colour, defineColors replaces the per-point colours; the first point's four bytes
   // show it.
   const nyraColor4ub one( 9, 8, 7, 6 );
   g.defineColors( &one );
   EXPECT_EQ( 0, std::memcmp( g.getColorArray(), "\x09\x08\x07\x06", 4 ) );
}

TEST( MGLGrid, ASingleRowOrColumnAndAnEmptyGridAreSafe )
{
   // One row of three points and no colours: no cells can form.
   GridProbe row( nullptr, lattice( 1, 3 ), VectorD( 1, 1, 1 ), {} );
   row.defineVertices();
   row.defineIndices();
   row.defineTextureCoords();
   row.defineNormals();
   row.defineColors( nullptr );
   EXPECT_EQ( row.getIndexCount(), 0u );
   // Point 2 is the last column, so s = 1; with a single row, t is 0.
   EXPECT_EQ( row.tex( 2 ), ( std::array< float, 2 >{ 1, 0 } ) ) << "one row: t is 0, not a division by zero";
   EXPECT_EQ( row.getColorArray(), nullptr ) << "no colours given";
   EXPECT_EQ( row.getFaceCount(), 0u );
   // Only the case of no triangles is checked: makeVBO then leaves the shared mesh data null.
   row.makeVBO( 0 );
   EXPECT_EQ( row.getModelDataShared(), nullptr ) << "no triangles, no mesh data";

   // The ragged grid's warning goes to stdout, so it is captured to be searched.
   testing::internal::CaptureStdout();
   // The first row has two points and the second has one.
   GridProbe ragged( nullptr, { { { 0, 0, 0 }, { 1, 0, 0 } }, { { 0, 1, 0 } } }, VectorD( 1, 1, 1 ), {} );
   EXPECT_NE( testing::internal::GetCapturedStdout().find( "WARNING: " ), std::string::npos );
   EXPECT_EQ( ragged.getNumPointsPerRow(), 1u ) << "rows cut to the shortest";

   // No rows at all: every define step must run without failing and leave no indices.
   GridProbe empty( nullptr, {}, VectorD( 1, 1, 1 ), {} );
   empty.defineVertices();
   empty.defineIndices();
   empty.defineTextureCoords();
   empty.defineNormals();
   EXPECT_EQ( empty.getIndexCount(), 0u );
}

// ---- Self-dividing grid ----------------------------------------------------------------

TEST( MGLGridSelfDividing, DivisionsGiveAnNByNGridWithStripsAndTriangles )
{
   // 2 divisions: 5 x 5 points over 200 along x and 100 along y at height 7.
   MGLGridSelfDividing g( nullptr, 200, 7, 100, 0.025f, 2, 0 );
   // A division count d gives 2^d + 1 points per side: 2 divisions give 5.
   const uint64_t n = 5;
   EXPECT_EQ( g.getNumPointRows(), n );
   EXPECT_EQ( g.getNumPointsPerRow(), n );
   EXPECT_EQ( g.getDescriptionSize(), n * n );
   EXPECT_EQ( g.getRows(), n - 1 );
   const float* v = g.getVertexList();
   // Row 3, column 2 is point 17: x = 2/4 * 200 = 100, y = 3/4 * 100 = 75, z is the height 7.
   const size_t k = 3 * n + 2; // row 3, column 2
   EXPECT_EQ( Vector( v[3 * k], v[3 * k + 1], v[3 * k + 2] ), Vector( 100, 75, 7 ) );
   // Normals point up along +z.
   EXPECT_EQ( g.getNormalArray()[3 * k + 2], 1.0f );
   const nyraColor4ub c = MGLGridSelfDividing::initialColor();
   EXPECT_EQ( g.getColorArray()[4 * k + 2], c.b );
   // s = 2/4 = 0.5 across the row and t = 1 - 3/4 = 0.25 down the rows, the same direction as in
   // the base grid.
   EXPECT_EQ( g.getTexCoordArray()[2 * k], 0.5f );
   EXPECT_EQ( g.getTexCoordArray()[2 * k + 1], 0.25f );

   // Strip i, entry j: row i + j % 2, column j / 2; strips of 2N entries.
   const int32_t* s = g.getStripIndexList();
   for( uint64_t i = 0; i + 1 < n; ++i )
      for( uint64_t j = 0; j < 2 * n; ++j )
         ASSERT_EQ( s[2 * n * i + j], int32_t( ( i + j % 2 ) * n + j / 2 ) ) << i << " " << j;
   EXPECT_EQ( s[2 * n + 1], int32_t( 2 * n ) );

   // Triangles over the same points, two per cell.
   EXPECT_EQ( g.getIndexCount(), 6 * ( n - 1 ) * ( n - 1 ) );
   // Twenty-five points still fit in a byte index.
   EXPECT_EQ( g.getIndexType(), static_cast< GLenum >( GL_UNSIGNED_BYTE ) );
   const std::vector< uint32_t > idx = indicesOf( g );
   // The last cell's top-left point is a = 3 * 5 + 3 = 18, giving 18 23 24 and 18 24 19 by the
   // same pattern as the base grid.
   EXPECT_EQ( std::vector< uint32_t >( idx.end() - 6, idx.end() ), ( std::vector< uint32_t >{ 18, 23, 24, 18, 24, 19 } ) )
      << "the last cell";
}

TEST( MGLGridSelfDividing, DivisionCountsAndExtentsAreBounded )
{
   struct Case
   {
      int divisions;
      uint64_t n;
      GLenum indexType;
   };
   // Counts below 0 act as 0 (2 x 2 points) and counts above 10 act as 10 (1025 x 1025). The index
   // type widens with the point count: 4 points fit a byte, 289 fit a short and 1025^2 need an
   // int.
   const Case cases[] = { { -3, 2, GL_UNSIGNED_BYTE },  { 0, 2, GL_UNSIGNED_BYTE },   { 4, 17, GL_UNSIGNED_SHORT },
                          { 10, 1025, GL_UNSIGNED_INT }, { 40, 1025, GL_UNSIGNED_INT } };
   for( const Case& c : cases )
   {
      MGLGridSelfDividing g( nullptr, 10, 0, 10, 0, c.divisions, 0 );
      EXPECT_EQ( g.getNumPointRows(), c.n ) << c.divisions;
      EXPECT_EQ( g.getIndexType(), c.indexType ) << c.divisions;
      // Whatever the division count, the last point lands at the full 10 x 10 extent.
      const float* last = g.getVertexList() + 3 * ( c.n * c.n - 1 );
      EXPECT_EQ( Vector( last[0], last[1], last[2] ), Vector( 10, 10, 0 ) ) << c.divisions;
   }
   testing::internal::CaptureStdout();
   // A negative length and a NaN width are both refused, and a warning is printed. With one
   // division the grid has 3 x 3 points.
   MGLGridSelfDividing bad( nullptr, -5, 0, std::nanf( "" ), 0, 1, 0 );
   EXPECT_NE( testing::internal::GetCapturedStdout().find( "WARNING: " ), std::string::npos );
   // Point 8 is the last of the 3 x 3 points; its x stays 0 because the refused length counts as
   // 0.
   EXPECT_EQ( bad.getVertexList()[3 * 8], 0.0f ) << "a refused extent counts as 0";
}

// ---- Drawing -----------------------------------------------------------------------------

namespace
{

using NyraTest::Rgba;

} // namespace

class MGLGridDrawing : public ::testing::TestWithParam< GLContextKind >
{
protected:
   // Sets `cam` and `proj` before each test's window exists; prepare later applies them on older
   // contexts.
   void SetUp() override
   {
      // An orthographic 4 x 4 view over the 320 x 240 window, camera 5 in front of z = 0.
      NyraTest::setOrthoCamera( cam, proj );
   }

   // Starts the shader, texture and multiplicity managers with their output captured and dropped,
   // then clears the 320 x 240 viewport to opaque black with depth test and culling off.
   void prepare()
   {
      testing::internal::CaptureStdout();
      ManagerShader::init();
      ManagerTex::init();
      ManagerModelMultiplicity::init();
      testing::internal::GetCapturedStdout();
      glViewport( 0, 0, 320, 240 );
      glDisable( GL_DEPTH_TEST );
      glDisable( GL_CULL_FACE );
      glClearColor( 0, 0, 0, 1 );
      glClear( GL_COLOR_BUFFER_BIT );
      // Below 3.2 the fixed-function matrices must hold the view, and lighting is off so picking
      // colours come out exactly.
      if( !ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
      {
         NyraTest::loadFixedFunctionMatrices( proj, cam.getCameraViewMatrix() );
         glDisable( GL_LIGHTING );
      }
   }

   NyraTest::FixedCamera cam;
   float proj[16] = {};
};

// Each drawing test runs once on a 3.3 core context and once on a 2.1 compatibility context.
INSTANTIATE_TEST_SUITE_P( Contexts, MGLGridDrawing,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

TEST_P( MGLGridDrawing, OnCreateMakesDrawableMeshDataAndPicking )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   prepare();
   // A 3 x 3 grid over x, y in [-1, 1] (rows downward); nothing drawn before onCreate.
   std::vector< std::vector< VectorD > > pts( 3 );
   for( int i = 0; i < 3; ++i )
      for( int j = 0; j < 3; ++j )
         pts[i].emplace_back( j - 1, 1 - i, 0 );
   MGLGrid g( nullptr, pts, VectorD( 1, 1, 1 ), {} );
   // Before onCreate there is no mesh data, so both calls must draw nothing.
   g.render( cam );
   g.renderSelection( cam, 1, 2, 3 );
   EXPECT_EQ( pixelAt( 160, 120 ), ( Rgba{ 0, 0, 0, 255 } ) ) << "no mesh data yet";

   testing::internal::CaptureStdout();
   // Capture starts before onCreate and is dropped after the picking draw.
   g.onCreate();
   ASSERT_NE( g.getModelDataShared(), nullptr );
   g.renderSelection( cam, 10, 200, 30 );
   testing::internal::GetCapturedStdout();
   // Picking writes the given colour exactly where the grid covers the view centre.
   EXPECT_EQ( pixelAt( 160, 120 ), ( Rgba{ 10, 200, 30, 255 } ) ) << "picked where the grid lies";
   // The 4 x 4 view gives 80 pixels per unit across and 60 up, so an offset of (60, 45) is (0.75,
   // 0.75), still inside the grid.
   EXPECT_EQ( pixelAt( 160 + 60, 120 + 45 ), ( Rgba{ 10, 200, 30, 255 } ) );
   // Pixel (10, 10) is about (-1.9, -1.8), outside [-1, 1].
   EXPECT_EQ( pixelAt( 10, 10 ), ( Rgba{ 0, 0, 0, 255 } ) ) << "outside the grid";
   // 2 x 2 cells, two triangles each.
   EXPECT_EQ( g.getFaceCount(), 8u );
   EXPECT_NE( g.getVertexList(), nullptr ) << "the arrays stay readable";
   // onCreate moves the indices into the mesh data, so the grid's own count drops to 0 while the
   // vertex array stays readable.
   EXPECT_EQ( g.getIndexCount(), 0u ) << "the index list went into the mesh data";
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

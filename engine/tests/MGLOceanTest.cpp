// The ocean: tiles, clone order and box for given areas and patches (the
// 450 x 250 sea), a refused patch, where positions fall on the patch (wraps,
// huge and non-finite ones), water heights with and without tide, the
// camera-following shift, the skin and a missing image, the ocean object's
// frame step; drawing on a 2.1 compatibility context (field, underlay,
// horizon ring) and nothing on a core one.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "IndexedGeometryQuad.h"
#include "MGLOcean.h"
#include "MGLWater.h"
#include "ManagerTex.h"
#include "ModelMeshSkin.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestModule.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"
#include "WOOcean.h"
#include "WOWater.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;
using NyraTest::TestModule;

namespace
{

using NyraTest::quietly;

// Opens the camera-following shift.
class OceanProbe : public MGLOcean
{
public:
   using MGLOcean::MGLOcean;
   using MGLOcean::followShift;
};

// A windowless module: the texture manager without GL.
class OceanModule : public ::testing::Test
{
protected:
   // A module without a window gives the texture manager without GL, enough for models that load
   // skins.
   void SetUp() override { module = quietly( [] { return TestModule::New( { "{createwindow=0}" } ); } ); }
   // Objects are destroyed before the module that holds the managers they use.
   void TearDown() override
   {
      quietly( [&] {
         owned.clear();
         delete module;
      } );
   }
   // The fixture keeps ownership in `owned` and hands back a raw pointer.
   WOOcean* ocean( int length, int width, WOWater* water = nullptr, bool follows = false )
   {
      owned.emplace_back( quietly( [&] { return WOOcean::New( nullptr, length, width, water, follows ); } ) );
      return static_cast< WOOcean* >( owned.back().get() );
   }
   // Builds an x by z water object, passing n and s through. The still patches below use s = 1.
   static WOWater* water( int x, int z, int n = 2, int s = 0 )
   {
      return WOWater::New( nullptr, x, 0, z, 0.025f, n, s, 100, 1, 1, Wave( 100, 4, 0 ), 0, 100, 0.001f, 3 );
   }
   TestModule* module = nullptr;
   std::vector< std::unique_ptr< WO > > owned;
};

// Copies clone offsets into plain arrays so whole lists can be compared with EXPECT_EQ.
std::vector< std::array< double, 3 > > clonesOf( const MGLWater& w )
{
   std::vector< std::array< double, 3 > > out;
   for( const VectorD& c : w.getClones() )
      out.push_back( { c.x, c.y, c.z } );
   return out;
}

// Reaches the patch through the ocean model's behavior, the water object.
MGLWater& patchOf( WOOcean* o )
{
   return *o->getOceanModel()->getBehavior()->getWaterModel();
}

} // namespace

// ---- Tiles, clones, box -------------------------------------------------------------------------

TEST_F( OceanModule, WithoutAWaterObjectItTilesA200By100Patch )
{
   using Clones = std::vector< std::array< double, 3 > >;
   struct Case
   {
      int length, width;
      int tilesX, tilesY, totalLength, totalWidth;
      Clones clones;
   };
   // Tiles are whole 200 x 100 patches that fit: 450 / 200 gives 2 and 250 / 100 gives 2, so the
   // totals are 400 x 200. Each tile other than (0, 0) becomes a clone offset. Any zero count
   // leaves no clones: 150 long fits no tile.
   const Case cases[] = {
      { 450, 250, 2, 2, 400, 200, { { 0, 100, 0 }, { 200, 0, 0 }, { 200, 100, 0 } } },
      { 150, 250, 0, 2, 0, 200, {} }, // shorter than a patch: no tiles, no clones
      { 200, 100, 1, 1, 200, 100, {} },
      { 650, 90, 3, 0, 600, 0, {} },
      { 600, 199, 3, 1, 600, 100, { { 200, 0, 0 }, { 400, 0, 0 } } },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( testing::Message() << c.length << " x " << c.width );
      MGLOcean& m = *ocean( c.length, c.width )->getOceanModel();
      EXPECT_EQ( m.getTilesX(), c.tilesX );
      EXPECT_EQ( m.getTilesY(), c.tilesY );
      EXPECT_EQ( m.getTotalLength(), c.totalLength );
      EXPECT_EQ( m.getTotalWidth(), c.totalWidth );
      ASSERT_NE( m.getBehavior(), nullptr );
      MGLWater& p = *m.getBehavior()->getWaterModel();
      EXPECT_EQ( clonesOf( p ), c.clones );
      EXPECT_EQ( p.getLength(), 200 );
      EXPECT_EQ( p.getWidth(), 100 );
      EXPECT_TRUE( p.getDynamic() );
      EXPECT_EQ( p.getLOD(), 3 );
      EXPECT_EQ( p.getUpdateTimer(), 100 );
      EXPECT_EQ( p.getBehavior().getWavelength(), 100 );
      EXPECT_EQ( p.getBehavior().getAmplitude(), 4 );
      EXPECT_EQ( p.getMinPhase(), 0 );
      EXPECT_EQ( p.getMaxPhase(), 100 );
      // 1000 ms at 0.001 per millisecond raise the minimum phase from 0 to 1.
      p.phaseShift( 1000 );
      EXPECT_FLOAT_EQ( p.getMinPhase(), 1 ) << "0.001 per millisecond";
      // The box is the area asked for (not the tiled totals) by the wave's amplitude.
      const BoundingBox& box = m.getBoundingBox();
      // z runs from -2 to 2, a span of 4, the wave's amplitude.
      EXPECT_TRUE( box.getMin().isEqual( Vector( -c.length / 2.0f, -c.width / 2.0f, -2 ), 1e-4f ) ) << box.getMin();
      EXPECT_TRUE( box.getMax().isEqual( Vector( c.length / 2.0f, c.width / 2.0f, 2 ), 1e-4f ) ) << box.getMax();
      ASSERT_NE( m.getQuad(), nullptr );
      // The quad's half sizes of 5000 make a 10000 x 10000 plane.
      EXPECT_TRUE( m.getQuad()->getXYDim().isEqual( Vector( 5000, 5000, 0 ), 1e-3f ) ) << "10000 x 10000";
   }
}

TEST_F( OceanModule, AGivenWaterObjectIsTiledByItsOwnSizeAndDeletedWithTheOcean )
{
   // A 100 x 50 patch in a 350 x 120 ocean: 3 x 2 tiles, totals 300 x 100, and 3 * 2 - 1 = 5
   // clones.
   WOWater* w = water( 100, 50 );
   bool waterDeleted = false;
   // Set when the water object is destroyed, showing that the ocean takes it over.
   w->addDestroyedNotice( [&]( WO* ) { waterDeleted = true; } );
   WOOcean* o = ocean( 350, 120, w );
   MGLOcean& m = *o->getOceanModel();
   EXPECT_EQ( m.getBehavior(), w );
   EXPECT_EQ( m.getTilesX(), 3 );
   EXPECT_EQ( m.getTilesY(), 2 );
   EXPECT_EQ( m.getTotalLength(), 300 );
   EXPECT_EQ( m.getTotalWidth(), 100 );
   EXPECT_EQ( clonesOf( *w->getWaterModel() ),
              ( std::vector< std::array< double, 3 > >{ { 0, 50, 0 }, { 100, 0, 0 }, { 100, 50, 0 }, { 200, 0, 0 },
                                                         { 200, 50, 0 } } ) )
      << "x outer, y inner, (0, 0) left out";
   // Clearing `owned` destroys the ocean, and with it the water object.
   owned.clear();
   EXPECT_TRUE( waterDeleted );
}

TEST_F( OceanModule, APatchWithoutLengthOrWidthIsRefused )
{
   // A zero length and a negative width are each refused.
   for( auto size : { std::array< int, 2 >{ 0, 50 }, std::array< int, 2 >{ 100, -5 } } )
   {
      SCOPED_TRACE( testing::Message() << size[0] << " x " << size[1] );
      WOWater* w = water( size[0], size[1] );
      testing::internal::CaptureStdout();
      // The error is printed while the ocean is built, so only the constructor is captured.
      owned.emplace_back( WOOcean::New( nullptr, 400, 400, w ) );
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_NE( out.find( "ERROR: " ), std::string::npos ) << out;
      MGLOcean& m = *static_cast< WOOcean* >( owned.back().get() )->getOceanModel();
      EXPECT_EQ( m.getTilesX(), 0 );
      EXPECT_EQ( m.getTilesY(), 0 );
      EXPECT_TRUE( w->getWaterModel()->getClones().empty() );
      // findLocation returns a new int, freed by the unique_ptr. With no tiles every position
      // gives point 0.
      std::unique_ptr< int > k( m.findLocation( 123, 45 ) );
      EXPECT_EQ( *k, 0 );
      // Even a refused patch must give a finite height.
      EXPECT_TRUE( std::isfinite( m.findWaterHeight( 123, 45 ) ) );
   }
}

// ---- Positions and heights ------------------------------------------------------------------------

TEST_F( OceanModule, PositionsWrapIntoThePatch )
{
   WOOcean* o = ocean( 450, 250 );
   o->setPosition( Vector( 1000, -300, 7 ) );
   MGLOcean& m = *o->getOceanModel();
   // rows is the patch's cell count per side, and each side has N = rows + 1 points.
   const int rows = static_cast< int >( patchOf( o ).getRows() );
   const int N = rows + 1;
   ASSERT_GE( rows, 1 );
   // x from 0 up to 200 maps to column floor(x / 200 * rows); row does the same over 100 for y.
   auto col = [&]( float x ) { return static_cast< int >( x / 200 * static_cast< float >( rows ) ); };
   auto row = [&]( float y ) { return static_cast< int >( y / 100 * static_cast< float >( rows ) ); };
   auto at = [&]( float x, float y ) {
      std::unique_ptr< int > k( m.findLocation( x, y ) );
      return *k;
   };
   struct Case
   {
      float dx, dy; // from the ocean's position
      int point;
   };
   // Offsets from the ocean's position wrap modulo 200 and 100: -1 becomes 199 and 200 becomes 0.
   // The point is column + row * N.
   const Case cases[] = {
      { 0, 0, 0 },
      { -1, 0, col( 199 ) },                        // just below the patch: its far end
      { 200, 0, 0 },                                // one patch on: its start
      { 199, 0, col( 199 ) },
      { 0, 50, row( 50 ) * N },
      { -1, -1, col( 199 ) + row( 99 ) * N },
      { 100 + 200 * 1000, 25 + 100 * 5000, col( 100 ) + row( 25 ) * N }, // far away, periodic
      { 100 - 200 * 3, 25 - 100 * 7, col( 100 ) + row( 25 ) * N },
   };
   for( const Case& c : cases )
      EXPECT_EQ( at( 1000 + c.dx, -300 + c.dy ), c.point ) << c.dx << ", " << c.dy;
   // With 16 rows, floor(199 / 200 * 16) = floor(15.92) = 15.
   if( rows == 16 )
   {
      EXPECT_EQ( col( 199 ), 15 );
   }

   const float inf = std::numeric_limits< float >::infinity(), nan = std::numeric_limits< float >::quiet_NaN();
   // Huge finite positions still land on one of the N * N points.
   for( float v : { 1e30f, -1e30f, FLT_MAX, -FLT_MAX, 3.0e9f, -7.5e12f } )
   {
      const int k = at( v, v );
      EXPECT_GE( k, 0 ) << v;
      EXPECT_LT( k, N * N ) << v;
   }
   // Infinite and NaN positions give point 0.
   for( float v : { inf, -inf, nan } )
      EXPECT_EQ( at( v, v ), 0 ) << v;
}

TEST_F( OceanModule, WaterHeightIsThePointPlusTideAndPosition )
{
   WOOcean* o = ocean( 450, 250 );
   // The position's z of 7 is added to each height, as checked below.
   o->setPosition( Vector( 0, 0, 7 ) );
   // A tidal percentage of 0.5 adds 2.5 to each height here.
   o->setTidalPercentage( 0.5f );
   MGLOcean& m = *o->getOceanModel();
   MGLWater& p = patchOf( o );
   // 10000 ms at 0.001 per millisecond shift the phases from 0..100 to 10..110.
   p.phaseShift( 10000 ); // phases 10..110
   // Fills the patch's vertex list so heights can be read back.
   p.initOpenGL();
   const size_t N = p.getRows() + 1;
   for( auto xy : { std::array< float, 2 >{ 0, 0 }, std::array< float, 2 >{ 37, 61 },
                    std::array< float, 2 >{ -13, -2 }, std::array< float, 2 >{ 199.5f, 99.5f } } )
   {
      std::unique_ptr< int > k( m.findLocation( xy[0], xy[1] ) );
      const float z = p.getVertexList()[3 * *k + 2];
      EXPECT_FLOAT_EQ( m.findWaterHeight( xy[0], xy[1] ), z + 2.5f + 7 ) << xy[0] << ", " << xy[1];
      // The point's height is the wave at phase 10 + row * 100 / (N - 1), where row = k / N. With
      // N = 17, each row adds 6.25 to the phase.
      EXPECT_FLOAT_EQ( z, Wave( 100, 4, 0 ).getHeight( 10 + static_cast< float >( *k / N ) * ( 100.0f / ( N - 1 ) ) ) );
   }
   // The ocean object forwards findWaterHeight to its model.
   EXPECT_FLOAT_EQ( o->findWaterHeight( 37, 61 ), m.findWaterHeight( 37, 61 ) );

   // No ocean object: no tide.
   std::unique_ptr< WO > parent( WO::New() );
   // Parented by a plain object, the model has no tide, so the height is the point's z alone.
   std::unique_ptr< MGLOcean > bare( quietly( [&] { return new MGLOcean( parent.get(), nullptr, nullptr, 450, 250, nullptr, false ); } ) );
   bare->getBehavior()->getWaterModel()->initOpenGL();
   std::unique_ptr< int > k( bare->findLocation( 0, 30 ) );
   EXPECT_FLOAT_EQ( bare->findWaterHeight( 0, 30 ), bare->getBehavior()->getWaterModel()->getVertexList()[3 * *k + 2] );

   // A still patch has no heights: the wave at the point's row.
   WOOcean* still = ocean( 400, 200, water( 200, 100, 2, 1 ) );
   MGLWater& sp = patchOf( still );
   const size_t sN = sp.getRows() + 1;
   std::unique_ptr< int > sk( still->getOceanModel()->findLocation( 10, 80 ) );
   // The phase is the row's share of 0..100, with no shift applied.
   EXPECT_FLOAT_EQ( still->findWaterHeight( 10, 80 ),
                    Wave( 100, 4, 0 ).getHeight( static_cast< float >( *sk / sN ) * ( 100.0f / ( sN - 1 ) ) ) );
}

TEST_F( OceanModule, FollowingTheCameraShiftsTheFieldByWholePatches )
{
   std::unique_ptr< WO > parent( WO::New() );
   // Built following the camera, with a 200 x 100 patch over a 450 x 250 area.
   std::unique_ptr< OceanProbe > m( quietly( [&] { return new OceanProbe( parent.get(), nullptr, nullptr, 450, 250, nullptr, true ); } ) );
   struct Case
   {
      Vector camera, shift;
   };
   // The shift is the camera offset truncated to whole patches of 200 x 100: 450 gives 2 * 200 =
   // 400, and -150 gives 0 rather than -200. z never shifts, and an offset too large for an int
   // gives no shift.
   const Case cases[] = {
      { { 450, 0, 0 }, { 400, 0, 0 } },   { { -150, 0, 0 }, { 0, 0, 0 } }, // truncation toward zero
      { { -450, 0, 0 }, { -400, 0, 0 } }, { { 0, 250, 0 }, { 0, 200, 0 } },
      { { 199, -99, 50 }, { 0, 0, 0 } },  { { 1e30f, 0, 0 }, { 0, 0, 0 } }, // beyond an int: no shift
   };
   for( const Case& c : cases )
      EXPECT_EQ( m->followShift( c.camera ), c.shift ) << c.camera;
   m->setPosition( Vector( 100, 0, 0 ) );
   // 450 - 100 = 350 is one whole patch of 200, so the shift is 200.
   EXPECT_EQ( m->followShift( Vector( 450, 0, 0 ) ), Vector( 200, 0, 0 ) ) << "measured from the ocean's position";
   // A default frustum would not be checked against, since a following ocean is never culled.
   EXPECT_TRUE( m->isInViewingFrustum( NyraGeometryFrustum() ) ) << "never culled while following";
}

TEST_F( OceanModule, SkinIsTheMediaImageOrTheDefaultTexture )
{
   // With the shared media, the skin is a real image, not the default texture.
   MGLOcean& m = *ocean( 450, 250 )->getOceanModel();
   ASSERT_EQ( m.getSkins().size(), 1u );
   EXPECT_NE( m.getSkins()[0].getMultiTextureSet()[0].getTexDataShared(), ManagerTex::getDefaultTex().getTexDataShared() );

   // A media root without the image.
   quietly( [&] { delete module; } );
   NyraTest::ScopedTempDir tmp;
   const std::filesystem::path media = tmp.file( "mm" );
   std::filesystem::create_directories( media / "images" );
   std::filesystem::copy_file( NyraTest::sharedMediaDir() + "images/DefaultTexture512.bmp",
                               media / "images" / "DefaultTexture512.bmp" );
   module = quietly( [&] {
      return TestModule::New( { "{createwindow=0}", "{sharedmultimediapath=" + media.string() + "/}" } );
   } );
   testing::internal::CaptureStdout();
   std::unique_ptr< WOOcean > o( WOOcean::New( nullptr, 450, 250 ) );
   const std::string out = testing::internal::GetCapturedStdout();
   // The missing image's name is printed while the ocean is built.
   EXPECT_NE( out.find( "final.png" ), std::string::npos ) << out;
   MGLOcean& missing = *o->getOceanModel();
   ASSERT_EQ( missing.getSkins().size(), 1u );
   EXPECT_EQ( missing.getSkins()[0].getMultiTextureSet()[0].getTexDataShared(),
              ManagerTex::getDefaultTex().getTexDataShared() );
   // Destroyed quietly before TearDown deletes the module.
   quietly( [&] { o.reset(); } );
}

// ---- Drawing -----------------------------------------------------------------------------------

namespace
{

using RGB = std::array< int, 3 >;

// 800 units across 320 pixels is 0.4 pixels per unit: x = 0 maps to column 160 and y = 0 to row
// 120.
RGB pixel( float x, float y ) // world point of the view below, 320 x 240 pixels over 800 x 600
{
   return pixelAt< 3 >( static_cast< int >( ( x + 400 ) / 800 * 320 ), static_cast< int >( ( y + 300 ) / 600 * 240 ) );
}

// Draws the ocean object looking down on [-400, 400] x [-300, 300].
void drawFromAbove( WOOcean& o )
{
   // Black clear and no depth test, so only the drawn colours show.
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
   glDisable( GL_DEPTH_TEST );
   glMatrixMode( GL_PROJECTION );
   glLoadIdentity();
   glOrtho( -400, 400, -300, 300, -1000, 1000 );
   glMatrixMode( GL_MODELVIEW );
   glLoadIdentity();
   NyraTest::FixedCamera cam;
   quietly( [&] { o.getModel()->render( cam ); } );
}

// Same bounded wait as the light-wave test's upload loop, with each hand-over quieted.
void handOverTextures()
{
   const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 30 );
   while( ManagerTex::getNumPendingAsyncTextures() > 0 && std::chrono::steady_clock::now() < end )
   {
      quietly( [] { ManagerTex::sendPendingAsyncTexturesToGfxMemory(); } );
      std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
   }
   quietly( [] { ManagerTex::sendPendingAsyncTexturesToGfxMemory(); } );
}

// Blue at least 100 and greater than both red and green.
bool isBlue( const RGB& p )
{
   return p[2] >= 100 && p[0] < p[2] && p[1] < p[2];
}

} // namespace

TEST( MGLOceanGL, DrawsTheTiledFieldWithItsUnderlayAndTheHorizonRingWhenFollowing )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false, { NyraTest::sharedMediaArg() } );
   quietly( [] { ManagerTex::init(); } );
   std::unique_ptr< WOOcean > o( quietly( [] { return WOOcean::New( nullptr, 450, 250 ); } ) );
   MGLWater& p = patchOf( o.get() );
   p.initOpenGL();
   // Seeds the C library's generator so any std::rand use in the update is the same each run.
   std::srand( 3 );
   quietly( [&] { p.updateWorld( 1000 ); } );
   handOverTextures();
   drawFromAbove( *o );
   // The field is the tiled totals (400 x 200) about the position, not the 450 x 250 box.
   for( auto xy : { std::array< float, 2 >{ 0, 0 }, std::array< float, 2 >{ -190, -90 },
                    std::array< float, 2 >{ 190, 90 }, std::array< float, 2 >{ 110, -40 } } )
      EXPECT_TRUE( isBlue( pixel( xy[0], xy[1] ) ) ) << xy[0] << ", " << xy[1];
   for( auto xy : { std::array< float, 2 >{ 215, 0 }, std::array< float, 2 >{ 0, 115 },
                    std::array< float, 2 >{ -300, -200 } } )
      EXPECT_EQ( pixel( xy[0], xy[1] ), ( RGB{ 0, 0, 0 } ) ) << xy[0] << ", " << xy[1];
   // Drawing must leave blending off.
   EXPECT_FALSE( glIsEnabled( GL_BLEND ) ) << "blending off afterwards";
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );

   // A still patch is not drawn: the underlay alone lies under the whole field, and only there.
   std::unique_ptr< WOOcean > under( quietly( [] {
      // s = 1 makes a still patch, which is not drawn, so any blue here is the underlay.
      return WOOcean::New( nullptr, 450, 250,
                           WOWater::New( nullptr, 200, 0, 100, 0.025f, 2, 1, 100, 1, 1, Wave( 100, 4, 0 ), 0, 100, 0, 3 ) );
   } ) );
   drawFromAbove( *under );
   for( auto xy : { std::array< float, 2 >{ -190, -90 }, std::array< float, 2 >{ 190, 90 } } )
      EXPECT_TRUE( isBlue( pixel( xy[0], xy[1] ) ) ) << xy[0] << ", " << xy[1];
   // Just outside ±200 x ±100 must stay black: the underlay covers the field only.
   for( auto xy : { std::array< float, 2 >{ -210, -50 }, std::array< float, 2 >{ 210, 50 },
                    std::array< float, 2 >{ -100, -110 }, std::array< float, 2 >{ 100, 110 } } )
      EXPECT_EQ( pixel( xy[0], xy[1] ), ( RGB{ 0, 0, 0 } ) ) << xy[0] << ", " << xy[1];

   // Following the camera: the full underlay and the ring around the field.
   std::unique_ptr< WOOcean > f( quietly( [] { return WOOcean::New( nullptr, 450, 250, nullptr, true ); } ) );
   // The following ocean's patch needs GL setup before it can be drawn.
   patchOf( f.get() ).initOpenGL();
   drawFromAbove( *f );
   EXPECT_TRUE( isBlue( pixel( 0, 0 ) ) );
   // These points lie outside the field, where only the ring can colour them; its red must be 0.
   for( auto xy : { std::array< float, 2 >{ 300, 0 }, std::array< float, 2 >{ -300, 250 },
                    std::array< float, 2 >{ 0, 200 }, std::array< float, 2 >{ 0, -200 } } )
   {
      const RGB ring = pixel( xy[0], xy[1] );
      EXPECT_TRUE( isBlue( ring ) ) << xy[0] << ", " << xy[1];
      EXPECT_EQ( ring[0], 0 ) << "the ring's colour (0, 0, 0.75)";
   }
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( MGLOceanGL, OnACoreContextItDrawsNothingAndRaisesNoError )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { NyraTest::sharedMediaArg() } );
   quietly( [] { ManagerTex::init(); } );
   std::unique_ptr< WOOcean > o( quietly( [] { return WOOcean::New( nullptr, 450, 250 ); } ) );
   patchOf( o.get() ).initOpenGL();
   // Drains errors raised earlier, so the later check sees only errors from render.
   while( glGetError() != GL_NO_ERROR )
   {
   }
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT );
   NyraTest::FixedCamera cam;
   quietly( [&] { o->getModel()->render( cam ); } );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   // On the core context the centre pixel stays clear.
   EXPECT_EQ( pixel( 0, 0 ), ( RGB{ 0, 0, 0 } ) );
}

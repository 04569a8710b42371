// The fixed point-set model: the mesh and material it builds, the warnings of
// its unsupported and short-input paths, splitting, and billboards that face
// the camera on a core and on a 2.1 context (back buffer read before any swap;
// run under xvfb-run).
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "Camera.h"
#include "GLSLShaderPointTesselatorBillboard.h"
#include "MGLPointSetShaderAccelerated.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerTex.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "ModelMeshDataShared.h"
#include "NyraGLTestUtil.h"
#include "NyraTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "SceneTestUtil.h"

using namespace Nyra;
using NyraTest::GLContextKind;

namespace
{

// Window size in pixels. footprint() reads exactly this area, and its empty-box start values (minX
// = W, maxX = -1) depend on it.
constexpr int W = 320, H = 240;

// The application object whose camera pointer the billboard shader follows.
struct CameraView : NyraTest::TestGLView
{
   // Stores the camera that the view exposes through getCameraPtrPtr(). The first billboard test
   // checks that the shader holds that very address, so the shader sees whatever camera is set
   // here at draw time.
   void setCamera( Camera* c ) { cam = c; }
};

// A function-local static, built on first use and shared by every test in the process. Tests only
// swap its camera, through ScopedViewCamera.
CameraView& cameraView()
{
   static CameraView view; // registers itself; lives until the process ends
   return view;
}

// A camera at `eye` looking at the origin with up direction `up`.
struct LookingCamera : Camera
{
   // Builds an orthonormal frame: X is the unit direction from eye to origin, Y is up × look, Z is
   // look × Y. For eye (-5,0,0) and up (0,0,1): look = (1,0,0), left = (0,0,1)×(1,0,0) = (0,1,0),
   // Z = (1,0,0)×(0,1,0) = (0,0,1).
   LookingCamera( const Vector& eye, const Vector& up ) : Camera( nullptr, nullptr )
   {
      Vector look = Vector( 0, 0, 0 ) - eye;
      look.normalize();
      Vector left = up.crossProduct( look );
      // Needed because up need not be perpendicular to look. For the oblique eye (2,-2,3) the
      // cross product is shorter than 1.
      left.normalize();
      Mat4 m;
      m.setX( look );
      m.setY( left );
      m.setZ( look.crossProduct( left ) );
      setDisplayMatrix( m );
      setPosition( eye );
      // Must run after the orientation and position are set, since the view matrices and frustum
      // are derived from both.
      updateAllMatriciesAndFrustumInfo();
   }
   // Left empty so the camera keeps the pose the constructor gave it between renders.
   void update() override {}
};

// Camera set in the application object for the length of a scope.
struct ScopedViewCamera
{
   explicit ScopedViewCamera( Camera* c ) { cameraView().setCamera( c ); }
   // Resets the pointer to null on scope exit, so the shared view never keeps the address of a
   // stack camera that no longer exists.
   ~ScopedViewCamera() { cameraView().setCamera( nullptr ); }
};

// Repeatedly sends pending asynchronously loaded textures to GL memory until none remain or 20
// seconds pass, sleeping 1 ms per round. On timeout it returns without reporting anything.
void handOverTextures()
{
   const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 20 );
   while( ManagerTex::getNumPendingAsyncTextures() > 0 && std::chrono::steady_clock::now() < end )
   {
      ManagerTex::sendPendingAsyncTexturesToGfxMemory();
      std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
   }
}

using NyraTest::quietly;

// The three points span x -1..1, y 0..2 and z 0..3, so their box has extents (2, 2, 3).
const std::vector< Vector > kThree = { Vector( 0, 0, 0 ), Vector( 1, 2, 3 ), Vector( -1, 0.5f, 2 ) };
const std::vector< GLuint > kThreeIdx = { 0, 1, 2 };

// Pixels differing from the clear colour, and the box around them.
struct Footprint
{
   size_t count = 0;
   // Starts as an inverted box, so the first counted pixel sets all four bounds. With no pixels,
   // width() is -1 - 320 + 1 = -320.
   int minX = W, maxX = -1, minY = H, maxY = -1;
   int width() const { return maxX - minX + 1; }
   int height() const { return maxY - minY + 1; }
};

Footprint footprint()
{
   std::vector< GLubyte > px( size_t( W ) * H * 4 );
   glReadBuffer( GL_BACK );
   // Alignment 1 keeps each row exactly W * 4 bytes, which the indexing below assumes.
   glPixelStorei( GL_PACK_ALIGNMENT, 1 );
   glReadPixels( 0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data() );
   Footprint f;
   for( int y = 0; y < H; ++y )
      for( int x = 0; x < W; ++x )
      {
         const GLubyte* p = &px[( size_t( y ) * W + x ) * 4];
         // A pixel is background when its summed RGB distance from the clear colour (0,128,0) is
         // under 24. For example, (5,120,3) sums to 5 + 8 + 3 = 16 and is skipped. Alpha is
         // ignored, and y counts from the bottom row as glReadPixels returns it.
         if( std::abs( p[0] - 0 ) + std::abs( p[1] - 128 ) + std::abs( p[2] - 0 ) < 24 )
            continue;
         ++f.count;
         f.minX = std::min( f.minX, x );
         f.maxX = std::max( f.maxX, x );
         f.minY = std::min( f.minY, y );
         f.maxY = std::max( f.maxY, y );
      }
   return f;
}

void expectColour( const nyraColor4f& c, float r, float g, float b, float a )
{
   // EXPECT rather than ASSERT, so every differing channel is reported.
   EXPECT_FLOAT_EQ( c.r, r );
   EXPECT_FLOAT_EQ( c.g, g );
   EXPECT_FLOAT_EQ( c.b, b );
   EXPECT_FLOAT_EQ( c.a, a );
}

// Parameterised over the context kind, and instantiated below with Core33 and Compatibility21.
class PointSetContexts : public ::testing::TestWithParam< GLContextKind >
{
};

} // namespace

TEST( MGLPointSetShaderAccelerated, UnsupportedNewPrintsAndGivesNull )
{
   testing::internal::CaptureStdout();
   // Passing a null parent and null per-instance data must make New print its signature first and
   // return null.
   EXPECT_EQ( MGLPointSetShaderAccelerated::New( nullptr, static_cast< ModelDataShared* >( nullptr ), false, 1 ),
              nullptr );
   const std::string out = testing::internal::GetCapturedStdout();
   // rfind with position 0 can only match at the start, so this is a prefix check on the captured
   // output.
   EXPECT_EQ( out.rfind( "MGLPointSetShaderAccelerated* MGLPointSetShaderAccelerated::New( WO* parentWO, "
                         "ModelDataShared* perInstanceVAModelData )\n",
                         0 ),
              0u )
      << out;
   EXPECT_EQ( out.find( "ENTER" ), std::string::npos ) << out;
}

TEST_P( PointSetContexts, PointsBecomeOneBillboardMeshWithTheParticleTexture )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerModelMultiplicity::init(); // buffer objects for the meshes, as at engine start-up
   LookingCamera cam( Vector( -5, 0, 0 ), Vector( 0, 0, 1 ) );
   ScopedViewCamera viewCam( &cam );
   std::unique_ptr< MGLPointSetShaderAccelerated > m( quietly( [] {
      // The split flag is false and the pass count is 5. The per-point colour goes into the colour
      // list, not the skin.
      return MGLPointSetShaderAccelerated::New( nullptr, kThree, kThreeIdx, GL_POINTS, false, 5,
                                                nyraColor4ub( 10, 20, 30, 40 ) );
   } ) );
   EXPECT_EQ( m->getPointSplitPasses(), 5 );
   ASSERT_NE( m->getModelDataShared(), nullptr );
   const auto& meshes = m->getModelDataShared()->getModelMeshes();
   // With splitting off, all three points stay in one mesh.
   ASSERT_EQ( meshes.size(), 1u ) << "no splitting";
   ModelMesh* mesh = meshes[0];
   EXPECT_EQ( mesh->getParentModel(), m.get() );
   const ModelMeshSkin& skin = mesh->getSkin();
   auto* shader = dynamic_cast< GLSLShaderPointTesselatorBillboard* >( skin.getShader() );
   ASSERT_NE( shader, nullptr );
   EXPECT_EQ( shader->getCamera(), cameraView().getCameraPtrPtr() );
   EXPECT_EQ( skin.getMeshShadingType(), mstNONE );
   EXPECT_EQ( skin.getMeshRenderType(), mrtVBO );
   EXPECT_EQ( skin.getGLPrimType(), GLenum( GL_POINTS ) );
   // The skin colour is fixed magenta, independent of the per-point colour (10,20,30,40) checked
   // in the generator below.
   expectColour( skin.getColor(), 1.0f, 0.0f, 1.0f, 1.0f );
   ASSERT_FALSE( skin.getMultiTextureSet().empty() );
   // getSMM is the media root that sharedMediaArg passed to the window.
   EXPECT_EQ( skin.getMultiTextureSet()[0].getFileName(), ManagerEnvironmentConfiguration::getSMM() + "/images/particle.bmp" );
   auto* g = mesh->getMeshDataShared()->getRenderDataGenerator();
   EXPECT_EQ( *g->getVerts(), kThree );
   EXPECT_EQ( *g->getIndicies(), ( std::vector< uint32_t >{ 0, 1, 2 } ) );
   EXPECT_EQ( *g->getColors(), std::vector< nyraColor4ub >( 3, nyraColor4ub( 10, 20, 30, 40 ) ) );
   EXPECT_EQ( g->getNumColorChannels(), GLenum( GL_RGBA ) );
   EXPECT_TRUE( mesh->getMeshDataShared()->hasGeneratedRenderData( mstNONE, GL_POINTS ) );
   EXPECT_EQ( m->getBoundingBox().getlxlylz(), Vector( 2, 2, 3 ) ) << "the box of the points";
   // Drains uploads before the shader cache scope and the window go away.
   handOverTextures();
}

TEST_P( PointSetContexts, EachPointIsAQuadFacingTheCamera )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerModelMultiplicity::init(); // buffer objects for the meshes, as at engine start-up
   struct View
   {
      const char* what;
      Vector eye, up;
   };
   // Three eyes at distance 4 or more, all looking at the origin. The single point at the origin
   // must appear at the window centre in each case.
   for( const View& v : { View{ "from -x", Vector( -4, 0, 0 ), Vector( 0, 0, 1 ) },
                          View{ "from +y", Vector( 0, 4, 0 ), Vector( 0, 0, 1 ) },
                          View{ "from above, obliquely", Vector( 2, -2, 3 ), Vector( 0, 0, 1 ) } } )
   {
      SCOPED_TRACE( v.what );
      LookingCamera cam( v.eye, v.up );
      ScopedViewCamera viewCam( &cam );
      std::unique_ptr< MGLPointSetShaderAccelerated > m( quietly( [] {
         // Opaque white with no split passes, so every drawn pixel stands far from the green clear
         // colour.
         return MGLPointSetShaderAccelerated::New( nullptr, { Vector( 0, 0, 0 ) }, { 0 }, GL_POINTS, false, 0,
                                                   nyraColor4ub( 255, 255, 255, 255 ) );
      } ) );
      // Run before render, so the particle texture is in GL memory when the quad is drawn.
      handOverTextures();
      glViewport( 0, 0, W, H );
      glClearColor( 0, 128 / 255.0f, 0, 1 );
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
      m->render( cam );
      const Footprint f = footprint();
      // A bare GL point covers only a few pixels. More than 100 shows the shader expanded it.
      EXPECT_GT( f.count, 100u ) << "a quad, not a point";
      // Width and height may differ by at most the larger of 3 pixels and height / 8. A
      // 40-pixel-tall footprint allows 5. A quad turned away from the eye would be foreshortened
      // on one axis and fail.
      EXPECT_LE( std::abs( f.width() - f.height() ), std::max( 3, f.height() / 8 ) )
         << f.width() << " x " << f.height() << ": a square seen face on";
      // The camera looks at the point, so the box centre must lie within 3 pixels of (160, 120).
      EXPECT_NEAR( ( f.minX + f.maxX ) / 2.0, W / 2.0, 3 );
      EXPECT_NEAR( ( f.minY + f.maxY ) / 2.0, H / 2.0, 3 );
   }
}

// The name generator turns each context kind into the test name suffix via toString.
INSTANTIATE_TEST_SUITE_P( Contexts, PointSetContexts,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

TEST( MGLPointSetShaderAccelerated, TrianglesAndShortColourLists )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerModelMultiplicity::init(); // buffer objects for the meshes, as at engine start-up
   LookingCamera cam( Vector( -5, 0, 0 ), Vector( 0, 0, 1 ) );
   ScopedViewCamera viewCam( &cam );
   std::unique_ptr< MGLPointSetShaderAccelerated > tri( quietly( [] {
      // GL_TRIANGLES gives flat shading, its own fixed skin colour and a shader that is not the
      // billboard one.
      return MGLPointSetShaderAccelerated::New( nullptr, kThree, kThreeIdx, GL_TRIANGLES, false, 0,
                                                nyraColor4ub( 1, 2, 3, 4 ) );
   } ) );
   const ModelMeshSkin& skin = tri->getModelDataShared()->getModelMeshes()[0]->getSkin();
   EXPECT_EQ( skin.getMeshShadingType(), mstFLAT );
   expectColour( skin.getColor(), 127 / 255.0f, 126 / 255.0f, 0.0f, 1.0f );
   EXPECT_EQ( dynamic_cast< GLSLShaderPointTesselatorBillboard* >( skin.getShader() ), nullptr );

   testing::internal::CaptureStdout();
   // The overload with an explicit colour list. One colour for three points gives a warning, and
   // the remaining entries are padded with opaque white.
   std::unique_ptr< MGLPointSetShaderAccelerated > pts( MGLPointSetShaderAccelerated::New(
      nullptr, kThree, kThreeIdx, { nyraColor4ub( 1, 2, 3, 4 ) }, GL_POINTS, false, 0 ) );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_NE( out.find( "WARNING: " ), std::string::npos ) << out;
   EXPECT_NE( out.find( "got 1 colours for 3 points; the rest are opaque white...\n" ), std::string::npos ) << out;
   const auto* g = pts->getModelDataShared()->getModelMeshes()[0]->getMeshDataShared()->getRenderDataGenerator();
   EXPECT_EQ( *const_cast< ModelMeshRenderDataGenerator* >( g )->getColors(),
              ( std::vector< nyraColor4ub >{ nyraColor4ub( 1, 2, 3, 4 ), nyraColor4ub( 255, 255, 255, 255 ),
                                             nyraColor4ub( 255, 255, 255, 255 ) } ) );
   handOverTextures();
}

TEST( MGLPointSetShaderAccelerated, MissingParticleImageGivesTheDefaultTexture )
{
   // A media root with the shaders and the default texture but no particle image.
   NyraTest::ScopedTempDir dir;
   // Symlinks supply the shaders and the default texture, while images/particle.bmp is absent from
   // this root.
   const std::filesystem::path root = dir.path() / "mm";
   std::filesystem::create_directories( root / "images" );
   std::filesystem::create_symlink( NyraTest::sharedMediaDir() + "shaders", root / "shaders" );
   std::filesystem::create_symlink( NyraTest::sharedMediaDir() + "images/DefaultTexture512.bmp",
                                    root / "images" / "DefaultTexture512.bmp" );
   // The window's media root points at the temporary tree, so loading the particle image fails.
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { "{sharedmultimediapath=" + root.string() + "}" } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerModelMultiplicity::init(); // buffer objects for the meshes, as at engine start-up
   LookingCamera cam( Vector( -5, 0, 0 ), Vector( 0, 0, 1 ) );
   ScopedViewCamera viewCam( &cam );
   std::unique_ptr< MGLPointSetShaderAccelerated > m( quietly( [] {
      return MGLPointSetShaderAccelerated::New( nullptr, kThree, kThreeIdx, GL_POINTS, false, 0,
                                                nyraColor4ub( 255, 255, 255, 255 ) );
   } ) );
   const ModelMeshSkin& skin = m->getModelDataShared()->getModelMeshes()[0]->getSkin();
   ASSERT_FALSE( skin.getMultiTextureSet().empty() );
   const Tex& t = skin.getMultiTextureSet()[0];
   // The model falls back to the manager's default texture. The next line makes sure this is not a
   // match of two empty names.
   EXPECT_EQ( t.getFileName(), ManagerTex::getDefaultTex().getFileName() );
   EXPECT_NE( t.getFileName(), "" );
}

TEST( MGLPointSetShaderAccelerated, SplittingPointsKeepsEveryPointAndUnknownTypesKeepTheList )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   ManagerModelMultiplicity::init(); // buffer objects for the meshes, as at engine start-up
   LookingCamera cam( Vector( -5, 0, 0 ), Vector( 0, 0, 1 ) );
   ScopedViewCamera viewCam( &cam );
   std::vector< Vector > grid;
   std::vector< GLuint > idx;
   // A 5 × 5 grid offset by 0.25 gives 25 points, none on whole-number coordinates, with indices
   // 0..24.
   for( int x = -2; x <= 2; ++x )
      for( int y = -2; y <= 2; ++y )
      {
         grid.emplace_back( float( x ) + 0.25f, float( y ) + 0.25f, 0 );
         idx.push_back( GLuint( idx.size() ) );
      }
   testing::internal::CaptureStdout();
   // Splitting is on with 1 pass. Stdout is captured to match the printed piece count.
   std::unique_ptr< MGLPointSetShaderAccelerated > m( MGLPointSetShaderAccelerated::New(
      nullptr, grid, idx, GL_POINTS, true, 1, nyraColor4ub( 255, 255, 255, 255 ) ) );
   const std::string out = testing::internal::GetCapturedStdout();
   const auto& meshes = m->getModelDataShared()->getModelMeshes();
   EXPECT_GT( meshes.size(), 1u );
   // The "Temp size" line must report the same count as the resulting mesh list.
   EXPECT_NE( out.find( "Temp size: " + std::to_string( meshes.size() ) + "\n" ), std::string::npos ) << out;
   std::vector< Vector > seen;
   for( ModelMesh* mesh : meshes )
   {
      EXPECT_EQ( mesh->getParentModel(), m.get() );
      const auto* g = mesh->getMeshDataShared()->getRenderDataGenerator();
      // Gathers each indexed vertex of every piece. Once sorted, equality with the grid means
      // every point lands in exactly one piece, with none lost or doubled.
      for( uint32_t i : *g->getIndicies() )
         seen.push_back( ( *g->getVerts() )[i] );
   }
   // Lexicographic order on x, y, z, so both lists sort identically before comparison.
   auto less = []( const Vector& a, const Vector& b ) {
      return std::tie( a.x, a.y, a.z ) < std::tie( b.x, b.y, b.z );
   };
   std::sort( seen.begin(), seen.end(), less );
   std::sort( grid.begin(), grid.end(), less );
   EXPECT_EQ( seen, grid ) << "the pieces hold every point once";

   // A list with one null entry. GL_LINES has no filter, so only the message is printed and the
   // list comes back untouched.
   std::vector< ModelMesh* > list{ nullptr };
   testing::internal::CaptureStdout();
   m->splitMyMeshes( list, GL_LINES );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "No known filter for this primType\n" );
   EXPECT_EQ( list, std::vector< ModelMesh* >{ nullptr } );
   handOverTextures();
}

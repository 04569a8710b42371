// The sky box. In a windowless module (no GL call): side lengths, the cube's
// vertices, texture coordinates and indices, the orientation that follows
// the camera's axis, the camera holder, skin cycling by the arrow keys, an
// image that cannot be loaded, a null holder. On GL (Xvfb, 3.3 core and 2.1):
// buffer sizes, the six faces' colours of the tests' lettered image looking
// along the six axes, an object beyond the faces drawn later stays visible, a
// pick on the sky selects nothing, and a missing program draws nothing after
// one error line.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Axes.h"
#include "Camera.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "ModelMeshSkin.h"
#include "NyraGLRenderer.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestModule.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"
#include "SelectionQueryResult.h"
#include "WOSkyBox.h"
#include "WorldList.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;
using NyraTest::TestModule;

namespace
{

using NyraTest::quietly;

// The tests' own six-strip image (scripts/make_skybox_image.cpp --lettered):
// strips A to F of 64 x 64 pixels, each an upper half in kUpper's colour and a
// lower half in kLower's, with its letter in a dark block in the upper-left quarter.
std::string letteredImage()
{
   return std::string( NYRA_TEST_DATA_DIR ) + "skybox_lettered+6.png";
}

// A camera built with no inputs whose update does nothing, so the position and axes a test sets
// stay fixed between updates and frames.
class StillCamera : public Camera
{
public:
   StillCamera() : Camera( nullptr, nullptr ) {}
   void update() override {}
};

// A windowless module: the texture manager and the camera without GL.
class SkyBoxModule : public ::testing::Test
{
protected:
   // The module is made without a window, so no GL call can be made. The sky is built with
   // &holder, so pointing holder at another camera later changes which camera the sky follows.
   void SetUp() override
   {
      module = quietly( [] { return TestModule::New( { "{createwindow=0}" } ); } );
      holder = &cam;
   }
   // Deletes the sky before the module it was made under; if make was never called, sky is null
   // and deleting it does nothing.
   void TearDown() override
   {
      quietly( [&] {
         delete sky;
         delete module;
      } );
   }
   // Stores the box in sky so that TearDown deletes it.
   WOSkyBox* make( float side = 10 )
   {
      sky = quietly( [&] { return WOSkyBox::New( letteredImage(), &holder, side ); } );
      return sky;
   }
   TestModule* module = nullptr;
   StillCamera cam;
   Camera* holder = nullptr;
   WOSkyBox* sky = nullptr;
};

// One face of the expected cube: four corners with their texture coordinates, and the six indices
// of its two triangles.
struct FaceCase
{
   char face;
   // Each coordinate is ±1, to be multiplied by the side length s.
   std::array< std::array< float, 3 >, 4 > pos; // in units of s
   std::array< std::array< float, 2 >, 4 > uv;
   std::array< unsigned short, 6 > indices;
};

// Each of the six strips takes a sixth of the image's u range: strip A runs from 0 to k and strip
// F from 5k to 1. On faces C and D, u runs from the higher strip edge to the lower.
constexpr float k = 1.0f / 6.0f;
// Faces A to D list their corners around the face and use the fan 0, 1, 2 / 0, 2, 3. Faces E and F
// list them in zigzag order, so their second triangle is 1, 2, 3 relative to the face.
const FaceCase kFaces[] = {
   { 'A', { { { -1, 1, -1 }, { 1, 1, -1 }, { 1, 1, 1 }, { -1, 1, 1 } } },
     { { { 0, 0.001f }, { k, 0.001f }, { k, 1 }, { 0, 1 } } }, { 0, 1, 2, 0, 2, 3 } },
   { 'B', { { { 1, 1, -1 }, { 1, -1, -1 }, { 1, -1, 1 }, { 1, 1, 1 } } },
     { { { k, 0.001f }, { 2 * k, 0.001f }, { 2 * k, 1 }, { k, 1 } } }, { 4, 5, 6, 4, 6, 7 } },
   { 'C', { { { -1, -1, -1 }, { 1, -1, -1 }, { 1, -1, 1 }, { -1, -1, 1 } } },
     { { { 3 * k, 0.001f }, { 2 * k, 0.001f }, { 2 * k, 1 }, { 3 * k, 1 } } }, { 8, 9, 10, 8, 10, 11 } },
   { 'D', { { { -1, 1, -1 }, { -1, -1, -1 }, { -1, -1, 1 }, { -1, 1, 1 } } },
     { { { 4 * k, 0.001f }, { 3 * k, 0.001f }, { 3 * k, 1 }, { 4 * k, 1 } } }, { 12, 13, 14, 12, 14, 15 } },
   { 'E', { { { 1, 1, -1 }, { -1, 1, -1 }, { 1, -1, -1 }, { -1, -1, -1 } } },
     { { { 5 * k, 0.001f }, { 5 * k, 1 }, { 4 * k, 0.001f }, { 4 * k, 1 } } }, { 16, 17, 18, 17, 18, 19 } },
   { 'F', { { { 1, 1, 1 }, { -1, 1, 1 }, { 1, -1, 1 }, { -1, -1, 1 } } },
     { { { 5 * k, 0.001f }, { 5 * k, 1 }, { 1, 0.001f }, { 1, 1 } } }, { 20, 21, 22, 21, 22, 23 } },
};

// Checks all 24 vertices (four per face, in face order) and all 36 indices, and that each vertex
// colour is opaque white.
void expectCube( const MGLSkyBox& m, float s )
{
   for( size_t f = 0; f < 6; ++f )
   {
      const FaceCase& c = kFaces[f];
      SCOPED_TRACE( std::string( "face " ) + c.face );
      for( size_t v = 0; v < 4; ++v )
      {
         const VertexListEntry& e = m.getVertexList()[4 * f + v];
         EXPECT_FLOAT_EQ( e.x, c.pos[v][0] * s ) << v;
         EXPECT_FLOAT_EQ( e.y, c.pos[v][1] * s ) << v;
         EXPECT_FLOAT_EQ( e.z, c.pos[v][2] * s ) << v;
         EXPECT_FLOAT_EQ( e.u, c.uv[v][0] ) << v;
         EXPECT_FLOAT_EQ( e.v, c.uv[v][1] ) << v;
         EXPECT_EQ( ( std::array< int, 4 >{ e.r, e.g, e.b, e.a } ), ( std::array< int, 4 >{ 255, 255, 255, 255 } ) );
      }
      for( size_t i = 0; i < 6; ++i )
         EXPECT_EQ( m.getIndexList()[6 * f + i], c.indices[i] ) << i;
   }
}

} // namespace

TEST_F( SkyBoxModule, SideLengthsAndTheCube )
{
   struct Case
   {
      const char* name;
      std::function< WOSkyBox*() > make;
      float s;
   };
   std::vector< WOSkyBox* > made;
   // Without a given side, s = 1000 / √3 ≈ 577.35, so a corner at distance s√3 lands exactly on
   // the far clipping distance of 1000. With 25 given, that distance is about 43.3.
   const Case cases[] = {
      { "at the far clipping distance", [&] { return WOSkyBox::New( letteredImage(), &holder ); }, 1000.0f / std::sqrt( 3.0f ) },
      { "given", [&] { return WOSkyBox::New( letteredImage(), &holder, 25.0f ); }, 25.0f },
      { "list, far clipping distance",
        [&] { return WOSkyBox::New( std::vector< std::string >{ letteredImage() }, &holder ); }, 1000.0f / std::sqrt( 3.0f ) },
      { "list, given", [&] { return WOSkyBox::New( std::vector< std::string >{ letteredImage() }, &holder, 4.0f ); }, 4.0f },
   };
   // The expected defaults assume a far clipping distance of 1000, so the test stops here if that
   // changes.
   ASSERT_EQ( ManagerOpenGLState::GL_CLIPPING_PLANE, 1000.0f );
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      WOSkyBox* box = quietly( c.make );
      made.push_back( box );
      EXPECT_FLOAT_EQ( box->getSideLength(), c.s );
      EXPECT_FLOAT_EQ( box->getSkyBoxModel()->getLengthToGLFarPlaneDistance(), c.s * std::sqrt( 3.0f ) );
      EXPECT_EQ( box->getLabel(), "Skybox" );
      EXPECT_EQ( box->renderOrderType, roOPAQUE );
      EXPECT_FALSE( box->useFrustumCulling );
      // The box writes no depth, which the drawn test depends on when it keeps a farther object
      // visible behind the sky.
      EXPECT_FALSE( box->getSkyBoxModel()->isUsingDepthMask() );
      EXPECT_EQ( box->getSkyBoxModel()->getSkins().size(), 1u );
      EXPECT_EQ( box->getSkyBoxModel()->getModelDataShared(), nullptr );
      expectCube( *box->getSkyBoxModel(), c.s );
   }
   // Given 300 as the far distance, the side becomes 300 / √3 ≈ 173.2 and the vertices are rebuilt
   // to match.
   made[0]->setSideLengthAccordingToGLFarPlaneDistance( 300 );
   EXPECT_FLOAT_EQ( made[0]->getSideLength(), 300 / std::sqrt( 3.0f ) );
   expectCube( *made[0]->getSkyBoxModel(), 300 / std::sqrt( 3.0f ) );
   made[1]->setSideLength( 7 );
   expectCube( *made[1]->getSkyBoxModel(), 7 );
   EXPECT_EQ( made[1]->getSkyBoxModel()->getVAO(), 0u ) << "no GL object without a context";
   quietly( [&] {
      for( WOSkyBox* b : made )
         delete b;
   } );
}

TEST_F( SkyBoxModule, TheCubeTurnsItsZAxisToTheCamerasAxis )
{
   struct Case
   {
      const char* name;
      Vector axis;
      Vector x, y, z;
   };
   // The expected columns keep X at (1, 0, 0) and make Y = Z × X. For the +Y axis that gives (0,
   // 1, 0) × (1, 0, 0) = (0, 0, -1), and for down it gives (0, -1, 0). When the axis is X itself,
   // both X and Y are expected to be zero.
   const Case cases[] = {
      { "up", { 0, 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } },
      { "along +Y", { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, -1 }, { 0, 1, 0 } },
      { "down", { 0, 0, -1 }, { 1, 0, 0 }, { 0, -1, 0 }, { 0, 0, -1 } },
      { "along X: degenerate", { 1, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 1, 0, 0 } },
   };
   make();
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      cam.setCameraAxisOfHorizontalRotationViaMouseMotion( c.axis );
      cam.setPosition( Vector( 1, 2, 3 ) );
      sky->onUpdateWO();
      const Mat4& m = sky->getModel()->getDisplayMatrix();
      EXPECT_TRUE( m.getX().isEqual( c.x, 1e-6f ) ) << m.getX().toString();
      EXPECT_TRUE( m.getY().isEqual( c.y, 1e-6f ) ) << m.getY().toString();
      EXPECT_TRUE( m.getZ().isEqual( c.z, 1e-6f ) );
      // The box is centred on the camera's position on every update.
      EXPECT_EQ( sky->getModel()->getPosition(), Vector( 1, 2, 3 ) );
   }

   // A fixed axis wins over the camera's on every update.
   sky->setSkyboxNormalVector( Vector( 0, 1, 0 ), true );
   cam.setCameraAxisOfHorizontalRotationViaMouseMotion( Vector( 0, 0, 1 ) );
   sky->onUpdateWO();
   EXPECT_TRUE( sky->getModel()->getDisplayMatrix().getZ().isEqual( Vector( 0, 1, 0 ), 1e-6f ) );

   // A camera put into the holder is followed.
   sky->setIgnoreAssociateCamerasNormalDir( false );
   StillCamera other;
   other.setPosition( Vector( -7, 8, 9 ) );
   // The sky reads the camera through &holder, so it follows other from the next update without
   // being rebuilt.
   holder = &other;
   sky->onUpdateWO();
   EXPECT_EQ( sky->getModel()->getPosition(), Vector( -7, 8, 9 ) );
   EXPECT_TRUE( sky->getModel()->getDisplayMatrix().getZ().isEqual( other.getCameraAxisOfHorizontalRotationViaMouseMotion(), 1e-6f ) );
}

TEST_F( SkyBoxModule, ArrowKeysCycleTheSkinsAndAMissingImageKeepsItsSkin )
{
   NyraTest::ScopedTempDir tmp;
   // The middle path names a file that is never created, so its skin gets the default texture
   // while the other two load the image.
   const std::vector< std::string > images = { letteredImage(), tmp.file( "missing.png" ), letteredImage() };
   sky = quietly( [&] { return WOSkyBox::New( images, &holder, 5 ); } );
   MGLSkyBox& m = *sky->getSkyBoxModel();
   ASSERT_EQ( m.getSkins().size(), 3u ) << "one skin per path";
   EXPECT_EQ( m.getSkins()[1].getMultiTextureSet()[0].getTexDataShared(), ManagerTex::getDefaultTex().getTexDataShared() )
      << "the default texture in place of the missing image";
   EXPECT_EQ( m.getSkins()[0].getMultiTextureSet()[0].getMinFilter(), GL_LINEAR );
   EXPECT_EQ( m.getSkins()[0].getMultiTextureSet()[0].getWrapT(), GL_CLAMP_TO_EDGE );

   struct Step
   {
      SDL_Keycode key;
      size_t skin;
   };
   // Up and right step forward and down and left step back, wrapping over the three skins: from
   // skin 2, UP goes to 0, and from 0, DOWN goes to 2. Any other key, such as 'a', leaves the skin
   // as it is.
   const Step steps[] = { { SDLK_UP, 1 }, { SDLK_RIGHT, 2 }, { SDLK_UP, 0 }, { SDLK_DOWN, 2 },
                          { SDLK_LEFT, 1 }, { SDLK_a, 1 } };
   for( const Step& s : steps )
   {
      SDL_KeyboardEvent e{};
      e.keysym.sym = s.key;
      // Each step sends both the key-down and the key-up event, so the check holds whichever of
      // the two switches the skin.
      sky->onKeyDown( e );
      sky->onKeyUp( e );
      EXPECT_EQ( m.getSkinIndex(), s.skin ) << SDL_GetKeyName( s.key );
   }
}

TEST( SkyBoxDeathTest, ANullCameraHolderAborts )
{
   // The threadsafe style re-runs the test binary for the death statement, instead of forking a
   // process that may have threads.
   GTEST_FLAG_SET( death_test_style, "threadsafe" );
   EXPECT_DEATH(
      {
         ::dup2( STDERR_FILENO, STDOUT_FILENO );
         auto* m = TestModule::New( { "{createwindow=0}" } );
         WOSkyBox::New( letteredImage(), nullptr, 5 );
         delete m;
      },
      "User passed nullptr cam into MGLSkyBox Constructor" );
}

// ---- Drawn ------------------------------------------------------------------------------------

namespace
{

class SkyBoxOnContext : public ::testing::TestWithParam< GLContextKind >
{
};

INSTANTIATE_TEST_SUITE_P( Contexts, SkyBoxOnContext,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

using RGB = std::array< int, 3 >;

// Upper and lower half colours of strips A to F of the lettered image.
const RGB kUpper[6] = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 0 }, { 255, 0, 255 }, { 0, 255, 255 } };
// Each lower half is about half of its strip's upper colour, which is enough to tell the two
// halves apart.
const RGB kLower[6] = { { 128, 0, 0 }, { 0, 128, 0 }, { 0, 0, 128 }, { 128, 128, 0 }, { 128, 0, 128 }, { 0, 128, 128 } };

// Allows up to 3 per channel for filtering and rounding in the drawn image.
bool near( const RGB& a, const RGB& b )
{
   for( int i = 0; i < 3; ++i )
      if( std::abs( a[i] - b[i] ) > 3 )
         return false;
   return true;
}

// An MGL drawn as its box in one flat colour.
class SolidBoxMGL : public MGL
{
public:
   // The bounding box set here is all there is to draw: render fills it in the flat colour (200,
   // 60, 60) through the selection path.
   static SolidBoxMGL* New( WO* parent, const Vector& size )
   {
      auto* m = new SolidBoxMGL( parent );
      m->setBoundingBox( size );
      return m;
   }
   void render( const Camera& cam ) override { MGL::renderSelection( cam, 200, 60, 60 ); }

protected:
   using MGL::MGL;
};

// Unlike the quad tests' helper, this one hands over once more after the loop and then fails the
// test if any texture is still pending.
void handOverTextures()
{
   const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 30 );
   while( ManagerTex::getNumPendingAsyncTextures() > 0 && std::chrono::steady_clock::now() < end )
   {
      quietly( [] { ManagerTex::sendPendingAsyncTexturesToGfxMemory(); } );
      std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
   }
   quietly( [] { ManagerTex::sendPendingAsyncTexturesToGfxMemory(); } );
   EXPECT_EQ( ManagerTex::getNumPendingAsyncTextures(), 0u );
}

} // namespace

TEST_P( SkyBoxOnContext, EachAxisShowsItsStripWithTheUpperHalfAboveTheHorizon )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTestWorld scopedWorld;
   quietly( [] {
      ManagerShader::init();
      ManagerTex::init();
      ManagerModelMultiplicity::init();
   } );
   // Hides the axes so they cannot cover the sampled centre pixels.
   Axes::isVisible = false;
   const int W = ManagerWindowing::getWindowWidth(), H = ManagerWindowing::getWindowHeight();

   StillCamera cam;
   Camera* holder = &cam;
   std::unique_ptr< NyraGLRenderer > renderer( quietly( [] { return NyraGLRenderer::New(); } ) );
   WorldList world( true );
   std::unique_ptr< WOSkyBox > sky( quietly( [&] { return WOSkyBox::New( letteredImage(), &holder ); } ) );
   world.push_back( sky.get() );
   MGLSkyBox& m = *sky->getSkyBoxModel();
   // A 3.2 or later profile draws with the sky-box program and its VAO, so both must exist there.
   if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
   {
      ASSERT_NE( m.getSkyboxShader(), nullptr );
      ASSERT_NE( m.getVAO(), 0u );
   }
   // 864 bytes is 36 bytes for each of the 24 vertices, and 72 bytes is 36 indices of 2 bytes each
   // (unsigned short).
   if( m.getVertexBuffer() != 0 )
   {
      GLint bytes = 0;
      glBindBuffer( GL_ARRAY_BUFFER, m.getVertexBuffer() );
      glGetBufferParameteriv( GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes );
      EXPECT_EQ( bytes, 864 );
      glBindBuffer( GL_ARRAY_BUFFER, m.getIndexBuffer() );
      glGetBufferParameteriv( GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes );
      EXPECT_EQ( bytes, 72 );
      glBindBuffer( GL_ARRAY_BUFFER, 0 );
   }
   handOverTextures();

   // One frame: clear to black, move the sky to the camera, then set up the camera and render the
   // world into the back buffer the pixels are read from.
   auto frame = [&] {
      glClearColor( 0, 0, 0, 1 );
      quietly( [&] {
         sky->onUpdateWO();
         renderer->setUpSingleCamera( cam, true );
         renderer->renderScene( cam, world, true );
      } );
   };
   struct Case
   {
      const char* name;
      Vector look, up;
      int strip;
      bool horizon; // upper half above the centre, lower below
   };
   // Each view should show the strip of the face it meets: +X shows B, +Y shows A, -Y shows C, -X
   // shows D, -Z shows E and +Z shows F. Looking straight up or down has no horizon, so for those
   // views either half's colour is accepted.
   const Case cases[] = {
      { "+X", { 1, 0, 0 }, { 0, 0, 1 }, 1, true },  { "+Y", { 0, 1, 0 }, { 0, 0, 1 }, 0, true },
      { "-Y", { 0, -1, 0 }, { 0, 0, 1 }, 2, true }, { "-X", { -1, 0, 0 }, { 0, 0, 1 }, 3, true },
      { "-Z", { 0, 0, -1 }, { 1, 0, 0 }, 4, false }, { "+Z", { 0, 0, 1 }, { 1, 0, 0 }, 5, false },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( c.name );
      cam.setPosition( Vector( 3, -2, 1 ) );
      // The columns are look, up × look and up. For +X with Z up, the second column is (0, 0, 1) ×
      // (1, 0, 0) = (0, 1, 0).
      cam.setDisplayMatrix( Mat4( c.look, c.up.crossProduct( c.look ), c.up ) );
      frame();
      // Rows count upward from the bottom of the buffer, so H/2 + H/8 is above the centre.
      const RGB above = pixelAt< 3 >( W / 2, H / 2 + H / 8 ), below = pixelAt< 3 >( W / 2, H / 2 - H / 8 );
      if( c.horizon )
      {
         EXPECT_TRUE( near( above, kUpper[c.strip] ) ) << above[0] << " " << above[1] << " " << above[2];
         EXPECT_TRUE( near( below, kLower[c.strip] ) ) << below[0] << " " << below[1] << " " << below[2];
      }
      else
         for( const RGB& p : { above, below } )
            EXPECT_TRUE( near( p, kUpper[c.strip] ) || near( p, kLower[c.strip] ) ) << p[0] << " " << p[1] << " " << p[2];
   }

   // Something beyond the faces, drawn after the sky, stays visible; a pick on the sky selects nothing.
   cam.setDisplayMatrix( Mat4( Vector( 1, 0, 0 ), Vector( 0, 1, 0 ), Vector( 0, 0, 1 ) ) );
   // The faces lie about 577 from the camera, so a box 800 away along the view is outside them yet
   // within the far distance of 1000. It still shows because the sky writes no depth.
   std::unique_ptr< WO > far( WO::New() );
   far->setModel( SolidBoxMGL::New( far.get(), Vector( 100, 100, 100 ) ) );
   far->setPosition( cam.getPosition() + Vector( 800, 0, 0 ) );
   world.push_back( far.get() );
   frame();
   EXPECT_TRUE( near( pixelAt< 3 >( W / 2, H / 2 ), { 200, 60, 60 } ) );
   SelectionQueryResult pick;
   quietly( [&] { renderer->renderSelection( cam, world, pick, 5, 5 ); } );
   EXPECT_EQ( pick.getLastSelectedWO(), nullptr );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   // Empties the list so it holds no pointers to far and sky when their unique_ptrs destroy them.
   world.clear();
}

TEST( SkyBoxGL, WithoutItsProgramTheSkyBoxDrawsNothingAfterOneErrorLine )
{
   NyraTest::ScopedTempDir tmp;
   // A media root with every shader but the sky box's.
   const std::filesystem::path media = tmp.file( "mm" );
   // Every shader whose file name starts with "skybox" is left out of the copy, so only the
   // sky-box program fails to build.
   std::filesystem::create_directories( media / "shaders" );
   std::filesystem::create_directories( media / "images" );
   std::filesystem::copy_file( NyraTest::sharedMediaDir() + "images/DefaultTexture512.bmp",
                               media / "images" / "DefaultTexture512.bmp" );
   for( const auto& e : std::filesystem::directory_iterator( NyraTest::sharedMediaDir() + "shaders" ) )
      if( e.path().filename().string().rfind( "skybox", 0 ) != 0 )
         std::filesystem::copy_file( e.path(), media / "shaders" / e.path().filename() );
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { "{sharedmultimediapath=" + media.string() + "/}" } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTestWorld scopedWorld;
   quietly( [] {
      ManagerShader::init();
      ManagerTex::init();
   } );
   StillCamera cam;
   Camera* holder = &cam;
   testing::internal::CaptureStdout();
   // Capture starts before New so that the build error is caught and can be counted.
   std::unique_ptr< WOSkyBox > sky( WOSkyBox::New( letteredImage(), &holder, 5 ) );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( sky->getSkyBoxModel()->getSkyboxShader(), nullptr );
   const std::string line = "the sky-box program (shaders/skyboxGL4.vert, .frag) could not be built";
   ASSERT_NE( out.find( line ), std::string::npos ) << out;
   // Searches again from just past the first hit, so a second copy of the line would be found.
   EXPECT_EQ( out.find( line, out.find( line ) + 1 ), std::string::npos ) << "one error line";
   glClearColor( 0, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT );
   // With no program, render must leave the cleared black buffer untouched at the centre.
   sky->getModel()->render( cam );
   EXPECT_EQ( pixelAt< 3 >( ManagerWindowing::getWindowWidth() / 2, ManagerWindowing::getWindowHeight() / 2 ),
              ( RGB{ 0, 0, 0 } ) );
}

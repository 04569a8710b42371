// The light-wave strip: its placement facing the camera (pose of the owner,
// degenerate strips, the camera on the strip's line), when the quad is
// resized, following two objects, frames without a camera, the stripe image
// or the default texture; read back and picked on a 2.1 compatibility
// context, and invisible on 3.2+ contexts.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "IndexedGeometryQuad.h"
#include "MGLLightWave.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerTex.h"
#include "ModelViewTestUtil.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestUtil.h"
#include "WO.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::RGB;

namespace
{

// Compares two vectors within 1e-5 and prints both on failure.
#define EXPECT_VEC( a, b ) EXPECT_TRUE( ( a ).isEqual( ( b ), 1e-5f ) ) << ( a ) << " vs " << ( b )

// A window on the 2.1 request with the texture manager started, the model-view
// stack at identity; the strip's camera is `cam`, reached through `camPtr`.
struct WaveFixture
{
   // A fresh fixture for each case restarts the texture manager quietly and resets the model-view
   // matrix, so earlier frames leave nothing behind.
   WaveFixture()
   {
      NyraTest::quietly( [] { ManagerTex::init(); } );
      glMatrixMode( GL_MODELVIEW );
      glLoadIdentity();
   }
   /// One frame of the strip (drawing or picking) with the current camera.
   void frame( MGLLightWave& w, bool pick = false )
   {
      // Drawing or picking is quieted so its output does not clutter the test log.
      NyraTest::quietly( [&] {
         if( pick )
            w.renderSelection( cam, 1, 2, 3 );
         else
            w.render( cam );
      } );
   }
   // The strip is given `&camPtr`, a Camera**, so it reads whichever camera camPtr points to at
   // each frame.
   NyraTest::StillCamera cam;
   Camera* camPtr = &cam;
};

// Read before and after a frame to check that pushes and pops balance.
GLint modelViewDepth()
{
   GLint d = 0;
   glGetIntegerv( GL_MODELVIEW_STACK_DEPTH, &d );
   return d;
}

// Waits (bounded) until the texture manager has uploaded every decoded image.
void uploadTextures()
{
   // Bounded at 30 seconds and polled every millisecond, so a texture that never decodes cannot
   // hang the test.
   const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 30 );
   while( ManagerTex::getNumPendingAsyncTextures() > 0 && std::chrono::steady_clock::now() < end )
   {
      ManagerTex::sendPendingAsyncTexturesToGfxMemory();
      std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
   }
   // One more hand-over after the loop catches images that finished during the last sleep or after
   // the deadline.
   ManagerTex::sendPendingAsyncTexturesToGfxMemory();
}

} // namespace

TEST( MGLLightWaveGL, FacesTheCameraAndGivesItsOwnerTheStripsPose )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false, { NyraTest::sharedMediaArg() } );
   struct Case
   {
      Vector start, end, camera;
      Vector middle, u, b, n;
   };
   // Across the cases, u is the unit start-to-end direction and n the unit vector from the nearest
   // point of the infinite line toward the camera, with b = n x u. In case 2 the nearest point is
   // (1, 3, 0), so n = (1, 0, 0) and b = (1,0,0) x (0,1,0) = (0, 0, 1). In the last case u is
   // zero, the nearest point is (1, 1, 1), and n = (-1, -1, 4) / sqrt(18).
   const Case cases[] = {
      { Vector( -2, 0, 0 ), Vector( 2, 0, 0 ), Vector( 0, 0, 10 ), Vector( 0, 0, 0 ), Vector( 1, 0, 0 ), Vector( 0, 1, 0 ),
        Vector( 0, 0, 1 ) },
      { Vector( 1, 1, 0 ), Vector( 1, 5, 0 ), Vector( 4, 3, 0 ), Vector( 1, 3, 0 ), Vector( 0, 1, 0 ), Vector( 0, 0, 1 ),
        Vector( 1, 0, 0 ) },
      // The camera beyond an end: its nearest point of the line lies outside the strip.
      { Vector( 0, 0, 0 ), Vector( 0, 0, 2 ), Vector( 0, -3, 7 ), Vector( 0, 0, 1 ), Vector( 0, 0, 1 ), Vector( -1, 0, 0 ),
        Vector( 0, -1, 0 ) },
      // The camera on the strip's line: n and b stay zero for the frame.
      { Vector( 0, 0, 0 ), Vector( 4, 0, 0 ), Vector( 10, 0, 0 ), Vector( 2, 0, 0 ), Vector( 1, 0, 0 ), Vector( 0, 0, 0 ),
        Vector( 0, 0, 0 ) },
      // Start and end equal: u stays zero and the quad is 0 long.
      { Vector( 1, 1, 1 ), Vector( 1, 1, 1 ), Vector( 0, 0, 5 ), Vector( 1, 1, 1 ), Vector( 0, 0, 0 ), Vector( 0, 0, 0 ),
        Vector( -0.235702f, -0.235702f, 0.942809f ) },
   };
   for( const Case& c : cases )
   {
      SCOPED_TRACE( testing::Message() << c.start << " to " << c.end << ", camera " << c.camera );
      WaveFixture f;
      f.cam.setPosition( c.camera );
      WO* owner = WO::New();
      // Width 0.5 sets the quad's short side and the box's y extent.
      auto* w = new MGLLightWave( owner, c.start, c.end, &f.camPtr, 0.5f );
      owner->setModel( w );
      const GLint depth = modelViewDepth();
      f.frame( *w );
      // A frame must leave the model-view stack as deep as it found it.
      EXPECT_EQ( modelViewDepth(), depth ) << "the strip pops what it pushed";
      // The frame moves the owner to the strip's midpoint.
      EXPECT_VEC( owner->getPosition(), c.middle );
      EXPECT_VEC( w->getDisplayMatrix().getX(), c.u );
      EXPECT_VEC( w->getDisplayMatrix().getY(), c.b );
      EXPECT_VEC( w->getDisplayMatrix().getZ(), c.n );
      const float L = ( c.end - c.start ).length();
      // getXYDim holds half sizes, so doubling it gives the length and width.
      EXPECT_VEC( w->getQuad()->getXYDim() * 2.0f, Vector( L, 0.5f, 0 ) );
      // The box adds a fixed 0.1 of depth to the length and width.
      EXPECT_VEC( w->getBoundingBox().getlxlylz(), Vector( L, 0.5f, 0.1f ) );
      EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
      delete owner;
   }
}

TEST( MGLLightWaveGL, ResizesOnlyWhenLengthOrWidthMovedByMoreThanAThousandth )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false, { NyraTest::sharedMediaArg() } );
   WaveFixture f;
   f.cam.setPosition( Vector( 0, 0, 10 ) );
   // The first frame sizes the quad at width 1, so the later steps compare against 1.
   MGLLightWave w( nullptr, Vector( 0, 0, 0 ), Vector( 3, 0, 0 ), &f.camPtr, 1.0f );
   f.frame( w );
   struct Step
   {
      float width;
      bool resized;
   };
   // A resize also sets the box, so a box set in between shows whether one happened.
   for( const Step s : { Step{ 1.0f, false }, Step{ 1.0005f, false }, Step{ 0.999f, false }, Step{ 1.002f, true },
                         Step{ 0.5f, true }, Step{ 0.5f, false } } )
   {
      // The 9 x 9 x 9 marker is overwritten only if this frame resizes.
      w.setBoundingBox( Vector( 9, 9, 9 ) );
      // Each step is compared with the width of the last resize, not the last width set. 0.999 is
      // 0.001 from 1, not more, so there is no resize even though it is 0.0015 from 1.0005. 1.002
      // is 0.002 from 1, so it resizes; the second 0.5 matches the last resize.
      w.setLightWaveWidth( s.width );
      f.frame( w );
      EXPECT_EQ( w.getBoundingBox().getlxlylz() != Vector( 9, 9, 9 ), s.resized ) << s.width;
      if( s.resized )
      {
         EXPECT_FLOAT_EQ( w.getQuad()->getXYDim().y * 2, s.width );
      }
   }
   // Picking places the strip too.
   w.setBoundingBox( Vector( 9, 9, 9 ) );
   // Picking runs the same placement and resize as drawing: the box becomes 3 x 2 x 0.1.
   w.setLightWaveWidth( 2 );
   f.frame( w, true );
   EXPECT_VEC( w.getBoundingBox().getlxlylz(), Vector( 3, 2, 0.1f ) );
}

TEST( MGLLightWaveGL, FollowsItsTwoObjects )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false, { NyraTest::sharedMediaArg() } );
   WaveFixture f;
   f.cam.setPosition( Vector( 0, 0, 10 ) );
   std::unique_ptr< WO > from( WO::New() ), to( WO::New() );
   from->setPosition( Vector( -1, 0, 0 ) );
   to->setPosition( Vector( 3, 0, 0 ) );
   // The two objects are read only in frames, so the points stay at their constructed defaults
   // until then.
   MGLLightWave w( nullptr, from.get(), to.get(), &f.camPtr, 1.0f );
   EXPECT_VEC( w.getStartPoint(), Vector( 0, 0, 0 ) );
   EXPECT_VEC( w.getEndPoint(), Vector( 1, 0, 0 ) ) << "until the first frame";
   f.frame( w );
   // After a frame the points follow the objects, and the position is their midpoint, (-1 + 3) / 2
   // = 1.
   EXPECT_VEC( w.getStartPoint(), Vector( -1, 0, 0 ) );
   EXPECT_VEC( w.getPosition(), Vector( 1, 0, 0 ) );
   to->setPosition( Vector( -1, 6, 0 ) );
   // A picking frame updates the points too: the end moves to (-1, 6, 0), giving midpoint (-1, 3,
   // 0) and length 6.
   f.frame( w, true );
   EXPECT_VEC( w.getEndPoint(), Vector( -1, 6, 0 ) );
   EXPECT_VEC( w.getPosition(), Vector( -1, 3, 0 ) );
   EXPECT_VEC( w.getQuad()->getXYDim() * 2.0f, Vector( 6, 1, 0 ) );
}

TEST( MGLLightWaveGL, AFrameWithoutACameraIsSkipped )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false, { NyraTest::sharedMediaArg() } );
   WaveFixture f;
   Camera* none = nullptr;
   // Both a null Camera** and a pointer to a null Camera* are tried.
   for( Camera** where : { static_cast< Camera** >( nullptr ), &none } )
   {
      MGLLightWave w( nullptr, Vector( 0, 0, 0 ), Vector( 4, 0, 0 ), where, 1.0f );
      const GLint depth = modelViewDepth();
      f.frame( w );
      f.frame( w, true );
      // Skipped frames push nothing, write no pose and keep the initial 1 x 1 quad.
      EXPECT_EQ( modelViewDepth(), depth );
      EXPECT_VEC( w.getPosition(), Vector( 0, 0, 0 ) ) << "no pose written";
      EXPECT_VEC( w.getQuad()->getXYDim() * 2.0f, Vector( 1, 1, 0 ) ) << "no resize";
      EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
      // Once setCamera is given a usable camera, the next frame places the strip at the midpoint
      // of 0 to 4.
      w.setCamera( &f.camPtr );
      EXPECT_EQ( w.getCamera(), &f.camPtr );
      f.frame( w );
      EXPECT_VEC( w.getPosition(), Vector( 2, 0, 0 ) ) << "a camera set later is used";
   }
}

TEST( MGLLightWaveGL, TheStripeImageOrElseTheDefaultTexture )
{
   // A media root holding the default texture but no stripe image.
   NyraTest::ScopedTempDir tmp;
   // A temporary media root with only the default texture, so loading the stripe image must fail.
   const std::filesystem::path media = tmp.path() / "media";
   std::filesystem::create_directories( media / "images" );
   std::filesystem::copy_file( NyraTest::sharedMediaDir() + "images/DefaultTexture512.bmp",
                               media / "images" / "DefaultTexture512.bmp" );
   // The window is opened with the temporary directory as the media path.
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false,
                           { "{sharedmultimediapath=" + media.string() + "/}" } );
   WaveFixture f;
   std::unique_ptr< MGLLightWave > missing;
   // The missing image's name is printed when the strip is built, so stdout is captured around the
   // constructor.
   testing::internal::CaptureStdout();
   missing.reset( new MGLLightWave( nullptr, Vector( 0, 0, 0 ), Vector( 1, 0, 0 ), &f.camPtr, 1.0f ) );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_NE( out.find( "whiteStripOnTransparent.png" ), std::string::npos ) << out;
   ASSERT_EQ( missing->getSkins().size(), 1u );
   ASSERT_EQ( missing->getSkin( 0 ).getMultiTextureSet().size(), 1u );
   // The single skin falls back to the texture manager's default texture.
   EXPECT_EQ( missing->getSkin( 0 ).getMultiTextureSet()[0].getTexDataShared(),
              ManagerTex::getDefaultTex().getTexDataShared() );
   EXPECT_NE( ManagerTex::getDefaultTex().getTexDataShared(), nullptr );
   // Drawing with the fallback must raise no GL error once the textures are uploaded.
   uploadTextures();
   f.frame( *missing );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );

   // The repository's media root has the stripe.
   NyraTest::quietly(
      [] { ManagerEnvironmentConfiguration::populateFromCommandLineArguments( { NyraTest::sharedMediaArg() } ); } );
   // With the shared media path restored, a new strip gets a texture other than the default.
   MGLLightWave present( nullptr, Vector( 0, 0, 0 ), Vector( 1, 0, 0 ), &f.camPtr, 1.0f );
   ASSERT_EQ( present.getSkin( 0 ).getMultiTextureSet().size(), 1u );
   EXPECT_NE( present.getSkin( 0 ).getMultiTextureSet()[0].getTexDataShared(),
              ManagerTex::getDefaultTex().getTexDataShared() );
   EXPECT_TRUE( std::filesystem::exists( NyraTest::sharedMediaDir() + "images/whiteStripOnTransparent.png" ) );
}

// ---- Read back and picked ------------------------------------------------------------------------

namespace
{

class WaveOnContext : public ::testing::TestWithParam< GLContextKind >
{
};

// The same scene runs on 2.1, 3.3 compatibility and 4.5 core contexts.
INSTANTIATE_TEST_SUITE_P( Contexts, WaveOnContext,
                          ::testing::Values( GLContextKind::Compatibility21, GLContextKind::Compatibility33,
                                             GLContextKind::Core45 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

} // namespace

TEST_P( WaveOnContext, AWhiteStripeBlendedOverTheSceneOnlyOnTheOlderContext )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ModelViewRig rig;
   Camera* camPtr = &rig.cam;
   WO* wo = WO::New();
   // Across the view at height 1, 4 long and 1 wide; the camera looks along +X.
   wo->setModel( new MGLLightWave( wo, Vector( 0, -2, 1 ), Vector( 0, 2, 1 ), &camPtr, 1.0f ) );
   rig.add( wo );
   uploadTextures();
   // Only the 2.1 request is expected to draw or pick the strip.
   const bool drawn = GetParam() == GLContextKind::Compatibility21;

   rig.draw();
   const RGB white{ 255, 255, 255 };
   // Compared with white only on 2.1; the other contexts must not show white there.
   EXPECT_EQ( rig.pixelAt( Vector( 0, 0, 1 ) ) == white, drawn ) << "the opaque middle of the stripe";
   EXPECT_EQ( rig.pixelAt( Vector( 0, 1.5f, 0.9f ) ) == white, drawn );
   // z = 1.45 lies within the half-width 0.5, near the edge where the image fades.
   const RGB edge = rig.pixelAt( Vector( 0, 0, 1.45f ) );
   if( drawn )
   {
      EXPECT_NE( edge, white ) << "the fading edge blends with the scene";
      EXPECT_NE( edge, rig.clear );
      EXPECT_VEC( wo->getPosition(), Vector( 0, 0, 1 ) );
   }
   else
   {
      EXPECT_EQ( edge, rig.clear );
   }
   // z = 1.7 is beyond the half-width; y = 2.5 is past the end at 2.
   EXPECT_EQ( rig.pixelAt( Vector( 0, 0, 1.7f ) ), rig.clear ) << "beyond the width";
   EXPECT_EQ( rig.pixelAt( Vector( 0, 2.5f, 1 ) ), rig.clear ) << "beyond the end";

   // Picking hits the strip's box only on 2.1; elsewhere nothing is picked.
   EXPECT_EQ( rig.pick( Vector( 0, 0.5f, 1.2f ) ), drawn ? wo : nullptr ) << "picked as its box";
   EXPECT_EQ( rig.pick( Vector( 0, 0, 1.7f ) ), nullptr );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

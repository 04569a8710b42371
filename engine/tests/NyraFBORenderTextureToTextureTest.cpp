// The render-to-texture copy (grey levels into a caller's target, on core and
// compatibility contexts) and the camera-facing billboard computation.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Axes.h"
#include "GLSLShader.h"
#include "Camera.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "Mat4.h"
#include "Model.h"
#include "ModelMeshSkin.h"
#include "NyraConstants.h"
#include "NyraFBORenderTextureToTexture.h"
#include "NyraFBOTargetBillboardInfo.h"
#include "NyraGLRenderer.h"
#include "NyraGLTestUtil.h"
#include "NyraTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraUtil_image_Tex_Conversions.h"
#include "SceneTestUtil.h"
#include "WOGUI.h"

using namespace Nyra;
using NyraTest::GLContextKind;

namespace
{

using NyraTest::quietly;

// A 4 x 2 RGB texture whose red channels are the given levels (green and blue
// differ, so a grey result shows the red channel was taken), sampled nearest.
Tex levelsTexture( const std::array< uint8_t, 8 >& reds )
{
   // Three bytes per texel for the 8 texels of a 4 × 2 image, stored row by row. Texel i is column
   // i % 4 of row i / 4, which is the layout expectGreyBlocks assumes.
   std::shared_ptr< uint8_t[] > px( new uint8_t[4 * 2 * 3] );
   for( size_t i = 0; i < 8; ++i )
   {
      px[3 * i] = reds[i];
      // Green is the complement of red and blue is fixed, so any copy that takes a channel other
      // than red, or mixes channels, fails the grey check. For example, red 40 gives the texel
      // (40, 215, 17).
      px[3 * i + 1] = static_cast< uint8_t >( 255 - reds[i] );
      px[3 * i + 2] = 17;
   }
   // The console output of image creation is swallowed.
   std::optional< Tex > t = quietly( [&] { return create_Texture_from_Image( ImageWrapper_uint8t( 4, 2, 3, px, true ) ); } );
   // Nearest filtering keeps each source texel a flat block when it is scaled up 16 times, so
   // block centres hold exact levels.
   t->setMinFilter( GL_NEAREST );
   t->setMagFilter( GL_NEAREST );
   return *t;
}

// The RGBA texels of level 0 of a GL texture.
std::vector< uint8_t > texels( GLuint tex, int w, int h )
{
   // Four bytes per texel, because the read below asks for RGBA whatever the texture's own format
   // is.
   std::vector< uint8_t > out( static_cast< size_t >( w ) * h * 4 );
   glBindTexture( GL_TEXTURE_2D, tex );
   glGetTexImage( GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data() );
   // Leaves texture binding at 0. Callers that go on querying the texture must bind it again, as
   // the resize test does.
   glBindTexture( GL_TEXTURE_2D, 0 );
   return out;
}

// Each source texel covers a 16 x 16 block of the 64 x 32 target: its centre
// must hold the texel's red level as opaque grey.
void expectGreyBlocks( GLuint target, const std::array< uint8_t, 8 >& reds )
{
   const std::vector< uint8_t > t = texels( target, 64, 32 );
   for( int ty = 0; ty < 2; ++ty )
      for( int tx = 0; tx < 4; ++tx )
      {
         // Byte offset of a block centre. For tx = 1, ty = 1 the pixel is (24, 24), so the offset
         // is (24·64 + 24)·4 = 6240.
         const size_t at = ( static_cast< size_t >( ty * 16 + 8 ) * 64 + tx * 16 + 8 ) * 4;
         const uint8_t r = reds[static_cast< size_t >( ty * 4 + tx )];
         // Alpha must read 255 even though the source texture has no alpha channel.
         EXPECT_EQ( ( std::array< int, 4 >{ t[at], t[at + 1], t[at + 2], t[at + 3] } ),
                    ( std::array< int, 4 >{ r, r, r, 255 } ) )
            << "texel " << tx << "," << ty;
      }
}

void startManagers()
{
   // Initialises the shader, texture and model-multiplicity managers in that order, with their
   // output silenced. Every copier test calls this before creating a copier.
   quietly( [] {
      ManagerShader::init();
      ManagerTex::init();
      ManagerModelMultiplicity::init();
   } );
}

} // namespace

class RenderTextureToTexture : public ::testing::TestWithParam< GLContextKind >
{
};

// Each parameterised test runs on a 3.3 compatibility context and on a 4.5 core context. The name
// generator puts the context kind into each test name.
INSTANTIATE_TEST_SUITE_P( Contexts, RenderTextureToTexture,
                          ::testing::Values( GLContextKind::Compatibility33, GLContextKind::Core45 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

TEST_P( RenderTextureToTexture, CopiesTheSourceAsGreyLevelsIntoEachTarget )
{
   // Requires a GL window of the parameter's kind, with the shared media directory passed as an
   // argument.
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   startManagers();
   NyraTest::testGLView(); // the world list's widget root reaches the application object
   Axes::isVisible = false;
   NyraTest::TestGLView& view = NyraTest::testGLView();
   // The view receives a raw pointer. It is cleared at the end of the test, before the unique_ptr
   // deletes the renderer.
   std::unique_ptr< NyraGLRenderer > renderer( quietly( [] { return NyraGLRenderer::New(); } ) );
   view.setGLRenderer( renderer.get() );

   std::unique_ptr< NyraFBORenderTextureToTexture > copier(
      quietly( [] { return NyraFBORenderTextureToTexture::New(); } ) );
   ASSERT_NE( copier, nullptr );
   // The copier starts with one texture of its own. Its name is kept so the test can check that
   // choosing a target deletes it.
   const GLuint own = copier->getTextureHandles()[0];
   EXPECT_TRUE( glIsTexture( own ) );

   // Two caller-made texture names with no storage yet. setRenderTarget is expected to define them
   // at the given size.
   GLuint targets[2] = {};
   glGenTextures( 2, targets );
   const std::array< uint8_t, 8 > first{ 0, 40, 80, 120, 160, 200, 240, 255 };
   const std::array< uint8_t, 8 > second{ 255, 0, 255, 0, 10, 20, 30, 250 };
   const Tex a = levelsTexture( first );
   const Tex b = levelsTexture( second );

   // One copy: set the source, bind the copier's framebuffer, draw its quad into the current
   // target, then unbind with false.
   auto copy = [&]( const Tex& src ) {
      copier->setRenderSource( src );
      copier->bind();
      quietly( [&] { copier->renderToCurrentTarget(); } );
      copier->unbind( false );
   };
   // Setting the first target replaces the texture the copier made at construction.
   quietly( [&] { copier->setRenderTarget( targets[0], 64, 32 ); } );
   EXPECT_FALSE( glIsTexture( own ) ) << "the texture made at construction is deleted";
   copy( a );
   // Compared by shared texture data, so both the copier and its quad must hold the very data of
   // the caller's Tex.
   EXPECT_EQ( copier->getRenderSource().getTexDataShared(), a.getTexDataShared() );
   EXPECT_EQ( copier->getQuad()->getModel()->getSkins( 0 ).at( 0 ).getMultiTextureSet().at( 0 ).getTexDataShared(),
              a.getTexDataShared() )
      << "the quad shares the source";
   expectGreyBlocks( targets[0], first );

   // A second target of the same size is attached too and receives the next copy.
   quietly( [&] { copier->setRenderTarget( targets[1], 64, 32 ); } );
   // The second target receives the other levels. Checking the first target again afterwards shows
   // the new copy did not write into it.
   copy( b );
   expectGreyBlocks( targets[1], second );
   expectGreyBlocks( targets[0], first );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );

   // The copier owns its current target only: the first one is the caller's again.
   copier.reset();
   EXPECT_FALSE( glIsTexture( targets[1] ) );
   EXPECT_TRUE( glIsTexture( targets[0] ) );
   glDeleteTextures( 1, &targets[0] );
   // Cleared before the renderer goes out of scope, so the view keeps no pointer to a deleted
   // renderer.
   view.setGLRenderer( nullptr );
}

TEST_P( RenderTextureToTexture, ATargetIsRedefinedAtItsSizeAndResizingToTheSameSizeChangesNothing )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { NyraTest::sharedMediaArg() } );
   NyraTest::ShaderCacheScope shaderCache;
   startManagers();
   NyraTest::testGLView(); // the world list's widget root reaches the application object
   std::unique_ptr< NyraFBORenderTextureToTexture > copier(
      quietly( [] { return NyraFBORenderTextureToTexture::New(); } ) );
   ASSERT_NE( copier, nullptr );
   GLuint t = 0;
   glGenTextures( 1, &t );
   // A 512 × 256 target defines level 0 of the name at that size and attaches it as colour
   // attachment 0 of the copier's framebuffer.
   quietly( [&] { copier->setRenderTarget( t, 512, 256 ); } );
   GLint w = 0, h = 0, fmt = 0;
   glBindTexture( GL_TEXTURE_2D, t );
   glGetTexLevelParameteriv( GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w );
   glGetTexLevelParameteriv( GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h );
   glGetTexLevelParameteriv( GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &fmt );
   EXPECT_EQ( w, 512 );
   EXPECT_EQ( h, 256 );
   // Either internal format is accepted, because a driver may report the unsized or the sized RGBA
   // format.
   EXPECT_TRUE( fmt == GL_RGBA || fmt == GL_RGBA8 ) << fmt;
   EXPECT_EQ( copier->getWidthPixels(), 512u );
   EXPECT_EQ( copier->getHeightPixels(), 256u );
   GLint attached = 0;
   glBindFramebuffer( GL_FRAMEBUFFER, copier->getGLHandle() );
   glGetFramebufferAttachmentParameteriv( GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached );
   glBindFramebuffer( GL_FRAMEBUFFER, 0 );
   EXPECT_EQ( static_cast< GLuint >( attached ), t );

   // The same size: nothing is re-defined (the texel written stays).
   const uint8_t texel[4] = { 1, 2, 3, 4 };
   // Writes (1,2,3,4) into texel (0,0) of t, which is still bound from above. The marker survives
   // only if the storage is not redefined.
   glTexSubImage2D( GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel );
   testing::internal::CaptureStdout();
   // Resizes to the same size with stdout captured, to require that nothing is printed.
   copier->resizeCurrentTarget( 512, 256 );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( out, "" );
   // Byte 3 is the marker's alpha. It reads 4 only if the texture kept its contents.
   EXPECT_EQ( texels( t, 512, 256 )[3], 4 );
   // A different size must redefine the storage. texels() left the texture unbound, so it is bound
   // again before the width query.
   quietly( [&] { copier->resizeCurrentTarget( 100, 50 ); } );
   glBindTexture( GL_TEXTURE_2D, t );
   glGetTexLevelParameteriv( GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w );
   EXPECT_EQ( w, 100 );
   glBindTexture( GL_TEXTURE_2D, 0 );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST( RenderTextureToTextureShader, WithoutTheGreyShaderTheQuadKeepsItsOwn )
{
   // A media root with everything but the grey-level shader.
   NyraTest::ScopedTempDir dir;
   namespace fs = std::filesystem;
   // Builds a temporary media root that mirrors the shared one through symlinks. It has a real
   // shaders directory, so single shader files can be left out.
   const fs::path media = dir.path() / "mm";
   const fs::path real = NyraTest::sharedMediaDir();
   fs::create_directories( media / "shaders" );
   for( const auto& e : fs::directory_iterator( real ) )
      if( e.path().filename() != "shaders" )
         fs::create_directory_symlink( e.path(), media / e.path().filename() );
   // rfind at position 0 tests for a prefix, so every shader file whose name starts with
   // depthBufferChannelToGrayScale is left out.
   for( const auto& e : fs::directory_iterator( real / "shaders" ) )
      if( e.path().filename().string().rfind( "depthBufferChannelToGrayScale", 0 ) != 0 )
         fs::create_symlink( e.path(), media / "shaders" / e.path().filename() );
   // A 4.5 core context pointed at the temporary root through the sharedmultimediapath argument.
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core45, false, { "{sharedmultimediapath=" + media.string() + "}" } );
   NyraTest::ShaderCacheScope shaderCache;
   startManagers();
   NyraTest::testGLView(); // the world list's widget root reaches the application object
   testing::internal::CaptureStdout();
   // Not wrapped in quietly, because its printed output is what the test inspects.
   std::unique_ptr< NyraFBORenderTextureToTexture > copier( NyraFBORenderTextureToTexture::New() );
   const std::string out = testing::internal::GetCapturedStdout();
   ASSERT_NE( copier, nullptr );
   EXPECT_NE( out.find( "the copy quad keeps its own shader" ), std::string::npos ) << out;
   // The quad keeps the shader any widget gets.
   std::unique_ptr< WOGUI > plain( quietly( [] { return WOGUI::New( nullptr, 1, 1, "" ); } ) );
   const GLSLShader* kept = copier->getQuad()->getModel()->getSkins( 0 ).at( 0 ).getShader();
   const GLSLShader* own = plain->getModel()->getSkins( 0 ).at( 0 ).getShader();
   // Both shaders must be missing or both present. Their GL handles are compared only when both
   // are present.
   ASSERT_EQ( kept == nullptr, own == nullptr );
   if( kept )
   {
      EXPECT_EQ( kept->getHandle(), own->getHandle() );
   }
}

// ---- Billboard of a camera and an extent ----------------------------------------------------

TEST( NyraFBOTargetBillboardInfo, ExtentAndOrientationForACamera )
{
   struct Case
   {
      const char* what;
      float rollAboutZDeg;
      Vector cornerToCorner;
      Vector expectedLxLy;
      Vector expectedX, expectedY;
   };
   // With no roll, the extents 4 and 3 come out as lx and ly, with the X and Y axes negated. A
   // zero vector gives zero extents with the same axes. Rolled 90 degrees, lx becomes 0 and the
   // axes turn with the camera.
   const Case cases[] = {
      { "identity camera", 0, Vector( 0, 4, 3 ), Vector( 4, 3, 1 ), Vector( -1, 0, 0 ), Vector( 0, -1, 0 ) },
      { "zero extent", 0, Vector( 0, 0, 0 ), Vector( 0, 0, 1 ), Vector( -1, 0, 0 ), Vector( 0, -1, 0 ) },
      { "camera turned 90 degrees about Z", 90, Vector( 0, 4, 3 ), Vector( 0, 3, 1 ), Vector( 0, -1, 0 ),
        Vector( 1, 0, 0 ) },
   };
   for( const Case& c : cases )
   {
      NyraTest::FixedCamera cam;
      // Only the camera's display matrix is set: a rotation about Z, with the angle converted to
      // radians.
      cam.getModel()->setDisplayMatrix( Mat4::rotateIdentityMat( Vector( 0, 0, 1 ), c.rollAboutZDeg * DEGtoRAD ) );
      NyraFBOTargetBillboardInfo info;
      // The position (7,8,9) must come back unchanged as posWS.
      info.computeFromCamAndWSVecs( &cam, c.cornerToCorner, Vector( 7, 8, 9 ) );
      EXPECT_EQ( info.posWS, Vector( 7, 8, 9 ) ) << c.what;
      EXPECT_TRUE( info.lxlyWS.isEqual( c.expectedLxLy, 1e-5f ) ) << c.what << ": " << info.lxlyWS;
      // Entries 0–2, 4–6 and 8–10 of dispMat are read as its three axes. The third axis must stay
      // +Z for every roll.
      EXPECT_TRUE( Vector( info.dispMat[0], info.dispMat[1], info.dispMat[2] ).isEqual( c.expectedX, 1e-5f ) )
         << c.what;
      EXPECT_TRUE( Vector( info.dispMat[4], info.dispMat[5], info.dispMat[6] ).isEqual( c.expectedY, 1e-5f ) )
         << c.what;
      EXPECT_TRUE( Vector( info.dispMat[8], info.dispMat[9], info.dispMat[10] ).isEqual( Vector( 0, 0, 1 ), 1e-5f ) )
         << c.what;
   }
}

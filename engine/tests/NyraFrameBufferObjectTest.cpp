// Frame buffer objects: the bind-stack entry text and the validation lines
// without GL; on core and compatibility contexts (Xvfb) the bind stack with
// its viewports and the screen size it reports, the text form, PNG/BMP files
// by name, the multisample clamp and resolve, texture ownership and the names
// zeroed by detachments.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerWindowing.h"
#include "NyraFrameBufferObject.h"
#include "NyraGLTestUtil.h"
#include "NyraTestUtil.h"
#include "Tex.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::pixelAt;
using ::testing::HasSubstr;

namespace
{

// New() prints its set-up; the tests read only what they ask for.
std::unique_ptr< NyraFrameBufferObject > makeFBO( unsigned int w, unsigned int h, unsigned int numTextures, bool depth,
                                                  bool stencil, bool msaa = false, bool depthAsTexture = false )
{
   // Captures stdout around New() and discards it. The 16 is the requested multisample count; the
   // multisample test expects it clamped to the driver's maximum.
   testing::internal::CaptureStdout();
   std::unique_ptr< NyraFrameBufferObject > fbo(
      NyraFrameBufferObject::New( w, h, numTextures, depth, stencil, msaa, depthAsTexture, 16 ) );
   testing::internal::GetCapturedStdout();
   return fbo;
}

// Asks GL which framebuffer is bound right now, independently of the class's own bind stack.
GLuint boundFramebuffer()
{
   GLint b = 0;
   glGetIntegerv( GL_FRAMEBUFFER_BINDING, &b );
   return static_cast< GLuint >( b );
}

// The current viewport as x, y, width, height.
std::array< GLint, 4 > viewport()
{
   std::array< GLint, 4 > v{};
   glGetIntegerv( GL_VIEWPORT, v.data() );
   return v;
}

std::string firstBytes( const std::string& path, size_t n )
{
   std::ifstream in( path, std::ios::binary );
   std::string s( n, '\0' );
   in.read( s.data(), static_cast< std::streamsize >( n ) );
   // Shrunk to the bytes actually read, so a short or missing file gives a shorter or empty string
   // rather than trailing zero bytes.
   s.resize( static_cast< size_t >( in.gcount() ) );
   return s;
}

// Parameterised over context kinds and instantiated at the end of the file.
class FBOOnContext : public ::testing::TestWithParam< GLContextKind >
{
};

} // namespace

// ---- Without GL -----------------------------------------------------------------------------

TEST( NyraFBOState, TextForm )
{
   // Text form is width,height followed by the handle.
   EXPECT_EQ( NyraFBOState( 640, 480, 7 ).toString(), "NyraFBOState: 640,480, handle:7" );
   // Copy-initialised from a temporary; its text must still show the original values.
   NyraFBOState copy = NyraFBOState( 1, 2, 3 );
   EXPECT_EQ( copy.toString(), "NyraFBOState: 1,2, handle:3" );
}

TEST( NyraFrameBufferObject, ValidationLinesAndWhichOnesPause )
{
   struct Case
   {
      GLenum status;
      const char* line;
      bool pauses;
   };
   // Complete gives empty text and no pause. Unsupported prints a line but does not pause. An
   // unknown status prints its decimal value: 0x8CDB is 36059.
   const Case cases[] = {
      { GL_FRAMEBUFFER_COMPLETE, "", false },
      { GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT, "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT\n", true },
      { 0x8CD9, "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT\n", true },
      { GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT, "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT\n", true },
      { GL_FRAMEBUFFER_UNSUPPORTED, "Framebuffer unsupported!\n", false },
      { 0x8CDB, "Framebuffer validation error - unknown status: 36059\n", true },
   };
   for( const Case& c : cases )
   {
      // Seeded with the opposite of the expected value, so the check below passes only if
      // validateFBOStatusText writes the flag.
      bool pauses = !c.pauses;
      EXPECT_EQ( NyraFrameBufferObject::validateFBOStatusText( c.status, pauses ), c.line ) << c.status;
      EXPECT_EQ( pauses, c.pauses ) << c.status;
   }
}

TEST( NyraFrameBufferObject, NothingBoundWithoutGL )
{
   unsigned int w = 11, h = 12;
   // With no target bound the call returns false and must leave its outputs untouched.
   EXPECT_FALSE( NyraFrameBufferObject::hasTargetCurrentlyBound( w, h ) );
   EXPECT_EQ( w, 11u );
   EXPECT_EQ( h, 12u );
   // With nothing bound, both managers report the same render mode.
   EXPECT_EQ( ManagerOpenGLState::getRenderMode(), ManagerModelMultiplicity::getRenderMode() );
}

// ---- Bind stack ------------------------------------------------------------------------------

TEST_P( FBOOnContext, NestedTargetsRestoreTheirFramebufferAndViewport )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   // Three targets: two with one colour texture and depth, and one with depth only.
   auto outer = makeFBO( 64, 32, 1, true, false );
   auto inner = makeFBO( 16, 8, 1, true, false );
   auto noColour = makeFBO( 40, 40, 0, true, false );
   ASSERT_TRUE( outer && inner && noColour );
   // The window size is kept so the test can check that unbinding the last target restores it as
   // both viewport and reported screen size.
   const int winW = ManagerWindowing::getWindowWidth(), winH = ManagerWindowing::getWindowHeight();
   unsigned int w = 0, h = 0;
   EXPECT_FALSE( NyraFrameBufferObject::hasTargetCurrentlyBound( w, h ) );
   EXPECT_EQ( ManagerWindowing::getScreenWidth(), winW );

   outer->bind();
   EXPECT_EQ( boundFramebuffer(), outer->getGLHandle() );
   EXPECT_EQ( viewport(), ( std::array< GLint, 4 >{ 0, 0, 64, 32 } ) );
   // While a target is bound, the windowing manager reports the target's size as the screen size.
   EXPECT_EQ( ManagerWindowing::getScreenWidth(), 64 );
   EXPECT_EQ( ManagerWindowing::getScreenHeight(), 32 );

   // An explicit viewport inside the 16 × 8 target. hasTargetCurrentlyBound must still report the
   // target's full size.
   inner->bind( 2, 3, 10, 5 );
   EXPECT_EQ( boundFramebuffer(), inner->getGLHandle() );
   EXPECT_EQ( viewport(), ( std::array< GLint, 4 >{ 2, 3, 10, 5 } ) );
   ASSERT_TRUE( NyraFrameBufferObject::hasTargetCurrentlyBound( w, h ) );
   EXPECT_EQ( w, 16u ) << "the entry holds the target's size, not the viewport's";
   EXPECT_EQ( h, 8u );

   // Without colour textures the viewport stays as it was.
   noColour->bind();
   EXPECT_EQ( viewport(), ( std::array< GLint, 4 >{ 2, 3, 10, 5 } ) );
   // Three entries on the bind stack: outer, inner and noColour.
   EXPECT_EQ( NyraFrameBufferObject::getBindStackSize(), 3u );
   noColour->unbind( false );
   EXPECT_EQ( boundFramebuffer(), inner->getGLHandle() );
   // Unbinding restores the inner framebuffer with a full 16 × 8 viewport, not the 2,3,10,5
   // rectangle it was bound with.
   EXPECT_EQ( viewport(), ( std::array< GLint, 4 >{ 0, 0, 16, 8 } ) );

   // Passing true restores the previous entry just as false did for noColour.
   inner->unbind( true );
   EXPECT_EQ( boundFramebuffer(), outer->getGLHandle() );
   EXPECT_EQ( viewport(), ( std::array< GLint, 4 >{ 0, 0, 64, 32 } ) );
   EXPECT_EQ( ManagerWindowing::getScreenWidth(), 64 );

   outer->unbind( false );
   EXPECT_EQ( boundFramebuffer(), 0u );
   // Back at the window: the viewport spans the window and nothing is reported as bound.
   EXPECT_EQ( viewport(), ( std::array< GLint, 4 >{ 0, 0, winW, winH } ) );
   EXPECT_FALSE( NyraFrameBufferObject::hasTargetCurrentlyBound( w, h ) );
   EXPECT_EQ( ManagerWindowing::getScreenHeight(), winH );

   // An unmatched unbind warns once and leaves the window bound.
   testing::internal::CaptureStdout();
   // A fourth unbind on an empty stack prints exactly one warning line. The window stays bound,
   // the stack stays at 0 and GL records no error.
   outer->unbind( false );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( out, "WARNING: Nyra::NyraFrameBufferObject::unbind() Stack underflow... Are all your bind() / "
                   "unbind() calls matched?\n" );
   EXPECT_EQ( boundFramebuffer(), 0u );
   EXPECT_EQ( NyraFrameBufferObject::getBindStackSize(), 0u );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

TEST_P( FBOOnContext, TextFormAndCompleteness )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   auto fbo = makeFBO( 640, 480, 1, true, true );
   ASSERT_TRUE( fbo );
   // Exact text: a header line, then handle, texture-count, depth and stencil lines. With both
   // buffers requested, the depth handle is non-zero and the stencil handle prints 0.
   EXPECT_EQ( fbo->toString(), fmt::format( "FBO: WxH: 640x480\n   GLuint handle: {}\n   NumTextures: 1\n"
                                            "   HasDepthBuffer: 1 Depth Buffer GLuint handle: {}\n"
                                            "   HasStencilBuffer: 1 Stencil Buffer GLuint handle: 0\n",
                                            fbo->getGLHandle(), fbo->getDepthBufferGLID() ) );
   EXPECT_NE( fbo->getDepthBufferGLID(), 0u );

   // Every combination the engine makes is complete.
   struct Combo
   {
      unsigned int textures;
      bool depth, stencil, depthAsTexture;
   };
   // Each entry gives colour count, depth, stencil and depth-as-texture. Every combination must
   // report complete.
   for( const Combo c : { Combo{ 1, true, false, false }, Combo{ 2, true, true, false }, Combo{ 1, false, false, false },
                          Combo{ 1, true, false, true } } )
   {
      auto f = makeFBO( 32, 32, c.textures, c.depth, c.stencil, false, c.depthAsTexture );
      ASSERT_TRUE( f );
      // Bound directly rather than through bind(), so the class's bind stack and viewport stay
      // untouched.
      glBindFramebufferEXT( GL_FRAMEBUFFER, f->getGLHandle() );
      EXPECT_EQ( glCheckFramebufferStatusEXT( GL_FRAMEBUFFER ), static_cast< GLenum >( GL_FRAMEBUFFER_COMPLETE ) )
         << c.textures << c.depth << c.stencil << c.depthAsTexture;
      glBindFramebufferEXT( GL_FRAMEBUFFER, 0 );
   }
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
}

// ---- Files -----------------------------------------------------------------------------------

TEST_P( FBOOnContext, FileKindFollowsTheNameEnding )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   NyraTest::ScopedTempDir dir;
   auto fbo = makeFBO( 8, 4, 1, true, false );
   ASSERT_TRUE( fbo );
   // The target is bound and cleared to opaque red before the files are written.
   fbo->bind();
   glClearColor( 1, 0, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT );
   struct Case
   {
      const char* name;
      bool png;
   };
   testing::internal::CaptureStdout();
   // Names ending in png in any letter case, with or without a dot, give PNG files. Anything else,
   // .jpg included, gives a BMP.
   for( const Case c : { Case{ "a.png", true }, Case{ "b.PNG", true }, Case{ "cpng", true }, Case{ "d.bmp", false },
                         Case{ "e.jpg", false } } )
   {
      fbo->toFile( dir.file( c.name ) );
      const std::string head = firstBytes( dir.file( c.name ), 4 );
      // PNG files begin with byte 0x89 followed by PNG; BMP files begin with BM.
      if( c.png )
         EXPECT_EQ( head, "\x89PNG" ) << c.name;
      else
         EXPECT_EQ( head.substr( 0, 2 ), "BM" ) << c.name;
   }
   const std::string out = testing::internal::GetCapturedStdout();
   // One line for each PNG written, and nothing for the BMP files.
   EXPECT_EQ( out, "Writing out a png...\nWriting out a png...\nWriting out a png...\n" );
   fbo->unbind( false );
}

// ---- Multisampling ---------------------------------------------------------------------------

TEST_P( FBOOnContext, MultisampleCountIsClampedAndBothFramebuffersResolveCorrectly )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   GLint maxSamples = 0;
   glGetIntegerv( GL_MAX_SAMPLES, &maxSamples );
   // Fewer than two samples means there is no multisampling, so the test is skipped.
   if( maxSamples < 2 )
      GTEST_SKIP() << "no multisampling on this driver";

   // Runs once without and once with a stencil buffer.
   for( const bool stencil : { false, true } )
   {
      testing::internal::CaptureStdout();
      // Created directly rather than through makeFBO so its output can be checked. The output must
      // name the driver's maximum and report no incomplete framebuffer.
      std::unique_ptr< NyraFrameBufferObject > fbo(
         NyraFrameBufferObject::New( 64, 32, 1, true, stencil, true, false, 16 ) );
      const std::string out = testing::internal::GetCapturedStdout();
      ASSERT_TRUE( fbo );
      EXPECT_THAT( out, HasSubstr( fmt::format( "Hardware support on this machine allows up to {}x Anti-Aliasing...\n",
                                                maxSamples ) ) );
      EXPECT_THAT( out, ::testing::Not( HasSubstr( "INCOMPLETE" ) ) );
      ASSERT_TRUE( fbo->hasAntialiasing() );
      // 16 samples were requested, so the count is clamped to the driver's maximum.
      EXPECT_EQ( fbo->getNumMSAASamples(), std::min( 16, maxSamples ) );

      // Both framebuffers complete, each with its own depth buffer.
      glBindFramebufferEXT( GL_FRAMEBUFFER, fbo->getGLHandle() );
      // The main framebuffer and the multisample framebuffer are each checked for completeness.
      EXPECT_EQ( glCheckFramebufferStatusEXT( GL_FRAMEBUFFER ), static_cast< GLenum >( GL_FRAMEBUFFER_COMPLETE ) );
      glBindFramebufferEXT( GL_FRAMEBUFFER, fbo->getAntiAliasFBHandle() );
      EXPECT_EQ( glCheckFramebufferStatusEXT( GL_FRAMEBUFFER ), static_cast< GLenum >( GL_FRAMEBUFFER_COMPLETE ) );
      glBindFramebufferEXT( GL_FRAMEBUFFER, 0 );

      // Drawn into the multisample buffer, resolved into the texture on unbind.
      fbo->bind();
      // bind() on a multisampled target binds the multisample framebuffer, not the main one.
      EXPECT_EQ( boundFramebuffer(), fbo->getAntiAliasFBHandle() );
      // Scissoring is off, so the first clear fills all 64 × 32 pixels with (0.2,0.4,0.6). The
      // second clear fills only the left 32 × 32 with yellow.
      glDisable( GL_SCISSOR_TEST );
      glClearColor( 0.2f, 0.4f, 0.6f, 1.0f );
      glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
      glEnable( GL_SCISSOR_TEST );
      glScissor( 0, 0, 32, 32 );
      glClearColor( 1, 1, 0, 1 );
      glClear( GL_COLOR_BUFFER_BIT );
      glDisable( GL_SCISSOR_TEST );
      // Unbinding resolves the samples into the main framebuffer's texture and returns to the
      // window.
      fbo->unbind( false );
      EXPECT_EQ( boundFramebuffer(), 0u );

      glBindFramebufferEXT( GL_FRAMEBUFFER, fbo->getGLHandle() );
      glReadBuffer( GL_COLOR_ATTACHMENT0 );
      // (5,5) lies in the yellow left half. (50,20) lies in the right half, where 0.2, 0.4 and 0.6
      // of 255 round to 51, 102 and 153, with one step allowed either way.
      EXPECT_EQ( pixelAt( 5, 5, GL_COLOR_ATTACHMENT0 ), ( std::array< int, 4 >{ 255, 255, 0, 255 } ) );
      const auto right = pixelAt( 50, 20, GL_COLOR_ATTACHMENT0 );
      EXPECT_NEAR( right[0], 51, 1 );
      EXPECT_NEAR( right[1], 102, 1 );
      EXPECT_NEAR( right[2], 153, 1 );
      glBindFramebufferEXT( GL_FRAMEBUFFER, 0 );
      EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );

      // Giving multisampling up zeroes the names it deleted and keeps the main depth buffer.
      const GLuint mainDepth = fbo->getDepthBufferGLID();
      // The conversion runs with the multisample framebuffer bound. Afterwards its handle reads 0,
      // the main depth buffer name is unchanged, and bind() uses the main framebuffer.
      glBindFramebufferEXT( GL_FRAMEBUFFER, fbo->getAntiAliasFBHandle() );
      fbo->convertAntiAliasedBufferToCombined();
      EXPECT_EQ( fbo->getAntiAliasFBHandle(), 0u );
      EXPECT_EQ( fbo->getDepthBufferGLID(), mainDepth );
      fbo->bind();
      EXPECT_EQ( boundFramebuffer(), fbo->getGLHandle() );
      fbo->unbind( false );
   }
}

// ---- Texture ownership and detachments -------------------------------------------------------

TEST_P( FBOOnContext, HandedOutTexturesDoNotOwnTheFBONames )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   // Depth is kept as a texture, so both colour and depth have texture names to hand out.
   auto fbo = makeFBO( 32, 16, 1, true, false, false, true );
   ASSERT_TRUE( fbo );
   const GLuint colour = fbo->getTextureHandles()[0];
   const GLuint depth = fbo->getDepthBufferGLID();
   for( int frame = 0; frame < 3; ++frame ) // as split stereo does every frame
   {
      // Each pass wraps the FBO's colour and depth names in Tex objects of the target's size,
      // without mipmaps. The wrappers are destroyed at the end of every pass.
      Tex t = fbo->generateTexFromFBO();
      EXPECT_EQ( t.getGLTex(), colour );
      EXPECT_EQ( t.getWidthInPixels(), 32u );
      EXPECT_EQ( t.getHeightInPixels(), 16u );
      EXPECT_FALSE( t.isMipmapped() );
      Tex d = fbo->generateTexFromFBODepthMap();
      EXPECT_EQ( d.getGLTex(), depth );
   }
   EXPECT_TRUE( glIsTexture( colour ) ) << "released wrappers left the name alone";
   EXPECT_TRUE( glIsTexture( depth ) );
   // The target is still usable once the wrappers are gone: drawing and unbinding record no GL
   // error.
   fbo->bind();
   glClearColor( 0, 1, 0, 1 );
   glClear( GL_COLOR_BUFFER_BIT );
   fbo->unbind( true );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   // Destroying the FBO is what deletes both names.
   fbo.reset();
   EXPECT_FALSE( glIsTexture( colour ) ) << "the FBO deleted its own names";
   EXPECT_FALSE( glIsTexture( depth ) );
}

TEST_P( FBOOnContext, DetachmentsZeroTheNamesTheyDelete )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   auto combined = makeFBO( 16, 16, 1, true, true );
   auto separate = makeFBO( 16, 16, 1, true, false );
   ASSERT_TRUE( combined && separate );

   // Each detachment runs with its own framebuffer bound.
   glBindFramebufferEXT( GL_FRAMEBUFFER, combined->getGLHandle() );
   const GLuint depth = combined->getDepthBufferGLID();
   // detachCombined deletes the depth renderbuffer and zeroes the stored name.
   combined->detachCombined();
   EXPECT_EQ( combined->getDepthBufferGLID(), 0u );
   EXPECT_FALSE( glIsRenderbufferEXT( depth ) );

   glBindFramebufferEXT( GL_FRAMEBUFFER, separate->getGLHandle() );
   separate->convertCombinedBufferToStencilOnly(); // depth out, a stencil buffer in
   EXPECT_EQ( separate->getDepthBufferGLID(), 0u );
   const GLuint stencil = separate->getStencilBufferGLID();
   EXPECT_NE( stencil, 0u );
   // detachStencilOnly likewise deletes the stencil renderbuffer and zeroes its name.
   separate->detachStencilOnly();
   EXPECT_EQ( separate->getStencilBufferGLID(), 0u );
   EXPECT_FALSE( glIsRenderbufferEXT( stencil ) );
   glBindFramebufferEXT( GL_FRAMEBUFFER, 0 );
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );
   // Destruction after the detachments deletes nothing twice (names are 0).
}

TEST_P( FBOOnContext, ResizeKeepsTheTargetComplete )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   auto fbo = makeFBO( 16, 16, 1, true, true );
   ASSERT_TRUE( fbo );
   // Resizes 16 × 16 to 48 × 24. bind() must then set the viewport to the new size, and the
   // framebuffer with its depth and stencil must still be complete.
   fbo->adjustFBOSize( 48, 24 );
   EXPECT_EQ( fbo->getWidthPixels(), 48u );
   fbo->bind();
   EXPECT_EQ( viewport(), ( std::array< GLint, 4 >{ 0, 0, 48, 24 } ) );
   EXPECT_EQ( glCheckFramebufferStatusEXT( GL_FRAMEBUFFER ), static_cast< GLenum >( GL_FRAMEBUFFER_COMPLETE ) );
   fbo->unbind( false );
   // After binding and unbinding, both managers must still report the same render mode.
   EXPECT_EQ( ManagerOpenGLState::getRenderMode(), ManagerModelMultiplicity::getRenderMode() );
}

// Runs on 4.5 core and 2.1 compatibility contexts. The name generator puts the context kind into
// each test name.
INSTANTIATE_TEST_SUITE_P( Contexts, FBOOnContext,
                          ::testing::Values( GLContextKind::Core45, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

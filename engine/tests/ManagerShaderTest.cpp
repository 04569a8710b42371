// Shader programs, the program cache and the default shader instances, on real
// GL contexts (run under xvfb-run).
#include "GLSLShader.h"
#include "GLSLShaderDefaultBoundingBoxLinesGL32.h"
#include "GLSLShaderDefaultGL32.h"
#include "GLSLShaderDefaultGL32PerVertexColor.h"
#include "GLSLShaderDefaultIndexedGeometryLinesGL32.h"
#include "GLSLShaderDefaultLoadingScreenGL32.h"
#include "GLSLShaderDefaultOrthoStencilGL32.h"
#include "GLSLShaderDefaultOrthoWOGUI_GL32.h"
#include "GLSLShaderDefaultSelectionGL32.h"
#include "GLSLShaderFont40.h"
#include "ManagerShader.h"
#include "NyraGLTestUtil.h"
#include "NyraShaderTestUtil.h"
#include "NyraTestUtil.h"
#include <csignal>
#include <fstream>
#include <memory>
#include <unistd.h>

using namespace Nyra;
using NyraTest::GLContextKind;

namespace
{

// Derives from ManagerShader only to read its shaders member; that member's size is the cached
// program count the tests compare.
struct ManagerShaderPeek : ManagerShader
{
   static size_t cachedPrograms() { return shaders.size(); }
};

// Computed once and passed to each window opened below as its shared media argument.
const std::string smmArg = NyraTest::sharedMediaArg();

std::string shaderPath( const std::string& name )
{
   // Appends "shaders/" and the name to the shared media directory without adding a separator of
   // its own.
   return NyraTest::sharedMediaDir() + "shaders/" + name;
}

void writeFile( const std::string& path, const std::string& text )
{
   // Binary mode writes the text byte for byte. The temporary stream closes at the end of the
   // statement, so the file is complete before any load reads it.
   std::ofstream( path, std::ios::binary ) << text;
}

GLSLShaderDataShared* loadVF( const std::string& vert, const std::string& frag )
{
   // Vertex and fragment stages only (empty geometry path). The key built by hand later uses these
   // same triangle, strip and 3 settings.
   return ManagerShader::loadShaderDataShared( vert, frag, "", GL_TRIANGLES, GL_TRIANGLE_STRIP, 3 );
}

class ShaderContexts : public ::testing::TestWithParam< GLContextKind >
{
};

// All three contexts are 3.2 or newer, so the default instances load; the 2.1 case has its own
// test. The name generator puts the context kind in each test name.
INSTANTIATE_TEST_SUITE_P( Contexts, ShaderContexts,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Core45,
                                             GLContextKind::Compatibility33 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

} // namespace

TEST_P( ShaderContexts, EveryBuiltInShaderBuilds )
{
   // Every shader call below needs this window's GL context.
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   // Builds the default instances; each one built adds a program to the cache.
   ManagerShader::init();

   EXPECT_NE( ManagerShader::getDefaultSelectionShader(), nullptr );
   EXPECT_NE( ManagerShader::getDefaultLoadingScreenShader(), nullptr );
   EXPECT_NE( ManagerShader::getDefaultIndexedGeometryLinesShader(), nullptr );
   EXPECT_NE( ManagerShader::getDefaultBoundingBoxLinesShader(), nullptr );
   EXPECT_NE( ManagerShader::getDefaultOrthoStencilShader(), nullptr );
   // The copy belongs to the caller, so unique_ptr deletes it; it is released before shutdown.
   std::unique_ptr< GLSLShaderDefaultGL32 > material( ManagerShader::getDefaultShaderCopy() );
   ASSERT_NE( material, nullptr );
   // Seven default programs: the per-vertex-colour variant has its own fragment stage.
   EXPECT_EQ( ManagerShaderPeek::cachedPrograms(), 7u );

   std::unique_ptr< GLSLShader > widget( GLSLShaderDefaultOrthoWOGUI_GL32::New() );
   std::unique_ptr< GLSLShader > font( GLSLShaderFont40::New() );
   std::unique_ptr< GLSLShader > bump( ManagerShader::loadShaderCrazyBump() );
   std::unique_ptr< GLSLShader > parallax( ManagerShader::loadShaderCrazyBumpParallaxMapping() );
   EXPECT_NE( widget, nullptr );
   EXPECT_NE( font, nullptr );
   EXPECT_NE( bump, nullptr );
   EXPECT_NE( parallax, nullptr );
   // Each of these four classes adds a program not shared with the defaults: 7 + 4 = 11.
   EXPECT_EQ( ManagerShaderPeek::cachedPrograms(), 11u );

   // The material program declares both engine blocks; the first bind connects them.
   material->bind();
   const std::string blocks = material->toStringUniformBlocks();
   // A trailing ", " must follow each block name in the report for these finds to match.
   EXPECT_NE( blocks.find( "CameraTransforms, " ), std::string::npos ) << blocks;
   EXPECT_NE( blocks.find( "LightInfo, " ), std::string::npos ) << blocks;
   // Neither the first bind nor the block query may leave a GL error.
   EXPECT_EQ( glGetError(), static_cast< GLenum >( GL_NO_ERROR ) );

   // All instances are released before shutdown. Afterwards the cache is empty and the default
   // getters return null.
   material.reset();
   widget.reset();
   font.reset();
   bump.reset();
   parallax.reset();
   ManagerShader::shutdown();
   EXPECT_EQ( ManagerShaderPeek::cachedPrograms(), 0u );
   EXPECT_EQ( ManagerShader::getDefaultSelectionShader(), nullptr );
   EXPECT_EQ( ManagerShader::getDefaultShaderCopy(), nullptr );
}

TEST( ManagerShader, LegacyContextHasNoDefaultInstances )
{
   // A 2.1 context is below the 3.2 that init requires.
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   // The engine reports on standard output, so it is captured to find the warning.
   testing::internal::CaptureStdout();
   ManagerShader::init();
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_NE( out.find( "WARNING: OpenGL Context Version is < 3.2 and Cannot load DEFAULT_SHADER...\n" ), std::string::npos );
   EXPECT_EQ( ManagerShader::getDefaultShaderCopy(), nullptr );
   EXPECT_EQ( ManagerShader::getDefaultSelectionShader(), nullptr );
   EXPECT_EQ( ManagerShader::getDefaultLoadingScreenShader(), nullptr );
   // Nothing is built, so nothing is cached.
   EXPECT_EQ( ManagerShaderPeek::cachedPrograms(), 0u );
}

TEST( ManagerShader, CacheHitReturnsTheSameProgramAndBuildsNothing )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   const std::string vert = shaderPath( "defaultSelectionGL32.vert" );
   const std::string frag = shaderPath( "defaultSelectionGL32.frag" );
   GLSLShaderDataShared* first = loadVF( vert, frag );
   ASSERT_NE( first, nullptr );
   EXPECT_EQ( ManagerShaderPeek::cachedPrograms(), 1u );

   testing::internal::CaptureStdout();
   // A different geometry setting is ignored on a hit.
   GLSLShaderDataShared* second = ManagerShader::loadShaderDataShared( vert, frag, "", GL_POINTS, GL_POINTS, 7 );
   const std::string out = testing::internal::GetCapturedStdout();
   // The hit returns the record made by the first request, with its geometry settings, and the
   // absence of a "Compiling Shader" line shows that nothing was compiled.
   EXPECT_EQ( second, first );
   EXPECT_EQ( out.find( "Compiling Shader" ), std::string::npos ) << out;
   EXPECT_EQ( ManagerShaderPeek::cachedPrograms(), 1u );

   // Two instances on one program share its GL name.
   std::unique_ptr< GLSLShader > a( ManagerShader::loadShader( vert, frag, "", GL_TRIANGLES, GL_TRIANGLE_STRIP, 3 ) );
   // Two instances loaded with the same stages share one cached program, so the cache still counts
   // 1.
   std::unique_ptr< GLSLShader > b( ManagerShader::loadShader( vert, frag, "", GL_TRIANGLES, GL_TRIANGLE_STRIP, 3 ) );
   ASSERT_TRUE( a && b );
   EXPECT_EQ( a->getHandle(), b->getHandle() );
   EXPECT_EQ( ManagerShaderPeek::cachedPrograms(), 1u );

   // Removing it from the cache: once true, then false with a message.
   GLSLShaderDataShared key( vert, frag, "", GL_TRIANGLES, GL_TRIANGLE_STRIP, 3, "" );
   // The instances are released before their program is removed from the cache.
   a.reset();
   b.reset();
   // The stack record serves only as a lookup key that matches the cached program's settings.
   EXPECT_TRUE( ManagerShader::deletePreviouslyLoadedShaderFromCachedSet( &key ) );
   testing::internal::CaptureStdout();
   EXPECT_FALSE( ManagerShader::deletePreviouslyLoadedShaderFromCachedSet( &key ) );
   EXPECT_NE( testing::internal::GetCapturedStdout().find( "Shader Data Shared not loaded in ManagerShader..." ),
              std::string::npos );
}

// A failed build returns null, is not cached (the next request tries again)
// and never waits for a keystroke when standard input is no terminal: here it
// is a pipe that stays open and never delivers a byte.
TEST( ManagerShader, FailedBuildIsNotCachedAndDoesNotWaitForInput )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTempDir tmp;
   const std::string good = shaderPath( "defaultSelectionGL32.vert" );
   const std::string broken = tmp.file( "broken.frag" );
   // The fragment stage reads an undeclared identifier, so compilation fails.
   writeFile( broken, "#version 150 core\nout vec4 c;\nvoid main() { c = undeclared; }\n" );
   // This path is never written, so opening it fails.
   const std::string missing = tmp.file( "missing.frag" );

   int fds[2];
   ASSERT_EQ( ::pipe( fds ), 0 );
   // stdin is saved, then replaced by the pipe's read end. The write end stays open, so a read
   // blocks instead of seeing end of file. alarm(30) ends a blocked run, because SIGALRM
   // terminates the process by default. Afterwards the alarm is cancelled before stdin is
   // restored, and all three descriptors are closed.
   const int savedStdin = ::dup( STDIN_FILENO );
   ::dup2( fds[0], STDIN_FILENO );
   ::alarm( 30 ); // a wait on the pipe would hang: end the test instead

   struct Case
   {
      const char* what;
      std::string frag;
      const char* message;
   };
   const Case cases[] = { { "compile error", broken, "Failed to compile shader" },
                          { "missing file", missing, " failed to open.\n" } };
   for( const Case& c : cases )
   {
      // The second attempt must fail the same way, with the same message, which shows the failure
      // was not cached.
      for( int attempt = 0; attempt < 2; ++attempt )
      {
         testing::internal::CaptureStdout();
         EXPECT_EQ( loadVF( good, c.frag ), nullptr ) << c.what;
         const std::string out = testing::internal::GetCapturedStdout();
         EXPECT_NE( out.find( c.message ), std::string::npos ) << c.what << ": " << out;
         EXPECT_EQ( ManagerShaderPeek::cachedPrograms(), 0u ) << c.what;
      }
   }
   ::alarm( 0 );
   ::dup2( savedStdin, STDIN_FILENO );
   ::close( savedStdin );
   ::close( fds[0] );
   ::close( fds[1] );

   // A class whose stage files are absent yields null; the others still build.
   ManagerEnvironmentConfiguration::registerVariable( "sharedmultimediapath", tmp.path().string() + "/" );
   // The media root now points at the temporary directory, which has no stage files, so this class
   // yields null. The root is restored on the next line.
   EXPECT_EQ( GLSLShaderDefaultGL32::New(), nullptr );
   ManagerEnvironmentConfiguration::registerVariable( "sharedmultimediapath", NyraTest::sharedMediaDir() );
   std::unique_ptr< GLSLShaderDefaultSelectionGL32 > sel( GLSLShaderDefaultSelectionGL32::New() );
   EXPECT_NE( sel, nullptr );
}

TEST( ManagerShader, InvalidGeometryPrimitiveEndsTheProcess )
{
   // The threadsafe style re-runs the test binary for the child instead of forking a process that
   // already holds X and GL state.
   GTEST_FLAG_SET( death_test_style, "threadsafe" );
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   const std::string vert = shaderPath( "defaultSelectionGL32.vert" );
   const std::string frag = shaderPath( "defaultSelectionGL32.frag" );
   struct Case
   {
      GLenum in, out;
      const char* message;
   };
   // GL_LINES is not a valid output primitive and GL_QUADS is not a valid input primitive. Each
   // message quotes the enum's numeric value.
   const Case cases[] = { { GL_TRIANGLES, GL_LINES, "Invalid output primitive type ' 1'" },
                          { GL_QUADS, GL_TRIANGLE_STRIP, "Invalid input primitive type ' 7'" } };
   for( const Case& c : cases )
   {
      // The child process opens its own window. stdout is flushed before the redirect, so earlier
      // buffered text is not mixed into the matched stream. Reaching exit(0) means the load did
      // not end the process, which fails the code-255 expectation.
      EXPECT_EXIT(
         {
            NyraTest::openGLWindow( GLContextKind::Core33, false, { smmArg } );
            std::cout << std::flush;
            ::dup2( STDERR_FILENO, STDOUT_FILENO ); // the engine reports on standard output
            ManagerShader::loadShaderDataShared( vert, frag, "", c.in, c.out, 3 );
            std::exit( 0 );
         },
         ::testing::ExitedWithCode( 255 ), c.message );
   }
}

TEST( ManagerShader, BindShaderSkipsTheSwitchWhenAlreadyCurrent )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   GLSLShaderDataShared* p = loadVF( shaderPath( "defaultSelectionGL32.vert" ), shaderPath( "defaultSelectionGL32.frag" ) );
   ASSERT_NE( p, nullptr );
   const GLuint h = p->getShaderHandle();
   GLint current = -1;

   // The first bind sets both GL's program and the manager's record of it.
   ManagerShader::bindShader( h );
   glGetIntegerv( GL_CURRENT_PROGRAM, &current );
   EXPECT_EQ( static_cast< GLuint >( current ), h );
   EXPECT_EQ( ManagerShader::getCurrentlyBoundShader(), h );

   // Unbind behind the manager's back: a second bind of the same program must
   // not call glUseProgram, so GL keeps program 0.
   glUseProgram( 0 );
   // The manager compares against its own record, not GL's state, so this bind is skipped.
   ManagerShader::bindShader( h );
   glGetIntegerv( GL_CURRENT_PROGRAM, &current );
   EXPECT_EQ( current, 0 );

   // Binding 0 updates the record, so binding h again issues glUseProgram.
   ManagerShader::bindShader( 0 );
   ManagerShader::bindShader( h );
   glGetIntegerv( GL_CURRENT_PROGRAM, &current );
   EXPECT_EQ( static_cast< GLuint >( current ), h );
}

// A record exposing its compiled stage, to read back the source GL was given.
struct StageProbe : GLSLShaderDataShared
{
   using GLSLShaderDataShared::GLSLShaderDataShared;
   // Exposes the vertex stage handle so GL can be asked for the source it compiled.
   GLuint vertexStage() const { return vertexShaderHandle; }
};

TEST( ManagerShader, StageIsCompiledFromTheExactFileContent )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   NyraTest::ScopedTempDir tmp;
   const std::string body = "#version 150 core\nin vec3 p;\nvoid main() { gl_Position = vec4( p, 1.0 ); }";
   // The same body is tested without and with a trailing newline; the loader must neither drop nor
   // add one.
   for( const std::string& text : { body, body + "\n" } )
   {
      const std::string path = tmp.file( "stage.vert" );
      writeFile( path, text );
      // Built directly and instantiated, not requested from the cache, so each pass compiles its
      // own stage.
      StageProbe probe( path, shaderPath( "defaultSelectionGL32.frag" ), "", GL_TRIANGLES, GL_TRIANGLE_STRIP, 3, "" );
      ASSERT_TRUE( probe.instantiate() );
      // 16 spare bytes let a source up to 15 characters longer come back in full and fail the
      // comparison, instead of being cut short.
      std::string readBack( text.size() + 16, '\0' );
      GLsizei len = 0;
      glGetShaderSource( probe.vertexStage(), static_cast< GLsizei >( readBack.size() ), &len, readBack.data() );
      // The length GL returns excludes the terminator, so the resize keeps exactly the characters
      // returned.
      readBack.resize( static_cast< size_t >( len ) );
      EXPECT_EQ( readBack, text );
   }
}

TEST( ManagerShader, SupportReportListsTheEntryPoints )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33, false, { smmArg } );
   NyraTest::ShaderCacheScope shaderCache;
   const std::string s = ManagerShader::queryShaderSupport();
   // rfind at position 0 checks that the report starts with these two lines.
   EXPECT_EQ( s.rfind( "glCreateShader 1\nglShaderSource 1\n", 0 ), 0u ) << s;
   EXPECT_NE( s.find( "glLinkProgram 1\n" ), std::string::npos );
}

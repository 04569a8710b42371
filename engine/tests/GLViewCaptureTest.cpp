// Screenshots of a running module on a core and a compatibility context: F11
// and the renderer's one-shot captures write the frame just drawn, and the
// files hold the flat-coloured scene (run under xvfb-run).
#include <gtest/gtest.h>

#include <SDL.h>
#include <filesystem>
#include <string>
#include <vector>

#include <GL/glew.h>

#include "GLView.h"
#include "ManagerFrameCapture.h"
#include "ManagerWindowing.h"
#include "NyraGLRenderer.h"
#include "NyraGLTestUtil.h"
#include "NyraTestModule.h"
#include "NyraTestUtil.h"
#include "SceneTestUtil.h"
#include "WO.h"
#include "WorldContainer.h"

using namespace Nyra;
using NyraTest::GLContextKind;
using NyraTest::TestModule;

namespace
{

// Paints the frame blue with a green square of 40 pixels at (100, 80) (scissored
// clears: the same on every context).
class FlatSceneMGL : public NyraTest::ListMGL
{
public:
   static FlatSceneMGL* New( WO* parent ) { return new FlatSceneMGL( parent ); }
   void render( const Camera& ) override
   {
      glEnable( GL_SCISSOR_TEST );
      glScissor( 0, 0, ManagerWindowing::getWindowWidth(), ManagerWindowing::getWindowHeight() );
      glClearColor( 0.0f, 0.0f, 1.0f, 1.0f );
      glClear( GL_COLOR_BUFFER_BIT );
      glScissor( 100, 80, 40, 40 );
      glClearColor( 0.0f, 1.0f, 0.0f, 1.0f );
      glClear( GL_COLOR_BUFFER_BIT );
      glDisable( GL_SCISSOR_TEST );
   }

protected:
   using NyraTest::ListMGL::ListMGL;
};

std::vector< int > bgrAt( const NyraFrameCapture& c, unsigned int x, unsigned int yFromTop )
{
   const auto* p = reinterpret_cast< const unsigned char* >( c.getPixelData() ) +
                   ( static_cast< size_t >( yFromTop ) * c.getWidth() + x ) * 3;
   return { p[0], p[1], p[2] };
}

// The scene's pixels in a capture of the 320 x 240 window: centre of the
// square green, corner and centre of the window blue.
void expectScene( const NyraFrameCapture& c, const std::string& what )
{
   ASSERT_EQ( c.getWidth(), 320u ) << what;
   ASSERT_EQ( c.getHeight(), 240u ) << what;
   ASSERT_EQ( c.getBytesPerPixel(), 3u ) << what;
   EXPECT_EQ( bgrAt( c, 120, 239 - 100 ), ( std::vector< int >{ 0, 255, 0 } ) ) << what << ": the square";
   EXPECT_EQ( bgrAt( c, 0, 0 ), ( std::vector< int >{ 255, 0, 0 } ) ) << what << ": the corner";
   EXPECT_EQ( bgrAt( c, 300, 20 ), ( std::vector< int >{ 255, 0, 0 } ) ) << what << ": beside the square";
}

class GLViewCapture : public ::testing::TestWithParam< GLContextKind >
{
protected:
   NyraTest::ScopedTempDir dir;
};

} // namespace

INSTANTIATE_TEST_SUITE_P( Contexts, GLViewCapture,
                          ::testing::Values( GLContextKind::Core33, GLContextKind::Compatibility21 ),
                          []( const auto& info ) { return std::string( NyraTest::toString( info.param ) ); } );

TEST_P( GLViewCapture, F11AndTheRenderersCapturesWriteTheFrameJustDrawn )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   testing::internal::CaptureStdout();
   TestModule* m = TestModule::New( NyraTest::glWindowArgs( GetParam() ), 0, []( TestModule& t ) {
      WO* wo = WO::New();
      wo->setModel( FlatSceneMGL::New( wo ) );
      wo->renderOrderType = roOPAQUE;
      t.getWorldContainer()->push_back( wo );
   } );
   NyraTest::pinLoadedLibraries();
   ASSERT_TRUE( ManagerWindowing::windowExists() ) << testing::internal::GetCapturedStdout();
   SDL_HideWindow( ManagerWindowing::getCurrentWindow() );

   testing::internal::GetCapturedStdout();

   // Frame 1: F11; frame 2: the renderer's capture into the buffer; frame 3: to a named PNG.
   SDL_Event f11{};
   f11.type = SDL_KEYDOWN;
   f11.key.keysym.sym = SDLK_F11;
   std::vector< bool > shotExists; // after each update, before that frame is drawn
   m->onUpdate = [&]( TestModule& t ) {
      if( t.updates == 1 )
         t.handleEvent( f11 );
      if( t.updates == 2 )
         t.getGLRenderer()->captureNextFrame( true );
      if( t.updates == 3 )
         t.getGLRenderer()->captureNextFrameToFile( true, "shot.PNG" );
      shotExists.push_back( std::filesystem::exists( "00000.bmp" ) );
   };
   m->stopAfter = 4;
   testing::internal::CaptureStdout();
   EXPECT_EQ( m->startWorldSimulationLoop(), 0 );
   EXPECT_EQ( shotExists, ( std::vector< bool >{ false, true, true, true } ) ) << "written with the next frame";
   ASSERT_EQ( ManagerFrameCapture::getNumFramesInBuffer(), 1u );
   expectScene( *ManagerFrameCapture::getFrameFromBufferAtIndex( 0 ), "buffered capture" );
   delete m;
   const std::string out = testing::internal::GetCapturedStdout();

   const std::string shot = std::filesystem::canonical( "00000.bmp" ).string();
   EXPECT_NE( out.find( "Successfully Wrote: " + shot + "\n" ), std::string::npos ) << out;
   EXPECT_EQ( out.find( "FAILED to write" ), std::string::npos ) << out;
   EXPECT_FALSE( std::filesystem::exists( "00001.bmp" ) ) << "one file per press";
   NyraFrameCapture file;
   ASSERT_TRUE( file.fromFile( "00000.bmp" ) );
   expectScene( file, "F11" );
   ASSERT_TRUE( std::filesystem::exists( "shot.PNG" ) );
   EXPECT_EQ( std::filesystem::file_size( "shot.PNG" ) > 8, true );
}

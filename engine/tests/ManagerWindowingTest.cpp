#include <gtest/gtest.h>
#include <algorithm>
#include <regex>
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerOpenGLState.h"
#include "ManagerWindowing.h"
#include "NyraGLTestUtil.h"

using namespace Nyra;
using NyraTest::GLContextKind;

namespace
{

// ManagerWindowing::init() with the given settings, its output captured.
std::string initWith( const std::vector< std::string >& args )
{
   // The settings have to be in place before init, because init reads them while it runs.
   ManagerEnvironmentConfiguration::populateFromCommandLineArguments( args );
   testing::internal::CaptureStdout();
   // Everything init prints goes into the returned string, so tests can assert on both the text
   // and its order.
   ManagerWindowing::init();
   NyraTest::pinLoadedLibraries();
   return testing::internal::GetCapturedStdout();
}

int sdlAttribute( SDL_GLattr attr )
{
   // The value starts at -1, so if SDL never writes it the caller sees -1 rather than a plausible
   // attribute value.
   int v = -1;
   SDL_GL_GetAttribute( attr, &v );
   return v;
}

bool contains( const std::string& text, const std::string& part )
{
   return text.find( part ) != std::string::npos;
}

} // namespace

// ---- Without a window ("createwindow" = "0") -------------------------------

struct SizeCase
{
   // Width and height are given as text so that negative, zero and ordinary values all go through
   // the settings parser as they would from a configuration.
   const char* width;
   const char* height;
   int expectedWidth;
   int expectedHeight;
};

void PrintTo( const SizeCase& c, std::ostream* os )
{
   *os << c.width << "x" << c.height;
}

class ManagerWindowingSize : public testing::TestWithParam< SizeCase >
{
};

// Worked cases: "0" by "720" becomes 1 x 720, "-40" by "-1" becomes 1 x 1, and 800 x 600 is kept
// as given.
INSTANTIATE_TEST_SUITE_P( Cases, ManagerWindowingSize,
                          testing::Values( SizeCase{ "0", "720", 1, 720 }, SizeCase{ "-40", "-1", 1, 1 },
                                           SizeCase{ "1", "1", 1, 1 }, SizeCase{ "800", "600", 800, 600 } ) );

// Without a window the screen size follows the window size, so both pairs must show the clamped
// values.
TEST_P( ManagerWindowingSize, SidesBelowOneBecomeOne )
{
   const SizeCase& c = GetParam();
   initWith( { "{createwindow=0}", std::string( "{width=" ) + c.width + "}",
               std::string( "{height=" ) + c.height + "}" } );
   EXPECT_EQ( ManagerWindowing::getWindowWidth(), c.expectedWidth );
   EXPECT_EQ( ManagerWindowing::getWindowHeight(), c.expectedHeight );
   EXPECT_EQ( ManagerWindowing::getScreenWidth(), c.expectedWidth );
   EXPECT_EQ( ManagerWindowing::getScreenHeight(), c.expectedHeight );
}

TEST( ManagerWindowing, WithoutAWindowNothingIsStarted )
{
   // With createwindow set to 0, init prints nothing and leaves SDL untouched.
   const std::string out = initWith( { "{createwindow=0}" } );
   EXPECT_EQ( out, "" );
   // SDL_WasInit(0) returns the mask of every started subsystem, so 0 means none was started.
   EXPECT_EQ( SDL_WasInit( 0 ), 0u ) << "SDL is not started";
   EXPECT_FALSE( ManagerWindowing::windowExists() );
   EXPECT_EQ( ManagerWindowing::getCurrentWindow(), nullptr );
   EXPECT_EQ( ManagerWindowing::getGLContext(), nullptr );
   // These are the defaults when no size is given: a 1280 x 720 window and a 1920 x 1200 maximum.
   EXPECT_EQ( ManagerWindowing::getWindowWidth(), 1280 );
   EXPECT_EQ( ManagerWindowing::getWindowHeight(), 720 );
   EXPECT_EQ( ManagerWindowing::getMaxWindowWidth(), 1920 );
   EXPECT_EQ( ManagerWindowing::getMaxWindowHeight(), 1200 );
   EXPECT_FALSE( ManagerWindowing::usingStereoscopicRendering() );

   // The size is recorded, but with no window there is nothing to resize.
   EXPECT_FALSE( ManagerWindowing::resizeWindow( 640, 480 ) );
   EXPECT_EQ( ManagerWindowing::getWindowWidth(), 640 );
   // A side of 0 is refused before anything is stored, so the width stays at the 640 from the call
   // above.
   EXPECT_FALSE( ManagerWindowing::resizeWindow( 0, 100 ) );
   EXPECT_EQ( ManagerWindowing::getWindowWidth(), 640 );
   // setCaption and shutdown must run without a window and change nothing.
   ManagerWindowing::setCaption( "no window" );
   ManagerWindowing::shutdown();
   EXPECT_FALSE( ManagerWindowing::windowExists() );
}

TEST( ManagerWindowing, ANonNumericCreateWindowKeepsTheDefault )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   // "maybe" cannot be read as a number, so the default applies and a window is made. Samples are
   // set to 0 so that no multisample visual has to be found.
   initWith( { "{createwindow=maybe}", "{SDL_GL_MULTISAMPLESAMPLES=0}", "{width=64}", "{height=64}" } );
   EXPECT_TRUE( ManagerWindowing::windowExists() );
   ManagerWindowing::shutdown();
}

// ---- With a window (run under xvfb-run) -----------------------------------

TEST( ManagerWindowing, OpensAWindowWithACurrentContext )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   // The Compatibility21 arguments ask for a 320 x 240 window; the size and attribute checks below
   // depend on that.
   const std::string out = initWith( NyraTest::glWindowArgs( GLContextKind::Compatibility21 ) );
   ASSERT_TRUE( ManagerWindowing::windowExists() ) << out;
   EXPECT_NE( ManagerWindowing::getCurrentWindow(), nullptr );
   // init leaves its own context current, so SDL's idea of the current context and the engine's
   // must be the same one.
   EXPECT_EQ( SDL_GL_GetCurrentContext(), ManagerWindowing::getGLContext() );
   EXPECT_TRUE( nyraHasCurrentGLContext() );
   int w = 0, h = 0;
   SDL_GetWindowSize( ManagerWindowing::getCurrentWindow(), &w, &h );
   EXPECT_EQ( w, 320 );
   EXPECT_EQ( h, 240 );
   EXPECT_EQ( sdlAttribute( SDL_GL_DEPTH_SIZE ), 24 );
   EXPECT_EQ( sdlAttribute( SDL_GL_STENCIL_SIZE ), 8 );
   EXPECT_EQ( sdlAttribute( SDL_GL_DOUBLEBUFFER ), 1 );
   // The context is asked for with only the debug flag set.
   EXPECT_EQ( sdlAttribute( SDL_GL_CONTEXT_FLAGS ), SDL_GL_CONTEXT_DEBUG_FLAG );

   // The title is only checked at its two ends because the build text in the middle varies.
   const std::string title = SDL_GetWindowTitle( ManagerWindowing::getCurrentWindow() );
   EXPECT_TRUE( title.starts_with( "Nyrafold Engine (Build " ) ) << title;
   EXPECT_TRUE( title.ends_with( ")..." ) ) << title;

   // The start-up order of the messages.
   size_t at = 0;
   // Each line is searched for from where the previous one was found, so a line that is missing or
   // appears before its predecessor fails the test. Some expected pieces end in a space because a
   // source location follows them in the output.
   for( const char* line : { "Initialized SDL...\n", "Multi-Sampled Anti-Aliasing (MSAA): ENABLED x 4. ",
                             "Stereoscopic Rendering Enabled: 0\n", "Creating Window...\n",
                             "Window successfully created...\n", "Creating OpenGL Context...\n",
                             "Successfully created OpenGL Context. SDL reports instantiated version is 2.1... ",
                             "Depth: 24\n", "ManagerWindowing::init(): Attempted to create OpenGL Context Version 2.1\n",
                             "   OpenGL Context Profile requested in .conf file is COMPATIBILITY\n",
                             "   SDL Reports creation of OpenGL Context: SDL_GL_CONTEXT_PROFILE_COMPATIBILITY\n",
                             "Init of GLEW was successful...\n", "OpenGL Context successfully created...\n",
                             "Making OpenGL Context the current Context...\n", "Unsupported functions stubified.\n",
                             "ManagerWindowing has been initialized...\n" } )
   {
      const size_t found = out.find( line, at );
      ASSERT_NE( found, std::string::npos ) << "missing or out of order: " << line << "\n" << out;
      at = found;
   }

   // A second init does nothing.
   SDL_Window* const first = ManagerWindowing::getCurrentWindow();
   testing::internal::CaptureStdout();
   // A second init while the window exists prints nothing and keeps the same window.
   ManagerWindowing::init();
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
   EXPECT_EQ( ManagerWindowing::getCurrentWindow(), first );

   ManagerWindowing::shutdown();
   EXPECT_FALSE( ManagerWindowing::windowExists() );
   EXPECT_EQ( ManagerWindowing::getCurrentWindow(), nullptr );
   // shutdown quits SDL completely, so no subsystem is left running.
   EXPECT_EQ( SDL_WasInit( 0 ), 0u ) << "SDL has quit";

   // After shutdown, init starts again (a reset's next application object).
   testing::internal::CaptureStdout();
   // The settings from the first init are still set, so this init opens the same kind of window
   // again and prints its normal completion line.
   ManagerWindowing::init();
   const std::string again = testing::internal::GetCapturedStdout();
   EXPECT_TRUE( ManagerWindowing::windowExists() ) << again;
   EXPECT_EQ( SDL_GL_GetCurrentContext(), ManagerWindowing::getGLContext() );
   EXPECT_NE( again.find( "ManagerWindowing has been initialized...\n" ), std::string::npos ) << again;
   ManagerWindowing::shutdown();
}

TEST( ManagerWindowing, ResizeRecordsTheSizeAndResetsTheViewport )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Core33 );
   testing::internal::CaptureStdout();
   // Sizes of 0 or -1 are refused without printing anything, and the 320 x 240 size from opening
   // the window stays recorded.
   EXPECT_FALSE( ManagerWindowing::resizeWindow( 0, 600 ) );
   EXPECT_FALSE( ManagerWindowing::resizeWindow( 600, -1 ) );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" ) << "a refused size resets nothing";
   EXPECT_EQ( ManagerWindowing::getWindowWidth(), 320 );
   EXPECT_EQ( ManagerWindowing::getWindowHeight(), 240 );

   // The tracked GL state is cleared here, so seeing CORE afterwards proves that the resize read
   // the GL state again.
   ManagerOpenGLState::setGLContextInfo( UNINITIALIZED, -1, -1 );
   testing::internal::CaptureStdout();
   // A size that is accepted is recorded, applied to the GL viewport, and followed by a fresh read
   // and printout of the GL state.
   EXPECT_TRUE( ManagerWindowing::resizeWindow( 640, 480 ) );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( ManagerWindowing::getWindowWidth(), 640 );
   EXPECT_EQ( ManagerWindowing::getScreenHeight(), 480 );
   GLint viewport[4] = {};
   glGetIntegerv( GL_VIEWPORT, viewport );
   EXPECT_EQ( viewport[2], 640 );
   EXPECT_EQ( viewport[3], 480 );
   EXPECT_EQ( ManagerOpenGLState::getGLContexProfile(), CORE ) << "the GL state was read again";
   EXPECT_TRUE( contains( out, "ManagerOpenGLState::toString():\n" ) ) << out;
}

// One multisample setting, the sample count it should lead SDL to try first, and a piece of text
// init must print for it.
struct MultisampleCase
{
   const char* setting;
   int requested;            ///< samples asked of SDL; 0 for an invalid setting
   const char* expectedText; ///< a line init prints on the way
};

void PrintTo( const MultisampleCase& c, std::ostream* os )
{
   *os << c.setting << " samples";
}

class ManagerWindowingMultisample : public testing::TestWithParam< MultisampleCase >
{
};

// 8 and 32 are valid counts that may be more than the display offers. "6" is a number outside the
// valid list, and "lots" is not a number, so it only gets the line saying MSAA is not set.
INSTANTIATE_TEST_SUITE_P(
   Cases, ManagerWindowingMultisample,
   testing::Values(
      MultisampleCase{ "8", 8, "Multi-Sampled Anti-Aliasing (MSAA): ENABLED x 8. " },
      MultisampleCase{ "32", 32, "Multi-Sampled Anti-Aliasing (MSAA): ENABLED x 32. " },
      MultisampleCase{ "4", 4, "Multi-Sampled Anti-Aliasing (MSAA): ENABLED x 4. " },
      MultisampleCase{ "6", 0, "   Invalid number of multi-samples specified. Valid values include:\n2, 4, 8, 16, 32\n"
                               "NOT SETTING MSAA in SDL...\n" },
      MultisampleCase{ "lots", 0, "NOT SETTING MSAA in SDL...\n" } ) );

// A count the display has no visual for (8 and more on Xvfb) gives a window
// with fewer samples, halving the count, rather than no window.
TEST_P( ManagerWindowingMultisample, WindowIsMadeWithTheSamplesAvailable )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   const MultisampleCase& c = GetParam();
   const std::string out = initWith( { "{width=64}", "{height=64}",
                                       std::string( "{SDL_GL_MULTISAMPLESAMPLES=" ) + c.setting + "}" } );
   ASSERT_TRUE( ManagerWindowing::windowExists() ) << out;
   EXPECT_TRUE( contains( out, c.expectedText ) ) << out;
   GLint samples = -1;
   glGetIntegerv( GL_SAMPLES, &samples );
   // After init the SDL attribute equals the GL_SAMPLES of the context, so init leaves behind the
   // count it actually got.
   EXPECT_EQ( sdlAttribute( SDL_GL_MULTISAMPLESAMPLES ), samples );
   if( c.requested == 0 )
      EXPECT_EQ( samples, 0 );
   else
   {
      EXPECT_GE( samples, 4 ) << "Xvfb and every common driver have a 4-sample visual";
      EXPECT_LE( samples, c.requested );
      // Worked example: if 32 is requested and the window ends up with 4 samples, the attempts at
      // 32, 16 and 8 must each have printed a failure line. The loop stops once tried reaches 4.
      for( int tried = c.requested; tried > samples; tried /= 2 )
         EXPECT_TRUE( contains( out, "Could not create a window with " + std::to_string( tried ) +
                                        " multi-samples (SDL Error is: '" ) )
            << out;
      // The count that worked must have no failure line. The trailing space makes the number match
      // only as a whole count.
      EXPECT_FALSE( contains( out, "Could not create a window with " + std::to_string( samples ) + " " ) ) << out;
      // With samples in use, exactly one multisample buffer is requested.
      EXPECT_EQ( sdlAttribute( SDL_GL_MULTISAMPLEBUFFERS ), 1 );
   }
   ManagerWindowing::shutdown();
}

struct StereoCase
{
   const char* usestereo;
   const char* stereomode;
   bool stereo, splitHorizontal, splitVertical;
   // The value SDL_GL_STEREO should hold once the window exists: 1 only when a quad-buffered
   // visual was asked for.
   int quadBufferRequested;
};

void PrintTo( const StereoCase& c, std::ostream* os )
{
   *os << "usestereo=" << c.usestereo << " stereomode=" << c.stereomode;
}

class ManagerWindowingStereo : public testing::TestWithParam< StereoCase >
{
};

// Worked cases: "false" is not exactly "0", so stereo is on. "Full" with a capital letter is not
// "full", so stereo is on without a quad-buffered request. "splithorizontal" sets its split flag
// even though stereo is off.
INSTANTIATE_TEST_SUITE_P( Cases, ManagerWindowingStereo,
                          testing::Values( StereoCase{ "0", "full", false, false, false, 0 },
                                           StereoCase{ "false", "splitvertical", true, false, true, 0 },
                                           StereoCase{ "0", "splithorizontal", false, true, false, 0 },
                                           StereoCase{ "1", "full", true, false, false, 1 },
                                           StereoCase{ "1", "Full", true, false, false, 0 } ) );

// Only exactly "0" turns stereo off; the split modes are read whatever
// "usestereo" says; "full" asks for a quad-buffered visual.
TEST_P( ManagerWindowingStereo, FlagsFollowTheExactTexts )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   const StereoCase& c = GetParam();
   const std::string out = initWith( { "{width=64}", "{height=64}", "{SDL_GL_MULTISAMPLESAMPLES=0}",
                                       std::string( "{usestereo=" ) + c.usestereo + "}",
                                       std::string( "{stereomode=" ) + c.stereomode + "}" } );
   EXPECT_EQ( ManagerWindowing::usingStereoscopicRendering(), c.stereo );
   EXPECT_EQ( ManagerWindowing::usingStereoscopicRenderingSplitHorizontally(), c.splitHorizontal );
   EXPECT_EQ( ManagerWindowing::usingStereoscopicRenderingSplitVertically(), c.splitVertical );
   // The stereo line prints the flag as 0 or 1.
   EXPECT_TRUE( contains( out, std::string( "Stereoscopic Rendering Enabled: " ) + ( c.stereo ? "1" : "0" ) + "\n" ) );
   // Only a quad-buffered request may find no visual (Xvfb has none).
   if( ManagerWindowing::windowExists() )
      EXPECT_EQ( sdlAttribute( SDL_GL_STEREO ), c.quadBufferRequested );
   else
   {
      // A missing window is acceptable only when a quad-buffered visual was requested, and the
      // failure must have been printed.
      EXPECT_EQ( c.quadBufferRequested, 1 ) << out;
      EXPECT_TRUE( contains( out, "ERROR ManagerWindowing::init(): Failed to create SDL 2.0 Window...\n" ) ) << out;
   }
   ManagerWindowing::shutdown();
}

struct ProfileCase
{
   const char* version;
   const char* profile;
   int sdlMask;
   bool experimental;
   // The profile ManagerOpenGLState should record after init.
   NYRA_GL_CONTEXT_PROFILE tracked;
};

void PrintTo( const ProfileCase& c, std::ostream* os )
{
   *os << c.version << " " << c.profile;
}

class ManagerWindowingProfile : public testing::TestWithParam< ProfileCase >
{
};

// Worked cases: "core" at 2.1 or 3.1 still gives SDL a compatibility mask, and "core" from 3.2 on
// gives a core mask. "CORE" in capitals is not "core", so it gives compatibility and no
// experimental GLEW.
INSTANTIATE_TEST_SUITE_P(
   Cases, ManagerWindowingProfile,
   testing::Values( ProfileCase{ "2.1", "core", SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, true, COMPATIBILITY },
                    ProfileCase{ "3.1", "core", SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, true, COMPATIBILITY },
                    ProfileCase{ "3.2", "core", SDL_GL_CONTEXT_PROFILE_CORE, true, CORE },
                    ProfileCase{ "4.0", "core", SDL_GL_CONTEXT_PROFILE_CORE, true, CORE },
                    ProfileCase{ "3.2", "compatibility", SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, false, COMPATIBILITY },
                    ProfileCase{ "3.3", "CORE", SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, false, COMPATIBILITY } ) );

// The profile requested from the settings only counts from version 3.2 on.
TEST_P( ManagerWindowingProfile, ProfileMaskFollowsVersionAndSetting )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   const ProfileCase& c = GetParam();
   const std::string out = initWith( { "{width=64}", "{height=64}", "{SDL_GL_MULTISAMPLESAMPLES=0}",
                                       std::string( "{glContextVersion=" ) + c.version + "}",
                                       std::string( "{glContextProfile=" ) + c.profile + "}" } );
   ASSERT_TRUE( ManagerWindowing::windowExists() ) << out;
   EXPECT_EQ( sdlAttribute( SDL_GL_CONTEXT_PROFILE_MASK ), c.sdlMask ) << out;
   // glewExperimental follows the exact text "core" even below 3.2, where the mask stays
   // compatibility.
   EXPECT_EQ( glewExperimental == GL_TRUE, c.experimental );
   EXPECT_EQ( ManagerOpenGLState::getGLContexProfile(), c.tracked );
   GLint mask = 0;
   glGetIntegerv( GL_CONTEXT_PROFILE_MASK, &mask );
   // The driver's own profile bits must agree with the profile the engine records, not just with
   // the request made to SDL.
   EXPECT_EQ( ( mask & GL_CONTEXT_CORE_PROFILE_BIT ) != 0, c.tracked == CORE ) << "the driver's own answer";
   ManagerWindowing::shutdown();
}

// SDL_Init gives up every subsystem when one fails, video included; a window
// made then by SDL's own start of video would carry SDL's default attributes
// (16-bit depth, 2.1 context) instead of the requested ones. A sound driver
// that does not exist makes the audio subsystem fail for certain.
TEST( ManagerWindowing, AFailingSubsystemOtherThanVideoKeepsTheRequestedAttributes )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   // Setting the variable before init makes SDL's audio start fail while video can still start.
   ASSERT_EQ( setenv( "SDL_AUDIODRIVER", "nyra-no-such-driver", 1 ), 0 );
   const std::string out = initWith( { "{width=64}", "{height=64}", "{SDL_GL_MULTISAMPLESAMPLES=0}",
                                       "{glContextVersion=3.2}", "{glContextProfile=compatibility}" } );
   // init prints SDL's start-up error and then a separate line for the audio subsystem, and still
   // goes on to make a window.
   EXPECT_TRUE( contains( out, "ManagerWindowing::init(): Initialization SDL_ERROR: '" ) ) << out;
   EXPECT_TRUE( contains( out, ": SDL audio subsystem did not start: '" ) ) << out;
   ASSERT_TRUE( ManagerWindowing::windowExists() ) << out;
   // Each attribute asked for comes through: version 3.2 compatibility, 24-bit depth, 8-bit
   // stencil and the debug flag.
   EXPECT_EQ( sdlAttribute( SDL_GL_CONTEXT_PROFILE_MASK ), SDL_GL_CONTEXT_PROFILE_COMPATIBILITY );
   EXPECT_EQ( sdlAttribute( SDL_GL_CONTEXT_MAJOR_VERSION ), 3 );
   EXPECT_EQ( sdlAttribute( SDL_GL_CONTEXT_MINOR_VERSION ), 2 );
   EXPECT_EQ( sdlAttribute( SDL_GL_DEPTH_SIZE ), 24 );
   EXPECT_EQ( sdlAttribute( SDL_GL_STENCIL_SIZE ), 8 );
   EXPECT_EQ( sdlAttribute( SDL_GL_CONTEXT_FLAGS ), SDL_GL_CONTEXT_DEBUG_FLAG );
   ManagerWindowing::shutdown();
}

// Without video no window is made: SDL_CreateWindow would start video itself
// and give a window with none of the requested attributes.
TEST( ManagerWindowing, VideoThatDoesNotStartGivesNoWindow )
{
   // With a video driver that does not exist, video cannot start on any machine, so this test
   // needs no display and never skips.
   ASSERT_EQ( setenv( "SDL_VIDEODRIVER", "nyra-no-such-driver", 1 ), 0 );
   const std::string out = initWith( { "{width=64}", "{height=64}", "{SDL_GL_MULTISAMPLESAMPLES=0}" } );
   EXPECT_TRUE( contains( out, ": SDL video subsystem did not start: '" ) ) << out;
   EXPECT_TRUE( contains( out, ": SDL video did not start, no window is created...\n" ) ) << out;
   // init stops before it tries to create a window.
   EXPECT_FALSE( contains( out, "Creating Window...\n" ) ) << out;
   EXPECT_FALSE( ManagerWindowing::windowExists() );
   EXPECT_EQ( ManagerWindowing::getCurrentWindow(), nullptr );
   // Video is not left running after the failed start.
   EXPECT_EQ( SDL_WasInit( SDL_INIT_VIDEO ), 0u );
   ManagerWindowing::shutdown();
}

// A context the driver cannot make: reported, no window, state reset, no wait.
TEST( ManagerWindowing, ContextFailureLeavesTheEngineWithoutAWindow )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   // A profile and version are set beforehand so the test can show that the failed start resets
   // them to UNINITIALIZED and -1.
   ManagerOpenGLState::setGLContextInfo( CORE, 4, 5 );
   const std::string out = initWith( { "{width=64}", "{height=64}", "{SDL_GL_MULTISAMPLESAMPLES=0}",
                                       "{glContextVersion=9.9}", "{glContextProfile=core}" } );
   EXPECT_FALSE( ManagerWindowing::windowExists() );
   EXPECT_EQ( ManagerWindowing::getGLContext(), nullptr );
   EXPECT_TRUE( contains( out, "ERROR ManagerWindowing::init(): Failed to create OpenGL Context Window: '" ) ) << out;
   // The pause line is printed, but the test goes on without any input, so init does not wait
   // here.
   EXPECT_TRUE( contains( out, "Pausing... (remove me)\n" ) ) << out;
   EXPECT_EQ( ManagerOpenGLState::getGLContexProfile(), UNINITIALIZED );
   EXPECT_EQ( ManagerOpenGLState::getGLContextMajorVersion(), -1 );
   EXPECT_FALSE( contains( out, "ManagerWindowing has been initialized...\n" ) );
   ManagerWindowing::shutdown();
}

TEST( ManagerWindowing, AttributeReportOnCompatibilityAndCore )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21 );
   // With a compatibility context, each attribute is queried and printed with its result code, its
   // value and SDL's error text.
   const std::string compat = ManagerWindowing::toStringSDL_GL_Attributes();
   EXPECT_TRUE( compat.starts_with( "SDL_GL_RED_SIZE(successful query, &value):0, 8 SDL_GetError: ''...\n" ) )
      << compat;
   EXPECT_TRUE( contains( compat, "SDL_GL_DEPTH_SIZE(successful query, &value):0, 24 SDL_GetError: ''...\n" ) );
   EXPECT_TRUE( compat.ends_with( "4=SDL_GL_CONTEXT_PROFILE_ES):0, 2 SDL_GetError: ''...\n" ) ) << compat;
   // The report has exactly 19 lines, each ending in a newline.
   EXPECT_EQ( std::count( compat.begin(), compat.end(), '\n' ), 19 );

   // On a core profile nothing is queried and every value prints as 0.
   ManagerOpenGLState::setGLContextInfo( CORE, 3, 3 );
   const std::string core = ManagerWindowing::toStringSDL_GL_Attributes();
   // In the skipped form the result code is empty and the value printed is 0.
   EXPECT_TRUE( core.starts_with( "SDL_GL_RED_SIZE(successful query, &value):, 0 SDL_GetError: ''...\n" ) ) << core;

   const std::string display = ManagerWindowing::toStringSDL_Display_Attributes();
   // The display part starts with the recorded window and maximum sizes. The display size below
   // depends on the X display the tests run under.
   EXPECT_TRUE( display.starts_with( "Window Width: 320\nWindow Height: 240\nMax Window Width: 1920\n"
                                     "Max Window Height: 1200\n\n\nSDL_GetNumVideoDisplays: 1\n" ) )
      << display;
   EXPECT_TRUE( contains( display, "Display 0: Width x Height is 1280 x 1024 @ " ) ) << display;
   EXPECT_TRUE( contains( display, "   Display mode 0 has format of: " ) ) << display;

   // The first header shows the pending error, and the second header shows '' because the error
   // has been cleared by the time the display section is reached.
   SDL_SetError( "earlier trouble" );
   const std::string all = ManagerWindowing::toString();
   EXPECT_TRUE( all.starts_with( "ManagerWindowing::toString() Immediately before SDL_GL_Attributes... SDL_Error "
                                 "reports: 'earlier trouble'\nSDL_GL_Attributes:\n" ) )
      << all;
   EXPECT_TRUE( contains( all, "ManagerWindowing::toString() Immediately before SDL_Display_Attributes... SDL_Error "
                               "reports: ''\nSDL_Display_Attributes:\n\nWindow Width: 320\n" ) )
      << all;
}

TEST( ManagerWindowing, ShutdownReportsAPendingSDLError )
{
   NYRA_REQUIRE_GL_WINDOW( GLContextKind::Compatibility21 );
   // shutdown reports an SDL error that is still pending as a warning, and still closes the
   // window.
   SDL_SetError( "left over" );
   testing::internal::CaptureStdout();
   ManagerWindowing::shutdown();
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_TRUE( out.starts_with( "WARNING: " ) ) << out;
   EXPECT_TRUE( out.ends_with( ": SDL_Error reports: 'left over\n" ) ) << out;
   EXPECT_FALSE( ManagerWindowing::windowExists() );
}

// ---- The printed sequence of a start ---------------------------------------

// What init embeds in its output that the test takes again after it.
enum class EmbeddedReport
{
   None,
   GLStateReread,  ///< the GL state report of the start-up resize
   WindowSettings, ///< ManagerWindowing::toString() with the window error pending
};

// One start-up: its settings, whether a window should result, the expected failure text and the
// full expected output.
struct StartCase
{
   const char* name;
   std::vector< std::string > args;
   bool windowMade;
   const char* failurePrefix; ///< getStartFailure() up to SDL's quoted reason
   EmbeddedReport report;
   /// The whole output, with source locations as "<file>.cpp:#", "{reason}" for
   /// SDL's quoted reason and "{report}" for the embedded report.
   std::string expected;
};

void PrintTo( const StartCase& c, std::ostream* os )
{
   *os << c.name;
}

class ManagerWindowingStartOutput : public testing::TestWithParam< StartCase >
{
};

// Pieces of the expected output shared by several starts.
const std::string invalidSamples = "WARNING: ManagerWindowing.cpp:#:\n"
                                   "   Invalid number of multi-samples specified. Valid values include:\n"
                                   "2, 4, 8, 16, 32\n"
                                   "NOT SETTING MSAA in SDL...\n";

// The stereo line with the flag as 0 or 1.
std::string stereoLine( int enabled )
{
   return "Stereoscopic Rendering Enabled: " + std::to_string( enabled ) + "\n";
}

const std::string windowAndContextRequested = "Creating Window...\n"
                                              "Window successfully created...\n"
                                              "Creating OpenGL Context...\n";

// From the context's report to the end of a start that made its window.
std::string contextMadeAndCurrent( const std::string& version, const std::string& requested,
                                   const std::string& sdlProfile )
{
   // "{report}" stands where init prints the GL state report from its start-up resize, just before
   // its final line.
   return "Successfully created OpenGL Context. SDL reports instantiated version is " + version +
          "... ManagerWindowing.cpp:#\n"
          "Depth: 24\n"
          "ManagerWindowing::init(): Attempted to create OpenGL Context Version " +
          version +
          "\n"
          "   OpenGL Context Profile requested in .conf file is " +
          requested +
          "\n"
          "   SDL Reports creation of OpenGL Context: SDL_GL_CONTEXT_PROFILE_" +
          sdlProfile +
          "\n"
          "Init of GLEW was successful...\n"
          "OpenGL Context successfully created...\n"
          "Making OpenGL Context the current Context...\n"
          "{report}"
          "ManagerWindowing has been initialized...\n";
}

std::vector< std::string > smallWindowWithoutSamples( std::initializer_list< const char* > more )
{
   // A 64 x 48 window with samples set to 0. Since 0 is not a valid count, every start built from
   // these arguments prints the invalidSamples block, and a failed window names its size as 64 x
   // 48.
   std::vector< std::string > args = { "{width=64}", "{height=48}", "{SDL_GL_MULTISAMPLESAMPLES=0}" };
   args.insert( args.end(), more.begin(), more.end() );
   return args;
}

// Each case is named after its name field. Cases that end without a window give a failure prefix,
// which is matched against getStartFailure().
INSTANTIATE_TEST_SUITE_P(
   Cases, ManagerWindowingStartOutput,
   testing::Values(
      StartCase{ "Compatibility21WithSamples", NyraTest::glWindowArgs( GLContextKind::Compatibility21 ), true, "",
                 EmbeddedReport::GLStateReread,
                 "Initialized SDL...\n"
                 "Multi-Sampled Anti-Aliasing (MSAA): ENABLED x 4. ManagerWindowing.cpp:#\n"
                 "     via SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES)...\n" +
                    stereoLine( 0 ) + windowAndContextRequested +
                    contextMadeAndCurrent( "2.1", "COMPATIBILITY", "COMPATIBILITY" ) },
      // Core asked below 3.2: SDL is asked for compatibility, the request line still says core.
      StartCase{ "Core31", smallWindowWithoutSamples( { "{glContextVersion=3.1}", "{glContextProfile=core}" } ),
                 true, "", EmbeddedReport::GLStateReread,
                 "Initialized SDL...\n" + invalidSamples + stereoLine( 0 ) + windowAndContextRequested +
                    contextMadeAndCurrent( "3.1", "CORE", "COMPATIBILITY" ) },
      StartCase{ "Core33SplitStereo",
                 smallWindowWithoutSamples( { "{glContextVersion=3.3}", "{glContextProfile=core}", "{usestereo=1}",
                                              "{stereomode=splitvertical}" } ),
                 true, "", EmbeddedReport::GLStateReread,
                 "Initialized SDL...\n" + invalidSamples + stereoLine( 1 ) + windowAndContextRequested +
                    contextMadeAndCurrent( "3.3", "CORE", "CORE" ) },
      // A version the driver lacks: the context fails; nothing waits on input.
      StartCase{ "ContextVersionTheDriverLacks",
                 smallWindowWithoutSamples( { "{glContextVersion=9.9}", "{glContextProfile=core}" } ), false,
                 "could not create an OpenGL 9.9 core profile context: '", EmbeddedReport::None,
                 "Initialized SDL...\n" + invalidSamples + stereoLine( 0 ) + windowAndContextRequested +
                    "ERROR ManagerWindowing::init(): Failed to create OpenGL Context Window: '{reason}'\n"
                    "Pausing... (remove me)\n"
                    "\n"
                    "GL Major Version is 1, ignoring state query to avoid glew null pointers...\n"
                    "\n" },
      // Xvfb has no quad-buffered visual: the window itself fails.
      StartCase{ "QuadBufferedStereoWithoutAVisual",
                 smallWindowWithoutSamples( { "{usestereo=1}", "{stereomode=full}" } ), false,
                 "could not create a 64 x 48 window: '", EmbeddedReport::WindowSettings,
                 "Initialized SDL...\n" + invalidSamples + stereoLine( 1 ) +
                    "Creating Window...\n"
                    "\n"
                    "{report}"
                    "\n"
                    "ERROR ManagerWindowing::init(): Failed to create SDL 2.0 Window...\n"
                    "Cannot create OpenGL Context, returning from ManagerWindows::init early... SDL Error is: "
                    "'{reason}'\n" } ),
   []( const testing::TestParamInfo< StartCase >& info ) { return std::string( info.param.name ); } );

void replaceAll( std::string& text, const std::string& from, const std::string& to )
{
   // The next search starts after the text just inserted, so a replacement that contains the
   // pattern is not replaced again. For example, replacing "{reason}" with "x" in "a{reason}b"
   // searches again from index 2, just past the "x".
   for( size_t at = text.find( from ); at != std::string::npos; at = text.find( from, at + to.size() ) )
      text.replace( at, from.size(), to );
}

// init prints its lines in one fixed sequence, the same on every path through it.
TEST_P( ManagerWindowingStartOutput, LinesComeInTheirFixedSequence )
{
   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   const StartCase& c = GetParam();
   const std::string raw = initWith( c.args );
   // Every path ending in a file name and line number is cut down to the file name and "#". For
   // example, "/src/engine/ManagerWindowing.cpp:412" becomes "ManagerWindowing.cpp:#", so the
   // expected output does not depend on paths or line numbers.
   const std::string out = std::regex_replace( raw, std::regex( "[^ \n]*/([A-Za-z_]+\\.cpp):[0-9]+" ), "$1:#" );
   ASSERT_EQ( ManagerWindowing::windowExists(), c.windowMade ) << out;

   // SDL's own reason, quoted in the start failure.
   const std::string failure = ManagerWindowing::getStartFailure();
   // When a window is made the prefix is empty, so any failure text passes this check.
   ASSERT_TRUE( failure.starts_with( c.failurePrefix ) ) << failure;
   std::string reason;
   if( !c.windowMade )
   {
      ASSERT_TRUE( failure.ends_with( "'" ) ) << failure;
      // The reason is whatever lies between the fixed prefix and the closing quote, and it is put
      // back into the expected output wherever "{reason}" appears.
      reason = failure.substr( std::string( c.failurePrefix ).size() );
      reason.pop_back();
      EXPECT_FALSE( reason.empty() ) << failure;
   }

   std::string report;
   if( c.report == EmbeddedReport::GLStateReread )
   {
      testing::internal::CaptureStdout();
      // The expected report is made again by calling reInitOpenGLState directly, on the premise
      // that it prints the same text the start-up resize printed inside init.
      ManagerOpenGLState::reInitOpenGLState();
      report = testing::internal::GetCapturedStdout();
      EXPECT_TRUE( contains( report, "ManagerOpenGLState::toString():\n" ) ) << report;
   }
   else if( c.report == EmbeddedReport::WindowSettings )
   {
      // The window's SDL error is set again, so the regenerated toString shows the same error text
      // that init's report showed. "%s" stops any '%' in the reason from being read as a format.
      SDL_SetError( "%s", reason.c_str() );
      report = ManagerWindowing::toString();
   }

   std::string expected = c.expected;
   replaceAll( expected, "{reason}", reason );
   replaceAll( expected, "{report}", report );
   // Once both placeholders are filled in, the whole captured output must match exactly.
   EXPECT_EQ( out, expected );
   ManagerWindowing::shutdown();
}

// A version that cannot be read ends the program when a window is asked for;
// without a window the version is never read.
TEST( ManagerWindowing, AnUnreadableContextVersionEndsOnlyAWindowedStart )
{
   // Without a window the unreadable version is never parsed, so nothing is printed and nothing
   // fails.
   const std::string out = initWith( { "{createwindow=0}", "{glContextVersion=latest}" } );
   EXPECT_EQ( out, "" );
   ManagerWindowing::shutdown();

   if( !NyraTest::hasDisplay() )
      GTEST_SKIP() << "no X display";
   // The threadsafe style runs the death test in a freshly started copy of the test program, so
   // the child does not depend on the SDL or GL state of this process.
   GTEST_FLAG_SET( death_test_style, "threadsafe" );
   // The child points stdout at stderr because EXPECT_DEATH matches its pattern against stderr,
   // while init prints this error to stdout.
   EXPECT_DEATH(
      {
         ::dup2( 2, 1 );
         ManagerEnvironmentConfiguration::populateFromCommandLineArguments(
            { "{createwindow=1}", "{glContextVersion=latest}" } );
         ManagerWindowing::init();
      },
      "ERROR: .*: Unkown glContextVersion\\? Crash here, look at callstack\\.\\.\\." );
}

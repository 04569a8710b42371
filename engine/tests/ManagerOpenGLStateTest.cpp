/*
 * Tests the engine's static OpenGL state manager in two tiers. Tests that need no context check
 * default values, version thresholds, the profile downgrade, debug-callback text and the no-window
 * path. The parameterized suite runs on real contexts of four kinds and reads GL state back after
 * each manager call. Almost every check captures standard output with gtest's internal capture and
 * compares exact text, so the printed wording is part of what is pinned down. State lives in the
 * manager's static members, which tests assign directly before calling in; each context test calls
 * NYRA_REQUIRE_GL_WINDOW first, before any GL call.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerOpenGLState.h"
#include "ManagerWindowing.h"
#include "NyraGLTestUtil.h"
#include "NyraUtil_string.h"

using namespace Nyra;
using NyraTest::GLContextKind;

namespace
{
// Reads the live driver switch rather than the manager's depth_test field, so a check sees what GL
// actually holds; it needs a current context.
bool depthTestOn()
{
   return glIsEnabled( GL_DEPTH_TEST ) == GL_TRUE;
}
} // namespace

// These values only hold while no earlier test in the process has changed the shared statics;
// gtest runs tests in declaration order unless shuffling is requested.
TEST( ManagerOpenGLState, DefaultsBeforeAnyContext )
{
   EXPECT_EQ( ManagerOpenGLState::majorGLVersion, -1 );
   EXPECT_EQ( ManagerOpenGLState::minorGLVersion, -1 );
   EXPECT_EQ( ManagerOpenGLState::getGLContexProfile(), UNINITIALIZED );
   EXPECT_FALSE( ManagerOpenGLState::isGLContextProfileVersion32orGreater() );
   EXPECT_FALSE( ManagerOpenGLState::isGLContextProfileVersion40orGreater() );
   EXPECT_FALSE( ManagerOpenGLState::isGLContextProfileVersion43orGreater() );
   EXPECT_FALSE( ManagerOpenGLState::isGLContextProfileCore() );
   EXPECT_FALSE( ManagerOpenGLState::isGLContextProfileES() );
   EXPECT_FALSE( ManagerOpenGLState::isGLContextProfileCompatibility() );
   EXPECT_FLOAT_EQ( ManagerOpenGLState::vertFOV, 65.0f );
   EXPECT_FLOAT_EQ( ManagerOpenGLState::GL_NEAR_PLANE, 0.1f );
   EXPECT_FLOAT_EQ( ManagerOpenGLState::GL_CLIPPING_PLANE, 1000.0f );
   EXPECT_TRUE( ManagerOpenGLState::enableFrustumCulling );
   EXPECT_FALSE( ManagerOpenGLState::lightingModeEnabled );
   EXPECT_FALSE( ManagerOpenGLState::renderAsSelectionEnabled );
   EXPECT_TRUE( ManagerOpenGLState::getHaltOnGLDebugMessageCallbackEvent() );
   // With no context, toString skips every glGetString query and returns just this single line.
   EXPECT_EQ( ManagerOpenGLState::toString(),
              "GL Major Version is 1, ignoring state query to avoid glew null pointers...\n" );
}

TEST( ManagerOpenGLState, VersionTestsFollowTheRecordedNumbers )
{
   // One row per recorded version: the pair to store and the expected answer of each of the three
   // threshold predicates.
   struct Case
   {
      GLint major, minor;
      bool v32, v40, v43;
   };
   // The thresholds compare major first and minor only on a tie: 3.1 fails 3.2, 4.0 passes 3.2
   // even though its minor 0 is below 2, 5.0 passes everything and -1.-1 passes nothing.
   const Case cases[] = {
      { -1, -1, false, false, false }, { 2, 1, false, false, false }, { 2, 9, false, false, false },
      { 3, 0, false, false, false },   { 3, 1, false, false, false }, { 3, 2, true, false, false },
      { 3, 3, true, false, false },    { 4, 0, true, true, false },   { 4, 2, true, true, false },
      { 4, 3, true, true, true },      { 4, 5, true, true, true },    { 5, 0, true, true, true },
   };
   for( const auto& c : cases )
   {
      // Assigning the statics directly is enough because the predicates read only these two
      // fields; no context is involved.
      ManagerOpenGLState::majorGLVersion = c.major;
      ManagerOpenGLState::minorGLVersion = c.minor;
      // Streaming the version into the failure message names the failing row.
      EXPECT_EQ( ManagerOpenGLState::isGLContextProfileVersion32orGreater(), c.v32 ) << c.major << "." << c.minor;
      EXPECT_EQ( ManagerOpenGLState::isGLContextProfileVersion40orGreater(), c.v40 ) << c.major << "." << c.minor;
      EXPECT_EQ( ManagerOpenGLState::isGLContextProfileVersion43orGreater(), c.v43 ) << c.major << "." << c.minor;
   }
}

TEST( ManagerOpenGLState, SetGLContextInfoRefusesCoreBelow32 )
{
   struct Case
   {
      NYRA_GL_CONTEXT_PROFILE profile;
      int major, minor;
      NYRA_GL_CONTEXT_PROFILE stored;
      bool warns;
   };
   // setGLContextInfo stores the version numbers as given but rewrites CORE below 3.2 to
   // COMPATIBILITY with a warning; ES and COMPATIBILITY are kept even at 2.x. For example CORE 3.1
   // is stored as COMPATIBILITY with version 3.1.
   const Case cases[] = {
      { UNINITIALIZED, -1, -1, UNINITIALIZED, false },
      { CORE, 3, 1, COMPATIBILITY, true },
      { CORE, 2, 1, COMPATIBILITY, true },
      { CORE, 3, 2, CORE, false },
      { CORE, 4, 5, CORE, false },
      { ES, 2, 0, ES, false },
      { COMPATIBILITY, 2, 1, COMPATIBILITY, false },
   };
   for( const auto& c : cases )
   {
      // Capture wraps only the setter, so out holds nothing but its own output.
      testing::internal::CaptureStdout();
      ManagerOpenGLState::setGLContextInfo( c.profile, c.major, c.minor );
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ( ManagerOpenGLState::getGLContexProfile(), c.stored ) << c.major << "." << c.minor;
      EXPECT_EQ( ManagerOpenGLState::getGLContextMajorVersion(), c.major );
      EXPECT_EQ( ManagerOpenGLState::getGLContextMinorVersion(), c.minor );
      // The warning is checked by prefix and substring, leaving any text after "NOTE: " free;
      // accepted profiles must print nothing at all.
      if( c.warns )
      {
         EXPECT_TRUE( out.starts_with( "WARNING: " ) ) << out;
         EXPECT_NE( out.find( "   Cannot set OpenGL Context Profile to CORE unless OpenGL is Version 3.2 or greater.\n"
                              "   Setting profile to COMPATIBILITY for earlier versions...   NOTE: " ),
                    std::string::npos )
            << out;
      }
      else
         EXPECT_EQ( out, "" );
   }
}

TEST( ManagerOpenGLState, ContextInfoText )
{
   // Sets a known context so the report text and profile predicates below are fully determined.
   ManagerOpenGLState::setGLContextInfo( CORE, 4, 5 );
   EXPECT_EQ( ManagerOpenGLState::toStringCurrentGLContextInfo(),
              "Current OpenGL Context Information:\n"
              "   Current Context GL Version    : 4.5\n"
              "   Current OpenGL Context Profile: NYRA_GL_CONTEXT_PROFILE::CORE\n" );
   // The profile predicates follow the stored profile, not any live context.
   EXPECT_TRUE( ManagerOpenGLState::isGLContextProfileCore() );
   EXPECT_FALSE( ManagerOpenGLState::isGLContextProfileCompatibility() );
}

TEST( ManagerOpenGLState, GlobalAmbientValuesAreStoredAlone )
{
   // setGlobalAmbientLighting writes the four values only; it neither sets the globalAmbient flag
   // nor touches the default array, whose first component stays 0.2.
   ManagerOpenGLState::setGlobalAmbientLighting( 0.1f, 0.2f, 0.3f, 0.4f );
   EXPECT_EQ( ManagerOpenGLState::globalAmbientValues[2], 0.3f );
   EXPECT_EQ( ManagerOpenGLState::globalAmbientValues[3], 0.4f );
   EXPECT_FALSE( ManagerOpenGLState::globalAmbient );
   EXPECT_EQ( ManagerOpenGLState::defaultGlobalAmbientValues[0], 0.2f );
}

TEST( ManagerOpenGLState, DebugCallbackDropsIgnoredIdsAndNamesUnknownKinds )
{
   // Cleared so the callback's halt-on-event behaviour stays off during these direct calls.
   ManagerOpenGLState::haltOnGLDebugMessageCallbackEvent = false;
   testing::internal::CaptureStdout();
   // This id is on the callback's ignore list, so nothing is printed even for a HIGH severity API
   // error; the filter is keyed on the id alone.
   NYRA_GL_DebugMessageCallback( GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_ERROR, 131185, GL_DEBUG_SEVERITY_HIGH, 0, "x",
                                 nullptr );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );

   testing::internal::CaptureStdout();
   // Unrecognized enums fall back to an "Unknown" label showing the value in decimal and hex: 0x42
   // is 66, 0x1234 is 4660, 0x9999 is 39321. The block order is severity, type, source, then id
   // and message.
   NYRA_GL_DebugMessageCallback( 0x9999, 0x1234, 7, 0x42, 0, "the message", nullptr );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "---------------------OpenGL Debug Callback Event Info------------\n"
              "GL_DEBUG_SEVERITY_: Unknown GL_DEBUG_SEVERITY_ Level '66 (0x42)'\n"
              "GL_DEBUG_TYPE_    : Unknown GL_DEBUG_TYPE_ Error '4660 (0x1234)'\n"
              "GL_DEBUG_SOURCE_  : Unknown GL_DEBUG_SOURCE_ Origin '39321 (0x9999)'\n"
              "\n"
              "id: 7\n"
              "MESSAGE:\n"
              "the message\n"
              "-----------------------------------\n" );
}

TEST( ManagerOpenGLState, DebugCallbackNamesEveryKnownKind )
{
   ManagerOpenGLState::haltOnGLDebugMessageCallbackEvent = false;
   struct Case
   {
      GLenum value;
      const char* name;
   };
   // Labels are copied verbatim from the printed text: some use spaces, like PUSH GROUP and THIRD
   // PARTY, and NOTIFICATION keeps a trailing colon.
   const Case types[] = { { GL_DEBUG_TYPE_ERROR, "ERROR" },
                          { GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR, "DEPRECATED_BEHAVIOR" },
                          { GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR, "UNDEFINED_BEHAVIOR" },
                          { GL_DEBUG_TYPE_PORTABILITY, "PORTABILITY" },
                          { GL_DEBUG_TYPE_PERFORMANCE, "PERFORMANCE" },
                          { GL_DEBUG_TYPE_OTHER, "OTHER" },
                          { GL_DEBUG_TYPE_MARKER, "MARKER" },
                          { GL_DEBUG_TYPE_PUSH_GROUP, "PUSH GROUP" },
                          { GL_DEBUG_TYPE_POP_GROUP, "POP GROUP" } };
   const Case severities[] = { { GL_DEBUG_SEVERITY_HIGH, "HIGH" },
                               { GL_DEBUG_SEVERITY_MEDIUM, "MEDIUM" },
                               { GL_DEBUG_SEVERITY_LOW, "LOW" },
                               { GL_DEBUG_SEVERITY_NOTIFICATION, "NOTIFICATION:" } };
   const Case sources[] = { { GL_DEBUG_SOURCE_API, "API" },
                            { GL_DEBUG_SOURCE_WINDOW_SYSTEM, "WINDOW_SYSTEM" },
                            { GL_DEBUG_SOURCE_SHADER_COMPILER, "SHADER_COMPILER" },
                            { GL_DEBUG_SOURCE_THIRD_PARTY, "THIRD PARTY" },
                            { GL_DEBUG_SOURCE_APPLICATION, "APPLICATION" },
                            { GL_DEBUG_SOURCE_OTHER, "OTHER" } };
   // Holds two of the three fields at known values so only one label varies per call; id 1 is not
   // filtered.
   auto print = []( GLenum source, GLenum type, GLenum severity ) {
      testing::internal::CaptureStdout();
      NYRA_GL_DebugMessageCallback( source, type, 1, severity, 0, "m", nullptr );
      return testing::internal::GetCapturedStdout();
   };
   // Matching the full prefix and newline keeps a type of OTHER from being confused with a source
   // of OTHER in the same block.
   for( const auto& t : types )
      EXPECT_NE( print( GL_DEBUG_SOURCE_API, t.value, GL_DEBUG_SEVERITY_LOW )
                    .find( std::string( "GL_DEBUG_TYPE_    : " ) + t.name + "\n" ),
                 std::string::npos )
         << t.name;
   for( const auto& s : severities )
      EXPECT_NE( print( GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_OTHER, s.value )
                    .find( std::string( "GL_DEBUG_SEVERITY_: " ) + s.name + "\n" ),
                 std::string::npos )
         << s.name;
   for( const auto& s : sources )
      EXPECT_NE( print( s.value, GL_DEBUG_TYPE_OTHER, GL_DEBUG_SEVERITY_LOW )
                    .find( std::string( "GL_DEBUG_SOURCE_  : " ) + s.name + "\n" ),
                 std::string::npos )
         << s.name;
}

TEST( ManagerOpenGLState, EmptyDepthTestStackIsNotPopped )
{
   testing::internal::CaptureStdout();
   // Popping an empty stack prints an error and returns; the stack stays empty rather than being
   // corrupted.
   ManagerOpenGLState::popDepthTestStack();
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Error: Depth Test Stack empty, not popping.\n" );
   EXPECT_TRUE( ManagerOpenGLState::depthTestStack.empty() );
}

// "createwindow" = "0": nothing may touch GL, and the engine stays usable.
TEST( ManagerOpenGLState, WithoutAWindowEveryOperationSkipsGL )
{
   // The braced argument goes through the normal command-line parser, so the setting is read
   // exactly as a user would pass it.
   ManagerEnvironmentConfiguration::populateFromCommandLineArguments( { "{createwindow=0}" } );
   ManagerWindowing::init();
   ASSERT_FALSE( ManagerWindowing::windowExists() );

   testing::internal::CaptureStdout();
   // With no window, SDL reports an invalid profile, and init falls back to COMPATIBILITY below
   // 3.2. It installs no debug callback and stubs nothing, because there are no entry points to
   // replace.
   ManagerOpenGLState::init();
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_NE( out.find( "SDL Reports the created GL Context is invalid (ie, not COMPATIBILITY, CORE, or ES)...\n" ),
              std::string::npos )
      << out;
   EXPECT_EQ( out.find( "stubified...\n" ), std::string::npos ) << "no entry points to replace without a context";
   EXPECT_EQ( ManagerOpenGLState::getGLContexProfile(), COMPATIBILITY );
   EXPECT_FALSE( ManagerOpenGLState::isGLContextProfileVersion32orGreater() );
   EXPECT_FALSE( ManagerOpenGLState::isGLDebugCallbackInstalled() );
   // The error printer's disable switch is only set once a callback exists, so here it stays "0".
   EXPECT_EQ( ManagerEnvironmentConfiguration::getVariableValue( "glDebug_DisablePrintOpenGLErrors" ), "0" )
      << "no callback was installed, so the error printer stays on";

   // None of these calls may reach GL. Only increaseZBias prints, and the counter goes 0 to 1 and
   // back to 0, which gives exactly one line; printOpenGLErrors reports zero errors.
   testing::internal::CaptureStdout();
   ManagerOpenGLState::preserveState();
   ManagerOpenGLState::pushDepthTestStack( false );
   ManagerOpenGLState::popDepthTestStack();
   ManagerOpenGLState::increaseZBias();
   ManagerOpenGLState::decreaseZBias();
   ManagerOpenGLState::setEnableGLDebugCallback( false );
   ManagerOpenGLState::setUnsupportedFunctionsToStubs();
   EXPECT_EQ( printOpenGLErrors( "x" ), 0u );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Z Bias Counter now 1\n" );
   EXPECT_EQ( ManagerOpenGLState::zBiasCounter, 0 );
   // With no context, framebuffer objects count as unsupported.
   EXPECT_FALSE( ManagerOpenGLState::supportsFBO() );
   // Pairs with the init above, so windowing is shut down again.
   ManagerWindowing::shutdown();
}

// ---- On a real software context ------------------------------------------

class ManagerOpenGLStateGL : public testing::TestWithParam< GLContextKind >
{
};

// The four context kinds; the name generator uses NyraTest::toString so each instance shows a
// readable suffix in test output.
INSTANTIATE_TEST_SUITE_P( Contexts, ManagerOpenGLStateGL,
                          testing::Values( GLContextKind::Compatibility21, GLContextKind::Compatibility33,
                                           GLContextKind::Core33, GLContextKind::Core45 ),
                          []( const testing::TestParamInfo< GLContextKind >& i ) {
                             return std::string( NyraTest::toString( i.param ) );
                          } );

TEST_P( ManagerOpenGLStateGL, ContextIsReadBackFromSDL )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   struct Expected
   {
      int major, minor;
      NYRA_GL_CONTEXT_PROFILE profile;
      bool v32, v43;
   };
   // Expected version, profile and thresholds per kind; supportsFBO is expected true on all four,
   // including the 2.1 compatibility context.
   const Expected e = [&]() -> Expected {
      switch( GetParam() )
      {
         case GLContextKind::Compatibility21: return { 2, 1, COMPATIBILITY, false, false };
         case GLContextKind::Compatibility33: return { 3, 3, COMPATIBILITY, true, false };
         case GLContextKind::Core33: return { 3, 3, CORE, true, false };
         case GLContextKind::Core45: return { 4, 5, CORE, true, true };
      }
      // Unreachable for the four listed kinds; it only gives the lambda a return on every path.
      return {};
   }();
   EXPECT_EQ( ManagerOpenGLState::getGLContextMajorVersion(), e.major );
   EXPECT_EQ( ManagerOpenGLState::getGLContextMinorVersion(), e.minor );
   EXPECT_EQ( ManagerOpenGLState::getGLContexProfile(), e.profile );
   EXPECT_EQ( ManagerOpenGLState::isGLContextProfileVersion32orGreater(), e.v32 );
   EXPECT_EQ( ManagerOpenGLState::isGLContextProfileVersion43orGreater(), e.v43 );
   EXPECT_TRUE( ManagerOpenGLState::supportsFBO() );
}

TEST_P( ManagerOpenGLStateGL, ReportDescribesTheDriver )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   testing::internal::CaptureStdout();
   // toString prints one line itself and returns the rest, so report and out are checked
   // separately.
   const std::string report = ManagerOpenGLState::toString();
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( out, "Graphics driver supports glGetString()...\n" ) << "only this line goes to standard output";

   // The report opens with a header, then the same context block that toStringCurrentGLContextInfo
   // produces, then the vendor line.
   EXPECT_TRUE( report.starts_with( "ManagerOpenGLState::toString():\n" + ManagerOpenGLState::toStringCurrentGLContextInfo() +
                                    "OpenGL VENDOR '" ) )
      << report;
   // Renderer and version are taken from glGetString here, so the check holds on any driver.
   const std::string version = reinterpret_cast< const char* >( glGetString( GL_VERSION ) );
   const std::string renderer = reinterpret_cast< const char* >( glGetString( GL_RENDERER ) );
   EXPECT_NE( report.find( "OpenGL RENDERER '" + renderer + "'...\n" ), std::string::npos ) << report;
   EXPECT_NE( report.find( "OpenGL VERSION '" + version + "'...\n" ), std::string::npos ) << report;
   EXPECT_NE( report.find( "OpenGL SHADING LANG VERSION '" ), std::string::npos ) << report;
   GLint maxTex = 0;
   glGetIntegerv( GL_MAX_TEXTURE_SIZE, &maxTex );
   // The last line reports the live GL_MAX_TEXTURE_SIZE query.
   EXPECT_TRUE( report.ends_with( "ManagerOpenGLState GL_MAX_TEXTURE_SIZE is " + std::to_string( maxTex ) + "...\n" ) )
      << report;
   // The list of shading-language versions only on 4.3 and newer.
   const bool listsVersions = report.find( "OpenGL SHADER LANG VERSION [0] '" ) != std::string::npos;
   // Compares presence of the indexed list with the 4.3 predicate, so each context kind checks its
   // own branch.
   EXPECT_EQ( listsVersions, ManagerOpenGLState::isGLContextProfileVersion43orGreater() ) << report;
}

TEST_P( ManagerOpenGLStateGL, DepthTestStackRestoresTheSavedSwitch )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   // Push sets the switch to the new top; pop restores the next entry, or turns depth testing on
   // when the stack empties. Trace: push false gives off, push true gives on, the first pop gives
   // off, the second pop empties the stack and gives on.
   ManagerOpenGLState::pushDepthTestStack( false );
   EXPECT_FALSE( depthTestOn() );
   ManagerOpenGLState::pushDepthTestStack( true );
   EXPECT_TRUE( depthTestOn() );
   ManagerOpenGLState::popDepthTestStack();
   EXPECT_FALSE( depthTestOn() ) << "the top is false again";
   ManagerOpenGLState::popDepthTestStack();
   EXPECT_TRUE( depthTestOn() ) << "an emptied stack leaves depth testing on";

   // Disabling by hand first shows that the enable-on-empty happens only on a real pop, not on a
   // refused one.
   glDisable( GL_DEPTH_TEST );
   testing::internal::CaptureStdout();
   ManagerOpenGLState::popDepthTestStack();
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Error: Depth Test Stack empty, not popping.\n" );
   EXPECT_FALSE( depthTestOn() ) << "a refused pop changes nothing";
}

TEST_P( ManagerOpenGLStateGL, ZBiasDrivesPolygonOffset )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   // Reads the live polygon offset units so the counter's effect on GL can be checked.
   auto units = [] {
      GLfloat u = 0;
      glGetFloatv( GL_POLYGON_OFFSET_UNITS, &u );
      return u;
   };
   testing::internal::CaptureStdout();
   // The offset units follow the counter and the factor is fixed at 1. Fill offset is enabled
   // while the counter is nonzero. Trace: 0 to 1 to 2 gives units 2; back to 0 disables it.
   ManagerOpenGLState::increaseZBias();
   ManagerOpenGLState::increaseZBias();
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "Z Bias Counter now 1\nZ Bias Counter now 2\n" );
   EXPECT_TRUE( glIsEnabled( GL_POLYGON_OFFSET_FILL ) );
   EXPECT_EQ( units(), 2.0f );

   ManagerOpenGLState::decreaseZBias();
   ManagerOpenGLState::decreaseZBias();
   EXPECT_FALSE( glIsEnabled( GL_POLYGON_OFFSET_FILL ) );

   // The counter is not clamped at zero: one more decrease gives -1, which re-enables the offset
   // with units -1.
   ManagerOpenGLState::decreaseZBias();
   EXPECT_EQ( ManagerOpenGLState::zBiasCounter, -1 );
   EXPECT_TRUE( glIsEnabled( GL_POLYGON_OFFSET_FILL ) );
   EXPECT_EQ( units(), -1.0f );
   GLfloat factor = 0;
   glGetFloatv( GL_POLYGON_OFFSET_FACTOR, &factor );
   EXPECT_EQ( factor, 1.0f );
}

TEST_P( ManagerOpenGLStateGL, DefaultStateAfterSetUp )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   // Checks the clear colour, the depth and blend switches, alpha blending and a viewport matching
   // the 320x240 test window.
   GLfloat clear[4] = {};
   glGetFloatv( GL_COLOR_CLEAR_VALUE, clear );
   EXPECT_NEAR( clear[0], 0.195489f, 1e-6 );
   EXPECT_NEAR( clear[1], 0.345865f, 1e-6 );
   EXPECT_NEAR( clear[2], 0.68421f, 1e-6 );
   EXPECT_TRUE( depthTestOn() );
   EXPECT_TRUE( glIsEnabled( GL_BLEND ) );
   GLint src = 0, dst = 0;
   glGetIntegerv( GL_BLEND_SRC_RGB, &src );
   glGetIntegerv( GL_BLEND_DST_RGB, &dst );
   EXPECT_EQ( src, GL_SRC_ALPHA );
   EXPECT_EQ( dst, GL_ONE_MINUS_SRC_ALPHA );
   GLint viewport[4] = {};
   glGetIntegerv( GL_VIEWPORT, viewport );
   EXPECT_EQ( viewport[2], 320 );
   EXPECT_EQ( viewport[3], 240 );

   // Fixed-function matrix queries are skipped on core contexts, where they are not available.
   if( !NyraTest::isCore( GetParam() ) )
   {
      // The legacy path loads the default perspective into the projection
      // matrix only below 3.2; the shader path leaves it to the renderer.
      GLfloat proj[16] = {};
      glGetFloatv( GL_PROJECTION_MATRIX, proj );
      // t is tan of half the vertical field of view, in radians: 65 * pi / 360 is 32.5 degrees, t
      // ≈ 0.6371. So proj[0] ≈ 1.177, proj[5] ≈ 1.570 and proj[10] = 1000.1 / -999.9 ≈ -1.0002, in
      // perspective-matrix layout.
      const float t = std::tan( 65.0f * 3.14159265f / 360.0f );
      const float aspect = 320.0f / 240.0f;
      // On the 3.3 compatibility context the projection is left as identity.
      if( ManagerOpenGLState::isGLContextProfileVersion32orGreater() )
         EXPECT_EQ( proj[0], 1.0f ) << "identity";
      else
      {
         EXPECT_NEAR( proj[0], 1.0f / t / aspect, 1e-5 );
         EXPECT_NEAR( proj[5], 1.0f / t, 1e-5 );
         EXPECT_NEAR( proj[10], ( 1000.0f + 0.1f ) / ( 0.1f - 1000.0f ), 1e-5 );
         EXPECT_EQ( proj[11], -1.0f );
      }
      GLint mode = 0;
      glGetIntegerv( GL_MATRIX_MODE, &mode );
      // Setup must leave the matrix mode on MODELVIEW.
      EXPECT_EQ( mode, GL_MODELVIEW );
   }
   // No query or setup step above may leave an error queued.
   EXPECT_EQ( glGetError(), GLenum( GL_NO_ERROR ) );
}

TEST_P( ManagerOpenGLStateGL, PreserveStateReappliesTheSwitches )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   // The fields are set opposite to what GL holds for blend and depth, so a change proves
   // preserveState pushed the fields into GL.
   ManagerOpenGLState::blend = false;
   ManagerOpenGLState::depth_test = false;
   ManagerOpenGLState::fog = true;
   ManagerOpenGLState::fog_start = 7.0f;
   ManagerOpenGLState::fog_end = 70.0f;
   ManagerOpenGLState::texture_2d = true;
   ManagerOpenGLState::globalAmbient = true;
   ManagerOpenGLState::setGlobalAmbientLighting( 0.5f, 0.25f, 0.125f, 1.0f );
   ManagerOpenGLState::enableSpecularityCoefficientPreservation = true;
   ManagerOpenGLState::front_material_specularity_coefficient = 12.0f;
   glEnable( GL_BLEND );
   glEnable( GL_DEPTH_TEST );

   ManagerOpenGLState::preserveState();
   EXPECT_FALSE( glIsEnabled( GL_BLEND ) );
   EXPECT_FALSE( depthTestOn() );
   // On core, preserveState applies only the switches core supports and issues no fixed-function
   // call.
   EXPECT_EQ( glGetError(), GLenum( GL_NO_ERROR ) ) << "no fixed-function call on a core context";

   if( ManagerOpenGLState::isGLContextProfileCompatibility() )
   {
      // On compatibility, the fog flag and range and texture_2d are applied. globalAmbient turns
      // on lighting and colour material and loads the stored ambient values. The preserved
      // shininess is applied as well.
      EXPECT_TRUE( glIsEnabled( GL_FOG ) );
      GLfloat start = 0, end = 0, ambient[4] = {}, shininess = 0;
      glGetFloatv( GL_FOG_START, &start );
      glGetFloatv( GL_FOG_END, &end );
      EXPECT_EQ( start, 7.0f );
      EXPECT_EQ( end, 70.0f );
      EXPECT_TRUE( glIsEnabled( GL_TEXTURE_2D ) );
      EXPECT_TRUE( glIsEnabled( GL_LIGHTING ) );
      EXPECT_TRUE( glIsEnabled( GL_COLOR_MATERIAL ) );
      glGetFloatv( GL_LIGHT_MODEL_AMBIENT, ambient );
      EXPECT_EQ( ambient[0], 0.5f );
      EXPECT_EQ( ambient[2], 0.125f );
      glGetMaterialfv( GL_FRONT, GL_SHININESS, &shininess );
      EXPECT_EQ( shininess, 12.0f );

      // Clearing the flags disables the same switches, and the ambient goes back to the default
      // 0.2 rather than the values stored above.
      ManagerOpenGLState::fog = false;
      ManagerOpenGLState::globalAmbient = false;
      ManagerOpenGLState::texture_2d = false;
      ManagerOpenGLState::preserveState();
      EXPECT_FALSE( glIsEnabled( GL_FOG ) );
      EXPECT_FALSE( glIsEnabled( GL_LIGHTING ) );
      EXPECT_FALSE( glIsEnabled( GL_COLOR_MATERIAL ) );
      EXPECT_FALSE( glIsEnabled( GL_TEXTURE_2D ) );
      glGetFloatv( GL_LIGHT_MODEL_AMBIENT, ambient );
      EXPECT_NEAR( ambient[0], 0.2f, 1e-6 ) << "the default ambient";
   }
   EXPECT_EQ( glGetError(), GLenum( GL_NO_ERROR ) );
}

TEST_P( ManagerOpenGLStateGL, DebugOutputSilencesThePollingPrinter )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   // With a callback installed, the printer disable switch reads "1" and halting is off.
   ASSERT_TRUE( ManagerOpenGLState::isGLDebugCallbackInstalled() );
   EXPECT_EQ( ManagerEnvironmentConfiguration::getVariableValue( "glDebug_DisablePrintOpenGLErrors" ), "1" );
   EXPECT_FALSE( ManagerOpenGLState::getHaltOnGLDebugMessageCallbackEvent() );

   testing::internal::CaptureStdout();
   // The callback prints the error during this call. The polling printer then reports 0 and leaves
   // the error for glGetError.
   glEnable( 0x1234 ); // GL_INVALID_ENUM, reported at once through the callback
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_NE( out.find( "GL_DEBUG_TYPE_    : ERROR\n" ), std::string::npos ) << out;
   EXPECT_NE( out.find( "GL_DEBUG_SOURCE_  : API\n" ), std::string::npos ) << out;
   EXPECT_EQ( printOpenGLErrors( 1, nullptr, "x" ), 0u ) << "the polling printer is silent";
   EXPECT_EQ( glGetError(), GLenum( GL_INVALID_ENUM ) ) << "and left the error queued";

   testing::internal::CaptureStdout();
   // Disabling the callback also turns GL_DEBUG_OUTPUT off, so the next error prints nothing.
   ManagerOpenGLState::setEnableGLDebugCallback( false );
   glEnable( 0x1234 );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
   EXPECT_FALSE( glIsEnabled( GL_DEBUG_OUTPUT ) );
}

TEST_P( ManagerOpenGLStateGL, HaltSwitchFollowsItsSetting )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   for( const char* value : { "1", "0", "false", "yes" } )
   {
      // Each value is registered and then re-read when the callback is enabled again. The switch
      // must match what toBool gives for the same string, so each of these four strings has to
      // parse.
      ManagerEnvironmentConfiguration::registerVariable( "glDebugMessageCallbackIsEnabled_HaltOnEachMessage", value );
      ManagerOpenGLState::setEnableGLDebugCallback( true );
      EXPECT_EQ( ManagerOpenGLState::getHaltOnGLDebugMessageCallbackEvent(), *toBool( value ) ) << value;
   }
}

// Without a real callback the printer must stay on: every GL error would
// otherwise go unreported.
TEST_P( ManagerOpenGLStateGL, MissingDebugCallbackKeepsThePollingPrinter )
{
   // The extra argument starts the context with the callback disabled, so no callback is
   // installed.
   NYRA_REQUIRE_GL_WINDOW( GetParam(), false, { "{glDebugMessageCallbackIsEnabled=0}" } );
   ASSERT_FALSE( ManagerOpenGLState::isGLDebugCallbackInstalled() );
   ASSERT_EQ( ManagerEnvironmentConfiguration::getVariableValue( "glDebug_DisablePrintOpenGLErrors" ), "0" );

   // The entry point is a global shared with later tests, so it is saved here and restored at the
   // end. The ASSERTs above run before the swap, so the restore is always reached.
   const auto driverEntry = glDebugMessageCallback;
   glDebugMessageCallback = nullptr; // a driver without debug output
   testing::internal::CaptureStdout();
   // Stubbing replaces the null entry with stubGLDebugMessageCallback. Enabling through it does
   // not count as installed, so the printer switch stays "0". The captured text is discarded.
   ManagerOpenGLState::setUnsupportedFunctionsToStubs();
   ManagerOpenGLState::setEnableGLDebugCallback( true );
   testing::internal::GetCapturedStdout();
   EXPECT_EQ( glDebugMessageCallback, &stubGLDebugMessageCallback );
   EXPECT_FALSE( ManagerOpenGLState::isGLDebugCallbackInstalled() );
   EXPECT_EQ( ManagerEnvironmentConfiguration::getVariableValue( "glDebug_DisablePrintOpenGLErrors" ), "0" );

   glEnable( 0x1234 );
   testing::internal::CaptureStdout();
   // The polling printer drains one queued error and returns the count 1. Its line shows the
   // index, the error name, the passed number and the tag.
   EXPECT_EQ( printOpenGLErrors( 5, nullptr, "here" ), 1u );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), " NYRA GL ERROR[0] - INVALID ENUM 5 - here\n" );
   glDebugMessageCallback = driverEntry;
}

TEST_P( ManagerOpenGLStateGL, MissingEntryPointsGetStandIns )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   struct Case
   {
      void** entry;
      void* standIn;
      const char* announced;
   };
   // Each row holds the entry point's address, the function expected to replace it, and the text
   // announced when it does.
   const Case cases[] = {
      { reinterpret_cast< void** >( &glActiveTexture ), reinterpret_cast< void* >( &stubGLActiveTexture ),
        "GL WARNING: glActiveTexture is not supported on this hardware...\n   glActiveTexture stubified...\n" },
      { reinterpret_cast< void** >( &glClientActiveTexture ), reinterpret_cast< void* >( &stubGLClientActiveTexture ),
        "GL WARNING: glClientActiveTexture is not supported on this hardware...\n   glClientActiveTexture "
        "stubified...\n" },
      { reinterpret_cast< void** >( &glDrawRangeElements ), reinterpret_cast< void* >( &stubGLDrawRangeElements ),
        "glDrawRangeElements is using stubGLDrawRangeElements as Range is not supported on your hardware...\n" },
      { reinterpret_cast< void** >( &glGenerateMipmap ), reinterpret_cast< void* >( &stubGLGenerateMipmap ),
        "GL WARNING: glGenerateMipmap is not supported on this hardware...\nglGenerateMipmap is using "
        "stubGLGenerateMipmap as glGenerateMipmap requires OpenGL 3.0, which is not currently supported on your "
        "hardware...\n" },
      { reinterpret_cast< void** >( &glDispatchCompute ), reinterpret_cast< void* >( &stubGLDispatchCompute ),
        "GL WARNING: glDispatchCompute - OpenGL 4.3 Compute Shaders are not supported on this hardware/driver... \n" },
      { reinterpret_cast< void** >( &glDispatchComputeIndirect ),
        reinterpret_cast< void* >( &stubGLDispatchComputeIndirect ),
        "GL WARNING: OpenGL 4.3 Compute Shaders are not supported on this hardware/driver... \n" },
   };
   for( const auto& c : cases )
   {
      // The ASSERT runs before the pointer is nulled, so a failure never leaves an entry null;
      // earlier rows are restored within their own iteration.
      void* const driverEntry = *c.entry;
      ASSERT_NE( driverEntry, nullptr ) << c.announced;
      *c.entry = nullptr;
      testing::internal::CaptureStdout();
      // The announcement comes first, and framebuffer support is still reported on the same pass.
      ManagerOpenGLState::setUnsupportedFunctionsToStubs();
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ( *c.entry, c.standIn ) << c.announced;
      EXPECT_TRUE( out.starts_with( c.announced ) ) << out;
      EXPECT_NE( out.find( "glFramebufferRenderbuffer is SUPPORTED...\n" ), std::string::npos ) << out;

      // Present entry points are left alone on the next pass.
      *c.entry = driverEntry;
      // With every entry present, a pass prints only the two SUPPORTED lines and changes no
      // pointer.
      testing::internal::CaptureStdout();
      ManagerOpenGLState::setUnsupportedFunctionsToStubs();
      EXPECT_EQ( testing::internal::GetCapturedStdout(),
                 "glFramebufferRenderbuffer is SUPPORTED...\nglDispatchCompute is SUPPORTED...\n" );
      EXPECT_EQ( *c.entry, driverEntry );
   }
}

TEST_P( ManagerOpenGLStateGL, StandInsPrintOrForward )
{
   NYRA_REQUIRE_GL_WINDOW( GetParam() );
   // The mipmap, dispatch and debug-callback replacements each print a line; stubGLActiveTexture
   // adds none.
   testing::internal::CaptureStdout();
   stubGLGenerateMipmap( GL_TEXTURE_2D );
   stubGLDispatchCompute( 1, 2, 3 );
   stubGLDispatchComputeIndirect( 64 );
   stubGLDebugMessageCallback( nullptr, nullptr );
   stubGLActiveTexture( GL_TEXTURE1 );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "stub glGenerateMipmap... Update your driver to OpenGL 3.0...\n"
              "stub glDispatchCompute( 1, 2, 3\n"
              " stubGLDispatchComputeIndirect 64\n"
              " stubGLDebugMessageCallback substituted\n" );

   // Without a bound element buffer or program the draw is refused exactly as
   // glDrawElements refuses it.
   while( glGetError() != GL_NO_ERROR )
   {
   }
   // Turned off so the expected error is only queued for glGetError, not printed.
   ManagerOpenGLState::setEnableGLDebugCallback( false );
   // The replacement drops the range and calls glDrawElements, so a count of -1 raises
   // GL_INVALID_VALUE there.
   stubGLDrawRangeElements( GL_TRIANGLES, 0, 2, -1, GL_UNSIGNED_SHORT, nullptr );
   EXPECT_EQ( glGetError(), GLenum( GL_INVALID_VALUE ) ) << "a negative count reaches glDrawElements";
}

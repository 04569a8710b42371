/*
 * Starts the engine's managers in a fixed order and stops them in a different one. The settings
 * table is filled first, so every later manager reads the merged values. The view object and the
 * message registry come next, then the window, whose failure ends the process before any GL call
 * can run. After each group that may touch GL, pending GL errors are printed under a fixed tag, so
 * an error appears next to the step that raised it.
 */
#include "ManagerController.h"

#include <cstdio>
#include <cstdlib>

#include <fmt/core.h>

#include "ManagerDeviceInput.h"
#include "ManagerEnvironmentConfiguration.h"
#include "ManagerFont.h"
#include "ManagerFrameCapture.h"
#include "ManagerGLView.h"
#include "ManagerLight.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerRandomNumber.h"
#include "ManagerSDLTime.h"
#include "ManagerSerializableNetMsgMap.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "NyraGLTypes.h"
#include "NyraUtil_string.h"

namespace Nyra
{

namespace
{
// Drains pending GL errors under a tag that names the start-up group; no GL
// call without a window.
void checkGL( int tag, const char* location )
{
   if( ManagerWindowing::windowExists() )
      printOpenGLErrors( tag, nullptr, location );
}
} // namespace

void ManagerController::initialize_Managers( const std::string& confFileName, std::vector< std::string > args,
                                             GLView* glView )
{
   ManagerEnvironmentConfiguration::init();
   // Looked for as named first, then in "../"; merged after the built-in defaults, so file values
   // replace them.
   ManagerEnvironmentConfiguration::populateFromFileUsingAdditionalSearchDirectories( confFileName, { "../" } );
   // Arguments are merged last, so a {key=value} argument overrides both the defaults and the
   // file.
   ManagerEnvironmentConfiguration::populateFromCommandLineArguments( args );
   fmt::print( "{:s}\n", ManagerEnvironmentConfiguration::toString() );

   ManagerGLView::init( glView );
   ManagerSerializableNetMsgMap::restartManager(); // after a reset's shut-down

   ManagerWindowing::init();
   // An empty text means start-up can go on, including the case where no window was asked for.
   if( const std::string& failure = ManagerWindowing::getStartFailure(); !failure.empty() )
   {
      // The application asked for a window: without it (or its context) it
      // cannot run, and no GL call may follow.
      fmt::print( "ERROR: {:s}: {:s}; the application cannot start without its window...\n", NYRA_FILE_LINE_STR,
                  failure );
      std::fflush( nullptr );
      std::exit( EXIT_FAILURE );
   }
   fmt::print( "Initialized ManagerWindowing...\n" );
   checkGL( 212123, NYRA_FILE_LINE_STR );

   ManagerRandomNumber::init();
   ManagerOpenGLState::init();
   fmt::print( "Initialized ManagerOpenGLState...\n" );
   checkGL( 212124, NYRA_FILE_LINE_STR );

   ManagerShader::init();
   fmt::print( "Initialized ManagerShader...\n" );
   checkGL( 212125, NYRA_FILE_LINE_STR );

   // Drawn once GL state and shaders exist, so the window shows it while the managers below load.
   ManagerWindowing::drawLoadingScreen();
   checkGL( 212126, NYRA_FILE_LINE_STR );
   fmt::print( "Finished Drawing ManagerWindows::drawLoadingScreen()...\n" );

   ManagerLight::init();
   fmt::print( "Initialized ManagerLight...\n" );

   ManagerFrameCapture::init();
   fmt::print( "Initialized ManagerFrameCapture...\n" );

   // Device 0 only; a joystick plugged in later is opened by the application object's hook.
   ManagerDeviceInput::init( 0 );
   fmt::print( "Initialized ManagerDeviceInput...\n" );

   ManagerModelMultiplicity::init();
   checkGL( 202027, NYRA_FILE_LINE_STR );
   checkGL( 202020, NYRA_FILE_LINE_STR );

   ManagerTex::init();
   checkGL( 212121, NYRA_FILE_LINE_STR );
   fmt::print( "Initialized ManagerTex:...\n" );

   ManagerSDLTime::initialize();
   fmt::print( "Initialized ManagerSDLTime...\n" );
}

// Not the reverse of start-up. ManagerWindowing::shutdown quits SDL, which also closes any open
// joystick, so device input only forgets its pointer just before that.
void ManagerController::shutdown_Managers()
{
   ManagerModelMultiplicity::shutdown();
   ManagerLight::shutdown();
   ManagerFTGLFont::shutdown();
   ManagerTex::shutdown();
   ManagerSerializableNetMsgMap::shutdownManager();
   ManagerDeviceInput::shutdown();
   ManagerFrameCapture::shutdown();
   ManagerWindowing::shutdown();
   // After this, a lazy read recreates the table with the built-in defaults only.
   ManagerEnvironmentConfiguration::deleteEnvironmentConfiguration();
   ManagerShader::shutdown();
   ManagerFont::shutdown();
   // Forgotten last, so the next initialize_Managers can install a new application object.
   ManagerGLView::shutdown();
}

} // namespace Nyra

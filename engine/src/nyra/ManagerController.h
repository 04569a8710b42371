#pragma once
// The order in which the engine's managers start and stop.
#include <string>
#include <vector>

namespace Nyra
{

class GLView;

// The two functions that fix the managers' start-up and shut-down orders.
// The application object's constructor calls initialize_Managers and its
// destructor shutdown_Managers, on the main thread, outside the main loop.
namespace ManagerController
{

/// Settings (built-in defaults, then confFileName or "../" + confFileName,
/// then the {key=value} arguments; the table printed), the application
/// object, window and GL context, random numbers, GL state, shaders, the
/// loading screen, lights, frame capture, joystick 0, model cache, textures
/// and the time stamps, in that order. With "createwindow" = "0" every step
/// runs and none touches GL or SDL video. When the window or GL context asked
/// for cannot be made, prints one ERROR line with the reason and ends the
/// process with EXIT_FAILURE (standard output flushed).
void initialize_Managers( const std::string& confFileName, std::vector< std::string > args, GLView* glView );

/// Model cache, lights, the 3-D text fonts, textures, message registry,
/// joystick, frame capture, window (SDL quits), settings, shaders and the font
/// cache, in that order; then forgets the
/// application object, so that a reset can start everything again for the
/// next one.
void shutdown_Managers();

} // namespace ManagerController

} // namespace Nyra

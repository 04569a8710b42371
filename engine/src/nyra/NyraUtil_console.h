#pragma once
// Console helpers of the diagnostics: the pause an error path offers a person
// at a terminal before the program goes on or ends. Used beside the
// "file:line" text of NyraUtil_string's NYRA_FILE_LINE_STR.
#include <string>

namespace Nyra
{

/// Prints `prompt` and waits for one character on standard input, but only when
/// standard input is an interactive terminal: without one (CI, a service,
/// input from /dev/null or a pipe) it returns at once and reads nothing.
void nyraPauseForKeystrokeIfInteractive( const std::string& prompt );

} // namespace Nyra

#include "NyraUtil_console.h"

#include <iostream>
#include <unistd.h>

namespace Nyra
{

// Prints the prompt, flushed so it shows before any wait, and reads one character only when isatty
// reports a terminal.
void nyraPauseForKeystrokeIfInteractive( const std::string& prompt )
{
   std::cout << prompt << std::flush;
   if( ::isatty( STDIN_FILENO ) == 1 )
      std::cin.get();
}

} // namespace Nyra

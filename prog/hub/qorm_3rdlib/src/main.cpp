// qorm_3rdlib: prints its progress and a scaled vector, starts the camera SDK,
// prints the result and the SDK's version, shuts the SDK down and returns 0.
// The demo module (GLViewNewModule) is linked in; qorm_3rdlib_world starts it.
#include <string>
#include <vector>

#include <fmt/core.h>

#include "VmbCPP/VmbCPP.h"
#include "bar.h"

/// Starts the camera SDK and prints the result and the SDK's version.
void foo()
{
   VmbCPP::VmbSystem& sys = VmbCPP::VmbSystem::GetInstance();
   fmt::print( "Calling Vimba Startup() from foo()...\n" );
   const VmbErrorType err = sys.Startup();
   const int code = static_cast< int >( err );
   fmt::print( "Startup() result is {}\n", code );
   fmt::print( "RETURNED from calling startup()\n" );
   if( err == VmbErrorSuccess )
      fmt::print( "Startup successful\n\n" );
   else if( err == VmbErrorAlready )
      fmt::print( "Already init...\n" );
   else
      fmt::print( "vimba init failed...{:d}\n", code );

   // Zeroed: a failed query leaves it as it is.
   VmbVersionInfo version{ 0, 0, 0 };
   sys.QueryVersion( version );
   fmt::print( "Vmb Version Major: {} Minor: {} Patch: {}\n\n", version.major, version.minor, version.patch );
}

int main( int argc, char** argv )
{
   fmt::print( "In main\n" );
   const std::vector< std::string > args( argv, argv + argc );
   fmt::print( "Using 3rd party lib...\n" );
   bar( args );
   fmt::print( "Finished using 3rd party lib...\n" );
   foo();
   VmbCPP::VmbSystem::GetInstance().Shutdown();
   fmt::print( "Exited Nyrafold Engine Normally...\n" );
   return 0;
}

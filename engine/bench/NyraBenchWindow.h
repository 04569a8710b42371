#pragma once
// Opens the benchmarks' hidden engine window: the given size and context, no vsync,
// no multisampling, no debug callback, the repository's media root, and the managers a
// benchmark draws through. Standard output is silenced meanwhile. False (and no window)
// without a display.
#include <string>

#include <SDL2/SDL.h>

#include "ManagerEnvironmentConfiguration.h"
#include "ManagerModelMultiplicity.h"
#include "ManagerOpenGLState.h"
#include "ManagerShader.h"
#include "ManagerTex.h"
#include "ManagerWindowing.h"
#include "NyraBenchQuietStdout.h"

namespace NyraBench
{

struct WindowRequest
{
   int width = 640;
   int height = 480;
   std::string version = "4.5";     ///< "glContextVersion"
   bool core = true;                ///< core or compatibility profile
   bool shadersAndModels = true;    ///< also start the shader and model caches
};

inline bool openWindow( const WindowRequest& request )
{
   using namespace Nyra;
   QuietStdout quiet;
   ManagerEnvironmentConfiguration::populateFromCommandLineArguments(
      { "{width=" + std::to_string( request.width ) + "}", "{height=" + std::to_string( request.height ) + "}",
        "{vsync=0}", "{glDebugMessageCallbackIsEnabled=0}", "{SDL_GL_MULTISAMPLESAMPLES=0}",
        "{glContextVersion=" + request.version + "}",
        request.core ? "{glContextProfile=core}" : "{glContextProfile=compatibility}",
        "{sharedmultimediapath=" NYRA_BENCH_SHARED_MM_DIR "}" } );
   ManagerWindowing::init();
   if( !ManagerWindowing::windowExists() )
      return false;
   ManagerOpenGLState::init();
   SDL_GL_SetSwapInterval( 0 );
   if( request.shadersAndModels )
      ManagerShader::init();
   ManagerTex::init();
   if( request.shadersAndModels )
      ManagerModelMultiplicity::init();
   return true;
}

} // namespace NyraBench

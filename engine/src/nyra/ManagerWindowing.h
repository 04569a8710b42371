#pragma once
#include <SDL.h>
#include <cstdint>
#include <string>

namespace Nyra
{

// Owner of the one SDL window and its OpenGL context. Static members only.
// init() starts SDL, sets the GL attributes from the configuration, creates
// the window and the context, starts GLEW and makes the context current; with
// "createwindow" = "0" it creates nothing and every GL path of the engine is
// skipped. Main thread only.
class ManagerWindowing
{
public:
   ManagerWindowing() = delete;

   /// Runs its body once; later calls return at once until shutdown(), after
   /// which the next init() starts SDL, the window and the context again.
   static void init();
   /// Deletes the context, destroys the window and quits SDL.
   static void shutdown();

   static bool windowExists();
   /// Why init() could not make the window and context the settings asked
   /// for (SDL's reason included), in one line; empty when it made them or
   /// was asked for none ("createwindow" = "0"). Cleared by the next init().
   static const std::string& getStartFailure();
   static SDL_Window* getCurrentWindow();
   static SDL_GLContext getGLContext();
   /// Counts the GL contexts init() has made in this process (0 before the
   /// first). A GL name made under one context means nothing under the next:
   /// holders of names compare this to drop, not delete, an old context's names.
   static std::uint64_t getGLContextGeneration();

   static int getWindowWidth();
   static int getWindowHeight();
   static int getMaxWindowWidth();
   static int getMaxWindowHeight();
   /// Size of the current render target: the bound frame buffer object's, else the window's.
   static int getScreenWidth();
   static int getScreenHeight();

   /// Records a new window size (after SDL resized the window, and at start-up)
   /// and resets the GL viewport and state; false for a side of 0 or less and
   /// without a window.
   static bool resizeWindow( int newWidthInPixels, int newHeightInPixels );
   /// Shows a coloured placeholder for one frame (swapped) while the world loads or is torn down.
   static void drawLoadingScreen();
   static void setCaption( const std::string& caption );

   static bool usingStereoscopicRendering();
   static bool usingStereoscopicRenderingSplitHorizontally();
   static bool usingStereoscopicRenderingSplitVertically();

   static std::string toString();
   static std::string toStringSDL_GL_Attributes();
   static std::string toStringSDL_Display_Attributes();

protected:
   static void setWindowIcon();
   /// The two non-stereo loading screens: the picture, a flush, a swap and a clear.
   static void drawLoadingScreenGL32();
   static void drawLoadingScreenCompatibility();
   /// The loading-screen picture alone, drawn into the back buffer without a swap.
   static void drawLoadingScreenPictureGL32();
   static void drawLoadingScreenPictureCompatibility();

   static bool WindowExists;
   static bool UsingStereoscopicRendering;
   static bool UsingStereoscopicRenderingSplitHorizontally;
   static bool UsingStereoscopicRenderingSplitVertically;
   static std::uint32_t SDLVideoFlags;
   static std::int32_t windowWd;
   static std::int32_t windowHt;
   static std::int32_t maxWindowWd;
   static std::int32_t maxWindowHt;
   static SDL_Window* sdlWindow;
   static SDL_GLContext sdlGLContext;

private:
   /// The window and context the settings ask for, read once per init().
   struct WindowTraits;

   // The steps of init(), in order; a step that returns false ends it.
   static WindowTraits readWindowTraits();
   static void resetWindowState( const WindowTraits& traits );
   static bool startSDL();
   static void setGLAttributes( const WindowTraits& traits );
   static bool makeWindow();
   static bool makeContext( const WindowTraits& traits );
   static void startGLEW( const WindowTraits& traits );
   static bool makeContextCurrent( const WindowTraits& traits );

   static void setMultisampleAttributes( const WindowTraits& traits );
   static SDL_Window* createWindowWithFewerSamplesOnFailure();
   /// The lines that say which context SDL made against the one asked for.
   static void reportContext( const WindowTraits& traits );
};

} // namespace Nyra

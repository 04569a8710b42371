#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <GL/glew.h>

#include "Tex.h"
#include "TexDataShared.h"

struct SDL_Surface;

namespace Nyra
{

class Nyra_stb_image;

// Run on the main thread, uploads one decoded texture (or reports that the
// decode failed).
using func_send_to_GPU_on_main_thread = std::function<void()>;

// Where image files become OpenGL textures. One object, made on first use
// through instance(); every operation is static and goes through it.
//
// Requests return a Tex at once on a cached record (TexDataShared) shared by
// every request with the same key; a new file is decoded on a thread of its
// own and uploaded on the main thread by the per-frame hand-over
// (sendPendingAsyncTexturesToGfxMemory). The cache and the pending list are
// guarded: requests may come from model-loading workers too. The first use
// on the main thread merges "../nyra.conf", runs the window and GL-state
// set-ups and makes the default and the white 2x2 textures. SDL and GL start
// on the main thread only: a first use on another thread (a model read on a
// worker before the engine started) makes the two textures' records without
// GL names and starts the default texture's decode; the main thread's first
// use then uploads the white one and its hand-over the default one.
class ManagerTex
{
public:
   using SurfacePtr = std::shared_ptr<SDL_Surface>; ///< frees the surface with SDL_FreeSurface
   using DecodedSurface = std::pair<std::shared_ptr<TexDataShared>, SurfacePtr>;
   using DecodedImage = std::pair<std::shared_ptr<TexDataShared>, std::shared_ptr<Nyra_stb_image>>;

   static ManagerTex& instance();
   static void init();
   // Empties the cache, drops the default textures and deletes GL names
   // released elsewhere; main thread, context current. Pending decodes and
   // records still held by a Tex stay. The next use sets the manager up
   // again (merge, window and GL state, default textures), as on first use:
   // after a reset it runs on the new context. A main-thread use under a
   // GL context other than the set-up's does the same by itself.
   static void shutdown();

   // A Tex on the cached record for this key, its decode started when the
   // key is new; empty (with a warning) when the file does not exist.
   // A requested size of 0 keeps the file's size in that dimension.
   static std::optional<Tex> loadTexAsync( const std::string& fileToLoad, unsigned int requested_pixelWidth = 0,
                                           unsigned int requested_pixelHeight = 0, bool createMipmap = true,
                                           GLint internalFormat = GL_RGBA, GLenum format = GL_RGBA,
                                           GLenum type = GL_UNSIGNED_BYTE );
   // The same without the cache, decoded through stb_image at the file's size.
   static std::optional<Tex> loadTexAsync_unregistered( const std::string& fileToLoad,
                                                        unsigned int requested_pixelWidth = 0,
                                                        unsigned int requested_pixelHeight = 0,
                                                        bool createMipmap = true, GLint internalFormat = GL_RGBA,
                                                        GLenum format = GL_RGBA, GLenum type = GL_UNSIGNED_BYTE );
   // A new, uncached texture made at once from raw pixels (may be null);
   // main thread. The texture is left bound to GL_TEXTURE_2D.
   static Tex loadDynamicTex( GLenum textureTarget, GLint level, unsigned int pixelWidth, unsigned int pixelHeight,
                              GLint internalFormat, GLint border, GLenum rawTexelFormat, GLenum rawTexelType,
                              const GLvoid* pixels );

   // Main thread, once per frame: uploads every finished decode without
   // waiting for running ones, and deletes GL names released on other
   // threads. Returns the number of decodes handed over.
   static size_t sendPendingAsyncTexturesToGfxMemory();

   static Tex getDefaultTex();
   static Tex getDefaultWhite2x2Tex();
   static std::string toString();

   // Decodes started and not yet handed over, and how many of them have finished.
   static size_t getNumPendingAsyncTextures();
   static size_t getNumFinishedAsyncTextures();
   // Serialises SDL_image and SDL surface work; code that calls SDL_image
   // while textures decode takes it too.
   static std::mutex& getSDLMutex();

   // The steps of a load, usable on their own (a synchronous load is a
   // decode followed by its upload on the main thread). Decodes make no GL
   // calls; uploads run on the main thread and release the decoded pixels.
   static std::optional<DecodedSurface> load_tex_to_cpu_memory_no_gl_calls_sdl_image(
      std::shared_ptr<TexDataShared> pending_tds_to_load, unsigned int requested_pixelWidth,
      unsigned int requested_pixelHeight );
   static std::optional<DecodedImage> load_tex_to_cpu_memory_no_gl_calls_stbi_image(
      std::shared_ptr<TexDataShared> pending_tds_to_load, unsigned int requested_pixelWidth,
      unsigned int requested_pixelHeight );
   static bool instantiateOpenGLTexture_SDLSurf( DecodedSurface tex_n_rawDat );
   static bool instantiateOpenGLTexture_stbi( std::shared_ptr<TexDataShared> tds,
                                              std::shared_ptr<Nyra_stb_image> raw_image );
   // A new 32-bit RGBA copy of image, rows flipped so the bottom row comes
   // first (OpenGL's order); null when it cannot be made. image stays.
   static SDL_Surface* convertSDLImageCoordsToOpenGLTexCoords( SDL_Surface* image );

   ~ManagerTex();
   ManagerTex( const ManagerTex& ) = delete;
   ManagerTex& operator=( const ManagerTex& ) = delete;

private:
   ManagerTex() = default;
   /// How far the set-up has gone: nothing, the records (any thread), or all of it (main thread).
   enum SetUp : int
   {
      setUpNothing = 0,
      setUpRecords = 1,
      setUpForGL = 2
   };
   /// Empties the cache and drops the default textures; call with setUpMutex held.
   static void forget_all( ManagerTex& s );
   static void merge_settings();
   static void set_up_records( ManagerTex& s );
   /// The main thread's set-up; `done` is how far an earlier one went. The
   /// first one starts the window; one for a later context leaves that to the caller.
   static void set_up_for_gl( ManagerTex& s, int done, bool startWindowing );
   // Starts a decode task and appends its future; call with cacheMutex held.
   void startDecodeTask( std::function<func_send_to_GPU_on_main_thread()> task );

   std::vector<std::future<func_send_to_GPU_on_main_thread>> parsed_Tex_ready_to_send_to_GPU_via_func;
   std::unordered_map<TexDataSharedID, std::shared_ptr<TexDataShared>> tds_map;
   // Static, so decode threads still running while the manager is destroyed
   // at process exit never reach into it.
   static std::mutex invokeSDLFunctionMutex;
   std::optional<Tex> default_tex_white;
   std::optional<Tex> default_tex;
   std::mutex cacheMutex; ///< guards tds_map and the pending list

   static std::atomic<int> setUpTo; ///< a SetUp
   static std::mutex setUpMutex;     ///< held while a set-up runs
   /// The GL context generation the main thread's set-up ran under.
   static std::atomic<std::uint64_t> setUpContext;
};

} // namespace Nyra

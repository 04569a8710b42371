/*
 * Loads image files into OpenGL 2D textures in two stages. A worker thread decodes a file into CPU
 * memory (through SDL_image, or the stb path) and returns a closure. The main thread later runs
 * those closures in sendPendingAsyncTexturesToGfxMemory to create and fill the GL texture.
 * Registered loads are cached by file, mipmap flag, internal format and requested size, so the Tex
 * returned at once shares a TexDataShared record that gets its GL name only after the hand-over. A
 * lazily built singleton holds that cache, the pending futures and the default and white 2x2
 * textures; its set-up is staged per thread and runs again when the GL context generation changes.
 * cacheMutex guards the cache and the futures, setUpMutex guards the set-up, and a shared SDL
 * mutex serializes the SDL calls of decode threads.
 */
#include "ManagerTex.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fmt/core.h>

#include "ManagerEnvironmentConfiguration.h"
#include "ManagerOpenGLState.h"
#include "ManagerWindowing.h"
#include "NyraGLTypes.h"
#include "NyraUtil_image.h"
#include "NyraUtil_string.h"
#include "NyraUtilities.h"

namespace Nyra
{

// Set-up level reached so far; it is read with acquire and written with release, so a thread that
// sees a level also sees the textures stored under it.
std::atomic<int> ManagerTex::setUpTo{ ManagerTex::setUpNothing };
std::mutex ManagerTex::setUpMutex;
// Generation of the GL context that the main thread's set-up last ran under.
std::atomic<std::uint64_t> ManagerTex::setUpContext{ 0 };
// Held around SDL and SDL_image calls on decode threads (loading, converting, resizing) so that
// two decodes never run them at once.
std::mutex ManagerTex::invokeSDLFunctionMutex;

namespace
{

// Gives a decoded surface an owner that frees it with SDL_FreeSurface when the last copy goes,
// including when an upload returns early.
ManagerTex::SurfacePtr ownSurface( SDL_Surface* s ) { return ManagerTex::SurfacePtr( s, SDL_FreeSurface ); }

bool glContextIsCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

// SDL and GL start on the process's first thread only: on Linux its thread id is the process id.
bool onMainThread() { return ::gettid() == ::getpid(); }

// The hand-over prints this for a decode that produced nothing.
func_send_to_GPU_on_main_thread failedDecodeFunc()
{
   return [] {
      std::cout << "This future's async work FAILED TO PARSE tex within async thread. Doing nothing on main thread...\n";
   };
}

bool fileExists( const std::string& fileToLoad )
{
   std::error_code ec;
   const bool exists = std::filesystem::exists( fileToLoad, ec );
   // An error while checking counts as missing, the same as a false result.
   if( exists && !ec )
      return true;
   std::error_code ecAbs;
   const std::string absolute = std::filesystem::absolute( fileToLoad, ecAbs ).string();
   // The absolute path is printed when it could be resolved; otherwise the path is printed as
   // given.
   fmt::print( "WARNING: {:s}: File Not Found while loading {:s}, returning std::nullopt...\n", NYRA_FILE_LINE_STR,
               ecAbs ? fileToLoad : absolute );
   return false;
}

// A new texture name bound to GL_TEXTURE_2D with the engine's defaults: the
// environment mode replaces (compatibility profile), coordinates repeat.
GLuint makeBoundTexture2D( GLint magFilter, GLint minFilter )
{
   GLuint name = 0;
   glGenTextures( 1, &name );
   glBindTexture( GL_TEXTURE_2D, name );
   // The texture environment is fixed-function state, which core profiles do not have.
   if( ManagerOpenGLState::isGLContextProfileCompatibility() )
      glTexEnvi( GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE );
   glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT );
   glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT );
   glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter );
   glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter );
   // The texture is left bound to GL_TEXTURE_2D; callers fill it and unbind it themselves.
   return name;
}

// Creates, fills and (when asked) mipmaps a 2D texture for tds from w x h
// pixels, then records the name and size in tds. Rows of 1- and 3-channel
// data are tightly packed, so they go up with an unpack alignment of 1.
void uploadTexture2D( TexDataShared& tds, GLsizei w, GLsizei h, const void* pixels, int numChannels )
{
   const GLuint name = makeBoundTexture2D( GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR );
   // Without mipmaps, the mipmapped minification filter would wait for levels that never exist and
   // leave the texture incomplete; capping it at level 0 with plain linear filtering keeps it
   // sampleable.
   if( !tds.isMipmapped() )
   {
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0 );
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR );
   }

   GLint savedAlignment = 4;
   // Example: a 3-channel row 5 pixels wide is 15 bytes, but with the default alignment of 4, GL
   // would read each row as 16 bytes and skew the image. 4-channel rows are always a multiple of
   // 4.
   const bool packed = numChannels == 1 || numChannels == 3;
   if( packed )
   {
      // The current alignment is saved so that other uploads keep theirs.
      glGetIntegerv( GL_UNPACK_ALIGNMENT, &savedAlignment );
      glPixelStorei( GL_UNPACK_ALIGNMENT, 1 );
   }
   // Storage is allocated first with no data, and glTexSubImage2D then fills it with the decoded
   // pixels.
   glTexImage2D( GL_TEXTURE_2D, 0, tds.getGLInternalFormat(), w, h, 0, tds.getGLRawTexelFormat(),
                 tds.getGLRawTexelType(), nullptr );
   glTexSubImage2D( GL_TEXTURE_2D, 0, 0, 0, w, h, tds.getGLRawTexelFormat(), tds.getGLRawTexelType(), pixels );
   if( packed )
      glPixelStorei( GL_UNPACK_ALIGNMENT, savedAlignment );
   printOpenGLErrors( 70707070, nullptr, NYRA_FILE_LINE_STR );

   // Either a null pointer or the stub function means the driver offers no glGenerateMipmap.
   const bool hasGenerateMipmap = glGenerateMipmap != nullptr && glGenerateMipmap != &stubGLGenerateMipmap;
   if( tds.isMipmapped() && hasGenerateMipmap )
   {
      if( ManagerOpenGLState::isGLContextProfileCompatibility() )
         glEnable( GL_TEXTURE_2D );
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR );
      glGenerateMipmap( GL_TEXTURE_2D );
   }
   else if( !hasGenerateMipmap )
   {
      std::cout << "glGenerateMipmap( GLenum target ) requires Open GL 3.0 or higher.\n"
                << "Update OpenGL Driver to gain this support...\n"
                << "No mipmap generated...\n";
   }

   // The name and size are stored before the record is marked fully initialized, and only then is
   // the texture unbound.
   tds.setGLTex( name );
   tds.setTextureDimensions( static_cast<unsigned int>( w ), static_cast<unsigned int>( h ) );
   tds.setTexFullyInitializedState( true );
   glBindTexture( GL_TEXTURE_2D, 0 );
}

bool reportNoContextForUpload( const TexDataShared& tds )
{
   // Returns true when it reported a missing context, so callers return false and skip the upload.
   if( glContextIsCurrent() )
      return false;
   fmt::print( "ERROR: {:s}: No current OpenGL context, texture '{:s}' not uploaded...\n", NYRA_FILE_LINE_STR,
               tds.getFileName() );
   return true;
}

Tex init_DefaultTex()
{
   // Built once on the first call, so later changes to the configured path are not seen.
   static const std::string default_tex_path =
      ManagerEnvironmentConfiguration::getSMM() + "/images/DefaultTexture512.bmp";
   if( !glContextIsCurrent() ) // without a window there is nothing to decode for
      return Tex( std::make_shared<TexDataShared>( default_tex_path ) );
   // A size of 0 x 0 keeps the file's own dimensions. The Tex comes back at once and gets its GL
   // name when the hand-over runs.
   std::optional<Tex> tex = ManagerTex::loadTexAsync( default_tex_path, 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
   if( tex )
      return *tex;
   fmt::print( "ERROR: {:s}: COULD NOT LOAD DEFAULT TEXTURE at\n   {:s}\n   Ensure this file exists and try again...\n"
               "   Gonna crash here for your convenience...\n",
               NYRA_FILE_LINE_STR, default_tex_path );
   std::cout.flush();
   std::exit( EXIT_FAILURE ); // the engine cannot run without its default texture
}

// Makes the white texture's GL name and pixels for its record; main thread, context current.
void uploadWhite2x2( TexDataShared& tds )
{
   // glTexImage2D reads 2 x 2 RGBA texels of one byte per channel, 16 bytes, from this table.
   static const GLubyte DAT[16] = { 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255 };
   tds.setGLTex( makeBoundTexture2D( GL_NEAREST, GL_NEAREST ) );
   // Only level 0 is given, so the maximum level is capped there to keep the texture complete.
   glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0 );
   printOpenGLErrors( 60606060, nullptr, NYRA_FILE_LINE_STR );
   glTexImage2D( GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, DAT );
   printOpenGLErrors( 70707070, nullptr, NYRA_FILE_LINE_STR );
   tds.setTexFullyInitializedState( true );
   glBindTexture( GL_TEXTURE_2D, 0 );
}

// The white 2x2 texture's record, uploaded when `upload` (a current context on this thread).
Tex init_DefaultTex_White2x2Texture( bool upload )
{
   auto tds = std::make_shared<TexDataShared>( "DEFAULT_WHITE_TEXTURE_2X2" );
   // No mipmaps and an explicit 2 x 2 size make the record complete before any upload. A record
   // made with upload false gets its GL name later, in set_up_for_gl.
   tds->isMipmapped( false );
   tds->setGLInternalFormat( GL_RGBA );
   tds->setGLRawTexelFormat( GL_RGBA );
   tds->setGLRawTexelType( GL_UNSIGNED_BYTE );
   tds->setTextureDimensions( 2, 2 );
   if( upload )
      uploadWhite2x2( *tds );
   Tex tex( tds );
   // The Tex samples with nearest filtering, matching the texture parameters that uploadWhite2x2
   // sets.
   tex.setMagFilter( GL_NEAREST );
   tex.setMinFilter( GL_NEAREST );
   return tex;
}

} // namespace

ManagerTex& ManagerTex::instance()
{
   static ManagerTex s;
   // Calls made by the set-up itself (the default texture's own request) find it under way.
   thread_local bool settingUp = false;
   // Workers need only the records; the main thread also needs the GL side. Example: if a
   // model-loading worker calls first, it sets up the records, and the main thread's later call
   // adds windowing, GL state and the white upload.
   const bool mainThread = onMainThread();
   const int wanted = mainThread ? setUpForGL : setUpRecords;
   // The main thread's set-up belongs to the context it ran under: names of
   // an earlier context are forgotten and the set-up runs again.
   const auto current = [mainThread] {
      // A level at or past the one this thread needs is enough; for the main thread, the context
      // generation must also still match.
      return setUpTo.load( std::memory_order_acquire ) >= ( mainThread ? setUpForGL : setUpRecords ) &&
             ( !mainThread || setUpContext.load() == ManagerWindowing::getGLContextGeneration() );
   };
   // Fast path without the lock. settingUp lets the set-up's own nested calls through, which would
   // otherwise block on the setUpMutex this same thread holds.
   if( settingUp || current() )
      return s;
   std::lock_guard lock( setUpMutex ); // a second thread waits for the first one's set-up
   // Checked again under the lock, because another thread may have finished the set-up while this
   // one waited.
   if( current() )
      return s;
   settingUp = true;
   // Set up under an earlier context: its window is someone else's to reopen.
   const bool contextChanged = setUpTo.load() == setUpForGL;
   // forget_all resets the level to nothing, so the GL set-up below merges the settings again.
   if( contextChanged )
      forget_all( s );
   const int done = setUpTo.load();
   if( wanted == setUpRecords )
      set_up_records( s );
   else
   {
      // Windowing is started only when this is not a context change.
      set_up_for_gl( s, done, !contextChanged );
      // Read after the set-up, since ManagerWindowing::init may have created the context whose
      // generation is stored here.
      setUpContext.store( ManagerWindowing::getGLContextGeneration() );
   }
   settingUp = false;
   // Published last, after settingUp is cleared, so other threads see the level only once the
   // textures are in place.
   setUpTo.store( wanted, std::memory_order_release );
   return s;
}

void ManagerTex::merge_settings()
{
   // Reads the default configuration file with no extra search directories.
   ManagerEnvironmentConfiguration::init();
   ManagerEnvironmentConfiguration::populateFromFileUsingAdditionalSearchDirectories(
      ManagerEnvironmentConfiguration::getDefaultConfFileName(), {} );
}

void ManagerTex::set_up_records( ManagerTex& s )
{
   merge_settings();
   // The default texture is decoded here and uploaded by the main thread's
   // hand-over into this same record, which copies handed out now share.
   static const std::string default_tex_path =
      ManagerEnvironmentConfiguration::getSMM() + "/images/DefaultTexture512.bmp";
   // Requested at the file's own size with mipmaps. A missing file yields a record with no decode
   // and no GL name.
   std::optional<Tex> tex = loadTexAsync( default_tex_path, 0, 0, true, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE );
   s.default_tex = tex ? *tex : Tex( std::make_shared<TexDataShared>( default_tex_path ) );
   // Workers have no GL context, so the white record is made without an upload.
   s.default_tex_white = init_DefaultTex_White2x2Texture( false );
}

void ManagerTex::set_up_for_gl( ManagerTex& s, int done, bool startWindowing )
{
   // A records set-up that ran before this one has already merged the settings.
   if( done == setUpNothing )
      merge_settings();
   if( startWindowing )
      ManagerWindowing::init();
   // Without a current context, state set-up and uploads are skipped and the textures stay records
   // only.
   const bool gl = glContextIsCurrent();
   if( gl )
      ManagerOpenGLState::init();
   TexDataShared::setGLThread( std::this_thread::get_id() );
   // A default record made by a worker's set-up is kept; its upload still comes through the
   // hand-over queue.
   if( !s.default_tex )
      s.default_tex = init_DefaultTex();
   if( !s.default_tex_white )
      s.default_tex_white = init_DefaultTex_White2x2Texture( gl );
   else if( gl && s.default_tex_white->getTexDataShared()->getGLTexture() == 0 )
      uploadWhite2x2( *s.default_tex_white->getTexDataShared() ); // its record was made on a worker
}

// Forces the set-up for the calling thread.
void ManagerTex::init() { instance(); }

ManagerTex::~ManagerTex()
{
   std::cout << "ManagerTex::~ManagerTex()...\n";
   default_tex.reset();
   default_tex_white.reset();
   // The cache and the pending list are cleared under cacheMutex, as every other access to them
   // is.
   std::lock_guard lock( cacheMutex );
   tds_map.clear();
   parsed_Tex_ready_to_send_to_GPU_via_func.clear(); // waits for running decodes
}

void ManagerTex::shutdown()
{
   // instance() runs the set-up first if it has not happened yet. The lock then keeps a concurrent
   // set-up out while everything is forgotten, and the next instance() call sets up again.
   ManagerTex& s = instance();
   std::lock_guard lock( setUpMutex );
   forget_all( s );
}

void ManagerTex::forget_all( ManagerTex& s )
{
   std::unordered_map<TexDataSharedID, std::shared_ptr<TexDataShared>> released;
   {
      std::lock_guard lock( s.cacheMutex );
      // The cache is swapped out under the lock and destroyed outside it, so record destructors
      // never run while cacheMutex is held.
      released.swap( s.tds_map );
   }
   released.clear(); // records no Tex holds delete their GL names here, on the main thread
   s.default_tex.reset();
   s.default_tex_white.reset();
   // Deletes the GL names that the released records queued.
   TexDataShared::deleteQueuedGLTextures();
   // Returning to level nothing makes every thread's next instance() call run its set-up again.
   setUpTo.store( setUpNothing, std::memory_order_release );
}

void ManagerTex::startDecodeTask( std::function<func_send_to_GPU_on_main_thread()> task )
{
   try
   {
      // A std::async future blocks in its destructor until its task ends, which is what lets
      // clearing the list wait for running decodes.
      parsed_Tex_ready_to_send_to_GPU_via_func.push_back( std::async( std::launch::async, [task] {
         func_send_to_GPU_on_main_thread upload = task();
         SDL_TLSCleanup(); // SDL frees a thread's error text only for threads it made itself
         return upload;
      } ) );
   }
   catch( const std::system_error& e )
   {
      // No thread to be had: decode here, the hand-over uploads it as usual.
      fmt::print( "WARNING: {:s}: Could not start a texture decode thread ({:s}), decoding on this thread...\n",
                  NYRA_FILE_LINE_STR, e.what() );
      // A promise that already holds the result gives a ready future, so the hand-over treats it
      // like any finished decode.
      std::promise<func_send_to_GPU_on_main_thread> done;
      // Runs the decode on the calling thread; when called from loadTexAsync, that is while
      // cacheMutex is held.
      done.set_value( task() );
      parsed_Tex_ready_to_send_to_GPU_via_func.push_back( done.get_future() );
   }
}

std::optional<Tex> ManagerTex::loadTexAsync( const std::string& fileToLoad, unsigned int requested_pixelWidth,
                                             unsigned int requested_pixelHeight, bool createMipmap,
                                             GLint internalFormat, GLenum format, GLenum type )
{
   // A missing file returns before instance(), so nothing is cached for it.
   if( !fileExists( fileToLoad ) )
      return std::nullopt;

   ManagerTex& s = instance();
   // Format and type are not part of the key, so requests that differ only in those share the
   // first request's record.
   const TexDataSharedID key{ fileToLoad,    createMipmap,         GL_TEXTURE_2D, internalFormat,
                              requested_pixelWidth, requested_pixelHeight };
   std::shared_ptr<TexDataShared> tds;
   {
      std::lock_guard lock( s.cacheMutex );
      auto found = s.tds_map.find( key );
      // A cache hit returns the same record with no new decode, whether or not its upload has run
      // yet.
      if( found != s.tds_map.end() )
         tds = found->second;
      else
      {
         tds = std::make_shared<TexDataShared>( fileToLoad, 0, 0, createMipmap, internalFormat, format, type );
         s.tds_map.emplace( key, tds );
         // Started under cacheMutex, so a second request for the same key finds the record and
         // cannot start a second decode.
         s.startDecodeTask( [tds, requested_pixelWidth, requested_pixelHeight]() -> func_send_to_GPU_on_main_thread {
            auto decoded = load_tex_to_cpu_memory_no_gl_calls_sdl_image( tds, requested_pixelWidth, requested_pixelHeight );
            if( !decoded )
               return failedDecodeFunc();
            // mutable lets the captured surface be moved into the upload, which frees it when
            // done.
            return [d = std::move( *decoded )]() mutable {
               if( instantiateOpenGLTexture_SDLSurf( std::move( d ) ) )
                  std::cout << "Successfully loaded on main thread...\n";
            };
         } );
      }
   }
   return Tex( tds );
}

std::optional<Tex> ManagerTex::loadTexAsync_unregistered( const std::string& fileToLoad,
                                                          unsigned int requested_pixelWidth,
                                                          unsigned int requested_pixelHeight, bool createMipmap,
                                                          GLint internalFormat, GLenum format, GLenum type )
{
   if( !fileExists( fileToLoad ) )
      return std::nullopt;

   ManagerTex& s = instance();
   // Never entered in tds_map: each call decodes and uploads its own copy through the stb loader.
   auto tds = std::make_shared<TexDataShared>( fileToLoad, 0, 0, createMipmap, internalFormat, format, type );
   {
      // The lock guards the pending list that startDecodeTask appends to.
      std::lock_guard lock( s.cacheMutex );
      s.startDecodeTask( [tds, requested_pixelWidth, requested_pixelHeight]() -> func_send_to_GPU_on_main_thread {
         auto decoded = load_tex_to_cpu_memory_no_gl_calls_stbi_image( tds, requested_pixelWidth, requested_pixelHeight );
         if( !decoded )
            return failedDecodeFunc();
         return [d = std::move( *decoded )]() {
            if( instantiateOpenGLTexture_stbi( d.first, d.second ) )
               std::cout << "STBI Image Loader: Successfully loaded on main thread...\n";
         };
      } );
   }
   return Tex( tds );
}

std::optional<ManagerTex::DecodedSurface> ManagerTex::load_tex_to_cpu_memory_no_gl_calls_sdl_image(
   std::shared_ptr<TexDataShared> pending_tds_to_load, unsigned int requested_pixelWidth,
   unsigned int requested_pixelHeight )
{
   std::mutex& sdlMutex = invokeSDLFunctionMutex;
   const std::string& fileName = pending_tds_to_load->getFileName();
   SDL_Surface* decoded = nullptr;
   {
      std::lock_guard lock( sdlMutex );
      // Cleared first so that the error text read below belongs to this load.
      SDL_ClearError();
      decoded = IMG_Load( fileName.c_str() );
   }
   if( decoded == nullptr )
   {
      const std::string err = SDL_GetError(); // per thread, safe outside the lock
      std::cout << "ERROR: SDL_Image Failed to load texture: " << fileName << "\n"
                << "   Setting this texture to use the DEFAULT TEXTURE..." << "\n"
                << NYRA_FILE_LINE_STR << ": SDL_Image Load error is: '" << err << "', '" << err << "\n";
      SDL_ClearError();
      return std::nullopt;
   }

   // The lock is held for the rest of the function, covering conversion and resizing.
   std::lock_guard lock( sdlMutex );
   SDL_Surface* converted = convertSDLImageCoordsToOpenGLTexCoords( decoded );
   SDL_FreeSurface( decoded );
   if( converted == nullptr )
   {
      std::cout << "ERROR: Could not convert from SDL_Image Coords to OpenGL Tex coords\n"
                << "   for image: '" << fileName << "'...\n"
                << "   Setting this texture to use the DEFAULT TEXTURE...\n";
      return std::nullopt;
   }
   const unsigned int w = static_cast<unsigned int>( converted->w );
   const unsigned int h = static_cast<unsigned int>( converted->h );
   // A zero request keeps the file's size on that axis, and 0 x 0 skips resizing. Example: a 512 x
   // 256 file requested as 0 x 128 is resized to 512 x 128.
   if( ( w != requested_pixelWidth || h != requested_pixelHeight ) &&
       ( requested_pixelWidth != 0 || requested_pixelHeight != 0 ) )
   {
      const unsigned int newW = requested_pixelWidth != 0 ? requested_pixelWidth : w;
      const unsigned int newH = requested_pixelHeight != 0 ? requested_pixelHeight : h;
      SDL_Surface* resized = nyraResizeSDLSurfaceRGBA( converted, newW, newH );
      SDL_FreeSurface( converted );
      if( resized == nullptr )
      {
         std::cout << "ERROR: Could not resize texture '" << fileName << "' to " << newW << " x " << newH << "...\n";
         return std::nullopt;
      }
      // Records that the texture's size no longer matches the file's.
      pending_tds_to_load->isSameDimensionAsFile( false );
      converted = resized;
   }
   return DecodedSurface{ std::move( pending_tds_to_load ), ownSurface( converted ) };
}

std::optional<ManagerTex::DecodedImage> ManagerTex::load_tex_to_cpu_memory_no_gl_calls_stbi_image(
   std::shared_ptr<TexDataShared> pending_tds_to_load, unsigned int, unsigned int )
{
   // The channel count follows the internal format: GL_RGBA gives 4, GL_RGB 3 and GL_RED 1; any
   // other format falls back to 4 with a warning.
   int channels = 4;
   GLenum rawFormat = GL_RGBA;
   switch( pending_tds_to_load->getGLInternalFormat() )
   {
      case GL_RGBA: break;
      case GL_RGB:
         channels = 3;
         rawFormat = GL_RGB;
         break;
      case GL_RED:
         channels = 1;
         rawFormat = GL_RED;
         break;
      default:
      {
         const GLint f = pending_tds_to_load->getGLInternalFormat();
         fmt::print( "WARNING: {:s}\n   OpenGL Internal Format was {:#X} ({:d}), but using GL_RGBA ( {:#X} ({:d}) -- "
                     "numChannels requested is {:d} but setting to 4 GL_RGBA\n",
                     NYRA_FILE_LINE_STR, f, f, GL_RGBA, GL_RGBA, -1 );
      }
   }
   // The raw texel format is set to match the channel count the file is read with.
   pending_tds_to_load->setGLRawTexelFormat( rawFormat );
   auto image = load_image_from_file( pending_tds_to_load->getFileName(), true, channels );
   // A decode without pixel data counts as failed.
   if( image->data == nullptr )
      return std::nullopt;
   return DecodedImage{ std::move( pending_tds_to_load ), std::move( image ) };
}

bool ManagerTex::instantiateOpenGLTexture_SDLSurf( DecodedSurface tex_n_rawDat )
{
   auto& [tds, surface] = tex_n_rawDat;
   if( reportNoContextForUpload( *tds ) )
      return false;
   // The surface was converted to 32 bits per pixel, so it goes up as 4 channels with no change to
   // the alignment.
   uploadTexture2D( *tds, surface->w, surface->h, surface->pixels, 4 );
   std::cout << "TexDataShared toString is " << tds->toString() << "\n";
   // Frees the pixels once glTexSubImage2D has taken its copy.
   surface.reset();
   return true;
}

bool ManagerTex::instantiateOpenGLTexture_stbi( std::shared_ptr<TexDataShared> tds,
                                                std::shared_ptr<Nyra_stb_image> raw_image )
{
   if( reportNoContextForUpload( *tds ) )
      return false;
   // The image's own component count decides the unpack alignment.
   uploadTexture2D( *tds, raw_image->w, raw_image->h, raw_image->data, raw_image->numComp );
   std::cout << "STBI TexDataShared toString is " << tds->toString() << "\n";
   return true;
}

SDL_Surface* ManagerTex::convertSDLImageCoordsToOpenGLTexCoords( SDL_Surface* image )
{
   // The masks put red in the low byte of each 32-bit pixel; on a little-endian host the bytes are
   // then in R, G, B, A order, as GL_RGBA with GL_UNSIGNED_BYTE expects.
   SDL_Surface* out = SDL_CreateRGBSurface( 0, image->w, image->h, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000 );
   if( out == nullptr )
   {
      std::cout << "Error converting from SDL_Image Coords to OpenGL TextureDataOwnsGLHandle Coords!" << "\n";
      return nullptr;
   }
   // With blending off, the blit copies alpha as it is instead of blending the image onto the new
   // surface.
   SDL_SetSurfaceBlendMode( image, SDL_BLENDMODE_NONE );
   SDL_SetSurfaceBlendMode( out, SDL_BLENDMODE_NONE );
   SDL_BlitSurface( image, nullptr, out, nullptr );

   // Flip in place, bottom row first. Row lengths are full-width sizes: a
   // 16-bit length would wrap for images wider than 16383 pixels.
   const size_t rowBytes = static_cast<size_t>( out->pitch );
   // pitch may include padding past w * 4 bytes; whole rows, padding included, are swapped.
   std::vector<Uint8> row( rowBytes );
   const bool mustLock = SDL_MUSTLOCK( out );
   if( mustLock )
      SDL_LockSurface( out );
   auto* pixels = static_cast<Uint8*>( out->pixels );
   // SDL stores rows top-down, while GL's first row is the bottom one. Example: with h = 5, rows 0
   // and 4 are swapped, then rows 1 and 3, and row 2 stays.
   for( int ybegin = 0, yend = out->h - 1; ybegin < yend; ++ybegin, --yend )
   {
      Uint8* a = pixels + static_cast<size_t>( ybegin ) * rowBytes;
      Uint8* b = pixels + static_cast<size_t>( yend ) * rowBytes;
      std::memcpy( row.data(), a, rowBytes );
      std::memcpy( a, b, rowBytes );
      std::memcpy( b, row.data(), rowBytes );
   }
   if( mustLock )
      SDL_UnlockSurface( out );
   // The caller still owns the source surface and frees it.
   return out;
}

size_t ManagerTex::sendPendingAsyncTexturesToGfxMemory()
{
   ManagerTex& s = instance();
   std::vector<std::future<func_send_to_GPU_on_main_thread>> finished;
   {
      std::lock_guard lock( s.cacheMutex );
      auto& pending = s.parsed_Tex_ready_to_send_to_GPU_via_func;
      finished.reserve( pending.size() );
      // Ready futures are moved to the front. partition is not stable, so ready uploads may run
      // out of request order.
      auto firstRunning = std::partition( pending.begin(), pending.end(), []( const auto& f ) {
         return f.wait_for( std::chrono::milliseconds( 0 ) ) == std::future_status::ready;
      } );
      std::move( pending.begin(), firstRunning, std::back_inserter( finished ) );
      pending.erase( pending.begin(), firstRunning );
   }
   // Run outside the lock: an upload may request further textures.
   for( auto& f : finished )
   {
      try
      {
         // get() rethrows any exception from the decode task; it is reported and the remaining
         // uploads go on.
         f.get()();
      }
      catch( const std::exception& e )
      {
         fmt::print( "ERROR: {:s}: A texture decode task failed: {:s}\n", NYRA_FILE_LINE_STR, e.what() );
      }
   }
   // Deletes the GL names that released records have queued, here on the main thread.
   TexDataShared::deleteQueuedGLTextures();
   // The count includes failed decodes.
   return finished.size();
}

Tex ManagerTex::loadDynamicTex( GLenum textureTarget, GLint level, unsigned int pixelWidth, unsigned int pixelHeight,
                                GLint internalFormat, GLint border, GLenum rawTexelFormat, GLenum rawTexelType,
                                const GLvoid* pixels )
{
   auto tds = std::make_shared<TexDataShared>( "DynamicTexture" );
   // textureTarget is only recorded; the name is created and filled on GL_TEXTURE_2D.
   tds->setTextureDimensionality( textureTarget );
   tds->setGLInternalFormat( internalFormat );
   tds->setGLRawTexelFormat( rawTexelFormat );
   tds->setGLRawTexelType( rawTexelType );
   tds->setTextureDimensions( pixelWidth, pixelHeight );
   tds->setGLTex( makeBoundTexture2D( GL_LINEAR, GL_LINEAR ) );
   // Null pixels allocate storage with no content. The texture is still bound when this returns.
   glTexImage2D( GL_TEXTURE_2D, level, internalFormat, static_cast<GLsizei>( pixelWidth ),
                 static_cast<GLsizei>( pixelHeight ), border, rawTexelFormat, rawTexelType, pixels );
   return Tex( tds );
}

// Before the first use has stored them (a call from inside the set-up) these
// give a Tex without a record.
Tex ManagerTex::getDefaultTex()
{
   const ManagerTex& s = instance();
   return s.default_tex ? *s.default_tex : Tex( std::shared_ptr<TexDataShared>() );
}

Tex ManagerTex::getDefaultWhite2x2Tex()
{
   const ManagerTex& s = instance();
   return s.default_tex_white ? *s.default_tex_white : Tex( std::shared_ptr<TexDataShared>() );
}

std::string ManagerTex::toString()
{
   ManagerTex& s = instance();
   // The cache lock keeps the listing consistent with loads running at the same time.
   std::lock_guard lock( s.cacheMutex );
   std::string out = fmt::format( "------------------\nManagerTex Status:\n------------------\n   Num Tex in map: {:d}\n",
                                  s.tds_map.size() );
   for( const auto& [key, tds] : s.tds_map )
      out += tds->toString();
   return out;
}

size_t ManagerTex::getNumPendingAsyncTextures()
{
   ManagerTex& s = instance();
   std::lock_guard lock( s.cacheMutex );
   // Counts decodes not yet handed over, whether finished or not.
   return s.parsed_Tex_ready_to_send_to_GPU_via_func.size();
}

size_t ManagerTex::getNumFinishedAsyncTextures()
{
   ManagerTex& s = instance();
   std::lock_guard lock( s.cacheMutex );
   return static_cast<size_t>( std::count_if( s.parsed_Tex_ready_to_send_to_GPU_via_func.begin(),
                                              s.parsed_Tex_ready_to_send_to_GPU_via_func.end(), []( const auto& f ) {
                                                 // Counts ready decodes without removing them; they
                                                 // still wait for
                                                 // sendPendingAsyncTexturesToGfxMemory.
                                                 return f.wait_for( std::chrono::milliseconds( 0 ) ) ==
                                                        std::future_status::ready;
                                              } ) );
}

// Lets code outside the decode path serialize its SDL calls with the decoders.
std::mutex& ManagerTex::getSDLMutex() { return invokeSDLFunctionMutex; }

} // namespace Nyra

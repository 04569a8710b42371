/*
 * Manages the lifetime of GL texture names held by TexDataShared records. Each constructor or
 * setter that takes a name stamps it with the current context generation. The destructor then
 * deletes the name at once when a context is current and the generation still matches. A release
 * on another thread queues the name with its generation in a process-wide, mutex-guarded list,
 * which the GL thread later drains with deleteQueuedGLTextures. Equality and ordering compare a
 * tuple of descriptive fields, never the GL name.
 */
#include "TexDataShared.h"

#include <atomic>
#include <mutex>
#include <sstream>
#include <tuple>
#include <vector>

#include <SDL2/SDL_video.h>

#include "ManagerWindowing.h"

namespace Nyra
{

namespace
{

// Holds the default id until setGLThread runs; while it does, a release with no current context is
// dropped rather than queued.
std::atomic<std::thread::id> glThread{};

struct DeleteQueue
{
   std::mutex mutex;
   std::vector<std::pair<GLuint, std::uint64_t>> names; ///< with the context generation of each
};

// Never destroyed: records may be released during process exit.
DeleteQueue& deleteQueue()
{
   // The function-local static is initialised once even if several worker threads reach it first
   // at the same time.
   static DeleteQueue* q = new DeleteQueue;
   return *q;
}

} // namespace

TexDataShared::TexDataShared() = default;

TexDataShared::TexDataShared( const std::string& fileName ) : fileName( fileName ) {}

// The generation stamp lets a later release tell this name apart from the same number reused under
// a newer context.
TexDataShared::TexDataShared( const GLuint glTex )
   : texFullyInitialized( true ), glTex( glTex ), glTexContext( ManagerWindowing::getGLContextGeneration() )
{
}

TexDataShared::TexDataShared( const std::string& fileName, GLuint glTex )
   : texFullyInitialized( true ), fileName( fileName ), glTex( glTex ),
     glTexContext( ManagerWindowing::getGLContextGeneration() )
{
}

void TexDataShared::setGLTex( GLuint glTex )
{
   this->glTex = glTex;
   glTexContext = ManagerWindowing::getGLContextGeneration();
}

// A pending request leaves glTex at 0 and glTexContext at 0 until setGLTex stamps both.
TexDataShared::TexDataShared( const std::string& fileName, unsigned int pixelWidth, unsigned int pixelHeight,
                              bool createMipmap, GLint internalFormat, GLenum format, GLenum type )
   : fileName( fileName ), width( pixelWidth ), height( pixelHeight ), IsMipmapped( createMipmap ),
     internalFormat( internalFormat ), format( format ), type( type )
{
}

TexDataShared::~TexDataShared()
{
   // A name of 0 means no texture was ever made, so there is nothing to release.
   if( glTex != 0 )
      releaseGLTexture( glTex, glTexContext );
   glTex = 0;
}

void TexDataShared::releaseGLTexture( GLuint name, std::uint64_t generation )
{
   // When the calling thread has a current context the name is handled here and never queued, even
   // if its generation is stale.
   if( SDL_GL_GetCurrentContext() != nullptr )
   {
      // The same number under a later context is another texture.
      if( generation == ManagerWindowing::getGLContextGeneration() )
         glDeleteTextures( 1, &name );
      return;
   }
   const std::thread::id owner = glThread.load();
   // Queues only when the GL thread is known and this is some other thread, such as a loader.
   if( owner != std::thread::id{} && owner != std::this_thread::get_id() )
   {
      DeleteQueue& q = deleteQueue();
      std::lock_guard lock( q.mutex );
      q.names.emplace_back( name, generation );
   }
   // Otherwise this is the GL thread after its context is gone: the
   // texture went with the context, there is nothing left to delete.
}

void TexDataShared::setGLThread( std::thread::id id ) { glThread.store( id ); }

size_t TexDataShared::deleteQueuedGLTextures()
{
   std::vector<std::pair<GLuint, std::uint64_t>> queued;
   {
      DeleteQueue& q = deleteQueue();
      std::lock_guard lock( q.mutex );
      // Swapping under the lock empties the shared list quickly; glDeleteTextures then runs
      // without the lock, so other threads can keep queueing meanwhile.
      queued.swap( q.names );
   }
   std::vector<GLuint> names;
   // Entries from an earlier context generation are skipped: their textures went with that
   // context.
   for( const auto& [name, generation] : queued )
      if( generation == ManagerWindowing::getGLContextGeneration() )
         names.push_back( name );
   if( !names.empty() && SDL_GL_GetCurrentContext() != nullptr )
      glDeleteTextures( static_cast<GLsizei>( names.size() ), names.data() );
   // The count covers every entry taken off the queue, whether or not it reached glDeleteTextures.
   return queued.size();
}

size_t TexDataShared::getNumQueuedGLTextures()
{
   DeleteQueue& q = deleteQueue();
   std::lock_guard lock( q.mutex );
   return q.names.size();
}

std::string TexDataShared::toString() const
{
   std::stringstream ss;
   ss << "TexDataShared Info...\n"
      << "   FileName :'" << fileName << "'...\n"
      << "   GLuint   :'" << glTex << "'\n"
      << "   Width    : " << width << "\n"
      << "   Height   : " << height << "\n"
      << "   Is Mipmapped?: " << ( IsMipmapped ? 1 : 0 ) << "\n"
      << "   Done Loading?: " << ( texFullyInitialized ? 1 : 0 ) << "\n"
      << "   Dimensionality: " << texDimensionality << "\n"
      << "   OpenGL internalFormat: " << static_cast<GLuint>( internalFormat ) << "\n"
      << "   OpenGL raw format: " << format << "\n"
      << "   OpenGL raw type: " << type << "\n";
   return ss.str();
}

bool TexDataShared::operator==( const TexDataShared& other ) const
{
   // Checking identity first avoids comparing the strings when a record is compared with itself.
   return this == &other || ( *this <=> other ) == 0;
}

std::strong_ordering TexDataShared::operator<=>( const TexDataShared& other ) const
{
   // std::tie compares field by field in this order, so the file name decides first; for the same
   // name, width 256 against 512 orders as less before height is looked at.
   return std::tie( fileName, width, height, IsMipmapped, texDimensionality, IsSameDimensionAsFile ) <=>
          std::tie( other.fileName, other.width, other.height, other.IsMipmapped, other.texDimensionality,
                    other.IsSameDimensionAsFile );
}

std::ostream& operator<<( std::ostream& out, const TexDataShared& tds ) { return out << tds.toString(); }

} // namespace Nyra

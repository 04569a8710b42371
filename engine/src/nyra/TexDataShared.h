#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include <GL/glew.h>

namespace Nyra
{

// The record of one OpenGL texture object: its GL name, size, formats, the
// file it came from and whether it is ready. It owns the GL name and deletes
// it when it is destroyed, so records are shared through shared pointers and
// never copied. Setters only store; none calls OpenGL.
class TexDataShared
{
public:
   TexDataShared();
   explicit TexDataShared( const std::string& fileName );
   // Wraps an existing texture; the record is fully initialised and now owns glTex.
   explicit TexDataShared( const GLuint glTex );
   TexDataShared( const std::string& fileName, GLuint glTex );
   // A pending texture request: GL name 0, not fully initialised.
   TexDataShared( const std::string& fileName, unsigned int pixelWidth, unsigned int pixelHeight, bool createMipmap,
                  GLint internalFormat, GLenum format, GLenum type );
   ~TexDataShared();

   TexDataShared( const TexDataShared& ) = delete;
   TexDataShared& operator=( const TexDataShared& ) = delete;

   const std::string& getFileName() const { return fileName; }
   void setFileName( const std::string& fileName ) { this->fileName = fileName; }
   GLuint getGLTexture() const { return glTex; }
   /// Records a name made under the current GL context.
   void setGLTex( GLuint glTex );
   bool isTexFullyInitialized() const { return texFullyInitialized; }
   void setTexFullyInitializedState( bool state ) { texFullyInitialized = state; }
   void setTextureDimensions( unsigned int widthInPixels, unsigned int heightInPixels )
   {
      width = widthInPixels;
      height = heightInPixels;
   }
   unsigned int getWidthInPixels() const { return width; }
   unsigned int getHeightInPixels() const { return height; }
   void isMipmapped( bool createMipmapOnLoad ) { IsMipmapped = createMipmapOnLoad; }
   bool isMipmapped() const { return IsMipmapped; }
   void setTextureDimensionality( GLenum texDimensionality ) { this->texDimensionality = texDimensionality; }
   GLenum getTextureDimensionality() const { return texDimensionality; }
   void isSameDimensionAsFile( bool usingOriginalDimensions ) { IsSameDimensionAsFile = usingOriginalDimensions; }
   bool isSameDimensionAsFile() const { return IsSameDimensionAsFile; }
   void setGLInternalFormat( GLint internalFormat ) { this->internalFormat = internalFormat; }
   GLint getGLInternalFormat() const { return internalFormat; }
   void setGLRawTexelFormat( GLenum format ) { this->format = format; }
   GLenum getGLRawTexelFormat() const { return format; }
   void setGLRawTexelType( GLenum type ) { this->type = type; }
   GLenum getGLRawTexelType() const { return type; }

   std::string toString() const;

   // Equal for the same object or when file name, size, mipmap flag, target
   // and size flag agree; GL name, formats and the ready flag do not count.
   bool operator==( const TexDataShared& other ) const;
   std::strong_ordering operator<=>( const TexDataShared& other ) const;

   // GL names are deleted only on the thread that owns the GL context. A
   // record released elsewhere (a model-loading worker) queues its name;
   // the texture manager's per-frame hand-over deletes the queue.
   // Records the GL thread; the texture manager's first use calls it.
   static void setGLThread( std::thread::id id );
   // Deletes every queued name; on the GL thread with the context current.
   // Returns the number deleted.
   static size_t deleteQueuedGLTextures();
   static size_t getNumQueuedGLTextures();

private:
   /// Deletes (or queues) a name made under the given context generation;
   /// a name of an earlier context is only forgotten.
   static void releaseGLTexture( GLuint name, std::uint64_t generation );

   bool texFullyInitialized = false;
   std::string fileName;
   GLuint glTex = 0;
   std::uint64_t glTexContext = 0; ///< the context generation glTex was made under
   std::uint32_t width = 0;
   std::uint32_t height = 0;
   bool IsMipmapped = true;
   GLenum texDimensionality = GL_TEXTURE_2D;
   bool IsSameDimensionAsFile = true;
   GLint internalFormat = GL_RGBA;
   GLenum format = GL_RGBA;
   GLenum type = GL_UNSIGNED_BYTE;
};

std::ostream& operator<<( std::ostream& out, const TexDataShared& tds );

// The texture cache key: file name exactly as requested, mipmap flag,
// target, internal format and requested size.
struct TexDataSharedID
{
   std::string fileName;
   bool IsMipmapped = true;
   GLenum texDimensionality = GL_TEXTURE_2D;
   GLint internalFormat = GL_RGBA;
   std::uint32_t width = 0;
   std::uint32_t height = 0;

   bool operator==( const TexDataSharedID& ) const = default;
   std::strong_ordering operator<=>( const TexDataSharedID& ) const = default;
};

} // namespace Nyra

template<>
struct std::hash<Nyra::TexDataSharedID>
{
   size_t operator()( const Nyra::TexDataSharedID& id ) const noexcept
   {
      size_t h = std::hash<std::string>{}( id.fileName );
      h ^= std::hash<bool>{}( id.IsMipmapped ) << 1;
      h ^= std::hash<GLenum>{}( id.texDimensionality ) << 1;
      h ^= std::hash<GLint>{}( id.internalFormat ) << 1;
      if( id.width != 0 )
         h ^= std::hash<std::uint32_t>{}( id.width ) << 1;
      if( id.height != 0 )
         h ^= std::hash<std::uint32_t>{}( id.height ) << 1;
      return h;
   }
};

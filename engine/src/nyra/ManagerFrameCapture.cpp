/*
 * Holds captured pixels and moves them between the GL framebuffer, textures, memory and image
 * files. NyraFrameCapture owns or borrows a tightly packed, row-major pixel block. It can flip the
 * block, write it as PNG or BMP through SDL, and read a BMP back after checking the header's size
 * claims; its comparison methods pass two captures to the image metrics. ManagerFrameCapture reads
 * the window or a texture into new captures with glReadPixels, keeps them in an indexed buffer,
 * and reuses the pixel blocks of erased entries. The panorama functions turn the camera by one
 * pixel's angle per capture.
 */
#include "ManagerFrameCapture.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <vector>

#include <GL/glew.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fmt/core.h>

#include "Camera.h"
#include "GLView.h"
#include "ManagerGLView.h"
#include "ManagerWindowing.h"
#include "Model.h"
#include "NyraConstants.h"
#include "NyraGLRenderer.h"
#include "NyraGLTypes.h"
#include "Tex.h"
#include "NyraUtil_string.h"
#include "NyraUtilitiesImageComparisonMetrics.h"

namespace Nyra
{

NyraFrameCapture::~NyraFrameCapture()
{
   // Borrowed data is never freed here; whoever handed it in keeps it.
   if( ownsPixelData )
      delete[] pixelData;
}

void NyraFrameCapture::setFrameData( unsigned int width, unsigned int height, unsigned int Bpp, char* pixelData,
                                     const std::string& fileName, bool flipVertical, bool takesOwnershipOfPixelData )
{
   this->fileName = fileName;
   this->width = width;
   this->height = height;
   this->Bpp = Bpp;
   // Frees the old block only when it is owned and different from the new one, so passing the
   // current block again keeps it alive.
   if( ownsPixelData && this->pixelData != pixelData )
      delete[] this->pixelData;
   this->pixelData = pixelData;
   ownsPixelData = takesOwnershipOfPixelData;
   // Flips after the new data is in place, whoever owns it.
   if( flipVertical )
      flipFrameDataVertically();
}

void NyraFrameCapture::flipFrameDataVertically()
{
   if( pixelData == nullptr || height < 2 )
      return;
   // width × Bpp bytes per row, with no padding between rows.
   const size_t rowBytes = static_cast< size_t >( width ) * Bpp;
   std::vector< char > scratch( rowBytes );
   // Swaps row j with its mirror: height 5 swaps rows 0↔4 and 1↔3, and row 2 stays.
   for( unsigned int j = 0; j < height / 2; ++j )
   {
      char* top = pixelData + j * rowBytes;
      char* bottom = pixelData + ( height - 1 - j ) * rowBytes;
      std::copy_n( top, rowBytes, scratch.data() );
      std::copy_n( bottom, rowBytes, top );
      std::copy_n( scratch.data(), rowBytes, bottom );
   }
}

bool NyraFrameCapture::toFile( bool transposeBGRtoRGB ) const
{
   if( fileName.empty() )
   {
      fmt::print( "ERROR: {:s}. NyraFrameCapture::fileName is empty. No file name specified to write to file...\n",
                  NYRA_FILE_LINE_STR );
      return false;
   }
   return toFile( fileName, transposeBGRtoRGB );
}

bool NyraFrameCapture::toFile( const std::string& fileName, bool transposeBGRtoRGB ) const
{
   if( pixelData == nullptr )
   {
      fmt::print( "NyraFrameCapture has no valid Frame Data, call NyraFrameCapture::setFrameData() first...\n" );
      return false;
   }
   // Read as a little-endian pixel value, the default masks put blue in the first byte, which
   // matches the GL_BGR rows captured here. transposeBGRtoRGB swaps the red and blue masks for
   // rows stored red first.
   const Uint32 rmask = transposeBGRtoRGB ? 0x0000FF : 0xFF0000;
   const Uint32 bmask = transposeBGRtoRGB ? 0xFF0000 : 0x0000FF;
   SDL_Surface* s = SDL_CreateRGBSurfaceFrom( pixelData, static_cast< int >( width ), static_cast< int >( height ),
                                              static_cast< int >( Bpp * 8 ), static_cast< int >( width * Bpp ), rmask,
                                              0x00FF00, bmask, 0 );
   if( s == nullptr )
      return false;
   std::string lower = fileName;
   std::transform( lower.begin(), lower.end(), lower.begin(), []( unsigned char c ) { return std::tolower( c ); } );
   // Suffix test on the lower-cased name, without the dot: "a.PNG" and "apng" both go to PNG, and
   // every other name, such as "a.jpg", is written as BMP.
   const bool png = lower.size() >= 3 && lower.compare( lower.size() - 3, 3, "png" ) == 0;
   int written = -1;
   if( png )
      written = IMG_SavePNG( s, fileName.c_str() );
   else if( SDL_RWops* rw = SDL_RWFromFile( fileName.c_str(), "wb" ) )
      written = SDL_SaveBMP_RW( s, rw, 1 );
   SDL_FreeSurface( s );
   // Both SDL writers return 0 on success; a file that cannot be opened leaves -1.
   return written == 0;
}

namespace
{

// False when the BMP header claims more pixels than the file can hold: the
// loader allocates the whole image before it reads a row, so a few bytes
// could otherwise ask for gigabytes. Uncompressed images need every row in
// the file; run-length encoded ones are capped at 64 Mi pixels. Headers that
// cannot be read are left to the loader, which refuses them. Leaves the
// stream at its start.
bool bmpSizeIsPlausible( SDL_RWops* rw )
{
   // 34 bytes reach the compression field at offset 30, the last field read.
   unsigned char h[34] = {};
   const Sint64 fileSize = SDL_RWsize( rw );
   const size_t got = SDL_RWread( rw, h, 1, sizeof( h ) );
   // Rewound so the loader starts at the first byte.
   SDL_RWseek( rw, 0, RW_SEEK_SET );
   if( got < 2 || h[0] != 'B' || h[1] != 'M' || fileSize < 0 )
      return true; // not a BMP: the loader refuses it
   // Little-endian readers over the header bytes.
   const auto u16 = [&h]( size_t at ) { return static_cast< uint32_t >( h[at] | h[at + 1] << 8 ); };
   const auto u32 = [&u16]( size_t at ) { return u16( at ) | u16( at + 2 ) << 16; };
   const uint32_t dataOffset = u32( 10 );
   const uint32_t headerSize = u32( 14 );
   int64_t width = 0, height = 0;
   uint32_t bitsPerPixel = 0, compression = 0;
   // 26 bytes complete a core header; the larger header needs 30 to reach its bit count.
   if( got < 26 )
      return false; // no complete header
   if( headerSize == 12 ) // the old core header: 16-bit sizes, no compression
   {
      width = u16( 18 );
      height = u16( 20 );
      bitsPerPixel = u16( 24 );
   }
   else
   {
      if( got < 30 )
         return false;
      // Signed 32-bit fields. A negative height means rows stored top-down, so only its magnitude
      // counts.
      width = static_cast< int32_t >( u32( 18 ) );
      height = static_cast< int32_t >( u32( 22 ) );
      bitsPerPixel = u16( 28 );
      compression = got >= sizeof( h ) ? u32( 30 ) : 0;
   }
   const int64_t rows = height < 0 ? -height : height;
   if( width <= 0 || rows == 0 )
      return true; // the loader refuses or makes an empty image
   constexpr int64_t maxEncodedPixels = int64_t( 1 ) << 26;
   if( compression == 1 || compression == 2 ) // run-length encoded
      return width <= maxEncodedPixels && width * rows <= maxEncodedPixels;
   // Rows are padded to 4 bytes: width 100 at 24 bits gives (2400 + 31) / 32 * 4 = 300. A bit
   // count of 0 counts as 1, so the stride is never 0.
   const int64_t stride = ( width * std::max< int64_t >( bitsPerPixel, 1 ) + 31 ) / 32 * 4;
   // Dividing fileSize by stride before multiplying keeps the product in range. The last test adds
   // the data offset: 100 rows of 300 bytes after offset 54 need 30,054 bytes.
   return stride <= fileSize && rows <= fileSize / stride && dataOffset + stride * rows <= fileSize;
}

} // namespace

bool NyraFrameCapture::fromFile( const std::string& fileName )
{
   SDL_RWops* rw = SDL_RWFromFile( fileName.c_str(), "rb" );
   if( rw != nullptr && !bmpSizeIsPlausible( rw ) )
   {
      SDL_RWclose( rw );
      rw = nullptr;
   }
   // The loader closes rw itself.
   SDL_Surface* s = rw != nullptr ? SDL_LoadBMP_RW( rw, 1 ) : nullptr;
   if( s == nullptr || s->w < 0 || s->h < 0 || s->format == nullptr )
   {
      if( s != nullptr )
         SDL_FreeSurface( s );
      fmt::print( "Failed to load Frame Capture '{:s}'...\n", fileName );
      return false;
   }
   const unsigned int w = static_cast< unsigned int >( s->w );
   const unsigned int h = static_cast< unsigned int >( s->h );
   const unsigned int bytesPerPixel = s->format->BytesPerPixel;
   const size_t rowBytes = static_cast< size_t >( w ) * bytesPerPixel;
   // Rows are copied pitch by pitch into tight rows, dropping SDL's row padding.
   auto* data = new char[rowBytes * h];
   SDL_LockSurface( s );
   const auto* src = static_cast< const char* >( s->pixels );
   const size_t pitch = static_cast< size_t >( s->pitch );
   for( unsigned int j = 0; j < h && src != nullptr && pitch >= rowBytes; ++j )
      std::copy_n( src + j * pitch, rowBytes, data + j * rowBytes );
   SDL_UnlockSurface( s );
   SDL_FreeSurface( s );
   // The capture keeps its own file name, not the name it was loaded from, and takes ownership of
   // the new block.
   const std::string keptName = this->fileName;
   setFrameData( w, h, bytesPerPixel, data, keptName, false, true );
   return true;
}

std::string NyraFrameCapture::toString() const
{
   return fmt::format( "NyraFrameCapture Info:\n   Width: {:d}, Height: {:d}   Bytes Per Pixel: {:d}   SizeBytes: "
                       "{:d}\n   Pixel Data Address: '{:}'\n",
                       width, height, Bpp, getSizeInBytes(), static_cast< const void* >( pixelData ) );
}

float NyraFrameCapture::calculateRMSLuminanceDifference( NyraFrameCapture* other, bool dynamicOnly,
                                                         const std::vector< std::vector< bool > >& grid )
{
   // -1 marks a missing second image; every other result comes from the metric.
   if( other == nullptr )
      return -1.0f;
   return NyraUtilitiesImageComparisonMetrics::calculateRMSLuminanceDifferenceBetweenTwoRGBImages( this, other,
                                                                                                   dynamicOnly, grid );
}

float NyraFrameCapture::calculateWeightedMipmapDifference( NyraFrameCapture* other, bool dynamicOnly,
                                                           const std::vector< std::vector< bool > >& grid )
{
   if( other == nullptr )
      return -1.0f;
   return NyraUtilitiesImageComparisonMetrics::calculateWeightedMipmapDifferenceBetweenTwoRGBImages(
      this, other, dynamicOnly, grid );
}

float NyraFrameCapture::calculateCIELABDeltaEpsilon( NyraFrameCapture* other, bool dynamicOnly,
                                                     const std::vector< std::vector< bool > >& grid )
{
   if( other == nullptr )
      return -1.0f;
   return NyraUtilitiesImageComparisonMetrics::calculateCIELABEuclideanDeltaDifferenceBetweenTwoRGBImages(
      this, other, dynamicOnly, grid );
}

float NyraFrameCapture::calculateHueAngleMetric( NyraFrameCapture* other, bool dynamicOnly,
                                                 const std::vector< std::vector< bool > >& grid, std::string analysis )
{
   if( other == nullptr )
      return -1.0f;
   return NyraUtilitiesImageComparisonMetrics::calculateHueAngleDifferenceBetweenTwoRGBImages( this, other, dynamicOnly,
                                                                                              grid, analysis );
}

float NyraFrameCapture::calculateSpatialHueAngleMetric( NyraFrameCapture* other, bool dynamicOnly,
                                                        const std::vector< std::vector< bool > >& grid )
{
   if( other == nullptr )
      return -1.0f;
   return NyraUtilitiesImageComparisonMetrics::calculateSpatialHueAngleDifferenceBetweenTwoRGBImages(
      this, other, dynamicOnly, grid );
}

// ---- ManagerFrameCapture -----------------------------------------------------------------

namespace
{

// Pack state for reading rows of exactly width x 3 bytes into client memory,
// restored when the scope ends.
class ScopedTightPack
{
public:
   // Alignment 1, because a row of width × 3 bytes need not be a multiple of 4. Width 1001 gives
   // 3003 bytes, which alignment 4 would pad to 3004 per row, past the end of the buffer.
   ScopedTightPack()
   {
      glGetIntegerv( GL_PACK_ALIGNMENT, &alignment );
      glGetIntegerv( GL_PACK_ROW_LENGTH, &rowLength );
      glGetIntegerv( GL_PACK_SKIP_PIXELS, &skipPixels );
      glGetIntegerv( GL_PACK_SKIP_ROWS, &skipRows );
      glGetIntegerv( GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer );
      glPixelStorei( GL_PACK_ALIGNMENT, 1 );
      glPixelStorei( GL_PACK_ROW_LENGTH, 0 );
      glPixelStorei( GL_PACK_SKIP_PIXELS, 0 );
      glPixelStorei( GL_PACK_SKIP_ROWS, 0 );
      // With a pack buffer bound, glReadPixels would treat the pointer as an offset into that
      // buffer.
      if( packBuffer != 0 )
         glBindBuffer( GL_PIXEL_PACK_BUFFER, 0 );
   }
   ~ScopedTightPack()
   {
      glPixelStorei( GL_PACK_ALIGNMENT, alignment );
      glPixelStorei( GL_PACK_ROW_LENGTH, rowLength );
      glPixelStorei( GL_PACK_SKIP_PIXELS, skipPixels );
      glPixelStorei( GL_PACK_SKIP_ROWS, skipRows );
      if( packBuffer != 0 )
         glBindBuffer( GL_PIXEL_PACK_BUFFER, static_cast< GLuint >( packBuffer ) );
   }
   ScopedTightPack( const ScopedTightPack& ) = delete;
   ScopedTightPack& operator=( const ScopedTightPack& ) = delete;

private:
   GLint alignment = 4;
   GLint rowLength = 0;
   GLint skipPixels = 0;
   GLint skipRows = 0;
   GLint packBuffer = 0;
};

} // namespace

// Only the captures are dropped; spare blocks survive until shutdown.
void ManagerFrameCapture::init()
{
   buffer.clear();
}

void ManagerFrameCapture::shutdown()
{
   buffer.clear();
   spareBlocks.clear();
}

// Only an exact size match is reused: a 1280×720 capture needs 2,764,800 bytes. The caller owns
// the returned block.
char* ManagerFrameCapture::takeBlock( size_t n )
{
   for( size_t i = 0; i < spareBlocks.size(); ++i )
   {
      if( spareBlocks[i].second != n )
         continue;
      char* block = spareBlocks[i].first.release();
      spareBlocks.erase( spareBlocks.begin() + static_cast< std::ptrdiff_t >( i ) );
      return block;
   }
   return new char[n];
}

// Entries above i shift down by one, so indices handed out earlier move.
void ManagerFrameCapture::eraseEntry( size_t i )
{
   // A few blocks cover the usual capture-and-erase cycle; older ones are freed.
   constexpr size_t keptBlocks = 2;
   NyraFrameCapture& c = *buffer[i];
   if( c.getPixelData() != nullptr && c.getSizeInBytes() > 0 && c.getOwnsPixelData() )
   {
      // When two spares are already kept, the oldest is freed first.
      if( spareBlocks.size() == keptBlocks )
         spareBlocks.erase( spareBlocks.begin() );
      spareBlocks.emplace_back( std::unique_ptr< char[] >( c.getPixelData() ), c.getSizeInBytes() );
      // Ownership moves to the spare list, so the capture's destructor frees nothing.
      c.setOwnsPixelData( false );
   }
   buffer.erase( buffer.begin() + static_cast< std::ptrdiff_t >( i ) );
}

std::unique_ptr< NyraFrameCapture > ManagerFrameCapture::captureFrame( ReadBuffer from )
{
   auto capture = std::make_unique< NyraFrameCapture >();
   // With no window the capture has no pixel data, and toFile on it fails.
   if( !ManagerWindowing::windowExists() )
      return capture;
   // Negative sizes clamp to 0, which asks for a zero-byte block.
   const int w = std::max( ManagerWindowing::getWindowWidth(), 0 );
   const int h = std::max( ManagerWindowing::getWindowHeight(), 0 );
   char* data = takeBlock( static_cast< size_t >( w ) * static_cast< size_t >( h ) * 3 );
   GLint readFramebuffer = 0;
   GLint readBuffer = GL_BACK;
   glGetIntegerv( GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer );
   // Reads the window, not a bound off-screen framebuffer; the read binding and read buffer are
   // restored afterwards.
   if( readFramebuffer != 0 )
      glBindFramebuffer( GL_READ_FRAMEBUFFER, 0 );
   glGetIntegerv( GL_READ_BUFFER, &readBuffer );
   glReadBuffer( from == ReadBuffer::Front ? GL_FRONT : GL_BACK );
   {
      ScopedTightPack pack;
      glReadPixels( 0, 0, w, h, GL_BGR, GL_UNSIGNED_BYTE, data );
   }
   glReadBuffer( static_cast< GLenum >( readBuffer ) );
   if( readFramebuffer != 0 )
      glBindFramebuffer( GL_READ_FRAMEBUFFER, static_cast< GLuint >( readFramebuffer ) );
   // Flipped because GL returns the bottom row first; the capture owns the block.
   capture->setFrameData( static_cast< unsigned int >( w ), static_cast< unsigned int >( h ), 3, data, "", true,
                          true );
   return capture;
}

std::unique_ptr< NyraFrameCapture > ManagerFrameCapture::captureTexture( const Tex& tex )
{
   auto capture = std::make_unique< NyraFrameCapture >();
   if( !ManagerWindowing::windowExists() )
      return capture;
   // Prints errors left by earlier code, so those printed at the end belong to this capture.
   printOpenGLErrors( 1234, nullptr, NYRA_FILE_LINE_STR );
   GLint previousFramebuffer = 0;
   GLint previousTexture = 0;
   glGetIntegerv( GL_FRAMEBUFFER_BINDING, &previousFramebuffer );
   glGetIntegerv( GL_TEXTURE_BINDING_2D, &previousTexture );
   GLuint fbo = 0;
   // A temporary framebuffer takes the texture's level 0 as its colour attachment, so glReadPixels
   // reads the texture.
   glGenFramebuffers( 1, &fbo );
   glBindFramebuffer( GL_FRAMEBUFFER, fbo );
   glBindTexture( GL_TEXTURE_2D, tex.getGLTex() );
   glFramebufferTexture2D( GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex.getGLTex(), 0 );
   const GLenum status = glCheckFramebufferStatus( GL_FRAMEBUFFER );
   // On failure the previous bindings are restored and the capture is returned without pixels.
   if( status != GL_FRAMEBUFFER_COMPLETE )
   {
      fmt::print( "ERROR: {:s} failed to make complete framebuffer object {:d}.\n"
                  "Returning empty NyraFrameCapture of size zero - expect nullptr dereferences in your future "
                  ";)...\n",
                  NYRA_FILE_LINE_STR, status );
      glBindTexture( GL_TEXTURE_2D, static_cast< GLuint >( previousTexture ) );
      glBindFramebuffer( GL_FRAMEBUFFER, static_cast< GLuint >( previousFramebuffer ) );
      glDeleteFramebuffers( 1, &fbo );
      return capture;
   }
   GLint viewport[4] = {};
   glGetIntegerv( GL_VIEWPORT, viewport );
   const unsigned int w = tex.getWidthInPixels();
   const unsigned int h = tex.getHeightInPixels();
   // Viewport sized to the texture for the read, and restored once the bindings are back.
   glViewport( 0, 0, static_cast< GLsizei >( w ), static_cast< GLsizei >( h ) );
   char* data = takeBlock( static_cast< size_t >( w ) * h * 3 );
   {
      // Read as bytes whatever the texel type: the buffer holds 3 bytes a
      // pixel, and GL converts float or 16-bit texels.
      ScopedTightPack pack;
      glReadPixels( 0, 0, static_cast< GLsizei >( w ), static_cast< GLsizei >( h ), GL_BGR, GL_UNSIGNED_BYTE, data );
   }
   glBindTexture( GL_TEXTURE_2D, static_cast< GLuint >( previousTexture ) );
   glBindFramebuffer( GL_FRAMEBUFFER, static_cast< GLuint >( previousFramebuffer ) );
   glDeleteFramebuffers( 1, &fbo );
   printOpenGLErrors( 1234, nullptr, NYRA_FILE_LINE_STR );
   glViewport( viewport[0], viewport[1], viewport[2], viewport[3] );
   capture->setFrameData( w, h, 3, data, "", true, true );
   return capture;
}

unsigned int ManagerFrameCapture::captureFrameToBuffer( ReadBuffer from )
{
   // Even with no window an entry is pushed, without pixels, and its index returned.
   buffer.push_back( captureFrame( from ) );
   return static_cast< unsigned int >( buffer.size() - 1 );
}

unsigned int ManagerFrameCapture::captureTextureToBuffer( const Tex& tex, const std::string& fileName )
{
   buffer.push_back( captureTexture( tex ) );
   buffer.back()->setFileName( fileName );
   return static_cast< unsigned int >( buffer.size() - 1 );
}

std::tuple< bool, std::string > ManagerFrameCapture::captureFrameToFile( const std::string& fileName,
                                                                         bool removeFromBufferAfterWritingToDisk,
                                                                         unsigned int* outBufferIndex,
                                                                         ReadBuffer from )
{
   // An empty name picks the first free numbered name.
   const std::string name = fileName.empty() ? getNextCandidateFrameCaptureFileName() : fileName;
   const unsigned int index = captureFrameToBuffer( from );
   const bool ok = buffer[index]->toFile( name, false );
   if( outBufferIndex != nullptr )
      *outBufferIndex = index;
   if( removeFromBufferAfterWritingToDisk )
   {
      // The pixel block goes to the spare list for the next capture; the index then reads as the
      // largest unsigned value.
      eraseEntry( index );
      if( outBufferIndex != nullptr )
         *outBufferIndex = std::numeric_limits< unsigned int >::max();
   }
   return { ok, name };
}

bool ManagerFrameCapture::captureTextureToFile( const Tex& tex, const std::string& fileName )
{
   std::string name = fileName;
   if( name.empty() )
   {
      // Named after the local year, abbreviated month and time of day, as "./<year> <month>
      // <hh>.<mm>.<ss>.png". localtime_r is the POSIX call.
      const std::time_t now = std::time( nullptr );
      std::tm local{};
      localtime_r( &now, &local );
      char stamp[64] = {};
      std::strftime( stamp, sizeof( stamp ), "%Y %b %H.%M.%S", &local );
      name = std::string( "./" ) + stamp + ".png";
   }
   return captureTexture( tex )->toFile( name, false );
}

NyraFrameCapture* ManagerFrameCapture::getFrameFromBufferAtIndex( size_t i )
{
   return i < buffer.size() ? buffer[i].get() : nullptr;
}

bool ManagerFrameCapture::clearBufferAtIndex( size_t i )
{
   if( i >= buffer.size() )
      return false;
   eraseEntry( i );
   return true;
}

void ManagerFrameCapture::clearBuffer()
{
   // Erases from the back, so no entry shifts during the loop.
   while( !buffer.empty() )
      eraseEntry( buffer.size() - 1 );
}

unsigned int ManagerFrameCapture::writeAllBufferedFramesToFile( bool removeFromBufferAfterWritingToDisk )
{
   unsigned int written = 0;
   for( const auto& c : buffer )
   {
      // Takes a fresh numbered name each time; that name is not stored in the capture, and a
      // failed write leaves it free for the next entry.
      const bool ok = c->getFileName().empty() ? c->toFile( getNextCandidateFrameCaptureFileName(), false )
                                               : c->toFile( false );
      written += ok ? 1 : 0;
   }
   if( removeFromBufferAfterWritingToDisk )
      clearBuffer();
   return written;
}

bool ManagerFrameCapture::writeFrameAtIndexToFile( size_t i, const std::string& fileName,
                                                   bool removeFromBufferAfterWritingToDisk )
{
   if( i >= buffer.size() )
      return false;
   const bool ok = buffer[i]->toFile( fileName, false );
   if( removeFromBufferAfterWritingToDisk )
      eraseEntry( i );
   return ok;
}

std::string ManagerFrameCapture::getNextCandidateFrameCaptureFileName()
{
   // Counts up from 00000.bmp and pads to five digits, so 100000 and beyond take six. An error
   // while checking counts as absent, because exists returns false with an error code.
   for( unsigned int n = 0;; ++n )
   {
      std::string candidate = fmt::format( "{:05d}.bmp", n );
      std::error_code ec;
      if( !std::filesystem::exists( candidate, ec ) )
         return candidate;
   }
}

// ---- Panoramas ---------------------------------------------------------------------------

namespace
{

// One pixel's angle of the camera's horizontal view and the captures a full turn takes.
struct PanoramaTurn
{
   double anglePerPixelDeg = 0;
   double capturesNeeded = 0;
};

// Example: a 60° view over 1280 pixels is 0.046875° a pixel, so a full turn takes 7680 captures. A
// width of zero or less gives zero for both.
PanoramaTurn panoramaTurn( const Camera& cam )
{
   PanoramaTurn t;
   const double pixels = ManagerWindowing::getWindowWidth();
   if( pixels <= 0 )
      return t;
   t.anglePerPixelDeg = cam.getCameraHorizontalFOVDeg() / pixels;
   t.capturesNeeded = t.anglePerPixelDeg > 0 ? 360.0 / t.anglePerPixelDeg : 0;
   return t;
}

} // namespace

void ManagerFrameCapture::capturePanorama()
{
   GLView* view = ManagerGLView::getGLView();
   Camera* cam = view != nullptr ? view->getCamera() : nullptr;
   if( cam == nullptr || !ManagerWindowing::windowExists() )
   {
      fmt::print( "WARNING: {:s}: a panorama needs a window and a camera...\n", NYRA_FILE_LINE_STR );
      return;
   }
   const PanoramaTurn turn = panoramaTurn( *cam );
   std::vector< std::string > names;
   // The bound is a double: 7680.5 runs 7681 times, and the panorama is 7680 columns wide, so the
   // last capture is skipped below.
   for( unsigned int i = 0; i < turn.capturesNeeded; ++i )
   {
      fmt::print( "Capturing picture {:d} of {:}\n", i, turn.capturesNeeded );
      // Each capture goes to its own numbered file and leaves the buffer at once; a failed write
      // leaves an empty name, and the written files remain on disk.
      const auto [ok, name] = captureFrameToFile( getNextCandidateFrameCaptureFileName(), true, nullptr );
      names.push_back( ok ? name : std::string() );
      // Turns by one pixel's angle and renders again, so the next capture's middle column is the
      // neighbouring column of the panorama.
      cam->getModel()->rotateAboutGlobalAribitraryAxis( cam->getCameraAxisOfHorizontalRotationViaMouseMotion(),
                                                        static_cast< float >( turn.anglePerPixelDeg ) * DEGtoRAD );
      if( view->getGLRenderer() != nullptr && view->getWorldContainer() != nullptr )
         view->getGLRenderer()->render( *cam, *view->getWorldContainer() );
   }

   const unsigned int width = static_cast< unsigned int >( turn.capturesNeeded );
   const unsigned int height = static_cast< unsigned int >( std::max( ManagerWindowing::getWindowHeight(), 0 ) );
   // Zero-initialised, so skipped columns stay black.
   auto* panorama = new char[static_cast< size_t >( width ) * height * 3]();
   for( unsigned int k = 0; k < names.size(); ++k )
   {
      fmt::print( "Adding column {:d} of {:}\n", k, turn.capturesNeeded );
      if( k >= width )
         continue;
      NyraFrameCapture image;
      if( names[k].empty() || !image.fromFile( names[k] ) || image.getBytesPerPixel() != 3 || image.getWidth() == 0 )
      {
         fmt::print( "WARNING: {:s}: panorama column {:d} skipped: capture '{:s}' cannot be read...\n",
                     NYRA_FILE_LINE_STR, k, names[k] );
         continue;
      }
      // Takes the middle column of each capture and places it from the right edge leftward:
      // capture 0 fills the last column.
      const size_t column = image.getWidth() / 2;
      // Rows are limited to the smaller of the panorama and capture heights.
      const size_t rows = std::min( height, image.getHeight() );
      for( size_t j = 0; j < rows; ++j )
         std::copy_n( image.getPixelData() + ( j * image.getWidth() + column ) * 3, 3,
                      panorama + ( j * width + ( width - 1 - k ) ) * 3 );
   }
   NyraFrameCapture out;
   out.setFrameData( width, height, 3, panorama, "panorama.bmp", false, true );
   if( !out.toFile( false ) )
      fmt::print( "WARNING: {:s}: could not write panorama.bmp...\n", NYRA_FILE_LINE_STR );
}

// For each step, times a capture into the buffer plus a mipmap difference of that capture with
// itself, summing SDL_GetTicks milliseconds; the captures stay in the buffer.
unsigned int ManagerFrameCapture::performancePanorama()
{
   GLView* view = ManagerGLView::getGLView();
   Camera* cam = view != nullptr ? view->getCamera() : nullptr;
   if( cam == nullptr )
      return 0;
   const PanoramaTurn turn = panoramaTurn( *cam );
   uint32_t counter = 0;
   for( unsigned int i = 0; i < turn.capturesNeeded; ++i )
   {
      fmt::print( "Capturing picture {:d} of {:}\n", i, turn.capturesNeeded );
      const uint32_t before = SDL_GetTicks();
      NyraFrameCapture* c = buffer[captureFrameToBuffer()].get();
      c->calculateWeightedMipmapDifference( c, false, {} );
      counter += SDL_GetTicks() - before;
      cam->rotateAboutRelZ( static_cast< float >( turn.anglePerPixelDeg ) * DEGtoRAD );
      if( view->getGLRenderer() != nullptr && view->getWorldContainer() != nullptr )
         view->getGLRenderer()->render( *cam, *view->getWorldContainer() );
   }
   // Example: 7680 captures totalling 38,400 ms give a mean of 5, written to performance.txt and
   // returned truncated.
   const double mean = turn.capturesNeeded > 0 ? counter / turn.capturesNeeded : 0;
   if( std::FILE* f = std::fopen( "performance.txt", "w" ) )
   {
      fmt::print( f, "{:}\n", mean );
      std::fclose( f );
   }
   return static_cast< unsigned int >( mean );
}

} // namespace Nyra

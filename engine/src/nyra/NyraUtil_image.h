#pragma once
// Images in memory: the stb decoder's image (Nyra_stb_image), pixel arrays a
// module fills itself (ImageWrapper<T>) and their header (ImageWrapperInfo).
// Turning an ImageWrapper into a GL texture: NyraUtil_image_Tex_Conversions.h.
#include <compare>
#include <cstdint>
#include <memory>
#include <string>

namespace Nyra
{

class Nyra_stb_image;

// Decodes an image file through stb_image. flipVertically sets stb_image's
// flip flag of the calling thread only, so texture workers may call this
// concurrently. desired_NumChannels asks for that many channels (0: as the
// file stores them). Never returns null: when decoding fails the image's
// data is null and w, h are -1. Defined in NyraUtil_image_load_stb.cpp.
std::shared_ptr<Nyra_stb_image> load_image_from_file( const std::string& fileName, bool flipVertically,
                                                      int desired_NumChannels );

// A decoded image: w x h pixels of numComp 8-bit channels, rows tightly
// packed. Owns its pixel buffer and frees it with stb_image; held only
// through the shared pointer load_image_from_file returns, never copied.
class Nyra_stb_image
{
public:
   ~Nyra_stb_image();
   Nyra_stb_image() = delete;
   Nyra_stb_image( const Nyra_stb_image& ) = delete;
   Nyra_stb_image& operator=( const Nyra_stb_image& ) = delete;
   Nyra_stb_image( Nyra_stb_image&& ) = delete;
   Nyra_stb_image& operator=( Nyra_stb_image&& ) = delete;

   int w = -1;
   int h = -1;
   int numComp = -1;
   unsigned char* data = nullptr;

private:
   Nyra_stb_image( int wPix, int hPix, int numColorChannels, unsigned char* data );
   friend std::shared_ptr<Nyra_stb_image> load_image_from_file( const std::string&, bool, int );
};

// The header of an image without its pixels. Ordered memberwise in field order.
struct ImageWrapperInfo
{
   int32_t w = 0;
   int32_t h = 0;
   int32_t numComponents = 0;     ///< components per pixel: 1 grey or red, 3 RGB, 4 RGBA
   int32_t bytesPerComponent = 0;
   bool isInterleavedComp = true; ///< carried along; read by no conversion

   /// w * h * numComponents * bytesPerComponent, in 64 bits (0 for negative factors).
   uint64_t getSizeBytes() const;
   /// The report: " ImageWrapperInfo:", then the sizes, colons aligned.
   std::string toString() const;

   bool operator==( const ImageWrapperInfo& ) const = default;
   auto operator<=>( const ImageWrapperInfo& ) const = default;
};

// An image a module fills itself: w x h pixels of numComponents components of
// type T, rows one after the other without padding, in a shared array of
// w * h * numComponents elements. Copies share the array; the last owner frees it.
//
//    ImageWrapper_uint8t img( 640, 480, 3, std::shared_ptr< uint8_t[] >( new uint8_t[640 * 480 * 3] ), true );
//    std::optional< Tex > t = create_Texture_from_Image( img ); // NyraUtil_image_Tex_Conversions.h
template< typename T >
class ImageWrapper
{
public:
   ImageWrapper() = default;
   ImageWrapper( int32_t w, int32_t h, int32_t numComponents, std::shared_ptr< T[] > dat, bool isInterleavedComp )
      : w( w ), h( h ), numComponents( numComponents ), bytesPerComponent( static_cast< int32_t >( sizeof( T ) ) ),
        isInterleavedComp( isInterleavedComp ), dat( std::move( dat ) )
   {
   }
   ImageWrapper( const ImageWrapper& ) = default;
   ImageWrapper( ImageWrapper&& ) noexcept = default;
   ImageWrapper& operator=( const ImageWrapper& ) = default;
   ImageWrapper& operator=( ImageWrapper&& ) noexcept = default;

   /// The size of the pixel array in bytes, in 64 bits.
   uint64_t getSizeBytes() const { return getMetaInfo().getSizeBytes(); }
   /// The report of this kind of image (see the free toString overloads).
   std::string toString() const;
   ImageWrapperInfo getMetaInfo() const { return { w, h, numComponents, bytesPerComponent, isInterleavedComp }; }

   int32_t w = 0;
   int32_t h = 0;
   int32_t numComponents = 0;
   int32_t bytesPerComponent = static_cast< int32_t >( sizeof( T ) );
   bool isInterleavedComp = true;
   std::shared_ptr< T[] > dat;
};

using ImageWrapper_uint8t = ImageWrapper< uint8_t >;
using ImageWrapper_uint16t = ImageWrapper< uint16_t >;
using ImageWrapper_uint32t = ImageWrapper< uint32_t >;
using ImageWrapper_f32t = ImageWrapper< float >;

// The reports: the kind's name, then w x h, numComponents, bytesPerComp and
// sizeBytes, each label right-aligned under the first line's colon.
std::string toString( const ImageWrapper_uint8t& img );
std::string toString( const ImageWrapper_uint16t& img );
std::string toString( const ImageWrapper_uint32t& img );
std::string toString( const ImageWrapper_f32t& img );

template< typename T >
std::string ImageWrapper< T >::toString() const
{
   return Nyra::toString( *this );
}

} // namespace Nyra

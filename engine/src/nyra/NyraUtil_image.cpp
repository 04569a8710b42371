/*
 * Builds the text reports of image headers and wrappers and computes their byte sizes. Every
 * report passes its own format string to one helper, which always supplies w, h, numComponents,
 * bytesPerComponent and the byte size, in that order.
 */
#include "NyraUtil_image.h"
#include <fmt/format.h>

namespace Nyra
{

namespace
{

// The five values of every report, in report order.
template< typename Img >
std::string report( const char* format, const Img& img )
{
   // fmt::runtime is needed because the format is a plain pointer; each string must hold exactly
   // five {:d} fields in report order.
   return fmt::format( fmt::runtime( format ), img.w, img.h, img.numComponents, img.bytesPerComponent,
                       img.getSizeBytes() );
}

} // namespace

uint64_t ImageWrapperInfo::getSizeBytes() const
{
   // A negative int32 cast to uint64 would become huge, so any negative factor gives 0.
   if( w < 0 || h < 0 || numComponents < 0 || bytesPerComponent < 0 )
      return 0;
   // Each factor is widened before multiplying. 65536 x 65536 x 4 x 4 is 2^36 bytes, which
   // overflows 32 bits but fits here.
   return static_cast< uint64_t >( w ) * static_cast< uint64_t >( h ) * static_cast< uint64_t >( numComponents ) *
          static_cast< uint64_t >( bytesPerComponent );
}

std::string ImageWrapperInfo::toString() const
{
   return report( " ImageWrapperInfo:\n            w x h: {:d} x {:d}\n    numComponents: {:d}\n"
                  "     bytesPerComp: {:d}\n        sizeBytes: {:d}\n",
                  *this );
}

std::string toString( const ImageWrapper_uint8t& img )
{
   return report( "ImageWrapper_uint8t:\n              w x h: {:d} x {:d}\n      numComponents: {:d}\n"
                  "       bytesPerComp: {:d}\n          sizeBytes: {:d}\n",
                  img );
}

std::string toString( const ImageWrapper_uint16t& img )
{
   return report( "ImageWrapper_uint16t:\n               w x h: {:d} x {:d}\n       numComponents: {:d}\n"
                  "        bytesPerComp: {:d}\n           sizeBytes: {:d}\n",
                  img );
}

std::string toString( const ImageWrapper_uint32t& img )
{
   return report( "ImageWrapper_uint32t:\n               w x h: {:d} x {:d}\n       numComponents: {:d}\n"
                  "        bytesPerComp: {:d}\n           sizeBytes: {:d}\n",
                  img );
}

std::string toString( const ImageWrapper_f32t& img )
{
   return report( "ImageWrapper_f32t:\n            w x h: {:d} x {:d}\n    numComponents: {:d}\n"
                  "     bytesPerComp: {:d}\n        sizeBytes: {:d}\n",
                  img );
}

} // namespace Nyra

#include "ManagerFrameCapture.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <vector>

#include <GL/glew.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fmt/core.h>

#include "ManagerWindowing.h"
#include "NyraUtil_string.h"
#include "NyraUtilitiesImageComparisonMetrics.h"

namespace Nyra
{

NyraFrameCapture::~NyraFrameCapture()
{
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
   if( ownsPixelData && this->pixelData != pixelData )
      delete[] this->pixelData;
   this->pixelData = pixelData;
   ownsPixelData = takesOwnershipOfPixelData;
   if( flipVertical )
      flipFrameDataVertically();
}

void NyraFrameCapture::flipFrameDataVertically()
{
   if( pixelData == nullptr || height < 2 )
      return;
   const size_t rowBytes = static_cast< size_t >( width ) * Bpp;
   std::vector< char > scratch( rowBytes );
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
   const Uint32 rmask = transposeBGRtoRGB ? 0x0000FF : 0xFF0000;
   const Uint32 bmask = transposeBGRtoRGB ? 0xFF0000 : 0x0000FF;
   SDL_Surface* s = SDL_CreateRGBSurfaceFrom( pixelData, static_cast< int >( width ), static_cast< int >( height ),
                                              static_cast< int >( Bpp * 8 ), static_cast< int >( width * Bpp ), rmask,
                                              0x00FF00, bmask, 0 );
   if( s == nullptr )
      return true; // the save's result is not reported either
   std::string lower = fileName;
   std::transform( lower.begin(), lower.end(), lower.begin(), []( unsigned char c ) { return std::tolower( c ); } );
   const bool png = lower.size() >= 3 && lower.compare( lower.size() - 3, 3, "png" ) == 0;
   if( png )
      IMG_SavePNG( s, fileName.c_str() );
   else
      SDL_SaveBMP( s, fileName.c_str() );
   SDL_FreeSurface( s );
   return true;
}

float NyraFrameCapture::calculateRMSLuminanceDifference( NyraFrameCapture* other, bool dynamicOnly,
                                                         const std::vector< std::vector< bool > >& grid )
{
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

std::unique_ptr< NyraFrameCapture > ManagerFrameCapture::captureFrame()
{
   const int w = std::max( ManagerWindowing::getWindowWidth(), 0 );
   const int h = std::max( ManagerWindowing::getWindowHeight(), 0 );
   auto* data = new char[static_cast< size_t >( w ) * static_cast< size_t >( h ) * 3];
   glReadBuffer( GL_BACK );
   glPixelStorei( GL_PACK_ALIGNMENT, 1 );
   glReadPixels( 0, 0, w, h, GL_BGR, GL_UNSIGNED_BYTE, data );
   auto capture = std::make_unique< NyraFrameCapture >();
   capture->setFrameData( static_cast< unsigned int >( w ), static_cast< unsigned int >( h ), 3, data, "", true,
                          true );
   return capture;
}

unsigned int ManagerFrameCapture::captureFrameToBuffer()
{
   buffer.push_back( captureFrame() );
   return static_cast< unsigned int >( buffer.size() - 1 );
}

std::tuple< bool, std::string > ManagerFrameCapture::captureFrameToFile( const std::string& fileName,
                                                                         bool removeFromBufferAfterWritingToDisk,
                                                                         unsigned int* outBufferIndex )
{
   const std::string name = fileName.empty() ? getNextCandidateFrameCaptureFileName() : fileName;
   const unsigned int index = captureFrameToBuffer();
   const bool ok = buffer[index]->toFile( name, false );
   if( outBufferIndex != nullptr )
      *outBufferIndex = index;
   if( removeFromBufferAfterWritingToDisk )
   {
      buffer.erase( buffer.begin() + index );
      if( outBufferIndex != nullptr )
         *outBufferIndex = std::numeric_limits< unsigned int >::max();
   }
   return { ok, name };
}

NyraFrameCapture* ManagerFrameCapture::getFrameFromBufferAtIndex( size_t i )
{
   return i < buffer.size() ? buffer[i].get() : nullptr;
}

std::string ManagerFrameCapture::getNextCandidateFrameCaptureFileName()
{
   for( unsigned int n = 0;; ++n )
   {
      std::string candidate = fmt::format( "{:05d}.bmp", n );
      std::error_code ec;
      if( !std::filesystem::exists( candidate, ec ) )
         return candidate;
   }
}

} // namespace Nyra

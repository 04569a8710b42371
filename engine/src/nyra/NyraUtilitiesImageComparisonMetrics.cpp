// Sections: checks shared by the metrics; CIELAB of a pixel; 2-D transform of
// image planes; luminance, mipmap and CIELAB metrics; hue-angle metric; spatial
// filtering (kernels, spatial hue-angle metric, analysis of one frame).
#include "NyraUtilitiesImageComparisonMetrics.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <utility>

#include <fmt/core.h>

#include "Complex.h"
#include "ManagerFrameCapture.h"
#include "NyraUtil_string.h"
#include "NyraUtilities.h"
#include "Vector.h"

namespace Nyra
{

namespace
{

using Grid = NyraUtilitiesImageComparisonMetrics::Grid;
using Plane = std::vector< std::vector< Complex > >;

// ---- checks shared by the metrics ----

const Vector referenceWhite( 0.95047f, 1.0f, 1.08883f );

// Buffers present and, when the mask is read, a mask covering the image.
bool workerArgumentsValid( const char* metric, size_t width, size_t height, const unsigned char* image1,
                           const unsigned char* image2, bool dynamicOnly, const Grid& grid )
{
   // Null buffers pass only when the image has no pixels, so a 0-by-n call reaches the metric with
   // null pointers and reads nothing.
   if( ( image1 == nullptr || image2 == nullptr ) && width > 0 && height > 0 )
   {
      fmt::print( "ERROR: {:s}: {:s}: null image buffer, returning 0...\n", NYRA_FILE_LINE_STR, metric );
      return false;
   }
   if( !dynamicOnly )
      return true;
   // Longer rows and extra rows are accepted; only a shortfall in rows or in any row's length
   // fails.
   bool covers = grid.size() >= height;
   for( size_t r = 0; covers && r < height; ++r )
      covers = grid[r].size() >= width;
   if( !covers )
      fmt::print( "ERROR: {:s}: {:s}: the mask must hold {:d} rows of {:d} entries, returning 0...\n",
                  NYRA_FILE_LINE_STR, metric, height, width );
   return covers;
}

bool masked( bool dynamicOnly, const Grid& grid, size_t r, size_t c )
{
   // Short-circuits: with dynamicOnly false the grid is never indexed, so an empty grid is fine
   // then. A true entry drops the pixel.
   return dynamicOnly && grid[r][c];
}

unsigned char* bytesOf( NyraFrameCapture* f )
{
   // Callers check the capture with capturesComparable before this reinterpretation.
   return reinterpret_cast< unsigned char* >( f->getPixelData() );
}

// ---- CIELAB of a pixel ----

// Through the colour-space conversions, in their precisions.
Vector labOf( const unsigned char* p )
{
   // Byte values go in unscaled as floats; the conversions' own scaling decides the result.
   const Vector rgb( static_cast< float >( p[0] ), static_cast< float >( p[1] ), static_cast< float >( p[2] ) );
   return NyraUtilities::convertXYZtoCIELAB( NyraUtilities::convertRGBtoXYZ( rgb ), referenceWhite );
}

// The same distances, fast, a run of pixels at a time: the sRGB step per byte
// value from a table, the cube roots by Newton steps in single precision (no
// general pow), the arithmetic in plain loops over arrays that the compiler
// vectorises. Within 1e-6 relative of the conversions on every pixel that
// differs noticeably.
class FastLabDistance
{
public:
   // Pixels per batch. It bounds the stack arrays: six rows of run floats in operator() and nine
   // more in toLab.
   static constexpr size_t run = 256;

   FastLabDistance()
   {
      for( int i = 0; i < 256; ++i )
      {
         const float c = static_cast< float >( i ) / 255.0f;
         // sRGB linearisation per byte value. Byte 10 gives 0.0392, below 0.04045, so 0.0392 /
         // 12.92 ≈ 0.00304; byte 255 gives 1.
         linear[i] = c < 0.04045f ? c / 12.92f : std::pow( ( c + 0.055f ) / 1.055f, 2.4f );
      }
   }

   // dist[k] = CIELAB distance of pixel k of p1 and p2, for k < n <= run.
   void operator()( const unsigned char* p1, const unsigned char* p2, size_t n, float* dist ) const
   {
      // Entries k >= n of these arrays are left unset and never read.
      float lab1[3][run], lab2[3][run];
      toLab( p1, n, lab1 );
      toLab( p2, n, lab2 );
      for( size_t k = 0; k < n; ++k )
      {
         const float d0 = lab2[0][k] - lab1[0][k], d1 = lab2[1][k] - lab1[1][k], d2 = lab2[2][k] - lab1[2][k];
         dist[k] = std::sqrt( d0 * d0 + d1 * d1 + d2 * d2 );
      }
   }

private:
   static constexpr float threshold = 0.008856f;

   void toLab( const unsigned char* p, size_t n, float ( &lab )[3][run] ) const
   {
      float rgb[3][run];
      for( size_t k = 0; k < n; ++k )
         for( int c = 0; c < 3; ++c )
            rgb[c][k] = linear[p[3 * k + c]];
      float u[3][run];
      for( size_t k = 0; k < n; ++k )
      {
         const float r = rgb[0][k], g = rgb[1][k], b = rgb[2][k];
         // Linear RGB to XYZ, each component divided by the reference white's. For byte
         // (255,255,255) the Y row sums to 1.0, so u[1] = 1.
         u[0][k] = ( 0.412453f * r + 0.357580f * g + 0.180423f * b ) / referenceWhite.x;
         u[1][k] = ( 0.212671f * r + 0.715160f * g + 0.072169f * b ) / referenceWhite.y;
         u[2][k] = ( 0.019334f * r + 0.119193f * g + 0.950227f * b ) / referenceWhite.z;
      }
      float f[3][run];
      for( int c = 0; c < 3; ++c )
         for( size_t k = 0; k < n; ++k )
         {
            // Both branches, then a select: the loop stays free of jumps.
            const float v = u[c][k];
            const float root = cubeRoot( v ), line = 7.787f * v + 16.0f / 116.0f;
            // v is 0 for a black channel. cubeRoot is still called, but the select discards it,
            // since 0 is not above threshold.
            f[c][k] = v > threshold ? root : line;
         }
      for( size_t k = 0; k < n; ++k )
      {
         const float y = u[1][k];
         const float curve = 116.0f * f[1][k] - 16.0f, line = 903.3f * y;
         // Y = 1 gives f = 1 and L* = 116 - 16 = 100; Y below 0.008856 uses the linear 903.3 Y
         // instead.
         lab[0][k] = y > threshold ? curve : line;
         lab[1][k] = 500.0f * ( f[0][k] - f[1][k] );
         lab[2][k] = 200.0f * ( f[1][k] - f[2][k] );
      }
   }

   // v > 0: a first guess of v^(-1/3) from the float's bits (the bits divided by
   // three in float, close enough for a guess), three Newton steps without
   // division, then v * r * r.
   static float cubeRoot( float v )
   {
      std::int32_t bits;
      std::memcpy( &bits, &v, sizeof bits );
      bits = 0x54A2FA8C - static_cast< std::int32_t >( static_cast< float >( bits ) * ( 1.0f / 3.0f ) );
      float r;
      std::memcpy( &r, &bits, sizeof r );
      const float third = v * ( 1.0f / 3.0f );
      // Newton's step for r = v^(-1/3), i.e. solving r^-3 = v: r (4/3 - v r^3 / 3), which needs no
      // division.
      r = r * ( 4.0f / 3.0f - third * r * r * r );
      r = r * ( 4.0f / 3.0f - third * r * r * r );
      r = r * ( 4.0f / 3.0f - third * r * r * r );
      // v times v^(-2/3) gives v^(1/3).
      return v * r * r;
   }

   // Filled once by the constructor and indexed directly by a pixel byte, so all 256 entries are
   // needed.
   std::array< float, 256 > linear{};
};

const FastLabDistance& fastLabDistance()
{
   // A function-local static: the table is built once, on the first call, and every later call
   // shares it.
   static const FastLabDistance table;
   return table;
}

// L*, a*, b* planes of a 3-byte image.
std::array< Plane, 3 > labPlanes( size_t width, size_t height, const unsigned char* image )
{
   // Each plane holds height rows of width complex values with zero imaginary part; this uses the
   // exact labOf path, not FastLabDistance.
   std::array< Plane, 3 > planes;
   for( auto& p : planes )
      p.assign( height, std::vector< Complex >( width ) );
   for( size_t r = 0; r < height; ++r )
      for( size_t c = 0; c < width; ++c )
      {
         const Vector lab = labOf( image + ( r * width + c ) * 3 );
         planes[0][r][c] = Complex( static_cast< double >( lab.x ), 0.0 );
         planes[1][r][c] = Complex( static_cast< double >( lab.y ), 0.0 );
         planes[2][r][c] = Complex( static_cast< double >( lab.z ), 0.0 );
      }
   return planes;
}

// ---- hue-bin weighting ----

using HueHistogram = std::map< size_t, std::vector< std::pair< int, int > > >;
using CountToHue = std::multimap< size_t, size_t >;

size_t hueBin( const Vector& lab )
{
   const float hue = NyraUtilities::convertCIELABtoCIELCH( lab ).z;
   // The whole-number part of convertCIELABtoCIELCH's z, so 37.9 goes to bin 37. NaN, infinite,
   // zero or negative hues all fall into bin 0.
   return std::isfinite( hue ) && hue > 0.0f ? static_cast< size_t >( hue ) : 0;
}

// The rarest quarter of the bins 0.25, then 0.5, 1.0 and the commonest 2.25.
float rankWeight( size_t rank, size_t bins )
{
   // Integer quarters of the bin count. With 10 bins, ranks 0-1 get 0.25, 2-4 get 0.5, 5-6 get 1.0
   // and 7-9 get 2.25. With 3 bins, rank 0 already gets 0.5.
   if( rank < bins / 4 )
      return 0.25f;
   if( rank < 2 * bins / 4 )
      return 0.5f;
   if( rank < 3 * bins / 4 )
      return 1.0f;
   return 2.25f;
}

// ---- spatial filtering ----

// Contrast-sensitivity constants: single-precision values held in double.
constexpr double aa1 = 109.1413f, ba1 = -0.00038f, ca1 = 3.42436f;
constexpr double aa2 = 93.59711f, ba2 = -0.00367f, ca2 = 2.16771f, na = 202.738f;
constexpr double ab1 = 7.032845f, bb1 = -0.000004f, cb1 = 4.258205f;
constexpr double ab2 = 40.69095f, bb2 = -0.103909f, cb2 = 1.648658f;
// These are kernelB's divisors. At f = 0 both exponentials are 1, so nbAnalysis gives (7.032845 +
// 40.69095) / 47.7238 ≈ 1.0, and nbMetric gives ≈ 0.355.
constexpr double nbMetric = 134.288f, nbAnalysis = 47.7238f;

// Turns image height and viewing distance into pixels per degree of visual angle, for a fixed 43
// cm monitor of 1920 by 1080 pixels.
struct ViewingGeometry
{
   static constexpr double monitorDiagonalCm = 43.0, H = 1080.0, W = 1920.0;
   double monitorHeight, monitorWidth, Sv, D, degreesVertical, pixelsPerDegree;

   ViewingGeometry( size_t height, double distanceInScreenHeights )
   {
      // Height of a 16:9 panel from its diagonal: 43 × 1080 / sqrt(1080² + 1920²) ≈ 21.08 cm, so
      // the width is ≈ 37.48 cm.
      monitorHeight = monitorDiagonalCm * std::sqrt( H * H / ( H * H + W * W ) );
      monitorWidth = W / H * monitorHeight;
      const double h = static_cast< double >( height );
      Sv = h / 1080.0 * monitorHeight;
      D = distanceInScreenHeights * monitorHeight;
      // Height 1080 at 3 screen heights gives 2 atan(1/6) ≈ 18.92 degrees, so about 57.1 pixels
      // per degree. Sv / (2D) is h / 1080 / (2 × distance), so the monitor size cancels.
      degreesVertical = 2.0 * std::atan( Sv / ( 2.0 * D ) ) * 180.0 / PI;
      pixelsPerDegree = h / degreesVertical;
   }

   // Cycles per degree of coefficient (i, j); indices are not folded at half the size.
   double cyclesPerDegree( size_t i, size_t j, size_t width, size_t height ) const
   {
      // For example, (0, 960) in a 1920-wide image gives 0.5 cycles per pixel, times 57.1 ≈ 28.5
      // cycles per degree.
      const float cph = static_cast< float >( i ) * ( 1.0f / static_cast< float >( height ) );
      const float cpw = static_cast< float >( j ) * ( 1.0f / static_cast< float >( width ) );
      return static_cast< double >( std::sqrt( cph * cph + cpw * cpw ) ) * pixelsPerDegree;
   }
};

double kernelA( double f )
{
   // At f = 0 pow gives 0 and both exponentials give 1, so the value is (109.1413 + 93.59711) /
   // 202.738 ≈ 1.0. It falls as f grows, because the b constants are negative.
   return ( aa1 * std::exp( ba1 * std::pow( f, ca1 ) ) + aa2 * std::exp( ba2 * std::pow( f, ca2 ) ) ) / na;
}

double kernelB( double f, double nb )
{
   return ( ab1 * std::exp( bb1 * std::pow( f, cb1 ) ) + ab2 * std::exp( bb2 * std::pow( f, cb2 ) ) ) / nb;
}

double kernelL( double f )
{
   // Below 1.225 this is 1 + 0.2 f / 1.225, rising from 1.0 at f = 0 to 1.2. Above, it is 1.341
   // f^0.78 e^(-0.22 f), e.g. f = 2 gives 1.341 × 1.717 × 0.644 ≈ 1.48.
   return f < 1.225 ? 1.0 + 0.2 * ( 1.0 - ( 1.225 - f ) / 1.225 ) : 1.341 * std::pow( f, 0.78 ) * std::exp( -0.22 * f );
}

// A kernel value k turns a coefficient by -2 pi k (its magnitude is kept).
void applyKernel( Complex& v, double k )
{
   v = v * Complex( k );
}

// The L* rule of the metric: one turn below 1.225 cycles per degree, three above.
void applyMetricKernelL( Complex& v, double f )
{
   // The low-band value here is 1.2 f / 1.225, which is 0 at f = 0 and 1.2 just below 1.225,
   // unlike kernelL's 1.0 to 1.2.
   if( f < 1.225 )
      applyKernel( v, 1.2 * ( 1.0 - ( 1.225 - f ) / 1.225 ) );
   else
   {
      // The product of these three factors equals kernelL's upper branch.
      applyKernel( v, std::pow( f, 0.78 ) );
      applyKernel( v, std::exp( -0.22 * f ) );
      applyKernel( v, 1.341 );
   }
}

unsigned char clampToByte( double v )
{
   // Clamps, then truncates toward zero: 254.9 gives 254, -3 gives 0, 300 gives 255.
   return static_cast< unsigned char >( std::clamp( v, 0.0, 255.0 ) );
}

} // namespace

// ---- checks shared by the metrics ----

bool ImageMetricsDetail::capturesComparable( NyraFrameCapture* a, NyraFrameCapture* b )
{
   // The checks run in this order and only the first failure prints; every capture wrapper returns
   // 0 on false.
   if( a == nullptr || b == nullptr )
   {
      fmt::print( "ERROR: User passed in a NULL NyraFrameCapture for at least one of the two in passed images, "
                  "returning 0...\n" );
      return false;
   }
   if( a->getHeight() != b->getHeight() || a->getWidth() != b->getWidth() ||
       a->getBytesPerPixel() != b->getBytesPerPixel() )
   {
      fmt::print( "ERROR: NyraFrameCapture* a differs in size or bytes per pixel from NyraFrameCapture* b, "
                  "returning 0...\n" );
      return false;
   }
   if( a->getBytesPerPixel() != 3 )
   {
      fmt::print( "ERROR: {:s}: the image metrics read 3 bytes a pixel, the captures hold {:d}, returning 0...\n",
                  NYRA_FILE_LINE_STR, a->getBytesPerPixel() );
      return false;
   }
   // Pixel pointers are required only when the capture reports bytes, so an empty capture passes
   // with null data. Sizes already match, so a's size stands for b's.
   if( a->getSizeInBytes() > 0 && ( a->getPixelData() == nullptr || b->getPixelData() == nullptr ) )
   {
      fmt::print( "ERROR: {:s}: a NyraFrameCapture holds no pixel data, returning 0...\n", NYRA_FILE_LINE_STR );
      return false;
   }
   return true;
}

// ---- luminance, mipmap and CIELAB metrics ----

float NyraUtilitiesImageComparisonMetrics::calculateRMSLuminanceDifferenceBetweenTwoRGBImages(
   size_t width, size_t height, unsigned char* image1, unsigned char* image2, bool dynamicOnly, const Grid& grid )
{
   if( !workerArgumentsValid( "calculateRMSLuminanceDifferenceBetweenTwoRGBImages", width, height, image1, image2,
                              dynamicOnly, grid ) )
      return 0.0f;
   double sum = 0.0;
   int counted = 0;
   for( size_t r = 0; r < height; ++r )
      for( size_t c = 0; c < width; ++c )
      {
         if( masked( dynamicOnly, grid, r, c ) )
            continue;
         const unsigned char* p1 = image1 + ( r * width + c ) * 3;
         const unsigned char* p2 = image2 + ( r * width + c ) * 3;
         const double l1 = NyraUtilities::convertRGBtoLuminance( p1[0], p1[1], p1[2] );
         const double l2 = NyraUtilities::convertRGBtoLuminance( p2[0], p2[1], p2[2] );
         sum += std::fabs( l1 - l2 );
         ++counted;
      }
   // The mean absolute luminance difference over the pixels not masked out, each pixel counted
   // once.
   return static_cast< float >( sum / counted );
}

float NyraUtilitiesImageComparisonMetrics::calculateRMSLuminanceDifferenceBetweenTwoRGBImages(
   NyraFrameCapture* a, NyraFrameCapture* b, bool dynamicOnly, const Grid& grid )
{
   // Every capture overload below follows this pattern: validate both captures, then call the
   // buffer overload with a's width and height.
   if( !ImageMetricsDetail::capturesComparable( a, b ) )
      return 0.0f;
   return calculateRMSLuminanceDifferenceBetweenTwoRGBImages( a->getWidth(), a->getHeight(), bytesOf( a ), bytesOf( b ),
                                                              dynamicOnly, grid );
}

float ImageMetricsDetail::weightedMipmapDifference( size_t width, size_t height, unsigned char* image1,
                                                    unsigned char* image2, int levels, bool doubleLuminance )
{
   // A zero size returns before any GL call, so no texture is created.
   if( width == 0 || height == 0 )
      return 0.0f;
   if( image1 == nullptr || image2 == nullptr )
   {
      fmt::print( "ERROR: {:s}: calculateWeightedMipmapDifferenceBetweenTwoRGBImages: null image buffer, "
                  "returning 0...\n",
                  NYRA_FILE_LINE_STR );
      return 0.0f;
   }
   // The fixed-function calls only where the context has that pipeline.
   GLint profileMask = 0;
   // GL_CONTEXT_PROFILE_MASK exists only from 3.2. On older contexts the mask stays 0 and the
   // context is treated as not core.
   if( GLEW_VERSION_3_2 )
      glGetIntegerv( GL_CONTEXT_PROFILE_MASK, &profileMask );
   const bool core = ( profileMask & GL_CONTEXT_CORE_PROFILE_BIT ) != 0;
   // The extension's entry point where the context offers it, else the core one.
   auto generateMipmap = []() {
      // Either entry point may be null. If both are, no smaller levels exist, and the loop below
      // stops at level 1.
      if( GLEW_EXT_framebuffer_object && glGenerateMipmapEXT != nullptr )
         glGenerateMipmapEXT( GL_TEXTURE_2D );
      else if( glGenerateMipmap != nullptr )
         glGenerateMipmap( GL_TEXTURE_2D );
   };

   // Rows of 3-byte pixels are not 4-byte aligned in general.
   GLint oldPack = 4, oldUnpack = 4;
   // Both alignments are restored at the end. The upload and read-back rely on 1-byte alignment to
   // match tightly packed rows.
   glGetIntegerv( GL_PACK_ALIGNMENT, &oldPack );
   glGetIntegerv( GL_UNPACK_ALIGNMENT, &oldUnpack );
   glPixelStorei( GL_PACK_ALIGNMENT, 1 );
   glPixelStorei( GL_UNPACK_ALIGNMENT, 1 );

   if( !core )
      glEnable( GL_TEXTURE_2D );
   GLuint tex[2] = { 0, 0 };
   // Both textures are unbound and deleted before returning.
   glGenTextures( 2, tex );
   unsigned char* images[2] = { image1, image2 };
   for( int t = 0; t < 2; ++t )
   {
      glBindTexture( GL_TEXTURE_2D, tex[t] );
      if( !core )
         glTexEnvf( GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE );
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT );
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT );
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR );
      glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR );
      // Uploads the tightly packed pixels as level 0; generateMipmap then builds the smaller
      // levels from it.
      glTexImage2D( GL_TEXTURE_2D, 0, GL_RGB, static_cast< GLsizei >( width ), static_cast< GLsizei >( height ), 0,
                    GL_RGB, GL_UNSIGNED_BYTE, images[t] );
      generateMipmap();
   }

   // Sized for level 0, so every smaller level fits; the loop refuses any level that would not.
   std::vector< unsigned char > work1( width * height * 3 ), work2( width * height * 3 );
   auto luminance = [doubleLuminance]( const unsigned char* p ) {
      // doubleLuminance selects the unqualified convertRGBtoLuminance visible from this scope
      // instead of NyraUtilities'.
      return doubleLuminance ? convertRGBtoLuminance( p[0], p[1], p[2] )
                             : NyraUtilities::convertRGBtoLuminance( p[0], p[1], p[2] );
   };
   double geom = 0.0;
   for( int i = 0; i < levels; ++i )
   {
      GLint w = 0, h = 0;
      // Queried on whichever texture is bound, which is tex[1] here. Both textures hold same-sized
      // levels, so either answers.
      glGetTexLevelParameteriv( GL_TEXTURE_2D, i, GL_TEXTURE_WIDTH, &w );
      glGetTexLevelParameteriv( GL_TEXTURE_2D, i, GL_TEXTURE_HEIGHT, &h );
      const size_t levelBytes = static_cast< size_t >( w ) * static_cast< size_t >( h ) * 3;
      if( w <= 0 || h <= 0 || levelBytes > work1.size() )
         break; // no such level
      glBindTexture( GL_TEXTURE_2D, tex[0] );
      glGetTexImage( GL_TEXTURE_2D, i, GL_RGB, GL_UNSIGNED_BYTE, work1.data() );
      glBindTexture( GL_TEXTURE_2D, tex[1] );
      glGetTexImage( GL_TEXTURE_2D, i, GL_RGB, GL_UNSIGNED_BYTE, work2.data() );
      double total = 0.0;
      for( size_t k = 0; k < levelBytes; k += 3 )
         total += std::fabs( luminance( &work1[k] ) - luminance( &work2[k] ) );
      // A per-level mean, so a small level counts as much per pixel as a large one before
      // weighting.
      total /= static_cast< double >( w ) * static_cast< double >( h );
      // Level i weighs 0.5^(i+1), i.e. 0.5, 0.25, 0.125 and so on; with 11 levels the weights sum
      // to 1 - 0.5^11.
      geom += std::pow( 0.5, i + 1 ) * total;
   }
   glBindTexture( GL_TEXTURE_2D, 0 );
   glDeleteTextures( 2, tex );
   glPixelStorei( GL_PACK_ALIGNMENT, oldPack );
   glPixelStorei( GL_UNPACK_ALIGNMENT, oldUnpack );
   return static_cast< float >( geom );
}

float NyraUtilitiesImageComparisonMetrics::calculateWeightedMipmapDifferenceBetweenTwoRGBImages(
   size_t width, size_t height, unsigned char* image1, unsigned char* image2, bool, const Grid& )
{
   // The mask arguments are not read; the whole image is compared.
   if( width == 0 || height == 0 )
      return 0.0f;
   const double lg = std::log10( static_cast< double >( static_cast< float >( std::max( width, height ) ) ) );
   // The level count is floor(log2(largest side)) + 1. For 1920, log10 ≈ 3.283 and / 0.30103 ≈
   // 10.9, giving 11 levels, from 1920 down to 1.
   const int levels = static_cast< int >( std::floor( lg / 0.3010299956639812 ) ) + 1;
   return ImageMetricsDetail::weightedMipmapDifference( width, height, image1, image2, levels, false );
}

float NyraUtilitiesImageComparisonMetrics::calculateWeightedMipmapDifferenceBetweenTwoRGBImages(
   NyraFrameCapture* a, NyraFrameCapture* b, bool dynamicOnly, const Grid& grid )
{
   if( !ImageMetricsDetail::capturesComparable( a, b ) )
      return 0.0f;
   return calculateWeightedMipmapDifferenceBetweenTwoRGBImages( a->getWidth(), a->getHeight(), bytesOf( a ),
                                                                bytesOf( b ), dynamicOnly, grid );
}

float NyraUtilitiesImageComparisonMetrics::calculateCIELABEuclideanDeltaDifferenceBetweenTwoRGBImages(
   size_t width, size_t height, unsigned char* image1, unsigned char* image2, bool dynamicOnly, const Grid& grid )
{
   if( !workerArgumentsValid( "calculateCIELABEuclideanDeltaDifferenceBetweenTwoRGBImages", width, height, image1,
                              image2, dynamicOnly, grid ) )
      return 0.0f;
   // Uses the batched fast conversion instead of labOf. Distances are computed for every pixel of
   // a run, even when the mask later skips some.
   const FastLabDistance& labDistance = fastLabDistance();
   float dist[FastLabDistance::run];
   double sum = 0.0;
   int counted = 0;
   for( size_t r = 0; r < height; ++r )
      for( size_t c0 = 0; c0 < width; c0 += FastLabDistance::run )
      {
         // A 600-pixel row goes in runs of 256, 256 and 88. Runs never cross a row end, so at
         // always points at column c0 of row r.
         const size_t n = std::min( FastLabDistance::run, width - c0 );
         const size_t at = ( r * width + c0 ) * 3;
         labDistance( image1 + at, image2 + at, n, dist );
         for( size_t k = 0; k < n; ++k )
         {
            if( masked( dynamicOnly, grid, r, c0 + k ) )
               continue;
            sum += dist[k];
            ++counted;
         }
      }
   // The mean CIELAB distance over the unmasked pixels.
   return static_cast< float >( sum / counted );
}

float NyraUtilitiesImageComparisonMetrics::calculateCIELABEuclideanDeltaDifferenceBetweenTwoRGBImages(
   NyraFrameCapture* a, NyraFrameCapture* b, bool dynamicOnly, const Grid& grid )
{
   if( !ImageMetricsDetail::capturesComparable( a, b ) )
      return 0.0f;
   return calculateCIELABEuclideanDeltaDifferenceBetweenTwoRGBImages( a->getWidth(), a->getHeight(), bytesOf( a ),
                                                                      bytesOf( b ), dynamicOnly, grid );
}

// ---- hue-angle metric ----

float NyraUtilitiesImageComparisonMetrics::calculateHueAngleDifferenceBetweenTwoRGBImages(
   size_t width, size_t height, unsigned char* image1, unsigned char* image2, bool dynamicOnly, const Grid& grid,
   std::string analysis )
{
   if( !workerArgumentsValid( "calculateHueAngleDifferenceBetweenTwoRGBImages", width, height, image1, image2,
                              dynamicOnly, grid ) )
      return 0.0f;
   // The file is truncated on each call; if it cannot open, the stream drops the writes below.
   std::ofstream log( analysis, std::ios::out | std::ios::trunc );
   HueHistogram hueAngleHistogram;
   for( size_t r = 0; r < height; ++r )
      for( size_t c = 0; c < width; ++c )
      {
         if( masked( dynamicOnly, grid, r, c ) )
            continue;
         const unsigned char* p = image1 + ( r * width + c ) * 3;
         const Vector rgb1( static_cast< float >( p[0] ), static_cast< float >( p[1] ), static_cast< float >( p[2] ) );
         const Vector lab1 = labOf( p );
         const Vector lch1 = NyraUtilities::convertCIELABtoCIELCH( lab1 );
         log << r << " " << c << " " << rgb1.toString( 5 ) << " " << lab1.toString( 5 ) << " " << lch1.toString( 5 )
             << "\n";
         // Bins store pixel positions, not colours; the second pass recomputes CIELAB for both
         // images from them.
         hueAngleHistogram[hueBin( lab1 )].emplace_back( static_cast< int >( r ), static_cast< int >( c ) );
      }

   log << "Hue angle histogram: \n";
   // Keyed by pixel count, so iteration runs from the rarest bin up. Equal counts keep ascending
   // bin order, since equal keys go after existing ones and bins arrive in ascending order.
   CountToHue numEntriesToHueAngle;
   for( const auto& [bin, pixels] : hueAngleHistogram )
   {
      log << bin << " " << pixels.size() << "\n";
      numEntriesToHueAngle.emplace( pixels.size(), bin );
   }

   const size_t bins = hueAngleHistogram.size();
   size_t rank = 0;
   int counted = 0;
   float sum = 0.0f;
   for( const auto& [count, bin] : numEntriesToHueAngle )
   {
      // Rank is the position in that order, so the weight grows with how common the pixel's image1
      // hue is; only image1 decides the bins.
      const float weight = rankWeight( rank, bins );
      log << rank << " " << count << " " << count << "\n";
      for( const auto& [r, c] : hueAngleHistogram[bin] )
      {
         const size_t at = ( static_cast< size_t >( r ) * width + static_cast< size_t >( c ) ) * 3;
         const Vector lab1 = labOf( image1 + at );
         const Vector lab2 = labOf( image2 + at );
         const float d = lab1.distanceFrom( lab2 );
         // Each distance is weighted, then divided by 4. The result is this sum divided by the
         // number of pixels compared.
         sum += d * weight / 4.0f;
         log << "Match: " << r << " " << c << " " << lab1.toString( 5 ) << " | " << lab2.toString( 5 ) << " " << d
             << " * " << weight << "\n";
         ++counted;
      }
      ++rank;
   }
   return sum / static_cast< float >( counted );
}

float NyraUtilitiesImageComparisonMetrics::calculateHueAngleDifferenceBetweenTwoRGBImages(
   NyraFrameCapture* a, NyraFrameCapture* b, bool dynamicOnly, const Grid& grid, std::string analysis )
{
   if( !ImageMetricsDetail::capturesComparable( a, b ) )
      return 0.0f;
   return calculateHueAngleDifferenceBetweenTwoRGBImages( a->getWidth(), a->getHeight(), bytesOf( a ), bytesOf( b ),
                                                          dynamicOnly, grid, analysis );
}

// ---- spatial filtering ----

float NyraUtilitiesImageComparisonMetrics::calculateSpatialHueAngleDifferenceBetweenTwoRGBImages(
   size_t width, size_t height, unsigned char* image1, unsigned char* image2, bool dynamicOnly, const Grid& grid )
{
   if( !workerArgumentsValid( "calculateSpatialHueAngleDifferenceBetweenTwoRGBImages", width, height, image1, image2,
                              dynamicOnly, grid ) )
      return 0.0f;
   // After validation, a zero-sized image returns NaN instead of 0.
   if( width == 0 || height == 0 )
      return std::nanf( "" ); // no pixel counts
   // Three complex planes per image; fft and ifft transform each plane in place.
   auto planes1 = labPlanes( width, height, image1 );
   auto planes2 = labPlanes( width, height, image2 );
   // Iterates over pointers, so the plane arrays are changed in place, not copied.
   for( auto* planes : { &planes1, &planes2 } )
      for( auto& p : *planes )
         NyraUtilities::fft( p );

   const ViewingGeometry view( height, 3.0 );
   for( size_t i = 0; i < height; ++i )
      for( size_t j = 0; j < width; ++j )
      {
         // One frequency and one set of kernel values per coefficient, applied alike to both
         // images at a fixed distance of three screen heights.
         const double f = view.cyclesPerDegree( i, j, width, height );
         const double kA = kernelA( f ), kB = kernelB( f, nbMetric );
         for( auto* planes : { &planes1, &planes2 } )
         {
            applyMetricKernelL( ( *planes )[0][i][j], f );
            // The a* and b* planes get the A and B kernels; B uses the nbMetric divisor here.
            applyKernel( ( *planes )[1][i][j], kA );
            applyKernel( ( *planes )[2][i][j], kB );
         }
      }
   for( auto* planes : { &planes1, &planes2 } )
      for( auto& p : *planes )
         NyraUtilities::ifft( p );

   auto filtered = []( const std::array< Plane, 3 >& p, size_t r, size_t c ) {
      // Only the real part is read after the inverse transform.
      return VectorD( p[0][r][c].real, p[1][r][c].real, p[2][r][c].real );
   };
   HueHistogram hueAngleHistogram;
   for( size_t r = 0; r < height; ++r )
      for( size_t c = 0; c < width; ++c )
      {
         if( masked( dynamicOnly, grid, r, c ) )
            continue;
         const VectorD lab = filtered( planes1, r, c );
         // Narrowed to float, since hueBin takes a Vector; only image1's filtered colour picks the
         // bin.
         const Vector labF( static_cast< float >( lab.x ), static_cast< float >( lab.y ), static_cast< float >( lab.z ) );
         hueAngleHistogram[hueBin( labF )].emplace_back( static_cast< int >( r ), static_cast< int >( c ) );
      }
   CountToHue numEntriesToHueAngle;
   for( const auto& [bin, pixels] : hueAngleHistogram )
      numEntriesToHueAngle.emplace( pixels.size(), bin );

   const size_t bins = hueAngleHistogram.size();
   size_t rank = 0;
   int counted = 0;
   double sum = 0.0;
   for( const auto& [count, bin] : numEntriesToHueAngle )
   {
      const double weight = rankWeight( rank, bins );
      for( const auto& [r, c] : hueAngleHistogram[bin] )
      {
         // Distance between the two filtered colours, in double, weighted as in the unfiltered hue
         // metric.
         const double d = filtered( planes1, r, c ).distanceFrom( filtered( planes2, r, c ) );
         sum += d * weight / 4.0;
         ++counted;
      }
      ++rank;
   }
   return static_cast< float >( sum / counted );
}

float NyraUtilitiesImageComparisonMetrics::calculateSpatialHueAngleDifferenceBetweenTwoRGBImages(
   NyraFrameCapture* a, NyraFrameCapture* b, bool dynamicOnly, const Grid& grid )
{
   if( !ImageMetricsDetail::capturesComparable( a, b ) )
      return 0.0f;
   return calculateSpatialHueAngleDifferenceBetweenTwoRGBImages( a->getWidth(), a->getHeight(), bytesOf( a ),
                                                                 bytesOf( b ), dynamicOnly, grid );
}

void NyraUtilitiesImageComparisonMetrics::processImageSpatialFilter( NyraFrameCapture* input, int id,
                                                                    double distanceMultiplier )
{
   // On failure it prints and writes no file.
   if( input == nullptr || input->getPixelData() == nullptr || input->getWidth() == 0 || input->getHeight() == 0 ||
       input->getBytesPerPixel() != 3 )
   {
      fmt::print( "ERROR: {:s}: processImageSpatialFilter needs a frame of 3 bytes a pixel with pixel data, "
                  "nothing written...\n",
                  NYRA_FILE_LINE_STR );
      return;
   }
   const size_t width = input->getWidth(), height = input->getHeight();
   auto planes = labPlanes( width, height, bytesOf( input ) );
   for( auto& p : planes )
      NyraUtilities::fft( p );
   Plane &la = planes[0], &aa = planes[1], &ba = planes[2];
   // The viewing distance here is the caller's multiple of screen height, not the metric's fixed
   // 3.
   const ViewingGeometry view( height, distanceMultiplier );
   const std::string idText = std::to_string( id );

   {
      // Scoped so the file closes before the next one opens. Each row logs a coefficient before
      // the kernels change it, then the three kernel values.
      std::ofstream csv( "analysis" + idText + ".csv", std::ios::out | std::ios::trunc );
      csv << "Monitor Diagonal,H,W,height,width,Sv,D,degrees vertical,pixels per degree\n";
      csv << ViewingGeometry::monitorDiagonalCm << "," << ViewingGeometry::H << "," << ViewingGeometry::W << ","
          << view.monitorHeight << "," << view.monitorWidth << "," << view.Sv << "," << view.D << ","
          << view.degreesVertical << "," << view.pixelsPerDegree << "\n";
      csv << "Index i,Index j,cyclesPerDegree,L,A,B,kernal0,kernal1,kernal2\n";
      for( size_t i = 0; i < height; ++i )
         for( size_t j = 0; j < width; ++j )
         {
            const double f = view.cyclesPerDegree( i, j, width, height );
            csv << i << "," << j << "," << f << "," << la[i][j].toString() << "," << aa[i][j].toString() << ","
                << ba[i][j].toString();
            // The analysis uses kernelL instead of the metric's L* rule, and the nbAnalysis
            // divisor for b*.
            const double k0 = kernelL( f ), k1 = kernelA( f ), k2 = kernelB( f, nbAnalysis );
            applyKernel( la[i][j], k0 );
            applyKernel( aa[i][j], k1 );
            applyKernel( ba[i][j], k2 );
            csv << "," << k0 << "," << k1 << "," << k2 << "\n";
         }
   }

   // One buffer for every image, owned here; the captures only borrow it.
   std::vector< char > buffer( width * height * 3 );
   // Writes a pixel as B, G, R; every image written below is assembled through this.
   auto store = [&]( size_t i, size_t j, unsigned char r, unsigned char g, unsigned char b ) {
      char* p = buffer.data() + ( i * width + j ) * 3;
      p[0] = static_cast< char >( b );
      p[1] = static_cast< char >( g );
      p[2] = static_cast< char >( r );
   };
   {
      std::ofstream spectrum( "fft" + idText + ".txt", std::ios::out | std::ios::trunc );
      // Magnitudes are divided by the pixel count, then scaled by 5 before truncation to bytes.
      const float count = static_cast< float >( width * height );
      for( size_t i = 0; i < height; ++i )
         for( size_t j = 0; j < width; ++j )
         {
            Vector v( static_cast< float >( la[i][j].magnitude() ), static_cast< float >( aa[i][j].magnitude() ),
                      static_cast< float >( ba[i][j].magnitude() ) );
            v = v / count;
            spectrum << i << " " << j << " " << la[i][j].toString() << " " << aa[i][j].toString() << " "
                     << ba[i][j].toString() << " " << v.toString( 5 ) << " " << v.toString( 5 );
            const Vector s = v * 5.0f;
            const unsigned char r = clampToByte( s.x ), g = clampToByte( s.y ), b = clampToByte( s.z );
            spectrum << " " << int( r ) << " " << int( g ) << " " << int( b ) << "\n";
            store( i, j, r, g, b );
         }
   }
   // The spectrum picture comes from the frequency-domain planes, before the inverse transform
   // below.
   NyraFrameCapture spectrumImage;
   spectrumImage.setFrameData( static_cast< unsigned >( width ), static_cast< unsigned >( height ), 3, buffer.data(),
                               "", true, false );
   spectrumImage.toFile( "fft" + idText + ".bmp", false );

   // From here the planes hold the filtered image in CIELAB again.
   for( auto& p : planes )
      NyraUtilities::ifft( p );

   NyraFrameCapture image;
   image.setFrameData( static_cast< unsigned >( width ), static_cast< unsigned >( height ), 3, buffer.data(), "", false,
                       false );
   // Each pass takes one part of every coefficient: the real part, the imaginary part or the
   // magnitude.
   struct Pass
   {
      const char* prefix;
      double ( *part )( Complex& );
   };
   const Pass passes[] = { { "real", []( Complex& v ) { return v.real; } },
                           { "img", []( Complex& v ) { return v.img; } },
                           { "mag", []( Complex& v ) { return v.magnitude(); } } };
   for( const Pass& pass : passes )
   {
      std::ofstream text( pass.prefix + idText + ".txt", std::ios::out | std::ios::trunc );
      for( size_t i = 0; i < height; ++i )
         for( size_t j = 0; j < width; ++j )
         {
            const Vector lab( static_cast< float >( pass.part( la[i][j] ) ), static_cast< float >( pass.part( aa[i][j] ) ),
                              static_cast< float >( pass.part( ba[i][j] ) ) );
            text << i << " " << j << " " << lab.toString( 5 ) << " ";
            // Converted back through XYZ to RGB with the same reference white, then clamped to
            // 0..255.
            Vector rgb = NyraUtilities::convertXYZtoRGB( NyraUtilities::convertCIELABtoXYZ( lab, referenceWhite ) );
            rgb = Vector( std::clamp( rgb.x, 0.0f, 255.0f ), std::clamp( rgb.y, 0.0f, 255.0f ),
                          std::clamp( rgb.z, 0.0f, 255.0f ) );
            const unsigned char r = clampToByte( rgb.x ), g = clampToByte( rgb.y ), b = clampToByte( rgb.z );
            text << rgb.toString( 5 ) << " " << int( r ) << " " << int( g ) << " " << int( b ) << "\n";
            store( i, j, r, g, b );
         }
      // Each pass writes the same capture; the file differs because store refilled buffer first.
      image.toFile( pass.prefix + idText + ".bmp", false );
   }

   // The real parts of L*, a* and b* are clamped to bytes directly, without colour conversion, so
   // negative a* or b* become 0. pick maps the three bytes to an RGB triple.
   auto realImage = [&]( const std::string& prefix, auto pick ) {
      for( size_t i = 0; i < height; ++i )
         for( size_t j = 0; j < width; ++j )
         {
            const unsigned char l = clampToByte( la[i][j].real ), a = clampToByte( aa[i][j].real ),
                                b = clampToByte( ba[i][j].real );
            const auto [r, g, bl] = pick( l, a, b );
            store( i, j, r, g, bl );
         }
      image.toFile( prefix + idText + ".bmp", false );
   };
   using Rgb = std::array< unsigned char, 3 >;
   // Four files: the three channels as R, G and B, then each channel alone as grey.
   realImage( "LAB", []( unsigned char l, unsigned char a, unsigned char b ) { return Rgb{ l, a, b }; } );
   realImage( "L", []( unsigned char l, unsigned char, unsigned char ) { return Rgb{ l, l, l }; } );
   realImage( "A", []( unsigned char, unsigned char a, unsigned char ) { return Rgb{ a, a, a }; } );
   realImage( "B", []( unsigned char, unsigned char, unsigned char b ) { return Rgb{ b, b, b }; } );
}

} // namespace Nyra

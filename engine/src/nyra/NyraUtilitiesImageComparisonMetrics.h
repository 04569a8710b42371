#pragma once
// Perceptual differences between two RGB images of one size: mean luminance,
// mipmap-weighted luminance (on the GPU), mean CIELAB distance, hue-angle
// weighted CIELAB distance, its spatially filtered form, and the spatial-filter
// analysis of one frame.
#include <cstddef>
#include <string>
#include <vector>

namespace Nyra
{

class NyraFrameCapture;

/// Static image metrics; every result is a float, 0 for identical images.
///
/// Buffers (the workers): `height` rows, row 0 first, of `width` pixels of 3
/// bytes read as red, green, blue. Frame captures hold blue, green, red: the
/// capture overloads hand their bytes over as they are, so a metric of two
/// captures weighs the channels as if red and blue were swapped. Both are kept,
/// as callers compare numbers made either way.
///
/// Mask: read only when `dynamicOnly` is true; grid[row][column] true leaves the
/// pixel out. It must then hold `height` rows of at least `width` entries.
///
/// Faults print an "ERROR: " line and give 0: a null capture, captures of
/// different size or bytes per pixel, a capture without pixels or not of 3
/// bytes a pixel, null buffers, a mask too small. When no pixel counts (all
/// masked, or no pixels) the mean metrics give NaN.
class NyraUtilitiesImageComparisonMetrics
{
public:
   using Grid = std::vector< std::vector< bool > >;

   /// Mean of |L1 - L2| over the counted pixels, L = 0.3 R + 0.59 G + 0.11 B (0..255).
   static float calculateRMSLuminanceDifferenceBetweenTwoRGBImages( size_t width, size_t height,
                                                                    unsigned char* image1, unsigned char* image2,
                                                                    bool dynamicOnly, const Grid& grid );
   static float calculateRMSLuminanceDifferenceBetweenTwoRGBImages( NyraFrameCapture* a, NyraFrameCapture* b,
                                                                    bool dynamicOnly, const Grid& grid );

   /// Sum over the mipmap levels i of 0.5^(i+1) x the mean |L1 - L2| of level i,
   /// computed by GL on the current context (main thread only). Ignores the mask.
   /// Leaves GL_TEXTURE_2D enabled on contexts with the fixed-function pipeline.
   static float calculateWeightedMipmapDifferenceBetweenTwoRGBImages( size_t width, size_t height,
                                                                      unsigned char* image1, unsigned char* image2,
                                                                      bool dynamicOnly, const Grid& grid );
   static float calculateWeightedMipmapDifferenceBetweenTwoRGBImages( NyraFrameCapture* a, NyraFrameCapture* b,
                                                                      bool dynamicOnly, const Grid& grid );

   /// Mean CIE 1976 colour difference (sRGB, D65 white 0.95047, 1.0, 1.08883).
   static float calculateCIELABEuclideanDeltaDifferenceBetweenTwoRGBImages( size_t width, size_t height,
                                                                            unsigned char* image1,
                                                                            unsigned char* image2, bool dynamicOnly,
                                                                            const Grid& grid );
   static float calculateCIELABEuclideanDeltaDifferenceBetweenTwoRGBImages( NyraFrameCapture* a,
                                                                            NyraFrameCapture* b, bool dynamicOnly,
                                                                            const Grid& grid );

   /// CIELAB distances weighted by how common the pixel's hue (of image 1, whole
   /// degrees) is: the rarest quarter of hue bins 0.25 / 4 up to the commonest
   /// 2.25 / 4; the sum over the counted pixels. Writes a per-pixel log to the
   /// path `analysis` (nothing when it cannot be opened).
   static float calculateHueAngleDifferenceBetweenTwoRGBImages( size_t width, size_t height,
                                                                unsigned char* image1, unsigned char* image2,
                                                                bool dynamicOnly, const Grid& grid,
                                                                std::string analysis );
   static float calculateHueAngleDifferenceBetweenTwoRGBImages( NyraFrameCapture* a, NyraFrameCapture* b,
                                                                bool dynamicOnly, const Grid& grid,
                                                                std::string analysis );

   /// The hue-angle weighting on CIELAB planes turned in the frequency domain by
   /// contrast-sensitivity functions (a 43 cm 1920 x 1080 monitor seen from three
   /// screen heights). Writes nothing.
   static float calculateSpatialHueAngleDifferenceBetweenTwoRGBImages( size_t width, size_t height,
                                                                       unsigned char* image1,
                                                                       unsigned char* image2, bool dynamicOnly,
                                                                       const Grid& grid );
   static float calculateSpatialHueAngleDifferenceBetweenTwoRGBImages( NyraFrameCapture* a, NyraFrameCapture* b,
                                                                       bool dynamicOnly, const Grid& grid );

   /// Filters one 3-byte frame at the viewing distance distanceMultiplier x the
   /// screen height and writes, in the working directory, analysis<id>.csv,
   /// fft<id>.txt/.bmp, real<id>, img<id> and mag<id> (.txt and .bmp), and
   /// LAB<id>.bmp, L<id>.bmp, A<id>.bmp and B<id>.bmp. A null, empty or not
   /// 3-byte frame prints an error and writes nothing.
   static void processImageSpatialFilter( NyraFrameCapture* input, int id, double distanceMultiplier );
};

namespace ImageMetricsDetail
{
/// The capture overloads' checks; prints the error line and gives false on a fault.
bool capturesComparable( NyraFrameCapture* a, NyraFrameCapture* b );
/// The mipmap metric over `levels` levels; doubleLuminance takes the
/// luminance in double (the older free function) instead of single precision.
float weightedMipmapDifference( size_t width, size_t height, unsigned char* image1, unsigned char* image2,
                                int levels, bool doubleLuminance );
} // namespace ImageMetricsDetail

} // namespace Nyra

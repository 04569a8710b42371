// The mean CIELAB colour difference of two 1920 x 1080 frames: the engine's
// metric beside a plain transcription of the conversion formulas (pow for the
// sRGB curve and the cube roots) and beside OpenCV single-threaded (bytes to
// float, cvtColor to Lab, per-pixel distance, mean), when OpenCV is installed
// (scripts/install-bench-deps.sh). Also times the spatial hue-angle metric.
//
//    build/engine/bench/bench_imagemetrics
//
// A summary after the usual output prints the times, the ratios and the three
// means (OpenCV's Lab differs slightly in its constants).
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "NyraUtilitiesImageComparisonMetrics.h"
#include "NyraBenchReporter.h"

#ifdef NYRA_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace Nyra;
using M = NyraUtilitiesImageComparisonMetrics;

namespace
{

// Each frame is 1920 * 1080 * 3 = 6,220,800 interleaved RGB bytes.
constexpr size_t W = 1920, H = 1080;

// Smooth gradients with noise, the second frame a shifted and tinted copy:
// most pixels differ a little, as two renders of one scene do.
struct Frames
{
   std::vector< unsigned char > a, b;
   Frames() : a( W * H * 3 ), b( W * H * 3 )
   {
      // Fixed seed: identical frames on every run, so the printed means can be compared between
      // runs.
      std::mt19937 rng( 11 );
      std::uniform_int_distribution< int > noise( -6, 6 );
      auto clamp = []( int v ) { return static_cast< unsigned char >( v < 0 ? 0 : v > 255 ? 255 : v ); };
      for( size_t y = 0; y < H; ++y )
         for( size_t x = 0; x < W; ++x )
         {
            // Pixel (x, y) starts at byte (y * W + x) * 3; x = 1, y = 0 gives 3.
            const size_t i = ( y * W + x ) * 3;
            // Red rises along x, from 0 at x = 0 to 254 at x = 1919; green rises along y; blue
            // repeats every 256 steps of x + y.
            const int r = static_cast< int >( 255 * x / W ), g = static_cast< int >( 255 * y / H ),
                      bl = static_cast< int >( ( x + y ) % 256 );
            a[i] = clamp( r + noise( rng ) ), a[i + 1] = clamp( g + noise( rng ) ), a[i + 2] = clamp( bl + noise( rng ) );
            // The second frame adds 4 to red and takes 3 from blue, with its own noise, so nearly
            // every pixel differs slightly.
            b[i] = clamp( r + 4 + noise( rng ) ), b[i + 1] = clamp( g + noise( rng ) ),
            b[i + 2] = clamp( bl - 3 + noise( rng ) );
         }
   }
};

const Frames& frames()
{
   static const Frames f;
   return f;
}

// Each benchmark stores its last computed mean here after its loop; main prints them after all
// runs.
std::map< std::string, double > means;

// The formulas as written: per channel a pow for the sRGB curve, pow for the
// cube roots, float and double where the conversions use them.
float transcription( const unsigned char* a, const unsigned char* b )
{
   // Bytes are decoded from the sRGB curve to linear values, mapped to XYZ, scaled per axis, then
   // passed through the cube-root function f.
   auto lab = []( const unsigned char* p, float out[3] ) {
      float c[3];
      for( int k = 0; k < 3; ++k )
      {
         const float v = p[k] / 255.0f;
         // Below the threshold the curve is linear; above it, one pow per channel.
         c[k] = v < 0.04045f ? v / 12.92f : std::pow( ( v + 0.055f ) / 1.055f, 2.4f );
      }
      const float X = 0.412453f * c[0] + 0.357580f * c[1] + 0.180423f * c[2];
      const float Y = 0.212671f * c[0] + 0.715160f * c[1] + 0.072169f * c[2];
      const float Z = 0.019334f * c[0] + 0.119193f * c[1] + 0.950227f * c[2];
      const double x = X / 0.95047f, y = Y / 1.0f, z = Z / 1.08883f;
      auto f = []( double u ) {
         return u > 0.008856 ? std::pow( u, 0.3333333432674408 ) : 7.7870001792907715 * u + 0.13793103396892548;
      };
      // L takes its own double cube root; a and b use f on each scaled axis.
      out[0] = static_cast< float >( y > 0.008856 ? 116.0 * std::pow( y, 1.0 / 3.0 ) - 16.0 : 903.3 * y );
      out[1] = static_cast< float >( 500.0 * ( f( x ) - f( y ) ) );
      out[2] = static_cast< float >( 200.0 * ( f( y ) - f( z ) ) );
   };
   // The sum of 2,073,600 distances is kept in double so late terms are not lost to float
   // rounding.
   double sum = 0;
   for( size_t i = 0; i < W * H * 3; i += 3 )
   {
      float l1[3], l2[3];
      lab( a + i, l1 );
      lab( b + i, l2 );
      const float d0 = l2[0] - l1[0], d1 = l2[1] - l1[1], d2 = l2[2] - l1[2];
      sum += std::sqrt( d0 * d0 + d1 * d1 + d2 * d2 );
   }
   return static_cast< float >( sum / static_cast< double >( W * H ) );
}

void BM_CIELAB_Engine( benchmark::State& state )
{
   auto& f = frames();
   // The frames are copied before timing, and the metric receives pointers to the copies.
   auto a = f.a, b = f.b;
   float m = 0;
   for( auto _ : state )
      benchmark::DoNotOptimize( m = M::calculateCIELABEuclideanDeltaDifferenceBetweenTwoRGBImages(
                                   W, H, a.data(), b.data(), false, {} ) );
   // Only the final iteration's value is kept, and every iteration computes the same mean.
   means["engine"] = m;
}
BENCHMARK( BM_CIELAB_Engine )->Unit( benchmark::kMillisecond )->MinTime( 2.0 );

void BM_CIELAB_Transcription( benchmark::State& state )
{
   auto& f = frames();
   float m = 0;
   for( auto _ : state )
      benchmark::DoNotOptimize( m = transcription( f.a.data(), f.b.data() ) );
   means["transcription"] = m;
}
BENCHMARK( BM_CIELAB_Transcription )->Unit( benchmark::kMillisecond )->MinTime( 2.0 );

#ifdef NYRA_HAVE_OPENCV
void BM_CIELAB_OpenCV( benchmark::State& state )
{
   cv::setNumThreads( 0 ); // the calling thread only
   auto& f = frames();
   const cv::Mat a( H, W, CV_8UC3, const_cast< unsigned char* >( f.a.data() ) );
   const cv::Mat b( H, W, CV_8UC3, const_cast< unsigned char* >( f.b.data() ) );
   cv::Mat fa, fb, la, lb;
   double m = 0;
   bool warmUp = true; // the first pass sets OpenCV up and allocates the matrices: not timed
   for( auto _ : state )
   {
      if( warmUp )
      {
         state.PauseTiming();
         a.convertTo( fa, CV_32FC3, 1.0 / 255.0 );
         // RGB2Lab reads channel 0 as red, matching the frames' byte order; float input is scaled
         // to 0..1 by convertTo first.
         cv::cvtColor( fa, la, cv::COLOR_RGB2Lab );
         b.convertTo( fb, CV_32FC3, 1.0 / 255.0 );
         cv::cvtColor( fb, lb, cv::COLOR_RGB2Lab );
         warmUp = false;
         state.ResumeTiming();
      }
      // The timed pass writes into matrices already sized by the warm-up, so it measures
      // conversion rather than allocation.
      a.convertTo( fa, CV_32FC3, 1.0 / 255.0 );
      b.convertTo( fb, CV_32FC3, 1.0 / 255.0 );
      cv::cvtColor( fa, la, cv::COLOR_RGB2Lab );
      cv::cvtColor( fb, lb, cv::COLOR_RGB2Lab );
      double sum = 0;
      for( int y = 0; y < la.rows; ++y )
      {
         const cv::Vec3f* p = la.ptr< cv::Vec3f >( y );
         const cv::Vec3f* q = lb.ptr< cv::Vec3f >( y );
         for( int x = 0; x < la.cols; ++x )
         {
            const cv::Vec3f d = p[x] - q[x];
            sum += std::sqrt( d[0] * d[0] + d[1] * d[1] + d[2] * d[2] );
         }
      }
      // Mean over all pixels, as in the other two forms.
      benchmark::DoNotOptimize( m = sum / ( la.rows * static_cast< double >( la.cols ) ) );
   }
   means["opencv"] = m;
}
BENCHMARK( BM_CIELAB_OpenCV )->Unit( benchmark::kMillisecond )->MinTime( 2.0 );
#endif

void BM_SpatialHueAngle( benchmark::State& state )
{
   auto& f = frames();
   auto a = f.a, b = f.b;
   float m = 0;
   for( auto _ : state )
      benchmark::DoNotOptimize( m = M::calculateSpatialHueAngleDifferenceBetweenTwoRGBImages( W, H, a.data(), b.data(),
                                                                                              false, {} ) );
   means["spatial"] = m;
}
// One timed call: the time and value come from that single run.
BENCHMARK( BM_SpatialHueAngle )->Unit( benchmark::kMillisecond )->Iterations( 1 );

} // namespace

int main( int argc, char** argv )
{
   benchmark::Initialize( &argc, argv );
   if( benchmark::ReportUnrecognizedArguments( argc, argv ) )
      return 1;
#ifndef NYRA_HAVE_OPENCV
   fmt::print( "OpenCV imgproc not found at build time: its reference is left out (scripts/install-bench-deps.sh)\n" );
#endif
   // Real time keyed by function name, so the lookups below use plain names such as
   // "BM_CIELAB_Engine".
   NyraBench::MsReporter reporter;
   benchmark::RunSpecifiedBenchmarks( &reporter );
   benchmark::Shutdown();

   // A benchmark that was filtered out or not built reads as 0 without being added to the map; a
   // zero OpenCV time hides its lines.
   auto t = [&]( const char* n ) { return reporter.ms.count( n ) ? reporter.ms[n] : 0.0; };
   // A zero denominator gives 0 rather than a division by zero.
   auto ratio = []( double a, double b ) { return b > 0 ? a / b : 0.0; };
   const double engine = t( "BM_CIELAB_Engine" ), plain = t( "BM_CIELAB_Transcription" ), cv = t( "BM_CIELAB_OpenCV" );
   fmt::print( "\nMean CIELAB difference of two {:d} x {:d} frames (real time per call):\n", W, H );
   fmt::print( "  engine metric             {:9.2f} ms   mean {:.6f}\n", engine, means["engine"] );
   fmt::print( "  plain transcription       {:9.2f} ms   mean {:.6f}\n", plain, means["transcription"] );
   if( cv > 0 )
      fmt::print( "  OpenCV, one thread        {:9.2f} ms   mean {:.6f}\n", cv, means["opencv"] );
   fmt::print( "  spatial hue-angle metric  {:9.2f} ms   value {:.6f}\n", t( "BM_SpatialHueAngle" ), means["spatial"] );
   fmt::print( "Ratios:\n" );
   fmt::print( "  transcription / engine    {:9.2f}  (target >= 10)\n", ratio( plain, engine ) );
   if( cv > 0 )
      fmt::print( "  engine / OpenCV           {:9.2f}  (target <= 3)\n", ratio( engine, cv ) );
   // Relative gap between two means: 2.0 against 2.00001 gives about 5e-6.
   const double rel = std::fabs( means["engine"] - means["transcription"] ) / std::fabs( means["transcription"] );
   fmt::print( "  |engine - transcription| / transcription = {:.2e}  (target <= 1e-5)\n", rel );
   return 0;
}

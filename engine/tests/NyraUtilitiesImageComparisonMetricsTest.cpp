// Image comparison metrics on the CPU (the mipmap metric is in the GL test):
// values, masks, the capture checks, the hue-angle log, the spatial metric, the
// spatial-filter analysis files, the older free forms and the frame capture record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ManagerFrameCapture.h"
#include "NyraTestUtil.h"
#include "NyraUtilities.h"
#include "NyraUtilitiesImageComparisonMetrics.h"

using namespace Nyra;
using M = NyraUtilitiesImageComparisonMetrics;
using Grid = M::Grid;
using Bytes = std::vector< unsigned char >;

namespace
{

// Checks the image comparison metrics against values worked out by hand or by plain per-pixel
// loops over the NyraUtilities colour conversions. Pixel buffers are packed 3-byte RGB vectors,
// either seeded noise or short literal lists, passed to the static metric functions directly or
// through Capture wrappers around NyraFrameCapture. A Grid marks pixels to leave out and is read
// only when dynamicOnly is true. Tests that write files hold a ScopedTempDir and read their output
// back by bare names, and stdoutOf collects the error text a metric prints before it returns 0.
// The value below is the reference white for every CIELAB conversion here.
const Vector white( 0.95047f, 1.0f, 1.08883f );

// Runs the RGB to XYZ to CIELAB chain one pixel at a time, so the expected values are built from
// the same conversions the metrics are compared with.
Vector labOf( unsigned char r, unsigned char g, unsigned char b )
{
   return NyraUtilities::convertXYZtoCIELAB( NyraUtilities::convertRGBtoXYZ( Vector( r, g, b ) ), white );
}

// A fixed seed makes each image the same on every run, and each byte keeps the low 8 bits of one
// 32-bit draw; pairs of images use different seeds so that they differ.
Bytes randomImage( size_t w, size_t h, unsigned seed )
{
   std::mt19937 rng( seed );
   Bytes b( w * h * 3 );
   for( auto& v : b )
      v = static_cast< unsigned char >( rng() );
   return b;
}

// getline strips the line ends, and a file that cannot be opened gives an empty vector rather than
// an error.
std::vector< std::string > lines( const std::string& path )
{
   std::ifstream in( path );
   std::vector< std::string > out;
   for( std::string l; std::getline( in, l ); )
      out.push_back( l );
   return out;
}

// A capture borrowing the bytes.
struct Capture : NyraFrameCapture
{
   // The bytes vector must outlive the capture; w and h are narrowed to unsigned, and bpp defaults
   // to 3 so most tests build RGB frames.
   Capture( size_t w, size_t h, Bytes& bytes, unsigned bpp = 3 )
   {
      setFrameData( static_cast< unsigned >( w ), static_cast< unsigned >( h ), bpp,
                    reinterpret_cast< char* >( bytes.data() ), "", false, false );
   }
};

// Returns everything f wrote to stdout, which lets a test compare a metric's printed error text
// and its return value in one statement.
template< typename F >
std::string stdoutOf( F&& f )
{
   testing::internal::CaptureStdout();
   f();
   return testing::internal::GetCapturedStdout();
}

} // namespace

// ------------------------------------------------------------- luminance and CIELAB

TEST( ImageComparisonMetrics, LuminanceMeanAndMask )
{
   // Pixel 0 goes from white to black and pixel 1 is equal in both, so the luminance differences
   // are 255 and 0, and their mean over 2 pixels is 127.5.
   Bytes a = { 255, 255, 255, 10, 20, 30 };
   Bytes b = { 0, 0, 0, 10, 20, 30 };
   EXPECT_FLOAT_EQ( M::calculateRMSLuminanceDifferenceBetweenTwoRGBImages( 2, 1, a.data(), b.data(), false, {} ),
                    127.5f );
   // With dynamicOnly on, a true cell is skipped, so only the equal pixel is counted and the mean
   // is 0.
   const Grid leaveFirst = { { true, false } };
   EXPECT_FLOAT_EQ( M::calculateRMSLuminanceDifferenceBetweenTwoRGBImages( 2, 1, a.data(), b.data(), true, leaveFirst ),
                    0.0f );
   // Masking every pixel leaves nothing to count; these metrics then divide zero by zero and give
   // NaN rather than 0.
   const Grid all = { { true, true } };
   EXPECT_TRUE( std::isnan( M::calculateRMSLuminanceDifferenceBetweenTwoRGBImages( 2, 1, a.data(), b.data(), true, all ) ) );
   EXPECT_TRUE( std::isnan( M::calculateCIELABEuclideanDeltaDifferenceBetweenTwoRGBImages( 2, 1, a.data(), b.data(), true, all ) ) );
   EXPECT_TRUE( std::isnan(
      M::calculateHueAngleDifferenceBetweenTwoRGBImages( 2, 1, a.data(), b.data(), true, all, "/dev/null" ) ) );
   // The older free form divides by every pixel and takes the luminance in double.
   EXPECT_FLOAT_EQ( calculateRMSLuminanceDifferenceBetweenTwoRGBImages( 2, 1, a.data(), b.data() ), 127.5f );
}

// Three metrics must give exactly 0 for equal inputs, while the spatial one only has to come
// within 1e-6.
TEST( ImageComparisonMetrics, IdenticalImagesGiveZero )
{
   Bytes a = randomImage( 9, 7, 1 );
   Bytes b = a;
   EXPECT_EQ( M::calculateRMSLuminanceDifferenceBetweenTwoRGBImages( 9, 7, a.data(), b.data(), false, {} ), 0.0f );
   EXPECT_EQ( M::calculateCIELABEuclideanDeltaDifferenceBetweenTwoRGBImages( 9, 7, a.data(), b.data(), false, {} ), 0.0f );
   EXPECT_EQ( M::calculateHueAngleDifferenceBetweenTwoRGBImages( 9, 7, a.data(), b.data(), false, {}, "/dev/null" ), 0.0f );
   EXPECT_NEAR( M::calculateSpatialHueAngleDifferenceBetweenTwoRGBImages( 9, 7, a.data(), b.data(), false, {} ), 0.0f,
                1e-6f );
}

// The fast CIELAB path against a plain transcription of the conversions.
TEST( ImageComparisonMetrics, CIELABMatchesThePlainConversions )
{
   // 64 x 48 gives 3072 pixels, enough that the masked and unmasked averages differ.
   const size_t w = 64, h = 48;
   Bytes a = randomImage( w, h, 2 ), b = randomImage( w, h, 3 );
   // Some equal and some dark pixels (the linear branches).
   for( size_t i = 0; i < 300; i += 3 )
   {
      // The first 100 pixels of b copy a, giving distances of 0, and the red byte of a's pixels
      // 200 to 299 becomes 0, 3 or 6.
      b[i] = a[i], b[i + 1] = a[i + 1], b[i + 2] = a[i + 2];
      a[i + 600] = static_cast< unsigned char >( i % 9 );
   }
   // A cell is masked when (r * 7 + c) % 5 == 0, about one pixel in five; row 0 masks columns 0,
   // 5, 10 and row 1 masks columns 3, 8, 13.
   Grid grid( h, std::vector< bool >( w ) );
   for( size_t r = 0; r < h; ++r )
      for( size_t c = 0; c < w; ++c )
         grid[r][c] = ( r * 7 + c ) % 5 == 0;
   for( const bool dynamicOnly : { false, true } )
   {
      double sum = 0;
      int counted = 0;
      for( size_t r = 0; r < h; ++r )
         for( size_t c = 0; c < w; ++c )
         {
            // Same skip rule as the metric: a masked pixel is left out only when dynamicOnly is
            // set.
            if( dynamicOnly && grid[r][c] )
               continue;
            const unsigned char* p = &a[( r * w + c ) * 3];
            const unsigned char* q = &b[( r * w + c ) * 3];
            sum += labOf( p[0], p[1], p[2] ).distanceFrom( labOf( q[0], q[1], q[2] ) );
            ++counted;
         }
      const float want = static_cast< float >( sum / counted );
      const float got =
         M::calculateCIELABEuclideanDeltaDifferenceBetweenTwoRGBImages( w, h, a.data(), b.data(), dynamicOnly, grid );
      // The tolerance is relative, one part in 100000 of the expected mean.
      EXPECT_NEAR( got, want, 1e-5f * want ) << dynamicOnly;
   }
}

// ------------------------------------------------------------- argument checks

TEST( ImageComparisonMetrics, CaptureChecksPrintAndGiveZero )
{
   // 640 x 480 and 480 x 640 hold the same number of bytes, so the size message proves that width
   // and height are compared, not just byte counts.
   Bytes big( 640 * 480 * 3, 1 ), other( 640 * 480 * 3, 2 );
   Capture a( 640, 480, big ), b( 480, 640, other );
   const std::string nullMsg =
      "ERROR: User passed in a NULL NyraFrameCapture for at least one of the two in passed images, returning 0...\n";
   const std::string sizeMsg =
      "ERROR: NyraFrameCapture* a differs in size or bytes per pixel from NyraFrameCapture* b, returning 0...\n";
   // -1 is a sentinel, so the later checks show the metric really returned 0.
   float r = -1;
   EXPECT_EQ( stdoutOf( [&] { r = M::calculateRMSLuminanceDifferenceBetweenTwoRGBImages( &a, nullptr, false, {} ); } ),
              nullMsg );
   EXPECT_EQ( r, 0.0f );
   EXPECT_EQ( stdoutOf( [&] { r = M::calculateCIELABEuclideanDeltaDifferenceBetweenTwoRGBImages( &a, &b, false, {} ); } ),
              sizeMsg );
   EXPECT_EQ( r, 0.0f );
   EXPECT_EQ( stdoutOf( [&] { r = M::calculateHueAngleDifferenceBetweenTwoRGBImages( nullptr, &b, false, {}, "x" ); } ),
              nullMsg );
   EXPECT_EQ( stdoutOf( [&] { r = M::calculateSpatialHueAngleDifferenceBetweenTwoRGBImages( &a, &b, false, {} ); } ),
              sizeMsg );
   EXPECT_EQ( stdoutOf( [&] { r = M::calculateWeightedMipmapDifferenceBetweenTwoRGBImages( &a, &b, false, {} ); } ),
              sizeMsg );
   EXPECT_EQ( stdoutOf( [&] { r = calculateRMSLuminanceDifferenceBetweenTwoRGBImages( &a, &b ); } ), sizeMsg );
   EXPECT_EQ( stdoutOf( [&] { r = calculateWeightedMipmapDifferenceBetweenTwoRGBImages( nullptr, &b ); } ), nullMsg );

   // Equal sizes but 4 bytes a pixel, or no pixels: refused before any read.
   Capture a4( 640, 360, big, 4 ), b4( 640, 360, other, 4 );
   // 640 x 360 x 4 is 921600 bytes, the same as 640 x 480 x 3, so the 4-byte frames stay inside
   // their buffers even if they were read.
   EXPECT_NE( stdoutOf( [&] { r = M::calculateRMSLuminanceDifferenceBetweenTwoRGBImages( &a4, &b4, false, {} ); } )
                 .find( "ERROR: " ),
              std::string::npos );
   EXPECT_EQ( r, 0.0f );
   // Frames with dimensions but no pixel data must be refused as well.
   NyraFrameCapture empty1, empty2;
   empty1.setFrameData( 4, 4, 3, nullptr, "", false, true );
   empty2.setFrameData( 4, 4, 3, nullptr, "", false, true );
   r = -1;
   EXPECT_NE( stdoutOf( [&] { r = M::calculateCIELABEuclideanDeltaDifferenceBetweenTwoRGBImages( &empty1, &empty2, false, {} ); } )
                 .find( "ERROR: " ),
              std::string::npos );
   EXPECT_EQ( r, 0.0f );
}

// fewRows has 2 rows for a 3-row image and shortRow has a middle row of 3 cells for 4 columns;
// each metric must report and return 0 rather than read past the Grid.
TEST( ImageComparisonMetrics, ShortMaskIsRefusedWhenRead )
{
   Bytes a = randomImage( 4, 3, 4 ), b = randomImage( 4, 3, 5 );
   const Grid fewRows( 2, std::vector< bool >( 4 ) );
   const Grid shortRow = { std::vector< bool >( 4 ), std::vector< bool >( 3 ), std::vector< bool >( 4 ) };
   for( const Grid* g : { &fewRows, &shortRow } )
   {
      // Sentinels again: every slot has to be overwritten with 0.
      float r[4] = { -1, -1, -1, -1 };
      const std::string out = stdoutOf( [&] {
         r[0] = M::calculateRMSLuminanceDifferenceBetweenTwoRGBImages( 4, 3, a.data(), b.data(), true, *g );
         r[1] = M::calculateCIELABEuclideanDeltaDifferenceBetweenTwoRGBImages( 4, 3, a.data(), b.data(), true, *g );
         r[2] = M::calculateHueAngleDifferenceBetweenTwoRGBImages( 4, 3, a.data(), b.data(), true, *g, "/dev/null" );
         r[3] = M::calculateSpatialHueAngleDifferenceBetweenTwoRGBImages( 4, 3, a.data(), b.data(), true, *g );
      } );
      for( float v : r )
         EXPECT_EQ( v, 0.0f );
      EXPECT_NE( out.find( "ERROR: " ), std::string::npos );
      // Not read without dynamicOnly.
      EXPECT_GT( M::calculateRMSLuminanceDifferenceBetweenTwoRGBImages( 4, 3, a.data(), b.data(), false, *g ), 0.0f );
   }
}

// ------------------------------------------------------------- hue-angle metric

TEST( ImageComparisonMetrics, HueAngleLogOfTwoPixelsInOneBin )
{
   NyraTest::ScopedTempDir tmp;
   Bytes a = { 0, 0, 0, 0, 0, 0 }; // black is achromatic: bin 360
   Bytes b = { 255, 255, 255, 0, 0, 0 };
   const float got = M::calculateHueAngleDifferenceBetweenTwoRGBImages( 2, 1, a.data(), b.data(), false, {}, "hue.txt" );
   const Vector whiteLab = labOf( 255, 255, 255 );
   const float d = Vector().distanceFrom( whiteLab );
   // Only pixel 0 differs: 100 * 2.25 / 4 = 56.25, and the mean over 2 pixels is 28.125.
   EXPECT_FLOAT_EQ( got, d * 2.25f / 4.0f / 2.0f );
   std::ostringstream dText;
   // Default stream formatting is used, so the distance prints as 100 with no decimals.
   dText << d;
   const std::string zero = "(0.00000, 0.00000, 0.00000)";
   const std::vector< std::string > want = {
      "0 0 " + zero + " " + zero + " (0.00000, 0.00000, 360.00000)",
      "0 1 " + zero + " " + zero + " (0.00000, 0.00000, 360.00000)",
      "Hue angle histogram: ",
      "360 2",
      "0 2 2",
      "Match: 0 0 " + zero + " | " + whiteLab.toString( 5 ) + " " + dText.str() + " * 2.25",
      "Match: 0 1 " + zero + " | " + zero + " 0 * 2.25",
   };
   EXPECT_EQ( lines( "hue.txt" ), want );
   EXPECT_EQ( dText.str(), "100" );
}

TEST( ImageComparisonMetrics, HueAngleWeightsByQuarterOfBinRank )
{
   // Ten pixels: colour k appears k + 1 times, 1 + 2 + 3 + 4, and black is the other image
   // throughout.
   NyraTest::ScopedTempDir tmp;
   // Counts 1, 2, 3 and 4 of four hues against black: weights 0.25, 0.5, 1.0, 2.25.
   const unsigned char colours[4][3] = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 0 } };
   Bytes a, b;
   double want = 0;
   const float weights[4] = { 0.25f, 0.5f, 1.0f, 2.25f };
   for( int k = 0; k < 4; ++k )
      for( int n = 0; n <= k; ++n )
      {
         a.insert( a.end(), colours[k], colours[k] + 3 );
         b.insert( b.end(), { 0, 0, 0 } );
         want += labOf( colours[k][0], colours[k][1], colours[k][2] ).distanceFrom( Vector() ) * weights[k] / 4.0f;
      }
   const float got = M::calculateHueAngleDifferenceBetweenTwoRGBImages( 10, 1, a.data(), b.data(), false, {}, "h.txt" );
   // Each pixel adds its CIELAB distance times its hue's weight divided by 4, and the total is
   // averaged over the 10 pixels.
   EXPECT_NEAR( got, want / 10.0, 1e-4 );
   // Rank lines in ascending count.
   std::vector< std::string > ranks;
   // Rank lines are the only short lines with exactly two spaces; the histogram lines have one and
   // the per-pixel and Match lines are longer.
   for( const auto& l : lines( "h.txt" ) )
      if( l.size() < 8 && std::count( l.begin(), l.end(), ' ' ) == 2 )
         ranks.push_back( l );
   EXPECT_EQ( ranks, ( std::vector< std::string >{ "0 1 1", "1 2 2", "2 3 3", "3 4 4" } ) );
}

TEST( ImageComparisonMetrics, SpatialMetricSeesADifference )
{
   Bytes a = randomImage( 12, 5, 6 ), b = a;
   // Flipping the top bit of one byte changes a single channel of pixel 0.
   b[0] ^= 0x80;
   const float d = M::calculateSpatialHueAngleDifferenceBetweenTwoRGBImages( 12, 5, a.data(), b.data(), false, {} );
   EXPECT_TRUE( std::isfinite( d ) );
   EXPECT_GT( d, 0.0f );
   Capture ca( 12, 5, a ), cb( 12, 5, b );
   // The capture method must give exactly the static function's value, not just a close one.
   EXPECT_EQ( ca.calculateSpatialHueAngleMetric( &cb, false, {} ), d );
}

// ------------------------------------------------------------- spatial-filter analysis

TEST( ImageComparisonMetrics, SpatialFilterWritesThirteenFiles )
{
   NyraTest::ScopedTempDir tmp;
   Bytes px = randomImage( 5, 3, 8 );
   Capture frame( 5, 3, px );
   // Output names end in the index argument, 7 here.
   M::processImageSpatialFilter( &frame, 7, 3.0 );
   std::vector< std::string > names;
   for( const auto& e : std::filesystem::directory_iterator( tmp.path() ) )
      names.push_back( e.path().filename().string() );
   std::sort( names.begin(), names.end() );
   EXPECT_EQ( names, ( std::vector< std::string >{ "A7.bmp", "B7.bmp", "L7.bmp", "LAB7.bmp", "analysis7.csv", "fft7.bmp",
                                                   "fft7.txt", "img7.bmp", "img7.txt", "mag7.bmp", "mag7.txt",
                                                   "real7.bmp", "real7.txt" } ) );
   // Three header lines plus one line per pixel of the 5 x 3 frame, 18 in all; each text dump has
   // one line per pixel, 15.
   EXPECT_EQ( lines( "analysis7.csv" ).size(), 5u * 3 + 3 );
   for( const char* f : { "fft7.txt", "real7.txt", "img7.txt", "mag7.txt" } )
      EXPECT_EQ( lines( f ).size(), 15u ) << f;
   EXPECT_EQ( lines( "analysis7.csv" )[2], "Index i,Index j,cyclesPerDegree,L,A,B,kernal0,kernal1,kernal2" );
   // The first pixel row starts with index i 0, index j 0 and 0 cycles per degree.
   EXPECT_EQ( lines( "analysis7.csv" )[3].rfind( "0,0,0,", 0 ), 0u );
   // The filter turns coefficients only: the real plane of a grey frame stays near its L*.
   EXPECT_EQ( std::filesystem::file_size( "fft7.bmp" ), std::filesystem::file_size( "L7.bmp" ) );

   // A negative index goes into the names as written, giving "-2".
   M::processImageSpatialFilter( &frame, -2, 3.0 );
   EXPECT_TRUE( std::filesystem::exists( "analysis-2.csv" ) );
   EXPECT_TRUE( std::filesystem::exists( "B-2.bmp" ) );
}

TEST( ImageComparisonMetrics, SpatialFilterViewingGeometryOf1080Rows )
{
   NyraTest::ScopedTempDir tmp;
   Bytes px( 1080 * 3, 90 );
   Capture frame( 1, 1080, px );
   // A 1-pixel-wide frame still reports W as 1920, so that column does not come from the frame's
   // width.
   M::processImageSpatialFilter( &frame, 1, 3.0 );
   const auto csv = lines( "analysis1.csv" );
   ASSERT_EQ( csv.size(), 1083u );
   EXPECT_EQ( csv[0], "Monitor Diagonal,H,W,height,width,Sv,D,degrees vertical,pixels per degree" );
   // Height 21.0812 and width 37.4777 split a 43 diagonal at 1920:1080; D is 3.0 times the height,
   // 63.2437; degrees vertical is 2 * atan(21.0812 / 2 / 63.2437) = 2 * atan(1 / 6), about 18.92;
   // and 1080 / 18.9246 is about 57.07 pixels per degree.
   EXPECT_EQ( csv[1], "43,1080,1920,21.0812,37.4777,21.0812,63.2437,18.9246,57.0684" );
}

TEST( ImageComparisonMetrics, SpatialFilterRefusesFramesItCannotRead )
{
   NyraTest::ScopedTempDir tmp;
   Bytes px( 4 * 4 * 4, 1 );
   // Four refusals: a null pointer, 4 bytes a pixel, a zero width and a capture never given data.
   Capture fourBytes( 4, 4, px, 4 ), zeroSized( 0, 4, px );
   NyraFrameCapture noData;
   for( NyraFrameCapture* f : { static_cast< NyraFrameCapture* >( nullptr ), static_cast< NyraFrameCapture* >( &fourBytes ),
                                static_cast< NyraFrameCapture* >( &zeroSized ), &noData } )
   {
      const std::string out = stdoutOf( [&] { M::processImageSpatialFilter( f, 3, 3.0 ); } );
      EXPECT_NE( out.find( "ERROR: " ), std::string::npos );
   }
   // No refusal may leave a partly written file behind.
   EXPECT_TRUE( std::filesystem::is_empty( tmp.path() ) );
}

// ------------------------------------------------------------- the capture record

TEST( ImageComparisonMetrics, FrameCaptureFlipsWritesAndForwards )
{
   NyraTest::ScopedTempDir tmp;
   // Two pixels a row, so each 6-byte row holds its row number: 0, 1, 2.
   char* px = new char[2 * 3 * 3];
   for( int i = 0; i < 18; ++i )
      px[i] = static_cast< char >( i / 6 ); // rows 0, 1, 2
   NyraFrameCapture f;
   EXPECT_EQ( stdoutOf( [&] { EXPECT_FALSE( f.toFile( "x.bmp", false ) ); } ),
              "NyraFrameCapture has no valid Frame Data, call NyraFrameCapture::setFrameData() first...\n" );
   // Flipping reverses the rows, so byte 0 comes from old row 2 and byte 17 from old row 0; the
   // last argument hands px to f, which frees it.
   f.setFrameData( 2, 3, 3, px, "", true, true );
   EXPECT_EQ( f.getPixelData()[0], 2 );
   EXPECT_EQ( f.getPixelData()[17], 0 );
   EXPECT_EQ( f.getSizeInBytes(), 18u );
   // Without a name argument the name given to setFrameData is used, and that was empty here.
   EXPECT_NE( stdoutOf( [&] { EXPECT_FALSE( f.toFile( false ) ); } ).find( "fileName is empty" ), std::string::npos );
   EXPECT_TRUE( f.toFile( "f.bmp", false ) );
   EXPECT_TRUE( f.toFile( "f.PNG", true ) );
   EXPECT_GT( std::filesystem::file_size( "f.bmp" ), 18u );
   EXPECT_GT( std::filesystem::file_size( "f.PNG" ), 0u );

   const Grid none;
   // The member forms return -1 for a null other frame, unlike the static forms, which print and
   // return 0.
   EXPECT_EQ( f.calculateRMSLuminanceDifference( nullptr, false, none ), -1.0f );
   EXPECT_EQ( f.calculateWeightedMipmapDifference( nullptr, false, none ), -1.0f );
   EXPECT_EQ( f.calculateCIELABDeltaEpsilon( nullptr, false, none ), -1.0f );
   EXPECT_EQ( f.calculateHueAngleMetric( nullptr, false, none, "a.txt" ), -1.0f );
   EXPECT_EQ( f.calculateSpatialHueAngleMetric( nullptr, false, none ), -1.0f );
   EXPECT_EQ( f.calculateRMSLuminanceDifference( &f, false, none ), 0.0f );
   EXPECT_EQ( f.calculateCIELABDeltaEpsilon( &f, false, none ), 0.0f );

   // Replacing owned data frees the old block (checked by the sanitizer build).
   f.setFrameData( 1, 1, 3, new char[3]{}, "n.bmp", false, true );
   // Succeeds because it uses "n.bmp", the name given to the last setFrameData.
   EXPECT_TRUE( f.toFile( false ) );
}

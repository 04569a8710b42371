#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

#include "NyraTestImages.h"
#include "NyraTestUtil.h"
#include "NyraUtil_image.h"
#include "NyraUtilities.h"

using namespace Nyra;
using NyraTest::makeRGBASurface;
using NyraTest::pixelAt;

namespace
{

void setPixel( SDL_Surface* s, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a )
{
   std::uint8_t* p = pixelAt( s, x, y );
   p[0] = r;
   p[1] = g;
   p[2] = b;
   p[3] = a;
}

} // namespace

TEST( NyraImageSurfaces, ShrinkAveragesEachBlockWithTruncation )
{
   auto src = makeRGBASurface( 4, 4 );
   auto dst = makeRGBASurface( 2, 2 );
   // Top-left block: red bytes 1, 2, 2, 2 (mean 1.75 truncates to 1); every
   // other block is a constant that must come through per channel.
   for( int y = 0; y < 4; ++y )
      for( int x = 0; x < 4; ++x )
         setPixel( src.get(), x, y, 10, 20, 30, 40 );
   setPixel( src.get(), 0, 0, 1, 0, 0, 255 );
   setPixel( src.get(), 1, 0, 2, 0, 0, 255 );
   setPixel( src.get(), 0, 1, 2, 0, 0, 255 );
   setPixel( src.get(), 1, 1, 2, 0, 0, 255 );

   nyraShrinkSDLSurfaceRGBA( src.get(), dst.get(), 2, 2 );

   const std::uint8_t* tl = pixelAt( dst.get(), 0, 0 );
   EXPECT_EQ( tl[0], 1 );
   EXPECT_EQ( tl[3], 255 );
   const std::uint8_t* br = pixelAt( dst.get(), 1, 1 );
   EXPECT_EQ( ( std::vector<int>{ br[0], br[1], br[2], br[3] } ), ( std::vector<int>{ 10, 20, 30, 40 } ) );
}

TEST( NyraImageSurfaces, ResizeInterpolatesBetweenPixelCentres )
{
   auto src = makeRGBASurface( 2, 1 );
   setPixel( src.get(), 0, 0, 0, 7, 0, 255 );
   setPixel( src.get(), 1, 0, 200, 7, 0, 255 );

   SDL_Surface* dst = nyraResizeSDLSurfaceRGBA( src.get(), 4, 1 );
   ASSERT_NE( dst, nullptr );
   EXPECT_EQ( dst->w, 4 );
   EXPECT_EQ( dst->h, 1 );
   EXPECT_EQ( dst->format->BitsPerPixel, 32 );
   EXPECT_EQ( dst->format->Rmask, 0x000000FFu );
   EXPECT_EQ( dst->format->Amask, 0xFF000000u );
   // Samples at source positions 0.25, 0.75, 1.25, 1.75 (pixel units): the
   // outer two lie beyond the first and last centres and take the edge value.
   const int expectedRed[4] = { 0, 50, 150, 200 };
   for( int x = 0; x < 4; ++x )
   {
      EXPECT_EQ( pixelAt( dst, x, 0 )[0], expectedRed[x] ) << "x=" << x;
      EXPECT_NEAR( pixelAt( dst, x, 0 )[1], 7, 1 ) << "a constant channel stays constant";
      EXPECT_NEAR( pixelAt( dst, x, 0 )[3], 255, 1 );
   }
   // The source is neither changed nor released.
   EXPECT_EQ( pixelAt( src.get(), 1, 0 )[0], 200 );
   SDL_FreeSurface( dst );
}

TEST( NyraImageSurfaces, ResizeStaysInsideTheSourceForAnyTargetSize )
{
   // Enlarging and shrinking, odd sizes and one-pixel sources: every sample
   // near an edge must read inside the source (AddressSanitizer watches) and
   // a uniform source must stay uniform.
   struct Case { int sw, sh; unsigned dw, dh; };
   const Case cases[] = { { 3, 2, 7, 5 }, { 5, 5, 2, 3 }, { 1, 1, 4, 4 }, { 1, 6, 3, 2 }, { 6, 1, 1, 1 }, { 4, 4, 4, 4 } };
   for( const Case& c : cases )
   {
      auto src = makeRGBASurface( c.sw, c.sh );
      for( int y = 0; y < c.sh; ++y )
         for( int x = 0; x < c.sw; ++x )
            setPixel( src.get(), x, y, 90, 160, 230, 255 );
      SDL_Surface* dst = nyraResizeSDLSurfaceRGBA( src.get(), c.dw, c.dh );
      ASSERT_NE( dst, nullptr );
      for( unsigned y = 0; y < c.dh; ++y )
         for( unsigned x = 0; x < c.dw; ++x )
         {
            const std::uint8_t* p = pixelAt( dst, static_cast<int>( x ), static_cast<int>( y ) );
            EXPECT_NEAR( p[0], 90, 1 );
            EXPECT_NEAR( p[1], 160, 1 );
            EXPECT_NEAR( p[2], 230, 1 );
            EXPECT_NEAR( p[3], 255, 1 );
         }
      SDL_FreeSurface( dst );
   }
}

TEST( NyraImageSurfaces, SameSizeResizeKeepsEveryByteValue )
{
   // A resample to the image's own size samples exactly at the pixel
   // centres: the truncating arithmetic must not lose a step.
   auto src = makeRGBASurface( 256, 2 );
   for( int x = 0; x < 256; ++x )
   {
      setPixel( src.get(), x, 0, static_cast<std::uint8_t>( x ), static_cast<std::uint8_t>( 255 - x ), 0, 255 );
      setPixel( src.get(), x, 1, static_cast<std::uint8_t>( x ), 0, 0, static_cast<std::uint8_t>( x ) );
   }
   SDL_Surface* dst = nyraResizeSDLSurfaceRGBA( src.get(), 256, 2 );
   ASSERT_NE( dst, nullptr );
   for( int y = 0; y < 2; ++y )
      for( int x = 0; x < 256; ++x )
         for( int c = 0; c < 4; ++c )
            EXPECT_EQ( pixelAt( dst, x, y )[c], pixelAt( src.get(), x, y )[c] ) << x << "," << y << " ch " << c;
   SDL_FreeSurface( dst );
}

TEST( NyraImageSurfaces, BilinearLookupWeightsTheFourNeighbours )
{
   auto src = makeRGBASurface( 2, 2 );
   setPixel( src.get(), 0, 0, 0, 0, 0, 0 );
   setPixel( src.get(), 1, 0, 100, 0, 0, 0 );
   setPixel( src.get(), 0, 1, 0, 200, 0, 0 );
   setPixel( src.get(), 1, 1, 100, 200, 0, 0 );
   struct Case { float x, y; int r, g; };
   // Half-pixel units: centres at 1 and 3.
   const Case cases[] = { { 1, 1, 0, 0 }, { 3, 3, 100, 200 }, { 2, 2, 50, 100 }, { 2.5f, 1, 75, 0 }, { 0, 0, 0, 0 }, { 9, 9, 100, 200 } };
   for( const Case& c : cases )
   {
      tColorRGBA out{};
      nyraBilinearInterpolation( src.get(), &out, c.x, c.y );
      EXPECT_NEAR( out.r, c.r, 1 ) << c.x << "," << c.y;
      EXPECT_NEAR( out.g, c.g, 1 ) << c.x << "," << c.y;
   }
}

TEST( NyraImageLoad, ChannelCountFollowsTheRequest )
{
   NyraTest::ScopedTempDir dir;
   const std::string path = dir.file( "rgb.bmp" );
   ASSERT_TRUE( NyraTest::writePatternBMP( path, 5, 3 ) ); // 3 channels, rows of 15 bytes

   struct Case { int desired; int numComp; };
   for( const Case c : { Case{ 4, 4 }, Case{ 0, 3 }, Case{ 3, 3 }, Case{ 1, 1 } } )
   {
      auto img = load_image_from_file( path, false, c.desired );
      ASSERT_NE( img, nullptr );
      ASSERT_NE( img->data, nullptr );
      EXPECT_EQ( img->w, 5 );
      EXPECT_EQ( img->h, 3 );
      EXPECT_EQ( img->numComp, c.numComp ) << "desired " << c.desired;
   }

   // Four channels: tightly packed rows, top row first without the flip.
   auto img = load_image_from_file( path, false, 4 );
   const unsigned char* px = img->data + ( 2 * 5 + 4 ) * 4; // (x 4, y 2)
   const auto expected = NyraTest::patternAt( 4, 2 );
   EXPECT_EQ( px[0], expected.r );
   EXPECT_EQ( px[1], expected.g );
   EXPECT_EQ( px[2], expected.b );
   EXPECT_EQ( px[3], 255 );
}

TEST( NyraImageLoad, MissingOrUndecodableFileGivesAnEmptyImage )
{
   NyraTest::ScopedTempDir dir;
   std::ofstream( dir.file( "not_an_image.png" ) ) << "plain text, not pixels";
   for( const std::string& name : { dir.file( "missing.png" ), dir.file( "not_an_image.png" ) } )
   {
      auto img = load_image_from_file( name, true, 0 );
      ASSERT_NE( img, nullptr ) << name;
      EXPECT_EQ( img->data, nullptr );
      EXPECT_EQ( img->w, -1 );
      EXPECT_EQ( img->h, -1 );
      EXPECT_EQ( img->numComp, -1 );
   }
   EXPECT_EQ( load_image_from_file( dir.file( "missing.png" ), true, 4 )->numComp, 4 );
}

TEST( NyraImageLoad, FlipBelongsToTheCallingThread )
{
   // Threads loading with and without the flip at once: each must get its
   // own row order.
   NyraTest::ScopedTempDir dir;
   const std::string path = dir.file( "rows.bmp" );
   ASSERT_TRUE( NyraTest::writePatternBMP( path, 4, 8 ) );

   std::vector<std::thread> threads;
   std::vector<int> wrongRows( 8, 0 );
   for( int t = 0; t < 8; ++t )
      threads.emplace_back( [&, t] {
         const bool flip = t % 2 == 1;
         for( int round = 0; round < 20; ++round )
         {
            auto img = load_image_from_file( path, flip, 4 );
            if( img->data == nullptr )
            {
               ++wrongRows[t];
               continue;
            }
            // Green holds the source row; the first row in memory is the
            // top row, or the bottom one when flipped.
            const int firstRowGreen = img->data[1];
            if( firstRowGreen != ( flip ? 7 : 0 ) )
               ++wrongRows[t];
         }
      } );
   for( auto& th : threads )
      th.join();
   for( int t = 0; t < 8; ++t )
      EXPECT_EQ( wrongRows[t], 0 ) << "thread " << t;
}

// Null surfaces, factors below 1 and a source too small for the destination
// times the factors: an error line, the destination untouched, no read.
TEST( NyraImageSurfaces, SurfaceFunctionsRefuseWhatTheyCannotRead )
{
   auto src = makeRGBASurface( 4, 4 );
   auto dst = makeRGBASurface( 2, 2 );
   for( int y = 0; y < 2; ++y )
      for( int x = 0; x < 2; ++x )
         setPixel( dst.get(), x, y, 9, 9, 9, 9 );
   struct Case
   {
      SDL_Surface *s, *d;
      int fx, fy;
   };
   const Case cases[] = {
      { nullptr, dst.get(), 2, 2 }, { src.get(), nullptr, 2, 2 }, { src.get(), dst.get(), 0, 2 },
      { src.get(), dst.get(), 2, -1 }, { src.get(), dst.get(), 3, 2 }, { src.get(), dst.get(), 2, 3 },
   };
   for( const auto& c : cases )
   {
      testing::internal::CaptureStdout();
      nyraShrinkSDLSurfaceRGBA( c.s, c.d, c.fx, c.fy );
      EXPECT_EQ( testing::internal::GetCapturedStdout().rfind( "ERROR: ", 0 ), 0u ) << c.fx << " " << c.fy;
   }
   const std::uint8_t* p = pixelAt( dst.get(), 1, 1 );
   EXPECT_EQ( ( std::vector<int>{ p[0], p[1], p[2], p[3] } ), ( std::vector<int>{ 9, 9, 9, 9 } ) );

   testing::internal::CaptureStdout();
   EXPECT_EQ( nyraResizeSDLSurfaceRGBA( nullptr, 4, 4 ), nullptr );
   tColorRGBA out{ 1, 2, 3, 4 };
   nyraBilinearInterpolation( nullptr, &out, 1.0f, 1.0f );
   nyraBilinearInterpolation( src.get(), nullptr, 1.0f, 1.0f );
   const std::string msg = testing::internal::GetCapturedStdout();
   EXPECT_EQ( std::count( msg.begin(), msg.end(), '\n' ), 3 );
   EXPECT_EQ( out.r, 1 );
}

// Writes the demo's sky-box image, prog/shared/mm/images/skyboxes/sky_mountains+6.jpg
// (or the path given as the only argument): six vertical strips of 256 x 256
// pixels, left to right A to F, the faces the sky box shows towards +Y, +X,
// -Y, -X, below (-Z) and above (+Z). A to D are sky over ground with a row of
// hills at the horizon (the middle row), E is ground, F is sky. Each strip
// carries its letter in a dark block at its centre, so a picture shows which
// face is which. Built and run by scripts/setup-media.sh; needs only stb.
//
//    g++ -O2 -o make_skybox_image make_skybox_image.cpp $(pkg-config --cflags --libs stb)
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int kFace = 256;
constexpr int kWidth = 6 * kFace;
constexpr int kHeight = kFace;
constexpr int kChannels = 3;

struct RGB
{
   uint8_t r, g, b;
};

RGB mix( RGB a, RGB b, double t )
{
   auto m = [t]( uint8_t x, uint8_t y ) { return static_cast< uint8_t >( std::lround( x + ( y - x ) * t ) ); };
   return { m( a.r, b.r ), m( a.g, b.g ), m( a.b, b.b ) };
}

// 5 x 7 glyphs of the letters A to F, one row per string, top row first.
const char* const kGlyphs[6][7] = {
   { ".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#" },
   { "####.", "#...#", "#...#", "####.", "#...#", "#...#", "####." },
   { ".###.", "#...#", "#....", "#....", "#....", "#...#", ".###." },
   { "####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####." },
   { "#####", "#....", "#....", "####.", "#....", "#....", "#####" },
   { "#####", "#....", "#....", "####.", "#....", "#....", "#...." },
};

const RGB kSkyTop{ 40, 90, 180 }, kSkyHorizon{ 170, 205, 235 };
const RGB kGround{ 70, 110, 50 }, kGroundFar{ 110, 140, 80 }, kHill{ 90, 100, 110 };

// Sky or ground of strip `face` at (x, y), y = 0 the top row.
RGB background( int face, int x, int y )
{
   const double up = 1.0 - ( y + 0.5 ) / kHeight; // 0 bottom, 1 top
   const RGB sky = mix( kSkyHorizon, kSkyTop, std::fabs( up - 0.5 ) * 2 );
   const RGB ground = mix( kGroundFar, kGround, std::fabs( up - 0.5 ) * 2 );
   if( face == 4 )
      return mix( kGround, kGroundFar, 0.3 );
   if( face == 5 )
      return mix( kSkyTop, kSkyHorizon, 0.2 );
   // Hills above the horizon on the side faces, continuous around A to D.
   const double around = ( face * kFace + x ) * 2 * M_PI / ( 4 * kFace );
   const double hill = 0.5 + 0.04 + 0.03 * std::sin( 3 * around ) + 0.02 * std::sin( 7 * around + 1 );
   if( up < 0.5 )
      return ground;
   return up < hill ? kHill : sky;
}
} // namespace

int main( int argc, char** argv )
{
   const std::string out = argc > 1 ? argv[1] : "prog/shared/mm/images/skyboxes/sky_mountains+6.jpg";
   std::vector< uint8_t > pixels( static_cast< size_t >( kWidth ) * kHeight * kChannels );
   constexpr int kCell = 8; // glyph pixel size
   constexpr int kGlyphW = 5 * kCell, kGlyphH = 7 * kCell, kPad = 12;
   for( int y = 0; y < kHeight; ++y )
      for( int x = 0; x < kWidth; ++x )
      {
         const int face = x / kFace, fx = x % kFace;
         RGB c = background( face, fx, y );
         // The mark: a dark block with the face's letter in white.
         const int bx = fx - ( kFace - kGlyphW ) / 2, by = y - ( kHeight - kGlyphH ) / 2;
         if( bx >= -kPad && bx < kGlyphW + kPad && by >= -kPad && by < kGlyphH + kPad )
         {
            c = { 30, 30, 30 };
            if( bx >= 0 && bx < kGlyphW && by >= 0 && by < kGlyphH && kGlyphs[face][by / kCell][bx / kCell] == '#' )
               c = { 250, 250, 250 };
         }
         uint8_t* p = &pixels[( static_cast< size_t >( y ) * kWidth + x ) * kChannels];
         p[0] = c.r;
         p[1] = c.g;
         p[2] = c.b;
      }
   if( !stbi_write_jpg( out.c_str(), kWidth, kHeight, kChannels, pixels.data(), 92 ) )
   {
      std::fprintf( stderr, "ERROR: make_skybox_image: cannot write %s\n", out.c_str() );
      return 1;
   }
   std::printf( "Sky-box image written to %s...\n", out.c_str() );
   return 0;
}

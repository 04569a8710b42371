// Writes a sky-box image: six vertical strips, left to right A to F, the faces
// the sky box shows towards +Y, +X, -Y, -X, below (-Z) and above (+Z); on A to
// D the image's top row is the top of the face. Built and run by
// scripts/setup-media.sh; needs only stb.
//
//    g++ -O2 -o make_skybox_image make_skybox_image.cpp $(pkg-config --cflags --libs stb)
//    make_skybox_image [OUT]             the demo's sky over mountains (default OUT
//                                        prog/shared/mm/images/skyboxes/sky_mountains+6.jpg)
//    make_skybox_image --lettered OUT    the sky-box tests' image (engine/tests/data/skybox_lettered+6.png)
//
// The demo's sky is worked out per pixel from the direction the pixel stands
// for, so it joins up across the strips: a vertical gradient, a soft sun glow,
// two rows of distant ridges around the horizon and ground below it.
//
// The lettered image has 64-pixel strips in two flat colours each, an upper
// half above the horizon and a lower half below it (the colours the tests
// expect, see kUpper and kLower), and each strip's letter in a dark block in
// its upper-left quarter, so a picture shows which face is which and which
// way up it is. The output format follows OUT's extension (.png, else JPEG).
// The output depends on nothing but these lines: the same file every run.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int kChannels = 3;
constexpr double kPi = 3.14159265358979323846;

struct RGB
{
   double r, g, b;
};

RGB mix( const RGB& a, const RGB& b, double t )
{
   t = std::clamp( t, 0.0, 1.0 );
   return { a.r + ( b.r - a.r ) * t, a.g + ( b.g - a.g ) * t, a.b + ( b.b - a.b ) * t };
}

struct Dir
{
   double x, y, z;
};

// The point of the cube's face `face` (0..5 for A..F) at the strip's local
// u (0 left, 1 right) and v (0 bottom, 1 top), as the sky box's vertex table
// places its texture coordinates; each coordinate in [-1, 1].
Dir cubePoint( int face, double u, double v )
{
   const double a = 2 * u - 1, b = 2 * v - 1;
   switch( face )
   {
      case 0: return { a, 1, b };   // A, y = +1
      case 1: return { 1, -a, b };  // B, x = +1
      case 2: return { -a, -1, b }; // C, y = -1
      case 3: return { -1, a, b };  // D, x = -1
      case 4: return { -b, a, -1 }; // E, z = -1
      default: return { -b, -a, 1 }; // F, z = +1
   }
}

// ---- The demo's sky ---------------------------------------------------------------------------

const RGB kZenith{ 38, 88, 170 }, kHorizonSky{ 182, 208, 232 };
const RGB kSunGlow{ 255, 236, 196 }, kSunCore{ 255, 250, 236 };
const RGB kFarRidge{ 128, 144, 170 }, kNearRidge{ 84, 102, 104 };
const RGB kGroundNear{ 78, 98, 58 }, kGroundFar{ 112, 128, 92 };
constexpr double kSunAzimuth = -0.1, kSunElevation = 0.30; // radians; just right of +X, ahead of the start view

// Height (elevation in radians) of a ridge line at azimuth `az`: whole
// periods of sines, so the line closes around the horizon.
double ridge( double az, const std::array< std::array< double, 3 >, 5 >& waves, double base )
{
   double h = base;
   for( const auto& [freq, amp, phase] : waves )
      h += amp * std::sin( freq * az + phase );
   return h;
}

const std::array< std::array< double, 3 >, 5 > kFarWaves{ { { 2, 0.042, 0.3 },
                                                             { 5, 0.028, 1.7 },
                                                             { 9, 0.017, 4.1 },
                                                             { 17, 0.008, 2.2 },
                                                             { 31, 0.004, 0.9 } } };
const std::array< std::array< double, 3 >, 5 > kNearWaves{ { { 3, 0.018, 2.4 },
                                                              { 7, 0.012, 0.6 },
                                                              { 13, 0.007, 3.3 },
                                                              { 23, 0.004, 5.0 },
                                                              { 41, 0.002, 1.4 } } };

RGB sky( const Dir& p )
{
   const double len = std::sqrt( p.x * p.x + p.y * p.y + p.z * p.z );
   const Dir d{ p.x / len, p.y / len, p.z / len };
   const double elevation = std::asin( d.z );
   const double azimuth = std::atan2( d.y, d.x );

   if( elevation < 0 )
      return mix( kGroundFar, kGroundNear, std::pow( -elevation / ( kPi / 2 ), 0.5 ) );

   const double nearTop = ridge( azimuth, kNearWaves, 0.042 );
   if( elevation < nearTop )
      return mix( kNearRidge, kFarRidge, 0.35 * elevation / nearTop ); // hazier towards the crest
   const double farTop = ridge( azimuth, kFarWaves, 0.095 );
   if( elevation < farTop )
      return mix( kFarRidge, kHorizonSky, 0.25 * elevation / farTop );

   RGB c = mix( kHorizonSky, kZenith, std::pow( elevation / ( kPi / 2 ), 0.55 ) );
   const Dir sun{ std::cos( kSunElevation ) * std::cos( kSunAzimuth ), std::cos( kSunElevation ) * std::sin( kSunAzimuth ),
                  std::sin( kSunElevation ) };
   const double angle = std::acos( std::clamp( d.x * sun.x + d.y * sun.y + d.z * sun.z, -1.0, 1.0 ) );
   c = mix( c, kSunGlow, 0.75 * std::exp( -angle * angle / ( 2 * 0.22 * 0.22 ) ) );
   c = mix( c, kSunCore, std::exp( -angle * angle / ( 2 * 0.035 * 0.035 ) ) );
   return c;
}

std::vector< uint8_t > demoSky( int face, int& width, int& height )
{
   width = 6 * face;
   height = face;
   std::vector< uint8_t > px( static_cast< size_t >( width ) * height * kChannels );
   for( int y = 0; y < height; ++y )
      for( int x = 0; x < width; ++x )
      {
         // 2 x 2 samples a pixel smooth the ridge lines.
         RGB sum{ 0, 0, 0 };
         for( int s = 0; s < 4; ++s )
         {
            const double u = ( x % face + 0.25 + 0.5 * ( s % 2 ) ) / face;
            const double v = 1.0 - ( y + 0.25 + 0.5 * ( s / 2 ) ) / height;
            const RGB c = sky( cubePoint( x / face, u, v ) );
            sum = { sum.r + c.r / 4, sum.g + c.g / 4, sum.b + c.b / 4 };
         }
         uint8_t* p = &px[( static_cast< size_t >( y ) * width + x ) * kChannels];
         p[0] = static_cast< uint8_t >( std::lround( std::clamp( sum.r, 0.0, 255.0 ) ) );
         p[1] = static_cast< uint8_t >( std::lround( std::clamp( sum.g, 0.0, 255.0 ) ) );
         p[2] = static_cast< uint8_t >( std::lround( std::clamp( sum.b, 0.0, 255.0 ) ) );
      }
   return px;
}

// ---- The tests' lettered image ----------------------------------------------------------------

using Byte3 = std::array< uint8_t, 3 >;
// Upper and lower half colours of strips A to F (the sky-box tests expect these).
const Byte3 kUpper[6] = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 0 }, { 255, 0, 255 }, { 0, 255, 255 } };
const Byte3 kLower[6] = { { 128, 0, 0 }, { 0, 128, 0 }, { 0, 0, 128 }, { 128, 128, 0 }, { 128, 0, 128 }, { 0, 128, 128 } };

// 5 x 7 glyphs of the letters A to F, one row per string, top row first.
const char* const kGlyphs[6][7] = {
   { ".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#" },
   { "####.", "#...#", "#...#", "####.", "#...#", "#...#", "####." },
   { ".###.", "#...#", "#....", "#....", "#....", "#...#", ".###." },
   { "####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####." },
   { "#####", "#....", "#....", "####.", "#....", "#....", "#####" },
   { "#####", "#....", "#....", "####.", "#....", "#....", "#...." },
};

std::vector< uint8_t > letteredStrips( int& width, int& height )
{
   constexpr int kStrip = 64, kCell = 3, kPad = 2, kAt = 4; // glyph pixel size, block border, block corner
   width = 6 * kStrip;
   height = kStrip;
   std::vector< uint8_t > px( static_cast< size_t >( width ) * height * kChannels );
   for( int y = 0; y < height; ++y )
      for( int x = 0; x < width; ++x )
      {
         const int face = x / kStrip;
         Byte3 c = y < kStrip / 2 ? kUpper[face] : kLower[face];
         const int bx = x % kStrip - kAt - kPad, by = y - kAt - kPad; // in the glyph
         if( bx >= -kPad && bx < 5 * kCell + kPad && by >= -kPad && by < 7 * kCell + kPad )
         {
            const bool ink = bx >= 0 && bx < 5 * kCell && by >= 0 && by < 7 * kCell &&
                             kGlyphs[face][by / kCell][bx / kCell] == '#';
            c = ink ? Byte3{ 250, 250, 250 } : Byte3{ 20, 20, 20 };
         }
         std::copy( c.begin(), c.end(), &px[( static_cast< size_t >( y ) * width + x ) * kChannels] );
      }
   return px;
}

bool endsWith( const std::string& s, const std::string& tail )
{
   return s.size() >= tail.size() && s.compare( s.size() - tail.size(), tail.size(), tail ) == 0;
}

} // namespace

int main( int argc, char** argv )
{
   const bool lettered = argc > 1 && std::string( argv[1] ) == "--lettered";
   if( lettered && argc != 3 )
   {
      std::fprintf( stderr, "ERROR: make_skybox_image: --lettered needs the output file\n" );
      return 2;
   }
   const std::string out = argc > 1 ? argv[argc - 1] : "prog/shared/mm/images/skyboxes/sky_mountains+6.jpg";
   int width = 0, height = 0;
   const std::vector< uint8_t > px = lettered ? letteredStrips( width, height ) : demoSky( 256, width, height );
   const bool written = endsWith( out, ".png" )
                           ? stbi_write_png( out.c_str(), width, height, kChannels, px.data(), width * kChannels ) != 0
                           : stbi_write_jpg( out.c_str(), width, height, kChannels, px.data(), 92 ) != 0;
   if( !written )
   {
      std::fprintf( stderr, "ERROR: make_skybox_image: cannot write %s\n", out.c_str() );
      return 1;
   }
   std::printf( "Sky-box image written to %s...\n", out.c_str() );
   return 0;
}

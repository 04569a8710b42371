#pragma once
// Small image fixtures for the image and texture tests: surfaces with a
// known per-pixel pattern, written as BMP files on demand.
#include <cstdint>
#include <memory>
#include <string>

#include <SDL2/SDL.h>

namespace NyraTest
{

struct SurfaceDeleter
{
   void operator()( SDL_Surface* s ) const { SDL_FreeSurface( s ); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A 32-bit surface with bytes R, G, B, A in memory order.
inline SurfacePtr makeRGBASurface( int w, int h )
{
   return SurfacePtr( SDL_CreateRGBSurface( 0, w, h, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000 ) );
}

inline std::uint8_t* pixelAt( SDL_Surface* s, int x, int y )
{
   return static_cast<std::uint8_t*>( s->pixels ) + static_cast<size_t>( y ) * s->pitch +
          static_cast<size_t>( x ) * s->format->BytesPerPixel;
}

// The pattern every generated image carries: the pixel in column x of row
// y (row 0 at the top) is (x, y, x + y, 255) modulo 256.
struct PatternPixel
{
   std::uint8_t r, g, b, a;
};
inline PatternPixel patternAt( int x, int y )
{
   return { static_cast<std::uint8_t>( x ), static_cast<std::uint8_t>( y ), static_cast<std::uint8_t>( x + y ), 255 };
}

// A w x h surface of the pattern: 32-bit RGBA, or 24-bit RGB when rgb24.
inline SurfacePtr makePatternSurface( int w, int h, bool rgb24 = false )
{
   SurfacePtr s( rgb24 ? SDL_CreateRGBSurfaceWithFormat( 0, w, h, 24, SDL_PIXELFORMAT_RGB24 )
                       : SDL_CreateRGBSurface( 0, w, h, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000 ) );
   for( int y = 0; y < h; ++y )
      for( int x = 0; x < w; ++x )
      {
         const PatternPixel p = patternAt( x, y );
         std::uint8_t* px = pixelAt( s.get(), x, y );
         px[0] = p.r;
         px[1] = p.g;
         px[2] = p.b;
         if( !rgb24 )
            px[3] = p.a;
      }
   return s;
}

// Writes the pattern as a BMP file (24-bit: 3 channels); true on success.
inline bool writePatternBMP( const std::string& path, int w, int h )
{
   SurfacePtr s = makePatternSurface( w, h, true );
   return s && SDL_SaveBMP( s.get(), path.c_str() ) == 0;
}

// Writes a w x h BMP file of one colour (24-bit); true on success.
inline bool writeSolidBMP( const std::string& path, std::uint8_t r, std::uint8_t g, std::uint8_t b, int w = 8,
                           int h = 8 )
{
   SurfacePtr s( SDL_CreateRGBSurfaceWithFormat( 0, w, h, 24, SDL_PIXELFORMAT_RGB24 ) );
   if( !s )
      return false;
   for( int y = 0; y < h; ++y )
      for( int x = 0; x < w; ++x )
      {
         std::uint8_t* px = pixelAt( s.get(), x, y );
         px[0] = r;
         px[1] = g;
         px[2] = b;
      }
   return SDL_SaveBMP( s.get(), path.c_str() ) == 0;
}

} // namespace NyraTest

#include "NyraUtilities.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL2/SDL_surface.h>
#include <boost/regex.hpp>
#include <fmt/core.h>

#include "NyraUtil_string.h"

namespace Nyra
{

bool NyraUtilities::readASCIITxtFile( const std::string& pathToFile, std::string& outContents )
{
   std::error_code ec;
   if( std::filesystem::is_directory( pathToFile, ec ) )
      return false;
   std::ifstream in( pathToFile, std::ios::in | std::ios::binary );
   if( !in.is_open() )
      return false;

   // Read to the end rather than trusting a seek: works for any length and
   // for files whose length cannot be found by seeking.
   std::string contents;
   const auto size = std::filesystem::file_size( pathToFile, ec );
   if( !ec )
      contents.reserve( static_cast< size_t >( size ) );
   char chunk[1 << 16];
   while( in.read( chunk, sizeof( chunk ) ) || in.gcount() > 0 )
      contents.append( chunk, static_cast< size_t >( in.gcount() ) );
   if( in.bad() )
      return false;
   outContents = std::move( contents );
   return true;
}

bool NyraUtilities::writeASCIITxtFile( const std::string& fileName, const std::string& contents, bool overwriteExisting )
{
   const auto mode = std::ios::out | std::ios::binary | ( overwriteExisting ? std::ios::trunc : std::ios::app );
   std::ofstream out( fileName, mode );
   if( !out.is_open() )
      return false;
   out.write( contents.data(), static_cast< std::streamsize >( contents.size() ) );
   out.close();
   return !out.fail();
}

bool NyraUtilities::readASCII3DVecListFromFile( const std::string& pathToFile, std::vector< Vector >& vectors,
                                                bool useRegexParse_FloatingPt )
{
   std::string text;
   if( !readASCIITxtFile( pathToFile, text ) )
      return false;
   std::istringstream in( text );
   if( useRegexParse_FloatingPt )
   {
      std::string line;
      while( std::getline( in, line ) )
         if( const auto v = Vector::fromString_opt( line ) )
            vectors.push_back( *v );
   }
   else
   {
      float x = 0, y = 0, z = 0;
      while( in >> x >> y >> z )
         vectors.emplace_back( x, y, z );
   }
   return true;
}

int NyraUtilities::toInt( std::string_view value ) { return Nyra::toInt( value ).value_or( 0 ); }
int NyraUtilities::toInt( const std::string& x ) { return toInt( std::string_view( x ) ); }
int NyraUtilities::toInt( const char* x ) { return toInt( std::string_view( x ) ); }
unsigned int NyraUtilities::toUnsignedInt( std::string_view value ) { return Nyra::toUnsignedInt( value ).value_or( 0u ); }
unsigned int NyraUtilities::toUnsignedInt( const std::string& x ) { return toUnsignedInt( std::string_view( x ) ); }
unsigned int NyraUtilities::toUnsignedInt( const char* x ) { return toUnsignedInt( std::string_view( x ) ); }
float NyraUtilities::toFloat( std::string_view value ) { return Nyra::toFloat( value ).value_or( 0.0f ); }
float NyraUtilities::toFloat( const std::string& x ) { return toFloat( std::string_view( x ) ); }
float NyraUtilities::toFloat( const char* x ) { return toFloat( std::string_view( x ) ); }
double NyraUtilities::toDouble( std::string_view value ) { return Nyra::toDouble( value ).value_or( 0.0 ); }
double NyraUtilities::toDouble( const std::string& x ) { return toDouble( std::string_view( x ) ); }
double NyraUtilities::toDouble( const char* x ) { return toDouble( std::string_view( x ) ); }
bool NyraUtilities::toBool( std::string_view value ) { return Nyra::toBool( value ).value_or( true ); }
bool NyraUtilities::toBool( const std::string& x ) { return toBool( std::string_view( x ) ); }
bool NyraUtilities::toBool( const char* x ) { return toBool( std::string_view( x ) ); }

std::string NyraUtilities::toOrdinalForm( int x )
{
   const long long magnitude = x < 0 ? -static_cast< long long >( x ) : x;
   const char* suffix = "th";
   if( magnitude % 100 < 11 || magnitude % 100 > 13 )
   {
      switch( magnitude % 10 )
      {
         case 1: suffix = "st"; break;
         case 2: suffix = "nd"; break;
         case 3: suffix = "rd"; break;
         default: break;
      }
   }
   return std::to_string( x ) + suffix;
}

namespace
{

// Writes "<tag>[i]=" for a running index, or "<tag>[row, col]=" for a
// positive column width.
void writeListLabel( std::ostream& out, const char* tag, size_t entry, size_t columnWidth )
{
   out << tag << '[';
   if( columnWidth == 0 )
      out << entry;
   else
      out << entry / columnWidth << ", " << entry % columnWidth;
   out << "]=";
}

} // namespace

std::string NyraUtilities::printOpenGLVertexList( GLfloat* vertices, size_t numVerts, size_t columnWidth )
{
   std::ostringstream out;
   for( size_t i = 0; i < numVerts; ++i )
   {
      writeListLabel( out, "v", i, columnWidth );
      out << Vector( vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2] ) << "\n";
   }
   return out.str();
}

std::string NyraUtilities::printOpenGLTex2DList( GLfloat* texCoords, size_t numVerts, size_t columnWidth )
{
   std::ostringstream out;
   out.precision( 3 );
   for( size_t i = 0; i < numVerts; ++i )
   {
      writeListLabel( out, "t", i, columnWidth );
      out << texCoords[2 * i] << ", " << texCoords[2 * i + 1] << "\n";
   }
   return out.str();
}

std::string NyraUtilities::printOpenGLIndexList( GLuint* indices, size_t numIndices, size_t columnWidth )
{
   std::ostringstream out;
   for( size_t i = 0; i < numIndices; ++i )
   {
      writeListLabel( out, "idx", i, columnWidth );
      out << indices[i] << "\n";
   }
   return out.str();
}

namespace
{

// Runs fn with the compiled pattern; an invalid pattern (or a search that
// Boost gives up on) prints an error and gives an empty list.
template< typename Fn >
std::vector< std::string > withRegex( const std::string& regEx, const char* location, Fn fn )
{
   try
   {
      const boost::regex re( regEx );
      return fn( re );
   }
   catch( const std::exception& e )
   {
      fmt::print( "ERROR: {:s}: Regular expression \"{:s}\" cannot be used: {:s}\n", location, regEx, e.what() );
      return {};
   }
}

} // namespace

std::vector< std::string > NyraUtilities::regExSplit( const std::string& contents, const std::string& regEx )
{
   return withRegex( regEx, NYRA_FILE_LINE_STR, [&contents]( const boost::regex& re )
   {
      std::vector< std::string > out;
      for( boost::sregex_token_iterator it( contents.begin(), contents.end(), re, -1 ), end; it != end; ++it )
         out.push_back( it->str() );
      return out;
   } );
}

std::vector< std::string > NyraUtilities::regExMatchAllOccurrences( const std::string& contents, const std::string& regEx )
{
   return withRegex( regEx, NYRA_FILE_LINE_STR, [&contents]( const boost::regex& re )
   {
      std::vector< std::string > out;
      for( boost::sregex_iterator it( contents.begin(), contents.end(), re ), end; it != end; ++it )
         out.push_back( it->str() );
      return out;
   } );
}

std::vector< std::string > splitString( const std::string& toSplit, const std::vector< std::string >& delimiters )
{
   std::vector< std::string > out;
   std::string_view rest( toSplit );
   for( ;; )
   {
      size_t found = std::string_view::npos;
      size_t foundLength = 0;
      for( const auto& d : delimiters )
      {
         if( d.empty() )
            continue;
         const size_t pos = rest.find( d );
         if( pos < found )
         {
            found = pos;
            foundLength = d.size();
         }
      }
      if( found == std::string_view::npos )
      {
         if( !rest.empty() )
            out.emplace_back( rest );
         return out;
      }
      if( found > 0 )
         out.emplace_back( rest.substr( 0, found ) );
      if( found + foundLength >= rest.size() )
         return out;
      rest.remove_prefix( found + foundLength );
   }
}

std::vector< std::string > splitString( const std::string& toSplit, const std::string& delimiters )
{
   std::vector< std::string > delims;
   delims.reserve( delimiters.size() );
   for( const char c : delimiters )
      delims.emplace_back( 1, c );
   return splitString( toSplit, delims );
}

void trimStringWhiteSpace( std::string& s )
{
   const auto isSpace = []( char c )
   {
      const auto u = static_cast< unsigned char >( c );
      return u <= 32 || u == 127;
   };
   size_t first = 0;
   while( first < s.size() && isSpace( s[first] ) )
      ++first;
   if( first == s.size() )
   {
      s.clear();
      return;
   }
   size_t last = s.size() - 1;
   while( isSpace( s[last] ) )
      --last;
   s.erase( last + 1 );
   s.erase( 0, first );
}

std::string nyraRemoveLeadingPathFromFileName( const std::string& fileName )
{
   const size_t slash = fileName.rfind( '/' );
   return slash == std::string::npos ? fileName : fileName.substr( slash + 1 );
}

std::string printBytes( char* dataPtr, unsigned int numBytesToPrint )
{
   std::string out;
   for( unsigned int i = 0; i < numBytesToPrint; ++i )
   {
      out += std::to_string( static_cast< unsigned int >( static_cast< unsigned char >( dataPtr[i] ) ) );
      out += ' ';
   }
   return out;
}

// ---- image surfaces ----

namespace
{

tColorRGBA* surfacePixel( SDL_Surface* s, int x, int y )
{
   return reinterpret_cast<tColorRGBA*>( static_cast<Uint8*>( s->pixels ) + static_cast<size_t>( y ) * s->pitch ) + x;
}

// One axis of a bilinear lookup, in the normalised coordinates of the
// sample: pixels i0 and i1, the two numerators (i1's centre minus the
// sample, the sample minus i0's centre) and their denominator (the distance
// between the centres). n == 1 degenerates to pixel 0 with full weight.
struct BilinearAxis
{
   int i0, i1;
   float toFar, toNear, span;
};

BilinearAxis bilinearAxis( float s, int n )
{
   if( n <= 1 )
      return { 0, 0, 1.0f, 0.0f, 1.0f };
   const float twoN = 2.0f * static_cast<float>( n );
   s = std::clamp( s, 1.0f, twoN - 1.0f ); // between the first and the last centre
   int i0 = static_cast<int>( std::floor( std::fabs( ( s - 1.0f ) / 2.0f ) ) );
   i0 = std::min( i0, n - 2 ); // at the last centre the weight moves wholly onto i1
   const int i1 = i0 + 1;
   const float sNorm = s / twoN;
   const float c0 = static_cast<float>( 2 * i0 + 1 ) / twoN;
   const float c1 = static_cast<float>( 2 * i1 + 1 ) / twoN;
   return { i0, i1, c1 - sNorm, sNorm - c0, c1 - c0 };
}

} // namespace

void nyraShrinkSDLSurfaceRGBA( SDL_Surface* src, SDL_Surface* dst, int factorx, int factory )
{
   const unsigned int count = static_cast<unsigned int>( factorx * factory );
   for( int y = 0; y < dst->h; ++y )
      for( int x = 0; x < dst->w; ++x )
      {
         unsigned int sum[4] = { 0, 0, 0, 0 };
         for( int j = 0; j < factory; ++j )
            for( int i = 0; i < factorx; ++i )
            {
               const tColorRGBA* p = surfacePixel( src, x * factorx + i, y * factory + j );
               sum[0] += p->r;
               sum[1] += p->g;
               sum[2] += p->b;
               sum[3] += p->a;
            }
         tColorRGBA* out = surfacePixel( dst, x, y );
         out->r = static_cast<Uint8>( sum[0] / count );
         out->g = static_cast<Uint8>( sum[1] / count );
         out->b = static_cast<Uint8>( sum[2] / count );
         out->a = static_cast<Uint8>( sum[3] / count );
      }
}

SDL_Surface* nyraResizeSDLSurfaceRGBA( SDL_Surface* src, unsigned int dstPixelWidth, unsigned int dstPixelHeight )
{
   SDL_Surface* dst = SDL_CreateRGBSurface( 0, static_cast<int>( dstPixelWidth ), static_cast<int>( dstPixelHeight ), 32,
                                            0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000 );
   if( dst == nullptr )
      return nullptr;
   const float srcW2 = 2.0f * static_cast<float>( src->w );
   const float srcH2 = 2.0f * static_cast<float>( src->h );
   const float dstW2 = 2.0f * static_cast<float>( dst->w );
   const float dstH2 = 2.0f * static_cast<float>( dst->h );
   for( int y = 0; y < dst->h; ++y )
      for( int x = 0; x < dst->w; ++x )
      {
         const float sx = static_cast<float>( 2 * x + 1 ) / dstW2 * srcW2;
         const float sy = static_cast<float>( 2 * y + 1 ) / dstH2 * srcH2;
         nyraBilinearInterpolation( src, surfacePixel( dst, x, y ), sx, sy );
      }
   return dst;
}

void nyraBilinearInterpolation( SDL_Surface* src, tColorRGBA* data, float x, float y )
{
   const BilinearAxis ax = bilinearAxis( x, src->w );
   const BilinearAxis ay = bilinearAxis( y, src->h );
   const float den = ay.span * ax.span;
   const float wA = ay.toFar * ax.toFar / den;   // (i0, j0)
   const float wB = ay.toFar * ax.toNear / den;  // (i1, j0)
   const float wC = ay.toNear * ax.toFar / den;  // (i0, j1)
   const float wD = ay.toNear * ax.toNear / den; // (i1, j1)
   const Uint8* A = reinterpret_cast<const Uint8*>( surfacePixel( src, ax.i0, ay.i0 ) );
   const Uint8* B = reinterpret_cast<const Uint8*>( surfacePixel( src, ax.i1, ay.i0 ) );
   const Uint8* C = reinterpret_cast<const Uint8*>( surfacePixel( src, ax.i0, ay.i1 ) );
   const Uint8* D = reinterpret_cast<const Uint8*>( surfacePixel( src, ax.i1, ay.i1 ) );
   Uint8* out = reinterpret_cast<Uint8*>( data );
   for( int c = 0; c < 4; ++c )
   {
      const float v = static_cast<float>( A[c] ) / 255.0f * wA + static_cast<float>( B[c] ) / 255.0f * wB +
                      static_cast<float>( C[c] ) / 255.0f * wC + static_cast<float>( D[c] ) / 255.0f * wD;
      out[c] = static_cast<Uint8>( std::clamp( 255.0f * v, 0.0f, 255.0f ) );
   }
}

} // namespace Nyra

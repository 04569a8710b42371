#pragma once
// The engine's toolbox of stateless helpers: text files, number forwarders,
// string splitting and trimming, and list printers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <GL/glew.h>

#include "Vector.h"

struct SDL_Surface;

namespace Nyra
{

class NyraUtilities
{
public:
   // Reads the whole file, byte for byte, into outContents. False (and
   // outContents untouched) when the file cannot be opened or read.
   static bool readASCIITxtFile( const std::string& pathToFile, std::string& outContents );
   // Writes every byte of contents; overwriteExisting true truncates, false
   // appends; a missing file is created. False when the file cannot be
   // opened or written.
   static bool writeASCIITxtFile( const std::string& fileName, const std::string& contents, bool overwriteExisting );
   // Appends the vectors of the file to vectors. With useRegexParse_FloatingPt
   // each line gives the vector of its first three numbers (lines with fewer
   // are skipped); otherwise white-space separated numbers are read three at a
   // time up to the first token that is not a number. False only when the file
   // cannot be read.
   static bool readASCII3DVecListFromFile( const std::string& pathToFile, std::vector< Vector >& vectors,
                                           bool useRegexParse_FloatingPt );

   // Plain-value forms of the text-to-number conversions of NyraUtil_string;
   // text that does not convert gives 0.
   static int toInt( std::string_view value );
   static int toInt( const std::string& x );
   static int toInt( const char* x );
   static unsigned int toUnsignedInt( std::string_view value );
   static unsigned int toUnsignedInt( const std::string& x );
   static unsigned int toUnsignedInt( const char* x );
   static float toFloat( std::string_view value );
   static float toFloat( const std::string& x );
   static float toFloat( const char* x );
   static double toDouble( std::string_view value );
   static double toDouble( const std::string& x );
   static double toDouble( const char* x );
   static bool toBool( std::string_view value );
   static bool toBool( const std::string& x );
   static bool toBool( const char* x );

   // Decimal text with its ordinal suffix: 1st, 2nd, 3rd, 4th, 11th, 12th,
   // 13th, 21st, 111th; negative numbers take the suffix of their magnitude.
   std::string toOrdinalForm( int x );

   // One line per entry; columnWidth 0 numbers the entries, a positive width
   // labels them by [row, column].
   static std::string printOpenGLVertexList( GLfloat* vertices, size_t numVerts, size_t columnWidth );
   static std::string printOpenGLTex2DList( GLfloat* texCoords, size_t numVerts, size_t columnWidth );
   static std::string printOpenGLIndexList( GLuint* indices, size_t numIndices, size_t columnWidth );

   // Pieces of contents between matches of regEx (Perl syntax); an invalid
   // pattern prints an error and gives an empty list.
   static std::vector< std::string > regExSplit( const std::string& contents, const std::string& regEx );
   // Every match of regEx in contents, in order; an invalid pattern prints an
   // error and gives an empty list.
   static std::vector< std::string > regExMatchAllOccurrences( const std::string& contents, const std::string& regEx );
};

// The non-empty pieces of toSplit between occurrences of any delimiter.
// Empty delimiters are ignored; a longer delimiter is skipped whole.
std::vector< std::string > splitString( const std::string& toSplit, const std::vector< std::string >& delimiters );
// The same, each character of delimiters being one delimiter.
std::vector< std::string > splitString( const std::string& toSplit, const std::string& delimiters );

// Removes ASCII white space and control characters (codes 0 to 32 and 127)
// from both ends; bytes of UTF-8 text are kept.
void trimStringWhiteSpace( std::string& s );

// The part after the last '/'.
std::string nyraRemoveLeadingPathFromFileName( const std::string& fileName );

// Each byte as an unsigned decimal followed by one blank.
std::string printBytes( char* dataPtr, unsigned int numBytesToPrint );

// ---- image surfaces (32-bit RGBA SDL surfaces) ----

// One pixel of a 32-bit surface: bytes 0 to 3 in memory order.
struct tColorRGBA
{
   std::uint8_t r, g, b, a;
};

// Box-filter shrink by integer factors: every pixel of dst becomes the
// truncated per-channel mean of the factorx x factory block of src whose
// top-left pixel is (x * factorx, y * factory). src must hold at least
// dst->w * factorx columns and dst->h * factory rows; neither is locked.
void nyraShrinkSDLSurfaceRGBA( SDL_Surface* src, SDL_Surface* dst, int factorx, int factory );

// A new 32-bit surface of the requested size (red 0x000000FF, green
// 0x0000FF00, blue 0x00FF0000, alpha 0xFF000000), each pixel interpolated
// bilinearly from the 4-byte pixels of src (same channel order). src is
// neither changed nor released; the caller frees the result. Null when the
// surface cannot be made.
SDL_Surface* nyraResizeSDLSurfaceRGBA( SDL_Surface* src, unsigned int dstPixelWidth, unsigned int dstPixelHeight );

// Bilinear lookup of the 4-byte pixels of src at (x, y) in half-pixel units
// (pixel i spans [2i, 2i + 2], its centre at 2i + 1). Samples outside the
// first and last pixel centres take the edge value. Writes *data.
void nyraBilinearInterpolation( SDL_Surface* src, tColorRGBA* data, float x, float y );

} // namespace Nyra

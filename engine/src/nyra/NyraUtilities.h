#pragma once
// The engine's toolbox of stateless helpers: text files, number forwarders,
// string splitting and trimming, list printers, geometric queries and image surfaces.
// Sections: NyraUtilities members (text files, numbers, lists, regular expressions,
// colour spaces, geometric queries); free functions (strings, tolerance tests, line
// and point queries, volume tests, image surfaces, image metrics' older free forms,
// screen-coordinate, histogram and bilinear helpers).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <GL/glew.h>

#include "NyraGeometricTerm.h"
#include "NyraGeometryAABB.h"
#include "NyraGeometryCylinder.h"
#include "NyraGeometryFrustum.h"
#include "NyraGeometryOBB.h"
#include "NyraGeometryPlane.h"
#include "NyraGeometryTriangleIndexed.h"
#include "NyraNumeric.h"
#include "Vector.h"

struct SDL_Surface;

namespace Nyra
{
class NyraFrameCapture;
}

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

   // --- Colour spaces -------------------------------------------------------------------
   // sRGB (0..255, D65) <-> CIE XYZ (white Y = 1) <-> CIE L*a*b* -> L*C*h (hue in degrees,
   // (0, 360]). The constants and precisions fix the image metrics' numbers.

   /// convertHSVtoRGB<float> and convertRGBtoHSV<float> of NyraUtil_color.
   static Vector convertHSVtoRGB( const Vector& hsv );
   static Vector convertRGBtoHSV( const Vector& rgb );
   /// XYZ of an sRGB colour of 0..255 components, in single precision.
   static Vector convertRGBtoXYZ( const Vector& rgb255 );
   /// sRGB on the 0..255 scale; out-of-gamut colours are not clamped.
   static Vector convertXYZtoRGB( const Vector& xyz );
   static Vector convertXYZtoCIELAB( const Vector& xyz, const Vector& referenceWhite );
   /// The cube throughout: not the exact inverse of convertXYZtoCIELAB for dark colours.
   static Vector convertCIELABtoXYZ( const Vector& lab, const Vector& referenceWhite );
   /// (L*, C*, hue); achromatic colours and the positive a* axis give the hue 360.
   static Vector convertCIELABtoCIELCH( const Vector& lab );
   /// 0.3 R + 0.59 G + 0.11 B in single precision, on the scale of the input.
   static double convertRGBtoLuminance( const Vector& rgb );
   static double convertRGBtoLuminance( unsigned char red, unsigned char green, unsigned char blue );

   // --- Geometric queries -------------------------------------------------------------

   /// 2-D point-in-quad test on (x, y) pairs: true when the point lies strictly on the
   /// inner side of every edge of a counter-clockwise quad (y up).
   static bool isInsideQuad( GLfloat* first, GLfloat* second, GLfloat* third, GLfloat* fourth, GLfloat* vertex );

   /// Line against a cylinder in its own frame (axis +z through the origin, base at
   /// z = 0). Note the head comes before the tail. True with the parameter t of the
   /// first contact along tail + t (head - tail), 0 <= t <= 1; a capped cylinder is
   /// handed to intersectLineCylinderCapped.
   static bool intersectLineCylinder( const Vector& rayHead, const Vector& rayTail,
                                      const NyraGeometryCylinder& cylinder,
                                      float& outParametricDistToFirstCollision );
   /// As intersectLineCylinder, closed at z = 0 and z = h; prints a line per cap hit.
   static bool intersectLineCylinderCapped( const Vector& rayHead, const Vector& rayTail,
                                            const NyraGeometryCylinder& cylinder,
                                            float& outParametricDistToFirstCollision );
   static bool pointInclusionCylinder( const NyraGeometryCylinder& cylinder, const Vector& pt );
   static bool pointInclusionCylinderCapped( const NyraGeometryCylinder& cylinder, const Vector& pt );

   /// (u, v, w) with p = u a + v b + w c, from areas projected on the triangle's
   /// dominant plane. Collinear vertices give non-finite results.
   static Vector computeBarycentricCoefficientsForPointP( const Vector& a, const Vector& b, const Vector& c,
                                                          const Vector& p );
   /// Twice the signed area; positive when the points run counter-clockwise (y up).
   static float computeTriangleArea2D( float x1, float y1, float x2, float y2, float x3, float y3 );
   /// Shoelace area of a polygon in either winding; 0 when the lists differ in size.
   static double computeConvexPolygonArea2D( const std::vector< double >& xCoords,
                                             const std::vector< double >& yCoords );
   /// Fractions of the point's projection along the edges AB, BC and CA; prints the
   /// recombined point.
   static Vector trilinearlyInterpolatePointInTriangle( const Vector& triPtAa, const Vector& triPtBa,
                                                        const Vector& triPtCa, const Vector& contactPta );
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

// --- Tolerance tests of the toolbox ----------------------------------------------------
// Non-template overloads, distinct from the inclusive templates isFloatZero<T> and
// isFloatEqual<T> of the math types: the isFloatZero forms here are strict.

bool isFloatZero( float x );                 ///< |x| < 1e-4
bool isFloatZero( float x, float epsilon );  ///< |x| < epsilon
bool isFloatZero( double x );                ///< |x| < 1e-6 (the single-precision constant)
bool isFloatZero( double x, double epsilon ); ///< |x| < epsilon
bool isFloatEqual( float x, float y, float epsilon ); ///< |x - y| <= epsilon

// --- Line and point queries ------------------------------------------------------------
// A line runs through rayTail (t = 0) and rayHead (t = 1); a segment is 0 <= t <= 1.
// A point p is outside a plane when n . p > d. A prism is six planes with outward normals.

float computeDistanceSquaredBetween2Points( const Vector& a, const Vector& b );

/// geoSUCCESS with the hit in output (and t when parametricDistanceT is not null),
/// geoCOPLANAR, geoPARALLEL, or geoOUTSIDE for a segment that ends before the plane.
NyraGeometricTerm intersectLinePlane( const Vector& rayTail, const Vector& rayHead, const NyraGeometryPlane& plane,
                                      Vector& output, bool isLineSegment, float* parametricDistanceT );

/// Segment against the box centred at the origin with full extents AABBLxLyLz:
/// geoINSIDE (both ends inside), geoOUTSIDE (no contact) or geoSUCCESS with the entry
/// and/or exit points. Only the flags that apply are set; callers clear both first.
NyraGeometricTerm intersectLineAABB( const Vector& rayTail, const Vector& rayHead, const Vector& AABBLxLyLz,
                                     Vector& entryPoint, Vector& exitPoint, bool& foundEntryPoint,
                                     bool& foundExitPoint, bool isLineSegment );

/// Whether a point on face normalDirection (0..5, the face order of intersectLineAABB)
/// lies within that face of the box of half extents lxlylz; bounds inclusive.
bool isInsideAxisAlignedRectangle( const Vector& pt, const Vector& lxlylz, unsigned int normalDirection );
bool isInsideRectangularPrism( const Vector& pt, const NyraGeometryPlane* prism );
/// Same-side test; edges and vertices count as inside.
bool isInsideTriangle( const Vector& point, const Vector& a, const Vector& b, const Vector& c );
/// Conservative: false only when all three vertices lie outside one plane.
bool isPossiblyInsideRectangularPrism( const NyraGeometryTriangleIndexed& tri, const NyraGeometryPlane* prism );

// --- Volume tests ----------------------------------------------------------------------

/// Separating-axis test; touching boxes overlap.
bool intersectOBBagainstOBB( const NyraGeometryOBB& a, const NyraGeometryOBB& b );
/// False only when the box lies wholly outside one frustum plane (conservative).
bool intersectFrustumAgainstAABB( const NyraGeometryFrustum& f, const NyraGeometryAABB& b );
/// intersectFrustumAgainstAABB on the oriented box's axis-aligned bounds.
bool intersectFrustumAgainstOBB( const NyraGeometryFrustum& f, const NyraGeometryOBB& b );
/// Not implemented: says so and returns false.
bool intersectAABBagainstOBB( const NyraGeometryAABB& a, const NyraGeometryOBB& b );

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

// ---- image metrics: older free forms (no mask) ----
// Buffers are width x height pixels of 3 bytes, red first, row 0 first. The
// capture overloads check their arguments as NyraUtilitiesImageComparisonMetrics does.

/// 0.3 R + 0.59 G + 0.11 B in double.
double convertRGBtoLuminance( unsigned char red, unsigned char green, unsigned char blue );
/// 0.3 R + 0.59 G + 0.11 B in single precision, widened.
double convertRGBtoLuminance( const Vector& rgb );
/// Mean absolute luminance difference over width x height pixels.
float calculateRMSLuminanceDifferenceBetweenTwoRGBImages( size_t width, size_t height, unsigned char* image1,
                                                          unsigned char* image2 );
float calculateRMSLuminanceDifferenceBetweenTwoRGBImages( NyraFrameCapture* a, NyraFrameCapture* b );
/// The mipmap-weighted luminance difference on the current GL context; counts its
/// levels from a single-precision logarithm (one level fewer for sides such as 1024).
float calculateWeightedMipmapDifferenceBetweenTwoRGBImages( size_t width, size_t height, unsigned char* image1,
                                                            unsigned char* image2 );
float calculateWeightedMipmapDifferenceBetweenTwoRGBImages( NyraFrameCapture* a, NyraFrameCapture* b );

// ---- screen-coordinate, histogram and bilinear helpers ----

/// Window pixel (x right, y down from the top) to (x / w, (h - y) / h) of the
/// current window size.
std::pair< float, float > convertPixelCoordToOpenGLScreenCoord( int x, int y );

/// Counts of the byte values rangeMin .. rangeMax - 1 over every channel of a
/// width x height x bpp image; entry n counts rangeMin + n. Bytes outside the
/// range are skipped; an empty list when rangeMax is not above rangeMin.
std::vector< int > generateColorHistogram( size_t width, size_t height, size_t bpp, unsigned char* bytes,
                                           int rangeMin, int rangeMax );

/// Bilinear interpolation of q11 (xmin, ymin), q21 (xmax, ymin), q12 (xmin, ymax) and
/// q22 (xmax, ymax) at (x, y); a degenerate box interpolates along its other side
/// only. Points outside the box are extrapolated.
double nyraBilinearInterpolation( double q11, double q12, double q21, double q22, double x, double xmin,
                                  double xmax, double y, double ymin, double ymax );

} // namespace Nyra

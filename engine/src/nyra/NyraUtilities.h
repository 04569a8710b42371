#pragma once
// The engine's toolbox of stateless helpers: text files, number forwarders,
// string splitting and trimming, list printers, geometric queries and image surfaces.
// Sections, each under a numbered banner here and in NyraUtilities.cpp, in this order:
//   NyraUtilities members
//    1. Text files
//    2. Number forwarders and ordinal form
//    3. List printers
//    4. Regular expressions
//    5. Colour spaces
//    6. Geometric queries
//    7. GPS and UTC time
//    8. Geodesy and interpolation
//    9. Convex hull
//   10. Gridded triangles
//   11. FFT
//   Free functions of namespace Nyra
//   12. Strings
//   13. Tolerance tests
//   14. Line and point queries
//   15. Volume tests
//   16. Image surfaces
//   17. UTC time text
//   18. Interpolation and powers of two
//   19. Convex hull helpers
//   20. Delaunay triangulation
//   21. n-dimensional vectors
//   22. Image metrics' older free forms
//   23. Screen-coordinate, histogram and bilinear helpers
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <GL/glew.h>

#include "Complex.h"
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
class ModelMeshRenderDataGenerator;
}

// Boost.Date_Time types of the time conversions; callers that use them include
// <boost/date_time/posix_time/posix_time.hpp>.
namespace boost::posix_time
{
class ptime;
}
namespace boost::gregorian
{
class date;
}

namespace Nyra
{
class NyraFrameCapture;
}

namespace Nyra
{

class NyraUtilities
{
public:
   // --- 1. Text files ------------------------------------------------------------------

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

   // --- 2. Number forwarders and ordinal form ------------------------------------------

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

   // --- 3. List printers ---------------------------------------------------------------

   // One line per entry; columnWidth 0 numbers the entries, a positive width
   // labels them by [row, column].
   static std::string printOpenGLVertexList( GLfloat* vertices, size_t numVerts, size_t columnWidth );
   static std::string printOpenGLTex2DList( GLfloat* texCoords, size_t numVerts, size_t columnWidth );
   static std::string printOpenGLIndexList( GLuint* indices, size_t numIndices, size_t columnWidth );

   // --- 4. Regular expressions ---------------------------------------------------------

   // Pieces of contents between matches of regEx (Perl syntax); an invalid
   // pattern prints an error and gives an empty list.
   static std::vector< std::string > regExSplit( const std::string& contents, const std::string& regEx );
   // Every match of regEx in contents, in order; an invalid pattern prints an
   // error and gives an empty list.
   static std::vector< std::string > regExMatchAllOccurrences( const std::string& contents, const std::string& regEx );

   // --- 5. Colour spaces ---------------------------------------------------------------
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

   // --- 6. Geometric queries -----------------------------------------------------------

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

   // --- 7. GPS and UTC time ------------------------------------------------------------
   // GPS time is counted from 1980-01-06 00:00:00 UTC and runs a fixed 18 s ahead of UTC
   // (one constant, not a table by date). A GPS week is 604800 s; the week number is the
   // UTC week and the 18 s are added to the seconds after the split, so the seconds of a
   // week run from 18 to just under 604818. Instants that cannot be represented give a
   // warning and not-a-date-time (ptime), the zero time_point, or 0 and 0.

   static unsigned int getNUM_GPS_LEAP_SECONDS();
   static boost::gregorian::date getGPS_Epoch_boostDate();
   static std::chrono::system_clock::time_point getGPS_Epoch_chronoDate();
   /// GPS seconds and microseconds of a UTC instant (floor split); 0 and 0 with a
   /// warning before epoch - 18 s, for special values and past the 32-bit count.
   static void nyraConvertPTimeToGPSTime( const boost::posix_time::ptime* t, unsigned int& gpsSeconds,
                                          unsigned int& gpsMicroseconds );
   /// The UTC instant of a GPS count; counts below 18 s give instants before the epoch.
   static void nyraConvertGPSTimeToPTime( const unsigned int& gpsSeconds, const unsigned int& gpsMicroseconds,
                                          boost::posix_time::ptime* outPTimeUTC );
   /// Epoch + week weeks + (GPSSecond - 18) s, the fraction truncated to microseconds.
   /// GPSSecond may be any finite value, also beyond one week or negative.
   static boost::posix_time::ptime nyraConvert_GPSWeek_GPSSecond_toPTime( int GPSWeek, double GPSSecond );
   static std::chrono::system_clock::time_point nyraConvert_GPSWeek_GPSSecond_toTimePoint( int GPSWeek,
                                                                                          double GPSSecond );
   /// Week and seconds in the week; empty before the epoch.
   static std::optional< std::pair< int, double > >
   nyraConvert_PTime_to_GPSWeek_GPSSecond( const boost::posix_time::ptime& t );
   static std::optional< std::pair< int, double > >
   nyraConvert_TimePoint_to_GPSWeek_GPSSecond( const std::chrono::system_clock::time_point& t );
   /// "2023 Mar 05 14:03:07.250000"; special values as Boost writes them.
   static std::string nyraBoostPTimeToString( const boost::posix_time::ptime* t );
   /// The date library's formatting; "%S" writes nine fraction digits.
   static std::string nyraConvertTimePointToString( const std::chrono::system_clock::time_point& tp,
                                                    const std::string& fmt );
   /// Parses with the date library's format; text that does not match gives 1970-01-01 00:00:00.
   /// A parsed UTC offset is subtracted.
   static std::chrono::system_clock::time_point nyraConvertStringToTimePoint( const std::string& strToParse,
                                                                           const std::string& fmt );

   // --- 8. Geodesy and interpolation ---------------------------------------------------
   // Positions are (latitude degrees, longitude degrees, altitude metres) on WGS84;
   // azimuths and headings are degrees from north, positive towards east.

   /// Vincenty's inverse problem: the geodesic distance in metres; a1 the azimuth at
   /// lla1 towards lla2, a2 the direction of travel at lla2, both in [-180, 180].
   /// Coincident positions give 0 and azimuths 0. At most 10 iterations: nearly
   /// antipodal positions return the tenth iteration's values.
   static double inverseVincentyFormula( const VectorD& lla1, const VectorD& lla2, double& a1, double& a2 );
   /// Vincenty's direct problem: (latitude, longitude, 0) reached from lla along heading
   /// for distance metres; the longitude is not wrapped into [-180, 180].
   static VectorD directVincentyFormula( const VectorD& lla, double heading, double distance );
   /// Normal-section azimuth from lla1 towards lla2 in radians, as the principal value of
   /// the arctangent (-pi/2 to pi/2): a heading and its opposite give the same value.
   static double calculateAzimuthalHeadingBetweenTwoLLAs( const VectorD& lla1, const VectorD& lla2 );
   /// (b - a) t + a, t not clamped.
   static float lerp( float a, float b, float t );
   static double lerp( double a, double b, double t );

   // --- 9. Convex hull -----------------------------------------------------------------
   // Graham's scan in x and y (z carried along). The result is the strict corners,
   // counter-clockwise (y up) from the pivot: the earliest lowest point (with three or
   // more lowest points, the earliest of them that is leftmost or rightmost). The input
   // position of each corner is appended to indicesOrig, which is not cleared. An empty
   // input gives an empty hull. The float form prints one line per sorted point.

   static std::vector< Vector > convexHull( const std::vector< Vector >& pointsOrig, std::vector< int >& indicesOrig );
   static std::vector< VectorD > convexHull( const std::vector< VectorD >& pointsOrig,
                                             std::vector< int >& indicesOrig );
   /// Not implemented: says so and returns the points unchanged.
   static std::vector< Vector > pruneColinearPointsFromConvexHull( const std::vector< Vector >& points );

   // --- 10. Gridded triangles ----------------------------------------------------------

   /// A new mesh generator (owned by the caller) of x * y points (three floats each, y
   /// rows of x points) with two triangles per grid cell; x or y below 2 makes no cells.
   /// Prints the vertex and index counts.
   static ModelMeshRenderDataGenerator* convertVerticesToGridedTriangles( float* vertices, int x, int y );

   // --- 11. FFT ------------------------------------------------------------------------
   // Radix-2 transforms in place, X[k] = sum x[n] e^(-2 pi i k n / N), unscaled forward,
   // 1/N inverse. Lengths are padded with zeros to a power of two. Twiddle factors are
   // Complex(root) with root = k / N formed in single precision, so results agree with an
   // exact DFT to about single-precision accuracy.

   /// Empty input prints a message and is left unchanged.
   static void fft( std::vector< Complex >& fc );
   static void ifft( std::vector< Complex >& fc );
   /// Rows are inner vectors. Pads row 0 and the row count to powers of two, shorter rows
   /// to the width of row 0 (longer rows keep their extra elements, transformed with the
   /// row only), then transforms every row and every column below row 0's width.
   static void fft( std::vector< std::vector< Complex > >& fc );
   /// Inverse of the 2-D transform on the grid as it is (no padding of its own).
   static void ifft( std::vector< std::vector< Complex > >& fc );
};

// --- 12. Strings -----------------------------------------------------------------------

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

// --- 13. Tolerance tests ---------------------------------------------------------------
// Non-template overloads, distinct from the inclusive templates isFloatZero<T> and
// isFloatEqual<T> of the math types: the isFloatZero forms here are strict.

bool isFloatZero( float x );                 ///< |x| < 1e-4
bool isFloatZero( float x, float epsilon );  ///< |x| < epsilon
bool isFloatZero( double x );                ///< |x| < 1e-6 (the single-precision constant)
bool isFloatZero( double x, double epsilon ); ///< |x| < epsilon
bool isFloatEqual( float x, float y, float epsilon ); ///< |x - y| <= epsilon

// --- 14. Line and point queries --------------------------------------------------------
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

// --- 15. Volume tests ------------------------------------------------------------------

/// Separating-axis test; touching boxes overlap.
bool intersectOBBagainstOBB( const NyraGeometryOBB& a, const NyraGeometryOBB& b );
/// False only when the box lies wholly outside one frustum plane (conservative).
bool intersectFrustumAgainstAABB( const NyraGeometryFrustum& f, const NyraGeometryAABB& b );
/// intersectFrustumAgainstAABB on the oriented box's axis-aligned bounds.
bool intersectFrustumAgainstOBB( const NyraGeometryFrustum& f, const NyraGeometryOBB& b );
/// Not implemented: says so and returns false.
bool intersectAABBagainstOBB( const NyraGeometryAABB& a, const NyraGeometryOBB& b );

// --- 16. Image surfaces ----------------------------------------------------------------
// 32-bit RGBA SDL surfaces.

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

// --- 17. UTC time text -----------------------------------------------------------------

// UTC instant in the fixed form "%Y.%b.%d_%H.%M.%S.UTC", e.g. "2024.Jan.05_13.07.09.123456789.UTC".
std::ostream& operator<<( std::ostream& os, const std::chrono::system_clock::time_point& tp );

// --- 18. Interpolation and powers of two -----------------------------------------------

/// The value at locationToFindValueFor on the line through the two samples (value1 when
/// the locations coincide); extrapolates outside the interval.
double nyraLinearInterpolation( double location1, double value1, double location2, double value2,
                                double locationToFindValueFor );
/// The location at which that line takes valueToFindLocationFor (location1 when the
/// locations coincide).
double nyraUnlinearInterpolation( double location1, double value1, double location2, double value2,
                                  double valueToFindLocationFor );
/// Smallest power of two strictly above x; 0 for 0 and from 2^31 on.
unsigned int nextPowerOf2( unsigned int x );
/// Smallest power of two not below x, at least 1; 0 above 2^30 (no int power exists).
int nyraNextPowerOf2( int x );

// --- 19. Convex hull helpers -----------------------------------------------------------

/// Twice the signed area of p1 p2 p3 in x and y: positive for a counter-clockwise turn.
/// The float form computes in float.
double ccw( Vector p1, Vector p2, Vector p3 );
double ccw( VectorD p1, VectorD p2, VectorD p3 );

// --- 20. Delaunay triangulation --------------------------------------------------------

/// Orders vectors by x, then y, then z.
struct NyraVectorCompartator
{
   bool operator()( const Vector& a, const Vector& b ) const;
};

/// One triangle of the triangulation with its circumcircle in x and y, computed in float.
/// The squared radius is shrunk by 0.99999988 so that a point on the circle is outside.
class DelaunayTriangle
{
public:
   DelaunayTriangle( unsigned int a, unsigned int b, unsigned int c, std::vector< Vector >& vertices );
   /// Strictly inside the (shrunk) circumcircle.
   bool isInCircumcircle( const Vector& v ) const;

   unsigned int a, b, c;  ///< positions of the corners in the vertex list
   Vector circumcenter;   ///< z is 0
   float radiusSquarred;
   float radius;
   bool pruned = false;   ///< uses a super-triangle corner; left out of the result
};

/// 2-D Delaunay triangulation (x and y) of inputVertices by incremental insertion.
/// Appends three super-triangle corners to inputVertices and three positions per triangle
/// to topology (neither is cleared); within a triangle the two positions of the edge it
/// was made on come in ascending order, then the vertex inserted with it, so the winding
/// is not uniform. The triangles cover the convex hull of the input; a vertex on a
/// circumcircle does not split its triangle; equal vertices are triangulated once (the
/// first position); collinear input gives none. An empty list appends nothing. Prints a
/// progress line every 500 vertices.
void nyraGenerateDelaunayTriangulationForVertices( std::vector< Vector >& inputVertices,
                                                   std::vector< unsigned int >& topology );

// --- 21. n-dimensional vectors ---------------------------------------------------------
// std::vector<double> of any length. Combining vectors of different lengths: dotProduct
// warns and returns 0; sumVector and subtractVector print an error and stop the process.

double dotProduct( const std::vector< double >& a, const std::vector< double >& b );
double magnitudeOfVector( const std::vector< double >& vec );
double magnitudeSquaredOfVector( const std::vector< double >& vec );
/// Leaves a vector of length below 1e-6 unchanged after a warning.
void normalizeVector( std::vector< double >& v );
void scaleVector( std::vector< double >& vec, double scaleFactor );
std::vector< double > sumVector( const std::vector< double >& a, const std::vector< double >& b );
std::vector< double > subtractVector( const std::vector< double >& a, const std::vector< double >& b );
/// The line (or segment) rayTail + t (rayHead - rayTail) against the plane through
/// nDimPointInPlane with normal nDimPlaneNormal: geoSUCCESS with the hit in output,
/// geoCOPLANAR, geoPARALLEL, or geoOUTSIDE for a segment that ends before the plane.
NyraGeometricTerm intersectLinePlane( const std::vector< double >& rayTail, const std::vector< double >& rayHead,
                                      const std::vector< double >& nDimPointInPlane,
                                      const std::vector< double >& nDimPlaneNormal, std::vector< double >& output,
                                      bool isLineSegment );

// --- 22. Image metrics' older free forms -----------------------------------------------
// The forms without a mask.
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

// --- 23. Screen-coordinate, histogram and bilinear helpers -----------------------------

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

// The engine's toolbox of stateless helpers. Sections, in the order of the
// header's list, each under a numbered banner below:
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

#include "NyraUtilities.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_map>

#include <SDL2/SDL_surface.h>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/regex.hpp>
#include <date/date.h>
#include <fmt/core.h>

#include "ModelMeshRenderDataGenerator.h"
#include "NyraConstants.h"
#include "NyraEllipsoids.h"
#include "ManagerFrameCapture.h"
#include "ManagerWindowing.h"
#include "NyraUtil_color.h"
#include "NyraUtil_console.h"
#include "NyraUtil_string.h"
#include "NyraUtilitiesImageComparisonMetrics.h"

namespace Nyra
{

// =======================================================================================
// 1. Text files
// =======================================================================================

bool NyraUtilities::readASCIITxtFile( const std::string& pathToFile, std::string& outContents )
{
   // is_directory with an error code does not throw; a missing path gives false here and fails at
   // the open instead. Directories are turned away before any read is tried.
   std::error_code ec;
   if( std::filesystem::is_directory( pathToFile, ec ) )
      return false;
   // Binary mode: no newline translation, so the contents come back byte for byte.
   std::ifstream in( pathToFile, std::ios::in | std::ios::binary );
   if( !in.is_open() )
      return false;

   // Read to the end rather than trusting a seek: works for any length and
   // for files whose length cannot be found by seeking.
   std::string contents;
   // The size is only a reservation hint. When it cannot be found, the error code is set and
   // reading goes on without it.
   const auto size = std::filesystem::file_size( pathToFile, ec );
   if( !ec )
      contents.reserve( static_cast< size_t >( size ) );
   // A 64 KiB buffer on the stack.
   char chunk[1 << 16];
   // read fails on the last partial chunk but gcount still reports its bytes, which the second
   // clause appends. Example: a 100-byte file reads 100 with failure, then 0, and the loop ends.
   while( in.read( chunk, sizeof( chunk ) ) || in.gcount() > 0 )
      contents.append( chunk, static_cast< size_t >( in.gcount() ) );
   // eof and fail are expected at the end of reading; only bad marks a real I/O error.
   if( in.bad() )
      return false;
   // outContents is written only on success; a failure leaves it unchanged.
   outContents = std::move( contents );
   return true;
}

bool NyraUtilities::writeASCIITxtFile( const std::string& fileName, const std::string& contents, bool overwriteExisting )
{
   // trunc replaces any existing contents and app appends. Either mode creates the file when it
   // does not exist.
   const auto mode = std::ios::out | std::ios::binary | ( overwriteExisting ? std::ios::trunc : std::ios::app );
   std::ofstream out( fileName, mode );
   if( !out.is_open() )
      return false;
   out.write( contents.data(), static_cast< std::streamsize >( contents.size() ) );
   // close flushes, so a write error that surfaces only at the flush still shows in fail().
   out.close();
   return !out.fail();
}

bool NyraUtilities::readASCII3DVecListFromFile( const std::string& pathToFile, std::vector< Vector >& vectors,
                                                bool useRegexParse_FloatingPt )
{
   std::string text;
   // A read failure returns false and leaves vectors untouched.
   if( !readASCIITxtFile( pathToFile, text ) )
      return false;
   std::istringstream in( text );
   if( useRegexParse_FloatingPt )
   {
      std::string line;
      // One Vector for each line that Vector::fromString_opt accepts; other lines are skipped
      // without notice.
      while( std::getline( in, line ) )
         if( const auto v = Vector::fromString_opt( line ) )
            vectors.push_back( *v );
   }
   else
   {
      float x = 0, y = 0, z = 0;
      // White-space separated triples. Reading stops at the first token that is not a float,
      // dropping the rest of the text and any incomplete triple.
      while( in >> x >> y >> z )
         vectors.emplace_back( x, y, z );
   }
   // True even when no vector was read. Results are appended after whatever vectors already held.
   return true;
}

// =======================================================================================
// 2. Number forwarders and ordinal form
// =======================================================================================

int NyraUtilities::toInt( std::string_view value ) { return Nyra::toInt( value ).value_or( 0 ); }
// The std::string and const char* overloads funnel into the string_view forms. Failed text gives 0
// (toBool: true), so a failed parse looks the same as an explicit zero.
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
// Nyra::toBool returns a value on every path, so the fallback true is not reached.
bool NyraUtilities::toBool( std::string_view value ) { return Nyra::toBool( value ).value_or( true ); }
bool NyraUtilities::toBool( const std::string& x ) { return toBool( std::string_view( x ) ); }
bool NyraUtilities::toBool( const char* x ) { return toBool( std::string_view( x ) ); }

std::string NyraUtilities::toOrdinalForm( int x )
{
   // Widened before negating, so INT_MIN does not overflow.
   const long long magnitude = x < 0 ? -static_cast< long long >( x ) : x;
   const char* suffix = "th";
   // The teens 11, 12 and 13, also as last two digits in 111 or 212, keep "th"; otherwise the last
   // digit picks the suffix.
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
   // The sign stays in the text: -1 gives "-1st", 112 gives "112th", 23 gives "23rd".
   return std::to_string( x ) + suffix;
}

// =======================================================================================
// 3. List printers
// =======================================================================================

namespace
{

// Writes "<tag>[i]=" for a running index, or "<tag>[row, col]=" for a
// positive column width.
void writeListLabel( std::ostream& out, const char* tag, size_t entry, size_t columnWidth )
{
   out << tag << '[';
   // A column width of 0 gives a flat index. Otherwise the entry is split into row and column:
   // entry 7 at width 3 prints [2, 1].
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
      // vertices holds numVerts packed xyz triples; entry i reads elements 3i to 3i+2.
      out << Vector( vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2] ) << "\n";
   }
   return out.str();
}

std::string NyraUtilities::printOpenGLTex2DList( GLfloat* texCoords, size_t numVerts, size_t columnWidth )
{
   std::ostringstream out;
   // precision(3) in the default float format means three significant digits: 0.12345 prints
   // 0.123.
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

// =======================================================================================
// 4. Regular expressions
// =======================================================================================

namespace
{

// Runs fn with the compiled pattern; an invalid pattern (or a search that
// Boost gives up on) prints an error and gives an empty list.
template< typename Fn >
std::vector< std::string > withRegex( const std::string& regEx, const char* location, Fn fn )
{
   try
   {
      // Compiling inside the try lets a bad pattern's exception land in the catch.
      const boost::regex re( regEx );
      // The search runs inside the try too, since Boost can throw while matching as well as while
      // compiling.
      return fn( re );
   }
   catch( const std::exception& e )
   {
      // Both failures print and return an empty list, the same result as text with no match.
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
      // Submatch -1 yields the text between matches rather than the matches: splitting "a,b,,c" at
      // "," gives "a", "b", "", "c".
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
      // Each element is the whole match (submatch 0); capture groups are not listed separately.
      for( boost::sregex_iterator it( contents.begin(), contents.end(), re ), end; it != end; ++it )
         out.push_back( it->str() );
      return out;
   } );
}

// =======================================================================================
// 5. Colour spaces
// =======================================================================================

Vector NyraUtilities::convertHSVtoRGB( const Vector& hsv )
{
   return Nyra::convertHSVtoRGB< float >( hsv );
}

Vector NyraUtilities::convertRGBtoHSV( const Vector& rgb )
{
   return Nyra::convertRGBtoHSV< float >( rgb );
}

Vector NyraUtilities::convertRGBtoXYZ( const Vector& rgb255 )
{
   // sRGB decoding from 0..255 to linear 0..1: the linear segment below 0.04045, the 2.4 power
   // above.
   auto linear = []( float c ) {
      c /= 255.0f;
      return c < 0.04045f ? c / 12.92f : std::pow( ( c + 0.055f ) / 1.055f, 2.4f );
   };
   const float r = linear( rgb255.x ), g = linear( rgb255.y ), b = linear( rgb255.z );
   // Linear RGB to CIE XYZ in the 0..1 scale. White (255, 255, 255) gives about (0.9505, 1.0,
   // 1.0888), the row sums of the matrix.
   return Vector( 0.412453f * r + 0.357580f * g + 0.180423f * b,  //
                  0.212671f * r + 0.715160f * g + 0.072169f * b,  //
                  0.019334f * r + 0.119193f * g + 0.950227f * b );
}

Vector NyraUtilities::convertXYZtoRGB( const Vector& xyz )
{
   auto compand = []( float c ) {
      return c < 0.0031308f ? 12.92f * c : 1.055f * std::pow( c, 0.41666666f ) - 0.055f;
   };
   // The inverse matrix first. XYZ outside the RGB gamut gives negative or above-one components
   // here, which are neither clamped nor rejected.
   const float r = 3.240479f * xyz.x - 1.537150f * xyz.y - 0.498535f * xyz.z;
   const float g = -0.969256f * xyz.x + 1.875992f * xyz.y + 0.041556f * xyz.z;
   const float b = 0.055648f * xyz.x - 0.204043f * xyz.y + 1.057311f * xyz.z;
   // Scaled back to 0..255 without clamping, so results can fall below 0 or above 255.
   return Vector( compand( r ), compand( g ), compand( b ) ) * 255.0f;
}

Vector NyraUtilities::convertXYZtoCIELAB( const Vector& xyz, const Vector& referenceWhite )
{
   constexpr double threshold = 0.008856;
   // Ratios divided in single precision, carried in double.
   const double X = xyz.x / referenceWhite.x;
   const double Y = xyz.y / referenceWhite.y;
   const double Z = xyz.z / referenceWhite.z;
   auto f = []( double u ) {
      // 1/3, 7.787 and 16/116, each rounded to single precision.
      return u > threshold ? std::pow( u, 0.3333333432674408 ) : 7.7870001792907715 * u + 0.13793103396892548;
   };
   // L uses the exact cube root above the threshold and a straight line below it. Y equal to the
   // white's gives L = 116 - 16 = 100.
   const double L = Y > threshold ? 116.0 * std::pow( Y, 1.0 / 3.0 ) - 16.0 : 903.3 * Y;
   const double fX = f( X ), fY = f( Y ), fZ = f( Z );
   // a = 500 (fX - fY) and b = 200 (fY - fZ); XYZ equal to the white gives (100, 0, 0).
   return Vector( static_cast< float >( L ), static_cast< float >( 500.0 * ( fX - fY ) ),
                  static_cast< float >( 200.0 * ( fY - fZ ) ) );
}

Vector NyraUtilities::convertCIELABtoXYZ( const Vector& lab, const Vector& referenceWhite )
{
   // Every term is cubed, with no linear branch. L = 100 with a = b = 0 gives P = 1 and returns
   // the reference white itself.
   const float P = ( 16.0f + lab.x ) / 116.0f;
   auto cube = []( double v ) { return v * v * v; };
   return Vector( static_cast< float >( referenceWhite.x * cube( lab.y / 500.0f + P ) ),
                  static_cast< float >( referenceWhite.y * cube( P ) ),
                  static_cast< float >( referenceWhite.z * cube( P - lab.z / 200.0f ) ) );
}

Vector NyraUtilities::convertCIELABtoCIELCH( const Vector& lab )
{
   // Chroma is the length of (a, b); the lightness passes through unchanged.
   const float C = std::sqrt( lab.y * lab.y + lab.z * lab.z );
   // When a and b are both within 1e-4 of zero the colour counts as grey. The angle is then TWOPI,
   // which gives a hue of exactly 360.
   const bool achromatic = std::fabs( lab.z ) < 1e-4f && std::fabs( lab.y ) < 1e-4f;
   const float angle = achromatic ? TWOPI : std::atan2( lab.z, lab.y );
   float hue = angle / PI * 180.0f;
   // atan2 gives (-pi, pi], so angles at or below zero are moved up a full turn. a = 0, b = -1
   // gives -90 and then 270; a = 1, b = 0 gives an angle of 0 and a hue of 360.
   if( !( angle > 0.0f ) )
      hue += 360.0f;
   if( hue < 0.0f )
      hue += 360.0f;
   else if( hue > 360.0f )
      hue -= 360.0f;
   return Vector( lab.x, C, hue );
}

double NyraUtilities::convertRGBtoLuminance( const Vector& rgb )
{
   // The weights sum to 1, so grey (v, v, v) gives v. The result is in the units of the input and
   // is computed in float before widening.
   return 0.3f * rgb.x + 0.59f * rgb.y + 0.11f * rgb.z;
}

double NyraUtilities::convertRGBtoLuminance( unsigned char red, unsigned char green, unsigned char blue )
{
   return convertRGBtoLuminance( Vector( static_cast< float >( red ), static_cast< float >( green ),
                                         static_cast< float >( blue ) ) );
}

// =======================================================================================
// 6. Geometric queries
// =======================================================================================

bool NyraUtilities::isInsideQuad( GLfloat* first, GLfloat* second, GLfloat* third, GLfloat* fourth,
                                  GLfloat* vertex )
{
   // The first corner is repeated at the end, so edge e runs from corner e to corner e+1 and the
   // fourth edge closes the loop.
   const GLfloat* corners[5] = { first, second, third, fourth, first };
   const double px = vertex[0], py = vertex[1];
   for( int e = 0; e < 4; ++e )
   {
      const double sx = corners[e][0], sy = corners[e][1];
      const double dx = corners[e + 1][0] - sx, dy = corners[e + 1][1] - sy;
      const double len = std::sqrt( dx * dx + dy * dy );
      // (nx, ny) is the edge's left normal. A point is inside only when it lies strictly to the
      // left of all four edges, so the corners must run counter-clockwise in x and y. Points on an
      // edge give false, and z is not used.
      const double nx = -dy / len, ny = dx / len;
      // A repeated corner makes len zero and the normal NaN; the comparison is then false and the
      // point counts as outside.
      if( !( nx * px + ny * py > nx * sx + ny * sy ) )
         return false;
   }
   return true;
}

namespace
{

// Roots of the side quadratic x^2 + y^2 = r^2 along tail + t (head - tail), ordered
// low <= high (non-numbers when the line misses). False when the line runs parallel
// to the axis.
bool cylinderSideRoots( const Vector& rayHead, const Vector& rayTail, float r, float& low, float& high )
{
   const Vector P = rayTail;
   const Vector V = rayHead - rayTail;
   const float a = V.x * V.x + V.y * V.y;
   const float b = 2.0f * P.x * V.x + 2.0f * P.y * V.y;
   const float c = P.x * P.x + P.y * P.y - r * r;
   // The cylinder's axis is z through the origin, so only x and y enter. When 2a is under 1e-4 the
   // segment barely moves in x and y and counts as parallel to the axis.
   const float twoA = 2.0f * a;
   if( isFloatZero< float >( twoA, 1.0e-4f ) )
      return false;
   // A negative discriminant makes root NaN. t0, t1, low and high are then NaN and every later
   // comparison with them is false.
   const float root = std::sqrt( b * b - 4.0f * a * c );
   const float t0 = ( -b + root ) / twoA;
   const float t1 = ( -b - root ) / twoA;
   low = t0 < t1 ? t0 : t1;
   high = t0 < t1 ? t1 : t0;
   return true;
}

} // namespace

bool NyraUtilities::intersectLineCylinder( const Vector& rayHead, const Vector& rayTail,
                                           const NyraGeometryCylinder& cylinder,
                                           float& outParametricDistToFirstCollision )
{
   if( cylinder.isCapped() )
      return intersectLineCylinderCapped( rayHead, rayTail, cylinder, outParametricDistToFirstCollision );

   float low = 0.0f, high = 0.0f;
   if( !cylinderSideRoots( rayHead, rayTail, cylinder.getRadius(), low, high ) )
      return false;
   float t = 0.0f;
   // The first crossing ahead of the tail: low when it is positive, otherwise high, which is the
   // case for a tail inside the circle.
   if( low > 0.0f )
      t = low;
   else if( high > 0.0f )
      t = high;
   else
      return false;
   // Hits beyond the head (t > 1) are misses, and a hit at exactly t = 0 is not taken. NaN roots
   // fail both branches above and return false.
   if( t < 0.0f || t > 1.0f )
      return false;
   outParametricDistToFirstCollision = t;
   return true;
}

bool NyraUtilities::intersectLineCylinderCapped( const Vector& rayHead, const Vector& rayTail,
                                                 const NyraGeometryCylinder& cylinder,
                                                 float& outParametricDistToFirstCollision )
{
   const float r = cylinder.getRadius();
   const float h = cylinder.getHeight();
   bool found = false;
   float best = 0.0f;
   // Keeps the smallest t seen across both caps and the side.
   const auto consider = [&]( float t ) {
      if( !found || t < best )
         best = t;
      found = true;
   };

   const auto capHit = [&]( float capZ, const char* name ) {
      const NyraGeometryPlane cap( 0, 0, 1, capZ );
      Vector hit;
      float tCap = 0.0f;
      // Segment mode, so only cap hits with t in [0, 1] come back. The hit must also lie within
      // the radius, boundary included.
      if( intersectLinePlane( rayTail, rayHead, cap, hit, true, &tCap ) == geoSUCCESS &&
          hit.x * hit.x + hit.y * hit.y <= r * r )
      {
         // Every cap hit is printed to standard output, whether or not it ends up nearest.
         std::cout << "Intersects the " << name << "! at t = " << tCap << "... point " << hit.toString()
                   << "...\n";
         consider( tCap );
      }
   };
   capHit( h, "top" );
   capHit( 0.0f, "bottom" );

   float low = 0.0f, high = 0.0f;
   if( cylinderSideRoots( rayHead, rayTail, r, low, high ) )
   {
      const float pz = rayTail.z, vz = rayHead.z - rayTail.z;
      const auto onSide = [&]( float t ) {
         const float z = pz + t * vz;
         // Side hits count only ahead of the tail (t > 0) and between the base z = 0 and the top z
         // = h, both inclusive.
         return t > 0.0f && 0.0f <= z && z <= h;
      };
      // low is tried first. If the nearer root misses the side, for example above the top, the
      // farther one may still hit.
      if( onSide( low ) )
         consider( low );
      else if( onSide( high ) )
         consider( high );
   }

   // Side roots can exceed 1; a best hit beyond the head is a miss.
   if( !found || best < 0.0f || best > 1.0f )
      return false;
   outParametricDistToFirstCollision = best;
   return true;
}

bool NyraUtilities::pointInclusionCylinder( const NyraGeometryCylinder& cylinder, const Vector& pt )
{
   if( cylinder.isCapped() )
      return pointInclusionCylinderCapped( cylinder, pt );
   const float r = cylinder.getRadius();
   // The open cylinder ignores z: only the distance from the z axis counts, and the boundary is
   // inside.
   return pt.x * pt.x + pt.y * pt.y <= r * r;
}

bool NyraUtilities::pointInclusionCylinderCapped( const NyraGeometryCylinder& cylinder, const Vector& pt )
{
   const float r = cylinder.getRadius();
   // The capped cylinder also needs 0 <= z <= height, inclusive at both caps.
   return pt.x * pt.x + pt.y * pt.y <= r * r && 0.0f <= pt.z && pt.z <= cylinder.getHeight();
}

float NyraUtilities::computeTriangleArea2D( float x1, float y1, float x2, float y2, float x3, float y3 )
{
   // Twice the signed area of the triangle, positive when the points run counter-clockwise. (0,0),
   // (1,0), (0,1) gives (0-1)(0-1) - (1-0)(0-0) = 1.
   return ( x1 - x2 ) * ( y2 - y3 ) - ( x2 - x3 ) * ( y1 - y2 );
}

Vector NyraUtilities::computeBarycentricCoefficientsForPointP( const Vector& a, const Vector& b, const Vector& c,
                                                               const Vector& p )
{
   // m is the unnormalised normal. Its largest component picks the coordinate plane onto which the
   // triangle projects with the least shrinking, which keeps the divisions well conditioned.
   const Vector m = ( b - a ).crossProduct( c - a );
   const float X = std::fabs( m.x ), Y = std::fabs( m.y ), Z = std::fabs( m.z );
   float nu, nv, factor;
   if( X >= Y && X >= Z )
   {
      // u is the area of (p, b, c) over the whole triangle's area, the weight of a; v is the area
      // of (p, c, a), the weight of b.
      nu = computeTriangleArea2D( p.y, p.z, b.y, b.z, c.y, c.z );
      nv = computeTriangleArea2D( p.y, p.z, c.y, c.z, a.y, a.z );
      factor = 1.0f / m.x;
   }
   else if( Y >= X && Y >= Z )
   {
      nu = computeTriangleArea2D( p.x, p.z, b.x, b.z, c.x, c.z );
      nv = computeTriangleArea2D( p.x, p.z, c.x, c.z, a.x, a.z );
      // Seen in the x,z plane the orientation is opposite to m.y's sign, since the signed area
      // there equals -m.y; hence the minus.
      factor = -1.0f / m.y;
   }
   else
   {
      nu = computeTriangleArea2D( p.x, p.y, b.x, b.y, c.x, c.y );
      nv = computeTriangleArea2D( p.x, p.y, c.x, c.y, a.x, a.y );
      factor = 1.0f / m.z;
   }
   const float u = nu * factor;
   const float v = nv * factor;
   // The weights multiply a, b and c. p = a gives (1, 0, 0), and a degenerate triangle with m = 0
   // gives infinities or NaN.
   return Vector( u, v, 1.0f - u - v );
}

double NyraUtilities::computeConvexPolygonArea2D( const std::vector< double >& xCoords,
                                                  const std::vector< double >& yCoords )
{
   // Sizes that differ give 0. So do fewer than three points, because the two sums then cancel; an
   // empty list divides by nothing, since the loops do not run.
   if( xCoords.size() != yCoords.size() )
      return 0.0;
   const size_t n = xCoords.size();
   double area = 0.0;
   // The shoelace formula with wrap-around. Square (0,0), (1,0), (1,1), (0,1): first sum 2, second
   // sum 0, area 2/2 = 1. Taking the absolute value makes the winding direction irrelevant.
   for( size_t i = 0; i < n; ++i )
      area += xCoords[i] * yCoords[( i + 1 ) % n];
   for( size_t i = 0; i < n; ++i )
      area -= yCoords[i] * xCoords[( i + 1 ) % n];
   return std::fabs( area ) / 2.0;
}

Vector NyraUtilities::trilinearlyInterpolatePointInTriangle( const Vector& A, const Vector& B, const Vector& C,
                                                             const Vector& W )
{
   const float sAB = ( W - A ).scalarProjectionOnto( B - A ) / ( B - A ).magnitude();
   const float sBC = ( W - B ).scalarProjectionOnto( C - B ) / ( C - B ).magnitude();
   const float sCA = ( W - C ).scalarProjectionOnto( A - C ) / ( A - C ).magnitude();
   const Vector cp = A + ( B - A ) * sAB + ( C - B ) * sBC;
   // cp is only printed; the vector returned holds the three edge fractions.
   std::cout << "cp is " << cp.toString() << "\n";
   return Vector( sAB, sBC, sCA );
}

// =======================================================================================
// 7. GPS and UTC time
// =======================================================================================

namespace
{
// Added when going from UTC to GPS time and subtracted the other way; one fixed count serves every
// instant.
constexpr std::int64_t GPS_LEAP_SECONDS = 18;
// 7 days times 86400 seconds.
constexpr std::int64_t SECONDS_PER_WEEK = 604800;
constexpr std::int64_t MICROS_PER_SECOND = 1000000;
// GPS seconds are kept in double beyond this magnitude only with a warning: about 31700
// years, far outside both instant types.
constexpr double MAX_ABS_GPS_SECOND = 1.0e12;
// Seconds from the epoch whose microseconds still fit 64 bits.
constexpr std::int64_t MAX_EPOCH_SECONDS = 9000000000000;

boost::posix_time::ptime gpsEpochPTime()
{
   // Midnight at the start of the epoch date, as a ptime.
   return boost::posix_time::ptime( NyraUtilities::getGPS_Epoch_boostDate() );
}

// Kept out of line and marked cold, so the warning's formatting stays off the common path.
[[gnu::cold, gnu::noinline]] void warnNoInstant( const char* where, int GPSWeek, double GPSSecond,
                                                const char* result )
{
   fmt::print( "WARNING: {:s}: GPS week {} second {} names no instant here, returning {:s}...\n", where, GPSWeek,
               GPSSecond, result );
}

// Microseconds from the epoch of a week and seconds, the leap seconds taken off; false
// for a non-finite or unrepresentably large second count.
inline bool gpsWeekSecondToEpochMicros( int GPSWeek, double GPSSecond, std::int64_t& micros )
{
   // The bound also keeps the double-to-int64 cast below within range.
   if( !( std::fabs( GPSSecond ) <= MAX_ABS_GPS_SECOND ) ) // not a number too
      return false;
   // floor(GPSSecond) without a library call: truncate, then step down below zero.
   std::int64_t whole = static_cast< std::int64_t >( GPSSecond );
   // -1.25 truncates to -1, which is above -1.25, so whole becomes -2 and the fraction is 0.75.
   if( static_cast< double >( whole ) > GPSSecond )
      --whole;
   // The fraction lies in [0, 1) seconds and is truncated to whole microseconds: 0.75 gives
   // 750000.
   const auto fraction = static_cast< std::int64_t >( 1000000.0 * ( GPSSecond - static_cast< double >( whole ) ) );
   // The week is widened before multiplying, so large week numbers do not overflow int. Week 1,
   // second 18.5 gives 604800 + 18 - 18 = 604800 s and 500000 microseconds.
   const std::int64_t seconds = static_cast< std::int64_t >( GPSWeek ) * SECONDS_PER_WEEK + whole - GPS_LEAP_SECONDS;
   // 9e12 seconds times 1e6 is 9e18, under int64's limit of about 9.22e18, so the multiplication
   // below cannot overflow.
   if( seconds > MAX_EPOCH_SECONDS || seconds < -MAX_EPOCH_SECONDS )
      return false;
   micros = seconds * MICROS_PER_SECOND + fraction;
   return true;
}
} // namespace

unsigned int NyraUtilities::getNUM_GPS_LEAP_SECONDS() { return static_cast< unsigned int >( GPS_LEAP_SECONDS ); }

boost::gregorian::date NyraUtilities::getGPS_Epoch_boostDate()
{
   return boost::gregorian::date( 1980, boost::gregorian::Jan, 6 );
}

std::chrono::system_clock::time_point NyraUtilities::getGPS_Epoch_chronoDate()
{
   static constexpr date::sys_days epoch( date::year_month_day( date::year( 1980 ), date::month( 1 ), date::day( 6 ) ) );
   return epoch;
}

void NyraUtilities::nyraConvertPTimeToGPSTime( const boost::posix_time::ptime* t, unsigned int& gpsSeconds,
                                               unsigned int& gpsMicroseconds )
{
   // The outputs are zeroed first, so every early return leaves 0 and 0.
   gpsSeconds = 0;
   gpsMicroseconds = 0;
   // Covers a null pointer and Boost's special values (not-a-date-time and the infinities).
   if( t == nullptr || t->is_special() )
   {
      fmt::print( "WARNING: {:s}: no instant to convert to GPS time, returning 0 and 0...\n", NYRA_FILE_LINE_STR );
      return;
   }
   // GPS seconds are UTC time since the epoch plus the leap seconds, so the epoch instant itself
   // gives 18 s.
   const std::int64_t micros = ( *t - gpsEpochPTime() ).total_microseconds() + GPS_LEAP_SECONDS * MICROS_PER_SECOND;
   // Instants more than 18 s before the epoch, or whole-second counts above 4294967295, do not fit
   // the unsigned outputs.
   if( micros < 0 || micros / MICROS_PER_SECOND > static_cast< std::int64_t >( UINT_MAX ) )
   {
      fmt::print( "WARNING: {:s}: {:s} lies outside the unsigned GPS second count, returning 0 and 0...\n",
                  NYRA_FILE_LINE_STR, nyraBoostPTimeToString( t ) );
      return;
   }
   // Floor split: the microseconds are never negative.
   gpsSeconds = static_cast< unsigned int >( micros / MICROS_PER_SECOND );
   // 2.5 s after the epoch gives micros 20500000, which splits into 20 and 500000.
   gpsMicroseconds = static_cast< unsigned int >( micros % MICROS_PER_SECOND );
}

void NyraUtilities::nyraConvertGPSTimeToPTime( const unsigned int& gpsSeconds, const unsigned int& gpsMicroseconds,
                                               boost::posix_time::ptime* outPTimeUTC )
{
   // Signed: counts below the leap seconds name instants just before the epoch.
   const std::int64_t seconds = static_cast< std::int64_t >( gpsSeconds ) - GPS_LEAP_SECONDS;
   *outPTimeUTC = gpsEpochPTime() + boost::posix_time::seconds( seconds ) +
                  boost::posix_time::microseconds( static_cast< std::int64_t >( gpsMicroseconds ) );
}

boost::posix_time::ptime NyraUtilities::nyraConvert_GPSWeek_GPSSecond_toPTime( int GPSWeek, double GPSSecond )
{
   std::int64_t micros = 0;
   // The leap seconds are taken off inside, so week 0, second 18 names the epoch itself.
   if( !gpsWeekSecondToEpochMicros( GPSWeek, GPSSecond, micros ) )
   {
      warnNoInstant( NYRA_FILE_LINE_STR, GPSWeek, GPSSecond, "not-a-date-time" );
      return boost::posix_time::ptime( boost::posix_time::not_a_date_time );
   }
   // Boost's calendar ends at 9999-12-31: keep within it rather than make an instant it cannot print.
   const boost::posix_time::ptime lo( boost::gregorian::date( 1400, 1, 1 ) );
   // The window ends at midnight starting the last day of that year, and instants past it are
   // refused. Both bounds are converted to microseconds from the GPS epoch and compared as
   // integers.
   const boost::posix_time::ptime hi( boost::gregorian::date( 9999, 12, 31 ) );
   const std::int64_t loMicros = ( lo - gpsEpochPTime() ).total_microseconds();
   const std::int64_t hiMicros = ( hi - gpsEpochPTime() ).total_microseconds();
   if( micros < loMicros || micros > hiMicros )
   {
      warnNoInstant( NYRA_FILE_LINE_STR, GPSWeek, GPSSecond, "not-a-date-time" );
      return boost::posix_time::ptime( boost::posix_time::not_a_date_time );
   }
   return gpsEpochPTime() + boost::posix_time::microseconds( micros );
}

std::chrono::system_clock::time_point NyraUtilities::nyraConvert_GPSWeek_GPSSecond_toTimePoint( int GPSWeek,
                                                                                               double GPSSecond )
{
   // The clock counts nanoseconds in 64 bits: about 292 years either side of 1970.
   constexpr std::int64_t epochMicros = 315964800 * MICROS_PER_SECOND;
   // epochMicros is the GPS epoch's offset from 1970: 3657 days times 86400 s is 315964800 s.
   // limit is the largest microsecond count whose nanoseconds still fit int64.
   constexpr std::int64_t limit = std::numeric_limits< std::int64_t >::max() / 1000;
   std::int64_t micros = 0;
   // micros is compared against limit minus the offset, so epochMicros + micros stays within plus
   // or minus limit without overflowing on the way.
   if( !gpsWeekSecondToEpochMicros( GPSWeek, GPSSecond, micros ) || micros > limit - epochMicros ||
       micros < -limit - epochMicros )
   {
      warnNoInstant( NYRA_FILE_LINE_STR, GPSWeek, GPSSecond, "the clock's zero" );
      // A default time_point, the clock's zero, marks the failure after the warning.
      return std::chrono::system_clock::time_point();
   }
   return std::chrono::system_clock::time_point( std::chrono::microseconds( epochMicros + micros ) );
}

std::optional< std::pair< int, double > >
NyraUtilities::nyraConvert_TimePoint_to_GPSWeek_GPSSecond( const std::chrono::system_clock::time_point& t )
{
   // Nanoseconds since the epoch; instants before it give an empty result.
   const auto d = std::chrono::duration_cast< std::chrono::nanoseconds >( t - getGPS_Epoch_chronoDate() );
   if( d.count() < 0 )
      return std::nullopt;
   using Weeks = std::chrono::duration< int, std::ratio< 604800 > >;
   // Whole weeks counted in int and rounded down, so the rest lies in [0, 604800) s.
   const auto weeks = std::chrono::floor< Weeks >( d );
   const auto rest = d - std::chrono::duration_cast< std::chrono::nanoseconds >( weeks );
   // The leap seconds are added to the second of the week without carrying into the week: 604790 s
   // into a week gives second 604808.
   const double seconds = std::chrono::duration< double >( rest ).count() + static_cast< double >( GPS_LEAP_SECONDS );
   return std::pair< int, double >( weeks.count(), seconds );
}

std::optional< std::pair< int, double > >
NyraUtilities::nyraConvert_PTime_to_GPSWeek_GPSSecond( const boost::posix_time::ptime& t )
{
   if( t.is_special() )
      return std::nullopt;
   // Special values and instants before the epoch give an empty result.
   const std::int64_t micros = ( t - gpsEpochPTime() ).total_microseconds();
   if( micros < 0 )
      return std::nullopt;
   // Routed through the chrono form, so the same week split and leap-second addition apply.
   return nyraConvert_TimePoint_to_GPSWeek_GPSSecond( getGPS_Epoch_chronoDate() + std::chrono::microseconds( micros ) );
}

std::string NyraUtilities::nyraBoostPTimeToString( const boost::posix_time::ptime* t )
{
   std::ostringstream ss;
   // The stream owns the facet through its locale.
   ss.imbue( std::locale( ss.getloc(), new boost::posix_time::time_facet( "%Y %b %d %H:%M:%S.%f" ) ) );
   // t is dereferenced without a check, so callers must pass a valid pointer.
   ss << *t;
   return ss.str();
}

std::string NyraUtilities::nyraConvertTimePointToString( const std::chrono::system_clock::time_point& tp,
                                                         const std::string& fmt )
{
   std::ostringstream ss;
   // fmt is a strftime-like pattern of the date library. %S includes fractional digits at the time
   // point's precision.
   date::to_stream( ss, fmt.c_str(), tp );
   return ss.str();
}

// The date library's parser leaves a seconds field unset on paths GCC cannot rule out.
#if defined( __GNUC__ ) && !defined( __clang__ )
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
std::chrono::system_clock::time_point NyraUtilities::nyraConvertStringToTimePoint( const std::string& strToParse,
                                                                                  const std::string& fmt )
{
   // tp starts at the clock's zero. A failed parse leaves it there, and the stream's state is not
   // examined, so failure is silent.
   std::chrono::system_clock::time_point tp{};
   std::istringstream in( strToParse );
   date::from_stream( in, fmt.c_str(), tp );
   return tp;
}
#if defined( __GNUC__ ) && !defined( __clang__ )
#pragma GCC diagnostic pop
#endif

// =======================================================================================
// 8. Geodesy and interpolation
// =======================================================================================

double NyraUtilities::inverseVincentyFormula( const VectorD& lla1, const VectorD& lla2, double& a1, double& a2 )
{
   const double a = WGS84::getMajorSemiaxisInMeters();
   const double b = WGS84::getMinorSemiaxisInMeters();
   // Flattening from the two semi-axes.
   const double f = ( a - b ) / a;

   // lla holds latitude in x and longitude in y, in degrees. U1 and U2 are the reduced latitudes,
   // atan((1 - f) tan phi).
   const double U1 = std::atan( ( 1 - f ) * std::tan( lla1.x * DEGtoRADd ) );
   const double U2 = std::atan( ( 1 - f ) * std::tan( lla2.x * DEGtoRADd ) );
   const double sinU1 = std::sin( U1 ), cosU1 = std::cos( U1 );
   const double sinU2 = std::sin( U2 ), cosU2 = std::cos( U2 );
   // The longitude difference, also the starting guess for lambda.
   const double L = ( lla2.y - lla1.y ) * DEGtoRADd;

   double lambda = L;
   double sinSigma = 0, cosSigma = 0, sigma = 0, cos2Alpha = 0, cos2SigmaM = 0;
   // At most ten rounds. When the change does not fall under 1e-13 in time, the tenth estimate
   // stands.
   for( int iteration = 0; iteration < 10; ++iteration )
   {
      const double sinLambda = std::sin( lambda ), cosLambda = std::cos( lambda );
      const double p = cosU2 * sinLambda;
      const double q = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
      sinSigma = std::sqrt( p * p + q * q );
      cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
      if( sinSigma == 0 && cosSigma > 0 )
      {
         // Coincident positions: no direction, no distance.
         a1 = 0;
         a2 = 0;
         return 0;
      }
      sigma = std::atan2( sinSigma, cosSigma );
      const double sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
      cos2Alpha = 1 - sinAlpha * sinAlpha;
      cos2SigmaM = cosSigma - 2 * sinU1 * sinU2 / cos2Alpha;
      if( std::isnan( cos2SigmaM ) )
         cos2SigmaM = 0; // both on the equator
      const double C = f / 16 * cos2Alpha * ( 4 + f * ( 4 - 3 * cos2Alpha ) );
      const double lambdaNext =
         L + ( 1 - C ) * f * sinAlpha *
                ( sigma + C * sinSigma * ( cos2SigmaM + C * cosSigma * ( 2 * cos2SigmaM * cos2SigmaM - 1 ) ) );
      // The relative change between rounds decides convergence.
      const double change = std::fabs( ( lambdaNext - lambda ) / lambdaNext );
      lambda = lambdaNext;
      if( change < 1e-13 )
         break;
   }

   // u2 from the second eccentricity; A and B are the series coefficients for the geodesic length.
   const double u2 = cos2Alpha * ( a * a - b * b ) / ( b * b );
   const double A = 1 + u2 / 16384 * ( 4096 + u2 * ( -768 + u2 * ( 320 - 175 * u2 ) ) );
   const double B = u2 / 1024 * ( 256 + u2 * ( -128 + u2 * ( 74 - 47 * u2 ) ) );
   const double deltaSigma =
      B * sinSigma *
      ( cos2SigmaM + B / 4 *
                        ( cosSigma * ( 2 * cos2SigmaM * cos2SigmaM - 1 ) -
                          B / 6 * cos2SigmaM * ( 4 * sinSigma * sinSigma - 3 ) * ( 4 * cos2SigmaM * cos2SigmaM - 3 ) ) );
   // s is the distance along the ellipsoid, in the units of the semi-axes.
   const double s = b * A * ( sigma - deltaSigma );

   const double sinLambda = std::sin( lambda ), cosLambda = std::cos( lambda );
   // The azimuths at point 1 and point 2 in degrees. They come from atan2 and so lie in (-180,
   // 180].
   a1 = std::atan2( cosU2 * sinLambda, cosU1 * sinU2 - sinU1 * cosU2 * cosLambda ) * RADtoDEGd;
   a2 = std::atan2( cosU1 * sinLambda, -sinU1 * cosU2 + cosU1 * sinU2 * cosLambda ) * RADtoDEGd;
   return s;
}

VectorD NyraUtilities::directVincentyFormula( const VectorD& lla, double heading, double distance )
{
   // The ellipsoid's constants are written here, where the inverse formula reads them from WGS84;
   // b follows from a and f.
   const double a = 6378137.0;
   const double f = 0.0033528106647474805; // 1 / 298.257223563
   const double b = ( 1 - f ) * a;

   const double tanU1 = ( 1 - f ) * std::tan( lla.x * DEGtoRADd );
   const double U1 = std::atan( tanU1 );
   const double sinU1 = std::sin( U1 ), cosU1 = std::cos( U1 );
   const double alpha1 = heading * DEGtoRADd;
   const double sinAlpha1 = std::sin( alpha1 ), cosAlpha1 = std::cos( alpha1 );

   // sigma1 is the angle on the auxiliary sphere from the equator to the start point along the
   // heading.
   const double sigma1 = std::atan2( tanU1, cosAlpha1 );
   const double sinAlpha = cosU1 * sinAlpha1;
   const double cos2Alpha = ( 1 - sinAlpha ) * ( 1 + sinAlpha );
   const double u2 = cos2Alpha * ( a * a - b * b ) / ( b * b );
   const double A = 1 + u2 / 16384 * ( 4096 + u2 * ( -768 + u2 * ( 320 - 175 * u2 ) ) );
   const double B = u2 / 1024 * ( 256 + u2 * ( -128 + u2 * ( 74 - 47 * u2 ) ) );

   // The first guess divides the distance by b A, before the correction term.
   double sigma = distance / ( b * A );
   double cos2SigmaM = 0;
   // A fixed-point loop with no cap on rounds; only the change test below ends it.
   for( ;; )
   {
      cos2SigmaM = std::cos( 2 * sigma1 + sigma );
      const double sinSigma = std::sin( sigma ), cosSigma = std::cos( sigma );
      const double deltaSigma =
         B * sinSigma *
         ( cos2SigmaM +
           B / 4 *
              ( cosSigma * ( 2 * cos2SigmaM * cos2SigmaM - 1 ) -
                B / 6 * cos2SigmaM * ( 4 * sinSigma * sinSigma - 3 ) * ( 4 * cos2SigmaM * cos2SigmaM - 3 ) ) );
      const double previous = sigma;
      sigma = distance / ( b * A ) + deltaSigma;
      const double change = std::fabs( ( sigma - previous ) / sigma );
      if( !( change > 1e-11 ) ) // converged, or not a number (zero distance)
         break;
   }

   const double sinSigma = std::sin( sigma ), cosSigma = std::cos( sigma );
   const double t = sinU1 * sinSigma - cosU1 * cosSigma * cosAlpha1;
   // phi2 is the latitude reached. lambda is the longitude change on the auxiliary sphere; L below
   // is the change on the ellipsoid.
   const double phi2 = std::atan2( sinU1 * cosSigma + cosU1 * sinSigma * cosAlpha1,
                                   ( 1 - f ) * std::sqrt( sinAlpha * sinAlpha + t * t ) );
   const double lambda = std::atan2( sinSigma * sinAlpha1, cosU1 * cosSigma - sinU1 * sinSigma * cosAlpha1 );
   const double C = f / 16 * cos2Alpha * ( 4 + f * ( 4 - 3 * cos2Alpha ) );
   const double L =
      lambda - ( 1 - C ) * f * sinAlpha *
                  ( sigma + C * sinSigma * ( cos2SigmaM + C * cosSigma * ( 2 * cos2SigmaM * cos2SigmaM - 1 ) ) );
   // The altitude is set to 0, and the longitude is not wrapped into (-180, 180].
   return VectorD( phi2 * RADtoDEGd, lla.y + L * RADtoDEGd, 0 );
}

double NyraUtilities::calculateAzimuthalHeadingBetweenTwoLLAs( const VectorD& lla1, const VectorD& lla2 )
{
   const double phi1 = lla1.x * DEGtoRADd, phi2 = lla2.x * DEGtoRADd;
   const double dL = ( lla2.y - lla1.y ) * DEGtoRADd;
   const double r = 298.257223563;
   // r is an inverse flattening. e2 = (2r - 1)/r^2 is 2f - f^2 with f = 1/r, and oneMinusE2 = ((r
   // - 1)/r)^2 = (1 - f)^2 = 1 - e2.
   const double e2 = ( 2 * r - 1 ) / ( r * r );
   const double oneMinusE2 = ( ( r - 1 ) / r ) * ( ( r - 1 ) / r );
   const double tan1 = std::tan( phi1 ), tan2 = std::tan( phi2 );
   const double delta = oneMinusE2 * tan2 / tan1 +
                        e2 * std::sqrt( ( 1 + oneMinusE2 * tan2 * tan2 ) / ( 1 + oneMinusE2 * tan1 * tan1 ) );
   const double tanAlpha = std::sin( dL ) / ( ( delta - std::cos( dL ) ) * std::sin( phi1 ) );
   // std::atan gives radians in (-pi/2, pi/2); no quadrant correction or conversion to degrees
   // follows.
   return std::atan( tanAlpha );
}

// t = 0 gives a and t = 1 gives b; t outside [0, 1] extrapolates.
float NyraUtilities::lerp( float a, float b, float t ) { return ( b - a ) * t + a; }
double NyraUtilities::lerp( double a, double b, double t ) { return ( b - a ) * t + a; }

// =======================================================================================
// 9. Convex hull
// =======================================================================================

namespace
{
// Graham's scan over the points of the given positions. The pivot is the earliest lowest
// point; with three or more lowest points the earliest of them that is leftmost or
// rightmost, so that every other point lies at a polar angle in [0, pi) or (0, pi].
// Points of equal angle come nearer first, so the scan keeps the strict corners only.
// dropInterior first discards points strictly inside the octagon of the extreme points
// (none of them can be a corner); printSorted writes the sorted order, one line a point.
template< typename V >
std::vector< V > grahamScan( const std::vector< V >& pts, std::vector< int >& indicesOrig, bool dropInterior,
                             bool printSorted )
{
   const size_t n = pts.size();
   // No points give an empty hull, and indicesOrig is left untouched.
   if( n == 0 )
      return {};

   // Pivot: lowest y; among three or more lowest, the earliest leftmost or rightmost.
   size_t first = 0, lowestCount = 0;
   double lowX = 0, highX = 0;
   // The first pass finds the lowest y, its earliest index, how many points share it, and their x
   // range.
   for( size_t i = 0; i < n; ++i )
   {
      if( i == 0 || pts[i].y < pts[first].y )
      {
         first = i;
         lowestCount = 1;
         lowX = highX = pts[i].x;
      }
      else if( pts[i].y == pts[first].y )
      {
         ++lowestCount;
         lowX = std::min< double >( lowX, pts[i].x );
         highX = std::max< double >( highX, pts[i].x );
      }
   }
   size_t pivot = first;
   // With one or two lowest points the earliest is kept. With three or more, the pivot is the
   // earliest at either end of the bottom row. Example: bottom xs 1, 0, 2 in input order make the
   // point with x = 0 the pivot.
   if( lowestCount > 2 )
      for( size_t i = first; i < n; ++i )
         if( pts[i].y == pts[first].y && ( pts[i].x == lowX || pts[i].x == highX ) )
         {
            pivot = i;
            break;
         }
   // A copy of the pivot's coordinates, used below to drop every point equal to it.
   const V P = pts[pivot];

   // Octagon of the extreme points in the directions 0, 45, ..., 315 degrees, counter-clockwise.
   std::vector< V > octagon;
   // The octagon is built only for more than eight points and only when pruning is asked for.
   if( dropInterior && n > 8 )
   {
      size_t ext[8] = { 0, 0, 0, 0, 0, 0, 0, 0 };
      // key(p, k) grows in direction k. The strict > below keeps the earliest point that reaches
      // the maximum.
      auto key = []( const V& p, int k ) -> double {
         switch( k )
         {
            case 0: return -p.y;          // lowest
            case 1: return p.x - p.y;     // lower right
            case 2: return p.x;           // rightmost
            case 3: return p.x + p.y;     // upper right
            case 4: return p.y;           // highest
            case 5: return p.y - p.x;     // upper left
            case 6: return -p.x;          // leftmost
            default: return -p.x - p.y;   // lower left
         }
      };
      for( size_t i = 1; i < n; ++i )
         for( int k = 0; k < 8; ++k )
            if( key( pts[i], k ) > key( pts[ext[k]], k ) )
               ext[k] = i;
      // Consecutive repeats are skipped, as when one point is extreme in several directions.
      for( int k = 0; k < 8; ++k )
         if( octagon.empty() || ( pts[ext[k]].x != octagon.back().x || pts[ext[k]].y != octagon.back().y ) )
            octagon.push_back( pts[ext[k]] );
      // The wrap-around repeat between the last and first corners is dropped too.
      while( octagon.size() > 1 && octagon.front().x == octagon.back().x && octagon.front().y == octagon.back().y )
         octagon.pop_back();
      // Fewer than three distinct corners enclose no area, so pruning is switched off.
      if( octagon.size() < 3 )
         octagon.clear();
   }
   auto strictlyInside = [&octagon]( const V& p ) {
      const size_t m = octagon.size();
      // A point is dropped only when it is strictly left of every octagon edge (ccw > 0). Points
      // on the octagon's boundary stay, since they can still be hull corners.
      for( size_t k = 0; k < m; ++k )
         if( !( ccw( octagon[k], octagon[( k + 1 ) % m], p ) > 0 ) )
            return false;
      return true;
   };

   // Sorted positions 1..m hold the pivot and the remaining points (copies of the pivot
   // left out); 0 is the sentinel.
   std::vector< size_t > order;
   // With pruning a small capacity is guessed; the vector grows as needed.
   order.reserve( octagon.empty() ? n : 64 );
   // Every point equal to the pivot is left out, the pivot itself included; it goes back in at
   // position 1.
   for( size_t i = 0; i < n; ++i )
      if( ( pts[i].x != P.x || pts[i].y != P.y ) && ( octagon.empty() || !strictlyInside( pts[i] ) ) )
         order.push_back( i );
   // Orders by polar angle through the cross product's sign. That is a consistent order only
   // because every point lies within a half-turn of the pivot. Equal angles put the nearer point
   // first, and equal distances fall back to the input index.
   std::sort( order.begin(), order.end(), [&pts, &P]( size_t ia, size_t ib ) {
      const double ax = double( pts[ia].x ) - double( P.x ), ay = double( pts[ia].y ) - double( P.y );
      const double bx = double( pts[ib].x ) - double( P.x ), by = double( pts[ib].y ) - double( P.y );
      const double cross = ax * by - ay * bx;
      if( cross != 0 )
         return cross > 0;
      const double da = ax * ax + ay * ay, db = bx * bx + by * by;
      return da != db ? da < db : ia < ib;
   } );

   const size_t m = order.size() + 1;
   std::vector< V > S( m + 1 );
   std::vector< int > I( m + 1 );
   S[1] = P;
   I[1] = static_cast< int >( pivot );
   for( size_t c = 2; c <= m; ++c )
   {
      const size_t i = order[c - 2];
      S[c] = pts[i];
      I[c] = static_cast< int >( i );
      if( printSorted )
      {
         // Working position: input k sits at k + 1, the first input point at the pivot's.
         const size_t working = i == 0 ? pivot + 1 : i + 1;
         std::cout << "For index: " << c << " values in map is " << working << " which maps to " << i << "\n";
      }
   }
   // The sentinel holds the last sorted point, so the first turn tested at M = 1 is made against
   // the point that closes the loop.
   S[0] = S[m];
   I[0] = I[m];

   size_t M = 1;
   for( size_t i = 2; i <= m; ++i )
   {
      // A right turn or a straight line (ccw <= 0) removes the top point, so collinear points drop
      // out.
      while( ccw( S[M - 1], S[M], S[i] ) <= 0 )
      {
         // At M = 1 nothing can be removed, so the current point is skipped by advancing i; at the
         // last point the loop gives up instead.
         if( M > 1 )
            --M;
         else if( i == m )
            break;
         else
            ++i;
      }
      ++M;
      // The accepted point moves to slot M. The point it displaces goes to slot i, which the loop
      // does not read again.
      std::swap( S[M], S[i] );
      std::swap( I[M], I[i] );
   }

   // The hull runs counter-clockwise from the pivot. indicesOrig gets the matching input indices
   // appended after whatever it held.
   std::vector< V > hull( S.begin() + 1, S.begin() + 1 + static_cast< std::ptrdiff_t >( M ) );
   indicesOrig.insert( indicesOrig.end(), I.begin() + 1, I.begin() + 1 + static_cast< std::ptrdiff_t >( M ) );
   return hull;
}
} // namespace

std::vector< Vector > NyraUtilities::convexHull( const std::vector< Vector >& pointsOrig, std::vector< int >& indicesOrig )
{
   // The float form prints the sorted order and does no octagon pruning.
   return grahamScan( pointsOrig, indicesOrig, false, true );
}

std::vector< VectorD > NyraUtilities::convexHull( const std::vector< VectorD >& pointsOrig,
                                                  std::vector< int >& indicesOrig )
{
   // The double form prunes interior points and prints nothing.
   return grahamScan( pointsOrig, indicesOrig, true, false );
}

std::vector< Vector > NyraUtilities::pruneColinearPointsFromConvexHull( const std::vector< Vector >& points )
{
   std::cout << "Warning: This function is not implemented yet.\n";
   return points;
}

// =======================================================================================
// 10. Gridded triangles
// =======================================================================================

ModelMeshRenderDataGenerator* NyraUtilities::convertVerticesToGridedTriangles( float* vertices, int x, int y )
{
   // Made with new; the caller owns the returned generator.
   auto* gen = new ModelMeshRenderDataGenerator();
   // Negative sizes count as zero.
   const size_t nx = static_cast< size_t >( std::max( x, 0 ) ), ny = static_cast< size_t >( std::max( y, 0 ) );
   const size_t count = nx * ny;
   std::vector< Vector >& verts = *gen->getVerts();
   // Colours are sized to match the vertices but left at their default values.
   verts.resize( count );
   gen->getColors()->resize( count );
   // vertices holds x*y packed xyz triples; point (i, j) is entry j*x + i.
   for( size_t i = 0; i < count; ++i )
      verts[i] = Vector( vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2] );

   std::vector< uint32_t >& indices = *gen->getIndicies();
   // A cell needs two points in each direction; thinner grids get vertices but no indices.
   if( nx >= 2 && ny >= 2 )
   {
      // Six indices (two triangles) per cell: a 3 by 3 grid has 4 cells and 24 indices.
      indices.resize( ( nx - 1 ) * ( ny - 1 ) * 6 );
      size_t offset = 0;
      auto at = [nx]( size_t i, size_t j ) { return static_cast< uint32_t >( j * nx + i ); };
      for( size_t i = 0; i + 1 < nx; ++i )
         for( size_t j = 0; j + 1 < ny; ++j, offset += 6 )
         {
            // The two triangles share the diagonal from (i, j+1) to (i+1, j). Cells are written
            // with j varying fastest.
            indices[offset + 0] = at( i, j + 1 );
            indices[offset + 1] = at( i + 1, j );
            indices[offset + 2] = at( i, j );
            indices[offset + 3] = at( i + 1, j );
            indices[offset + 4] = at( i, j + 1 );
            indices[offset + 5] = at( i + 1, j + 1 );
         }
   }
   std::cout << "Vertices: " << verts.size() << " Indices: " << indices.size() << "\n";
   return gen;
}

// =======================================================================================
// 11. FFT
// =======================================================================================

namespace
{
// The twiddle factors of every stage of an n-point transform (n a power of two, at least
// 4), stage after stage: for sub-transform length L = 4, 8, ..., n the L / 2 factors
// Complex(k / L), the root formed in single precision. Kept per thread by size.
const std::vector< Complex >& fftTwiddles( size_t n )
{
   // One cache per thread needs no lock, and repeated sizes reuse their table.
   thread_local std::unordered_map< size_t, std::vector< Complex > > cache;
   auto found = cache.find( n );
   if( found != cache.end() )
      return found->second;
   // At most eight sizes are kept: the whole map is cleared before a ninth is added. That
   // invalidates any reference returned earlier on the same thread, so a table must not be held
   // across another call.
   if( cache.size() >= 8 )
      cache.clear();
   std::vector< Complex > table;
   table.reserve( n );
   // Stage lengths 4, 8, ..., n add 2 + 4 + ... + n/2 = n - 2 factors. Length L's factors start at
   // offset L/2 - 2: length 4 at 0, length 8 at 2.
   for( size_t L = 4; L <= n; L <<= 1 )
      for( size_t k = 0; k < L / 2; ++k )
         table.emplace_back( static_cast< double >( static_cast< float >( k ) / static_cast< float >( L ) ) );
   // emplace's iterator gives the new table. The reference stays valid until the cache is cleared.
   return cache.emplace( n, std::move( table ) ).first->second;
}

// One stage's butterflies over [begin, end): for each block of length L the even half
// e and the odd half o become e + o w and e - o w.
inline void fftStage( Complex* x, size_t begin, size_t end, size_t L, const Complex* w )
{
   const size_t half = L / 2;
   for( size_t base = begin; base < end; base += L )
   {
      Complex* e = x + base;
      Complex* o = e + half;
      for( size_t k = 0; k < half; ++k )
      {
         // t = o w once, then e + t and e - t written in place of e and o.
         const Complex t = o[k] * w[k];
         const Complex ek = e[k];
         e[k] = ek + t;
         o[k] = ek - t;
      }
   }
}

// Two successive stages, of lengths L and 2L, in one pass: each group of four elements
// takes its two length-L butterflies, then its two length-2L ones.
inline void fftStagePair( Complex* x, size_t begin, size_t end, size_t L, const Complex* wL, const Complex* w2L )
{
   // q is half a length-L block and a quarter of the 2L block walked here.
   const size_t q = L / 2;
   for( size_t base = begin; base < end; base += 2 * L )
   {
      Complex* p0 = x + base;
      Complex* p1 = p0 + q;
      Complex* p2 = p0 + L;
      Complex* p3 = p2 + q;
      for( size_t k = 0; k < q; ++k )
      {
         // First the length-L butterflies of both halves: p0 with p1, and p2 with p3.
         const Complex t = p1[k] * wL[k];
         const Complex b0 = p0[k] + t, b1 = p0[k] - t;
         const Complex t2 = p3[k] * wL[k];
         const Complex b2 = p2[k] + t2, b3 = p2[k] - t2;
         // Then the length-2L step: factor k pairs p0 with p2, and factor q + k pairs p1 with p3,
         // since positions q to L-1 of a 2L block use those factors.
         const Complex u = b2 * w2L[k];
         const Complex u2 = b3 * w2L[q + k];
         p0[k] = b0 + u;
         p2[k] = b0 - u;
         p1[k] = b1 + u2;
         p3[k] = b1 - u2;
      }
   }
}

// Stages of lengths from first to last (powers of two) over [begin, end), two at a time
// where it can; w points at the twiddles of length first.
inline void fftStages( Complex* x, size_t begin, size_t end, size_t first, size_t last, const Complex* w )
{
   size_t L = first;
   // Pairs run while a 2L stage still fits. w then skips L/2 factors of length L and L factors of
   // length 2L.
   for( ; 2 * L <= last; L *= 4 )
   {
      fftStagePair( x, begin, end, L, w, w + L / 2 );
      w += L / 2 + L;
   }
   // An odd number of stages leaves one single stage. From 4 to 16 that is the pair (4, 8) and
   // then 16 alone.
   if( L <= last )
      fftStage( x, begin, end, L, w );
}

// Radix-2 decimation in time on n = 2^m elements, the butterflies of the recursive
// transform in an iterative order: bit reversal, then stages of growing length. Stages
// up to a cache-sized block run block by block.
void fftPow2( Complex* x, size_t n )
{
   // The bit-reversal permutation. j tracks the reversed index of i by adding one at the top bit
   // and carrying downward.
   for( size_t i = 1, j = 0; i < n; ++i )
   {
      size_t bit = n >> 1;
      for( ; j & bit; bit >>= 1 )
         j ^= bit;
      j ^= bit;
      // The i < j test swaps each pair only once.
      if( i < j )
         std::swap( x[i], x[j] );
   }
   // The length-2 stage has only the factor 1, so it needs no table, and the table starts at
   // length 4.
   for( size_t i = 0; i + 1 < n; i += 2 )
   {
      const Complex a = x[i];
      x[i] = a + x[i + 1];
      x[i + 1] = a - x[i + 1];
   }
   // One or two points need nothing more.
   if( n < 4 )
      return;
   const Complex* table = fftTwiddles( n ).data();
   // Blocks of 4096 complex values.
   constexpr size_t BLOCK = size_t( 1 ) << 12;
   const size_t block = std::min( n, BLOCK );
   // Stages up to the block length never cross a block boundary, so each block runs them all while
   // its data stays in cache.
   for( size_t begin = 0; begin < n; begin += block )
      fftStages( x, begin, begin + block, 4, block, table );
   // Stages longer than a block span blocks and run over the whole array.
   if( block < n )
      fftStages( x, 0, n, 2 * block, n, table + ( block - 2 ) ); // stages 4..block hold block - 2 twiddles
}

void conjugateAll( std::vector< Complex >& v )
{
   for( Complex& c : v )
      c.img = -c.img;
}

void conjugateScaleAll( std::vector< Complex >& v, double n )
{
   // Conjugates and divides by n in one pass, the last step of an inverse computed through a
   // forward transform: ifft(x) = conj(fft(conj(x))) / n.
   for( Complex& c : v )
      c = Complex( c.real / n, -c.img / n );
}

// Transforms the columns [0, width) of the rows, a few columns at a time.
void fftColumns( std::vector< std::vector< Complex > >& fc, size_t width, bool inverse )
{
   const size_t rows = fc.size();
   // Each column transform is padded with zeros to a power of two. Only the first rows results are
   // copied back.
   const size_t n = std::bit_ceil( rows );
   constexpr size_t GROUP = 8;
   std::vector< std::vector< Complex > > cols( GROUP );
   for( size_t c0 = 0; c0 < width; c0 += GROUP )
   {
      // Up to eight columns are copied out, so each transform runs on contiguous memory.
      const size_t g = std::min( GROUP, width - c0 );
      for( size_t k = 0; k < g; ++k )
         cols[k].assign( n, Complex( 0.0, 0.0 ) );
      for( size_t r = 0; r < rows; ++r )
         for( size_t k = 0; k < g; ++k )
            cols[k][r] = fc[r][c0 + k];
      for( size_t k = 0; k < g; ++k )
      {
         // The inverse wraps the forward transform in conjugation and scales by the row count.
         if( inverse )
            conjugateAll( cols[k] );
         fftPow2( cols[k].data(), n );
         if( inverse )
            conjugateScaleAll( cols[k], double( rows ) );
      }
      for( size_t r = 0; r < rows; ++r )
         for( size_t k = 0; k < g; ++k )
            fc[r][c0 + k] = cols[k][r];
   }
}
} // namespace

void NyraUtilities::fft( std::vector< Complex >& fc )
{
   // Empty input prints a message and stays empty.
   if( fc.empty() )
   {
      std::cout << "NyraUtilities::fft not intended for use with 0-length vectors.\n";
      return;
   }
   // Zero-padded to the next power of two: 5 samples become 8, so the result has n entries, not
   // the input's count.
   const size_t n = std::bit_ceil( fc.size() );
   fc.resize( n, Complex( 0.0, 0.0 ) );
   fftPow2( fc.data(), n );
}

void NyraUtilities::ifft( std::vector< Complex >& fc )
{
   // The inverse goes through the forward transform. fft can grow fc to a power of two, and the
   // scale uses the grown size.
   conjugateAll( fc );
   fft( fc );
   conjugateScaleAll( fc, double( fc.size() ) );
}

void NyraUtilities::fft( std::vector< std::vector< Complex > >& fc )
{
   if( fc.empty() )
   {
      std::cout << "NyraUtilities::fft not intended for use with 0-length vectors.\n";
      return;
   }
   // The width comes from row 0 alone, rounded up to a power of two and at least 1.
   const size_t width = std::bit_ceil( std::max< size_t >( fc[0].size(), 1 ) );
   // The row count is rounded up to a power of two; added rows start empty and get zeros next.
   fc.resize( std::bit_ceil( fc.size() ) );
   // Shorter rows are zero-padded to the width. Longer rows keep their length, and the row
   // transform rounds them up itself, beyond the columns transformed.
   for( auto& row : fc )
      if( row.size() < width )
         row.resize( width, Complex( 0.0, 0.0 ) );
   for( auto& row : fc )
      fft( row );
   // Rows first, then the columns of the first width entries: the 2-D transform.
   fftColumns( fc, width, false );
}

void NyraUtilities::ifft( std::vector< std::vector< Complex > >& fc )
{
   if( fc.empty() )
   {
      std::cout << "NyraUtilities::fft not intended for use with 0-length vectors.\n";
      return;
   }
   // Each row is inverted with its own length's scale; the columns follow.
   for( auto& row : fc )
      ifft( row );
   // Rows shorter than row 0 (only a grid that did not come from fft has them) take
   // zeros, so that every column has an element in every row.
   const size_t width = fc[0].size();
   for( auto& row : fc )
      if( row.size() < width )
         row.resize( width, Complex( 0.0, 0.0 ) );
   fftColumns( fc, width, true );
   // Elements beyond row 0's width belong to no column; they take the column step's scale.
   const double rows = double( fc.size() );
   for( auto& row : fc )
      for( size_t c = width; c < row.size(); ++c )
         row[c] = row[c] / rows;
}

// =======================================================================================
// 12. Strings
// =======================================================================================

std::vector< std::string > splitString( const std::string& toSplit, const std::vector< std::string >& delimiters )
{
   std::vector< std::string > out;
   std::string_view rest( toSplit );
   for( ;; )
   {
      // Each round takes the earliest match of any delimiter. The strict < below keeps the first
      // delimiter in the list on a tie.
      size_t found = std::string_view::npos;
      size_t foundLength = 0;
      for( const auto& d : delimiters )
      {
         // An empty delimiter would match at position 0 forever, so it is skipped.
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
      // Empty pieces are never emitted: "a,,b" split at "," gives "a" and "b".
      if( found > 0 )
         out.emplace_back( rest.substr( 0, found ) );
      // A delimiter at the very end ends the split without an empty trailing piece.
      if( found + foundLength >= rest.size() )
         return out;
      rest.remove_prefix( found + foundLength );
   }
}

std::vector< std::string > splitString( const std::string& toSplit, const std::string& delimiters )
{
   std::vector< std::string > delims;
   delims.reserve( delimiters.size() );
   // Each character becomes a one-character delimiter. An empty string means no delimiters, so
   // non-empty text comes back as one piece.
   for( const char c : delimiters )
      delims.emplace_back( 1, c );
   return splitString( toSplit, delims );
}

void trimStringWhiteSpace( std::string& s )
{
   const auto isSpace = []( char c )
   {
      const auto u = static_cast< unsigned char >( c );
      // Bytes 0 to 32 (control characters and space) and 127 count as white space; bytes above 127
      // do not.
      return u <= 32 || u == 127;
   };
   size_t first = 0;
   while( first < s.size() && isSpace( s[first] ) )
      ++first;
   // All white space: the string is cleared.
   if( first == s.size() )
   {
      s.clear();
      return;
   }
   size_t last = s.size() - 1;
   // A non-space character exists at or after first, so this loop stops before running off the
   // front.
   while( isSpace( s[last] ) )
      --last;
   // The tail is erased before the head so that last's index still applies.
   s.erase( last + 1 );
   s.erase( 0, first );
}

std::string nyraRemoveLeadingPathFromFileName( const std::string& fileName )
{
   // Only '/' separates, so a path written with backslashes comes back whole.
   const size_t slash = fileName.rfind( '/' );
   return slash == std::string::npos ? fileName : fileName.substr( slash + 1 );
}

std::string printBytes( char* dataPtr, unsigned int numBytesToPrint )
{
   std::string out;
   for( unsigned int i = 0; i < numBytesToPrint; ++i )
   {
      // Decimal values, each followed by a space: bytes 0x41 and 0xFF give "65 255 ". The unsigned
      // char cast keeps bytes above 127 from turning negative.
      out += std::to_string( static_cast< unsigned int >( static_cast< unsigned char >( dataPtr[i] ) ) );
      out += ' ';
   }
   return out;
}

// =======================================================================================
// 13. Tolerance tests
// =======================================================================================

bool isFloatZero( float x ) { return std::fabs( x ) < 1.0e-4f; }
// Strict: a magnitude equal to epsilon is not zero.
bool isFloatZero( float x, float epsilon ) { return epsilon > std::fabs( x ); }
// The double default is 1e-6 rounded to float and then widened, so it is slightly off the exact
// 1e-6.
bool isFloatZero( double x ) { return std::fabs( x ) < static_cast< double >( 1.0e-6f ); }
bool isFloatZero( double x, double epsilon ) { return epsilon > std::fabs( x ); }
// Inclusive, unlike the zero tests above.
bool isFloatEqual( float x, float y, float epsilon ) { return std::fabs( x - y ) <= epsilon; }

// =======================================================================================
// 14. Line and point queries
// =======================================================================================

float computeDistanceSquaredBetween2Points( const Vector& a, const Vector& b )
{
   const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
   return dx * dx + dy * dy + dz * dz;
}

namespace
{

// The line tail + t dir against the plane n . p = d. Both zero tests are the
// inclusive ones at 1e-5; out and t are written only on geoSUCCESS.
inline NyraGeometricTerm linePlane( const Vector& tail, const Vector& dir, const Vector& n, float d,
                                    bool isLineSegment, Vector& out, float& t )
{
   // Solves n . (tail + t dir) = d for t: t = (d - n . tail) / (n . dir).
   const float numerator = d - tail.dotProduct( n );
   const float denominator = dir.dotProduct( n );
   constexpr float tolerance = 1.0e-5f;
   const bool denominatorIsZero = isFloatZero< float >( denominator, tolerance );
   // The direction lies along the plane and the tail lies on it, both within 1e-5, so the whole
   // line is in the plane.
   if( denominatorIsZero && isFloatZero< float >( numerator, tolerance ) )
      return geoCOPLANAR;
   if( denominatorIsZero )
      return geoPARALLEL;
   const float tHit = numerator / denominator;
   // Segment mode accepts t in [0, 1], both ends inclusive.
   if( isLineSegment && ( tHit < 0.0f || tHit > 1.0f ) )
      return geoOUTSIDE;
   out = tail + dir * tHit;
   t = tHit;
   return geoSUCCESS;
}

} // namespace

NyraGeometricTerm intersectLinePlane( const Vector& rayTail, const Vector& rayHead, const NyraGeometryPlane& plane,
                                      Vector& output, bool isLineSegment, float* parametricDistanceT )
{
   float t = 0.0f;
   // dir runs from tail to head, so t = 1 is the head.
   const NyraGeometricTerm term =
      linePlane( rayTail, rayHead - rayTail, plane.getNormal(), plane.d, isLineSegment, output, t );
   if( term == geoSUCCESS && parametricDistanceT != nullptr )
      *parametricDistanceT = t;
   return term;
}

namespace
{

inline bool withinFace( const Vector& pt, const Vector& lxlylz, unsigned int normalDirection )
{
   const auto within = []( float v, float half ) { return -half <= v && v <= half; };
   // normalDirection indexes the face normals of intersectLineAABB: 0 and 2 are the x faces, 1 and
   // 3 the y faces, 4 and 5 the z faces. The other two coordinates are checked against lxlylz as
   // half extents, inclusive.
   switch( normalDirection )
   {
      case 0:
      case 2: return within( pt.y, lxlylz.y ) && within( pt.z, lxlylz.z );
      case 1:
      case 3: return within( pt.x, lxlylz.x ) && within( pt.z, lxlylz.z );
      case 4:
      case 5: return within( pt.x, lxlylz.x ) && within( pt.y, lxlylz.y );
      default: return false;
   }
}

} // namespace

bool isInsideAxisAlignedRectangle( const Vector& pt, const Vector& lxlylz, unsigned int normalDirection )
{
   return withinFace( pt, lxlylz, normalDirection );
}

bool isInsideRectangularPrism( const Vector& pt, const NyraGeometryPlane* prism )
{
   // prism holds six planes. A point passes when n . p <= d for each, which puts it on the inner
   // side of every plane, boundary included.
   for( int i = 0; i < 6; ++i )
      if( pt.dotProduct( prism[i].getNormal() ) > prism[i].d )
         return false;
   return true;
}

NyraGeometricTerm intersectLineAABB( const Vector& rayTail, const Vector& rayHead, const Vector& AABBLxLyLz,
                                     Vector& entryPoint, Vector& exitPoint, bool& foundEntryPoint,
                                     bool& foundExitPoint, bool /*isLineSegment*/ )
{
   // The six faces, in the order that decides which hits are found first.
   const Vector half = AABBLxLyLz / 2.0f;
   // A box centred at the origin with outward face normals; face i is n . p = dist[i].
   const Vector normal[6] = { { 1, 0, 0 }, { 0, -1, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, 0, -1 }, { 0, 0, 1 } };
   const float dist[6] = { half.x, half.y, half.x, half.y, half.z, half.z };
   // Inside means within every face's half extent, boundary included.
   const auto inside = [&]( const Vector& p ) {
      for( int i = 0; i < 6; ++i )
         if( p.dotProduct( normal[i] ) > dist[i] )
            return false;
      return true;
   };
   const bool tailInside = inside( rayTail );
   const bool headInside = inside( rayHead );
   // A segment wholly inside crosses no face; entry and exit are its own ends.
   if( tailInside && headInside )
   {
      foundEntryPoint = false;
      foundExitPoint = false;
      entryPoint = rayTail;
      exitPoint = rayHead;
      return geoINSIDE;
   }

   const Vector dir = rayHead - rayTail;
   Vector hits[2];
   int numHits = 0;
   // At most two hits are kept. A segment through an edge or corner can meet two faces at the same
   // point, which then fills both slots.
   for( unsigned int i = 0; i < 6 && numHits < 2; ++i )
   {
      Vector hit;
      float t = 0.0f;
      // Segment mode, so only t in [0, 1] counts; faces parallel to the segment are skipped.
      if( linePlane( rayTail, dir, normal[i], dist[i], true, hit, t ) == geoSUCCESS &&
          withinFace( hit, half, i ) )
         hits[numHits++] = hit;
   }

   if( numHits == 0 )
   {
      foundEntryPoint = false;
      foundExitPoint = false;
      return geoOUTSIDE;
   }

   // A tail inside means the one crossing is the exit; a head inside means it is the entry.
   if( tailInside )
   {
      foundExitPoint = true;
      exitPoint = hits[0];
      entryPoint = rayTail;
   }
   else if( headInside )
   {
      foundEntryPoint = true;
      entryPoint = hits[0];
      exitPoint = rayHead;
   }
   else if( numHits == 2 )
   {
      foundEntryPoint = true;
      foundExitPoint = true;
      const float d0 = rayTail.distanceFrom( hits[0] );
      const float d1 = rayTail.distanceFrom( hits[1] );
      // The hit nearer the tail is the entry. With equal distances hits[1] becomes the entry.
      const bool firstIsNearer = d1 > d0;
      entryPoint = firstIsNearer ? hits[0] : hits[1];
      exitPoint = firstIsNearer ? hits[1] : hits[0];
   }
   else
   {
      // The segment only touches the box.
      foundEntryPoint = true;
      foundExitPoint = true;
      entryPoint = hits[0];
      exitPoint = hits[0];
   }
   return geoSUCCESS;
}

bool isInsideTriangle( const Vector& point, const Vector& a, const Vector& b, const Vector& c )
{
   // For each edge, the point must lie on the same side as the opposite vertex.
   const auto sameSide = []( const Vector& p, const Vector& q, const Vector& opposite, const Vector& pt ) {
      const Vector edge = p - q;
      const Vector c1 = edge.crossProduct( p - opposite );
      const Vector c2 = edge.crossProduct( p - pt );
      // Cross products of the edge with the opposite vertex and with the point must not point
      // opposite ways. A point on an edge's line gives a zero product and passes. The point is not
      // checked against the triangle's plane.
      return !( c1.dotProduct( c2 ) < 0.0f );
   };
   return sameSide( a, b, c, point ) && sameSide( b, c, a, point ) && sameSide( c, a, b, point );
}

bool isPossiblyInsideRectangularPrism( const NyraGeometryTriangleIndexed& tri, const NyraGeometryPlane* prism )
{
   const std::vector< Vector >& verts = tri.getVertexList();
   const Vector* v[3];
   for( int j = 0; j < 3; ++j )
   {
      const int idx = tri( j );
      // An index outside the vertex list prints an error and aborts the program.
      if( idx < 0 || static_cast< size_t >( idx ) >= verts.size() )
      {
         std::cout << "ERROR: " << NYRA_FILE_LINE_STR << ": isPossiblyInsideRectangularPrism: vertex index " << idx
                   << " is outside the triangle's vertex list of " << verts.size() << " vertices...\n"
                   << std::flush;
         std::abort();
      }
      v[j] = &verts[static_cast< size_t >( idx )];
   }
   for( int i = 0; i < 6; ++i )
   {
      const Vector n = prism[i].getNormal();
      const float d = prism[i].d;
      // The triangle is ruled out only when all three vertices lie beyond one plane (n . v > d).
      // Passing does not prove overlap: a triangle can clear every plane test and still miss the
      // box.
      if( !( d >= v[0]->dotProduct( n ) || d >= v[1]->dotProduct( n ) || d >= v[2]->dotProduct( n ) ) )
         return false;
   }
   return true;
}

// =======================================================================================
// 15. Volume tests
// =======================================================================================

bool intersectOBBagainstOBB( const NyraGeometryOBB& a, const NyraGeometryOBB& b )
{
   // Separating-axis test. R expresses b's axes in a's frame, with R[i][j] = A_i . B_j.
   float R[3][3], AbsR[3][3];
   for( int i = 0; i < 3; ++i )
      for( int j = 0; j < 3; ++j )
      {
         R[i][j] = a.orient[i].dotProduct( b.orient[j] );
         // The added 1e-6 keeps nearly parallel axis pairs, whose cross product is close to zero,
         // from showing a separation that only rounding created.
         AbsR[i][j] = std::fabs( R[i][j] ) + 1.0e-6f;
      }
   const Vector d = b.centerPos - a.centerPos;
   // t is the offset between the centres in a's frame.
   const float t[3] = { d.dotProduct( a.orient[0] ), d.dotProduct( a.orient[1] ), d.dotProduct( a.orient[2] ) };
   // lxlylz is used as half extents along each axis.
   const float ea[3] = { a.lxlylz.x, a.lxlylz.y, a.lxlylz.z };
   const float eb[3] = { b.lxlylz.x, b.lxlylz.y, b.lxlylz.z };
   float ra, rb;

   // The axes of a.
   for( int i = 0; i < 3; ++i )
   {
      ra = ea[i];
      rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
      // Separated along A_i when the centre distance exceeds the two boxes' projected radii added
      // together.
      if( std::fabs( t[i] ) > ra + rb )
         return false;
   }
   // The axes of b.
   for( int j = 0; j < 3; ++j )
   {
      ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
      rb = eb[j];
      if( std::fabs( t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j] ) > ra + rb )
         return false;
   }
   // The nine cross products A_i x B_j.
   for( int i = 0; i < 3; ++i )
   {
      // The nine edge-by-edge axes; if none of the fifteen separates, the boxes overlap.
      const int i1 = ( i + 1 ) % 3, i2 = ( i + 2 ) % 3;
      for( int j = 0; j < 3; ++j )
      {
         const int j1 = ( j + 1 ) % 3, j2 = ( j + 2 ) % 3;
         ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
         rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
         if( std::fabs( t[i2] * R[i1][j] - t[i1] * R[i2][j] ) > ra + rb )
            return false;
      }
   }
   return true;
}

namespace
{

// False when the box [min, max] lies wholly outside one plane of the frustum: per
// plane, the corner deepest on the inner side is tested.
bool frustumMayHoldBox( const NyraGeometryFrustum& f, const Vector& min, const Vector& max )
{
   for( unsigned int i = 0; i < 6; ++i )
   {
      const Vector n = f.getPlaneNormal( i );
      // The corner with the least n . p. If even it lies beyond d, the whole box is outside.
      // Example: n = (1, 0, 0), box x in [2, 3], d = 1 gives p.x = 2 > 1, outside.
      const Vector p( n.x >= 0.0f ? min.x : max.x, n.y >= 0.0f ? min.y : max.y, n.z >= 0.0f ? min.z : max.z );
      // Testing planes one at a time is conservative: a box outside near a frustum corner can pass
      // all six tests.
      if( p.dotProduct( n ) > f.getPlaneCoef( i ) )
         return false;
   }
   return true;
}

} // namespace

bool intersectFrustumAgainstAABB( const NyraGeometryFrustum& f, const NyraGeometryAABB& b )
{
   // The box spans centre minus to centre plus lxlylz, so lxlylz holds half extents here.
   return frustumMayHoldBox( f, b.centerPos - b.lxlylz, b.centerPos + b.lxlylz );
}

bool intersectFrustumAgainstOBB( const NyraGeometryFrustum& f, const NyraGeometryOBB& b )
{
   Vector corners[8];
   // The OBB is tested through the axis-aligned bounds of its eight transformed corners, a looser
   // shape than the box itself.
   b.getCurrentTransformedVerts( corners );
   Vector min( FLT_MAX, FLT_MAX, FLT_MAX );
   Vector max( -FLT_MAX, -FLT_MAX, -FLT_MAX );
   for( const Vector& c : corners )
   {
      if( c.x < min.x ) min.x = c.x;
      if( c.y < min.y ) min.y = c.y;
      if( c.z < min.z ) min.z = c.z;
      if( c.x > max.x ) max.x = c.x;
      if( c.y > max.y ) max.y = c.y;
      if( c.z > max.z ) max.z = c.z;
   }
   return frustumMayHoldBox( f, min, max );
}

bool intersectAABBagainstOBB( const NyraGeometryAABB& /*a*/, const NyraGeometryOBB& /*b*/ )
{
   std::cout << "NOT IMPLEMENTED: bool intersectAABBagainstOBB( const NyraGeometryAABB& a, const NyraGeometryOBB& b )\n"
             << "Returning false... Press ENTER to continue...\n";
   return false;
}

// =======================================================================================
// 16. Image surfaces
// =======================================================================================

namespace
{

tColorRGBA* surfacePixel( SDL_Surface* s, int x, int y )
{
   // Rows are stepped by pitch in bytes, since pitch can exceed the pixel data of a row, then x
   // pixels of tColorRGBA. There is no bounds check.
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
   // One pixel along the axis: full weight on pixel 0, since toFar / span = 1 and toNear = 0.
   if( n <= 1 )
      return { 0, 0, 1.0f, 0.0f, 1.0f };
   const float twoN = 2.0f * static_cast<float>( n );
   // s is in half-pixel units, with pixel i's centre at 2i + 1, so the clamp keeps s between the
   // first and last centres.
   s = std::clamp( s, 1.0f, twoN - 1.0f ); // between the first and the last centre
   // n = 4, s = 4: i0 = floor(1.5) = 1 and i1 = 2; c0 = 3/8, c1 = 5/8, sNorm = 4/8. Both distances
   // are 1/8 over a span of 2/8, so each pixel gets half.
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
   if( src == nullptr || dst == nullptr || src->pixels == nullptr || dst->pixels == nullptr )
   {
      fmt::print( "ERROR: {:s}: nyraShrinkSDLSurfaceRGBA: null surface, nothing shrunk...\n", NYRA_FILE_LINE_STR );
      return;
   }
   // The destination times the factors must fit in the source: a 100 by 80 source with factors 2
   // and 2 allows a destination of at most 50 by 40.
   if( factorx < 1 || factory < 1 || static_cast< long long >( dst->w ) * factorx > src->w ||
       static_cast< long long >( dst->h ) * factory > src->h )
   {
      fmt::print( "ERROR: {:s}: nyraShrinkSDLSurfaceRGBA: factors {:d} x {:d} need a source of at least {:d} x {:d} "
                  "pixels, it has {:d} x {:d}; destination left as it was...\n",
                  NYRA_FILE_LINE_STR, factorx, factory, static_cast< long long >( dst->w ) * factorx,
                  static_cast< long long >( dst->h ) * factory, src->w, src->h );
      return;
   }
   // Each output pixel averages a factorx by factory block channel by channel, and the integer
   // division truncates: values 1 and 2 average to 1.
   const unsigned int count = static_cast<unsigned int>( factorx * factory );
   for( int y = 0; y < dst->h; ++y )
      for( int x = 0; x < dst->w; ++x )
      {
         unsigned int sum[4] = { 0, 0, 0, 0 };
         for( int j = 0; j < factory; ++j )
            for( int i = 0; i < factorx; ++i )
            {
               // The block starts at source pixel (x factorx, y factory).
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
   if( src == nullptr || src->pixels == nullptr || src->w < 1 || src->h < 1 )
   {
      fmt::print( "ERROR: {:s}: nyraResizeSDLSurfaceRGBA: null or empty source surface, returning null...\n", NYRA_FILE_LINE_STR );
      return nullptr;
   }
   // 32 bits per pixel with R in the lowest byte of the pixel value. The caller owns the new
   // surface; a failed creation returns null.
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
         // The destination pixel's centre, 2x + 1 in its half-pixel units, is rescaled to the
         // source's. Source 4 wide and destination 2 wide: x = 0 gives 1/4 times 8 = 2, halfway
         // between source centres 1 and 3.
         const float sx = static_cast<float>( 2 * x + 1 ) / dstW2 * srcW2;
         const float sy = static_cast<float>( 2 * y + 1 ) / dstH2 * srcH2;
         // The result is written straight into the destination's pixel.
         nyraBilinearInterpolation( src, surfacePixel( dst, x, y ), sx, sy );
      }
   return dst;
}

void nyraBilinearInterpolation( SDL_Surface* src, tColorRGBA* data, float x, float y )
{
   if( src == nullptr || src->pixels == nullptr || data == nullptr || src->w < 1 || src->h < 1 )
   {
      fmt::print( "ERROR: {:s}: nyraBilinearInterpolation: null or empty surface or null output, nothing written...\n",
                  NYRA_FILE_LINE_STR );
      return;
   }
   const BilinearAxis ax = bilinearAxis( x, src->w );
   const BilinearAxis ay = bilinearAxis( y, src->h );
   // The four corner weights add to 1, since toFar + toNear equals span on each axis.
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
      // Blended byte by byte in memory order, so each of the four channels is interpolated on its
      // own, whatever their order.
      const float v = static_cast<float>( A[c] ) / 255.0f * wA + static_cast<float>( B[c] ) / 255.0f * wB +
                      static_cast<float>( C[c] ) / 255.0f * wC + static_cast<float>( D[c] ) / 255.0f * wD;
      // Clamped, then truncated: 127.9 becomes 127.
      out[c] = static_cast<Uint8>( std::clamp( 255.0f * v, 0.0f, 255.0f ) );
   }
}

// =======================================================================================
// 17. UTC time text
// =======================================================================================

std::ostream& operator<<( std::ostream& os, const std::chrono::system_clock::time_point& tp )
{
   // Dots and an underscore between the fields and no spaces; "UTC" is literal text, and the time
   // point is printed as it stands.
   return os << NyraUtilities::nyraConvertTimePointToString( tp, "%Y.%b.%d_%H.%M.%S.UTC" );
}

// =======================================================================================
// 18. Interpolation and powers of two
// =======================================================================================

double nyraLinearInterpolation( double location1, double value1, double location2, double value2,
                                double locationToFindValueFor )
{
   // Equal locations return value1 instead of dividing by zero. (0, 10) and (2, 20) give 15 at
   // location 1; locations outside the pair extrapolate.
   const double d = location2 - location1;
   if( d == 0 )
      return value1;
   return value1 + ( locationToFindValueFor - location1 ) / d * ( value2 - value1 );
}

double nyraUnlinearInterpolation( double location1, double value1, double location2, double value2,
                                  double valueToFindLocationFor )
{
   const double d = location2 - location1;
   // The location where the line reaches a value: (0, 10) and (2, 20) give 1 for 15. Only equal
   // locations are guarded; equal values divide by zero, giving an infinity or NaN.
   if( d == 0 )
      return location1;
   return location1 + ( valueToFindLocationFor - value1 ) / ( value2 - value1 ) * d;
}

unsigned int nextPowerOf2( unsigned int x )
{
   // Zero has no answer, and above 2^31 - 1 the shift would leave 32 bits, so both give 0.
   if( x == 0 || x > 0x7FFFFFFFu )
      return 0;
   // Strictly greater than x: 1 gives 2, 4 gives 8, 5 gives 8.
   return std::bit_floor( x ) << 1;
}

int nyraNextPowerOf2( int x )
{
   // x <= 1 gives 1, and a power of two returns itself: 4 gives 4 and 5 gives 8, unlike
   // nextPowerOf2.
   if( x <= 1 )
      return 1;
   // 2^30 + 1 would need 2^31, which int cannot hold.
   if( x > ( 1 << 30 ) )
      return 0; // no int power of two reaches x
   return static_cast< int >( std::bit_ceil( static_cast< unsigned int >( x ) ) );
}

// =======================================================================================
// 19. Convex hull helpers
// =======================================================================================

double ccw( Vector p1, Vector p2, Vector p3 )
{
   // Twice the signed area of p1, p2, p3 in x and y: positive for a counter-clockwise turn, zero
   // when collinear, z ignored. The float form computes in float and then widens.
   return static_cast< double >( ( p2.x - p1.x ) * ( p3.y - p1.y ) - ( p2.y - p1.y ) * ( p3.x - p1.x ) );
}

double ccw( VectorD p1, VectorD p2, VectorD p3 )
{
   return ( p2.x - p1.x ) * ( p3.y - p1.y ) - ( p2.y - p1.y ) * ( p3.x - p1.x );
}

// =======================================================================================
// 20. Delaunay triangulation
// =======================================================================================

bool NyraVectorCompartator::operator()( const Vector& a, const Vector& b ) const
{
   // Lexicographic in x, then y, then z; a strict weak order while no coordinate is NaN.
   if( a.x != b.x )
      return a.x < b.x;
   if( a.y != b.y )
      return a.y < b.y;
   return a.z < b.z;
}

DelaunayTriangle::DelaunayTriangle( unsigned int a, unsigned int b, unsigned int c, std::vector< Vector >& vertices )
   : a( a ), b( b ), c( c )
{
   const Vector& A = vertices[a];
   const Vector& B = vertices[b];
   const Vector& C = vertices[c];
   const float y1 = B.y - A.y;
   const float y2 = C.y - B.y;
   // An edge whose heights differ by under 1e-4 has a near-vertical perpendicular bisector. Such
   // edges are handled by fixing x on that bisector rather than dividing by their tiny dy.
   const bool flat1 = std::fabs( y1 ) < 0.0001f;
   const bool flat2 = std::fabs( y2 ) < 0.0001f;
   // Point on the perpendicular bisector of PQ (P.y != Q.y) at the given x.
   auto onBisector = []( const Vector& P, const Vector& Q, float x ) {
      // m is the perpendicular bisector's slope, -dx/dy of PQ, through PQ's midpoint.
      const float m = -( Q.x - P.x ) / ( Q.y - P.y );
      return m * ( x - ( P.x + Q.x ) / 2 ) + ( P.y + Q.y ) / 2;
   };
   float cx = 0, cy = 0;
   if( flat1 && flat2 )
   {
      // All three at one height have no circumcircle; the centre is put at the middle of the x
      // range at that height.
      cx = ( std::min( { A.x, B.x, C.x } ) + std::max( { A.x, B.x, C.x } ) ) / 2;
      cy = A.y;
   }
   else if( flat1 )
   {
      // AB level: its bisector is the vertical line through AB's midpoint, cut by BC's bisector
      // there.
      cx = ( A.x + B.x ) / 2;
      cy = onBisector( B, C, cx );
   }
   else if( flat2 )
   {
      cx = ( B.x + C.x ) / 2;
      cy = onBisector( A, B, cx );
   }
   else if( std::fabs( C.y - A.y ) < 0.0001f )
   {
      // A and C at one height: intersect the bisectors of AB and BC, which are not flat.
      const float ma = -( B.x - A.x ) / y1, mb = -( C.x - B.x ) / y2;
      const float ba = ( A.y + B.y ) / 2 - ma * ( A.x + B.x ) / 2;
      const float bb = ( B.y + C.y ) / 2 - mb * ( B.x + C.x ) / 2;
      cx = ( ba - bb ) / ( mb - ma );
      cy = ma * cx + ba;
   }
   else
   {
      // The general case: the bisectors of AB and AC meet at the centre. It relies on mb != ma,
      // which fails for collinear points.
      const float ma = -( B.x - A.x ) / ( B.y - A.y ), mb = -( C.x - A.x ) / ( C.y - A.y );
      const float ba = ( A.y + B.y ) / 2 - ma * ( A.x + B.x ) / 2;
      const float bb = ( A.y + C.y ) / 2 - mb * ( A.x + C.x ) / 2;
      cx = ( ba - bb ) / ( mb - ma );
      cy = ma * cx + ba;
   }
   circumcenter = Vector( cx, cy, 0 );
   // The squared radius is shrunk by a relative 1.2e-7, so points on the circle or just inside it
   // test outside under the strict test below, the corners included.
   radiusSquarred = ( ( cx - A.x ) * ( cx - A.x ) + ( cy - A.y ) * ( cy - A.y ) ) * 0.99999988f;
   radius = std::sqrt( radiusSquarred );
}

bool DelaunayTriangle::isInCircumcircle( const Vector& v ) const
{
   const float dx = circumcenter.x - v.x, dy = circumcenter.y - v.y;
   // Strict: the squared distance must be below the shrunk squared radius.
   return radiusSquarred > dx * dx + dy * dy;
}

namespace
{
// Incremental Delaunay triangulation (Bowyer-Watson). The hull is closed by ghost
// triangles: a hull edge joined to a vertex at infinity, whose circumcircle is the open
// half-plane beyond the edge (plus the edge itself), so the result covers the convex hull
// however the points spread. Vertices go in along a Hilbert curve; each is located by a
// walk from the triangles made last, and its cavity (the triangles whose circle holds it)
// is grown across neighbours. The Delaunay triangulation of points in general position
// is unique, so the order changes which vertex a triangle is made with, not the triangles;
// a point exactly on a circle is decided as a sweep in ascending x, then y would decide it
// (a consistent symbolic perturbation), so cocircular points, grids for one, give the
// sweep's triangles whatever the insertion order.
// Predicates run in double on the float coordinates.
class DelaunayBuilder
{
public:
   // INF and NONE share the value ~0u. One marks the vertex at infinity in v[], the other an
   // unlinked neighbour in n[].
   static constexpr unsigned INF = ~0u; // the vertex at infinity
   static constexpr unsigned NONE = ~0u;

   struct Point
   {
      float x, y;
   };

   // Distinct points, in the order of insertion; position[i] is point i's input position.
   DelaunayBuilder( std::vector< Point > points, std::vector< unsigned > position )
      : points( std::move( points ) ), position( std::move( position ) )
   {
   }

   // Inserts every point in turn, printing the progress.
   void run()
   {
      const unsigned count = static_cast< unsigned >( position.size() );
      // Only a capacity hint: newTriangle can still grow tris, which moves its elements.
      tris.reserve( 2 * size_t( count ) + 16 ); // a triangulation of n points has under 2n
      size_t counter = 0;
      std::vector< unsigned > pending; // collinear points met before the first triangle
      unsigned p1 = INF;
      bool started = false;
      for( unsigned p = 0; p < count; ++p )
      {
         if( counter % 500 == 0 )
            std::cout << "Inserting vertex " << counter << "\n";
         ++counter;
         if( started )
         {
            insert( p );
            continue;
         }
         pending.push_back( p );
         const unsigned p0 = pending.front();
         // p1 is the first point that differs from p0; points are already distinct, so this is the
         // second point.
         if( p1 == INF )
         {
            if( x( p ) != x( p0 ) || y( p ) != y( p0 ) )
               p1 = p;
            continue;
         }
         const double o = orient( p0, p1, p );
         // Collinear with p0 and p1: the point waits in pending until one off the line appears.
         // When every point is collinear no triangle is ever made, and write adds nothing.
         if( o == 0 )
            continue;
         // s and t are ordered so that (s, t, p) runs counter-clockwise.
         const unsigned s = o > 0 ? p0 : p1, t = o > 0 ? p1 : p0;
         // The first triangle (s, t, p) and the ghosts on its three edges.
         const unsigned f = newTriangle( s, t, p );
         // Each ghost holds a hull edge reversed with INF third: f's edge s to t faces ghost (t,
         // s, INF) across its edge 0, and likewise for t to p and p to s.
         const unsigned g0 = newTriangle( t, s, INF ), g1 = newTriangle( p, t, INF ), g2 = newTriangle( s, p, INF );
         link( f, 0, g0, 0 );
         link( f, 1, g1, 0 );
         link( f, 2, g2, 0 );
         // Ghosts link to each other across their edges through INF, so a walk around the hull
         // stays on ghosts.
         link( g0, 1, g2, 2 ); // s -> INF and INF -> s
         link( g1, 1, g0, 2 ); // t
         link( g2, 1, g1, 2 ); // p
         last = f;
         started = true;
         // The held-back collinear points go in now; the two seeds and p are already in place.
         for( const unsigned q : pending )
            if( q != p0 && q != p1 && q != p )
               insert( q );
      }
   }

   // Appends every solid triangle: the two positions of the edge it was made on in
   // ascending order, then the vertex inserted with it.
   void write( std::vector< unsigned int >& topology ) const
   {
      topology.reserve( topology.size() + 3 * tris.size() );
      for( const Tri& t : tris )
      {
         // Dead slots are freed triangles, and ghosts are dropped, so only solid triangles are
         // written.
         if( t.mark == DEAD || isGhost( t ) )
            continue;
         // Insertion indices map back to input positions. The first two are sorted, so the written
         // triangle may be clockwise.
         const unsigned a = position[t.v[0]], b = position[t.v[1]];
         topology.push_back( std::min( a, b ) );
         topology.push_back( std::max( a, b ) );
         topology.push_back( position[t.v[2]] );
      }
   }

private:
   // Kept small: the triangles' memory is most of the work's.
   struct Tri
   {
      unsigned v[3];       // counter-clockwise, v[2] the vertex inserted with it; a ghost holds INF
      unsigned n[3];       // the neighbour across the edge v[k] -> v[k + 1]
      std::uint32_t mark;  // 2 x the insertion that last looked at it, + 1 in its cavity; DEAD
   };
   // Stamps are 2s and 2s + 1 for insertion s, which starts at 1, so the new triangles' mark 0
   // never equals a stamp.
   static constexpr std::uint32_t DEAD = ~std::uint32_t( 0 );

   double x( unsigned i ) const { return points[i].x; }
   double y( unsigned i ) const { return points[i].y; }
   static bool isGhost( const Tri& t ) { return t.v[0] == INF || t.v[1] == INF || t.v[2] == INF; }

   // Twice the signed area in double: positive when c lies left of a to b.
   double orient( unsigned a, unsigned b, unsigned c ) const
   {
      return ( x( b ) - x( a ) ) * ( y( c ) - y( a ) ) - ( y( b ) - y( a ) ) * ( x( c ) - x( a ) );
   }

   // Whether p lies strictly inside the circumcircle of t (for a ghost: strictly beyond
   // its edge, or inside the edge itself).
   bool conflicts( const Tri& t, unsigned p ) const
   {
      if( isGhost( t ) )
      {
         // Finds the INF slot; the solid edge a to b follows it in counter-clockwise order.
         unsigned i = 0;
         while( t.v[i] != INF )
            ++i;
         const unsigned a = t.v[( i + 1 ) % 3], b = t.v[( i + 2 ) % 3];
         const double o = orient( a, b, p );
         // Nonzero orientation: a conflict only when p lies strictly beyond the hull edge.
         if( o != 0 )
            return o > 0;
         const double dot = ( x( p ) - x( a ) ) * ( x( b ) - x( a ) ) + ( y( p ) - y( a ) ) * ( y( b ) - y( a ) );
         const double len2 = ( x( b ) - x( a ) ) * ( x( b ) - x( a ) ) + ( y( b ) - y( a ) ) * ( y( b ) - y( a ) );
         // On the edge's line: a conflict only strictly between its two ends.
         return dot > 0 && dot < len2;
      }
      const double px = x( p ), py = y( p );
      const double adx = x( t.v[0] ) - px, ady = y( t.v[0] ) - py;
      const double bdx = x( t.v[1] ) - px, bdy = y( t.v[1] ) - py;
      const double cdx = x( t.v[2] ) - px, cdy = y( t.v[2] ) - py;
      // The in-circle determinant taken relative to p: positive when p lies inside the circle of a
      // counter-clockwise triangle.
      const double det = ( adx * adx + ady * ady ) * ( bdx * cdy - cdx * bdy ) +
                         ( bdx * bdx + bdy * bdy ) * ( cdx * ady - adx * cdy ) +
                         ( cdx * cdx + cdy * cdy ) * ( adx * bdy - bdx * ady );
      if( det != 0 )
         return det > 0;
      return breaksCocircularTie( t, p );
   }

   // p lies exactly on the circle of the solid triangle t. Decided as a sweep in ascending
   // x, then y, would decide it, whatever the insertion order: let q be the last of the
   // four points in that order. When q is p, a vertex on a circle does not split the
   // triangle. Otherwise q is a corner: the sweep, inserting q last, keeps the triangle of
   // p and the edge opposite q, so t gives way when p lies on q's side of that edge.
   bool breaksCocircularTie( const Tri& t, unsigned p ) const
   {
      const auto later = [this]( unsigned a, unsigned b ) {
         return x( a ) != x( b ) ? x( a ) > x( b ) : y( a ) > y( b );
      };
      // q becomes the corner that comes latest in x-then-y order, and only when it comes after p;
      // q stays -1 when p is latest.
      int q = -1;
      for( int k = 0; k < 3; ++k )
      {
         if( x( t.v[k] ) == x( p ) && y( t.v[k] ) == y( p ) )
            return false; // equal to a corner
         if( later( t.v[k], q < 0 ? p : t.v[q] ) )
            q = k;
      }
      // q a corner: the triangle gives way when p lies left of the edge opposite q, as the sweep
      // order decides.
      return q >= 0 && orient( t.v[( q + 1 ) % 3], t.v[( q + 2 ) % 3], p ) > 0;
   }

   unsigned newTriangle( unsigned a, unsigned b, unsigned c )
   {
      unsigned id;
      // A freed slot is reused when there is one. A new slot can reallocate tris, so references
      // taken into it beforehand go stale.
      if( freeIds.empty() )
      {
         id = static_cast< unsigned >( tris.size() );
         tris.emplace_back();
      }
      else
      {
         id = freeIds.back();
         freeIds.pop_back();
      }
      // A new triangle starts with no neighbours and mark 0.
      tris[id] = Tri{ { a, b, c }, { NONE, NONE, NONE }, 0 };
      return id;
   }

   void link( unsigned t, int k, unsigned u, int m )
   {
      // Links both ways; k is the edge slot in t and m the one in u.
      tris[t].n[k] = u;
      tris[u].n[m] = t;
   }

   // A triangle whose circle holds p: the solid triangle containing p, or a ghost beyond
   // whose edge p lies. Visibility walk from the triangle made last, the edge to test
   // first varied to rule out cycling.
   unsigned locate( unsigned p )
   {
      // The walk starts at the last triangle made; with Hilbert-ordered input the next point
      // usually lies near it.
      unsigned t = last;
      // A cap of 4 times the triangle count plus 16 steps. Reaching it returns the current
      // triangle, and insert's conflict test then decides.
      for( size_t steps = 0; steps < 4 * tris.size() + 16; ++steps )
      {
         const Tri& tri = tris[t];
         if( isGhost( tri ) )
         {
            if( conflicts( tri, p ) )
               return t;
            unsigned i = 0;
            while( tri.v[i] != INF )
               ++i;
            // A ghost not in conflict: cross its solid edge back into the hull.
            t = tri.n[( i + 1 ) % 3]; // across the hull edge
            continue;
         }
         // A linear congruential step picks which edge to test first. Varying the start keeps a
         // fixed order from looping.
         rng = rng * 6364136223846793005ull + 1442695040888963407ull;
         const int first = static_cast< int >( ( rng >> 33 ) % 3 );
         bool moved = false;
         for( int j = 0; j < 3 && !moved; ++j )
         {
            const int k = ( first + j ) % 3;
            // p right of edge k lies outside across it: step to that neighbour. p right of no edge
            // means t holds p, boundary included.
            if( orient( tri.v[k], tri.v[( k + 1 ) % 3], p ) < 0 )
            {
               t = tri.n[k];
               moved = true;
            }
         }
         if( !moved )
            return t;
      }
      return t;
   }

   void insert( unsigned p )
   {
      // A new stamp for each insertion, so marks left by earlier ones read as unseen.
      ++stampCounter;
      const unsigned seed = locate( p );
      // A point equal to a vertex conflicts with nothing here and is dropped, together with its
      // input position.
      if( !conflicts( tris[seed], p ) )
         return; // equal in x and y to a vertex already in place

      // Grow the cavity across neighbours; record its boundary edges with the triangle
      // outside each.
      cavity.clear();
      boundary.clear();
      // seen marks a triangle tested and outside the cavity; inCavity marks one inside it.
      const std::uint32_t seen = 2 * stampCounter, inCavity = seen + 1;
      tris[seed].mark = inCavity;
      cavity.push_back( seed );
      // The cavity grows while it is read, so it is walked by index, not by iterator, which
      // push_back would invalidate.
      for( size_t i = 0; i < cavity.size(); ++i )
      {
         const unsigned t = cavity[i];
         for( int k = 0; k < 3; ++k )
         {
            const unsigned u = tris[t].n[k];
            Tri& nb = tris[u];
            // Each neighbour is tested once per insertion.
            if( nb.mark != seen && nb.mark != inCavity )
            {
               nb.mark = conflicts( nb, p ) ? inCavity : seen;
               if( nb.mark == inCavity )
                  cavity.push_back( u );
            }
            // An edge of a cavity triangle that faces a triangle outside the cavity is a boundary
            // edge. It is stored in the cavity's counter-clockwise direction.
            if( nb.mark != inCavity )
               boundary.push_back( { tris[t].v[k], tris[t].v[( k + 1 ) % 3], u } );
         }
      }

      // One new triangle (a, b, p) per boundary edge a -> b, linked to the triangle outside
      // and to its two new neighbours around p.
      for( const unsigned t : cavity )
      {
         // The slots are freed before building, so the new triangles reuse them; the boundary
         // already holds everything read from them.
         tris[t].mark = DEAD;
         freeIds.push_back( t );
      }
      made.clear();
      for( const Edge& e : boundary )
      {
         const unsigned t = newTriangle( e.a, e.b, p );
         const Tri& outside = tris[e.outside];
         int m = 0;
         // The outside triangle holds the shared edge reversed, b to a.
         while( !( outside.v[m] == e.b && outside.v[( m + 1 ) % 3] == e.a ) )
            ++m;
         link( t, 0, e.outside, m );
         // made[i] belongs to boundary[i]: the start vertex and the new triangle.
         made.push_back( { e.a, t } );
      }
      // Around p: the triangle on a -> b meets the one starting at b across b -> p.
      for( size_t i = 0; i < boundary.size(); ++i )
      {
         // New triangle (a, b, p) has edge 1 from b to p. That is edge 2, p to b, of the new
         // triangle starting at b; the search is quadratic in the boundary's length.
         const unsigned b = boundary[i].b;
         for( size_t j = 0; j < made.size(); ++j )
            if( made[j].first == b )
            {
               link( made[i].second, 1, made[j].second, 2 );
               break;
            }
      }
      // A new triangle, so the next walk starts beside p.
      last = made.front().second;
   }

   struct Edge
   {
      unsigned a, b, outside;
   };

   std::vector< Point > points;
   std::vector< unsigned > position;
   std::vector< Tri > tris;
   // Dead slots for reuse.
   std::vector< unsigned > freeIds;
   std::vector< unsigned > cavity;
   std::vector< Edge > boundary;
   std::vector< std::pair< unsigned, unsigned > > made; // start vertex, new triangle
   std::uint32_t stampCounter = 0;
   // A fixed seed, so the same input walks the same way every run.
   std::uint64_t rng = 1;
   unsigned last = 0;
};

// Position of (x, y), both below 2^bits, along the Hilbert curve over that square.
std::uint64_t hilbertIndex( std::uint32_t x, std::uint32_t y, unsigned bits )
{
   std::uint64_t d = 0;
   // From the top bit down, each level adds its quadrant's position along the curve times s
   // squared. The lower bits are then rotated or reflected into the sub-square's frame.
   for( std::uint32_t s = 1u << ( bits - 1 ); s > 0; s >>= 1 )
   {
      const std::uint32_t rx = ( x & s ) ? 1 : 0, ry = ( y & s ) ? 1 : 0;
      // (3 rx) ^ ry gives the curve's order 0, 1, 2, 3 for quadrants (0,0), (0,1), (1,1), (1,0);
      // with bits = 1 that is the whole index.
      d += std::uint64_t( s ) * s * ( ( 3 * rx ) ^ ry );
      if( ry == 0 )
      {
         if( rx == 1 )
         {
            x = s - 1 - ( x & ( s - 1 ) );
            y = s - 1 - ( y & ( s - 1 ) );
         }
         std::swap( x, y );
      }
      x &= s - 1;
      y &= s - 1;
   }
   return d;
}
} // namespace

void nyraGenerateDelaunayTriangulationForVertices( std::vector< Vector >& inputVertices,
                                                   std::vector< unsigned int >& topology )
{
   const size_t N = inputVertices.size();
   std::cout << "Generating Delaunay Triangulation for " << N << " vertices.\n";
   // No vertices: topology and inputVertices stay as they are.
   if( N == 0 )
      return;

   // The bounding box in x and y; z plays no part anywhere below.
   Vector min = inputVertices[0], max = inputVertices[0];
   for( const Vector& v : inputVertices )
   {
      min = Vector( std::min( min.x, v.x ), std::min( min.y, v.y ), 0 );
      max = Vector( std::max( max.x, v.x ), std::max( max.y, v.y ), 0 );
   }
   const Vector extent = max - min;

   // Distinct vertices (equal ones keep the first position) in the order of a Hilbert
   // curve fine enough for about four points a cell.
   unsigned bits = 1;
   // The grid side is 2^bits, the smallest with 4^bits >= N/4, capped at 16 bits. N = 1000: 4^4 =
   // 256 >= 250, so bits = 4, a 16 by 16 grid.
   while( bits < 16 && ( size_t( 1 ) << ( 2 * bits ) ) < N / 4 )
      ++bits;
   // cells is 2^bits - 1, the largest cell coordinate.
   const double cells = double( ( 1u << bits ) - 1 );
   // A zero extent, with all points at one x or one y, maps that axis to cell 0.
   const double sx = extent.x > 0 ? cells / extent.x : 0, sy = extent.y > 0 ? cells / extent.y : 0;
   // Key (at most 32 bits) above the input position, so one sort of plain numbers orders both.
   std::vector< std::uint64_t > keyed( N );
   for( size_t i = 0; i < N; ++i )
   {
      const Vector& v = inputVertices[i];
      // The clamp also catches rounding past the last cell.
      const auto qx = static_cast< std::uint32_t >( std::clamp( ( double( v.x ) - min.x ) * sx, 0.0, cells ) );
      const auto qy = static_cast< std::uint32_t >( std::clamp( ( double( v.y ) - min.y ) * sy, 0.0, cells ) );
      // The Hilbert index in the high 32 bits (at most 32 bits for bits <= 16) and the input
      // position in the low ones. Sorting the numbers orders by cell, then by position.
      keyed[i] = ( hilbertIndex( qx, qy, bits ) << 32 ) | i;
   }
   std::sort( keyed.begin(), keyed.end() );
   auto cellOf = []( std::uint64_t k ) { return k >> 32; };
   auto positionOf = []( std::uint64_t k ) { return static_cast< unsigned >( k & 0xFFFFFFFFu ); };
   // Equal vertices share a cell: within each run of one cell, order by x, y, z and position.
   const NyraVectorCompartator less;
   // Within a cell: by coordinates, then by position, so equal vertices sit together with the
   // earliest first.
   auto byVertex = [&]( std::uint64_t a, std::uint64_t b ) {
      const Vector &va = inputVertices[positionOf( a )], &vb = inputVertices[positionOf( b )];
      if( less( va, vb ) )
         return true;
      if( less( vb, va ) )
         return false;
      return a < b;
   };
   // Each run of one cell is sorted on its own; runs of one entry need nothing.
   for( size_t i = 0; i < N; )
   {
      size_t j = i + 1;
      while( j < N && cellOf( keyed[j] ) == cellOf( keyed[i] ) )
         ++j;
      if( j - i > 1 )
         std::sort( keyed.begin() + std::ptrdiff_t( i ), keyed.begin() + std::ptrdiff_t( j ), byVertex );
      i = j;
   }
   std::vector< DelaunayBuilder::Point > points;
   std::vector< unsigned > position;
   points.reserve( N );
   position.reserve( N );
   for( size_t i = 0; i < N; ++i )
   {
      const unsigned p = positionOf( keyed[i] );
      // A vertex that is not greater than the previous one in its cell equals it, so only the
      // first position of each distinct x, y, z is kept. Vertices that differ only in z both pass
      // here; the builder then drops the later one, whose x and y are already in place.
      if( i > 0 && cellOf( keyed[i] ) == cellOf( keyed[i - 1] ) &&
          !less( inputVertices[positionOf( keyed[i - 1] )], inputVertices[p] ) )
         continue; // equal to the previous one
      points.push_back( { inputVertices[p].x, inputVertices[p].y } );
      position.push_back( p );
   }

   // The three corners of a super-triangle stay appended for callers that count on them;
   // the ghost triangles stand in for it, so none of its edges cuts the hull.
   const float SQRT3 = 1.7320508f, ONE_OVER_SQRT3 = 0.57735026f;
   // A super-triangle around the box, padded by 1% of the extent. Its corners are never
   // triangulated.
   const Vector top( ( min.x + max.x ) / 2, ( max.x - min.x ) / 2 * SQRT3 + max.y + 0.01f * extent.y, 0 );
   const Vector left( min.x - ONE_OVER_SQRT3 * ( max.y - min.y ) - 0.01f * extent.x, min.y - 0.01f * extent.y, 0 );
   const Vector right( max.x + ONE_OVER_SQRT3 * ( max.y - min.y ) + 0.01f * extent.x, min.y - 0.01f * extent.y, 0 );

   DelaunayBuilder builder( std::move( points ), std::move( position ) );
   builder.run();
   // Appended after the build, at positions N, N + 1 and N + 2, so topology's indices still name
   // the input vertices; no triangle refers to the corners.
   inputVertices.push_back( top );
   inputVertices.push_back( left );
   inputVertices.push_back( right );
   builder.write( topology );
}

// =======================================================================================
// 21. n-dimensional vectors
// =======================================================================================

namespace
{
[[noreturn]] void stopOnDimensionMismatch( const char* line )
{
   // Prints the line, waits for a key when interactive, then ends the process with status -1.
   std::cout << line << std::flush;
   nyraPauseForKeystrokeIfInteractive( "" );
   std::exit( -1 );
}
} // namespace

double dotProduct( const std::vector< double >& a, const std::vector< double >& b )
{
   // Sizes that differ print a warning and give 0.
   if( a.size() != b.size() )
   {
      std::cout << "WARNING: dotProduct( const std::vector< double >& a, const std::vector< double >& b )...\n"
                << "Size of vector a is " << a.size() << ", size of vector b is " << b.size() << "...\n"
                << "These vector must have the same size to perform a dotProduct, returning 0...\n";
      return 0;
   }
   double sum = 0;
   for( size_t i = 0; i < a.size(); ++i )
      sum += a[i] * b[i];
   return sum;
}

double magnitudeSquaredOfVector( const std::vector< double >& vec )
{
   double sum = 0;
   for( const double v : vec )
      sum += v * v;
   return sum;
}

double magnitudeOfVector( const std::vector< double >& vec ) { return std::sqrt( magnitudeSquaredOfVector( vec ) ); }

void normalizeVector( std::vector< double >& v )
{
   const double length = magnitudeOfVector( v );
   // Below 1e-6, the double form's default, the vector is left unchanged after the warning.
   if( isFloatZero( length ) )
   {
      std::cout << "WARNING: Vector has a magnitude of 0...\n";
      return;
   }
   for( double& e : v )
      e /= length;
}

void scaleVector( std::vector< double >& vec, double scaleFactor )
{
   for( double& e : vec )
      e *= scaleFactor;
}

std::vector< double > sumVector( const std::vector< double >& a, const std::vector< double >& b )
{
   // Sizes that differ end the program.
   if( a.size() != b.size() )
      stopOnDimensionMismatch( "ERROR: sumVector( a, b ): 'a' and 'b' have different dimensionality.\n" );
   std::vector< double > out( a.size() );
   for( size_t i = 0; i < a.size(); ++i )
      out[i] = a[i] + b[i];
   return out;
}

std::vector< double > subtractVector( const std::vector< double >& a, const std::vector< double >& b )
{
   if( a.size() != b.size() )
      stopOnDimensionMismatch( "ERROR: subtractVector( a, b ): 'a' and 'b' have different dimensionality.\n" );
   std::vector< double > out( a.size() );
   for( size_t i = 0; i < a.size(); ++i )
      out[i] = a[i] - b[i];
   return out;
}

NyraGeometricTerm intersectLinePlane( const std::vector< double >& rayTail, const std::vector< double >& rayHead,
                                      const std::vector< double >& nDimPointInPlane,
                                      const std::vector< double >& nDimPlaneNormal, std::vector< double >& output,
                                      bool isLineSegment )
{
   // A head and tail of different sizes end the program inside subtractVector. A mismatch with the
   // plane vectors makes dotProduct warn and count as 0.
   std::vector< double > dir = subtractVector( rayHead, rayTail );
   const double numerator = dotProduct( nDimPointInPlane, nDimPlaneNormal ) - dotProduct( nDimPlaneNormal, rayTail );
   const double denominator = dotProduct( dir, nDimPlaneNormal );
   // The same solution as the 3-D linePlane, t = (n . P0 - n . tail) / (n . dir), with the 1e-5
   // tolerance on both numerator and denominator.
   if( isFloatZero< double >( numerator, 1e-5 ) && isFloatZero< double >( denominator, 1e-5 ) )
      return NyraGeometricTerm::geoCOPLANAR;
   if( isFloatZero< double >( denominator, 1e-5 ) )
      return NyraGeometricTerm::geoPARALLEL;
   const double t = numerator / denominator;
   if( isLineSegment && ( t < 0 || t > 1 ) )
      return NyraGeometricTerm::geoOUTSIDE;
   // dir is scaled in place by t, then added to the tail. output is written only on success.
   scaleVector( dir, t );
   output = sumVector( rayTail, dir );
   return NyraGeometricTerm::geoSUCCESS;
}

// =======================================================================================
// 22. Image metrics' older free forms
// =======================================================================================

double convertRGBtoLuminance( unsigned char red, unsigned char green, unsigned char blue )
{
   // The member form's weights, computed here in double on the bytes instead of in float.
   return 0.3 * red + 0.59 * green + 0.11 * blue;
}

double convertRGBtoLuminance( const Vector& rgb )
{
   return NyraUtilities::convertRGBtoLuminance( rgb );
}

float calculateRMSLuminanceDifferenceBetweenTwoRGBImages( size_t width, size_t height, unsigned char* image1,
                                                          unsigned char* image2 )
{
   double sum = 0.0;
   // Packed RGB, 3 bytes a pixel with no row padding. The result is the mean absolute luminance
   // difference per pixel, in 0..255.
   for( size_t i = 0; i < width * height * 3; i += 3 )
   {
      const double l1 = convertRGBtoLuminance( image1[i], image1[i + 1], image1[i + 2] );
      const double l2 = convertRGBtoLuminance( image2[i], image2[i + 1], image2[i + 2] );
      sum += std::fabs( l1 - l2 );
   }
   return static_cast< float >( sum / static_cast< double >( width * height ) );
}

float calculateRMSLuminanceDifferenceBetweenTwoRGBImages( NyraFrameCapture* a, NyraFrameCapture* b )
{
   // Captures that fail the comparability check give 0.
   if( !ImageMetricsDetail::capturesComparable( a, b ) )
      return 0.0f;
   return calculateRMSLuminanceDifferenceBetweenTwoRGBImages(
      a->getWidth(), a->getHeight(), reinterpret_cast< unsigned char* >( a->getPixelData() ),
      reinterpret_cast< unsigned char* >( b->getPixelData() ) );
}

float calculateWeightedMipmapDifferenceBetweenTwoRGBImages( size_t width, size_t height, unsigned char* image1,
                                                            unsigned char* image2 )
{
   if( width == 0 || height == 0 )
      return 0.0f;
   // The logarithm in single precision: sides such as 1024 count one level fewer.
   const float lg = std::log10( static_cast< float >( std::max( width, height ) ) );
   const int levels = static_cast< int >( std::floor( lg / 0.3010299956639812 ) ) + 1;
   return ImageMetricsDetail::weightedMipmapDifference( width, height, image1, image2, levels, true );
}

float calculateWeightedMipmapDifferenceBetweenTwoRGBImages( NyraFrameCapture* a, NyraFrameCapture* b )
{
   if( !ImageMetricsDetail::capturesComparable( a, b ) )
      return 0.0f;
   return calculateWeightedMipmapDifferenceBetweenTwoRGBImages(
      a->getWidth(), a->getHeight(), reinterpret_cast< unsigned char* >( a->getPixelData() ),
      reinterpret_cast< unsigned char* >( b->getPixelData() ) );
}

// =======================================================================================
// 23. Screen-coordinate, histogram and bilinear helpers
// =======================================================================================

std::pair< float, float > convertPixelCoordToOpenGLScreenCoord( int x, int y )
{
   // The window size is read on every call.
   const int w = ManagerWindowing::getWindowWidth();
   const int h = ManagerWindowing::getWindowHeight();
   // Pixel (0, 0) at the top left maps to (0, 1): x grows to the right, and y is flipped so 0 is
   // the bottom. Coordinates inside the window give 0..1.
   return { static_cast< float >( x ) / static_cast< float >( w ),
            static_cast< float >( h - y ) / static_cast< float >( h ) };
}

std::vector< int > generateColorHistogram( size_t width, size_t height, size_t bpp, unsigned char* bytes,
                                           int rangeMin, int rangeMax )
{
   // An empty or inverted range gives an empty histogram.
   if( rangeMax <= rangeMin )
      return {};
   // Bucket k counts value rangeMin + k, with rangeMax exclusive: 0 to 256 covers every byte. Null
   // data gives all zeros.
   std::vector< int > histogram( static_cast< size_t >( rangeMax - rangeMin ), 0 );
   if( bytes == nullptr )
      return histogram;
   // Every byte of every channel is counted together, so an RGB image adds three counts per pixel.
   const size_t n = width * height * bpp;
   for( size_t i = 0; i < n; ++i )
   {
      // Values outside [rangeMin, rangeMax) are ignored.
      const int v = bytes[i];
      if( v >= rangeMin && v < rangeMax )
         ++histogram[static_cast< size_t >( v - rangeMin )];
   }
   return histogram;
}

double nyraBilinearInterpolation( double q11, double q12, double q21, double q22, double x, double xmin,
                                  double xmax, double y, double ymin, double ymax )
{
   constexpr double epsilon = 1e-5;
   // A span under 1e-5 counts as flat, and the interpolation falls back to one dimension along the
   // other axis, or to q11 when both are flat.
   const bool flatX = std::fabs( xmax - xmin ) < epsilon;
   const bool flatY = std::fabs( ymax - ymin ) < epsilon;
   if( flatX && flatY )
      return q11;
   if( flatX )
      return q11 + ( y - ymin ) * ( q12 - q11 ) / ( ymax - ymin );
   if( flatY )
      return q11 + ( x - xmin ) * ( q21 - q11 ) / ( xmax - xmin );
   // The standard bilinear weights over the rectangle's area. q11 sits at (xmin, ymin), q21 at
   // (xmax, ymin), q12 at (xmin, ymax) and q22 at (xmax, ymax), and each corner returns its own
   // value.
   const double S = ( xmax - xmin ) * ( ymax - ymin );
   return ( xmax - x ) * q11 * ( ymax - y ) / S + ( x - xmin ) * q21 * ( ymax - y ) / S +
          ( xmax - x ) * q12 * ( y - ymin ) / S + ( x - xmin ) * q22 * ( y - ymin ) / S;
}

} // namespace Nyra

#include "NyraUtilities.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <sstream>

#include <SDL2/SDL_surface.h>
#include <boost/regex.hpp>
#include <fmt/core.h>

#include "ManagerFrameCapture.h"
#include "ManagerWindowing.h"
#include "NyraUtil_color.h"
#include "NyraUtil_string.h"
#include "NyraUtilitiesImageComparisonMetrics.h"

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

// ---------------------------------------------------------------------------------------
// Tolerance tests

bool isFloatZero( float x ) { return std::fabs( x ) < 1.0e-4f; }
bool isFloatZero( float x, float epsilon ) { return epsilon > std::fabs( x ); }
bool isFloatZero( double x ) { return std::fabs( x ) < static_cast< double >( 1.0e-6f ); }
bool isFloatZero( double x, double epsilon ) { return epsilon > std::fabs( x ); }
bool isFloatEqual( float x, float y, float epsilon ) { return std::fabs( x - y ) <= epsilon; }

// ---------------------------------------------------------------------------------------
// Line and point queries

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
   const float numerator = d - tail.dotProduct( n );
   const float denominator = dir.dotProduct( n );
   constexpr float tolerance = 1.0e-5f;
   const bool denominatorIsZero = isFloatZero< float >( denominator, tolerance );
   if( denominatorIsZero && isFloatZero< float >( numerator, tolerance ) )
      return geoCOPLANAR;
   if( denominatorIsZero )
      return geoPARALLEL;
   const float tHit = numerator / denominator;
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
   const Vector normal[6] = { { 1, 0, 0 }, { 0, -1, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, 0, -1 }, { 0, 0, 1 } };
   const float dist[6] = { half.x, half.y, half.x, half.y, half.z, half.z };
   const auto inside = [&]( const Vector& p ) {
      for( int i = 0; i < 6; ++i )
         if( p.dotProduct( normal[i] ) > dist[i] )
            return false;
      return true;
   };
   const bool tailInside = inside( rayTail );
   const bool headInside = inside( rayHead );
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
   for( unsigned int i = 0; i < 6 && numHits < 2; ++i )
   {
      Vector hit;
      float t = 0.0f;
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
      if( !( d >= v[0]->dotProduct( n ) || d >= v[1]->dotProduct( n ) || d >= v[2]->dotProduct( n ) ) )
         return false;
   }
   return true;
}

bool NyraUtilities::isInsideQuad( GLfloat* first, GLfloat* second, GLfloat* third, GLfloat* fourth,
                                  GLfloat* vertex )
{
   const GLfloat* corners[5] = { first, second, third, fourth, first };
   const double px = vertex[0], py = vertex[1];
   for( int e = 0; e < 4; ++e )
   {
      const double sx = corners[e][0], sy = corners[e][1];
      const double dx = corners[e + 1][0] - sx, dy = corners[e + 1][1] - sy;
      const double len = std::sqrt( dx * dx + dy * dy );
      const double nx = -dy / len, ny = dx / len;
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
   const float twoA = 2.0f * a;
   if( isFloatZero< float >( twoA, 1.0e-4f ) )
      return false;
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
   if( low > 0.0f )
      t = low;
   else if( high > 0.0f )
      t = high;
   else
      return false;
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
   const auto consider = [&]( float t ) {
      if( !found || t < best )
         best = t;
      found = true;
   };

   const auto capHit = [&]( float capZ, const char* name ) {
      const NyraGeometryPlane cap( 0, 0, 1, capZ );
      Vector hit;
      float tCap = 0.0f;
      if( intersectLinePlane( rayTail, rayHead, cap, hit, true, &tCap ) == geoSUCCESS &&
          hit.x * hit.x + hit.y * hit.y <= r * r )
      {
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
         return t > 0.0f && 0.0f <= z && z <= h;
      };
      if( onSide( low ) )
         consider( low );
      else if( onSide( high ) )
         consider( high );
   }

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
   return pt.x * pt.x + pt.y * pt.y <= r * r;
}

bool NyraUtilities::pointInclusionCylinderCapped( const NyraGeometryCylinder& cylinder, const Vector& pt )
{
   const float r = cylinder.getRadius();
   return pt.x * pt.x + pt.y * pt.y <= r * r && 0.0f <= pt.z && pt.z <= cylinder.getHeight();
}

// ---------------------------------------------------------------------------------------
// Volume tests

bool intersectOBBagainstOBB( const NyraGeometryOBB& a, const NyraGeometryOBB& b )
{
   float R[3][3], AbsR[3][3];
   for( int i = 0; i < 3; ++i )
      for( int j = 0; j < 3; ++j )
      {
         R[i][j] = a.orient[i].dotProduct( b.orient[j] );
         AbsR[i][j] = std::fabs( R[i][j] ) + 1.0e-6f;
      }
   const Vector d = b.centerPos - a.centerPos;
   const float t[3] = { d.dotProduct( a.orient[0] ), d.dotProduct( a.orient[1] ), d.dotProduct( a.orient[2] ) };
   const float ea[3] = { a.lxlylz.x, a.lxlylz.y, a.lxlylz.z };
   const float eb[3] = { b.lxlylz.x, b.lxlylz.y, b.lxlylz.z };
   float ra, rb;

   // The axes of a.
   for( int i = 0; i < 3; ++i )
   {
      ra = ea[i];
      rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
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
      const Vector p( n.x >= 0.0f ? min.x : max.x, n.y >= 0.0f ? min.y : max.y, n.z >= 0.0f ? min.z : max.z );
      if( p.dotProduct( n ) > f.getPlaneCoef( i ) )
         return false;
   }
   return true;
}

} // namespace

bool intersectFrustumAgainstAABB( const NyraGeometryFrustum& f, const NyraGeometryAABB& b )
{
   return frustumMayHoldBox( f, b.centerPos - b.lxlylz, b.centerPos + b.lxlylz );
}

bool intersectFrustumAgainstOBB( const NyraGeometryFrustum& f, const NyraGeometryOBB& b )
{
   Vector corners[8];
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

// ---------------------------------------------------------------------------------------
// Triangle and polygon measures

float NyraUtilities::computeTriangleArea2D( float x1, float y1, float x2, float y2, float x3, float y3 )
{
   return ( x1 - x2 ) * ( y2 - y3 ) - ( x2 - x3 ) * ( y1 - y2 );
}

Vector NyraUtilities::computeBarycentricCoefficientsForPointP( const Vector& a, const Vector& b, const Vector& c,
                                                               const Vector& p )
{
   const Vector m = ( b - a ).crossProduct( c - a );
   const float X = std::fabs( m.x ), Y = std::fabs( m.y ), Z = std::fabs( m.z );
   float nu, nv, factor;
   if( X >= Y && X >= Z )
   {
      nu = computeTriangleArea2D( p.y, p.z, b.y, b.z, c.y, c.z );
      nv = computeTriangleArea2D( p.y, p.z, c.y, c.z, a.y, a.z );
      factor = 1.0f / m.x;
   }
   else if( Y >= X && Y >= Z )
   {
      nu = computeTriangleArea2D( p.x, p.z, b.x, b.z, c.x, c.z );
      nv = computeTriangleArea2D( p.x, p.z, c.x, c.z, a.x, a.z );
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
   return Vector( u, v, 1.0f - u - v );
}

double NyraUtilities::computeConvexPolygonArea2D( const std::vector< double >& xCoords,
                                                  const std::vector< double >& yCoords )
{
   if( xCoords.size() != yCoords.size() )
      return 0.0;
   const size_t n = xCoords.size();
   double area = 0.0;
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
   std::cout << "cp is " << cp.toString() << "\n";
   return Vector( sAB, sBC, sCA );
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
   if( src == nullptr || dst == nullptr || src->pixels == nullptr || dst->pixels == nullptr )
   {
      fmt::print( "ERROR: {:s}: nyraShrinkSDLSurfaceRGBA: null surface, nothing shrunk...\n", NYRA_FILE_LINE_STR );
      return;
   }
   if( factorx < 1 || factory < 1 || static_cast< long long >( dst->w ) * factorx > src->w ||
       static_cast< long long >( dst->h ) * factory > src->h )
   {
      fmt::print( "ERROR: {:s}: nyraShrinkSDLSurfaceRGBA: factors {:d} x {:d} need a source of at least {:d} x {:d} "
                  "pixels, it has {:d} x {:d}; destination left as it was...\n",
                  NYRA_FILE_LINE_STR, factorx, factory, static_cast< long long >( dst->w ) * factorx,
                  static_cast< long long >( dst->h ) * factory, src->w, src->h );
      return;
   }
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
   if( src == nullptr || src->pixels == nullptr || src->w < 1 || src->h < 1 )
   {
      fmt::print( "ERROR: {:s}: nyraResizeSDLSurfaceRGBA: null or empty source surface, returning null...\n", NYRA_FILE_LINE_STR );
      return nullptr;
   }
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
   if( src == nullptr || src->pixels == nullptr || data == nullptr || src->w < 1 || src->h < 1 )
   {
      fmt::print( "ERROR: {:s}: nyraBilinearInterpolation: null or empty surface or null output, nothing written...\n",
                  NYRA_FILE_LINE_STR );
      return;
   }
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

// ---- colour spaces ----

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
   auto linear = []( float c ) {
      c /= 255.0f;
      return c < 0.04045f ? c / 12.92f : std::pow( ( c + 0.055f ) / 1.055f, 2.4f );
   };
   const float r = linear( rgb255.x ), g = linear( rgb255.y ), b = linear( rgb255.z );
   return Vector( 0.412453f * r + 0.357580f * g + 0.180423f * b,  //
                  0.212671f * r + 0.715160f * g + 0.072169f * b,  //
                  0.019334f * r + 0.119193f * g + 0.950227f * b );
}

Vector NyraUtilities::convertXYZtoRGB( const Vector& xyz )
{
   auto compand = []( float c ) {
      return c < 0.0031308f ? 12.92f * c : 1.055f * std::pow( c, 0.41666666f ) - 0.055f;
   };
   const float r = 3.240479f * xyz.x - 1.537150f * xyz.y - 0.498535f * xyz.z;
   const float g = -0.969256f * xyz.x + 1.875992f * xyz.y + 0.041556f * xyz.z;
   const float b = 0.055648f * xyz.x - 0.204043f * xyz.y + 1.057311f * xyz.z;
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
   const double L = Y > threshold ? 116.0 * std::pow( Y, 1.0 / 3.0 ) - 16.0 : 903.3 * Y;
   const double fX = f( X ), fY = f( Y ), fZ = f( Z );
   return Vector( static_cast< float >( L ), static_cast< float >( 500.0 * ( fX - fY ) ),
                  static_cast< float >( 200.0 * ( fY - fZ ) ) );
}

Vector NyraUtilities::convertCIELABtoXYZ( const Vector& lab, const Vector& referenceWhite )
{
   const float P = ( 16.0f + lab.x ) / 116.0f;
   auto cube = []( double v ) { return v * v * v; };
   return Vector( static_cast< float >( referenceWhite.x * cube( lab.y / 500.0f + P ) ),
                  static_cast< float >( referenceWhite.y * cube( P ) ),
                  static_cast< float >( referenceWhite.z * cube( P - lab.z / 200.0f ) ) );
}

Vector NyraUtilities::convertCIELABtoCIELCH( const Vector& lab )
{
   const float C = std::sqrt( lab.y * lab.y + lab.z * lab.z );
   const bool achromatic = std::fabs( lab.z ) < 1e-4f && std::fabs( lab.y ) < 1e-4f;
   const float angle = achromatic ? TWOPI : std::atan2( lab.z, lab.y );
   float hue = angle / PI * 180.0f;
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
   return 0.3f * rgb.x + 0.59f * rgb.y + 0.11f * rgb.z;
}

double NyraUtilities::convertRGBtoLuminance( unsigned char red, unsigned char green, unsigned char blue )
{
   return convertRGBtoLuminance( Vector( static_cast< float >( red ), static_cast< float >( green ),
                                         static_cast< float >( blue ) ) );
}

// ---- image metrics: older free forms ----

double convertRGBtoLuminance( unsigned char red, unsigned char green, unsigned char blue )
{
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

// ---- screen-coordinate, histogram and bilinear helpers ----

std::pair< float, float > convertPixelCoordToOpenGLScreenCoord( int x, int y )
{
   const int w = ManagerWindowing::getWindowWidth();
   const int h = ManagerWindowing::getWindowHeight();
   return { static_cast< float >( x ) / static_cast< float >( w ),
            static_cast< float >( h - y ) / static_cast< float >( h ) };
}

std::vector< int > generateColorHistogram( size_t width, size_t height, size_t bpp, unsigned char* bytes,
                                           int rangeMin, int rangeMax )
{
   if( rangeMax <= rangeMin )
      return {};
   std::vector< int > histogram( static_cast< size_t >( rangeMax - rangeMin ), 0 );
   if( bytes == nullptr )
      return histogram;
   const size_t n = width * height * bpp;
   for( size_t i = 0; i < n; ++i )
   {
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
   const bool flatX = std::fabs( xmax - xmin ) < epsilon;
   const bool flatY = std::fabs( ymax - ymin ) < epsilon;
   if( flatX && flatY )
      return q11;
   if( flatX )
      return q11 + ( y - ymin ) * ( q12 - q11 ) / ( ymax - ymin );
   if( flatY )
      return q11 + ( x - xmin ) * ( q21 - q11 ) / ( xmax - xmin );
   const double S = ( xmax - xmin ) * ( ymax - ymin );
   return ( xmax - x ) * q11 * ( ymax - y ) / S + ( x - xmin ) * q21 * ( ymax - y ) / S +
          ( xmax - x ) * q12 * ( y - ymin ) / S + ( x - xmin ) * q22 * ( y - ymin ) / S;
}

} // namespace Nyra

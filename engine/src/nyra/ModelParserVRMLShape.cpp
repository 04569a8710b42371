/*
 * Reads one VRML shape section by section from a line reader that treats any line over 254
 * characters as the end of input. The texture-name line decides the dialect, and the dialect
 * decides how later sections are found and whether a list's closing line still carries data. So
 * the texture must be read first, and every section is read in a fixed order from the same reader.
 * Points are scaled as they are read. Only index lines with three in-range point indices become
 * faces, and texture-index lines are paired with those faces in order. Once all sections are read,
 * skipped lines are reported and vertex normals are averaged. The later passes (texture
 * replication, flat-shading duplication, neighbour mapping) grow and rewrite the point, index and
 * normal lists in place.
 */
#include "ModelParserVRMLShape.h"

#include <charconv>
#include <sstream>

#include <fmt/core.h>

#include "NyraUtil_string.h"

namespace Nyra
{

namespace
{
// Section keywords; compared with whole trimmed lines.
const char* const TEXTURE = "Texture2 {";
// In the quoted dialect the section head and the list opener stand on one line; the Blender
// dialect uses the _SHRT head followed by a separate list-opener line.
const char* const LIST_OF_VERTICIES = "Coordinate3 { point [";
const char* const LIST_OF_VERTICIES_SHRT = "Coordinate3 {";
const char* const LIST_OF_POINTS = "point [";
const char* const LIST_OF_TEXTURE_VERTICES = "TextureCoordinate2 { point [";
const char* const LIST_OF_TEXTURE_VERTICES_SHRT = "TextureCoordinate2 {";
const char* const INDEX_OF_VERTICIES = "IndexedFaceSet { coordIndex [";
const char* const INDEX_OF_VERTICIES_SHRT = "IndexedFaceSet {";
const char* const LIST_OF_INDEXES = "coordIndex [";
// Both dialects search for this keyword alone, through lookFor rather than lookForSection.
const char* const INDEX_OF_TEXTURES = "textureCoordIndex [";
// Any line containing this character ends a list, wherever the character stands in the line.
const char LIST_TERMINATOR = ']';
// Because '-' is a delimiter, a minus sign never reaches the number parser: "5,-1,2,3" yields 5,
// 1, 2.
const char* const INDEX_DELIMETERS = ",-";

// The longest line the reader takes, in characters.
constexpr size_t MAX_LINE = 254;
} // namespace

TextureVertex::TextureVertex( const std::string& text )
{
   // A failed extraction writes 0 and stops the ones after it.
   std::istringstream ss( text );
   ss >> x >> y;
}

bool ModelParserVRMLFace::readThreeIndices( const std::string& line, std::array< long long, 3 >& out )
{
   size_t found = 0, pos = 0;
   while( found < 3 && pos < line.size() )
   {
      const size_t stop = line.find_first_of( INDEX_DELIMETERS, pos );
      const size_t end = stop == std::string::npos ? line.size() : stop;
      // An empty piece, from two adjacent delimiters or one at the start, is skipped and not
      // counted.
      if( end > pos )
      {
         size_t p = pos;
         // std::from_chars accepts neither leading whitespace nor a '+' sign, so both are stepped
         // over here.
         while( p < end && ( line[p] == ' ' || line[p] == '\t' || line[p] == '\r' || line[p] == '\n' ||
                             line[p] == '\v' || line[p] == '\f' ) )
            ++p;
         if( p < end && line[p] == '+' )
            ++p;
         long long v = 0;
         const auto r = std::from_chars( line.data() + p, line.data() + end, v );
         // A piece that does not start with digits gives 0, and an out-of-range one gives -1,
         // which the callers reject. Parsing stops at the first non-digit, so " 12]" reads as 12.
         out[found++] = r.ec == std::errc() ? v : ( r.ec == std::errc::result_out_of_range ? -1 : 0 );
      }
      if( stop == std::string::npos )
         break;
      pos = stop + 1;
   }
   return found == 3;
}

ModelParserVRMLFace::ModelParserVRMLFace( ModelParserVRMLShape* parentModelShape, const std::string& line,
                                          const std::vector< Vector >& verticies, std::vector< int >& indicies )
   : parentModelShape( parentModelShape )
{
   std::array< long long, 3 > idx{};
   if( !readThreeIndices( line, idx ) )
      return;
   // All three indices are checked before any is appended, so a rejected line adds nothing and
   // indicies keeps three entries per valid face, in the order of the faces.
   for( const long long i : idx )
      if( i < 0 || static_cast< unsigned long long >( i ) >= verticies.size() )
         return;
   for( size_t c = 0; c < 3; ++c )
   {
      indexOfVerts[c] = static_cast< int >( idx[c] );
      indicies.push_back( indexOfVerts[c] );
   }
   valid = true;
   calculateNormalOfFace( verticies );
}

bool ModelParserVRMLFace::setTextureIndicies( const std::string& line, const std::vector< TextureVertex >& textureVerticies,
                                              std::vector< unsigned int >& textureCoordIndicies )
{
   std::array< long long, 3 > idx{};
   if( !readThreeIndices( line, idx ) )
      return false;
   bool ok = true;
   for( size_t c = 0; c < 3; ++c )
   {
      const long long i = idx[c];
      if( i >= 0 && static_cast< unsigned long long >( i ) < textureVerticies.size() )
         textureVerts[c] = static_cast< int >( i );
      else
         ok = false;
      // The index is appended whatever its range, so this list keeps three entries per accepted
      // line, in step with the faces that were paired.
      textureCoordIndicies.push_back( static_cast< unsigned int >( i ) );
   }
   return ok;
}

void ModelParserVRMLFace::calculateNormalOfFace( const std::vector< Vector >& verticies )
{
   const Vector& p0 = verticies[static_cast< size_t >( indexOfVerts[0] )];
   const Vector& p1 = verticies[static_cast< size_t >( indexOfVerts[1] )];
   const Vector& p2 = verticies[static_cast< size_t >( indexOfVerts[2] )];
   Vector n = ( p1 - p0 ).crossProduct( p2 - p0 );
   n.normalize();
   normal = { n, n, n };
}

bool ModelParserVRMLShape::LineReader::next( std::string& line )
{
   if( overlong )
      return false;
   // getline stores at most sizeof buf - 1 characters, so a 255-character line is still taken
   // whole and the length check below catches it, while a 254-character line passes.
   char buf[MAX_LINE + 2];
   in.getline( buf, sizeof buf );
   const std::streamsize n = in.gcount();
   // A last line without a newline is still returned: some characters were read, eof is set, and
   // no delimiter is subtracted.
   if( n == 0 && in.eof() )
      return false;
   const bool delimiterTaken = !in.fail() && !in.eof();
   // gcount includes the newline that was extracted and discarded, so it is taken off the length.
   const size_t len = static_cast< size_t >( n ) - ( delimiterTaken ? 1 : 0 );
   ++lineNumber;
   // failbit without eof means the buffer filled before a newline was found.
   if( ( in.fail() && !in.eof() ) || len > MAX_LINE )
   {
      // The flag is sticky, so every later call returns false at once; an overlong line therefore
      // ends every section reader just as the end of the file would.
      overlong = true;
      fmt::print( "WARNING: {:s}: VRML file '{:s}': line {:d} is longer than {:d} characters; reading stops "
                  "there...\n",
                  NYRA_FILE_LINE_STR, sourceName, lineNumber, MAX_LINE );
      return false;
   }
   line.assign( buf, len );
   return true;
}

ModelParserVRMLShape::ModelParserVRMLShape( ModelParserVRML* parentModel, std::string modelFileName )
   : parentModel( parentModel ), modelFileName( std::move( modelFileName ) )
{
}

std::string ModelParserVRMLShape::trimWhiteSpace( const std::string& s )
{
   size_t b = 0;
   while( b < s.size() && ( s[b] == ' ' || s[b] == '\t' ) )
      ++b;
   size_t e = s.size();
   // Trimming '\r' at the end lets files with CRLF line endings match the keywords.
   while( e > b && ( s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n' ) )
      --e;
   return s.substr( b, e - b );
}

bool ModelParserVRMLShape::lookFor( LineReader& in, const std::string& keyword )
{
   // The match is whole-line equality after trimming, so a keyword line with anything else on it
   // does not match.
   const std::string key = trimWhiteSpace( keyword );
   std::string line;
   while( in.next( line ) )
      if( trimWhiteSpace( line ) == key )
         return true;
   return false;
}

template< typename F >
bool ModelParserVRMLShape::readList( LineReader& in, bool includeClosingLine, F&& onLine )
{
   std::string line;
   while( in.next( line ) )
   {
      if( line.find( LIST_TERMINATOR ) != std::string::npos )
      {
         if( includeClosingLine )
            onLine( line, true );
         return true;
      }
      onLine( line, false );
   }
   return false; // the list never closed
}

bool ModelParserVRMLShape::lookForSection( LineReader& in, const char* quoted, const char* blenderHead,
                                           const char* blenderList )
{
   if( !isBlenderVRML )
      return lookFor( in, quoted );
   // The Blender head and then its list opener are searched for in sequence; any lines between
   // them are passed over.
   return lookFor( in, blenderHead ) && lookFor( in, blenderList );
}

bool ModelParserVRMLShape::readModelVrml( LineReader& in, const Vector& scale )
{
   // The && chain stops at the first missing section, leaving the reader after whatever lines that
   // section consumed.
   const bool ok = readTextureFileName( in ) && readVerticies( in, scale ) && readTextureVertices( in ) &&
                   readFaceIndexes( in ) && readTextureIndexes( in );
   if( !ok )
      return false;
   reportSkipped();
   // Normals are averaged only after all faces are read, because the average needs every face that
   // uses a vertex.
   calcAveragedFaceNormalsAcrossSharedVerts();
   return true;
}

bool ModelParserVRMLShape::readTextureFileName( LineReader& in )
{
   std::string line;
   // The texture name is taken from the line that follows the "Texture2 {" line.
   if( !lookFor( in, TEXTURE ) || !in.next( line ) )
      return false;
   const std::string tex = trimWhiteSpace( line );
   textureNames.clear();
   textureNames.push_back( tex );
   const size_t first = tex.find( '"' );
   // A quote after the first character marks the quoted dialect: filename "wood.png" gives
   // wood.png. A quote in first position, or no quote, marks the Blender dialect.
   if( first != std::string::npos && first > 0 )
   {
      isBlenderVRML = false;
      const size_t last = tex.rfind( '"' );
      // With a single quote, the name is everything after it.
      textureNames[0] = last > first ? tex.substr( first + 1, last - first - 1 ) : tex.substr( first + 1 );
   }
   else
   {
      isBlenderVRML = true;
      // The model's folder ("." for a model path that names none).
      const size_t slash = modelFileName.rfind( '/' );
      const std::string dir = slash == std::string::npos ? std::string( "." ) : modelFileName.substr( 0, slash );
      const size_t texSlash = tex.rfind( '/' );
      // Only the last path part of the Blender texture is kept, under the model's folder: model
      // "models/ship.wrl" with "C:/tex/hull.png" gives "models/hull.png".
      textureNames[0] = dir + "/" + ( texSlash == std::string::npos ? tex : tex.substr( texSlash + 1 ) );
   }
   return true;
}

bool ModelParserVRMLShape::readVerticies( LineReader& in, const Vector& scale )
{
   if( !lookForSection( in, LIST_OF_VERTICIES, LIST_OF_VERTICIES_SHRT, LIST_OF_POINTS ) )
      return false;
   // Only the quoted dialect passes the closing line, since there it holds the last point.
   return readList( in, !isBlenderVRML, [&]( const std::string& line, bool closing ) {
      const std::string t = trimWhiteSpace( line );
      if( closing )
      {
         // The quoted dialect's closing line holds the last point.
         verticies.push_back( Vector( t ) * scale );
         return;
      }
      // Lines that do not parse as a point, such as blank ones, add nothing.
      if( const auto v = Vector::fromString_opt( t ) )
         verticies.push_back( *v * scale );
   } );
}

bool ModelParserVRMLShape::readTextureVertices( LineReader& in )
{
   if( !lookForSection( in, LIST_OF_TEXTURE_VERTICES, LIST_OF_TEXTURE_VERTICES_SHRT, LIST_OF_POINTS ) )
      return false;
   // Every list line becomes a texture point, even a blank or non-numeric one, which yields (0, 0)
   // through TextureVertex's string constructor.
   return readList( in, !isBlenderVRML, [&]( const std::string& line, bool ) {
      textureVerticies.emplace_back( trimWhiteSpace( line ) );
   } );
}

bool ModelParserVRMLShape::readFaceIndexes( LineReader& in )
{
   if( !lookForSection( in, INDEX_OF_VERTICIES, INDEX_OF_VERTICIES_SHRT, LIST_OF_INDEXES ) )
      return false;
   return readList( in, !isBlenderVRML, [&]( const std::string& line, bool ) {
      ModelParserVRMLFace face( this, line, verticies, indicies );
      if( face.isValid() )
         faces.push_back( std::move( face ) );
      else if( trimWhiteSpace( line ).find_first_not_of( "]," ) != std::string::npos )
         ++badFaceLines; // a line with something on it that is no triangle
   } );
}

bool ModelParserVRMLShape::readTextureIndexes( LineReader& in )
{
   if( !lookFor( in, INDEX_OF_TEXTURES ) )
      return false;
   size_t next = 0;
   return readList( in, !isBlenderVRML, [&]( const std::string& line, bool ) {
      // Such empty or bracket-only lines consume no face.
      if( trimWhiteSpace( line ).find_first_not_of( "]," ) == std::string::npos )
         return;
      if( next >= faces.size() )
      {
         ++surplusTextureIndexLines;
         return;
      }
      // The nth meaningful line goes to the nth accepted face; faces rejected while reading have
      // no entry here.
      if( !faces[next++].setTextureIndicies( line, textureVerticies, textureCoordIndicies ) )
         ++badTextureIndexLines;
   } );
}

void ModelParserVRMLShape::reportSkipped() const
{
   // Each warning prints only when its count is nonzero.
   if( badFaceLines )
      fmt::print( "WARNING: {:s}: VRML file '{:s}': skipped {:d} index line(s) without three point indices "
                  "inside the point list of {:d}...\n",
                  NYRA_FILE_LINE_STR, modelFileName, badFaceLines, verticies.size() );
   if( badTextureIndexLines )
      fmt::print( "WARNING: {:s}: VRML file '{:s}': {:d} texture index line(s) without three indices inside "
                  "the texture point list of {:d}...\n",
                  NYRA_FILE_LINE_STR, modelFileName, badTextureIndexLines, textureVerticies.size() );
   if( surplusTextureIndexLines )
      fmt::print( "WARNING: {:s}: VRML file '{:s}': ignored {:d} texture index line(s) beyond the {:d} "
                  "triangles...\n",
                  NYRA_FILE_LINE_STR, modelFileName, surplusTextureIndexLines, faces.size() );
}

TextureVertex ModelParserVRMLShape::textureVertexOfCorner( size_t k ) const
{
   return k < textureVerticies.size() ? textureVerticies[k] : TextureVertex();
}

std::vector< int > ModelParserVRMLShape::replicateVerticesForTextureCorrection()
{
   // Corner k reads texture point k directly; textureCoordIndicies plays no part in this pass.
   if( indicies.size() > textureVerticies.size() )
      fmt::print( "WARNING: {:s}: VRML file '{:s}': {:d} texture point(s) for {:d} triangle corners; the "
                  "corners without one use (0, 0)...\n",
                  NYRA_FILE_LINE_STR, modelFileName, textureVerticies.size(), indicies.size() );
   const size_t numOriginal = verticies.size();
   // recordedCorner[v] is the first corner that claimed vertex v or a copy of it. alternates[v]
   // lists original v and the copies made from it. Indices not yet visited still hold original
   // numbers, so only original slots are looked up.
   std::vector< int > recordedCorner( numOriginal, -1 );
   std::vector< std::vector< int > > alternates( numOriginal );
   for( size_t k = 0; k < indicies.size(); ++k )
   {
      const int v = indicies[k];
      const TextureVertex t = textureVertexOfCorner( k );
      if( recordedCorner[static_cast< size_t >( v )] == -1 )
      {
         recordedCorner[static_cast< size_t >( v )] = static_cast< int >( k );
         alternates[static_cast< size_t >( v )] = { v };
         continue;
      }
      bool found = false;
      // An existing copy is reused when the corner that recorded it has an equal texture point.
      // Example: vertex 2 with (0,0) at corner 0 and (1,0) at corner 4 gets copy N at corner 4,
      // and a later corner 7 on vertex 2 with (1,0) reuses N.
      for( const int a : alternates[static_cast< size_t >( v )] )
         if( textureVertexOfCorner( static_cast< size_t >( recordedCorner[static_cast< size_t >( a )] ) ) == t )
         {
            indicies[k] = a;
            found = true;
            break;
         }
      if( found )
         continue;
      const int added = static_cast< int >( verticies.size() );
      verticies.push_back( verticies[static_cast< size_t >( v )] );
      // The copy inherits the averaged normal of the vertex it was made from.
      if( const auto n = normals.find( v ); n != normals.end() )
         normals[added] = n->second;
      indicies[k] = added;
      alternates[static_cast< size_t >( v )].push_back( added );
      // Pushing a new entry keeps recordedCorner indexed by vertex and as long as verticies.
      recordedCorner.push_back( static_cast< int >( k ) );
   }
   return recordedCorner;
}

void ModelParserVRMLShape::calcAveragedFaceNormalsAcrossSharedVerts()
{
   std::vector< Vector > sum( verticies.size() );
   std::vector< int > count( verticies.size(), 0 );
   for( const auto& f : faces )
      for( size_t c = 0; c < 3; ++c )
      {
         const auto v = static_cast< size_t >( f.getIndexOfVerts()[c] );
         sum[v] += f.getFaceNormal( static_cast< int >( c ) );
         ++count[v];
      }
   // A vertex that no face uses gets no entry in normals.
   for( size_t v = 0; v < verticies.size(); ++v )
      if( count[v] )
         normals[static_cast< int >( v )] = sum[v] / static_cast< float >( count[v] );
   for( auto& f : faces )
      for( int c = 0; c < 3; ++c )
         f.setFaceNormal( c, normals[f.getIndexOfVerts()[static_cast< size_t >( c )]] );
}

void ModelParserVRMLShape::mapNeighbourhood()
{
   const int edges[3][2] = { { 0, 1 }, { 1, 2 }, { 2, 0 } };
   auto contains = []( const ModelParserVRMLFace& f, int v ) {
      const auto& idx = f.getIndexOfVerts();
      return idx[0] == v || idx[1] == v || idx[2] == v;
   };
   for( size_t i = 0; i < faces.size(); ++i )
   {
      auto& nb = faces[i].getNeighbours();
      nb.assign( 3, -1 );
      const auto& idx = faces[i].getIndexOfVerts();
      for( size_t j = 0; j < faces.size(); ++j )
      {
         if( j == i )
            continue;
         // Edges are corner pairs (0,1), (1,2) and (2,0). Another face counts as a neighbour when
         // it contains both endpoint vertices in any position; the comparison runs over all pairs
         // of faces.
         for( int e = 0; e < 3; ++e )
            if( contains( faces[j], idx[static_cast< size_t >( edges[e][0] )] ) &&
                contains( faces[j], idx[static_cast< size_t >( edges[e][1] )] ) )
               nb[static_cast< size_t >( e )] = static_cast< int >( j );
      }
   }
}

void ModelParserVRMLShape::setShadingFlat()
{
   // This replaces the averaged corner normals with each face's own normal, using the current
   // indices.
   for( auto& f : faces )
      f.calculateNormalOfFace( verticies );
}

int ModelParserVRMLShape::duplicateVerticesForFlatShading()
{
   std::vector< bool > used( verticies.size(), false );
   int copies = 0;
   for( size_t k = 0; k < indicies.size(); ++k )
   {
      const auto v = static_cast< size_t >( indicies[k] );
      // This relies on indicies holding three entries per face, in the order of faces.
      const size_t face = k / 3;
      // Corner 0's normal is taken; after setShadingFlat all three corners hold the face normal.
      const Vector n = face < faces.size() ? faces[face].getFaceNormal( 0 ) : Vector();
      // Example: vertex 5 used by corners 2 and 4 gives corner 4 a copy carrying face 1's normal.
      if( used[v] )
      {
         const int added = static_cast< int >( verticies.size() );
         verticies.push_back( verticies[v] );
         // Extending used keeps it the same length as verticies for the copies.
         used.push_back( true );
         indicies[k] = added;
         normals[added] = n;
         ++copies;
      }
      else
      {
         used[v] = true;
         normals[static_cast< int >( v )] = n;
      }
   }
   return copies;
}

std::vector< int > ModelParserVRMLShape::makeTextureVerticesUnique() const
{
   std::vector< int > texOf( verticies.size(), -1 );
   // The pass stops at the shorter of the two index lists.
   for( size_t k = 0; k < indicies.size() && k < textureCoordIndicies.size(); ++k )
   {
      auto& t = texOf[static_cast< size_t >( indicies[k] )];
      // The first corner wins; a later corner of the same vertex with a different texture index is
      // ignored.
      if( t == -1 )
         t = static_cast< int >( textureCoordIndicies[k] );
   }
   return texOf;
}

} // namespace Nyra

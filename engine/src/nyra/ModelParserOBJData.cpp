#include "ModelParserOBJData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <unordered_map>
#include <utility>

#include <fmt/core.h>

#include "NyraUtil_string.h"
#include "NyraUtilities.h"

namespace Nyra
{

namespace
{


const char* skipSpace( const char* p, const char* end )
{
   while( p < end && isAsciiSpace( *p ) )
      ++p;
   return p;
}
const char* skipToken( const char* p, const char* end )
{
   while( p < end && !isAsciiSpace( *p ) )
      ++p;
   return p;
}

// The line's tokens after the keyword, one at a time.
class Tokens
{
public:
   Tokens( const char* p, const char* end ) : p( p ), end( end ) {}
   bool next( std::string_view& tok )
   {
      p = skipSpace( p, end );
      if( p == end )
         return false;
      const char* b = p;
      p = skipToken( p, end );
      tok = std::string_view( b, static_cast< size_t >( p - b ) );
      return true;
   }
   const char* pos() const { return p; }

private:
   const char* p;
   const char* end;
};

// Reads one float at p the way a stream extraction does: sign, digits,
// point, digits, exponent; at least one mantissa digit; an exponent mark
// without digits fails. On success p moves past the number.
bool extractFloat( const char*& p, const char* end, float& out )
{
   const char* s = p;
   const char* numStart = s;
   if( s < end && ( *s == '+' || *s == '-' ) )
   {
      if( *s == '+' )
         numStart = s + 1;
      ++s;
   }
   size_t digits = 0;
   while( s < end && isAsciiDigit( *s ) )
      ++s, ++digits;
   if( s < end && *s == '.' )
   {
      ++s;
      while( s < end && isAsciiDigit( *s ) )
         ++s, ++digits;
   }
   if( digits == 0 )
      return false;
   if( s < end && ( *s == 'e' || *s == 'E' ) )
   {
      const char* t = s + 1;
      if( t < end && ( *t == '+' || *t == '-' ) )
         ++t;
      if( t == end || !isAsciiDigit( *t ) )
         return false;
      while( t < end && isAsciiDigit( *t ) )
         ++t;
      s = t;
   }
   float v = 0;
   const auto r = std::from_chars( numStart, s, v );
   if( r.ec == std::errc::result_out_of_range )
   {
      // Too large saturates (and ends the extraction); too small is kept.
      const std::string text( numStart, s );
      v = std::strtof( text.c_str(), nullptr );
      if( std::isinf( v ) )
      {
         out = v > 0 ? std::numeric_limits< float >::max() : -std::numeric_limits< float >::max();
         return false;
      }
   }
   else if( r.ec != std::errc() )
      return false;
   out = v;
   p = s;
   return true;
}

// The numbers of a "v" or "vt" statement: the first n tokens after the
// keyword read one after another, each field starting at 0; a field that is
// not a number leaves 0 in it and in the fields after it.
void readFields( const char* p, const char* end, float* out, int n )
{
   // The usual line, one number per token: read in one pass. A field that
   // fails or stops inside its token takes the general path below.
   {
      const char* c = p;
      int i = 0;
      for( ; i < n; ++i )
      {
         c = skipSpace( c, end );
         if( c == end || !extractFloat( c, end, out[i] ) || ( c < end && !isAsciiSpace( *c ) ) )
            break;
      }
      if( i == n || c == end )
      {
         for( ; i < n; ++i )
            out[i] = 0;
         return;
      }
   }
   for( int i = 0; i < n; ++i )
      out[i] = 0;
   // The text the fields come from ends with the n-th token.
   Tokens tk( p, end );
   std::string_view tok;
   const char* last = p;
   for( int i = 0; i < n && tk.next( tok ); ++i )
      last = tok.data() + tok.size();
   const char* c = p;
   for( int i = 0; i < n; ++i )
   {
      c = skipSpace( c, last );
      if( c == last || !extractFloat( c, last, out[i] ) )
         return;
   }
}

// A face index field: the decimal integer at its start, 0 when it does not
// begin with one (or when the number does not fit); -1 when the field is
// empty. Read by hand: a face line holds up to nine of them, and the library's
// general conversion costs several times more per number.
int32_t readIndexField( const char* s, const char* end )
{
   if( s == end )
      return -1;
   const bool negative = *s == '-';
   if( negative )
      ++s;
   if( s == end || !isAsciiDigit( *s ) )
      return 0;
   constexpr int64_t limit = int64_t( std::numeric_limits< int32_t >::max() ) + 1;
   int64_t v = 0;
   for( ; s < end && isAsciiDigit( *s ); ++s )
   {
      v = 10 * v + ( *s - '0' );
      if( v > limit )
         return 0;
   }
   if( negative )
      v = -v;
   return v > std::numeric_limits< int32_t >::max() ? 0 : static_cast< int32_t >( v );
}

// A reference "v", "v/t", "v//n" or "v/t/n"; fields after the third are ignored.
void readReference( std::string_view tok, int32_t out[3] )
{
   out[0] = out[1] = out[2] = -1;
   const char* p = tok.data();
   const char* const end = p + tok.size();
   for( int field = 0; field < 3; ++field )
   {
      const char* stop = p;
      while( stop < end && *stop != '/' )
         ++stop;
      out[field] = readIndexField( p, stop );
      if( stop == end )
         return;
      p = stop + 1;
   }
}

// Calls f(line begin, line end) for every line; the last line needs no line feed.
template< typename F >
void forEachLine( std::string_view text, F&& f )
{
   const char* p = text.data();
   const char* const end = p + text.size();
   while( p < end )
   {
      const char* nl = static_cast< const char* >( std::memchr( p, '\n', static_cast< size_t >( end - p ) ) );
      const char* lineEnd = nl ? nl : end;
      f( p, lineEnd );
      p = nl ? nl + 1 : end;
   }
}

// Calls f(keyword, rest-of-line begin, line end, whole line) for every line
// that does not begin with white space; the last line needs no line feed.
template< typename F >
void forEachStatement( std::string_view text, F&& f )
{
   forEachLine( text, [&f]( const char* p, const char* lineEnd ) {
      if( p < lineEnd && !isAsciiSpace( *p ) )
      {
         const char* kwEnd = skipToken( p, lineEnd );
         f( std::string_view( p, static_cast< size_t >( kwEnd - p ) ), kwEnd, lineEnd,
            std::string_view( p, static_cast< size_t >( lineEnd - p ) ) );
      }
   } );
}

// Calls f(line begin, line end) for every line of a file, read in pieces;
// false when the file cannot be opened or read.
template< typename F >
bool forEachLineInFile( const std::string& path, F&& f )
{
   std::FILE* fp = std::fopen( path.c_str(), "rb" );
   if( !fp )
      return false;
   std::vector< char > buf( size_t( 1 ) << 20 );
   size_t have = 0;
   for( ;; )
   {
      const size_t n = std::fread( buf.data() + have, 1, buf.size() - have, fp );
      const char* p = buf.data();
      const char* const end = p + have + n;
      const char* scanFrom = p + have;
      while( const char* nl =
                static_cast< const char* >( std::memchr( scanFrom, '\n', static_cast< size_t >( end - scanFrom ) ) ) )
      {
         f( p, nl );
         p = scanFrom = nl + 1;
      }
      have = static_cast< size_t >( end - p );
      if( n == 0 )
      {
         if( have )
            f( p, end );
         break;
      }
      std::memmove( buf.data(), p, have );
      if( have == buf.size() ) // a line longer than the buffer
         buf.resize( 2 * buf.size() );
   }
   const bool ok = !std::ferror( fp );
   std::fclose( fp );
   return ok;
}

} // namespace

ModelParserOBJData::ModelParserOBJData( std::string sourceName, std::string directory, const Vector& scale,
                                        FileReader readFile )
   : sourceName( std::move( sourceName ) ), directory( std::move( directory ) ), scale( scale ),
     readFile( std::move( readFile ) )
{
   if( !this->readFile )
      this->readFile = &ModelParserOBJData::readWholeFile;
   // A right-handed rotation by the float pi/2 about (1, 0, 0): the file's +Y
   // becomes +Z and +Z becomes -Y.
   const float a = 1.5707964f;
   const float c = std::cos( a ), s = std::sin( a );
   const float columns[9] = { c + ( 1.0f - c ), 0, 0, 0, c, s, 0, -s, c };
   std::copy( columns, columns + 9, rot );
}

bool ModelParserOBJData::readWholeFile( const std::string& path, std::string& contents )
{
   std::error_code ec;
   if( std::filesystem::is_directory( path, ec ) )
      return false;
   std::FILE* f = std::fopen( path.c_str(), "rb" );
   if( !f )
      return false;
   const auto size = std::filesystem::file_size( path, ec );
   contents.clear();
   contents.resize( ec ? 0 : static_cast< size_t >( size ) );
   size_t got = contents.empty() ? 0 : std::fread( contents.data(), 1, contents.size(), f );
   contents.resize( got );
   // A file without a known size, or one that grew, is read to its end.
   char chunk[1 << 16];
   while( got == contents.size() )
   {
      const size_t n = std::fread( chunk, 1, sizeof chunk, f );
      if( n == 0 )
         break;
      contents.append( chunk, n );
      got = contents.size();
   }
   const bool ok = !std::ferror( f );
   std::fclose( f );
   return ok;
}

std::string ModelParserOBJData::directoryOf( const std::string& fileName )
{
   size_t pos = fileName.rfind( '/' );
   if( pos == std::string::npos )
      pos = fileName.rfind( '\\' );
   if( pos == std::string::npos )
      return std::string();
   return fileName.substr( 0, pos + 1 );
}

void ModelParserOBJData::parse( std::string_view objText )
{
   // A first pass counts the statements so that the large lists are
   // allocated once: growing them costs more than the count.
   Counts counts;
   forEachLine( objText, [&counts]( const char* p, const char* end ) { countLine( counts, p, end ); } );
   reserve( counts );
   forEachLine( objText, [this]( const char* p, const char* end ) { readStatement( p, end ); } );
   buildMeshes();
   report();
}

bool ModelParserOBJData::parseFile( const std::string& path )
{
   std::error_code ec;
   if( std::filesystem::is_directory( path, ec ) )
      return false;
   Counts counts;
   if( !forEachLineInFile( path, [&counts]( const char* p, const char* end ) { countLine( counts, p, end ); } ) )
      return false;
   reserve( counts );
   if( !forEachLineInFile( path, [this]( const char* p, const char* end ) { readStatement( p, end ); } ) )
      return false;
   buildMeshes();
   report();
   return true;
}

void ModelParserOBJData::countLine( Counts& c, const char* p, const char* end )
{
   if( end - p >= 2 && isAsciiSpace( p[1] ) )
   {
      c.v += p[0] == 'v';
      c.f += p[0] == 'f';
   }
   else if( end - p >= 3 && p[0] == 'v' && p[1] == 't' && isAsciiSpace( p[2] ) )
      ++c.vt;
}

void ModelParserOBJData::reserve( const Counts& c )
{
   positions.reserve( 3 * c.v );
   texCoords.reserve( 2 * c.vt );
   faces.reserve( c.f );
   refs.reserve( 3 * c.f );
}

void ModelParserOBJData::readStatement( const char* line, const char* end )
{
   if( line == end || isAsciiSpace( *line ) )
      return;
   const char* p = skipToken( line, end );
   const std::string_view kw( line, static_cast< size_t >( p - line ) );
   switch( kw.size() )
   {
   case 1:
      if( kw[0] == 'v' )
      {
         float in[3];
         readFields( p, end, in, 3 );
         for( int j = 0; j < 3; ++j )
            positions.push_back( in[0] * rot[j] + in[1] * rot[j + 3] + in[2] * rot[j + 6] );
      }
      else if( kw[0] == 'f' )
      {
         if( !currentMaterialKnown )
         {
            const auto [it, inserted] =
               materialIds.try_emplace( currentName, static_cast< uint32_t >( faceMaterialNames.size() ) );
            if( inserted )
               faceMaterialNames.push_back( currentName );
            currentMaterial = it->second;
            currentMaterialKnown = true;
         }
         Tokens tk( p, end );
         std::string_view tok;
         while( tk.next( tok ) )
         {
            int32_t r[3];
            readReference( tok, r );
            refs.push_back( Node{ r[0], r[1], r[2] } );
         }
         faces.push_back( Face{ static_cast< uint32_t >( refs.size() ), currentMaterial } );
      }
      break;
   case 2:
      if( kw == "vt" )
      {
         float uv[2];
         readFields( p, end, uv, 2 );
         texCoords.push_back( uv[0] );
         texCoords.push_back( uv[1] );
      }
      else if( kw == "vn" )
         ++numNormals;
      break;
   case 6:
   {
      Tokens tk( p, end );
      std::string_view name;
      if( kw == "usemtl" )
      {
         currentName = tk.next( name ) ? std::string( name ) : std::string();
         currentMaterialKnown = false;
      }
      else if( kw == "mtllib" && tk.next( name ) )
         readMaterialLibFile( directory + std::string( name ) );
      break;
   }
   default:
      break;
   }
}

void ModelParserOBJData::readMaterialLibFile( const std::string& path )
{
   std::string contents;
   if( !readFile( path, contents ) )
   {
      fmt::print( "No such material library as {:s}\n", path );
      return;
   }
   parseMaterialLib( contents, materials );
}

void ModelParserOBJData::parseMaterialLib( std::string_view mtlText, std::map< std::string, Material >& materials )
{
   std::string name;
   Material m;
   auto read3 = []( const char* p, const char* end, float& a, float& b, float& c ) {
      Tokens tk( p, end );
      std::string_view t[3];
      for( auto& x : t )
         if( !tk.next( x ) )
            x = std::string_view();
      a = NyraUtilities::toFloat( t[0] );
      b = NyraUtilities::toFloat( t[1] );
      c = NyraUtilities::toFloat( t[2] );
   };
   forEachStatement( mtlText, [&]( std::string_view kw, const char* p, const char* end, std::string_view line ) {
      if( kw == "newmtl" )
      {
         if( !name.empty() )
            materials.emplace( name, m );
         // The rest of the line after the keyword and one separator, kept
         // whole, less the carriage return of a CRLF line end.
         name = line.size() > 7 ? std::string( line.substr( 7 ) ) : std::string();
         if( !name.empty() && name.back() == '\r' )
            name.pop_back();
      }
      else if( kw == "Kd" )
         read3( p, end, m.Kdr, m.Kdg, m.Kdb );
      else if( kw == "Ka" )
         read3( p, end, m.Kar, m.Kag, m.Kab );
      else if( kw == "Ks" )
         read3( p, end, m.Ksr, m.Ksg, m.Ksb );
      else if( kw == "Tf" )
         read3( p, end, m.Tfr, m.Tfg, m.Tfb );
      else if( kw == "d" )
      {
         Tokens tk( p, end );
         std::string_view v;
         if( tk.next( v ) )
            m.Tfr = m.Tfg = m.Tfb = NyraUtilities::toFloat( v );
      }
      else if( kw == "map_Kd" )
      {
         Tokens tk( p, end );
         std::string_view file;
         if( tk.next( file ) )
            m.map_Kd = std::string( file );
      }
   } );
   if( !name.empty() )
      materials.emplace( name, m );
}

void ModelParserOBJData::buildMeshes()
{
   const size_t numV = positions.size() / 3;
   const size_t numT = texCoords.size() / 2;

   // Drop the faces that cannot be built (marked by an invalid material).
   constexpr uint32_t dropped = std::numeric_limits< uint32_t >::max();
   {
      uint32_t begin = 0;
      for( Face& f : faces )
      {
         bool ok = f.refEnd - begin >= 3;
         if( !ok )
            ++faults.facesTooShort;
         else
            for( uint32_t i = begin; i < f.refEnd; ++i )
               if( refs[i].vertex < 1 || static_cast< size_t >( refs[i].vertex ) > numV )
               {
                  ok = false;
                  ++faults.facesWithBadVertex;
                  break;
               }
         begin = f.refEnd;
         if( !ok )
            f.material = dropped;
      }
   }

   // The faces of each material in file order; the materials in name order.
   const uint32_t numMaterials = static_cast< uint32_t >( faceMaterialNames.size() );
   std::vector< uint32_t > order( numMaterials );
   for( uint32_t i = 0; i < numMaterials; ++i )
      order[i] = i;
   std::sort( order.begin(), order.end(),
              [this]( uint32_t a, uint32_t b ) { return faceMaterialNames[a] < faceMaterialNames[b]; } );
   std::vector< uint32_t > faceStart( numMaterials + 1, 0 );
   for( const Face& f : faces )
      if( f.material != dropped )
         ++faceStart[f.material + 1];
   for( uint32_t i = 0; i < numMaterials; ++i )
      faceStart[i + 1] += faceStart[i];
   std::vector< uint32_t > facesOf( faceStart[numMaterials] );
   {
      std::vector< uint32_t > fill( faceStart.begin(), faceStart.end() - 1 );
      for( uint32_t i = 0; i < faces.size(); ++i )
         if( faces[i].material != dropped )
            facesOf[fill[faces[i].material]++] = i;
   }
   auto refBegin = [this]( uint32_t face ) { return face == 0 ? 0u : faces[face - 1].refEnd; };

   // Centre of the box of every rotated position.
   float mn[3], mx[3];
   for( int j = 0; j < 3; ++j )
   {
      mn[j] = std::numeric_limits< float >::max();
      mx[j] = -std::numeric_limits< float >::max();
   }
   for( size_t i = 0; i < numV; ++i )
      for( int j = 0; j < 3; ++j )
      {
         const float c = positions[3 * i + j];
         mn[j] = c < mn[j] ? c : mn[j];
         mx[j] = c > mx[j] ? c : mx[j];
      }
   const Vector centre( ( mn[0] + mx[0] ) / 2, ( mn[1] + mx[1] ) / 2, ( mn[2] + mx[2] ) / 2 );

   // Texture coordinates normalised to the file's own range; a zero range gives 0.
   float umin = std::numeric_limits< float >::max(), umax = -umin, vmin = umin, vmax = -umin;
   for( size_t i = 0; i < numT; ++i )
   {
      const float u = texCoords[2 * i], v = texCoords[2 * i + 1];
      umin = u < umin ? u : umin;
      umax = u > umax ? u : umax;
      vmin = v < vmin ? v : vmin;
      vmax = v > vmax ? v : vmax;
   }
   const float urange = umax - umin, vrange = vmax - vmin;
   for( size_t i = 0; i < numT; ++i )
   {
      float& u = texCoords[2 * i];
      float& v = texCoords[2 * i + 1];
      u = urange != 0 ? ( u - umin ) / urange : 0.0f;
      v = vrange != 0 ? ( v - vmin ) / vrange : 0.0f;
   }

   // Vertex splitting, over the materials in name order, their faces in file
   // order. Keys 0..numV are the file's vertices; a reference whose (texture,
   // normal) pair differs from the one its vertex already holds gets a new
   // key of its own.
   std::vector< std::pair< int32_t, int32_t > > pairOf( numV + 1, { -1, -1 } );
   std::vector< uint32_t > newToOld( numV + 1, 0 );
   for( const uint32_t m : order )
      for( uint32_t fi = faceStart[m]; fi < faceStart[m + 1]; ++fi )
      {
         const uint32_t face = facesOf[fi];
         for( uint32_t i = refBegin( face ); i < faces[face].refEnd; ++i )
         {
            Node& r = refs[i];
            const auto e = pairOf[static_cast< size_t >( r.vertex )];
            if( e.first != -1 && ( e.first != r.tex || e.second != r.norm ) )
            {
               const auto key = static_cast< uint32_t >( pairOf.size() );
               pairOf.emplace_back( r.tex, r.norm );
               newToOld.push_back( static_cast< uint32_t >( r.vertex ) );
               r.vertex = static_cast< int32_t >( key );
            }
            else
            {
               pairOf[static_cast< size_t >( r.vertex )] = { r.tex, r.norm };
               newToOld[static_cast< size_t >( r.vertex )] = static_cast< uint32_t >( r.vertex );
            }
         }
      }

   // One mesh per material with faces; local numbering in reference order.
   std::vector< uint32_t > stamp( pairOf.size(), 0 );
   std::vector< uint32_t > local( pairOf.size(), 0 );
   uint32_t meshStamp = 0;
   for( const uint32_t m : order )
   {
      if( faceStart[m] == faceStart[m + 1] )
         continue;
      ++meshStamp;
      Mesh mesh;
      mesh.materialName = faceMaterialNames[m];
      if( const auto it = materials.find( mesh.materialName ); it != materials.end() )
         mesh.material = it->second;
      const bool textured = !mesh.material.map_Kd.empty();

      size_t numRefs = 0, numTris = 0;
      for( uint32_t fi = faceStart[m]; fi < faceStart[m + 1]; ++fi )
      {
         const uint32_t n = faces[facesOf[fi]].refEnd - refBegin( facesOf[fi] );
         numRefs += n;
         numTris += n - 2;
      }
      mesh.verts.reserve( numRefs / 2 );
      mesh.fileVertex.reserve( numRefs / 2 );
      if( textured )
         mesh.texCoords.reserve( numRefs / 2 );
      mesh.indicies.reserve( numTris * 3 );

      auto localOf = [&]( uint32_t key ) {
         if( stamp[key] != meshStamp )
         {
            stamp[key] = meshStamp;
            local[key] = static_cast< uint32_t >( mesh.verts.size() );
            const uint32_t old = newToOld[key];
            const float* p = &positions[3 * ( old - 1 )];
            mesh.verts.emplace_back( ( Vector( p[0], p[1], p[2] ) - centre ) * scale );
            mesh.fileVertex.push_back( old );
            if( textured )
            {
               const int32_t t = pairOf[key].first;
               if( t >= 1 && static_cast< size_t >( t ) <= numT )
                  mesh.texCoords.emplace_back( texCoords[2 * ( t - 1 )], texCoords[2 * ( t - 1 ) + 1], 0.0f, 0.0f );
               else
               {
                  mesh.texCoords.emplace_back( 0.0f, 0.0f, 0.0f, 0.0f );
                  ++faults.verticesWithoutTexCoord;
               }
            }
         }
         return local[key];
      };

      // Fans about the first reference, in the file's winding.
      for( uint32_t fi = faceStart[m]; fi < faceStart[m + 1]; ++fi )
      {
         const uint32_t face = facesOf[fi];
         const uint32_t begin = refBegin( face ), stop = faces[face].refEnd;
         const uint32_t l0 = localOf( static_cast< uint32_t >( refs[begin].vertex ) );
         uint32_t prev = localOf( static_cast< uint32_t >( refs[begin + 1].vertex ) );
         for( uint32_t j = begin + 2; j < stop; ++j )
         {
            const uint32_t cur = localOf( static_cast< uint32_t >( refs[j].vertex ) );
            mesh.indicies.push_back( prev );
            mesh.indicies.push_back( cur );
            mesh.indicies.push_back( l0 );
            prev = cur;
         }
      }
      meshes.push_back( std::move( mesh ) );
   }
   refs = {};
   faces = {};
}

void ModelParserOBJData::report() const
{
   if( faults.facesWithBadVertex )
      fmt::print( "WARNING: {:s}: OBJ file '{:s}': skipped {:d} face(s) whose vertex reference is missing, "
                  "not a number or outside 1..{:d}...\n",
                  NYRA_FILE_LINE_STR, sourceName, faults.facesWithBadVertex, getNumFileVertices() );
   if( faults.facesTooShort )
      fmt::print( "WARNING: {:s}: OBJ file '{:s}': skipped {:d} face(s) with fewer than three vertices...\n",
                  NYRA_FILE_LINE_STR, sourceName, faults.facesTooShort );
   if( faults.verticesWithoutTexCoord )
      fmt::print( "WARNING: {:s}: OBJ file '{:s}': {:d} vertex(es) of textured materials have no valid "
                  "texture coordinate (of {:d}); they use (0, 0)...\n",
                  NYRA_FILE_LINE_STR, sourceName, faults.verticesWithoutTexCoord, getNumFileTexCoords() );
}

} // namespace Nyra

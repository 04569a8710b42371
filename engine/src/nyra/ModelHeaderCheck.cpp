/*
 * Checks the declared element counts of OFF and PLY model files against the file's size.
 * findImpossibleModelHeaderCounts picks the kind by extension, reads up to HEADER_BYTES, and
 * passes that head with the full file size to checkOff or checkPly. Each parser reads its header,
 * builds a lower bound on the bytes the body needs using saturating arithmetic, and compares it
 * with the bytes after the header. It returns a message when the bound is larger and an empty
 * string otherwise. An unrecognised or unparsable header also yields an empty string, so such a
 * file passes unchecked.
 */
#include "ModelHeaderCheck.h"
#include "NyraUtil_string.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/core.h>

namespace Nyra
{

namespace
{

// Headers are looked for in the first bytes only.
constexpr size_t HEADER_BYTES = 64 * 1024;

uint64_t satAdd( uint64_t a, uint64_t b )
{
   uint64_t r;
   // Saturating at UINT64_MAX keeps a huge declared count huge; a wrapped sum could come out small
   // and pass the size test.
   return __builtin_add_overflow( a, b, &r ) ? UINT64_MAX : r;
}
uint64_t satMul( uint64_t a, uint64_t b )
{
   uint64_t r;
   return __builtin_mul_overflow( a, b, &r ) ? UINT64_MAX : r;
}


// A decimal count of any length (saturating), or nothing when the text is not one.
std::optional< uint64_t > parseCount( std::string_view s )
{
   if( s.empty() )
      return std::nullopt;
   uint64_t v = 0;
   for( char c : s )
   {
      if( c < '0' || c > '9' )
         return std::nullopt;
      // For "123", v goes 1, 12, 123; a thirty-digit count stops at UINT64_MAX instead of
      // wrapping.
      v = satAdd( satMul( v, 10 ), static_cast< uint64_t >( c - '0' ) );
   }
   return v;
}

// Tokens of an OFF header: white space separates, '#' comments to the line's end.
class OffTokens
{
public:
   explicit OffTokens( std::string_view text ) : text( text ) {}
   std::string_view next()
   {
      for( ;; )
      {
         // This loops because a comment can be followed by more white space and then another
         // comment.
         while( pos < text.size() && isAsciiSpace( text[pos] ) )
            ++pos;
         if( pos < text.size() && text[pos] == '#' )
         {
            while( pos < text.size() && text[pos] != '\n' )
               ++pos;
            continue;
         }
         break;
      }
      const size_t start = pos;
      // A token also ends at '#', so "3#x" yields "3".
      while( pos < text.size() && !isAsciiSpace( text[pos] ) && text[pos] != '#' )
         ++pos;
      return text.substr( start, pos - start );
   }
   // This is the position just past the last token read, which checkOff takes as the header's
   // length.
   size_t offset() const { return pos; }

private:
   std::string_view text;
   size_t pos = 0;
};

// [ST][C][N][4][n]OFF; whether the dimension follows.
bool isOffKeyword( std::string_view k, bool& hasDimension )
{
   // Each prefix is stripped at most once, in this order: "STCNOFF" becomes "OFF", but "CSTOFF"
   // leaves "STOFF" and fails.
   for( std::string_view prefix : { "ST", "C", "N", "4" } )
      if( k.substr( 0, prefix.size() ) == prefix )
         k.remove_prefix( prefix.size() );
   hasDimension = !k.empty() && k.front() == 'n';
   if( hasDimension )
      k.remove_prefix( 1 );
   return k == "OFF";
}

std::string checkOff( std::string_view head, uint64_t fileSize )
{
   OffTokens tokens( head );
   bool hasDimension = false;
   if( !isOffKeyword( tokens.next(), hasDimension ) )
      return {};
   // The dimension token is skipped without being checked.
   if( hasDimension )
      tokens.next();
   const auto vertices = parseCount( tokens.next() );
   const auto faces = parseCount( tokens.next() );
   if( !vertices || !faces )
      return {};
   // Each vertex and each face is at least one number and a separator.
   const uint64_t items = satAdd( *vertices, *faces );
   // Three vertices and one face make four numbers with three separators, so 7 bytes; zero items
   // need 0.
   const uint64_t needed = items == 0 ? 0 : satMul( items, 2 ) - 1;
   // The offset is at most head.size(), which is at most fileSize, so this never goes below zero.
   const uint64_t available = fileSize - tokens.offset();
   if( needed <= available )
      return {};
   return fmt::format( "OFF header declares {:d} vertices and {:d} faces; they need at least {:d} bytes, "
                       "the {:d} bytes after the header cannot hold them",
                       *vertices, *faces, needed, available );
}

// Bytes of one binary PLY scalar, or 0 for a type name that is not one.
uint64_t plyTypeSize( std::string_view t )
{
   if( t == "char" || t == "uchar" || t == "int8" || t == "uint8" )
      return 1;
   if( t == "short" || t == "ushort" || t == "int16" || t == "uint16" )
      return 2;
   if( t == "int" || t == "uint" || t == "float" || t == "int32" || t == "uint32" || t == "float32" )
      return 4;
   if( t == "double" || t == "float64" )
      return 8;
   return 0;
}

// This splits on ASCII white space and drops empty pieces: "  a  b " gives {"a", "b"}.
std::vector< std::string_view > words( std::string_view line )
{
   std::vector< std::string_view > w;
   size_t i = 0;
   while( i < line.size() )
   {
      while( i < line.size() && isAsciiSpace( line[i] ) )
         ++i;
      const size_t start = i;
      while( i < line.size() && !isAsciiSpace( line[i] ) )
         ++i;
      if( i > start )
         w.push_back( line.substr( start, i - start ) );
   }
   return w;
}

// Whether a line of the text starts with the word "end_header".
bool hasEndHeaderLine( std::string_view text )
{
   for( size_t pos = 0; pos < text.size(); )
   {
      // A last line with no '\n' is checked too, because npos is clamped to the text's end.
      const size_t eol = std::min( text.find( '\n', pos ), text.size() );
      const auto w = words( text.substr( pos, eol - pos ) );
      if( !w.empty() && w[0] == "end_header" )
         return true;
      pos = eol + 1;
   }
   return false;
}

std::string checkPly( std::string_view head, uint64_t fileSize )
{
   if( head.substr( 0, 3 ) != "ply" )
      return {};
   // assimp's header reader never ends on a header that does not end.
   if( head.size() == fileSize && !hasEndHeaderLine( head ) )
      return "PLY header has no end_header line";
   struct Element
   {
      std::string_view name;
      uint64_t count;
      uint64_t minBytes; ///< the least one element can take
   };
   std::vector< Element > elements;
   std::optional< bool > ascii;
   size_t pos = 0;
   bool first = true;
   for( ;; )
   {
      const size_t eol = head.find( '\n', pos );
      // The header runs past the bytes read, so the file goes unchecked.
      if( eol == std::string_view::npos )
         return {}; // no end of header in the bytes read
      const auto w = words( head.substr( pos, eol - pos ) );
      pos = eol + 1;
      if( first )
      {
         // The first line must be "ply" alone; "ply 1.0" leaves the file unchecked.
         if( w.size() != 1 || w[0] != "ply" )
            return {};
         first = false;
         continue;
      }
      if( w.empty() || w[0] == "comment" || w[0] == "obj_info" )
         continue;
      if( w[0] == "end_header" )
         break;
      // ascii stays unset until a format line arrives, and an unknown encoding stops the check.
      if( w[0] == "format" && w.size() >= 2 )
      {
         if( w[1] == "ascii" )
            ascii = true;
         else if( w[1] == "binary_little_endian" || w[1] == "binary_big_endian" )
            ascii = false;
         else
            return {};
      }
      else if( w[0] == "element" && w.size() >= 3 )
      {
         const auto count = parseCount( w[2] );
         if( !count )
            return {};
         // minBytes starts at 0 and grows with each property line that follows.
         elements.push_back( Element{ w[1], *count, 0 } );
      }
      else if( w[0] == "property" && !elements.empty() && ascii )
      {
         // A list takes its count (which may be 0); a scalar its value.
         const bool list = w.size() >= 2 && w[1] == "list";
         // "property list uchar int vertex_indices" takes the size of uchar, 1; "property float x"
         // takes 4; a missing or unknown type gives 0 and stops the check.
         const uint64_t size = w.size() >= 2 ? plyTypeSize( list ? ( w.size() >= 3 ? w[2] : "" ) : w[1] ) : 0;
         if( size == 0 )
            return {};
         // In binary a list counts only its count field, since the list may be empty.
         elements.back().minBytes += *ascii ? 2 : size;
      }
      else
         return {};
   }
   // A header without a format line leaves the file unchecked.
   if( !ascii )
      return {};
   uint64_t needed = 0;
   std::string declared;
   for( const Element& e : elements )
   {
      // 1000 binary vertices of three floats need 12000 bytes; in ASCII they need 6 each, 6000,
      // and one fewer after the decrement below.
      needed = satAdd( needed, satMul( e.count, e.minBytes ) );
      // This builds text such as "8 vertex, 12 face".
      declared += fmt::format( "{:s}{:d} {:s}", declared.empty() ? "" : ", ", e.count, e.name );
   }
   if( *ascii && needed > 0 )
      --needed; // the last value needs no separator
   // pos is just past the end_header line within head.
   const uint64_t available = fileSize - pos;
   if( needed <= available )
      return {};
   return fmt::format( "PLY header declares {:s}; they need at least {:d} bytes, the {:d} bytes after the header "
                       "cannot hold them",
                       declared, needed, available );
}


} // namespace

std::string findImpossibleModelHeaderCounts( const std::string& path )
{
   // Lower-casing lets "MODEL.PLY" match as well.
   const std::string lower = toLowerAscii( path );
   const bool off = endsWith( lower, ".off" ), ply = endsWith( lower, ".ply" );
   if( !off && !ply )
      return {};
   std::error_code ec;
   // The error-code overloads make a missing path or a directory yield an empty result instead of
   // throwing.
   if( !std::filesystem::is_regular_file( path, ec ) )
      return {};
   const uint64_t size = std::filesystem::file_size( path, ec );
   if( ec )
      return {};
   std::ifstream in( path, std::ios::binary );
   std::string head( static_cast< size_t >( std::min< uint64_t >( size, HEADER_BYTES ) ), '\0' );
   in.read( head.data(), static_cast< std::streamsize >( head.size() ) );
   // Trimming to gcount keeps only the bytes that arrived; with an empty head, both checks return
   // an empty string.
   head.resize( static_cast< size_t >( in.gcount() ) );
   // The full size is passed, so the bytes beyond HEADER_BYTES count toward the available space.
   return off ? checkOff( head, size ) : checkPly( head, size );
}

} // namespace Nyra

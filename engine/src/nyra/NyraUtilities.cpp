#include "NyraUtilities.h"

#include <filesystem>
#include <fstream>
#include <sstream>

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

} // namespace Nyra

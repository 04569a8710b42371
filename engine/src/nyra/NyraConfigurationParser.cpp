/*
 * Parses key=value files into a sorted map and writes maps back. parseFile pulls lines through
 * parseLine until the stream stops being good, and a later value for a key replaces an earlier
 * one. toString renders one line per key, and toFile passes that text to
 * NyraUtilities::writeASCIITxtFile. NyraConfigurationWithFileName pairs a map with its file name
 * so it can be written back to the same file.
 */
#include "NyraConfigurationParser.h"

#include <algorithm>
#include <iostream>

#include "NyraUtilities.h"

namespace Nyra
{

NyraConfigurationParser::opt_map NyraConfigurationParser::parseFile( const std::string& filename )
{
   std::ifstream xin( filename );
   if( !xin.good() )
   {
      std::cout << filename << " not found! Not populating from file.\n";
      return std::nullopt;
   }
   map_type m;
   // When the last line has no newline, getline still returns it and sets only eofbit, so it is
   // parsed before the loop ends. A trailing newline instead leads to one more empty read, which
   // parseLine skips.
   while( xin.good() )
   {
      auto [key, value] = parseLine( xin );
      // Comments, lines without '=' and lines starting with '=' all give an empty key.
      // insert_or_assign lets the last line for a key win.
      if( !key.empty() )
         m.insert_or_assign( std::move( key ), std::move( value ) );
   }
   return m;
}

std::pair< std::string, std::string > NyraConfigurationParser::parseLine( std::ifstream& xin )
{
   std::string line;
   std::getline( xin, line );
   if( !line.empty() && line.front() == '#' )
      return {};
   const size_t eq = line.find( '=' );
   if( eq == std::string::npos )
      return {};
   std::string value = line.substr( eq + 1 );
   // Every '\r' in the value is removed, so CRLF files give the same values as LF files; the key
   // is left as it is.
   value.erase( std::remove( value.begin(), value.end(), '\r' ), value.end() );
   // Cutting at the first '=' leaves the key, and any later '=' stays in the value: "a=b=c" gives
   // key "a" and value "b=c".
   line.resize( eq );
   return { std::move( line ), std::move( value ) };
}

std::string NyraConfigurationParser::toString( const map_type& m )
{
   std::string out;
   for( const auto& [key, value] : m )
   {
      out += key;
      out += '=';
      out += value;
      out += '\n';
   }
   return out;
}

bool NyraConfigurationParser::toFile( const map_type& m, const std::string& fileName, bool overwriteExisting )
{
   return NyraUtilities::writeASCIITxtFile( fileName, toString( m ), overwriteExisting );
}

NyraConfigurationWithFileName::NyraConfigurationWithFileName( NyraConfigurationParser::map_type&& m,
                                                              std::string&& fileName )
   : map_( std::move( m ) ), filename( std::move( fileName ) )
{
}

std::optional< NyraConfigurationWithFileName > NyraConfigurationWithFileName::fromFile( std::string_view filename )
{
   std::string name( filename );
   auto parsed = NyraConfigurationParser::parseFile( name );
   if( !parsed )
      return std::nullopt;
   // The name is moved into the result only after parseFile, which takes it by reference, has
   // finished with it.
   return NyraConfigurationWithFileName( std::move( *parsed ), std::move( name ) );
}

NyraConfigurationWithFileName NyraConfigurationWithFileName::make_empty_map_at_file( std::string_view filename )
{
   NyraConfigurationWithFileName c( NyraConfigurationParser::map_type{}, std::string( filename ) );
   // The write's result is not checked, so the object is returned whether or not the file was
   // created.
   c.toFile( true );
   return c;
}

bool NyraConfigurationWithFileName::toFile( bool overwriteExisting )
{
   return NyraConfigurationParser::toFile( map_, filename, overwriteExisting );
}

} // namespace Nyra

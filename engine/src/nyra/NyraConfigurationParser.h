#pragma once
// Reader and writer of key=value settings files.
//
// Format: one setting per line; a line whose first character is '#' is a
// comment; other lines split at their first '=' into key and value, neither
// trimmed; carriage returns are removed from the value; lines without '=' or
// with an empty key are skipped; the last line for a key wins. Written files
// hold one "key=value\n" line per entry in byte order of the keys.
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Nyra
{

class NyraConfigurationParser
{
public:
   using map_type = std::map< std::string, std::string, std::less<> >;
   using opt_map = std::optional< map_type >;

   NyraConfigurationParser() = delete;

   // The settings of the file; an empty optional (after a "not found" line)
   // when it cannot be opened.
   static opt_map parseFile( const std::string& filename );
   // The file text of the map.
   static std::string toString( const map_type& m );
   // Writes the map, replacing the file's contents or appending to them;
   // false when the file cannot be opened for writing.
   static bool toFile( const map_type& m, const std::string& fileName, bool overwriteExisting );

private:
   // (key, value) of the next line; two empty texts for a comment or a line
   // without '='.
   static std::pair< std::string, std::string > parseLine( std::ifstream& xin );
};

// A parsed settings map together with the file it belongs to.
class NyraConfigurationWithFileName
{
public:
   static std::optional< NyraConfigurationWithFileName > fromFile( std::string_view filename );
   // An empty map for the file, written at once: the file then exists and is empty.
   static NyraConfigurationWithFileName make_empty_map_at_file( std::string_view filename );

   NyraConfigurationWithFileName( NyraConfigurationWithFileName&& ) = default;
   NyraConfigurationWithFileName& operator=( NyraConfigurationWithFileName&& ) = default;

   bool toFile( bool overwriteExisting );
   NyraConfigurationParser::map_type& m() { return map_; }
   const NyraConfigurationParser::map_type& m() const { return map_; }
   std::string_view getFilename() const { return filename; }

private:
   explicit NyraConfigurationWithFileName( NyraConfigurationParser::map_type&& m, std::string&& fileName );

   NyraConfigurationParser::map_type map_;
   std::string filename;
};

} // namespace Nyra

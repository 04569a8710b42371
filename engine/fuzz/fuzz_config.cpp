// The settings readers on arbitrary bytes. The input is a settings file, read
// by NyraConfigurationParser and merged into the settings table, and also an
// argument vector (the input split at NUL bytes) for the {key=value} reader.
// Checked on every input:
//  - the file gives the map of a plain reading of its lines, its written text
//    reads back to the same map, and the merge puts every entry in the table;
//  - each well-formed {key=value} argument sets its key (the last one wins);
//  - the typed getters read whatever the table then holds.
// The table is deleted after each input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ManagerEnvironmentConfiguration.h"
#include "NyraConfigurationParser.h"

using namespace Nyra;

namespace
{

[[noreturn]] void fail( const char* what )
{
   std::fprintf( stderr, "fuzz_config: %s\n", what );
   std::abort();
}

void check( bool ok, const char* what )
{
   if( !ok )
      fail( what );
}

// A folder of this process for the settings files.
std::filesystem::path workDir;

void removeWorkDir()
{
   std::error_code ec;
   std::filesystem::remove_all( workDir, ec );
}

bool writeFile( const std::filesystem::path& path, std::string_view bytes )
{
   std::ofstream out( path, std::ios::binary | std::ios::trunc );
   out.write( bytes.data(), static_cast< std::streamsize >( bytes.size() ) );
   return out.good();
}

// The settings of a file text, line by line: '#' first is a comment, the first
// '=' splits key and value, carriage returns leave the value, empty keys drop.
NyraConfigurationParser::map_type plainReading( std::string_view text )
{
   NyraConfigurationParser::map_type m;
   while( !text.empty() )
   {
      const size_t nl = text.find( '\n' );
      const std::string_view line = text.substr( 0, nl );
      text = nl == std::string_view::npos ? std::string_view() : text.substr( nl + 1 );
      if( !line.empty() && line[0] == '#' )
         continue;
      const size_t eq = line.find( '=' );
      if( eq == std::string_view::npos || eq == 0 )
         continue;
      std::string value;
      for( const char c : line.substr( eq + 1 ) )
         if( c != '\r' )
            value += c;
      m.insert_or_assign( std::string( line.substr( 0, eq ) ), std::move( value ) );
   }
   return m;
}

bool isSpace( char c ) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The settings the {key=value} arguments must leave, the last one winning.
std::map< std::string, std::string > expectedArguments( const std::vector< std::string >& args )
{
   std::map< std::string, std::string > m;
   for( const auto& a : args )
   {
      if( a.size() < 3 || a.front() != '{' || a.back() != '}' )
         continue;
      bool blank = false;
      for( const char c : a )
         blank = blank || isSpace( c );
      if( blank )
         continue;
      std::vector< std::string > pieces( 1 );
      for( const char c : a )
      {
         if( c == '{' || c == '=' || c == '}' )
         {
            if( !pieces.back().empty() )
               pieces.emplace_back();
         }
         else
            pieces.back() += c;
      }
      if( pieces.back().empty() )
         pieces.pop_back();
      if( pieces.size() == 2 )
         m[pieces[0]] = pieces[1];
   }
   return m;
}

} // namespace

extern "C" int LLVMFuzzerInitialize( int*, char*** )
{
   // The readers print what they find and merge by design; keep it out of the run's output.
   if( !std::freopen( "/dev/null", "w", stdout ) )
      std::fprintf( stderr, "fuzz_config: could not silence standard output\n" );
   // Files are written and read several times per input: in memory (/dev/shm)
   // unless TMPDIR names a folder.
   std::error_code ec;
   const bool shm = !std::getenv( "TMPDIR" ) && std::filesystem::is_directory( "/dev/shm", ec ) && access( "/dev/shm", W_OK ) == 0;
   const std::filesystem::path tmp = shm ? std::filesystem::path( "/dev/shm" ) : std::filesystem::temp_directory_path( ec );
   workDir = tmp / ( "nyra_fuzz_config_" + std::to_string( getpid() ) );
   std::filesystem::create_directories( workDir, ec );
   if( ec )
      fail( "cannot make the work folder" );
   std::atexit( removeWorkDir );
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput( const uint8_t* data, size_t size )
{
   const std::string_view bytes( reinterpret_cast< const char* >( data ), size );

   // The settings file.
   const std::string path = ( workDir / "nyra_fuzz_settings.conf" ).string();
   check( writeFile( path, bytes ), "cannot write the settings file" );
   const auto parsed = NyraConfigurationParser::parseFile( path );
   check( parsed.has_value(), "an existing file gave no map" );
   check( *parsed == plainReading( bytes ), "the reader differs from a plain reading of the lines" );

   const std::string written = ( workDir / "written.conf" ).string();
   std::filesystem::remove( written );
   auto config = NyraConfigurationWithFileName::fromFile( written );
   check( !config.has_value(), "a missing file gave a map" );
   config = NyraConfigurationWithFileName::make_empty_map_at_file( written );
   config->m() = *parsed;
   check( config->toFile( true ), "cannot write the settings back" );
   check( NyraConfigurationParser::parseFile( std::string( config->getFilename() ) ) == *parsed,
          "the written settings read back differently" );

   // The merge into the table, found through the additional search folder.
   ManagerEnvironmentConfiguration::populateFromFileUsingAdditionalSearchDirectories(
      "nyra_fuzz_settings.conf", { ( workDir / "absent" ).string() + "/", workDir.string() + "/" } );
   for( const auto& [key, value] : *parsed )
      check( ManagerEnvironmentConfiguration::getVariableValue( key ) == value, "a file setting is not in the table" );

   // The command line.
   std::vector< std::string > args( 1 );
   for( const char c : bytes )
   {
      if( c == '\0' )
         args.emplace_back();
      else
         args.back() += c;
   }
   ManagerEnvironmentConfiguration::populateFromCommandLineArguments( args );
   for( const auto& [key, value] : expectedArguments( args ) )
      check( ManagerEnvironmentConfiguration::getVariableValue( key ) == value, "an argument setting is not in the table" );

   // The typed getters on what the table now holds.
   (void)ManagerEnvironmentConfiguration::getWindowWidth();
   (void)ManagerEnvironmentConfiguration::getWindowHeight();
   (void)ManagerEnvironmentConfiguration::getMinMilliSecondPerFrame();
   (void)ManagerEnvironmentConfiguration::isFullscreen();
   (void)ManagerEnvironmentConfiguration::isGLDebugMessageCallbackEnabled();
   const int profiles = ManagerEnvironmentConfiguration::isGLRequestedContextProfileCompatibility() +
                        ManagerEnvironmentConfiguration::isGLRequestedContextProfileCore() +
                        ManagerEnvironmentConfiguration::isGLRequestedContextProfileES();
   check( profiles == 1, "not exactly one context profile" );
   (void)ManagerEnvironmentConfiguration::existsVariableValue( args.back() );
   (void)ManagerEnvironmentConfiguration::toString();

   ManagerEnvironmentConfiguration::deleteEnvironmentConfiguration();
   return 0;
}

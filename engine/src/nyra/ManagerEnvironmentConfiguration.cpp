/*
 * Keeps one heap-allocated map of text settings behind static functions. init() creates it lazily,
 * and it is filled in layers: the built-in defaults, then a file through NyraConfigurationParser,
 * then {key=value} arguments, each layer overwriting earlier keys. Typed getters parse the text on
 * every call. Integer getters fall back to the key's built-in default when the text is not a
 * number, and the GL version getters end the process when no version can be found. A generation
 * counter moves on every creation, write or deletion of the table.
 */
#include "ManagerEnvironmentConfiguration.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <utility>

#include <fmt/core.h>

#include "NyraConfigurationParser.h"
#include "NyraUtil_string.h"
#include "NyraUtilities.h"

namespace Nyra
{

std::map< std::string, std::string >* ManagerEnvironmentConfiguration::environmentConfiguration = nullptr;
// Only grows. Creation, every write and deletion increment it, so a reader that saved the value
// sees any change as a mismatch.
uint64_t ManagerEnvironmentConfiguration::generation = 1;

namespace
{

// The built-in settings, in the order init() installs them.
constexpr std::array< std::pair< std::string_view, std::string_view >, 23 > builtInDefaults{ {
   { "width", "1280" },
   { "height", "720" },
   { "fullscreen", "false" },
   { "createwindow", "1" },
   { "sharedmultimediapath", "../../../shared/mm/" },
   { "localmultimediapath", "../mm/" },
   { "randomnumberseedsource", "SDL_CLOCK" },
   { "showfps", "1" },
   { "minmillisecperframe", "16" },
   { "usestereo", "0" },
   { "defaultfont", "cour.ttf" },
   { "stereoseperation", ".05" },
   { "stereoplane", "-1" },
   { "stereomode", "full" },
   { "NetServerListenPort", "12683" },
   { "glContextVersion", "2.1" },
   { "glContextProfile", "compatibility" },
   { "glDebugMessageCallbackIsEnabled", "1" },
   { "glDebugMessageCallbackIsEnabled_HaltOnEachMessage", "0" },
   { "glDebug_DisablePrintOpenGLErrors", "0" },
   { "vsync", "1" },
   { "SDL_GL_MULTISAMPLESAMPLES", "8" },
   { "gnuplotBin", "" },
} };

// Linear search over the 23 entries; an unknown key gives an empty view.
std::string_view builtInDefault( std::string_view key )
{
   for( const auto& [k, v] : builtInDefaults )
      if( k == key )
         return v;
   return {};
}

// An integer setting; text that is not a number reads as the key's default.
int intSettingOrDefault( const std::string& key )
{
   const std::string& text = ManagerEnvironmentConfiguration::getVariableValue( key );
   if( const auto v = toInt( text ) )
      return *v;
   // Example: "width" holding "abc" prints a warning and reads as 1280. value_or(0) gives 0 when
   // the fallback does not parse either, as for a key without a built-in default.
   const std::string_view fallback = builtInDefault( key );
   fmt::print( "WARNING: {:s}: Setting '{:s}' holds '{:s}', which is not a number; using its default {:s}...\n",
               NYRA_FILE_LINE_STR, key, text, fallback );
   return toInt( fallback ).value_or( 0 );
}


// The first "<digits>.<digits>" in the text (leading white space belongs to
// the search, so it is found wherever it stands): (major, minor) digit runs.
std::optional< std::pair< std::string_view, std::string_view > > findVersionDigits( std::string_view s )
{
   // Scans left to right and skips non-digits one at a time. Trace "v10.x2.3": skip 'v', read
   // "10", and see ".x" with no digit after the dot. The scan resumes at '.', skips ".x", reads
   // "2", then ".3", and returns ("2", "3").
   size_t i = 0;
   while( i < s.size() )
   {
      if( !isAsciiDigit( s[i] ) )
      {
         ++i;
         continue;
      }
      const size_t majorBegin = i;
      while( i < s.size() && isAsciiDigit( s[i] ) )
         ++i;
      // i + 1 < size guards the look-ahead, so a trailing "4." is not a version.
      if( i + 1 < s.size() && s[i] == '.' && isAsciiDigit( s[i + 1] ) )
      {
         const size_t minorBegin = i + 1;
         size_t minorEnd = minorBegin;
         while( minorEnd < s.size() && isAsciiDigit( s[minorEnd] ) )
            ++minorEnd;
         return std::pair{ s.substr( majorBegin, i - majorBegin ), s.substr( minorBegin, minorEnd - minorBegin ) };
      }
   }
   return std::nullopt;
}

// (major, minor) of "glContextVersion"; ends the program when unreadable.
std::pair< int, int > requestedGLVersionOrDie( const std::string& text )
{
   // toInt may still refuse a digit run, and that also ends the program.
   if( const auto digits = findVersionDigits( text ) )
   {
      const auto major = toInt( digits->first );
      const auto minor = toInt( digits->second );
      if( major && minor )
         return { *major, *minor };
   }
   fmt::print( "ERROR: {:s}: Unkown glContextVersion? Crash here, look at callstack...\n", NYRA_FILE_LINE_STR );
   // Both the C++ and C streams are flushed because abort does not flush them; otherwise the ERROR
   // line could be lost.
   std::cout.flush();
   std::fflush( stdout );
   std::abort();
}

} // namespace

void ManagerEnvironmentConfiguration::init()
{
   // A second call keeps every value and the generation. After deleteEnvironmentConfiguration the
   // defaults are installed again.
   if( environmentConfiguration != nullptr )
      return;
   environmentConfiguration = new std::map< std::string, std::string >();
   ++generation;
   for( const auto& [key, value] : builtInDefaults )
      ( *environmentConfiguration )[std::string( key )] = std::string( value );
}

const std::string& ManagerEnvironmentConfiguration::getVariableValue( const std::string& key )
{
   // Returned for missing keys, so the function can always hand out a reference. A reference to a
   // stored value stays valid across writes to other keys, but not past
   // deleteEnvironmentConfiguration.
   static const std::string absent;
   init();
   const auto it = environmentConfiguration->find( key );
   return it == environmentConfiguration->end() ? absent : it->second;
}

// Tells a key set to empty text apart from an absent key, which getVariableValue cannot do.
std::optional< std::string_view > ManagerEnvironmentConfiguration::existsVariableValue( const std::string& key )
{
   init();
   const auto it = environmentConfiguration->find( key );
   if( it == environmentConfiguration->end() )
      return std::nullopt;
   return std::string_view( it->second );
}

void ManagerEnvironmentConfiguration::registerVariable( const std::string& key, const std::string& value )
{
   init();
   ( *environmentConfiguration )[key] = value;
   // Incremented even when the new value equals the old one.
   ++generation;
}

void ManagerEnvironmentConfiguration::setVariable( const std::string& key, const std::string& value )
{
   registerVariable( key, value );
}

std::string ManagerEnvironmentConfiguration::toString()
{
   init();
   std::string out;
   // std::map order, so the lines are sorted by key, not by insertion.
   for( const auto& [key, value] : *environmentConfiguration )
      out += "'" + key + "' = '" + value + "'\n";
   return out;
}

void ManagerEnvironmentConfiguration::deleteEnvironmentConfiguration()
{
   // Deleting a null pointer does nothing, so a second call only moves the generation.
   delete environmentConfiguration;
   environmentConfiguration = nullptr;
   ++generation;
}

void ManagerEnvironmentConfiguration::populateFromFile( const std::string& filename )
{
   init();
   const auto parsed = NyraConfigurationParser::parseFile( filename );
   // A file the parser cannot read leaves the table and the generation untouched.
   if( !parsed )
      return;
   for( const auto& [key, value] : *parsed )
      if( !key.empty() )
         ( *environmentConfiguration )[key] = value;
   ++generation;
}

void ManagerEnvironmentConfiguration::populateFromFileUsingAdditionalSearchDirectories(
   const std::string& filename, const std::vector< std::string >& additionalSearchDirectories )
{
   init();
   std::string found;
   // Opening the file is the only existence test; the stream closes at once.
   if( std::ifstream( filename ).is_open() )
   {
      found = filename;
      std::cout << "Found Config file \"" << filename << "\" without additional search directories...\n";
   }
   else
   {
      // The first directory holding the file wins. With { "../" } and "nyra.conf", the second try
      // is "../nyra.conf".
      for( const auto& dir : additionalSearchDirectories )
      {
         const std::string candidate = dir + filename;
         if( std::ifstream( candidate ).is_open() )
         {
            found = candidate;
            std::cout << "Found Config file \"" << candidate << "\" located in additional search directory \""
                      << dir << "\"...\n";
            break;
         }
      }
   }
   // When nothing was found, found is empty and that empty name is still passed on.
   populateFromFile( found );
}

void ManagerEnvironmentConfiguration::populateFromCommandLineArguments( const std::vector< std::string >& args )
{
   init();
   for( size_t i = 0; i < args.size(); ++i )
      std::cout << "args[" << i << "]=\"" << args[i] << "\"\n";

   // "^[{][\S]+[}]$": a brace, one or more non-white-space characters, a brace.
   const auto isBracedSetting = []( const std::string& a )
   {
      // Needs at least three characters: "{}" fails, "{x}" passes the shape test.
      if( a.size() < 3 || a.front() != '{' || a.back() != '}' )
         return false;
      for( const char c : a )
         if( c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' )
            return false;
      return true;
   };

   for( const auto& arg : args )
   {
      if( !isBracedSetting( arg ) )
         continue;
      const auto pieces = splitString( arg, "{=}" );
      // Only a split into exactly two pieces is stored, as key then value. Any other count prints
      // every piece and stores nothing.
      if( pieces.size() == 2 )
      {
         registerVariable( pieces[0], pieces[1] );
         std::cout << "Inserted " << pieces[0] << "=" << pieces[1] << "\n";
         continue;
      }
      for( size_t j = 0; j < pieces.size(); ++j )
         std::cout << "Failed to process command line argument [" << j << "]=" << pieces[j] << "\n"
                   << "Not inserted into ManagerEnvironmentConfiguration...\n";
   }
}

bool ManagerEnvironmentConfiguration::populateToFile( const std::string& filename )
{
   init();
   // Copied into the parser's own map type before writing.
   const NyraConfigurationParser::map_type m( environmentConfiguration->begin(), environmentConfiguration->end() );
   return NyraConfigurationParser::toFile( m, filename, true );
}

const char* ManagerEnvironmentConfiguration::getDefaultConfFileName() { return "../nyra.conf"; }

const std::string& ManagerEnvironmentConfiguration::getSMM() { return getVariableValue( "sharedmultimediapath" ); }
const std::string& ManagerEnvironmentConfiguration::getLMM() { return getVariableValue( "localmultimediapath" ); }
const std::string& ManagerEnvironmentConfiguration::getGNUPlotBin() { return getVariableValue( "gnuplotBin" ); }

int ManagerEnvironmentConfiguration::getWindowWidth() { return intSettingOrDefault( "width" ); }
int ManagerEnvironmentConfiguration::getWindowHeight() { return intSettingOrDefault( "height" ); }

unsigned int ManagerEnvironmentConfiguration::getMinMilliSecondPerFrame()
{
   // Non-numeric text reads as the default 16. Example: -16 gives 16, and INT_MIN gives
   // 2147483648, which fits an unsigned int.
   const int v = intSettingOrDefault( "minmillisecperframe" );
   // Negate in unsigned arithmetic so that INT_MIN has a defined magnitude.
   return v < 0 ? 0u - static_cast< unsigned int >( v ) : static_cast< unsigned int >( v );
}

bool ManagerEnvironmentConfiguration::isFullscreen() { return *Nyra::toBool( getVariableValue( "fullscreen" ) ); }

bool ManagerEnvironmentConfiguration::isGLDebugMessageCallbackEnabled()
{
   return *Nyra::toBool( getVariableValue( "glDebugMessageCallbackIsEnabled" ) );
}

unsigned int ManagerEnvironmentConfiguration::getGLRequestedMajorVersion()
{
   const std::string text = getVariableValue( "glContextVersion" );
   // Only an empty value skips the parse; text such as "abc" ends the program.
   if( text.empty() )
      return 2;
   return static_cast< unsigned int >( requestedGLVersionOrDie( text ).first );
}

unsigned int ManagerEnvironmentConfiguration::getGLRequestedMinorVersion()
{
   const std::string text = getVariableValue( "glContextVersion" );
   if( text.empty() )
      return 1;
   return static_cast< unsigned int >( requestedGLVersionOrDie( text ).second );
}

std::tuple< int, int > ManagerEnvironmentConfiguration::getGLRequestedVersion()
{
   // There is no empty-text check here: an empty value finds no digits and ends the program.
   const auto [major, minor] = requestedGLVersionOrDie( getVariableValue( "glContextVersion" ) );
   return { major, minor };
}

bool ManagerEnvironmentConfiguration::isGLRequestedContextProfileCompatibility()
{
   // Any text other than exactly "core" or "es", including "Core" or an empty value, counts as
   // compatibility.
   return !isGLRequestedContextProfileCore() && !isGLRequestedContextProfileES();
}

bool ManagerEnvironmentConfiguration::isGLRequestedContextProfileCore()
{
   return getVariableValue( "glContextProfile" ) == "core";
}

bool ManagerEnvironmentConfiguration::isGLRequestedContextProfileES()
{
   return getVariableValue( "glContextProfile" ) == "es";
}

} // namespace Nyra

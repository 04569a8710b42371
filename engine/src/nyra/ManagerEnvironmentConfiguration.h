#pragma once
// The process-wide settings table: text keys to text values, filled from the
// built-in defaults, a key=value file and {key=value} command-line arguments.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace Nyra
{

class ManagerEnvironmentConfiguration
{
public:
   ManagerEnvironmentConfiguration() = delete;

   // Creates the table with the 23 built-in defaults when it does not exist
   // (also after deleteEnvironmentConfiguration); otherwise does nothing.
   static void init();

   // Every function below first calls init() when the table does not exist.

   // The stored value, or a shared empty text when the key is absent.
   static const std::string& getVariableValue( const std::string& key );
   // The stored value, or an empty optional when the key is absent.
   static std::optional< std::string_view > existsVariableValue( const std::string& key );
   // Inserts the key or overwrites its value.
   static void registerVariable( const std::string& key, const std::string& value );
   static void setVariable( const std::string& key, const std::string& value );
   // Changes with every write to the table: a reader may keep a value it
   // parsed for as long as the generation stays the same.
   static uint64_t getGeneration() { return generation; }

   // One line "'key' = 'value'" per entry, in key order.
   static std::string toString();
   // Frees the table; the next init() or lazy call creates it afresh.
   static void deleteEnvironmentConfiguration();

   // Merges a key=value file into the table (see NyraConfigurationParser).
   static void populateFromFile( const std::string& filename );
   // Finds the file as named, else as directory + filename for each directory
   // in order (directories end in '/'), then merges it.
   static void populateFromFileUsingAdditionalSearchDirectories(
      const std::string& filename, const std::vector< std::string >& additionalSearchDirectories );
   // Echoes every argument and merges each {key=value} argument.
   static void populateFromCommandLineArguments( const std::vector< std::string >& args );
   // Writes the whole table as a key=value file (replacing the file);
   // false when the file cannot be written.
   static bool populateToFile( const std::string& filename );

   static const char* getDefaultConfFileName();
   static const std::string& getSMM();
   static const std::string& getLMM();
   static const std::string& getGNUPlotBin();

   // Integer settings; a value that is not a number prints a warning and
   // reads as the key's built-in default.
   static int getWindowWidth();
   static int getWindowHeight();
   static unsigned int getMinMilliSecondPerFrame(); ///< absolute value
   static bool isFullscreen();
   static bool isGLDebugMessageCallbackEnabled();

   // Version from "glContextVersion" (first "<digits>.<digits>" in the text).
   // An empty value reads as 2.1 in the two single getters. A value without
   // such a number prints an error and ends the program.
   static unsigned int getGLRequestedMajorVersion();
   static unsigned int getGLRequestedMinorVersion();
   static std::tuple< int, int > getGLRequestedVersion();

   // "core" and "es" exactly; every other text counts as compatibility.
   static bool isGLRequestedContextProfileCompatibility();
   static bool isGLRequestedContextProfileCore();
   static bool isGLRequestedContextProfileES();

protected:
   static std::map< std::string, std::string >* environmentConfiguration;
   static uint64_t generation;
};

} // namespace Nyra

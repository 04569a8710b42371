/*
 * Exercises ManagerEnvironmentConfiguration, a process-wide table of string keys and values
 * reached through static calls. The table is created with built-in defaults on first use, changed
 * by setVariable and registerVariable, and printed by toString in key order.
 * deleteEnvironmentConfiguration drops it, and it is rebuilt lazily afterwards. Typed getters
 * parse the stored strings by their own rules, falling back to a default with a warning or, for an
 * unreadable GL version, ending the program. Files found in the working directory or extra
 * directories and {key=value} arguments merge into the table, each later source overriding earlier
 * ones key by key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "ManagerEnvironmentConfiguration.h"
#include "NyraTestUtil.h"

using Nyra::ManagerEnvironmentConfiguration;
using MEC = ManagerEnvironmentConfiguration;

namespace
{

// This is the whole toString output for the defaults: one "'key' = 'value'" line per entry,
// ordered by byte value. Capitalised keys therefore come first, and
// glDebugMessageCallbackIsEnabled_HaltOnEachMessage precedes glDebug_DisablePrintOpenGLErrors
// because 'M' sorts before '_'.
const char* const defaultDump =
   "'NetServerListenPort' = '12683'\n"
   "'SDL_GL_MULTISAMPLESAMPLES' = '8'\n"
   "'createwindow' = '1'\n"
   "'defaultfont' = 'cour.ttf'\n"
   "'fullscreen' = 'false'\n"
   "'glContextProfile' = 'compatibility'\n"
   "'glContextVersion' = '2.1'\n"
   "'glDebugMessageCallbackIsEnabled' = '1'\n"
   "'glDebugMessageCallbackIsEnabled_HaltOnEachMessage' = '0'\n"
   "'glDebug_DisablePrintOpenGLErrors' = '0'\n"
   "'gnuplotBin' = ''\n"
   "'height' = '720'\n"
   "'localmultimediapath' = '../mm/'\n"
   "'minmillisecperframe' = '16'\n"
   "'randomnumberseedsource' = 'SDL_CLOCK'\n"
   "'sharedmultimediapath' = '../../../shared/mm/'\n"
   "'showfps' = '1'\n"
   "'stereomode' = 'full'\n"
   "'stereoplane' = '-1'\n"
   "'stereoseperation' = '.05'\n"
   "'usestereo' = '0'\n"
   "'vsync' = '1'\n"
   "'width' = '1280'\n";

void writeFile( const std::string& path, const std::string& text )
{
   std::ofstream( path, std::ios::binary ) << text;
}

// Runs fn and returns what it printed on standard output.
template< typename Fn >
std::string stdoutOf( Fn fn )
{
   testing::internal::CaptureStdout();
   fn();
   return testing::internal::GetCapturedStdout();
}

} // namespace

// ---------------------------------------------------------------- table

TEST( ManagerEnvironmentConfiguration, LazyCreationWithTheBuiltInDefaults )
{
   // Reading a value is enough to create the table with its defaults.
   EXPECT_EQ( MEC::getVariableValue( "width" ), "1280" ); // no explicit init
   EXPECT_EQ( MEC::toString(), defaultDump );
   EXPECT_EQ( MEC::getSMM(), "../../../shared/mm/" );
   EXPECT_EQ( MEC::getLMM(), "../mm/" );
   EXPECT_EQ( MEC::getGNUPlotBin(), "" );
   EXPECT_STREQ( MEC::getDefaultConfFileName(), "../nyra.conf" );
   EXPECT_EQ( MEC::getWindowWidth(), 1280 );
   EXPECT_EQ( MEC::getWindowHeight(), 720 );
   EXPECT_EQ( MEC::getMinMilliSecondPerFrame(), 16u );
   EXPECT_FALSE( MEC::isFullscreen() );
   EXPECT_TRUE( MEC::isGLDebugMessageCallbackEnabled() );
   EXPECT_EQ( MEC::getGLRequestedVersion(), std::make_tuple( 2, 1 ) );
   EXPECT_TRUE( MEC::isGLRequestedContextProfileCompatibility() );
}

TEST( ManagerEnvironmentConfiguration, SecondInitKeepsChangedValues )
{
   MEC::init();
   MEC::setVariable( "width", "640" );
   MEC::init();
   EXPECT_EQ( MEC::getVariableValue( "width" ), "640" );
}

TEST( ManagerEnvironmentConfiguration, AbsentKeysAreNotInserted )
{
   // Looking up an absent key returns an empty string without adding the key, as the unchanged
   // dump shows.
   EXPECT_EQ( MEC::getVariableValue( "noSuchKey" ), "" );
   EXPECT_FALSE( MEC::existsVariableValue( "noSuchKey" ).has_value() );
   EXPECT_EQ( MEC::toString(), defaultDump );

   // existsVariableValue tells an absent key (no value) from a present key whose value is empty,
   // like gnuplotBin.
   const auto empty = MEC::existsVariableValue( "gnuplotBin" );
   ASSERT_TRUE( empty.has_value() );
   EXPECT_TRUE( empty->empty() );
}

TEST( ManagerEnvironmentConfiguration, RegisterReplacesOrAddsInKeyOrder )
{
   MEC::registerVariable( "height", "1080" );
   MEC::registerVariable( "myKey", "x=y" );
   EXPECT_EQ( MEC::getVariableValue( "height" ), "1080" );
   EXPECT_EQ( MEC::existsVariableValue( "myKey" ), std::optional< std::string_view >( "x=y" ) );

   const std::string dump = MEC::toString();
   // Keys sort by byte value: "minmillisecperframe" comes before "myKey" because 'i' < 'y', and
   // "myKey" comes before "randomnumberseedsource" because 'm' < 'r'.
   const auto pos = dump.find( "'myKey' = 'x=y'\n" );
   ASSERT_NE( pos, std::string::npos );
   // between minmillisecperframe and randomnumberseedsource
   EXPECT_LT( dump.find( "'minmillisecperframe'" ), pos );
   EXPECT_GT( dump.find( "'randomnumberseedsource'" ), pos );
   EXPECT_NE( dump.find( "'height' = '1080'\n" ), std::string::npos );
}

TEST( ManagerEnvironmentConfiguration, DeletedTableIsCreatedAgainWithDefaults )
{
   MEC::registerVariable( "width", "1" );
   MEC::registerVariable( "extra", "1" );
   // Everything added or changed is dropped with the table, including keys outside the defaults
   // such as "extra".
   MEC::deleteEnvironmentConfiguration();
   MEC::deleteEnvironmentConfiguration(); // no table: nothing happens
   MEC::init();
   EXPECT_EQ( MEC::toString(), defaultDump );

   // After a delete, even a plain read rebuilds the table with the defaults.
   MEC::registerVariable( "width", "2" );
   MEC::deleteEnvironmentConfiguration();
   EXPECT_EQ( MEC::getVariableValue( "width" ), "1280" ); // lazily, without init
   EXPECT_EQ( MEC::toString(), defaultDump );
}

TEST( ManagerEnvironmentConfiguration, ProfileTests )
{
   struct Case { const char* value; bool compat, core, es; };
   // Only the exact lowercase spellings "core" and "es" select those profiles. Every other value,
   // including "", capitals and a leading space, counts as compatibility.
   const Case cases[] = {
      { "compatibility", true, false, false },
      { "core", false, true, false },
      { "es", false, false, true },
      { "ES", true, false, false },
      { "Core", true, false, false },
      { "", true, false, false },
      { "anything", true, false, false },
      { " core", true, false, false },
   };
   for( const auto& c : cases )
   {
      MEC::setVariable( "glContextProfile", c.value );
      EXPECT_EQ( MEC::isGLRequestedContextProfileCompatibility(), c.compat ) << '"' << c.value << '"';
      EXPECT_EQ( MEC::isGLRequestedContextProfileCore(), c.core ) << '"' << c.value << '"';
      EXPECT_EQ( MEC::isGLRequestedContextProfileES(), c.es ) << '"' << c.value << '"';
   }
}

TEST( ManagerEnvironmentConfiguration, BooleanGettersFollowTheBooleanRule )
{
   struct Case { const char* value; bool expected; };
   // False for "", "0", the default "false" and " FALSE". Every other value shown, even "no" or
   // "2x", is true.
   const Case cases[] = { { "", false }, { "0", false }, { " FALSE", false }, { "1", true },
                          { "true", true }, { "no", true }, { "2x", true } };
   for( const auto& c : cases )
   {
      MEC::setVariable( "fullscreen", c.value );
      MEC::setVariable( "glDebugMessageCallbackIsEnabled", c.value );
      EXPECT_EQ( MEC::isFullscreen(), c.expected ) << '"' << c.value << '"';
      EXPECT_EQ( MEC::isGLDebugMessageCallbackEnabled(), c.expected ) << '"' << c.value << '"';
   }
}

TEST( ManagerEnvironmentConfiguration, GLVersionReading )
{
   struct Case { const char* value; int major, minor; };
   // The first run of digits, '.', digits anywhere in the text is read. "4.60.1" gives 4 and 60,
   // "3.x 4.1" passes over "3." and gives 4 and 1, and "v12.05" gives 12 and 5.
   const Case cases[] = {
      { "2.1", 2, 1 },
      { "3.3", 3, 3 },
      { " 4.5 ", 4, 5 },
      { "version 3.3 core", 3, 3 },
      { "4.60.1", 4, 60 },
      { "3.x 4.1", 4, 1 },     // "3." is not followed by a digit
      { "v12.05", 12, 5 },
   };
   for( const auto& c : cases )
   {
      MEC::setVariable( "glContextVersion", c.value );
      EXPECT_EQ( MEC::getGLRequestedMajorVersion(), static_cast< unsigned >( c.major ) ) << c.value;
      EXPECT_EQ( MEC::getGLRequestedMinorVersion(), static_cast< unsigned >( c.minor ) ) << c.value;
      EXPECT_EQ( MEC::getGLRequestedVersion(), std::make_tuple( c.major, c.minor ) ) << c.value;
   }

   // The major and minor getters read an empty value as 2.1, though getGLRequestedVersion ends the
   // program on it, as the death test below shows.
   MEC::setVariable( "glContextVersion", "" );
   EXPECT_EQ( MEC::getGLRequestedMajorVersion(), 2u );
   EXPECT_EQ( MEC::getGLRequestedMinorVersion(), 1u );
}

TEST( ManagerEnvironmentConfigurationDeathTest, UnreadableGLVersionEndsTheProgram )
{
   // The threadsafe style runs each death check in a freshly started copy of the test binary
   // rather than a plain fork.
   GTEST_FLAG_SET( death_test_style, "threadsafe" );
   // Standard output is sent to standard error so that the message is seen.
   const auto dieWith = []( const char* value, int which )
   {
      ::dup2( STDERR_FILENO, STDOUT_FILENO );
      MEC::setVariable( "glContextVersion", value );
      if( which == 0 )
         MEC::getGLRequestedVersion();
      else if( which == 1 )
         MEC::getGLRequestedMajorVersion();
      else
         MEC::getGLRequestedMinorVersion();
   };
   // This is a regular expression: ".*" spans the text between "ERROR: " and the fixed message,
   // and '?' and '.' are escaped to match literally.
   const char* const message = "ERROR: .*: Unkown glContextVersion\\? Crash here, look at callstack\\.\\.\\.";
   EXPECT_DEATH( dieWith( "", 0 ), message );   // empty: no special case here
   EXPECT_DEATH( dieWith( "3", 0 ), message );
   EXPECT_DEATH( dieWith( "core", 1 ), message );
   EXPECT_DEATH( dieWith( "3.", 2 ), message );
   EXPECT_DEATH( dieWith( ".5", 1 ), message );
   // Eleven digits exceed int, so the major part cannot be read.
   EXPECT_DEATH( dieWith( "99999999999.1", 1 ), message ); // too long for int
}

TEST( ManagerEnvironmentConfiguration, IntegerGettersFallBackToTheirDefaultWithAWarning )
{
   struct Case { const char* value; int width; bool warns; };
   // A leading integer is read and trailing text ignored, so "1024px" gives 1024 and "-5" gives
   // -5. A leading space, no digits or an int overflow give the default 1280 with a warning that
   // quotes the key and the value.
   const Case cases[] = { { "800", 800, false },    { "-5", -5, false },  { "1024px", 1024, false },
                          { "wide", 1280, true },   { "", 1280, true },   { " 800", 1280, true },
                          { "99999999999", 1280, true } };
   for( const auto& c : cases )
   {
      MEC::setVariable( "width", c.value );
      int got = 0;
      const std::string out = stdoutOf( [&] { got = MEC::getWindowWidth(); } );
      EXPECT_EQ( got, c.width ) << '"' << c.value << '"';
      EXPECT_EQ( !out.empty(), c.warns ) << out;
      if( c.warns )
      {
         EXPECT_EQ( out.rfind( "WARNING: ", 0 ), 0u ) << out;
         EXPECT_NE( out.find( "'width'" ), std::string::npos ) << out;
         EXPECT_NE( out.find( std::string( "'" ) + c.value + "'" ), std::string::npos ) << out;
      }
   }

   // Height follows the same rule with its own default, 720.
   MEC::setVariable( "height", "tall" );
   int height = 0;
   const std::string out = stdoutOf( [&] { height = MEC::getWindowHeight(); } );
   EXPECT_EQ( height, 720 );
   EXPECT_NE( out.find( "'height'" ), std::string::npos );
   EXPECT_NE( out.find( "'tall'" ), std::string::npos );
}

TEST( ManagerEnvironmentConfiguration, MinMilliSecondPerFrameIsAbsolute )
{
   struct Case { const char* value; unsigned expected; };
   // The value is made non-negative: -20 gives 20, and -2147483648, the smallest int, gives
   // 2147483648, which fits in unsigned. "fast" falls back to 16.
   const Case cases[] = { { "16", 16u }, { "-20", 20u }, { "-16", 16u }, { "0", 0u },
                          { "-2147483648", 2147483648u }, { "fast", 16u } };
   for( const auto& c : cases )
   {
      MEC::setVariable( "minmillisecperframe", c.value );
      unsigned got = 0;
      stdoutOf( [&] { got = MEC::getMinMilliSecondPerFrame(); } );
      EXPECT_EQ( got, c.expected ) << c.value;
   }
}

// ---------------------------------------------------------------- file layer

namespace
{

// A search for "nyra.conf" from a fresh temporary directory: the working
// directory first, then the additional directories in their order.
struct FileSearchCase
{
   const char* name;
   std::vector< std::pair< std::string, std::string > > files; ///< path from the working directory, contents
   // These are tried in order after the working directory, with the file name appended directly,
   // so each ends in '/': "../" gives "../nyra.conf".
   std::vector< std::string > searchDirs;
   std::string printed;      ///< what the search prints
   std::string width;        ///< "width" after the search (set to "123" before it where presetWidth)
   std::string height = {};  ///< "height" after the search, where not empty
   bool presetWidth = false;
   std::string directName = {};    ///< where not empty, a file then read directly by its name
   std::string directPrinted = {}; ///< what reading it prints
};

class ConfigFileSearch : public ::testing::TestWithParam< FileSearchCase >
{
};

// In the first case the working-directory file wins, so height keeps its default 720 although the
// parent file sets it. In the second, "missing/" is passed over, "../" is found and "sub/" is
// never read. In the third, finding nothing leaves the preset width, and a direct read of an
// absent name prints only its not-found line.
const FileSearchCase fileSearchCases[] = {
   { .name = "FileInWorkingDirectoryWinsOverParent",
     .files = { { "nyra.conf", "width=800\n" }, { "../nyra.conf", "width=900\nheight=1\n" } },
     .searchDirs = { "../" },
     .printed = "Found Config file \"nyra.conf\" without additional search directories...\n",
     .width = "800",
     .height = "720" },
   { .name = "FileFoundInAdditionalDirectory",
     .files = { { "../nyra.conf", "width=900\n" }, { "sub/nyra.conf", "width=1000\n" } },
     .searchDirs = { "missing/", "../", "sub/" },
     .printed = "Found Config file \"../nyra.conf\" located in additional search directory \"../\"...\n",
     .width = "900" },
   { .name = "NoFileAnywhereLeavesTheTable",
     .files = {},
     .searchDirs = { "../" },
     .printed = " not found! Not populating from file.\n",
     .width = "123",
     .presetWidth = true,
     .directName = "absent.conf",
     .directPrinted = "absent.conf not found! Not populating from file.\n" },
};

void PrintTo( const FileSearchCase& c, std::ostream* os )
{
   *os << c.name;
}

} // namespace

// The case name also becomes each instance's test name, so it must be a unique identifier.
INSTANTIATE_TEST_SUITE_P( ManagerEnvironmentConfiguration, ConfigFileSearch, ::testing::ValuesIn( fileSearchCases ),
                          []( const auto& info ) { return std::string( info.param.name ); } );

TEST_P( ConfigFileSearch, ReadsTheFirstFileFound )
{
   const FileSearchCase& c = GetParam();
   NyraTest::ScopedTempDir tmp;
   for( const auto& [path, text] : c.files )
   {
      if( const auto dir = std::filesystem::path( path ).parent_path(); !dir.empty() )
         std::filesystem::create_directories( dir );
      writeFile( path, text );
   }
   // A preset value shows that a failed search leaves the table untouched.
   if( c.presetWidth )
      MEC::setVariable( "width", "123" );
   const std::string out =
      stdoutOf( [&] { MEC::populateFromFileUsingAdditionalSearchDirectories( "nyra.conf", c.searchDirs ); } );
   EXPECT_EQ( out, c.printed );
   EXPECT_EQ( MEC::getVariableValue( "width" ), c.width );
   if( !c.height.empty() )
      EXPECT_EQ( MEC::getVariableValue( "height" ), c.height );
   if( !c.directName.empty() )
   {
      const std::string direct = stdoutOf( [&] { MEC::populateFromFile( c.directName ); } );
      EXPECT_EQ( direct, c.directPrinted );
   }
}

// Merge order: app.conf, found in the working directory, sets width 800 and height 600. The
// arguments then set 1024 and 500, and the default "../nyra.conf", merged last, sets height 700.
// Keys that no source names keep their values.
TEST( ManagerEnvironmentConfiguration, LayersOverrideKeyByKey )
{
   NyraTest::ScopedTempDir tmp;
   writeFile( "app.conf", "width=800\nheight=600\nfromFile=1\n" );
   writeFile( "../nyra.conf", "height=700\n" );
   stdoutOf( [] {
      MEC::populateFromFileUsingAdditionalSearchDirectories( "app.conf", { "../" } );
      MEC::populateFromCommandLineArguments( { "prog", "{width=1024}", "{height=500}" } );
      MEC::populateFromFileUsingAdditionalSearchDirectories( MEC::getDefaultConfFileName(), {} );
   } );
   EXPECT_EQ( MEC::getVariableValue( "width" ), "1024" );  // argument over file
   EXPECT_EQ( MEC::getVariableValue( "height" ), "700" );  // later merge over argument
   EXPECT_EQ( MEC::getVariableValue( "fromFile" ), "1" );
   EXPECT_EQ( MEC::getVariableValue( "vsync" ), "1" );     // untouched default
}

TEST( ManagerEnvironmentConfiguration, PopulateToFileWritesTheTableBack )
{
   NyraTest::ScopedTempDir tmp;
   MEC::setVariable( "width", "640" );
   // populateToFile returns true on success. After the delete, reading the file restores 640 over
   // the freshly set 1, and a path inside a missing directory returns false.
   ASSERT_TRUE( MEC::populateToFile( "out.conf" ) );
   MEC::deleteEnvironmentConfiguration();
   MEC::setVariable( "width", "1" );
   stdoutOf( [] { MEC::populateFromFile( "out.conf" ); } );
   EXPECT_EQ( MEC::getVariableValue( "width" ), "640" );
   EXPECT_FALSE( MEC::populateToFile( "no/such/dir/out.conf" ) );
}

// ---------------------------------------------------------------- command line

TEST( ManagerEnvironmentConfiguration, CommandLineArgumentRules )
{
   struct Case
   {
      std::string arg;
      std::string printedAfterEcho; // what follows the "args[0]=..." echo line
      std::vector< std::pair< std::string, std::string > > inserted;
   };
   // Builds the expected message for piece j of a rejected argument. A rejected argument prints
   // one such message per piece.
   const auto fail = []( int j, const std::string& piece )
   {
      return "Failed to process command line argument [" + std::to_string( j ) + "]=" + piece +
             "\nNot inserted into ManagerEnvironmentConfiguration...\n";
   };
   // Observed rules: only an argument that begins with '{', ends with '}' and holds no whitespace
   // is read. It is split at '{', '}' and '=' with empty pieces dropped, and exactly two pieces
   // are inserted as key and value. So "{a}b}" gives a and b, "{a=b=c}" gives three pieces and
   // "{a=}" one, each reported, while "{=}" gives none and prints nothing.
   const Case cases[] = {
      { "{width=800}", "Inserted width=800\n", { { "width", "800" } } },
      { "{a==b}", "Inserted a=b\n", { { "a", "b" } } },
      { "{{a=b}}", "Inserted a=b\n", { { "a", "b" } } },
      { "{a}b}", "Inserted a=b\n", { { "a", "b" } } },
      { "{a=b=c}", fail( 0, "a" ) + fail( 1, "b" ) + fail( 2, "c" ), {} },
      { "{a=}", fail( 0, "a" ), {} },
      { "{=b}", fail( 0, "b" ), {} },
      { "{=}", "", {} },
      { "{}}", "", {} },
      { "{}", "", {} },
      { "{a =b}", "", {} },
      { "{a=b\t}", "", {} },
      { "x{a=b}", "", {} },
      { "{a=b}x", "", {} },
      { "a=b", "", {} },
      { "", "", {} },
   };
   for( const auto& c : cases )
   {
      MEC::deleteEnvironmentConfiguration();
      const std::string before = MEC::toString();
      const std::string out = stdoutOf( [&] { MEC::populateFromCommandLineArguments( { c.arg } ); } );
      EXPECT_EQ( out, "args[0]=\"" + c.arg + "\"\n" + c.printedAfterEcho ) << c.arg;
      if( c.inserted.empty() )
      {
         EXPECT_EQ( MEC::toString(), before ) << c.arg;
      }
      for( const auto& [k, v] : c.inserted )
         EXPECT_EQ( MEC::getVariableValue( k ), v ) << c.arg;
   }
}

TEST( ManagerEnvironmentConfiguration, CommandLineEchoesEveryArgumentAndLaterWins )
{
   const std::string out = stdoutOf( [] {
      MEC::populateFromCommandLineArguments( { "./prog", "plain", "{vsync=0}", "{vsync=2}" } );
   } );
   // All echo lines come before any insertion, and arguments are inserted in their order, so the
   // later vsync wins.
   EXPECT_EQ( out,
              "args[0]=\"./prog\"\n"
              "args[1]=\"plain\"\n"
              "args[2]=\"{vsync=0}\"\n"
              "args[3]=\"{vsync=2}\"\n"
              "Inserted vsync=0\n"
              "Inserted vsync=2\n" );
   EXPECT_EQ( MEC::getVariableValue( "vsync" ), "2" );
   // The program name at index 0 is echoed but, having no braces, is never inserted.
   EXPECT_FALSE( MEC::existsVariableValue( "./prog" ) );
}

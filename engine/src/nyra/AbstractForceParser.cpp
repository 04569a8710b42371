/*
 * Reads one section of a force file line by line, with the file stream held open across calls. The
 * constructor skips to the section's head line or ends the process. Each getNext call then turns
 * the next non-empty line into floats and clears goodInput when it reaches the section's tail.
 */
#include "AbstractForceParser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace Nyra
{

namespace
{

// Longest line read, in characters; a longer one is cut and fails the stream.
constexpr std::streamsize forceFileMaxLine = 4094;

const char* forceSectionHead( ABSTRACT_FORCE_TYPE type )
{
   switch( type )
   {
      case afBUOYANCY: return BUOYANCY_HEAD;
      case afTHRUSTER: return THRUSTER_HEAD;
      default: return nullptr;
   }
}

const char* forceSectionTail( ABSTRACT_FORCE_TYPE type )
{
   switch( type )
   {
      case afBUOYANCY: return BUOYANCY_TAIL;
      case afTHRUSTER: return THRUSTER_TAIL;
      default: return nullptr;
   }
}

// A null marker never matches, so a type without head or tail (such as afNUM_ABSTRACT_FORCE_TYPE)
// makes the constructor exit.
bool forceLineHas( const char* line, const char* marker ) { return marker != nullptr && std::strstr( line, marker ); }

// Waits for one character of standard input, then ends the process with -1.
[[noreturn]] void forceParserExit()
{
   // Flushed first so the message shows before the process waits for input.
   std::cout.flush();
   std::getchar();
   std::exit( -1 );
}

} // namespace

AbstractForceParser::AbstractForceParser( const std::string& abstractForceFileName, ABSTRACT_FORCE_TYPE type )
   : type( type ), fs( new std::ifstream( abstractForceFileName ) )
{
   if( !fs->is_open() )
   {
      std::cout << "FAILED TO OPEN FILE: " << abstractForceFileName << "\n";
      forceParserExit();
   }
   std::cout << "Successfully opened Abstract Force File " << abstractForceFileName << "\n";

   const char* head = forceSectionHead( type );
   // sizeof line is 4095, so getline stores at most 4094 characters plus the NUL; a longer line
   // sets failbit.
   char line[forceFileMaxLine + 1];
   // Stops at end of file or after a failed read; both end in the exit below.
   while( fs->good() )
   {
      fs->getline( line, sizeof line );
      if( forceLineHas( line, head ) )
      {
         goodInput = true;
         return;
      }
   }
   std::cout << "UNKNOWN ABSTRACT_FORCE_TYPE\n";
   std::cout << "Could not find ABSTRACT_FORCE_TYPE type in XML file!\n";
   forceParserExit();
}

AbstractForceParser::~AbstractForceParser()
{
   fs->close();
   delete fs;
}

void AbstractForceParser::getNext( std::vector< float >& ret )
{
   ret.clear();
   char line[forceFileMaxLine + 1];
   do
   {
      // Checked before each read, so a finished or failed stream leaves ret empty.
      if( !fs->good() )
         return;
      fs->getline( line, sizeof line );
   } while( line[0] == '\0' );

   if( forceLineHas( line, forceSectionTail( type ) ) )
   {
      goodInput = false;
      return;
   }

   // Text after '>' is parsed as well: "<0.5,1>2" gives {0.5, 1, 2}, while ",," gives empty pieces
   // that are skipped.
   char* const bracket = std::strchr( line, '<' );
   char* piece = bracket != nullptr ? bracket + 1 : line;
   for( char* end = piece;; ++end )
   {
      const char c = *end;
      if( c == ',' || c == '>' || c == '\0' )
      {
         *end = '\0';
         if( end != piece )
            ret.push_back( static_cast< float >( std::atof( piece ) ) );
         if( c == '\0' )
            break;
         piece = end + 1;
      }
   }
}

bool AbstractForceParser::isGoodInput() const { return goodInput; }

} // namespace Nyra

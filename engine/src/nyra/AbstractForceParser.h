#pragma once
// Reader of one section of a force file.
//
// File format (text lines of at most 4094 characters): a section starts at
// the first line that contains its head marker ("<Buoyancy>" or "<Thruster>")
// anywhere and ends at the first later line that contains its tail marker
// ("</Buoyancy>" or "</Thruster>"). Lines before the head are ignored; empty
// lines are skipped. A data line holds numbers separated by ',', usually
// written between '<' and '>', as in "<0.5,1,2>".
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace Nyra
{

// Which section a parser reads.
enum ABSTRACT_FORCE_TYPE : int32_t
{
   afBUOYANCY = 0,
   afTHRUSTER = 1,
   afNUM_ABSTRACT_FORCE_TYPE = 2
};

inline constexpr const char* BUOYANCY_HEAD = "<Buoyancy>";
inline constexpr const char* BUOYANCY_TAIL = "</Buoyancy>";
inline constexpr const char* THRUSTER_HEAD = "<Thruster>";
inline constexpr const char* THRUSTER_TAIL = "</Thruster>";

// Reads the data lines of one section, one list of numbers at a time:
//
//    AbstractForceParser p( "boat.force", afTHRUSTER );
//    std::vector< float > v;
//    for( p.getNext( v ); !v.empty(); p.getNext( v ) )
//       use( v );
//
// The constructor opens the file and moves past the section head. When the
// file cannot be opened or has no head of the type, it prints why, reads one
// character from standard input and ends the process with status -1.
class AbstractForceParser
{
public:
   AbstractForceParser( const std::string& abstractForceFileName, ABSTRACT_FORCE_TYPE type );
   virtual ~AbstractForceParser();
   AbstractForceParser( const AbstractForceParser& ) = delete;
   AbstractForceParser& operator=( const AbstractForceParser& ) = delete;

   // Clears ret and fills it with the numbers of the next non-empty line:
   // the text after the line's first '<' (or all of it without one), split
   // at every ',' and '>'; each non-empty piece converts with atof (0 when
   // it holds no number). ret stays empty at the section's tail (which
   // clears isGoodInput()) and once the file has ended or failed, for
   // instance after a line longer than 4094 characters, which is cut there.
   void getNext( std::vector< float >& ret );
   // True from the section head until its tail has been read; stays true at
   // the end of a file without a tail.
   bool isGoodInput() const;

protected:
   bool goodInput = false;
   ABSTRACT_FORCE_TYPE type;
   std::ifstream* fs = nullptr; ///< owned
};

} // namespace Nyra

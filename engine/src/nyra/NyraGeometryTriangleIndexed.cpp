/*
 * Copy assignment, the fatal index error, and text output for the index-based triangle.
 */
#include "NyraGeometryTriangleIndexed.h"
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace Nyra
{

// verts is a reference member and cannot be rebound, so a defaulted assignment would be deleted.
// Only the indices are copied.
NyraGeometryTriangleIndexed& NyraGeometryTriangleIndexed::operator=( const NyraGeometryTriangleIndexed& toCopy )
{
   if( this != &toCopy )
   {
      a = toCopy.a;
      b = toCopy.b;
      c = toCopy.c;
   }
   return *this;
}

// The location text, when given, is printed after the message; the mutable accessor passes none.
// The process then ends with status -1.
void NyraGeometryTriangleIndexed::badIndex( int indexOfVertex, const char* location )
{
   std::cout << "ERROR: NyraGeometryTriangleIndexed::operator()... User tried to retrieve the " << indexOfVertex
             << "th index\n"
             << "   NyraGeometryTriangleIndexed only has [0,2] indicies...\n"
             << "Press ENTER to exit...\n";
   if( location != nullptr )
      std::cout << location << "\n\n";
   std::cout << std::flush;
   std::exit( -1 );
}

std::string NyraGeometryTriangleIndexed::toString() const
{
   std::stringstream ss;
   ss << "Triangle Indices ( " << a << ", " << b << ", " << c << " )";
   return ss.str();
}

} // namespace Nyra

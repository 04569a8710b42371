/*
 * Prints a NyraGeometricTerm as its qualified enumerator name.
 */
#include "NyraGeometricTerm.h"
#include "NyraUtil_string.h"

namespace Nyra
{

std::ostream& operator<<( std::ostream& out, const NyraGeometricTerm& geo )
{
   static const char* const names[] = { "geoSUCCESS",   "geoPARALLEL", "geoPERPENDICULAR",
                                        "geoCOPLANAR",  "geoUNDEFINED", "geoERROR",
                                        "geoINSIDE",    "geoOUTSIDE",  "geoMAX_GEOMETRIC_TERMS" };
   const unsigned value = static_cast< unsigned char >( geo );
   // Values 0 to 8 index the nine names, geoMAX_GEOMETRIC_TERMS included. A larger value prints an
   // error with the number and the source location, followed by a line end.
   if( value <= geoMAX_GEOMETRIC_TERMS )
      out << "NyraGeometricTerm::" << names[value];
   else
      out << "NyraGeometricTerm::  ERROR type not found for " << value << ", " << NYRA_FILE_LINE_STR << "\n";
   return out;
}

} // namespace Nyra

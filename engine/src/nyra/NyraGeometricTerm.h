#pragma once
#include <ostream>

namespace Nyra
{

// One-byte result of the geometric queries.
enum NyraGeometricTerm : unsigned char
{
   geoSUCCESS = 0,
   geoPARALLEL,
   geoPERPENDICULAR,
   geoCOPLANAR,
   geoUNDEFINED,
   geoERROR,
   geoINSIDE,
   geoOUTSIDE,
   geoMAX_GEOMETRIC_TERMS
};

/// Writes "NyraGeometricTerm::geoSUCCESS" and so on, without a line end.
std::ostream& operator<<( std::ostream& out, const NyraGeometricTerm& geo );

} // namespace Nyra

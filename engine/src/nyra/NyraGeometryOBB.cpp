/*
 * Constructs and prints an oriented box. The constructor halves the full extents it is given, and
 * getCurrentTransformedVerts later scales the three stored axes by those halves.
 */
#include "NyraGeometryOBB.h"
#include <sstream>

namespace Nyra
{

// For example, full extents (4,2,6) are stored as half extents (2,1,3).
NyraGeometryOBB::NyraGeometryOBB( const Vector& centerPos, const Vector& LxLyLz, const Vector& xdir,
                                  const Vector& ydir, const Vector& zdir )
   : centerPos( centerPos ), lxlylz( LxLyLz / 2.0f ), orient{ xdir, ydir, zdir }
{
}

std::string NyraGeometryOBB::toString() const
{
   std::stringstream ss;
   ss << "NyraGeometryOBB:\n"
      << "   centerPos: " << centerPos.toString() << "\n"
      << "   extents  : " << lxlylz.toString() << "\n"
      << "   xdir     : " << orient[0].toString() << ", ydir: " << orient[1].toString()
      << ", zdir: " << orient[2].toString() << "\n";
   return ss.str();
}

} // namespace Nyra

/*
 * Formats a plane's normal and displacement on one line for debug output.
 */
#include "NyraGeometryPlane.h"
#include <sstream>

namespace Nyra
{

std::string NyraGeometryPlane::toString() const
{
   std::stringstream ss;
   ss << "Plane Normal: " << getNormal().toString() << " Plane Dist: " << d;
   return ss.str();
}

} // namespace Nyra

/*
 * Implements the cylinder's constructors, axis setter and text form; each of them normalises the
 * axis before storing it.
 */
#include "NyraGeometryCylinder.h"
#include <sstream>

namespace Nyra
{

NyraGeometryCylinder::NyraGeometryCylinder( const Vector& majorAxisDir, float radius )
   : majorAxis( majorAxisDir.normalizeMe() ), r( radius )
{
}

// Only this constructor marks the cylinder capped; the two-argument one keeps the default height
// of 10 and stays uncapped.
NyraGeometryCylinder::NyraGeometryCylinder( const Vector& majorAxisDir, float radius, float height )
   : majorAxis( majorAxisDir.normalizeMe() ), r( radius ), IsCapped( true ), h( height )
{
}

void NyraGeometryCylinder::setMajorAxis( const Vector& axis )
{
   majorAxis = axis.normalizeMe();
}

std::string NyraGeometryCylinder::toString() const
{
   std::stringstream ss;
   // The height is printed even when the cylinder is uncapped.
   ss << "Cylinder Major Axis: " << majorAxis.toString() << "   Cylinder Radius: " << r
      << "\n   isCapped: " << ( IsCapped ? 1 : 0 ) << "   Height (only used if isCapped is true): " << h
      << "...\n";
   return ss.str();
}

} // namespace Nyra

#pragma once
#include <string>
#include "Vector.h"

namespace Nyra
{

// A plane as the set of points p with (x, y, z) . p = d. The normal is kept as
// given (never normalised); a point with n . p > d lies outside, beyond the plane.
class NyraGeometryPlane
{
public:
   NyraGeometryPlane() = default; ///< the plane z = 0
   NyraGeometryPlane( float x, float y, float z, float d ) : x( x ), y( y ), z( z ), d( d ) {}
   virtual ~NyraGeometryPlane() = default;
   NyraGeometryPlane( const NyraGeometryPlane& ) = default;
   NyraGeometryPlane& operator=( const NyraGeometryPlane& ) = default;

   Vector getNormal() const { return Vector( x, y, z ); }
   void setNormal( const Vector& norm ) { x = norm.x; y = norm.y; z = norm.z; }
   float getDisplacement() const { return d; }
   void setDisplacement( float distance ) { d = distance; }

   /// "Plane Normal: (x, y, z) Plane Dist: d", no line end.
   std::string toString() const;

   float x = 0.0f;
   float y = 0.0f;
   float z = 1.0f;
   float d = 0.0f;
};

} // namespace Nyra

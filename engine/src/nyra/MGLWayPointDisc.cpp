#include "MGLWayPointDisc.h"

#include "IndexedGeometryCylinder.h"
#include "WOWayPointDisc.h"

#include <cmath>

namespace Nyra
{

MGLWayPointDisc::MGLWayPointDisc( WOWayPointAbstract* parent )
   : MGLWayPointShape( parent ), disc( dynamic_cast< const WOWayPointDisc* >( parent ) )
{
   const float r = disc != nullptr ? disc->getRealRadius() : 1.0f;
   // A cylinder of no length: the two end caps are the disc's two faces.
   geometry = IndexedGeometryCylinder::New( r, r, 0, RIM_SEGMENTS, 1, true, false );
   setBoundingBox( Vector( 2 * r, 2 * r, 2 * r ) );
}

std::optional< Mat4 > MGLWayPointDisc::shapeMatrix() const
{
   Vector z = disc != nullptr ? disc->getDiscNormal() : parent->getNormalDirection();
   const float length = z.magnitude();
   if( !( length > 1e-6f ) )
      return std::nullopt;
   z = z * ( 1.0f / length );
   // Any axis across the normal: the world axis least aligned with it.
   const Vector seed = std::fabs( z.x ) < 0.5f ? Vector( 1, 0, 0 ) : Vector( 0, 1, 0 );
   Vector x = seed - z * seed.dotProduct( z );
   x.normalize();
   const Vector y = z.crossProduct( x );
   Mat4 m;
   m.setX( x );
   m.setY( y );
   m.setZ( z );
   m.setPosition( getPosition() );
   return m;
}

} // namespace Nyra

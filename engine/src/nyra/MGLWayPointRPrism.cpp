/*
 * Builds the prism way point's box once from the parent's size and places it each frame by
 * translation alone.
 */
#include "MGLWayPointRPrism.h"

#include "IndexedGeometryRectangularPrism.h"
#include "WOWayPointRPrism.h"

namespace Nyra
{

MGLWayPointRPrism::MGLWayPointRPrism( WOWayPointAbstract* parent ) : MGLWayPointShape( parent )
{
   const auto* prism = dynamic_cast< const WOWayPointRPrism* >( parent );
   // A parent that is not a prism falls back to a unit box.
   const Vector size = prism != nullptr ? prism->getSize() : Vector( 1, 1, 1 );
   geometry = IndexedGeometryRectangularPrism::New( size, true, false );
   setBoundingBox( size );
}

std::optional< Mat4 > MGLWayPointRPrism::shapeMatrix() const
{
   return Mat4::translateIdentityMat( getPosition() );
}

} // namespace Nyra

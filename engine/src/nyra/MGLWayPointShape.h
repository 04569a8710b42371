#pragma once
// MGLWayPointShape, the base of way-point models drawn as one translucent solid.
#include <optional>

#include "Mat4.h"
#include "WOWayPoint.h"

namespace Nyra
{

class IndexedGeometry;

// A way-point model that draws one owned solid translucent, as the sphere
// does: skin 0 red for a regular zone, skin 1 green for an inverse one, and it
// writes no depth. A subclass makes the solid (about the origin) in its
// constructor and says where it stands each frame (shapeMatrix).
class MGLWayPointShape : public MGLWayPointAbstract
{
public:
   ~MGLWayPointShape() override;
   void renderMe( const Camera& cam ) override;
   /// The solid; null when it could not be made (nothing is drawn then).
   const IndexedGeometry* getGeometry() const { return geometry; }
   /// Where the solid stands this frame; none when there is nothing to draw.
   virtual std::optional< Mat4 > shapeMatrix() const = 0;

protected:
   explicit MGLWayPointShape( WOWayPointAbstract* parent );

   IndexedGeometry* geometry = nullptr; ///< owned
};

} // namespace Nyra

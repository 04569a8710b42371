#pragma once
// MGLWayPointRPrism, the drawn box of a prism way point.
#include "WOWayPoint.h"

namespace Nyra
{

// A box of the prism way point's size centred at its position, aligned with
// the world axes as its zone is. Colours as MGLWayPointShape. A parent that is
// not a prism gets a 1 x 1 x 1 box.
class MGLWayPointRPrism : public MGLWayPointShape
{
public:
   explicit MGLWayPointRPrism( WOWayPointAbstract* parent );
   /// The position, unturned.
   std::optional< Mat4 > shapeMatrix() const override;
};

} // namespace Nyra

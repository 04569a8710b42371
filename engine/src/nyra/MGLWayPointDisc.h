#pragma once
// MGLWayPointDisc, the drawn disc of a disc way point.
#include "WOWayPoint.h"

namespace Nyra
{

class WOWayPointDisc;

// A flat round solid of the disc way point's radius (both faces drawn),
// centred at its position and turned so that it lies in the disc's plane;
// nothing is drawn while the plane's normal is zero. Colours as
// MGLWayPointShape. A parent that is not a disc gets a disc of radius 1.
class MGLWayPointDisc : public MGLWayPointShape
{
public:
   explicit MGLWayPointDisc( WOWayPointAbstract* parent );
   /// The position, with the disc's Z axis along the plane's normal.
   std::optional< Mat4 > shapeMatrix() const override;

   /// Segments around the rim.
   static constexpr unsigned int RIM_SEGMENTS = 48;

protected:
   const WOWayPointDisc* disc = nullptr; ///< the parent as a disc, when it is one
};

} // namespace Nyra

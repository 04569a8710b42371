#pragma once
// WOWayPointRPrism, an axis-aligned box way point.
#include "WOWayPoint.h"

namespace Nyra
{

// A rectangular prism zone of full edge lengths `size`, centred at the way
// point's position and aligned with the world axes (it does not turn with the
// way point): an object is inside when its position lies strictly inside
// along x, y and z, so a point on a face is outside. It fires by the base
// trigger rule (camera, activators, regular, inverse, global) and disarms;
// its model is an MGLWayPointRPrism.
class WOWayPointRPrism : public WOWayPointAbstract
{
public:
   static WOWayPointRPrism* New( const WayPointParametersBase& params, Vector size );
   ~WOWayPointRPrism() override;

   /// Prints a reminder to override it.
   void onTrigger() override;
   /// Whether the activator lies strictly inside; a null activator prints
   /// "NULL activator!\n" and is outside.
   bool activate( WO* activator ) override;
   /// The full edge lengths along x, y and z.
   Vector getSize() const;

protected:
   WOWayPointRPrism( const WayPointParametersBase& params, Vector size );
   /// The prism model, drawn transparent.
   void onCreate() override;
   using WO::onCreate;

   Vector size;
};

} // namespace Nyra

#pragma once
// WOWayPointDiscStatic, a disc way point that its activators set off.
#include "WOWayPointDisc.h"

namespace Nyra
{

// A disc that fires every time one of its activators passes through it: each
// frame, for each activator in order whose step since the previous frame
// crosses the disc, it counts a firing and calls onTrigger; several
// activators may fire it in one frame. It never disarms itself and sets no
// first activator. The plane's normal is the one given to setNormal (not
// normalised); until then it is (0, 0, 0) and the disc never fires. While
// disarmed or held back by its prerequisites it does nothing, not even
// follow its activators.
//
//    auto* gate = WOWayPointDiscStatic::New( params, 2 ); // a radius of 2
//    gate->setPosition( Vector( 0, 0, 10 ) );
//    gate->setNormal( Vector( 0, 0, 1 ) );                // a horizontal disc
//    worldLst->push_back( gate );
class WOWayPointDiscStatic : public WOWayPointDisc
{
public:
   static WOWayPointDiscStatic* New( const WayPointParametersBase& params, float radius );
   ~WOWayPointDiscStatic() override;

   void onUpdateWO() override;
   /// Prints a reminder to override it.
   void onTrigger() override;

   void setNormal( Vector n ) { normal = n; }
   const Vector& getNormal() const { return normal; }
   /// The normal given to setNormal.
   Vector getDiscNormal() const override { return normal; }

protected:
   WOWayPointDiscStatic( const WayPointParametersBase& params, float radius );

   Vector normal{ 0, 0, 0 };
};

} // namespace Nyra

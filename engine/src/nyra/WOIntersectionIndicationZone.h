#pragma once
// WOIntersectionIndicationZone, the world object that shows where other
// world objects intersect.
#include <vector>

#include "MGLIntersectionIndicationZone.h"
#include "WO.h"

namespace Nyra
{

// Owns an MGLIntersectionIndicationZone: a length x width rectangle in the
// object's XY plane, centred at its position, on which the cells where every
// listed object's bounding box overlaps are marked. The listed objects are
// not owned. Insert it into the world list:
//
//    auto* zone = WOIntersectionIndicationZone::New( 100, 50, { radarA, radarB } );
//    zone->setPosition( Vector( 0, 0, 10 ) );   // the plane z = 10
//    worldLst->push_back( zone );
//    zone->increaseResolution();                // twice the cells per side
class WOIntersectionIndicationZone : public WO
{
public:
   static WOIntersectionIndicationZone* New( float length, float width, std::vector< WO* > objects );
   ~WOIntersectionIndicationZone() override = default;

   /// The model's increaseResolution( 1 ).
   void increaseResolution();
   MGLIntersectionIndicationZone* getZoneModel() const
   {
      return static_cast< MGLIntersectionIndicationZone* >( model );
   }

protected:
   void onCreate( float length, float width, std::vector< WO* > objects );
   using WO::onCreate;
   WOIntersectionIndicationZone() = default;
};

} // namespace Nyra

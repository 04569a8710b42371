#pragma once
// WOWayPointDisc, the base of the disc-shaped way points.
#include <cstddef>
#include <vector>

#include "Vector.h"
#include "WOWayPoint.h"

namespace Nyra
{

// A disc zone: a disc of the given radius in the plane through the way
// point's position, set off by an object whose step since the previous frame
// crosses or touches that plane at a point inside the disc (crossesDisc).
//
// It remembers one position per watched object in previousPositions,
// index-aligned with the activators (at least one entry; the current-actor
// kind uses entry 0 for the actor). An entry whose object changes (the first
// frame that sees it, an activator added to the list or replaced, a new
// actor) starts again at that object's current position, so a step is only
// ever measured on one object.
//
// Its own frame step is the base trigger rule with activate() as the
// crossing test of an activator's step under the way point's normal
// direction; WOWayPointDiscStatic and WOWayPointDiscCurrentActor replace it.
// Its model is an MGLWayPointDisc.
class WOWayPointDisc : public WOWayPointAbstract
{
public:
   ~WOWayPointDisc() override;

   /// The base trigger rule, then every activator's entry takes its current position.
   void onUpdateWO() override;
   /// Prints that the base does nothing; kinds and applications override it.
   void onTrigger() override;
   /// Whether the activator's step since the previous frame crosses the disc;
   /// false for an object that is not an activator; a null object prints
   /// "NULL activator!\n" and is false.
   bool activate( WO* activator ) override;

   /// The plane's normal (not normalised); the way point's normal direction here.
   virtual Vector getDiscNormal() const;

   /// Whether the step from `from` to `to` crosses or touches the plane
   /// through `centre` with normal `normal` at a point whose squared distance
   /// from `centre` is below `radiusSquared`. A step lying in the plane (or a
   /// zero normal) never does.
   static bool crossesDisc( const Vector& normal, const Vector& centre, float radiusSquared, const Vector& from,
                            const Vector& to );

   /// The square of the radius given.
   float getRadius() const { return radius; }
   /// The radius given (its size).
   float getRealRadius() const;
   const std::vector< Vector >& getPreviousPositions() const { return previousPositions; }

protected:
   /// Stores radius², one entry per activator (at least one).
   WOWayPointDisc( const WayPointParametersBase& params, float radius );
   /// The disc model, drawn transparent.
   void onCreate() override;
   using WO::onCreate;

   /// Entry `i` (made when missing) as the previous position of `wo`; when it
   /// belonged to another object it starts again at wo's position (a null
   /// `wo` leaves it as it is).
   Vector& entryFor( size_t i, WO* wo );
   /// One entry per activator (at least one), each belonging to its activator.
   void trackActivators();
   /// Every non-null activator's entry becomes its current position.
   void recordActivatorPositions();

   float radius; ///< squared
   std::vector< Vector > previousPositions;

private:
   std::vector< const WO* > entryOwners; ///< the object each entry was measured on; compared, never used
};

} // namespace Nyra

/*
 * Implements a disc-shaped trigger zone: activate() asks whether an activator's step since the
 * previous frame passed through a disc centred on the way point. The step's start comes from
 * previousPositions, a list of remembered positions kept index-aligned with the activators. Each
 * frame onUpdateWO aligns that list (trackActivators), runs the base trigger rule that calls
 * activate, then stores the current positions (recordActivatorPositions). entryFor is the shared
 * accessor that restarts an entry whenever its owner changes. The radius is kept squared so the
 * crossing test compares squared distances without a square root.
 */
#include "WOWayPointDisc.h"

#include "MGLWayPointDisc.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace Nyra
{

WOWayPointDisc::WOWayPointDisc( const WayPointParametersBase& params, float radius )
   : WOWayPointAbstract( params ), radius( radius * radius )
{
   // At least one entry is kept even with no activators, so entry 0 always exists for subclasses
   // that track a single object there.
   const size_t entries = std::max< size_t >( 1, activators.size() );
   previousPositions.assign( entries, Vector( 0, 0, 0 ) );
   entryOwners.assign( entries, nullptr );
}

WOWayPointDisc::~WOWayPointDisc() = default;

void WOWayPointDisc::onCreate()
{
   model = new MGLWayPointDisc( this );
   renderOrderType = roTRANSPARENT;
}

float WOWayPointDisc::getRealRadius() const
{
   return std::sqrt( radius );
}

Vector WOWayPointDisc::getDiscNormal() const
{
   return getNormalDirection();
}

// Worked case: normal (0,0,1), centre (0,0,10), radiusSquared 4, from (1,0,8) to (1,0,12) gives
// d=10, d1=8, d2=12 and t=0.5. The crossing is (1,0,10), at squared distance 1 below 4, so the
// result is true.
bool WOWayPointDisc::crossesDisc( const Vector& normal, const Vector& centre, float radiusSquared, const Vector& from,
                                  const Vector& to )
{
   const float d = normal.dotProduct( centre );
   const float d1 = normal.dotProduct( from );
   const float d2 = normal.dotProduct( to );
   // The product is zero when either end lies on the plane, so a step that only touches the plane
   // still goes on to the radius test.
   if( ( d1 - d ) * ( d2 - d ) > 0 )
      return false; // both ends on one side
   const Vector step = to - from;
   const float along = normal.dotProduct( step );
   if( along == 0 )
      return false; // resting in the plane: no crossing point
   // The ends are on opposite sides or on the plane, so t lies in [0, 1] and the crossing point is
   // on the step itself.
   const float t = ( d - d1 ) / along;
   const Vector crossing = from + step * t;
   return radiusSquared > ( centre - crossing ).magnitudeSquared();
}

Vector& WOWayPointDisc::entryFor( size_t i, WO* wo )
{
   if( i >= previousPositions.size() )
   {
      previousPositions.resize( i + 1, Vector( 0, 0, 0 ) );
      entryOwners.resize( i + 1, nullptr );
   }
   // A new owner starts at its current position, so its first step has zero length and cannot fire
   // (along is 0).
   if( wo != nullptr && entryOwners[i] != wo )
   {
      previousPositions[i] = wo->getPosition();
      entryOwners[i] = wo;
   }
   return previousPositions[i];
}

void WOWayPointDisc::trackActivators()
{
   const size_t entries = std::max< size_t >( 1, activators.size() );
   // Resizing also shrinks, so entries for activators removed from the list are dropped.
   previousPositions.resize( entries, Vector( 0, 0, 0 ) );
   entryOwners.resize( entries, nullptr );
   for( size_t i = 0; i < activators.size(); ++i )
      entryFor( i, activators[i] );
}

void WOWayPointDisc::recordActivatorPositions()
{
   // Both bounds are checked because activators may be longer than previousPositions after the
   // base rule ran. Any extra activator gets its entry on the next frame.
   for( size_t i = 0; i < activators.size() && i < previousPositions.size(); ++i )
      if( activators[i] != nullptr )
         previousPositions[i] = activators[i]->getPosition();
}

bool WOWayPointDisc::activate( WO* activator )
{
   if( activator == nullptr )
   {
      std::cout << "NULL activator!\n";
      return false;
   }
   // The activator's position in the list is its entry index; with duplicates, the first
   // occurrence is used.
   const auto it = std::find( activators.begin(), activators.end(), activator );
   if( it == activators.end() )
      return false;
   const Vector& from = entryFor( static_cast< size_t >( it - activators.begin() ), activator );
   return crossesDisc( getDiscNormal(), getPosition(), radius, from, activator->getPosition() );
}

void WOWayPointDisc::onUpdateWO()
{
   // The entries must match the activators before activate reads them, and the positions must be
   // recorded after it, or the next frame's step would be empty.
   trackActivators();
   WOWayPointAbstract::onUpdateWO();
   recordActivatorPositions();
}

void WOWayPointDisc::onTrigger()
{
   std::cout << "\n"
             << "This WOWayPointDisc is a base class. onTrigger()\n"
             << "does NOT do anything. Inherit from it\n"
             << "and overload virtual void onTrigger() to specify an action!"
             << "\n";
}

} // namespace Nyra

#pragma once
// WORay, a world object that is one line from a head point to a tail point.
#include "NyraGLTypes.h"
#include "WO.h"

namespace Nyra
{

class IndexedGeometryLines;

// A two-point line set (an MGLPrimitiveShape) whose vertex 0 is the head,
// yellow, and vertex 1 the tail, magenta; the points are in the object's
// own frame. The setters move or recolour the ends in place, which suits a
// ray that follows something every frame.
//
//    WORay* ray = WORay::New( Vector( 0, 0, 0 ), Vector( 0, 0, 10 ) );
//    worldLst->push_back( ray );
//    ray->setRayHeadAndTail( from, to );
//
// While the model has no line set (another model was set), the point setters
// only store the points and the colour setters change nothing.
class WORay : public WO
{
public:
   static WORay* New( const Vector& rayHead, const Vector& rayTail );
   ~WORay() override = default;

   void setRayHead( const Vector& rayHead );
   void setRayTail( const Vector& rayTail );
   /// Head first.
   void setRayHeadAndTail( const Vector& rayHead, const Vector& rayTail );
   void setColor_RayHead( const nyraColor4ub& head_color );
   void setColor_RayTail( const nyraColor4ub& tail_color );
   void setColor_Head_and_Tail( const nyraColor4ub& head_color, const nyraColor4ub& tail_color );
   Vector getRayHead() const { return rayHead; }
   Vector getRayTail() const { return rayTail; }
   void getRayHeadAndTail( Vector& head, Vector& tail ) const;

protected:
   /// The line set over the two points.
   void onCreate() override;
   using WO::onCreate;
   WORay( const Vector& rayHead, const Vector& rayTail );
   /// The model's line set, or null.
   IndexedGeometryLines* lines();

   Vector rayHead;
   Vector rayTail;
};

} // namespace Nyra

/*
 * Draws a single coloured line between a head and a tail point as a world object. New builds the
 * object and then its two-vertex shape from the stored points. Each setter first updates the
 * stored point and then, through lines(), the matching vertex or colour of that shape.
 */
#include "WORay.h"
#include "IndexedGeometryLines.h"
#include "MGLPrimitiveShape.h"

namespace Nyra
{

WORay* WORay::New( const Vector& rayHead, const Vector& rayTail )
{
   // onCreate runs only after construction, so the shape is built from points that are already
   // stored.
   WORay* wo = new WORay( rayHead, rayTail );
   wo->onCreate();
   return wo;
}

WORay::WORay( const Vector& rayHead, const Vector& rayTail ) : rayHead( rayHead ), rayTail( rayTail )
{
}

void WORay::onCreate()
{
   model = MGLPrimitiveShape::New( this, { rayHead, rayTail },
                                   { nyraColor4ub( 255, 255, 0, 255 ), nyraColor4ub( 255, 0, 255, 255 ) } );
}

IndexedGeometryLines* WORay::lines()
{
   // The cast yields null when the model was replaced by some other kind of model.
   auto* shape = dynamic_cast< MGLPrimitiveShape* >( getModel() );
   return shape ? shape->getLines() : nullptr;
}

void WORay::setRayHead( const Vector& head )
{
   rayHead = head;
   // The stored point changes even when there is no line set, so the getters still report it.
   if( IndexedGeometryLines* l = lines() )
      l->setVertAtIndex( rayHead, 0 );
}

void WORay::setRayTail( const Vector& tail )
{
   rayTail = tail;
   if( IndexedGeometryLines* l = lines() )
      l->setVertAtIndex( rayTail, 1 );
}

void WORay::setRayHeadAndTail( const Vector& head, const Vector& tail )
{
   setRayHead( head );
   setRayTail( tail );
}

void WORay::setColor_RayHead( const nyraColor4ub& head_color )
{
   if( IndexedGeometryLines* l = lines() )
      l->setColorAtIndex( head_color, 0 );
}

void WORay::setColor_RayTail( const nyraColor4ub& tail_color )
{
   if( IndexedGeometryLines* l = lines() )
      l->setColorAtIndex( tail_color, 1 );
}

void WORay::setColor_Head_and_Tail( const nyraColor4ub& head_color, const nyraColor4ub& tail_color )
{
   if( IndexedGeometryLines* l = lines() )
   {
      // Both colours are applied within one lookup of the line set.
      l->setColorAtIndex( head_color, 0 );
      l->setColorAtIndex( tail_color, 1 );
   }
}

void WORay::getRayHeadAndTail( Vector& head, Vector& tail ) const
{
   head = rayHead;
   tail = rayTail;
}

} // namespace Nyra

/*
 * Creates the intersection zone world object through New, which runs onCreate to build its model
 * sized length by width with a z of zero; increaseResolution passes a step of one to that model.
 */
#include "WOIntersectionIndicationZone.h"

namespace Nyra
{

WOIntersectionIndicationZone* WOIntersectionIndicationZone::New( float length, float width, std::vector< WO* > objects )
{
   WOIntersectionIndicationZone* wo = new WOIntersectionIndicationZone();
   wo->onCreate( length, width, std::move( objects ) );
   return wo;
}

void WOIntersectionIndicationZone::onCreate( float length, float width, std::vector< WO* > objects )
{
   model = MGLIntersectionIndicationZone::New( this, Vector( length, width, 0 ), objects );
}

void WOIntersectionIndicationZone::increaseResolution()
{
   getZoneModel()->increaseResolution( 1 );
}

} // namespace Nyra

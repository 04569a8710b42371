/*
 * Creates the ocean world object, whose onCreate builds an MGLOcean from the view, the size, the
 * water object and the follow flag. Each update advances the model's behaviour before the base
 * update runs, and findWaterHeight returns 0 when the model is not an MGLOcean.
 */
#include "WOOcean.h"
#include "MGLOcean.h"
#include "WOWater.h"

namespace Nyra
{

WOOcean* WOOcean::New( GLView* view, int length, int width, WOWater* water, bool followsCamera )
{
   auto* wo = new WOOcean();
   wo->onCreate( view, length, width, water, followsCamera );
   return wo;
}

void WOOcean::onCreate( GLView* view, int length, int width, WOWater* water, bool followsCamera )
{
   model = new MGLOcean( this, this, view, length, width, water, followsCamera );
}

MGLOcean* WOOcean::getOceanModel()
{
   return dynamic_cast< MGLOcean* >( model );
}

void WOOcean::onUpdateWO()
{
   if( MGLOcean* ocean = getOceanModel(); ocean != nullptr && ocean->getBehavior() != nullptr )
      ocean->getBehavior()->onUpdateWO();
   WO::onUpdateWO();
}

float WOOcean::findWaterHeight( float x, float y )
{
   MGLOcean* ocean = getOceanModel();
   return ocean ? ocean->findWaterHeight( x, y ) : 0.0f;
}

} // namespace Nyra

#pragma once
// WOOcean, the world object of a tiled sea (MGLOcean).
#include "WO.h"

namespace Nyra
{

class GLView;
class MGLOcean;
class WOWater;

// Owns an MGLOcean and, through it, the water object whose patch the ocean
// tiles; every frame it advances that water object, so the waves move. The
// tide raises the water by 5 x the tidal percentage (a caller sets it, for
// example from a tide table).
//
//    WOOcean* sea = WOOcean::New( view, 4000, 4000 );          // 20 x 40 patches of 200 x 100
//    sea->setTidalPercentage( 0.5f );                          // 2.5 up
//    worldLst->push_back( sea );
class WOOcean : public WO
{
public:
   /// `water` may be null (a 200 x 100 patch is made); the ocean takes it
   /// over. With followsCamera the field moves with the view's camera.
   static WOOcean* New( GLView* view, int length, int width, WOWater* water = nullptr, bool followsCamera = false );

   /// Advances the ocean's water object, then updates the children.
   void onUpdateWO() override;
   // ---- virtual operations added after WO's --------------------------------------------
   virtual void onCreate( GLView* view, int length, int width, WOWater* water, bool followsCamera );
   // ---- end of the virtual operations --------------------------------------------------

   float getTidalPercentage() const { return tidalPercentage; }
   void setTidalPercentage( float p ) { tidalPercentage = p; }
   /// The model.
   MGLOcean* getOceanModel();
   /// The water height at a world position (MGLOcean::findWaterHeight).
   float findWaterHeight( float x, float y );

protected:
   WOOcean() = default;
   using WO::onCreate;

   float tidalPercentage = 0;
};

} // namespace Nyra

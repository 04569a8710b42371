#pragma once
// WOWater, the world object of a patch of moving water (MGLWater).
#include <cstddef>
#include <cstdint>

#include "WO.h"
#include "Wave.h"

namespace Nyra
{

class GLView;
class MGLWater;

// Owns an MGLWater and feeds it the milliseconds elapsed since the previous
// frame (SDL_GetTicks), so the waves travel and the colours shimmer while the
// object is updated. Never culled by the frustum. An ocean (MGLOcean) makes
// or adopts one and draws its patch tiled.
//
// shareModel() lets a second object draw the same patch. The object whose
// model is shared keeps owning it; the object that called shareModel only
// borrows it: it never deletes it, and it drops it (holding no model) as soon
// as the model goes away, whether its owner is destroyed or replaces or
// deletes the model.
//
//    WOWater* w = WOWater::New( view, 200, 0, 100, 0.025f, 4, 0, 100, 1, 1,
//                               Wave( 100, 4, 0 ), 0, 100, 0.001f, 3 );
//    worldLst->push_back( w );
class WOWater : public WO
{
public:
   /// The arguments are MGLWater's (after its owner).
   static WOWater* New( GLView* view, int x, int y, int z, float t, int n, int s, int u, int r, int c, Wave b,
                        float min, float max, float v, int l );
   /// A borrowed model is left to its owner.
   ~WOWater() override;

   /// As WO's, except that a borrowed model is dropped, never deleted.
   void setModel( Model* model, bool deleteExistingModel = true ) override;

   /// Advances the patch by the ticks since the last call (since construction
   /// the first time), then updates the children.
   void onUpdateWO() override;
   // ---- virtual operations added after WO's --------------------------------------------
   virtual void onCreate( GLView* view, int x, int y, int z, float t, int n, int s, int u, int r, int c, Wave b,
                          float min, float max, float v, int l );
   // ---- end of the virtual operations --------------------------------------------------

   /// The patch's; 0 without a water model.
   int getUpdateTimer();
   void phaseShift( float x );
   /// The patch's number of points; 0 without a water model.
   size_t getDescriptionSize();
   /// Draws wo's model from now on. With `shared` false the model this object
   /// owned is deleted first; with true it is left alone and the caller keeps
   /// it. A model borrowed before is simply dropped (its owner deletes it).
   /// A null wo, or this object itself, changes nothing (a null wo is reported).
   void shareModel( WO* wo, bool shared );
   /// The model as a water patch, or null when it is none (or there is no model).
   MGLWater* getWaterModel();
   /// The object whose model this one borrows (null when it owns its model).
   WO* getModelOwner() const { return modelOwner.get(); }

protected:
   WOWater();
   using WO::onCreate;

   uint32_t internalTimer = 0; ///< SDL_GetTicks() at the last update
   WOWatch modelOwner;         ///< set while the model is borrowed from that object

private:
   /// Holds no model any more and stops watching the borrowed one and its owner.
   void dropBorrowedModel();

   unsigned int borrowedModelNotice = 0; ///< key of the notice the borrowed model holds (0: none)
};

} // namespace Nyra

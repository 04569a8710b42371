#include "WOWater.h"
#include <SDL.h>
#include <fmt/format.h>
#include "MGLWater.h"
#include "NyraUtil_string.h"

namespace Nyra
{

WOWater* WOWater::New( GLView* view, int x, int y, int z, float t, int n, int s, int u, int r, int c, Wave b,
                       float min, float max, float v, int l )
{
   auto* wo = new WOWater();
   wo->onCreate( view, x, y, z, t, n, s, u, r, c, b, min, max, v, l );
   return wo;
}

WOWater::WOWater() : internalTimer( SDL_GetTicks() )
{
   useFrustumCulling = false;
}

WOWater::~WOWater()
{
   if( modelOwner.get() != nullptr )
      dropBorrowedModel();
}

void WOWater::setModel( Model* newModel, bool deleteExistingModel )
{
   if( modelOwner.get() != nullptr && newModel != nullptr && newModel->getParentWO() == this )
      dropBorrowedModel(); // its owner's to delete
   WO::setModel( newModel, deleteExistingModel );
}

void WOWater::dropBorrowedModel()
{
   if( borrowedModelNotice != 0 && model != nullptr )
      model->removeDestroyedNotice( borrowedModelNotice );
   borrowedModelNotice = 0;
   modelOwner.reset();
   model = nullptr;
}

void WOWater::onCreate( GLView* view, int x, int y, int z, float t, int n, int s, int u, int r, int c, Wave b,
                        float min, float max, float v, int l )
{
   model = new MGLWater( this, view, x, y, z, t, n, s, u, r, c, b, min, max, v, l );
}

void WOWater::onUpdateWO()
{
   const uint32_t now = SDL_GetTicks();
   if( MGLWater* water = getWaterModel() )
      water->updateWorld( now - internalTimer );
   internalTimer = now;
   WO::onUpdateWO();
}

MGLWater* WOWater::getWaterModel()
{
   return dynamic_cast< MGLWater* >( model );
}

int WOWater::getUpdateTimer()
{
   MGLWater* water = getWaterModel();
   return water ? water->getUpdateTimer() : 0;
}

void WOWater::phaseShift( float x )
{
   if( MGLWater* water = getWaterModel() )
      water->phaseShift( x );
}

size_t WOWater::getDescriptionSize()
{
   MGLWater* water = getWaterModel();
   return water ? water->getDescriptionSize() : 0;
}

void WOWater::shareModel( WO* wo, bool shared )
{
   if( wo == nullptr )
   {
      fmt::print( "ERROR: {:s}: WOWater::shareModel: no object to share a model with...\n", NYRA_FILE_LINE_STR );
      return;
   }
   if( wo == this )
      return;
   if( modelOwner.get() != nullptr )
      dropBorrowedModel(); // borrowed: its owner deletes it
   else if( !shared )
      delete model; // tells whoever borrows it
   model = nullptr;     // shared: the caller keeps it
   // Read after the deletion: wo may have been borrowing the model just deleted.
   Model* borrowed = wo->getModel();
   if( borrowed == nullptr )
      return;
   // The object that really owns the model: wo itself or whom wo borrows from.
   WO* owner = wo;
   if( auto* water = dynamic_cast< WOWater* >( wo ); water != nullptr && water->getModelOwner() != nullptr )
      owner = water->getModelOwner();
   model = borrowed;
   modelOwner.reset( owner, [this]( WO* ) { dropBorrowedModel(); } );
   // The owner may also replace or delete the model while it lives on.
   borrowedModelNotice = model->addDestroyedNotice( [this]( Model* ) {
      borrowedModelNotice = 0; // the notice has run
      dropBorrowedModel();
   } );
}

} // namespace Nyra

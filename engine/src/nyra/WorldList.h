#pragma once
// WorldList, the world container that orders its objects for drawing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Vector.h"
#include "WorldContainer.h"

namespace Nyra
{

// The concrete world container. Besides the insertion-ordered list it keeps
// a render-ordered copy: lights, opaque objects, transparent objects from far
// to near (squared distance to the camera), then the overlays (roOVERLAY,
// roBLEND_FUNC_GL_ONE and unknown types), then roOVERLAY_2; each bucket in
// insertion order. update() rebuilds it from scratch after an insertion or
// erasure and otherwise re-sorts only the transparent range in place.
// renderWorld() draws in that order; with sorting off nothing is drawn.
//
// Transparent objects at exactly the same distance are drawn later-listed
// first, so two tied objects swap places at every re-sort.
class WorldList : public WorldContainer
{
public:
   explicit WorldList( bool enableSortingOnUpdate );
   ~WorldList() override;

   /// Sorts for the camera's position (when sorting is on).
   void update( const Camera& cam ) override;
   /// Appends (see WorldContainer) and requests a full sort, also for a refused object.
   void push_back( WO* wo ) override;
   bool eraseViaWOptr( WO* wo ) override;
   bool eraseViaWOIndex( size_t index ) override;
   /// Empties the list and requests a full sort.
   void clear() override;
   /// Every entry of the render order that is in view (or every one with
   /// frustum culling off), draining GL errors after each.
   void renderWorld( const Camera& cam ) override;

   /// The next update rebuilds the render order from scratch.
   void sortList() { sortListNextPass = true; }
   void isSortingOnUpdate( bool enable ) { enableSorting = enable; }
   size_t getIndexWhereTransparentWOsStart() const { return indexWhereTransparentObjectsStart; }
   size_t getIndexWhereTransparentWOsEnd() const { return indexWhereTransparentObjectsEnd; }
   /// The render order of the last update.
   const std::vector< WO* >& getSortedList() const { return sorted_woList; }

private:
   // A transparent object with its sort key; rank orders equal keys.
   struct Keyed
   {
      float key;
      uint32_t rank;
      WO* wo;
   };

   void fullSort( const Vector& loc, const Vector& lookAt );
   void shortSort( const Vector& loc, const Vector& lookAt );
   /// Far to near; of equal keys the higher rank first.
   static void sortFarToNear( std::vector< Keyed >& keyed );
   /// Squared distance from loc (0 without model); lookAt is not used.
   float distanceMetric( const Vector& loc, const Vector& lookAt, WO* x ) const;

   bool sortListNextPass = true;
   size_t indexWhereTransparentObjectsStart = 0;
   size_t indexWhereTransparentObjectsEnd = 0;
   bool enableSorting = false;
   std::vector< WO* > sorted_woList;
   std::vector< RENDER_ORDER_TYPE > sortedTypes; ///< each entry's type at the last full sort
   std::vector< Keyed > scratch;                 ///< reused by every sort
};

} // namespace Nyra

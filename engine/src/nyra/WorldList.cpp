/*
 * Keeps the base class's insertion-ordered list and derives from it, at each update(), the order
 * renderWorld() draws in. Every insertion or erasure through this class calls sortList(), so the
 * next update() runs fullSort(). fullSort() buckets the non-null objects by render order type and
 * records each slot's type. Other updates run shortSort(), which re-sorts only the transparent
 * range for the new camera position. Both sorts fill the shared scratch vector and hand it to
 * sortFarToNear(). shortSort() reads only the render order, so writes made to woList directly show
 * up only after sortList().
 */
#include "WorldList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Camera.h"
#include "GLBindTracker.h"
#include "ManagerOpenGLState.h"
#include "NyraGLTypes.h"
#include "NyraUtil_string.h"

namespace Nyra
{

// sortListNextPass starts true, so the first update() with sorting on always runs the full sort
// that shortSort() depends on; that sort also sizes sortedTypes to match the render order.
WorldList::WorldList( bool enableSortingOnUpdate ) : enableSorting( enableSortingOnUpdate )
{
}

WorldList::~WorldList()
{
   woList.clear();
   // Swapping with an empty vector releases the render order's storage, which clear() alone would
   // keep; no object is deleted, and the base destructor still runs afterwards.
   std::vector< WO* >().swap( sorted_woList );
}

void WorldList::push_back( WO* wo )
{
   WorldContainer::push_back( wo );
   sortList();
}

bool WorldList::eraseViaWOptr( WO* wo )
{
   const bool erased = WorldContainer::eraseViaWOptr( wo );
   if( erased )
      sortList();
   return erased;
}

bool WorldList::eraseViaWOIndex( size_t index )
{
   const bool erased = WorldContainer::eraseViaWOIndex( index );
   if( erased )
      sortList();
   return erased;
}

void WorldList::clear()
{
   WorldContainer::clear();
   sortList();
}

// ---- Render order ----------------------------------------------------------------------

void WorldList::update( const Camera& cam )
{
   if( !enableSorting )
      return;
   const Vector loc = cam.getPosition();
   const Vector lookAt = cam.getLookDirection();
   // The first pass and every pass after a change through this class rebuild from scratch;
   // shortSort() relies on the buckets and sortedTypes left by that rebuild.
   if( sortListNextPass )
   {
      fullSort( loc, lookAt );
      sortListNextPass = false;
   }
   else
      shortSort( loc, lookAt );
}

float WorldList::distanceMetric( const Vector& loc, const Vector&, WO* x ) const
{
   // Objects without model all tie at 0, the smallest possible squared distance, so they close the
   // transparent range and are ordered among themselves by rank alone.
   if( x->getModel() == nullptr )
      return 0;
   const Vector p = x->getPosition();
   const float dx = p.x - loc.x;
   const float dy = p.y - loc.y;
   const float dz = p.z - loc.z;
   const float d = dx * dx + dy * dy + dz * dz;
   // A position that is not a number sorts as the farthest, keeping the order total.
   return std::isnan( d ) ? std::numeric_limits< float >::infinity() : d;
}

void WorldList::sortFarToNear( std::vector< Keyed >& keyed )
{
   const auto before = []( const Keyed& a, const Keyed& b ) {
      return a.key > b.key || ( a.key == b.key && a.rank > b.rank );
   };
   // Frame to frame the camera moves a little, so the list is nearly in order:
   // an insertion sort then costs little more than one pass. Past a budget of
   // moves (a jump of the camera) it gives way to a full sort.
   size_t budget = 8 * keyed.size() + 64;
   for( size_t i = 1; i < keyed.size(); ++i )
   {
      if( !before( keyed[i], keyed[i - 1] ) )
         continue;
      const Keyed k = keyed[i];
      size_t j = i;
      for( ; j > 0 && before( k, keyed[j - 1] ); --j )
         keyed[j] = keyed[j - 1];
      keyed[j] = k;
      const size_t moves = i - j;
      // The budget covers the whole pass, since each insertion subtracts its moves. Example: 10
      // transparent objects give 8 * 10 + 64 = 144 moves. Because ranks are distinct, before is a
      // strict total order, so std::sort finishing the job gives the same order the insertion sort
      // would.
      if( moves > budget )
      {
         std::sort( keyed.begin(), keyed.end(), before );
         return;
      }
      budget -= moves;
   }
}

void WorldList::fullSort( const Vector& loc, const Vector& lookAt )
{
   std::vector< WO* > lights, opaque, overlay, overlay2;
   scratch.clear();
   for( WO* wo : woList )
   {
      if( wo == nullptr )
         continue;
      switch( wo->renderOrderType )
      {
         case roLIGHT: lights.push_back( wo ); break;
         case roOPAQUE: opaque.push_back( wo ); break;
         case roTRANSPARENT:
            // Rank is the object's position among the transparent objects in list order, so it is
            // unique within one sort.
            scratch.push_back( { distanceMetric( loc, lookAt, wo ), static_cast< uint32_t >( scratch.size() ), wo } );
            break;
         case roOVERLAY_2: overlay2.push_back( wo ); break;
         default: overlay.push_back( wo ); break;
      }
   }
   sortFarToNear( scratch );

   sorted_woList.clear();
   sorted_woList.insert( sorted_woList.end(), lights.begin(), lights.end() );
   sorted_woList.insert( sorted_woList.end(), opaque.begin(), opaque.end() );
   for( const Keyed& k : scratch )
      sorted_woList.push_back( k.wo );
   sorted_woList.insert( sorted_woList.end(), overlay.begin(), overlay.end() );
   sorted_woList.insert( sorted_woList.end(), overlay2.begin(), overlay2.end() );
   // The transparent range is [start, end), and shortSort() rewrites exactly these slots. Example:
   // 2 lights, 5 opaque and 3 transparent objects give start 7 and end 10.
   indexWhereTransparentObjectsStart = lights.size() + opaque.size();
   indexWhereTransparentObjectsEnd = indexWhereTransparentObjectsStart + scratch.size();

   // Each slot's type is remembered, so that shortSort() notices an object that changed bucket
   // without any insertion or erasure.
   sortedTypes.resize( sorted_woList.size() );
   for( size_t i = 0; i < sorted_woList.size(); ++i )
      sortedTypes[i] = sorted_woList[i]->renderOrderType;
}

void WorldList::shortSort( const Vector& loc, const Vector& lookAt )
{
   scratch.clear();
   const size_t n = sorted_woList.size();
   for( size_t i = 0; i < n; ++i )
   {
      // The objects lie anywhere in memory: fetch ahead of the distance reads.
      if( i + 16 < n )
         __builtin_prefetch( sorted_woList[i + 16] );
      WO* wo = sorted_woList[i];
      // A type changed since the full sort leaves the buckets stale: rebuild them.
      if( wo->renderOrderType != sortedTypes[i] )
      {
         fullSort( loc, lookAt );
         return;
      }
      // With no type changed, the transparent objects still fill the slots from
      // indexWhereTransparentObjectsStart, so the ones collected here are written back into those
      // slots; their rank is now their position in the previous pass's order.
      if( wo->renderOrderType == roTRANSPARENT )
         scratch.push_back( { distanceMetric( loc, lookAt, wo ), static_cast< uint32_t >( scratch.size() ), wo } );
   }
   sortFarToNear( scratch );
   for( size_t i = 0; i < scratch.size(); ++i )
      sorted_woList[indexWhereTransparentObjectsStart + i] = scratch[i].wo;
   indexWhereTransparentObjectsEnd = indexWhereTransparentObjectsStart + scratch.size();
}

void WorldList::renderWorld( const Camera& cam )
{
   // Objects of the same model share program and vertex array: keep them bound.
   GLBindTracker::Scope pass;
   for( WO* wo : sorted_woList )
   {
      if( wo )
      {
         const GLBindTracker::Suspend foreign = GLBindTracker::suspendUnlessExactly< WO >( *wo );
         ManagerOpenGLState::preserveState();
         if( !ManagerOpenGLState::enableFrustumCulling || wo->isInViewingFrustum( cam.getNyraGeometryFrustum() ) )
            wo->render( cam );
      }
      // Errors are drained after every entry, culled ones included, so each error is reported with
      // the object that was current when it arose.
      printOpenGLErrors( 999, wo, NYRA_FILE_LINE_STR );
   }
}

} // namespace Nyra

#pragma once
// WorldContainer, the list of a world's top-level objects, and the walk
// for_each_wo over a container and all descendants.
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "WO.h"
#include "WorldObjectChildContainer.h"

namespace Nyra
{

class Camera;
class Model;
class WOGUI;
class WOGUIRoot;

// The abstract list of top-level world objects, in insertion order, with
// lookups, insertion and removal, the selection drawing pass, bounding-box
// toggles, text dumps and notification hooks for subclasses (models report
// pose changes, child lists report insertions below a top-level object and
// erasures). No operation deletes an object: whoever deletes one erases it
// from its list first. WorldList is the concrete form that orders and draws.
//
// On a context with frame buffer objects a container also makes and owns the
// root of the widget tree (WOGUIRoot): a widget pushed into it goes below the
// root, a panel host becomes the root's host, and renderGUI() draws the tree.
// The GUI list (sizeGUIList, atGUIList, getIndexOfWidgetInGUIList) numbers
// the widgets below the root in depth-first pre-order. Without frame buffer
// objects there is no root and widgets are refused.
//
// The virtual operations form one fixed list; subclasses append after getWOByID.
class WorldContainer
{
public:
   using container = std::vector< WO* >;
   using iterator = container::iterator;

   WorldContainer();
   WorldContainer( const WorldContainer& ) = delete;
   WorldContainer& operator=( const WorldContainer& ) = delete;

   // ---- virtual operations, in their fixed order -------------------------------------
   /// Deletes the widget root; the top-level objects are not deleted.
   virtual ~WorldContainer();
   /// Prepares the draw order for the camera.
   virtual void update( const Camera& cam ) = 0;
   virtual size_t size() const;
   /// Widgets below the root, all depths (0 without root).
   virtual size_t sizeGUIList() const;
   /// The i-th top-level object, range-checked (std::out_of_range).
   virtual WO* at( size_t i ) const;
   /// Index among the top-level objects, or -1.
   virtual int getIndexOfWO( WO* wo );
   /// Not implemented: prints a warning and returns -1.
   virtual int getIndexOfWORecursive( WO* wo );
   /// The i-th widget below the root in depth-first pre-order, or null.
   virtual WOGUI* atGUIList( size_t i ) const;
   virtual WOGUIRoot* getWOGUIRoot() const;
   /// Walk index of the widget, or -1.
   virtual int getIndexOfWidgetInGUIList( WOGUI* widget );
   /// The deepest widget under a window pixel (the root excluded), or null.
   virtual WOGUI* getWOGUIAtPixel( unsigned int x, unsigned int y );
   /// Appends a non-null object (also when it is listed already); null is ignored.
   virtual void push_back( WO* wo );
   /// Removes the first entry equal to wo; false when absent or null.
   virtual bool eraseViaWOptr( WO* wo );
   /// Removes the entry at index; prints an error and returns false when out of range.
   virtual bool eraseViaWOIndex( size_t index );
   /// Empties the top-level list (nothing deleted).
   virtual void clear();
   /// Flips the model bounding-box flag of every object, children included.
   virtual void toggleBBox();
   /// Flips the bounding-box flag of every mesh of every object, children included.
   virtual void toggleModelMeshBBox();
   virtual void renderWorld( const Camera& cam ) = 0;
   /// Re-applies the GL state, then draws the widget tree (when there is a root).
   virtual void renderGUI( const Camera& cam );
   virtual void renderSelf( const Camera& cam );
   /// Draws the top-level objects in view in their id colours, draining GL
   /// errors after each entry (tagged with its index).
   virtual void renderWorldSelection( const Camera& cam );
   virtual void renderGUISelection();
   /// Every top-level object's toStringRec(0), in list order.
   virtual std::string toString() const;
   /// The widget tree's text form; empty without root.
   virtual std::string toStringWOGUI() const;
   /// True for an object of the top-level list (or a direct child of the root).
   virtual bool isATopLevelWO( const WO* woToSearchFor ) const;
   // Hooks for subclasses; they do nothing here.
   virtual void onModelChangeInPosition( Model* m );
   virtual void onModelChangeInOrientation( Model* m );
   virtual void onWORemovedFromContainer( WO* wo );
   virtual void onChildWOInsertedInATopLevelWO( WO* newlyInsertedchild, WO* topLevelWO );
   /// The first top-level object with that id, or null; children are not searched.
   virtual WO* getWOByID( unsigned int id ) const;
   // ---- end of WorldContainer's virtual operations --------------------------------------

   /// Iterator to entry i (asserts i < size()).
   iterator at_iter( size_t i );
   /// The top-level list itself (changes through it are not reported to anyone).
   container& getContainerRef()
   {
      noteListHandedOut();
      return woList;
   }
   const container& getContainerRef() const { return woList; }
   /// Faces of every top-level object and its descendants.
   int worldFaceCount();
   /// Reports objects without model, top-level objects and descendants.
   void inspectForNullModel();

   bool isVisible = false; ///< not read by the engine

protected:
   bool eraseViaWOGUIptr( WOGUI* wo );
   void toggleBBox( WO* wo );
   void toggleModelMeshBBox( WO* wo );

   /// A subclass that writes entries of woList in place reaches it through
   /// getContainerRef(), so that isATopLevelWO stops trusting its counts.
   container woList;
   WOGUIRoot* rootGUI = nullptr; ///< owned; null without frame buffer objects

private:
   /// How often each object is listed in woList, so that isATopLevelWO (asked
   /// at every child insertion) answers without a scan. This class's own
   /// insertions and erasures keep it current; a list whose size or storage
   /// changed otherwise is counted afresh at the next question. Entries can
   /// be written in place only through what at_iter() and the mutable
   /// getContainerRef() hand out, at any later time: once either has been
   /// called, every question scans the list instead.
   using Counts = std::unordered_map< const WO*, size_t >;
   bool topLevelCountsCurrent() const;
   const Counts& topLevelCounts() const;
   /// Records the list's shape after a change this class counted itself.
   void noteTopLevelShape() const;
   void countErased( const WO* wo );
   void noteListHandedOut();

   mutable Counts topLevelCountsOf;
   mutable bool topLevelCountsValid = false;
   mutable const WO* const* countedData = nullptr; ///< woList's storage when last counted
   mutable size_t countedSize = 0;                 ///< woList's size when last counted
   bool listHandedOut = false; ///< a mutable iterator or reference to woList went out
};

namespace detail
{
template< typename R, typename C >
void for_each_wo_into( const std::function< R( WO* ) >& f, const C& c, std::vector< R >& out )
{
   for( WO* w : c.getContainerRef() )
   {
      if( w == nullptr )
         continue;
      out.push_back( f( w ) );
      if( !w->getChildren().empty() )
         for_each_wo_into( f, w->getChildren(), out );
   }
}
} // namespace detail

/// f of every object of the container and of all their descendants, in
/// depth-first pre-order (a WorldContainer's widget tree is not walked; null
/// entries are skipped). C is WorldContainer or WorldObjectChildContainer.
template< typename R, typename C >
   requires std::is_base_of_v< WorldContainer, C > || std::is_same_v< WorldObjectChildContainer, C >
std::vector< R > for_each_wo( std::function< R( WO* ) > f, const C& c )
{
   std::vector< R > out;
   detail::for_each_wo_into( f, c, out );
   return out;
}

} // namespace Nyra

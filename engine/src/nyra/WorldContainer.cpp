/*
 * Holds the world's top-level objects in the vector woList and routes every WOGUI widget into a
 * separate tree under an owned root widget. That root exists only when frame buffer objects are
 * supported. Widget lookups walk that tree depth-first in pre-order, while lookups over plain
 * objects scan the vector. isATopLevelWO uses a lazily built count map that inserts and erasures
 * keep in step while it is current. Once at_iter hands out an iterator, the map is abandoned for
 * linear search, since callers may then change the vector unseen. Drawing, bounding-box toggles
 * and text forms cover both collections.
 */
#include "WorldContainer.h"

#include <algorithm>
#include <cassert>
#include <iostream>

#include "Camera.h"
#include "GLBindTracker.h"
#include "ManagerOpenGLState.h"
#include "Model.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "NyraGLTypes.h"
#include "NyraUtil_string.h"
#include "WOGUI.h"
#include "WOGUIRoot.h"
#include "WOImGuiAbstract.h"

// Index
//   Construction
//   Lookups
//   Insertion and removal
//   Bounding-box toggles
//   Drawing
//   Text forms and hooks

namespace Nyra
{

// ---- Construction ----------------------------------------------------------------------

WorldContainer::WorldContainer()
{
   // Without FBO support rootGUI stays null: widget inserts print an error, and GUI lookups give
   // null, -1 or 0.
   if( !ManagerOpenGLState::supportsFBO() )
      return;
   rootGUI = WOGUIRoot::New( nullptr, 1, 1 );
   rootGUI->isVisible = true;
   rootGUI->setLabel( "Root WOGUI, internal worldList container for all WOGUI objects created by user..." );
   // Alpha 0 makes the root's own skin fully transparent behind the widgets.
   rootGUI->getModel()->getSkin( 0 ).setColor( nyraColor4ub( 255, 255, 255, 0 ) );
}

WorldContainer::~WorldContainer()
{
   // Only the root and its widget tree are deleted here; objects in woList are not.
   delete rootGUI;
   rootGUI = nullptr;
}

namespace
{
// The widgets below the root in depth-first pre-order, the root excluded;
// stops early when visit returns true.
template< typename F >
void walkGUI( WOGUIRoot* root, F&& visit )
{
   if( root == nullptr )
      return;
   const auto& top = root->getChildren().getContainerRef();
   // Children are pushed in reverse so the first child is popped first. For root children A, B
   // with A holding A1, the visits are A, A1, B.
   std::vector< WO* > stack( top.rbegin(), top.rend() );
   while( !stack.empty() )
   {
      WO* top = stack.back();
      stack.pop_back();
      auto* w = dynamic_cast< WOGUI* >( top );
      // A child that is not a WOGUI is skipped together with everything below it.
      if( w == nullptr )
         continue;
      if( visit( w ) )
         return;
      const auto& kids = w->getChildren().getContainerRef();
      stack.insert( stack.end(), kids.rbegin(), kids.rend() );
   }
}
} // namespace

// ---- Lookups ---------------------------------------------------------------------------

size_t WorldContainer::size() const
{
   return woList.size();
}

size_t WorldContainer::sizeGUIList() const
{
   size_t n = 0;
   walkGUI( rootGUI, [&n]( WOGUI* ) {
      ++n;
      return false;
   } );
   return n;
}

WO* WorldContainer::at( size_t i ) const
{
   // std::vector::at throws std::out_of_range for an index past the end.
   return woList.at( i );
}

int WorldContainer::getIndexOfWO( WO* wo )
{
   for( size_t i = 0; i < woList.size(); ++i )
      if( woList[i] == wo )
         return static_cast< int >( i );
   return -1;
}

int WorldContainer::getIndexOfWORecursive( WO* )
{
   std::cout << "WARNING: int Nyra::WorldContainer::getIndexOfWORecursive( WO* wo )...\n"
             << "   Not Yet Implemented... Returning -1...\n\n";
   return -1;
}

WOGUI* WorldContainer::atGUIList( size_t i ) const
{
   WOGUI* found = nullptr;
   size_t n = 0;
   walkGUI( rootGUI, [&]( WOGUI* w ) {
      // The i-th visited widget is returned and the walk stops there; with fewer widgets the
      // result stays null.
      if( n++ != i )
         return false;
      found = w;
      return true;
   } );
   return found;
}

WOGUIRoot* WorldContainer::getWOGUIRoot() const
{
   return rootGUI;
}

int WorldContainer::getIndexOfWidgetInGUIList( WOGUI* widget )
{
   if( rootGUI == nullptr )
      return -1;
   int index = -1;
   int n = 0;
   walkGUI( rootGUI, [&]( WOGUI* w ) {
      if( w == widget )
         index = n;
      ++n;
      // Returning true once the widget is found ends the walk early.
      return index >= 0;
   } );
   if( index < 0 )
      std::cout << "ERROR: widget " << ( widget ? widget->getLabel() : std::string() )
                << " not found in WorldContainer... Returning -1 for index...\n";
   return index;
}

WOGUI* WorldContainer::getWOGUIAtPixel( unsigned int x, unsigned int y )
{
   if( rootGUI == nullptr )
      return nullptr;
   WOGUI* w = rootGUI->guiContainsPixel( static_cast< int >( x ), static_cast< int >( y ) );
   // A hit on the root itself means no widget is under the pixel, so null is returned.
   return w == rootGUI ? nullptr : w;
}

bool WorldContainer::isATopLevelWO( const WO* woToSearchFor ) const
{
   // Direct children of the GUI root count as top-level as well.
   if( rootGUI != nullptr )
      for( const WO* wo : rootGUI->getChildren() )
         if( wo == woToSearchFor )
            return true;
   // After an iterator has been handed out, the counts are never rebuilt, so a linear scan is
   // used.
   if( listHandedOut )
      return std::find( woList.begin(), woList.end(), woToSearchFor ) != woList.end();
   return topLevelCounts().count( woToSearchFor ) > 0;
}

bool WorldContainer::topLevelCountsCurrent() const
{
   // Comparing the data pointer and size spots changes made without the counting methods, such as
   // edits through a handed-out iterator.
   return !listHandedOut && topLevelCountsValid && countedData == woList.data() && countedSize == woList.size();
}

void WorldContainer::noteListHandedOut()
{
   if( listHandedOut )
      return;
   listHandedOut = true;
   topLevelCountsValid = false;
   // Swapping with an empty map frees its memory, which clear would keep.
   Counts().swap( topLevelCountsOf ); // not read again
}

const WorldContainer::Counts& WorldContainer::topLevelCounts() const
{
   // Duplicates are counted: an object pushed twice has count 2 and stays top-level after one
   // erase.
   if( !topLevelCountsCurrent() )
   {
      topLevelCountsOf.clear();
      for( const WO* wo : woList )
         ++topLevelCountsOf[wo];
      noteTopLevelShape();
   }
   return topLevelCountsOf;
}

void WorldContainer::noteTopLevelShape() const
{
   topLevelCountsValid = true;
   countedData = woList.data();
   countedSize = woList.size();
}

void WorldContainer::countErased( const WO* wo )
{
   const auto it = topLevelCountsOf.find( wo );
   // The key is removed only when its count reaches zero.
   if( it != topLevelCountsOf.end() && --it->second == 0 )
      topLevelCountsOf.erase( it );
}

WO* WorldContainer::getWOByID( unsigned int id ) const
{
   for( WO* wo : woList )
      if( wo && wo->getID() == id )
         return wo;
   return nullptr;
}

WorldContainer::iterator WorldContainer::at_iter( size_t i )
{
   assert( i < woList.size() );
   // A caller may change the vector through this iterator, so counting is given up for good.
   noteListHandedOut();
   return woList.begin() + static_cast< std::ptrdiff_t >( i );
}

int WorldContainer::worldFaceCount()
{
   size_t n = 0;
   for( WO* wo : woList )
      if( wo )
         n += wo->getFaceCountIncludingChildren();
   // The total is summed in size_t and narrowed to int only at the end.
   return static_cast< int >( n );
}

void WorldContainer::inspectForNullModel()
{
   for( WO* wo : woList )
      if( wo )
         wo->inspectForNullModel();
}

// ---- Insertion and removal -------------------------------------------------------------

void WorldContainer::push_back( WO* wo )
{
   if( wo == nullptr )
      return;
   auto* widget = dynamic_cast< WOGUI* >( wo );
   if( widget == nullptr )
   {
      // Currency is checked before the push because push_back may reallocate and change data();
      // noteTopLevelShape then records the new shape.
      const bool counted = topLevelCountsCurrent();
      woList.push_back( wo );
      if( counted )
      {
         ++topLevelCountsOf[wo];
         noteTopLevelShape();
      }
      return;
   }
   if( rootGUI == nullptr )
   {
      std::cout << "ERROR: No rootGUI was created, not inserting WOGUI object..." << NYRA_FILE_LINE_STR << "\n";
      return;
   }
   if( widget->getParentWorldObject() != nullptr )
   {
      std::cout << "WARNING: Cannot insert WOGUI* that has a parent into WorldList...\n"
                << "   only top level WOGUI* can be inserted into the WorldList...\n"
                << "   not inserting WO '" << widget->getLabel() << "'...\n";
      return;
   }
   // ImGui hosts go into the root's instance slot, not among its children.
   if( auto* host = dynamic_cast< WOImGuiAbstract* >( widget ) )
   {
      rootGUI->setImGui_instance( host );
      return;
   }
   rootGUI->getChildren().push_back( widget );
}

bool WorldContainer::eraseViaWOptr( WO* wo )
{
   if( wo == nullptr )
      return false;
   if( auto* widget = dynamic_cast< WOGUI* >( wo ) )
      return eraseViaWOGUIptr( widget );
   // Only the first occurrence is erased; any duplicate stays in the list.
   for( auto it = woList.begin(); it != woList.end(); ++it )
      if( *it == wo )
      {
         // Checked before erasing for the same reason as in push_back: the erase changes the size
         // the check compares.
         const bool counted = topLevelCountsCurrent();
         woList.erase( it );
         if( counted )
         {
            countErased( wo );
            noteTopLevelShape();
         }
         return true;
      }
   return false;
}

bool WorldContainer::eraseViaWOIndex( size_t index )
{
   if( index >= woList.size() )
   {
      std::cout << "ERROR: User invoked WorldContainer::eraseViaWOIndex( size_t index )\n"
                << "   with index of " << index << "; however, size of WorldContainer is " << woList.size() << ".\n"
                << "   User attempted to access index out of bounds of WorldContainer...\n"
                << "   eraseViaWOIndex is returning false...\n"
                << "   Continuing normally...\n";
      return false;
   }
   const bool counted = topLevelCountsCurrent();
   const WO* wo = woList[index];
   woList.erase( woList.begin() + static_cast< std::ptrdiff_t >( index ) );
   if( counted )
   {
      countErased( wo );
      noteTopLevelShape();
   }
   return true;
}

bool WorldContainer::eraseViaWOGUIptr( WOGUI* wo )
{
   // Only direct children of the root can be erased this way.
   return rootGUI != nullptr && rootGUI->getChildren().eraseViaWOptr( wo );
}

void WorldContainer::clear()
{
   woList.clear();
   topLevelCountsOf.clear();
   // An empty map matches the empty list, so counting is current again unless an iterator was
   // handed out.
   noteTopLevelShape();
}

// ---- Bounding-box toggles --------------------------------------------------------------

void WorldContainer::toggleBBox()
{
   for( WO* wo : woList )
      if( wo )
         toggleBBox( wo );
   // The walk already reaches every descendant widget, so each widget's model is toggled once
   // without recursion.
   walkGUI( rootGUI, []( WOGUI* w ) {
      if( Model* m = w->getModel() )
         m->renderBBox = !m->renderBBox;
      return false;
   } );
}

void WorldContainer::toggleBBox( WO* wo )
{
   if( Model* m = wo->getModel() )
      m->renderBBox = !m->renderBBox;
   for( WO* child : wo->getChildren() )
      if( child )
         toggleBBox( child );
}

void WorldContainer::toggleModelMeshBBox()
{
   for( WO* wo : woList )
      if( wo )
         toggleModelMeshBBox( wo );
}

void WorldContainer::toggleModelMeshBBox( WO* wo )
{
   if( Model* m = wo->getModel() )
      if( ModelDataShared* data = m->getModelDataShared() )
         for( ModelMesh* mesh : data->getModelMeshes() )
            mesh->isRenderingBBox( !mesh->isRenderingBBox() );
   for( WO* child : wo->getChildren() )
      if( child )
         toggleModelMeshBBox( child );
}

// ---- Drawing ---------------------------------------------------------------------------

void WorldContainer::renderGUI( const Camera& cam )
{
   // The GL state is preserved before the GUI tree draws itself.
   ManagerOpenGLState::preserveState();
   if( rootGUI != nullptr )
      rootGUI->render( cam );
}

void WorldContainer::renderSelf( const Camera& )
{
}

void WorldContainer::renderWorldSelection( const Camera& cam )
{
   GLBindTracker::Scope pass;
   for( size_t i = 0; i < woList.size(); ++i )
   {
      WO* wo = woList[i];
      if( wo )
      {
         const GLBindTracker::Suspend foreign = GLBindTracker::suspendUnlessExactly< WO >( *wo );
         ManagerOpenGLState::preserveState();
         // With frustum culling off, every non-null object draws its selection pass.
         if( !ManagerOpenGLState::enableFrustumCulling || wo->isInViewingFrustum( cam.getNyraGeometryFrustum() ) )
            wo->renderSelection( cam );
      }
      // Errors are checked for every index, null entries included, so the report can name the
      // slot.
      printOpenGLErrors( static_cast< int >( i ), wo, NYRA_FILE_LINE_STR );
   }
}

void WorldContainer::renderGUISelection()
{
   if( rootGUI != nullptr )
      rootGUI->renderSelection();
}

// ---- Text forms and hooks --------------------------------------------------------------

std::string WorldContainer::toString() const
{
   std::string s;
   for( const WO* wo : woList )
      if( wo )
         s += wo->toStringRec( 0 );
   return s;
}

std::string WorldContainer::toStringWOGUI() const
{
   return rootGUI != nullptr ? rootGUI->toStringRec( 0 ) : std::string();
}

// The four hooks are empty here, so an event reaching them has no effect.
void WorldContainer::onModelChangeInPosition( Model* )
{
}

void WorldContainer::onModelChangeInOrientation( Model* )
{
}

void WorldContainer::onWORemovedFromContainer( WO* )
{
}

void WorldContainer::onChildWOInsertedInATopLevelWO( WO*, WO* )
{
}

} // namespace Nyra

/*
 * Inserts and erases the children of one world object and reports these changes to the world
 * container of the application's GL view. An insertion sets the child's parent. A widget placed
 * below a plain object is redirected to the world container. Any other child is appended, and the
 * onChildWOInsertedInATopLevelWO hook is called when the chain of parents ends in a top-level
 * object of that container. Every successful erasure calls onWORemovedFromContainer, whichever
 * object owns the list.
 */
#include "WorldObjectChildContainer.h"

#include <cassert>
#include <cstdlib>
#include <iostream>

#include "GLView.h"
#include "ManagerGLView.h"
#include "NyraUtil_console.h"
#include "NyraUtil_string.h"
#include "WO.h"
#include "WOGUI.h"
#include "WorldContainer.h"

namespace Nyra
{

void WorldObjectChildContainer::push_back( WO* child )
{
   // A list without owner cannot give its children a parent, so this ends the process rather than
   // refusing the child.
   if( parentWO == nullptr )
   {
      std::cout << "ERROR in: void WorldObjectChildContainer::push_back( WO* child )...\n"
                << "   WorldObjectChildContainer::parentWO is NULL. This should be set from\n"
                << "   within WO::initInstanceData() during WO construction...\n";
      nyraPauseForKeystrokeIfInteractive( "   Press ENTER to exit...\n" );
      std::exit( -1 );
   }
   if( child == nullptr )
   {
      std::cout << "ERROR: " NYRA_FILE_LINE_STR ": WorldObjectChildContainer::push_back() was given a null child; "
                   "not inserting...\n";
      return;
   }
   // The parent is set before the widget test and undone in that branch, so a redirected widget
   // ends up with no parent.
   child->setParentWorldObject( parentWO );
   if( dynamic_cast< WOGUI* >( child ) != nullptr && dynamic_cast< WOGUI* >( parentWO ) == nullptr )
   {
      // Widgets draw in window units under the root's stencil: one placed below
      // a plain object goes below the root instead.
      std::cout << "WARNING: " NYRA_FILE_LINE_STR ": A WOGUI or subclass has been inserted as a child or a normal WO:\n"
                << "\n   If a WOGUI is being pushed as a child of a non-WOGUI, we have to reconcile the problem that WOGUI\n"
                   "   objects use an orthographic matrix and stencil buffers in connection with the WOGUIRoot to draw\n"
                   "   itself. It is not reasonable to expect a WOGUI to be rendered underneath a WO, so the engine over\n"
                   "   writes the behavior and insert the WOGUI in the WOGUIList as a child of the root. The WOGUIRoot\n"
                   "   will delete this object upon destruction, so your WO that is the parent of this child need *not*\n"
                   "   destroy it. If you need to, you can always search the WOGUIRoot list to find the WOGUI and\n"
                   "   delete it from there.\n"
                << "\n";
      child->setParentWorldObject( nullptr );
      // Without a world container the widget is inserted nowhere; the world container puts a
      // pushed widget below its widget root, or refuses it when it has none.
      if( WorldContainer* wc = ManagerGLView::getGLView()->getWorldContainer() )
         wc->push_back( child );
      return;
   }
   list.push_back( child );

   // Walks up from the owner to the object with no parent. Example: with A top-level and B a child
   // of A, inserting C into B visits B, then A, and reports (C, A) when A is in the world list.
   WO* topLevel = child->getParentWorldObject();
   while( topLevel->getParentWorldObject() != nullptr )
      topLevel = topLevel->getParentWorldObject();
   WorldContainer* wc = ManagerGLView::getGLView()->getWorldContainer();
   if( wc == nullptr )
   {
      std::cout << "WARNING: WorldContainer has not been fully created within GLView; newly inserted\n"
                << "WO may not have had WorldContainer callbacks invoked...\n";
      // The child stays appended; only the hook is skipped.
      return;
   }
   if( wc->isATopLevelWO( topLevel ) )
      wc->onChildWOInsertedInATopLevelWO( child, topLevel );
}

bool WorldObjectChildContainer::eraseViaWOptr( WO* wo )
{
   // Delegating to eraseViaWOIndex keeps the removal and the hook in one place. A null wo matches
   // a null entry left by resize(), which is then erased and reported like any other.
   for( size_t i = 0; i < list.size(); ++i )
      if( list[i] == wo )
         return eraseViaWOIndex( i );
   return false;
}

bool WorldObjectChildContainer::eraseViaWOIndex( size_t index )
{
   if( index >= list.size() )
   {
      std::cout << "ERROR: User invoked WorldObjectChildContainer::eraseViaWOIndex( size_t index )\n"
                << "   with index of " << index << "; however, size of WorldContainer is " << list.size() << ".\n"
                << "   User attempted to access index out of bounds of WorldContainer...\n"
                << "   eraseViaWOIndex is returning false...\n"
                << "   Continuing normally...\n";
      return false;
   }
   WO* wo = list[index];
   // Later children shift down by one; the erased object keeps its parent pointer.
   list.erase( list.begin() + static_cast< std::ptrdiff_t >( index ) );
   if( WorldContainer* wc = ManagerGLView::getGLView()->getWorldContainer() )
      wc->onWORemovedFromContainer( wo );
   return true;
}

WorldObjectChildContainer::iterator WorldObjectChildContainer::at_iter( size_t i )
{
   // Checked only in builds without NDEBUG.
   assert( i < list.size() );
   return list.begin() + static_cast< std::ptrdiff_t >( i );
}

} // namespace Nyra

#include "WorldContainer.h"

#include <cassert>
#include <iostream>

#include "Camera.h"
#include "ManagerOpenGLState.h"
#include "Model.h"
#include "ModelDataShared.h"
#include "ModelMesh.h"
#include "NyraGLTypes.h"
#include "NyraUtil_string.h"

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

// The widget root is made here (on contexts with frame buffer objects) once
// the widget classes exist; until then every container has none.
WorldContainer::WorldContainer() = default;

WorldContainer::~WorldContainer() = default;

// ---- Lookups ---------------------------------------------------------------------------

size_t WorldContainer::size() const
{
   return woList.size();
}

size_t WorldContainer::sizeGUIList() const
{
   return 0;
}

WO* WorldContainer::at( size_t i ) const
{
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

WOGUI* WorldContainer::atGUIList( size_t ) const
{
   return nullptr;
}

WOGUIRoot* WorldContainer::getWOGUIRoot() const
{
   return rootGUI;
}

int WorldContainer::getIndexOfWidgetInGUIList( WOGUI* )
{
   return -1;
}

WOGUI* WorldContainer::getWOGUIAtPixel( unsigned int, unsigned int )
{
   return nullptr;
}

bool WorldContainer::isATopLevelWO( const WO* woToSearchFor ) const
{
   for( const WO* wo : woList )
      if( wo == woToSearchFor )
         return true;
   return false;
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
   return woList.begin() + static_cast< std::ptrdiff_t >( i );
}

int WorldContainer::worldFaceCount()
{
   size_t n = 0;
   for( WO* wo : woList )
      if( wo )
         n += wo->getFaceCountIncludingChildren();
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
   woList.push_back( wo );
}

bool WorldContainer::eraseViaWOptr( WO* wo )
{
   if( wo == nullptr )
      return false;
   for( auto it = woList.begin(); it != woList.end(); ++it )
      if( *it == wo )
      {
         woList.erase( it );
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
   woList.erase( woList.begin() + static_cast< std::ptrdiff_t >( index ) );
   return true;
}

bool WorldContainer::eraseViaWOGUIptr( WOGUI* )
{
   return false;
}

void WorldContainer::clear()
{
   woList.clear();
}

// ---- Bounding-box toggles --------------------------------------------------------------

void WorldContainer::toggleBBox()
{
   for( WO* wo : woList )
      if( wo )
         toggleBBox( wo );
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

void WorldContainer::renderGUI( const Camera& )
{
   ManagerOpenGLState::preserveState();
}

void WorldContainer::renderSelf( const Camera& )
{
}

void WorldContainer::renderWorldSelection( const Camera& cam )
{
   for( size_t i = 0; i < woList.size(); ++i )
   {
      WO* wo = woList[i];
      if( wo )
      {
         ManagerOpenGLState::preserveState();
         if( !ManagerOpenGLState::enableFrustumCulling || wo->isInViewingFrustum( cam.getNyraGeometryFrustum() ) )
            wo->renderSelection( cam );
      }
      printOpenGLErrors( static_cast< int >( i ), wo, NYRA_FILE_LINE_STR );
   }
}

void WorldContainer::renderGUISelection()
{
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
   return {};
}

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

#include "WorldObjectChildContainer.h"

#include <cassert>
#include <cstdlib>
#include <iostream>

#include "GLSLShaderDataShared.h"
#include "WO.h"

namespace Nyra
{

void WorldObjectChildContainer::push_back( WO* child )
{
   if( parentWO == nullptr )
   {
      std::cout << "ERROR in: void WorldObjectChildContainer::push_back( WO* child )...\n"
                << "   WorldObjectChildContainer::parentWO is NULL. This should be set from\n"
                << "   within WO::initInstanceData() during WO construction...\n";
      nyraPauseForKeystrokeIfInteractive( "   Press ENTER to exit...\n" );
      std::exit( -1 );
   }
   child->setParentWorldObject( parentWO );
   list.push_back( child );
}

bool WorldObjectChildContainer::eraseViaWOptr( WO* wo )
{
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
   list.erase( list.begin() + static_cast< std::ptrdiff_t >( index ) );
   return true;
}

WorldObjectChildContainer::iterator WorldObjectChildContainer::at_iter( size_t i )
{
   assert( i < list.size() );
   return list.begin() + static_cast< std::ptrdiff_t >( i );
}

} // namespace Nyra

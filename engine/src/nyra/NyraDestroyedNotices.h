#pragma once
// NyraDestroyedNotices, the callbacks an object runs when it is destroyed.
#include <functional>
#include <utility>
#include <vector>

namespace Nyra
{

// The list of "tell me when you are gone" callbacks of one object (a world
// object, a model). Holders add a callback and keep its key to remove it
// again; the object's destructor calls runAll( this ) first thing. A callback
// may add or remove callbacks of the same object while the list runs; each
// runs at most once. Main thread only.
//
//    unsigned int key = notices.add( [this]( Model* ) { borrowed = nullptr; } );
//    notices.remove( key );   // no longer interested
template< typename T >
class DestroyedNotices
{
public:
   /// Returns the key that removes the callback again.
   unsigned int add( std::function< void( T* ) > notice )
   {
      const unsigned int key = nextKey++;
      notices.emplace_back( key, std::move( notice ) );
      return key;
   }
   /// Removes a callback that has not run; an unknown key is ignored.
   void remove( unsigned int key )
   {
      for( auto& [k, notice] : notices )
         if( k == key )
            notice = nullptr;
      if( !running ) // runAll walks the list by index
         std::erase_if( notices, []( const auto& n ) { return !n.second; } );
   }
   /// Runs every callback with `gone`, in the order they were added, and empties the list.
   void runAll( T* gone )
   {
      running = true;
      for( size_t i = 0; i < notices.size(); ++i )
      {
         auto notice = std::move( notices[i].second );
         notices[i].second = nullptr;
         if( notice )
            notice( gone );
      }
      notices.clear();
      running = false;
   }

private:
   std::vector< std::pair< unsigned int, std::function< void( T* ) > > > notices;
   unsigned int nextKey = 1;
   bool running = false;
};

} // namespace Nyra

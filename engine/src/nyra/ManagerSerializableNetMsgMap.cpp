/*
 * Keeps the message-kind registry as two heap maps, created on the first registration. A vector of
 * every accepted registration lets restartManager replay them after a shut-down, and a
 * function-local table holds the user callbacks. registerNetMsgType fills the maps from static
 * initialisers. createInstance looks up an id's factory; for a generic frame it reads a class name
 * and passes the rest of the payload to that kind's factory. Every lookup stops at null maps, so
 * readers cope with the shut-down state.
 */
#include "ManagerSerializableNetMsgMap.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "NetMessengerStreamBuffer.h"
#include "NetMsg.h"
#include "NetMsgGeneric.h"
#include "NyraUtil_string.h"

namespace Nyra
{

std::map< uint32_t, FuncPtrNetMsgFromStream >* ManagerSerializableNetMsgMap::idToFuncMap = nullptr;
std::map< std::string, uint32_t >* ManagerSerializableNetMsgMap::stringToNameMap = nullptr;

namespace
{

// User callbacks by message id; main thread only.
std::unordered_map< uint32_t, callback_NetMsgT_erased >& user_registered_msg_callback_type_to_func()
{
   // Function-local statics are built on first call, so these tables exist whichever unit's static
   // initialiser reaches them first.
   static std::unordered_map< uint32_t, callback_NetMsgT_erased > table;
   return table;
}

// Every accepted registration in registration order: kinds register only
// before main, so a restart after a shut-down rebuilds the maps from here.
struct Registration
{
   std::string name;
   uint32_t id;
   FuncPtrNetMsgFromStream factory;
};

std::vector< Registration >& registrations()
{
   static std::vector< Registration > table;
   return table;
}

} // namespace

// ======================================================================================
// Registration (static initialisation)
// ======================================================================================

void ManagerSerializableNetMsgMap::registerNetMsgType( const std::string& netMsgStr,
                                                       FuncPtrNetMsgFromStream funcPtrNetMsgFromStream )
{
   // Constant initialised: valid whichever unit's static initialiser calls first.
   static bool hasBeenInitialized = false;
   const uint32_t id = getStringHash( netMsgStr );
   if( !hasBeenInitialized )
   {
      // On the first call the maps are created and NetMsgGeneric is registered before the caller's
      // kind. The flag is set before the nested call, so that call skips this block instead of
      // recursing forever.
      init();
      hasBeenInitialized = true;
      registerNetMsgType( "NetMsgGeneric", &NetMsgGeneric::createFromStream );
   }
   // Null maps can only be seen here after shutdownManager, because a first call has just created
   // them.
   if( stringToNameMap == nullptr || idToFuncMap == nullptr )
   {
      fmt::print( "WARNING: {:s}: ManagerSerializableNetMsgMap is shut down; NetMsg '{:s}' is not registered...\n",
                  NYRA_FILE_LINE_STR, netMsgStr );
      return;
   }

   // emplace leaves an existing name untouched, so the first registration of a name wins and a
   // duplicate's factory is ignored.
   const auto [entry, inserted] = stringToNameMap->emplace( netMsgStr, id );
   if( !inserted )
   {
      fmt::print( "ManagerSerializableNetMsgMap - Already Registered '{:s}' '{:d}'\n", netMsgStr, entry->second );
      return;
   }
   // The new name is already in the map at this point. The collision scan skips it by name and
   // looks for any other name carrying the same id.
   if( hashCollisionExists( netMsgStr ) )
   {
      // The name leaves the map, so it is never sent or received as the other kind.
      stringToNameMap->erase( entry );
      fmt::print( "WARNING: ManagerSerializableNetMsgMap::registerNetMsgType(...) will not register two messages to "
                  "the\n   same callback. NetMsg '{:s}' will not function...\n",
                  netMsgStr );
      return;
   }
   fmt::print( "ManagerSerializableNetMsgMap - New Registered '{:s}' '{:d}'\n", netMsgStr, id );
   // Reached only when the name was new and no other name holds its id. This keeps the factory map
   // and the replay list in step with the name map.
   idToFuncMap->emplace( id, funcPtrNetMsgFromStream );
   registrations().push_back( { netMsgStr, id, funcPtrNetMsgFromStream } );
}

void ManagerSerializableNetMsgMap::init()
{
   // Frees any maps left over and clears the user callbacks, so init always starts from empty
   // maps.
   shutdownManager();
   idToFuncMap = new std::map< uint32_t, FuncPtrNetMsgFromStream >();
   stringToNameMap = new std::map< std::string, uint32_t >();
}

void ManagerSerializableNetMsgMap::shutdownManager()
{
   delete idToFuncMap;
   idToFuncMap = nullptr;
   delete stringToNameMap;
   stringToNameMap = nullptr;
   user_registered_msg_callback_type_to_func().clear();
}

void ManagerSerializableNetMsgMap::restartManager()
{
   // When both maps are present no shut-down happened, and a replay would only repeat
   // registrations already in place.
   if( idToFuncMap != nullptr && stringToNameMap != nullptr )
      return;
   init();
   // Replaying in registration order restores the same names and ids, because each stored id is
   // the hash taken at registration.
   for( const Registration& r : registrations() )
   {
      stringToNameMap->emplace( r.name, r.id );
      idToFuncMap->emplace( r.id, r.factory );
   }
}

uint32_t ManagerSerializableNetMsgMap::getStringHash( const std::string& str )
{
   return netMsgIDOfClassName( str );
}

bool ManagerSerializableNetMsgMap::hashCollisionExists( const std::string& newClassName )
{
   const uint32_t h = getStringHash( newClassName );
   // Scans every registered name; each registration pays this once, before main. Callers must
   // ensure the map is not null.
   for( const auto& [name, id] : *stringToNameMap )
   {
      if( id != h || name == newClassName )
         continue;
      fmt::print( "WARNING: Hash Collision Exists between NetMsg '{:s}' and '{:s}'\n"
                  "   Both hash to the scalar {:d}\n..."
                  "   Rename one of the two conflicting NetMsg Subclasses to the hashes do not collide or get\n"
                  "   Tovrin to rework this...\n",
                  name, newClassName, h );
      return true;
   }
   return false;
}

// ======================================================================================
// Lookups (network and sending threads; read only)
// ======================================================================================

NetMsg* ManagerSerializableNetMsgMap::createInstance( uint32_t netMsgID, NetMessengerStreamBuffer& is )
{
   return createInstanceReporting( netMsgID, is, true );
}

NetMsg* ManagerSerializableNetMsgMap::createInstanceWithoutReport( uint32_t netMsgID, NetMessengerStreamBuffer& is )
{
   return createInstanceReporting( netMsgID, is, false );
}

NetMsg* ManagerSerializableNetMsgMap::createInstanceReporting( uint32_t netMsgID, NetMessengerStreamBuffer& is,
                                                               bool report )
{
   if( idToFuncMap == nullptr || stringToNameMap == nullptr )
      return nullptr;
   const auto factory = idToFuncMap->find( netMsgID );
   if( factory == idToFuncMap->end() )
      return nullptr;
   // Records the stream state before the factory reads, so the check below can tell whether the
   // generic frame's name was read completely.
   const bool wasGood = is.isGood();
   NetMsg* msg = factory->second( is );
   // Only id 1 frames carry a nested kind. Every other message, and a generic frame the factory
   // refused, goes back as built.
   if( netMsgID != netMsgIDOfClassName( "NetMsgGeneric" ) || msg == nullptr )
      return msg;

   // A generic frame: the payload names the real kind, whose payload follows.
   auto* generic = dynamic_cast< NetMsgGeneric* >( msg );
   if( generic == nullptr )
      return msg;
   // The name is moved out before the wrapper is deleted, because it lives inside the wrapper.
   const std::string name = std::move( generic->messageStrToCreate );
   delete msg;
   // If the stream was good before the read and went bad during it, the name ran out before its
   // terminator and is not looked up. A stream that was already bad beforehand is not held against
   // the name.
   const bool nameRead = !wasGood || is.isGood(); // a name without its NUL is no name
   const auto named = nameRead ? stringToNameMap->find( name ) : stringToNameMap->end();
   if( named == stringToNameMap->end() )
   {
      if( report )
         fmt::print( "Invalid NetMsgGeneric key '{:s}'. The first param of a\n"
                     " generic message must be a c string equal to a valid NetMsg subclass...\n",
                     name );
      return nullptr;
   }
   const auto namedFactory = idToFuncMap->find( named->second );
   if( namedFactory == idToFuncMap->end() )
      return nullptr;
   // The named kind's factory continues from the stream's cursor, just past the name, so it reads
   // its own payload.
   return namedFactory->second( is );
}

bool ManagerSerializableNetMsgMap::isValidHeader( uint32_t netMsgID )
{
   // Null maps answer false, the same as an unknown id.
   return idToFuncMap != nullptr && idToFuncMap->contains( netMsgID );
}

uint32_t ManagerSerializableNetMsgMap::getNetMsgID( const std::string& className )
{
   if( stringToNameMap == nullptr )
      return 0;
   const auto it = stringToNameMap->find( className );
   return it == stringToNameMap->end() ? 0 : it->second;
}

// ======================================================================================
// User callbacks (main thread)
// ======================================================================================

bool ManagerSerializableNetMsgMap::register_NetMsg_to_user_defined_callback( callback_NetMsgT_erased func )
{
   auto& table = user_registered_msg_callback_type_to_func();
   // Each id keeps one callback, taken from the callback object itself, so a second callback for
   // the same id replaces the first after the notice.
   const uint32_t key = func.NetMsgID;
   if( table.contains( key ) )
      fmt::print( "NOTICE: {:s}: A NetMsgT callback for {:d} has already been established... Overwriting...\n",
                  NYRA_FILE_LINE_STR, key );
   table.insert_or_assign( key, std::move( func ) );
   return true;
}

bool ManagerSerializableNetMsgMap::invoke_user_defined_callback_transferring_ownership( NetMsg* msg )
{
   if( msg == nullptr )
      return false;
   auto& table = user_registered_msg_callback_type_to_func();
   const auto it = table.find( msg->getNetMsgID() );
   if( it == table.end() )
      return false;
   // A copy keeps the callable alive should it replace its own entry while it runs.
   callback_NetMsgT_erased callback = it->second;
   return callback( msg );
}

} // namespace Nyra

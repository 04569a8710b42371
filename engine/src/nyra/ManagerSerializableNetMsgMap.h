#pragma once
// ManagerSerializableNetMsgMap: the process-wide registry of message kinds
// (class name, id, factory) and of one user callback per message id.
//
// Every kind registers its class name and factory from a static initialiser
// (see NetMsg.h); the id is a hash of the class name, so engine instances
// agree on ids without exchanging them. Receivers turn an id and a payload
// into a message with createInstance; senders ask getNetMsgID for their id.
// Registration works from any translation unit's static initialiser in any
// order: the maps are made on first use. The maps are only read once main
// runs; callbacks are registered and invoked on the main thread.
// After shutdownManager() lookups answer 0, null or false and registrations
// are refused until restartManager() (the next engine start-up) rebuilds the
// maps from the kinds registered before main.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "NetMsg_callback_decl.h"

namespace Nyra
{

class NetMsg;
class NetMessengerStreamBuffer;

// A kind's factory: reads the payload and returns a new message, or null.
typedef NetMsg* ( *FuncPtrNetMsgFromStream )( NetMessengerStreamBuffer& );

// Message id of a class name: the low 32 bits of a 64-bit combine over the
// name's bytes, each read as a signed 8-bit value; the empty name gives 0.
// ("NetMsgGeneric" is given id 1 by the registry, not by this hash.)
constexpr uint32_t netMsgNameHash( std::string_view name )
{
   constexpr uint64_t m = 0xC6A4A7935BD1E995ull;
   uint64_t seed = 0;
   for( const char c : name )
   {
      uint64_t k = static_cast< uint64_t >( static_cast< int64_t >( static_cast< int8_t >( c ) ) );
      k *= m;
      k ^= k >> 47;
      k *= m;
      seed ^= k;
      seed *= m;
      seed += 0xE6546B64ull;
   }
   return static_cast< uint32_t >( seed );
}

// The id a registered class name gets.
constexpr uint32_t netMsgIDOfClassName( std::string_view className )
{
   return className == "NetMsgGeneric" ? 1u : netMsgNameHash( className );
}

class ManagerSerializableNetMsgMap
{
public:
   ManagerSerializableNetMsgMap() = delete;

   // Registers a kind; called by the kinds' registrar objects before main. A
   // name registered twice keeps its first registration; a name whose id is
   // taken by another name is dropped (getNetMsgID of it gives 0).
   static void registerNetMsgType( const std::string& netMsgStr, FuncPtrNetMsgFromStream funcPtrNetMsgFromStream );

   // Builds a received message from its payload, read from the stream's
   // cursor; null for an unknown id, a payload the kind refuses, or a generic
   // frame (id 1) naming no registered kind. The caller owns the result.
   static NetMsg* createInstance( uint32_t netMsgID, NetMessengerStreamBuffer& is );
   // The same without printing the invalid-key lines of a generic frame: the
   // network readers report what they refuse themselves, bounded.
   static NetMsg* createInstanceWithoutReport( uint32_t netMsgID, NetMessengerStreamBuffer& is );
   // True when a factory is registered for the id.
   static bool isValidHeader( uint32_t netMsgID );
   // The id registered for the class name, 0 when it is not registered.
   static uint32_t getNetMsgID( const std::string& className );

   // Stores the callback under its NetMsgID, replacing (with a notice) an
   // earlier one; always true. Main thread only.
   static bool register_NetMsg_to_user_defined_callback( callback_NetMsgT_erased func );
   // Hands msg to the callback of its id; true means the callback now owns
   // msg, false (no callback, or one without callable) that the caller keeps it.
   static bool invoke_user_defined_callback_transferring_ownership( NetMsg* msg );

   // Frees both maps and forgets the user callbacks (engine tear-down: they
   // belong to the module being torn down).
   static void shutdownManager();
   // Engine start-up: after a shutdownManager(), makes the maps again from every
   // kind registered so far, with the same ids; does nothing while they exist.
   // Main thread, before the message server starts.
   static void restartManager();

private:
   static NetMsg* createInstanceReporting( uint32_t netMsgID, NetMessengerStreamBuffer& is, bool report );
   static void init();
   static uint32_t getStringHash( const std::string& str );
   static bool hashCollisionExists( const std::string& newClassName );

   // Null before the first registration and after shut-down; constant
   // initialised, so registrars of any unit may run before this unit's own.
   static std::map< uint32_t, FuncPtrNetMsgFromStream >* idToFuncMap;  ///< id -> factory
   static std::map< std::string, uint32_t >* stringToNameMap;          ///< class name -> id
};

} // namespace Nyra

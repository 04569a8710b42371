#pragma once
// callback_NetMsgT_erased: one user callback for received messages of one
// kind, type-erased so the registry can hold callbacks of every kind in one
// table (ManagerSerializableNetMsgMap). The callback takes the message over.
//
// Build one for a kind with make_NetMsg_callback, whose callable receives the
// message as a std::unique_ptr of that kind on the main thread:
//
//    auto cb = make_NetMsg_callback< NetMsgSendData >(
//       []( std::unique_ptr< NetMsgSendData > msg ) { use( msg->a ); } );
//    ManagerSerializableNetMsgMap::register_NetMsg_to_user_defined_callback( std::move( cb ) );
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include <fmt/core.h>

#include "NyraUtil_string.h"

namespace Nyra
{

class NetMsg;

struct callback_NetMsgT_erased
{
   // The callable behind the erasure; it owns every message it is called with.
   struct callback_abstract
   {
      virtual ~callback_abstract() = default;
      virtual void operator()( NetMsg* msg ) = 0;
   };

   callback_NetMsgT_erased() = default;
   callback_NetMsgT_erased( uint32_t netMsgID, std::shared_ptr< callback_abstract > callable )
       : NetMsgID( netMsgID ), pimpl( std::move( callable ) )
   {
   }

   // False (msg untouched, still the caller's) without a callable; otherwise
   // hands msg to the callable, which now owns it, and returns true.
   bool operator()( NetMsg* msg )
   {
      if( !pimpl )
         return false;
      ( *pimpl )( msg );
      return true;
   }

   uint32_t NetMsgID = 0; ///< the id of the kind this callback takes

private:
   std::shared_ptr< callback_abstract > pimpl; ///< shared between copies
};

// The typed callable of kind T: casts the received message to T and hands it
// over as a unique_ptr. A message of another class (never sent under T's id
// by a sound peer) is deleted with a warning.
template< typename T >
class callback_NetMsgT final : public callback_NetMsgT_erased::callback_abstract
{
public:
   explicit callback_NetMsgT( std::function< void( std::unique_ptr< T > ) > f ) : func( std::move( f ) ) {}

   void operator()( NetMsg* msg ) override
   {
      std::unique_ptr< NetMsg > owned( msg );
      if( T* typed = dynamic_cast< T* >( msg ) )
      {
         owned.release();
         if( func )
            func( std::unique_ptr< T >( typed ) );
         else
            delete typed;
         return;
      }
      fmt::print( "WARNING: {:s}: a message of another class arrived for a typed callback; dropped...\n",
                  NYRA_FILE_LINE_STR );
   }

private:
   std::function< void( std::unique_ptr< T > ) > func;
};

// A callback for kind T under T's message id (0 when T is not registered).
template< typename T >
callback_NetMsgT_erased make_NetMsg_callback( std::function< void( std::unique_ptr< T > ) > func )
{
   const uint32_t id = T{}.getNetMsgID();
   return callback_NetMsgT_erased( id, std::make_shared< callback_NetMsgT< T > >( std::move( func ) ) );
}

} // namespace Nyra

/*
 * Tests the ManagerSerializableNetMsgMap registry, which maps message class names to 32-bit ids,
 * builds messages from stream bytes by id and hands built messages to user callbacks. Messages are
 * made as a reader would make them: payload bytes are wrapped in a NetMessengerStreamBuffer and
 * passed to createInstance with an id. Id 1 is the generic frame, whose payload begins with a
 * NUL-terminated class name. Registration output is captured from stdout and compared exactly,
 * covering new, duplicate and colliding names. The registry is shared by the whole process, and
 * the shutdown test is defined after every test that needs it.
 */
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ManagerSerializableNetMsgMap.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsg.h"
#include "NetMsgGeneric.h"
#include "NetMsg_callback_decl.h"
#include "NetMsgTestKinds.h"

// Later tests expect the test kinds, such as NetMsgTestU32, to be registered already, and that
// rests on the registrars this macro defines.
NYRA_DEFINE_TEST_NETMSG_REGISTRARS

using namespace Nyra;
using NyraTest::NetMsgTestOneFloat;
using NyraTest::NetMsgTestThreeFloats;
using NyraTest::NetMsgTestU32;
using Registry = ManagerSerializableNetMsgMap;

namespace
{

// A message built from bytes, as a reader would.
NetMsg* createFrom( uint32_t id, std::vector< char > payload )
{
   // The buffer points into payload, a by-value parameter that lives until createInstance returns.
   // The result is a new message or null.
   NetMessengerStreamBuffer is( payload.data(), static_cast< uint32_t >( payload.size() ), false );
   return Registry::createInstance( id, is );
}

// withNul appends a zero byte so the name reads as a C string, which a generic frame needs;
// without it the name has no terminator.
std::vector< char > bytesOf( const std::string& s, bool withNul )
{
   std::vector< char > v( s.begin(), s.end() );
   if( withNul )
      v.push_back( 0 );
   return v;
}

// Runs a program with no input and gives everything it printed.
std::string runProgram( const std::string& path, int& exitStatus )
{
   std::string out;
   // Input comes from /dev/null and stderr is redirected into stdout, so the text holds both
   // streams. If popen fails, the status is -1 and the text is empty.
   FILE* p = ::popen( ( path + " </dev/null 2>&1" ).c_str(), "r" );
   if( p == nullptr )
   {
      exitStatus = -1;
      return out;
   }
   char buf[4096];
   size_t n = 0;
   // Reads until fread returns 0. pclose then gives the wait status, which is 0 when the program
   // exits with 0.
   while( ( n = std::fread( buf, 1, sizeof( buf ), p ) ) > 0 )
      out.append( buf, n );
   exitStatus = ::pclose( p );
   return out;
}

} // namespace

// ---- Message ids ----------------------------------------------------------------------------

TEST( ManagerSerializableNetMsgMap, IdsOfTheSystemsKindsAndOfSignedBytes )
{
   const std::vector< std::pair< const char*, uint32_t > > table = {
      { "NetMsgGeneric", 1u },
      { "NetMsg", 1929798847u },
      { "NetMsgSendData", 2955879843u },
      { "NetMsgSendDataReply", 2065440823u },
      { "NetMsgCreateWOReply", 322756710u },
      { "NetMsgReplyOneFloat", 307300446u },
      { "NetMsgSendDCM3x3", 529945180u },
      { "NetMsgSendGLTexture", 3300381941u },
      { "NetMsgCaf\xC3\xA9", 2117408627u }, // bytes above 0x7F count as negative
      { "", 0u },
   };
   for( const auto& [name, id] : table )
      EXPECT_EQ( netMsgIDOfClassName( name ), id ) << name;
   EXPECT_NE( netMsgNameHash( "NetMsgGeneric" ), 1u );
   static_assert( netMsgIDOfClassName( "NetMsgSendData" ) == 2955879843u );
}

TEST( ManagerSerializableNetMsgMap, RegisteredKindsAnswerLookups )
{
   // Name lookups give the same ids as the hash, and an instance's id matches its type's
   // compile-time id.
   EXPECT_EQ( Registry::getNetMsgID( "NetMsgGeneric" ), 1u );
   EXPECT_EQ( Registry::getNetMsgID( "NetMsg" ), 1929798847u );
   EXPECT_EQ( Registry::getNetMsgID( "NetMsgTestU32" ), netMsgNameHash( "NetMsgTestU32" ) );
   EXPECT_EQ( NetMsgTestU32().getNetMsgID(), NetMsgTestU32::getNetMsgID_consteval() );
   EXPECT_TRUE( Registry::isValidHeader( 1 ) );
   EXPECT_TRUE( Registry::isValidHeader( 1929798847u ) );

   // Unknown names, id 0 and unregistered ids fail quietly with 0, false or null and print
   // nothing, even when id 0 has a 4-byte payload.
   testing::internal::CaptureStdout();
   EXPECT_EQ( Registry::getNetMsgID( "NetMsgNeverRegistered" ), 0u );
   EXPECT_FALSE( Registry::isValidHeader( 0 ) );
   EXPECT_EQ( createFrom( 0, { 0, 0, 0, 1 } ), nullptr );
   EXPECT_EQ( createFrom( 12345, {} ), nullptr );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
}

// ---- Registration texts ----------------------------------------------------------------------

TEST( ManagerSerializableNetMsgMap, SecondRegistrationOfANameKeepsTheFirst )
{
   // A duplicate name prints "Already Registered" with its id and keeps the first factory. Bytes
   // 0,0,0,9 still build a NetMsgTestU32 with value 9, so the four bytes are read most significant
   // first.
   testing::internal::CaptureStdout();
   Registry::registerNetMsgType( "NetMsgTestU32", &NetMsg::createFromStream );
   EXPECT_EQ( testing::internal::GetCapturedStdout(),
              "ManagerSerializableNetMsgMap - Already Registered 'NetMsgTestU32' '" +
                 std::to_string( netMsgNameHash( "NetMsgTestU32" ) ) + "'\n" );
   std::unique_ptr< NetMsg > msg( createFrom( netMsgNameHash( "NetMsgTestU32" ), { 0, 0, 0, 9 } ) );
   ASSERT_NE( dynamic_cast< NetMsgTestU32* >( msg.get() ), nullptr );
   EXPECT_EQ( static_cast< NetMsgTestU32* >( msg.get() )->value, 9u );
}

TEST( ManagerSerializableNetMsgMap, NewRegistrationPrintsItsLine )
{
   testing::internal::CaptureStdout();
   Registry::registerNetMsgType( "NetMsgLateKind", &NetMsg::createFromStream );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "ManagerSerializableNetMsgMap - New Registered 'NetMsgLateKind' '" +
                                                         std::to_string( netMsgNameHash( "NetMsgLateKind" ) ) + "'\n" );
   EXPECT_TRUE( Registry::isValidHeader( netMsgNameHash( "NetMsgLateKind" ) ) );
}

// Two names with one id: the second is dropped, so it is neither sent nor received as the first.
TEST( ManagerSerializableNetMsgMap, HashCollisionDropsTheSecondName )
{
   // The two names are asserted to share a hash first, so the test stops clearly if the hash ever
   // changes. The first name registers; the second prints the collision warnings and is dropped,
   // so its lookup gives 0 and the id still builds the first kind.
   const std::string first = "NetMsgCollide65983", second = "NetMsgCollide111072";
   ASSERT_EQ( netMsgNameHash( first ), netMsgNameHash( second ) );
   const uint32_t id = netMsgNameHash( first );
   testing::internal::CaptureStdout();
   Registry::registerNetMsgType( first, &NetMsgTestU32::createFromStream );
   Registry::registerNetMsgType( second, &NetMsgTestOneFloat::createFromStream );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( out, "ManagerSerializableNetMsgMap - New Registered '" + first + "' '" + std::to_string( id ) +
                      "'\n"
                      "WARNING: Hash Collision Exists between NetMsg '" +
                      first + "' and '" + second + "'\n   Both hash to the scalar " + std::to_string( id ) +
                      "\n...   Rename one of the two conflicting NetMsg Subclasses to the hashes do not collide or "
                      "get\n   Tovrin to rework this...\n"
                      "WARNING: ManagerSerializableNetMsgMap::registerNetMsgType(...) will not register two "
                      "messages to the\n   same callback. NetMsg '" +
                      second + "' will not function...\n" );
   EXPECT_EQ( Registry::getNetMsgID( first ), id );
   EXPECT_EQ( Registry::getNetMsgID( second ), 0u );
   std::unique_ptr< NetMsg > msg( createFrom( id, { 0, 0, 0, 5 } ) );
   EXPECT_NE( dynamic_cast< NetMsgTestU32* >( msg.get() ), nullptr );

   testing::internal::CaptureStdout();
   // A generic frame naming the dropped name fails too, because that name is not a registered key.
   EXPECT_EQ( createFrom( 1, bytesOf( second, true ) ), nullptr ); // a generic frame naming it is refused
   EXPECT_NE( testing::internal::GetCapturedStdout().find( "Invalid NetMsgGeneric key '" + second + "'" ),
              std::string::npos );
}

// ---- Generic frames ------------------------------------------------------------------------

TEST( ManagerSerializableNetMsgMap, GenericFrameNamingNoRegisteredKindIsRefused )
{
   // Builds the exact refusal text for a generic frame, quoting the name it read.
   const auto invalid = []( const std::string& name ) {
      return "Invalid NetMsgGeneric key '" + name +
             "'. The first param of a\n generic message must be a c string equal to a valid NetMsg subclass...\n";
   };
   struct Case
   {
      const char* what;
      std::vector< char > payload;
      std::string printedName;
   };
   // Each payload must give null and print the refusal exactly once, naming what was read; an
   // empty payload reads as an empty name.
   const std::vector< Case > cases = {
      { "unregistered", bytesOf( "NetMsgNobody", true ), "NetMsgNobody" },
      { "empty payload", {}, "" },
      { "name without NUL", bytesOf( "NetMsg", false ), "NetMsg" }, // cut off: no name at all
   };
   for( const auto& c : cases )
   {
      SCOPED_TRACE( c.what );
      testing::internal::CaptureStdout();
      EXPECT_EQ( createFrom( 1, c.payload ), nullptr );
      EXPECT_EQ( testing::internal::GetCapturedStdout(), invalid( c.printedName ) );
   }
}

TEST( ManagerSerializableNetMsgMap, GenericFrameOfAKindWhosePayloadFailsGivesNull )
{
   // The name is registered, but only one of the four bytes NetMsgTestU32 reads is present, so
   // creation fails with null and nothing is printed.
   std::vector< char > payload = bytesOf( "NetMsgTestU32", true );
   payload.push_back( 0 ); // one byte of four
   testing::internal::CaptureStdout();
   EXPECT_EQ( createFrom( 1, payload ), nullptr );
   EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
}

// ---- User callbacks --------------------------------------------------------------------------

TEST( ManagerSerializableNetMsgMap, CallbackTakesItsKindAndTheLatestReplacesTheFirst )
{
   std::vector< std::string > calls;
   // Each callback is tied to its kind's id and receives a unique_ptr, so it owns the message it
   // is given.
   auto first = make_NetMsg_callback< NetMsgTestThreeFloats >(
      [&]( std::unique_ptr< NetMsgTestThreeFloats > m ) { calls.push_back( "first " + std::to_string( m->a ) ); } );
   auto second = make_NetMsg_callback< NetMsgTestThreeFloats >(
      [&]( std::unique_ptr< NetMsgTestThreeFloats > m ) { calls.push_back( "second " + std::to_string( m->a ) ); } );
   const uint32_t id = netMsgNameHash( "NetMsgTestThreeFloats" );
   EXPECT_EQ( first.NetMsgID, id );

   testing::internal::CaptureStdout();
   // Both registrations return true; the second replaces the first and prints exactly one NOTICE
   // naming the id.
   EXPECT_TRUE( Registry::register_NetMsg_to_user_defined_callback( first ) );
   EXPECT_TRUE( Registry::register_NetMsg_to_user_defined_callback( second ) );
   const std::string out = testing::internal::GetCapturedStdout();
   const std::string notice = "A NetMsgT callback for " + std::to_string( id ) +
                              " has already been established... Overwriting...\n";
   EXPECT_EQ( out.rfind( "NOTICE: ", 0 ), 0u );
   EXPECT_NE( out.find( notice ), std::string::npos );
   EXPECT_EQ( out.find( "NOTICE: ", 1 ), std::string::npos ); // once

   // The raw new message passes to the registered callback, which holds it in a unique_ptr. Only
   // "second" runs, and std::to_string prints 3 as "3.000000".
   auto* msg = new NetMsgTestThreeFloats();
   msg->a = 3;
   EXPECT_TRUE( Registry::invoke_user_defined_callback_transferring_ownership( msg ) ); // the callback owns it now
   EXPECT_EQ( calls, std::vector< std::string >{ "second 3.000000" } );

   // A kind without a callback stays with the caller.
   NetMsgTestU32 other;
   // A kind with no callback returns false and is not taken, so a stack object can be passed.
   EXPECT_FALSE( Registry::invoke_user_defined_callback_transferring_ownership( &other ) );
}

TEST( ManagerSerializableNetMsgMap, CallbackWithoutCallableLeavesTheMessageWithTheCaller )
{
   // A default-constructed erased callback has no callable. Calling it returns false, and once it
   // is registered, invoking also returns false and leaves msg with the caller.
   callback_NetMsgT_erased empty;
   empty.NetMsgID = netMsgNameHash( "NetMsgTestU32" );
   NetMsgTestU32 msg;
   EXPECT_FALSE( empty( &msg ) );
   Registry::register_NetMsg_to_user_defined_callback( empty );
   EXPECT_FALSE( Registry::invoke_user_defined_callback_transferring_ownership( &msg ) );
}

// A callback may replace itself while it runs: the running callable stays alive.
TEST( ManagerSerializableNetMsgMap, CallbackReplacingItselfWhileRunningIsSafe )
{
   int firstCalls = 0, secondCalls = 0;
   const auto second = make_NetMsg_callback< NetMsgTestU32 >(
      [&]( std::unique_ptr< NetMsgTestU32 > ) { ++secondCalls; } );
   // The first callable holds its own copy of this string. It adds 1 only if the copy is intact
   // while it replaces itself, so firstCalls == 1 shows the running callable outlived its
   // replacement. The second invoke reaches the new callback, and stdout is captured to absorb the
   // overwrite notice.
   std::string captured = "kept alive";
   testing::internal::CaptureStdout();
   Registry::register_NetMsg_to_user_defined_callback(
      make_NetMsg_callback< NetMsgTestU32 >( [&, captured]( std::unique_ptr< NetMsgTestU32 > ) {
         Registry::register_NetMsg_to_user_defined_callback( second );
         firstCalls += captured == "kept alive" ? 1 : 100;
      } ) );
   EXPECT_TRUE( Registry::invoke_user_defined_callback_transferring_ownership( new NetMsgTestU32() ) );
   EXPECT_TRUE( Registry::invoke_user_defined_callback_transferring_ownership( new NetMsgTestU32() ) );
   testing::internal::GetCapturedStdout();
   EXPECT_EQ( firstCalls, 1 );
   EXPECT_EQ( secondCalls, 1 );
}

// ---- Shut-down -------------------------------------------------------------------------------

TEST( ManagerSerializableNetMsgMap, AfterShutdownLookupsAnswerNothingAndRegistrationIsRefused )
{
   // After shutdown, even NetMsg and id 1 are unknown. A new registration prints a WARNING that it
   // is not registered, and its name still looks up to 0.
   Registry::shutdownManager();
   EXPECT_EQ( Registry::getNetMsgID( "NetMsg" ), 0u );
   EXPECT_EQ( NetMsg().getNetMsgID(), 0u );
   EXPECT_FALSE( Registry::isValidHeader( 1 ) );
   testing::internal::CaptureStdout();
   EXPECT_EQ( createFrom( 1, bytesOf( "NetMsg", true ) ), nullptr );
   Registry::registerNetMsgType( "NetMsgAfterShutdown", &NetMsg::createFromStream );
   const std::string out = testing::internal::GetCapturedStdout();
   EXPECT_EQ( out.rfind( "WARNING: ", 0 ), 0u );
   EXPECT_NE( out.find( "'NetMsgAfterShutdown' is not registered...\n" ), std::string::npos );
   EXPECT_EQ( Registry::getNetMsgID( "NetMsgAfterShutdown" ), 0u );
   Registry::shutdownManager(); // twice is harmless
}

// ---- A program of its own --------------------------------------------------------------------

// The lines printed before main: NetMsgGeneric first (id 1), then NetMsg, then
// NetMsgGeneric's own registrar finding it registered; the program's own kind
// registers from its static initialiser and round-trips (plain and generic frames).
TEST( ManagerSerializableNetMsgMap, OutsideProgramRegistersItsOwnKindBeforeMain )
{
   int status = 0;
   // NYRA_NETMSG_OUTSIDE_PROGRAM gives the path of a separately built program; status 0 means it
   // exited with code 0.
   const std::string out = runProgram( NYRA_NETMSG_OUTSIDE_PROGRAM, status );
   EXPECT_EQ( status, 0 ) << out;
   // at finds a whole line by matching its trailing newline and returns npos if the line is
   // absent. The offsets stand for print order, and genericNew must be 0, so nothing is printed
   // before it.
   const auto at = [&]( const std::string& line ) { return out.find( line + "\n" ); };
   const size_t genericNew = at( "ManagerSerializableNetMsgMap - New Registered 'NetMsgGeneric' '1'" );
   const size_t baseNew = at( "ManagerSerializableNetMsgMap - New Registered 'NetMsg' '1929798847'" );
   const size_t genericAgain = at( "ManagerSerializableNetMsgMap - Already Registered 'NetMsgGeneric' '1'" );
   const size_t ownNew = at( "ManagerSerializableNetMsgMap - New Registered 'NetMsgOutsideKind' '" +
                             std::to_string( netMsgNameHash( "NetMsgOutsideKind" ) ) + "'" );
   const size_t mainLine = at( "main" );
   ASSERT_NE( mainLine, std::string::npos ) << out;
   EXPECT_EQ( genericNew, 0u ) << out;
   EXPECT_LT( genericNew, baseNew ) << out;
   EXPECT_LT( baseNew, genericAgain ) << out;
   EXPECT_LT( genericAgain, mainLine ) << out;
   EXPECT_LT( ownNew, mainLine ) << out;
   EXPECT_NE( at( "round trip: ok" ), std::string::npos ) << out;
}

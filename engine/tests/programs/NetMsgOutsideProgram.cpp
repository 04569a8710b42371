// A program outside the engine that links nyra and declares its own message
// kind. Its registrar may run before the engine's own; the registry test runs
// it, reads the lines printed before main, and expects "round trip: ok".
#include <cstdint>
#include <memory>
#include <string>

#include <fmt/core.h>

#include "ManagerSerializableNetMsgMap.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsg.h"

class NetMsgOutsideKind : public Nyra::NetMsg
{
public:
   typedef NetMsgOutsideKind ThisClassType;
   std::string getClassName() const override { return "NetMsgOutsideKind"; }
   uint32_t getNetMsgID() const override
   {
      // The ID comes from the registry lookup of the class name; main checks it against the
      // consteval netMsgIDOfClassName value and that it is non-zero.
      return Nyra::ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgOutsideKind" );
   }
   ~NetMsgOutsideKind() override = default;
   bool toStream( Nyra::NetMessengerStreamBuffer& os ) const override
   {
      // The field order count, x, label must match fromStream exactly, or the read-back values
      // land in the wrong fields.
      os << count << x << label;
      return true;
   }
   bool fromStream( Nyra::NetMessengerStreamBuffer& is ) override
   {
      is >> count >> x >> label;
      // Writing always reports success, but reading reports the stream state, so a short or
      // malformed buffer makes fromStream return false.
      return is.isGood();
   }
   static Nyra::NetMsg* createFromStream( Nyra::NetMessengerStreamBuffer& is )
   {
      // On a failed read the partly filled message is deleted and nullptr is returned to the
      // registry caller.
      auto* msg = new NetMsgOutsideKind();
      if( msg->fromStream( is ) )
         return msg;
      delete msg;
      return nullptr;
   }
   class NetMsg_SerializableNetMsgOutsideKindMap
   {
   public:
      NetMsg_SerializableNetMsgOutsideKindMap()
      {
         Nyra::ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgOutsideKind",
                                                                 &NetMsgOutsideKind::createFromStream );
      }
   };
   // Compile-time twins of getClassName and getNetMsgID, used by main to compare the runtime ID
   // with the consteval one.
   static consteval std::string_view getClassName_consteval() { return "NetMsgOutsideKind"; }
   static consteval uint32_t getNetMsgID_consteval() { return Nyra::netMsgIDOfClassName( "NetMsgOutsideKind" ); }

   uint32_t count = 0;
   double x = 0;
   std::string label;
};

// This global is constructed during static initialization, before main runs, so createInstance can
// already find the kind when roundTrip calls it.
NetMsgOutsideKind::NetMsg_SerializableNetMsgOutsideKindMap instanceWO_SerializeableNetMsgOutsideKindMap;

namespace
{

// Writes msg's frame (plain, or as a generic frame naming its kind) and reads it back.
std::unique_ptr< NetMsgOutsideKind > roundTrip( const NetMsgOutsideKind& msg, bool generic )
{
   Nyra::NetMessengerStreamBuffer os( true, 16384 );
   if( generic )
   {
      // The generic header is written with length 0; updatePayloadLengthInHeader sets it after the
      // payload, and the check below needs it to equal the buffer length minus the 8 header bytes.
      os << uint32_t{ 1 } << uint32_t{ 0 } << msg.getClassName();
      msg.toStream( os );
      os.updatePayloadLengthInHeader();
   }
   else
      msg.toStreamIncludingHeader( os );
   // A second buffer reads back the bytes just written, beginning with the same two header words.
   Nyra::NetMessengerStreamBuffer is( os.getBuffer(), os.getBufferLen(), false );
   uint32_t id = 0, len = 0;
   is >> id >> len;
   if( !is.isGood() || len != os.getBufferLen() - 8 || !Nyra::ManagerSerializableNetMsgMap::isValidHeader( id ) )
      return nullptr;
   // Ownership goes to a unique_ptr first, so a message of some other kind is freed when the cast
   // fails.
   std::unique_ptr< Nyra::NetMsg > back( Nyra::ManagerSerializableNetMsgMap::createInstance( id, is ) );
   if( auto* typed = dynamic_cast< NetMsgOutsideKind* >( back.get() ) )
   {
      // release comes before wrapping the typed pointer, so exactly one smart pointer owns the
      // object.
      back.release();
      return std::unique_ptr< NetMsgOutsideKind >( typed );
   }
   return nullptr;
}

} // namespace

int main()
{
   fmt::print( "main\n" );
   NetMsgOutsideKind msg;
   msg.count = 42;
   msg.x = -0.125;
   msg.label = "outside";
   bool ok = msg.getNetMsgID() == NetMsgOutsideKind::getNetMsgID_consteval() && msg.getNetMsgID() != 0;
   // Both the plain frame and the generic one must survive the round trip; ok is and-ed, so one
   // failure fails the run.
   for( const bool generic : { false, true } )
   {
      const auto back = roundTrip( msg, generic );
      // -0.125 is exact in binary floating point, so comparing with == after the round trip is
      // exact.
      ok = ok && back && back->count == 42 && back->x == -0.125 && back->label == "outside";
   }
   fmt::print( "round trip: {:s}\n", ok ? "ok" : "FAILED" );
   // The exit code follows the printed line: 0 for ok, 1 for FAILED.
   return ok ? 0 : 1;
}

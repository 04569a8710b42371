/*
 * Reads an ADS-B receiver one byte per read, handing each completed read to the byte collector of
 * the base class. On the main thread, getLatestUnreadPacket joins the unfinished text kept from
 * the last call with the new bytes and cuts the result after each '#'. It accepts each piece that
 * matches the whole frame pattern and passes the checksum, and it keeps a tail that could still
 * grow into a frame. The patterns are compiled once, on first use.
 */
#include "NyraSerialPortADSBCom.h"

#include <memory>
#include <sstream>
#include <vector>

#include <boost/regex.hpp>
#include <fmt/core.h>

namespace Nyra
{

namespace
{
// Three signed decimal numbers, an unsigned integer and '#', single blanks between.
const char* const FRAME_PATTERN =
   "^[-+]?([0-9]*\\.[0-9]+|[0-9]+) [-+]?([0-9]*\\.[0-9]+|[0-9]+) [-+]?([0-9]*\\.[0-9]+|[0-9]+) [0-9]+";

enum class FrameMatch { none, partial, whole };

// How text matches the pattern as a whole: not at all, as a possible
// beginning of a matching text, or completely.
FrameMatch matchFrame( const std::string& text, const boost::regex& re )
{
   try
   {
      boost::smatch what;
      // With match_partial, regex_match also succeeds for a possible beginning of a match; then
      // what[0].matched is false.
      if( !boost::regex_match( text, what, re, boost::match_default | boost::match_partial ) )
         return FrameMatch::none;
      return what[0].matched ? FrameMatch::whole : FrameMatch::partial;
   }
   catch( const std::exception& ) // the matcher's complexity limit
   {
      return FrameMatch::none;
   }
}

const boost::regex& frameRegex()
{
   // The full frame needs the closing '#'; the test routine matches pieces whose '#' was cut off,
   // so it uses the pattern without it.
   static const boost::regex re( std::string( FRAME_PATTERN ) + "#" );
   return re;
}

const boost::regex& frameRegexNoHash()
{
   static const boost::regex re( FRAME_PATTERN );
   return re;
}
} // namespace

NyraSerialPortADSBCom* NyraSerialPortADSBCom::New()
{
   auto* r = new NyraSerialPortADSBCom();
   // Called after construction, so the call reaches the override of the most derived class, which
   // a constructor call would not.
   r->onCreate();
   return r;
}

NyraSerialPortADSBCom::NyraSerialPortADSBCom()
{
   recvBufferSize = 16384;
   // Reads of one byte complete as each byte arrives, so the text never waits for a fixed-size
   // block.
   readChunkSize = 1;
   sendBufferSize = 16384;
}

NyraSerialPortADSBCom::~NyraSerialPortADSBCom()
{
   stopIO();
}

void NyraSerialPortADSBCom::onRecvData( const boost::system::error_code& error, std::size_t bytesTransferred )
{
   collectReceivedBytes( "NyraSerialPortADSBCom", error, bytesTransferred );
}

void NyraSerialPortADSBCom::sendADSBMsgAsync( const NyraADSBComMsg& msg )
{
   const std::string text = msg.toString();
   fmt::print( "Sending '{:s}'...\n", text );
   sendDataAsync( text );
}

bool NyraSerialPortADSBCom::getLatestUnreadPacket( NyraADSBComMsg& out )
{
   if( !hasUnreadData() )
      return false;
   std::unique_ptr< std::vector< char > > bytes( getNewlyReceivedData() );
   if( !bytes )
      return false;
   // The moved-from member is cleared explicitly because its state after the move is unspecified.
   std::string text = std::move( partialText );
   partialText.clear();
   text.append( bytes->begin(), bytes->end() );

   // Every piece up to and including a '#' is a candidate frame; what follows
   // the last '#' may be the beginning of the next one.
   bool found = false;
   std::size_t start = 0;
   for( std::size_t hash = text.find( '#' ); hash != std::string::npos; hash = text.find( '#', start ) )
   {
      // Each piece keeps its '#'. For "junk#4 5", the piece "junk#" fails the pattern and "4 5"
      // becomes the tail.
      const std::string piece = text.substr( start, hash + 1 - start );
      // A later valid frame overwrites out, so out ends up holding the last one.
      if( matchFrame( piece, frameRegex() ) == FrameMatch::whole && validateChecksum( piece, out ) )
      {
         fmt::print( "Successfully received new message...\n" );
         found = true;
      }
      start = hash + 1;
   }

   std::string last = text.substr( start );
   // The tail holds no '#' and so can never match whole; only a possible beginning of a frame is
   // kept.
   if( matchFrame( last, frameRegex() ) != FrameMatch::partial )
      last.clear();
   else if( last.size() > MAX_PARTIAL_FRAME_CHARS )
   {
      fmt::print( "message has grown beyond max length, msg is invalid...\n" );
      last.clear();
   }
   partialText = std::move( last );
   return found;
}

bool NyraSerialPortADSBCom::validateChecksum( const std::string& frame, NyraADSBComMsg& out )
{
   std::istringstream in( frame );
   NyraADSBComMsg msg;
   uint32_t checksum = 0;
   in >> msg.lat >> msg.lng >> msg.elevation >> checksum;
   if( in.fail() || msg.computeChecksum() != checksum )
      return false;
   out = msg;
   return true;
}

void NyraSerialPortADSBCom::NyraSerialPortADSBComTEST( const std::string& text )
{
   std::vector< std::string > pieces;
   std::size_t start = 0;
   for( std::size_t hash = text.find( '#' ); hash != std::string::npos; hash = text.find( '#', start ) )
   {
      // These pieces leave out the '#', so they are matched with the pattern that has none.
      pieces.push_back( text.substr( start, hash - start ) );
      start = hash + 1;
   }
   pieces.push_back( text.substr( start ) );

   for( std::size_t i = 0; i < pieces.size(); ++i )
      fmt::print( "v[{:d}]='{:s}'...\n", i, pieces[i] );
   for( std::size_t i = 0; i < pieces.size(); ++i )
   {
      switch( matchFrame( pieces[i], frameRegexNoHash() ) )
      {
         case FrameMatch::none: fmt::print( "NO MATCH...{:d}\n", i ); break;
         case FrameMatch::whole: fmt::print( "MATCH...{:d}\n", i ); break;
         case FrameMatch::partial: fmt::print( "PARTIAL MATCH...{:d}\n", i ); break;
      }
   }
}

} // namespace Nyra

// Message transport over TCP loopback, in one run:
//  - throughput, payloads of 64 B and 16 KiB: the engine path (client session
//    enqueue, server decode on its network thread, onUpdate() dispatch and
//    delete) beside plain Boost.Asio with the same framing (one write per
//    frame; header then payload reads) and, when built with it, ZeroMQ
//    PUSH/PULL;
//  - round trip of a 4-byte request answered by sendReply, beside blocking
//    POSIX send/recv with TCP_NODELAY (p50 and p99 in microseconds).
// Each case runs 5 times, the cases interleaved at random so that a busy
// machine weighs on all of them alike; the summary after the usual output
// gives the medians and their ratios (flags given on the command line win).
#include <utility>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <fmt/core.h>
#ifdef NYRA_BENCH_HAVE_ZMQ
#include <zmq.h>
#endif

#include "ManagerEnvironmentConfiguration.h"
#include "ManagerSerializableNetMsgMap.h"
#include "NetMessengerServer.h"
#include "NetMessengerServerListener.h"
#include "NetMessengerServerSession.h"
#include "NetMessengerStreamBuffer.h"
#include "NetMsg.h"

using namespace Nyra;
using boost::asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace
{

// Only onMessageArrived increments it, and it is reached through server->onUpdate() on the
// benchmark's own thread. That is why a plain counter, not an atomic, is enough. BM_Engine resets
// it each iteration and polls until it reaches the batch size.
uint64_t arrivedCount = 0; // main thread

// Payload: raw bytes behind a u32 count.
class NetMsgBenchBlob : public NetMsg
{
public:
   typedef NetMsgBenchBlob ThisClassType;
   NetMsgBenchBlob() = default;
   // Fills n bytes with 0x5A. The serialized body is the 4-byte count plus n bytes, so BM_Engine
   // passes payload - 4: with payload 64, 60 bytes plus the count make 64.
   explicit NetMsgBenchBlob( size_t n ) : bytes( n, 0x5A ) {}
   std::string getClassName() const override { return "NetMsgBenchBlob"; }
   uint32_t getNetMsgID() const override { return ManagerSerializableNetMsgMap::getNetMsgID( "NetMsgBenchBlob" ); }
   // Writes the count as a u32, then the raw bytes; fromStream reads them back in the same order.
   bool toStream( NetMessengerStreamBuffer& os ) const override
   {
      os << static_cast< uint32_t >( bytes.size() );
      os.insertBytes( bytes.data(), static_cast< uint32_t >( bytes.size() ) );
      return true;
   }
   bool fromStream( NetMessengerStreamBuffer& is ) override
   {
      uint32_t n = 0;
      is >> n;
      // Bounds the count by the buffer's size before resizing. A bad count then makes the decode
      // fail rather than resizing the vector to as much as 4 GiB.
      if( !is.isGood() || n > is.getBufferSizeBytes() )
         return false;
      bytes.resize( n );
      is.extractBytes( bytes.data(), n );
      // Reports failure if the extraction ran past the available bytes.
      return is.isGood();
   }
   void onMessageArrived() override
   {
      ++arrivedCount;
      // Replies only while the round-trip benchmark has set reply, and only to an empty message.
      // The 4-byte reply has bytes, so it never counts as a request itself.
      if( reply && bytes.empty() ) // the round-trip request
         sendReply( std::make_shared< NetMsgBenchBlob >( 4 ) );
   }
   // The decode factory registered with the message map. It returns a heap message on success; on
   // a failed decode it deletes the partial message and returns nullptr.
   static NetMsg* createFromStream( NetMessengerStreamBuffer& is )
   {
      auto* msg = new NetMsgBenchBlob();
      if( msg->fromStream( is ) )
         return msg;
      delete msg;
      return nullptr;
   }
   class NetMsg_SerializableNetMsgBenchBlobMap
   {
   public:
      // Registers the type by name. The static instance defined before main runs this, so the type
      // is known before any frame is decoded.
      NetMsg_SerializableNetMsgBenchBlobMap()
      {
         ManagerSerializableNetMsgMap::registerNetMsgType( "NetMsgBenchBlob", &NetMsgBenchBlob::createFromStream );
      }
   };

   std::vector< uint8_t > bytes;
   // Set only for the duration of BM_EngineRoundTrip, so the throughput benchmarks never trigger
   // replies.
   static inline bool reply = false;
};

// Filled by SummaryReporter with keys such as "BM_Engine/64/real_time msg/s" and read back through
// get() in main.
std::map< std::string, double > results;

// Binds a loopback socket to port 0, reads the port the kernel assigned, and closes the socket.
// The number is then handed to the engine server.
uint16_t freePort()
{
   const int t = ::socket( AF_INET, SOCK_STREAM, 0 );
   sockaddr_in a{};
   a.sin_family = AF_INET;
   a.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
   socklen_t n = sizeof( a );
   ::bind( t, reinterpret_cast< sockaddr* >( &a ), sizeof( a ) );
   ::getsockname( t, reinterpret_cast< sockaddr* >( &a ), &n );
   ::close( t );
   return ntohs( a.sin_port );
}

// One engine server and one client session on an event loop of its own.
struct EngineLink
{
   // Order matters here: the port goes into NetServerListenPort before the server is created, and
   // the session connects to that same port. The work guard keeps clientIo.run() from returning
   // while the loop has no pending handlers.
   EngineLink()
   {
      std::fflush( stdout );
      port = freePort();
      ManagerEnvironmentConfiguration::setVariable( "NetServerListenPort", std::to_string( port ) );
      server = NetMessengerServer::New();
      session = std::make_shared< NetMessengerServerSession >( clientIo, &clientQueue );
      session->connectSessionToHost( std::string( "127.0.0.1" ), std::to_string( port ) );
      session->start();
      work.emplace( clientIo.get_executor() );
      clientThread = std::thread( [this] { clientIo.run(); } );
   }
   // Teardown runs in reverse. The session closes, the guard is dropped and the loop stops, and
   // the client thread is joined before the session and server are released, so no handler runs on
   // a freed session.
   ~EngineLink()
   {
      session->close();
      work.reset();
      clientIo.stop();
      clientThread.join();
      session.reset();
      server.reset();
   }
   uint16_t port = 0;
   std::unique_ptr< NetMessengerServer > server;
   boost::asio::io_context clientIo;
   // Optional so the destructor can drop the guard before stopping the loop.
   std::optional< boost::asio::executor_work_guard< boost::asio::io_context::executor_type > > work;
   // The session's received messages land here. BM_EngineRoundTrip polls this queue under its lock
   // and deletes each entry.
   NetMessengerMessageQueue clientQueue;
   std::shared_ptr< NetMessengerServerSession > session;
   std::thread clientThread;
};

// ---- Throughput ---------------------------------------------------------------------------

constexpr int kBatch = 20000;

// The argument is the total serialized payload. Batches above 1024 bytes are a tenth of kBatch:
// 20000 messages at 64 B, 2000 at 16384 B.
void BM_Engine( benchmark::State& state )
{
   const size_t payload = static_cast< size_t >( state.range( 0 ) );
   const int batch = payload > 1024 ? kBatch / 10 : kBatch;
   EngineLink link;
   // One shared message is enqueued batch times per iteration.
   auto msg = std::make_shared< NetMsgBenchBlob >( payload - 4 );
   for( auto _ : state )
   {
      arrivedCount = 0;
      for( int i = 0; i < batch; ++i )
         link.session->enqueueMsgToSend( msg );
      // A frame loop that gives the processor away when nothing arrived.
      while( arrivedCount < uint64_t( batch ) )
      {
         // The loop yields only when an onUpdate() call delivered nothing, so a busy link is
         // drained without sleeping.
         const uint64_t before = arrivedCount;
         link.server->onUpdate();
         if( arrivedCount == before )
            std::this_thread::yield();
      }
   }
   state.SetItemsProcessed( state.iterations() * batch );
   state.SetBytesProcessed( state.iterations() * batch * int64_t( payload ) );
}

// Plain Boost.Asio, same frames: one write per frame; header read, then payload read.
void BM_PlainAsio( benchmark::State& state )
{
   const size_t payload = static_cast< size_t >( state.range( 0 ) );
   const int batch = payload > 1024 ? kBatch / 10 : kBatch;
   boost::asio::io_context io;
   tcp::acceptor acceptor( io, tcp::endpoint( boost::asio::ip::address_v4::loopback(), 0 ) );
   tcp::socket client( io ), server( io );
   client.connect( acceptor.local_endpoint() );
   acceptor.accept( server );
   // Each frame is an 8-byte header followed by the payload. The big-endian payload length sits at
   // offset 4, written once below.
   std::vector< char > frame( 8 + payload, 0x5A );
   std::atomic< bool > stop = false;
   std::atomic< uint64_t > received = 0;
   std::thread reader( [&] {
      std::vector< char > header( 8 ), body;
      boost::system::error_code ec;
      // The reader reads a full header, takes the length from bytes 4 to 7, then reads exactly
      // that many body bytes. Any read error ends the thread.
      while( !stop )
      {
         boost::asio::read( server, boost::asio::buffer( header ), ec );
         if( ec )
            return;
         uint32_t len = 0;
         std::memcpy( &len, header.data() + 4, 4 );
         body.resize( ntohl( len ) );
         boost::asio::read( server, boost::asio::buffer( body ), ec );
         if( ec )
            return;
         // The release increment pairs with the main thread's acquire load, so the main thread
         // sees each completed read.
         received.fetch_add( 1, std::memory_order_release );
      }
   } );
   const uint32_t beLen = htonl( uint32_t( payload ) );
   std::memcpy( frame.data() + 4, &beLen, 4 );
   for( auto _ : state )
   {
      // The reader's count is never reset, so each iteration's target is the current count plus
      // one batch.
      const uint64_t target = received.load() + batch;
      for( int i = 0; i < batch; ++i )
         boost::asio::write( client, boost::asio::buffer( frame ) );
      while( received.load( std::memory_order_acquire ) < target )
         std::this_thread::yield();
   }
   // A blocked read would not notice the flag. Shutting down the client makes the reader's pending
   // read fail, so the thread returns and join completes.
   stop = true;
   boost::system::error_code ec;
   client.shutdown( tcp::socket::shutdown_both, ec );
   client.close( ec );
   reader.join();
   state.SetItemsProcessed( state.iterations() * batch );
   state.SetBytesProcessed( state.iterations() * batch * int64_t( payload ) );
}

#ifdef NYRA_BENCH_HAVE_ZMQ
void BM_ZeroMQ( benchmark::State& state )
{
   const size_t payload = static_cast< size_t >( state.range( 0 ) );
   const int batch = payload > 1024 ? kBatch / 10 : kBatch;
   void* ctx = zmq_ctx_new();
   void* pull = zmq_socket( ctx, ZMQ_PULL );
   void* push = zmq_socket( ctx, ZMQ_PUSH );
   // Binds to a port chosen by ZeroMQ; the endpoint actually bound is then read back for the PUSH
   // socket to connect to.
   zmq_bind( pull, "tcp://127.0.0.1:*" );
   char endpoint[256];
   size_t len = sizeof( endpoint );
   zmq_getsockopt( pull, ZMQ_LAST_ENDPOINT, endpoint, &len );
   zmq_connect( push, endpoint );
   std::vector< char > msg( payload, 0x5A ), in( payload );
   std::atomic< uint64_t > received = 0;
   std::atomic< bool > stop = false;
   std::thread reader( [&] {
      // The 100 ms receive timeout lets the reader recheck stop after the last batch instead of
      // blocking in zmq_recv forever.
      int timeout = 100;
      zmq_setsockopt( pull, ZMQ_RCVTIMEO, &timeout, sizeof( timeout ) );
      while( !stop )
         if( zmq_recv( pull, in.data(), in.size(), 0 ) >= 0 )
            received.fetch_add( 1, std::memory_order_release );
   } );
   for( auto _ : state )
   {
      const uint64_t target = received.load() + batch;
      for( int i = 0; i < batch; ++i )
         zmq_send( push, msg.data(), msg.size(), 0 );
      while( received.load( std::memory_order_acquire ) < target )
         std::this_thread::yield();
   }
   stop = true;
   reader.join();
   int linger = 0;
   // A linger of zero makes closing PUSH discard unsent messages, so zmq_ctx_term does not wait on
   // them.
   zmq_setsockopt( push, ZMQ_LINGER, &linger, sizeof( linger ) );
   zmq_close( push );
   zmq_close( pull );
   zmq_ctx_term( ctx );
   state.SetItemsProcessed( state.iterations() * batch );
   state.SetBytesProcessed( state.iterations() * batch * int64_t( payload ) );
}
#endif

// ---- Round trip ---------------------------------------------------------------------------

void reportPercentiles( benchmark::State& state, std::vector< double >& us )
{
   // Sorts the samples and indexes them directly; an empty vector adds no counters. With 1000
   // samples, p50 is element 500 and p99 element 990; with 50 samples, p99 is 49, the last
   // element.
   std::sort( us.begin(), us.end() );
   if( us.empty() )
      return;
   state.counters["p50_us"] = us[us.size() / 2];
   state.counters["p99_us"] = us[std::min( us.size() - 1, us.size() * 99 / 100 )];
}

void BM_EngineRoundTrip( benchmark::State& state )
{
   EngineLink link;
   NetMsgBenchBlob::reply = true;
   // An empty request is what onMessageArrived answers with a 4-byte reply.
   auto request = std::make_shared< NetMsgBenchBlob >( 0 );
   std::vector< double > us;
   for( auto _ : state )
   {
      const auto t0 = Clock::now();
      link.session->enqueueMsgToSend( request );
      // The server's frame and the client's receive queue, polled on this thread.
      for( bool answered = false; !answered; )
      {
         // Both ends are polled on this thread: the server's frame dispatches the request, and the
         // client queue receives the reply.
         link.server->onUpdate();
         link.clientQueue.lock();
         if( !link.clientQueue.getQueue().empty() )
         {
            // The queue holds raw pointers that the consumer owns, so each reply is deleted before
            // it is popped.
            delete link.clientQueue.getQueue().front();
            link.clientQueue.getQueue().pop();
            answered = true;
         }
         link.clientQueue.unlock();
         if( !answered )
            std::this_thread::yield();
      }
      us.push_back( std::chrono::duration< double, std::micro >( Clock::now() - t0 ).count() );
   }
   // Cleared so the benchmarks run after this one do not reply.
   NetMsgBenchBlob::reply = false;
   reportPercentiles( state, us );
}

// The blocking reference uses fixed 12-byte frames echoed back. TCP_NODELAY on both ends stops the
// small sends from being held back by Nagle's algorithm.
void BM_BlockingRoundTrip( benchmark::State& state )
{
   const int listener = ::socket( AF_INET, SOCK_STREAM, 0 );
   sockaddr_in a{};
   a.sin_family = AF_INET;
   a.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
   socklen_t n = sizeof( a );
   ::bind( listener, reinterpret_cast< sockaddr* >( &a ), sizeof( a ) );
   ::listen( listener, 1 );
   ::getsockname( listener, reinterpret_cast< sockaddr* >( &a ), &n );
   const int client = ::socket( AF_INET, SOCK_STREAM, 0 );
   int one = 1;
   ::setsockopt( client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof( one ) );
   ::connect( client, reinterpret_cast< sockaddr* >( &a ), sizeof( a ) );
   const int peer = ::accept( listener, nullptr, nullptr );
   ::setsockopt( peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof( one ) );
   std::thread echo( [peer] {
      char b[12];
      for( ;; )
      {
         size_t got = 0;
         // recv may return part of a frame, so the echo loop gathers all 12 bytes before sending.
         // A zero or negative return, as after the client's shutdown, ends the thread.
         while( got < sizeof( b ) )
         {
            const ssize_t r = ::recv( peer, b + got, sizeof( b ) - got, 0 );
            if( r <= 0 )
               return;
            got += size_t( r );
         }
         ::send( peer, b, sizeof( b ), MSG_NOSIGNAL );
      }
   } );
   char frame[12] = {}, back[12];
   std::vector< double > us;
   for( auto _ : state )
   {
      const auto t0 = Clock::now();
      ::send( client, frame, sizeof( frame ), MSG_NOSIGNAL );
      size_t got = 0;
      // Partial reads are accumulated until the whole 12-byte echo has arrived.
      while( got < sizeof( back ) )
         got += size_t( std::max< ssize_t >( 0, ::recv( client, back + got, sizeof( back ) - got, 0 ) ) );
      us.push_back( std::chrono::duration< double, std::micro >( Clock::now() - t0 ).count() );
   }
   ::shutdown( client, SHUT_RDWR );
   ::close( client );
   echo.join();
   ::close( peer );
   ::close( listener );
   reportPercentiles( state, us );
}

// Real time is used because the work happens on other threads while the timing thread mostly
// yields.
BENCHMARK( BM_Engine )->Arg( 64 )->Arg( 16384 )->UseRealTime()->Unit( benchmark::kMillisecond );
BENCHMARK( BM_PlainAsio )->Arg( 64 )->Arg( 16384 )->UseRealTime()->Unit( benchmark::kMillisecond );
#ifdef NYRA_BENCH_HAVE_ZMQ
BENCHMARK( BM_ZeroMQ )->Arg( 64 )->Arg( 16384 )->UseRealTime()->Unit( benchmark::kMillisecond );
#endif
BENCHMARK( BM_EngineRoundTrip )->UseRealTime()->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_BlockingRoundTrip )->UseRealTime()->Unit( benchmark::kMicrosecond );

// Keeps the figures each run reports, for the summary.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
   void ReportRuns( const std::vector< Run >& runs ) override
   {
      ConsoleReporter::ReportRuns( runs );
      for( const auto& r : runs )
      {
         // The median of the repetitions when there are any, else the one run.
         if( r.run_type == Run::RT_Aggregate && r.aggregate_name != "median" )
            continue;
         const std::string name = r.run_name.str();
         const auto items = r.counters.find( "items_per_second" );
         const auto bytes = r.counters.find( "bytes_per_second" );
         if( items != r.counters.end() )
            results[name + " msg/s"] = items->second;
         if( bytes != r.counters.end() )
            results[name + " B/s"] = bytes->second;
         for( const char* k : { "p50_us", "p99_us" } )
            if( const auto it = r.counters.find( k ); it != r.counters.end() )
               results[name + " " + k] = it->second;
      }
   }
};

// Missing keys, such as filtered-out cases, read as 0, and ratio() gives 0 for a non-positive
// denominator, so the summary prints zeros instead of failing.
double get( const std::string& key ) { return results.count( key ) ? results[key] : 0.0; }
double ratio( double a, double b ) { return b > 0 ? a / b : 0.0; }

} // namespace

// A static instance whose constructor registers NetMsgBenchBlob before main runs.
NetMsgBenchBlob::NetMsg_SerializableNetMsgBenchBlobMap instanceWO_SerializeableNetMsgBenchBlobMap;

int main( int argc, char** argv )
{
   std::vector< char* > args( argv, argv + argc );
   std::string reps = "--benchmark_repetitions=5", interleave = "--benchmark_enable_random_interleaving=true",
               aggregates = "--benchmark_report_aggregates_only=true";
   // The defaults are inserted right after the program name, ahead of the user's flags. The args
   // vector points into the three strings, which live until main returns.
   args.insert( args.begin() + 1, { reps.data(), interleave.data(), aggregates.data() } );
   int n = static_cast< int >( args.size() );
   benchmark::Initialize( &n, args.data() );
   SummaryReporter reporter;
   benchmark::RunSpecifiedBenchmarks( &reporter );
   benchmark::Shutdown();

   fmt::print( "\nSummary (engine path over references, medians):\n" );
   for( const char* size : { "64", "16384" } )
   {
      const std::string s = size;
      // The keys rebuild run_name.str() as the reporter stored it, for example
      // "BM_Engine/64/real_time msg/s".
      const double eng = get( "BM_Engine/" + s + "/real_time msg/s" );
      const double asio = get( "BM_PlainAsio/" + s + "/real_time msg/s" );
      const double zmq = get( "BM_ZeroMQ/" + s + "/real_time msg/s" );
      fmt::print( "  {:>5s} B: engine {:.3g} msg/s, {:.3g} GB/s; plain Asio {:.3g} msg/s ({:.2f}x); ", size, eng,
                  get( "BM_Engine/" + s + "/real_time B/s" ) / 1e9, asio, ratio( eng, asio ) );
#ifdef NYRA_BENCH_HAVE_ZMQ
      // Zero means the case produced no median, which happens when the filter excluded it.
      if( zmq > 0 )
         fmt::print( "ZeroMQ {:.3g} msg/s ({:.2f}x)\n", zmq, ratio( eng, zmq ) );
      else
         fmt::print( "ZeroMQ not run (--benchmark_filter)\n" );
#else
      (void)zmq;
      fmt::print( "ZeroMQ reference not built (scripts/install-bench-deps.sh)\n" );
#endif
   }
   // The round-trip cases take no argument, so their names carry only the real_time suffix.
   const double e50 = get( "BM_EngineRoundTrip/real_time p50_us" );
   const double b50 = get( "BM_BlockingRoundTrip/real_time p50_us" );
   fmt::print( "  round trip p50 {:.1f} us (p99 {:.1f}) vs blocking POSIX {:.1f} us (p99 {:.1f}): {:.2f}x\n", e50,
               get( "BM_EngineRoundTrip/real_time p99_us" ), b50, get( "BM_BlockingRoundTrip/real_time p99_us" ),
               ratio( e50, b50 ) );
   return 0;
}

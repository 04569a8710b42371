// Asio's handler recycling uses std::atomic_thread_fence, which g++ reports
// under -fsanitize=thread; the pragma must precede the includes to reach it.
#if defined( __SANITIZE_THREAD__ ) && !defined( __clang__ )
#pragma GCC diagnostic ignored "-Wtsan"
#endif

#include "NyraSerialPort.h"

#include <utility> // before any Asio header (Boost 1.74 with C++20)

#include <deque>
#include <thread>

#include <boost/asio/buffer.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/serial_port.hpp>
#include <boost/asio/write.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>
#include <fmt/core.h>

#include "NyraUtil_string.h"

namespace Nyra
{

// The device and its event loop. The port is declared after the context so
// that it is destroyed first; the context then drops every pending
// completion without running it.
struct NyraSerialPort::IO
{
   // The owner owns this object through io, so the pointer stays valid for as long as any
   // completion can run.
   explicit IO( NyraSerialPort* owner ) : owner( owner ) {}

   /// Writes the oldest queued bytes; runs on the I/O thread.
   void writeNext()
   {
      // The front buffer stays queued until its completion has run, so the bytes under the write
      // stay alive. Only one write is outstanding at a time, because the next one starts from the
      // completion.
      boost::asio::async_write( port, boost::asio::buffer( writeQueue.front() ),
                                [this]( const boost::system::error_code& ec, std::size_t )
                                {
                                   // onSendData sees the written bytes before pop_front frees
                                   // them.
                                   owner->onSendData( writeQueue.front().data(), ec );
                                   writeQueue.pop_front();
                                   if( !writeQueue.empty() )
                                      writeNext();
                                } );
   }

   NyraSerialPort* owner;
   boost::asio::io_context ctx;
   boost::asio::serial_port port{ ctx };
   // Keeps run() from returning while no read or write is pending, so the I/O thread lives until
   // stopIO.
   boost::asio::executor_work_guard< boost::asio::io_context::executor_type > guard{ ctx.get_executor() };
   std::deque< std::vector< char > > writeQueue; ///< touched on the I/O thread only
   std::thread thread;
};

NyraSerialPort::NyraSerialPort() = default;

// stopIO runs before the buffers are freed, so no read completion writes into a freed recvBuffer;
// after a derived destructor has already called it, this call does nothing.
NyraSerialPort::~NyraSerialPort()
{
   stopIO();
   delete[] recvBuffer;
   delete[] sendBuffer;
}

bool NyraSerialPort::open( const std::string& port, unsigned int baud,
                           boost::asio::serial_port_base::character_size characterSize,
                           boost::asio::serial_port_base::parity::type parity,
                           boost::asio::serial_port_base::flow_control::type flowControl,
                           boost::asio::serial_port_base::stop_bits::type stopBits )
{
   using boost::asio::serial_port_base;
   if( io )
   {
      fmt::print( "ERROR: {:s}: Serial port '{:s}' cannot be opened, this reader is already open...\n",
                  NYRA_FILE_LINE_STR, port );
      return false;
   }
   // onCreate must have allocated recvBuffer, and one read must fit in it: for example, reads of 1
   // byte into 16384 bytes pass.
   if( recvBuffer == nullptr || readChunkSize == 0 || readChunkSize > recvBufferSize )
   {
      fmt::print( "ERROR: {:s}: Serial port '{:s}' cannot be opened, the reader has no receive buffer "
                  "for reads of {:d} bytes (onCreate not called?)...\n",
                  NYRA_FILE_LINE_STR, port, readChunkSize );
      return false;
   }

   auto newIO = std::make_unique< IO >( this );
   boost::system::error_code ec;
   // Each option is applied only while every earlier step has succeeded, so the first error is the
   // one reported.
   newIO->port.open( port, ec );
   if( !ec ) newIO->port.set_option( serial_port_base::baud_rate( baud ), ec );
   if( !ec ) newIO->port.set_option( characterSize, ec );
   if( !ec ) newIO->port.set_option( serial_port_base::parity( parity ), ec );
   if( !ec ) newIO->port.set_option( serial_port_base::flow_control( flowControl ), ec );
   if( !ec ) newIO->port.set_option( serial_port_base::stop_bits( stopBits ), ec );
   if( ec )
   {
      fmt::print( "ERROR: {:s}: Cannot open serial port '{:s}': {:s}...\n", NYRA_FILE_LINE_STR, port, ec.message() );
      return false; // newIO closes the device
   }

   // io must be set before start(), because armRead checks isOpen(); the read it arms waits in the
   // context until the thread runs it.
   io = std::move( newIO );
   start();
   io->thread = std::thread( [ctx = &io->ctx]() { ctx->run(); } );
   return true;
}

bool NyraSerialPort::isOpen()
{
   return io != nullptr && io->port.is_open();
}

void NyraSerialPort::sendDataAsync( const std::string& data )
{
   sendDataAsync( const_cast< char* >( data.data() ), static_cast< unsigned int >( data.size() ) );
}

void NyraSerialPort::sendDataAsync( const std::vector< char >& data )
{
   sendDataAsync( const_cast< char* >( data.data() ), static_cast< unsigned int >( data.size() ) );
}

void NyraSerialPort::sendDataAsync( char* data, unsigned int lenBytes )
{
   if( !isOpen() || data == nullptr || lenBytes == 0 )
      return;
   // The copy is made on the caller's thread, so the caller may free its buffer as soon as this
   // returns.
   std::vector< char > bytes( data, data + lenBytes );
   // The queue is changed on the I/O thread only, so it needs no lock. A size of 1 means no write
   // was in flight, and only then is a new chain started.
   boost::asio::post( io->ctx,
                      [io = io.get(), bytes = std::move( bytes )]() mutable
                      {
                         io->writeQueue.push_back( std::move( bytes ) );
                         if( io->writeQueue.size() == 1 )
                            io->writeNext();
                      } );
}

void NyraSerialPort::onSendData( char*, const boost::system::error_code& error )
{
   if( error )
      fmt::print( "ERROR: NyraSerialPort::onSendData(...):\n   {:s}: {:d}\n", error.category().name(), error.value() );
}

void NyraSerialPort::armRead()
{
   if( !isOpen() )
      return;
   // The completion runs only after exactly readChunkSize bytes have arrived, or on error.
   boost::asio::async_read( io->port, boost::asio::buffer( recvBuffer, readChunkSize ),
                            boost::asio::transfer_exactly( readChunkSize ),
                            [this]( const boost::system::error_code& ec, std::size_t n ) { onRecvData( ec, n ); } );
}

void NyraSerialPort::stopIO()
{
   if( !io )
      return;
   // Dropping the guard and stopping the context makes run() return at once, leaving queued
   // handlers unrun. The join comes before the close, so no handler touches the port while it is
   // being closed.
   io->guard.reset();
   io->ctx.stop();
   if( io->thread.joinable() )
      io->thread.join();
   boost::system::error_code ec;
   // The error_code form keeps the close from throwing, since this runs from destructors.
   io->port.close( ec );
   io.reset();
}

void NyraSerialPort::lockBySpinning( boost::mutex& m )
{
   while( !m.try_lock() )
      boost::this_thread::yield();
}

} // namespace Nyra

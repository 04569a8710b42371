#pragma once
// Base of the serial-device readers: opens and configures a device, runs its
// reads and writes on an I/O thread of its own and hands each completed read
// to the derived reader's onRecvData.
//
// A derived reader sets the buffer sizes in its constructor, allocates
// recvBuffer in onCreate() and arms its reads in start() through armRead().
// Its onRecvData runs on the I/O thread; it keeps what it received under a
// lock of its own (lockBySpinning) for the main thread to take. Every derived
// destructor calls stopIO() first, so no completion runs while the reader's
// own members are destroyed.
//
//    auto* r = NyraSerialPortSSD120AltitudeDigitizer::New();
//    r->open( "/dev/ttyUSB0", 1200, character_size( 8 ), parity::none, flow_control::none, stop_bits::one );
#include <utility> // before any Asio header (Boost 1.74 with C++20)

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/serial_port_base.hpp>
#include <boost/system/error_code.hpp>

namespace boost
{
class mutex;
}

namespace Nyra
{

class NyraSerialPort
{
public:
   virtual ~NyraSerialPort();
   NyraSerialPort( const NyraSerialPort& ) = delete;
   NyraSerialPort& operator=( const NyraSerialPort& ) = delete;

   /// Opens the device, applies the line settings, arms the first read
   /// through start() and starts the I/O thread. True only when the device is
   /// open and configured; false (with an error line) otherwise, and for a
   /// reader that is already open or has no receive buffer.
   virtual bool open( const std::string& port, unsigned int baud,
                      boost::asio::serial_port_base::character_size characterSize,
                      boost::asio::serial_port_base::parity::type parity,
                      boost::asio::serial_port_base::flow_control::type flowControl,
                      boost::asio::serial_port_base::stop_bits::type stopBits );
   /// Queue bytes for writing; the bytes are copied, so the caller keeps (and
   /// frees) its own. Writes go out in call order; each completion runs
   /// onSendData. Nothing is queued while the device is closed.
   virtual void sendDataAsync( const std::string& data );
   virtual void sendDataAsync( const std::vector< char >& data );
   virtual void sendDataAsync( char* data, unsigned int lenBytes );
   virtual bool isOpen();
   /// Second creation phase: the derived reader allocates its buffers.
   virtual void onCreate() {}
   /// Arms the first read; called by open().
   virtual void start() {}
   /// Completion of one read, on the I/O thread.
   virtual void onRecvData( const boost::system::error_code& error, std::size_t bytesTransferred ) = 0;
   /// Completion of one write, on the I/O thread; data is the copy that was
   /// written, owned by the port and freed after this returns. Prints an
   /// error line on failure.
   virtual void onSendData( char* data, const boost::system::error_code& error );

protected:
   NyraSerialPort();

   /// One asynchronous read into recvBuffer that completes when exactly
   /// readChunkSize bytes have arrived, or on error, with onRecvData. Does
   /// nothing while the device is closed.
   void armRead();
   /// Stops the I/O thread and joins it, then closes the device. Pending
   /// completions are dropped without running. Safe to call more than once.
   void stopIO();
   /// Takes a data lock the way every reader does: try_lock, yielding the
   /// thread between attempts.
   static void lockBySpinning( boost::mutex& m );

   char* recvBuffer = nullptr;        ///< recvBufferSize bytes; freed by this base
   uint32_t recvBufferSize = 0;
   uint32_t readChunkSize = 0;        ///< bytes one read must deliver before its completion runs
   char* sendBuffer = nullptr;        ///< sendBufferSize bytes; freed by this base (writes copy their own bytes)
   uint32_t sendBufferSize = 0;

private:
   struct IO; // Asio objects, kept out of this header
   std::unique_ptr< IO > io;
};

} // namespace Nyra

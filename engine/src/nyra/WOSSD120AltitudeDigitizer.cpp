/*
 * Reads altitude and temperature from an SSD120 digitizer on a serial port. The constructor opens
 * the reader, and onCreate gives the object a model that draws nothing. Each update takes the
 * newest message, decodes it, applies the ground-pressure correction and stores the results.
 */
#include "WOSSD120AltitudeDigitizer.h"

#include <iostream>

#include "MGLNullModel.h"
#include "NyraSerialPortSSD120AltitudeDigitizer.h"

namespace Nyra
{

using boost::asio::serial_port_base;

WOSSD120AltitudeDigitizer* WOSSD120AltitudeDigitizer::New( const std::string& comPort )
{
   auto* wo = new WOSSD120AltitudeDigitizer( comPort );
   wo->onCreate();
   return wo;
}

WOSSD120AltitudeDigitizer::WOSSD120AltitudeDigitizer( const std::string& comPort )
{
   altimeterReader = NyraSerialPortSSD120AltitudeDigitizer::New();
   // On failure the reader is deleted and left null, so isConnectedToAltimeter and onUpdateWO
   // treat the object as unconnected.
   if( !altimeterReader->open( comPort, 1200, serial_port_base::character_size( 8 ), serial_port_base::parity::none,
                               serial_port_base::flow_control::none, serial_port_base::stop_bits::one ) )
   {
      delete altimeterReader;
      altimeterReader = nullptr;
      std::cout << "ERROR: Failed to connect to SSD 120 Altitude Digitizer, is com already in use?\n"
                << "Are you attempting to connect to the correct COM port?...\n";
   }
   groundPressure = 29.91f;
   temperature = 0;
   altitude = 0;
}

WOSSD120AltitudeDigitizer::~WOSSD120AltitudeDigitizer()
{
   delete altimeterReader;
   altimeterReader = nullptr;
}

void WOSSD120AltitudeDigitizer::onCreate()
{
   model = MGLNullModel::New( this );
}

bool WOSSD120AltitudeDigitizer::isConnectedToAltimeter()
{
   return altimeterReader != nullptr && altimeterReader->isOpen();
}

void WOSSD120AltitudeDigitizer::onUpdateWO()
{
   if( altimeterReader == nullptr || !altimeterReader->hasUnreadData() )
      return;
   const std::string message = altimeterReader->getLatestMessagePurgingOldData();
   if( message.empty() )
      return; // taken meanwhile: nothing new
   float alt = 0, temp = 0;
   NyraSerialPortSSD120AltitudeDigitizer::decodeMessage( message, alt, temp );
   // The correction is 100 per unit of pressure difference. With the default 29.91 against 29.92,
   // it is 100 × -0.01, which lowers the altitude by about 1.
   alt += 100.0f * ( groundPressure - DEFAULT_GROUND_PRESSURE );
   std::cout << "*alt is " << alt << ", temp is " << temp << "*\n";
   // The stored values change only when a non-empty message has been decoded.
   altitude = alt;
   temperature = temp;
}

} // namespace Nyra

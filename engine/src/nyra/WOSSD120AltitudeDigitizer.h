#pragma once
// WOSSD120AltitudeDigitizer: an invisible world object that owns the reader of
// an SSD120 altitude digitizer and, once per frame, decodes the newest message
// into an altitude (corrected for the ground pressure) and a temperature.
//
//    world->push_back( WOSSD120AltitudeDigitizer::New( "/dev/ttyUSB0" ) );
//
// A port that cannot be opened is reported; the object then lives on without
// a reader and its update does nothing.
#include <string>

#include "WO.h"

namespace Nyra
{

class NyraSerialPortSSD120AltitudeDigitizer;

class WOSSD120AltitudeDigitizer : public WO
{
public:
   /// The reference pressure of the altitude correction.
   static constexpr float DEFAULT_GROUND_PRESSURE = 29.92f;

   /// Opens the port (1200 baud, 8N1, no flow control), then onCreate().
   static WOSSD120AltitudeDigitizer* New( const std::string& comPort );
   /// Closes the reader (its I/O thread is joined) before the base's members go.
   ~WOSSD120AltitudeDigitizer() override;
   /// Takes the newest message (older ones are dropped), decodes and corrects
   /// it, prints "*alt is <altitude>, temp is <temperature>*" and stores both.
   /// Children and joint are not updated.
   void onUpdateWO() override;

   bool isConnectedToAltimeter();
   float getAltitude() const { return altitude; }
   float getTemperature() const { return temperature; }
   float getGroundPressure() const { return groundPressure; }

protected:
   explicit WOSSD120AltitudeDigitizer( const std::string& comPort );
   /// The model draws nothing.
   void onCreate() override;
   using WO::onCreate;

   NyraSerialPortSSD120AltitudeDigitizer* altimeterReader = nullptr; ///< owned; null when the port failed
   float altitude = 0;         ///< last decoded altitude, corrected for the ground pressure
   float temperature = 0;      ///< last decoded temperature
   float groundPressure = 29.91f; ///< used by the altitude correction
};

} // namespace Nyra

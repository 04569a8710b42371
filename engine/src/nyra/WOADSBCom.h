#pragma once
// WOADSBCom: an invisible world object that owns the binary reader of an
// ADS-B receiver and, once per frame, keeps the newest valid record received.
//
//    world->push_back( WOADSBCom::New( "/dev/ttyUSB1" ) );
//    ... NyraADSBComMsg m = wo->getLatestADSBMessage();
//
// A port that cannot be opened is reported; the object then lives on without
// a reader and its update does nothing.
#include <string>

#include "NyraADSBComMsg.h"
#include "WO.h"

namespace Nyra
{

class NyraSerialPortADSBComBinary;

class WOADSBCom : public WO
{
public:
   /// Constructs (no reader, default record), then onCreate( comPort ).
   static WOADSBCom* New( const std::string& comPort );
   /// Closes the reader (its I/O thread is joined) before the base's members go.
   ~WOADSBCom() override;
   /// When valid frames arrived since the last frame: keeps the last of them
   /// and prints " rxADSB " once. Children and joint are not updated.
   void onUpdateWO() override;

   /// The model draws nothing; opens the port (1200 baud, 8N1, no flow
   /// control) and reports whether that worked.
   virtual void onCreate( const std::string& comPort );
   /// Not built: prints that it is not done and returns without a reader.
   virtual void onCreate( const std::string& gpsCOMPort, const std::string& altimeterCOMPort,
                          const std::string& radioTXCOMPort );

   NyraADSBComMsg getLatestADSBMessage() const { return latestMsg; }
   bool isConnected();

protected:
   WOADSBCom() = default;
   using WO::onCreate;

   NyraSerialPortADSBComBinary* adsbReader = nullptr; ///< owned; null when the port failed
   NyraADSBComMsg latestMsg;                          ///< the newest valid record
};

} // namespace Nyra

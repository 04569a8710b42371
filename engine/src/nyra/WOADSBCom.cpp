/*
 * An invisible world object that owns a serial ADS-B reader. onCreate opens the port, and each
 * frame's update polls the reader for a new record.
 */
#include "WOADSBCom.h"

#include <iostream>

#include "MGLNullModel.h"
#include "NyraSerialPortADSBComBinary.h"

namespace Nyra
{

using boost::asio::serial_port_base;

WOADSBCom* WOADSBCom::New( const std::string& comPort )
{
   auto* wo = new WOADSBCom();
   wo->onCreate( comPort );
   return wo;
}

WOADSBCom::~WOADSBCom()
{
   // The reader is released here, before the base destructor runs its notices and deletes the
   // model and children.
   delete adsbReader;
   adsbReader = nullptr;
}

void WOADSBCom::onCreate( const std::string& comPort )
{
   model = MGLNullModel::New( this );
   adsbReader = NyraSerialPortADSBComBinary::New();
   if( adsbReader->open( comPort, 1200, serial_port_base::character_size( 8 ), serial_port_base::parity::none,
                         serial_port_base::flow_control::none, serial_port_base::stop_bits::one ) )
      std::cout << "Successfully connected to ADSB Receiver COM PORT at '" << comPort << "'...\n";
   else
   {
      std::cout << "Failed to connect to ADSB Receiver COM PORT at '" << comPort << "'...\n";
      // With the reader dropped, isConnected returns false and onUpdateWO does nothing.
      delete adsbReader;
      adsbReader = nullptr;
   }
}

void WOADSBCom::onCreate( const std::string&, const std::string&, const std::string& )
{
   std::cout << "NOT YET DONE - WOADSBCom::onCreate( const std::string& gpsCOMPort, const std::string& "
                "altimeterCOMPort, const std::string& radioTXCOMPort )...\n";
}

bool WOADSBCom::isConnected()
{
   return adsbReader != nullptr && adsbReader->isOpen();
}

void WOADSBCom::onUpdateWO()
{
   // The port is checked every frame as well as at creation, so a reader that has closed is no
   // longer polled.
   if( adsbReader != nullptr && adsbReader->isOpen() && adsbReader->getLatestUnreadPacket( latestMsg ) )
      std::cout << " rxADSB ";
}

} // namespace Nyra

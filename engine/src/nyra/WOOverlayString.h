#pragma once
// WOOverlayString, the world object of a text drawn over the screen.
#include <string>

#include "MGLOverlayString.h"
#include "WO.h"

namespace Nyra
{

// Owns an MGLOverlayString: a text in a given font file and size, drawn over
// the rendered scene at its position in the screen's unit square (default the
// middle). Insert it into the world list:
//
//    WOOverlayString* s = WOOverlayString::New( "Paused", "", 24 );   // default font
//    s->setPosition( Vector( 0.5f, 0.9f, 0 ) );                         // near the top
//    worldLst->push_back( s );
class WOOverlayString : public WO
{
public:
   static WOOverlayString* New( const std::string& str, const std::string& fontPath, size_t fontSize );
   ~WOOverlayString() override = default;

   MGLOverlayString* getOverlayModel() const { return static_cast< MGLOverlayString* >( model ); }

protected:
   // ---- virtual operations added after WO's --------------------------------------------
   virtual void onCreate( const std::string& str, const std::string& fontPath, size_t fontSize );
   // ---- end of the virtual operations --------------------------------------------------
   using WO::onCreate;
   WOOverlayString() = default;
};

} // namespace Nyra

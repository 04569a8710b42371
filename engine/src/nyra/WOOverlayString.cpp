/*
 * Creates the overlay text world object: New runs onCreate, which builds its MGLOverlayString from
 * the text, the font path and the font size.
 */
#include "WOOverlayString.h"

namespace Nyra
{

WOOverlayString* WOOverlayString::New( const std::string& str, const std::string& fontPath, size_t fontSize )
{
   WOOverlayString* wo = new WOOverlayString();
   wo->onCreate( str, fontPath, fontSize );
   return wo;
}

void WOOverlayString::onCreate( const std::string& str, const std::string& fontPath, size_t fontSize )
{
   model = MGLOverlayString::New( this, str, fontPath, fontSize );
}

} // namespace Nyra

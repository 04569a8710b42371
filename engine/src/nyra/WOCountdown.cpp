/*
 * Shows a list of slide images over the scene, one slide per duration. It stays hidden until
 * begin() and hides again once the last slide runs out. New() constructs the object with the
 * duration, then onCreate() builds the MGLCountdown model from the image paths. onUpdateWO()
 * advances the slides by main-loop time and shrinks the current slide.
 */
#include "WOCountdown.h"
#include <fmt/core.h>
#include "ManagerSDLTime.h"
#include "NyraUtil_string.h"

namespace Nyra
{

WOCountdown* WOCountdown::New( const std::vector< std::string >& slides, unsigned int slideDuration )
{
   WOCountdown* wo = new WOCountdown( slideDuration );
   wo->onCreate( slides );
   return wo;
}

WOCountdown::WOCountdown( unsigned int slideDuration ) : slideDuration( slideDuration )
{
   // A zero duration would stop the subtraction loop in onUpdateWO from ever ending and would make
   // the scale divide by zero.
   if( slideDuration == 0 )
   {
      fmt::print( "WARNING: {:s}: A countdown slide duration of 0 ms never ends a slide, using 1 ms...\n",
                  NYRA_FILE_LINE_STR );
      this->slideDuration = 1;
   }
   renderOrderType = roOVERLAY;
   useFrustumCulling = false;
   isVisible = false;
}

void WOCountdown::onCreate( const std::vector< std::string >& slides )
{
   model = new MGLCountdown( this, slides );
}

void WOCountdown::begin()
{
   MGLCountdown* m = getCountdownModel();
   // begin() on an empty slide list leaves the countdown hidden and its timer untouched.
   if( m->getSkins().empty() )
   {
      fmt::print( "WARNING: {:s}: A countdown without slides has nothing to show...\n", NYRA_FILE_LINE_STR );
      return;
   }
   isVisible = true;
   slideTimer = 0;
   m->useSkinAtIndex( 0, 0 );
}

void WOCountdown::end()
{
}

void WOCountdown::onUpdateWO()
{
   MGLCountdown* m = getCountdownModel();
   if( isVisible && !m->getSkins().empty() )
   {
      const size_t last = m->getSkins().size() - 1;
      slideTimer += ManagerSDLTime::getTimeSinceLastMainLoopIteration();
      // This is a while and not an if, so one long frame can pass several slides: with a duration
      // of 1000 and 2500 ms accumulated, two slides advance and 500 remains.
      while( slideTimer > slideDuration )
      {
         slideTimer -= slideDuration;
         if( m->getSkinIndex( 0 ) != last )
            m->useNextSkin( 0 );
         else
         {
            end();
            isVisible = false;
         }
      }
      // After the loop slideTimer is at most slideDuration, so the unsigned difference does not
      // wrap. The scale runs from 1 at a slide's start towards 0: with 250 of 1000 ms spent it is
      // 0.75.
      m->setCurrentScaleOfSlide( static_cast< float >( slideDuration - slideTimer ) /
                                 static_cast< float >( slideDuration ) );
   }
   WO::onUpdateWO();
}

} // namespace Nyra

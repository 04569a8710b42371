#pragma once
// WOCountdown, the world object of a slide countdown shown over the scene.
#include <cstdint>
#include <string>
#include <vector>
#include "MGLCountdown.h"
#include "WO.h"

namespace Nyra
{

// Shows the images of an MGLCountdown one after the other, each for a slide
// duration, shrinking from full screen towards nothing while it is shown.
// Hidden until begin(); after the last slide has run out it calls end()
// (which a subclass overrides to act then) and hides itself. Driven by the
// main-loop time step; drawn as an overlay, never culled.
//
//    WOCountdown* c = WOCountdown::New( { mm + "/images/3.png", mm + "/images/2.png" }, 1000 );
//    worldLst->push_back( c );
//    c->begin();
class WOCountdown : public WO
{
public:
   /// A slide duration of 0 would never end a slide: 1 ms is used, with a warning.
   static WOCountdown* New( const std::vector< std::string >& slides, unsigned int slideDuration );
   ~WOCountdown() override = default;

   /// While visible: advances the slides by the main-loop time step and sets the slide's scale.
   void onUpdateWO() override;
   // ---- virtual operations added after WO's --------------------------------------------
   /// Shows the first slide from its start; with no slides it only warns.
   virtual void begin();
   /// Called once for each slide period that ends past the last slide; does nothing here.
   virtual void end();

protected:
   virtual void onCreate( const std::vector< std::string >& slides );
   // ---- end of the virtual operations --------------------------------------------------
   using WO::onCreate;
   explicit WOCountdown( unsigned int slideDuration );

public:
   MGLCountdown* getCountdownModel() const { return static_cast< MGLCountdown* >( model ); }
   uint32_t getSlideTimer() const { return slideTimer; }
   uint32_t getSlideDuration() const { return slideDuration; }

protected:
   uint32_t slideTimer = 0;    ///< ms spent on the current slide
   uint32_t slideDuration = 1; ///< ms per slide, at least 1
};

} // namespace Nyra

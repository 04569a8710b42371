#pragma once
// WOFade, the world object of a full-screen colour fade.
#include <vector>
#include "MGLFade.h"
#include "WO.h"

namespace Nyra
{

// Owns an MGLFade over a colour table and advances it by the physics time
// step. Drawn as an overlay, never culled. Insert it into the world list and
// call fade() to start a fade or a queue of fades:
//
//    WOFade* f = WOFade::New( { Vector( 0, 0, 0 ) } );
//    worldLst->push_back( f );
//    f->fade( { -1, 0 }, { 0, -1 }, { 1000, 1000 } );   // to black and back
class WOFade : public WO
{
public:
   static WOFade* New( const std::vector< Vector >& colors );
   ~WOFade() override = default;

   /// The model's scheduler with the physics time step, then the children's ticks.
   void onPhysicsEngineTick() override;
   // ---- virtual operations added after WO's --------------------------------------------
   /// Start colour index, end colour index (-1: no colour), duration in ms.
   virtual void fade( int start, int end, unsigned int duration );
   virtual void fade( std::vector< int > starts, std::vector< int > ends, std::vector< unsigned int > durations );

protected:
   virtual void onCreate( const std::vector< Vector >& colors );
   // ---- end of the virtual operations --------------------------------------------------
   using WO::onCreate;
   WOFade();

public:
   MGLFade* getFadeModel() const { return static_cast< MGLFade* >( model ); }
};

} // namespace Nyra

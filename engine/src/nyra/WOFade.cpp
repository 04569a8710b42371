/*
 * Wraps an MGLFade model as a world object that is drawn as an overlay and never culled. New()
 * constructs it and onCreate() builds the model over the colour table. Each physics tick hands the
 * time step to the model's scheduler, and both forms of fade() forward their arguments straight to
 * the model.
 */
#include "WOFade.h"
#include "ManagerSDLTime.h"

namespace Nyra
{

WOFade* WOFade::New( const std::vector< Vector >& colors )
{
   WOFade* wo = new WOFade();
   wo->onCreate( colors );
   return wo;
}

WOFade::WOFade()
{
   renderOrderType = roOVERLAY;
   useFrustumCulling = false;
}

void WOFade::onCreate( const std::vector< Vector >& colors )
{
   model = new MGLFade( this, colors );
}

void WOFade::onPhysicsEngineTick()
{
   getFadeModel()->scheduler( ManagerSDLTime::getTimeSinceLastPhysicsIteration() );
   WO::onPhysicsEngineTick();
}

void WOFade::fade( int start, int end, unsigned int duration )
{
   getFadeModel()->fade( start, end, duration );
}

void WOFade::fade( std::vector< int > starts, std::vector< int > ends, std::vector< unsigned int > durations )
{
   getFadeModel()->fade( std::move( starts ), std::move( ends ), std::move( durations ) );
}

} // namespace Nyra

/*
 * Reads SDL_GetTicks() stamps. updateTime moves the latest stamp to the previous one before
 * reading the clock, so the difference spans exactly one physics step.
 */
#include "ManagerSDLTime.h"

#include <SDL_timer.h>

namespace Nyra
{

void ManagerSDLTime::initialize()
{
   prevTimeStamp = currTimeStamp = SDL_GetTicks();
   diffSinceLastPhysicsIteration = 0;
   lastMainLoopTimeStamp = SDL_GetTicks();
}

void ManagerSDLTime::updateTime()
{
   prevTimeStamp = currTimeStamp;
   currTimeStamp = SDL_GetTicks();
   diffSinceLastPhysicsIteration = currTimeStamp - prevTimeStamp;
}

} // namespace Nyra

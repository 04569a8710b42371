#pragma once
// Millisecond tick bookkeeping of the main loop and of the physics steps.
#include <cstdint>

namespace Nyra
{

// Static members only. The manager start-up calls initialize(); each physics
// step calls updateTime(); the application object's updateWorld() writes the
// main-loop stamp and difference and its main loop counts the iterations.
// World objects read their time step through the getters. Every value is an
// SDL_GetTicks() millisecond or a count; differences wrap around as unsigned
// 32-bit values. Main thread only.
class ManagerSDLTime
{
public:
   ManagerSDLTime() = delete;

   /// Both physics stamps and the main-loop stamp become now; the physics difference 0.
   static void initialize();
   /// One physics step: the previous stamp takes the latest, the latest becomes now.
   static void updateTime();

   /// Milliseconds between the last two physics steps.
   static uint32_t getTimeSinceLastPhysicsIteration() { return diffSinceLastPhysicsIteration; }
   /// Milliseconds between the last two updateWorld() calls.
   static uint32_t getTimeSinceLastMainLoopIteration() { return diffSinceLastMainLoopIteration; }
   /// Main-loop iterations that reached the drawing step.
   static uint32_t getNumMainLoopIterations() { return numMainLoops; }

   inline static uint32_t numMainLoops = 0;
   inline static uint32_t lastMainLoopTimeStamp = 0;
   inline static uint32_t diffSinceLastMainLoopIteration = 0;

protected:
   inline static uint32_t prevTimeStamp = 0;
   inline static uint32_t currTimeStamp = 0;
   inline static uint32_t diffSinceLastPhysicsIteration = 0;
};

} // namespace Nyra

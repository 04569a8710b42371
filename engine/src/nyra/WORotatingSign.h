#pragma once
// WORotatingSign, a two-faced sign that shows one face, turns, shows the other.
#include <cstdint>
#include <string>
#include "MGLRotatingSign.h"
#include "WO.h"

namespace Nyra
{

// Cycles its MGLRotatingSign through face 1, a half turn, face 2 and a half
// turn back, driven by the physics time step: timeOnFace1 ms on face 1,
// timeRotating ms per half turn, timeOnFace2 ms on face 2 (the time on face 1
// when given as 0). A state ends when its time is reached (at most one change
// per step); the model is told the state and the time spent in it.
//
//    WORotatingSign* s = WORotatingSign::New( mm + "/images/a.png", mm + "/images/b.png",
//                                             3000, 500, 0, 4, 2, Vector( 1, 1, 1 ) );
class WORotatingSign : public WO
{
public:
   static WORotatingSign* New( const std::string& texture1, std::string texture2, unsigned int timeOnFace1,
                               unsigned int timeRotating, unsigned int timeOnFace2, float length, float height,
                               Vector color );
   ~WORotatingSign() override = default;

   /// The model (when visible) inside its own matrix push, then every child.
   void render( const Camera& cam ) override;
   void onPhysicsEngineTick() override;
   // ---- virtual operations added after WO's --------------------------------------------
protected:
   virtual void onCreate( const std::string& texture1, const std::string& texture2, float length, float height,
                          const Vector& color );
   // ---- end of the virtual operations --------------------------------------------------
   using WO::onCreate;
   WORotatingSign( unsigned int timeOnFace1, unsigned int timeRotating, unsigned int timeOnFace2 );

public:
   MGLRotatingSign* getSignModel() const { return static_cast< MGLRotatingSign* >( model ); }
   ROTATION_STATE getRotationState() const { return rotationState; }
   uint32_t getInternalTimer() const { return internalTimer; }
   uint32_t getTimeOnFace1() const { return timeOnFace1; }
   uint32_t getTimeRotating() const { return timeRotating; }
   uint32_t getTimeOnFace2() const { return timeOnFace2; }

protected:
   uint32_t internalTimer = 0; ///< ms spent in the current state
   uint32_t timeOnFace1 = 0;
   uint32_t timeRotating = 0;  ///< ms of each half turn
   uint32_t timeOnFace2 = 0;
   ROTATION_STATE rotationState = rsFACE1;
};

} // namespace Nyra

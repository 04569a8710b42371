/*
 * Drives a two-faced sign through four timed states on each physics step. New stores the three
 * durations, then onCreate builds the MGLRotatingSign model and hands it the half-turn time. Each
 * tick adds the elapsed physics time and, when the current state's limit is reached, moves to the
 * next state and tells the model. The model also receives the time spent in the current state on
 * every tick.
 */
#include "WORotatingSign.h"
#include <GL/glew.h>
#include "ManagerOpenGLState.h"
#include "ManagerSDLTime.h"

namespace Nyra
{

WORotatingSign* WORotatingSign::New( const std::string& texture1, std::string texture2, unsigned int timeOnFace1,
                                     unsigned int timeRotating, unsigned int timeOnFace2, float length, float height,
                                     Vector color )
{
   WORotatingSign* wo = new WORotatingSign( timeOnFace1, timeRotating, timeOnFace2 );
   wo->onCreate( texture1, texture2, length, height, color );
   return wo;
}

WORotatingSign::WORotatingSign( unsigned int timeOnFace1, unsigned int timeRotating, unsigned int timeOnFace2 )
   : timeOnFace1( timeOnFace1 ), timeRotating( timeRotating ),
     timeOnFace2( timeOnFace2 == 0 ? timeOnFace1 : timeOnFace2 )
{
}

void WORotatingSign::onCreate( const std::string& texture1, const std::string& texture2, float length, float height,
                               const Vector& color )
{
   auto* sign = new MGLRotatingSign( this, texture1, texture2, length, height, color );
   // The model gets the half-turn duration here, once; later changes to timeRotating do not reach
   // it.
   sign->setRotationTimer( timeRotating );
   model = sign;
}

void WORotatingSign::onPhysicsEngineTick()
{
   internalTimer += ManagerSDLTime::getTimeSinceLastPhysicsIteration();
   struct Step
   {
      uint32_t limit;
      ROTATION_STATE next;
   };
   // The table is indexed by the current state, so its order must match the ROTATION_STATE values.
   // For example, with 3000 ms on face 1 and 500 ms per turn, face 1 ends at 3000 ms and the first
   // turn ends 500 ms after that.
   const Step steps[rsNUM_ROTATION_STATE] = { { timeOnFace1, rsROTATING1 },
                                              { timeRotating, rsFACE2 },
                                              { timeOnFace2, rsROTATING2 },
                                              { timeRotating, rsFACE1 } };
   // A state outside the table uses the entry for face 1.
   const Step& s = steps[rotationState < rsNUM_ROTATION_STATE ? rotationState : rsFACE1];
   if( internalTimer >= s.limit )
   {
      // Any overshoot is dropped: a timer at 3016 ms against a 3000 ms limit restarts at 0.
      internalTimer = 0;
      rotationState = s.next;
      getSignModel()->setRotationState( rotationState );
   }
   getSignModel()->setInternalTimer( internalTimer );
   WO::onPhysicsEngineTick();
}

void WORotatingSign::render( const Camera& cam )
{
   if( isVisible )
   {
      // The matrix stack exists only on a compatibility context.
      const bool stack = !ManagerOpenGLState::isGLContextProfileCore();
      if( stack )
         glPushMatrix();
      model->render( cam );
      if( stack )
         glPopMatrix();
   }
   // Children are drawn even when the sign itself is hidden, and outside its matrix push.
   for( WO* child : children )
      if( child )
         child->render( cam );
}

} // namespace Nyra

#pragma once
#include "Camera.h"

namespace Nyra
{

// A smoothed chase of an actor (actorToWatch, else the view's current actor).
// The start ties the camera to the actor's centre by a joint, four
// bounding-box lengths behind it and swung up by pi/8; that point rides
// rigidly with the actor and is the camera's target. Each frame the camera
// covers chaseModeVelocityRatio of the remaining distance to the target (0
// holds it, 1 jumps), never sinks below the actor's height, and looks level
// toward the actor with +Z up.
//
// Mouse: the wheel changes the ratio by 0.05 a step (never below 0); a middle
// click sets it back to 0.03. The subclasses differ only in how they look.
class CameraChaseActorSmooth : public Camera
{
public:
   CameraChaseActorSmooth( GLView* glView, HandlerMouseState* mouseHandler );

   /// One smoothed step toward the target, then a level look toward the actor.
   void update() override;
   /// Behind the actor, tied by a joint, then one update.
   void startCameraBehavior() override;
   /// Base picking; the middle button resets the ratio.
   void onMouseDown( const SDL_MouseButtonEvent& e ) override;
   void onMouseUp( const SDL_MouseButtonEvent& e ) override;
   /// Changes the ratio and prints it.
   void onMouseWheelScroll( const SDL_MouseWheelEvent& e ) override;
   void onMouseMove( const SDL_MouseMotionEvent& e ) override;
   void attachCameraToWO( WO* WOtoWatch, const Vector& globCoordOfIntersection ) override;

   // ---- own virtual operations -------------------------------------------------------------
   /// Fraction of the remaining distance covered per frame.
   virtual void setChaseModeVelocityRatio( float percentOfDistanceToApproachActor );
   virtual float getChaseModeVelocityRatio();

   const Vector& getChaseModeCurCamPos() const { return chaseModeCurCamPos; }

protected:
   /// The smoothed step of a frame (joint, approach, height floor, position).
   /// False when the camera is not tied to an actor: nothing moved.
   bool smoothChaseStep();

   Vector chaseModeCurCamPos;             ///< the smoothed position
   float chaseModeVelocityRatio = 0.03f;  ///< fraction of the gap covered per frame
};

} // namespace Nyra

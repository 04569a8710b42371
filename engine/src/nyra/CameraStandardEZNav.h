#pragma once
#include "CameraStandard.h"

namespace Nyra
{

// The engine's default camera: CameraStandard's orbit, plus continuous flying
// along the look direction while the right button is held (backward with left
// Shift), a flying-speed multiplier on the wheel (steps of 10 with left Ctrl,
// 100 with left Ctrl and left Alt; a middle click resets it to 1), and turning
// the view with either button.
//
// The wheel moves an integer counter; the multiplier is the counter for
// counters of 1 and more, 1 for 0, and -1/counter below (-2 gives 0.5).
class CameraStandardEZNav : public CameraStandard
{
public:
   CameraStandardEZNav( GLView* glView, HandlerMouseState* mouseHandler );

   // ---- overrides ------------------------------------------------------------------------
   /// The orbit placement, then one flying step while the right button is held.
   void update() override;
   /// CameraStandard's handling; a middle button resets the speed multiplier.
   void onMouseDown( const SDL_MouseButtonEvent& e ) override;
   void onMouseUp( const SDL_MouseButtonEvent& e ) override;
   /// Moves the speed counter and recomputes the multiplier.
   void onMouseWheelScroll( const SDL_MouseWheelEvent& e ) override;
   /// Orbit control while attached; either button turns the view while free.
   void onMouseMove( const SDL_MouseMotionEvent& e ) override;
   /// Steps of cameraVelocity x multiplier along the own X and Y axes.
   void moveInLookDirection() override;
   void moveOppositeLookDirection() override;
   void moveLeft() override;
   void moveRight() override;
   using Camera::moveInLookDirection;
   using Camera::moveOppositeLookDirection;

   // ---- CameraStandardEZNav's own virtual operations ------------------------------------
   /// Multiplier |m|; the counter that maps back to it (0 for 0, clamped to int).
   virtual void setCameraVelocityMultiplier( float camVelMultiplier );

   float getCameraVelocityMultiplier() const { return wheelButtonVelocityScalar; }
   int getWheelScrollCounter() const { return wheelScrollCounter; }

protected:
   float wheelButtonVelocityScalar = 1; ///< flying-speed multiplier
   int32_t wheelScrollCounter = 1;      ///< wheel position the multiplier comes from
};

} // namespace Nyra

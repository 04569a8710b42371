/*
 * Flying and a wheel-driven speed multiplier are added to the orbiting camera. The wheel moves
 * wheelScrollCounter, which is mapped to wheelButtonVelocityScalar, and every movement step is
 * cameraVelocity times that scalar. update runs the orbit placement first, then flies one step per
 * frame while the right button is held. setCameraVelocityMultiplier maps a scalar back to a
 * counter, so later wheel steps continue from it.
 */
#include "CameraStandardEZNav.h"

#include <SDL.h>
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <iostream>

#include "HandlerMouseState.h"
#include "Model.h"
#include "NyraKeyboardState.h"

namespace Nyra
{

namespace
{

/// The float truncated toward zero and clamped to the int range.
int32_t truncatedClamped( double v )
{
   // Values at or past either int32 end saturate; the cast below truncates toward zero, so 2.9
   // gives 2 and -2.9 gives -2.
   if( v >= static_cast< double >( INT32_MAX ) )
      return INT32_MAX;
   if( v <= static_cast< double >( INT32_MIN ) )
      return INT32_MIN;
   return static_cast< int32_t >( v );
}
} // namespace

CameraStandardEZNav::CameraStandardEZNav( GLView* glView, HandlerMouseState* mouseHandler )
   : CameraStandard( glView, mouseHandler )
{
}

void CameraStandardEZNav::update()
{
   CameraStandard::update();
   // Flying needs the right button; the orbit placement above runs either way.
   if( !mouseHandler || !mouseHandler->isMouseDownRightButton() )
      return;
   const float step = getCameraVelocity() * wheelButtonVelocityScalar;
   if( isScancodeHeld( SDL_SCANCODE_LSHIFT ) )
      Camera::moveOppositeLookDirection( step );
   else
      Camera::moveInLookDirection( step );
}

void CameraStandardEZNav::onMouseDown( const SDL_MouseButtonEvent& e )
{
   CameraStandard::onMouseDown( e );
   if( mouseHandler && mouseHandler->isMouseDownMiddleButton() )
   {
      // Counter 1 maps to multiplier 1, so after the reset both fields agree.
      wheelScrollCounter = 1;
      wheelButtonVelocityScalar = 1;
      std::cout << "Reset Cam velocity multiplier due to middle button click...\n";
   }
}

void CameraStandardEZNav::onMouseUp( const SDL_MouseButtonEvent& e )
{
   CameraStandard::onMouseUp( e );
}

void CameraStandardEZNav::onMouseWheelScroll( const SDL_MouseWheelEvent& e )
{
   CameraStandard::onMouseWheelScroll( e );
   int64_t step = 1;
   // Left Ctrl alone steps 10 and Ctrl with Alt 100; Alt alone stays at 1.
   if( isScancodeHeld( SDL_SCANCODE_LCTRL ) )
      step = isScancodeHeld( SDL_SCANCODE_LALT ) ? 100 : 10;
   // Summed in 64 bits, then clamped, so INT32_MAX plus 100 stays INT32_MAX instead of wrapping.
   int64_t counter = wheelScrollCounter;
   if( e.y > 0 )
      counter += step;
   else if( e.y < 0 )
      counter -= step;
   wheelScrollCounter = static_cast< int32_t >( std::clamp< int64_t >( counter, INT32_MIN + 1, INT32_MAX ) );

   // Counter 3 gives 3 and -4 gives 0.25. Counters -1 and 1 both give 1, and 0 gives 0, which the
   // next test turns into 1.
   float multiplier = wheelScrollCounter >= 0 ? static_cast< float >( wheelScrollCounter )
                                              : -1.0f / static_cast< float >( wheelScrollCounter );
   if( std::fabs( multiplier ) <= FLT_MIN )
      multiplier = 1;
   wheelButtonVelocityScalar = multiplier;
   std::cout << "Cam velocity multiplier " << wheelButtonVelocityScalar << ", wheelScroll count "
             << wheelScrollCounter << ", velocity (m/frame) " << cameraVelocity * wheelButtonVelocityScalar << "\n";
}

void CameraStandardEZNav::onMouseMove( const SDL_MouseMotionEvent& )
{
   if( !mouseHandler )
      return;
   // While attached, only a left drag does anything here, and it orbits.
   if( isOrbiting() )
   {
      if( mouseHandler->isMouseDownLeftButton() )
         orbitByMouseMotion( mouseHandler->getMouseMotionDeltaX(), mouseHandler->getMouseMotionDeltaY() );
      return;
   }
   // While free, either button turns the view; the flying comes from update, not from motion.
   if( mouseHandler->isMouseDownLeftButton() || mouseHandler->isMouseDownRightButton() )
      changeLookAtViaMouse( mouseHandler->getMouseMotionDeltaX(), mouseHandler->getMouseMotionDeltaY() );
}

void CameraStandardEZNav::moveInLookDirection()
{
   // One step is cameraVelocity times the multiplier along the model's own X; 0.5 with multiplier
   // 4 moves 2.
   setPosition( getPosition() + model->getRelXDir() * cameraVelocity * wheelButtonVelocityScalar );
}

void CameraStandardEZNav::moveOppositeLookDirection()
{
   setPosition( getPosition() + model->getRelXDir() * cameraVelocity * wheelButtonVelocityScalar * -1.0f );
}

void CameraStandardEZNav::moveLeft()
{
   // Left is along the model's own +Y, right along -Y.
   setPosition( getPosition() + model->getRelYDir() * cameraVelocity * wheelButtonVelocityScalar );
}

void CameraStandardEZNav::moveRight()
{
   setPosition( getPosition() + model->getRelYDir() * cameraVelocity * wheelButtonVelocityScalar * -1.0f );
}

void CameraStandardEZNav::setCameraVelocityMultiplier( float camVelMultiplier )
{
   // NaN is ignored and both fields stay as they were; a negative value counts by its magnitude.
   if( std::isnan( camVelMultiplier ) )
      return;
   const double a = std::fabs( static_cast< double >( camVelMultiplier ) );
   wheelButtonVelocityScalar = static_cast< float >( a );
   // For example, 3.7 gives counter 3 while the multiplier stays 3.7. 0.3 gives counter -3 (from
   // -3.33), which the wheel later maps to about 0.333.
   if( a >= 1.0 )
      wheelScrollCounter = truncatedClamped( a );
   else if( a == 0.0 )
      wheelScrollCounter = 0; // no flying; the wheel counts up from there
   else
      wheelScrollCounter = std::max( truncatedClamped( -1.0 / a ), INT32_MIN + 1 );
   std::cout << "Cam velocity multiplier " << wheelButtonVelocityScalar << ", wheelScroll count "
             << wheelScrollCounter << "\n";
}

} // namespace Nyra

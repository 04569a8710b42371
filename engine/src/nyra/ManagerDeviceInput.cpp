/*
 * Opens one SDL joystick and prints what it offers; nothing here closes it. init clears the stored
 * pointer first, and initJoystick overwrites it on every call, whether or not the open succeeds.
 */
#include "ManagerDeviceInput.h"

#include <fmt/core.h>

namespace Nyra
{

void ManagerDeviceInput::init( int deviceIndex )
{
   joyStick = nullptr;
   initJoystick( deviceIndex );
}

void ManagerDeviceInput::initJoystick( int deviceIndex )
{
   // On failure the pointer becomes null, which drops any joystick opened before without closing
   // it.
   joyStick = SDL_JoystickOpen( deviceIndex );
   if( joyStick == nullptr )
   {
      fmt::print( "Nyra ManagerDeviceInput could not find a Joystick... Continuing Normally...\n" );
      return;
   }
   // SDL gives no name for some devices: print an empty one.
   const char* name = SDL_JoystickNameForIndex( 0 );
   fmt::print( "Nyra ManagerDeviceInput found a Joystick...\n" );
   // The count covers every attached device, and the name line always reports index 0, whatever
   // deviceIndex was opened.
   fmt::print( "   There are {:d} joysticks available\n", SDL_NumJoysticks() );
   fmt::print( "   Default joystick (index 0) is {:s}\n", name ? name : "" );
   fmt::print( "      Joystick number of axis = {:d}\n", SDL_JoystickNumAxes( joyStick ) );
   fmt::print( "      Joystick number of hats = {:d}\n", SDL_JoystickNumHats( joyStick ) );
   fmt::print( "      Joystick number of balls = {:d}\n", SDL_JoystickNumBalls( joyStick ) );
   fmt::print( "      Joystick number of buttons = {:d}\n", SDL_JoystickNumButtons( joyStick ) );
}

void ManagerDeviceInput::shutdown()
{
   fmt::print( "Nyra ManagerDeviceInput shutting down...\n" );
   // The joystick is closed by SDL_Quit in the windowing shut-down.
   joyStick = nullptr;
}

} // namespace Nyra

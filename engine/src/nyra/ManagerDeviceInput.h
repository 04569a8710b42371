#pragma once
// The joystick: opened at start-up and when one is plugged in, reported once.
#include <SDL_joystick.h>

namespace Nyra
{

// Static members only. init(0) at start-up opens joystick 0 when there is
// one; the application object's device-added hook opens a joystick plugged in
// later. Joystick events themselves reach the application object's hooks.
// A joystick stays open until SDL quits (the windowing shut-down). Main
// thread only.
class ManagerDeviceInput
{
public:
   ManagerDeviceInput() = delete;

   /// Forgets any joystick, then initJoystick(deviceIndex).
   static void init( int deviceIndex );
   /// Opens the joystick of that device index and prints what it offers; one
   /// line, and no joystick, when it cannot be opened. A joystick opened
   /// before stays open.
   static void initJoystick( int deviceIndex );
   static void shutdown();
   /// The joystick opened last; null when none.
   static SDL_Joystick* getJoyStick() { return joyStick; }

protected:
   inline static SDL_Joystick* joyStick = nullptr;
};

} // namespace Nyra

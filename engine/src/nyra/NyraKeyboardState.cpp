/*
 * Answers whether a key is held from the innermost live ScopedHeldScancodes when there is one,
 * else from SDL's keyboard state; each scope remembers the one it hid and puts it back when
 * destroyed.
 */
#include "NyraKeyboardState.h"
#include <SDL.h>
#include <algorithm>

namespace Nyra
{

namespace
{
const ScopedHeldScancodes* heldOverride = nullptr;
}

bool isScancodeHeld( int scancode )
{
   if( heldOverride != nullptr )
      return std::find( heldOverride->held.begin(), heldOverride->held.end(), scancode ) != heldOverride->held.end();
   if( scancode < 0 )
      return false;
   int numKeys = 0;
   const Uint8* state = SDL_GetKeyboardState( &numKeys );
   return state != nullptr && scancode < numKeys && state[ scancode ] != 0;
}

ScopedHeldScancodes::ScopedHeldScancodes( std::initializer_list< int > scancodes )
   : held( scancodes ), outer( heldOverride )
{
   heldOverride = this;
}

ScopedHeldScancodes::~ScopedHeldScancodes() { heldOverride = outer; }

} // namespace Nyra

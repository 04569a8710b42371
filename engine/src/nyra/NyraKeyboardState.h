#pragma once
// The one place the engine reads which keys are held (modifier keys for
// cameras, the event dispatch and the widget router). Reads SDL's keyboard
// state by scancode; a test can put a set of held keys in its place, so
// held-modifier cases run without a keyboard or a window.
//
//    if( Nyra::isScancodeHeld( SDL_SCANCODE_LCTRL ) ) ...      // scancode 224
//
//    Nyra::ScopedHeldScancodes held{ SDL_SCANCODE_LSHIFT };      // in a test
#include <initializer_list>
#include <vector>

namespace Nyra
{

/// True while the key with this SDL scancode is held: the held set of the
/// innermost ScopedHeldScancodes when one is alive, else SDL's keyboard state
/// (all keys up when SDL has none, e.g. before its video subsystem runs).
bool isScancodeHeld( int scancode );

/// For the lifetime of this object isScancodeHeld() answers from the given
/// scancodes instead of SDL. Nests; main thread only.
class ScopedHeldScancodes
{
public:
   ScopedHeldScancodes( std::initializer_list< int > scancodes );
   ~ScopedHeldScancodes();
   ScopedHeldScancodes( const ScopedHeldScancodes& ) = delete;
   ScopedHeldScancodes& operator=( const ScopedHeldScancodes& ) = delete;

private:
   std::vector< int > held;
   const ScopedHeldScancodes* outer = nullptr;
   friend bool isScancodeHeld( int scancode );
};

} // namespace Nyra

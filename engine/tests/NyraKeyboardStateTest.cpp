#include "NyraKeyboardState.h"
#include <SDL.h>
#include <gtest/gtest.h>

using namespace Nyra;

TEST( NyraKeyboardState, HeldSetsNestAndFallBackToSDL )
{
   // Without SDL video every key reads as up; out-of-range scancodes too.
   EXPECT_FALSE( isScancodeHeld( SDL_SCANCODE_LCTRL ) );
   EXPECT_FALSE( isScancodeHeld( -1 ) );
   EXPECT_FALSE( isScancodeHeld( 100000 ) );
   {
      ScopedHeldScancodes ctrl{ SDL_SCANCODE_LCTRL };
      EXPECT_TRUE( isScancodeHeld( 224 ) );
      EXPECT_FALSE( isScancodeHeld( 225 ) );
      {
         ScopedHeldScancodes shifts{ 225, 229 };
         EXPECT_TRUE( isScancodeHeld( 225 ) );
         EXPECT_TRUE( isScancodeHeld( 229 ) );
         EXPECT_FALSE( isScancodeHeld( 224 ) ); // the inner set replaces the outer
      }
      EXPECT_TRUE( isScancodeHeld( 224 ) );
   }
   EXPECT_FALSE( isScancodeHeld( SDL_SCANCODE_LCTRL ) );
}
